// A bridge fragment with two out-atoms (an epoxy-like prefix, a bridging group)
// bonded across two different atoms of one target fragment, closing a ring.
#include <algorithm>
#include <stdexcept>

#include "naming/n2s/structure_building.h"

namespace quorvane::naming {

// Uses up the bridge's first two out-atoms and returns the two target atoms. A locant on the first
// out-atom overrides the atom passed in.
std::pair<int32_t, int32_t> form_bridge(BuildState& state, Frag* bridge, Frag* target, int32_t a) {
  if (bridge->out_atoms.size() < 2)
    throw std::runtime_error("A bridge needs two attachment points but its fragment has " +
                             std::to_string(bridge->out_atoms.size()));
  const std::vector<int32_t> l = target->live_atom_list();
  if (l.size() == 1) throw std::runtime_error("Epoxides must be formed between two different atoms");
  if (l.empty()) throw std::runtime_error("Unable to find suitable atom to form bridge");
  const OutAtom first = bridge->out_atoms[0];
  if (!first.locant.empty()) a = target->atom_position_by_locant_or_throw(first.locant);
  bridge->remove_out_atom_at(0);
  state.add_bond(bridge, first.atom, target, a, first.valency);
  // Removing the first out-atom moved the second to index 0.
  const OutAtom second = bridge->out_atoms[0];
  int32_t b = -1;
  if (!second.locant.empty()) {
    b = target->atom_position_by_locant_or_throw(second.locant);
  } else {
    auto it = std::find(l.begin(), l.end(), a);
    int32_t preferred = l.back();
    // Aims at the atom listed after the first one, or before it when that is the last. The size
    // checks above guarantee that such a neighbour exists.
    if (it != l.end()) preferred = it + 1 != l.end() ? *(it + 1) : *(it - 1);
    std::vector<int32_t> c = target->next_suitable_atom(preferred, 1, 1, true, false, nullptr);
    std::erase(c, a);
    if (c.empty()) throw std::runtime_error("Unable to find suitable atom to form bridge");
    // Entries are counted, not atoms, so one atom with two free places also gives the warning.
    if (c.size() > 1) state.warnings.push_back("Addition of bridge to fragment");
    b = c.front();
  }
  bridge->remove_out_atom_at(0);
  // Only a bridge that starts and ends on the same atom is refused; two different bridge atoms may
  // meet on one target atom.
  if (first.atom == second.atom && b == a) throw std::runtime_error("Epoxides must be formed between two different atoms");
  const int order = bridge->spare(second.atom) && !target->spare(b) ? 2 : second.valency;
  state.add_bond(bridge, second.atom, target, b, order);
  for (int32_t x : bridge->graph.atom_slots())
    if (size_t(x) < bridge->in_ring.size()) bridge->in_ring[size_t(x)] = 0;
  return {a, b};
}

}  // namespace quorvane::naming
