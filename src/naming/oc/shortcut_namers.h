// Shortcut namers for small species, the charge spelling of a finished name, and
// the heteroatom-centred prefixes.
//
// This first version names one-atom species (water, hydroxide, halides, ammonia,
// ammonium, oxide, sulfide and hydrogen halides) and the oxoacids of the rule
// document and their anions (sulfate, hydrogen carbonate, phosphoric acid, ...).
// Charged atoms on a parent are declined: their spelling comes later.
#pragma once

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "naming/oc/locant_map.h"
#include "naming/oc/molecule.h"
#include "naming/oc/name_parts.h"
#include "naming/oc/text_rewrites.h"

namespace quorvane::naming::oc {

using SubgraphNamer = std::function<std::string(const Molecule&, int, const std::set<int>&, int, bool&)>;

bool name_single_atom_species(const Molecule& molecule, const std::set<int>& atoms, std::string& out);
bool name_by_shortcut(const Molecule& molecule, const std::set<int>& atoms, const SubgraphNamer& namer,
                      std::string& out);
std::string apply_charge_spelling(const std::string& text, const Molecule& molecule, const std::vector<int>& numbering,
                                  const LocantMap& locants, const std::string& parent_name);
std::string anionic_substituent_form(const Molecule& molecule, const NameParts& parts,
                                     const std::vector<int>& numbering, const LocantMap& locants);
bool name_heteroatom_prefix(const Molecule& molecule, int root, const std::set<int>& excluded, int attachment,
                            const SubgraphNamer& namer, std::string& out);

}  // namespace quorvane::naming::oc
