// The ring tool's regular rings of 3 to 12 atoms: free at a point, through an
// atom (a spiro junction when the atom is already in a ring) or fused on a bond.
// A pure plan for the preview, and the commit.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/graph_with_style.h"
#include "core/vec_pt.h"

namespace quorvane {

struct RingPlan {
  bool ok = false;
  uint8_t anchor_kind = 0;  // 0 free, 1 on an atom, 2 on a bond
  // "ring size must be 3-12", "no such atom", "no such bond", "degenerate bond" or empty
  std::string error;
  int32_t anchor_atom = -1;
  int32_t anchor_bond = -1;
  int ring_size = 0;
  bool aromatic = false;
  std::vector<VecPt> points;  // the new atoms only, in ring order
};

// Vertex i at centre + radius (cos phi_i, sin phi_i), phi_i = start + i dir 2 pi / count.
std::vector<VecPt> regular_polygon_points(VecPt centre, float radius, int count,
                                          float start_angle, float direction);
RingPlan build_free_ring_plan(VecPt centre, int size, bool aromatic, float bond_length);
RingPlan build_spiro_ring_plan(const MoleculeGraph& graph, int32_t atom, int size, bool aromatic,
                               float bond_length);
// The new ring's side is the bond's own length.
RingPlan build_fused_ring_plan(const MoleculeGraph& graph, int32_t bond, int size, bool aromatic);
bool commit_ring_plan(GraphWithStyle& ed, const RingPlan& plan);
bool add_ring_at_atom(GraphWithStyle& ed, int32_t atom, int size, bool aromatic);
bool fuse_ring_on_bond(GraphWithStyle& ed, int32_t bond, int size, bool aromatic);

}  // namespace quorvane
