/*
 * Sorts atoms and bonds into square cells so that a search near a point looks at a few cells
 * instead of the whole structure. build picks the cell size, fills both cell maps and stores the
 * structural hash that is_current compares later. Queries return sorted slot numbers without
 * repeats, but only as candidates: the caller must still measure the distance. They write the
 * shared stamps, so one grid cannot serve two threads at once.
 */
#include "depict/hit_grid.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace quorvane {

namespace {
bool finite2(float x, float y) { return std::isfinite(x) && std::isfinite(y); }
// Counted in double because the full cell range would give 2^64 cells, too many for a 64-bit
// integer.
double cells_in(int32_t c0, int32_t c1, int32_t r0, int32_t r1) {
  return (double(c1) - double(c0) + 1) * (double(r1) - double(r0) + 1);
}
}  // namespace

int32_t AtomBondGrid::cell_of(float v) const {
  // Huge finite coordinates must not overflow the integer cell numbers.
  const double c = std::floor(double(v) / double(cell_size));
  constexpr double lo = std::numeric_limits<int32_t>::min(), hi = std::numeric_limits<int32_t>::max();
  // Casting NaN to an integer is undefined, and clamp would let it through.
  if (std::isnan(c)) return 0;
  return int32_t(std::clamp(c, lo, hi));
}

void AtomBondGrid::build(const MoleculeGraph& g, float s) {
  atom_cell_map.clear();
  bond_cell_map.clear();
  oversized_bonds.clear();
  if (!(s > 0)) {
    std::vector<float> lengths;
    for (int32_t b : g.bond_slots()) {
      const BondRecord& r = g.bonds[size_t(b)];
      const AtomRecord& a = g.atoms[size_t(r.atom1)];
      const AtomRecord& c = g.atoms[size_t(r.atom2)];
      if (!finite2(a.x, a.y) || !finite2(c.x, c.y)) continue;
      const double dx = double(c.x) - a.x, dy = double(c.y) - a.y;
      const float l = float(std::sqrt(dx * dx + dy * dy));
      // Zero lengths are left out so that the median cannot become a cell size of 0, by which
      // cell_of would divide.
      if (l > 1e-6f && std::isfinite(l)) lengths.push_back(l);
    }
    if (lengths.empty()) {
      s = 1;
    } else {
      // Takes the upper median without a full sort: lengths 1, 2, 3 and 4 give 3. A few very long
      // bonds hardly move it.
      std::nth_element(lengths.begin(), lengths.begin() + long(lengths.size() / 2), lengths.end());
      s = lengths[lengths.size() / 2];
    }
  }
  // Must be set before the add calls, which place everything through cell_of.
  cell_size = s;
  atom_cells.assign(size_t(g.atom_slot_count), AtomCell{});
  bond_cells.assign(size_t(g.bond_slot_count), BondCell{});
  for (int32_t a : g.atom_slots()) add_atom(g, a);
  for (int32_t b : g.bond_slots()) add_bond(g, b);
  stamps.assign(size_t(std::max(g.atom_slot_count, g.bond_slot_count)) + 1, 0);
  stamp = 0;
  graph_hash = g.structural_hash();
  built = true;
}

bool AtomBondGrid::is_current(const MoleculeGraph& g) const { return built && g.structural_hash() == graph_hash; }

void AtomBondGrid::add_atom(const MoleculeGraph& g, int32_t atom) {
  const AtomRecord& a = g.atoms[size_t(atom)];
  if (!finite2(a.x, a.y)) return;
  const int32_t c = cell_of(a.x), r = cell_of(a.y);
  atom_cells[size_t(atom)] = {c, r, c, r, true};
  atom_cell_map[cell_key(c, r)].push_back(atom);
}

