// Acid halides and pseudohalides (each halide takes the place of an acidic oxygen)
// and addition compounds (groups bonded to a central element, as many as its
// charge, oxidation number or usual valency asks); with the functional-group word
// reading that the monovalent-group rule shares; hydrates, hydrohalides and the
// sulfates and carbonates of bases.
#include <algorithm>
#include <set>
#include <stdexcept>

#include "core/elements.h"
#include "naming/n2s/base/tree_edits.h"
#include "naming/n2s/assembly/structure_building.h"

namespace quorvane::naming {
namespace {

// The most molecules a count written in figures adds ("copper(II) sulfate
// 5-hydrate", which the parser reads as a locant before the added molecule): as
// many as the multiplier words spell (nonanonacontahydrate).
constexpr int kMaxAddedMoleculeCount = 99;

// The count of such a number, or -1 when the element is none; throws for a count
// of 0 or past kMaxAddedMoleculeCount.
int added_molecule_count(const PtNode* before) {
  if (!before || before->name != "locant") return -1;
  std::string digits = before->value;
  if (!digits.empty() && digits.back() == '-') digits.pop_back();
  if (digits.empty() ||
      !std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; }))
    return -1;
  const int n = text_to_int(digits);
  if (n < 1 || n > kMaxAddedMoleculeCount)
    throw std::runtime_error("an added-molecule count of " + digits + " (at least 1, at most " +
                             std::to_string(kMaxAddedMoleculeCount) + ")");
  return n;
}

}  // namespace

// Builds the fragment of a word's one functional group into `list`, with the copies
// a multiplier (or, before an added molecule, a count in figures) before the group
// asks for; returns that multiplier (-1 for none).
int read_functional_group_word(BuildState& state, PtNode* word, std::vector<Frag*>& list) {
  const std::vector<PtNode*> fgs = word->descendants_named("functionalGroup");
  if (fgs.size() != 1) throw std::runtime_error("Expected exactly 1 functionalGroup. Found " + std::to_string(fgs.size()));
  PtNode* g = fgs.front();
  Frag* f = state.build_smiles_fragment(g->attribute_or("value", ""), g, "none");
  if (g->attribute_or("type", "") == "monoValentStandaloneGroup") {
    const int32_t a = f->default_atom();
    if (a >= 0) f->atom_rec(a).charge = int8_t(f->charge(a) + 1);
  }
  list.push_back(f);
  PtNode* before = g->previous_sibling();
  const int figures = g->attribute_or("type", "") == "addedMolecule" ? added_molecule_count(before) : -1;
  if (figures < 0 && (!before || before->name != "multiplier")) return -1;
  const int n = figures >= 0 ? figures : text_to_int(before->attribute_or("value", ""));
  for (int i = 1; i < n; ++i) list.push_back(state.add_plain_fragment_copy(f));
  before->parent->detach_child(size_t(before->parent->index_of_child(before)));
  return n;
}

void build_acid_halide(BuildState& state, const std::vector<PtNode*>& words) {
  if (words.empty() || words.front()->attribute_or("type", "") != "full")
    throw std::runtime_error("Don't alter wordRules.xml without checking the consequences!");
  // "arsenic trichloride" and "diarsenic tetraiodide" name the element's halides
  // (AsCl3, As2I4), not halides of arsenic or diarsenic acid.
  const std::string acid_word = to_lower_ascii(words.front()->attribute_or("value", ""));
  if (acid_word == "arsenic" || acid_word == "diarsenic")
    throw std::runtime_error("an element name read as an acid before a halide");
  state.resolve_word(words.front());
  WordGroups acid = state.word_groups(words.front());
  const size_t k = acid.functional_atoms.size();
  if (k == 0) throw std::runtime_error("No functionalAtoms detected!");
  std::vector<Frag*> list;
  bool explicit_single = false;
  for (size_t i = 1; i < words.size(); ++i)
    if (read_functional_group_word(state, words[i], list) == 1) explicit_single = true;
  const std::string mismatch = "Mismatch between number of halide/pseudo halide fragments and acidic oxygens";
  if (list.size() > k) throw std::runtime_error(mismatch);
  if (list.size() < k && !explicit_single) {
    if (list.size() != 1) throw std::runtime_error(mismatch);
    for (size_t i = 1; i < k; ++i) list.push_back(state.add_plain_fragment_copy(list.front()));
  }
  for (int i = int(list.size()) - 1; i >= 0; --i) {
    Frag* h = list[size_t(i)];
    const auto [a, o] = acid.functional_atoms[size_t(i)];
    if (a->element(o) != 8)
      throw std::runtime_error("Atom type expected to be oxygen but was: " + element_symbol(a->element(o)));
    std::erase(a->functional_atoms, o);
    acid.functional_atoms.erase(acid.functional_atoms.begin() + i);
    state.replace_atom_preserving_bonds(a, o, h, h->default_atom());
    state.merge_fragment_into(h, a, nullptr);
  }
}

