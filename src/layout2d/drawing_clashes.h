// Clashes in a drawing, the kind the coordinate library's fragment-flip search
// exists to resolve (unbonded atoms drawn close together, bonds that cross), and
// a cheap local version of that search for large structures.
#pragma once

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

namespace quorvane {

using DrawingPoint = std::pair<float, float>;
using DrawingBond = std::pair<int32_t, int32_t>;  // indices into the points

// Per bond, 1 when it lies on no ring (a bridge of the graph).
std::vector<uint8_t> acyclic_bonds(size_t atoms, const std::vector<DrawingBond>& bonds);

// The ring systems of a graph (atoms joined by bonds on a ring; acyclic is
// acyclic_bonds' answer): per atom its system's root atom (itself when on no
// ring) and whether it lies on a ring, and per root the system's rings (its ring
// bonds less its ring atoms plus one).
struct RingSystems {
  std::vector<int32_t> root;
  std::vector<uint8_t> on_ring;
  std::vector<int64_t> rings;
};
RingSystems ring_systems(size_t atoms, const std::vector<DrawingBond>& bonds, const std::vector<uint8_t>& acyclic);

// Pairs of bonds (indices, the lower first) that cross without sharing an atom,
// at most limit of them: on a grid of cells one bond long, and bonds drawn far
// longer than that against every other.
std::vector<std::pair<int32_t, int32_t>> crossing_bonds(const std::vector<DrawingPoint>& points,
                                                         const std::vector<DrawingBond>& bonds, float bond_length,
                                                         size_t limit);

// The clashing atom pairs, at most limit of them: unbonded atoms closer than
// min_gap, and for each pair of crossing bonds without a shared atom their first
// ends. Runs on grids of cells one gap and one bond long, so the work grows with
// the size of the drawing, not its square.
std::vector<std::pair<int32_t, int32_t>> drawing_clashes(const std::vector<DrawingPoint>& points,
                                                          const std::vector<DrawingBond>& bonds, float bond_length,
                                                          float min_gap, size_t limit);
bool drawing_free_of_clashes(const std::vector<DrawingPoint>& points, const std::vector<DrawingBond>& bonds,
                             float bond_length, float min_gap);

// Clears clashes by mirroring the smaller side of a bond on no ring, near each
// clash, across that bond's line (the library's flip of a fragment), keeping a
// flip only when fewer clashes remain. True when the drawing ends free of them.
// At most max_trials flips are tried (each one a clash count over the drawing).
bool flip_away_clashes(std::vector<DrawingPoint>& points, const std::vector<DrawingBond>& bonds, float bond_length,
                       float min_gap, size_t max_trials = SIZE_MAX);

}  // namespace quorvane
