// One heteroatom centre with simple substituents named as a substituted
// mononuclear parent hydride ("trimethylphosphane", "tetramethoxysilane",
// "pentachloro-lambda5-phosphane"), with its onium, ate and oxide forms
// ("tetraphenylphosphanium", "hexafluoro-lambda5-phosphanuide", "trimethylphosphane
// oxide"). On false the output is untouched.
#pragma once

#include <set>
#include <string>

#include "naming/oc/base/molecule.h"
#include "naming/oc/ions/shortcut_texts.h"

namespace quorvane::naming::oc {

bool name_substituted_parent_hydride(const Molecule& molecule, const std::set<int>& atoms,
                                     const SubstituentNamer& namer, std::string& out);

}  // namespace quorvane::naming::oc