void complete_tetrahydride_anion(BuildState& state, PtNode* w, Frag* c, int32_t x, std::vector<Frag*>& l) {
  if ((c->element(x) != 5 && c->element(x) != 13) || c->charge(x) != 0) return;
  if (l.size() != 3) return;
  for (const Frag* f : l) {
    const int32_t a = f->default_atom();
    if (a < 0 || f->element(a) != 1) return;
  }
  PtNode* p = w->parent;
  if (!p || !p->parent) return;
  PtNode* s = p->previous_sibling();
  if (!s || s->children.size() != 1) return;
  const std::vector<PtNode*> word = s->children_named("word");
  if (word.size() != 1 || word.front()->children.size() != 1) return;
  const std::vector<PtNode*> root = word.front()->children_named("root");
  if (root.size() != 1 || root.front()->children.size() != 1) return;
  const std::vector<PtNode*> group = root.front()->children_named("group");
  if (group.size() != 1 || group.front()->attribute_or("type", "") != "elementaryAtom") return;
  const Frag* metal = state.frag_of(group.front());
  if (!metal || metal->first_atom_id() < 0) return;
  const int z = metal->element(metal->first_atom_id());
  if (z != 3 && z != 11 && z != 19 && z != 37 && z != 55) return;
  l.push_back(state.add_plain_fragment_copy(l.front()));
  c->atom_rec(x).charge = -1;
}

namespace {

// A monohalide named of an element whose every neutral valency is above one:
// "sulfur monochloride" and "selenium monochloride" are the old names of the
// dihalides X-E-E-X, whose formula ES halves; the monohalide (or pseudohalide) of
// another such element (phosphorus, tellurium), or of an element with no common
// state of one (tin, lead, xenon), is no compound the name can be meant for.
void mono_halide_as_named(BuildState& state, Frag* central, int32_t x, const Frag* halide, const PtNode* group) {
  const int z = central->element(x);
  const int32_t h = halide->default_atom();
  if (h < 0) return;
  // Mercury's monohalide is the mercury(I) pair, which is not read either.
  if (z == 80) throw std::runtime_error("mercury(I) compounds hold the Hg2(2+) pair; not read");
  const std::string refused = "a monohalide of an element that takes no single bond is no compound a name means";
  const std::vector<int> nv = neutral_valencies(z);
  if (nv.empty()) {
    std::vector<int> states;
    int max = 0;
    if (parse_common_oxidation_states(group->attribute_or("commonOxidationStatesAndMax", ""), states, max) &&
        std::find(states.begin(), states.end(), 1) == states.end())
      throw std::runtime_error(refused);
    return;
  }
  if (nv.front() < 2) return;
  if ((z != 16 && z != 34) || !is_halogen_element(halide->element(h))) throw std::runtime_error(refused);
  Frag* second = state.add_plain_fragment_copy(central);
  Frag* other_halide = state.add_plain_fragment_copy(halide);
  state.merge_fragment_with_bond(other_halide, other_halide->default_atom(), second, second->first_atom_id(), 1);
  state.merge_fragment_with_bond(second, second->first_atom_id(), central, x, 1);
}

// "disulfur dichloride" ClSSCl, "diphosphorus tetrachloride" Cl2P-PCl2, "disulfur
// decafluoride" F5S-SF5: the two atoms of a nonmetal the name counts are bonded to
// each other and share the halides evenly. The words come as the element's word
// twice and the halide's. A share no neutral valency of the element takes is
// refused, and so are the metals, whose dihalogen-bridged dimers (Al2Cl6) have no
// metal-metal bond.
void build_element_pair_halide(BuildState& state, const std::vector<PtNode*>& words) {
  const std::string refused = "no halide of a bonded element pair that the name can mean";
  if (words.size() != 3 || words[2]->attribute_or("type", "") != "functionalTerm") throw std::runtime_error(refused);
  state.resolve_word(words[0]);
  state.resolve_word(words[1]);
  std::vector<Frag*> halides;
  const int count = read_functional_group_word(state, words[2], halides);
  Frag* first = state.frag_of(bracket_group(words[0]));
  Frag* second = state.frag_of(bracket_group(words[1]));
  if (!first || !second || first == second || count < 2 || count % 2 != 0) throw std::runtime_error(refused);
  const int32_t a = first->first_atom_id(), b = second->first_atom_id();
  const int z = first->element(a);
  const int32_t h = halides.front()->default_atom();
  static constexpr int kNonmetals[] = {5, 6, 7, 14, 15, 16, 32, 33, 34, 52};
  const std::vector<int> nv = neutral_valencies(z);
  if (std::find(std::begin(kNonmetals), std::end(kNonmetals), z) == std::end(kNonmetals) || first->charge(a) != 0 ||
      h < 0 || !is_halogen_element(halides.front()->element(h)) ||
      std::find(nv.begin(), nv.end(), count / 2 + 1) == nv.end())
    throw std::runtime_error(refused);
  const int32_t image = state.merge_fragment_with_bond(second, b, first, a, 1);
  for (size_t i = 0; i < halides.size(); ++i)
    state.merge_fragment_with_bond(halides[i], halides[i]->default_atom(), first, i % 2 ? image : a, 1);
}

}  // namespace

