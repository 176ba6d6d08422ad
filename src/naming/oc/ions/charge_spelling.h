// The ionic spelling of a finished component or substituent name: the cation
// parts are written by the assembly; this pass adds the anionic centres and
// stacks a ring nitrogen anion in front of its cation ("-2-ide-1,3-ium"). It
// never refuses: what it cannot rewrite comes back unchanged and the read-back
// check judges the name.
#pragma once

#include <set>
#include <string>
#include <vector>

#include "naming/oc/base/locant_map.h"
#include "naming/oc/base/molecule.h"
#include "naming/oc/ions/charge_sites.h"

namespace quorvane::naming::oc {

std::string apply_charge_spelling(const std::string& name, const Molecule& molecule, const std::vector<int>& atoms,
                                  const LocantMap& locants, const std::string& retained_parent);
std::string apply_anion_site_spelling(const std::string& name, const ChargeSite& site,
                                      const std::string& retained_parent);

std::string apply_ring_parent_nitrogen_zwitterion_stack(const std::string& name, const Molecule& molecule,
                                                        const std::vector<int>& atoms, const LocantMap& locants);
bool has_unsaturated_ring(const Molecule& molecule, const std::set<int>& atoms);
// Over single and double bonds inside the set, at most three bonds apart.
bool linked_within_three_bonds(const Molecule& molecule, const std::set<int>& atoms, int from, int to);
// The first "-P-ium" group of the name ends the name.
bool name_ends_with_ium_at(const std::string& name, const std::string& locants);

}  // namespace quorvane::naming::oc
