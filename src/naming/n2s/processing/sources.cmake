# Component processing: group fragments, suffixes, prefixes, locants, the structural
# modifiers, carbohydrates, ring assemblies, spiro systems, bridges and the word-level
# rules.
list(APPEND QV_NAMING_N2S_SOURCES
  processing/suffix_rules.cpp
  processing/suffix_fragments.cpp
  processing/suffix_application.cpp
  processing/suffix_preparation.cpp
  processing/suffix_locants.cpp
  processing/implicit_brackets.cpp
  processing/component_locants.cpp
  processing/detachable_prefixes.cpp
  processing/word_level.cpp
  processing/locant_owners.cpp
  processing/conjunctive_groups.cpp
  processing/hantzsch_widman.cpp
  processing/atom_annotations.cpp
  processing/ring_bridges.cpp
  processing/carbohydrates.cpp
  processing/carbohydrate_stereo.cpp
  processing/biochemical_linkages.cpp
  processing/component_process.cpp
  processing/ring_assemblies.cpp
  processing/spiro_components.cpp
  processing/polycyclic_spiro.cpp
  processing/structural_modifiers.cpp
  processing/hydro_prefixes.cpp
  processing/unsaturation.cpp
  processing/subtractive_prefixes.cpp
  processing/isotopes.cpp
  processing/whole_structure_isotopes.cpp
  processing/carbohydrate_rings.cpp
  processing/group_attributes.cpp
  processing/add_instructions.cpp
)
