// The structure of one decorated parse tree, built through the stages after
// component processing in their order: the word rules, oxido groups and
// oxidation numbers, double bonds from spare valencies, stoichiometry and charge
// balance, unification of all fragments (structure building), pending parities
// and the stereodescriptors (stereochemistry), then the valence checks.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "core/graph.h"
#include "naming/n2s/base/build_state.h"
#include "naming/n2s/base/parse_tree.h"

namespace quorvane::naming {

// The unified fragment of a "molecule" tree whose groups have their fragments;
// each phase timed on standard error under QV_N2S_TIMING.
Frag build_molecule(BuildState& state, PtNode* root);

// The structure built from one tree as the per-name pipeline takes it: the
// fragment's graph and, for each of its atoms that has any, the locants the name
// gave it.
struct BuiltMolecule {
  MoleculeGraph graph;
  std::map<int32_t, std::vector<std::string>> atom_locants;
};
BuiltMolecule build_molecule(BuildState& state, PtNode& tree);

}  // namespace quorvane::naming
