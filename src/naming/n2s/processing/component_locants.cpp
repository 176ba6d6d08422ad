// Locants and multipliers still standing in front of a component become attributes
// of what they apply to: multiplicative locants, a component's locant and
// multiplier (or its word's locant), and a multiplier that copies a whole word.
#include <algorithm>
#include <stdexcept>

#include "core/elements.h"
#include "naming/n2s/base/tree_edits.h"
#include "naming/n2s/processing/component_processing.h"
#include "naming/n2s/processing/structural_modifiers.h"

namespace quorvane::naming {
namespace {

// Moves the locants and multipliers in front of components onto attributes of the component or its
// word, and copies a word that is multiplied as a whole. assign_multiplicative_locants comes
// first, then assign_locant_and_multiplier for each component, then
// multiply_word_level_substituent for the word. The middle step leaves the multiplier of a word's
// sole component in place, and the last one picks it up. Both ask locants_belong_to_word whether a
// locant speaks for the word. A placed locant element is removed from the tree, and a locant that
// fits nowhere throws.
bool is_one_of(const std::string& s, std::initializer_list<const char*> list) {
  for (const char* x : list)
    if (s == x) return true;
  return false;
}

[[noreturn]] void unassigned() { throw std::runtime_error("Unable to assign all locants"); }
[[noreturn]] void count_mismatch() {
  throw std::runtime_error("Multiplier and locant count failed to agree; All locants could not be assigned!");
}

// "(2H6)dimethyl sulfoxide": an unlocanted label before the multiplier of a word
// that stands for several copies is shared by the copies, as the label of a
// multiplied substituent inside a word is, when each copy can carry its share.
// `w` is the first copy and `c` its component; the others follow it.
void share_isotope_label_among_copies(const BuildState& state, PtNode* w, const PtNode* c, int n,
                                      const std::vector<std::unique_ptr<PtNode>>& aside) {
  // The share is worked out against one fragment, so a component with no group or several keeps
  // its label whole on the first copy.
  const std::vector<PtNode*> groups = c->children_named("group");
  const Frag* f = groups.size() == 1 ? state.frag_of(groups.front()) : nullptr;
  if (!f) return;
  for (const std::unique_ptr<PtNode>& x : aside) {
    if (x->name != "isotopeSpecification" || x->attribute_or("type", "") != "iupacSystem") continue;
    const IsotopeSpec spec = parse_isotope_specification("iupacSystem", x->value);
    // A label with locants already says where its atoms go, so it is not divided.
    if (spec.has_locants || spec.element <= 0) continue;
    const std::optional<IsotopeSpec> share = share_per_copy(state, *f, spec, n);
    if (!share) continue;
    // The element in `aside` is rewritten in place and the caller puts it back on the first copy.
    // For "(2H6)" over two copies, a share of three gives "(2H3)".
    x->value = "(" + std::to_string(share->mass) + element_symbol(share->element) + std::to_string(share->count) + ")";
    PtNode* copy = w;
    for (int k = 1; k < n; ++k) {
      // The copies stand directly behind `w`, so n - 1 steps to the next sibling reach each of
      // them once.
      copy = copy->next_sibling();
      copy->children.front()->insert_child(0, x->clone());
    }
  }
}

}  // namespace

// Goes down through the last component of nested brackets, since a linkage may sit on an inner
// level. It stops at the first element that is no bracket, and null gives false.
bool has_biochemical_linkage(const PtNode* e) {
  while (e) {
    if (!e->children_named("biochemicalLinkage").empty()) return true;
    if (e->name != "bracket") return false;
    e = e->last_child_named_any({"substituent", "bracket", "root"});
  }
  return false;
}

bool locants_belong_to_word(BuildState& state, PtNode* e, const std::vector<PtNode*>& locants) {
  PtNode* w = e->parent;
  const std::string& rule = state.word_rule;
  const size_t n = locants.size();
  // With two or more locants, one can go to the word and another to the component. A single locant
  // qualifies here when nothing follows the component in its word.
  const bool last_or_many = !e->next_sibling() || n >= 2;
  const bool h = w && w->attribute_or("type", "") == "substituent" && last_or_many;
  if (h && is_one_of(rule, {"ester", "functionalClassEster", "multiEster", "acetal"})) return true;
  if (is_one_of(rule, {"ester", "potentialAlcoholEster", "amineDiConjunctiveSuffix"})) {
    bool word_test = true;
    if (e->next_sibling() && n <= 1) {
      // A lone locant with something after it could belong to a later component. For a potential
      // alcohol ester it goes to the word if no later component already has that locant, or if the
      // component ends in a biochemical linkage.
      word_test = rule == "potentialAlcoholEster" &&
                  ((n == 1 && !later_component_has_locant(state, e, locants[0]->value)) || has_biochemical_linkage(e));
    }
    if (word_test && w && w->name == "word") {
      const PtNode* last_word = w->parent ? w->parent->last_child_named_any({"word"}) : nullptr;
      // In these rules the last word takes the locant; under "ester" any word of type "full" does
      // too.
      if (last_word == w) return true;
      if (rule == "ester" && w->attribute_or("type", "") == "full") return true;
    }
  }
  if (rule == "acidReplacingFunctionalGroup" && w && w->name == "word" && last_or_many)
    return w->parent && w->parent->children.front().get() != w;
  return false;
}

// Exactly one multiplier is needed at a level. Otherwise the search moves into the last child of a
// bracket, and for anything but a bracket it ends without setting anything.
void assign_multiplicative_locants(PtNode* e) {
  const std::vector<PtNode*> multipliers = e->children_named("multiplier");
  if (multipliers.size() != 1) {
    if (e->name == "bracket" && !e->children.empty()) assign_multiplicative_locants(e->children.back().get());
    return;
  }
  PtNode* m = multipliers[0];
  if (!preceding_element(m)) throw std::runtime_error("ZODEV bug: Unacceptable input to function");
  const std::vector<PtNode*> locants = e->children_named("multiplicativeLocant");
  if (locants.size() > 1) throw std::runtime_error("ZODEV bug: Only none or one multiplicative locant expected");
  const int n = text_to_int(m->attribute_or("value", "0"));
  if (locants.empty()) {
    // "default" records that the component is multiplied but names no attachment positions.
    e->set_attribute("inLocants", "default");
    return;
  }
  // One locant per copy: "1,4" goes with a multiplier of 2 and throws with 3.
  if (int(split_at_commas(locants[0]->value).size()) != n)
    throw std::runtime_error("Mismatch between number of locants and number of roots");
  e->set_attribute("inLocants", locants[0]->value);
  locants[0]->remove_from_parent();
}

void assign_locant_and_multiplier(BuildState& state, PtNode* e) {
  std::vector<PtNode*> locants = e->children_named("locant");
  const std::vector<PtNode*> multipliers = e->children_named("multiplier");
  PtNode* w = e->parent;
  const bool in_word = w && w->name == "word";
  const std::vector<PtNode*> groups = e->children_named("group");
  const PtNode* g = groups.empty() ? nullptr : groups.back();
  const bool perhalogeno = g && g->attribute_or("subType", "") == "perhalogeno";
  // Without a multiplier the component counts once, so its locant must then name exactly one
  // position.
  int m = 1;
  if (!multipliers.empty()) {
    if (multipliers.size() > 1) throw std::runtime_error(e->name + " has multiple multipliers, unable to determine meaning!");
    // A sole component's multiplier copies the whole word, so it and any locants are left for
    // multiply_word_level_substituent.
    if (in_word && w->children.size() == 1) return;
    const std::string value = multipliers[0]->attribute_or("value", "");
    m = text_to_int(value);
    e->set_attribute("multiplier", value);
    if (perhalogeno) throw std::runtime_error(g->value + " cannot be multiplied");
  }
  if (locants.empty()) return;
  // The first locant in front of the first component can place the whole word. With two locants,
  // the first goes to the word here and the second is checked against the component below.
  if (m == 1 && in_word && w->children.front().get() == e && locants_belong_to_word(state, e, locants)) {
    const std::vector<std::string> pieces = split_at_commas(locants[0]->value);
    // A cyclic phosphate locant names several positions for one word, so it is kept whole instead
    // of failing the single-position check.
    const bool cyclic = is_cyclic_phosphate_locant(state, locants[0], pieces.size());
    // Element locants of an ester's polyvalent alcohol part ("S,S'-ethane-1,2-diyl")
    // stay whole: one for each free valence.
    const bool element_list = pieces.size() > 1 && std::all_of(pieces.begin(), pieces.end(), [](const std::string& p) {
      return is_element_locant(p);
    });
    if (pieces.size() > 1 && !cyclic && !element_list) count_mismatch();
    w->set_attribute("locant", cyclic || element_list ? locants[0]->value : pieces[0]);
    locants[0]->remove_from_parent();
    // The local list must follow the tree, because locants[0] now has to be the component's own
    // locant.
    locants.erase(locants.begin());
    if (locants.empty()) return;
  }
  // A root has no later component in its word for the locant to refer to.
  if (e->name == "root") throw std::runtime_error("Unable to assign all locants (root)");
  if (locants.size() != 1) unassigned();
  // "2,3" needs a multiplier of 2; with none, m is 1 and the name is refused.
  if (int(split_at_commas(locants[0]->value).size()) != m) count_mismatch();
  const bool carbonyl_word = in_word && w->attribute_or("type", "") == "full" && state.word_rule == "carbonylDerivative";
  if (!carbonyl_word) {
    bool something = false;
    // The locant needs a parent later in the word, and a hyphen does not count as one. The full
    // word of a carbonyl derivative is exempt.
    for (const PtNode* s = e->next_sibling(); s; s = s->next_sibling()) something = something || s->name != "hyphen";
    if (!something) unassigned();
  }
  if (perhalogeno) throw std::runtime_error(g->value + " cannot be locanted");
  // The full list stays in one attribute, such as "2,3" beside a multiplier of 2.
  e->set_attribute("locant", locants[0]->value);
  locants[0]->remove_from_parent();
}

// Runs after the word's components are finished, so each copy is a clone of completed fragments. A
// word with several components is left alone.
void multiply_word_level_substituent(BuildState& state, PtNode* w, int word_count) {
  if (w->children.size() != 1) return;
  PtNode* c = w->children.front().get();
  const std::vector<PtNode*> multipliers = c->children_named("multiplier");
  if (multipliers.empty()) return;
  PtNode* m = multipliers.front();
  const std::vector<PtNode*> locants = c->children_named("locant");
  if (!locants.empty() && word_count == 1) throw_deferred_feature("word-level multiplied substituent with locants");
  if (locants.size() > 1) unassigned();
  std::vector<std::string> positions;
  if (locants.size() == 1) {
    positions = split_at_commas(locants[0]->value);
    const int n = int_attribute(*m, "value");
    // Every copy takes one position, so the list must match the multiplier and the locants must
    // belong to the word.
    if (int(positions.size()) != n || !locants_belong_to_word(state, c, locants)) unassigned();
    locants[0]->remove_from_parent();
    w->set_attribute("locant", positions[0]);
  }
  if (m->value == "non") {
    // "non" counts as nine when the token after it starts with "a"; an empty token is refused too.
    const std::string next = to_lower_ascii(m->attribute_or("subsequentUnsemanticToken", ""));
    if (next.empty() || next[0] != 'a')
      throw std::runtime_error(
          "\"non\" probably means \"not\". If a multiplier of value 9 was intended \"nona\" should be used");
  }
  const int n = int_attribute(*m, "value");
  // "tetraphosphoric acid" is no phosphoric acid: a multiplied oxoacid stem that
  // the vocabulary does not hold as a polyacid is refused, not read as one copy
  // (a multiplier before any other whole-word parent is refused when the word is built).
  if (word_count == 1 && n > 1 && c->name == "root")
    for (const PtNode* g : c->children_named("group"))
      if (g->attribute_or("type", "") == "nonCarboxylicAcid")
        throw std::runtime_error("The multiplier before " + g->value + " has nothing to multiply");
  // With no other word to attach to, or a count of one, no copies are made and the multiplier
  // stays in the tree.
  if (word_count == 1 || n == 1) return;
  std::vector<std::unique_ptr<PtNode>> aside;
  while (c->children.front().get() != m) aside.push_back(c->detach_child(0));
  // The multiplier and what precedes it are taken off before cloning, or every copy would carry
  // the multiplier and the undivided isotope label.
  m->remove_from_parent();
  // Each copy goes directly behind `w`, so counting down leaves them in rising order. For n = 3,
  // copy 2 goes in first and copy 1 then lands before it.
  for (int k = n - 1; k >= 1; --k) {
    std::unique_ptr<PtNode> copy = state.clone_with_fragments(w, 0);
    // The clone has inherited positions[0] from `w`, so its locant must be overwritten.
    if (!positions.empty()) copy->set_attribute("locant", positions[size_t(k)]);
    w->insert_after(std::move(copy));
  }
  share_isotope_label_among_copies(state, w, c, n, aside);
  // Inserting at the front from the last element to the first restores the original order.
  for (size_t i = aside.size(); i-- > 0;) c->insert_child(0, std::move(aside[i]));
}

}  // namespace quorvane::naming
