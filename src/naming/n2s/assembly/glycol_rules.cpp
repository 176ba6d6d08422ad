// Glycols (ethylene glycol: a divalent substituent capped by two new terminal
// atoms) and glycol ethers (each substituent word bonded to one hydroxy oxygen of
// the glycol; an acid word forms an ester there instead).
#include <cctype>
#include <stdexcept>

#include "core/elements.h"
#include "naming/n2s/assembly/structure_building.h"

namespace quorvane::naming {

// Caps the open ends of a glycol with new atoms, and joins later words to the hydroxy oxygens of a
// finished glycol. Building the glycol consumes both out-atoms of its group, each replaced by a
// singly bonded terminal atom. The ether step resolves its words first, then pairs the substituent
// words with hydroxy oxygens in order. A word with an out-atom keeps the glycol oxygen as the
// bridge, whereas one with only functional atoms supplies its own.
int32_t Frag::add_terminal_atom(int32_t atom, const std::string& symbol) {
  const int32_t n = graph.add_atom(int16_t(element_number(symbol)), 0, 0, 0, -1, 0, false);
  graph.add_bond(atom, n, 1, BT_SINGLE, BS_NONE, false);
  atoms.push_back(n);
  resize_atom_arrays();
  return n;
}

// The first word must resolve to a group with exactly two out-atoms, and the second must be a
// functional term holding one functional class. Both are checked before the fragment gains an
// atom.
void build_glycol(BuildState& state, const std::vector<PtNode*>& words) {
  if (words.empty()) throw std::runtime_error("ZODEV bug: no group in glycol word");
  state.resolve_word(words.front());
  const std::vector<PtNode*> groups = words.front()->descendants_named("group");
  if (groups.empty()) throw std::runtime_error("ZODEV bug: no group in glycol word");
  Frag* f = state.frag_of_or_throw(groups.back());
  if (f->out_atoms.size() != 2)
    throw std::runtime_error("Glycol class names (e.g. ethylene glycol) expect two outAtoms. Found: " +
                             std::to_string(f->out_atoms.size()));
  if (words.size() < 2 || words[1]->attribute_or("type", "") != "functionalTerm")
    throw std::runtime_error("Glycol functionalTerm word expected");
  const std::vector<PtNode*> classes = words[1]->descendants_named("functionalClass");
  if (classes.size() != 1) throw std::runtime_error("Glycol functional class not found where expected");
  // Only the letters of the class value are kept, so "[Cl]" would become "Cl"; a value without
  // letters falls back to oxygen.
  std::string symbol;
  for (char c : classes.front()->attribute_or("value", "O"))
    if (std::isalpha(static_cast<unsigned char>(c))) symbol += c;
  if (symbol.empty()) symbol = "O";
  // Both positions are found before any atom is added, because the halogen choice compares bond
  // counts that a new atom would change.
  int32_t at[2];
  for (int i = 0; i < 2; ++i) {
    const OutAtom o = f->out_atoms[size_t(i)];
    if (o.valency != 1) throw std::runtime_error("OutAtom has unexpected valency. Expected 1.");
    at[i] = state.out_atom_position(f, o);
  }
  // A halohydrin names the product of hypohalous acid and the alkene: the halogen on
  // the less substituted carbon (propylene chlorohydrin is 1-chloropropan-2-ol).
  const size_t halogen = symbol != "O" && f->graph.incident_bonds(at[1]).size() < f->graph.incident_bonds(at[0]).size();
  // The comparison serves as an index, 0 or 1. With bond counts 1 and 2 it is 0, so the first
  // carbon gets the halogen and the second an oxygen; equal counts also give 0.
  for (size_t i = 0; i < 2; ++i) f->add_terminal_atom(at[i], i == halogen ? symbol : "O");
  // The higher index goes first, since removing entry 0 would shift entry 1 down.
  f->remove_out_atom_at(1);
  f->remove_out_atom_at(0);
}

void build_glycol_ether(BuildState& state, const std::vector<PtNode*>& words) {
  if (words.empty() || words.front()->attribute_or("type", "") != "full")
    throw std::runtime_error("ZODEV bug: Cannot find glycol word!");
  state.resolve_word(words.front());
  std::vector<PtNode*> substituents;
  for (size_t i = 1; i < words.size(); ++i) {
    PtNode* w = words[i];
    if (w->attribute_or("type", "") == "functionalTerm") {
      std::string v = w->attribute_or("value", "");
      std::string lower = v;
      for (char& c : lower) c = char(std::tolower(static_cast<unsigned char>(c)));
      if (lower != "ether") throw std::runtime_error("Unexpected word encountered when applying glycol ether word rule " + v);
      continue;
    }
    state.resolve_word(w);
    substituents.push_back(w);
  }
  if (substituents.empty()) throw std::runtime_error("ZODEV Bug: Unexpected number of substituents for glycol ether");
  const std::vector<PtNode*> groups = words.front()->descendants_named("group");
  if (groups.empty()) throw std::runtime_error("ZODEV bug: no group in glycol ether word");
  Frag* g = state.frag_of_or_throw(groups.back());
  // Substituent word k takes entry k of this list. With two hydroxy oxygens and one word, the
  // second stays a hydroxy group.
  const std::vector<int32_t> h = hydroxy_oxygens(*g);
  const std::string text = groups.back()->value;
  if (h.empty()) throw std::runtime_error("No hydroxy groups found in: " + text + " to form ether");
  if (h.size() < substituents.size())
    throw std::runtime_error("Insufficient hydroxy groups found in: " + text + " to form required number of ethers");
  for (size_t k = 0; k < substituents.size(); ++k) {
    const int32_t o = h[k];
    WordGroups wg = state.word_groups(substituents[k]);
    if (wg.out_atoms.empty() && wg.functional_atoms.empty())
      throw std::runtime_error(
          "Word had neither an outAtom or a functionalAtom! hence neither and ether or ester could be formed : " +
          substituents[k]->attribute_or("value", ""));
    // The ester route is taken only when the word has no out-atom; a word with both kinds forms an
    // ether.
    if (wg.out_atoms.empty()) {
      const auto [f, a] = wg.functional_atoms.front();
      // The acid atom is about to gain a bond, so the charge it holds as an anion has to go.
      f->clear_charge(a);
      // The acid's functional atom replaces the glycol oxygen; bonding the two would give an O-O
      // link. The far ends and bond orders are noted first, because removing the oxygen's bonds
      // would lose them.
      std::vector<std::pair<int32_t, int>> ends;
      for (int32_t b : g->graph.incident_bonds(o)) ends.emplace_back(g->graph.other_atom(b, o), g->graph.bonds[size_t(b)].order);
      for (const auto& [far, order] : ends) state.add_bond(f, a, g, far, order);
      for (int32_t b : g->graph.incident_bonds(o)) g->graph.remove_bond(b);
      g->graph.remove_atom(o);
      // Drops out-atoms placed on the deleted oxygen, which would otherwise refer to an atom that
      // is gone.
      g->remove_out_atoms_of(o);
      wg.take_functional_atom(0);
      continue;
    }
    Frag* sf = wg.out_atoms.front().first;
    // Copied and used for the bond before the entry is taken from the word's list.
    const OutAtom out = wg.out_atom(0);
    state.add_bond(g, o, sf, state.out_atom_position(sf, out), 1);
    wg.take_out_atom(0);
  }
}

}  // namespace quorvane::naming
