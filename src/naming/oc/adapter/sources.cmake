# The entry from the editor: the adapter from the chemical graph to the naming molecule,
# Number Atoms and natural-product skeleton numbering.
list(APPEND QV_NAMING_OC_SOURCES
  adapter/ring_relation.cpp
  adapter/naming_adapter.cpp
  adapter/read_back.cpp
  adapter/skeleton_numbering.cpp
  adapter/number_atoms.cpp
)
