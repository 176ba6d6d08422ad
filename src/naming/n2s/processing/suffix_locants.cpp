// Locants of suffixes that the name leaves to be inferred: a pair of chain-end
// suffixes (butanedial) takes the two chain ends, and a lone locant before a group
// goes to the cycle-forming suffix after it.
#include "naming/n2s/base/tree_edits.h"
#include "naming/n2s/processing/component_processing.h"

namespace quorvane::naming {

// An aldehyde's "al" ends a chain as an acid ending does (butanedial, not a
// 2-oxobutanal).
bool is_unlocanted_chain_end_suffix(const PtNode* e) {
  return e && e->name == "suffix" && !e->attribute("locant") &&
         (e->attribute_or("type", "") == "inline" || e->attribute_or("subType", "") == "terminal" ||
          e->attribute_or("value", "") == "al");
}

void locant_terminal_suffix_pair(BuildState& state, PtNode* component) {
  const std::vector<PtNode*> suffixes = component->children_named("suffix");
  if (suffixes.empty() || !is_unlocanted_chain_end_suffix(suffixes[0])) return;
  PtNode* s2 = suffixes[0]->next_sibling();
  if (!is_unlocanted_chain_end_suffix(s2)) return;
  PtNode* g = suffixes[0]->previous_sibling_named("group");
  if (!g || g->attribute_or("type", "") != "chain") return;
  const Frag* f = state.frag_of(g);
  if (!f) return;
  const int n = numbered_chain_length(*f);
  if (n < 2) return;
  suffixes[0]->set_attribute("locant", "1");
  s2->set_attribute("locant", std::to_string(n));
}

void assign_cycleformer_locant(BuildState& state, PtNode* component) {
  const std::vector<PtNode*> locants = component->children_named("locant");
  if (locants.size() != 1 || split_at_commas(locants[0]->value).size() != 1) return;
  PtNode* k = locants[0];
  PtNode* g = k->next_sibling();
  if (!g || g->name != "group") return;
  PtNode* s = g->next_sibling_skipping({"locant", "multiplier", "unsaturator", "colonOrSemiColonDelimitedLocant"});
  if (!s || s->name != "suffix" || s->attribute_or("subType", "") != "cycleformer" || s->attribute("locant")) return;
  const Frag* f = state.frag_of(g);
  if (!f || f->atom_position_by_locant(k->value) < 0) return;
  s->set_attribute("locant", k->value);
  k->remove_from_parent();
}

}  // namespace quorvane::naming
