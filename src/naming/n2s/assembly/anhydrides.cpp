// Anhydrides (the term's linker replaces the hydroxy oxygens of two acid groups:
// symmetric, cyclic or mixed), cyclic peptides (the chain's last open end bonded to
// its first amino acid) and polymers (each open end of the repeat unit capped by a
// labelled dummy atom).
#include <algorithm>
#include <stdexcept>

#include "naming/n2s/base/tree_edits.h"
#include "naming/n2s/assembly/structure_building.h"

namespace quorvane::naming {
namespace {

// Finishes three kinds of names whose last step is a link between open ends: anhydrides, cyclic
// peptides and polymers. Each builder first resolves its words, then reads the functional atoms or
// out-atoms from the word groups, and only then edits the graph. Every entry is taken from the
// word groups once it is chosen or used, so that the same site is not offered again. The anhydride
// cases differ only in which pair of hydroxy oxygens they choose, and nearly all pass it to
// form_anhydride_linkage.
void remove_from_tree(PtNode* n) { n->parent->detach_child(size_t(n->parent->index_of_child(n))); }

// A copy of the word with its fragments, inserted right after it.
PtNode* copy_word_after(BuildState& state, PtNode* word) {
  PtNode* p = word->parent;
  return p->insert_child(size_t(p->index_of_child(word)) + 1, state.clone_with_fragments(word, 0));
}

// The pair is copied out before the entry is taken, and the next call then returns the following
// one. The cyclic case relies on this by calling twice on the same word.
std::pair<Frag*, int32_t> take_first_functional(WordGroups& wg) {
  if (wg.functional_atoms.empty()) throw std::runtime_error("Cannot find functionalAtom to form anhydride");
  const auto hit = wg.functional_atoms.front();
  wg.take_functional_atom(0);
  return hit;
}

}  // namespace

// The first atom of the linker takes the place of o1, and its last atom is bonded to the former
// neighbour of o2, which disappears. With the linker "O" both are the same atom, so two acids
// become C(=O)-O-C(=O). a1 and a2 may be one fragment, which closes a ring.
void form_anhydride_linkage(BuildState& state, const std::string& smiles, Frag* a1, int32_t o1, Frag* a2, int32_t o2) {
  auto hydroxy = [](const Frag* f, int32_t o) { return f->element(o) == 8 && f->graph.incident_bonds(o).size() == 1; };
  if (!hydroxy(a1, o1) || !hydroxy(a2, o2)) throw std::runtime_error("Problem building anhydride");
  // The neighbour has to be remembered now, as it can no longer be found from o2 once the bonds
  // are gone.
  const int32_t g = a2->graph.neighbors(o2).front();
  for (int32_t b : a2->graph.incident_bonds(o2)) a2->graph.remove_bond(b);
  a2->graph.remove_atom(o2);
  a2->remove_out_atoms_of(o2);
  Frag* linker = state.build_smiles_fragment(smiles, nullptr, "none");
  state.replace_atom_preserving_bonds(a1, o1, linker, linker->first_atom_id());
  state.add_bond(linker, linker->atoms.back(), a2, g, 1);
  state.merge_fragment_into(linker, a1, nullptr);
}

void build_anhydride(BuildState& state, const std::vector<PtNode*>& words) {
  if (words.size() != 2 && words.size() != 3)
    throw std::runtime_error("Unexpected number of words in anhydride. Check wordRules.xml, this is probably a bug");
  PtNode* term = words.back();
  const std::vector<PtNode*> fgs = term->descendants_named("functionalGroup");
  if (fgs.size() != 1) throw std::runtime_error("Expected 1 group element found: " + std::to_string(fgs.size()));
  const std::string smiles = fgs.front()->attribute_or("value", "");
  const std::vector<PtNode*> multipliers = term->descendants_named("multiplier");
  if (multipliers.size() > 1) throw std::runtime_error("Expected 0 or 1 multiplier found: " + std::to_string(multipliers.size()));
  int f = 1;
  if (multipliers.size() == 1) {
    // The value is read before the node is detached, because remove_from_tree drops the detached
    // node and the pointer is dead afterwards.
    f = text_to_int(multipliers.front()->attribute_or("value", ""));
    remove_from_tree(multipliers.front());
  }
  const std::vector<PtNode*> locants = term->descendants_named_any({"locant", "colonOrSemiColonDelimitedLocant"});
  if (locants.size() > 1) throw std::runtime_error("Expected 0 or 1 anhydrideLocants found: " + std::to_string(locants.size()));
  const bool locanted = locants.size() == 1;
  if (locanted) remove_from_tree(locants.front());
  state.resolve_word(words[0]);
  WordGroups w1 = state.word_groups(words[0]);
  const size_t k1 = w1.functional_atoms.size();
  if (k1 == 0) throw std::runtime_error("Cannot find functionalAtom to form anhydride");
  const std::string unsupported = "Unsupported or invalid anhydride";
  if (words.size() == 2) {
    if (k1 == 1) {
      if (f != 1 || locanted) throw std::runtime_error(unsupported);
      // The copy is made while the word is still whole, so both halves have their hydroxy oxygen
      // to give.
      PtNode* copy = copy_word_after(state, words[0]);
      WordGroups w2 = state.word_groups(copy);
      const auto a = take_first_functional(w1);
      const auto b = take_first_functional(w2);
      form_anhydride_linkage(state, smiles, a.first, a.second, b.first, b.second);
    } else {
      if (k1 != 2) throw_deferred_feature("cyclic anhydride across more than two acid groups (needs the per-linkage locant walk)");
      if (f != 1 || locanted) throw std::runtime_error(unsupported);
      const auto a = take_first_functional(w1);
      const auto b = take_first_functional(w1);
      const std::vector<int32_t> ca = a.first->graph.neighbors(a.second);
      // Compares the neighbours of the two oxygens: the same single atom in the same fragment
      // means one centre, where a linker would close a ring onto itself.
      if (a.first == b.first && ca.size() == 1 && ca == b.first->graph.neighbors(b.second)) {
        // Both hydroxy groups on one centre ("sulfuric anhydride" SO3, "carbonic
        // anhydride" CO2): they leave water and an oxo group.
        if (smiles != "O") throw std::runtime_error(unsupported);
        Frag* g = a.first;
        for (int32_t bond : g->graph.incident_bonds(b.second)) g->graph.remove_bond(bond);
        g->graph.remove_atom(b.second);
        g->remove_out_atoms_of(b.second);
        g->clear_charge(a.second);
        g->bond_between(ca.front(), a.second)->order = 2;
        return;
      }
      form_anhydride_linkage(state, smiles, a.first, a.second, b.first, b.second);
    }
    return;
  }
  if (locanted) throw std::runtime_error(unsupported);
  state.resolve_word(words[1]);
  WordGroups w2 = state.word_groups(words[1]);
  if (w2.functional_atoms.empty()) throw std::runtime_error("Cannot find functionalAtom to form anhydride");
  if (f < 2) {
    // A mixed anhydride needs at least one side with a single acid group. An acid with two next to
    // an acid with one is accepted and uses its first; two next to two is refused as ambiguous.
    if (w1.functional_atoms.size() != 1 && w2.functional_atoms.size() != 1)
      throw std::runtime_error("Invalid anhydride description");
    const auto a = take_first_functional(w1);
    const auto b = take_first_functional(w2);
    form_anhydride_linkage(state, smiles, a.first, a.second, b.first, b.second);
    return;
  }
  // Makes f - 1 copies of the first acid, and the original follows after the loop as the last. For
  // f = 3 that is two copies plus the original, using three functional atoms of the second acid.
  // The original is left untouched until then, so every copy starts from an unlinked word.
  for (int i = 0; i + 1 < f; ++i) {
    if (w2.functional_atoms.empty()) throw std::runtime_error("Cannot find functionalAtom to form anhydride");
    PtNode* copy = copy_word_after(state, words[0]);
    WordGroups wc = state.word_groups(copy);
    const auto a = take_first_functional(wc);
    const auto b = take_first_functional(w2);
    form_anhydride_linkage(state, smiles, a.first, a.second, b.first, b.second);
  }
  const auto a = take_first_functional(w1);
  const auto b = take_first_functional(w2);
  form_anhydride_linkage(state, smiles, a.first, a.second, b.first, b.second);
}

void build_cyclic_peptide(BuildState& state, const std::vector<PtNode*>& words) {
  if (words.size() != 2)
    throw std::runtime_error("ZODEV Bug: Expected 2 words in cyclic peptide name, found: " + std::to_string(words.size()));
  state.resolve_word(words[1]);
  WordGroups wg = state.word_groups(words[1]);
  if (wg.out_atom_count() != 1)
    throw std::runtime_error("Cyclic peptide building failed: Expected 1 outAtoms, found: " + std::to_string(wg.out_atom_count()));
  std::vector<PtNode*> amino;
  for (PtNode* g : words[1]->descendants_named("group"))
    if (g->attribute_or("type", "") == "aminoAcid") amino.push_back(g);
  // With a single amino acid the chain's end would be bonded back to the same residue.
  if (amino.size() < 2) throw std::runtime_error("Cyclic peptide building failed: Requires at least two amino acids!");
  Frag* f = state.frag_of(amino.front());
  if (!f) throw std::runtime_error("ZODEV bug: amino acid has no fragment");
  Frag* s = wg.out_atoms.front().first;
  const OutAtom r = wg.out_atom(0);
  const int32_t a = state.out_atom_position(s, r);
  // The bond runs from the one open end to the default atom of the first amino acid in tree order,
  // with the order the out-atom asks for.
  state.add_bond(s, a, f, f->default_atom(), r.valency);
  wg.take_out_atom(0);
}

void add_polymer_end_atom(Frag* f, int32_t atom, int order, int label) {
  const int32_t n = f->graph.add_atom(0, 0, 0, 0, 0, 0, false, kNoCoord, kNoCoord, kNoCoord, label);
  f->graph.add_bond(atom, n, uint8_t(order), BT_SINGLE, BS_NONE, false);
  AtomRecord& r = f->atom_rec(atom);
  // The new bond replaces hydrogens that were stated explicitly: one hydrogen and order 1 leave 0,
  // and the count never drops below 0. A value of 0 or less is left as it is.
  if (r.explicit_h > 0) r.explicit_h = int8_t(std::max(0, r.explicit_h - order));
  f->atoms.push_back(n);
  // The per-atom arrays must grow before the new index is used on the next line, which keeps the
  // dummy atom from being given hydrogens.
  f->resize_atom_arrays();
  f->may_carry_hydrogen[size_t(n)] = 0;
}

void build_polymer(BuildState& state, const std::vector<PtNode*>& words) {
  if (words.size() != 2) throw std::runtime_error("Currently unsupported polymer name type");
  state.resolve_word(words[1]);
  WordGroups wg = state.word_groups(words[1]);
  if (wg.out_atom_count() != 2)
    throw std::runtime_error("Polymer building failed: Two termini were not found; Expected 2 outAtoms, found: " +
                             std::to_string(wg.out_atom_count()));
  Frag* f1 = wg.out_atoms[0].first;
  const OutAtom o1 = wg.out_atom(0);
  // Both ends are located before either dummy atom is added, since f1 and f2 may be the same
  // fragment and the first cap would change it. The labels 1 and 2 follow the order of the
  // out-atoms.
  const int32_t a1 = state.out_atom_position(f1, o1);
  Frag* f2 = wg.out_atoms[1].first;
  const OutAtom o2 = wg.out_atom(1);
  const int32_t a2 = state.out_atom_position(f2, o2);
  add_polymer_end_atom(f1, a1, o1.valency, 1);
  add_polymer_end_atom(f2, a2, o2.valency, 2);
  // The higher index goes first, so that index 0 still means the other end.
  wg.take_out_atom(1);
  wg.take_out_atom(0);
}

}  // namespace quorvane::naming
