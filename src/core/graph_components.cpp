#include "core/graph_components.h"

#include <algorithm>

#include "core/adjacency_table.h"

namespace quorvane {

namespace {

std::vector<int32_t> walk(const MoleculeGraph& graph, int32_t atom, std::vector<uint8_t>& seen, bool hydrogen_bonds) {
  std::vector<int32_t> out;
  if (!graph.is_atom_live(atom)) return out;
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
    std::vector<int32_t> part = walk(graph, a, seen, true);
    if (part.empty()) continue;
    std::sort(part.begin(), part.end());
    parts.push_back(std::move(part));
  }
  return parts;
}

std::vector<char> ring_bond_flags(const MoleculeGraph& graph) {
  // The bridges of the graph with doubled bonds merged (a walk never steps back
  // to the atom it came from, by any bond): a tree bond is on a ring unless
  // nothing below it reaches above its upper end; a bond to an earlier atom
  // other than the parent always is.
  const AdjacencyTable adj(graph);
  const size_t slots = size_t(graph.atom_slot_count);
  std::vector<int32_t> disc(slots, -1), low(slots, 0), parent(slots, -1);
  std::vector<std::pair<int32_t, int32_t>> stack;  // atom, next arc
  int32_t clock = 0;
  for (int32_t root : graph.atom_slots()) {
    if (disc[size_t(root)] >= 0) continue;
    disc[size_t(root)] = low[size_t(root)] = clock++;
    stack.emplace_back(root, 0);
    while (!stack.empty()) {
      auto& [v, k] = stack.back();
      const AdjacencyTable::Range arcs = adj[v];
      if (size_t(k) < arcs.size()) {
        const int32_t x = arcs.begin()[k++].other;
        if (x == parent[size_t(v)]) continue;
        if (disc[size_t(x)] < 0) {
          disc[size_t(x)] = low[size_t(x)] = clock++;
          parent[size_t(x)] = v;
          stack.emplace_back(x, 0);
        } else {
          low[size_t(v)] = std::min(low[size_t(v)], disc[size_t(x)]);
        }
        continue;
      }
      const int32_t done = v;
      stack.pop_back();
      if (stack.empty()) continue;
      int32_t& up = low[size_t(stack.back().first)];
      up = std::min(up, low[size_t(done)]);
    }
  }
  std::vector<char> flags(size_t(graph.bond_slot_count), 0);
  for (int32_t b : graph.bond_slots()) {
    const BondRecord& br = graph.bonds[size_t(b)];
    if (br.bond_type == BT_HYDROGEN) continue;
    const int32_t a = br.atom1, c = br.atom2;
    if (parent[size_t(c)] == a)
      flags[size_t(b)] = low[size_t(c)] <= disc[size_t(a)];
    else if (parent[size_t(a)] == c)
      flags[size_t(b)] = low[size_t(a)] <= disc[size_t(c)];
    else
      flags[size_t(b)] = a != c;
  }
  return flags;
}

}  // namespace quorvane
