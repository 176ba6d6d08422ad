// Esters in substitutive form (ethyl acetate, 1-ethyl 4-methyl butanedioate) and in
// functional-class form (acetic acid ethyl ester): each substituent out-atom bonds
// singly to a functional atom of the acid, which is made neutral.
#include <algorithm>
#include <cctype>
#include <stdexcept>

#include "naming/n2s/assembly/structure_building.h"
#include "naming/n2s/base/tree_edits.h"

namespace quorvane::naming {
namespace {

struct AteEntry {
  WordGroups groups;
  std::string locant;
};

std::string word_locant(const PtNode* word) { return word->attribute_or("locant", ""); }

bool all_hydrogen(WordGroups& subs) {
  for (int j = 0; j < subs.out_atom_count(); ++j)
    if (subs.out_atoms[size_t(j)].first->element(subs.out_atom(j).atom) != 1) return false;
  return subs.out_atom_count() > 0;
}

// The functional atom on the acid centre that holds the fewest taken so far: the
// hydrogens of "disodium dihydrogen pyrophosphate" go one to each phosphorus, as in
// the partial salts.
int least_loaded_functional_atom(const WordGroups& ate, const std::vector<int32_t>& taken_centres) {
  int best = 0, best_load = 1 << 30;
  for (size_t i = 0; i < ate.functional_atoms.size(); ++i) {
    const auto& [f, a] = ate.functional_atoms[i];
    const std::vector<int32_t> n = f->graph.neighbors(a);
    const int32_t centre = n.size() == 1 ? n.front() : -1;
    const int load = int(std::count(taken_centres.begin(), taken_centres.end(), centre));
    if (load < best_load) best = int(i), best_load = load;
  }
  return best;
}

}  // namespace

void build_ester(BuildState& state, const std::vector<PtNode*>& words) {
  WordGroups subs;  // only its out-atom entries are used
  std::vector<AteEntry> ates;
  bool substituent_phase = true;
  for (PtNode* word : words) {
    state.resolve_word(word);
    WordGroups wg = state.word_groups(word);
    if (substituent_phase && wg.functional_atoms.empty()) {
      const std::string* type = word->attribute("type");
      if (!type || (*type != "substituent" && *type != "full"))
        throw std::runtime_error("ZODEV bug: Non substituent word found where substituent expected in ester");
      if (*type == "full") throw std::runtime_error("bug? ate group did not have any functional atoms!");
      bool split = false;
      for (const auto& [f, index] : wg.out_atoms)
        if (f->out_atoms[size_t(index)].valency > 1) {
          f->split_out_atom(index);
          split = true;
        }
      if (split) wg = state.word_groups(word);
      if (wg.out_atoms.empty()) throw std::runtime_error("Substituent was expected to have at least one outAtom");
      if (wg.out_atoms.size() == 1 && word->attribute("locant")) wg.out_atom(0).locant = word_locant(word);
      // One element locant for each free valence of a polyvalent part ("S,S'-").
      if (const std::vector<std::string> each = split_at_commas(word_locant(word));
          wg.out_atoms.size() > 1 && each.size() == wg.out_atoms.size())
        for (size_t k = 0; k < each.size(); ++k) wg.out_atom(int(k)).locant = each[k];
      else if (wg.out_atoms.size() > 1 && each.size() > 1)
        throw std::runtime_error("The ester's locants do not match the free valences of its alcohol part");
      subs.out_atoms.insert(subs.out_atoms.end(), wg.out_atoms.begin(), wg.out_atoms.end());
      continue;
    }
    substituent_phase = false;
    if (wg.functional_atoms.empty()) throw std::runtime_error("bug? ate group did not have any functional atoms!");
    ates.push_back({std::move(wg), word_locant(word)});
  }
  if (ates.empty()) throw std::runtime_error("ZODEV bug: Missing ate group in ester");
  if (subs.out_atoms.empty()) throw std::runtime_error("ZODEV bug: Missing outatom on ester substituents");
  const size_t r = subs.out_atoms.size(), a = ates.size();
  size_t f = 0;
  for (const AteEntry& e : ates) f += e.groups.functional_atoms.size();
  if (f < r)
    throw std::runtime_error("There are more radicals in the substituents(" + std::to_string(r) +
                             ") than there are places to form esters(" + std::to_string(f) + ")");
  if (f > r && r % a != 0)
    throw std::runtime_error("There are less radicals in the substituents(" + std::to_string(r) +
                             ") than there are places to form esters(" + std::to_string(f) + ")");
  const bool spread = all_hydrogen(subs);
  std::vector<int32_t> taken_centres;
  for (size_t i = 0; i < r; ++i) {
    std::string first_locant = subs.out_atom(0).locant;
    size_t which = i % a;
    // Beside copies of the acid, the primes of an element locant count the copy:
    // "S,S'-ethane-1,2-diyl diethanethioate" takes the S of each ethanethioate.
    if (const size_t primes = first_locant.size() - first_locant.find_last_not_of('\'') - 1;
        a > 1 && primes > 0 && primes < a && std::isupper(static_cast<unsigned char>(first_locant[0]))) {
      which = primes;
      first_locant.resize(first_locant.size() - primes);
    }
    AteEntry& ate = ates[which];
    std::pair<Frag*, int32_t> functional;
    if (!first_locant.empty()) {
      functional = take_functional_atom_by_locant(state, first_locant, ate.groups);
    } else {
      if (ate.groups.functional_atoms.empty())
        throw std::runtime_error("Ester formation failed: an acid word has no functional atom left for substituent " +
                                 std::to_string(i + 1));
      const int k = spread ? least_loaded_functional_atom(ate.groups, taken_centres) : 0;
      functional = ate.groups.functional_atoms[size_t(k)];
      ate.groups.take_functional_atom(k);
      const std::vector<int32_t> n = functional.first->graph.neighbors(functional.second);
      taken_centres.push_back(n.size() == 1 ? n.front() : -1);
    }
    int chosen = 0;
    if (!ate.locant.empty()) {
      chosen = -1;
      for (int j = 0; j < subs.out_atom_count(); ++j) {
        const auto& [sf, index] = subs.out_atoms[size_t(j)];
        if (sf->atom_has_locant(sf->out_atoms[size_t(index)].atom, ate.locant)) {
          chosen = j;
          break;
        }
      }
      if (chosen < 0) throw std::runtime_error("Unable to find substituent with locant: " + ate.locant + " to form ester!");
    }
    Frag* sf = subs.out_atoms[size_t(chosen)].first;
    const OutAtom out = subs.out_atom(chosen);
    const int32_t s_atom = state.out_atom_position(sf, out);
    state.add_bond(functional.first, functional.second, sf, s_atom, 1);
    subs.take_out_atom(chosen);
    functional.first->clear_charge(functional.second);
  }
}

namespace {

// The name is this one word rule and nothing else (no cation or other component).
bool word_rule_alone(const std::vector<PtNode*>& words) {
  const PtNode* rule = words.front()->parent;
  return rule && rule->parent && rule->parent->children_named("wordRule").size() == 1;
}

bool names_hydrogen(const std::vector<PtNode*>& words) {
  for (const PtNode* w : words) {
    const std::string v = to_lower_ascii(w->attribute_or("value", ""));
    if (v == "hydrogen" || v == "dihydrogen") return true;
  }
  return false;
}

}  // namespace

// "dimethyl phosphite" and "dimethyl hydrogen phosphite" as chemists use them: the
// dialkyl ester of phosphonic acid, its P-H tautomer (the (RO)2P-O- anion the
// names spell is kept only beside a cation that a salt name gives it).
void build_dialkyl_phosphite(BuildState& state, const std::vector<PtNode*>& words) {
  if (words.size() < 2 || words.back()->attribute_or("type", "") != "full")
    throw std::runtime_error("Don't alter wordRules.xml without checking the consequences!");
  std::vector<PtNode*> ester;
  PtNode* hydrogen = nullptr;
  for (PtNode* w : words)
    if (to_lower_ascii(w->attribute_or("value", "")) == "hydrogen") hydrogen = w;
    else ester.push_back(w);
  const bool alone = word_rule_alone(words);
  build_ester(state, ester);
  if (hydrogen)
    for (Frag* f : state.word_groups(hydrogen).frags) state.remove_fragment(f);
  const WordGroups ate = state.word_groups(words.back());
  const size_t left = ate.functional_atoms.size();
  if (left == 0 || (!alone && !hydrogen)) return;
  // "ethyl phosphite" alone would be a dianion: which ester it means is unclear.
  if (left > (hydrogen ? 2u : 1u)) throw std::runtime_error("A phosphite ester names no compound with its hydrogens unstated");
  const auto [f, o] = ate.functional_atoms.front();
  int32_t p = -1;
  for (int32_t b : f->graph.incident_bonds(o)) p = f->graph.other_atom(b, o);
  if (p < 0 || f->element(p) != 15 || f->charge(o) != -1 || f->graph.incident_bonds(p).size() != 3)
    throw std::runtime_error("Unexpected phosphite representation");
  for (int32_t b : f->graph.incident_bonds(p))
    if (f->graph.bonds[size_t(b)].order != 1) throw std::runtime_error("Unexpected phosphite representation");
  f->bond_between(p, o)->order = 2;
  f->atom_rec(p).explicit_h = 1;
  for (const auto& [g, a] : ate.functional_atoms) {
    g->clear_charge(a);
    g->remove_functional_atom(a);
  }
}

// "dimethyl phosphate" as chemists use it alone: the neutral diester, dimethyl hydrogen
// phosphate (the anion the name spells is kept beside a cation, and a stated hydrogen
// reads as written). "methyl phosphate" alone may mean the acid monoester, its dianion
// or, in older usage, the triester, so it is refused as "ethyl phosphite" is.
void build_dialkyl_phosphate(BuildState& state, const std::vector<PtNode*>& words) {
  if (words.size() < 2 || words.back()->attribute_or("type", "") != "full")
    throw std::runtime_error("Don't alter wordRules.xml without checking the consequences!");
  const bool hydrogen = names_hydrogen(words);
  const bool alone = word_rule_alone(words);
  build_ester(state, words);
  const WordGroups ate = state.word_groups(words.back());
  const size_t left = ate.functional_atoms.size();
  if (left == 0 || !alone || hydrogen) return;
  if (left > 1) throw std::runtime_error("A phosphate ester names no compound with its hydrogens unstated");
  const auto [f, o] = ate.functional_atoms.front();
  f->clear_charge(o);
  f->remove_functional_atom(o);
}

// "ethyl silicate", "butyl citrate" or "ethyl borate" alone, with no cation and no
// hydrogen stated, would leave an anion of two or more charges; the names also mean
// the full esters in older usage, so they are refused rather than guessed. A "mono"
// ester leaving one charge is the half ester.
void refuse_lone_partial_ester(BuildState& state, const std::vector<PtNode*>& words) {
  if (words.empty() || !word_rule_alone(words) || names_hydrogen(words)) return;
  int left = 0;
  std::pair<Frag*, int32_t> charged{nullptr, -1};
  for (const PtNode* w : words) {
    if (w->attribute_or("type", "") != "full") continue;
    for (const auto& [f, a] : state.word_groups(w).functional_atoms)
      if (f->charge(a) < 0) ++left, charged = {f, a};
  }
  if (left >= 2) throw std::runtime_error("An ester of a polybasic acid names no compound with its hydrogens unstated");
  // "monoethyl malonate" and "mono(2-ethylhexyl) phthalate" alone are the half
  // esters, acids with their one hydrogen, as "dimethyl phosphate" is.
  const std::string first = to_lower_ascii(words.front()->attribute_or("value", ""));
  if (left == 1 && first.rfind("mono", 0) == 0) charged.first->clear_charge(charged.second);
}

void build_functional_class_ester(BuildState& state, const std::vector<PtNode*>& words) {
  if (words.empty() || words.front()->attribute_or("type", "") != "full")
    throw std::runtime_error("Don't alter wordRules.xml without checking the consequences!");
  state.resolve_word(words.front());
  WordGroups acid = state.word_groups(words.front());
  if (acid.functional_atoms.empty()) throw std::runtime_error("No functionalAtoms detected!");
  if (words.size() < 3 || words.back()->attribute_or("type", "") != "functionalTerm")
    throw std::runtime_error("ZODEV Bug: 'ester' not found where expected in functionalClassEster");
  for (size_t w = 1; w + 1 < words.size(); ++w) {
    PtNode* word = words[w];
    const std::string type = word->attribute_or("type", "");
    if (type == "substituent") {
      state.resolve_word(word);
      WordGroups wg = state.word_groups(word);
      if (wg.out_atoms.size() > acid.functional_atoms.size())
        throw std::runtime_error("Insufficient functionalAtoms on acid");
      for (int j = 0; j < wg.out_atom_count(); ++j) {
        std::pair<Frag*, int32_t> functional;
        if (const std::string* l = word->attribute("locant")) {
          functional = take_functional_atom_by_locant(state, *l, acid);
        } else {
          functional = acid.functional_atoms.front();
          acid.take_functional_atom(0);
        }
        const OutAtom out = wg.out_atom(j);
        if (out.valency != 1) throw std::runtime_error("Substituent was expected to have only an outgoing valency of 1");
        Frag* sf = wg.out_atoms[size_t(j)].first;
        state.add_bond(functional.first, functional.second, sf, state.out_atom_position(sf, out), 1);
        if (functional.first->charge(functional.second) == -1) functional.first->clear_charge(functional.second);
      }
      for (int j = wg.out_atom_count() - 1; j >= 0; --j) wg.take_out_atom(j);
    } else if (type == "functionalTerm") {
      const std::string v = word->attribute_or("value", "");
      if (v != "ester" && v != "ESTER") throw std::runtime_error("ZODEV Bug: in functionalClassEster rule");
    } else {
      throw std::runtime_error("ZODEV Bug: in functionalClassEster rule");
    }
  }
}

}  // namespace quorvane::naming
