/*
 * Finds the atoms on one side of a spiro atom and names them as a component, giving the parent,
 * its prefixes and the locant of the spiro atom. Four specialised namers run in a fixed order:
 * ring cation, cycloalkane with a heteroaromatic branch, heteroaromatic ring, system of several
 * rings. If all decline, the spiro atom is replaced by silicon in a copy, the general namer names
 * that copy, and the silicon text is cut out again, its locant being the spiro locant. Each
 * specialised namer writes its result just before returning true, so a refusal leaves the record
 * empty for the next.
 */
#include "naming/oc/retained/spiro_side_components.h"

#include <algorithm>
#include <deque>
#include <map>
#include <tuple>
#include <regex>

#include "naming/oc/base/name_text.h"
#include "naming/oc/base/namer_rules.h"
#include "naming/oc/base/oc_unported.h"
#include "naming/oc/base/recursive_naming.h"
#include "naming/oc/base/rule_regex.h"
#include "naming/oc/base/spiro_component_split.h"
#include "naming/oc/base/vocabulary.h"
#include "naming/oc/retained/hantzsch_widman.h"
#include "naming/oc/retained/hw_side_rings.h"
#include "naming/oc/retained/retained_ring_specs.h"
#include "naming/oc/retained/retained_rings.h"

namespace quorvane::naming {

// Tests the one smallest ring found through each atom, not every ring of the set. Aromatic flags
// alone do not suffice: the ring also needs a non-carbon atom and a counted double bond.
bool Molecule::set_has_heteroaromatic_ring(const std::set<int>& atoms) const {
  for (const int x : atoms) {
    std::vector<int> ring;
    if (!oc::smallest_ring_through(*this, x, atoms, ring)) continue;
    bool aromatic = true, hetero = false;
    for (const int a : ring) {
      aromatic = aromatic && atom(a).aromatic;
      hetero = hetero || atom(a).symbol != "C";
    }
    if (aromatic && hetero && oc::ring_double_bond_count(*this, ring) > 0) return true;
  }
  return false;
}

}  // namespace quorvane::naming