void build_addition_compound(BuildState& state, const std::vector<PtNode*>& words) {
  if (words.empty() || words.front()->attribute_or("type", "") != "full")
    throw std::runtime_error("Don't alter wordRules.xml without checking the consequences!");
  if (words.size() > 2 && words[1]->attribute_or("type", "") == "full" &&
      words[1]->attribute_or("value", "") == words[0]->attribute_or("value", ""))
    return build_element_pair_halide(state, words);
  state.resolve_word(words.front());
  PtNode* g = bracket_group(words.front());
  if (!g) throw std::runtime_error("additionCompound: no group in the first word");
  Frag* central = state.frag_of(g);
  if (!central) throw std::runtime_error("additionCompound: first word built no fragment");
  const int32_t x = central->first_atom_id();
  if (x < 0) throw std::runtime_error("additionCompound: empty elementary fragment");
  const int c0 = central->charge(x);
  std::vector<Frag*> list;
  bool mono = false;
  for (size_t i = 1; i < words.size(); ++i) {
    const int multiplier = read_functional_group_word(state, words[i], list);
    mono = multiplier == 1 && words.size() == 2;
    if (multiplier >= 0 || words.size() != 2) continue;
    const int used = state.bond_order_sum_with_pending(central, x);
    int v = 0;
    std::vector<int> states;
    int max = 0;
    if (c0 > 0) {
      v = used + c0;
    } else if (auto it = central->oxidation_numbers.find(x); it != central->oxidation_numbers.end()) {
      v = it->second;
    } else if (parse_common_oxidation_states(g->attribute_or("commonOxidationStatesAndMax", ""), states, max)) {
      // "tin chloride" is SnCl2 or SnCl4, "mercury chloride" HgCl2 or Hg2Cl2.
      if (used == 0 && states.size() > 1 && !lowest_state_is_meant(central->element(x)))
        throw_deferred_feature("a halide of an element with several common oxidation states, none stated");
      v = states.front();
    } else {
      const std::vector<int> nv = neutral_valencies(central->element(x));
      if (nv.empty()) throw std::runtime_error("additionCompound: no valency known for the central element");
      v = nv.front();
    }
    Frag* added = list.back();
    for (int k = 0; k < v - used - 1; ++k) list.push_back(state.add_plain_fragment_copy(added));
  }
  if (mono && c0 == 0 && list.size() == 1 && !central->oxidation_numbers.contains(x) &&
      state.bond_order_sum_with_pending(central, x) == 0)
    mono_halide_as_named(state, central, x, list.front(), g);
  if (c0 > 0) central->atom_rec(x).charge = int8_t(c0 - int(list.size()));
  complete_tetrahydride_anion(state, words.front(), central, x, list);
  if (central->charge(x) == 0) {
    const std::vector<int> nv = neutral_valencies(central->element(x));
    if (!nv.empty() && size_t(nv.back()) < list.size())
      throw std::runtime_error("Too many halides/psuedo halides added to the central element");
  }
  for (int i = int(list.size()) - 1; i >= 0; --i)
    state.merge_fragment_with_bond(list[size_t(i)], list[size_t(i)]->default_atom(), central, x, 1);
}

