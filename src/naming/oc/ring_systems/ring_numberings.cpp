/*
 * Recognises bicyclic, monospiro and linear dispiro ring systems by taking out their special atoms
 * and examining the connected pieces that remain. Ring degrees pick those atoms, three for
 * bridgeheads and above three for spiro atoms, unless the caller passes its own list. The pieces
 * are checked for count and contacts, ordered by size and, for the first two shapes, walked into
 * atom paths whose order is the numbering. Each finder writes its output record only when it
 * returns true, so a failed attempt leaves the caller's record as it was.
 */
#include "naming/oc/ring_systems/ring_numberings.h"

#include <algorithm>
#include <deque>
#include <stdexcept>

namespace quorvane::naming::oc {
namespace {

// Edge pairs must hold the lower atom first: the ends are put in that order before the lookup, and
// a pair stored the other way round would not be found.
bool bonded(const EdgeSet& edges, int a, int b) { return edges.count(a < b ? std::make_pair(a, b) : std::make_pair(b, a)) > 0; }

Path reversed(Path p) {
  std::reverse(p.begin(), p.end());
  return p;
}

Path joined(std::initializer_list<Path> parts) {
  Path out;
  for (const Path& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}

// Equal sizes together with equal sets rule out repeats: the path 1, 2, 2 has the same set as {1,
// 2} but fails on size.
bool covers_exactly(const Path& path, const std::set<int>& atoms) {
  return path.size() == atoms.size() && std::set<int>(path.begin(), path.end()) == atoms;
}

// Ties in size are settled by comparing the atoms, ascending in both directions, so the order does
// not depend on how the sets arrived.
void sort_by_size(std::vector<std::set<int>>& sets, bool descending) {
  std::stable_sort(sets.begin(), sets.end(), [descending](const std::set<int>& a, const std::set<int>& b) {
    if (a.size() != b.size()) return descending ? a.size() > b.size() : a.size() < b.size();
    return a < b;
  });
}

std::set<int> without(const std::set<int>& atoms, const std::vector<int>& drop) {
  std::set<int> rest = atoms;
  for (const int a : drop) rest.erase(a);
  return rest;
}

std::map<int, int> degrees_or_computed(const std::set<int>& atoms, const EdgeSet& edges, const std::map<int, int>* d) {
  return d ? *d : ring_degrees(atoms, edges);
}

}  // namespace

std::map<int, int> ring_degrees(const std::set<int>& atoms, const EdgeSet& edges) {
  std::map<int, int> degrees;
  for (const int a : atoms) degrees[a] = 0;
  for (const auto& [a, b] : edges) {
    // The map already holds each atom of the set, so a missing key means an edge leaves the
    // system. Without this check the increments would quietly add the outside atom to the result.
    if (!degrees.count(a) || !degrees.count(b)) throw std::out_of_range("invalid map<K, T> key");
    ++degrees[a];
    ++degrees[b];
  }
  return degrees;
}

std::vector<int> atoms_of_degree_three(const std::map<int, int>& degrees) {
  std::vector<int> out;
  for (const auto& [a, d] : degrees)
    if (d == 3) out.push_back(a);
  return out;
}

std::vector<int> atoms_of_degree_above_three(const std::map<int, int>& degrees) {
  std::vector<int> out;
  for (const auto& [a, d] : degrees)
    if (d > 3) out.push_back(a);
  return out;
}

std::set<int> bond_neighbours(int atom, const EdgeSet& edges) {
  std::set<int> out;
  for (const auto& [a, b] : edges) {
    if (a == atom) out.insert(b);
    if (b == atom) out.insert(a);
  }
  return out;
}

std::vector<std::set<int>> connected_components(const std::set<int>& atoms, const EdgeSet& edges) {
  // Edges with an end outside the set are skipped, which lets the finders cut a system apart by
  // passing its atoms without the bridgeheads or spiro atoms. An atom left with no edge forms a
  // component of its own.
  std::map<int, std::vector<int>> adjacency;
  for (const auto& [a, b] : edges)
    if (atoms.count(a) && atoms.count(b)) {
      adjacency[a].push_back(b);
      adjacency[b].push_back(a);
    }
  std::vector<std::set<int>> out;
  std::set<int> reached;
  // Starts are taken in ascending order, so components come out ordered by their lowest atom.
  for (const int start : atoms) {
    if (reached.count(start)) continue;
    std::set<int> component{start};
    std::deque<int> queue{start};
    reached.insert(start);
    while (!queue.empty()) {
      const int a = queue.front();
      queue.pop_front();
      for (const int b : adjacency[a])
        if (reached.insert(b).second) {
          component.insert(b);
          queue.push_back(b);
        }
    }
    out.push_back(std::move(component));
  }
  return out;
}

// Breadth-first search over whole paths, trying neighbours in ascending order so that ties between
// equally short paths are settled predictably. An unreachable goal gives a path of the start
// alone, never an empty one. The start itself is not checked against the allowed set.
Path shortest_edge_path(int start, int goal, const std::set<int>& allowed, const EdgeSet& edges) {
  std::deque<Path> queue{{start}};
  std::set<int> visited{start};
  while (!queue.empty()) {
    Path path = std::move(queue.front());
    queue.pop_front();
    if (path.back() == goal) return path;
    for (const int n : bond_neighbours(path.back(), edges)) {
      if (!allowed.count(n) || !visited.insert(n).second) continue;
      Path next = path;
      next.push_back(n);
      queue.push_back(std::move(next));
    }
  }
  return {start};
}

// Walks a ring that has been opened by removing its anchor: the ends are the two lowest atoms
// still bonded to an anchor. With fewer than two such atoms the result is the plain ascending atom
// list, which need not follow bonds.
Path terminal_path(const std::set<int>& part, const std::set<int>& anchors, const EdgeSet& edges) {
  std::vector<int> terminals;
  for (const int a : part) {
    const std::set<int> n = bond_neighbours(a, edges);
    if (std::any_of(n.begin(), n.end(), [&](int x) { return anchors.count(x) > 0; })) terminals.push_back(a);
  }
  if (terminals.size() >= 2) return shortest_edge_path(terminals[0], terminals[1], part, edges);
  return Path(part.begin(), part.end());
}

// Orders a bridge so that it runs from the first bridgehead's side to the second's. A one-atom
// bridge is both start and end and gives a path of one atom; an empty bridge gives an empty path.
Path bridge_path(const std::set<int>& bridge, int first, int second, const EdgeSet& edges) {
  if (bridge.empty()) return {};
  std::vector<int> starts, ends;
  for (const int a : bridge) {
    if (bonded(edges, a, first)) starts.push_back(a);
    if (bonded(edges, a, second)) ends.push_back(a);
  }
  if (!starts.empty() && !ends.empty()) return shortest_edge_path(starts[0], ends[0], bridge, edges);
  return Path(bridge.begin(), bridge.end());
}

std::vector<std::vector<Path>> distinct_permutations(const std::vector<Path>& paths) {
  // One empty permutation, not none: the loop below needs a tail to put the last path in front of.
  // For paths A, A, B the result is three orders instead of six, as repeats are dropped.
  if (paths.empty()) return {{}};
  std::vector<std::vector<Path>> out;
  for (size_t i = 0; i < paths.size(); ++i) {
    std::vector<Path> rest = paths;
    rest.erase(rest.begin() + long(i));
    for (std::vector<Path>& tail : distinct_permutations(rest)) {
      tail.insert(tail.begin(), paths[i]);
      if (std::find(out.begin(), out.end(), tail) == out.end()) out.push_back(std::move(tail));
    }
  }
  return out;
}

std::vector<Path> unique_paths(const std::vector<Path>& paths) {
  std::vector<Path> out;
  for (const Path& p : paths)
    if (std::find(out.begin(), out.end(), p) == out.end()) out.push_back(p);
  return out;
}

bool find_bicyclic_numberings(const std::set<int>& atoms, const EdgeSet& edges, BicyclicNumbering& out,
                              const std::map<int, int>* degrees, const std::vector<int>* branch_atoms) {
  const std::vector<int> branches =
      branch_atoms ? *branch_atoms : atoms_of_degree_three(degrees_or_computed(atoms, edges, degrees));
  if (branches.size() != 2) return false;
  const int g = branches[0], h = branches[1];
  // With both bridgeheads removed, each bridge that has atoms becomes one component. A bond
  // straight between the bridgeheads leaves no component and is counted separately below.
  std::vector<std::set<int>> bridges = connected_components(without(atoms, {g, h}), edges);
  for (const std::set<int>& c : bridges) {
    bool to_g = false, to_h = false;
    for (const int a : c) {
      to_g = to_g || bonded(edges, a, g);
      to_h = to_h || bonded(edges, a, h);
    }
    // A piece that touches just one bridgehead is a ring or chain hanging from it, not a bridge,
    // so the whole system is rejected.
    if (!to_g || !to_h) return false;
  }
  const bool direct = bonded(edges, g, h);
  // Bicyclo[2.2.1] has pieces of 2, 2 and 1 atoms; bicyclo[4.4.0] has two pieces of 4 and the
  // direct bond as its third, zero-length bridge.
  if (bridges.size() + (direct ? 1 : 0) != 3) return false;
  sort_by_size(bridges, true);
  std::vector<int> lengths;
  for (const std::set<int>& b : bridges) lengths.push_back(int(b.size()));
  if (direct) lengths.push_back(0);
  std::sort(lengths.rbegin(), lengths.rend());
  std::vector<Path> from_g;
  for (const std::set<int>& b : bridges) from_g.push_back(bridge_path(b, g, h, edges));
  if (direct) from_g.emplace_back();
  std::vector<Path> candidates;
  // Either bridgehead may be locant 1. The stored paths run from g to h, so they are reversed when
  // h comes first.
  for (const auto& [one, two] : {std::make_pair(g, h), std::make_pair(h, g)}) {
    std::vector<Path> oriented = from_g;
    if (one == h)
      for (Path& p : oriented) std::reverse(p.begin(), p.end());
    for (const std::vector<Path>& r : distinct_permutations(oriented)) {
      // Bridges must keep descending length, so only those of equal length can trade places.
      if (int(r[0].size()) != lengths[0] || int(r[1].size()) != lengths[1] || int(r[2].size()) != lengths[2]) continue;
      // Goes out along the longest bridge, back along the second, then numbers the third from the
      // first bridgehead's side. For [2.2.1] this puts the bridgeheads at 1 and 4, the second
      // bridge at 5 and 6, and the last atom at 7.
      Path path = joined({{one}, r[0], {two}, reversed(r[1]), r[2]});
      // A shortest path through a bridge can miss atoms if the bridge is itself branched or
      // cyclic; such a numbering is dropped here.
      if (covers_exactly(path, atoms)) candidates.push_back(std::move(path));
    }
  }
  candidates = unique_paths(candidates);
  if (lengths[0] + lengths[1] + lengths[2] + 2 != int(atoms.size()) || candidates.empty()) return false;
  out = BicyclicNumbering{lengths, {g, h}, std::move(bridges), std::move(candidates)};
  return true;
}

bool find_monospiro_numberings(const std::set<int>& atoms, const EdgeSet& edges, MonospiroNumbering& out,
                               const std::map<int, int>* degrees, const std::vector<int>* spiro_atoms) {
  const std::vector<int> spiro =
      spiro_atoms ? *spiro_atoms : atoms_of_degree_above_three(degrees_or_computed(atoms, edges, degrees));
  if (spiro.size() != 1) return false;
  const int s = spiro[0];
  std::vector<std::set<int>> parts = connected_components(without(atoms, {s}), edges);
  if (parts.size() != 2) return false;
  // Exactly two atoms of each piece must bond to the spiro atom, so that each piece closes one
  // ring through it.
  for (const std::set<int>& p : parts)
    if (std::count_if(p.begin(), p.end(), [&](int a) { return bonded(edges, a, s); }) != 2) return false;
  // The smaller ring is numbered first; with equal sizes either may lead, so both orders are
  // tried.
  sort_by_size(parts, false);
  std::vector<std::pair<std::set<int>, std::set<int>>> orders{{parts[0], parts[1]}};
  if (parts[0].size() == parts[1].size()) orders.emplace_back(parts[1], parts[0]);
  std::vector<Path> candidates;
  for (const auto& [a, b] : orders) {
    const Path pa = terminal_path(a, {s}, edges), pb = terminal_path(b, {s}, edges);
    // Each ring can be walked in two directions, giving four numberings, or eight when the rings
    // are equal in size. In spiro[4.5] the four atoms of the smaller ring come first and the spiro
    // atom takes locant 5.
    for (const Path& x : {pa, reversed(pa)})
      for (const Path& y : {pb, reversed(pb)}) candidates.push_back(joined({x, {s}, y}));
  }
  candidates = unique_paths(candidates);
  const std::vector<int> numbers{int(parts[0].size()), int(parts[1].size())};
  if (numbers[0] + numbers[1] + 1 != int(atoms.size())) return false;
  out = MonospiroNumbering{numbers, s, std::move(parts), std::move(candidates)};
  return true;
}

bool recognize_linear_dispiro(const std::set<int>& atoms, const EdgeSet& edges, LinearDispiroLayout& out,
                              const std::map<int, int>* degrees, const std::vector<int>* spiro_atoms) {
  const std::map<int, int> d = degrees_or_computed(atoms, edges, degrees);
  const std::vector<int> spiro = spiro_atoms ? *spiro_atoms : atoms_of_degree_above_three(d);
  if (spiro.size() != 2) return false;
  const int s1 = spiro[0], s2 = spiro[1];
  // Branching anywhere but at the two spiro atoms means a fused or bridged part, which this layout
  // cannot describe.
  for (const auto& [a, degree] : d)
    if (a != s1 && a != s2 && degree > 2) return false;
  std::vector<std::set<int>> terminals, centrals;
  std::vector<int> terminal_spiro;
  for (const std::set<int>& c : connected_components(without(atoms, {s1, s2}), edges)) {
    std::set<int> contacts;
    for (const int a : c)
      for (const int s : {s1, s2})
        if (bonded(edges, a, s)) contacts.insert(s);
    // A piece touching one spiro atom is an end ring; a piece touching both is one side of the
    // middle ring. A piece touching neither goes in no list, and the atom sum below then fails.
    if (contacts.size() == 1) {
      terminals.push_back(c);
      terminal_spiro.push_back(*contacts.begin());
    } else if (contacts == std::set<int>{s1, s2}) {
      centrals.push_back(c);
    }
  }
  const bool direct = bonded(edges, s1, s2);
  // The middle ring needs two sides, one of which may be the direct bond. This check must precede
  // the indexing of the centrals below.
  if (terminals.size() != 2 || centrals.size() + (direct ? 1 : 0) != 2) return false;
  std::vector<size_t> order{0, 1};
  std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
    if (terminals[a].size() != terminals[b].size()) return terminals[a].size() > terminals[b].size();
    return terminals[a] < terminals[b];
  });
  if (terminal_spiro[0] == terminal_spiro[1]) return false;
  // End rings are listed larger first while the spiro atoms keep their given order, so equal
  // positions in the two lists need not belong together.
  const std::vector<std::set<int>> rings{terminals[order[0]], terminals[order[1]]};
  // The numbers alternate end ring, middle side, end ring, middle side. A direct bond supplies the
  // zero in second place and leaves the only central piece for the fourth.
  const std::vector<int> numbers{int(rings[0].size()), direct ? 0 : int(centrals[0].size()), int(rings[1].size()),
                                 direct ? int(centrals[0].size()) : int(centrals[1].size())};
  if (numbers[0] + numbers[1] + numbers[2] + numbers[3] + 2 != int(atoms.size())) return false;
  out = LinearDispiroLayout{numbers, {s1, s2}, rings, std::move(centrals), direct};
  return true;
}

}  // namespace quorvane::naming::oc
