// Whether a single substituent on a retained monocycle needs its locant: only
// when some position of the parent is not interchangeable with it under a
// symmetry of the parent graph labelled by element, charge and indicated hydrogen.
#pragma once

#include <map>
#include <set>
#include <string>
#include <vector>

#include "naming/oc/numbering/name_parts.h"

namespace quorvane::naming::oc {

struct LocantLabel {
  std::string element;
  int charge = 0;
  bool indicated_hydrogen = false;
  bool operator==(const LocantLabel& o) const {
    return element == o.element && charge == o.charge && indicated_hydrogen == o.indicated_hydrogen;
  }
};

using LocantLabels = std::map<std::string, LocantLabel>;
// Bond order between two locants of the list, 0 when not bonded (missing reads as 0).
using LocantAdjacency = std::map<std::string, std::map<std::string, int>>;

// A bijection of the locants onto themselves mapping from to to that keeps
// every label and every adjacency value.
bool has_parent_automorphism_mapping(const std::string& from, const std::string& to,
                                     const std::vector<std::string>& locants, const LocantLabels& labels,
                                     const LocantAdjacency& adjacency);
std::set<std::string> equivalent_locants(const NameParts& assembly, const std::string& locant,
                                         const std::vector<std::string>& locants);
bool single_locant_matters(const NameParts& assembly, const std::vector<std::string>& cited);

}  // namespace quorvane::naming::oc
