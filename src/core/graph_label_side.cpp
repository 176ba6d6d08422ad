/*
 * Decides whether an atom's hydrogens go to the left of its symbol. neighbor_direction_sum adds
 * one unit vector per counted bond, leaving out bonds with an end hidden by a live contraction,
 * and hydrogens_on_left answers true when the sum points clearly to the right.
 */
#include <cmath>

#include "core/adjacency_table.h"
#include "core/graph.h"

namespace quorvane {

namespace {

// Hidden under a contraction whose head is live.
bool hidden_by_contraction(const MoleculeGraph& g, int32_t atom) {
  if (!g.is_atom_live(atom)) return false;
  for (const Contraction& c : g.contractions) {
    if (!g.is_atom_live(c.head)) continue;
    for (int32_t h : c.hidden)
      if (h == atom) return true;
  }
  return false;
}

}  // namespace

void MoleculeGraph::neighbor_direction_sum(int32_t atom, float& sum_x, float& sum_y) const {
  sum_x = 0.0f;
  sum_y = 0.0f;
  if (!is_atom_live(atom)) return;
  const AtomRecord& a = atoms[size_t(atom)];
  // The bonds as incident_bonds lists them, without building the list.
  for (const auto& [b, far] : BondsAt(*this, atom, false)) {
    (void)far;
    const BondRecord& bond = bonds[size_t(b)];
    if (!contractions.empty() &&
        (hidden_by_contraction(*this, bond.atom1) || hidden_by_contraction(*this, bond.atom2)))
      continue;
    const int32_t other = bond.atom1 == atom ? bond.atom2 : bond.atom1;
    if (!is_atom_live(other)) continue;
    const float dx = atoms[size_t(other)].x - a.x;
    const float dy = atoms[size_t(other)].y - a.y;
    const float len = std::sqrt(dx * dx + dy * dy);
    if (len < 0.001f) continue;
    sum_x += dx / len;
    sum_y += dy / len;
  }
}

bool MoleculeGraph::hydrogens_on_left(int32_t atom) const {
  float sx = 0.0f, sy = 0.0f;
  neighbor_direction_sum(atom, sx, sy);
  // One neighbour at 60 degrees gives 0.5 and passes; neighbours straight left and right cancel to
  // 0 and do not, nor does an atom without counted neighbours.
  return sx > 0.45f;
}

}  // namespace quorvane