void AtomBondGrid::add_bond(const MoleculeGraph& g, int32_t bond) {
  const BondRecord& rec = g.bonds[size_t(bond)];
  const AtomRecord& a = g.atoms[size_t(rec.atom1)];
  const AtomRecord& b = g.atoms[size_t(rec.atom2)];
  if (!finite2(a.x, a.y) || !finite2(b.x, b.y)) return;
  BondCell& cell = bond_cells[size_t(bond)];
  cell.cx0 = cell_of(std::min(a.x, b.x));
  cell.cx1 = cell_of(std::max(a.x, b.x));
  cell.cy0 = cell_of(std::min(a.y, b.y));
  cell.cy1 = cell_of(std::max(a.y, b.y));
  // A bond is listed in every cell of its bounding box, so a long diagonal one could flood the
  // map. A box of 64 by 64 cells is still listed; 64 by 65 goes to oversized_bonds instead.
  if (cells_in(cell.cx0, cell.cx1, cell.cy0, cell.cy1) >= 4097) {
    cell.mode = 2;
    oversized_bonds.push_back(bond);
    return;
  }
  cell.mode = 1;
  // 64-bit counters, because cx1 or cy1 can be the largest int32_t and a 32-bit counter would
  // overflow before the loop ended.
  for (int64_t c = cell.cx0; c <= cell.cx1; ++c)
    for (int64_t r = cell.cy0; r <= cell.cy1; ++r) bond_cell_map[cell_key(int32_t(c), int32_t(r))].push_back(bond);
}

void AtomBondGrid::query_cells(const std::unordered_map<uint64_t, std::vector<int32_t>>& map, float x0, float y0,
                               float x1, float y1, std::vector<int32_t>& out) {
  out.clear();
  // Written so that NaN bounds or a negative radius also fail and give an empty result.
  if (!built || !(x0 <= x1) || !(y0 <= y1)) return;
  // A fresh stamp per query marks the ids already taken without clearing the array. When the
  // number runs out, the array is zeroed and counting restarts at 1, since 0 means not seen.
  if (stamp == -1 || stamp == std::numeric_limits<int32_t>::max()) {
    std::fill(stamps.begin(), stamps.end(), 0);
    stamp = 1;
  } else {
    ++stamp;
  }
  const int32_t c0 = cell_of(x0), c1 = cell_of(x1), r0 = cell_of(y0), r1 = cell_of(y1);
  auto take = [&](const std::vector<int32_t>& ids) {
    for (int32_t id : ids) {
      if (id < 0) continue;
      if (size_t(id) >= stamps.size()) stamps.resize(size_t(id) + 1, 0);
      if (stamps[size_t(id)] != stamp) {
        stamps[size_t(id)] = stamp;
        out.push_back(id);
      }
    }
  };
  // Goes through whichever is fewer, the filled cells or the cells of the box, so a huge radius
  // costs no more than one pass over the map.
  if (double(map.size()) < cells_in(c0, c1, r0, r1)) {
    for (const auto& [key, ids] : map) {
      const int32_t c = int32_t(uint32_t(key >> 32)), r = int32_t(uint32_t(key));
      if (c >= c0 && c <= c1 && r >= r0 && r <= r1) take(ids);
    }
  } else {
    for (int64_t c = c0; c <= c1; ++c)
      for (int64_t r = r0; r <= r1; ++r) {
        const auto it = map.find(cell_key(int32_t(c), int32_t(r)));
        if (it != map.end()) take(it->second);
      }
  }
  // Makes the result independent of the map's iteration order.
  std::sort(out.begin(), out.end());
}

void AtomBondGrid::query_atoms(float x, float y, float r, std::vector<int32_t>& out) {
  query_cells(atom_cell_map, x - r, y - r, x + r, y + r, out);
}

void AtomBondGrid::query_bonds(float x, float y, float r, std::vector<int32_t>& out) {
  query_cells(bond_cell_map, x - r, y - r, x + r, y + r, out);
  // Oversized bonds are in no cell, so they join each valid query however far away they are, and
  // the list must be sorted again.
  if (!oversized_bonds.empty() && built && r >= 0) {
    out.insert(out.end(), oversized_bonds.begin(), oversized_bonds.end());
    std::sort(out.begin(), out.end());
    out.erase(std::unique(out.begin(), out.end()), out.end());
  }
}

}  // namespace quorvane
