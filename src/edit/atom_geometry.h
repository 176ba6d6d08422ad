// Geometric edits of the working structure (moving, translating, rotating and
// mirroring atoms; collapsed groups move with their head) and the direction a new
// bond should leave an atom in.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "chem/sssr.h"
#include "core/graph_with_style.h"
#include "core/vec_pt.h"

namespace quorvane {

void move_atom(GraphWithStyle& ed, int32_t atom, float x, float y, bool with_undo);
void translate_atoms(GraphWithStyle& ed, const std::vector<int32_t>& atoms, float dx, float dy,
                     bool with_undo);
// Angle in radians, positive from +x towards +y; z, wedges and parities stay.
void rotate_atoms(GraphWithStyle& ed, const std::vector<int32_t>& atoms, float cx, float cy,
                  float angle, bool with_undo);
// Mirror about the centre line of the atoms' box (or about axis). In the plane the
// stored parities of fully mirrored centres invert; through the plane (a half turn
// in space) depths negate and wedges and hashes swap instead.
void flip_atoms(GraphWithStyle& ed, const std::vector<int32_t>& atoms, bool horizontal,
                bool through_plane, std::optional<float> axis = std::nullopt);

// Unit direction for a new bond at the atom; (0, 0) for a dead atom.
VecPt new_bond_direction(const MoleculeGraph& graph, int32_t atom);
// The same, not normalised.
VecPt free_bond_direction(const MoleculeGraph& graph, int32_t atom);
// Unit vector through the middle of the widest angular gap between the bonds.
VecPt widest_gap_direction(const MoleculeGraph& graph, int32_t atom);
// The single neighbour joined by a bond that lies in two or more rings; -1 otherwise.
int32_t fusion_neighbor(const MoleculeGraph& graph, int32_t atom, const RingSet& rings);
// Smallest distance from base + offset to a live atom other than the two skipped;
// 1e9 when there is none.
float point_clearance(const MoleculeGraph& graph, int32_t skip_a, VecPt base, VecPt offset,
                      int32_t skip_b);

}  // namespace quorvane
