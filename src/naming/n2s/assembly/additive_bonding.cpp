// Additive bonding: an out-atom of one fragment bonded to an out-atom of another;
// the locanted step of a substituent (additive or substitutive onto the fragment in
// scope that carries its locant); and the copies of multiplied elements.
#include <cstdio>
#include <stdexcept>

#include "naming/n2s/base/tree_edits.h"
#include "naming/n2s/assembly/structure_building.h"
#include "platform/environment.h"

namespace quorvane::naming {
namespace {

// Joins fragments by pairing their out-atoms, and routes each substituent to an additive bond, a
// substitutive bond or an expansion into copies. Elements without a locant look for a partner
// among the fragments in scope or the later siblings, while a locant leads straight to its target
// atom. Both routes can end in form_additive_bond, which uses up out-atoms on the two sides, so
// the order of the calls decides which site a group gets. The "resolved" attribute on the group is
// the shared marker: it is set just before a direct bond is formed, and both entry points return
// at once when they find it.
bool has(const PtNode* n, const char* attr) { return n && n->attribute(attr); }

// Looks at the atom of the first out-atom only. The fallback covers an empty list: the bonding
// tests pass 0, while the trace output passes negative values that cannot be mistaken for a count.
int first_out_sub_h(BuildState& state, const Frag* t, int fallback) {
  return t->out_atoms.empty() ? fallback : state.substitutable_hydrogen_count(t, t->out_atoms.front().atom);
}

PtNode* first_group_child(const PtNode* x) {
  for (const auto& c : x->children)
    if (c->name == "group") return c.get();
  return nullptr;
}

// The multiplier exists twice, as an attribute and as this child element. Callers drop the
// attribute themselves and then come here for the child, so a tree without the child is
// inconsistent and throws.
void remove_multiplier_child(PtNode* element) {
  for (size_t i = 0; i < element->children.size(); ++i)
    if (element->children[i]->name == "multiplier") {
      element->detach_child(i);
      return;
    }
  throw std::runtime_error("Multiplier not found where multiplier expected");
}

// Each copy of a multiplied element makes exactly one bond. With a single out-atom,
// form_additive_bond has nothing to choose on that side; any other count is refused.
Frag* single_out_atom_fragment(BuildState& state, const PtNode* element) {
  Frag* f = state.frag_of_or_throw(group_of_element(element));
  if (f->out_atoms.size() != 1)
    throw std::runtime_error(
        "Additive bond formation failure: Fragment expected to have one OutAtom in this case but had: " +
        std::to_string(f->out_atoms.size()));
  return f;
}

}  // namespace

// The two sides are not interchangeable: b supplies the bond order and a has to match it. A
// successful call uses one out-atom of b and, on a, one out-atom or several on the same atom
// merged into one.
void form_additive_bond(BuildState& state, Frag* a, Frag* b) {
  if (a->token && a->token->attribute_or("subType", "") == "epoxyLike")
    for (const OutAtom& o : a->out_atoms)
      if (!o.locant.empty()) throw std::runtime_error("Inappropriate use of " + a->token->value);
  if (a->out_atoms.empty() || b->out_atoms.empty())
    throw std::runtime_error("Additive bond formation failure: Fragment expected to have at least one OutAtom but had none");
  size_t bi = 0;
  if (b->out_atoms.size() >= 2) {
    bool same = true;
    for (const OutAtom& o : b->out_atoms) same = same && o.valency == b->out_atoms.front().valency;
    if (!same) {
      // Mixed valencies on b are settled by a's first out-atom. If that has valency 1 and b offers
      // 2 then 1, index 1 is taken. With no match index 0 stays, and the search through a below
      // decides whether the bond is possible.
      const int v = a->out_atoms.front().valency;
      for (size_t i = 1; i < a->out_atoms.size(); ++i)
        if (a->out_atoms[i].valency != v) state.warnings.push_back("Ambiguous additive bond formation");
      for (size_t i = 0; i < b->out_atoms.size(); ++i)
        if (b->out_atoms[i].valency == v) {
          bi = i;
          break;
        }
    }
  }
  // A copy, not a reference, because the entry is removed from the list a few lines later while
  // its valency is still needed. The position is likewise worked out before the removal.
  const OutAtom bo = b->out_atoms[bi];
  const int32_t b_atom = state.out_atom_position(b, bo);
  const int order = bo.valency;
  b->remove_out_atom_at(int(bi));
  int ai = -1;
  // Searching from the end means that, among several out-atoms of the right valency, the last one
  // is used.
  for (int i = int(a->out_atoms.size()) - 1; i >= 0; --i)
    if (a->out_atoms[size_t(i)].valency == order) {
      ai = i;
      break;
    }
  if (ai < 0) {
    // No single out-atom has the wanted order, so trailing ones on the same atom are added up. For
    // order 2 and two of valency 1 on one atom, the sum goes 1, 2: the first is raised to valency
    // 2 and the second erased. A different atom, or a sum that never equals the order, ends in the
    // exception.
    if (int(a->out_atoms.size()) < order) throw std::runtime_error("Additive bond formation failure: bond order disagreement");
    const int32_t atom = a->out_atoms.back().atom;
    int sum = 0;
    for (int i = int(a->out_atoms.size()) - 1; i >= 0; --i) {
      if (a->out_atoms[size_t(i)].atom != atom)
        throw std::runtime_error("Additive bond formation failure: bond order disagreement");
      sum += a->out_atoms[size_t(i)].valency;
      if (sum == order) {
        a->out_atoms[size_t(i)].valency = sum;
        a->out_atoms.erase(a->out_atoms.begin() + i + 1, a->out_atoms.end());
        ai = i;
        break;
      }
    }
    if (ai < 0) throw std::runtime_error("Additive bond formation failure: bond order disagreement");
  }
  const OutAtom ao = a->out_atoms[size_t(ai)];
  const int32_t a_atom = state.out_atom_position(a, ao);
  a->remove_out_atom_at(ai);
  state.add_bond(a, a_atom, b, b_atom, order);
}

// Returns the first match in tree order, or null when no later sibling offers a multi-radical with
// a free out-atom.
Frag* find_additive_partner(BuildState& state, PtNode* e) {
  PtNode* p = e->parent;
  if (!p) throw std::runtime_error("substituent did not have a parent!");
  const int i = p->index_of_child(e);
  for (size_t j = 0; j < p->children.size(); ++j) {
    PtNode* c = p->children[j].get();
    // Partners are looked for only after the element, and a sibling that carries a multiplier
    // itself is passed over. Elements nested in a bracket are not tested for a multiplier here,
    // which is why form_additive_bonds checks the partner again.
    if (int(j) <= i || c->attribute("multiplier")) continue;
    if (c->name != "substituent" && c->name != "bracket" && c->name != "root") continue;
    std::vector<PtNode*> candidates;
    if (c->name == "bracket")
      candidates = c->descendants_named_any({"substituent", "root"});
    else
      candidates = {c};
    for (PtNode* cand : candidates) {
      PtNode* g = first_group_child(cand);
      if (!g) throw std::runtime_error("substituent/root is missing its group");
      Frag* f = state.frag_of(g);
      if (!f || !g->attribute("isAMultiRadical")) continue;
      // An unresolved multi-radical needs two out-atoms, so that one remains for its own link
      // onwards. Once it is resolved, a single remaining out-atom is enough.
      if (f->out_atoms.size() >= 2 || (f->out_atoms.size() == 1 && g->attribute("resolved"))) return f;
    }
  }
  return nullptr;
}

bool can_be_multiplicative_unit(BuildState& state, PtNode* e) {
  if (e->attribute("inLocants")) return true;
  for (PtNode* g : e->descendants_named("group")) {
    Frag* f = state.frag_of(g);
    if (!f) continue;
    const bool multi = g->attribute("isAMultiRadical") != nullptr;
    if (multi && !f->out_atoms.empty()) return true;
    // A plain group counts only while it has no out-atoms and is not resolved; a multi-radical
    // counts only while it still has some. One suitable group anywhere below the element is
    // enough.
    if (!multi && f->out_atoms.empty() && !g->attribute("resolved")) return true;
  }
  return false;
}

void form_additive_bonds(BuildState& state, PtNode* e) {
  if (e->attribute("locant")) return;
  PtNode* g = group_of_element(e);
  if (!g || g->attribute("resolved")) return;
  Frag* f = state.frag_of_or_throw(g);
  if (f->out_atoms.empty()) return;
  if (const std::string* mult = e->attribute("multiplier")) {
    const std::vector<Frag*> targets = state.fragments_in_scope(e);
    if (targets.empty()) return;
    const int m = text_to_int(*mult);
    // Requiring m out-atoms up front ensures that every copy finds a site, as each bond uses one
    // up. The hydrogen count must be zero, so a target whose first out-atom sits on a
    // substitutable atom does not qualify.
    auto passes = [&](Frag* t) {
      return has(t->token, "acceptsAdditiveBonds") && has(t->token, "isAMultiRadical") &&
             int(t->out_atoms.size()) >= m && !t->out_atoms.empty() &&
             state.substitutable_hydrogen_count(t, t->out_atoms.front().atom) == 0;
    };
    if (passes(targets.back())) {
      g->set_attribute("resolved", "yes");
      form_multiplied_additive_bonds(state, e, targets.back());
    }
    if (!g->attribute("resolved") && targets.size() >= 2)
      for (size_t i = 0; i + 1 < targets.size(); ++i) {
        if (passes(targets[i])) {
          g->set_attribute("resolved", "yes");
          form_multiplied_additive_bonds(state, e, targets[i]);
          break;
        }
        // A nearer fragment that could take the group by substitution blocks those after it in the
        // list. The group then stays unresolved.
        if (targets[i]->has_atom_for_valency(f->out_atoms.back().valency)) break;
      }
    return;
  }
  if (PtNode* s = e->next_sibling(); s && s->attribute("multiplier")) {
    const int m = text_to_int(s->attribute_or("multiplier", "0"));
    const int n = int(f->out_atoms.size());
    // Either there are at least m out-atoms, or a single one has valency m: a group with one
    // out-atom of valency 2 before a unit with multiplier 2 is split below so that each unit can
    // get a bond.
    if ((m <= n || (n == 1 && f->out_atoms.front().valency == m)) && can_be_multiplicative_unit(state, s)) {
      if (n == 1) {
        // An unlocanted ylidene joins both parents on one atom: place it while it
        // still asks for its whole valency ("adamantylidene" is the 2-ylidene).
        OutAtom& o = f->out_atoms.front();
        if (!o.set_explicitly) {
          o.atom = state.position_out_atom(f, o);
          o.set_explicitly = true;
        }
        f->split_out_atom(0);
      }
      WordGroups groups = state.word_groups(g->parent);
      form_multiplicative_bonds(state, groups, s);
    }
  }
  // Everything may have been used by the multiplicative bonds.
  if (f->out_atoms.empty()) return;
  if (g->attribute("isAMultiRadical")) {
    Frag* p = find_additive_partner(state, e);
    if (!p) return;
    // This can happen when the partner was found inside a bracket, where the multiplier of the
    // nested element was not looked at.
    if (p->token && p->token->parent && p->token->parent->attribute("multiplier"))
      throw std::runtime_error("Attempted to form additive bond to a multiplied component");
    g->set_attribute("resolved", "yes");
    form_additive_bond(state, f, p);
    return;
  }
  const std::vector<Frag*> targets = state.fragments_in_scope(e);
  if (targets.empty()) return;
  const bool trace = platform::switch_on(platform::Switch::additive_trace);
  if (trace) {
    const Frag* back = targets.back();
    const PtNode* bt = back->token;
    std::fprintf(stderr, "[add] group=%s siblings=%zu back=%s addBonds=%d multi=%d outAtoms=%zu resolved=%d subH=%d\n",
                 g->value.c_str(), targets.size(), bt ? bt->value.c_str() : "(null)",
                 has(bt, "acceptsAdditiveBonds") ? 1 : 0, has(bt, "isAMultiRadical") ? 1 : 0, back->out_atoms.size(),
                 has(bt, "resolved") ? 1 : 0, first_out_sub_h(state, back, -1));
  }
  // Unlike the test in the multiplied case, this one leaves out the hydrogen count, which is
  // checked separately by the callers below.
  auto passes = [&](Frag* t) {
    return (has(t->token, "acceptsAdditiveBonds") && has(t->token, "isAMultiRadical") && t->out_atoms.size() >= 2) ||
           (has(t->token, "resolved") && !t->out_atoms.empty());
  };
  if (passes(targets.back()) && first_out_sub_h(state, targets.back(), 0) == 0) {
    g->set_attribute("resolved", "yes");
    form_additive_bond(state, f, targets.back());
  }
  if (!g->attribute("resolved") && targets.size() >= 2)
    for (size_t i = 0; i + 1 < targets.size(); ++i) {
      Frag* t = targets[i];
      if (trace)
        std::fprintf(stderr, "[add]   sib[%zu]=%s addBonds=%d multi=%d out=%zu subH=%d atom=%d\n", i,
                     t->token ? t->token->value.c_str() : "(null)", has(t->token, "acceptsAdditiveBonds") ? 1 : 0,
                     has(t->token, "isAMultiRadical") ? 1 : 0, t->out_atoms.size(), first_out_sub_h(state, t, -99),
                     t->out_atoms.empty() ? -1 : int(t->out_atoms.front().atom));
      // The first fragment that passes ends the search even when its hydrogen count prevents the
      // bond. Later fragments are then not tried and the group stays unresolved.
      if (passes(t)) {
        if (first_out_sub_h(state, t, 0) == 0) {
          g->set_attribute("resolved", "yes");
          form_additive_bond(state, f, t);
        }
        break;
      }
      if (t->has_atom_for_valency(f->out_atoms.back().valency)) break;
    }
}

void form_multiplied_additive_bonds(BuildState& state, PtNode* e, Frag* t) {
  const int m = text_to_int(e->attribute_or("multiplier", ""));
  // The attribute goes before the copies are made, so that neither the element nor a copy of it is
  // taken for a multiplied one again.
  e->remove_attribute("multiplier");
  std::vector<std::unique_ptr<PtNode>> copies;  // copies[k - 1] has k primes
  copies.resize(size_t(std::max(0, m - 1)));
  // The copy with the most primes bonds first and the element itself last. For m = 3 and a target
  // with equal valencies, the copy with two primes gets the target's first out-atom, the one with
  // one prime the second, and the element the third.
  for (int k = m - 1; k >= 1; --k) {
    std::unique_ptr<PtNode> copy = state.clone_with_fragments(e, k);
    form_additive_bond(state, single_out_atom_fragment(state, copy.get()), t);
    copies[size_t(k - 1)] = std::move(copy);
  }
  remove_multiplier_child(e);
  form_additive_bond(state, single_out_atom_fragment(state, e), t);
  PtNode* p = e->parent;
  size_t at = size_t(p->index_of_child(e)) + 1;
  for (auto& c : copies) p->insert_child(at++, std::move(c));
}

void resolve_multiplied_element(BuildState& state, PtNode* e) {
  const int m = text_to_int(e->attribute_or("multiplier", ""));
  // Without this removal, form_locanted_bond_in_scope would send each copy straight back here.
  e->remove_attribute("multiplier");
  const std::string* locant = e->attribute("locant");
  const std::vector<std::string> locants = locant ? split_string(*locant, ',') : std::vector<std::string>{};
  if (!locants.empty() && int(locants.size()) < m)
    throw std::runtime_error("Multiplied substituent " + e->name + " has " + std::to_string(locants.size()) +
                             " locants for " + std::to_string(m) + " copies");
  PtNode* p = e->parent;
  const size_t h = size_t(p->index_of_child(e));
  std::unique_ptr<PtNode> self = p->detach_child(h);
  // Descriptors written before the multiplier ("(2R,5R)-2,5-bis(hydroxymethyl)oxolane")
  // are the word's, read once from its first part: the copies go without them.
  std::vector<std::unique_ptr<PtNode>> word_descriptors;
  while (!self->children.empty() && self->children.front()->name == "stereoChemistry")
    word_descriptors.push_back(self->detach_child(0));
  remove_multiplier_child(self.get());
  // made[i] is copy (m - 1 - i); the element itself comes last.
  std::vector<std::unique_ptr<PtNode>> made;
  for (int k = m - 1; k >= 1; --k) {
    made.push_back(state.clone_with_fragments(self.get(), k));
    add_primes_to_stereo_locants(made.back().get(), std::string(size_t(k), '\''));
  }
  for (size_t i = word_descriptors.size(); i-- > 0;) self->insert_child(0, std::move(word_descriptors[i]));
  made.push_back(std::move(self));
  if (!locants.empty()) {
    // Copies and locants run in opposite directions. For "2,5" and m = 2, made[0] is the copy with
    // one prime and gets "5"; the element comes last and gets "2". Each stands in the tree alone
    // at the original index while it is bonded, so its siblings are not in scope.
    for (int i = 0; i < int(made.size()); ++i) {
      const int k = m - 1 - i;
      made[size_t(i)]->set_attribute("locant", locants[size_t(k)]);
      PtNode* placed = p->insert_child(h, std::move(made[size_t(i)]));
      form_locanted_bond_in_scope(state, placed);
      made[size_t(i)] = p->detach_child(h);
    }
  } else {
    // The scope is read from the tree, so one representative has to be in place during the call;
    // the others are passed by pointer and stay detached.
    PtNode* first = p->insert_child(h, std::move(made.front()));
    std::vector<PtNode*> list{first};
    for (size_t i = 1; i < made.size(); ++i) list.push_back(made[i].get());
    state.multiplied_unlocanted_substitution(list);
    made.front() = p->detach_child(h);
  }
  // Reading made backwards restores the written order: the element at its old index, followed by
  // the copies with one prime, two primes and so on.
  for (size_t i = 0; i < made.size(); ++i) p->insert_child(h + i, std::move(made[made.size() - 1 - i]));
}

// Gives the locant without its trailing primes when their number equals the enclosing explicit
// brackets: "4'" inside one bracket becomes "4", while "4''" there gives an empty string. Empty
// means there is no alternative reading to try.
std::string locant_without_bracket_primes(const PtNode* e, const std::string& l) {
  size_t p = 0;
  while (p < l.size() && l[l.size() - 1 - p] == '\'') ++p;
  if (p == 0) return {};
  size_t b = 0;
  for (const PtNode* a = e->parent; a && a->name == "bracket"; a = a->parent)
    if (a->attribute_or("type", "") != "implicit") ++b;
  return p == b ? l.substr(0, l.size() - p) : std::string();
}

void form_locanted_bond_in_scope(BuildState& state, PtNode* e) {
  PtNode* g = group_of_element(e);
  if (!g || g->attribute("resolved")) return;
  Frag* f = state.frag_of_or_throw(g);
  const std::string* locant_attr = e->attribute("locant");
  if (f->out_atoms.empty() || !locant_attr) return;
  std::string l = *locant_attr;
  if (g->attribute_or("subType", "") == "epoxyLike" && l.find(',') != std::string::npos) {
    const std::vector<std::string> parts = split_string(l, ',');
    if (parts.size() != f->out_atoms.size())
      throw std::runtime_error("Number of locants did not match number of outAtoms on epoxy-like group: " + l);
    // Each out-atom keeps its own locant, for "2,3" the first "2" and the second "3". The first
    // alone is then used to find the target fragment.
    for (size_t i = 0; i < parts.size(); ++i) f->out_atoms[i].locant = parts[i];
    l = parts.front();
  }
  if (f->out_atoms.size() > 1) f->merge_out_atoms_for_substitution(g);
  if (e->attribute("multiplier")) {
    resolve_multiplied_element(state, e);
    return;
  }
  Frag* t = state.find_fragment_with_locant(e, l);
  if (!t) {
    // The locant as written has priority; the reading without bracket primes is tried only when
    // that finds nothing. On success l is replaced too, since the atom lookup below uses it.
    const std::string l2 = locant_without_bracket_primes(e, l);
    if (!l2.empty()) {
      t = state.find_fragment_with_locant(e, l2);
      if (t) l = l2;
    }
  }
  int32_t x = -1;
  if (!t) {
    // The element's own atom is no place to bond it to (an implicit bracket that took over the N of
    // "N,N-dimethylaminobenzene" finds only its own nitrogen).
    if (!is_element_locant(l) || !state.find_atom_by_element_locant(e, l, t, x) || t == f)
      throw std::runtime_error("Cannot find in scope fragment with atom with locant " + l + ".");
  }
  g->set_attribute("resolved", "yes");
  if (x < 0) x = t->atom_position_by_locant_or_throw(l);
  // Substitution is not wanted where the locant points at the target's first atom and an out-atom
  // is placed there. form_additive_bond is not told x and chooses the target's out-atom by its own
  // rules.
  if (has(t->token, "acceptsAdditiveBonds") && !t->out_atoms.empty() && has(t->token, "isAMultiRadical") &&
      t->placed_out_valency(x) > 0 && f->out_atoms.front().valency == 1 && x == t->first_atom_id()) {
    form_additive_bond(state, f, t);
    return;
  }
  // A singly bonded phospho group whose locant names a non-oxygen atom moves to a hydroxy oxygen
  // on that atom, giving a P-O bond. The oxygen must be terminal, neutral, singly bonded and not
  // taken by an out-atom; if none is found, x stays as it was.
  if (g->attribute_or("subType", "") == "phospho" && f->out_atoms.front().valency == 1 && t->element(x) != 8) {
    for (int32_t b : t->graph.incident_bonds(x)) {
      const int32_t o = t->graph.other_atom(b, x);
      if (t->element(o) == 8 && t->graph.incident_bonds(o).size() == 1 && t->graph.bonds[size_t(b)].order == 1 &&
          t->charge(o) == 0 && t->placed_out_valency(o) == 0) {
        x = o;
        break;
      }
    }
  }
  state.form_substitutive_bond(f, t, x);
}

}  // namespace quorvane::naming
