/*
 * Averages the lengths of a graph's live bonds, each measured in space or in the page and passed
 * through the caller's filter before it counts.
 */
#include "core/mean_bond_length.h"

#include <cmath>

namespace quorvane {

double mean_bond_length(const MoleculeGraph& graph, const BondLengthMean& how) {
  double sum = 0.0;
  int count = 0;
  for (int32_t b : graph.bond_slots()) {
    const AtomRecord& p = graph.atoms[size_t(graph.bonds[size_t(b)].atom1)];
    const AtomRecord& q = graph.atoms[size_t(graph.bonds[size_t(b)].atom2)];
    double l;
    if (how.in_space) {
      const double dx = double(q.x) - p.x, dy = double(q.y) - p.y;
      double l2 = dx * dx + dy * dy;
      if (!std::isnan(p.z) && !std::isnan(q.z)) l2 += (double(q.z) - p.z) * (double(q.z) - p.z);
      l = std::sqrt(l2);
    } else {
      l = std::hypot(double(p.x) - q.x, double(p.y) - q.y);
    }
    // Negated so that a NaN length, which fails every comparison, is left out too, even when
    // finite_only is off.
    if (!(l > how.shortest) || (how.finite_only && !std::isfinite(l))) continue;
    sum += l;
    ++count;
  }
  return count > 0 ? sum / count : how.if_none;
}

}  // namespace quorvane
