/*
 * Finds locants that a name can leave out because every placement they could point to gives the
 * same structure. The parent becomes a graph whose nodes and bonds carry the cited items as
 * labels; an item's locants are redundant when each alternative placement yields an isomorphic
 * graph. omit_redundant_locants_with_budget checks that the parent qualifies, collects the items,
 * tries the largest selections first and records the outcome in NameParts. The nested searches
 * share one budget, and when it runs out the parts stay unchanged.
 */
#include "naming/oc/numbering/locant_omission.h"

#include <algorithm>
#include <deque>
#include <set>
#include <tuple>

#include "naming/oc/base/name_text.h"
#include "naming/oc/numbering/node_bijection.h"

namespace quorvane::naming::oc {
namespace {

// State of one search. The candidates and the result point into the vector behind items, which
// must therefore outlive the search and must not be resized. An empty result means that no
// selection has passed yet.
struct OmissionSearch {
  std::vector<const OmissionItem*> candidates;
  const NameParts* parts = nullptr;
  const std::vector<OmissionItem>* items = nullptr;
  SearchBudget* budget = nullptr;
  std::vector<const OmissionItem*> result;
};

// Walks the k-element index combinations of n in lexicographic order.
template <class Visit>
void walk_combinations(int n, int k, Visit visit) {
  // A visit that returns true ends the walk. With k equal to 0 it is called once with an empty
  // selection; with k above n it is not called.
  if (k < 0 || k > n) return;
  std::vector<int> idx(static_cast<size_t>(k));
  for (int i = 0; i < k; ++i) idx[size_t(i)] = i;
  for (;;) {
    if (visit(idx)) return;
    // Finds the rightmost index that can still rise, then packs the ones after it closely behind.
    // For n 4 and k 2, {0, 3} has its last index at the limit, so the first rises and {1, 2}
    // follows.
    int i = k - 1;
    while (i >= 0 && idx[size_t(i)] >= n - k + i) --i;
    if (i < 0) return;
    ++idx[size_t(i)];
    for (int j = i + 1; j < k; ++j) idx[size_t(j)] = idx[size_t(j - 1)] + 1;
  }
}

// Stops at the first selection that passes, so among selections of equal size the order of the
// candidates decides.
void search_omittable_subsets(int n, int k, SearchBudget* budget, OmissionSearch& s) {
  walk_combinations(n, k, [&](const std::vector<int>& idx) {
    if (budget) budget->take();
    std::vector<const OmissionItem*> selection;
    for (const int i : idx) selection.push_back(s.candidates[size_t(i)]);
    if (omission_is_unambiguous(*s.parts, *s.items, selection, *s.budget)) {
      s.result = selection;
      return true;
    }
    return false;
  });
}

PlacementDescriptor node_descriptor(const std::map<std::string, std::string>& labels, const std::string& l) {
  return {0, "", labels.at(l), "node"};
}

// The two symbols are put in a fixed order, so a bond gives the same descriptor in either
// direction. The pair must be a key of orders exactly as written, or at() throws.
PlacementDescriptor edge_descriptor(const std::map<std::string, std::string>& labels,
                                    const std::map<LocantPair, int>& orders, const LocantPair& b) {
  const std::string& x = labels.at(b.first);
  const std::string& y = labels.at(b.second);
  return {orders.at(b), std::max(x, y), std::min(x, y), "edge"};
}

using Adjacency = std::map<std::string, std::vector<std::pair<std::string, std::pair<int, Attachments>>>>;

Adjacency labelled_adjacency(const std::vector<std::string>& nodes, const LabelledEdges& edges) {
  Adjacency adj;
  // Gives a locant without bonds an empty entry, which the later lookup with at() relies on.
  for (const std::string& n : nodes) adj[n];
  for (const auto& [pair, label] : edges) {
    adj[pair.first].emplace_back(pair.second, label);
    adj[pair.second].emplace_back(pair.first, label);
  }
  return adj;
}

// An edge is stored in one direction only, so both are tried; null means that the two locants are
// not bonded.
const std::pair<int, Attachments>* edge_label(const LabelledEdges& edges, const std::string& a, const std::string& b) {
  if (const auto it = edges.find({a, b}); it != edges.end()) return &it->second;
  if (const auto it = edges.find({b, a}); it != edges.end()) return &it->second;
  return nullptr;
}

std::vector<std::pair<int, Attachments>> incident_edge_labels(const Adjacency& adj, const std::string& n) {
  std::vector<std::pair<int, Attachments>> out;
  for (const auto& [other, label] : adj.at(n)) out.push_back(label);
  // Sorting removes the influence of the neighbours' locants, so two nodes compare by the kinds of
  // their bonds alone.
  std::sort(out.begin(), out.end());
  return out;
}

}  // namespace

bool PlacementDescriptor::operator<(const PlacementDescriptor& o) const {
  return std::tie(order, first, second, kind) < std::tie(o.order, o.first, o.second, o.kind);
}

bool locant_key_less(const std::string& a, const std::string& b) { return locant_sort_key(a) < locant_sort_key(b); }

bool locant_pair_less(const LocantPair& p, const LocantPair& q) {
  if (locant_key_less(p.first, q.first)) return true;
  if (locant_key_less(q.first, p.first)) return false;
  return locant_key_less(p.second, q.second);
}

std::vector<std::string> parent_locants(const NameParts& parts) {
  std::vector<std::string> out;
  for (const auto& [l, s] : parts.locant_symbols) out.push_back(l);
  // The map runs in text order, where "10" comes before "2"; this restores the order of the locant
  // sort keys.
  std::stable_sort(out.begin(), out.end(), locant_key_less);
  return out;
}

std::vector<LocantPair> parent_bond_pairs(const NameParts& parts) {
  std::vector<LocantPair> out;
  for (const auto& [pair, order] : parts.locant_pair_orders) {
    LocantPair p = pair;
    // Pairs leave here in locant order, while the map's keys are in text order: {"10", "9"}
    // becomes {"9", "10"} when 9 ranks first. bond_order_between turns such a pair back for its
    // lookup.
    if (locant_key_less(p.second, p.first)) std::swap(p.first, p.second);
    out.push_back(p);
  }
  std::stable_sort(out.begin(), out.end(), locant_pair_less);
  return out;
}

bool is_all_digits(const std::string& t) {
  return !t.empty() && std::all_of(t.begin(), t.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Accepts the pair in either direction; 0 means that there is no bond.
int bond_order_between(const NameParts& parts, const LocantPair& pair) {
  const LocantPair key = pair.first < pair.second ? pair : LocantPair{pair.second, pair.first};
  const auto it = parts.locant_pair_orders.find(key);
  return it == parts.locant_pair_orders.end() ? 0 : it->second;
}

// Puts unsaturation ahead of the suffix among the candidates, so that with room for only one
// omission the unsaturation is tried first.
int omission_kind_rank(const OmissionItem& item) {
  if (item.kind == "substituent") return 0;
  if (item.kind == "unsaturation") return 1;
  return 2;
}

// Accepts only a connected, unbranched chain or a single ring with purely numeric locants and
// without further citations such as charges, hydrogen or stereodescriptors.
bool locant_omission_applies(const NameParts& p) {
  if (p.is_substituent || p.bicyclo || p.spiro || p.polycyclo) return false;
  // A spiro side component implies no locant of the parent beside it.
  for (const PrefixEntry& e : p.substituent_prefixes)
    if (e.special) return false;
  if (!p.stereo_descriptors.empty() || !p.leading_prefixes.empty() || !p.indicated_h_locants.empty() ||
      !p.charged_atoms.empty() || !p.lambda_descriptors.empty() || !p.front_modifier_locants.empty() ||
      !p.n_locant_prefixes.empty() || !p.hydrogen_citations.empty() || !p.leading_text.empty())
    return false;
  for (const auto& [l, charge] : p.locant_charges)
    if (charge != 0) return false;
  const std::vector<std::string> locants = parent_locants(p);
  if (locants.empty() || !std::all_of(locants.begin(), locants.end(), is_all_digits)) return false;
  std::map<std::string, std::set<std::string>> graph;
  for (const std::string& l : locants) graph[l];
  for (const auto& [pair, order] : p.locant_pair_orders) {
    graph[pair.first].insert(pair.second);
    graph[pair.second].insert(pair.first);
  }
  // Walks the bonds from the first locant; if some locant is not reached, the parent is in pieces
  // and is refused.
  std::set<std::string> reached{locants.front()};
  std::deque<std::string> queue{locants.front()};
  while (!queue.empty()) {
    const std::string x = queue.front();
    queue.pop_front();
    for (const std::string& y : graph[x])
      if (reached.insert(y).second) queue.push_back(y);
  }
  if (reached.size() != graph.size()) return false;
  // A ring: every locant has two neighbours (which needs three locants at least).
  if (p.ring_system) {
    for (const auto& [node, ns] : graph)
      if (ns.size() != 2) return false;
    return true;
  }
  int ends = 0;
  for (const auto& [node, ns] : graph) {
    if (ns.size() > 2) return false;
    ends += ns.size() == 1;
  }
  // In a connected graph with at most two neighbours each, two ends mean a chain. A single atom
  // and a ring without the ring_system flag have no ends and are refused.
  return ends == 2;
}

// Collects what the graph check can move about: substituents by text, and then either the suffix
// or the multiple bonds by kind.
std::vector<OmissionItem> locant_omission_items(const NameParts& p) {
  std::vector<OmissionItem> out;
  std::map<std::string, std::vector<std::string>> by_name;
  for (const PrefixEntry& e : p.substituent_prefixes) {
    // Entries with the same text are merged into one item, since their positions are
    // interchangeable.
    std::vector<std::string>& l = by_name[e.text];
    l.insert(l.end(), e.locants.begin(), e.locants.end());
  }
  for (auto& [name, locants] : by_name) {
    if (locants.empty()) continue;
    if (!std::all_of(locants.begin(), locants.end(), [&](const std::string& l) { return p.locant_symbols.count(l) > 0; }))
      continue;
    std::stable_sort(locants.begin(), locants.end(), locant_key_less);
    out.push_back({"substituent", name, locants, {}});
  }
  // With a principal group the multiple bonds never become items. They keep their real orders in
  // the graph and so limit where the suffix can go.
  if (p.has_principal_group) {
    const std::vector<std::string>& s = p.principal_group.locants;
    const bool carbon = std::all_of(p.locant_symbols.begin(), p.locant_symbols.end(),
                                    [](const auto& e) { return e.second == "C"; });
    if (s.size() == 1 && p.substituent_prefixes.empty() && carbon && p.locant_symbols.count(s.front()))
      out.push_back({"suffix", p.principal_group.key, s, {}});
    return out;
  }
  // Citations name bonds by id. The pairs are turned the same way as in parent_bond_pairs, because
  // they are later compared with those and looked up among them.
  std::map<int, LocantPair> pair_of_bond;
  for (const auto& [pair, id] : p.locant_pair_bonds) {
    LocantPair q = pair;
    if (locant_key_less(q.second, q.first)) std::swap(q.first, q.second);
    pair_of_bond[id] = q;
  }
  std::map<std::string, std::vector<LocantPair>> by_kind;
  for (const MultipleBondCitation& c : p.multiple_bonds) {
    std::vector<LocantPair> pairs;
    for (const int id : c.bonds)
      if (const auto it = pair_of_bond.find(id); it != pair_of_bond.end()) pairs.push_back(it->second);
    // A citation whose bonds do not all map to parent pairs, one for each locant, is left out of
    // the items.
    if (pairs.size() == c.locants.size()) {
      std::vector<LocantPair>& list = by_kind[c.kind];
      list.insert(list.end(), pairs.begin(), pairs.end());
    }
  }
  for (auto& [kind, pairs] : by_kind) {
    std::stable_sort(pairs.begin(), pairs.end(), locant_pair_less);
    out.push_back({"unsaturation", kind, {}, pairs});
  }
  return out;
}

// Lists the placements of the same size whose atoms have the same symbols or, for bonds, the same
// orders and end symbols. The present placement is among them: one suffix on a six-carbon chain
// has six alternatives.
std::vector<OmissionItem> placement_alternatives(const OmissionItem& item, const std::vector<std::string>& positions,
                                                 const std::vector<LocantPair>& bonds,
                                                 const std::map<std::string, std::string>& labels,
                                                 const std::map<LocantPair, int>& orders, SearchBudget* budget) {
  std::vector<OmissionItem> out;
  const bool unsaturation = item.kind == "unsaturation";
  const int k = int(unsaturation ? item.bond_pairs.size() : item.positions.size());
  const int n = int(unsaturation ? bonds.size() : positions.size());
  if (n < k) return out;
  // Every combination takes a step: when there are more than the budget holds,
  // the walk would only run it out (a polyyne's 33 triple bonds over 131 bonds).
  if (budget) {
    // Builds the binomial coefficient step by step in a double, which avoids integer overflow: n 5
    // and k 2 give 5, then 10. Giving up here saves the steps of a walk that could not finish.
    double combinations = 1;
    for (int i = 0; i < k && combinations <= budget->steps; ++i) combinations = combinations * (n - i) / (i + 1);
    if (combinations > budget->steps) throw SearchLimitExceeded{};
  }
  std::vector<PlacementDescriptor> signature;
  if (unsaturation) {
    for (const LocantPair& b : item.bond_pairs) signature.push_back(edge_descriptor(labels, orders, b));
  } else {
    for (const std::string& l : item.positions) signature.push_back(node_descriptor(labels, l));
  }
  // Both descriptor lists are sorted before they are compared, since the order in which positions
  // were picked carries no meaning.
  std::sort(signature.begin(), signature.end());
  walk_combinations(n, k, [&](const std::vector<int>& idx) {
    if (budget) budget->take();
    std::vector<PlacementDescriptor> d;
    for (const int i : idx)
      d.push_back(unsaturation ? edge_descriptor(labels, orders, bonds[size_t(i)])
                               : node_descriptor(labels, positions[size_t(i)]));
    std::sort(d.begin(), d.end());
    if (d == signature) {
      OmissionItem alt{item.kind, item.name, {}, {}};
      for (const int i : idx) {
        if (unsaturation) {
          alt.bond_pairs.push_back(bonds[size_t(i)]);
        } else {
          alt.positions.push_back(positions[size_t(i)]);
        }
      }
      out.push_back(std::move(alt));
    }
    return false;
  });
  return out;
}

// Labels each atom with its symbol and each bond with its order, then attaches the kind and name
// of every item placed there. Locants themselves do not enter the labels.
void build_labelled_graph(const std::map<std::string, std::string>& labels, const std::map<LocantPair, int>& orders,
                          const std::vector<const OmissionItem*>& items, LabelledNodes& nodes, LabelledEdges& edges) {
  nodes.clear();
  edges.clear();
  for (const auto& [l, symbol] : labels) nodes[l] = {symbol, {}};
  for (const auto& [pair, order] : orders) edges[pair] = {order, {}};
  for (const OmissionItem* item : items) {
    if (item->kind == "unsaturation") {
      for (const LocantPair& b : item->bond_pairs) {
        auto it = edges.find(b);
        if (it == edges.end()) it = edges.emplace(b, std::make_pair(0, Attachments{})).first;
        it->second.second.emplace_back(item->kind, item->name);
      }
    } else {
      for (const std::string& l : item->positions) {
        auto it = nodes.find(l);
        if (it == nodes.end()) it = nodes.emplace(l, std::make_pair(std::string(), Attachments{})).first;
        it->second.second.emplace_back(item->kind, item->name);
      }
    }
  }
  // Items are added in varying order, so the attachments are sorted to let equal sets compare
  // equal.
  for (auto& [l, label] : nodes) std::sort(label.second.begin(), label.second.end());
  for (auto& [pair, label] : edges) std::sort(label.second.begin(), label.second.end());
}

// Looks for a mapping of the locants onto themselves that carries graph a into graph b.
bool isomorphic(const std::vector<std::string>& nodes, const LabelledNodes& an, const LabelledEdges& ae,
                const LabelledNodes& bn, const LabelledEdges& be, SearchBudget& budget) {
  const Adjacency aa = labelled_adjacency(nodes, ae), ba = labelled_adjacency(nodes, be);
  return find_node_bijection(
      nodes,
      [&](const std::string& u, const std::string& v) {
        // Comparing the incident bonds as well rejects hopeless pairs of atoms before their
        // neighbours are tried.
        return an.at(u) == bn.at(v) && incident_edge_labels(aa, u) == incident_edge_labels(ba, v);
      },
      [&](const std::string& u, const std::string& v, const std::string& x, const std::string& y) {
        const auto* p = edge_label(ae, u, x);
        const auto* q = edge_label(be, v, y);
        // Two pairs of atoms agree when both are unbonded or when both bonds have the same order
        // and attachments.
        return (p == nullptr) == (q == nullptr) && (!p || *p == *q);
      },
      [&](const std::string& u, const std::string& x) { return edge_label(ae, u, x) != nullptr; },
      [](const std::string&) { return false; }, &budget);
}

// True when each way of placing the omitted items, with the others fixed, gives the same graph as
// the real name. In propene the double bond has two mirror-image places, so its locant can go; in
// but-1-ene the middle bond gives a different graph, so it stays.
bool omission_is_unambiguous(const NameParts& p, const std::vector<OmissionItem>& items,
                             const std::vector<const OmissionItem*>& omitted, SearchBudget& budget) {
  const std::vector<std::string> positions = parent_locants(p);
  const std::vector<LocantPair> bonds = parent_bond_pairs(p);
  std::vector<const OmissionItem*> fixed;
  for (const OmissionItem& item : items)
    if (std::none_of(omitted.begin(), omitted.end(), [&](const OmissionItem* o) { return *o == item; }))
      fixed.push_back(&item);
  const std::map<std::string, std::string>& labels = p.locant_symbols;
  std::set<LocantPair> cited;
  for (const OmissionItem& item : items)
    if (item.kind == "unsaturation") cited.insert(item.bond_pairs.begin(), item.bond_pairs.end());
  std::map<LocantPair, int> orders;
  // Cited multiple bonds are lowered to order 1 and marked only by their attachment. With their
  // real orders, the descriptors would match only bonds that are already multiple and the
  // alternatives would be missed.
  for (const LocantPair& b : bonds) orders[b] = cited.count(b) ? 1 : bond_order_between(p, b);
  std::vector<const OmissionItem*> reference_items = fixed;
  reference_items.insert(reference_items.end(), omitted.begin(), omitted.end());
  LabelledNodes rn;
  LabelledEdges re;
  build_labelled_graph(labels, orders, reference_items, rn, re);
  std::vector<std::vector<OmissionItem>> alternatives;
  long product = 1;
  for (const OmissionItem* item : omitted) {
    alternatives.push_back(placement_alternatives(*item, positions, bonds, labels, orders, &budget));
    if (alternatives.back().empty()) return false;
    product *= long(alternatives.back().size());
    // Too many combinations count as ambiguous, which keeps the locants.
    if (product > 10000) return false;
  }
  // One index for each omitted item, turned like an odometer with the last one fastest: items with
  // 2 and 3 alternatives give 6 rounds.
  std::vector<size_t> wheel(alternatives.size(), 0);
  for (;;) {
    budget.take();
    std::vector<const OmissionItem*> chosen = fixed;
    for (size_t i = 0; i < wheel.size(); ++i) chosen.push_back(&alternatives[i][wheel[i]]);
    LabelledNodes cn;
    LabelledEdges ce;
    build_labelled_graph(labels, orders, chosen, cn, ce);
    if (!isomorphic(positions, rn, re, cn, ce, budget)) return false;
    size_t w = wheel.size();
    while (w > 0) {
      --w;
      if (++wheel[w] < alternatives[w].size()) break;
      wheel[w] = 0;
      // The first index has wrapped round, so each combination has been compared without finding a
      // difference.
      if (w == 0) return true;
    }
    if (wheel.empty()) return true;
  }
}

// Returns false only when the budget ran out. True does not mean that a locant was dropped: a
// parent that does not qualify also gives true.
bool omit_redundant_locants_with_budget(NameParts& p, int steps) {
  if (!locant_omission_applies(p)) return true;
  const std::vector<OmissionItem> items = locant_omission_items(p);
  if (items.empty()) return true;
  OmissionSearch s;
  // Substituents are not offered for omission, but they remain in items and so act as fixed marks
  // in each comparison.
  for (const OmissionItem& item : items)
    if (item.kind != "substituent") s.candidates.push_back(&item);
  std::stable_sort(s.candidates.begin(), s.candidates.end(), [](const OmissionItem* a, const OmissionItem* b) {
    return std::make_tuple(omission_kind_rank(*a), a->kind, a->name) <
           std::make_tuple(omission_kind_rank(*b), b->kind, b->name);
  });
  SearchBudget budget{steps};
  s.parts = &p;
  s.items = &items;
  s.budget = &budget;
  const int n = int(s.candidates.size());
  try {
    // Starts with all candidates and goes down, so the first success omits as many items as
    // possible.
    for (int k = n; k >= 1 && s.result.empty(); --k) search_omittable_subsets(n, k, &budget, s);
  } catch (const SearchLimitExceeded&) {
    // The parts are written only after the search, so nothing has to be undone here.
    return false;
  }
  for (const OmissionItem* item : s.result) {
    // Adds the bond kind, which makes skeleton_text write the infix without locants.
    if (item->kind == "unsaturation") p.omitted_unsaturation_kinds.insert(item->name);
    if (item->kind == "suffix") p.omit_suffix_locants = true;
  }
  return true;
}

// The return value can be ignored, because an exhausted budget simply leaves the locants in the
// name.
void omit_redundant_locants(NameParts& parts) { omit_redundant_locants_with_budget(parts, kLocantOmissionBudget); }

}  // namespace quorvane::naming::oc
