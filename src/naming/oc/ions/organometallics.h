// Metals bonded to carbon ligands, named by shortcut.
//
// A mercury atom with two singly bonded ligands, at least one of them carbon, is
// named additively: the ligand names in alphabetical order, each after the first
// in parentheses, then "mercury" ("chloro(ethyl)mercury", "diphenylmercury",
// "chloro(4-hydroxyphenyl)mercury").
//
// A metal of one fixed oxidation state (lithium, magnesium, zinc, ...) whose bonds
// are its carbon ligands and at most one halide is named by its ligands and the
// metal, the halide as an anion word: "butyllithium", "diethylzinc",
// "butylmagnesium bromide", "(4-methylphenyl)magnesium bromide".
//
// On false the output is untouched.
#pragma once

#include <set>
#include <string>

#include "naming/oc/base/molecule.h"
#include "naming/oc/ions/shortcut_texts.h"

namespace quorvane::naming::oc {

bool name_organomercury(const Molecule& molecule, const std::set<int>& atoms, const SubstituentNamer& namer,
                        std::string& out);
bool name_fixed_state_organometallic(const Molecule& molecule, const std::set<int>& atoms,
                                     const SubstituentNamer& namer, std::string& out);

}  // namespace quorvane::naming::oc
