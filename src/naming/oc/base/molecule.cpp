/*
 * Stores a molecule as a graph keyed by atom and bond indices and answers structural questions
 * about it. The two insertion methods keep the maps, index lists, neighbour lists and pair index
 * in step and drop the cached results; atoms must be added before the bonds that join them. Ring
 * queries run a bridge search over a chosen atom set and cache the result for the whole molecule.
 * The free functions read neighbours, charges and bond orders to recognise groups, collect
 * connected atoms and gather heteroatom locants.
 */
#include "naming/oc/base/molecule.h"

#include <algorithm>
#include <deque>
#include <stdexcept>
#include <tuple>
#include <unordered_map>
#include <vector>

#include "naming/oc/base/vocabulary.h"

namespace quorvane::naming {

// The smaller index fills the upper 32 bits, so (5, 2) and (2, 5) give the same key and a bond is
// found from either end.
uint64_t Molecule::pair_key(int a, int b) {
  const uint32_t lo = uint32_t(a < b ? a : b), hi = uint32_t(a < b ? b : a);
  return (uint64_t(lo) << 32) | hi;
}

Molecule::Atom& Molecule::add_atom(const std::string& symbol, int index, int charge, const std::string& cip_label,
                                   const std::string& chirality, bool aromatic, int explicit_h, int total_h,
                                   int isotope) {
  // The map is sorted by index, so its last key is the largest: after atoms 1 and 7 comes 8, and
  // gaps are not refilled.
  if (index < 0) index = atoms.empty() ? 1 : atoms.rbegin()->first + 1;
  if (atoms.count(index)) throw std::invalid_argument("Atom idx already exists");
  Atom a;
  a.index = index;
  a.symbol = symbol;
  a.charge = charge;
  a.isotope = isotope;
  a.cip_label = cip_label;
  a.chirality = chirality;
  a.aromatic = aromatic;
  a.explicit_h = explicit_h;
  a.total_h = total_h;
  Atom& stored = atoms.emplace(index, std::move(a)).first->second;
  atom_indices.push_back(index);
  adjacency[index].clear();
  cyclic_cache.reset();
  // References handed out earlier by derived() may dangle from here on.
  derived_cache.clear();
  // A std::map keeps its elements in place, so this reference survives later insertions and can be
  // used to fill fields that are not parameters, such as ring_partner.
  return stored;
}

Molecule::Bond& Molecule::add_bond(int a, int b, int order, int index, const std::string& stereo,
                                   bool in_small_ring) {
  if (!atoms.count(a) || !atoms.count(b)) throw std::invalid_argument("Both atoms must exist");
  if (a == b) throw std::invalid_argument("Cannot bond an atom to itself");
  const uint64_t key = pair_key(a, b);
  if (pair_index.count(key)) throw std::invalid_argument("Atoms are already bonded");
  if (index < 0) index = bonds.empty() ? 1 : bonds.rbegin()->first + 1;
  // A reused index would leave the pair index and the neighbour lists naming a
  // bond record that another pair owns.
  if (bonds.count(index)) throw std::invalid_argument("Bond idx already exists");
  Bond bond{index, a, b, order, stereo, in_small_ring};
  Bond& stored = bonds.emplace(index, std::move(bond)).first->second;
  bond_indices.push_back(index);
  pair_index.emplace(key, index);
  adjacency[a].push_back(b);
  adjacency[b].push_back(a);
  cyclic_cache.reset();
  derived_cache.clear();
  return stored;
}

const Molecule::Bond* Molecule::bond_between(int a, int b) const {
  const auto it = pair_index.find(pair_key(a, b));
  if (it == pair_index.end()) return nullptr;
  const auto bt = bonds.find(it->second);
  return bt == bonds.end() ? nullptr : &bt->second;
}

const std::vector<int>& Molecule::neighbors(int a) const {
  static const std::vector<int> empty;
  const auto it = adjacency.find(a);
  return it == adjacency.end() ? empty : it->second;
}

std::set<int> cyclic_atoms_within(const Molecule& molecule, const std::set<int>& allowed) {
  // An atom lies on a cycle when one of its bonds inside the set is no bridge:
  // Tarjan's bridge search, walked without recursion, in time linear in the set.
  std::unordered_map<int, int> order, low;
  std::set<int> result;
  int counter = 0;
  for (const int root : allowed) {
    if (order.count(root)) continue;
    // A frame holds an atom, the atom it was reached from (-1 for a root) and the position of the
    // next neighbour to try.
    std::vector<std::tuple<int, int, size_t>> stack{{root, -1, 0}};
    order[root] = low[root] = counter++;
    while (!stack.empty()) {
      auto& [v, parent, next] = stack.back();
      const std::vector<int>& nbrs = molecule.neighbors(v);
      if (next < nbrs.size()) {
        const int w = nbrs[next++];
        // Skipping the parent by index is enough, because add_bond allows one bond per pair.
        if (w == parent || !allowed.count(w)) continue;
        if (const auto it = order.find(w); it != order.end()) {
          // A bond back to an atom met before closes a cycle.
          if (it->second < order[v]) {
            low[v] = std::min(low[v], it->second);
            result.insert(v);
            result.insert(w);
          }
        } else {
          order[w] = low[w] = counter++;
          // May move the stack's storage and so end the references v, parent and next; nothing
          // reads them after this.
          stack.emplace_back(w, v, 0);
        }
        continue;
      }
      // Copied before the pop, since v and parent refer into the frame being removed.
      const int done = v, up = parent;
      stack.pop_back();
      if (up < 0) continue;
      // In a triangle 1-2-3 the orders are 0, 1, 2. Atom 3 meets atom 1 again and gets low 0;
      // passing that up gives atom 2 low 0 too, so both tree bonds count as ring bonds. In an open
      // chain low[done] stays above order[up] and nothing is marked.
      low[up] = std::min(low[up], low[done]);
      // The tree bond up-done is no bridge: both ends are on a cycle.
      if (low[done] <= order[up]) {
        result.insert(done);
        result.insert(up);
      }
    }
  }
  return result;
}

std::set<int> Molecule::cyclic_atoms(const std::set<int>& excluded) const {
  if (!cyclic_cache) {
    std::set<int> candidates;
    // A cycle needs two neighbours per atom; a carbon with fewer gets in as well, but the search
    // drops it.
    for (const auto& [index, a] : atoms)
      if (a.symbol == "C" || degree(index) >= 2) candidates.insert(index);
    cyclic_cache = cyclic_atoms_within(*this, candidates);
  }
  if (excluded.empty()) return *cyclic_cache;
  std::set<int> rest;
  for (const int a : *cyclic_cache)
    if (!excluded.count(a)) rest.insert(a);
  if (rest.empty()) return rest;
  // Leaving atoms out can open a cycle but never make one, so searching the cached atoms that
  // remain is enough. With one atom of a lone six-membered ring excluded, the other five give an
  // empty set.
  return cyclic_atoms_within(*this, rest);
}

int heavy_degree(const Molecule& molecule, int atom) {
  int n = 0;
  for (const int b : molecule.neighbors(atom))
    if (molecule.atom(b).symbol != "H") ++n;
  return n;
}

std::set<int> collect_reachable_atoms(const Molecule& molecule, int start, const std::set<int>& excluded) {
  std::set<int> result;
  std::deque<int> queue{start};
  while (!queue.empty()) {
    const int a = queue.front();
    queue.pop_front();
    // An atom can be queued through several neighbours before it is taken, so later copies are
    // dropped here. An excluded start gives an empty set.
    if (result.count(a) || excluded.count(a)) continue;
    result.insert(a);
    for (const int n : molecule.neighbors(a))
      if (!result.count(n) && !excluded.count(n)) queue.push_back(n);
  }
  return result;
}

bool holds_unpaired_anion(const Molecule& molecule, const std::set<int>& atoms) {
  for (const int x : atoms) {
    if (molecule.atom(x).charge >= 0) continue;
    bool paired = false;
    // Neighbours come from the whole molecule, so a cation outside the given set also pairs the
    // anion.
    for (const int n : molecule.neighbors(x)) paired = paired || molecule.atom(n).charge > 0;
    if (!paired) return true;
  }
  return false;
}

bool is_acyl_carbon(const Molecule& molecule, int anchor, int atom) {
  if (molecule.atom(atom).symbol != "C") return false;
  const Molecule::Bond* link = molecule.bond_between(anchor, atom);
  if (!link || link->order != 1) return false;
  int oxo = 0;
  std::vector<int> others;
  for (const int n : molecule.neighbors(atom)) {
    if (n == anchor) continue;
    const Molecule::Bond* b = molecule.bond_between(atom, n);
    if (molecule.atom(n).symbol == "O" && b && b->order == 2) {
      ++oxo;
    } else {
      others.push_back(n);
    }
  }
  // A formyl carbon leaves others empty and an acetyl carbon leaves its methyl carbon, so both
  // pass. With a nitrogen anchor, a carbamate carbon leaves its second oxygen and fails the symbol
  // test below.
  if (oxo != 1 || others.size() > 1) return false;
  return others.empty() || molecule.atom(others[0]).symbol == "C";
}

bool is_carboxyl_carbon(const Molecule& molecule, int atom) {
  if (molecule.atom(atom).symbol != "C") return false;
  bool oxo = false, hydroxy = false;
  for (const int n : molecule.neighbors(atom)) {
    if (molecule.atom(n).symbol != "O") continue;
    const Molecule::Bond* b = molecule.bond_between(atom, n);
    if (b && b->order == 2) oxo = true;
    // The charge is not read, so a terminal O- counts as well and a carboxylate passes; an ester
    // oxygen has two neighbours and does not.
    if (b && b->order == 1 && molecule.degree(n) == 1) hydroxy = true;
  }
  return oxo && hydroxy;
}

std::vector<std::vector<int>> heteroatom_locant_groups(const Molecule& m, const std::vector<int>& order,
                                                       bool polycyclic) {
  std::map<int, int> position;
  for (size_t i = 0; i < order.size(); ++i) position.emplace(order[i], int(i) + 1);
  std::map<int, std::vector<int>> by_rank;
  std::vector<int> all;
  for (const int a : m.atom_indices) {
    const auto it = position.find(a);
    if (it == position.end() || m.atom(a).symbol == "C") continue;
    const oc::ElementVocabEntry& e = oc::element_entry(m.atom(a).symbol);
    // Elements without a seniority of their own share the single group under 99.
    by_rank[e.has_replacement_seniority && e.replacement_seniority != 0 ? e.replacement_seniority : 99].push_back(
        it->second);
    all.push_back(it->second);
  }
  std::vector<std::vector<int>> out;
  // With O at 1 and N at 3 and 5, a polycyclic parent gives {1,3,5}, {1}, {3,5}. With a single
  // element the joint group would only repeat that element's group.
  if (polycyclic && by_rank.size() >= 2) out.push_back(all);
  for (auto& [rank, locants] : by_rank) out.push_back(std::move(locants));
  for (std::vector<int>& g : out) std::sort(g.begin(), g.end());
  return out;
}

}  // namespace quorvane::naming
