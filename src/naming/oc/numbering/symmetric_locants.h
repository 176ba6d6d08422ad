// Whether the locants of one prefix group may be left out because the symmetry of
// the parent implies them (chlorobenzene, hexachlorobenzene, pentachlorobenzene;
// not 1,2-dichlorobenzene): every placement of the same number of prefixes on the
// positions that look like theirs must be an automorphic image of the real one.
#pragma once

#include <map>
#include <set>
#include <string>
#include <vector>

#include "naming/oc/numbering/name_parts.h"

namespace quorvane::naming::oc {

struct SymmetryNodeLabel {
  bool indicated_hydrogen = false;
  int charge = 0;
  std::string element;
  bool operator==(const SymmetryNodeLabel& o) const = default;
  // By element, charge, then the flag: the order for counting distinct labels,
  // which none of the symmetry tests here needs to do.
  bool operator<(const SymmetryNodeLabel& o) const;
};

struct SymmetryContext {
  std::vector<std::string> nodes;
  std::map<std::string, SymmetryNodeLabel> labels;
  std::map<std::string, std::map<std::string, int>> adjacency;
};

// count: the distinct prefix names the caller cites; flag: spiro components are
// cited.
bool prefix_locants_omittable(const NameParts& parts, const std::vector<std::string>& locants, int count, bool flag);
// The parent's locants labelled by element, charge and indicated hydrogen, with
// the bond order between every two of them (0 when not bonded).
SymmetryContext build_symmetry_context(const NameParts& parts);
// The same over the given locants (a locant without an element has an empty one).
SymmetryContext symmetry_context_over(const NameParts& parts, const std::vector<std::string>& locants);
// Whether an automorphism of the labelled graph maps the set a onto the set b.
bool has_set_automorphism_mapping(const std::set<std::string>& a, const std::set<std::string>& b,
                                  const SymmetryContext& context);
// Whether every set of as many of `positions` as `placed` holds (placed among
// them) is an automorphic image of `placed`: the placement needs no locants.
bool every_placement_is_an_image(const std::set<std::string>& placed, const std::vector<std::string>& positions,
                                 const SymmetryContext& context);
// The locants that some automorphism maps x onto.
std::set<std::string> automorphism_orbit(const std::string& x, const SymmetryContext& context,
                                         const std::vector<std::string>& locants);

}  // namespace quorvane::naming::oc
