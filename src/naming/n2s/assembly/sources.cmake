# Structure building: the driver, substitutive, additive and multiplicative bonding,
# structural modifiers, charges, isotopes and the functional-class word rules.
list(APPEND QV_NAMING_N2S_SOURCES
  assembly/locant_lookup.cpp
  assembly/terminal_atoms.cpp
  assembly/fragment_merging.cpp
  assembly/double_bonds.cpp
  assembly/isotopes.cpp
  assembly/bridgehead_stereo.cpp
  assembly/substitution_equivalence.cpp
  assembly/build_driver.cpp
  assembly/word_resolution.cpp
  assembly/substitutive_bonding.cpp
  assembly/unlocanted_substitution.cpp
  assembly/unsaturation.cpp
  assembly/hydro_prefixes.cpp
  assembly/subtractive_prefixes.cpp
  assembly/structural_modifiers.cpp
  assembly/group_attributes.cpp
  assembly/add_instructions.cpp
  assembly/additive_bonding.cpp
  assembly/multiplicative_bonding.cpp
  assembly/charge_special_cases.cpp
  assembly/oxidation_numbers.cpp
  assembly/functional_atom_lookup.cpp
  assembly/ester_rules.cpp
  assembly/alcohol_esters.cpp
  assembly/glycol_rules.cpp
  assembly/divalent_group_rule.cpp
  assembly/acetal_rule.cpp
  assembly/carbonyl_derivatives.cpp
  assembly/acid_halides.cpp
  assembly/anhydrides.cpp
  assembly/monovalent_groups.cpp
  assembly/carbohydrate_rings.cpp
)
