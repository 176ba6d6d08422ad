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

// The work naming may take: structures of more heavy atoms are declined before
// any naming starts. Naming grows faster than the structure (a dendrimer of 361
// atoms takes 0.3 s, one of 745 a second and one of 2,020 eight; 1,000 salt
// components half a minute), and Number Atoms and the assistant's descriptions
// wait for it on the frame.
inline constexpr int kNamingAtomBudget = 300;
// "" for a structure within the budget, else why it is declined ("too large to
// name: 2020 heavy atoms (at most 300)").
std::string naming_budget_refusal(const MoleculeGraph& structure);

AtomNumbering number_atoms_by_name(const MoleculeGraph& structure, const AtomNumberingOptions& options);
AtomNumbering number_in_canonical_order(const MoleculeGraph& structure, const AtomNumberingOptions& options);

// The status line after Number Atoms: "numbered 2 carbons (IUPAC locants)" or
// "Number Atoms: " + the message.
std::string atom_numbering_status(const AtomNumbering& result, bool all_heavy_atoms);

// The systematic name of a structure, or "" when the namer declines it or it is
// beyond the naming budget (for descriptions that carry the name only when there
// is one).
std::string structure_name(const MoleculeGraph& structure);

}  // namespace quorvane::naming::oc
