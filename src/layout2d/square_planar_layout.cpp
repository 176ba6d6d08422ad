#include "layout2d/square_planar_layout.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "layout2d/bond_lengths.h"
#include "layout2d/coordination_layout.h"
#include "layout2d/polyhedra.h"

namespace quorvane {

namespace {

constexpr int kSquarePlanar = 8;  // "SP-4" in the polyhedron table
constexpr double kCarbonCarbon = 1.54;  // Å, the drawing's bond length

// The atoms reachable from the donor without passing the centre; empty when the
// ligand comes back to the centre through another donor (a chelate).
std::vector<int32_t> ligand_atoms(const MoleculeGraph& g, int32_t centre, int32_t donor) {
  std::vector<int32_t> out{donor}, stack{donor};
  std::vector<char> seen(size_t(g.atom_slot_count), 0);
  seen[size_t(centre)] = seen[size_t(donor)] = 1;
  while (!stack.empty()) {
    const int32_t a = stack.back();
    stack.pop_back();
    for (int32_t n : g.neighbors(a)) {
      if (n == centre && a != donor) return {};
      if (seen[size_t(n)]) continue;
      seen[size_t(n)] = 1;
      out.push_back(n);
      stack.push_back(n);
    }
  }
  return out;
}

struct Ligand {
  int32_t donor = -1, bond = -1;
  double angle = 0;
  std::vector<int32_t> atoms;
};

bool redraw_centre(MoleculeGraph& g, int32_t centre, float bond_length) {
  const AtomRecord& m = g.atoms[size_t(centre)];
  if (!std::isfinite(m.x) || !std::isfinite(m.y)) return false;
  std::vector<Ligand> ligands;
  for (int32_t b : g.incident_bonds(centre)) {
    Ligand l;
    l.bond = b;
    l.donor = g.bonds[size_t(b)].atom1 == centre ? g.bonds[size_t(b)].atom2 : g.bonds[size_t(b)].atom1;
    l.atoms = ligand_atoms(g, centre, l.donor);
    const AtomRecord& d = g.atoms[size_t(l.donor)];
    if (l.atoms.empty() || !std::isfinite(d.x) || !std::isfinite(d.y)) return false;
    l.angle = std::atan2(double(d.y) - m.y, double(d.x) - m.x);
    ligands.push_back(std::move(l));
  }
  if (ligands.size() != 4) return false;
  std::sort(ligands.begin(), ligands.end(), [](const Ligand& a, const Ligand& b) { return a.angle < b.angle; });
  const double quarter = std::numbers::pi / 2;
  const double first = std::round(ligands[0].angle / quarter) * quarter;
  for (size_t k = 0; k < ligands.size(); ++k) {
    const Ligand& l = ligands[k];
    const double to = first + double(k) * quarter, turn = to - l.angle;
    const AtomRecord& d = g.atoms[size_t(l.donor)];
    const double now = std::hypot(double(d.x) - m.x, double(d.y) - m.y);
    const float ideal = metal_ligand_bond_length(g, l.bond);
    const double length = bond_length * std::clamp(ideal > 0 ? ideal / kCarbonCarbon : 1.0, 1.0, 1.8);
    const double c = std::cos(turn), s = std::sin(turn);
    const double push = length - now;
    for (int32_t a : l.atoms) {
      AtomRecord& r = g.atoms[size_t(a)];
      const double x = r.x - m.x, y = r.y - m.y;
      r.x = float(m.x + c * x - s * y + push * std::cos(to));
      r.y = float(m.y + s * x + c * y + push * std::sin(to));
    }
  }
  return true;
}

// Only transition metals of group 9 to 11 take a square-planar shape (the
// coordination geometry's rule); the others are not asked.
bool may_be_square_planar(int element) {
  const int group = element >= 21 && element <= 30   ? element - 18
                    : element >= 39 && element <= 48 ? element - 36
                    : element >= 72 && element <= 80 ? element - 68
                                                     : 0;
  return group >= 9 && group <= 11;
}

}  // namespace

bool draw_square_planar_centres(MoleculeGraph& g, float bond_length) {
  bool any = false;
  for (int32_t a : g.atom_slots()) {
    if (!may_be_square_planar(g.atoms[size_t(a)].elem) || g.neighbors(a).size() != 4) continue;
    const CoordinationGeometry geometry = place_ligands_around_metal(g, a);
    if (!geometry.ok || geometry.polyhedron != kSquarePlanar || geometry.has_hapto) continue;
    // Large ligands turned onto the cross may land on one another: the cross is
    // kept only when the drawing is no worse for it.
    const std::vector<AtomRecord> before = g.atoms;
    auto penalty = [&] {
      return layout_penalty(g, bond_length, [&](int32_t i) {
        return PlanarPt{g.atoms[size_t(i)].x, g.atoms[size_t(i)].y};
      });
    };
    const int old_penalty = penalty();
    if (!redraw_centre(g, a, bond_length)) continue;
    if (penalty() > old_penalty) {
      g.atoms = before;
      continue;
    }
    any = true;
  }
  return any;
}

}  // namespace quorvane
