// A mercury atom with two singly bonded ligands, at least one of them carbon,
// named additively: the ligand names in alphabetical order, each after the first
// in parentheses, then "mercury" ("chloro(ethyl)mercury", "diphenylmercury",
// "chloro(4-hydroxyphenyl)mercury"). On false the output is untouched.
#pragma once

#include <set>
#include <string>

#include "naming/oc/base/molecule.h"
#include "naming/oc/ions/shortcut_texts.h"

namespace quorvane::naming::oc {

bool name_organomercury(const Molecule& molecule, const std::set<int>& atoms, const SubstituentNamer& namer,
                        std::string& out);

}  // namespace quorvane::naming::oc
