// The spiro side components of a name: the special prefix entries that the
// component namer recorded for them, taken out of the prefix list in split form,
// for the spiro[...] text that stands in for the parent.
#pragma once

#include <set>
#include <string>
#include <vector>

#include "naming/oc/base/molecule.h"

#include "naming/oc/numbering/name_parts.h"
#include "naming/oc/ring_systems/spiro_names.h"

namespace quorvane::naming::oc {

// The side components in the order of their entries (each normalised); the
// entries leave parts.substituent_prefixes, the other entries keep their order.
// The components' own CIP descriptors join parts.stereo_descriptors with the primes
// of the spiro or dispiro text (and the central parent's are primed in a dispiro).
std::vector<SpiroComponent> collect_spiro_components(NameParts& parts);

// The substituent prefixes of the side components join the parent's prefix
// entries (their locants primed as the spiro or dispiro text numbers the
// component), so that all are cited in one alphanumerical order ("2',4-dimethyl");
// hydro and replacement prefixes stay with their component.
void merge_component_prefixes(NameParts& parts, std::vector<SpiroComponent>& components);

// Whether the central parent of a spiro name with one side component is cited
// second (the component's name comes first in alphanumerical order), and then
// takes primed locants. The parent's name is its retained name, else what its
// heteroatoms and ring size make of it ("oxa...", "cyclohexane", "bicyclo...").
bool spiro_parent_cited_second(const Molecule& molecule, const NameParts& parts, const std::vector<int>& parent,
                               const std::string& parent_name, bool polycyclic);
// Primes the parent's locants where the name cites them outside the spiro text:
// prefixes, the spiro atoms, the suffix, hydrogen, stereodescriptors, charges.
// Its unsaturation and replacement prefixes stay with the parent's own name.
void prime_parent_locants(NameParts& parts);

// A name that holds a spiro[...] text of ring components is given only when the
// name parser reads it back to the component's constitution, with as many of each
// CIP descriptor: OcUnported otherwise. Names of other forms pass unread.
void check_spiro_read_back(const Molecule& molecule, const std::set<int>& atoms, const std::string& name);

}  // namespace quorvane::naming::oc
