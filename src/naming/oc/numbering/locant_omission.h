// Leaving out locants that say nothing (ethanol, propene, cyclohexene): for a set
// of cited items, every other placement of them on the parent that looks locally
// the same is built as a labelled graph, and the locants may go only when each of
// those graphs is isomorphic to the real one. The search is bounded by one step
// budget; when it runs out every locant stays.
#pragma once

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "naming/oc/base/search_budget.h"
#include "naming/oc/numbering/name_parts.h"

namespace quorvane::naming::oc {

struct OmissionItem {
  std::string kind;  // "substituent", "suffix" or "unsaturation"
  std::string name;
  std::vector<std::string> positions;
  std::vector<std::pair<std::string, std::string>> bond_pairs;
  bool operator==(const OmissionItem& o) const = default;
};

inline constexpr int kLocantOmissionBudget = 10000;

struct PlacementDescriptor {
  int order = 0;
  std::string first;
  std::string second;
  std::string kind;
  bool operator==(const PlacementDescriptor& o) const = default;
  bool operator<(const PlacementDescriptor& o) const;
};

using Attachments = std::vector<std::pair<std::string, std::string>>;
using LabelledNodes = std::map<std::string, std::pair<std::string, Attachments>>;
using LabelledEdges = std::map<std::pair<std::string, std::string>, std::pair<int, Attachments>>;
using LocantPair = std::pair<std::string, std::string>;

void omit_redundant_locants(NameParts& parts);
// Runs the search with the given budget; false when the budget ran out.
bool omit_redundant_locants_with_budget(NameParts& parts, int steps);
bool locant_omission_applies(const NameParts& parts);
std::vector<OmissionItem> locant_omission_items(const NameParts& parts);
int omission_kind_rank(const OmissionItem& item);

bool locant_key_less(const std::string& a, const std::string& b);
bool locant_pair_less(const LocantPair& p, const LocantPair& q);
std::vector<std::string> parent_locants(const NameParts& parts);
std::vector<LocantPair> parent_bond_pairs(const NameParts& parts);
bool is_all_digits(const std::string& text);
int bond_order_between(const NameParts& parts, const LocantPair& pair);

bool omission_is_unambiguous(const NameParts& parts, const std::vector<OmissionItem>& items,
                             const std::vector<const OmissionItem*>& omitted, SearchBudget& budget);
std::vector<OmissionItem> placement_alternatives(const OmissionItem& item, const std::vector<std::string>& positions,
                                                 const std::vector<LocantPair>& bonds,
                                                 const std::map<std::string, std::string>& labels,
                                                 const std::map<LocantPair, int>& base_orders, SearchBudget* budget);
void build_labelled_graph(const std::map<std::string, std::string>& labels, const std::map<LocantPair, int>& base_orders,
                          const std::vector<const OmissionItem*>& items, LabelledNodes& nodes, LabelledEdges& edges);
bool isomorphic(const std::vector<std::string>& nodes, const LabelledNodes& a_nodes, const LabelledEdges& a_edges,
                const LabelledNodes& b_nodes, const LabelledEdges& b_edges, SearchBudget& budget);

}  // namespace quorvane::naming::oc
