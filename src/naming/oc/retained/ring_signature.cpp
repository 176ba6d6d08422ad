/*
 * Answers structural questions about ring atoms: which elements sit where, how many bonds lie
 * inside a set, how a fused pair splits into its rings, how small the cycles through each atom
 * are. The functions keep no state between calls. A cycle argument is read as a closed walk, with
 * the last atom next to the first. Number lists that serve as signatures come out ascending, so
 * they compare by plain equality, and the JSON readers sort the same way. The locant functions
 * rank candidate numberings.
 */
#include "naming/oc/retained/ring_signature.h"

#include <algorithm>
#include <deque>

namespace quorvane::naming::oc {
namespace {

// An unbonded pair gives 0, so callers can sum or compare orders without a null check.
int bond_order(const Molecule& m, int a, int b) {
  const Molecule::Bond* bond = m.bond_between(a, b);
  return bond ? bond->order : 0;
}

// Gives indices into the cycle, not atom numbers, in ascending order; the gap and distance
// functions rely on that order. Elements other than N, O and S are passed over like carbon.
std::vector<int> hetero_positions(const Molecule& m, const std::vector<int>& cycle) {
  std::vector<int> out;
  for (size_t i = 0; i < cycle.size(); ++i) {
    const std::string& s = m.atom(cycle[i]).symbol;
    if (s == "N" || s == "O" || s == "S") out.push_back(int(i));
  }
  return out;
}

}  // namespace

bool all_carbon(const Molecule& m, const std::vector<int>& atoms) {
  return std::all_of(atoms.begin(), atoms.end(), [&](int a) { return m.atom(a).symbol == "C"; });
}

std::vector<int> atoms_with_element(const Molecule& m, const std::vector<int>& atoms, const std::string& symbol) {
  std::vector<int> out;
  for (const int a : atoms)
    if (m.atom(a).symbol == symbol) out.push_back(a);
  return out;
}

int first_atom_with_element(const Molecule& m, const std::vector<int>& atoms, const std::string& symbol) {
  for (const int a : atoms)
    if (m.atom(a).symbol == symbol) return a;
  return -1;
}

// Each bond is seen from both ends, and a < c counts it once. The list must hold each atom once,
// since a repeated atom would count its bonds again.
int count_internal_bonds(const Molecule& m, const std::vector<int>& atoms) {
  int n = 0;
  for (const int a : atoms)
    for (const int c : m.neighbors(a))
      if (a < c && list_contains(atoms, c)) ++n;
  return n;
}

// Collects bond indices in a set, because a walk of two atoms meets the same bond twice, from 0 to
// 1 and from 1 back to 0.
int count_cycle_double_bonds(const Molecule& m, const std::vector<int>& cycle) {
  std::set<int> seen;
  for (size_t i = 0; i < cycle.size(); ++i) {
    const Molecule::Bond* b = m.bond_between(cycle[i], cycle[(i + 1) % cycle.size()]);
    if (b && b->order == 2) seen.insert(b->index);
  }
  return int(seen.size());
}

// Counts double bonds with both ends in the list; a C=O pointing out of the ring does not make its
// carbon cumulated.
bool no_cumulated_double_bonds(const Molecule& m, const std::vector<int>& atoms) {
  for (const int a : atoms) {
    int doubles = 0;
    for (const int n : m.neighbors(a))
      if (list_contains(atoms, n) && bond_order(m, a, n) == 2) ++doubles;
    if (doubles > 1) return false;
  }
  return true;
}

bool has_exocyclic_multiple_bond(const Molecule& m, int atom, const std::set<int>& set) {
  for (const int n : m.neighbors(atom))
    if (!set.count(n) && bond_order(m, atom, n) > 1) return true;
  return false;
}

bool uncharged_without_exocyclic_multiple_bonds(const Molecule& m, const std::vector<int>& atoms,
                                                const std::set<int>& set) {
  for (const int a : atoms)
    if (m.atom(a).charge != 0 || has_exocyclic_multiple_bond(m, a, set)) return false;
  return true;
}

std::map<int, int> ring_degree_map(const Molecule& m, const std::vector<int>& atoms, const std::set<int>& set) {
  std::map<int, int> out;
  for (const int a : atoms) {
    int d = 0;
    for (const int n : m.neighbors(a)) d += set.count(n) > 0;
    out[a] = d;
  }
  return out;
}

// Walks from f0 through each neighbour in the set except f1 until f1 is reached. Each step takes
// the first unvisited neighbour without backtracking, so the atoms between must not branch inside
// the set. Both outputs stay untouched on false.
bool split_fused_bicycle(const Molecule& m, const std::vector<int>& fusion, const std::set<int>& set, int k,
                         std::vector<int>& ring_k, std::vector<int>& other) {
  if (fusion.size() < 2) return false;
  const int f0 = fusion[0], f1 = fusion[1];
  std::vector<std::vector<int>> kept;
  for (const int b : m.neighbors(f0)) {
    if (!set.count(b) || b == f1) continue;
    std::vector<int> path{f0, b};
    std::set<int> visited{f0, b};
    while (path.back() != f1 && path.size() < 8) {
      int next = -1;
      for (const int x : m.neighbors(path.back()))
        if (set.count(x) && !visited.count(x)) {
          next = x;
          break;
        }
      if (next < 0) break;
      path.push_back(next);
      visited.insert(next);
    }
    // With f0 and f1 bonded, the length of the walk is the ring size, so rings of 5 to 8 atoms
    // pass. An indole skeleton gives walks of 5 and 6; with k = 5 the first goes to ring_k. If
    // both have k atoms, the first walk found is ring_k.
    if (path.size() >= 5 && path.back() == f1) kept.push_back(std::move(path));
  }
  if (kept.size() != 2) return false;
  if (int(kept[0].size()) == k) {
    ring_k = kept[0];
    other = kept[1];
  } else if (int(kept[1].size()) == k) {
    ring_k = kept[1];
    other = kept[0];
  } else {
    return false;
  }
  return true;
}

// Takes the shorter way round for each pair, so the result depends on neither the start nor the
// direction of the cycle. Positions 0, 1 and 3 in a five-ring give 1, 2 and 2.
std::vector<int> hetero_distance_multiset(const Molecule& m, const std::vector<int>& cycle) {
  const std::vector<int> p = hetero_positions(m, cycle);
  std::vector<int> out;
  if (p.size() < 2) return out;
  const int n = int(cycle.size());
  for (size_t i = 0; i < p.size(); ++i)
    for (size_t j = i + 1; j < p.size(); ++j) {
      const int d = p[j] - p[i];
      out.push_back(std::min(d, n - d));
    }
  std::sort(out.begin(), out.end());
  return out;
}

std::vector<int> hetero_gap_multiset(const Molecule& m, const std::vector<int>& cycle) {
  const std::vector<int> p = hetero_positions(m, cycle);
  std::vector<int> out;
  if (p.size() < 3) return out;
  for (size_t i = 1; i < p.size(); ++i) out.push_back(p[i] - p[i - 1]);
  // The gap across the end of the list closes the circle, so the gaps add up to the ring size:
  // positions 0, 1, 3 of five give 1, 2 and 5 + 0 - 3 = 2.
  out.push_back(int(cycle.size()) + p.front() - p.back());
  std::sort(out.begin(), out.end());
  return out;
}

// Keys are degrees and values are how often they occur: {"2": 8, "3": 2} becomes eight 2s and two
// 3s. A key that does not start with a number makes stoi throw.
std::vector<int> read_degree_counts(const oc_json::Value& object) {
  std::vector<int> out;
  for (const oc_json::Member& m : object.as_object()) {
    const int degree = std::stoi(m.key);
    for (int64_t i = 0; i < m.value.as_int(); ++i) out.push_back(degree);
  }
  std::sort(out.begin(), out.end());
  return out;
}

// Symbols are counts written out in member order and then padded with carbon: size 5 with {"N": 1}
// gives N, C, C, C, C. Without double_bonds the count stays 0.
RetainedRingSpec read_retained_monocycle_spec(const oc_json::Value& row) {
  RetainedRingSpec s;
  s.name = row.at("name").as_string();
  s.size = int(row.at("size").as_int());
  if (const oc_json::Value* d = row.find("double_bonds")) s.double_bonds = int(d->as_int());
  if (const oc_json::Value* sym = row.find("symbols"); sym && sym->kind == oc_json::kObject)
    for (const oc_json::Member& m : sym->as_object())
      for (int64_t i = 0; i < m.value.as_int(); ++i) s.symbols.push_back(m.key);
  while (int(s.symbols.size()) < s.size) s.symbols.push_back("C");
  return s;
}

// Sorts the JSON side alone, so the caller's vector must already be ascending.
bool json_int_multiset_equals(const oc_json::Value& array, const std::vector<int>& sorted) {
  std::vector<int> values;
  for (const oc_json::Value& v : array.as_array()) values.push_back(int(v.as_int()));
  std::sort(values.begin(), values.end());
  return values == sorted;
}

bool json_bool_or(const oc_json::Value* v, bool fallback) { return v && v->kind == oc_json::kBool ? v->flag : fallback; }

LocantList zip_locants(const std::vector<int>& walk, const std::vector<std::string>& locants, size_t n) {
  LocantList out;
  for (size_t i = 0; i < n; ++i) set_locant(out, walk.at(i), locants.at(i));
  return out;
}

// "4a" gives 4. A locant without leading digits gives 1000000, which places it behind ordinary
// numbers.
int locant_leading_number(const std::string& locant) {
  size_t i = 0;
  while (i < locant.size() && locant[i] >= '0' && locant[i] <= '9') ++i;
  return i == 0 ? 1000000 : std::stoi(locant.substr(0, i));
}

// A sum of 2 means two single bonds inside the set, as at a ring NH or CH2; a ring atom with a
// double bond reaches 3. Equal numbers fall back to the text, so "4" precedes "4a". With no such
// atom the result is 1000000 and an empty text.
std::pair<int, std::string> lowest_indicated_hydrogen_locant(const Molecule& m, const LocantList& list,
                                                            const std::set<int>& set) {
  std::pair<int, std::string> best{1000000, ""};
  for (const AtomLocant& e : list) {
    const std::string& s = m.atom(e.atom).symbol;
    if (s != "N" && s != "C") continue;
    int sum = 0;
    for (const int n : m.neighbors(e.atom))
      if (set.count(n)) sum += bond_order(m, e.atom, n);
    if (sum != 2) continue;
    const int k = locant_leading_number(e.locant);
    if (k < best.first || (k == best.first && e.locant < best.second)) best = {k, e.locant};
  }
  return best;
}

bool list_contains(const std::vector<int>& atoms, int atom) {
  return std::find(atoms.begin(), atoms.end(), atom) != atoms.end();
}

size_t position_in(const std::vector<int>& atoms, int atom) {
  return size_t(std::find(atoms.begin(), atoms.end(), atom) - atoms.begin());
}

std::vector<int> smallest_ring_sizes(const Molecule& m, const std::vector<int>& atoms, const std::set<int>& set) {
  std::vector<int> out;
  for (const int f : atoms) {
    int best = -1;
    for (const int h : m.neighbors(f)) {
      if (!set.count(h)) continue;
      std::map<int, int> dist{{f, 0}};
      std::deque<int> queue{f};
      while (!queue.empty()) {
        const int x = queue.front();
        queue.pop_front();
        for (const int y : m.neighbors(x)) {
          if (!set.count(y) || dist.count(y)) continue;
          // Barring the direct bond forces the search to reach h the other way round. In a
          // six-ring h is then 5 steps away, and adding the barred bond gives 6.
          if ((x == f && y == h) || (x == h && y == f)) continue;
          dist[y] = dist[x] + 1;
          queue.push_back(y);
        }
      }
      if (const auto it = dist.find(h); it != dist.end() && (best < 0 || it->second + 1 < best)) best = it->second + 1;
    }
    // An atom on no cycle adds no entry, so the result can be shorter than the atom list.
    if (best >= 1) out.push_back(best);
  }
  std::sort(out.begin(), out.end());
  return out;
}

std::vector<int> expand_value_counts(const std::vector<std::pair<int, int>>& counts) {
  std::vector<int> out;
  for (const auto& [value, count] : counts)
    for (int i = 0; i < count; ++i) out.push_back(value);
  std::sort(out.begin(), out.end());
  return out;
}

void sort_numberings_by_key(const Molecule& m, std::vector<LocantList>& numberings, const std::set<int>& set) {
  std::vector<std::pair<std::pair<int, std::string>, LocantList>> keyed;
  // The key is computed before the list is moved from, because std::move is a mere cast until
  // emplace_back constructs the pair.
  for (LocantList& l : numberings) keyed.emplace_back(lowest_indicated_hydrogen_locant(m, l, set), std::move(l));
  std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  numberings.clear();
  for (auto& [key, l] : keyed) numberings.push_back(std::move(l));
}

// k may run from 0 to the ring size; [a, b, c, d] with k = 1 gives [b, c, d, a].
std::vector<int> rotate_ring_to(const std::vector<int>& ring, size_t k) {
  std::vector<int> out(ring.begin() + long(k), ring.end());
  out.insert(out.end(), ring.begin(), ring.begin() + long(k));
  return out;
}

// Turns the direction of the walk but not its start: [1, 2, 3, 4] becomes [1, 4, 3, 2].
std::vector<int> reverse_ring_keep_first(const std::vector<int>& ring) {
  if (ring.empty()) return {};
  std::vector<int> out{ring.front()};
  out.insert(out.end(), ring.rbegin(), ring.rend() - 1);
  return out;
}

// Both atoms must be in the list, since a missing one counts as standing at its end. Positions 0
// and 5 with n = 6 are 1 apart.
int ring_position_distance(const std::vector<int>& atoms, int a, int b, int n) {
  const int d = std::abs(int(position_in(atoms, a)) - int(position_in(atoms, b)));
  return std::min(d, n - d);
}

std::vector<int> ring_neighbours_in_set(const Molecule& m, int atom, const std::set<int>& set) {
  std::vector<int> out;
  for (const int n : m.neighbors(atom))
    if (set.count(n)) out.push_back(n);
  return out;
}

bool fusion_atoms_bonded(const std::vector<int>& fusion, const Molecule& m) {
  return fusion.size() == 2 && m.bond_between(fusion[0], fusion[1]) != nullptr;
}

bool set_numbered_match(RetainedRingMatch& match, const std::string& name, std::vector<LocantList> numberings) {
  match.name = name;
  match.numberings = std::move(numberings);
  match.numbered = true;
  return true;
}

bool set_named_match(RetainedRingMatch& match, const std::string& name) {
  match.name = name;
  match.numberings.clear();
  match.numbered = false;
  return true;
}

}  // namespace quorvane::naming::oc
