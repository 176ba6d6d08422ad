// Small graph helpers shared by the editing operations.
#pragma once

#include <cmath>
#include <cstdint>
#include <string>

#include "core/graph.h"
#include "core/rounding.h"

namespace quorvane {

inline bool is_wedge_mark(uint8_t stereo) { return stereo == BS_WEDGE || stereo == BS_HASH; }

// Exchanges the ends of a bond; the second line of a double bond stays on its side.
inline void reverse_bond(BondRecord& b) {
  std::swap(b.atom1, b.atom2);
  if (b.dblpos == 1 || b.dblpos == 2) b.dblpos = uint8_t(3 - b.dblpos);
}

// Clears the atom's stored parity and lets atoms without one take what their
// wedges give.
inline void clear_and_reperceive(MoleculeGraph& g, int32_t atom) {
  if (g.is_atom_live(atom)) g.clear_atom_stereo(atom);
  g.perceive_missing_stereo();
}

// Any live bond joining a and b, hydrogen bonds included; -1 when none or when
// an atom is dead.
inline int32_t any_bond_between(const MoleculeGraph& g, int32_t a, int32_t b) {
  if (!g.is_atom_live(a) || !g.is_atom_live(b)) return -1;
  for (int32_t bond : g.incident_bonds(a, true)) {
    const BondRecord& r = g.bonds[size_t(bond)];
    if ((r.atom1 == a && r.atom2 == b) || (r.atom1 == b && r.atom2 == a)) return bond;
  }
  return -1;
}

// The element of a label written as its hydride ("CH3", "NH2", "SiH"): the text
// has an "H" at index 1 or 2, only digits after it and an element symbol before
// it. 0 otherwise. (Defined with the substituent texts.)
int hydride_label_element(const std::string& text);

// A plain new atom of the editing operations at (x, y), no depth.
inline int32_t add_plain_atom(MoleculeGraph& g, int element, float x, float y) {
  return g.add_atom(int16_t(element), 0, 0, 0, -1, 0, false, x, y, kNoCoord, 0);
}

}  // namespace quorvane
