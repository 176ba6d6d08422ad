# Parent selection, numbering and locants: seniority and numbering criteria, locant
# omission, symmetric locants and ring assemblies.
list(APPEND QV_NAMING_OC_SOURCES
  numbering/name_parts.cpp
  numbering/criterion_value.cpp
  numbering/parent_seniority.cpp
  numbering/parent_selection.cpp
  numbering/ring_hydrogen.cpp
  numbering/parent_numbering.cpp
  numbering/symmetric_locants.cpp
  numbering/locant_omission.cpp
  numbering/ring_assembly.cpp
)
