// Two radicals joined through the divalent group of a functional term (ethyl methyl
// ether); a single radical word stands for both ends (diethyl ether).
#include <deque>
#include <stdexcept>

#include "chem/sssr.h"
#include "naming/n2s/base/parse_tree_xml.h"
#include "naming/n2s/assembly/structure_building.h"

namespace quorvane::naming {
namespace {

void require_valency_one(const OutAtom& o) {
  if (o.valency != 1)
    throw std::runtime_error("OutAtom has unexpected valency. Expected 1. Actual: " + std::to_string(o.valency));
}

// One divalent radical closed into a ring by the term ("ethylene sulfide" is
// thiirane, "2,2'-biphenylylene sulfide" dibenzothiophene) must not bridge an
// aromatic ring: "p-phenylene sulfide" or "p-xylylene sulfide" would join the
// meta or para atoms of a benzene ring through the term. Refused when the shortest
// path between the two free valences holds three or more atoms of one aromatic ring,
// or when both are on one aromatic atom.
void refuse_bridge_across_aromatic_ring(const Frag& f, int32_t a1, int32_t a2) {
  const MoleculeGraph& g = f.graph;
  // Both valences on one ring atom is how an arylene named without its locants
  // ("naphthylene sulfide") stands; the term would become a ring thione.
  if (a1 == a2) {
    if (g.atoms[size_t(a1)].aromatic)
      throw std::runtime_error("both free valences of the radical are on one aromatic atom: the name must give locants");
    return;
  }
  std::vector<int32_t> from(g.atoms.size(), -2);
  std::deque<int32_t> queue{a1};
  from[size_t(a1)] = -1;
  while (!queue.empty() && from[size_t(a2)] == -2) {
    const int32_t a = queue.front();
    queue.pop_front();
    for (int32_t b : g.neighbors(a))
      if (from[size_t(b)] == -2) {
        from[size_t(b)] = a;
        queue.push_back(b);
      }
  }
  if (from[size_t(a2)] == -2) return;
  std::vector<uint8_t> on_path(g.atoms.size(), 0);
  for (int32_t a = a2; a >= 0; a = from[size_t(a)]) on_path[size_t(a)] = 1;
  for (const Ring& ring : find_sssr(g)) {
    int aromatic = 0, shared = 0;
    for (int32_t a : ring) {
      aromatic += g.atoms[size_t(a)].aromatic ? 1 : 0;
      shared += on_path[size_t(a)];
    }
    if (aromatic == int(ring.size()) && shared >= 3)
      throw std::runtime_error("the term would bridge two atoms of one aromatic ring that are not neighbours");
  }
}

}  // namespace

void build_divalent_functional_group(BuildState& state, std::vector<PtNode*> words, PtNode* rule) {
  if (words.empty() || words.front()->attribute_or("type", "") != "substituent")
    throw std::runtime_error("word: 0 was expected to be a substituent");
  // Told apart from the second word's ("ethyl methyl ether"); only a name of two words needs it.
  const std::string first_text = words.size() > 1 ? parse_tree_to_xml(*words.front()) : std::string();
  state.resolve_word(words.front());
  WordGroups first = state.word_groups(words.front());
  const int n = first.out_atom_count();
  if (n == 0) throw std::runtime_error("Expected one outAtom. Found 0");
  require_valency_one(first.out_atom(0));
  WordGroups second_word;
  bool second_in_first = false;
  bool two_radicals = false;  // "ethyl methyl ether", not "diethyl" or "ethyl ether"
  size_t term_index = 0;
  if (n == 2) {
    require_valency_one(first.out_atom(1));
    second_in_first = true;
    term_index = 1;
  } else if (n == 1) {
    if (words.size() < 2) throw std::runtime_error("<missing> was expected to be a functionalTerm");
    if (words[1]->attribute_or("type", "") == "functionalTerm") {
      PtNode* w0 = words.front();
      PtNode* parent = w0->parent;
      parent->insert_child(size_t(parent->index_of_child(w0)) + 1, state.clone_with_fragments(w0, 0));
      words = rule->children_named_any({"word", "wordRule"});
    } else {
      two_radicals = parse_tree_to_xml(*words[1]) != first_text;
      state.resolve_word(words[1]);
    }
    second_word = state.word_groups(words[1]);
    if (second_word.out_atom_count() != 1)
      throw std::runtime_error("Expected one outAtom. Found " + std::to_string(second_word.out_atom_count()));
    require_valency_one(second_word.out_atom(0));
    term_index = 2;
  } else {
    throw std::runtime_error("Expected one outAtom. Found " + std::to_string(n));
  }
  if (term_index >= words.size()) throw std::runtime_error("<missing> was expected to be a functionalTerm");
  PtNode* term = words[term_index];
  if (term->attribute_or("type", "") != "functionalTerm")
    throw std::runtime_error(term->value + " was expected to be a functionalTerm");
  const std::vector<PtNode*> fgs = term->descendants_named("functionalGroup");
  if (fgs.size() != 1)
    throw std::runtime_error("Unexpected number of functionalGroups found, could be a bug in ZODEV's grammar");
  // "diphenyl disulfone" is no diphenyl sulfone: a multiplied divalent term joins
  // no more than its two substituents, so the multiplier would be lost.
  if (!term->descendants_named("multiplier").empty())
    throw std::runtime_error("The multiplier of " + term->value + " has nothing to multiply");
  // Two radical words on a group whose ends differ (the thiosulfonate's RSO2-S-R')
  // leave open which radical sits on which end: "allyl methyl thiosulfinate".
  if (two_radicals && fgs.front()->attribute_or("endsDiffer", "") == "yes")
    throw std::runtime_error("Two different groups on the unsymmetrical " + fgs.front()->attribute_or("value", "") +
                             " leave open which end each takes");
  Frag* f = state.build_smiles_fragment(fgs.front()->attribute_or("value", ""), fgs.front(), "none");
  if (f->first_atom_id() < 0) throw std::runtime_error("The divalent functional group " + fgs.front()->value + " has no atoms");
  Frag* f1 = first.out_atoms.front().first;
  const int32_t a1 = state.out_atom_position(f1, first.out_atom(0));
  first.take_out_atom(0);
  Frag* f2 = nullptr;
  int32_t a2 = -1;
  if (second_in_first) {
    f2 = first.out_atoms.front().first;
    a2 = state.out_atom_position(f2, first.out_atom(0));
    first.take_out_atom(0);
  } else {
    f2 = second_word.out_atoms.front().first;
    a2 = state.out_atom_position(f2, second_word.out_atom(0));
    second_word.take_out_atom(0);
  }
  if (second_in_first && f1 == f2) refuse_bridge_across_aromatic_ring(*f1, a1, a2);
  if (f->out_atoms.size() == 1) {
    const int32_t oa = f->out_atoms.front().atom;
    state.add_bond(f1, a1, f, oa, 1);
    f->remove_out_atom_at(0);
    state.add_bond(f2, a2, f, f->first_atom_id(), 1);
  } else if (f1 == f2 && a1 == a2) {
    state.add_bond(f1, a1, f, f->first_atom_id(), 2);
  } else {
    state.add_bond(f1, a1, f, f->first_atom_id(), 1);
    state.add_bond(f2, a2, f, f->first_atom_id(), 1);
  }
  state.merge_fragment_into(f, f1, nullptr);
}

}  // namespace quorvane::naming
