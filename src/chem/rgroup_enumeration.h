// R-group enumeration: a root structure whose R sites are query atoms carrying R
// numbers, and member fragments per R number, become every product obtained by
// putting one member of one of a site's R numbers at each numbered site, up to a
// limit. Problems never throw; they are collected as warnings.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/document_records.h"
#include "core/graph.h"

namespace quorvane {

// R number -> member fragments, in sheet order. A fragment's attachment-point
// bits (1 first, 2 second) say where it joins the root.
using RGroupMembers = std::map<int32_t, std::vector<MoleculeGraph>>;

struct RGroupEnumeration {
  std::vector<MoleculeGraph> products;  // in enumeration order, last site varying fastest
  uint64_t total = 0;                   // combinations, capped at 1 000 000 000
  bool truncated = false;               // fewer products than combinations
  std::string warnings;                 // joined with "; "; empty when there is none
};

inline constexpr uint64_t kRGroupTotalCap = 1000000000ull;

// Live atom ids of each connected part (hydrogen bonds do not join parts); each
// list ascending, lists in the order of their lowest id.
std::vector<std::vector<int32_t>> connected_components(const MoleculeGraph& graph);

// One fragment per connected part, carrying the drawing's display and query
// records (attachment points included) and its member R number.
std::vector<MoleculeGraph> split_rgroup_members(const MoleculeGraph& drawing);

// Reads its inputs only; only whether rlogic is empty matters (its rules are not
// applied, which a warning says).
RGroupEnumeration enumerate_rgroups(const MoleculeGraph& root, const RGroupMembers& members,
                                    const std::map<int32_t, RLogic>& rlogic, size_t limit);

// Adds a copy of member to product, rotated so that the member's bulk points along
// the direction and translated so that attach_atom lands on the site. Returns
// member atom id -> product atom id.
std::unordered_map<int32_t, int32_t> attach_rgroup_member(MoleculeGraph& product,
                                                          const MoleculeGraph& member,
                                                          int32_t attach_atom, float site_x,
                                                          float site_y, float direction_x,
                                                          float direction_y);

}  // namespace quorvane
