# Characteristic groups and prefixes: group perception, heteroatom- and element-centred
# prefixes, nitrogen and heteroatom chains, cation suffixes and the assembly texts.
list(APPEND QV_NAMING_OC_SOURCES
  groups/group_recognisers.cpp
  groups/group_prefixes.cpp
  groups/nitrogen_locants.cpp
  groups/nitrogen_chains.cpp
  groups/characteristic_groups.cpp
  groups/heteroatom_substituent_document.cpp
  groups/consumed_oxygens.cpp
  groups/element_centred_prefixes.cpp
  groups/heteroatom_prefixes.cpp
  groups/assembly_texts.cpp
  groups/cation_suffixes.cpp
  groups/heteroatom_chains.cpp
  groups/parent_automorphism.cpp
  groups/spiro_prefixes.cpp
)
