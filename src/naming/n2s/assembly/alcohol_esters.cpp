// Alcohol esters (glucose 6-phosphate): when every acid word can esterify a distinct
// hydroxy oxygen of the alcohol, the acid's functional oxygen is replaced by that
// oxygen; otherwise the words become two components (a salt or mixture).
// Without a locant the parent's groups decide: with no hydroxy group the words are a
// salt (chloroquine phosphate); a hydroxy parent without a basic amine is an ester
// when the acid words have their hydroxy groups to go to (the alcoholic ones before
// the phenolic: pyridoxal phosphate), and the name is refused when it does not say
// which of several (glucose phosphate). A hydroxy parent with a basic amine is a
// salt of a monobasic acid (triethanolamine acetate), while with a polybasic acid
// the biochemical ester is as likely as the salt (ethanolamine phosphate): refused.
#include <algorithm>
#include <cstdio>
#include <regex>
#include <stdexcept>

#include "naming/n2s/base/tree_edits.h"
#include "naming/n2s/assembly/structure_building.h"
#include "platform/environment.h"

namespace quorvane::naming {
namespace {

std::string last_group_text(const PtNode* word) {
  const std::vector<PtNode*> groups = word->descendants_named("group");
  return groups.empty() ? std::string() : groups.back()->value;
}

void trace_words(const std::vector<PtNode*>& words) {
  std::fprintf(stderr, "[alcEster] words=%d\n", int(words.size()));
  for (size_t i = 0; i < words.size(); ++i) {
    const PtNode* w = words[i];
    const std::vector<PtNode*> groups = w->descendants_named("group");
    std::fprintf(stderr, "  [%d] value='%s' locant='%s' groups=%d\n", int(i), w->attribute_or("value", "").c_str(),
                 w->attribute_or("locant", "-").c_str(), int(groups.size()));
    for (const PtNode* g : groups)
      std::fprintf(stderr, "        group text='%s' value='%s'\n", g->value.c_str(), g->attribute_or("value", "").c_str());
  }
}

bool on_aromatic_atom(const Frag& f, int32_t a) {
  if (f.spare(a)) return true;
  for (int32_t b : f.graph.incident_bonds(a))
    if (f.graph.bonds[size_t(b)].aromatic) return true;
  return false;
}

// A neutral nitrogen bonded only to saturated carbons by single bonds: an alkylamine,
// which takes a proton from an acid; amides, anilines, ring nitrogens of aromatic
// rings and quaternary ammonium do not count.
bool has_basic_amine(const Frag& f) {
  for (int32_t n : f.graph.atom_slots()) {
    if (f.element(n) != 7 || f.charge(n) != 0 || on_aromatic_atom(f, n)) continue;
    bool basic = true;
    for (int32_t b : f.graph.incident_bonds(n)) {
      const int32_t c = f.graph.other_atom(b, n);
      if (f.graph.bonds[size_t(b)].order != 1 || f.element(c) != 6 || on_aromatic_atom(f, c)) basic = false;
      for (int32_t cb : f.graph.incident_bonds(c))
        if (f.graph.bonds[size_t(cb)].order != 1) basic = false;
    }
    if (basic) return true;
  }
  return false;
}

// A pyridine-like ring nitrogen (aromatic, two neighbours, no hydrogen): a trivially
// named base with one (pyridoxine) forms salts with carboxylic acids.
bool has_ring_base_nitrogen(const Frag& f) {
  for (int32_t n : f.graph.atom_slots())
    if (f.element(n) == 7 && f.charge(n) == 0 && on_aromatic_atom(f, n) && f.graph.neighbors(n).size() == 2 &&
        f.atom_rec(n).explicit_h <= 0)
      return true;
  return false;
}

// "uridine diphosphate glucose" and "cytidine diphosphate choline" name the phosphate
// bonded to the nucleoside and to the alcohol after it: read as a nucleotide beside
// a second compound, the name would give another structure.
void refuse_nucleotide_before_an_alcohol(const BuildState& state, const std::vector<PtNode*>& words,
                                         const Frag& alcohol) {
  static const std::regex kPhosphate("(mono|di|tri)?phosph.*", std::regex::ECMAScript | std::regex::icase);
  const PtNode* rule = words.front()->parent;
  const PtNode* next = rule ? rule->next_sibling() : nullptr;
  if (!next || next->name != "wordRule" || alcohol.atom_position_by_locant("O5'") < 0) return;
  bool phosphate = false;
  for (size_t k = 1; k < words.size(); ++k) phosphate = phosphate || std::regex_match(last_group_text(words[k]), kPhosphate);
  if (!phosphate) return;
  for (const PtNode* g : next->descendants_named("group"))
    if (const Frag* f = state.frag_of(g); f && !hydroxy_oxygens(*f).empty())
      throw std::runtime_error("a nucleotide joined through its phosphate to the alcohol named after it is not read");
}

[[noreturn]] void refuse_unlocanted(const std::string& why) {
  throw std::runtime_error("Unable to tell which hydroxy group the acid esterifies: " + why);
}

}  // namespace

std::vector<int32_t> hydroxy_oxygens(const Frag& f) {
  std::vector<int32_t> out;
  for (int32_t a : f.graph.atom_slots()) {
    if (f.element(a) != 8 || f.charge(a) != 0) continue;
    const std::vector<int32_t> nb = f.graph.neighbors(a);
    if (nb.size() != 1 || f.incoming_valency(a) != 1 || f.placed_out_valency(a) != 0) continue;
    const int32_t c = nb.front();
    if (f.element(c) != 6) continue;
    bool carbonyl = false;
    for (int32_t b : f.graph.incident_bonds(c)) {
      const int32_t o = f.graph.other_atom(b, c);
      if (o != a && f.element(o) == 8 && f.graph.bonds[size_t(b)].order == 2) carbonyl = true;
    }
    if (!carbonyl) out.push_back(a);
  }
  return out;
}

bool mentions_trifluoroacetate(const std::string& text) {
  static const std::regex re("tri-?fluoro-?acetate?", std::regex::ECMAScript | std::regex::icase);
  return std::regex_search(text, re);
}

bool is_polybasic_ester_acid_word(const std::string& text) {
  static const std::regex re(
      "(ortho-?)?(bor|phosph|phosphor|phosphate?|phosphite?)|carbam|carbon|sulf|sulfur|sulfate?|sulfite?|"
      "(mono|di|tri)phosph(ate?)?",
      std::regex::ECMAScript | std::regex::icase);
  return std::regex_match(text, re);
}

bool word_can_esterify_alcohol(const PtNode* word, const WordGroups& acid, const std::string& group_text) {
  if (acid.functional_atoms.empty()) return false;
  if (word->attribute("locant")) return true;
  if (acid.functional_atoms.size() == 1) return !mentions_trifluoroacetate(word->attribute_or("value", ""));
  return is_polybasic_ester_acid_word(group_text);
}

void split_alcohol_ester_words(const std::vector<PtNode*>& words) {
  PtNode* w = words.front()->parent;
  if (!w || !w->parent) return;
  PtNode* p = w->parent;
  w->set_attribute("wordRule", "simple");
  w->set_attribute("value", words.front()->attribute_or("value", ""));
  auto rule = std::make_unique<PtNode>("wordRule");
  rule->set_attribute("type", "full");
  rule->set_attribute("wordRule", "simple");
  rule->set_attribute("value", words.size() > 1 ? words[1]->attribute_or("value", "") : std::string());
  for (size_t i = 1; i < words.size(); ++i) {
    PtNode* word = words[i];
    if (const std::string* l = word->attribute("locant"))
      throw std::runtime_error("Unable to assign locant " + *l + ": alcohol ester formation was not possible");
    rule->add_child(w->detach_child(size_t(w->index_of_child(word))));
  }
  p->insert_child(size_t(p->index_of_child(w)) + 1, std::move(rule));
}

void build_alcohol_ester(BuildState& state, const std::vector<PtNode*>& words) {
  if (platform::switch_on(platform::Switch::alcohol_ester_trace)) trace_words(words);
  for (PtNode* w : words) state.resolve_word(w);
  if (words.size() < 2) throw std::runtime_error("Bug in word rule for potentialAlcoholEster");
  const std::vector<PtNode*> groups = words.front()->descendants_named("group");
  if (groups.empty()) throw std::runtime_error("ZODEV bug: no group in alcohol ester word");
  Frag* alcohol = state.frag_of_or_throw(groups.back());
  refuse_nucleotide_before_an_alcohol(state, words, *alcohol);
  const bool simple_parent = groups.back()->attribute_or("type", "") == "simpleGroup";
  bool cationic = false;
  for (int32_t a : alcohol->graph.atom_slots()) cationic = cationic || alcohol->charge(a) > 0;
  const bool can_form_salt = cationic || has_basic_amine(*alcohol) || (simple_parent && has_ring_base_nitrogen(*alcohol));
  static const std::regex kPhosphateOrSulfate("((mono|di|tri)?phosph|sulf).*", std::regex::ECMAScript | std::regex::icase);
  const std::vector<int32_t> h = hydroxy_oxygens(*alcohol);
  auto in_h = [&](int32_t p) { return std::find(h.begin(), h.end(), p) != h.end(); };
  std::vector<int32_t> chosen, second;  // second: the other oxygen of a cyclic ester, or -1
  auto is_chosen = [&](int32_t p) { return std::find(chosen.begin(), chosen.end(), p) != chosen.end(); };
  auto is_chosen_second = [&](int32_t p) { return std::find(second.begin(), second.end(), p) != second.end(); };
  std::vector<WordGroups> acids;
  for (size_t k = 1; k < words.size(); ++k) {
    PtNode* word = words[k];
    acids.push_back(state.word_groups(word));
    // A multiplied parent word ("tri" + "ethanolamine" beside "triethanolamine") is
    // not an acid: that reading of the name is not taken.
    if (acids.back().functional_atoms.empty() && word->attribute_or("value", "") == words.front()->attribute_or("value", ""))
      throw std::runtime_error("a multiplied parent word is not an acid to esterify");
    // A trivially named base or cation is an alcohol ester only of the phosphoric
    // and sulfuric acids (choline phosphate); with other acids it is a salt (choline
    // acetate, choline bitartrate). A neutral polyol has no salt to form: glycerol
    // triacetate and pentaerythritol tetranitrate are esters.
    const bool salt_of_simple_parent = simple_parent && can_form_salt && !word->attribute("locant") &&
                                       !std::regex_match(last_group_text(word), kPhosphateOrSulfate);
    if (salt_of_simple_parent || !word_can_esterify_alcohol(word, acids.back(), last_group_text(word))) {
      split_alcohol_ester_words(words);
      return;
    }
    if (const std::string* u = word->attribute("locant")) {
      // Two locants on one phosphate ("3',5'-phosphate") name the cyclic diester.
      const std::vector<std::string> pieces = split_at_commas(*u);
      for (size_t i = 0; i < pieces.size(); ++i) {
        const std::string& l = pieces[i];
        const std::string error = "locant " + l + " did not point to a hydroxy group to be used for ester formation";
        int32_t p = alcohol->atom_position_by_locant(l);
        if (p < 0 || !in_h(p) || is_chosen(p) || is_chosen_second(p)) {
          p = alcohol->atom_position_by_locant("O" + l);
          if (p < 0) throw std::runtime_error(error);
        }
        if (!in_h(p) || is_chosen(p) || is_chosen_second(p)) throw std::runtime_error(error);
        if (i == 0) {
          chosen.push_back(p);
        } else {
          second.resize(chosen.size(), -1);
          second.back() = p;
        }
      }
    } else if (words.size() == 2) {
      const int32_t p = alcohol->atom_position_by_locant("O5'");
      if (p >= 0 && in_h(p)) chosen.push_back(p);
    }
  }
  const size_t z = words.size() - 1;
  if (chosen.size() < z) {
    if (!chosen.empty()) throw_deferred_feature("partially locanted alcohol ester");
    if (h.empty()) {
      split_alcohol_ester_words(words);
      return;
    }
    bool monobasic = true;
    for (const WordGroups& acid : acids) monobasic = monobasic && acid.functional_atoms.size() == 1;
    if (has_basic_amine(*alcohol)) {
      if (!monobasic) refuse_unlocanted("the parent is also an amine, so the name may be a salt");
      split_alcohol_ester_words(words);
      return;
    }
    std::vector<int32_t> alcoholic;
    for (int32_t o : h)
      if (!on_aromatic_atom(*alcohol, alcohol->graph.neighbors(o).front())) alcoholic.push_back(o);
    const std::vector<int32_t>& c = alcoholic.empty() ? h : alcoholic;
    const bool usable = c.size() == z || (c.size() > z && (atoms_equivalent_for_substitution(*alcohol, c) ||
                                                          (monobasic && last_group_text(words.front()) == "glycerol")));
    if (!usable) {
      if (c.size() < z) {
        split_alcohol_ester_words(words);
        return;
      }
      refuse_unlocanted("the parent has several and the name gives no locant");
    }
    chosen.assign(c.begin(), c.begin() + long(z));
  }
  second.resize(z, -1);
  for (size_t k = 0; k < z; ++k) {
    WordGroups& acid = acids[k];
    std::vector<int32_t> targets{chosen[k]};
    if (second[k] >= 0) targets.push_back(second[k]);
    if (acid.functional_atoms.size() < targets.size())
      throw std::runtime_error("the acid has too few hydroxy groups for a cyclic ester");
    for (int i = int(acid.functional_atoms.size()) - 1; i >= int(targets.size()); --i) {
      const auto [f, a] = acid.functional_atoms[size_t(i)];
      acid.take_functional_atom(i);
      f->clear_charge(a);
    }
    for (size_t t = targets.size(); t-- > 0;) {
      const auto [f, p] = acid.functional_atoms[t];
      acid.take_functional_atom(int(t));
      f->clear_charge(p);
      std::vector<std::pair<int32_t, int>> ends;
      for (int32_t b : f->graph.incident_bonds(p)) ends.emplace_back(f->graph.other_atom(b, p), f->graph.bonds[size_t(b)].order);
      for (const auto& [far, order] : ends) state.add_bond(alcohol, targets[t], f, far, order);
      for (int32_t b : f->graph.incident_bonds(p)) f->graph.remove_bond(b);
      f->graph.remove_atom(p);
      f->remove_out_atoms_of(p);
    }
  }
}

}  // namespace quorvane::naming
