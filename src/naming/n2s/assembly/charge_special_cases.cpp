// Charge balance of multi-word names: lone element atoms take the charge of their
// first usable oxidation state, and a remaining net charge is removed, when one of
// them fits, by a trihalide, another oxidation state, repeated words, a protonated
// acetylide or neutralised functional atoms.
#include <algorithm>
#include <cstdlib>
#include <numeric>
#include <stdexcept>

#include "core/elements.h"
#include "naming/n2s/base/tree_edits.h"
#include "naming/n2s/assembly/structure_building.h"
#include "naming/n2s/components/component_generation.h"

namespace quorvane::naming {
namespace {

PtNode* first_leaf(const PtNode* n) {
  while (!n->children.empty()) n = n->children.front().get();
  return const_cast<PtNode*>(n);
}

// The nonmetals and the metalloids that form no simple cations (antimony does: Sb3+).
bool is_nonmetal(int z) {
  switch (z) {
    case 2: case 5: case 6: case 7: case 8: case 9: case 10: case 14: case 15: case 16: case 17: case 18:
    case 33: case 34: case 35: case 36: case 52: case 53: case 54: case 86:
      return true;
    default:
      return false;
  }
}

std::string states_text(const Frag* f) { return f->token ? f->token->attribute_or("commonOxidationStatesAndMax", "") : ""; }

}  // namespace

bool lowest_state_is_meant(int z) {
  switch (z) {
    case 7: case 9: case 17: case 25: case 27: case 28: case 35: case 46: case 53: case 82:
      return true;
    default:
      return false;
  }
}

int fragments_total_charge(const std::vector<Frag*>& frags) {
  int sum = 0;
  for (const Frag* f : frags) sum += f->total_charge();
  return sum;
}

bool parse_common_oxidation_states(const std::string& text, std::vector<int>& states, int& max) {
  const size_t colon = text.find(':');
  if (text.empty() || colon == std::string::npos) return false;
  states.clear();
  for (const std::string& piece : split_string(text.substr(0, colon), ','))
    if (!piece.empty()) states.push_back(text_to_int(piece));
  max = text_to_int(text.substr(colon + 1));
  return !states.empty();
}

std::vector<Frag*> chargeable_elementary_atoms(BuildState& state, PtNode* root) {
  std::vector<Frag*> out;
  for (Frag* f : state.fragments_of_element(root)) {
    if (f->token->attribute_or("type", "") != "elementaryAtom" || !f->oxidation_numbers.empty()) continue;
    std::vector<int> states;
    int max = 0;
    if (!parse_common_oxidation_states(states_text(f), states, max)) continue;
    const int32_t a = f->first_atom_id();
    if (!f->graph.is_atom_live(a) || f->charge(a) != 0) continue;
    if (state.bond_order_sum_with_pending(f, a) < states.back()) out.push_back(f);
  }
  return out;
}

bool adjust_elementary_atom_charge(int h, Frag* f, bool common_only) {
  std::vector<int> states;
  int max = 0;
  if (!parse_common_oxidation_states(states_text(f), states, max)) return false;
  const int32_t a = f->first_atom_id();
  const int n = f->charge(a) - h;
  const bool ok = common_only ? std::find(states.begin(), states.end(), n) != states.end() : n >= 0 && n <= max;
  if (!ok) return false;
  f->atom_rec(a).charge = int8_t(n);
  return true;
}

bool word_rule_can_be_duplicated(const PtNode* w) {
  if (w->attribute_or("wordRule", "") == "simple") {
    int full = 0;
    for (PtNode* word : w->children_named("word"))
      if (word->attribute_or("type", "") == "full") ++full;
    if (full > 1) return false;
  }
  const PtNode* leaf = first_leaf(w);
  return leaf->name != "multiplier" && leaf->name != "fractionalMultiplier";
}

// A word rule its multiplier repeated ("pentoxide": five oxide words) states the
// count of its ion in the formula.
bool word_rule_states_a_count(const PtNode* w) {
  const std::vector<PtNode*> words = w->children_named("word");
  if (words.size() < 2) return false;
  for (const PtNode* word : words)
    if (word->attribute_or("value", "") != words.front()->attribute_or("value", "")) return false;
  return true;
}

// Element cations beside a counted anion ("vanadium pentoxide", "dimanganese
// heptoxide"): the stated count of the element, else one atom, else two for an odd
// count of anions (the X2O5 the name means), each in one of its common oxidation
// states; no fit is refused rather than balanced by repeating words (V5O5).
// Returns false when the name is not of that shape.
bool balance_counted_anion(BuildState& state, const std::vector<PtNode*>& cations, PtNode* anion, int anion_charge,
                           const std::vector<Frag*>& elementary) {
  if (cations.empty() || !word_rule_states_a_count(anion) || anion_charge >= 0) return false;
  std::vector<Frag*> frags;
  for (PtNode* c : cations)
    for (Frag* f : state.fragments_of_element(c)) frags.push_back(f);
  if (frags.empty()) return false;
  PtNode* cation = cations.front();
  for (Frag* f : frags)
    if (std::find(elementary.begin(), elementary.end(), f) == elementary.end() ||
        f->element(f->first_atom_id()) != frags.front()->element(frags.front()->first_atom_id()))
      return false;
  std::vector<int> states;
  int max = 0;
  if (!parse_common_oxidation_states(states_text(frags.front()), states, max)) return false;
  const int need = -anion_charge;
  const int given = int(frags.size());
  std::vector<int> counts{given};
  if (given == 1 && cations.size() == 1 && !word_rule_states_a_count(cation) &&
      anion->children_named("word").size() % 2 == 1)
    counts.push_back(2);
  for (int m : counts) {
    if (need % m != 0) continue;
    const int s = need / m;
    if (std::find(states.begin(), states.end(), s) == states.end()) continue;
    if (m > given && !word_rule_can_be_duplicated(cation)) continue;
    for (Frag* f : frags) f->atom_rec(f->first_atom_id()).charge = int8_t(s);
    for (int i = given; i < m; ++i) state.duplicate_word_rule(cation);
    return true;
  }
  throw_deferred_feature("no common oxidation state of the element balances the counted anion");
}

// "pentoxide" to "decoxide" read as the unbranched alkan-1-olate: beside an element
// the name means the multiplied oxide (tantalum pentoxide, dichlorine heptoxide).
bool is_multiplier_like_alkoxide(const PtNode* w) {
  for (const PtNode* word : w->children_named("word")) {
    const std::string v = word->attribute_or("value", "");
    for (const char* spelling : {"pentoxide", "hexoxide", "heptoxide", "octoxide", "nonoxide", "decoxide"})
      if (v == spelling) return !word->descendants_named("suffix").empty();
  }
  return false;
}

// A word naming one alkoxide ("isopropoxide", "ethanolate") with no count of it.
bool is_uncounted_alkoxide(const PtNode* w) {
  const std::vector<PtNode*> words = w->children_named("word");
  if (words.size() != 1) return false;
  const std::vector<PtNode*> suffixes = words.front()->descendants_named("suffix");
  return suffixes.size() == 1 && suffixes.front()->attribute_or("value", "") == "olate";
}

bool balance_charge_by_duplication(BuildState& state, const std::vector<PtNode*>& negative,
                                   const std::vector<PtNode*>& positive,
                                   const std::unordered_map<const PtNode*, int>& charges, int h) {
  PtNode* s = nullptr;
  if (h <= 0) {
    if (positive.size() != 1) return false;
    s = positive.front();
  } else {
    if (negative.size() != 1) return false;
    s = negative.front();
  }
  const int b = charges.at(s);
  if (b == 0) return false;
  if (h % b == 0) {
    if (!word_rule_can_be_duplicated(s)) return false;
    // Beside a word that states its count, the copies must leave the formula in its
    // lowest terms: "tricalcium phosphate" is Ca3(PO4)2, but "tetrasodium sulfate"
    // and "disodium chloride" would be Na2SO4 and NaCl twice over.
    const std::vector<PtNode*>& counterpart = h <= 0 ? negative : positive;
    if (counterpart.size() == 1 &&
        (first_leaf(counterpart.front())->name == "multiplier" || word_rule_states_a_count(counterpart.front()))) {
      const int stated = int(state.fragments_of_element(counterpart.front()).size());
      if (stated >= 2 && std::gcd(stated, 1 + std::abs(h / b)) > 1) {
        if (h > 0) throw_deferred_feature("cations whose charge no anion of the name balances");
        throw_deferred_feature("anions whose charge no cation of the name balances");
      }
    }
    for (int i = 0; i < std::abs(h / b); ++i) state.duplicate_word_rule(s);
    return true;
  }
  if (positive.size() == 1 && word_rule_can_be_duplicated(positive.front()) && negative.size() == 1 &&
      word_rule_can_be_duplicated(negative.front())) {
    const int d = charges.at(positive.front());
    const int e = std::abs(charges.at(negative.front()));
    if (d == 0 || e == 0) return false;
    for (int i = 0; i < d - 1; ++i) state.duplicate_word_rule(negative.front());
    for (int i = 0; i < e - 1; ++i) state.duplicate_word_rule(positive.front());
    return true;
  }
  return false;
}

bool neutralize_acetylide(BuildState& state, const std::vector<PtNode*>& rules) {
  for (PtNode* w : rules) {
    const std::string v = w->attribute_or("value", "");
    if (v != "acetylide" && v != "acetylid") continue;
    const std::vector<PtNode*> groups = w->descendants_named("group");
    if (groups.size() != 1) throw std::runtime_error("ZODEV Bug: Unexpected acetylide representation");
    Frag* f = state.frag_of(groups.front());
    if (f && f->total_charge() == -2 && f->first_atom_id() >= 0 && f->charge(f->first_atom_id()) == -1) {
      f->clear_charge(f->first_atom_id());
      return true;
    }
  }
  return false;
}

bool form_trihalide(BuildState& state, const std::vector<PtNode*>& rules) {
  for (PtNode* w : rules) {
    const std::string v = w->attribute_or("value", "");
    if (w->children.size() != 3 || (v != "tribromide" && v != "tribromid" && v != "triiodide" && v != "triiodid"))
      continue;
    Frag* f[3];
    for (int i = 0; i < 3; ++i) {
      const std::vector<PtNode*> groups = w->children[size_t(i)]->descendants_named("group");
      f[i] = groups.size() == 1 ? state.frag_of(groups.front()) : nullptr;
      if (!f[i] || f[i]->first_atom_id() < 0) throw std::runtime_error("ZODEV Bug: Unexpected trihalide representation");
    }
    for (int i = 1; i < 3; ++i) {
      f[i]->clear_charge(f[i]->first_atom_id());
      state.add_bond(f[0], f[0]->first_atom_id(), f[i], f[i]->first_atom_id(), 1);
    }
    return true;
  }
  return false;
}

namespace {

// The excess negative charge h comes off the anion word, then the acid centre, that
// holds the most, so the charges a partial salt keeps spread over its anions and
// their centres (disodium pyrophosphate and disodium etidronate have one on each
// phosphorus, monocalcium phosphate one on each phosphate); among equals, the last
// of the first word.
// A neutral nitrogen of an amine: single bonds only, none to a carbon double-bonded
// to a chalcogen or nitrogen (no amide, urea or amidine).
bool has_amine_nitrogen(const Frag& f) {
  for (int32_t n : f.live_atom_list()) {
    if (f.element(n) != 7 || f.charge(n) != 0) continue;
    bool amine = true;
    for (int32_t b : f.graph.incident_bonds(n)) {
      const BondRecord& r = f.graph.bonds[size_t(b)];
      if (r.order != 1 || r.aromatic) amine = false;
      const int32_t c = f.graph.other_atom(b, n);
      for (int32_t cb : f.graph.incident_bonds(c)) {
        const BondRecord& q = f.graph.bonds[size_t(cb)];
        const int z = f.element(f.graph.other_atom(cb, c));
        if (q.order == 2 && (z == 8 || z == 16 || z == 7)) amine = false;
      }
    }
    if (amine) return true;
  }
  return false;
}

void take_excess_charge(const std::vector<std::vector<Frag*>>& word_frags, int h) {
  const auto charged = [](const Frag* f, int32_t a) { return f->graph.is_atom_live(a) && f->charge(a) != 0; };
  const auto load = [&](const Frag* f, int32_t a) {
    const std::vector<int32_t> centre = f->graph.neighbors(a);
    int n = 0;
    for (int32_t b : f->functional_atoms)
      if (charged(f, b) && f->graph.neighbors(b) == centre) ++n;
    return n;
  };
  for (int r = h; r < 0;) {
    Frag* best = nullptr;
    int best_i = -1, best_word = 0, best_load = 0;
    for (const auto& frags : word_frags) {
      int word = 0;
      for (const Frag* f : frags)
        for (int32_t a : f->functional_atoms)
          if (charged(f, a)) ++word;
      for (Frag* f : frags)
        for (int i = int(f->functional_atoms.size()) - 1; i >= 0; --i) {
          const int32_t a = f->functional_atoms[size_t(i)];
          if (!charged(f, a)) continue;
          const int l = load(f, a);
          if (word > best_word || (word == best_word && l > best_load))
            best = f, best_i = i, best_word = word, best_load = l;
        }
    }
    if (!best) return;
    const int32_t a = best->functional_atoms[size_t(best_i)];
    r -= best->charge(a);
    best->clear_charge(a);
    best->functional_atoms.erase(best->functional_atoms.begin() + best_i);
  }
}

// "monocalcium phosphate" is Ca(H2PO4)2 and "dicalcium phosphate" CaHPO4, as
// "tricalcium phosphate" is Ca3(PO4)2: n cations of charge z, fewer than the charge q
// of a one-centre polybasic acid's anion, take z of the anions, each keeping n of its
// charges.
bool balance_counted_cation_partial_salt(BuildState& state, PtNode* root, const std::vector<PtNode*>& positive,
                                         const std::vector<PtNode*>& negative,
                                         const std::unordered_map<const PtNode*, int>& charges,
                                         const std::vector<Frag*>& elementary) {
  if (positive.size() != 1 || negative.size() != 1) return false;
  PtNode* cation = positive.front();
  PtNode* anion = negative.front();
  if (first_leaf(cation)->name != "multiplier" && !word_rule_states_a_count(cation)) return false;
  if (first_leaf(anion)->name == "multiplier" || word_rule_states_a_count(anion)) return false;
  const std::vector<Frag*> cations = state.fragments_of_element(cation);
  if (cations.empty()) return false;
  for (Frag* f : cations)
    if (std::find(elementary.begin(), elementary.end(), f) == elementary.end()) return false;
  const int n = int(cations.size());
  const int z = cations.front()->charge(cations.front()->first_atom_id());
  const int q = -charges.at(anion);
  // The convention is that of the one-centre polybasic acids (orthophosphate,
  // arsenate): every charge of the anion on one acid centre.
  int on_acid = 0;
  std::vector<int32_t> centre;
  bool one_centre = true;
  for (Frag* f : state.fragments_of_element(anion))
    for (int32_t a : f->functional_atoms) {
      if (!f->graph.is_atom_live(a) || f->charge(a) == 0) continue;
      on_acid -= f->charge(a);
      const std::vector<int32_t> c = f->graph.neighbors(a);
      if (centre.empty()) centre = c;
      one_centre = one_centre && c == centre && c.size() == 1;
    }
  if (z < 2 || n >= q || on_acid != q || !one_centre || !word_rule_can_be_duplicated(anion)) return false;
  for (int i = 1; i < z; ++i) state.duplicate_word_rule(anion);
  std::vector<std::vector<Frag*>> word_frags;
  for (PtNode* w : root->children_named("wordRule")) word_frags.push_back(state.fragments_of_element(w));
  take_excess_charge(word_frags, n * z - z * q);
  return true;
}

// "ammonium iron(II) sulfate", "potassium calcium sulfate": a singly and a doubly
// charged cation beside a doubly charged anion, no count stated, are the double
// salt with two of the single cation, M(I)2M(II)(XO4)2 (Mohr's and Tutton's salts).
// An element whose charge the name leaves open ("ammonium iron sulfate": Fe2+ or the
// Fe3+ of the alum) is not taken as the doubly charged one.
bool balance_double_salt(BuildState& state, const std::vector<PtNode*>& positive,
                         const std::vector<PtNode*>& negative,
                         const std::unordered_map<const PtNode*, int>& charges, int h,
                         const std::vector<Frag*>& elementary) {
  if (h != 1 || positive.size() != 2 || negative.size() != 1 || charges.at(negative.front()) != -2)
    return false;
  PtNode* single = nullptr;
  PtNode* doubly = nullptr;
  for (PtNode* w : positive) (charges.at(w) == 1 ? single : doubly) = w;
  if (!single || !doubly || charges.at(doubly) != 2) return false;
  for (Frag* f : state.fragments_of_element(doubly)) {
    std::vector<int> states;
    int max = 0;
    if (std::find(elementary.begin(), elementary.end(), f) != elementary.end() &&
        (!parse_common_oxidation_states(states_text(f), states, max) || states.size() > 1))
      return false;
  }
  for (PtNode* w : {positive.front(), positive.back(), negative.front()})
    if (!word_rule_can_be_duplicated(w) || word_rule_states_a_count(w)) return false;
  state.duplicate_word_rule(single);
  state.duplicate_word_rule(negative.front());
  return true;
}

// A word begins with "mono" ("monoaluminium phosphate"): the name counts its cation.
bool leads_with_mono(const std::vector<PtNode*>& rules) {
  for (const PtNode* w : rules) {
    const PtNode* leaf = first_leaf(w);
    if (leaf->name == "multiplier" && leaf->attribute_or("value", "") == "1") return true;
  }
  return false;
}

// "copper chloride", "gold chloride", "iron chloride" and "tin chloride" are each
// two salts in common use (CuCl and CuCl2...): beside a singly charged anion with no
// count and no oxidation number, any common state of the metal balances.
bool leaves_the_state_open(BuildState& state, const std::vector<PtNode*>& rules, const Frag* metal) {
  if (lowest_state_is_meant(metal->element(metal->first_atom_id())) || rules.size() != 2) return false;
  // A stated ratio counts the ions: "copper chloride (1:1)" is CuCl.
  if (rules.front()->attribute("ratioComponent")) return false;
  for (const PtNode* w : rules)
    if (first_leaf(w)->name == "multiplier" || word_rule_states_a_count(w)) return false;
  for (PtNode* w : rules) {
    const std::vector<Frag*> frags = state.fragments_of_element(w);
    if (std::find(frags.begin(), frags.end(), metal) != frags.end()) continue;
    if (fragments_total_charge(frags) != -1) return false;
  }
  return true;
}

// "diiron tris(sulfate)", read as "diiron sulfate sulfate sulfate": beside element
// cations alone, a run of the same one-word anion is one counted anion, as
// "pentoxide" is; its words join the first word rule of the run.
void join_repeated_anion_words(BuildState& state, PtNode* root) {
  const std::vector<PtNode*> rules = root->children_named("wordRule");
  auto is_element = [](const PtNode* w) {
    const std::vector<PtNode*> groups = w->descendants_named("group");
    return !groups.empty() &&
           std::all_of(groups.begin(), groups.end(), [](const PtNode* g) { return g->attribute_or("type", "") == "elementaryAtom"; });
  };
  auto lone_anion = [&](const PtNode* w) {
    return w->attribute_or("wordRule", "") == "simple" && w->children_named("word").size() == 1 &&
           fragments_total_charge(state.fragments_of_element(w)) < 0;
  };
  for (const PtNode* w : rules)
    if (!is_element(w) && !lone_anion(w)) return;
  for (size_t i = 0; i < rules.size(); ++i) {
    if (!lone_anion(rules[i])) continue;
    size_t j = i + 1;
    while (j < rules.size() && lone_anion(rules[j]) &&
           rules[j]->attribute_or("value", "") == rules[i]->attribute_or("value", ""))
      ++j;
    if (j - i < 2) continue;
    for (size_t k = i + 1; k < j; ++k) {
      rules[i]->add_child(rules[k]->detach_child(0));
      rules[k]->remove_from_parent();
    }
    i = j - 1;
  }
}

void balance_word_charges(BuildState& state, PtNode* root) {
  join_repeated_anion_words(state, root);
  const std::vector<PtNode*> rules = root->children_named("wordRule");
  if (rules.size() == 1) return;
  int h = fragments_total_charge(state.fragments_of_element(root));
  const std::vector<Frag*> elementary = chargeable_elementary_atoms(state, root);
  // Beside any other word, not only an element cation: "arsenic pentoxide" also
  // reads as arsenic acid and a pentan-1-olate, which no one means.
  for (const PtNode* w : rules)
    if (is_multiplier_like_alkoxide(w)) throw_deferred_feature("an element beside an alkoxide spelled as a multiplied oxide");
  // "ammonium heptamolybdate" is (NH4)6Mo7O24, no salt of seven molybdate ions.
  for (PtNode* w : rules)
    if (word_rule_states_a_count(w))
      for (const Frag* f : state.fragments_of_element(w))
        if (is_polyoxometalate_acid(*f))
          throw_deferred_feature("a multiplied " + f->token->value + "ate (a condensed polyanion, not so many ions)");
  for (Frag* f : elementary) {
    std::vector<int> states;
    int max = 0;
    if (!parse_common_oxidation_states(states_text(f), states, max)) continue;
    const int32_t a = f->first_atom_id();
    const int v = state.bond_order_sum_with_pending(f, a);
    // A lone nonmetal is no cation: "phosphorus pentoxide" as P3+ and three
    // pentan-1-olates, "dichlorine heptoxide" as two Cl+ and two heptanolates.
    if (v == 0 && is_nonmetal(f->element(a)))
      throw_deferred_feature("a lone nonmetal atom as the cation of a salt");
    // "titanium isopropoxide" is Ti(OiPr)4 and "niobium ethoxide" Nb(OEt)5, not the
    // first common state (Ti2+, Nb3+): with several states and neither the state
    // nor the count of alkoxides stated, the name does not say which is meant.
    if (v == 0 && states.size() > 1 && rules.size() == 2 &&
        std::any_of(rules.begin(), rules.end(), [](const PtNode* w) { return is_uncounted_alkoxide(w); }))
      throw_deferred_feature("an alkoxide of a metal with several common oxidation states, none stated");
    if (v == 0 && states.size() > 1 && leaves_the_state_open(state, rules, f))
      throw_deferred_feature("a salt of a metal with several common oxidation states, none stated");
    for (int s : states)
      if (s >= v) {
        f->atom_rec(a).charge = int8_t(s - v);
        h += s - v;
        break;
      }
  }
  // "monoaluminium phosphate" is Al(H2PO4)3, whose charges AlPO4 would balance too.
  if (h == 0 && !leads_with_mono(rules)) return;
  if (h == -2 && form_trihalide(state, rules)) return;
  std::unordered_map<const PtNode*, int> charges;
  std::vector<std::vector<Frag*>> word_frags;
  std::vector<PtNode*> positive, negative;
  for (PtNode* w : rules) {
    word_frags.push_back(state.fragments_of_element(w));
    const int c = fragments_total_charge(word_frags.back());
    charges[w] = c;
    if (c > 0) positive.push_back(w);
    if (c < 0) negative.push_back(w);
  }
  if (negative.size() == 1 && balance_counted_anion(state, positive, negative.front(), charges[negative.front()], elementary))
    return;
  if (balance_counted_cation_partial_salt(state, root, positive, negative, charges, elementary)) return;
  if (h == 0) return;
  if (balance_double_salt(state, positive, negative, charges, h, elementary)) return;
  if (elementary.size() == 1 && h < 0) {
    const bool flag = negative.size() == 1 && negative.front()->children_named("word").size() == 1;
    if (adjust_elementary_atom_charge(h, elementary.front(), flag)) return;
  }
  const bool try_repeat = (positive.size() == 1 && ((elementary.empty() && !negative.empty()) ||
                                                    (!elementary.empty() && negative.size() == 1))) ||
                          (positive.size() >= 2 && negative.size() == 1);
  if (try_repeat && balance_charge_by_duplication(state, negative, positive, charges, h)) return;
  // Metal cations beside a neutral compound (disodium acetic acid): nothing names
  // the anion their charge needs, so the name is refused rather than left charged,
  // or, for a lone unbonded atom (sodium acetic acid), left as a neutral atom.
  if (elementary.size() == 1) {
    Frag* e = elementary.front();
    const int32_t a = e->first_atom_id();
    const bool lone_left_neutral = h > 0 && e->charge(a) == h && state.bond_order_sum_with_pending(e, a) == 0;
    // Beside an anion, a cation left over takes only a common state: "ammonium iron
    // sulfate" is no Fe+ salt.
    if (!lone_left_neutral && adjust_elementary_atom_charge(h, e, h > 0 && !negative.empty()))
      return;
  }
  // Nor does a cation word beside neutral words only ("ammonium glyphosate": the
  // acid's own name spelled like its salt's): it leaves unsaid which proton the salt
  // lacks, so it is refused, as "sodium glyphosate" is.
  if (h > 0 && (!elementary.empty() || (!positive.empty() && negative.empty())))
    throw_deferred_feature("cations whose charge no anion of the name balances");
  if (h >= 0) return;
  if (h == -1 && neutralize_acetylide(state, rules)) return;
  int f_sum = 0;
  for (const auto& frags : word_frags)
    for (const Frag* f : frags)
      for (int32_t a : f->functional_atoms)
        if (f->graph.is_atom_live(a)) f_sum += f->charge(a);
  if (f_sum > h) {
    // "styrene dibromide" names the alkene's dibromo addition product, which is not
    // built: beside a neutral compound and no cation, anions no acid can take back
    // are no salt ("methyl ethyl ketone peroxide" is no ketone beside O2(2-) either).
    if (positive.empty() && elementary.empty())
      for (const PtNode* w : rules)
        if (charges[w] == 0)
          throw_deferred_feature("anions beside a neutral compound and no cation");
    return;
  }
  // Two different anions beside too little cation ("magnesium sulfate phosphate",
  // "barium zirconate titanate"): the name does not say which keeps its charges.
  // Copies of one anion word beside a base and no cation ("ethane-1,2-diamine
  // hydrogen sulfate hydrogen sulfate", as "bis(hydrogen sulfate)" is read) all take
  // their charge back: none is left to say. The copies a sesqui anion makes are not
  // of that kind ("amphetamine sesquisulfate": how many of the acids keep a charge
  // beside a base of one nitrogen).
  const bool copies_beside_no_cation =
      positive.empty() && elementary.empty() && std::all_of(negative.begin(), negative.end(), [&](const PtNode* w) {
        return first_leaf(w)->name != "fractionalMultiplier" &&
               w->attribute_or("value", "") == negative.front()->attribute_or("value", "");
      });
  if (negative.size() > 1 && !copies_beside_no_cation)
    throw_deferred_feature("several anions, one of them partly neutral, none said which");
  // With no cation either, an anion beside an acid would take its charge back whole:
  // "citric acid palmitate" is no mixture of citric and palmitic acid (beside a
  // base, "pyridine acetate" or "L-lysine acetate", the two are the salt's parts).
  if (positive.empty() && elementary.empty())
    for (size_t i = 0; i < rules.size(); ++i)
      if (charges[rules[i]] == 0)
        for (const Frag* f : word_frags[i]) {
          if (f->functional_atoms.empty() || has_amine_nitrogen(*f)) continue;
          for (int32_t a : f->functional_atoms) {
            if (!f->graph.is_atom_live(a) || (f->element(a) != 8 && f->element(a) != 16) || f->charge(a) != 0) continue;
            const std::vector<int32_t> bonds = f->graph.incident_bonds(a);
            if (bonds.size() == 1 && f->graph.bonds[size_t(bonds[0])].order == 1)  // an acid's OH
              throw_deferred_feature("an acid beside an anion and no cation");
          }
        }
  // Nor is an anion beside a neutral compound without a nitrogen to take its proton
  // a salt ("4-hydroxycyclohexan-1-one acetate" means the ester of its hydroxy group,
  // which these words do not build): handing the charge back would make a mixture
  // of the compound and the free acid.
  if (positive.empty() && elementary.empty())
    for (size_t i = 0; i < rules.size(); ++i) {
      if (charges[rules[i]] != 0) continue;
      bool nitrogen = false;
      for (const Frag* f : word_frags[i])
        for (int32_t a : f->live_atom_list()) nitrogen = nitrogen || f->element(a) == 7;
      if (!nitrogen) throw_deferred_feature("an anion beside a neutral compound that is no base");
    }
  take_excess_charge(word_frags, h);
}

// A name of cation and anion words that states no charge names a neutral salt:
// one whose ions no rule above balances ("ammonium iron sulfate": iron as Fe2+ or
// Fe3+, one or two sulfates) is refused rather than built charged. An ion named alone
// ("hydrogen sulfate", "tetramethylammonium") is not a salt.
void refuse_unbalanced_salt(BuildState& state, PtNode* root) {
  const std::vector<PtNode*> rules = root->children_named("wordRule");
  if (rules.size() < 2 || fragments_total_charge(state.fragments_of_element(root)) == 0) return;
  if (!root->descendants_named("chargeSpecifier").empty()) return;
  bool cation = false, anion = false;
  for (PtNode* w : rules) {
    const int c = fragments_total_charge(state.fragments_of_element(w));
    cation = cation || c > 0;
    anion = anion || c < 0;
  }
  if (cation && anion)
    throw_deferred_feature("a salt whose cations and anions the name leaves unbalanced");
}

}  // namespace

// "heptamolybdate", "triphosphate", "tetrasilicate": a multiplier before the anion
// of an acid of an element whose oxoanions condense names one polyanion (Mo7O24 6-,
// P3O10 5-), not that many separate anions as "dinitrate" counts nitrates. The
// polyanions the grammar knows are whole tokens (dichromate, dimolybdate); any
// other is refused rather than read as separate ions.
void refuse_multiplied_condensing_oxoanion(const PtNode* root) {
  for (const PtNode* rule : root->children_named("wordRule")) {
    if (!word_rule_states_a_count(rule)) continue;
    const std::vector<PtNode*> groups = rule->children_named("word").front()->descendants_named("group");
    if (groups.size() != 1 || groups.front()->attribute_or("type", "") != "nonCarboxylicAcid") continue;
    const PtNode* g = groups.front();
    const std::string v = g->attribute_or("value", "");
    if (v.find_first_of("ABCDEFGHIJKLMNOPQRSTUVWXYZ") == std::string::npos) continue;
    const int z = element_number(element_of_heteroatom(v));
    // B, Si, P, S, Ge, As, Se, Te and the polyoxometalate metals.
    const std::initializer_list<int> condensing = {5, 14, 15, 16, 32, 33, 34, 52};
    if (std::find(condensing.begin(), condensing.end(), z) != condensing.end() || is_polyoxometalate_element(z)) throw_deferred_feature("a multiplied anion of an acid whose anions condense (" + g->value + ")");
  }
}

// Salts of an anion that names a family of formulas, with no count of the cation
// to pick one: "lithium titanate" is as often Li4Ti5O12 as Li2TiO3 ("sodium
// titanate" Na2Ti3O7), "sodium silicate" is water glass or the metasilicate, not
// Na4SiO4, and "sodium borate" is borax, not Na3BO3. A counted cation (dilithium
// titanate), a meta- or ortho- anion, or barium titanate (BaTiO3: only the alkali
// titanates vary) says which. "lithium manganate" is the spinel LiMn2O4 of battery
// work as often as Li2MnO4; potassium and sodium manganate are the MnO4(2-) salts.
void refuse_uncounted_salt_of_a_family_anion(const PtNode* root) {
  enum class Cations { any_metal, alkali, lithium };
  struct Family {
    const char* stem;
    Cations cations;
  };
  static constexpr Family kFamilies[] = {{"titan", Cations::alkali},
                                         {"silic", Cations::any_metal},
                                         {"bor", Cations::any_metal},
                                         {"mangan", Cations::lithium}};
  const Family* family = nullptr;
  bool alkali = false, cation = false, lithium = false;
  for (const PtNode* rule : root->children_named("wordRule")) {
    if (word_rule_states_a_count(rule)) continue;
    const std::vector<PtNode*> groups = rule->descendants_named("group");
    if (groups.size() != 1) continue;
    const PtNode* g = groups.front();
    const std::string type = g->attribute_or("type", "");
    if (type == "nonCarboxylicAcid")
      for (const Family& f : kFamilies)
        if (g->value == f.stem) family = &f;
    if (type == "elementaryAtom" && !g->previous_sibling()) {
      const std::string v = g->attribute_or("value", "");
      const int z = v.size() > 2 ? element_number(v.substr(1, v.size() - 2)) : 0;
      alkali = alkali || z == 3 || z == 11 || z == 19 || z == 37 || z == 55;
      lithium = lithium || z == 3;
      cation = cation || (z > 0 && !is_nonmetal(z) && z != 1);
    }
    if (g->attribute_or("value", "") == "[NH4+]") cation = true;  // ammonium borate is a polyborate too
  }
  const bool applies = family && (family->cations == Cations::alkali    ? alkali
                                  : family->cations == Cations::lithium ? lithium
                                                                        : cation);
  if (applies)
    throw_deferred_feature(std::string("a salt of ") + family->stem + "ate with no count (several formulas bear the name)");
}

// "potassium hydrogen peroxymonosulfate" is KHSO5, whose hydrogen the anion already
// holds: a hydrogen word left as a bare proton beside another cation (K+ H+ and two
// anions, "sodium hydrogen nitrate") names no acid salt and is refused; so are the
// two of "dihydrogen" ("sodium dihydrogen phosphate monohydrate" had kept them as
// ions beside a phosphate).
// Nor beside a neutral compound: "ethanol hydrogen sulfate" had built ethanol, two
// protons and a sulfate ion.
void refuse_proton_beside_a_cation(BuildState& state, PtNode* root) {
  const std::vector<PtNode*> rules = root->children_named("wordRule");
  if (rules.size() < 3) return;
  bool proton = false, other = false, neutral = false;
  for (PtNode* w : rules) {
    const std::vector<Frag*> frags = state.fragments_of_element(w);
    const int charge = fragments_total_charge(frags);
    neutral = neutral || (charge == 0 && !frags.empty());
    if (charge <= 0) continue;
    const bool bare_h = std::all_of(frags.begin(), frags.end(), [](const Frag* f) {
      return f->atom_count() == 1 && f->element(f->first_atom_id()) == 1;
    });
    (bare_h ? proton : other) = true;
  }
  if (proton && other) throw_deferred_feature("a hydrogen beside a cation that no anion's acid group takes");
  if (proton && neutral) throw_deferred_feature("a hydrogen beside a neutral compound that no anion's acid group takes");
}

void apply_charge_special_cases(BuildState& state, PtNode* root) {
  balance_word_charges(state, root);
  refuse_unbalanced_salt(state, root);
  refuse_proton_beside_a_cation(state, root);
}

}  // namespace quorvane::naming
