// Descriptors of polyspiro systems: monocycles joined only through three or more
// spiro atoms in a tree (trispiro[...], tetraspiro[...]), with every best
// numbering whose descriptor reads back to exactly the bonds of the system.
#pragma once

#include <set>
#include <string>
#include <utility>
#include <vector>

#include "naming/oc/base/molecule.h"

namespace quorvane::naming::oc {

struct SpiroEntry {
  int count = 0;
  int superscript = 0;
};

// False, with both outputs empty, for a system that is not polyspiro, for one of
// fewer than nine atoms.
bool get_polyspiro_descriptor_and_paths(const Molecule& molecule, const std::set<int>& atoms,
                                        const std::set<std::pair<int, int>>& bonds, std::string& descriptor,
                                        std::vector<std::vector<int>>& paths);
// The bonds (low, high locant) that the entries describe; false when they are not
// a consistent polyspiro system of that many atoms.
bool polyspiro_descriptor_bonds(const std::vector<SpiroEntry>& entries, int atom_count,
                                std::set<std::pair<int, int>>& out);
const std::vector<std::string>& heteroatom_locant_order();

}  // namespace quorvane::naming::oc
