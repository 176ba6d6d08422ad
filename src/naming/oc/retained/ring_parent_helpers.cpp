/*
 * Works on the molecule's neighbour lists to find paths and rings, order ring atoms and turn them
 * into locants. The central flow is the ring search: it joins pairs of an atom's neighbours by a
 * shortest path that avoids the atom, filters the closed rings, walks each from that atom in a
 * fixed direction and ranks them by a numbering key. The searches report failure by returning
 * false and leave their output argument as it was.
 */
#include "naming/oc/retained/ring_parent_helpers.h"

#include <algorithm>
#include <deque>
#include <map>
#include <tuple>

#include "naming/oc/base/vocabulary.h"
#include "naming/oc/retained/hw_side_rings.h"

namespace quorvane::naming {

// Takes the pairs in the order of c, so the first linked pair wins, not the closest. Marking a as
// visited up front forces the link to run round it, which means a true result puts a, e and f on a
// common cycle.
bool Molecule::find_linked_neighbour_pair(int a, const std::vector<int>& c, const std::set<int>& ex1,
                                          const std::set<int>& ex2, std::array<int, 2>& pair) const {
  for (size_t i = 0; i < c.size(); ++i)
    for (size_t j = i + 1; j < c.size(); ++j) {
      const int e = c[i], f = c[j];
      std::deque<int> queue{e};
      std::set<int> visited{a};
      while (!queue.empty()) {
        const int x = queue.front();
        queue.pop_front();
        if (x == f) {
          pair = {e, f};
          return true;
        }
        visited.insert(x);
        for (const int y : neighbors(x))
          if (!visited.count(y) && !ex1.count(y) && !ex2.count(y)) queue.push_back(y);
      }
    }
  return false;
}

}  // namespace quorvane::naming

