// The per-name pipeline: normalisation, the fixed name tables, the parse into word
// trees, and the build of each tree by the later stages, in precedence order.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "core/graph.h"
#include "naming/n2s/base/parse_tree.h"

namespace quorvane::naming {

// One parse of a name.
struct NameParseResult {
  MoleculeGraph graph;
  std::vector<std::string> warnings;
  std::map<int32_t, std::vector<std::string>> atom_locants;  // atoms without locants absent
};

// Every structure that a reading of the name builds, in precedence order; never
// empty. Throws std::runtime_error with the first failing step's message.
std::vector<NameParseResult> parse_name_candidates(std::string_view name);

// Readings that are not a lone substituent come first, then fewer leaves, then
// fewer nodes.
bool tree_precedes(const PtNode& a, const PtNode& b);
bool is_substituent_word_rule(const PtNode& tree);
void count_nodes_and_leaves(const PtNode& tree, int& nodes, int& leaves);
// Reference neighbour orders for stored parities, taken from a SMILES round trip.
void fill_neighbor_orders(MoleculeGraph& graph);

}  // namespace quorvane::naming
