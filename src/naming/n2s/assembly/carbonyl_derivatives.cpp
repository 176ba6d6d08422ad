// Oximes, hydrazones, semicarbazones and their kin: a carbonyl oxygen of the first
// word's compound is removed and the replacement fragment (a functional term's
// group, or a substituent word) bonded to the carbonyl carbon with the same order.
#include <stdexcept>

#include "naming/n2s/base/tree_edits.h"
#include "naming/n2s/assembly/structure_building.h"

namespace quorvane::naming {

// Turns the last group of the first word into its derivative, one replacement fragment per
// carbonyl. Replacements come either from the later words, whose fragments already exist in the
// state, or from a functional term, built from its value and copied up to its multiplier. One loop
// then attaches each to the first oxygen still present, and the first word itself is resolved only
// after every replacement is on.
void build_carbonyl_derivative(BuildState& state, const std::vector<PtNode*>& words) {
  if (words.empty() || words.front()->attribute_or("type", "") != "full")
    throw std::runtime_error("ZODEV bug: wrong word type in carbonylDerivative wordRule");
  PtNode* w0 = words.front();
  const std::vector<PtNode*> groups = w0->descendants_named("group");
  if (groups.empty()) throw std::runtime_error("ZODEV bug: no group in carbonylDerivative");
  Frag* f0 = state.frag_of_or_throw(groups.back());
  // The walk stops below w0, so a multiplier on any ancestor of the group inside the word is
  // refused, but one on w0 itself is not looked at.
  for (const PtNode* n = groups.back(); n && n != w0; n = n->parent)
    if (n->attribute("multiplier")) throw_deferred_feature("multiplied carbonyl derivative");
  // With a single word this is false and the list of replacements stays empty, so only the first
  // word gets resolved.
  const bool term = words.size() > 1 && words[1]->attribute_or("type", "") == "functionalTerm";
  std::vector<Frag*> replacements;
  if (!term) {
    // "bisphenylhydrazone" means two phenylhydrazones, not one diphenylhydrazone: a
    // "bis" before an unbracketed group multiplies the whole term, which is not
    // built here, so the name is refused rather than read as a diphenyl.
    for (size_t i = 1; i < words.size(); ++i)
      for (const PtNode* s : words[i]->children_named("substituent"))
        if (!s->children.empty() && s->children.front()->name == "multiplier" &&
            s->children.front()->attribute_or("type", "") == "group" && s->children.size() > 1 &&
            s->children[1]->name == "group")
          throw_deferred_feature("a multiplied carbonyl derivative written without brackets");
    for (size_t i = 1; i < words.size(); ++i) {
      PtNode* g = bracket_group(words[i]);
      if (!g) throw std::runtime_error("ZODEV bug: no group in carbonylDerivative substituent word");
      Frag* f = state.frag_of(g);
      if (!f) throw std::runtime_error("ZODEV bug: carbonylDerivative substituent word has no fragment");
      replacements.push_back(f);
    }
  } else {
    const std::vector<PtNode*> fgs = words[1]->descendants_named("functionalGroup");
    if (fgs.size() != 1) throw std::runtime_error("Expected 1 functionalGroup in carbonylDerivative");
    const std::vector<PtNode*> multipliers = words[1]->descendants_named("multiplier");
    if (multipliers.size() > 1) throw std::runtime_error("Expected 0 or 1 multiplier in carbonylDerivative");
    const int n = multipliers.empty() ? 1 : text_to_int(multipliers.front()->attribute_or("value", "1"));
    // Checked before anything is built: a term with multiplier 2 passes on a dione but throws on
    // acetone, which has one carbonyl.
    if (int(carbonyl_oxygens(*f0).size()) < n) throw std::runtime_error("Insufficient carbonyl groups found!");
    std::string labels = fgs.front()->attribute_or("labels", "");
    if (labels.empty()) labels = "none";
    Frag* r = state.build_smiles_fragment(fgs.front()->attribute_or("value", ""), fgs.front(), labels);
    replacements.push_back(r);
    // Copies are taken while r is still unbonded; the loop below bonds and merges r on its first
    // pass.
    for (int i = 1; i < n; ++i) replacements.push_back(state.add_plain_fragment_copy(r));
    for (Frag* f : replacements)
      for (int32_t a : f->graph.atom_slots()) {
        // Only element locants survive, so that the fragment's other locants do not end up beside
        // those of f0 after the merge.
        std::vector<std::string> kept;
        if (size_t(a) < f->locants.size())
          for (const std::string& l : f->locants[size_t(a)])
            if (is_element_locant(l)) kept.push_back(l);
        f->clear_locants_at(a);
        for (const std::string& l : kept) f->add_locant(a, l);
      }
  }
  for (size_t i = 0; i < replacements.size(); ++i) {
    // Looked up anew on each pass, since the previous one deleted an oxygen.
    const std::vector<int32_t> c = carbonyl_oxygens(*f0);
    if (c.empty()) break;
    // replacements[0] belongs to words[1], hence the offset.
    if (!term) state.resolve_word(words[i + 1]);
    Frag* r = replacements[i];
    const int32_t o = c.front();
    const int32_t carbon = f0->graph.neighbors(o).front();
    if (r->out_atoms.size() == 2) {
      // Copied by value because the entry is erased before its atom and valency are used.
      const OutAtom second = r->out_atoms[1];
      r->remove_out_atom_at(1);
      // The oxygen is still attached here, so an aldehyde carbon stands at 3 and passes, while a
      // ketone carbon stands at 4 and throws.
      if (f0->incoming_valency(carbon) >= 4) throw std::runtime_error("Insufficient substitutable hydrogen for haloxime");
      state.add_bond(r, second.atom, f0, carbon, second.valency);
    }
    if (r->out_atoms.size() != 1) throw_deferred_feature("carbonylDerivative replacement with >1 out atom");
    // The order has to be read before the oxygen's bonds are removed below.
    const BondRecord* co = f0->bond_between(o, carbon);
    const int order = co ? co->order : 1;
    state.add_bond(r, r->out_atoms.front().atom, f0, carbon, order);
    for (int32_t b : f0->graph.incident_bonds(o)) f0->graph.remove_bond(b);
    f0->graph.remove_atom(o);
    f0->remove_out_atoms_of(o);
    if (term) state.merge_fragment_into(r, f0, nullptr);
  }
  state.resolve_word(w0);
}

}  // namespace quorvane::naming
