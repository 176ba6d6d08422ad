/*
 * Names a chain of like-named rings joined by single bonds and gathers the numberings that tie for
 * the lowest link locants. Ring candidates first become named units with their own numberings;
 * like-named units joined by exactly one bond then form a graph, which is followed from the
 * selected parent ring and must be an unbranched chain. Each ring keeps the numberings lowest at
 * its attachment atoms, and their combinations, read from both ends of the chain, compete on link
 * locants. The output argument is written only on success.
 */
#include "naming/oc/numbering/ring_assembly.h"

#include <algorithm>
#include <cstdio>

#include "naming/oc/base/name_text.h"
#include "naming/oc/base/vocabulary.h"
#include "naming/oc/retained/retained_rings.h"
#include "platform/environment.h"

namespace quorvane::naming::oc {
namespace {

std::string locant_in(const LocantList& list, int atom) {
  for (const AtomLocant& e : list)
    if (e.atom == atom) return e.locant;
  return "";
}

bool keys_less(const std::vector<LocantSortKey>& a, const std::vector<LocantSortKey>& b) {
  return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end());
}

}  // namespace

const std::set<std::string>& assembly_unit_names() {
  static const std::set<std::string> names = {"benzene",    "pyridine",   "pyrimidine", "pyrazine",    "pyridazine",
                                              "thiophene",  "furan",      "naphthalene", "quinoline",  "isoquinoline",
                                              "piperidine", "morpholine", "piperazine"};
  return names;
}

std::vector<LocantList> monocycle_numberings_by_heteroatoms(const Molecule& m, const std::vector<int>& path) {
  const int n = int(path.size());
  std::vector<LocantList> kept;
  std::vector<int> best;
  for (int s = 0; s < n; ++s)
    for (const int d : {1, -1}) {
      std::vector<int> order;
      // The double modulo keeps the index in range when counting backwards: with n = 6, s = 1, d =
      // -1 and w = 3, -2 becomes 4.
      for (int w = 0; w < n; ++w) order.push_back(path[size_t(((s + d * w) % n + n) % n)]);
      std::vector<int> key;
      for (const char* group : {"", "O", "S", "N"})
        for (int i = 0; i < n; ++i) {
          const std::string& sym = m.atom(order[size_t(i)]).symbol;
          // The empty group counts every atom other than carbon, so the heteroatoms as a set come
          // first and O, S and N in turn only break ties. Morpholine numbered from O gives 1,4,1,4
          // and from N 1,4,4,1, so O gets locant 1.
          if (*group ? sym == group : sym != "C") key.push_back(i + 1);
        }
      if (!kept.empty() && best < key) continue;
      if (kept.empty() || key < best) {
        kept.clear();
        best = key;
      }
      LocantList list;
      for (int i = 0; i < n; ++i) set_locant(list, order[size_t(i)], std::to_string(i + 1));
      kept.push_back(std::move(list));
    }
  return kept;
}

bool name_assembly_unit(const Molecule& m, const RingParentCandidate& c, NamedRingUnit& out) {
  if (c.monospiro || c.numbering_paths.empty() || c.atoms.size() > 10) return false;
  for (const int a : c.atoms)
    if (m.atom(a).charge != 0 || m.atom(a).isotope != 0) return false;
  const std::vector<int>& path = c.numbering_paths.front();
  // The monocycle numbering walks the path, so the path must hold the whole ring; bicyclic and
  // polycyclic units have to bring numberings with their match.
  const bool simple = !c.bicyclic && !c.polycyclic && path.size() >= 3 && path.size() == c.atoms.size();
  RetainedRingMatch match;
  NamedRingUnit unit;
  unit.atoms = c.atoms;
  if (match_retained_ring_checked(m, path, true, c.bicyclic, c.polycyclic, match)) {
    if (!assembly_unit_names().count(match.name)) return false;
    unit.name = match.name;
    if (match.numbered && !match.numberings.empty()) {
      unit.numberings = match.numberings;
    } else if (simple) {
      unit.numberings = monocycle_numberings_by_heteroatoms(m, path);
    } else {
      return false;
    }
    out = std::move(unit);
    return true;
  }
  if (!simple) return false;
  for (size_t i = 0; i < path.size(); ++i) {
    const Molecule::Bond* b = m.bond_between(path[i], path[(i + 1) % path.size()]);
    if (m.atom(path[i]).symbol != "C" || !b || b->order != 1) return false;
  }
  unit.name = "cyclo" + alkane_stem(int32_t(path.size())) + "ane";
  unit.numberings = monocycle_numberings_by_heteroatoms(m, path);
  out = std::move(unit);
  return true;
}

