// Atom numbers of one structure in canonical order: its live heavy atoms (or its
// carbons) in atom id order, which the editor keeps canonical, from a first number.
#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "core/graph.h"

namespace quorvane {

struct AtomNumbering {
  std::map<int32_t, std::string> locants;
  int scheme = 1;       // 0 IUPAC locants, 1 canonical order, 3 natural-product numbering
  std::string message;  // why nothing was numbered
};

AtomNumbering number_atoms_canonical(const MoleculeGraph& graph, bool every_heavy_atom, int first);

}  // namespace quorvane
