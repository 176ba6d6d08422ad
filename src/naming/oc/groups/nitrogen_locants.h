// What hangs off the principal groups themselves: the alkyl words of ester-like
// groups written in front of the parent name (front modifiers), and the branches on
// the nitrogens of principal groups cited with N-locants ("N", "N'", ...; "1", "2"
// and "3" for ureas, thioureas and guanidines).
#pragma once

#include <map>
#include <set>
#include <string>
#include <vector>

#include "naming/oc/base/locant_map.h"
#include "naming/oc/base/molecule.h"
#include "naming/oc/groups/characteristic_groups.h"
#include "naming/oc/numbering/name_parts.h"

namespace quorvane::naming::oc {

// The names of the ester groups by the atom that carries each, for the numbering:
// of two equal numberings, the one that gives the lower locant to the group cited
// first wins ("1-ethyl 2-methyl"). Empty unless two groups differ.
std::map<int, std::vector<std::string>> front_modifier_numbering_texts(const Molecule& molecule,
                                                                       const std::vector<GroupMatch>& groups,
                                                                       const std::string& principal,
                                                                       const std::set<int>& excluded);
void add_front_modifiers(const Molecule& molecule, NameParts& parts, const std::vector<GroupMatch>& groups,
                         const std::string& principal_kind, const std::set<int>& excluded, const LocantMap& locants);
void add_nitrogen_substituents(const Molecule& molecule, NameParts& parts, const std::vector<GroupMatch>& groups,
                               const std::string& principal_kind, const std::vector<int>& numbering,
                               const LocantMap& locants, const std::set<int>& excluded);
std::string n_locant_text(const std::string& principal_kind, int group_count, int nitrogen_count, int position,
                          int running_index);
// The names of the N-substituents of several hydrazone groups on the parent, by
// the parent atom of each group: the numbering gives them the lowest locants as it
// does the parent's own prefixes (N2-phenyl, not N3-phenyl). Empty for one group.
std::map<int, std::vector<std::string>> hydrazone_numbering_texts(const Molecule& molecule,
                                                                  const std::vector<GroupMatch>& groups,
                                                                  const std::string& principal_kind,
                                                                  const std::set<int>& parent,
                                                                  const std::set<int>& excluded);
// "imino" for an N=NH root, else the branch namer's name.
std::string nitrogen_substituent_name(const Molecule& molecule, int nitrogen, int root, const std::set<int>& excluded,
                                      bool& stereo);

}  // namespace quorvane::naming::oc
