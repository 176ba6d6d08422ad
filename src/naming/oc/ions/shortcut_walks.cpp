/*
 * Walks the bond graph breadth-first, depth-first or atom by atom, and reports sets, paths or
 * orders of atom indices. The walks step only onto neighbours inside the atom set they are given
 * and keep their visited sets local, so calls do not affect one another. Where several answers
 * would be equally good, neighbours or ends are taken in ascending index, which keeps the
 * resulting locants repeatable.
 */
#include "naming/oc/ions/shortcut_walks.h"

#include <algorithm>
#include <deque>
#include <utility>

namespace quorvane::naming::oc {

// One reached atom that is not carbon, an explicit hydrogen included, empties the whole result. If
// the start lies in a ring with the excluded atom, the walk comes round to that atom's other
// neighbour; name_sulfoxide relies on this to detect rings.
std::set<int> carbon_branch_atoms(const Molecule& m, const std::set<int>& atoms, int start, int excluded) {
  std::set<int> seen;
  std::deque<int> queue{start};
  while (!queue.empty()) {
    const int a = queue.front();
    queue.pop_front();
    if (seen.count(a)) continue;
    if (!atoms.count(a) || m.atom(a).symbol != "C") return {};
    seen.insert(a);
    for (const int n : m.neighbors(a))
      if (n != excluded && atoms.count(n)) queue.push_back(n);
  }
  return seen;
}

std::set<int> branch_atoms_avoiding(const Molecule& m, const std::set<int>& atoms, int start,
                                    const std::set<int>& excluded) {
  std::set<int> seen;
  std::deque<int> queue{start};
  while (!queue.empty()) {
    const int a = queue.front();
    queue.pop_front();
    if (seen.count(a)) continue;
    // Only the start can fail here, because neighbours are filtered before they are queued. Other
    // elements are allowed, unlike in carbon_branch_atoms.
    if (!atoms.count(a) || excluded.count(a)) return {};
    seen.insert(a);
    for (const int n : m.neighbors(a))
      if (!excluded.count(n) && atoms.count(n)) queue.push_back(n);
  }
  return seen;
}

// Roots are taken in ascending order, so the components come out sorted by their smallest atom
// index.
std::vector<std::set<int>> connected_components_of(const Molecule& m, const std::set<int>& atoms) {
  std::vector<std::set<int>> out;
  std::set<int> seen;
  for (const int root : atoms) {
    if (seen.count(root)) continue;
    std::set<int> component;
    std::vector<int> stack{root};
    seen.insert(root);
    while (!stack.empty()) {
      const int a = stack.back();
      stack.pop_back();
      component.insert(a);
      for (const int n : m.neighbors(a))
        if (atoms.count(n) && seen.insert(n).second) stack.push_back(n);
    }
    out.push_back(std::move(component));
  }
  return out;
}

// Breadth-first search that carries the whole path in each queue entry. For bonds 1-2, 1-3, 2-4
// and 3-4, the path from 1 to 4 is {1, 2, 4}, as 2 is queued before 3. Equal ends give a path of
// one atom.
std::vector<int> shortest_path_within(const Molecule& m, const std::set<int>& atoms, int from, int to) {
  std::deque<std::pair<int, std::vector<int>>> queue;
  queue.emplace_back(from, std::vector<int>{from});
  std::set<int> visited;
  while (!queue.empty()) {
    auto [a, path] = std::move(queue.front());
    queue.pop_front();
    if (a == to) return path;
    if (!visited.insert(a).second) continue;
    std::vector<int> next;
    for (const int n : m.neighbors(a))
      if (atoms.count(n)) next.push_back(n);
    std::sort(next.begin(), next.end());
    for (const int n : next) {
      if (std::find(path.begin(), path.end(), n) != path.end()) continue;
      std::vector<int> longer = path;
      longer.push_back(n);
      queue.emplace_back(n, std::move(longer));
    }
  }
  return {};
}

// The result is sorted by index, not along the bonds, and contains the starting atom even if that
// is outside the set.
std::vector<int> same_element_cluster(const Molecule& m, int atom, const std::set<int>& atoms) {
  const std::string& symbol = m.atom(atom).symbol;
  std::set<int> seen{atom};
  std::vector<int> stack{atom};
  while (!stack.empty()) {
    const int a = stack.back();
    stack.pop_back();
    for (const int n : m.neighbors(a))
      if (atoms.count(n) && !seen.count(n) && m.atom(n).symbol == symbol) {
        seen.insert(n);
        stack.push_back(n);
      }
  }
  return {seen.begin(), seen.end()};
}

// Starts at the end with the lower index: bonds 5-2 and 2-8 give {5, 2, 8}. A ring has no ends and
// a single atom counts as one end, so both give an empty result.
std::vector<int> linear_chain_order(const Molecule& m, const std::vector<int>& atoms) {
  const std::set<int> in(atoms.begin(), atoms.end());
  std::vector<int> ends;
  for (const int a : atoms) {
    int count = 0;
    for (const int n : m.neighbors(a)) count += in.count(n) ? 1 : 0;
    if (count > 2) return {};
    if (count <= 1) ends.push_back(a);
  }
  if (ends.size() != 2) return {};
  std::vector<int> chain{std::min(ends[0], ends[1])};
  int previous = -1;
  while (chain.size() < atoms.size()) {
    const int current = chain.back();
    std::vector<int> next;
    for (const int n : m.neighbors(current))
      if (in.count(n) && n != previous) next.push_back(n);
    // Reached when the pieces are not connected: the walk runs out of neighbours before it has
    // covered the list.
    if (next.size() != 1) return {};
    previous = current;
    chain.push_back(next[0]);
  }
  return chain;
}

// Needs exactly two neighbours inside the set for each atom, so fused systems and chains are
// refused. The walk begins at the lowest index and turns to its lower neighbour: bonds 1-4, 4-2,
// 2-3 and 3-1 give {1, 3, 2, 4}.
std::vector<int> ring_cycle_order(const Molecule& m, const std::set<int>& atoms) {
  if (atoms.empty()) return {};
  std::map<int, std::vector<int>> inside;
  size_t entries = 0;
  for (const int a : atoms) {
    std::vector<int>& list = inside[a];
    for (const int n : m.neighbors(a))
      if (atoms.count(n)) list.push_back(n);
    std::sort(list.begin(), list.end());
    if (list.size() != 2) return {};
    entries += list.size();
  }
  if (entries / 2 != atoms.size()) return {};
  const int start = *atoms.begin();
  std::vector<int> walk{start};
  int previous = -1, current = start;
  while (true) {
    int next = -1;
    for (const int n : inside[current])
      if (n != previous) {
        next = n;
        break;
      }
    // Two separate rings also pass the neighbour test, but the walk then closes before it has
    // visited the whole set, and the size check refuses them.
    if (next == start) return walk.size() == atoms.size() ? walk : std::vector<int>{};
    if (next < 0 || std::find(walk.begin(), walk.end(), next) != walk.end()) return {};
    walk.push_back(next);
    previous = current;
    current = next;
  }
}

std::map<int, int> cation_oxide_pairs(const Molecule& m, const std::vector<int>& atoms, const std::set<int>& set,
                                      bool& ok) {
  ok = true;
  std::map<int, int> pairs;
  for (const int a : atoms) {
    const int charge = m.atom(a).charge;
    if (charge == 0) continue;
    // The list must hold the parent atoms without their oxides: an O- in it would itself fail this
    // test and reject the shape.
    if (charge != 1) {
      ok = false;
      return {};
    }
    std::vector<int> oxides;
    for (const int n : m.neighbors(a)) {
      const Molecule::Atom& o = m.atom(n);
      // An oxygen of degree 1 belongs to a single cation, so no two entries of the map share an
      // oxide.
      if (set.count(n) && o.symbol == "O" && o.charge == -1 && m.degree(n) == 1 && m.bond_order(a, n) == 1)
        oxides.push_back(n);
    }
    if (oxides.size() != 1) {
      ok = false;
      return {};
    }
    pairs[a] = oxides[0];
  }
  if (pairs.empty()) ok = false;
  return pairs;
}

}  // namespace quorvane::naming::oc
