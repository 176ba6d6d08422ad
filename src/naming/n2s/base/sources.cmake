# The records every stage shares, relative to src/naming/n2s: the parse tree and its
# edits, the build state with its fragments and their operations (locants, copies and
# merges, terminal atoms, double bonds, equivalent atoms, out-atom placement), the
# valency model and fragment SMILES.
list(APPEND QV_NAMING_N2S_SOURCES
  base/parse_tree.cpp
  base/tree_edits.cpp
  base/fragment.cpp
  base/valency_model.cpp
  base/fragment_smiles.cpp
  base/parse_tree_xml.cpp
  base/build_state.cpp
  base/build_budget.cpp
  base/locant_lookup.cpp
  base/fragment_merging.cpp
  base/terminal_atoms.cpp
  base/double_bonds.cpp
  base/moved_ring_hydrogen.cpp
  base/substitution_equivalence.cpp
  base/out_atom_placement.cpp
)