// "X hydrochloride", "X pentahydrate": the compound of the first word (or of the
// rule already applied to it) and, beside it, the added molecules, each as its own
// component.
// A hemihydrate or sesquihydrate counts its water per two formula units of the
// compound: the whole of it, every other word of the name too, is doubled once its
// ions are balanced (double_fractional_hydrate_compound).
void build_hydrate_or_hydrohalide(BuildState& state, const std::vector<PtNode*>& words) {
  if (words.size() < 2 || words.front()->attribute_or("type", "") != "full")
    throw std::runtime_error("Don't alter wordRules.xml without checking the consequences!");
  PtNode* compound = words.front();
  std::vector<Frag*> added;
  for (size_t i = 1; i < words.size(); ++i) {
    const std::vector<PtNode*> halves = words[i]->descendants_named("fractionalMultiplier");
    if (halves.empty()) {
      read_functional_group_word(state, words[i], added);
      continue;
    }
    // The molecules a hydrohalide word adds are no word's groups and would not be
    // doubled with the compound ("pyridine hydrochloride hemihydrate").
    if (words.size() != 2 || compound->parent->attribute("addedCount") ||
        !compound->descendants_named("functionalGroup").empty())
      throw std::runtime_error("A fractional hydrate applies to a single compound word");
    const std::string v = halves.front()->attribute_or("value", "");
    const int waters = v == "0.5" ? 1 : v == "1.5" ? 3 : 0;
    if (waters == 0) throw std::runtime_error("Unsupported fractional multiplier: " + v);
    halves.front()->remove_from_parent();
    compound->parent->set_attribute("fractionalHydrate", "2");
    read_functional_group_word(state, words[i], added);
    for (int k = 1; k < waters; ++k) added.push_back(state.add_plain_fragment_copy(added.back()));
  }
  // A stated ratio counts the compound and the added molecules: one added word
  // stands for as many as the ratio gives, a counted one must give that many.
  if (const std::string* count = compound->parent ? compound->parent->attribute("addedCount") : nullptr) {
    const int want = text_to_int(*count);
    const int compounds = text_to_int(compound->parent->attribute_or("compoundCount", "1"));
    if (want < 1 || want > 12 || compounds < 1 || compounds > 4 || added.empty() || compound->name != "word" ||
        (added.size() != 1 && int(added.size()) != want))
      throw std::runtime_error("The component ratio does not match the count of the added molecules: the name "
                               "contradicts itself");
    while (int(added.size()) < want) added.push_back(state.add_plain_fragment_copy(added.back()));
    for (int k = 1; k < compounds; ++k) state.resolve_word(state.duplicate_word_rule(compound));
  }
  if (compound->name == "word") state.resolve_word(compound);
}

void double_fractional_hydrate_compound(BuildState& state, PtNode* root) {
  const std::vector<PtNode*> rules = root->children_named("wordRule");
  const auto hydrate = std::find_if(rules.begin(), rules.end(),
                                    [](const PtNode* w) { return w->attribute("fractionalHydrate") != nullptr; });
  if (hydrate == rules.end()) return;
  for (PtNode* w : rules) {
    if (w != *hydrate) {
      state.duplicate_word_rule(w);
      continue;
    }
    // The compound's words beside the water, as the balance left them.
    for (PtNode* part : w->children_named_any({"word", "wordRule"}))
      if (part->attribute_or("type", "") != "functionalTerm") state.duplicate_word_rule(part);
  }
}

