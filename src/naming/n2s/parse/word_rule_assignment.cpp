/*
 * Groups the words of a molecule's parse tree under wordRule elements, which say how the words
 * combine. assign_word_rules splits the words into sections at component ends and has
 * try_word_rules_at test the rule table at each position, starting over after a change. A match
 * can still be declined or altered by special_rule_applies, which judges from electronegativities
 * and oxidation states whether a metal and its partner form one covalent compound or separate
 * ions. A section holds raw pointers into the tree, so each step that moves, merges or deletes an
 * element has to update the section with it.
 */
#include "naming/n2s/parse/word_rule_assignment.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <memory>
#include <stdexcept>

#include "core/elements.h"
#include "naming/n2s/parse/word_rules.h"

namespace quorvane::naming {
namespace {

// Detaches a node and hands its ownership to the caller; ignoring the result deletes the node. The
// node must have a parent.
std::unique_ptr<PtNode> take(PtNode* node) {
  PtNode* parent = node->parent;
  return parent->detach_child(size_t(parent->index_of_child(node)));
}

// Applies a matched rule: the n elements from the position move under w, which takes
// their place in the tree and in the section.
void apply_rule(std::vector<PtNode*>& section, size_t p, size_t n, std::unique_ptr<PtNode> w) {
  PtNode* parent = section[p]->parent;
  // Read before the first element is detached, as this is where w goes in afterwards. The n
  // elements are expected to be neighbours under this parent.
  const size_t index = size_t(parent->index_of_child(section[p]));
  std::string value;
  for (size_t k = 0; k < n; ++k) {
    // Each pass takes the element at p, because erasing moves the next one there. "ethyl" and
    // "acetate" leave the value "ethyl acetate".
    PtNode* e = section[p];
    if (k) value += ' ';
    value += e->attribute_or("value", "");
    w->add_child(take(e));
    section.erase(section.begin() + static_cast<std::ptrdiff_t>(p));
  }
  w->set_attribute("value", value);
  PtNode* raw = parent->insert_child(index, std::move(w));
  section.insert(section.begin() + static_cast<std::ptrdiff_t>(p), raw);
}

// Stoi as the rules use it: the standard conversion, its own exceptions.
int to_int(const std::string& text) { return std::stoi(text); }

const PtNode* only_functional_group(const PtNode& word) {
  const auto groups = word.descendants_named("functionalGroup");
  if (groups.size() != 1)
    throw std::runtime_error("ZODEV bug: Unable to find functional group in oxide or addition compound rule");
  return groups[0];
}

// The free valences of a lone acyl-like substituent word ("sulfuryl", "carbonyl",
// "phosphoryl": one token whose out atoms are all its first atom, which bears an
// oxo or thioxo group), 0 for any other word ("propylene", "nitrilo").
size_t lone_multivalent_group_valences(const PtNode& word) {
  const auto subs = word.children_named("substituent");
  if (word.children.size() != 1 || subs.size() != 1) return 0;
  const auto groups = subs.front()->children_named("group");
  if (groups.size() != 1 || subs.front()->children.size() != groups.size() + subs.front()->children_named("hyphen").size())
    return 0;
  const std::string ids = groups.front()->attribute_or("outIDs", "");
  const std::string value = groups.front()->attribute_or("value", "");
  if (ids.empty() || ids.find_first_not_of("1,") != std::string::npos ||
      (value.find("=O") == std::string::npos && value.find("=S") == std::string::npos))
    return 0;
  // One entry in outIDs is one free valence, so "1,1" has one comma and gives 2.
  return size_t(std::count(ids.begin(), ids.end(), ',')) + 1;
}

// Decides whether a matched rule is applied; false sends the caller on to the next rule of the
// table. It may change the tree on the way: n is a reference because merging two words shortens
// the match, and w may get another rule name. Rule names not handled here are accepted.
bool special_rule_applies(WordRuleContext& ctx, std::vector<PtNode*>& s, size_t p, size_t& n, PtNode& w) {
  const std::string name = w.attribute_or("wordRule", "");
  if (name == "functionGroupAsGroup") {
    PtNode* l = s[p + n - 1];
    if (l->attribute_or("type", "") != "functionalTerm" || n > 2)
      throw std::runtime_error("ZODEV bug: Problem with functionGroupAsGroup wordRule");
    PtNode* group = functional_term_to_group_word(*l);
    if (n == 2) {
      // "sulfuryl amide" is sulfuryl diamide, as "sulfuryl chloride" is the
      // dichloride: an unmultiplied amide fills each free valence of the group,
      // where bonding it once would make an imide (HN=SO2).
      const size_t valences = lone_multivalent_group_valences(*s[p]);
      const PtNode* before = group->previous_sibling();
      if (valences > 1 && valences < 4 && !(before && before->name == "multiplier")) {
        auto m = std::make_unique<PtNode>("multiplier", valences == 2 ? "di" : "tri");
        m->set_attribute("type", "basic");
        m->set_attribute("value", std::to_string(valences));
        group->insert_before(std::move(m));
      }
      // The conversion above has already given l the type "full", which the merge passes on to the
      // first word. The merge also deletes l, while group lives on among the moved children.
      merge_adjacent_words(s, s[p], l);
      n = 1;
    }
    w.set_attribute("wordRule", "simple");
    return true;
  }
  if (name == "carbonylDerivative" || name == "acidReplacingFunctionalGroup") {
    // Joins a substituent word inside the match with the word behind it and turns the functional
    // term so gained into an ordinary root and group. With n = 3 and a substituent at j = 1, words
    // 1 and 2 merge, n becomes 2 and the loop ends.
    for (size_t j = 1; j + 1 < n; ++j) {
      PtNode* q = s[p + j];
      if (q->attribute_or("type", "") != "substituent") continue;
      merge_adjacent_words(s, q, s[p + j + 1]);
      --n;
      const auto terms = q->descendants_named("functionalTerm");
      if (terms.size() != 1) throw std::runtime_error("ZODEV bug: Problem with " + name + " wordRule");
      terms[0]->name = "root";
      const auto groups = terms[0]->descendants_named("functionalGroup");
      if (groups.size() != 1) throw std::runtime_error("ZODEV bug: Problem with " + name + " wordRule");
      groups[0]->name = "group";
      // The merge passes on only the type "full", and the second word was a functional term, so
      // the type is set here.
      q->set_attribute("type", "full");
    }
    return true;
  }
  if (name == "monovalentFunctionalGroup") {
    const PtNode* last = s[0]->children.empty() ? nullptr : s[0]->deepest_last_descendant();
    if (last && (last->value == "oxy" || last->value == "oxo"))
      throw std::runtime_error(s[0]->attribute_or("value", "") + s[1]->attribute_or("value", "") +
                               " is unlikely to be intended to be a molecule");
    return true;
  }
  if (name == "potentialAlcoholEster") {
    // A ratio with as many numbers as the molecule has children at this moment rules out joining
    // the words into an ester; -1 stands for no ratio.
    if (ctx.ratio_count != -1 && size_t(ctx.ratio_count) == ctx.molecule->children.size()) return false;
    if (s[p + n - 1]->attribute("isSalt")) return false;
    // A trivially named parent without oxygen (ammonium, chloroquine) has no
    // hydroxy group to esterify: its words stay a salt for the other rules.
    const std::vector<PtNode*> parent_groups = s[p]->descendants_named("group");
    if (!parent_groups.empty() && parent_groups.back()->attribute_or("type", "") == "simpleGroup" &&
        parent_groups.back()->attribute_or("value", "").find('O') == std::string::npos)
      return false;
    // Declining while "salt" still follows lets try_word_rules_at reach that word, remove it and
    // set isSalt on the word before it. When the section is then tried again from the start, the
    // isSalt test above declines the rule.
    if (p + n < s.size()) {
      const PtNode* next = s[p + n];
      if (next->attribute_or("type", "") == "functionalTerm" && to_lower_ascii(next->attribute_or("value", "")) == "salt")
        return false;
    }
    return true;
  }
  if (name == "oxide" || name == "additionCompound") {
    PtNode* e1 = s[p];
    const auto groups = elementary_atom_groups(*e1);
    // Without exactly one elementary atom there is no pair to judge, and the rule applies as
    // matched.
    if (groups.size() != 1) return true;
    const PtNode& a = *groups[0];
    const std::string m = elementary_atom_symbol(a);
    if (name == "oxide") {
      if (n != 2) throw std::runtime_error("ZODEV bug: Problem with oxide wordRule");
      PtNode* o = s[p + 1];
      const std::string x = functional_group_symbol(*o);
      if (!is_covalent_pair(m, x) || m == "Ag" || m == "Au") {
        // An ionic oxide becomes two species: the oxide word turns into a full word with an anion
        // SMILES, and the metal gets a simple rule of its own. False is returned although the tree
        // has changed, so that the outer rule does not wrap both; s[p] is now a wordRule, not the
        // word.
        set_oxide_group_smiles(*functional_term_to_group_word(*o), a);
        apply_single_word_rule(s, p, e1, "simple", "full");
        return false;
      }
      return true;
    }
    // A ligand on a metal whose one state is two, before a halide ("ethylmagnesium
    // bromide", "methylzinc chloride"), names the organometallic halide R-M-X.
    static constexpr std::string_view kStateTwo[] = {"Be", "Mg", "Ca", "Sr", "Ba", "Zn", "Cd"};
    const bool ligand_on_metal =
        e1->children.size() >= 2 && std::find(std::begin(kStateTwo), std::end(kStateTwo), m) != std::end(kStateTwo);
    bool ionic = false;
    for (size_t j = 1; j < n && !ionic; ++j) {
      const std::string x = functional_group_symbol(*s[p + j]);
      if (ligand_on_metal && is_halogen(x) && n == 2) continue;
      // A d- or f-block metal's halide up to the trihalide is a salt, as zinc
      // chloride and iron(III) chloride are, whatever the metal's electronegativity
      // (cobalt, copper); mercury's and the higher halides keep the general test.
      if (is_halogen(x) && n == 2 && is_d_or_f_block_metal(m) && halide_oxidation_state(a, *s[p + 1]) <= 3) {
        ionic = true;
        break;
      }
      if (is_covalent_pair(m, x)) continue;
      if (is_halogen(x) && n == 2) {
        const bool heavy = x == "Cl" || x == "Br" || x == "I";
        bool covalent = false;
        // Exceptions for halides that fail the electronegativity test. Aluminium with chlorine has
        // a limit of 1.17 against a difference of 1.55 and is still taken as covalent, while its
        // fluoride is ionic. The metals from Ti to Pu need the stated count or oxidation number as
        // well; without one they are ionic.
        if (m == "Al") covalent = heavy;
        else if (m == "Ti") covalent = count_or_oxidation_state_is(a, *s[p + 1], 4) && heavy;
        else if (m == "V") covalent = count_or_oxidation_state_is(a, *s[p + 1], 4) && x == "Cl";
        else if (m == "Zr" || m == "Hf") covalent = count_or_oxidation_state_is(a, *s[p + 1], 4) && x == "Br";
        else if (m == "U") covalent = count_or_oxidation_state_is(a, *s[p + 1], 6) && (x == "F" || x == "Cl");
        else if (m == "Np" || m == "Pu") covalent = count_or_oxidation_state_is(a, *s[p + 1], 6) && x == "F";
        ionic = !covalent;
      } else {
        // Here the partner is no halogen or there are more than two words; just the aluminium
        // hydride and carbon pairs still pass as covalent.
        ionic = !(n == 2 && m == "Al" && (x == "H" || x == "C"));
      }
    }
    return !ionic;
  }
  return true;
}

// Pauling values. He, Ne, Ar and the elements beyond Lr have no entry, so a pair with one of them
// does not count as covalent.
constexpr std::pair<const char*, double> kElectronegativity[] = {
    {"H", 2.20},  {"Li", 0.98}, {"Be", 1.57}, {"B", 2.04},  {"C", 2.55},  {"N", 3.04},  {"O", 3.44},
    {"F", 3.98},  {"Na", 0.93}, {"Mg", 1.31}, {"Al", 1.61}, {"Si", 1.90}, {"P", 2.19},  {"S", 2.58},
    {"Cl", 3.16}, {"K", 0.82},  {"Ca", 1.00}, {"Sc", 1.36}, {"Ti", 1.54}, {"V", 1.63},  {"Cr", 1.66},
    {"Mn", 1.55}, {"Fe", 1.83}, {"Co", 1.88}, {"Ni", 1.91}, {"Cu", 1.90}, {"Zn", 1.65}, {"Ga", 1.81},
    {"Ge", 2.01}, {"As", 2.18}, {"Se", 2.55}, {"Br", 2.96}, {"Kr", 3.00}, {"Rb", 0.82}, {"Sr", 0.95},
    {"Y", 1.22},  {"Zr", 1.33}, {"Nb", 1.60}, {"Mo", 2.16}, {"Tc", 1.90}, {"Ru", 2.20}, {"Rh", 2.28},
    {"Pd", 2.20}, {"Ag", 1.93}, {"Cd", 1.69}, {"In", 1.78}, {"Sn", 1.96}, {"Sb", 2.05}, {"Te", 2.10},
    {"I", 2.66},  {"Xe", 2.60}, {"Cs", 0.79}, {"Ba", 0.89}, {"La", 1.10}, {"Ce", 1.12}, {"Pr", 1.13},
    {"Nd", 1.14}, {"Pm", 1.13}, {"Sm", 1.17}, {"Eu", 1.20}, {"Gd", 1.20}, {"Tb", 1.10}, {"Dy", 1.22},
    {"Ho", 1.23}, {"Er", 1.24}, {"Tm", 1.25}, {"Yb", 1.10}, {"Lu", 1.27}, {"Hf", 1.30}, {"Ta", 1.50},
    {"W", 2.36},  {"Re", 1.90}, {"Os", 2.20}, {"Ir", 2.20}, {"Pt", 2.28}, {"Au", 2.54}, {"Hg", 2.00},
    {"Tl", 1.62}, {"Pb", 2.33}, {"Bi", 2.02}, {"Po", 2.00}, {"At", 2.20}, {"Rn", 2.20}, {"Fr", 0.70},
    {"Ra", 0.90}, {"Ac", 1.10}, {"Th", 1.30}, {"Pa", 1.50}, {"U", 1.38},  {"Np", 1.36}, {"Pu", 1.28},
    {"Am", 1.13}, {"Cm", 1.28}, {"Bk", 1.30}, {"Cf", 1.30}, {"Es", 1.30}, {"Fm", 1.30}, {"Md", 1.30},
    {"No", 1.30}, {"Lr", 1.30},
};

bool is_letter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

}  // namespace

// Sorts the words into sections first and changes the tree only afterwards. Rules work within one
// section, so words of different components are not combined. At the end each child of the
// molecule must be a wordRule; the first one that is not is named in the error.
void assign_word_rules(PtNode& molecule, bool allow_lone_substituent, bool allow_word_joining,
                       const std::optional<std::vector<int>>& ratios, const std::vector<bool>& component_ends) {
  WordRuleContext ctx;
  ctx.molecule = &molecule;
  ctx.allow_lone_substituent = allow_lone_substituent;
  ctx.allow_word_joining = allow_word_joining;
  ctx.ratio_count = ratios ? int(ratios->size()) : -1;
  ctx.sections.emplace_back();
  size_t i = 0;
  for (const auto& child : molecule.children) {
    if (child->name != "word") continue;
    ctx.sections.back().push_back(child.get());
    // component_ends runs parallel to the word children, which is why i skips other elements. An
    // end after the last word adds an empty section, for which the loop below does nothing.
    if (i < component_ends.size() && component_ends[i]) ctx.sections.emplace_back();
    ++i;
  }
  for (auto& section : ctx.sections) {
    // After a change the search restarts at 0, because a merged or rewritten word can complete a
    // match that begins further left.
    size_t position = 0;
    while (position < section.size()) position = try_word_rules_at(ctx, section, position) ? 0 : position + 1;
  }
  for (const auto& child : molecule.children)
    if (child->name != "wordRule")
      throw std::runtime_error("Unable to assign wordRule to: " + child->attribute_or("value", ""));
}

// Applies the first rule of the table that matches at p, so table order is priority. If none does,
// the fallbacks handle a full word, joining, the word "salt" and a lone substituent. True means
// that the section must be tried again from its start; false moves on to the next position, even
// if the word here was just wrapped.
bool try_word_rules_at(WordRuleContext& ctx, std::vector<PtNode*>& s, size_t p) {
  for (const WordRuleSpec& rule : word_rules()) {
    // A copy, as special_rule_applies may shorten it after merging words.
    size_t n = rule.words.size();
    if (s.size() < p + n) continue;
    bool match = true;
    for (size_t k = 0; k < n && match; ++k) match = element_matches(*s[p + k], rule.words[k]);
    if (!match) continue;
    auto w = std::make_unique<PtNode>("wordRule");
    w->set_attribute("type", rule.type);
    w->set_attribute("wordRule", rule.name);
    static constexpr const char* kSpecial[] = {"functionGroupAsGroup", "carbonylDerivative",
                                              "acidReplacingFunctionalGroup", "monovalentFunctionalGroup",
                                              "additionCompound", "oxide", "potentialAlcoholEster"};
    if (std::find(std::begin(kSpecial), std::end(kSpecial), rule.name) != std::end(kSpecial) &&
        !special_rule_applies(ctx, s, p, n, *w))
      continue;
    apply_rule(s, p, n, std::move(w));
    return true;
  }
  // Fetched after the loop, because a declined oxide rule may have put a wordRule in this place.
  // The name test below keeps such an element from being wrapped twice.
  PtNode* e = s[p];
  const std::string type = e->attribute_or("type", "");
  if (e->name == "word" && type == "full") {
    apply_single_word_rule(s, p, e, "simple", "full");
    return false;
  }
  // Treats the blank as a stray one: "chloro" and "benzene" become one full word "chlorobenzene",
  // which the next pass can match.
  if (ctx.allow_word_joining && type == "substituent" && p + 1 < s.size()) {
    const std::string next = s[p + 1]->attribute_or("type", "");
    if (next == "full" || next == "substituent") {
      merge_adjacent_words(s, e, s[p + 1]);
      return true;
    }
  }
  if (type == "functionalTerm" && to_lower_ascii(e->attribute_or("value", "")) == "salt") {
    if (p == 0) throw std::runtime_error("The word salt appeared in an unexpected location");
    // The word "salt" only qualifies the word before it, so it leaves a mark there and on the
    // molecule and is then deleted from both tree and section. An isSalt value that is already set
    // is kept.
    if (!s[p - 1]->attribute("isSalt")) s[p - 1]->set_attribute("isSalt", "yes");
    take(e);
    s.erase(s.begin() + static_cast<std::ptrdiff_t>(p));
    if (!ctx.molecule->attribute("isSalt")) ctx.molecule->set_attribute("isSalt", "yes");
    return true;
  }
  if (s.size() == 1 && p == 0 && e->name == "word" && type == "substituent") {
    // Comes before the flag for lone substituents, so this name works without it. The word is
    // rebuilt as a full one with a single group, and returning true lets the full-word fallback
    // wrap it on the next pass.
    if (to_lower_ascii(e->attribute_or("value", "")) == "dihydrogen") {
      e->set_attribute("type", "full");
      e->clear_children();
      PtNode* group = e->add_new_child("root")->add_child(std::make_unique<PtNode>("group", "dihydrogen"));
      group->set_attribute("type", "simpleGroup");
      group->set_attribute("subType", "simpleGroup");
      group->set_attribute("value", "[H][H]");
      return true;
    }
    // Without permission the word stays unwrapped, and assign_word_rules throws for it.
    if (ctx.allow_lone_substituent) apply_single_word_rule(s, 0, e, "substituent", "full");
  }
  return false;
}

// Wraps e in a rule of its own at the same index of the tree. p must be the place of e in the
// section, where the wrapper replaces it.
void apply_single_word_rule(std::vector<PtNode*>& s, size_t p, PtNode* e, const std::string& rule_name,
                            const std::string& type) {
  auto w = std::make_unique<PtNode>("wordRule");
  w->set_attribute("wordRule", rule_name);
  w->set_attribute("type", type);
  w->set_attribute("value", e->attribute_or("value", ""));
  PtNode* parent = e->parent;
  const size_t d = size_t(parent->index_of_child(e));
  w->add_child(parent->detach_child(d));
  s[p] = parent->insert_child(d, std::move(w));
}

// Moves the children of second behind the last substituent of first and deletes second. Both
// places that refer to it are updated: its pointer leaves the section and its node leaves the
// tree. The caller must drop its own pointer to second and lower any count of matched words.
void merge_adjacent_words(std::vector<PtNode*>& s, PtNode* first, PtNode* second) {
  s.erase(std::remove(s.begin(), s.end(), second), s.end());
  const auto subs = first->children_named("substituent");
  if (subs.empty()) throw std::runtime_error("ZODEV bug: Substituent element not found where expected");
  PtNode* t = subs.back();
  // The last substituent has to end in a hyphen element; one is added unless it is there already.
  if (t->children.empty() || t->children.back()->name != "hyphen")
    t->add_child(std::make_unique<PtNode>("hyphen", "-"));
  std::unique_ptr<PtNode> owned = take(second);
  // The insert position grows with each child taken from the front, which keeps their order.
  size_t at = size_t(first->index_of_child(t)) + 1;
  while (!owned->children.empty()) first->insert_child(at++, owned->detach_child(0));
  if (owned->attribute_or("type", "") == "full") first->set_attribute("type", "full");
  first->set_attribute("value", first->attribute_or("value", "") + owned->attribute_or("value", ""));
}

// Relabels a functional term word so that it reads as a full word with a root and a simple group,
// and returns that group for further changes. It throws unless there is exactly one term with one
// functional group directly below it.
PtNode* functional_term_to_group_word(PtNode& l) {
  l.set_attribute("type", "full");
  const auto terms = l.descendants_named("functionalTerm");
  if (terms.size() != 1)
    throw std::runtime_error("ZODEV bug: Exactly 1 functionalTerm expected in functionalGroupAsGroup wordRule");
  terms[0]->name = "root";
  const auto groups = terms[0]->children_named("functionalGroup");
  if (groups.size() != 1)
    throw std::runtime_error("ZODEV bug: Exactly 1 functionalGroup expected in functionalGroupAsGroup wordRule");
  groups[0]->name = "group";
  groups[0]->set_attribute("type", "simpleGroup");
  groups[0]->set_attribute("subType", "simpleGroup");
  return groups[0];
}

std::vector<PtNode*> elementary_atom_groups(const PtNode& element) {
  std::vector<PtNode*> out;
  for (PtNode* g : element.descendants_named("group"))
    if (g->attribute_or("type", "") == "elementaryAtom") out.push_back(g);
  return out;
}

std::string elementary_atom_symbol(const PtNode& a) {
  const std::string v = a.attribute_or("value", "");
  if (!v.empty() && v[0] == '[') {
    // Skips an isotope number and stops before the closing bracket: "[Fe+3]" gives "Fe", "[13C]"
    // gives "C". Text without a leading bracket is returned unchanged.
    for (size_t i = 1; i + 1 < v.size(); ++i) {
      if (!is_letter(v[i])) continue;
      std::string symbol(1, v[i]);
      if (is_letter(v[i + 1]) && i + 1 != v.size() - 1) symbol += v[i + 1];
      return symbol;
    }
  }
  return v;
}

// Takes the first capital and a lower-case letter behind it, so "[Cl-]" gives "Cl". Without a
// capital the result is empty, which has no electronegativity and so pairs as not covalent.
std::string functional_group_symbol(const PtNode& word) {
  const std::string v = only_functional_group(word)->attribute_or("value", "");
  for (size_t i = 0; i < v.size(); ++i) {
    if (v[i] < 'A' || v[i] > 'Z') continue;
    std::string symbol(1, v[i]);
    if (i + 1 < v.size() && v[i + 1] >= 'a' && v[i + 1] <= 'z') symbol += v[i + 1];
    return symbol;
  }
  return {};
}

std::optional<double> electronegativity(std::string_view symbol) {
  for (const auto& [s, e] : kElectronegativity)
    if (symbol == s) return e;
  return std::nullopt;
}

// Covalent if the difference is below a limit that rises with the mean. C and Cl have mean 2.855,
// limit 1.99 and difference 0.61, so they are covalent; Na and Cl have mean 2.045, limit 0.57 and
// difference 2.23, so they are not. A mean under 1.6 is refused at once.
bool is_covalent_pair(std::string_view a, std::string_view b) {
  const auto ea = electronegativity(a);
  const auto eb = electronegativity(b);
  if (!ea || !eb) return false;
  const double m = (*ea + *eb) * 0.5;
  if (m < 1.6) return false;
  return 1.76 * m - 3.03 > std::fabs(*ea - *eb);
}

bool is_halogen(std::string_view x) { return x == "F" || x == "Cl" || x == "Br" || x == "I" || x == "At"; }

// A multiplier before the functional group wins over an oxidation number behind the atom, so
// "tetrachloride" and "(IV) chloride" both give 4. Taking the count as a state holds for partners
// of charge one, as halides are. 0 means that neither is stated.
int stated_count_or_oxidation_state(const PtNode& a, const PtNode& f) {
  const PtNode* g = only_functional_group(f);
  const PtNode* before = g->previous_sibling();
  if (before && before->name == "multiplier") return to_int(before->attribute_or("value", "0"));
  const PtNode* after = a.next_sibling();
  if (after && after->name == "oxidationNumberSpecifier") return to_int(after->attribute_or("value", "0"));
  return 0;
}

// An unstated value does not match, whereas halide_oxidation_state falls back on the element's
// first common state.
bool count_or_oxidation_state_is(const PtNode& a, const PtNode& f, int k) {
  const int stated = stated_count_or_oxidation_state(a, f);
  return stated != 0 && stated == k;
}

// For "2,3:6" the digits stop at the comma and give 2; an atom without the attribute gives 0.
int halide_oxidation_state(const PtNode& a, const PtNode& f) {
  if (const int stated = stated_count_or_oxidation_state(a, f)) return stated;
  // The element's first common state: "2,3:6" for cobalt, "3:3" for ferric.
  const std::string states = a.attribute_or("commonOxidationStatesAndMax", "");
  int first = 0;
  for (size_t i = 0; i < states.size() && states[i] >= '0' && states[i] <= '9'; ++i) first = first * 10 + (states[i] - '0');
  return first;
}

bool is_d_or_f_block_metal(std::string_view symbol) {
  // Sc to Zn, Y to Cd, La to Au and Ac to Lr; mercury, 80, lies just outside.
  const int z = element_number(symbol);
  return (z >= 21 && z <= 30) || (z >= 39 && z <= 48) || (z >= 57 && z <= 79) || (z >= 89 && z <= 103);
}

// Writes the anion for the oxide group o of the metal atom a. Two or more chalcogen atoms on a
// metal with a low highest state become one linked dianion; in the other cases the group is a
// single dianion and a multiplier stays in place to repeat it.
void set_oxide_group_smiles(PtNode& o, const PtNode& a) {
  const std::string v = o.attribute_or("value", "");
  std::string z;
  if (v == "O") z = "O";
  else if (v == "S") z = "S";
  else if (v.rfind("[Se", 0) == 0) z = "Se";
  else if (v.rfind("[Te", 0) == 0) z = "Te";
  else throw std::runtime_error("ZODEV bug: Unexpected smiles for oxideGroup: " + v);
  PtNode* m = o.previous_sibling();
  if (m && m->name == "multiplier") {
    const int k = to_int(m->attribute_or("value", "0"));
    if (k >= 2) {
      const std::string states = a.attribute_or("commonOxidationStatesAndMax", "");
      bool chain = true;
      if (!states.empty()) {
        const size_t colon = states.find(':');
        // The number behind the colon, the highest state, decides. "2,3:6" gives 6, so the atoms
        // stay separate; a metal without listed states keeps the default, a chain.
        chain = to_int(colon == std::string::npos ? states : states.substr(colon + 1)) < 3;
      }
      if (chain && z == "O") {
        // Polysulfides and polyselenides are chains; an oxide word never is: three
        // or more oxides (sodium pentoxide) name no known salt, and a dioxide of a
        // metal that forms only M+ is, by its stated ratio, the superoxide MO2.
        const PtNode* count = a.parent ? a.previous_sibling() : nullptr;
        // The multiplier before the metal tells disodium dioxide, a peroxide, from sodium dioxide,
        // which is refused below.
        const bool two_metal_atoms =
            count && count->name == "multiplier" && to_int(count->attribute_or("value", "0")) == 2;
        // With no colon, find gives npos, and npos + 1 wraps to 0, so the entire string is
        // compared with "1".
        if (k > 2 || (states.substr(states.find(':') + 1) == "1" && !two_metal_atoms))
          throw std::runtime_error("a metal with " + m->attribute_or("value", "") +
                                   " oxides names no peroxide; refusing to guess its formula");
      }
      if (chain) {
        // The charges sit on the two ends: k = 2 gives "[S-][S-]" and k = 3 gives "[S-][S][S-]".
        // The multiplier is used up by the chain and must go, or the chain itself would be
        // repeated.
        std::string smiles = "[" + z + "-]";
        for (int i = 0; i < k - 2; ++i) smiles += "[" + z + "]";
        smiles += "[" + z + "-]";
        o.set_attribute("value", smiles);
        m->remove_from_parent();
        return;
      }
    }
  }
  o.set_attribute("value", "[" + z + "-2]");
}

}  // namespace quorvane::naming
