// "Number Atoms": the labels the Numbering panel prints beside the atoms of the
// working structure, from the locants of its own systematic name, from a
// recognised natural-product skeleton, or in canonical order. Never throws for a
// structure the namer declines: every refusal becomes the message.
#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "core/graph.h"

namespace quorvane::naming::oc {

struct AtomNumberingOptions {
  uint8_t mode = 0;  // 0 name locants, 1 and 2 canonical order, 3 natural product
  bool all_heavy_atoms = false;
  int first_number = 1;
};

struct AtomNumbering {
  std::map<int32_t, std::string> labels;
  int mode = 0;  // 0 name locants, 1 canonical order, 3 natural product
  std::string message;
};

AtomNumbering number_atoms_by_name(const MoleculeGraph& structure, const AtomNumberingOptions& options);
AtomNumbering number_in_canonical_order(const MoleculeGraph& structure, const AtomNumberingOptions& options);

// The status line after Number Atoms: "numbered 2 carbons (IUPAC locants)" or
// "Number Atoms: " + the message.
std::string atom_numbering_status(const AtomNumbering& result, bool all_heavy_atoms);

// The systematic name of a structure, or "" when the namer declines it (for
// descriptions that carry the name only when there is one).
std::string structure_name(const MoleculeGraph& structure);

}  // namespace quorvane::naming::oc
