# Structure building: the driver, substitutive, additive and multiplicative bonding,
# structural modifiers, charges, isotopes and the functional-class word rules.
list(APPEND QV_NAMING_N2S_SOURCES
  build/locant_lookup.cpp
  build/terminal_atoms.cpp
  build/fragment_merging.cpp
  build/double_bonds.cpp
  build/isotopes.cpp
  build/bridgehead_stereo.cpp
  build/substitution_equivalence.cpp
  build/build_driver.cpp
  build/word_resolution.cpp
  build/substitutive_bonding.cpp
  build/unlocanted_substitution.cpp
  build/unsaturation.cpp
  build/hydro_prefixes.cpp
  build/subtractive_prefixes.cpp
  build/structural_modifiers.cpp
  build/group_attributes.cpp
  build/add_instructions.cpp
  build/additive_bonding.cpp
  build/multiplicative_bonding.cpp
  build/charge_special_cases.cpp
  build/oxidation_numbers.cpp
  build/functional_atom_lookup.cpp
  build/ester_rules.cpp
  build/alcohol_esters.cpp
  build/glycol_rules.cpp
  build/divalent_group_rule.cpp
  build/acetal_rule.cpp
  build/carbonyl_derivatives.cpp
  build/acid_halides.cpp
  build/anhydrides.cpp
  build/monovalent_groups.cpp
  build/carbohydrate_rings.cpp
)
