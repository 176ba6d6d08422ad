# Normalisation and parsing: fixed names, the compiled grammar, annotator, tokeniser,
# word rules and the rewrites tried when a name does not parse.
list(APPEND QV_NAMING_N2S_SOURCES
  parse/name_normalisation.cpp
  parse/fixed_name_tables.cpp
  parse/grammar_tables.cpp
  parse/annotator.cpp
  parse/tokeniser.cpp
  parse/word_interpretations.cpp
  parse/word_rules.cpp
  parse/word_rule_assignment.cpp
  parse/cas_uninversion.cpp
  parse/word_trees.cpp
  parse/o_locant_rewrites.cpp
  parse/stereo_rewrites.cpp
  parse/ester_word_rewrite.cpp
  parse/peptide_shorthand.cpp
  parse/multiplied_parent_rewrite.cpp
  parse/conjunctive_rewrite.cpp
  parse/hydrazine_rewrite.cpp
  parse/carbamimidothioate_rewrite.cpp
  parse/addition_compound_rewrite.cpp
  parse/deuterium_label_rewrite.cpp
  parse/nucleotide_phosphate_rewrite.cpp
)
