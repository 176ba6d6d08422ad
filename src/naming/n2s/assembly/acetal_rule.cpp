// Acetals, ketals, hemiacetals and their chalcogen analogues: each converted
// carbonyl oxygen becomes two chalcogens singly bonded to the carbonyl carbon, and
// the substituent words bond to them (two per carbonyl, one for a hemi term).
#include <stdexcept>

#include "core/elements.h"
#include "naming/n2s/base/tree_edits.h"
#include "naming/n2s/assembly/structure_building.h"

namespace quorvane::naming {

// Rebuilds the fragment of the root word in place, turning carbonyls into acetal centres.
// build_acetal resolves every word but the last, gathers the open attachment points of the middle
// words and reads from the class word which chalcogens to use and how many carbonyls to convert.
// The carbonyls listed here, neutral oxygens double bonded to their one carbon neighbour, are
// converted in that order. The new atoms go into one flat list where entries 2k and 2k+1 belong to
// carbonyl k, and the attachment step relies on that pairing.
std::vector<int32_t> carbonyl_oxygens(const Frag& f) {
  std::vector<int32_t> out;
  for (int32_t a : f.graph.atom_slots()) {
    if (f.element(a) != 8 || f.charge(a) != 0) continue;
    const std::vector<int32_t> nb = f.graph.neighbors(a);
    if (nb.size() != 1 || f.element(nb.front()) != 6) continue;
    const int32_t b = f.bond_id_between(a, nb.front());
    if (b >= 0 && f.graph.bonds[size_t(b)].order == 2) out.push_back(a);
  }
  return out;
}

std::vector<int32_t> replace_carbonyl_oxygen(Frag* f, int32_t o, const std::vector<std::string>& texts) {
  // The carbon has to be read first, since the oxygen has no neighbours once its bonds are gone.
  const int32_t c = f->graph.neighbors(o).front();
  for (int32_t b : f->graph.incident_bonds(o)) f->graph.remove_bond(b);
  f->graph.remove_atom(o);
  f->remove_out_atoms_of(o);
  std::vector<int32_t> made;
  for (std::string text : texts) {
    // Brackets are stripped from a copy, so "[Se]" is read as "Se" and the caller's text stays as
    // it was for the next carbonyl.
    if (text.size() > 1 && text.front() == '[' && text.back() == ']') text = text.substr(1, text.size() - 2);
    std::string symbol;
    size_t next = 0;
    if (!text.empty() && text[0] >= 'A' && text[0] <= 'Z') {
      symbol += text[0];
      next = 1;
    }
    if (next < text.size() && text[next] >= 'a' && text[next] <= 'z') symbol += text[next];
    const int z = element_number(symbol);
    if (z == 0) throw std::runtime_error("unknown acetal chalcogen element '" + text + "'");
    const int32_t n = f->graph.add_atom(int16_t(z), 0, 0, 0, -1, 0, false);
    f->graph.add_bond(c, n, 1, BT_SINGLE, BS_NONE, false);
    f->atoms.push_back(n);
    made.push_back(n);
  }
  f->resize_atom_arrays();
  // Locants are the element symbol plus one prime for each earlier atom of the same element: two
  // oxygens become O and O', an oxygen and a sulfur O and S. Counting restarts for each carbonyl,
  // so two converted carbonyls both carry an O.
  for (size_t i = 0; i < made.size(); ++i) {
    int earlier = 0;
    for (size_t j = 0; j < i; ++j)
      if (f->element(made[j]) == f->element(made[i])) ++earlier;
    f->add_locant(made[i], element_symbol(f->element(made[i])) + std::string(size_t(earlier), '\''));
  }
  return made;
}

// Overwrites entries of l, left to right, with the values of the groups standing before e. A
// leading multiplier repeats each group: count 2 with one group of value S turns {O, O} into {S,
// S}, while no multiplier gives {S, O}.
void apply_acetal_replacement_prefixes(PtNode* e, std::vector<std::string>& l) {
  const std::string& t = e->value;
  PtNode* p = e->parent;
  if (!p) throw std::runtime_error("ZODEV bug: empty acetal parent");
  int count = 1;
  size_t start = 0;
  if (!p->children.empty() && p->children.front()->name == "multiplier") {
    count = text_to_int(p->children.front()->attribute_or("value", ""));
    if (count > 2) throw std::runtime_error(t + " only has two oxygen!");
    start = 1;
  }
  size_t i = 0;
  for (size_t c = start; c < p->children.size() && p->children[c].get() != e; ++c) {
    PtNode* child = p->children[c].get();
    if (child->name != "group") throw std::runtime_error("Unexpected element before acetal");
    for (int k = 0; k < count; ++k) {
      // Tested before each write, so a third replacement throws instead of running past the list.
      if (i == 2 || i >= l.size()) throw std::runtime_error(t + " only has two oxygen!");
      if (l[i] != "O") throw std::runtime_error("Replacement on " + t + " can only be used to replace oxygen!");
      l[i] = child->attribute_or("value", "");
      ++i;
    }
  }
}

void attach_acetal_substituents(BuildState& state, Frag* f, const std::vector<int32_t>& atoms, WordGroups& subs,
                                bool hemi) {
  const int cap = hemi ? 1 : 2;
  std::vector<uint8_t> used(atoms.size(), 0);
  std::vector<int> per_carbonyl(atoms.size() / 2 + 1, 0);
  // Runs from the last attachment point down, so that taking one out does not shift the indices
  // still to be visited.
  for (int e = subs.out_atom_count() - 1; e >= 0; --e) {
    Frag* s = subs.out_atoms[size_t(e)].first;
    const OutAtom r = subs.out_atom(e);
    const int32_t a = state.out_atom_position(s, r);
    int target = -1;
    for (size_t i = 0; i < atoms.size() && target < 0; ++i) {
      // The cap moves a hemi term on to the next carbonyl: with four atoms, the first unlocanted
      // substituent takes atom 0, atom 1 is skipped because its carbonyl is full, and the second
      // takes atom 2.
      if (used[i] || per_carbonyl[i / 2] >= cap) continue;
      if (r.locant.empty() || f->atom_has_locant(atoms[i], r.locant)) target = int(i);
    }
    if (target < 0) {
      if (!r.locant.empty())
        throw_deferred_feature("locanted substituent on acetal (no free chalcogen with locant " + r.locant + ")");
      throw std::runtime_error("ZODEV bug: unable to find acetal atom");
    }
    state.add_bond(f, atoms[size_t(target)], s, a, r.valency);
    used[size_t(target)] = 1;
    ++per_carbonyl[size_t(target) / 2];
    subs.take_out_atom(e);
  }
}

void build_acetal(BuildState& state, const std::vector<PtNode*>& words) {
  if (words.empty()) throw std::runtime_error("ZODEV: empty word list in acetal");
  for (size_t i = 0; i + 1 < words.size(); ++i) state.resolve_word(words[i]);
  WordGroups subs;
  for (size_t i = 1; i + 1 < words.size(); ++i) {
    WordGroups wg = state.word_groups(words[i]);
    if (wg.out_atoms.empty()) throw std::runtime_error("Substituent was expected to have at least one outAtom");
    // A word's locant can name only one chalcogen, so it is passed on only when the word has a
    // single attachment point.
    if (wg.out_atoms.size() == 1)
      if (const std::string* l = words[i]->attribute("locant")) wg.out_atom(0).locant = *l;
    subs.append(wg);
  }
  const std::vector<PtNode*> groups = words.front()->descendants_named("group");
  if (groups.empty()) throw std::runtime_error("ZODEV bug: no group in acetal root word");
  Frag* f = state.frag_of(groups.back());
  if (!f) throw std::runtime_error("ZODEV Bug: group had no fragment: " + groups.back()->value);
  const std::vector<int32_t> carbonyls = carbonyl_oxygens(*f);
  const std::vector<PtNode*> classes = words.back()->descendants_named("functionalClass");
  if (classes.size() != 1) throw std::runtime_error("ZODEV bug: unable to find acetal functionalClass");
  PtNode* fc = classes.front();
  const std::string t = fc->value;
  std::vector<std::string> chalcogens = split_string(fc->attribute_or("value", ""), ',');
  int n = 1;
  // A multiplier directly before the class word counts carbonyls; anything else there is read as
  // replacement prefixes, whose own multiplier counts chalcogens.
  if (PtNode* before = fc->previous_sibling()) {
    if (before->name == "multiplier")
      n = text_to_int(before->attribute_or("value", ""));
    else
      apply_acetal_replacement_prefixes(fc, chalcogens);
  }
  // Exactly two are required because the attachment step finds an atom's carbonyl by halving its
  // index.
  if (chalcogens.size() != 2)
    throw std::runtime_error("Acetal functional class " + t + " names " + std::to_string(chalcogens.size()) +
                             " chalcogens; two are needed");
  if (int(carbonyls.size()) < n) throw std::runtime_error("Insufficient carbonyls to form " + std::to_string(n) + " " + t);
  const bool hemi = t.find("hemi") != std::string::npos;
  std::vector<int32_t> atoms;
  for (int k = 0; k < n; ++k) {
    const std::vector<int32_t> made = replace_carbonyl_oxygen(f, carbonyls[size_t(k)], chalcogens);
    atoms.insert(atoms.end(), made.begin(), made.end());
  }
  // Two carbonyls need four substituents, or two for a hemi term; with the cap per carbonyl, an
  // exact total leaves none short.
  if (subs.out_atom_count() != (hemi ? n : 2 * n))
    throw std::runtime_error("incorrect number of substituents when forming " + t);
  attach_acetal_substituents(state, f, atoms, subs, hemi);
}

}  // namespace quorvane::naming
