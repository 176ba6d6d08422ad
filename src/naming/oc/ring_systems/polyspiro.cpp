/*
 * Recognises systems of simple rings joined in a tree at spiro atoms and numbers them. A
 * depth-first search splits the atoms into blocks, which must each be a plain cycle. Each ring
 * with a single spiro atom is then tried as the start, with every choice of direction round the
 * other rings, and each walk gives a path and its descriptor entries. The numberings are compared
 * by spiro locants, heteroatom locants and text, and the tied best ones are kept if their entries
 * read back to the given bonds.
 */
#include "naming/oc/ring_systems/polyspiro.h"

#include <algorithm>
#include <functional>
#include <map>

#include "naming/oc/base/vocabulary.h"
#include "naming/oc/ring_systems/ring_numberings.h"
#include "naming/oc/ring_systems/von_baeyer_search.h"

namespace quorvane::naming::oc {
namespace {

using Ring = std::vector<int>;

// One trial numbering: path[k] is the atom at locant k + 1, and the entries are the numbers
// between the brackets. The fields from spiro_locants down are compared in the order they stand
// in.
struct PolyspiroNumbering {
  std::vector<int> path;
  std::vector<SpiroEntry> entries;
  std::vector<int> spiro_locants;
  std::vector<int> hetero_locants;
  std::vector<int> hetero_locants_by_element;
  std::string descriptor;
};

// Tarjan's search for biconnected blocks: entry is the order of first visit, low the earliest
// visit reachable from the atom's subtree by a closing bond. Adjacency is held by reference and
// must outlive the search, and visit recurses as deep as the longest chain of newly found atoms.
struct BlockSearch {
  const Adjacency& adjacency;
  std::map<int, int> entry, low;
  int counter = 0;
  std::vector<std::pair<int, int>> stack;
  std::vector<std::set<int>> blocks;
  std::vector<int> edge_counts;

