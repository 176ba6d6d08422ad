// Boronic, borinic, phosphinic, phosphonic, arsinic and arsonic acids with one
// boron, phosphorus or arsenic atom, and the phosphonate and arsonate esters, named
// by shortcut: "phenylboronic acid", "diphenylborinic acid", "dimethylphosphinic
// acid", "dimethyl methylphosphonate", "phenylarsonic acid".
// On false the output is untouched.
#pragma once

#include <set>
#include <string>

#include "naming/oc/base/molecule.h"
#include "naming/oc/ions/shortcut_texts.h"

namespace quorvane::naming::oc {

// The alkyl name first, the namer's name otherwise, without its enclosing marks;
// `enclosed` tells whether the namer had enclosed it (a compound substituent).
std::string substituent_prefix_alkyl_first(const Molecule& molecule, const std::set<int>& component, int root,
                                           int attachment, const std::set<int>& avoid, const SubstituentNamer& namer,
                                           bool* enclosed = nullptr);
bool name_boronic_or_borinic_acid(const Molecule& molecule, const std::set<int>& atoms,
                                  const SubstituentNamer& namer, std::string& out);
bool name_phosphinic_acid(const Molecule& molecule, const std::set<int>& atoms, const SubstituentNamer& namer,
                          std::string& out);
bool name_phosphonic_acid_or_ester(const Molecule& molecule, const std::set<int>& atoms,
                                   const SubstituentNamer& namer, std::string& out);

}  // namespace quorvane::naming::oc
