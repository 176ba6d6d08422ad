// Substitutive bonding: which groups a substituent may bond to (its scope), the
// locant searches in that scope, and the bond from a substituent's out-atom to an
// atom of its parent.
#include <algorithm>
#include <deque>
#include <stdexcept>

#include "core/elements.h"
#include "naming/n2s/base/tree_edits.h"
#include "naming/n2s/assembly/structure_building.h"
#include "naming/n2s/processing/component_processing.h"

namespace quorvane::naming {
namespace {

bool is_component(const PtNode* n) { return n->name == "substituent" || n->name == "root"; }

// The element's children named bracket/substituent/root, only those after `after`
// when it is given.
std::vector<PtNode*> following_components(const PtNode* x, const PtNode* after) {
  std::vector<PtNode*> out = x->children_named_any({"bracket", "substituent", "root"});
  if (after) {
    const int at = x->index_of_child(after);
    std::erase_if(out, [&](PtNode* c) { return x->index_of_child(c) <= at; });
  }
  return out;
}

bool is_chalcogen(int z) { return z == 8 || z == 16 || z == 34 || z == 52; }

}  // namespace

// Goes down through the last component at each level until that component is not a bracket, then
// takes its last group. Returns null when a bracket on the way holds no component.
PtNode* bracket_group(const PtNode* bracket) {
  const PtNode* cur = bracket;
  while (true) {
    const std::vector<PtNode*> c = cur->children_named_any({"bracket", "substituent", "root"});
    if (c.empty()) return nullptr;
    cur = c.back();
    if (cur->name != "bracket") return cur->last_group_child();
  }
}

PtNode* group_of_element(const PtNode* element) {
  return element->name == "bracket" ? bracket_group(element) : first_group_child(element);
}

// Splices the children of each unlocanted implicit bracket into the list at the bracket's own
// place, at any depth, so text order is kept. An implicit bracket that carries a locant stays
// whole, because the locant applies to the bracket as a unit.
std::vector<PtNode*> flatten_implicit_brackets(const PtNode* element) {
  std::vector<PtNode*> out;
  for (const auto& c : element->children) {
    if (c->name == "bracket" && c->attribute_or("type", "") == "implicit" && !c->attribute("locant")) {
      const std::vector<PtNode*> inner = flatten_implicit_brackets(c.get());
      out.insert(out.end(), inner.begin(), inner.end());
    } else {
      out.push_back(c.get());
    }
  }
  return out;
}

// Digits followed by nothing but primes: 3 and 3'' pass, while 3a, N and an empty text fail.
bool is_numeric_locant(std::string_view l) {
  size_t i = 0;
  while (i < l.size() && l[i] >= '0' && l[i] <= '9') ++i;
  if (i == 0) return false;
  for (; i < l.size(); ++i)
    if (l[i] != '\'') return false;
  return true;
}

std::pair<std::vector<PtNode*>, std::vector<PtNode*>> groups_in_substitution_scope(const PtNode* element) {
  std::vector<PtNode*> unlocanted, locanted;
  if (!element->parent) return {unlocanted, locanted};
  struct Item {
    const PtNode* node;
    bool locanted;
    bool first;
  };
  // Only the parent item has `first` set, so the cut at `element` applies to its direct siblings;
  // inside a bracket reached later every component counts.
  std::vector<Item> stack{{element->parent, false, true}};
  while (!stack.empty()) {
    const Item it = stack.back();
    stack.pop_back();
    if (it.node->name == "group") {
      (it.locanted ? locanted : unlocanted).push_back(const_cast<PtNode*>(it.node));
      continue;
    }
    for (PtNode* c : following_components(it.node, it.first ? element : nullptr)) {
      // A component that still carries a multiplier is left out of the scope together with
      // everything below it.
      if (c->attribute("multiplier")) continue;
      if (c->name == "bracket") {
        // An explicit bracket puts all it contains in the locanted list, even groups without a
        // locant of their own; an implicit one passes on the state it was reached with.
        stack.push_back({c, c->attribute_or("type", "") == "implicit" ? it.locanted : true, false});
      } else if (PtNode* g = first_group_child(c)) {
        // The group goes through the stack instead of straight into a list, which keeps the
        // right-to-left order: for siblings B then C after the element, C is popped and listed
        // first.
        stack.push_back({g, c->attribute("locant") ? true : it.locanted, false});
      }
    }
  }
  return {unlocanted, locanted};
}

// Fragments of unlocanted groups come before those of locanted ones, so a caller that takes the
// first fit prefers the former. Groups without a fragment are dropped.
std::vector<Frag*> BuildState::fragments_in_scope(const PtNode* element) const {
  const auto [unlocanted, locanted] = groups_in_substitution_scope(element);
  std::vector<Frag*> out;
  for (const auto* list : {&unlocanted, &locanted})
    for (PtNode* g : *list)
      if (Frag* f = frag_of(g)) out.push_back(f);
  return out;
}

// Depth of brackets decides the order: components are taken from the back of the deque, while
// brackets wait at its front until the components already queued have been tried. Returns null if
// no fragment in scope has the locant.
Frag* BuildState::find_fragment_with_locant(const PtNode* element, const std::string& locant) const {
  const PtNode* start = element->parent;
  if (!start) return nullptr;
  std::deque<const PtNode*> work{start};
  Frag* fallback = nullptr;
  bool at_start = true;
  const bool numeric = is_numeric_locant(locant);
  while (!work.empty()) {
    const PtNode* x = work.back();
    work.pop_back();
    const bool starting = at_start;
    at_start = false;
    if (is_component(x)) {
      const PtNode* g = first_group_child(x);
      Frag* f = g ? frag_of(g) : nullptr;
      if (fallback && x->attribute("locant")) return fallback;
      if (f && f->atom_position_by_locant(locant) >= 0) {
        // Locant 1 on a one-atom fragment says little, so the fragment is only remembered and a
        // larger one further on may still win. The search settles for it on reaching a locanted
        // component or another bracket, or when the work runs out.
        if (locant == "1" && f->atom_count() == 1) {
          if (!fallback) fallback = f;
          continue;
        }
        return f;
      }
      continue;
    }
    if (fallback) return fallback;
    const PtNode* held = nullptr;
    std::vector<const PtNode*> deferred;
    auto offer = [&](const PtNode* y) {
      // For a numeric locant, the first unlocanted sibling after the element is held back and
      // pushed last, so it is popped first. With siblings B, C, D the order is B, D, C; for a
      // locant such as N it is D, C, B.
      if (starting && !held && !y->attribute("locant") && numeric)
        held = y;
      else
        work.push_back(y);
    };
    for (PtNode* c : following_components(x, starting ? element : nullptr)) {
      if (c->attribute("multiplier")) continue;
      if (c->name == "bracket" && c->attribute_or("type", "") == "implicit" && !c->attribute("locant")) {
        for (PtNode* y : flatten_implicit_brackets(c)) {
          if (y->name == "bracket")
            deferred.push_back(y);
          else
            offer(y);
        }
      } else if (c->name == "bracket") {
        deferred.push_back(c);
      } else {
        offer(c);
      }
    }
    if (held) work.push_back(held);
    // Pushing to the front in reverse leaves the rightmost bracket of this level nearest the back,
    // so it is opened before its left neighbours, and brackets nested deeper come after both.
    for (auto it = deferred.rbegin(); it != deferred.rend(); ++it) work.push_front(*it);
  }
  return fallback;
}

// Succeeds only when exactly one atom under the parent qualifies; a second match makes the locant
// ambiguous and returns false. The search covers all components of the parent, `element` and its
// left siblings included. `frag` and `atom` are written on success alone.
bool BuildState::find_atom_by_element_locant(const PtNode* element, const std::string& locant, Frag*& frag,
                                             int32_t& atom) const {
  const int z = element_number(locant);
  if (z == 0 || !element->parent) return false;
  std::vector<const PtNode*> stack{element->parent};
  Frag* found_frag = nullptr;
  int32_t found_atom = -1;
  while (!stack.empty()) {
    const PtNode* x = stack.back();
    stack.pop_back();
    if (is_component(x)) {
      const PtNode* g = first_group_child(x);
      Frag* f = g ? frag_of(g) : nullptr;
      // An amino acid's element locants are all given to its atoms when it is built
      // (O to a lone side-chain hydroxy, never the acid's): one it lacks names none.
      if (!f || (f->token && f->token->attribute_or("type", "") == "aminoAcid")) continue;
      for (int32_t a : f->graph.atom_slots()) {
        const AtomRecord& r = f->atom_rec(a);
        if (r.elem != z || r.charge != 0) continue;
        // An aromatic atom with a written hydrogen ([nH]) could take the group as
        // well: adenine's N9 beside its amino N6 leaves "N-methyladenine" open.
        if (r.aromatic && r.explicit_h > 0) return false;
        if (r.aromatic) continue;
        const int v = element_default_valence(z);
        // Needs room for at least one more bond: with a default valence of 3, an atom with
        // incoming valency 2 and no out-valency leaves 1 and qualifies, while incoming valency 3
        // leaves 0.
        if (v <= 0 || v - f->placed_out_valency(a) - f->incoming_valency(a) < 1) continue;
        if (found_frag) return false;
        found_frag = f;
        found_atom = a;
      }
      continue;
    }
    const std::vector<PtNode*> c = x->children_named_any({"bracket", "substituent", "root"});
    for (auto it = c.rbegin(); it != c.rend(); ++it) stack.push_back(*it);
  }
  if (!found_frag) return false;
  frag = found_frag;
  atom = found_atom;
  return true;
}

// Turns several out-atoms on one atom into a single one of their summed valency, so two of valency
// 1 become one of valency 2 and give a double bond. Out-atoms on different atoms cannot be merged
// and throw.
void Frag::merge_out_atoms_for_substitution(PtNode* group) {
  if (out_atoms.size() <= 1 || !group) return;
  if (group->attribute_or("subType", "") == "epoxyLike") return;
  const std::string& v = group->value;
  // These keep their separate out-atoms, and form_substitutive_bond accepts just one unless the
  // fragment is epoxyLike.
  if (v == "oxy" || v == "thio" || v == "seleno" || v == "telluro") return;
  const int32_t a = out_atoms.front().atom;
  int sum = 0;
  // Runs from the end so that removing an entry does not shift the indices still to be visited.
  for (int i = int(out_atoms.size()) - 1; i >= 0; --i) {
    if (out_atoms[size_t(i)].atom != a)
      throw std::runtime_error(
          "Substitutive bond formation failure: Fragment expected to have one OutAtom but had: " +
          std::to_string(out_atoms.size()));
    sum += out_atoms[size_t(i)].valency;
    remove_out_atom_at(i);
  }
  add_out_atom(a, sum, true);
}

// Bonds the out-atom of `s` to atom `a` of `p` and uses it up. Apart from bridges, `s` must have
// exactly one out-atom, so merge_out_atoms_for_substitution has to come first where there are
// several on one atom.
void BuildState::form_substitutive_bond(Frag* s, Frag* p, int32_t a) {
  if (s->token && s->token->attribute_or("subType", "") == "epoxyLike") {
    if (s->out_atoms.size() >= 2 && s->out_atoms[0].locant.empty() && s->out_atoms[1].locant.empty())
      refuse_unlocanted_bridge_among_unlike_pairs(*p);
    form_bridge(*this, *s, *p, a);
    return;
  }
  if (s->out_atoms.size() != 1)
    throw std::runtime_error("Substitutive bond formation failure: Fragment expected to have one OutAtom but had: " +
                             std::to_string(s->out_atoms.size()));
  OutAtom& o = s->out_atoms.front();
  // Changed through the reference before the copy below is taken, so the bond is formed with order
  // 2.
  if (s->token && s->token->attribute("iminoLike") && o.valency == 1) o.valency = 2;
  // A copy is needed because remove_out_atom_at destroys the entry `o` refers to, while the
  // valency is still used for the bond.
  const OutAtom out = o;
  int32_t atom = out.atom;
  // An out-atom not set explicitly may move: the first suitable atom found from its nominal
  // position takes the bond, and having none is an error.
  if (!out.set_explicitly) {
    const std::vector<int32_t> c = s->next_suitable_atom(out.atom, 1, out.valency, false, false, nullptr);
    if (c.empty()) throw_no_room_for_radicals();
    radical_warning(*this, *s, out, c);
    atom = c.front();
  }
  s->remove_out_atom_at(0);
  // Once substituted, a chalcogen atom of the parent can no longer serve as a functional atom, for
  // example to form an ester; left in the list, it could be taken a second time.
  if (is_chalcogen(p->element(a))) std::erase(p->functional_atoms, a);
  add_bond(s, atom, p, a, out.valency);
}

}  // namespace quorvane::naming
