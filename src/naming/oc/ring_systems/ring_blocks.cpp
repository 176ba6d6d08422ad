/*
 * Finds the cycles of a molecule, groups them into ring systems and builds the records that ring
 * parents are named from. Systems made of single rings are read straight from their biconnected
 * components; for others the cycles are enumerated under a step budget and those sharing a bond
 * are joined. Both routes then repeat spiro merging until a pass changes nothing. Results found
 * without a caller's budget are remembered per thread. The remaining functions turn a block, its
 * numbering paths or its audited candidates into parent records.
 */
#include "naming/oc/ring_systems/ring_blocks.h"

#include <algorithm>
#include <deque>
#include <map>
#include <stdexcept>
#include <string>
#include <tuple>
#include <unordered_map>

#include "naming/oc/base/oc_unported.h"
#include "naming/oc/ring_systems/ring_system_analysis.h"

namespace quorvane::naming::oc {
namespace {

// Depth-first walk that records each simple cycle through start. Path and visited must both hold
// start on entry and are restored on return. Over all start atoms a ring of n atoms is listed 2n
// times, once from each atom in each direction, so a three-membered ring gives six cycles. A null
// budget means no limit on the steps.
template <typename Neighbours>
void walk_cycles(int start, std::vector<int>& path, std::set<int>& visited,
                 const Neighbours& neighbours, std::vector<std::vector<int>>& cycles,
                 SearchBudget* budget) {
  if (budget) budget->take();
  for (const int b : neighbours(path.back())) {
    // Fewer than three atoms would make stepping back over the first bond a cycle. As start is in
    // visited, such a step then fails the second test too and is skipped.
    if (b == start && path.size() >= 3) {
      cycles.push_back(path);
    } else if (!visited.count(b)) {
      path.push_back(b);
      visited.insert(b);
      walk_cycles(start, path, visited, neighbours, cycles, budget);
      visited.erase(b);
      path.pop_back();
    }
  }
}

EdgeSet cycle_bonds(const std::vector<int>& cycle) {
  EdgeSet bonds;
  for (size_t i = 0; i < cycle.size(); ++i) {
    // The modulo adds the closing bond from last atom to first. Pairs are stored low-high so that
    // the same bond compares equal from either direction.
    const int a = cycle[i], b = cycle[(i + 1) % cycle.size()];
    bonds.emplace(std::min(a, b), std::max(a, b));
  }
  return bonds;
}

bool share_a_bond(const EdgeSet& x, const EdgeSet& y) {
  for (const auto& e : x)
    if (y.count(e)) return true;
  return false;
}

bool merge_spiro_blocks(const RingBlock& f, const RingBlock& b) {
  std::vector<int> shared;
  std::set_intersection(f.atoms.begin(), f.atoms.end(), b.atoms.begin(), b.atoms.end(),
                        std::back_inserter(shared));
  if (shared.empty()) return false;
  // Two plain rings meeting at one atom join at once. Other touching blocks join if their union
  // has at least two atoms with four ring bonds: a third ring on a spiro pair at a new atom
  // qualifies, a single ring on a fused pair with just one such atom does not.
  if (shared.size() == 1 && f.single_ring && b.single_ring) return true;
  std::set<int> atoms = f.atoms;
  atoms.insert(b.atoms.begin(), b.atoms.end());
  EdgeSet bonds = f.bonds;
  bonds.insert(b.bonds.begin(), b.bonds.end());
  return has_two_quaternary_ring_atoms(atoms, bonds);
}

// One pass of spiro merging; false when nothing merged.
bool spiro_merge_pass(std::vector<RingBlock>& blocks) {
  std::deque<RingBlock> queue(blocks.begin(), blocks.end());
  std::vector<RingBlock> out;
  bool merged_any = false;
  while (!queue.empty()) {
    // A copy, because pop_front destroys the element while f is still needed.
    const RingBlock f = queue.front();
    queue.pop_front();
    bool merged = false;
    for (RingBlock& b : queue) {
      if (!merge_spiro_blocks(f, b)) continue;
      // The later block absorbs f and stays in the queue, so it can itself be merged further on.
      b.atoms.insert(f.atoms.begin(), f.atoms.end());
      b.bonds.insert(f.bonds.begin(), f.bonds.end());
      // From here on the merged block is judged by its count of four-bonded atoms, not as a plain
      // ring.
      b.single_ring = false;
      merged = merged_any = true;
      break;
    }
    // f was compared with the later blocks as they were; one of them may still grow, which is why
    // callers repeat the pass. A pass that merges lowers the number of blocks, so the repetition
    // ends.
    if (!merged) out.push_back(f);
  }
  blocks = std::move(out);
  return merged_any;
}

// The biconnected components of the cyclic atoms, as edge lists (Tarjan's edge
// stack, walked without recursion so that a ring of thousands of atoms is fine).
std::vector<std::vector<std::pair<int, int>>> biconnected_components(const Molecule& m, const std::set<int>& atoms) {
  std::map<int, int> order, low;
  std::vector<std::vector<std::pair<int, int>>> out;
  std::vector<std::pair<int, int>> edges;
  int counter = 0;
  for (const int root : atoms) {
    if (order.count(root)) continue;
    // Frames: (atom, parent, index of the next neighbour to try).
    std::vector<std::tuple<int, int, size_t>> stack{{root, -1, 0}};
    order[root] = low[root] = counter++;
    while (!stack.empty()) {
      // These names refer into the stack's top frame. The emplace_back below may move the frames,
      // so none of them may be used after it within the same turn, and the pop further down needs
      // copies first.
      auto& [v, parent, next] = stack.back();
      const std::vector<int>& nbrs = m.neighbors(v);
      if (next < nbrs.size()) {
        const int w = nbrs[next++];
        if (!atoms.count(w) || w == parent) continue;
        if (!order.count(w)) {
          edges.emplace_back(v, w);
          order[w] = low[w] = counter++;
          stack.emplace_back(w, v, 0);
        } else if (order[w] < order[v]) {
          // A closing bond is recorded from its later atom alone, so a component holds each bond
          // once and its size can be compared with its atom count.
          edges.emplace_back(v, w);
          low[v] = std::min(low[v], order[w]);
        }
        continue;
      }
      const int done = v, up = parent;
      stack.pop_back();
      // A root has no parent, hence no bond to close a component over.
      if (up < 0) continue;
      low[up] = std::min(low[up], low[done]);
      // Nothing under done reaches above up, so the bonds stacked since (up, done) are one
      // component.
      if (low[done] >= order[up]) {
        std::vector<std::pair<int, int>> component;
        while (!edges.empty()) {
          const std::pair<int, int> e = edges.back();
          edges.pop_back();
          component.push_back(e);
          if (e == std::pair<int, int>{up, done}) break;
        }
        out.push_back(std::move(component));
      }
    }
  }
  return out;
}

// When every ring system of the cyclic part is a single ring (alone or joined to
// others at spiro atoms), its cycles and blocks come straight from the rings, in
// the order the cycle walk would list them: from each atom in ascending order,
// for each ring neighbour in neighbour order, the ring of that bond walked from
// it; the blocks in the order their last cycle comes. False for fused and bridged
// systems, which the walk enumerates.
bool single_ring_blocks(const Molecule& m, const std::set<int>& cyclic, std::vector<std::vector<int>>& cycles,
                        std::vector<RingBlock>& blocks) {
  std::vector<std::vector<int>> rings;  // each ring's atoms in walk order
  std::map<std::pair<int, int>, int> ring_of_bond;
  for (const std::vector<std::pair<int, int>>& component : biconnected_components(m, cyclic)) {
    if (component.size() < 3) continue;  // a bridge between rings
    std::map<int, std::vector<int>> adjacent;
    for (const auto& [a, b] : component) {
      adjacent[a].push_back(b);
      adjacent[b].push_back(a);
    }
    // A single ring has as many atoms as bonds, each atom with two of them. This refusal and the
    // next come before cycles or blocks are written.
    if (adjacent.size() != component.size()) return false;
    for (const auto& [a, list] : adjacent)
      if (list.size() != 2) return false;
    std::vector<int> ring{adjacent.begin()->first};
    // With prev at -1 the first step takes the first listed neighbour; after that the walk leaves
    // by the atom it did not come from.
    for (int prev = -1, at = ring.front();;) {
      const std::vector<int>& two = adjacent.at(at);
      const int next = two[0] != prev ? two[0] : two[1];
      if (next == ring.front()) break;
      ring.push_back(next);
      prev = at;
      at = next;
    }
    for (const auto& [a, b] : component) ring_of_bond[{std::min(a, b), std::max(a, b)}] = int(rings.size());
    rings.push_back(std::move(ring));
  }
  std::vector<size_t> last(rings.size(), 0);
  for (const int a : cyclic)
    for (const int b : m.neighbors(a)) {
      const auto it = ring_of_bond.find({std::min(a, b), std::max(a, b)});
      if (!cyclic.count(b) || it == ring_of_bond.end()) continue;
      // The ring from a through b: a, b, then on round the ring away from a.
      const std::vector<int>& ring = rings[size_t(it->second)];
      const size_t n = ring.size();
      const size_t ia = size_t(std::find(ring.begin(), ring.end(), a) - ring.begin());
      const bool forward = ring[(ia + 1) % n] == b;
      std::vector<int> cycle;
      // Adding n keeps the backward index from wrapping below zero. Ring {1, 2, 3, 4} from 1
      // through 4 comes out as 1, 4, 3, 2.
      for (size_t k = 0; k < n; ++k) cycle.push_back(ring[forward ? (ia + k) % n : (ia + n - k) % n]);
      // Overwritten at each visit, so it ends as the index of the ring's last cycle. No two rings
      // share an index, so the sort below has no ties to settle.
      last[size_t(it->second)] = cycles.size();
      cycles.push_back(std::move(cycle));
    }
  std::vector<size_t> by_last(rings.size());
  for (size_t r = 0; r < rings.size(); ++r) by_last[r] = r;
  std::sort(by_last.begin(), by_last.end(), [&](size_t x, size_t y) { return last[x] < last[y]; });
  for (const size_t r : by_last) {
    RingBlock block;
    block.atoms.insert(rings[r].begin(), rings[r].end());
    block.bonds = cycle_bonds(rings[r]);
    block.single_ring = true;
    blocks.push_back(std::move(block));
  }
  return true;
}

}  // namespace

void enumerate_cycles(const Molecule& molecule, int start, const std::set<int>& allowed,
                      std::vector<std::vector<int>>& cycles, SearchBudget* budget) {
  std::vector<int> path{start};
  std::set<int> visited{start};
  // Keeps the molecule's own neighbour order, where the adjacency form below goes by ascending
  // atom; the two can list the same cycles in a different order.
  const auto neighbours = [&](int a) {
    std::vector<int> out;
    for (const int b : molecule.neighbors(a))
      if (allowed.count(b)) out.push_back(b);
    return out;
  };
  walk_cycles(start, path, visited, neighbours, cycles, budget);
}

void enumerate_cycles_in_adjacency(const Adjacency& adjacency, int start,
                                   std::vector<std::vector<int>>& cycles, SearchBudget* budget) {
  std::vector<int> path{start};
  std::set<int> visited{start};
  // The written-out reference return type avoids copying the neighbour set at each step of the
  // walk.
  const auto neighbours = [&](int a) -> const std::set<int>& { return adjacency.at(a); };
  walk_cycles(start, path, visited, neighbours, cycles, budget);
}

bool has_two_quaternary_ring_atoms(const std::set<int>& atoms, const EdgeSet& bonds) {
  std::map<int, int> counts;
  // Starts every atom at zero, so the lookups below throw if a bond names an atom outside the set.
  for (const int a : atoms) counts[a] = 0;
  for (const auto& [a, b] : bonds) {
    ++counts.at(a);
    ++counts.at(b);
  }
  int quaternary = 0;
  // Four or more ring bonds mark such an atom, for example the one shared by two spiro rings.
  for (const auto& [atom, count] : counts) quaternary += count >= 4 ? 1 : 0;
  return quaternary > 1;
}

namespace {

std::pair<std::vector<std::vector<int>>, std::vector<RingBlock>> blocks_of_cyclic_atoms(const Molecule& molecule,
                                                                                       const std::set<int>& cyclic,
                                                                                       SearchBudget* budget) {
  std::vector<std::vector<int>> cycles;
  std::vector<RingBlock> single;
  if (single_ring_blocks(molecule, cyclic, cycles, single)) {
    while (spiro_merge_pass(single)) {
    }
    return {cycles, single};
  }
  cycles.clear();
  // Used when the caller gave no budget; either way one budget covers the walks from all the
  // atoms.
  SearchBudget own{kRingSystemStepBudget};
  try {
    for (const int a : cyclic)
      enumerate_cycles(molecule, a, cyclic, cycles, budget ? budget : &own);
  } catch (const SearchLimitExceeded&) {
    throw OcUnported("ring system has too many cycles to enumerate within the step budget");
  }
  if (cycles.empty()) return {};
  // Cycles that share a bond belong to one ring system.
  std::vector<EdgeSet> groups;
  // Each cycle absorbs all the groups it shares a bond with, so the groups never have a bond in
  // common, and a cycle touching two earlier groups makes them one. The joined group goes to the
  // end, which orders the groups by their last cycle.
  for (const std::vector<int>& cycle : cycles) {
    EdgeSet joined = cycle_bonds(cycle);
    std::vector<EdgeSet> kept;
    for (EdgeSet& g : groups) {
      if (share_a_bond(g, joined)) {
        joined.insert(g.begin(), g.end());
      } else {
        kept.push_back(std::move(g));
      }
    }
    kept.push_back(std::move(joined));
    groups = std::move(kept);
  }
  std::vector<RingBlock> blocks;
  for (const EdgeSet& g : groups) {
    RingBlock block;
    block.bonds = g;
    for (const auto& [a, b] : g) {
      block.atoms.insert(a);
      block.atoms.insert(b);
    }
    // A connected group with as many bonds as atoms is one ring; two fused six-membered rings have
    // 10 atoms and 11 bonds.
    block.single_ring = block.atoms.size() == block.bonds.size();
    blocks.push_back(std::move(block));
  }
  while (spiro_merge_pass(blocks)) {
  }
  return {cycles, blocks};
}

}  // namespace

std::pair<std::vector<std::vector<int>>, std::vector<RingBlock>> ring_blocks(
    const Molecule& molecule, const std::set<int>& excluded, SearchBudget* budget) {
  const std::set<int> cyclic = molecule.cyclic_atoms(excluded);
  // A caller's budget has to be charged for the real walk, so the remembered results are bypassed.
  if (budget) return blocks_of_cyclic_atoms(molecule, cyclic, budget);
  // The walks see only the ring atoms and their ring neighbours, in the order the
  // molecule lists them: the same ring system met again in the molecules that the
  // branches of a large structure are named from (the acids of its amides) gives
  // the same blocks.
  std::string key;
  // The key spells out atom numbers and neighbour order: a three-membered ring of 1, 2 and 3 can
  // give "1:2,3,;2:1,3,;3:1,2,;". The same shape under other atom numbers is a different key, as
  // the stored cycles and blocks hold atom numbers.
  for (const int a : cyclic) {
    key += std::to_string(a) + ":";
    for (const int n : molecule.neighbors(a))
      if (cyclic.count(n)) key += std::to_string(n) + ",";
    key += ";";
  }
  using Blocks = std::pair<std::vector<std::vector<int>>, std::vector<RingBlock>>;
  // One table per thread, so no lock is needed. Results are returned by value and stay valid when
  // the table is emptied at 1024 entries.
  thread_local std::unordered_map<std::string, Blocks> seen;
  if (const auto it = seen.find(key); it != seen.end()) return it->second;
  if (seen.size() >= 1024) seen.clear();
  return seen.emplace(std::move(key), blocks_of_cyclic_atoms(molecule, cyclic, nullptr)).first->second;
}

// Builds the single path by walking from the smallest atom to the first unvisited neighbour each
// time. Neighbours are not checked against the block, so the adjacency must not lead out of it. An
// empty block gives an empty path.
RingParentCandidate monocycle_candidate(const RingBlock& block, const Adjacency& adjacency) {
  std::vector<int> walk;
  std::set<int> visited;
  if (!block.atoms.empty()) {
    walk.push_back(*block.atoms.begin());
    visited.insert(walk.back());
  }
  while (walk.size() < block.atoms.size()) {
    int next = -1;
    for (const int n : adjacency.at(walk.back()))
      if (!visited.count(n)) {
        next = n;
        break;
      }
    // The walk reached a dead end before it had as many atoms as the block.
    if (next < 0) throw std::runtime_error("monocycle walk found no unvisited neighbour");
    walk.push_back(next);
    visited.insert(next);
  }
  RingParentCandidate c;
  c.atoms = block.atoms;
  c.numbering_paths = {walk};
  c.ring_parent = make_ring_parent("monocycle", block.atoms, "", false, {walk}, {});
  c.has_ring_parent = true;
  return c;
}

RingParent make_ring_parent(const std::string& kind, const std::set<int>& atoms,
                            const std::string& descriptor, bool von_baeyer,
                            const std::vector<std::vector<int>>& numbering_paths,
                            const std::vector<int>& descriptor_numbers) {
  int rings = 0;
  // Von Baeyer descriptors of three or more rings are refused here and have to go through
  // make_audited_ring_parent, which takes the candidates themselves.
  if (von_baeyer && descriptor_ring_count(descriptor, rings) && rings > 2)
    throw std::invalid_argument("von Baeyer RingParent requires audited numbering candidates");
  RingParent p;
  p.kind = kind;
  p.atoms = atoms;
  p.descriptor = descriptor;
  p.von_baeyer = von_baeyer;
  p.descriptor_numbers = descriptor_numbers;
  p.numbering_paths = numbering_paths;
  return p;
}

RingParent make_audited_ring_parent(const std::string& kind, const std::set<int>& atoms,
                                    const std::string& descriptor, bool von_baeyer,
                                    const std::vector<int>& descriptor_numbers,
                                    const std::vector<NumberingCandidate>& candidates,
                                    const std::optional<std::vector<int>>& preferred) {
  RingParent p;
  p.kind = kind;
  p.atoms = atoms;
  p.descriptor = descriptor;
  p.von_baeyer = von_baeyer;
  p.descriptor_numbers = descriptor_numbers;
  for (const NumberingCandidate& c : candidates) p.numbering_paths.push_back(c.numbering);
  p.numbering_candidates = candidates;
  // The preferred numbering is selected if a candidate has it. Otherwise the first candidate is
  // taken without complaint, and with no candidates nothing is selected.
  if (preferred)
    for (const NumberingCandidate& c : candidates)
      if (c.numbering == *preferred) {
        p.selected = c;
        p.has_selected = true;
        break;
      }
  if (!p.has_selected && !candidates.empty()) {
    p.selected = candidates.front();
    p.has_selected = true;
  }
  return p;
}

// The first candidate with a given numbering stays and the order is kept, which matters because
// make_audited_ring_parent falls back on the front one.
std::vector<NumberingCandidate> unique_numbering_candidates(
    const std::vector<NumberingCandidate>& candidates) {
  std::vector<NumberingCandidate> out;
  std::set<std::vector<int>> seen;
  for (const NumberingCandidate& c : candidates)
    if (seen.insert(c.numbering).second) out.push_back(c);
  return out;
}

}  // namespace quorvane::naming::oc
