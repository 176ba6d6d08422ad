// Hantzsch-Widman names of heteromonocycles of 3 to 10 atoms ("1,3,2-dioxaborolane",
// "phosphinine"), and ring specs built from them on the fly for rings without a
// retained name. The specs built on a thread are kept in that thread's registry,
// where the retained-ring code finds them by name like rows of the rules.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "naming/oc/base/molecule.h"
#include "naming/oc/retained/ring_signature.h"

namespace quorvane::naming::oc {

using NumberedHeteroatom = std::pair<int, std::string>;  // (locant, symbol)

// Lowest locants for the heteroatoms, the most senior at 1; empty without a
// heteroatom or with one that has no replacement seniority.
std::vector<NumberedHeteroatom> hantzsch_widman_numbering(const Molecule& molecule, const std::vector<int>& ring);
std::string hantzsch_widman_ending(int ring_size, bool saturated, const std::vector<std::string>& symbols);
std::string hantzsch_widman_name(int ring_size, bool saturated, const std::vector<NumberedHeteroatom>& heteroatoms);

// The ring's retained-ring record (registered on this thread); false, nothing
// changed, when the ring cannot have such a name.
bool hantzsch_widman_ring_spec(const Molecule& molecule, const std::vector<int>& ring, RetainedRingSpec& spec);
// The record's name when the ring is a plain monocycle with its double bonds.
bool name_hantzsch_widman_ring(const Molecule& molecule, const std::vector<int>& ring, int atom_count, int bond_count,
                               int double_bond_count, std::string& name);
bool find_retained_ring_spec(const std::string& name, RetainedRingSpec& spec);
bool ring_spec_needs_indicated_hydrogen(const RetainedRingSpec& spec);
// Double bonds of the mancude ring of these symbols (chalcogens break the runs).
int mancude_double_bond_count(const std::vector<std::string>& symbols);

}  // namespace quorvane::naming::oc
