# The records every stage shares, relative to src/naming/n2s: the parse tree and its
# edits, the build state with its fragments, valency model and fragment SMILES, and the
# stage interface the pipeline calls.
list(APPEND QV_NAMING_N2S_SOURCES
  base/parse_tree.cpp
  base/tree_edits.cpp
  base/fragment.cpp
  base/valency_model.cpp
  base/fragment_smiles.cpp
  base/parse_tree_xml.cpp
  base/build_state.cpp
  base/build_budget.cpp
)
