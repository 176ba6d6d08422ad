#include "core/graph_components.h"

#include <algorithm>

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

}  // namespace quorvane
