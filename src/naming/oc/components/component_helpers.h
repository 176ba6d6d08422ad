// Atom tests and small helpers shared by the component and branch namers and the
// hydrogen rules: isotope labels, hydrazone carbons, chain candidates through an
// atom, ring-carbonyl and saturation tests, and the indicated-hydrogen prefix.
#pragma once

#include <set>
#include <string>
#include <utility>
#include <vector>

#include "naming/oc/base/locant_map.h"
#include "naming/oc/base/molecule.h"
#include "naming/oc/base/recursive_naming.h"
#include "naming/oc/groups/characteristic_groups.h"
#include "naming/oc/numbering/name_parts.h"

namespace quorvane::naming::oc {

using LocantEntry = std::pair<std::string, int>;

bool has_isotope_labels(const Molecule& molecule, const std::set<int>& atoms);
int hydrazone_carbon(const Molecule& molecule, const GroupMatch& group);
bool hydrazone_has_stereo_partner(const Molecule& molecule, const GroupMatch& group, int carbon);
// Every maximal path of acyclic branch carbons through the atom (outside both
// excluded sets), from each chain end.
std::vector<std::vector<int>> chain_candidates_through(const Molecule& molecule, int atom, const std::set<int>& branch,
                                                       const std::set<int>& excluded1, const std::set<int>& excluded2);
// A spiro side component hanging at the root, named as one special prefix.
bool name_special_branch(const Molecule& molecule, int root, std::vector<int>& candidates,
                         const std::set<int>& excluded1, const std::set<int>& excluded2, std::set<int>& claimed,
                         PrefixEntry& entry);

// Ring-carbonyl and saturation tests against an atom set.
bool is_ring_carbonyl_carbon(const Molecule& molecule, int atom, const std::set<int>& set);
bool has_exocyclic_double_bond(const Molecule& molecule, int atom, const std::set<int>& set);
bool is_saturated_in(const Molecule& molecule, int atom, const std::set<int>& set);
bool in_boron_carbon_nitrogen_groups(const std::string& symbol);
bool locant_heteroatoms_unique(const Molecule& molecule, const std::vector<int>& atoms, const LocantMap& locants,
                               const std::set<std::string>& chosen);
bool partition_locant_entries(const std::vector<LocantEntry>& entries, const std::set<std::string>& chosen, size_t n,
                              bool enabled, std::vector<LocantEntry>& inside, std::vector<LocantEntry>& rest);

bool lacks_indicated_hydrogen_marker(const std::string& name);
std::string replace_indicated_hydrogen_prefix(const std::string& name, const std::set<std::string>& locants);
std::set<std::string> hydrogen_capable_locants(const Molecule& molecule, const std::vector<int>& atoms,
                                               const std::set<int>& set, const LocantMap& locants);
void sort_locant_entries(std::vector<LocantEntry>& entries);

// Refuses a ring parent named as a whole whose drawn saturation the name does not
// state: every parent atom without a ring double bond must be a chalcogen, a
// hydrogen-free heteroatom of three ring bonds, a suffix atom with its exocyclic
// double bond, or a position the name saturates (indicated, added or hydro
// hydrogen, or the named parent's own saturated positions); and no cited position
// may carry a ring double bond.
void check_stated_saturation(const Molecule& molecule, const NameParts& parts, const std::vector<int>& parent,
                             const LocantMap& locants);

// The isotope descriptor of the numbered parent.
void apply_isotope_labels(const Molecule& molecule, NameParts& parts, const std::set<int>& atoms,
                          const std::set<int>& parent_atoms, const LocantMap& locants);

// Indicated, added and additive hydrogen of a numbered parent.
void apply_added_hydrogen(const Molecule& molecule, NameParts& parts, const std::vector<int>& parent,
                          const LocantMap& locants);
void cite_retained_ring_hydrogen(NameParts& parts, int indicated, int added, const std::vector<int>& positions,
                                 const LocantMap& locants, bool cite_added);
void cite_oxo_added_hydrogen(NameParts& parts, const std::vector<int>& added, const std::vector<int>& hydro,
                             const LocantMap& locants);

}  // namespace quorvane::naming::oc
