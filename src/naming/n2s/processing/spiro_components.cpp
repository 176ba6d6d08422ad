// The tokens of one component of a polycyclic spiro name (its locant, prefixes,
// unsaturators, suffixes) applied to that component's fragment alone, before the
// components are joined; with the small helpers the spiro passes share.
#include <cctype>
#include <stdexcept>

#include "naming/n2s/base/tree_edits.h"
#include "naming/n2s/processing/component_processing.h"
#include "naming/n2s/processing/structural_modifiers.h"

namespace quorvane::naming {
namespace {

// Digits, an optional lower-case letter, then only apostrophes: 12, 4a, 3', 4a''.
bool is_numeric_spiro_locant(const std::string& l) {
  size_t i = 0;
  while (i < l.size() && std::isdigit(static_cast<unsigned char>(l[i]))) ++i;
  // Labels that do not begin with a digit, such as N, are refused here, so the renaming below
  // leaves them alone.
  if (i == 0) return false;
  if (i < l.size() && l[i] >= 'a' && l[i] <= 'z') ++i;
  while (i < l.size() && l[i] == '\'') ++i;
  return i == l.size();
}

}  // namespace

// The stopping element is left out; if none has that name, the list runs to the last sibling. An
// element without a parent gives an empty list.
std::vector<PtNode*> following_siblings_until(PtNode* element, std::string_view name) {
  std::vector<PtNode*> out;
  for (PtNode* s = element->parent ? element->next_sibling() : nullptr; s && s->name != name; s = s->next_sibling())
    out.push_back(s);
  return out;
}

void append_to_numeric_locants(Frag& frag, const std::string& text) {
  if (text.empty()) return;
  // Labels are edited in place through the reference: with an apostrophe as text, 4a becomes 4a'
  // and N stays N.
  for (int32_t a : frag.graph.atom_slots())
    for (std::string& l : frag.locants_at(a))
      if (is_numeric_spiro_locant(l)) l += text;
}

// Splits "5'(4'H)" into the locant 5' and a new addedHydrogen node beside the element, at 4 when
// primes is 1. When it returns false, neither the locant nor the tree has changed.
bool split_spiro_added_hydrogen(PtNode* element, std::string& locant, int primes, bool before) {
  const size_t open = locant.find('(');
  if (open == std::string::npos || locant.empty() || locant.back() != ')') return false;
  std::string inner = locant.substr(open + 1, locant.size() - open - 2);
  if (inner.empty() || (inner.back() != 'H' && inner.back() != 'h')) return false;
  inner.pop_back();
  size_t apostrophes = 0;
  while (apostrophes < inner.size() && inner[inner.size() - 1 - apostrophes] == '\'') ++apostrophes;
  // Apostrophes are dropped only when their number equals primes; with primes 1, 4'' is kept
  // whole.
  if (primes > 0 && apostrophes > 0 && int(apostrophes) == primes) inner.resize(inner.size() - apostrophes);
  auto hydrogen = make_node("addedHydrogen");
  hydrogen->set_attribute("locant", inner);
  if (before) element->insert_before(std::move(hydrogen));
  else element->insert_after(std::move(hydrogen));
  locant.resize(open);
  return true;
}

void process_spiro_component_tokens(BuildState& state, const std::vector<PtNode*>& tokens) {
  // An empty list is no error: a group right after the descriptor leaves nothing to apply.
  if (tokens.empty()) return;
  PtNode* parent = tokens.front()->parent;
  const int index = parent->index_of_child(tokens.front());
  // The modifier passes read all children of one parent and demand exactly one group there, so the
  // tokens are moved under a parent of their own meanwhile.
  auto temporary = make_node("substituent");
  PtNode* group = nullptr;
  PtNode* locant = nullptr;
  std::vector<PtNode*> suffixes;
  for (PtNode* t : tokens) {
    if (t->name == "group") group = t;
    else if (t->name == "suffix") suffixes.push_back(t);
    else if (t->name == "locant" && !group) locant = t;
    temporary->add_child(t->detach_from_parent());
  }
  if (!group) throw std::runtime_error("ZODEV bug: group element should of been given to method");
  if (locant) {
    const std::vector<PtNode*> targets = locant_targets(temporary.get(), locant);
    const std::vector<std::string> texts = split_string(locant->value, ',');
    // With fewer targets than locants nothing is assigned and the locant token stays: "2,3" with
    // one target is left whole.
    if (targets.size() >= texts.size()) {
      for (size_t i = 0; i < texts.size(); ++i) targets[i]->set_attribute("locant", texts[i]);
      locant->remove_from_parent();
    }
  }
  if (!suffixes.empty()) {
    apply_suffix_rules(state, group, suffixes);
    for (PtNode* s : suffixes) s->remove_from_parent();
  }
  // The locanted pass must come first, since the unlocanted one takes every remaining hydro,
  // unsaturator and heteroatom token without looking at its locant.
  apply_locanted_modifiers(state, temporary.get());
  apply_unlocanted_modifiers(state, temporary.get());
  // Taking the last child each time and inserting it at the same index restores the order: C, then
  // B C, then A B C.
  while (!temporary->children.empty())
    parent->insert_child(size_t(index), temporary->detach_child(temporary->children.size() - 1));
  // The emptied parent is handed to the state instead of being destroyed on return.
  state.kept_elements.push_back(std::move(temporary));
}

void process_tokens_after_spiro_descriptor(BuildState& state, PtNode* descriptor) {
  std::vector<PtNode*> tokens;
  if (PtNode* open = descriptor->next_sibling(); open && open->name == "structuralOpenBracket") {
    // The opening bracket goes first, so the siblings collected next are only the tokens between
    // the brackets.
    open->remove_from_parent();
    tokens = following_siblings_until(descriptor, "structuralCloseBracket");
    if (!tokens.empty())
      if (PtNode* close = tokens.back()->next_sibling()) close->remove_from_parent();
  } else {
    tokens = following_siblings_until(descriptor, "group");
  }
  process_spiro_component_tokens(state, tokens);
}

}  // namespace quorvane::naming
