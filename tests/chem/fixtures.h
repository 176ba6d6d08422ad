// Ring systems shared by the ring, Kekulé and aromaticity tests.
#pragma once

#include "support/graph_builder.h"

namespace quorvane::test {

inline MoleculeGraph benzene_kekule() { return build_graph("C C C C C C", "0-1=2-3=4-5=0"); }
inline MoleculeGraph benzene_aromatic() { return build_graph("c c c c c c", "0:1:2:3:4:5:0"); }
// Rings 0-5 and 4,6,7,8,9,5 fused at bond 4-5.
inline MoleculeGraph naphthalene_aromatic() {
  return build_graph(repeat_atoms("c", 10), "0:1:2:3:4:5:0 4:6:7:8:9:5");
}
inline MoleculeGraph cubane() {
  return build_graph(repeat_atoms("C", 8), "0-1-2-3-0 4-5-6-7-4 0-4 1-5 2-6 3-7");
}
// Four bridgeheads 0-3, one CH2 (4-9) on each of their six pairs.
inline MoleculeGraph adamantane() {
  return build_graph(repeat_atoms("C", 10), "0-4-1 0-5-2 0-6-3 1-7-2 1-8-3 2-9-3");
}
// Seven-ring 0-6 and five-ring 6,7,8,9,0 fused at bond 0-6.
inline MoleculeGraph azulene_kekule() {
  return build_graph(repeat_atoms("C", 10), "0=1-2=3-4=5-6-0 6=7-8=9-0");
}

}  // namespace quorvane::test
