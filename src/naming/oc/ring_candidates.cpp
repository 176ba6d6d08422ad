/*
 * Finds the possible parents of a name: chains of acyclic carbon atoms and whole ring systems,
 * each with the atom orders along which it may be numbered. Chains come from a depth-first search
 * whose repeated and contained paths are dropped. Ring systems are gathered atom by atom over ring
 * bonds, then classed as monocycle, monospiro, bicyclic or polycyclic by comparing bonds with
 * atoms. A system that is not a monocycle first receives a provisional order, which
 * describe_ring_system replaces when it finds audited von Baeyer or spiro numberings.
 */
#include "naming/oc/ring_candidates.h"

#include <algorithm>
#include <deque>
#include <functional>
#include <map>
#include <stdexcept>

#include "naming/oc/polyspiro.h"
#include "naming/oc/ring_numberings.h"
#include "naming/oc/von_baeyer_search.h"

namespace quorvane::naming::oc {
namespace {

// Records a path only where it can grow no further, so shorter pieces are not reported on their
// own. Both path and visited are restored after each branch, and the caller must have put the
// start atom in both.
void extend_chain_paths(const Molecule& m, const std::set<int>& allowed, int a, std::vector<int>& path,
                        std::set<int>& visited, std::vector<std::vector<int>>& out) {
  std::vector<int> next;
  for (const int n : m.neighbors(a))
    if (allowed.count(n) && !visited.count(n)) next.push_back(n);
  if (next.empty()) {
    out.push_back(path);
    return;
  }
  for (const int n : next) {
    path.push_back(n);
    visited.insert(n);
    extend_chain_paths(m, allowed, n, path, visited, out);
    visited.erase(n);
    path.pop_back();
  }
}

// One cycle through every atom of the system (a peripheral walk of a fused
// system), starting at its lowest atom toward the lower neighbour; empty when the
// search finds none within its step budget.
std::vector<int> hamiltonian_walk(const Adjacency& adj) {
  const size_t n = adj.size();
  const int start = adj.begin()->first;
  std::vector<int> path{start};
  std::set<int> on_path{start};
  long steps = 0;
  std::function<bool()> extend = [&]() -> bool {
    // The step count is shared by all branches, so once it passes the limit every pending call
    // fails at once and the search unwinds.
    if (++steps > 20000) return false;
    const int last = path.back();
    // A path over all atoms counts only if its last atom is bonded to the start, which closes the
    // cycle.
    if (path.size() == n) return adj.at(last).count(start) > 0;
    for (const int x : adj.at(last)) {
      if (on_path.count(x)) continue;
      path.push_back(x);
      on_path.insert(x);
      if (extend()) return true;
      on_path.erase(x);
      path.pop_back();
    }
    return false;
  };
  return extend() ? path : std::vector<int>{};
}

}  // namespace

std::vector<std::vector<int>> chain_parent_paths(const Molecule& m, const std::set<int>& excluded) {
  const std::set<int> cyclic = m.cyclic_atoms(excluded);
  std::set<int> allowed;
  // Only acyclic carbon is allowed, so a heteroatom or a ring splits the skeleton into separate
  // chains.
  for (const int a : m.atom_indices)
    if (!excluded.count(a) && !cyclic.count(a) && m.atom(a).symbol == "C") allowed.insert(a);
  if (allowed.empty()) return {};
  std::vector<int> starts;
  for (const int a : allowed) {
    int inside = 0;
    for (const int n : m.neighbors(a)) inside += allowed.count(n) > 0;
    // Chain ends have one allowed neighbour and a lone carbon has none. Starting there is enough,
    // because a longest chain cannot begin in the middle of a branch.
    if (inside <= 1) starts.push_back(a);
  }
  if (starts.empty()) starts.assign(allowed.begin(), allowed.end());
  std::vector<std::vector<int>> raw;
  for (const int s : starts) {
    std::vector<int> path{s};
    std::set<int> visited{s};
    extend_chain_paths(m, allowed, s, path, visited, raw);
  }
  std::vector<std::vector<int>> out;
  std::vector<std::set<int>> seen;
  for (const std::vector<int>& p : raw) {
    const std::set<int> atoms(p.begin(), p.end());
    bool drop = false;
    for (size_t i = 0; i < out.size() && !drop; ++i) {
      // Each chain is found from both ends, and the atom set comparison drops the second reading.
      // For isobutane the three ends give six raw paths, of which three stay, each in the
      // direction found first.
      drop = std::includes(seen[i].begin(), seen[i].end(), atoms.begin(), atoms.end()) || out[i] == p ||
             std::equal(out[i].begin(), out[i].end(), p.rbegin(), p.rend());
    }
    if (drop) continue;
    out.push_back(p);
    seen.push_back(atoms);
  }
  return out;
}

namespace {

// A saturated or partly unsaturated ring system without aromatic atoms gets its
// von Baeyer or spiro descriptor and every numbering its descriptor audits; fused
// aromatic systems keep their fusion names.
void describe_ring_system(const Molecule& m, const Adjacency& adj, RingParentCandidate& c) {
  // A single aromatic atom leaves the candidate as it came, with its provisional walk and no
  // descriptor.
  for (const int a : c.atoms)
    if (m.atom(a).aromatic) return;
  EdgeSet bonds;
  for (const auto& [a, ns] : adj)
    for (const int b : ns)
      if (a < b) bonds.insert({a, b});
  std::vector<std::vector<int>> paths;
  std::string descriptor;
  const auto audited = [&](const std::string& kind, const std::vector<int>& numbers,
                           const std::vector<std::vector<int>>& candidates) {
    // A numbering is kept only if it covers the whole system and the audit confirms the descriptor
    // numbers against the actual ring bonds.
    for (const std::vector<int>& p : candidates)
      if (p.size() == c.atoms.size() && audit_descriptor(kind, numbers, p, bonds, &m).audited) paths.push_back(p);
  };
  if (c.bicyclic) {
    BicyclicNumbering b;
    if (!find_bicyclic_numberings(c.atoms, bonds, b)) return;
    audited("bicyclo", b.numbers, b.candidates);
    descriptor = bicyclo_descriptor_text(b.numbers);
    c.descriptor_numbers = {b.numbers[0], b.numbers[1], b.numbers[2]};
  } else if (c.monospiro) {
    MonospiroNumbering s;
    if (!find_monospiro_numberings(c.atoms, bonds, s)) return;
    audited("spiro", s.numbers, s.candidates);
    descriptor = spiro_descriptor_text(s.numbers);
    c.descriptor_numbers = {s.numbers[0], s.numbers[1], 0};
  } else if (c.polycyclic) {
    const std::vector<VonBaeyerCandidate> found = von_baeyer_polycycle_candidates(m, c.atoms, bonds);
    if (!found.empty()) {
      descriptor = found.front().text;
      // Only numberings that share the first candidate's text are kept, since the paths are stored
      // beside a single descriptor.
      for (const VonBaeyerCandidate& v : found)
        if (v.text == descriptor && v.audit.audited) paths.push_back(v.numbering);
    } else if (!get_polyspiro_descriptor_and_paths(m, c.atoms, bonds, descriptor, paths)) {
      return;
    }
  }
  paths = unique_paths(paths);
  // Nothing audited means the provisional walk and the empty descriptor must stand;
  // descriptor_numbered tells the two outcomes apart.
  if (paths.empty()) return;
  c.numbering_paths = std::move(paths);
  c.descriptor = descriptor;
  c.descriptor_numbered = true;
}

}  // namespace

std::vector<RingParentCandidate> ring_parent_candidates(const Molecule& m, const std::set<int>& excluded) {
  const std::set<int> cyclic = m.cyclic_atoms(excluded);
  std::vector<RingParentCandidate> out;
  std::set<int> seen;
  for (const int first : cyclic) {
    if (seen.count(first)) continue;
    // The atoms of one ring system: cyclic atoms joined by ring bonds (a bond
    // between two cyclic atoms that lies on a cycle of them).
    RingParentCandidate c;
    std::deque<int> queue{first};
    seen.insert(first);
    Adjacency adj;
    while (!queue.empty()) {
      const int a = queue.front();
      queue.pop_front();
      c.atoms.insert(a);
      adj[a];
      for (const int n : m.neighbors(a)) {
        if (!cyclic.count(n)) continue;
        // A bond between two cyclic atoms is a ring bond when the two stay joined
        // without it.
        std::set<int> reach{a};
        std::deque<int> q{a};
        bool joined = false;
        while (!q.empty() && !joined) {
          const int x = q.front();
          q.pop_front();
          for (const int y : m.neighbors(x)) {
            if (!cyclic.count(y) || (x == a && y == n) || reach.count(y)) continue;
            if (y == n) {
              joined = true;
              break;
            }
            reach.insert(y);
            q.push_back(y);
          }
        }
        if (!joined) continue;
        adj[a].insert(n);
        if (seen.insert(n).second) queue.push_back(n);
      }
    }
    size_t bonds = 0;
    for (const auto& [a, ns] : adj) bonds += ns.size();
    // Every ring bond was entered from both of its ends, so the sum is halved.
    bonds /= 2;
    const size_t n = c.atoms.size();
    // As many bonds as atoms means exactly one ring; each further ring adds one bond.
    if (bonds == n) {
      // The walk starts at the lowest atom and goes first to its lower neighbour.
      std::vector<int> path{*c.atoms.begin()};
      std::set<int> visited{path.front()};
      while (path.size() < n) {
        int next = -1;
        for (const int x : adj.at(path.back()))
          if (!visited.count(x)) {
            next = x;
            break;
          }
        if (next < 0) throw std::runtime_error("monocycle walk found no unvisited neighbour");
        path.push_back(next);
        visited.insert(next);
      }
      c.numbering_paths.push_back(std::move(path));
    } else {
      int quaternary = 0;
      for (const auto& [a, ns] : adj) quaternary += ns.size() >= 4;
      std::vector<int> walk = hamiltonian_walk(adj);
      // Two rings that meet in one atom give it four ring bonds. Spiro[4.4]nonane has 9 atoms, 10
      // bonds and one such atom; decalin has 10 atoms and 11 bonds but none.
      if (bonds == n + 1 && quaternary == 1) {
        c.monospiro = true;
      } else if (bonds == n + 1) {
        c.bicyclic = true;
        // A closed walk uses n of the n + 1 bonds, so the one left over must join the two
        // branching atoms directly. Norbornane has no such walk and is left to
        // describe_ring_system.
        if (!walk.empty()) {
          // A fused bicycle: the two rings share one bond (bridge of length 0).
          std::vector<int> fusion;
          for (const int a : walk)
            if (adj.at(a).size() == 3) fusion.push_back(a);
          if (fusion.size() == 2) {
            const auto at = [&](int a) { return int(std::find(walk.begin(), walk.end(), a) - walk.begin()); };
            const int d = std::abs(at(fusion[0]) - at(fusion[1]));
            // Counts the atoms strictly between the fusion atoms on either side. For the nine
            // atoms of indane with d = 4, x is 3 and y is 9 - 4 - 1 = 4, which gives {4, 3, 0}.
            const int x = d - 1, y = int(n) - d - 1;
            c.descriptor_numbers = {std::max(x, y), std::min(x, y), 0};
          }
        }
      } else {
        c.polycyclic = true;
      }
      // Without a closed walk the atoms are listed in ascending order, so numbering_paths is never
      // empty but neighbours in this list need not be bonded.
      if (walk.empty()) walk.assign(c.atoms.begin(), c.atoms.end());
      c.numbering_paths.push_back(std::move(walk));
      // Must come after the provisional walk is stored, because a successful description
      // overwrites numbering_paths.
      describe_ring_system(m, adj, c);
    }
    out.push_back(std::move(c));
  }
  return out;
}

}  // namespace quorvane::naming::oc
