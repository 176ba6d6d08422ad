// Word-level processing: word rules re-divided once every word's components are
// known. A substituent word of two alkyls before a divalent functional term splits
// in two; a one-word -ate or -ite name that is an ester written without spaces
// gets its alkyl components as a word of their own.
#include <algorithm>
#include <cctype>

#include "core/valence_limits.h"
#include "naming/n2s/base/tree_edits.h"
#include "naming/n2s/processing/component_processing.h"

namespace quorvane::naming {
namespace {

std::vector<PtNode*> components_of(const PtNode* word) {
  return word->children_named_any({"substituent", "bracket", "root"});
}

// Null when the component holds no group, which callers have to test.
Frag* last_group_frag(BuildState& state, const PtNode* component) {
  const PtNode* g = last_group_of(component);
  return g ? state.frag_of(g) : nullptr;
}

// Counts bonds, not atoms: one out atom of valency 2 adds 2.
int out_valency_sum(const Frag* f) {
  int sum = 0;
  for (const OutAtom& o : f->out_atoms) sum += o.valency;
  return sum;
}

void append_text(const PtNode* e, std::string& out) {
  out += e->value;
  for (const auto& c : e->children) append_text(c.get(), out);
}

}  // namespace

// Never less than the valency already in use, so a count of free places cannot go negative. The
// element's general limit serves only when the charge-specific table gives no positive value.
int Frag::max_valency(int32_t atom) const {
  const int used = explicit_out_valency(atom) + incoming_valency(atom);
  const AtomRecord& r = graph.atoms[size_t(atom)];
  const int v = valence_for_charge(r.elem, r.charge);
  return std::max(used, v > 0 ? v : naming::max_valency(r.elem));
}

// Silicon (14) passes as well as carbon. A single out atom of valency 2, as in an ylidene, does
// not.
bool Frag::has_single_monovalent_carbon_out_atom() const {
  if (out_atoms.size() != 1 || out_atoms[0].valency != 1) return false;
  const int z = graph.atoms[size_t(out_atoms[0].atom)].elem;
  return z == 6 || z == 14;
}

int multiplier_value(const PtNode* component) { return text_to_int(component->attribute_or("multiplier", "1")); }

// Follows the last child through nested brackets, so the result is the group nearest the end of
// the text; null when a bracket has no such child.
PtNode* last_group_in_bracket(const PtNode* bracket) {
  const PtNode* c = bracket;
  while (c && c->name == "bracket") c = c->last_child_named_any({"bracket", "substituent", "root"});
  return c ? last_group_of(c) : nullptr;
}

PtNode* last_group_of(const PtNode* component) {
  if (component->name == "bracket") return last_group_in_bracket(component);
  const std::vector<PtNode*> g = component->children_named("group");
  return g.empty() ? nullptr : g.back();
}

std::string subtree_text(const PtNode* e) {
  std::string out;
  append_text(e, out);
  return out;
}

// An atom is listed once per free valence, so the size counts places and not atoms. A carbon of
// limit 4 with one bond in appears three times; one with two bonds and spare valency appears once,
// since the spare valency keeps a place for the double bond.
std::vector<int32_t> free_valence_sites(const Frag* f) {
  std::vector<int32_t> out;
  for (int32_t a = 0; a < f->graph.atom_slot_count; ++a) {
    if (!f->graph.is_atom_live(a) || f->is_reserved_atom(a)) continue;
    const bool spare = size_t(a) < f->spare_valency.size() && f->spare_valency[size_t(a)];
    const int used = f->incoming_valency(a) + f->explicit_out_valency(a) + (spare ? 1 : 0);
    for (int k = used; k < f->max_valency(a); ++k) out.push_back(a);
  }
  return out;
}

// A null multiplier counts as 1. With six alike sites, 6 fills them all, and 1 or 5 leaves no real
// choice, so none of these needs locants; 2, 3 or 4 does. An acid with no free site and no default
// atom also answers true.
bool substitution_needs_locants(const Frag* f, const std::string* multiplier) {
  const int a = multiplier ? text_to_int(*multiplier) : 1;
  if (a == 1 && f->default_in_atom >= 0) return false;
  const std::vector<int32_t> sites = free_valence_sites(f);
  if (int(sites.size()) == a) return false;
  if (!sites.empty() && atoms_equivalent_for_substitution(*f, sites) && (a == 1 || a == int(sites.size()) - 1))
    return false;
  return true;
}

bool is_monovalent_carbon_substituent(BuildState& state, const PtNode* x, int limit) {
  if (x->attribute("locant")) return false;
  const Frag* f = last_group_frag(state, x);
  return f && f->has_single_monovalent_carbon_out_atom() && multiplier_value(x) <= limit;
}

// True only when the later components fit on the acid and the first one then does not. With 3
// sites and a later component needing 2, one place is left: a first component needing 2 gives -1
// and true, one needing 1 gives 0 and false. If the later ones already exceed the sites, the
// answer is false.
bool first_component_overfills(BuildState& state, const std::vector<PtNode*>& leading, Frag* acid, int acid_multiplier) {
  int capacity = acid_multiplier * int(free_valence_sites(acid).size());
  for (size_t i = 1; i < leading.size(); ++i) {
    const Frag* f = last_group_frag(state, leading[i]);
    if (!f) return false;
    capacity -= out_valency_sum(f) * multiplier_value(leading[i]);
  }
  const Frag* first = last_group_frag(state, leading[0]);
  if (!first) return false;
  const int need = out_valency_sum(first) * multiplier_value(leading[0]);
  return capacity >= 0 && capacity - need < 0;
}

bool looks_like_alkyl_ester(PtNode* gi, PtNode* i, PtNode* g, int h) {
  // Only a multiplier that is written out counts here; a missing one also has the value 1 but
  // proves nothing.
  if (i->attribute("multiplier") && multiplier_value(i) == 1) return true;
  const std::string t = g->parent ? subtree_text(g->parent) : std::string();
  if (gi->attribute_or("type", "") == "chain" && gi->attribute_or("subType", "") == "alkaneStem") {
    // The whole component must be the bare stem plus "yl", so a substituted or multiplied alkyl
    // does not pass: stem "meth" needs exactly "methyl" or "methyl-".
    const std::string a = subtree_text(i);
    if (a == gi->value + "yl" || a == gi->value + "yl-")
      for (const char* stem : {"form", "methan", "acet", "ethan"})
        for (const char* ending : {"ate", "oate", "at", "oat"})
          if (t.ends_with(std::string(stem) + ending)) return true;
  }
  if (t.ends_with("carbamate") || t.ends_with("carbamat")) {
    const PtNode* top = i;
    while (top->parent) top = top->parent;
    // The tree's top node is counted separately from its descendants; a total of 1 means that no
    // other word rule stands beside this name.
    const bool alone = top->descendants_named("wordRule").size() + (top->name == "wordRule" ? 1 : 0) == 1;
    // "methylcarbamate" alone is as often the ester written without its space
    // (ethylcarbamate for urethane) as the N-alkylcarbamate anion: refused. Beside a
    // cation it is the anion.
    if (h < 2 && alone && i->attribute_or("multiplier", "1") == "1")
      throw_deferred_feature("an alkylcarbamate written as one word alone (ester or N-alkyl anion)");
    if (h < 2) return false;
    return alone;
  }
  return false;
}

// Moves the components, in their order, into a new substituent word placed first under the rule. A
// lone component's multiplier becomes repeated words: "diethyl" gives two words of one ethyl each.
// With several components the multipliers stay where they are.
void split_ester_substituents(BuildState& state, PtNode* rule, const std::vector<PtNode*>& components) {
  rule->set_attribute("wordRule", "ester");
  PtNode* last = components.back();
  if (!last->children.empty() && last->children.back()->name == "hyphen") last->children.back()->remove_from_parent();
  auto n = make_node("word");
  n->set_attribute("type", "substituent");
  const std::string multiplier = components.size() == 1 ? components[0]->attribute_or("multiplier", "") : "";
  for (PtNode* c : components) n->add_child(c->detach_from_parent());
  PtNode* word = rule->insert_child(0, std::move(n));
  if (multiplier.empty()) return;
  // Has to precede the cloning, or each copy would still carry the multiplier and count its group
  // again.
  word->children[0]->remove_attribute("multiplier");
  const int count = text_to_int(multiplier);
  for (int i = 1; i < count; ++i) rule->insert_child(size_t(i), state.clone_with_fragments(word, 0));
}

// Acts only on exactly one substituent word with exactly two parts, the first an alkyl without
// locant or multiplier. The second part moves to a word directly after, so "ethylmethyl" becomes
// ethyl and methyl in their original order.
void split_divalent_functional_group_word(BuildState& state, PtNode* rule) {
  std::vector<PtNode*> words;
  for (PtNode* w : rule->children_named("word"))
    if (w->attribute_or("type", "") == "substituent") words.push_back(w);
  if (words.size() != 1) return;
  PtNode* w = words[0];
  const std::vector<PtNode*> parts = w->children_named_either("substituent", "bracket");
  if (parts.size() != 2) return;
  PtNode* a = parts[0];
  if (a->attribute("locant") || a->attribute("multiplier")) return;
  const Frag* f = last_group_frag(state, a);
  if (!f || !f->has_single_monovalent_carbon_out_atom()) return;
  auto n = make_node("word");
  n->set_attribute("type", "substituent");
  n->add_child(parts[1]->detach_from_parent());
  w->insert_after(std::move(n));
}

void detect_unspaced_ester(BuildState& state, PtNode* rule) {
  const std::vector<PtNode*> words = rule->children_named("word");
  if (words.size() != 1) return;
  // Closing brackets go first, then one final "e", so "acetate)" and "acetat" both end in "at" for
  // the test below.
  std::string value = to_lower_ascii(rule->attribute_or("value", ""));
  while (!value.empty() && (value.back() == ']' || value.back() == ')' || value.back() == '}')) value.pop_back();
  if (!value.empty() && value.back() == 'e') value.pop_back();
  if (value.size() < 2 || value.back() != 't' || (value[value.size() - 2] != 'a' && value[value.size() - 2] != 'i'))
    return;
  const std::vector<PtNode*> c = components_of(words[0]);
  if (c.size() < 2) return;
  PtNode* z = c.back();
  PtNode* g = last_group_of(z);
  Frag* f = g ? state.frag_of(g) : nullptr;
  if (!f) return;
  const int d = multiplier_value(z);
  // The number of places an ester alkyl can take: functional atoms of one acid times the acid's
  // multiplier. An alkyl multiplied beyond this cannot be the ester part.
  const int cap = d * int(f->functional_atoms.size());
  if (cap <= 0) return;
  const std::vector<PtNode*> leading(c.begin(), c.end() - 1);
  const int h = int(leading.size());
  PtNode* i = leading[0];
  if (h == 1 && d >= 2) return;
  if (!is_monovalent_carbon_substituent(state, i, cap)) {
    // A locanted first component may sit on the alkyl that follows. Only the first unlocanted
    // component is considered: if it is a single alkyl that the acid could not place without a
    // locant, everything up to and including it becomes one ester word.
    if (i->attribute("locant") && h >= 2)
      for (int k = 1; k < h; ++k) {
        if (leading[size_t(k)]->attribute("locant")) continue;
        if (is_monovalent_carbon_substituent(state, leading[size_t(k)], 1) && substitution_needs_locants(f, nullptr))
          split_ester_substituents(state, rule, std::vector<PtNode*>(leading.begin(), leading.begin() + k + 1));
        break;
      }
    return;
  }
  PtNode* gi = last_group_of(i);
  if (!gi) return;
  const std::string* m = i->attribute("multiplier");
  if (looks_like_alkyl_ester(gi, i, g, h)) {
    split_ester_substituents(state, rule, {i});
  } else if (h == 1) {
    if (substitution_needs_locants(f, m)) split_ester_substituents(state, rule, {i});
  } else {
    // The first component has no locant at this point. It is taken as the ester alkyl when all the
    // others have locants, when the acid has no room left for it, or when a multiplied acid would
    // need locants to place it.
    bool all_locanted = true;
    for (size_t k = 1; k < leading.size(); ++k) all_locanted = all_locanted && leading[k]->attribute("locant");
    if (all_locanted || first_component_overfills(state, leading, f, d) || (d >= 2 && substitution_needs_locants(f, m)))
      split_ester_substituents(state, rule, {i});
  }
}

void process_word_rules(BuildState& state, PtNode* root) {
  // The rule's name is read before any edit, so a simple rule turned into an ester is not handled
  // again in this pass. Rules of other names are left as they are.
  for (PtNode* rule : root->descendants_named("wordRule")) {
    const std::string name = rule->attribute_or("wordRule", "");
    if (name == "divalentFunctionalGroup") split_divalent_functional_group_word(state, rule);
    else if (name == "simple") detect_unspaced_ester(state, rule);
  }
}

}  // namespace quorvane::naming
