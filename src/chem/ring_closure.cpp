// Ring-closure bonds: walking the atoms in ascending id order, a bond that is not
// the one through which its higher-numbered end is first reached closes a ring.
// Direction marks read from the frame atom of their bond (bond_reference_end):
// the lower end of an ordinary bond, the higher end of a ring-closure bond.
#include "chem/ring_closure.h"

#include <algorithm>

#include "core/adjacency_table.h"

namespace quorvane {

bool is_ring_closure_bond(const MoleculeGraph& graph, int32_t bond) {
  if (!graph.is_bond_live(bond)) return false;
  const BondRecord& b = graph.bonds[size_t(bond)];
  int32_t lowest = -1;
  for (const auto [x, other] : bonds_at(graph, std::max(b.atom1, b.atom2))) {
    (void)other;
    if (lowest < 0 || x < lowest) lowest = x;
  }
  if (lowest < 0) return false;
  return lowest != bond;
}

}  // namespace quorvane
