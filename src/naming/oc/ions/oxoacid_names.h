// Mononuclear oxoacids, their anions and their esters, named from the oxoacid
// rows of the rules: "sulfuric acid", "hydrogen sulfate", "nitrate", "dimethyl
// sulfate", "methyl dihydrogen phosphate", "methyl peroxychlorate". On false the
// output is untouched.
#pragma once

#include <set>
#include <string>

#include "core/oc_json.h"
#include "naming/oc/base/molecule.h"
#include "naming/oc/ions/shortcut_texts.h"
#include "naming/oc/ring_systems/oxoacid_centres.h"

namespace quorvane::naming::oc {

bool name_free_oxoacid(const Molecule& molecule, const std::set<int>& atoms, std::string& out);
// The row's anion word, preceded by "hydrogen" words for remaining hydroxy groups.
std::string oxoacid_ester_suffix(const oc_json::Value* spec, const OxoacidCentre& centre);
// The fixed phrases of phosphate monoesters and charge-separated halogen esters;
// `matched` tells whether the centre has one of those shapes, also when the text
// is empty.
std::string oxoacid_ester_suffix_template(const Molecule& molecule, const OxoacidCentre& centre, bool& matched);
bool name_oxoacid_ester(const Molecule& molecule, const std::set<int>& atoms, const SubstituentNamer& namer,
                        std::string& out);
bool name_peroxy_oxoacid_ester(const Molecule& molecule, const std::set<int>& atoms, const OxoacidCentre& centre,
                               const std::string& template_text, const SubstituentNamer& namer, std::string& out);

}  // namespace quorvane::naming::oc
