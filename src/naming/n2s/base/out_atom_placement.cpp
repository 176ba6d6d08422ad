// The atom an out-atom whose place the name left open ends up on: the first
// suitable atom with valency to spare beyond the bonds already queued to it.
#include <algorithm>
#include <stdexcept>

#include "naming/n2s/base/build_state.h"
#include "naming/n2s/base/tree_edits.h"

namespace quorvane::naming {

// An unlocanted free valence on a bare ring whose free atoms differ ("thiazolyl",
// "tetrahydropyranyl", "quinuclidinyl") would stand at the first of them: refused.
// A ring carrying its own groups (tolyl, mesityl) places the valence by its token,
// and an ylidene keeps its first place (norbornylidenediphenol).
// The valence goes to the first candidate.
void radical_warning(BuildState& state, const Frag& f, const OutAtom& out, const std::vector<int32_t>& candidates) {
  const std::string st = f.sub_type();
  if ((st == "alkaneStem" || st == "heteroStem") && f.first_atom_id() == candidates.front()) return;
  const std::vector<int32_t> atoms = f.live_atom_list();
  const bool bare_ring = std::all_of(atoms.begin(), atoms.end(), [&](int32_t a) { return f.ring_atom(a); });
  if (bare_ring && out.valency == 1 && unlocanted_substitution_is_ambiguous(f, candidates, 1))
    throw_deferred_feature("an unlocanted ring group whose positions differ (the name must give its locant)");
  state.warnings.push_back("Positioning of radical on fragment");
}

void throw_no_room_for_radicals() {
  throw std::runtime_error("Failed to assign all unlocanted radicals to actual atoms without violating valency");
}

int32_t BuildState::position_out_atom(Frag* f, const OutAtom& out) {
  std::vector<int32_t> c = f->next_suitable_atom(out.atom, 1, out.valency, true, false, nullptr);
  bool queued = false;
  for (const InterFragmentBond& b : pending_bonds) queued = queued || b.frag_a == f || b.frag_b == f;
  if (!c.empty() && queued) {
    const PromisedValency p = queued_valency(f);
    std::vector<int32_t> selected;
    for (int32_t a : c) {
      const int n = int(std::count(c.begin(), c.end(), a));
      auto it = p.find(a);
      if (n - (it == p.end() ? 0 : it->second) >= out.valency) selected.push_back(a);
    }
    if (!selected.empty()) c = selected;
  }
  if (c.empty()) throw_no_room_for_radicals();
  radical_warning(*this, *f, out, c);
  return c.front();
}

int32_t BuildState::out_atom_position(Frag* f, const OutAtom& out) {
  return out.set_explicitly ? out.atom : position_out_atom(f, out);
}

}  // namespace quorvane::naming
