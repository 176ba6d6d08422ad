// A component whose one charged atom is a carbenium carbon is named as the
// substituent that carbon roots, with "ium" for the hydride it lost:
// "methylium", "triphenylmethylium", "cyclohepta-2,4,6-trien-1-ylium".
// On false the output is untouched.
#pragma once

#include <set>
#include <string>

#include "naming/oc/base/molecule.h"
#include "naming/oc/ions/shortcut_texts.h"

namespace quorvane::naming::oc {

bool name_carbenium_ion(const Molecule& molecule, const std::set<int>& atoms, const SubstituentNamer& namer,
                        std::string& out);

}  // namespace quorvane::naming::oc
