/*
 * Names a component as a chain of one element with prefixes for whatever hangs on it. The chain is
 * found first, then charged atoms are paired with their oxide oxygens, and the remaining atoms
 * must split into branches that can each be named. Both directions of the chain are then numbered
 * and compared by a ranking key, and the better one supplies the locants for prefixes, multiple
 * bond, oxides and stereo marks. A step that fails gives up the whole name, and the output is
 * written at the very end.
 */
#include "naming/oc/ions/homonuclear_chains.h"

#include <algorithm>
#include <map>
#include <tuple>
#include <utility>

#include "naming/oc/base/name_text.h"
#include "naming/oc/base/namer_rules.h"
#include "naming/oc/base/vocabulary.h"
#include "naming/oc/groups/assembly_texts.h"
#include "naming/oc/groups/characteristic_groups.h"
#include "naming/oc/ions/shortcut_walks.h"

namespace quorvane::naming::oc {
namespace {

// Besides having a parent hydride in the rules, the element must not be oxygen or one of the four
// listed halogens; those atoms stay available as branches or oxides.
bool chain_element(const std::string& symbol) {
  return rules_text_find(namer_rules().parent_groups.mononuclear_parent_hydrides.map, symbol) && symbol != "O" &&
         symbol != "F" && symbol != "Cl" && symbol != "Br" && symbol != "I";
}

bool ends_with(const std::string& text, const std::string& tail) {
  return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

}  // namespace

// The plain case needs a single chain element in the component, with all its atoms in one linear
// chain. Two such elements, a lone atom or a branched arrangement fall through to the search
// around an oxide-bearing cation. Read element and chain on true only: the fallback may write them
// before it fails.
bool find_homonuclear_chain(const Molecule& m, const std::set<int>& atoms, std::string& element,
                            std::vector<int>& chain) {
  std::set<std::string> symbols;
  for (const int a : atoms)
    if (chain_element(m.atom(a).symbol)) symbols.insert(m.atom(a).symbol);
  if (symbols.size() == 1) {
    std::vector<int> list;
    for (const int a : atoms)
      if (m.atom(a).symbol == *symbols.begin()) list.push_back(a);
    if (list.size() >= 2) {
      std::vector<int> order = linear_chain_order(m, list);
      if (!order.empty()) {
        element = *symbols.begin();
        chain = std::move(order);
        return true;
      }
    }
  }
  return find_oxide_cation_chain(m, atoms, element, chain);
}

bool find_oxide_cation_chain(const Molecule& m, const std::set<int>& atoms, std::string& element,
                             std::vector<int>& chain) {
  int candidate = -1;
  for (const int a : atoms) {
    if (!chain_element(m.atom(a).symbol) || m.atom(a).charge != 1) continue;
    bool ok = false;
    cation_oxide_pairs(m, {a}, atoms, ok);
    if (!ok) continue;
    // A second oxide-bearing cation makes the choice ambiguous, so the search is dropped rather
    // than settled by atom order.
    if (candidate >= 0) return false;
    candidate = a;
  }
  if (candidate < 0) return false;
  element = m.atom(candidate).symbol;
  // Only the candidate's own cluster must be linear here, so atoms of the same element elsewhere
  // in the component do not prevent a match.
  const std::vector<int> cluster = same_element_cluster(m, candidate, atoms);
  if (cluster.size() < 2) return false;
  chain = linear_chain_order(m, cluster);
  return !chain.empty();
}

std::string homonuclear_chain_parent_name(const std::string& element, int count, const std::vector<int>& orders) {
  const std::string* hydride = rules_text_find(namer_rules().parent_groups.mononuclear_parent_hydrides.map, element);
  // The endings below replace "ane", so a hydride name with another ending cannot be used.
  if (!hydride || count < 2 || !ends_with(*hydride, "ane")) return "";
  std::vector<int> multiple;
  for (const int o : orders)
    if (o > 1) multiple.push_back(o);
  // The table key is the element with its count, such as "N2". A retained name stands for the
  // saturated chain, so any multiple bond rules it out.
  const std::string* retained = rules_text_find(namer_rules().parent_groups.retained_homonuclear_chain_names.map,
                                                element + std::to_string(count));
  if (retained && !retained->empty() && multiple.empty()) return *retained;
  const std::string base = simple_multiplier(count) + *hydride;
  if (multiple.empty()) return base;
  if (multiple.size() > 1) return "";
  const int t = multiple[0];
  // For three nitrogens with bond orders 1 and 2, "triazane" loses "ane" to give "triaz", the
  // double bond is second in the list, and the result is "triaz-2-ene". A chain of two has one
  // possible place and drops the locant: "diazene".
  const std::string stem = base.substr(0, base.size() - 3);
  const int u = 1 + int(std::find(orders.begin(), orders.end(), t) - orders.begin());
  const char* ending = t == 2 ? "ene" : t == 3 ? "yne" : nullptr;
  if (!ending) return "";
  return count == 2 ? stem + ending : stem + "-" + std::to_string(u) + "-" + ending;
}

// Splits what is left of w after removing the core into connected parts and names each from its
// attachment atom. The branch list is cleared at the start and may be partly filled on false.
bool name_core_branches(const Molecule& m, const std::set<int>& w, const std::set<int>& core,
                        const SubstituentNamer& namer, std::vector<CoreBranch>& branches) {
  branches.clear();
  std::set<int> covered = core;
  std::set<int> rest;
  for (const int a : w)
    if (!core.count(a)) rest.insert(a);
  for (const std::set<int>& part : connected_components_of(m, rest)) {
    std::vector<std::pair<int, int>> links;
    for (const int u : part)
      for (const int x : m.neighbors(u))
        if (core.count(x)) links.emplace_back(x, u);
    // A part bonded to the core more than once closes a ring with it and cannot be written as one
    // prefix.
    if (links.size() != 1) return false;
    const auto [x, u] = links[0];
    const int order = m.bond_order(x, u);
    std::string name;
    if (order == 1) {
      name = simple_substituent_name(m, u);
    } else if (order != 2 || core.size() < 3) {
      return false;
    }
    if (name.empty()) {
      if (!namer) return false;
      // The namer must not walk into the core or past w. Oxide oxygens, which the caller took out
      // of w, are kept out this way too.
      std::set<int> avoid = core;
      for (const int a : m.atom_indices)
        if (!w.count(a)) avoid.insert(a);
      bool flag = false;
      name = namer(m, u, avoid, x, flag);
      if (name.empty()) return false;
    }
    // A double bond needs a prefix that says so: "propan-2-ylidene" passes, "propan-2-yl" would
    // misstate the bond.
    if (order == 2) {
      const std::string bare = strip_outer_parentheses(name);
      if (bare.size() < 7 || !ends_with(bare, "ylidene")) return false;
    }
    covered.insert(part.begin(), part.end());
    branches.push_back({x, name, part});
  }
  // The parts cover everything outside the core, so this fails just when a core atom is not in w.
  return covered == w;
}

bool name_homonuclear_chain_parent(const Molecule& m, const std::set<int>& atoms, const SubstituentNamer& namer,
                                   std::string& out) {
  std::string element;
  std::vector<int> chain;
  if (!find_homonuclear_chain(m, atoms, element, chain)) return false;
  const int n = int(chain.size());
  const std::set<int> s(chain.begin(), chain.end());
  std::map<int, int> oxides;
  // A charge anywhere on the chain has to be explained by oxide pairs; otherwise this naming would
  // lose it.
  if (std::any_of(chain.begin(), chain.end(), [&](int a) { return m.atom(a).charge != 0; })) {
    bool ok = false;
    oxides = cation_oxide_pairs(m, chain, atoms, ok);
    if (!ok) return false;
  }
  std::set<int> w = atoms;
  // Paired oxygens leave the working set, since they are cited as oxides and must not be named
  // again as branches.
  for (const auto& pair : oxides) w.erase(pair.second);
  // A principal group off the chain would have to be the suffix, which a chain parent with mere
  // prefixes cannot express.
  for (const GroupMatch& g : perceive_characteristic_groups(m))
    if (g.principal_candidate)
      for (const int a : g.atoms)
        if (w.count(a) && !s.count(a)) return false;
  std::vector<int> orders;
  for (int i = 0; i + 1 < n; ++i) orders.push_back(m.bond_order(chain[size_t(i)], chain[size_t(i) + 1]));
  std::vector<CoreBranch> branches;
  if (!name_core_branches(m, w, s, namer, branches)) return false;

  using Key = std::tuple<int, std::vector<int>, std::vector<int>, std::vector<int>>;
  bool have = false;
  Key best_key;
  std::vector<int> best_chain;
  std::string best_parent;
  std::vector<std::pair<int, std::string>> best_prefixes;
  // Tries the chain as found and then reversed; bond orders are reversed along with it so that
  // locants and bonds stay in step.
  for (int turn = 0; turn < 2; ++turn) {
    std::vector<int> c = chain, o = orders;
    if (turn == 1) {
      std::reverse(c.begin(), c.end());
      std::reverse(o.begin(), o.end());
    }
    const std::string parent = homonuclear_chain_parent_name(element, n, o);
    if (parent.empty()) continue;
    std::vector<std::pair<int, std::string>> cited;
    for (const CoreBranch& b : branches)
      cited.emplace_back(1 + int(std::find(c.begin(), c.end(), b.core_atom) - c.begin()), b.name);
    // Prefixes go in alphabetical order; equal names follow their locants.
    std::stable_sort(cited.begin(), cited.end(), [](const auto& x, const auto& y) {
      const std::string kx = prefix_sort_key(x.second), ky = prefix_sort_key(y.second);
      return kx != ky ? kx < ky : x.first < y.first;
    });
    // Real bond indices run from 0 to n - 2, so n - 1 marks a chain without a multiple bond.
    int first_multiple = n - 1;
    for (size_t i = 0; i < o.size(); ++i)
      if (o[i] > 1) {
        first_multiple = int(i);
        break;
      }
    std::vector<int> oxide_locants, branch_locants, cited_locants;
    for (const auto& pair : oxides)
      oxide_locants.push_back(1 + int(std::find(c.begin(), c.end(), pair.first) - c.begin()));
    std::sort(oxide_locants.begin(), oxide_locants.end());
    for (const auto& entry : cited) cited_locants.push_back(entry.first);
    branch_locants = cited_locants;
    std::sort(branch_locants.begin(), branch_locants.end());
    // Compared from left to right: lowest multiple bond, then oxide locants, then all branch
    // locants sorted, then the locants in citation order. With bond orders 1 and 2 the first
    // direction scores 1 and the reverse 0, so "-1-ene" wins over "-2-ene" before any branch is
    // looked at.
    Key key{first_multiple, oxide_locants, branch_locants, cited_locants};
    // The strict comparison keeps the first direction on a tie.
    if (!have || key < best_key) {
      have = true;
      best_key = std::move(key);
      best_chain = c;
      best_parent = parent;
      best_prefixes = std::move(cited);
    }
  }
  if (!have) return false;
  std::string name = locant_prefix_list(best_prefixes) + best_parent;
  std::set<int> oxide_atoms;
  for (const auto& pair : oxides) oxide_atoms.insert(pair.first);
  name = append_oxide_locants(name, best_chain, oxide_atoms);
  std::string stereo;
  // Stereo locants come from the winning direction: a marked bond between its first two atoms
  // gives "(1E)-".
  for (size_t i = 0; i + 1 < best_chain.size(); ++i) {
    const Molecule::Bond* bond = m.bond_between(best_chain[i], best_chain[i + 1]);
    if (bond && bond->order == 2 && (bond->stereo == "E" || bond->stereo == "Z"))
      stereo += (stereo.empty() ? "" : ",") + std::to_string(i + 1) + bond->stereo;
  }
  if (!stereo.empty()) name = "(" + stereo + ")-" + name;
  out = name;
  return true;
}

}  // namespace quorvane::naming::oc
