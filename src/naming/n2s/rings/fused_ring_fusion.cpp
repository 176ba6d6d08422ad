// Atom fusion of a fused-ring build: a fused child atom is not deleted at once but
// mapped onto the parent atom that replaces it, its other bonds are re-made on that
// parent atom, and the replaced atoms go when the system is merged.
#include <algorithm>
#include <set>

#include "naming/n2s/base/tree_edits.h"
#include "naming/n2s/rings/fused_ring_builder.h"

namespace quorvane::naming {
namespace {

// The fusion records of the build running on this thread, or null when no FusionScope is open. It
// is borrowed, so the context must outlive its scope.
thread_local FusionContext* tl_context = nullptr;

int first_position(const std::vector<AtomRef>& list, const AtomRef& ref) {
  const auto it = std::find(list.begin(), list.end(), ref);
  return it == list.end() ? -1 : int(it - list.begin());
}

}  // namespace

FusionScope::FusionScope(FusionContext& context) : previous_(tl_context) { tl_context = &context; }
// Restoring the earlier pointer lets scopes nest, provided that they end in the reverse order of
// their creation.
FusionScope::~FusionScope() { tl_context = previous_; }

std::vector<FusionNeighbour> fusion_neighbours(const BuildState& state, const AtomRef& ref) {
  std::vector<FusionNeighbour> out;
  const MoleculeGraph& g = ref.frag->graph;
  for (int32_t b : g.incident_bonds(ref.atom))
    out.push_back({{ref.frag, g.other_atom(b, ref.atom)}, int32_t(g.bonds[size_t(b)].order)});
  // Bonds between fragments are not in either graph, so they are added from the pending list. Each
  // is stored once with two ends, and both ends have to be tested.
  for (const InterFragmentBond& q : state.pending_bonds) {
    if (q.order <= 0) continue;
    if (q.frag_a == ref.frag && q.atom_a == ref.atom)
      out.push_back({{q.frag_b, q.atom_b}, q.order});
    else if (q.frag_b == ref.frag && q.atom_b == ref.atom)
      out.push_back({{q.frag_a, q.atom_a}, q.order});
  }
  return out;
}

int32_t fusion_bond_count(const BuildState& state, const Frag& frag, int32_t atom) {
  int32_t n = state.bond_count_with_pending(&frag, atom);
  if (const FusionContext* c = tl_context) {
    // Adds what fuse_atoms recorded for a replaced atom, so that the implicit searches see it as
    // used. The const_cast only builds the lookup key.
    const auto it = c->extra_bonds.find({const_cast<Frag*>(&frag), atom});
    if (it != c->extra_bonds.end()) n += it->second;
  }
  return n;
}

// Looks only at the fragment's own graph; pending bonds do not count.
bool atoms_bonded(const Frag& frag, int32_t a, int32_t b) {
  for (int32_t bond : frag.graph.incident_bonds(a))
    if (frag.graph.other_atom(bond, a) == b) return true;
  return false;
}

void fuse_atoms(BuildState& state, std::vector<AtomRef> children, std::vector<AtomRef> parents) {
  if (children.size() != parents.size())
    throw_deferred_feature("fused ring: fusion locant count mismatch between components");
  FusionContext* c = tl_context;
  if (!c) throw_deferred_feature("fused ring: internal: fusion outside a fused-ring build");
  for (size_t k = children.size(); k-- > 0;) {
    // An atom fused earlier now stands for its replacement, so both lists are redirected before
    // anything else reads them.
    if (const auto it = c->replacement.find(parents[k]); it != c->replacement.end()) parents[k] = it->second;
    if (const auto it = c->replacement.find(children[k]); it != c->replacement.end()) children[k] = it->second;
  }
  for (size_t i = 0; i < children.size(); ++i) {
    const AtomRef& h = children[i];
    const AtomRef& p = parents[i];
    // A child atom's spare valency would be lost with the atom, so it is carried over to the
    // parent.
    if (h.frag->spare(h.atom) && size_t(p.atom) < p.frag->spare_valency.size())
      p.frag->spare_valency[size_t(p.atom)] = 1;
    if (h.frag->element(h.atom) != p.frag->element(p.atom))
      throw_deferred_feature("fused ring: heteroatom placement is ambiguous (element mismatch across the fusion bond)");
    // An atom that already has a replacement is already on the removal list and must not be added
    // twice.
    if (!c->replacement.count(h)) c->atoms_to_remove.push_back(h);
    c->replacement[h] = p;
  }
  // Counts each parent atom's bonds that do not lead to its neighbours in the run. This comes
  // before the child's bonds are re-made, so only bonds the parent had already are counted; for a
  // plain ring fused on one bond that is 1 per atom.
  std::vector<int32_t> outside(parents.size(), 0);
  for (size_t i = 0; i < parents.size(); ++i) {
    const int p = first_position(parents, parents[i]);
    for (const FusionNeighbour& n : fusion_neighbours(state, parents[i])) {
      const bool before = p > 0 && parents[size_t(p - 1)] == n.atom;
      const bool after = size_t(p + 1) < parents.size() && parents[size_t(p + 1)] == n.atom;
      if (!before && !after) ++outside[i];
    }
  }
  // A bond between two fused children is met from both ends; the ordered pair makes sure it is
  // re-made once.
  std::set<std::pair<AtomRef, AtomRef>> remade;
  for (size_t i = 0; i < children.size(); ++i) {
    const AtomRef h = children[i];
    const int hi = first_position(children, h);
    for (const FusionNeighbour& n : fusion_neighbours(state, h)) {
      const int j = first_position(children, n.atom);
      if (j >= 0 && std::abs(j - hi) == 1) continue;  // a fusion bond
      const std::pair<AtomRef, AtomRef> pair = h < n.atom ? std::make_pair(h, n.atom) : std::make_pair(n.atom, h);
      if (!remade.insert(pair).second) continue;
      AtomRef far = n.atom;
      // The far end is itself replaced, so the new bond must go to its parent.
      if (j >= 0)
        far = parents[size_t(j)];
      else if (n.atom.frag == h.frag)
        n.atom.frag->adjust_explicit_hydrogens(n.atom.atom, n.order);
      state.add_bond(parents[i].frag, parents[i].atom, far.frag, far.atom, n.order);
    }
  }
  for (size_t l = 0; l < parents.size(); ++l)
    if (outside[l] > 0) c->extra_bonds[children[l]] += outside[l];
}

void remove_fused_atoms(BuildState& state) {
  FusionContext* c = tl_context;
  if (!c) return;
  for (const AtomRef& r : c->atoms_to_remove) state.remove_atom(r.frag, r.atom);
  // The records refer to atoms that have just been removed, so all three are emptied before
  // another fusion.
  c->atoms_to_remove.clear();
  c->replacement.clear();
  c->extra_bonds.clear();
}

}  // namespace quorvane::naming
