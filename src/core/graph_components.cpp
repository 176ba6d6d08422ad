/*
 * Finds the connected parts of a graph with a stack walk and its biconnected blocks with an
 * iterative depth-first search, then reads ring membership of bonds off the blocks. The component
 * functions share one walk and differ in whether it follows hydrogen bonds. Ring flags need their
 * steps in order: adjacency table, blocks, atoms per block, then one flag per bond. Block ids are
 * positions in the size and atom count vectors, so these must come from the same run.
 */
#include "core/graph_components.h"

#include <algorithm>

namespace quorvane {

namespace {

std::vector<int32_t> walk(const MoleculeGraph& graph, int32_t atom, std::vector<uint8_t>& seen, bool hydrogen_bonds) {
  std::vector<int32_t> out;
  if (!graph.is_atom_live(atom)) return out;
  // Growing keeps the marks of earlier calls.
  if (seen.size() < size_t(graph.atom_slot_count)) seen.resize(size_t(graph.atom_slot_count), 0);
  if (seen[size_t(atom)]) return out;
  std::vector<int32_t> stack{atom};
  seen[size_t(atom)] = 1;
  while (!stack.empty()) {
    const int32_t a = stack.back();
    stack.pop_back();
    out.push_back(a);
    const std::vector<int32_t> nb = graph.neighbors(a, hydrogen_bonds);
    for (auto it = nb.rbegin(); it != nb.rend(); ++it)
      if (!seen[size_t(*it)]) {
        // Marked when pushed, not when popped, so an atom reached from two sides enters the stack
        // once.
        seen[size_t(*it)] = 1;
        stack.push_back(*it);
      }
  }
  return out;
}

}  // namespace

std::vector<int32_t> component_atoms(const MoleculeGraph& graph, int32_t atom) {
  std::vector<uint8_t> seen;
  return component_atoms(graph, atom, seen);
}

std::vector<int32_t> component_atoms(const MoleculeGraph& graph, int32_t atom, std::vector<uint8_t>& seen) {
  return walk(graph, atom, seen, false);
}

std::vector<std::vector<int32_t>> drawn_parts(const MoleculeGraph& graph) {
  std::vector<std::vector<int32_t>> parts;
  std::vector<uint8_t> seen;
  for (int32_t a : graph.atom_slots()) {
    // Empty when an earlier part already took this atom.
    std::vector<int32_t> part = walk(graph, a, seen, true);
    if (part.empty()) continue;
    std::sort(part.begin(), part.end());
    parts.push_back(std::move(part));
  }
  return parts;
}

void bond_blocks(const MoleculeGraph& g, const AdjacencyTable& adj, std::vector<int32_t>& block,
                 std::vector<int32_t>& block_size, BlockScratch& w) {
  const size_t slots = size_t(g.atom_slot_count);
  block.assign(size_t(g.bond_slot_count), -1);
  block_size.clear();
  std::vector<int32_t>& disc = w.disc;
  std::vector<int32_t>& low = w.low;
  std::vector<int32_t>& via = w.via;
  std::vector<int32_t>& edges = w.edges;
  disc.assign(slots, -1);
  low.assign(slots, 0);
  via.assign(slots, -1);
  auto& stack = w.stack;
  stack.clear();
  edges.clear();
  int32_t clock = 0;
  for (int32_t root : g.atom_slots()) {
    if (disc[size_t(root)] >= 0) continue;
    disc[size_t(root)] = low[size_t(root)] = clock++;
    stack.emplace_back(root, 0);
    while (!stack.empty()) {
      // v and k refer into the stack's top entry, so neither may be used after a push or pop; k is
      // advanced before the push, and v is copied to done before the pop.
      auto& [v, k] = stack.back();
      const AdjacencyTable::Range arcs = adj[v];
      if (size_t(k) < arcs.size()) {
        const AdjacentBond ab = arcs.begin()[k++];
        // Compares bond ids, not atoms: a second bond to the parent still counts as a way back.
        if (ab.bond == via[size_t(v)]) continue;
        const int32_t x = ab.other;
        if (disc[size_t(x)] < 0) {
          edges.push_back(ab.bond);
          disc[size_t(x)] = low[size_t(x)] = clock++;
          via[size_t(x)] = ab.bond;
          stack.emplace_back(x, 0);
        } else if (disc[size_t(x)] < disc[size_t(v)]) {
          // A bond back to an ancestor, met from its lower end.
          edges.push_back(ab.bond);
          // From the ancestor's end the same bond leads to a larger disc and is passed over, so it
          // is pushed once.
          low[size_t(v)] = std::min(low[size_t(v)], disc[size_t(x)]);
        }
        continue;
      }
      const int32_t done = v;
      stack.pop_back();
      if (stack.empty()) break;
      const int32_t parent = stack.back().first;
      low[size_t(parent)] = std::min(low[size_t(parent)], low[size_t(done)]);
      // In a triangle with disc 0, 1, 2 the closing bond gives low 0 to the last atom. At parent
      // 1, 0 >= 1 fails; at parent 0 it holds, and all three bonds pop as one block.
      if (low[size_t(done)] >= disc[size_t(parent)]) {
        // parent cuts off done's subtree: its bonds since the tree bond form a block.
        const int32_t id = int32_t(block_size.size());
        int32_t count = 0;
        for (;;) {
          const int32_t e = edges.back();
          edges.pop_back();
          block[size_t(e)] = id;
          ++count;
          if (e == via[size_t(done)]) break;
        }
        block_size.push_back(count);
      }
    }
  }
}

void block_atom_counts(const MoleculeGraph& graph, const AdjacencyTable& adj, const std::vector<int32_t>& block,
                       const std::vector<int32_t>& block_size, std::vector<int32_t>& out) {
  out.assign(block_size.size(), 0);
  for (int32_t a : graph.atom_slots()) {
    const AdjacencyTable::Range arcs = adj[a];
    for (size_t i = 0; i < arcs.size(); ++i) {
      const int32_t k = block[size_t(arcs.begin()[i].bond)];
      if (k < 0 || block_size[size_t(k)] < 3) continue;
      bool counted = false;
      // Looks back over the atom's earlier arcs, so two ring bonds of one block count it once,
      // while a spiro atom counts in both its blocks.
      for (size_t j = 0; j < i && !counted; ++j) counted = block[size_t(arcs.begin()[j].bond)] == k;
      if (!counted) ++out[size_t(k)];
    }
  }
}

std::vector<char> ring_bond_flags(const MoleculeGraph& graph) {
  // A block of two atoms is a doubled bond (or more bonds between the two).
  std::vector<char> flags(size_t(std::max(graph.bond_slot_count, 0)), 0);
  const AdjacencyTable adj(graph);
  std::vector<int32_t> block, block_size, atoms;
  BlockScratch scratch;
  bond_blocks(graph, adj, block, block_size, scratch);
  block_atom_counts(graph, adj, block, block_size, atoms);
  for (int32_t b : graph.bond_slots()) {
    const int32_t k = block[size_t(b)];
    // Three parallel bonds form a block of three bonds but two atoms, so they get 0; a triangle
    // has three atoms and gets 1.
    flags[size_t(b)] = k >= 0 && atoms[size_t(k)] >= 3;
  }
  return flags;
}

}  // namespace quorvane
