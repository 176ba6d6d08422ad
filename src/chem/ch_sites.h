// Acidic C-H sites: carbons that carry hydrogen next to groups that stabilise the
// carbanion, each with one short group code per activating neighbour ("C(=O)R",
// "SO2R", ...) and a group label (the codes sorted and joined with "+"), plus the
// small graph helpers the pKa code shares.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/graph.h"

namespace quorvane {

struct ChSite {
  int32_t atom = -1;
  int32_t hydrogens = 0;            // total_hydrogens, always above 0
  std::vector<std::string> groups;  // ascending by byte value, repeats kept
  std::string label;                // groups joined with "+"
};

// (neighbour, bond code) in incident-bond order, hydrogen bonds excluded; the
// bond code is 4 for the aromatic bond type, else the order. Leaves out exclude
// (-1 for none), dead or negative ids and hydrogen atoms.
std::vector<std::pair<int32_t, int>> heavy_neighbors(const MoleculeGraph& graph, int32_t atom,
                                                     int32_t exclude);
// Implicit hydrogens plus neighbours that are hydrogen atoms.
int total_hydrogens(const MoleculeGraph& graph, int32_t atom);
// Heavy neighbours of the element joined by a bond of code 2.
int count_double_bonded(const MoleculeGraph& graph, int32_t atom, int element);

// Group code of one neighbour of a site; empty when it activates nothing.
std::string ch_group_code(const MoleculeGraph& graph, int32_t site, int32_t neighbour,
                          int bond_code);
// Sites in ascending atom id. Without include_unactivated a site with no group is
// left out; with it such a site gets the single code "alkyl".
std::vector<ChSite> classify_ch_sites(const MoleculeGraph& graph, bool include_unactivated);
// Sorts ascending and joins with "+".
std::string join_group_codes(std::vector<std::string> codes);
// Display text of a code ("ketone", "nitrile", ...); the code itself when unknown.
std::string ch_group_display_name(std::string_view code);

}  // namespace quorvane
