# Structure building: word resolution, substitutive, additive and multiplicative
# bonding, charges and oxidation numbers, the functional-class word rules and the
# unification of all fragments.
list(APPEND QV_NAMING_N2S_SOURCES
  assembly/unification.cpp
  assembly/word_resolution.cpp
  assembly/substitutive_bonding.cpp
  assembly/unlocanted_substitution.cpp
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
)
