// Components built around one sulfur atom named by shortcut: sulfoximines
// ("imino(dimethyl)-lambda6-sulfanone") and dialkyl sulfoxides ("dimethyl
// sulfoxide", "ethyl methyl sulfoxide"). On false the output is untouched.
#pragma once

#include <set>
#include <string>

#include "naming/oc/base/molecule.h"
#include "naming/oc/ions/shortcut_texts.h"

namespace quorvane::naming::oc {

bool name_sulfoximine(const Molecule& molecule, const std::set<int>& atoms, const SubstituentNamer& namer,
                      std::string& out);
bool name_sulfoxide(const Molecule& molecule, const std::set<int>& atoms, std::string& out);

}  // namespace quorvane::naming::oc
