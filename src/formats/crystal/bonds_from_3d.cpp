#include "formats/crystal/bonds_from_3d.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <unordered_map>

#include "core/union_find.h"
#include "formats/crystal/number_text.h"
#include "formats/crystal/xyz_radius_table.h"
#include "layout2d/bond_lengths.h"
#include "layout2d/coordination.h"

namespace quorvane {

namespace {

double frame_distance(const XyzAtom& a, const XyzAtom& b) {
  const double dx = a.x - b.x, dy = a.y - b.y, dz = a.z - b.z;
  return std::sqrt(dx * dx + dy * dy + dz * dz);
}

double radius_sum(int a, int b) { return double(xyz_covalent_radius(a) + xyz_covalent_radius(b)); }

uint8_t guessed_order(bool guess, double distance, int ea, int eb) {
  if (!guess) return 1;
  const double s = radius_sum(ea, eb);
  if (distance < 0.8 * s) return 3;
  if (distance < 0.9 * s) return 2;
  return 1;
}

// No two atoms are closer than this (ångström; the shortest bond, in H2, is
// 0.74): closer pairs say the coordinates are no geometry, not a bond.
constexpr double kMinAtomDistance = 0.5;
// More atoms than this in one cell of the grid (a cube as wide as the longest
// bond) cannot all stand that far apart: the cell's atoms get no bonds from
// distances, and the search stays linear when every atom is at one point.
constexpr size_t kMaxAtomsPerCell = 1000;

// For every atom i, the atoms j > i that may lie within the largest cutoff of the
// frame, ascending: a hash grid of cells as wide as that cutoff, so only the 27
// cells around an atom are searched. Bonding is then decided pair by pair with
// the exact rule, in the same order as a test of all pairs would take them.
// Pairs closer than kMinAtomDistance are left out, their atoms marked in `close`.
std::vector<std::vector<int>> nearby_pairs(const XyzFrame& frame, std::vector<uint8_t>& close) {
  const size_t n = frame.atoms.size();
  std::vector<std::vector<int>> out(n);
  close.assign(n, 0);
  std::vector<int> elements;
  for (const XyzAtom& a : frame.atoms) elements.push_back(a.element);
  const double reach = longest_bond_cutoff(std::move(elements));
  if (!(reach > 0.0) || !std::isfinite(reach)) return out;  // nothing can bond
  const double cell = std::max(reach, 1e-3);

  struct Key {
    int64_t x, y, z;
    bool operator==(const Key& o) const { return x == o.x && y == o.y && z == o.z; }
  };
  struct KeyHash {
    size_t operator()(const Key& k) const {
      uint64_t h = uint64_t(k.x) * 0x9E3779B97F4A7C15ULL;
      h ^= uint64_t(k.y) * 0xC2B2AE3D27D4EB4FULL + (h << 6) + (h >> 2);
      h ^= uint64_t(k.z) * 0x165667B19E3779F9ULL + (h << 6) + (h >> 2);
      return size_t(h);
    }
  };
  constexpr double kLimit = 1e15;  // cell indices stay well inside int64
  std::vector<Key> key(n);
  std::vector<uint8_t> placed(n, 0);
  std::unordered_map<Key, std::vector<int>, KeyHash> grid;
  grid.reserve(n);
  std::vector<int> far;  // finite atoms too far out for the grid
  for (size_t i = 0; i < n; ++i) {
    const XyzAtom& a = frame.atoms[i];
    const double fx = std::floor(a.x / cell), fy = std::floor(a.y / cell), fz = std::floor(a.z / cell);
    if (!std::isfinite(fx) || !std::isfinite(fy) || !std::isfinite(fz)) {
      // NaN never bonds; an infinite coordinate only through NaN distances.
      continue;
    }
    if (std::fabs(fx) > kLimit || std::fabs(fy) > kLimit || std::fabs(fz) > kLimit) {
      far.push_back(int(i));
      continue;
    }
    key[i] = {int64_t(fx), int64_t(fy), int64_t(fz)};
    placed[i] = 1;
    grid[key[i]].push_back(int(i));
  }
  for (const auto& [k, members] : grid) {
    (void)k;
    if (members.size() <= kMaxAtomsPerCell) continue;
    for (int i : members) {
      placed[size_t(i)] = 0;
      close[size_t(i)] = 1;
    }
  }
  for (size_t i = 0; i < n; ++i) {
    if (!placed[i]) continue;
    std::vector<int>& list = out[i];
    for (int64_t dx = -1; dx <= 1; ++dx)
      for (int64_t dy = -1; dy <= 1; ++dy)
        for (int64_t dz = -1; dz <= 1; ++dz) {
          auto it = grid.find({key[i].x + dx, key[i].y + dy, key[i].z + dz});
          if (it == grid.end() || it->second.size() > kMaxAtomsPerCell) continue;
          for (int j : it->second) {
            if (j <= int(i)) continue;
            if (frame_distance(frame.atoms[i], frame.atoms[size_t(j)]) < kMinAtomDistance) {
              close[i] = close[size_t(j)] = 1;
              continue;
            }
            list.push_back(j);
          }
        }
  }
  // Atoms beyond the grid's range are compared with everything, as a plain test would.
  for (int f : far)
    for (size_t j = 0; j < n; ++j) {
      if (int(j) == f) continue;
      if (frame_distance(frame.atoms[size_t(f)], frame.atoms[j]) < kMinAtomDistance) {
        close[size_t(f)] = close[j] = 1;
        continue;
      }
      const int lo = std::min<int>(f, int(j)), hi = std::max<int>(f, int(j));
      out[size_t(lo)].push_back(hi);
    }
  for (std::vector<int>& list : out) {
    std::sort(list.begin(), list.end());
    list.erase(std::unique(list.begin(), list.end()), list.end());
  }
  return out;
}

void complete_hapto_rings(MoleculeGraph& g, const XyzFrame& frame) {
  for (const HaptoGroup& group : find_hapto_groups(g)) {
    if (group.contacts.size() == group.ring_atoms.size()) continue;
    const XyzAtom& metal = frame.atoms[size_t(group.metal)];
    double d = 0.0;
    for (int32_t c : group.contacts) d = std::max(d, frame_distance(metal, frame.atoms[size_t(c)]));
    for (int32_t r : group.ring_atoms) {
      if (g.bond_between(group.metal, r) >= 0) continue;
      if (frame_distance(metal, frame.atoms[size_t(r)]) < d + 1.0)
        g.add_bond(group.metal, r, 1, BT_SINGLE, BS_NONE, false);
    }
  }
}

}  // namespace

float xyz_covalent_radius(int element) {
  if (const XyzRadius* r = xyz_radius_entry(element)) return r->radius;
  const float p = pyykko_covalent_radius(element, 1);
  return p > 0.0f ? p : 0.77f;
}

double xyz_metal_tolerance() { return 0.5; }

double bond_cutoff_3d(int a, int b) {
  const double s = radius_sum(a, b);
  if (is_metal(a) || is_metal(b)) return s + xyz_metal_tolerance();
  return s * 1.25;
}

double longest_bond_cutoff(std::vector<int> elements) {
  std::sort(elements.begin(), elements.end());
  elements.erase(std::unique(elements.begin(), elements.end()), elements.end());
  double reach = 0.0;
  for (size_t i = 0; i < elements.size(); ++i)
    for (size_t j = i; j < elements.size(); ++j) reach = std::max(reach, bond_cutoff_3d(elements[i], elements[j]));
  return reach;
}

std::string coordinates_note(const Bonds3dReport& report) {
  if (report.too_close_atoms == 0) return {};
  return "  (the coordinates carry no geometry for " + std::to_string(report.too_close_atoms) +
         " atoms: each lies within 0.5 A of another, and such pairs are not bonded)";
}

MoleculeGraph perceive_bonds_from_3d(const XyzFrame& frame, Bonds3dReport* report) {
  if (report) *report = {};
  MoleculeGraph g;
  for (const XyzAtom& a : frame.atoms)
    g.add_atom(int16_t(a.element), 0, 0, 0, -1, 0, false, float(a.x), float(a.y), float(a.z), 0);
  const size_t n = frame.atoms.size();
  const bool listed = std::any_of(frame.atoms.begin(), frame.atoms.end(),
                                  [](const XyzAtom& a) { return !a.neighbours.empty(); });
  if (!listed) {
    std::vector<uint8_t> close;
    const std::vector<std::vector<int>> pairs = nearby_pairs(frame, close);
    if (report) report->too_close_atoms = int(std::count(close.begin(), close.end(), 1));
    for (size_t i = 0; i < n; ++i) {
      const XyzAtom& a = frame.atoms[i];
      for (int j : pairs[i]) {
        const XyzAtom& b = frame.atoms[size_t(j)];
        const double d = frame_distance(a, b);
        if (!(bond_cutoff_3d(a.element, b.element) > d)) continue;
        g.add_bond(int32_t(i), j, guessed_order(frame.guess_orders, d, a.element, b.element),
                   BT_SINGLE, BS_NONE, false);
      }
    }
    complete_hapto_rings(g, frame);
    return g;
  }
  for (size_t i = 0; i < n; ++i) {
    const XyzAtom& a = frame.atoms[i];
    for (int p : a.neighbours) {
      if (p <= int(i) || p >= int(n)) continue;
      if (g.bond_between(int32_t(i), p) >= 0) continue;
      const XyzAtom& b = frame.atoms[size_t(p)];
      g.add_bond(int32_t(i), p,
                 guessed_order(frame.guess_orders, frame_distance(a, b), a.element, b.element),
                 BT_SINGLE, BS_NONE, false);
    }
  }
  return g;
}

std::string ring_network_refusal(const MoleculeGraph& graph) {
  std::vector<int32_t> parent(size_t(graph.atom_slot_count));
  for (size_t a = 0; a < parent.size(); ++a) parent[a] = int32_t(a);
  for (int32_t b : graph.bond_slots()) {
    const int32_t r1 = union_find_root(parent, graph.bonds[size_t(b)].atom1);
    const int32_t r2 = union_find_root(parent, graph.bonds[size_t(b)].atom2);
    if (r1 != r2) parent[size_t(r1)] = r2;
  }
  // Per part: bonds - atoms + 1, counted at its root.
  std::vector<int64_t> rings(parent.size(), 1);
  for (int32_t a : graph.atom_slots()) --rings[size_t(union_find_root(parent, a))];
  for (int32_t b : graph.bond_slots()) ++rings[size_t(union_find_root(parent, graph.bonds[size_t(b)].atom1))];
  const int64_t most = rings.empty() ? 0 : *std::max_element(rings.begin(), rings.end());
  if (most <= kMaxRingNetworkRings) return {};
  return "a ring network of " + std::to_string(most) + " rings (at most " + std::to_string(kMaxRingNetworkRings) +
         " are perceived in one structure)";
}

}  // namespace quorvane
