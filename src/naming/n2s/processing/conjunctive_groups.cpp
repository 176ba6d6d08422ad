// Conjunctive nomenclature (cyclohexaneacetic acid): the chain group after a ring
// gets its suffixes and Greek locants and is joined to the ring; and chain joiners
// in prefixes take incoming bonds at their last chain atom.
#include <algorithm>

#include "naming/n2s/base/tree_edits.h"
#include "naming/n2s/processing/component_processing.h"

namespace quorvane::naming {

// Works on one component at a time in two stages, then treats joiner chains on their own. The
// first stage settles a chain's suffixes, renumbers it with Greek letters and renames its element
// to conjunctiveSuffixGroup. The second finds chains by that new name, bonds each to the
// component's first remaining group and folds it into that fragment, so it does nothing until the
// first has run. Names the code does not handle end in a deferred-feature error. The joiner pass
// shares no step with these two, but it sets the default_in_atom that the second stage prefers on
// a ring without a locant.
void prepare_conjunctive_group(BuildState& state, PtNode* c) {
  const std::vector<PtNode*> groups = c->children_named("group");
  if (groups.size() < 2) return;
  std::vector<PtNode*> candidates;
  PtNode* ring = nullptr;
  // Walking back from the last group stops at the nearest ring, so the candidates are the groups
  // after the last ring. A component ending in a ring gives none and is left as it is, while two
  // or more groups with no ring at all reach the first error below.
  for (auto it = groups.rbegin(); it != groups.rend(); ++it) {
    if ((*it)->attribute_or("type", "") == "ring") {
      ring = *it;
      break;
    }
    candidates.push_back(*it);
  }
  if (candidates.empty()) return;
  if (!ring) throw_deferred_feature("unable to find the ring associated with a conjunctive suffix group");
  if (candidates.size() > 1) throw_deferred_feature("more than one conjunctive suffix group");
  PtNode* d = candidates[0];
  // A retained acid joins a ring at the far end of its chain ("benzeneacetic acid",
  // "benzenebutyric acid"): one of an unbranched chain of two or more carbons. A
  // name such as "benzeneformic acid" or "benzenelactic acid" names nothing.
  if (d->attribute_or("type", "") == "acidStem") {
    const std::string value = d->attribute_or("value", "");
    if (value.size() < 2 || value.find_first_not_of('C') != std::string::npos)
      throw_deferred_feature("conjunctive nomenclature with a retained acid that is not an unbranched chain");
  }
  Frag* f = state.frag_of(d);
  if (!f) return;
  // Listed before the suffixes are applied, so the Greek letters below go to the stem's own atoms
  // and not to atoms a suffix adds.
  const std::vector<int32_t> atoms = f->live_atom_list();
  for (int32_t a : atoms) f->clear_locants_at(a);
  std::vector<PtNode*> suffixes;
  for (PtNode* s = d->next_sibling(); s; s = s->next_sibling())
    if (s->name == "suffix") suffixes.push_back(s);
  if (!suffixes.empty()) {
    process_group_suffixes(state, d, suffixes);
    apply_suffix_rules(state, d, suffixes);
    for (PtNode* s : suffixes) s->remove_from_parent();
  }
  // From here on children_named("group") no longer returns the chain, which is what lets
  // attach_conjunctive_groups tell it from the ring.
  d->name = "conjunctiveSuffixGroup";
  if (!atoms.empty()) {
    static const char* const kGreek[] = {"alpha", "beta", "gamma", "delta", "epsilon", "zeta", "eta"};
    // A first atom whose bonds already sum to 3 or more, such as a carboxyl carbon (1 + 2 + 1 =
    // 4), gets no letter, and alpha falls on the second atom. There are seven letters, so later
    // atoms stay without one.
    const size_t start = bond_order_sum(*f, atoms[0]) < 3 ? 0 : 1;
    for (size_t i = start, k = 0; i < atoms.size() && k < 7; ++i, ++k) f->add_locant(atoms[i], kGreek[k]);
  }
  if (PtNode* m = d->previous_sibling(); m && m->name == "multiplier")
    throw_deferred_feature("multiplied conjunctive nomenclature (di-/tri-acetic)");
}

void attach_conjunctive_groups(BuildState& state, PtNode* c) {
  const std::vector<PtNode*> conjunctive = c->children_named("conjunctiveSuffixGroup");
  if (conjunctive.empty()) return;
  const std::vector<PtNode*> groups = c->children_named("group");
  if (groups.empty()) throw_deferred_feature("conjunctive nomenclature with no ring group");
  PtNode* ring = groups.front();
  Frag* r = state.frag_of(ring);
  if (!r) throw_deferred_feature("conjunctive nomenclature: ring fragment not built");
  if (!r->out_atoms.empty()) throw_deferred_feature("conjunctive nomenclature: ring fragment should have no radicals");
  for (PtNode* g : conjunctive) {
    Frag* e = state.frag_of(g);
    if (!e) continue;
    int32_t chain_atom = -1;
    // The search runs from the last atom back and takes the first live carbon that can bear one
    // more single bond. With bonds summing to 3, a neutral carbon passes (3 + 1 = 4) and a charged
    // one does not, as its limit is 3.
    for (auto it = e->atoms.rbegin(); it != e->atoms.rend() && chain_atom < 0; ++it) {
      const int32_t a = *it;
      if (!e->graph.is_atom_live(a) || e->graph.atoms[size_t(a)].elem != 6) continue;
      const int limit = e->graph.atoms[size_t(a)].charge != 0 ? 3 : 4;
      if (bond_order_sum(*e, a) + 1 <= limit) chain_atom = a;
    }
    if (chain_atom < 0) throw_deferred_feature("conjunctive nomenclature: no carbon with spare valency to attach");
    int32_t ring_atom = -1;
    if (const std::string* locant = g->attribute("locant")) {
      ring_atom = r->atom_position_by_locant(*locant);
      if (ring_atom < 0) throw_deferred_feature("conjunctive nomenclature: ring has no locant " + *locant);
    } else {
      // Without a locant the search starts at the ring's default incoming atom, or at its first
      // atom when none is set.
      const int32_t preferred = r->default_in_atom >= 0 ? r->default_in_atom : r->first_atom_id();
      const std::vector<int32_t> found = r->next_suitable_atom(preferred, 1, 1, false, false, nullptr);
      if (found.empty()) throw_deferred_feature("no suitable atom found for conjunctive operation");
      // On a ring whose positions differ ("pyridinemethanol", "thiophenemethanol")
      // the first free atom would be a guess: the name must give the locant.
      if (unlocanted_substitution_is_ambiguous(*r, found, 1))
        throw_deferred_feature("an unlocanted conjunctive suffix on a ring whose positions differ (the name must give "
                               "its locant)");
      if (found.size() > 1) state.warnings.push_back("Connection of conjunctive group to " + ring->value);
      ring_atom = found.front();
    }
    // The bond is made while chain and ring are still two fragments, since the call names an atom
    // in each. After the merge, a further conjunctive group meets the ring already enlarged.
    state.add_bond(e, chain_atom, r, ring_atom, 1);
    state.merge_fragment_into(e, r, nullptr);
  }
}

void set_joiner_chain_in_atoms(BuildState& state, const std::vector<PtNode*>& groups) {
  for (PtNode* g : groups) {
    if (g->attribute_or("usableAsAJoiner", "") != "yes" || g->attribute("defaultInID") || g->attribute("defaultInLocant"))
      continue;
    Frag* f = state.frag_of(g);
    if (!f) continue;
    // A chain of one atom has no other end to choose, so it keeps its defaults.
    const int n = numbered_chain_length(*f);
    if (n <= 1) continue;
    if (g->attribute_or("type", "") == "chain" && g->attribute_or("subType", "") == "alkaneStem" && g->parent) {
      // Directly after a component whose only group is an alkane stem, the chain is changed only
      // if a suffix of that stem has an out atom; otherwise its incoming atom stays as it was.
      const PtNode* q = g->parent->previous_sibling();
      const std::vector<PtNode*> hs = q ? q->children_named("group") : std::vector<PtNode*>{};
      if (hs.size() == 1 && hs[0]->attribute_or("type", "") == "chain" && hs[0]->attribute_or("subType", "") == "alkaneStem") {
        bool radical = false;
        for (const PtNode* s = hs[0]->next_sibling(); s; s = s->next_sibling())
          if (s->name == "suffix")
            if (const Frag* sf = state.frag_of(s); sf && !sf->out_atoms.empty()) radical = true;
        if (!radical) continue;
      }
    }
    // Brackets are climbed to find what the group really sits in; a chain inside the root is not a
    // prefix and is skipped.
    const PtNode* a = g->parent;
    while (a && a->name == "bracket") a = a->parent;
    if (!a || a->name == "root") continue;
    // For a three-atom chain the attribute becomes "3" and the incoming atom is the one with
    // locant 3. The attribute also makes a repeated call skip this group.
    g->set_attribute("defaultInID", std::to_string(n));
    f->default_in_atom = f->atom_position_by_locant_or_throw(std::to_string(n));
  }
}

}  // namespace quorvane::naming