namespace quorvane::naming::oc {

std::set<int> atoms_outside(const Molecule& m, const std::set<int>& atoms) {
  std::set<int> out;
  for (const int a : m.atom_indices)
    if (!atoms.count(a)) out.insert(a);
  return out;
}

// Gives one entry per ring atom however many substituents it carries, hence the break. With
// numbering {6, 5, 4} and a substituent on atom 6 the result is {1}; a ring atom missing from the
// numbering yields 0, which sorts first.
std::vector<int> SubstituentPositions::operator()(const std::vector<int>& numbering) const {
  std::map<int, int> position;
  for (size_t i = 0; i < numbering.size(); ++i) position[numbering[i]] = int(i) + 1;
  std::vector<int> out;
  for (const int r : ring)
    for (const int n : molecule.neighbors(r))
      if (allowed.count(n) && !ring_atoms.count(n)) {
        out.push_back(position.count(r) ? position[r] : 0);
        break;
      }
  std::sort(out.begin(), out.end());
  return out;
}

int ring_double_bond_count(const Molecule& m, const std::vector<int>& ring) {
  int n = 0;
  for (size_t i = 0; i < ring.size(); ++i) {
    // The modulo pairs the last atom with the first, so the closing bond counts too.
    const Molecule::Bond* b = m.bond_between(ring[i], ring[(i + 1) % ring.size()]);
    n += b && b->order == 2;
  }
  return n;
}

bool shortest_path_within(const Molecule& m, int source, int target, const std::set<int>& allowed, int forbidden,
                          int max_bonds, std::vector<int>& path) {
  std::deque<std::vector<int>> queue{{source}};
  std::set<int> visited{source};
  while (!queue.empty()) {
    std::vector<int> p = std::move(queue.front());
    queue.pop_front();
    // A path of n atoms has n - 1 bonds. The queue is in order of length, so the first path to
    // reach the target is a shortest one.
    if (int(p.size()) - 1 > max_bonds) continue;
    if (p.back() == target) {
      path = std::move(p);
      return true;
    }
    for (const int n : m.neighbors(p.back())) {
      if (n == forbidden || !allowed.count(n) || visited.count(n)) continue;
      visited.insert(n);
      std::vector<int> next = p;
      next.push_back(n);
      queue.push_back(std::move(next));
    }
  }
  return false;
}

// Going to the lower-numbered neighbour first makes the direction independent of the input order:
// in the ring 5-2-8-3, a walk from 5 gives 5, 2, 8, 3. The input comes back unchanged if the walk
// cannot close.
std::vector<int> walk_ring_from(const Molecule& m, const std::vector<int>& ring, int start) {
  const std::set<int> s(ring.begin(), ring.end());
  const auto lowest = [&](int atom, int except) {
    int best = -1;
    for (const int n : m.neighbors(atom))
      if (s.count(n) && n != except && (best < 0 || n < best)) best = n;
    return best;
  };
  const int second = lowest(start, -1);
  if (second < 0) return ring;
  std::vector<int> walk{start, second};
  std::set<int> walked{start, second};
  for (;;) {
    const int next = lowest(walk.back(), walk[walk.size() - 2]);
    if (next < 0) return ring;
    if (next == start) return walk;
    if (walked.count(next)) return ring;
    walk.push_back(next);
    walked.insert(next);
  }
}

bool smallest_ring_through(const Molecule& m, int atom, const std::set<int>& allowed, std::vector<int>& ring) {
  std::vector<int> neighbours;
  for (const int n : m.neighbors(atom))
    if (allowed.count(n)) neighbours.push_back(n);
  if (neighbours.size() < 2) return false;
  struct Kept {
    size_t count;
    HwNumberingKey key;
    std::vector<int> ring;
  };
  std::vector<Kept> kept;
  for (size_t i = 0; i < neighbours.size(); ++i)
    for (size_t j = i + 1; j < neighbours.size(); ++j) {
      std::vector<int> path;
      if (!shortest_path_within(m, neighbours[i], neighbours[j], allowed, atom, 9, path)) continue;
      std::vector<int> candidate{atom};
      candidate.insert(candidate.end(), path.begin(), path.end());
      // A path of 9 bonds has 10 atoms, and the centre atom makes 11, so this test sets the upper
      // limit of 10.
      if (candidate.size() < 3 || candidate.size() > 10) continue;
      const std::set<int> in(candidate.begin(), candidate.end());
      bool chordless = true;
      for (const int a : candidate) {
        int inside = 0;
        for (const int n : m.neighbors(a)) inside += in.count(n) > 0;
        // Exactly two neighbours inside for each atom rules out chords, which could make
        // walk_ring_from close early on a smaller cycle.
        chordless = chordless && inside == 2;
      }
      if (!chordless) continue;
      bool elements = true;
      for (const int a : candidate) {
        const std::string& s = m.atom(a).symbol;
        elements = elements && (s == "C" || element_entry(s).has_replacement_prefix);
      }
      if (!elements) continue;
      const std::vector<int> ordered = walk_ring_from(m, candidate, atom);
      kept.push_back({ordered.size(), hw_numbering_key(m, ordered), ordered});
    }
  if (kept.empty()) return false;
  size_t best = 0;
  for (size_t i = 1; i < kept.size(); ++i) {
    const Kept& a = kept[i];
    const Kept& b = kept[best];
    // Size decides first, then the numbering key; the atom list settles remaining ties.
    if (std::tie(a.count, a.key, a.ring) < std::tie(b.count, b.key, b.ring)) best = i;
  }
  ring = kept[best].ring;
  return true;
}

std::string replace_all_occurrences(std::string text, const std::string& pattern, const std::string& replacement) {
  // An empty pattern matches everywhere, so the loop would not end.
  if (pattern.empty()) return text;
  // Resuming after the inserted text keeps a replacement that contains the pattern from being
  // expanded again.
  for (size_t at = text.find(pattern); at != std::string::npos; at = text.find(pattern, at + replacement.size()))
    text.replace(at, pattern.size(), replacement);
  return text;
}

}  // namespace quorvane::naming::oc
