// The prefixes of characteristic groups that are not cited as the suffix: "nitro",
// "cyano", "carboxy" and the composite forms such as (methoxycarbonyl),
// (dimethylcarbamoyl) or (N,N-dimethylhydrazinyl), grouped by the parent atom that
// carries them; and the link atoms of ester-like groups and amides.
#pragma once

#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "naming/oc/base/molecule.h"
#include "naming/oc/groups/characteristic_groups.h"
#include "naming/oc/numbering/name_parts.h"

namespace quorvane::naming::oc {

// (molecule, root, excluded, attachment) -> the branch's prefix text, empty when it
// cannot be named.
using BranchNamer = std::function<std::string(const Molecule&, int, const std::set<int>&, int)>;

struct PrefixContext {
  const Molecule& molecule;
  const std::vector<int>& parent_atoms;
  std::set<int> excluded;
  BranchNamer namer;
};

// A hydrazine is perceived on the first carbon of its first nitrogen; where that
// carbon is a branch (CH3-NH-NH-Ar) and the other nitrogen sits on the parent, the
// group is cited from the parent, with the branches of both nitrogens
// ((N'-methylhydrazinyl), not ((methylamino)amino)). Any other group, and one that
// shares an atom with another of `groups`, unchanged.
GroupMatch hydrazine_on_parent(const Molecule& molecule, const GroupMatch& group, const std::set<int>& parent_atoms,
                               const std::vector<GroupMatch>& groups);

// Appends one entry per spelled group to the list of its anchor, and the group's
// atoms to `consumed`.
void collect_group_prefixes(const Molecule& molecule, const std::vector<GroupMatch>& groups,
                            const std::vector<int>& parent_atoms, const std::set<int>& excluded,
                            const BranchNamer& namer, std::map<int, std::vector<PrefixEntry>>& by_anchor,
                            std::set<int>& consumed);
std::string group_prefix_text(const PrefixContext& context, const GroupMatch& group);
std::string amide_like_prefix(const PrefixContext& context, const GroupMatch& group);
std::string ester_like_prefix(const PrefixContext& context, const GroupMatch& group, const std::string& base);
std::string hydrazinyl_prefix(const PrefixContext& context, const GroupMatch& group);
std::string iminio_prefix(const PrefixContext& context, const GroupMatch& group);

// The link oxygen of an ester-like group: for a peroxy ester the first two-neighbour
// oxygen not bonded to the anchor, else the first with two neighbours or charge -1.
bool ester_oxygen_atom(const Molecule& molecule, const GroupMatch& group, int& atom);
bool first_nitrogen_atom(const Molecule& molecule, const GroupMatch& group, int& atom);
std::vector<int> outside_heavy_neighbours(const Molecule& molecule, int atom, const std::set<int>& skip,
                                          int skip_atom);
bool group_in_family(const GroupMatch& group, const std::string& family);
std::set<int> charged_atoms(const Molecule& molecule, const std::set<int>& atoms);

}  // namespace quorvane::naming::oc