namespace {

bool unsaturated_at(const Frag& f, int32_t a) {
  if (f.spare(a) || f.atom_rec(a).aromatic) return true;
  for (int32_t b : f.graph.incident_bonds(a))
    if (f.graph.bonds[size_t(b)].order != 1) return true;
  return false;
}

enum class Site { amine, arylAmine, ringNitrogen, amidine };

// The nitrogen atoms of a neutral base that take a proton, an amidine or guanidine
// counted once. False when the base is not plainly one: an amide, a charged
// nitrogen, a ring NH, a hydroxy group (of an acid too: glycine).
bool basic_sites(const std::vector<Frag*>& frags, std::vector<Site>& sites) {
  for (const Frag* f : frags) {
    std::set<int32_t> amidine_carbons;
    for (int32_t a : f->live_atom_list()) {
      const int e = f->element(a);
      // A hydroxy group could instead be the ester the name means (dopamine sulfate).
      if (e == 8 && f->graph.incident_bonds(a).size() == 1 && !unsaturated_at(*f, a) &&
          f->element(f->graph.other_atom(f->graph.incident_bonds(a).front(), a)) == 6)
        return false;
      if (e != 7) continue;
      const AtomRecord& r = f->atom_rec(a);
      const bool ring = f->ring_atom(a) && unsaturated_at(*f, a);
      if (r.charge != 0 || (ring && r.explicit_h > 0)) return false;
      int32_t amidine = -1;
      bool aryl = false;
      for (int32_t b : f->graph.incident_bonds(a)) {
        const int32_t c = f->graph.other_atom(b, a);
        if (unsaturated_at(*f, c)) aryl = true;
        if (f->element(c) != 6) continue;
        for (int32_t cb : f->graph.incident_bonds(c)) {
          const int32_t x = f->graph.other_atom(cb, c);
          if (f->graph.bonds[size_t(cb)].order != 2) continue;
          if (f->element(x) == 8 || f->element(x) == 16) return false;
          if (f->element(x) == 7) amidine = c;
        }
      }
      if (amidine >= 0) {
        if (amidine_carbons.insert(amidine).second) sites.push_back(Site::amidine);
      } else if (ring) {
        sites.push_back(Site::ringNitrogen);
      } else if (unsaturated_at(*f, a)) {
        return false;  // an imine, azo or nitro nitrogen
      } else {
        sites.push_back(aryl ? Site::arylAmine : Site::amine);
      }
    }
  }
  return true;
}

// How many molecules of the base one dibasic acid holds: one per basic nitrogen
// (two aniline to one sulfuric acid), one saturated diamine taking both protons
// (hydrazine, ethylenediamine), only an amidine or guanidine as a carbonate; 0 when
// the name does not tell (a pyridine, a base with an aromatic and a saturated amine).
int bases_per_dibasic_acid(const std::vector<Site>& sites, bool carbonate) {
  if (sites.size() == 1) {
    if (carbonate) return sites.front() == Site::amidine ? 2 : 0;
    return sites.front() == Site::ringNitrogen ? 0 : 2;
  }
  if (sites.size() == 2 && !carbonate && sites[0] == Site::amine && sites[1] == Site::amine) return 1;
  return 0;
}

}  // namespace

// "aniline sulfate", "guanidine carbonate": the acid beside as many molecules of the
// base as its protons need; a base whose nitrogens do not tell the count is refused
// rather than guessed.
void build_base_salt(BuildState& state, const std::vector<PtNode*>& words) {
  if (words.size() != 2 || words.front()->name != "word" || words.front()->attribute_or("type", "") != "full")
    throw std::runtime_error("Don't alter wordRules.xml without checking the consequences!");
  PtNode* base = words.front();
  PtNode* parent = base->parent;
  PtNode* copy = state.duplicate_word_rule(base);
  state.resolve_word(base);
  state.resolve_word(words.back());
  const std::vector<Frag*> acid = state.fragments_of_element(words.back());
  const std::vector<Frag*> frags = state.fragments_of_element(base);
  std::vector<Site> sites;
  const bool plain = fragments_total_charge(frags) == 0 && fragments_total_charge(acid) == -2 && basic_sites(frags, sites);
  int n = plain ? bases_per_dibasic_acid(sites, to_lower_ascii(words.back()->attribute_or("value", "")) == "carbonate") : 0;
  // A stated ratio counts the base itself: one or two molecules beside one of the
  // dibasic acid.
  if (const std::string* count = parent->attribute("baseCount"); count && plain) {
    n = text_to_int(*count);
    if (parent->attribute_or("acidCount", "") != "1" || n < 1 || n > 2)
      throw std::runtime_error("The component ratio names more molecules of the base than the acid has protons for");
  }
  if (n == 0) throw std::runtime_error("How many molecules of the base this salt holds is unclear");
  if (n == 2) {
    state.resolve_word(copy);
  } else {
    for (Frag* f : state.fragments_of_element(copy)) state.remove_fragment(f);
    state.kept_elements.push_back(parent->detach_child(size_t(parent->index_of_child(copy))));
  }
  for (Frag* f : acid)
    for (int32_t a : std::vector<int32_t>(f->functional_atoms))
      if (f->charge(a) == -1) {
        f->clear_charge(a);
        f->remove_functional_atom(a);
      }
}

}  // namespace quorvane::naming
