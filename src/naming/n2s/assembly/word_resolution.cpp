// Word rules resolved innermost first and handed to the builder of their kind;
// words and brackets resolved in two right-to-left walks (locanted modifiers,
// additive and locanted bonds first, then unlocanted modifiers and substitution).
#include <cstring>
#include <stdexcept>

#include "naming/n2s/base/tree_edits.h"
#include "naming/n2s/assembly/structure_building.h"
#include "naming/n2s/processing/structural_modifiers.h"

namespace quorvane::naming {
namespace {

void require_word_or_bracket(const PtNode* e) {
  if (e->name != "word" && e->name != "bracket") throw std::runtime_error("A word or bracket is the expected input");
}

// An acid ending with no "acid" after it in its word rule ("arsenic" beside
// "ethoxide" or "pentoxide") is no acid a chemist names: the element reading of
// the word is the one meant, or none.
void refuse_acid_without_acid_word(const PtNode* word) {
  for (const PtNode* s : word->descendants_named("suffix")) {
    const std::string v = s->attribute_or("value", "");
    // The stored value and the spelled text must both be an acid ending, so a suffix that carries
    // such a value under another spelling passes.
    if ((v == "ic" || v == "ous") && (s->value == "ic" || s->value == "ous"))
      throw std::runtime_error("an acid ending with no acid word after it");
  }
}

}  // namespace

// Post-order recursion: nested rules are resolved before the rule that holds them, so the outer
// builder starts from inner parts that are already built.
void BuildState::resolve_word_rule(PtNode* w) {
  for (PtNode* child : w->children_named("wordRule")) resolve_word_rule(child);
  dispatch_word_rule(w);
}

void BuildState::dispatch_word_rule(PtNode* w) {
  const std::string v = w->attribute_or("wordRule", "");
  const std::vector<PtNode*> words = w->children_named_any({"word", "wordRule"});
  // This member is shared by the whole build, so it is set after the nested rules have returned;
  // when a builder starts, it holds that builder's own rule, not an inner one's.
  word_rule = v;
  if (v == "simple") {
    for (PtNode* e : words) {
      if (e->name != "word" || e->attribute_or("type", "") != "full")
        throw std::runtime_error("ZODEV bug: Unexpected contents of 'simple' wordRule");
      refuse_acid_without_acid_word(e);
      resolve_word(e);
    }
  } else if (v == "substituent") {
    throw_deferred_feature("substituent wordRule (radical output)");
  } else if (v == "ester" || v == "multiEster") {
    build_ester(*this, words);
    refuse_lone_partial_ester(*this, words);
  } else if (v == "dialkylPhosphite") {
    build_dialkyl_phosphite(*this, words);
  } else if (v == "dialkylPhosphate") {
    build_dialkyl_phosphate(*this, words);
  } else if (v == "divalentFunctionalGroup") {
    build_divalent_functional_group(*this, words, w);
  } else if (v == "monovalentFunctionalGroup") {
    build_monovalent_functional_group(*this, words);
  } else if (v == "acidHalideOrPseudoHalide") {
    build_acid_halide(*this, words);
  } else if (v == "functionalClassEster") {
    build_functional_class_ester(*this, words);
  } else if (v == "glycol") {
    build_glycol(*this, words);
  } else if (v == "glycolEther") {
    build_glycol_ether(*this, words);
  } else if (v == "carbonylDerivative") {
    build_carbonyl_derivative(*this, words);
  } else if (v == "acetal") {
    build_acetal(*this, words);
  } else if (v == "anhydride") {
    build_anhydride(*this, words);
  } else if (v == "additionCompound") {
    build_addition_compound(*this, words);
  } else if (v == "baseSalt") {
    build_base_salt(*this, words);
  } else if (v == "hydrateOrHydrohalide") {
    build_hydrate_or_hydrohalide(*this, words);
  } else if (v == "oxide") {
    build_oxide(*this, words);
  } else if (v == "potentialAlcoholEster") {
    build_alcohol_ester(*this, words);
  } else if (v == "cyclicPeptide") {
    build_cyclic_peptide(*this, words);
  } else if (v == "polymer") {
    build_polymer(*this, words);
  } else if (v == "acidReplacingFunctionalGroup") {
    // Nothing here joins the words; a nested wordRule in the list passes through, since
    // resolve_word returns at once for it.
    for (PtNode* e : words) resolve_word(e);
  } else {
    throw_deferred_feature("wordRule " + v);
  }
}

// The locanted walk covers the whole word, inner brackets included, before the unlocanted walk
// starts, so bonds with a stated position are made before those that must find one. The checks
// below need both walks finished.
void BuildState::resolve_word(PtNode* e) {
  if (e->name == "wordRule") return;
  require_word_or_bracket(e);
  check_consecutive_substituents(e);
  apply_locanted_and_additive(e);
  apply_unlocanted_and_substitutive(e);
  // A multiplier attribute still present after both walks counts as unused, so code that applies
  // one has to remove it.
  for (PtNode* c : e->descendants_named_any({"bracket", "substituent", "root"}))
    if (c->attribute("multiplier"))
      throw std::runtime_error("Structure building problem: multiplier on :" + c->name + " was never used");
  // "trimethanol", "triphosgene": a multiplier straight before a parent that is
  // the whole word multiplies nothing; it would be dropped without a trace (an
  // element's count, "disodium", is the salt rule's).
  if (e->name == "word" && e->children.size() == 1 && e->children.front()->name == "root") {
    const PtNode* r = e->children.front().get();
    for (size_t i = 0; i + 1 < r->children.size(); ++i)
      if (r->children[i]->name == "multiplier" && r->children[i + 1]->name == "group" &&
          r->children[i + 1]->attribute_or("type", "") != "elementaryAtom")
        throw std::runtime_error("Structure building problem: multiplier before the parent " +
                                 r->children[i + 1]->value + " was never used");
  }
  const std::vector<PtNode*> groups = e->descendants_named("group");
  // The last group is left out because it is what the others attach to: with three groups, only
  // the first two must be marked resolved. Writing i + 1 < size also keeps a word without groups
  // from wrapping the unsigned count.
  for (size_t i = 0; i + 1 < groups.size(); ++i)
    if (!groups[i]->attribute("resolved"))
      throw std::runtime_error("Structure building problem: Bond was not made from :" + groups[i]->value +
                               " but one should of been");
}

// For children A, B, C the order is C, B, A, so the right-hand neighbour has had its own modifiers
// and inner bonds before x bonds. A bracket is finished inside first.
void BuildState::apply_locanted_and_additive(PtNode* e) {
  require_word_or_bracket(e);
  const std::vector<PtNode*> c = e->children_named_any({"bracket", "substituent", "root"});
  for (auto it = c.rbegin(); it != c.rend(); ++it) {
    PtNode* x = *it;
    if (x->name == "bracket")
      apply_locanted_and_additive(x);
    else
      apply_locanted_modifiers(*this, x);
    // The last child has nothing to its right to bond to in this scope; if e is a bracket, its
    // outward bond is made when the enclosing call reaches e itself.
    if (x->has_next_non_hyphen_sibling()) {
      form_additive_bonds(*this, x);
      form_locanted_bond_in_scope(*this, x);
    }
  }
}

void BuildState::apply_unlocanted_and_substitutive(PtNode* e) {
  require_word_or_bracket(e);
  const std::vector<PtNode*> c = e->children_named_any({"bracket", "substituent", "root"});
  for (auto it = c.rbegin(); it != c.rend(); ++it) {
    PtNode* x = *it;
    if (x->name == "bracket") {
      apply_unlocanted_and_substitutive(x);
      if (x->has_next_non_hyphen_sibling()) unlocanted_substitution(x);
    } else {
      // Read before the modifiers run, so a change they make to the tree cannot alter whether x is
      // substituted onward.
      const bool onward = x->has_next_non_hyphen_sibling();
      apply_unlocanted_modifiers(*this, x);
      if (onward) unlocanted_substitution(x);
      // Comes after x's own onward substitution, but children to the left of x have not been
      // through this walk's substitution yet.
      apply_parent_isotopes(*this, x);
    }
  }
}

// Applies only to words that contain an amino acid group, and runs before the walks, so hydrogens
// are counted before this word's bonds are made. It refuses a second unlocanted substituent in a
// row unless that one accepts additive bonds or the one before it has no hydrogen left to
// substitute.
void BuildState::check_consecutive_substituents(PtNode* e) {
  if (e->name != "word") return;
  bool amino = false;
  for (PtNode* g : e->descendants_named("group"))
    if (g->attribute_or("type", "") == "aminoAcid") amino = true;
  if (!amino) return;
  int run = 0;
  PtNode* previous = nullptr;
  for (const auto& child : e->children) {
    PtNode* c = child.get();
    // A bracket, a root or a locanted substituent ends the run, so the next plain substituent
    // counts as 1 again.
    if (c->name != "substituent" || c->attribute("locant")) {
      run = 0;
      previous = nullptr;
      continue;
    }
    ++run;
    if (run >= 2) {
      bool accepts = false;
      for (PtNode* g : c->children_named("group"))
        if (g->attribute("acceptsAdditiveBonds")) accepts = true;
      // Stays true when the previous substituent has no group or no fragment to count, so an
      // unknown case is refused. Counts of 0 and 0 over its atoms make it false; 2 and 0 keep it
      // true.
      bool hydrogen = true;
      if (previous) {
        if (PtNode* g = previous->last_group_child())
          if (Frag* f = frag_of(g)) {
            int sum = 0;
            for (int32_t a : f->live_atom_list()) sum += f->substitutable_hydrogen_count(a, 0);
            hydrogen = sum > 0;
          }
      }
      if (!accepts && hydrogen)
        throw_deferred_feature("consecutive substituent combination (e.g. dimethylsilyl / trimethylsilyl)");
    }
    previous = c;
  }
}

WordGroups BuildState::word_groups(const PtNode* word) const {
  WordGroups out;
  const std::vector<PtNode*> groups = word->descendants_named("group");
  for (size_t i = 0; i < groups.size(); ++i) {
    Frag* f = frag_of(groups[i]);
    if (!f) continue;
    out.frags.push_back(f);
    // Stores a position in f->out_atoms, not an atom, so removing an earlier entry from f makes
    // later pairs point at the wrong one.
    for (size_t j = 0; j < f->out_atoms.size(); ++j) out.out_atoms.emplace_back(f, int(j));
    // Functional atoms are taken from groups directly under a root and from the word's last group,
    // so a substituent's own are left out unless it ends the word.
    const bool functional = (groups[i]->parent && groups[i]->parent->name == "root") || i + 1 == groups.size();
    if (functional)
      for (int32_t a : f->functional_atoms) out.functional_atoms.emplace_back(f, a);
  }
  return out;
}

}  // namespace quorvane::naming
