# Component generation: the passes that rewrite a candidate parse tree (brackets, stems,
# ring descriptors, locant and stereo tokens) and functional replacement.
list(APPEND QV_NAMING_N2S_SOURCES
  components/oxygen_search.cpp
  components/oxygen_replacement.cpp
  components/prefix_replacement.cpp
  components/acid_replacing_words.cpp
  components/component_generation.cpp
  components/lexing_checks.cpp
  components/bracket_elements.cpp
  components/alkane_stems.cpp
  components/special_groups.cpp
  components/suffix_tokens.cpp
  components/lambda_tokens.cpp
  components/von_baeyer.cpp
  components/spiro_descriptors.cpp
  components/hetero_chains.cpp
  components/hydrocarbon_rings.cpp
  components/chain_rings.cpp
  components/hydrogen_infix_tokens.cpp
  components/locant_tokens.cpp
  components/stereo_tokens.cpp
)
