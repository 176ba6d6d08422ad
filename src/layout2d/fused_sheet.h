// Fused ring systems of more rings than the coordinate library draws (it puts
// every atom of a ring system of more than kLibraryFusedRings rings on one
// point): graphene flakes and large polycyclic aromatics. Such a system is built
// ring by ring, each a regular polygon fused onto the shared bond of a ring
// placed before it, the rings taken breadth first and atoms already placed kept,
// so a hexagonal sheet closes exactly; rings that do not (a five-membered ring
// among hexagons) are then evened towards regular polygons together.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "layout2d/drawing_clashes.h"

namespace quorvane {

inline constexpr size_t kLibraryFusedRings = 40;

// The atoms (indices, ascending) of the first ring system of more than
// kLibraryFusedRings rings of a connected molecule; empty when there is none.
std::vector<int32_t> oversized_ring_system(size_t atoms, const std::vector<DrawingBond>& bonds);

// The faces of a connected ring system found without ring perception, which
// gives up on sheets of a few thousand atoms: its cycles of at most eight atoms
// without a chord, each in ring order. Empty unless they are as many as the
// system's rings (bonds less atoms plus one).
std::vector<std::vector<int32_t>> sheet_faces(size_t atoms, const std::vector<DrawingBond>& bonds);

// A drawing, bonds bond_length long, of atoms that lie on the rings (the
// system's smallest rings, each in ring order) or hang from one ring atom alone
// (pointing straight out of the sheet). False when some atom is neither, or the
// drawing does not close: a bond more than 5% off bond_length, atoms closer than
// half a bond, or bonds crossing (cages, tubes, helical stretches).
bool draw_fused_sheet(size_t atoms, const std::vector<DrawingBond>& bonds,
                      const std::vector<std::vector<int32_t>>& rings, float bond_length,
                      std::vector<DrawingPoint>& points);

}  // namespace quorvane
