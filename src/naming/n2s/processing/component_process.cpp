// The component-processing driver: word by word, from the last word to the first,
// every group gets its fragment and the steps settle what each suffix, prefix,
// locant, multiplier and bracket applies to. The order of the steps matters: each
// one relies on what the earlier ones have rewritten.
#include <algorithm>
#include <stdexcept>

#include "naming/n2s/base/tree_edits.h"
#include "naming/n2s/components/functional_replacement.h"
#include "naming/n2s/processing/carbohydrates.h"
#include "naming/n2s/processing/component_processing.h"
#include "naming/n2s/processing/suffix_rules.h"

namespace quorvane::naming {
namespace {

// Runs the component steps on one word at a time and then hands the whole tree to
// process_word_rules. WordLists holds flat lists of pointers into the word's tree, which the steps
// share; when a step adds, removes or merges nodes, the lists have to be updated or read again
// before the next loop. Fragments are built first, then come sugars, locant preparation,
// detachable prefixes, rings, radicals, brackets, suffixes and finally the leftover locants and
// multipliers. The helpers before the driver mostly settle how many attachment points a group has
// and which locants they carry.
struct WordLists {
  std::vector<PtNode*> roots, substituents, components, bracketed, brackets, groups;

  void collect(PtNode* word) {
    roots = word->descendants_named("root");
    substituents = word->descendants_named("substituent");
    brackets = word->descendants_named("bracket");
    groups = word->descendants_named("group");
    reform();
  }
  // Substituents come before roots, and brackets after both, so a loop over `bracketed` has dealt
  // with the components before it reaches the brackets around them.
  void reform() {
    components = substituents;
    components.insert(components.end(), roots.begin(), roots.end());
    bracketed = components;
    bracketed.insert(bracketed.end(), brackets.begin(), brackets.end());
  }
};

// Drops the pointer from the list and leaves the tree untouched.
void erase_all(std::vector<PtNode*>& list, const PtNode* e) { list.erase(std::remove(list.begin(), list.end(), e), list.end()); }

// Follows the last child down through brackets to the component the word ends in. An empty word
// gives null; a bracket without any component throws.
PtNode* final_component_of(PtNode* word) {
  PtNode* current = word->children.empty() ? nullptr : word->children.back().get();
  while (current && current->name != "root" && current->name != "substituent") {
    const std::vector<PtNode*> inner = current->children_named_any({"root", "substituent", "bracket"});
    if (inner.empty()) throw std::runtime_error("Unable to find finalSubOrRootInWord");
    current = inner.back();
  }
  return current;
}

// The valency a multiplied chalcogen or methylene after this group would fill.
int expected_valency(BuildState& state, const PtNode* group) {
  const Frag* f = state.frag_of(group);
  // A fragment with one attachment point answers at once; otherwise the first suffix after the
  // group decides and later ones are not looked at. 0 means that no valency is expected.
  if (f && f->out_atoms.size() == 1) return f->out_atoms[0].valency;
  for (const PtNode* s = group->next_sibling(); s; s = s->next_sibling()) {
    if (s->name != "suffix") continue;
    const std::string v = s->attribute_or("value", "");
    return v == "ylidyne" ? 3 : v == "ylidene" ? 2 : 0;
  }
  return 0;
}

// "dioxy", "trithio", "dimethylene": a basic multiplier folded into the chain it
// multiplies, unless it multiplies the joiner of a multi-radical before it.
void fold_multiplied_chain(BuildState& state, PtNode* group, PtNode* previous) {
  static const std::pair<const char*, const char*> kChains[] = {
      {"methylene", "C"}, {"methylen", "C"}, {"oxy", "O"}, {"thio", "S"}, {"seleno", "[SeH?]"}, {"telluro", "[TeH?]"}};
  const char* atom = nullptr;
  for (const auto& [text, symbol] : kChains)
    if (group->value == text) atom = symbol;
  PtNode* m = group->previous_sibling();
  // The multiplier must be the first child of its component, so a locant in front of it prevents
  // the folding.
  if (!atom || !m || m->name != "multiplier" || m->attribute_or("type", "") != "basic" || !m->parent ||
      m->parent->children.front().get() != m)
    return;
  const std::string mv = m->attribute_or("value", "");
  const int n = text_to_int(mv);
  if (previous) {
    if (const std::string* radical = previous->attribute("isAMultiRadical")) {
      const bool additive_inside = previous->attribute("acceptsAdditiveBonds") && previous->parent &&
                                   previous->parent->previous_sibling();
      const PtNode* before = preceding_element_unbounded(m);
      // The previous group has as many radicals as the multiplier counts, so each radical gets its
      // own atom: "dioxy" after a group with two attachment points stays two separate oxygens.
      if (!additive_inside && (!before || before->name != "multiplier") && *radical == mv) return;
    } else if (!previous->previous_sibling_named("multiplier") && n == expected_valency(state, previous)) {
      return;
    }
  }
  std::string smiles;
  for (int i = 0; i < n; ++i) smiles += atom;
  group->set_attribute("value", smiles);
  // The chain is attached at both ends: "trithio" gives the SMILES "SSS" and outIDs "1,3".
  group->set_attribute("outIDs", "1," + std::to_string(n));
  group->value = m->value + group->value;
  m->remove_from_parent();
  group->set_attribute("labels", "numeric");
  // The old fragment holds a single atom. The new one is built after the value and labels are set,
  // because it is made from the group's attributes.
  if (Frag* old = state.frag_of(group)) state.remove_fragment(old);
  state.build_group_fragment(group);
  group->remove_attribute("usableAsAJoiner");
}

// Positions in outIDs become single-valency attachment points. The attribute is then removed, so a
// second call adds nothing.
void apply_out_ids(BuildState& state, PtNode* group) {
  const std::string* ids = group->attribute("outIDs");
  if (!ids) return;
  Frag* f = state.frag_of_or_throw(group);
  for (const std::string& piece : split_string(*ids, ',')) f->add_out_atom(f->atom_id_at(text_to_int(piece)), 1, true);
  group->remove_attribute("outIDs");
}

void place_epoxy_like_locants(BuildState& state, PtNode* group) {
  Frag* f = state.frag_of(group);
  PtNode* l = group->previous_sibling();
  if (!f || f->out_atoms.size() != 2 || group->attribute_or("subType", "") != "epoxyLike" || !l || l->name != "locant")
    return;
  const std::vector<std::string> parts = split_string(l->value, ',');
  if (parts.size() != 2) return;
  f->out_atoms[0].locant = parts[0];
  // Each attachment point gets its own position, so "2,3" puts "2" on the first and "3" on the
  // second.
  f->out_atoms[1].locant = parts[1];
  // Left in the tree, two positions without a multiplier would fail the count check in
  // assign_locant_and_multiplier. The component keeps the first position as its locant.
  l->remove_from_parent();
  if (group->parent) group->parent->set_attribute("locant", parts[0]);
}

// "2',3'-O-isopropylidene", "4,6-O-benzylidene": an ylidene carbon on two named
// heteroatoms (an acetal of two hydroxy groups) bonds to each once, as a bridge.
void bridge_ylidene_across_two_heteroatoms(BuildState& state, PtNode* component) {
  const std::vector<PtNode*> groups = component->children_named("group");
  PtNode* g = groups.empty() ? nullptr : groups.front();
  PtNode* l = g ? g->previous_sibling_named("locant") : nullptr;
  Frag* f = g ? state.frag_of(g) : nullptr;
  // This needs one attachment point of valency 2, the state of an ylidene carbon once its suffix
  // has been applied, so the driver calls it after apply_suffix_rules.
  if (!f || !l || f->out_atoms.size() != 1 || f->out_atoms.front().valency != 2) return;
  const std::vector<std::string> parts = split_string(l->value, ',');
  if (!is_ylidene_across_two_heteroatoms(state, g, parts)) return;
  // The atom is saved before its entry is removed; the same carbon then gets two single attachment
  // points, one for each heteroatom.
  const int32_t atom = f->out_atoms.front().atom;
  f->remove_out_atom_at(0);
  for (const std::string& part : parts) {
    f->add_out_atom(atom, 1, true);
    f->out_atoms.back().locant = part;
  }
  g->set_attribute("subType", "epoxyLike");
  // The locants now sit on the attachment points, so the element has to go before the later step
  // counts locants against multipliers.
  l->remove_from_parent();
  component->set_attribute("locant", parts.front());
}

// Suffixes have not been applied to the group at this stage, so their future attachment points are
// counted from their fragments and from "setOutAtom" instructions. One point on the group and one
// such suffix give 2.
void mark_multi_radical(BuildState& state, PtNode* group) {
  const Frag* f = state.frag_of(group);
  int count = f ? int(f->out_atoms.size()) : 0;
  const std::string type = group->attribute_or("type", "");
  const std::string key = has_suffix_applicability_entry(type) ? type : "standardGroup";
  const std::string sub = group->attribute_or("subType", "");
  if (group->parent)
    for (PtNode* s : group->parent->children_named("suffix")) {
      if (const Frag* sf = state.frag_of(s)) count += int(sf->out_atoms.size());
      for (const SuffixInstruction& i : applicable_suffix_instructions(key, s->attribute_or("value", ""), sub))
        if (i.name == "setOutAtom") ++count;
    }
  // The attribute is set from two upwards; fold_multiplied_chain reads it when it handles the
  // following group.
  if (count > 1) group->set_attribute("isAMultiRadical", std::to_string(count));
}

}  // namespace

void process_word_components(BuildState& state, PtNode* word, int word_count) {
  // Set for every word, even one skipped below, because steps such as locants_belong_to_word and
  // process_carbohydrates read it from the state.
  state.word_rule = word->parent ? word->parent->attribute_or("wordRule", "") : "";
  if (word->attribute_or("type", "") == "functionalTerm") return;
  WordLists w;
  w.collect(word);
  if (w.roots.size() > 1) throw std::runtime_error("Multiple roots, but only 0 or 1 were expected");
  // Fragments come first, as the steps that follow find them through frag_of.
  for (PtNode* g : w.groups) apply_charge_and_oxidation_specifiers(state, g, *state.build_group_fragment(g));
  // Chain ends and rings are settled before any stereo step: a ulose suffix clears the stereo of
  // the carbon it oxidises and can move the anomeric centre.
  for (PtNode* c : w.components) process_carbohydrates(state, c);
  for (PtNode* c : w.components) apply_carbohydrate_dl_prefixes(state, c);
  for (PtNode* c : w.components) apply_configurational_prefixes(state, c);
  for (PtNode* c : w.components) apply_anomeric_stereo(state, c);
  PtNode* final_component = final_component_of(word);
  for (PtNode* c : w.bracketed) assign_multiple_locants(state, final_component, c);
  for (PtNode* c : w.components) assign_cycleformer_locant(state, c);
  for (PtNode* c : w.components) {
    expand_multiplied_elements(c);
    prepare_conjunctive_group(state, c);
    assign_heteroatom_and_item_locants(state, c);
    const std::vector<PtNode*> groups = c->children_named("group");
    if (!groups.empty()) {
      std::vector<PtNode*> suffixes = c->children_named("suffix");
      process_group_suffixes(state, groups.back(), suffixes);
    }
  }
  // Running backwards keeps the index valid, since erasing entry i shifts just the entries already
  // visited.
  for (size_t i = w.substituents.size(); i-- > 0;) {
    PtNode* s = w.substituents[i];
    // A substituent without a group can only be a detachable prefix here. Once one of the three
    // steps accepts it, it leaves the lists so that later loops do not visit it; one that none
    // accepts is reported at the end.
    if (!s->children_named("group").empty()) continue;
    if (process_detachable_hydro(state, s) || process_detachable_subtractive_prefix(s) ||
        process_detachable_ring_bridge(state, s)) {
      erase_all(w.substituents, s);
      erase_all(w.components, s);
      erase_all(w.bracketed, s);
    }
  }
  apply_acid_replacing_functional_group(state, word);
  // The replacement can change the tree, so all lists are read again when it reports that it did
  // something.
  if (apply_prefix_functional_replacement(state, w.groups, w.substituents)) w.collect(word);
  apply_nucleoside_deoxy(state, w.groups);
  set_joiner_chain_in_atoms(state, w.groups);
  for (PtNode* c : w.components) process_hantzsch_widman_rings(state, c);
  for (PtNode* c : w.components) process_fused_ring_components(state, c);
  for (PtNode* c : w.components) process_ring_bridges(state, c);
  for (PtNode* c : w.components) process_phane_nomenclature(state, c);
  for (PtNode* c : w.components) process_ring_assemblies(state, c);
  for (PtNode* c : w.components) process_polycyclic_spiro(state, c);
  // The ring steps can merge several groups into one, so the old pointers are replaced by what is
  // in the tree now.
  w.groups = word->descendants_named("group");
  for (PtNode* c : w.components) {
    // The fused, bridged, phane, assembly and spiro steps have all had their turn, so a second
    // group still present cannot be combined.
    const std::vector<PtNode*> groups = c->children_named("group");
    if (groups.size() > 1)
      throw std::runtime_error("Unable to combine ring components: " + groups.front()->value + " and " +
                               groups.back()->value);
    apply_lambda_convention(state, c);
  }
  // The order inside the loop and across groups matters. Folding writes the outIDs that
  // apply_out_ids turns into attachment points, those are then given locants and counted, and the
  // next group's folding reads that count from this one.
  for (size_t i = 0; i < w.groups.size(); ++i) {
    PtNode* g = w.groups[i];
    fold_multiplied_chain(state, g, i > 0 ? w.groups[i - 1] : nullptr);
    apply_out_ids(state, g);
    place_epoxy_like_locants(state, g);
    mark_multi_radical(state, g);
  }
  bracket_aminoacyl_chains(w.groups, w.brackets);
  for (PtNode* s : w.substituents) {
    assign_locants_before_group(state, s);
    bracket_doubled_locant(s, w.brackets);
    insert_implicit_bracket(state, s, w.brackets);
  }
  for (PtNode* r : w.roots) assign_locants_before_group(state, r);
  // The bracketing steps were given w.brackets and may have extended it, so the combined list is
  // formed again before locants are assigned.
  w.bracketed = w.components;
  w.bracketed.insert(w.bracketed.end(), w.brackets.begin(), w.brackets.end());
  for (PtNode* c : w.components) {
    locant_terminal_suffix_pair(state, c);
    attach_conjunctive_groups(state, c);
    const std::vector<PtNode*> groups = c->children_named("group");
    // Read again from the tree, since the two steps above may have changed the suffixes.
    const std::vector<PtNode*> suffixes = c->children_named("suffix");
    if (!groups.empty() && !suffixes.empty()) apply_suffix_rules(state, groups.front(), suffixes);
    bridge_ylidene_across_two_heteroatoms(state, c);
    // Element locants wait until suffixes and bridges have been applied, when the fragment has its
    // heteroatoms.
    for (PtNode* g : c->children_named("group"))
      if (Frag* f = state.frag_of(g)) assign_element_locants(*f);
  }
  std::vector<PtNode*> selection = word->children_named_any({"root", "substituent", "bracket"});
  while (selection.size() == 1) selection = selection.front()->children_named_any({"root", "substituent", "bracket"});
  if (!selection.empty()) assign_multiplicative_locants(selection.back());
  for (PtNode* c : w.bracketed) assign_locant_and_multiplier(state, c);
  process_biochemical_linkages(state, w.substituents, w.brackets);
  // Copying comes after the locant and linkage steps so that the clones need no processing of
  // their own.
  multiply_word_level_substituent(state, word, word_count);
  for (PtNode* s : w.substituents)
    if (s->children_named("group").empty())
      throw std::runtime_error("ZODEV Bug: Encountered substituent with no group!: " + s->value);
}

void component_process(BuildState& state, PtNode* root) {
  // The list is taken before any word is copied, so copies are not processed a second time and
  // word_count stays the number of words in the name as parsed.
  const std::vector<PtNode*> words = root->descendants_named("word");
  for (size_t i = words.size(); i-- > 0;) process_word_components(state, words[i], int(words.size()));
  process_word_rules(state, root);
}

}  // namespace quorvane::naming
