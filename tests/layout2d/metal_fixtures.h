// Small metal complexes shared by the coordination tests.
#pragma once

#include <vector>

#include "core/graph.h"

namespace quorvane::testing {

// A cyclopentadienyl ring bonded to the metal by the first `contacts` of its atoms;
// returns the ring atom ids in ring order.
inline std::vector<int32_t> add_cp_ring(MoleculeGraph& g, int32_t metal, int contacts = 5,
                                        int ring_size = 5, int16_t element = 6) {
  std::vector<int32_t> ring;
  for (int i = 0; i < ring_size; ++i) ring.push_back(g.add_atom(i == 0 ? element : 6));
  for (int i = 0; i < ring_size; ++i)
    g.add_bond(ring[size_t(i)], ring[size_t((i + 1) % ring_size)], 1, BT_AROMATIC, BS_NONE, true);
  for (int32_t a : ring) g.atoms[size_t(a)].aromatic = 1;
  for (int i = 0; i < contacts; ++i) g.add_bond(metal, ring[size_t(i)]);
  return ring;
}

// Metal carbonyl ligand M-C#O; returns the carbon.
inline int32_t add_carbonyl(MoleculeGraph& g, int32_t metal) {
  const int32_t c = g.add_atom(6);
  const int32_t o = g.add_atom(8);
  g.add_bond(c, o, 3, BT_TRIPLE);
  g.add_bond(metal, c);
  return c;
}

inline MoleculeGraph ferrocene(int32_t* iron = nullptr) {
  MoleculeGraph g;
  const int32_t fe = g.add_atom(26);
  add_cp_ring(g, fe);
  add_cp_ring(g, fe);
  if (iron) *iron = fe;
  return g;
}

// A metal with n monodentate ligands of one element; the metal charge as given.
inline MoleculeGraph simple_complex(int16_t metal, int8_t charge, int16_t ligand, int n,
                                    int32_t* centre = nullptr) {
  MoleculeGraph g;
  const int32_t m = g.add_atom(metal, 0, charge);
  for (int i = 0; i < n; ++i) g.add_bond(m, g.add_atom(ligand));
  if (centre) *centre = m;
  return g;
}

}  // namespace quorvane::testing