namespace quorvane::naming::oc {
namespace {

// Applies the test of set_has_heteroaromatic_ring to a ring the caller has already found.
bool qualifies(const Molecule& m, const std::vector<int>& ring) {
  bool aromatic = true, hetero = false;
  for (const int a : ring) {
    aromatic = aromatic && m.atom(a).aromatic;
    hetero = hetero || m.atom(a).symbol != "C";
  }
  return aromatic && hetero && ring_double_bond_count(m, ring) > 0;
}

// Reads the leading number, so "4a" counts as 4. An atom without a locant or a locant without a
// leading digit throws.
int locant_number(const std::map<int, std::string>& locants, int atom) { return std::stoi(locants.at(atom)); }

// Atoms with equal numbers keep their incoming order, so the order of the ring passed in settles
// ties.
std::vector<int> by_locant(const std::vector<int>& ring, const std::map<int, std::string>& locants) {
  std::vector<int> out = ring;
  std::stable_sort(out.begin(), out.end(),
                   [&](int a, int b) { return locant_number(locants, a) < locant_number(locants, b); });
  return out;
}

// Ascending atom numbers make the order of the prefixes independent of the order in which bonds
// were stored.
std::vector<int> sorted_neighbours(const Molecule& m, int atom) {
  std::vector<int> out = m.neighbors(atom);
  std::sort(out.begin(), out.end());
  return out;
}

// The namer reports stereo through a reference; that flag is dropped here and the text alone goes
// on.
std::string name_branch(const Molecule& m, int root, const std::set<int>& excluded, int attachment) {
  bool stereo = false;
  return name_subgraph(m, root, excluded, attachment, stereo);
}

// The atoms of the side component's ring system through the spiro atom: those
// reached from it over ring bonds (bonds whose atoms stay joined without them).
std::set<int> ring_system_through(const Molecule& m, int spiro_atom, const std::set<int>& side, int& rings) {
  // Searches from u with the direct step to v barred. Reaching v all the same proves another
  // route, so the bond lies on a cycle.
  const auto joined_without = [&](int u, int v) {
    std::deque<int> queue{u};
    std::set<int> seen{u};
    while (!queue.empty()) {
      const int a = queue.front();
      queue.pop_front();
      for (const int n : m.neighbors(a)) {
        if (!side.count(n) || seen.count(n) || (a == u && n == v)) continue;
        if (n == v) return true;
        seen.insert(n);
        queue.push_back(n);
      }
    }
    return false;
  };
  std::map<int, std::vector<int>> ring_neighbours;
  int ring_bonds = 0;
  for (const int u : side)
    for (const int v : m.neighbors(u))
      if (u < v && side.count(v) && joined_without(u, v)) {
        ring_neighbours[u].push_back(v);
        ring_neighbours[v].push_back(u);
        ++ring_bonds;
      }
  // Growing over ring bonds alone keeps fused rings and rings sharing one atom together, while a
  // ring hung on by a plain single bond stays outside as a substituent.
  std::set<int> block{spiro_atom};
  std::deque<int> queue{spiro_atom};
  while (!queue.empty()) {
    const int a = queue.front();
    queue.pop_front();
    for (const int n : ring_neighbours[a])
      if (block.insert(n).second) queue.push_back(n);
  }
  int inside = 0;
  for (const int a : block)
    for (const int n : ring_neighbours[a]) inside += block.count(n) ? 1 : 0;
  // Bonds were counted from both ends, hence the half. Bonds minus atoms plus 1 is the number of
  // independent rings: a decalin skeleton has 11 - 10 + 1 = 2, and a spiro atom on no ring gives 0
  // - 1 + 1 = 0.
  rings = inside / 2 - int(block.size()) + 1;
  return block;
}

// The atoms as a molecule of their own, each atom taking hydrogen for the bonds it
// loses (the spiro atom its two to the central parent); the stereo labels of those
// atoms go.
Molecule hydride_copy(const Molecule& m, const std::set<int>& atoms) {
  // The copy keeps the atom numbers of the source, so atom sets and locant maps made for one fit
  // the other.
  Molecule copy;
  for (const int a : atoms) {
    const Molecule::Atom& at = m.atom(a);
    int lost = 0;
    for (const int n : m.neighbors(a))
      if (!atoms.count(n)) lost += m.bond_order(a, n);
    // An explicit hydrogen count of 0 stays 0 even when bonds are lost, while the total grows by
    // the lost bond orders. An atom that loses a double bond thus gains two hydrogens.
    copy.add_atom(at.symbol, a, at.charge, lost ? "" : at.cip_label, lost ? "" : at.chirality, at.aromatic,
                  at.explicit_h ? at.explicit_h + lost : 0, at.total_h + lost, 0);
  }
  for (const int u : atoms)
    for (const int v : m.neighbors(u))
      if (atoms.count(v) && u < v) {
        const Molecule::Bond* b = m.bond_between(u, v);
        copy.add_bond(u, v, b->order, -1, b->stereo, b->in_small_ring);
      }
  return copy;
}

// Group 2 holds the locant when digits and a hyphen stand directly before the marker, after the
// start of the text or another hyphen. Without them the marker still matches and group 2 is
// unmatched.
const std::regex& marker_finder() {
  static const std::regex re("(?:(^|-)(\\d+)-)?sil[a]?", std::regex::ECMAScript);
  return re;
}

// A saturated heteromonocycle that the marked name gave by replacement nomenclature
// ("1,3-dioxacyclopentane" once the marker is out) by its Hantzsch-Widman or
// retained name, the ring renumbered: the most senior heteroatom at 1, lowest
// locants to the heteroatoms, then to the spiro atom. A prefix text is kept only
// when the numbering stands.
bool hantzsch_widman_side_ring(const std::string& text, std::string& spiro_locant, std::string& prefix_text,
                               std::string& ring_name) {
  // Group 1 takes any text in front as short as possible, group 2 the run of replacement prefixes,
  // group 3 the ring size. "1,3-dioxacyclopentane" splits into an empty text, "1,3-dioxa" and
  // "pent".
  static const std::regex whole(
      R"(^(.*?)((?:\d+(?:,\d+)*-(?:di|tri|tetra)?(?:oxa|thia|aza|selena|tellura|phospha|arsa|bora)-?)+)cyclo(prop|but|pent|hex|hept|oct)ane$)");
  static const std::regex item(R"((\d+(?:,\d+)*)-(?:di|tri|tetra)?(oxa|thia|aza|selena|tellura|phospha|arsa|bora))");
  static const std::map<std::string, std::string> symbols = {{"oxa", "O"},    {"thia", "S"},     {"aza", "N"},
                                                             {"selena", "Se"}, {"tellura", "Te"}, {"phospha", "P"},
                                                             {"arsa", "As"},  {"bora", "B"}};
  static const std::map<std::string, int> sizes = {{"prop", 3}, {"but", 4}, {"pent", 5},
                                                   {"hex", 6},  {"hept", 7}, {"oct", 8}};
  static const std::map<std::string, std::string> retained = {
      {"1,4-oxazinane", "morpholine"}, {"1,4-diazinane", "piperazine"}, {"1,4-thiazinane", "thiomorpholine"}};
  std::smatch m;
  if (!std::regex_match(text, m, whole)) return false;
  const int n = sizes.at(m.str(3));
  std::vector<NumberedHeteroatom> hetero;
  const std::string run = m.str(2);
  // Each locant becomes an entry of its own: "1,3-dioxa" gives (1, O) and (3, O).
  for (std::sregex_iterator it(run.begin(), run.end(), item), end; it != end; ++it)
    for (const std::string& l : split_commas(it->str(1))) hetero.emplace_back(std::stoi(l), symbols.at(it->str(2)));
  // A lone nitrogen keeps the retained names of the split (pyrrolidine, piperidine).
  if (hetero.size() == 1 && hetero.front().second == "N") return false;
  const int spiro = std::stoi(spiro_locant);
  const auto seniority = [](const std::string& s) { return element_entry(s).replacement_seniority; };
  int senior = 99;
  for (const auto& h : hetero) senior = std::min(senior, seniority(h.second));
  // Numberings compare by all heteroatom locants together, then by the locants of each element
  // from the most senior down, then by the spiro locant.
  struct Key {
    std::vector<int> all;
    std::vector<std::vector<int>> by_seniority;
    int spiro;
    bool operator<(const Key& o) const {
      return std::tie(all, by_seniority, spiro) < std::tie(o.all, o.by_seniority, o.spiro);
    }
  };
  bool found = false, identity = false;
  Key best;
  std::vector<NumberedHeteroatom> best_hetero;
  for (int k = 0; k < n; ++k)
    for (const int dir : {1, -1}) {
      // Maps an old position to its new one when old position k + 1 becomes 1 and the count runs
      // in direction dir. The second modulo lifts negative remainders: for n = 6, k = 2, dir = -1,
      // position 6 gives -3, then 3, then 4.
      const auto place = [&](int x) { return ((dir * (x - 1 - k)) % n + n) % n + 1; };
      std::vector<NumberedHeteroatom> moved;
      bool senior_first = false;
      for (const auto& [l, s] : hetero) {
        moved.emplace_back(place(l), s);
        senior_first = senior_first || (place(l) == 1 && seniority(s) == senior);
      }
      if (!senior_first) continue;
      Key key;
      // The map is ordered by seniority value, and a lower value is more senior here, so the
      // locants of the most senior element are compared first.
      std::map<int, std::vector<int>> groups;
      for (const auto& [l, s] : moved) {
        key.all.push_back(l);
        groups[seniority(s)].push_back(l);
      }
      std::sort(key.all.begin(), key.all.end());
      for (auto& [r, g] : groups) {
        std::sort(g.begin(), g.end());
        key.by_seniority.push_back(g);
      }
      key.spiro = place(spiro);
      // The strict comparison keeps the earliest of equal numberings. The old numbering is tried
      // first, so it survives a tie. For 1,3-dioxacyclohexane with the spiro atom at 6, counting
      // back from position 3 keeps the oxygens at 1 and 3 and brings the spiro atom to 4, which
      // wins.
      if (!found || key < best) {
        best = key;
        best_hetero = moved;
        identity = k == 0 && dir == 1;
        found = true;
      }
    }
  // Locants inside a leading prefix text refer to the old numbering and would point at wrong atoms
  // after a change. The output arguments are still unwritten here, so the caller can go on with
  // the spiro locant it had.
  if (!found || (!m.str(1).empty() && !identity)) return false;
  // Renumbering can leave the entries out of order, so they are put in locant order before the
  // ring is named.
  std::sort(best_hetero.begin(), best_hetero.end());
  std::string name = hantzsch_widman_name(n, true, best_hetero);
  if (name.empty()) return false;
  if (const auto it = retained.find(name); it != retained.end()) name = it->second;
  spiro_locant = std::to_string(best.spiro);
  prefix_text = m.str(1);
  ring_name = name;
  return true;
}

}  // namespace

// Searches outward from start_atom without passing through the spiro atom, which would lead into
// the other component, and adds that atom at the end. The two exclusion sets stop the search at
// neighbours; start_atom itself is not checked against them.
std::set<int> spiro_side_component_atoms(const Molecule& m, int spiro_atom, int start_atom, const std::set<int>& ex1,
                                         const std::set<int>& ex2) {
  std::deque<int> queue{start_atom};
  std::set<int> visited{spiro_atom}, result;
  while (!queue.empty()) {
    const int c = queue.front();
    queue.pop_front();
    // Atoms are marked when taken from the queue, not when put in, so an atom reached along two
    // ways can be queued twice.
    if (result.count(c)) continue;
    result.insert(c);
    visited.insert(c);
    for (const int n : m.neighbors(c))
      if (!visited.count(n) && !ex1.count(n) && !ex2.count(n)) queue.push_back(n);
  }
  result.insert(spiro_atom);
  return result;
}

// The side atoms outside the ring form the branches. Each is named from the ring atom it hangs on,
// and its text carries the primed locant of that atom, as in 4'-. The list follows the ring
// locants, not the alphabet.
std::vector<std::string> side_ring_substituent_prefixes(const Molecule& m, const std::vector<int>& ring,
                                                        const std::set<int>& side_atoms,
                                                        const std::map<int, std::string>& locants) {
  const std::set<int> in_ring(ring.begin(), ring.end());
  std::set<int> branch;
  for (const int a : side_atoms)
    if (!in_ring.count(a)) branch.insert(a);
  const std::set<int> excluded = atoms_outside(m, branch);
  std::vector<std::string> out;
  for (const int r : by_locant(ring, locants))
    for (const int n : sorted_neighbours(m, r)) {
      if (!branch.count(n)) continue;
      // The heteroaromatic form is tried first; its empty result hands the branch to the general
      // substituent namer.
      std::string name = heteroaromatic_ring_prefix(m, n, r, branch);
      if (name.empty()) name = name_branch(m, n, excluded, r);
      if (name.empty()) continue;
      out.push_back(locants.at(r) + "'-" + multiply_prefix(name, 1, true));
    }
  return out;
}

// Builds the "-yl" name of a heteroaromatic ring attached through ring_atom. An empty string means
// that this route does not apply, not that naming has failed.
std::string heteroaromatic_ring_prefix(const Molecule& m, int ring_atom, int parent_atom, const std::set<int>& allowed) {
  const std::set<int> branch = collect_reachable_atoms(m, ring_atom, atoms_outside(m, allowed));
  std::vector<int> ring;
  if (!smallest_ring_through(m, ring_atom, branch, ring) || !qualifies(m, ring)) return "";
  std::string name;
  std::map<int, std::string> locants;
  // The locant of ring_atom is cited before "-yl", so a ring that leaves it unnumbered cannot be
  // used.
  if (!name_hantzsch_widman_ring(m, ring, name, locants) || !locants.count(ring_atom)) return "";
  // A ring with a retained name of its own (pyridine, thiophene) is named by the
  // substituent namer under that name: "pyridin-3-yl", never "azin-5-yl".
  RetainedRingMatch retained;
  if (get_retained_ring(m, ring, retained) && retained.name != name && is_retained_monocycle_name(retained.name))
    return "";
  const std::set<int> in_ring(ring.begin(), ring.end());
  std::set<int> substituents;
  for (const int a : branch)
    if (!in_ring.count(a)) substituents.insert(a);
  const std::set<int> excluded = atoms_outside(m, substituents);
  std::vector<int> ordered(ring.begin(), ring.end());
  // Sorting by atom number first gives the stable locant sort a fixed order for ties.
  std::sort(ordered.begin(), ordered.end());
  ordered = by_locant(ordered, locants);
  std::string prefixes;
  for (const int r : ordered)
    for (const int n : sorted_neighbours(m, r)) {
      if (n == parent_atom || !substituents.count(n)) continue;
      const std::string t = name_branch(m, n, excluded, r);
      if (!t.empty()) prefixes += locants.at(r) + "-" + t + "-";
    }
  std::string core = name;
  // The final e falls away before the suffix: "1,3-thiazole" attached at 2 becomes
  // "1,3-thiazol-2-yl".
  if (!core.empty() && core.back() == 'e') core.pop_back();
  return prefixes + core + "-" + locants.at(ring_atom) + "-yl";
}

bool name_spiro_side_heteroaromatic_ring(const Molecule& m, int spiro_atom, const std::set<int>& side_atoms,
                                         SpiroComponentName& out) {
  std::vector<int> ring;
  if (!smallest_ring_through(m, spiro_atom, side_atoms, ring) || !qualifies(m, ring)) return false;
  std::string name;
  std::map<int, std::string> locants;
  if (!name_hantzsch_widman_ring(m, ring, name, locants)) return false;
  SpiroComponentName r;
  r.spiro_locant = locants.at(spiro_atom);
  r.parent = name;
  r.prefixes = side_ring_substituent_prefixes(m, ring, side_atoms, locants);
  out = std::move(r);
  return true;
}

// Builds one candidate ring for each pair of the spiro atom's neighbours on this side, by joining
// them along a shortest path that avoids the spiro atom. The spiro atom is the first entry of the
// ring returned.
bool find_ionic_n_ring(const Molecule& m, int spiro_atom, const std::set<int>& side_atoms, std::vector<int>& ring) {
  const std::map<int32_t, std::string>& parents = namer_rules().saturated_n_ring_ionic_parents;
  if (parents.empty()) return false;
  // The keys are ring sizes in ascending order, so the last is the largest allowed. The path is
  // limited to one less because the spiro atom completes the ring.
  const int max = parents.rbegin()->first;
  std::vector<int> neighbours;
  for (const int n : m.neighbors(spiro_atom))
    if (side_atoms.count(n)) neighbours.push_back(n);
  std::vector<std::vector<int>> kept;
  for (size_t i = 0; i < neighbours.size(); ++i)
    for (size_t j = i + 1; j < neighbours.size(); ++j) {
      std::vector<int> path;
      if (!shortest_path_within(m, neighbours[i], neighbours[j], side_atoms, spiro_atom, max - 1, path)) continue;
      std::vector<int> candidate{spiro_atom};
      candidate.insert(candidate.end(), path.begin(), path.end());
      if (!parents.count(int32_t(candidate.size()))) continue;
      int nitrogens = 0;
      bool ok = true;
      for (size_t k = 0; k < candidate.size(); ++k) {
        const std::string& s = m.atom(candidate[k]).symbol;
        nitrogens += s == "N";
        ok = ok && (s == "C" || s == "N");
        // The modulo brings in the closing bond back to the spiro atom, so that one must be single
        // too.
        const Molecule::Bond* b = m.bond_between(candidate[k], candidate[(k + 1) % candidate.size()]);
        ok = ok && b && b->order == 1;
      }
      if (ok && nitrogens == 1) kept.push_back(std::move(candidate));
    }
  if (kept.empty()) return false;
  size_t best = 0;
  const auto sorted = [](std::vector<int> v) {
    std::sort(v.begin(), v.end());
    return v;
  };
  // Prefers the smaller ring, then the one with the lower sorted atom numbers, so the choice does
  // not hang on the order of the neighbours.
  for (size_t i = 1; i < kept.size(); ++i) {
    if (kept[i].size() < kept[best].size() ||
        (kept[i].size() == kept[best].size() && sorted(kept[i]) < sorted(kept[best])))
      best = i;
  }
  ring = kept[best];
  return true;
}

// Both candidate orders start at the nitrogen and differ in direction. An atom at position p in
// one stands at n + 2 - p in the other, so in a five-ring a spiro atom at 4 moves to 3 and the
// second order wins.
std::map<int, std::string> number_ring_cation(const Molecule& m, const std::vector<int>& ring, int nitrogen,
                                              int spiro_atom, const std::set<int>& side_atoms) {
  const std::vector<int> one = [&] {
    const size_t k = size_t(std::find(ring.begin(), ring.end(), nitrogen) - ring.begin());
    std::vector<int> r(ring.begin() + long(k), ring.end());
    r.insert(r.end(), ring.begin(), ring.begin() + long(k));
    return r;
  }();
  std::vector<int> two{one.front()};
  two.insert(two.end(), one.rbegin(), one.rend() - 1);
  const std::set<int> in_ring(ring.begin(), ring.end());
  // Lists the positions that carry a branch, each once however many branches it has. The spiro
  // atom is left out because its position is compared separately.
  const auto substituted = [&](const std::vector<int>& order) {
    std::vector<int> out;
    for (size_t i = 0; i < order.size(); ++i) {
      if (order[i] == spiro_atom) continue;
      for (const int n : m.neighbors(order[i]))
        if (side_atoms.count(n) && !in_ring.count(n)) {
          out.push_back(int(i) + 1);
          break;
        }
    }
    return out;
  };
  const auto spiro_position = [&](const std::vector<int>& order) {
    return int(std::find(order.begin(), order.end(), spiro_atom) - order.begin()) + 1;
  };
  // The ring keeps its own numbering from the nitrogen; the spiro atom takes the
  // lower position of the two directions (spiro[indane-1,2'-pyrrolidin]-1'-ium),
  // then the substituents the lower ones.
  const int p1 = spiro_position(one), p2 = spiro_position(two);
  bool second = p2 < p1;
  // The two directions tie when the spiro atom lies opposite the nitrogen, at 4 in a six-ring. If
  // the substituent positions tie as well, the lower sequence of atom numbers decides.
  if (p2 == p1) {
    const std::vector<int> s1 = substituted(one), s2 = substituted(two);
    second = s2 < s1 || (s2 == s1 && two < one);
  }
  const std::vector<int>& chosen = second ? two : one;
  std::map<int, std::string> out;
  for (size_t i = 0; i < chosen.size(); ++i) out[chosen[i]] = std::to_string(i + 1);
  return out;
}

bool name_spiro_side_ring_cation(const Molecule& m, int spiro_atom, const std::set<int>& side_atoms,
                                 SpiroComponentName& out) {
  std::vector<int> ring;
  if (!find_ionic_n_ring(m, spiro_atom, side_atoms, ring)) return false;
  int nitrogen = -1;
  for (const int a : ring)
    if (m.atom(a).symbol == "N") {
      nitrogen = a;
      break;
    }
  // A ring whose nitrogen carries no positive charge is refused here and goes on to the later
  // namers.
  if (nitrogen < 0 || m.atom(nitrogen).charge < 1) return false;
  const std::map<int, std::string> locants = number_ring_cation(m, ring, nitrogen, spiro_atom, side_atoms);
  const NamerRules& rules = namer_rules();
  const auto cation = rules.saturated_n_ring_ionic_parents.find(int32_t(ring.size()));
  if (cation == rules.saturated_n_ring_ionic_parents.end() || cation->second.empty()) return false;
  std::string key;
  // Looks the table up backwards: the ring size gave the cation's name, and the first key mapped
  // to that name supplies the neutral parent. A key "pyrrolidine" would lose its e and become
  // "pyrrolidin-1-ium".
  for (const std::string& k : rules.retained_ionic_n_parents.keys)
    if (rules_text_at(rules.retained_ionic_n_parents.map, k) == cation->second) {
      key = k;
      break;
    }
  if (key.empty()) return false;
  if (key.back() == 'e') key.pop_back();
  const std::set<int> in_ring(ring.begin(), ring.end());
  std::set<int> branch;
  for (const int a : side_atoms)
    if (!in_ring.count(a)) branch.insert(a);
  const std::set<int> excluded = atoms_outside(m, branch);
  SpiroComponentName r;
  r.spiro_locant = locants.at(spiro_atom);
  // The 1 can be fixed text because number_ring_cation starts both orders at the nitrogen.
  r.parent = key + "-1-ium";
  for (const int a : by_locant(ring, locants))
    for (const int n : sorted_neighbours(m, a)) {
      if (!branch.count(n)) continue;
      const std::string t = name_branch(m, n, excluded, a);
      if (!t.empty()) r.prefixes.push_back(locants.at(a) + "'-" + t);
    }
  out = std::move(r);
  return true;
}

// The spiro atom is 1 in both directions, so the substituents decide: one at 3 in a six-ring would
// be 5 the other way, and 3 wins. On a tie the lower sequence of atom numbers is taken.
std::map<int, std::string> number_side_ring_from_spiro_atom(const Molecule& m, const std::vector<int>& ring,
                                                            int spiro_atom, const std::set<int>& side_atoms) {
  const size_t k = size_t(std::find(ring.begin(), ring.end(), spiro_atom) - ring.begin());
  std::vector<int> one(ring.begin() + long(k), ring.end());
  one.insert(one.end(), ring.begin(), ring.begin() + long(k));
  std::vector<int> two{one.front()};
  two.insert(two.end(), one.rbegin(), one.rend() - 1);
  const SubstituentPositions positions(ring, m, side_atoms);
  const std::vector<int> p1 = positions(one), p2 = positions(two);
  const std::vector<int>& chosen = (p2 < p1 || (p2 == p1 && two < one)) ? two : one;
  std::map<int, std::string> out;
  for (size_t i = 0; i < chosen.size(); ++i) out[chosen[i]] = std::to_string(i + 1);
  return out;
}

bool ring_branch_has_heteroaromatic_ring(const Molecule& m, const std::vector<int>& ring,
                                         const std::set<int>& component) {
  const std::set<int> in_ring(ring.begin(), ring.end());
  std::set<int> branch;
  for (const int a : component)
    if (!in_ring.count(a)) branch.insert(a);
  // Confining the search to branch atoms keeps it from running back through the ring into another
  // substituent.
  const std::set<int> excluded = atoms_outside(m, branch);
  for (const int r : ring)
    for (const int n : m.neighbors(r)) {
      if (!component.count(n) || in_ring.count(n)) continue;
      if (m.set_has_heteroaromatic_ring(collect_reachable_atoms(m, n, excluded))) return true;
    }
  return false;
}

// Takes an all-carbon ring without double bonds, and then just when a branch holds a
// heteroaromatic ring. Other cycloalkanes are left to the later namers.
bool name_spiro_side_cycloalkane(const Molecule& m, int spiro_atom, const std::set<int>& side_atoms,
                                 SpiroComponentName& out) {
  std::vector<int> ring;
  if (!smallest_ring_through(m, spiro_atom, side_atoms, ring)) return false;
  if (ring_double_bond_count(m, ring) != 0) return false;
  for (const int a : ring)
    if (m.atom(a).symbol != "C") return false;
  if (!ring_branch_has_heteroaromatic_ring(m, ring, side_atoms)) return false;
  const std::map<int, std::string> locants = number_side_ring_from_spiro_atom(m, ring, spiro_atom, side_atoms);
  std::vector<std::string> prefixes = side_ring_substituent_prefixes(m, ring, side_atoms, locants);
  if (prefixes.empty()) return false;
  SpiroComponentName r;
  r.spiro_locant = locants.at(spiro_atom);
  r.parent = "cyclo" + alkane_stem(int32_t(ring.size())) + "ane";
  r.prefixes = std::move(prefixes);
  out = std::move(r);
  return true;
}

// Cuts the silicon marker out and returns its locant. "4-methyl-1-silacyclohexane" gives locant 1
// and first "4-methyl-cyclohexane"; dropping the hyphen before cyclo leaves "4-methylcyclohexane".
std::string remove_spiro_marker(const std::string& marked, std::string& spiro_locant) {
  std::smatch match;
  // A name without the marker comes back unchanged, with locant 1.
  if (!std::regex_search(marked, match, marker_finder())) {
    spiro_locant = "1";
    return marked;
  }
  // A second "sil" would be cut out with the marker ("trimethylsilyl" losing its
  // silyl), and the spiro locant could be the wrong one's.
  if (std::distance(std::sregex_iterator(marked.begin(), marked.end(), marker_finder()), std::sregex_iterator()) > 1)
    throw OcUnported("spiro side component name '" + marked + "' holds more than one silicon marker");
  const std::string digits = match[2].matched ? match.str(2) : "";
  spiro_locant = digits.empty() ? "1" : digits;
  std::string text;
  if (!digits.empty()) {
    // The pattern is tied to the locant found, and "$1" puts back the hyphen in front so that a
    // preceding prefix keeps its separator. The locant consists of digits and needs no escaping.
    text = std::regex_replace(marked, cached_regex("(^|-)" + digits + "-sil[a]?-?"), "$1");
  } else {
    static const std::regex bare("sil[a]?-?", std::regex::ECMAScript);
    text = std::regex_replace(marked, bare, "");
  }
  // Cutting from the middle can leave two hyphens together, and cutting at an end can leave one
  // hanging.
  text = replace_all_occurrences(text, "--", "-");
  while (!text.empty() && text.front() == '-') text.erase(0, 1);
  while (!text.empty() && text.back() == '-') text.pop_back();
  text = replace_all_occurrences(text, "-cyclo", "cyclo");
  // An empty text would reach the splitter as a component without a parent, so it is reported as
  // an error here.
  if (text.empty()) throw std::runtime_error("vadezedevuv: spiro side component marker removal left no named parent");
  return text;
}

// Names the component twice, once whole for the locants and substituents and once as the bare ring
// system, whose name shows where the parent begins in the full one.
bool name_spiro_side_ring_system(const Molecule& m, int spiro_atom, const std::set<int>& side_atoms,
                                 SpiroComponentName& out) {
  int rings = 0;
  const std::set<int> block = ring_system_through(m, spiro_atom, side_atoms, rings);
  // A single ring or none is left to the silicon route of the caller.
  if (rings < 2) return false;
  std::map<int, std::string> locants;
  std::string name, bare_name;
  try {
    // The spiro atom carries a (never cited) hydrogen-isotope mark, so that of
    // numberings that tie it takes the lowest locant.
    Molecule whole = hydride_copy(m, side_atoms);
    whole.atoms.at(spiro_atom).h_isotopes = {2};
    name = name_component_with_locants(whole, side_atoms, locants);
    // When the ring system covers the whole side there are no substituents, and the first name
    // serves for both.
    bare_name = block == side_atoms ? name : name_component(hydride_copy(m, block), block, nullptr, false);
  } catch (const OcUnported&) {
    // A structure the namer does not support counts as a refusal, so the caller can still try the
    // silicon route. Other exceptions pass through.
    return false;
  }
  const auto at = locants.find(spiro_atom);
  // Names with "cyclo[" or "spiro[", such as bicyclo[2.2.1]heptane, are refused, as is a spiro
  // atom without a locant.
  if (at == locants.end() || at->second.empty() || name.find("cyclo[") != std::string::npos ||
      name.find("spiro[") != std::string::npos)
    return false;
  // The bare ring system's name, less its hydro prefixes, is the parent; the
  // hydro prefixes go with the substituent prefixes.
  static const std::regex hydro(
      R"(^\d+[a-z]?(?:,\d+[a-z]?)*-(?:di|tri|tetra|penta|hexa|hepta|octa|nona|deca)?hydro-?)");
  // "1,2,3,4-tetrahydronaphthalene" becomes "naphthalene", and "2,3-dihydro-1H-indene" becomes
  // "1H-indene". The pattern is anchored at the start, so hydro text further in stays.
  const std::string bare = std::regex_replace(bare_name, hydro, "", std::regex_constants::format_first_only);
  SpiroComponentName r;
  r.spiro_locant = at->second;
  split_spiro_component_name(name, r.prefixes, r.parent, r.suffixes, {bare}, &r.stereo);
  // The split must end on exactly the bare name; a different parent means the two names do not
  // line up, and the result is dropped.
  if (r.parent != bare) return false;
  r.parent = drop_spiro_indicated_hydrogen(r.parent, {r.spiro_locant});
  out = std::move(r);
  return true;
}

// The order matters because the tests overlap: the first namer to accept decides the form of the
// name. The silicon route comes last and may throw where the others return false.
SpiroComponentName name_spiro_side_component(const Molecule& m, int spiro_atom, const std::set<int>& side_atoms) {
  SpiroComponentName r;
  if (name_spiro_side_ring_cation(m, spiro_atom, side_atoms, r)) return r;
  if (name_spiro_side_cycloalkane(m, spiro_atom, side_atoms, r)) return r;
  if (name_spiro_side_heteroaromatic_ring(m, spiro_atom, side_atoms, r)) return r;
  if (name_spiro_side_ring_system(m, spiro_atom, side_atoms, r)) return r;
  // A silicon atom of the side component itself would be indistinguishable from the
  // marker in the name.
  for (const int a : side_atoms)
    if (a != spiro_atom && m.atom(a).symbol == "Si")
      throw OcUnported("spiro side component holds silicon besides the spiro atom (the silicon marker would be ambiguous)");
  // Unlike hydride_copy, this copy keeps hydrogen counts and stereo labels as they are and changes
  // just the element of the spiro atom. Atom numbers stay the same, so side_atoms remains valid
  // for it.
  Molecule copy;
  for (const int a : side_atoms) {
    const Molecule::Atom& at = m.atom(a);
    copy.add_atom(a == spiro_atom ? "Si" : at.symbol, a, at.charge, at.cip_label, at.chirality, at.aromatic,
                  at.explicit_h, at.total_h, 0);
  }
  for (const int u : side_atoms)
    for (const int v : m.neighbors(u))
      if (side_atoms.count(v) && u < v) {
        const Molecule::Bond* b = m.bond_between(u, v);
        copy.add_bond(u, v, b->order, -1, b->stereo, b->in_small_ring);
      }
  const std::string marked = name_component(copy, side_atoms, nullptr, false);
  const std::string text = remove_spiro_marker(marked, r.spiro_locant);
  std::string prefix_text, ring_name;
  // On success the new ring name is handed to the splitter as the known parent. On refusal the
  // text and the marker's locant are unchanged, and the splitter below works without a parent
  // hint.
  if (hantzsch_widman_side_ring(text, r.spiro_locant, prefix_text, ring_name)) {
    split_spiro_component_name(prefix_text + ring_name, r.prefixes, r.parent, r.suffixes, {ring_name}, &r.stereo);
    return r;
  }
  split_spiro_component_name(text, r.prefixes, r.parent, r.suffixes, {}, &r.stereo);
  return r;
}

}  // namespace quorvane::naming::oc
