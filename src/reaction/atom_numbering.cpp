/*
 * Walks the live atom slots in id order and hands out consecutive decimal locants; a first number
 * below 1 counts as 1, and skipped atoms use up no number.
 */
#include "reaction/atom_numbering.h"

namespace quorvane {

AtomNumbering number_atoms_canonical(const MoleculeGraph& graph, bool every_heavy_atom, int first) {
  AtomNumbering out;
  int n = first < 1 ? 1 : first;
  for (int32_t a : graph.atom_slots()) {
    const int element = graph.atoms[size_t(a)].elem;
    if (element == 1 || (!every_heavy_atom && element != 6)) continue;
    out.locants[a] = std::to_string(n++);
  }
  if (out.locants.empty()) out.message = every_heavy_atom ? "no atoms to number" : "no carbon atoms to number";
  return out;
}

}  // namespace quorvane
