// Monovalent functional groups (each out-atom of a radical word filled by a group
// named in a later word) and oxides (N-, S- and P-oxides, oxides of lone elements,
// or an epoxide across a C=C double bond).
#include <algorithm>
#include <stdexcept>

#include "chem/stereo_perception.h"
#include "core/valence_limits.h"
#include "naming/n2s/base/tree_edits.h"
#include "naming/n2s/assembly/structure_building.h"

namespace quorvane::naming {
namespace {

[[noreturn]] void insufficient_valency() {
  throw std::runtime_error(
      "Oxide appeared to refer to an atom that has insufficent valency to accept the addition of oxygen");
}

void remove_from_tree(PtNode* n) { n->parent->detach_child(size_t(n->parent->index_of_child(n))); }

bool in_suffix(const Frag* j, int32_t a) {
  return std::find(j->suffix_atoms.begin(), j->suffix_atoms.end(), a) != j->suffix_atoms.end();
}

// An unlocanted epoxide goes across the C=C double bond (else the aromatic C-C pair)
// of its parent: where those bonds are not all alike ("limonene oxide", "indene
// oxide", "naphthalene oxide") the name does not say which one, and is refused;
// styrene oxide and benzene oxide have one kind.
void refuse_unlike_epoxide_sites(const Frag& j, int remaining) {
  const std::vector<uint64_t> cls = atom_symmetry_classes(j.graph);
  auto kind = [&](int32_t a1, int32_t a2) {
    const uint64_t x = cls[size_t(a1)], y = cls[size_t(a2)];
    return std::pair<uint64_t, uint64_t>{std::min(x, y), std::max(x, y)};
  };
  for (bool aromatic : {false, true}) {
    std::vector<std::pair<uint64_t, uint64_t>> kinds;
    for (int32_t b : j.graph.bond_slots()) {
      const BondRecord& br = j.graph.bonds[size_t(b)];
      if (j.element(br.atom1) != 6 || j.element(br.atom2) != 6) continue;
      const bool site = aromatic ? j.spare(br.atom1) && j.spare(br.atom2) : br.order == 2;
      if (site) kinds.push_back(kind(br.atom1, br.atom2));
    }
    if (kinds.empty()) continue;
    // "limonene dioxide" takes both of its double bonds: no choice is left open.
    if (!aromatic && int(kinds.size()) <= remaining) return;
    if (std::any_of(kinds.begin(), kinds.end(), [&](const auto& k) { return k != kinds.front(); }))
      throw_deferred_feature("an unlocanted oxide of a parent with unlike double bonds (which one is unsaid)");
    return;
  }
}

// across_double_bond: an "epoxide" or "episulfide", never an N-, P- or S-oxide;
// remaining counts this oxide and those of the word still to place, of which only
// the first may go across an aromatic pair ("styrene diepoxide" is refused).
void place_unlocanted_oxide(BuildState& state, Frag* j, Frag* s, int32_t u, bool across_double_bond, int remaining,
                            bool first) {
  const std::vector<int32_t> live = j->live_atom_list();
  for (bool suffix_only : {true, false})
    for (int32_t a : live)
      if (!across_double_bond && (!suffix_only || in_suffix(j, a)) && j->element(a) != 6 && j->element(a) != 8) {
        add_oxide_to_atom(state, j, a, s, u);
        return;
      }
  refuse_unlike_epoxide_sites(*j, remaining);
  for (int32_t b : j->graph.bond_slots()) {
    BondRecord& br = j->graph.bonds[size_t(b)];
    if (br.order != 2 || j->element(br.atom1) != 6 || j->element(br.atom2) != 6) continue;
    br.order = 1;
    if (br.bond_type <= BT_TRIPLE) br.bond_type = BT_SINGLE;
    const int32_t a1 = br.atom1, a2 = br.atom2;
    state.add_bond(j, a1, s, u, 1);
    state.add_bond(j, a2, s, u, 1);
    return;
  }
  for (int32_t b : j->graph.bond_slots()) {
    if (!first) break;
    const BondRecord& br = j->graph.bonds[size_t(b)];
    const int32_t a1 = br.atom1, a2 = br.atom2;
    if (!j->spare(a1) || !j->spare(a2) || j->element(a1) != 6 || j->element(a2) != 6) continue;
    j->set_spare(a1, false);
    j->set_spare(a2, false);
    state.add_bond(j, a1, s, u, 1);
    state.add_bond(j, a2, s, u, 1);
    return;
  }
  for (bool suffix_only : {true, false})
    for (int32_t a : live)
      if (!across_double_bond && (!suffix_only || in_suffix(j, a)) && j->element(a) != 6) {
        add_oxide_to_atom(state, j, a, s, u);
        return;
      }
  throw std::runtime_error("Unable to find suitable atom or a double bond to add oxide to");
}

}  // namespace

void add_oxide_to_atom(BuildState& state, Frag* j, int32_t p, Frag* s, int32_t u) {
  int queued = 0;
  for (const InterFragmentBond& b : state.pending_bonds) {
    if (b.frag_a == j && b.atom_a == p) queued += b.order;
    if (b.frag_b == j && b.atom_b == p) queued += b.order;
  }
  const int used = j->incoming_valency(p) + j->placed_out_valency(p) + queued;
  int limit = j->explicit_valency(p);
  // An oxide adds a bond pair to the lone pair of a lambda parent (1lambda4-thiane 1-oxide);
  // a lambda6 sulfur or lambda5 phosphorus has none left (1lambda6-thiolane 1,1-dioxide
  // would leave SH4(=O)2).
  if (limit >= 0 && j->charge(p) == 0) {
    const std::vector<int> states = neutral_valencies(j->element(p));
    if (!states.empty() && std::find(states.begin(), states.end(), limit + 2) == states.end())
      throw std::runtime_error("an oxide on an atom whose stated bonding number leaves it no lone pair");
  }
  if (limit < 0) {
    limit = valence_for_charge(j->element(p), j->charge(p));
    if (limit <= 0) limit = max_valency(j->element(p)) > 0 ? max_valency(j->element(p)) : -1;
  }
  AtomRecord& rp = j->atom_rec(p);
  if (limit < 0 || used + 2 <= limit) {
    j->add_proton(p, 2);
    if (rp.explicit_h >= 0) rp.explicit_h = int8_t(rp.explicit_h + 2);
    state.add_bond(j, p, s, u, 2);
    return;
  }
  if (rp.charge != 0 || s->charge(u) != 0) insufficient_valency();
  rp.charge = 1;
  j->add_proton(p, 1);
  if (rp.explicit_h >= 0) ++rp.explicit_h;
  s->atom_rec(u).charge = int8_t(s->charge(u) - 1);
  s->add_proton(u, -1);
  const int e = j->expected_valency(p);
  if (e >= 0 && used + 1 > e) insufficient_valency();
  state.add_bond(j, p, s, u, 1);
}

void build_monovalent_functional_group(BuildState& state, const std::vector<PtNode*>& words) {
  if (words.empty()) throw std::runtime_error("monovalentFunctionalGroup word rule has no words");
  state.resolve_word(words.front());
  WordGroups wg = state.word_groups(words.front());
  // An ylidene or ylidyne radical takes as many groups as its valency, each by a
  // single bond: benzylidene chloride is PhCHCl2, vinylidene fluoride CH2=CF2.
  size_t k = 0;
  for (int i = 0; i < wg.out_atom_count(); ++i) k += size_t(std::max(1, int(wg.out_atom(i).valency)));
  std::vector<Frag*> list;
  for (size_t i = 1; i < words.size(); ++i) read_functional_group_word(state, words[i], list);
  // "benzyl hydroxide" is the older name of benzyl alcohol: the hydroxide keeps its
  // hydrogen. On an ylidene or a multivalent radical ("methylene hydroxide") it
  // would make a gem-diol that no one names so: refused.
  for (Frag* h : list) {
    const int32_t o = h->default_atom();
    if (o < 0 || h->element(o) != 8 || h->atom_rec(o).explicit_h <= 0 || h->atom_count() != 1) continue;
    if (k != 1) throw_deferred_feature("a hydroxide on a multivalent radical (a gem-diol or a diol)");
    h->atom_rec(o).explicit_h = -1;
  }
  if (list.size() < k) {
    if (list.size() != 1) throw std::runtime_error("Incorrect number of functional groups found to balance outAtoms");
    while (list.size() < k) list.push_back(state.add_plain_fragment_copy(list.front()));
  } else if (list.size() > k) {
    throw std::runtime_error("There are more function groups to attach than there are positions to attach them to!");
  }
  for (size_t i = 0; i < k;) {
    Frag* s = wg.out_atoms.front().first;
    const int32_t a = state.out_atom_position(s, wg.out_atom(0));
    const int valency = std::max(1, int(wg.out_atom(0).valency));
    wg.take_out_atom(0);
    for (int v = 0; v < valency; ++v, ++i) {
      Frag* h = list[i];
      state.add_bond(h, h->default_atom(), s, a, 1);
      state.merge_fragment_into(h, s, nullptr);
    }
  }
}

void build_oxide(BuildState& state, const std::vector<PtNode*>& words) {
  if (words.empty()) throw std::runtime_error("Oxide functional term not found where expected!");
  state.resolve_word(words.front());
  if (words.size() < 2 || words[1]->attribute_or("type", "") != "functionalTerm")
    throw std::runtime_error("Oxide functional term not found where expected!");
  PtNode* group = nullptr;
  if (words.front()->name == "wordRule") {
    std::vector<PtNode*> full;
    for (PtNode* w : words.front()->descendants_named("word"))
      if (w->attribute_or("type", "") == "full") full.push_back(w);
    if (full.empty()) throw std::runtime_error("ZODEV is entirely unsure where the oxide goes so has decided not to guess");
    group = bracket_group(full.back());
  } else {
    group = bracket_group(words.front());
  }
  if (!group) throw std::runtime_error("oxide: no group found in the first word");
  const bool elementary = group->attribute_or("type", "") == "elementaryAtom";
  Frag* j = state.frag_of_or_throw(group);
  PtNode* term = words[1];
  int count = 1;
  const std::vector<PtNode*> multipliers = term->descendants_named("multiplier");
  if (multipliers.size() > 1) throw std::runtime_error("Expected 0 or 1 multiplier found: " + std::to_string(multipliers.size()));
  std::vector<int> states;
  int most = 0;
  const bool stated =
      parse_common_oxidation_states(group->attribute_or("commonOxidationStatesAndMax", ""), states, most);
  if (multipliers.size() == 1) {
    count = text_to_int(multipliers.front()->attribute_or("value", ""));
    remove_from_tree(multipliers.front());
    // More oxides than the element's highest oxidation state holds name two atoms
    // of it (rhenium heptoxide, Re2O7; boron trioxide): one atom is not read.
    if (elementary && stated && 2 * count > most)
      throw std::runtime_error("more oxides than one atom of the element takes; refusing to guess its formula");
  } else if (elementary) {
    const int32_t x = j->first_atom_id();
    if (x >= 0 && j->charge(x) > 0 && j->charge(x) % 2 == 0) {
      count = j->charge(x) / 2;
    } else if (auto it = j->oxidation_numbers.find(x); x >= 0 && it != j->oxidation_numbers.end()) {
      const int d = it->second - j->incoming_valency(x);
      // An odd oxidation number needs two atoms of the element (As2O3, Cu2O): one
      // atom with one oxide would be left charged.
      if (d > 0 && d % 2 == 1)
        throw std::runtime_error("an oxide or chalcogenide of one atom in an odd oxidation state is not neutral; refusing to guess its formula");
      count = d >= 2 ? d / 2 : 1;
    } else if (x >= 0 && j->charge(x) == 0) {
      // "bismuth oxide", "arsenic sulfide": one chalcogen on one atom is a state
      // the element does not commonly take (BiO), where the name means Bi2O3.
      if (!stated) states = neutral_valencies(j->element(x));
      // Carbon(II) is carbon monoxide's triple bond, never the [C]=O this would make.
      if (j->element(x) == 6 || (!states.empty() && std::find(states.begin(), states.end(), 2) == states.end()))
        throw std::runtime_error("an oxide or chalcogenide with no count of an element not commonly divalent; refusing to guess its formula");
    }
  }
  const std::vector<PtNode*> fgs = term->descendants_named("functionalGroup");
  if (fgs.size() != 1) throw std::runtime_error("Expected 1 group element found: " + std::to_string(fgs.size()));
  const bool across_double_bond = fgs.front()->attribute_or("acrossDoubleBond", "") == "yes";
  if (across_double_bond && (elementary || !term->descendants_named("locant").empty()))
    throw std::runtime_error("an epoxide word names an oxygen across a double bond of the parent");
  std::vector<Frag*> oxides;
  for (int i = 0; i < count; ++i)
    oxides.push_back(state.build_smiles_fragment(fgs.front()->attribute_or("value", ""), nullptr,
                                                 fgs.front()->attribute_or("labels", "none")));
  const std::vector<PtNode*> locant_elements = term->descendants_named("locant");
  if (locant_elements.size() > 1)
    throw std::runtime_error("Expected 0 or 1 locant elements found: " + std::to_string(locant_elements.size()));
  std::vector<std::string> locants;
  if (locant_elements.size() == 1) {
    std::string text = locant_elements.front()->value;
    if (!text.empty() && text.back() == '-') text.pop_back();
    locants = split_string(text, ',');
    remove_from_tree(locant_elements.front());
    if (int(locants.size()) != count)
      throw std::runtime_error("Mismatch between number of locants and number of oxides specified");
  }
  for (size_t r = 0; r < oxides.size(); ++r) {
    Frag* s = oxides[r];
    const int32_t u = s->first_atom_id();
    if (!locants.empty()) {
      const int32_t w = j->atom_position_by_locant_or_throw(locants[r]);
      if (j->element(w) == 6 && !elementary)
        throw std::runtime_error("Locant " + locants[r] + " indicated oxide applied to carbon, but this would lead to hypervalency!");
      add_oxide_to_atom(state, j, w, s, u);
    } else if (elementary) {
      const int32_t w = j->first_atom_id();
      add_oxide_to_atom(state, j, w, s, u);
      if (j->charge(w) >= 2) j->atom_rec(w).charge = int8_t(j->charge(w) - 2);
    } else {
      place_unlocanted_oxide(state, j, s, u, across_double_bond, int(oxides.size() - r), r == 0);
    }
  }
  for (Frag* s : oxides) state.merge_fragment_into(s, j, nullptr);
}

}  // namespace quorvane::naming
