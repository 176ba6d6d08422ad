// The two front doors of the component namer: one-atom species (metal cations,
// halides, fixed names such as "water" and "hydron", mononuclear parent hydrides
// with their "ium", "ide" and "uide" endings) and the chain of shortcut namers
// for special classes, tried in a fixed order before the general road. Also the
// heteroatom-centred prefixes.
#pragma once

#include <set>
#include <string>
#include <vector>

#include "naming/oc/base/locant_map.h"
#include "naming/oc/base/molecule.h"
#include "naming/oc/ions/shortcut_texts.h"
#include "naming/oc/ions/text_rewrites.h"
#include "naming/oc/numbering/name_parts.h"

namespace quorvane::naming::oc {

// The unsubstituted assembly of two benzene rings joined by one bond.
bool name_biphenyl_assembly(const Molecule& molecule, const std::set<int>& atoms, std::string& out);
// Clears out; true with a name for a one-atom component.
bool name_simple_inorganic_species(const Molecule& molecule, const std::set<int>& atoms, std::string& out);
// The shortcut namers in their fixed order; the first that names the component
// ends the chain.
bool name_by_shortcuts(const Molecule& molecule, const std::set<int>& atoms, const SubstituentNamer& namer,
                       std::string& out);

}  // namespace quorvane::naming::oc