  void visit(int u, int parent) {
    entry[u] = low[u] = ++counter;
    for (const int v : adjacency.at(u)) {
      if (v == parent) continue;
      if (!entry.count(v)) {
        stack.emplace_back(u, v);
        visit(v, u);
        low[u] = std::min(low[u], low[v]);
        // Nothing below v reaches past u, so the bonds stacked since (u, v) form one block. u
        // stays free to join further blocks, which is how a spiro atom comes to lie in two rings.
        if (low[v] >= entry[u]) {
          std::set<int> block;
          int edges = 0;
          while (!stack.empty()) {
            const std::pair<int, int> e = stack.back();
            stack.pop_back();
            block.insert({e.first, e.second});
            ++edges;
            if (e == std::make_pair(u, v)) break;
          }
          blocks.push_back(std::move(block));
          edge_counts.push_back(edges);
        }
      } else if (entry[v] < entry[u]) {
        // A closing bond is stacked from its later end alone; taken from both ends it would spoil
        // the bond count that tells a ring from a fused block.
        stack.emplace_back(u, v);
        low[u] = std::min(low[u], entry[v]);
      }
    }
  }
};

// The block's cycle from its smallest atom, always stepping to the smallest
// neighbour inside the block other than the one it came from.
bool cycle_of_block(const std::set<int>& block, const Adjacency& adjacency, Ring& ring) {
  const int start = *block.begin();
  int previous = -1, current = start;
  ring = {start};
  while (true) {
    std::vector<int> inside;
    for (const int n : adjacency.at(current))
      if (block.count(n)) inside.push_back(n);
    if (inside.size() != 2) return false;
    // On the first step previous is -1, so the walk leaves through the first neighbour.
    const int next = inside[0] != previous ? inside[0] : inside[1];
    if (next == start) return ring.size() == block.size();
    // Ends a walk that has used up the block's size without coming back to the start.
    if (ring.size() >= block.size()) return false;
    ring.push_back(next);
    previous = current;
    current = next;
  }
}

std::pair<int, int> ring_neighbours_of(const Ring& ring, int atom) {
  const auto it = std::find(ring.begin(), ring.end(), atom);
  if (it == ring.end()) return {-1, -1};
  const size_t i = size_t(it - ring.begin()), n = ring.size();
  // Next atom first, previous second. Adding n before subtracting 1 keeps the unsigned index from
  // wrapping at position 0.
  return {ring[(i + 1) % n], ring[(i + n - 1) % n]};
}

// The ring's atoms from start round to the anchor, anchor left out: ring {1, 2, 3, 4} with anchor
// 1 and start 4 gives 4, 3, 2. Start must be a neighbour of the anchor to fix the direction, and
// the anchor must lie in the ring, since reaching it is what ends the loop.
std::vector<int> ring_walk_from(const Ring& ring, int anchor, int start) {
  if (start == anchor) return {};
  const size_t n = ring.size();
  const size_t a = size_t(std::find(ring.begin(), ring.end(), anchor) - ring.begin());
  const bool forward = ring[(a + 1) % n] == start;
  std::vector<int> out;
  size_t i = size_t(std::find(ring.begin(), ring.end(), start) - ring.begin());
  while (ring[i] != anchor) {
    out.push_back(ring[i]);
    i = forward ? (i + 1) % n : (i + n - 1) % n;
  }
  return out;
}

// std::tie compares field by field, so a later key counts when the earlier ones are equal; for the
// locant vectors the first difference decides.
bool polyspiro_numbering_better(const PolyspiroNumbering& x, const PolyspiroNumbering& y) {
  return std::tie(x.spiro_locants, x.hetero_locants, x.hetero_locants_by_element, x.descriptor) <
         std::tie(y.spiro_locants, y.hetero_locants, y.hetero_locants_by_element, y.descriptor);
}

bool same_keys(const PolyspiroNumbering& x, const PolyspiroNumbering& y) {
  return std::tie(x.spiro_locants, x.hetero_locants, x.hetero_locants_by_element, x.descriptor) ==
         std::tie(y.spiro_locants, y.hetero_locants, y.hetero_locants_by_element, y.descriptor);
}

}  // namespace

const std::vector<std::string>& heteroatom_locant_order() {
  static const std::vector<std::string> order{"O",  "S",  "Se", "Te", "N",  "P",  "As", "Sb",
                                              "Bi", "Si", "Ge", "Sn", "Pb", "B",  "Hg"};
  return order;
}

// Replays the entries with f as the next free locant, last as the atom just placed and open as the
// spiro atoms whose second ring is unfinished. Entries {2, 0}, {2, 3} for five atoms: the first
// places 1 and 2, opens spiro atom 3 and closes the ring with bond 1-3; the second places 4 and 5
// after 3 and returns by bond 3-5. Then open is empty and f is 6, so the entries fit.
bool polyspiro_descriptor_bonds(const std::vector<SpiroEntry>& entries, int atom_count,
                                std::set<std::pair<int, int>>& out) {
  out.clear();
  if (entries.empty()) return atom_count == 0;
  const auto add = [&](int a, int b) {
    if (a == b) return false;
    out.insert({std::min(a, b), std::max(a, b)});
    return true;
  };
  std::vector<int> open;
  int f = 1, last = 0;
  for (size_t i = 0; i < entries.size(); ++i) {
    const SpiroEntry& e = entries[i];
    for (int k = 0; k < e.count; ++k) {
      if (last != 0 && !add(last, f + k)) return false;
      last = f + k;
    }
    const int j = f + e.count;
    if (e.superscript != 0) {
      // Rings close in the reverse order of their opening, so the superscript must be the latest
      // open spiro atom. If last is still that atom, no atom was placed in its ring.
      if (open.empty() || open.back() != e.superscript || last == 0 || last == e.superscript) return false;
      add(last, e.superscript);
      open.pop_back();
      f = j;
      last = e.superscript;
    } else {
      if (last != 0 && !add(last, j)) return false;
      if (i == 0) {
        // The first ring consists of these atoms and the first spiro atom, so two are needed for a
        // three-membered ring.
        if (e.count < 2) return false;
        add(1, j);
      }
      open.push_back(j);
      f = j + 1;
      last = j;
    }
  }
  return open.empty() && f == atom_count + 1;
}

bool get_polyspiro_descriptor_and_paths(const Molecule& molecule, const std::set<int>& atoms,
                                        const std::set<std::pair<int, int>>& bonds, std::string& descriptor,
                                        std::vector<std::vector<int>>& paths) {
  descriptor.clear();
  paths.clear();
  // The smallest case is four three-membered rings sharing three spiro atoms: 4 * 3 - 3 = 9 atoms.
  if (atoms.size() < 9) return false;
  const Adjacency adjacency = ring_adjacency(atoms, bonds);
  BlockSearch search{adjacency, {}, {}, 0, {}, {}, {}};
  search.visit(*atoms.begin(), -1);
  // The search starts from one atom, so a shortfall means the system is not connected.
  if (search.entry.size() != atoms.size()) return false;
  std::vector<Ring> rings;
  std::map<int, std::vector<int>> rings_of;
  for (size_t b = 0; b < search.blocks.size(); ++b) {
    const std::set<int>& block = search.blocks[b];
    // Two atoms make a bond between rings, and more bonds than atoms make a fused or bridged
    // block; neither is polyspiro.
    if (block.size() < 3 || int(block.size()) != search.edge_counts[b]) return false;
    Ring ring;
    if (!cycle_of_block(block, adjacency, ring)) return false;
    for (const int a : ring) rings_of[a].push_back(int(rings.size()));
    rings.push_back(std::move(ring));
  }
  std::set<int> spiro;
  for (const auto& [a, list] : rings_of) {
    if (list.size() >= 3) return false;
    if (list.size() == 2) spiro.insert(a);
  }
  const int ring_count = int(rings.size());
  // Rings joined in a tree number one more than the spiro atoms. The upper limit bounds the trial
  // loop below, which doubles with each ring: 14 rings give 16384 masks for each start ring and
  // direction.
  if (spiro.size() < 3 || ring_count != int(spiro.size()) + 1 || ring_count < 1 || ring_count > 14) return false;

  std::vector<PolyspiroNumbering> numberings;
  for (int j = 0; j < ring_count; ++j) {
    std::vector<int> own;
    for (const int a : rings[size_t(j)])
      if (spiro.count(a)) own.push_back(a);
    // Numbering begins in an end ring, one with a single spiro atom.
    if (own.size() != 1) continue;
    const int s = own[0];
    const auto [c, d] = ring_neighbours_of(rings[size_t(j)], s);
    // Bit r of the mask picks the direction round ring r. The bit of the start ring is never read,
    // so equal paths turn up more than once and are thinned out at the end.
    for (const int start : {c, d})
      for (long mask = 0; mask < (1L << ring_count); ++mask) {
        PolyspiroNumbering n;
        std::map<int, int> locant;
        bool ok = true;
        const auto append = [&](int a) {
          n.path.push_back(a);
          locant[a] = int(n.path.size());
        };
        const std::vector<int> first = ring_walk_from(rings[size_t(j)], s, start);
        for (const int a : first) append(a);
        append(s);
        n.entries.push_back({int(first.size()), 0});
        std::function<void(int, int)> walk = [&](int a, int from_ring) {
          if (!ok) return;
          const std::vector<int>& list = rings_of.at(a);
          int r = list[0] != from_ring ? list[0] : (list.size() > 1 ? list[1] : -1);
          if (r < 0 || r == from_ring) {
            ok = false;
            return;
          }
          const auto [next, previous] = ring_neighbours_of(rings[size_t(r)], a);
          const int begin = (mask >> r) & 1 ? previous : next;
          int count = 0;
          for (const int e : ring_walk_from(rings[size_t(r)], a, begin)) {
            if (locant.count(e)) {
              ok = false;
              return;
            }
            append(e);
            if (!spiro.count(e)) {
              ++count;
              continue;
            }
            n.entries.push_back({count, 0});
            walk(e, r);
            if (!ok) return;
            // Counting restarts, as the atoms after the inner ring belong to a new entry.
            count = 0;
          }
          // The ring is complete; the superscript names the spiro atom it returns to.
          n.entries.push_back({count, locant.at(a)});
        };
        walk(s, j);
        if (!ok || n.path.size() != atoms.size()) continue;
        for (const int a : spiro) n.spiro_locants.push_back(locant.at(a));
        std::sort(n.spiro_locants.begin(), n.spiro_locants.end());
        for (size_t k = 0; k < n.path.size(); ++k)
          if (molecule.atom(n.path[k]).symbol != "C") n.hetero_locants.push_back(int(k) + 1);
        // An element outside this list still counts in hetero_locants but adds nothing here.
        for (const std::string& symbol : heteroatom_locant_order())
          for (size_t k = 0; k < n.path.size(); ++k)
            if (molecule.atom(n.path[k]).symbol == symbol) n.hetero_locants_by_element.push_back(int(k) + 1);
        n.descriptor = simple_multiplier(int(spiro.size())) + "spiro[";
        for (size_t k = 0; k < n.entries.size(); ++k) {
          n.descriptor += (k ? "." : "") + std::to_string(n.entries[k].count);
          if (n.entries[k].superscript != 0) n.descriptor += "^{" + std::to_string(n.entries[k].superscript) + "}";
        }
        n.descriptor += "]";
        numberings.push_back(std::move(n));
      }
  }
  if (numberings.empty()) return false;
  size_t best = 0;
  // A strict comparison, so the first of several equal numberings is the reference; same_keys
  // finds the rest.
  for (size_t k = 1; k < numberings.size(); ++k)
    if (polyspiro_numbering_better(numberings[k], numberings[best])) best = k;
  std::set<std::pair<int, int>> wanted;
  for (const auto& [a, b] : bonds) wanted.insert({std::min(a, b), std::max(a, b)});
  std::vector<std::vector<int>> accepted;
  for (const PolyspiroNumbering& n : numberings) {
    if (!same_keys(n, numberings[best])) continue;
    std::set<std::pair<int, int>> by_locant, by_atom;
    if (!polyspiro_descriptor_bonds(n.entries, int(n.path.size()), by_locant)) continue;
    // Locants start at 1 and path at 0; the bonds are put back low atom first to be comparable
    // with wanted.
    for (const auto& [p, q] : by_locant) {
      const int a = n.path[size_t(p - 1)], b = n.path[size_t(q - 1)];
      by_atom.insert({std::min(a, b), std::max(a, b)});
    }
    if (by_atom == wanted) accepted.push_back(n.path);
  }
  accepted = unique_paths(accepted);
  if (accepted.empty()) return false;
  // The outputs are filled after the last refusal, so a false return leaves both empty.
  descriptor = numberings[best].descriptor;
  paths = std::move(accepted);
  return true;
}

}  // namespace quorvane::naming::oc
