// Functional-class words that replace the hydroxy oxygens of the acid named in the
// first word (acetic acid amide, benzoic acid hydrazide, oxalic acid dianilide).
#include <stdexcept>

#include "naming/n2s/base/tree_edits.h"
#include "naming/n2s/components/functional_replacement.h"

namespace quorvane::naming {
namespace {

// Starts at the word's last child and keeps entering the last root, substituent or bracket until
// it stands on a root or substituent, so the acid is taken from the part written last. The word
// must have a child, because back() on an empty list is undefined;
// apply_acid_replacing_functional_group checks that before it calls.
PtNode* final_sub_or_root_in_word(PtNode* word) {
  PtNode* cur = word->children.back().get();
  while (cur->name != "root" && cur->name != "substituent") {
    PtNode* last = cur->last_child_named_any({"root", "substituent", "bracket"});
    if (!last) throw std::runtime_error("Unable to find finalSubOrRootInWord");
    cur = last;
  }
  return cur;
}

PtNode* acid_group_of(PtNode* acid_component) {
  const std::vector<PtNode*> groups = acid_component->children_named("group");
  if (groups.empty()) throw std::runtime_error("The acid of an acid-replacing functional-class name holds no group");
  return groups.front();
}

// Tries three sources in turn and stops at the first that yields oxygens: the acid's suffixes, the
// fragment of the group itself, then the conjunctive suffix groups behind it. The result can be
// empty, so callers check its size. Its order matters too: without locants, oxygens are taken from
// the front.
OxygenCandidates acid_candidates(BuildState& state, PtNode* acid) {
  OxygenCandidates c = functional_oxygens_of_suffixes(state, acid);
  if (!c.empty()) return c;
  if (Frag* f = state.frag_of(acid)) {
    for (int32_t o : functional_oxygens(*f)) c.emplace_back(f, o);
    if (!c.empty()) return c;
  }
  // The walk stops at the first sibling with another name, so only an unbroken run directly after
  // the acid counts.
  for (PtNode* s = acid->next_sibling(); s && s->name == "conjunctiveSuffixGroup"; s = s->next_sibling())
    if (Frag* f = state.frag_of(s))
      for (int32_t o : functional_oxygens(*f)) c.emplace_back(f, o);
  return c;
}

// Picks one oxygen and erases it from the list, so a later call cannot pick it again. Without
// locants, i plays no part and the first remaining oxygen is taken; the list must then not be
// empty. With locants {"1", "4"} and i = 1, the oxygen that answers to "4" is searched for among
// those still left.
std::pair<Frag*, int32_t> take_acid_oxygen(OxygenCandidates& candidates, const std::vector<std::string>* locants,
                                           size_t i) {
  size_t at = 0;
  if (locants) {
    if (i >= locants->size())
      throw std::runtime_error("Fewer locants than acid-replacing functional groups");
    const std::string& wanted = (*locants)[i];
    // The list size serves as the "not found" mark, since it is no valid index.
    at = candidates.size();
    for (size_t k = 0; k < candidates.size(); ++k)
      if (candidates[k].first->atom_has_locant(candidates[k].second, wanted)) {
        at = k;
        break;
      }
    if (at == candidates.size()) throw std::runtime_error("Failed to find acid group at locant: " + wanted);
  }
  // A copy, not a reference: the erase below would invalidate a reference into the vector.
  const auto c = candidates[at];
  candidates.erase(candidates.begin() + std::ptrdiff_t(at));
  return c;
}

}  // namespace

// Does nothing unless the word is the first child of an acidReplacingFunctionalGroup rule, so it
// may be called for words of other rules and for the later words of this one. Those later words
// are handled from here, while the first word is visited.
void apply_acid_replacing_functional_group(BuildState& state, PtNode* word) {
  PtNode* rule = word->parent;
  if (!rule || rule->name != "wordRule" || rule->attribute_or("wordRule", "") != "acidReplacingFunctionalGroup" ||
      rule->children.front().get() != word || word->children.empty())
    return;
  PtNode* acid_component = final_sub_or_root_in_word(word);
  // Child 0 is the acid word itself. Each further word gathers the acid's oxygens afresh instead
  // of sharing one list.
  for (size_t i = 1; i < rule->children.size(); ++i) {
    PtNode* x = rule->children[i].get();
    const std::string type = x->attribute_or("type", "");
    if (x->name != "word" || (type != "full" && type != "functionalTerm"))
      throw std::runtime_error("ZODEV port bug: problem with acidReplacingFunctionalGroup word rule");
    if (type == "full") replace_acid_oxygen_by_full_word(state, acid_component, x);
    else replace_acid_oxygens_by_functional_term(state, acid_component, x);
  }
}

// Replaces a single oxygen with the fragment already built for the word's last group. The checks
// that reject a qualified or substituted word come before the first change to a fragment.
void replace_acid_oxygen_by_full_word(BuildState& state, PtNode* acid_component, PtNode* word) {
  PtNode* acid = acid_group_of(acid_component);
  const std::string* locant = word->attribute("locant");
  PtNode* c = word;
  while (PtNode* last = c->last_child_named_any({"bracket", "substituent", "root"})) {
    c = last;
    if (c->name != "bracket") break;
  }
  const std::vector<PtNode*> groups = c->children_named("group");
  if (groups.empty())
    throw std::runtime_error(
        "ZODEV port bug: acid replacing group not found where one was expected for acidReplacingFunctionalGroup "
        "wordRule");
  PtNode* g = groups.back();
  // The group must stand alone in its element; a locant, multiplier or suffix beside it would
  // otherwise be dropped silently.
  if (c->children.size() > 1) throw std::runtime_error("Unexpected qualifier to: " + g->value);
  if (!word->children_named_either("substituent", "bracket").empty())
    throw std::runtime_error(
        "substituted acid-replacing functional-class word (the substituent cannot reach the replacing fragment)");
  OxygenCandidates candidates = acid_candidates(state, acid);
  if (candidates.empty())
    throw std::runtime_error("Insufficient oxygen to replace with " + g->value + "s in " + acid->value);
  Frag* gf = state.frag_of(g);
  if (!gf) throw std::runtime_error("ZODEV port bug: " + g->value + " not found where expected");
  // An amide group must be one atom. It is made neutral and "N" becomes its only locant, so a
  // locant N can find it. The atom id n belongs to gf, so this happens before gf is merged into
  // the acid.
  if (g->value == "amide" || g->value == "amid") {
    if (gf->atom_count() != 1) throw std::runtime_error("ZODEV port bug: " + g->value + " not found where expected");
    const int32_t n = gf->first_atom_id();
    gf->graph.atoms[size_t(n)].charge = 0;
    gf->clear_locants_at(n);
    gf->add_locant(n, "N");
  }
  // Without a locant the first candidate is used. The list need not shrink here, as one word
  // replaces one oxygen.
  size_t at = 0;
  if (locant) {
    at = candidates.size();
    for (size_t k = 0; k < candidates.size(); ++k)
      if (candidates[k].first->atom_has_locant(candidates[k].second, *locant)) {
        at = k;
        break;
      }
    if (at == candidates.size()) throw std::runtime_error("Failed to find acid group at locant: " + *locant);
  }
  auto [f, o] = candidates[at];
  // The functional mark is removed first, while o still names the oxygen; the next call replaces
  // that atom.
  f->remove_functional_atom(o);
  state.replace_atom_with_fragment(f, o, gf);
}

// Reads an optional multiplier and locant list in front of the functional group and removes both
// from the tree. An amide then changes oxygens in place, while other groups are built as
// fragments, one for each replaced oxygen.
void replace_acid_oxygens_by_functional_term(BuildState& state, PtNode* acid_component, PtNode* word) {
  if (word->attribute_or("type", "") != "functionalTerm")
    throw std::runtime_error("amide word not found where expected, bug?");
  PtNode* acid = acid_group_of(acid_component);
  const std::vector<PtNode*> terms = word->children_named("functionalTerm");
  if (terms.empty())
    throw std::runtime_error(
        "ZODEV port bug: functionalTerm word not found where one was expected for acidReplacingFunctionalGroup wordRule");
  PtNode* t = terms.front();
  const std::vector<PtNode*> fgs = t->children_named("functionalGroup");
  if (fgs.empty())
    throw std::runtime_error("ZODEV port bug: functionalGroup not found for acidReplacingFunctionalGroup wordRule");
  PtNode* fg = fgs.front();
  int count = 1;
  std::vector<std::string> locants;
  bool locanted = false;
  // The multiplier stands next to the group with the locants before it, so it must be removed
  // before previous_sibling can reach them. For locant "1,4", multiplier 2 and the group, count
  // becomes 2, locants becomes {"1", "4"} and only the group is left.
  if (PtNode* before = fg->previous_sibling(); before && before->name == "multiplier") {
    count = text_to_int(before->attribute_or("value", "1"));
    before->remove_from_parent();
  }
  if (PtNode* before = fg->previous_sibling()) {
    if (before->name != "locant") throw std::runtime_error("Unexpected qualifier to acidReplacingFunctionalGroup functionalTerm");
    locants = split_at_commas(before->value);
    locanted = true;
    before->remove_from_parent();
  }
  if (t->children.size() != 1) throw std::runtime_error("Unexpected qualifier to acidReplacingFunctionalGroup functionalTerm");
  OxygenCandidates candidates = acid_candidates(state, acid);
  // Tested before any atom changes: a count of 2 on an acid with one replaceable oxygen throws
  // with the acid still intact.
  if (int(candidates.size()) < count)
    throw std::runtime_error("Insufficient oxygen to replace with nitrogen in " + acid->value);
  const std::vector<std::string>* wanted = locanted ? &locants : nullptr;
  // No fragment is needed here: setting element number 7 turns the oxygen into nitrogen, which
  // keeps its atom id and its place in the acid's graph.
  if (fg->value == "amide" || fg->value == "amid") {
    for (int i = 0; i < count; ++i) {
      auto [f, o] = take_acid_oxygen(candidates, wanted, size_t(i));
      f->remove_functional_atom(o);
      f->graph.atoms[size_t(o)].elem = 7;
    }
    return;
  }
  Frag* r = state.build_smiles_fragment(fg->attribute_or("value", ""), nullptr, fg->attribute_or("labels", "none"));
  // If the acid's fragment has an atom at locant "2", the new fragment gives up its own locants,
  // so that such numbers refer to the acid alone. This comes before the copies are made, so they
  // start without locants as well.
  const Frag* acid_frag = state.frag_of(acid);
  if (acid_frag && acid_frag->atom_position_by_locant("2") >= 0)
    for (int32_t a = 0; a < r->graph.atom_slot_count; ++a)
      if (r->graph.is_atom_live(a)) r->clear_locants_at(a);
  {
    auto [f, o] = take_acid_oxygen(candidates, wanted, 0);
    f->remove_functional_atom(o);
    state.replace_atom_with_fragment(f, o, r);
  }
  // The first fragment keeps its locants as they are, and copy k gets k primes on each of its own:
  // with a count of 3, a locant "4" becomes "4'" on the first copy and "4''" on the second.
  for (int k = 1; k < count; ++k) {
    Frag* u = state.add_plain_fragment_copy(r);
    for (int32_t a = 0; a < u->graph.atom_slot_count; ++a) {
      if (!u->graph.is_atom_live(a)) continue;
      // The old locants are saved by value because the atom's list is cleared before the primed
      // forms are added.
      std::vector<std::string> old = u->locants_at(a);
      u->clear_locants_at(a);
      for (const std::string& l : old) u->add_locant(a, l + std::string(size_t(k), '\''));
    }
    auto [f, o] = take_acid_oxygen(candidates, wanted, size_t(k));
    f->remove_functional_atom(o);
    state.replace_atom_with_fragment(f, o, u);
  }
}

}  // namespace quorvane::naming