// Each link is stored under both ordered pairs, so the first atom of the entry for {unit, other}
// lies in this unit. An unlinked unit gives an empty list.
std::vector<int> unit_attachment_atoms(const UnitLinks& links, const std::map<int, std::vector<int>>& adjacency,
                                       int unit) {
  std::vector<int> out;
  const auto it = adjacency.find(unit);
  if (it == adjacency.end()) return out;
  for (const int other : it->second) out.push_back(links.at({unit, other}).first);
  return out;
}

bool name_ring_assembly(const Molecule& m, const std::vector<RingParentCandidate>& rings,
                        const ParentSelection& selection, RingAssemblyName& out) {
  if (!selection.ring || selection.spiro) return false;
  const std::set<int> chosen_atoms = first_candidate_set(selection);
  std::vector<NamedRingUnit> units;
  for (const RingParentCandidate& c : rings) {
    NamedRingUnit u;
    if (name_assembly_unit(m, c, u)) units.push_back(std::move(u));
  }
  int chosen = -1;
  for (size_t i = 0; i < units.size(); ++i)
    if (units[i].atoms == chosen_atoms) {
      chosen = int(i);
      break;
    }
  if (chosen < 0) return false;
  UnitLinks links;
  std::map<int, std::vector<int>> adjacency;
  for (int i = 0; i < int(units.size()); ++i)
    for (int j = i + 1; j < int(units.size()); ++j) {
      if (units[size_t(i)].name != units[size_t(j)].name) continue;
      std::vector<std::pair<int, int>> pairs;
      for (const int a : units[size_t(i)].atoms)
        for (const int b : m.neighbors(a))
          if (units[size_t(j)].atoms.count(b)) pairs.emplace_back(a, b);
      // Fused neighbours give several bonded pairs and distant rings none; exactly one bond makes
      // a link.
      if (pairs.size() != 1) continue;
      const auto [a, b] = pairs.front();
      if (m.bond_between(a, b)->order != 1) return false;
      links[{i, j}] = {a, b};
      links[{j, i}] = {b, a};
      adjacency[i].push_back(j);
      adjacency[j].push_back(i);
    }
  if (!adjacency.count(chosen)) return false;
  std::set<int> assembly{chosen};
  std::vector<int> stack{chosen};
  while (!stack.empty()) {
    const int u = stack.back();
    stack.pop_back();
    for (const int v : adjacency[u])
      if (assembly.insert(v).second) stack.push_back(v);
  }
  // The chain length later indexes the multiplier table, which ends at four.
  if (assembly.size() > 4) return false;
  for (const int u : assembly)
    if (adjacency[u].size() > 2) return false;
  int start = -1;
  // A closed cycle of units has no member with a single neighbour, so start stays -1. Which end is
  // found does not affect the name, since both directions are tried below.
  for (const int u : assembly)
    if (adjacency[u].size() == 1) start = u;
  if (start < 0) return false;
  std::vector<int> chain{start};
  while (chain.size() < assembly.size()) {
    int next = -1;
    for (const int v : adjacency[chain.back()])
      if (std::find(chain.begin(), chain.end(), v) == chain.end()) next = v;
    if (next < 0) return false;
    chain.push_back(next);
  }
  std::set<int> link_atoms;
  for (size_t p = 0; p + 1 < chain.size(); ++p) {
    const auto [a, b] = links.at({chain[p], chain[p + 1]});
    // A ring bonded to both its neighbours through the same atom is refused.
    if (!link_atoms.insert(a).second || !link_atoms.insert(b).second) return false;
  }
  // Holds pointers into the numberings of units, so units must not change until the candidates are
  // built.
  std::map<int, std::vector<const LocantList*>> best;
  for (const int u : assembly) {
    std::vector<LocantSortKey> best_key;
    for (const LocantList& numbering : units[size_t(u)].numberings) {
      std::vector<LocantSortKey> key;
      for (const int a : unit_attachment_atoms(links, adjacency, u)) {
        const std::string l = locant_in(numbering, a);
        if (l.empty()) return false;
        key.push_back(locant_sort_key(l));
      }
      std::sort(key.begin(), key.end());
      // A worse key is skipped, a better one clears the list and an equal one is added. A middle
      // cyclohexane linked at opposite atoms keeps the 4 of its 12 numberings that give 1,4; an
      // end ring keeps the 2 that give 1.
      if (!best[u].empty() && keys_less(best_key, key)) continue;
      if (best[u].empty() || keys_less(key, best_key)) {
        best[u].clear();
        best_key = key;
      }
      best[u].push_back(&numbering);
    }
  }
  struct Candidate {
    LocantList list;
    std::vector<std::string> link_texts;
    std::vector<LocantSortKey> sorted_keys;
    std::vector<LocantSortKey> chain_keys;
  };
  std::vector<Candidate> candidates;
  // Primes follow the position in the chain, so reading from the other end can change the locants.
  for (const bool reversed : {false, true}) {
    std::vector<int> order = chain;
    if (reversed) std::reverse(order.begin(), order.end());
    // One digit per ring picks among its tied numberings; the loop relies on each of those lists
    // being non-empty.
    std::vector<size_t> digit(order.size(), 0);
    for (;;) {
      Candidate c;
      for (size_t p = 0; p < order.size(); ++p)
        for (const AtomLocant& e : *best[order[p]][digit[p]]) set_locant(c.list, e.atom, e.locant + std::string(p, '\''));
      for (size_t p = 0; p + 1 < order.size(); ++p) {
        const auto [a, b] = links.at({order[p], order[p + 1]});
        c.link_texts.push_back(locant_in(c.list, a));
        c.link_texts.push_back(locant_in(c.list, b));
      }
      for (const std::string& t : c.link_texts) c.chain_keys.push_back(locant_sort_key(t));
      c.sorted_keys = c.chain_keys;
      std::sort(c.sorted_keys.begin(), c.sorted_keys.end());
      candidates.push_back(std::move(c));
      // Advances the digits like an odometer: a full digit returns to 0 and carries, and a carry
      // past the last ring ends the loop. Three cyclohexanes linked 1,4 in the middle give 2 * 4 *
      // 2 = 16 combinations per direction.
      size_t p = 0;
      while (p < order.size() && ++digit[p] == best[order[p]].size()) digit[p++] = 0;
      if (p == order.size()) break;
    }
  }
  // The sorted link locants decide first; their order along the chain only breaks ties.
  const auto beats = [](const Candidate& x, const Candidate& y) {
    if (keys_less(x.sorted_keys, y.sorted_keys)) return true;
    return x.sorted_keys == y.sorted_keys && keys_less(x.chain_keys, y.chain_keys);
  };
  size_t best_index = 0;
  for (size_t i = 1; i < candidates.size(); ++i)
    if (beats(candidates[i], candidates[best_index])) best_index = i;
  const Candidate& winner = candidates[best_index];
  RingAssemblyName result;
  // Keeps the tied numberings as well as the winner: bi(cyclohexane) has 2 * 2 * 2 = 8 candidates,
  // all reading 1,1'.
  for (const Candidate& c : candidates)
    if (c.sorted_keys == winner.sorted_keys && c.chain_keys == winner.chain_keys) result.numberings.push_back(c.list);
  result.atom_order = locant_list_atoms(result.numberings.front());
  std::string locants;
  // Link texts come two per bond: 1, 1', 4', 1'' becomes 1,1':4',1''.
  for (size_t i = 0; i + 1 < winner.link_texts.size(); i += 2)
    locants += (i ? ":" : "") + winner.link_texts[i] + "," + winner.link_texts[i + 1];
  static const char* const multipliers[] = {"", "", "bi", "ter", "quater"};
  // Only like-named units are linked, so the first ring's name stands for the whole chain.
  const std::string& unit = units[size_t(chain.front())].name;
  std::string unit_text = unit;
  if (unit == "benzene") {
    unit_text = "phenyl";
  } else if (unit.size() > 4 && unit.rfind("cyclo", 0) == 0) {
    unit_text = "(" + unit + ")";
  }
  result.name = locants + "-" + multipliers[chain.size()] + unit_text;
  if (platform::switch_on(platform::Switch::assembly_trace))
    std::fprintf(stderr, "[asm] %s candidates=%zu kept=%zu\n", result.name.c_str(), candidates.size(),
                 result.numberings.size());
  out = std::move(result);
  return true;
}

}  // namespace quorvane::naming::oc
