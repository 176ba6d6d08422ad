// The structural modifiers of a substituent or root, in two passes: the locanted one
// (subtractive prefixes first, then locanted isotopes, hydro, ring modifications,
// unsaturation and heteroatoms) and the unlocanted one (hydro, triple then double
// bonds, one heteroatom, isotopes, and the final atoms of unplaced out-atoms).
#include <algorithm>
#include <cctype>
#include <stdexcept>

#include "core/elements.h"
#include "naming/n2s/base/tree_edits.h"
#include "naming/n2s/processing/structural_modifiers.h"

namespace quorvane::naming {
namespace {

void remove_child(PtNode* parent, PtNode* child) {
  const int at = parent->index_of_child(child);
  if (at >= 0) parent->detach_child(size_t(at));
}

Frag* fragment_of_sub_or_root(BuildState& state, PtNode* sub_or_root, PtNode*& group) {
  const std::vector<PtNode*> groups = sub_or_root->children_named("group");
  if (groups.size() != 1)
    throw std::runtime_error("Each sub or root should only have one group element. This indicates a bug in ZODEV");
  group = groups.front();
  return state.frag_of_or_throw(group);
}

bool is_digit(char c) { return c >= '0' && c <= '9'; }

int32_t find_for(const Frag* f, const std::string& locant, const std::string& type) {
  const int32_t a = f->atom_position_by_locant(locant);
  if (a < 0) throw std::runtime_error("Unable to find atom with locant: " + locant + " for the " + type + " prefix");
  return a;
}

// Reads the next locant, skipping non-digits before it.
std::string next_locant(const std::string& text, size_t& cursor) {
  while (cursor < text.size() && !is_digit(text[cursor])) ++cursor;
  return read_digit_run(text, cursor);
}

void raise_set_hydrogens(Frag* f, int32_t a) {
  AtomRecord& r = f->atom_rec(a);
  if (r.explicit_h >= 0) ++r.explicit_h;
}

void apply_seco(Frag* f, PtNode* m) {
  const std::string text = m->value;
  size_t cursor = 0;
  const std::string la = read_digit_run(text, cursor);
  const std::string lb = next_locant(text, cursor);
  const int32_t a = find_for(f, la, "seco"), b = find_for(f, lb, "seco");
  const int32_t bond = f->bond_id_between(a, b);
  if (bond < 0) throw std::runtime_error("ZODEV port: seco- names positions " + la + " and " + lb + ", which are not bonded");
  f->graph.remove_bond(bond);
  raise_set_hydrogens(f, a);
  raise_set_hydrogens(f, b);
  f->cap_carbon_hydrogens(a);
  f->cap_carbon_hydrogens(b);
  f->graph.clear_atom_stereo(a);
  f->graph.clear_atom_stereo(b);
}

void apply_abeo(Frag* f, PtNode* m) {
  const std::string text = m->value;
  size_t cursor = 0;
  const std::string la = read_digit_run(text, cursor);
  const std::string lb = next_locant(text, cursor);
  const std::string lc = next_locant(text, cursor);
  const int32_t a = find_for(f, la, "abeo"), b = find_for(f, lb, "abeo"), c = find_for(f, lc, "abeo");
  const int32_t ab = f->bond_id_between(a, b);
  if (ab < 0)
    throw std::runtime_error("ZODEV port: abeo- moves the bond at " + la + " from " + lb + ", but those are not bonded");
  if (f->bond_id_between(a, c) >= 0)
    throw std::runtime_error("ZODEV port: abeo- would move the bond at " + la + " onto " + lc +
                             ", which it is already bonded to");
  f->graph.remove_bond(ab);
  f->graph.add_bond(a, c, 1, BT_SINGLE, BS_NONE, false);
  raise_set_hydrogens(f, b);
  f->cap_carbon_hydrogens(b);
  AtomRecord& rc = f->atom_rec(c);
  if (rc.explicit_h > 0) --rc.explicit_h;
  for (int32_t x : {a, b, c}) f->graph.clear_atom_stereo(x);
}

void apply_nor(BuildState& state, PtNode* group, Frag* f, PtNode* m) {
  if (group->attribute_or("type", "") != "ring")
    throw std::runtime_error("ZODEV port: nor- is only read on a ring-skeleton parent");
  const std::string text = m->value;
  std::vector<std::string> locants;
  size_t cursor = 0;
  while (cursor < text.size()) {
    if (is_digit(text[cursor]))
      locants.push_back(read_digit_run(text, cursor));
    else if (text[cursor] == ',')
      ++cursor;
    else
      break;
  }
  std::string letters;
  for (size_t i = cursor; i < text.size(); ++i)
    if (std::isalpha(static_cast<unsigned char>(text[i]))) letters += char(std::tolower(static_cast<unsigned char>(text[i])));
  static const char* const kPrefix[] = {"", "", "di", "tri", "tetra", "penta"};
  if (locants.empty() || locants.size() > 5 || letters != std::string(kPrefix[locants.size()]) + "nor")
    throw std::runtime_error("ZODEV port: nor- locant count does not match its multiplier: " + text);
  std::vector<int32_t> atoms;
  for (const std::string& l : locants) atoms.push_back(find_for(f, l, "nor"));
  for (int32_t x : atoms)
    if (f->ring_atom(x))
      throw std::runtime_error("ZODEV port: nor- names a ring atom (" + text + "); ring contraction is not read");
  for (int32_t x : atoms) {
    if (f->element(x) != 6) throw std::runtime_error("ZODEV port: nor- names a non-carbon atom");
    const std::vector<int32_t> nb = f->graph.neighbors(x);
    if (nb.size() >= 2) {
      if (nb.size() > 2) throw std::runtime_error("ZODEV port: nor- names a branching atom (" + text + ")");
      const int32_t p = nb[0], q = nb[1];
      if (f->bond_id_between(p, q) >= 0) throw std::runtime_error("ZODEV port: nor- would close a three-ring");
      for (int32_t b : f->graph.incident_bonds(x))
        if (f->graph.bonds[size_t(b)].order != 1) throw std::runtime_error("ZODEV port: nor- names an unsaturated atom");
      for (int32_t b : f->graph.incident_bonds(x)) f->graph.remove_bond(b);
      f->graph.remove_atom(x);
      f->remove_out_atoms_of(x);
      f->graph.add_bond(p, q, 1, BT_SINGLE, BS_NONE, false);
      f->graph.clear_atom_stereo(p);
      f->graph.clear_atom_stereo(q);
    } else {
      state.remove_terminal_atom(f, x);
      if (!nb.empty()) f->cap_carbon_hydrogens(nb.front());
    }
  }
}

void apply_locanted_unsaturation(Frag* f, int v, const std::string& l) {
  const uint8_t kind = v == 2 ? BT_DOUBLE : BT_TRIPLE;
  for (const std::string& piece : split_string(l, ',')) {
    if (piece.empty()) continue;
    const size_t open = piece.find('(');
    if (open != std::string::npos) {
      const size_t close = piece.find(')', open + 1);
      if (close == std::string::npos) throw std::runtime_error("Unterminated compound locant in unsaturation: " + l);
      const int32_t a = f->atom_position_by_locant_or_throw(piece.substr(0, open));
      const int32_t b = f->atom_position_by_locant_or_throw(piece.substr(open + 1, close - open - 1));
      BondRecord* bond = f->bond_between(a, b);
      if (!bond) throw std::runtime_error("Compound locant unsaturation " + piece + " does not connect bonded atoms");
      const int o = bond->order;
      bond->order = uint8_t(v);
      bond->bond_type = kind;
      for (int32_t x : {a, b}) {
        AtomRecord& r = f->atom_rec(x);
        if (r.explicit_h > 0) r.explicit_h = int8_t(std::max(0, r.explicit_h - (v - o)));
      }
      f->drop_trigonal_chirality(a);
      f->drop_trigonal_chirality(b);
    } else {
      f->unsaturate_from_atom(f->atom_position_by_locant_or_throw(piece), v);
    }
  }
}

int mancude_atom_count(const Frag& f) {
  int n = 0;
  for (int32_t x : f.live_atom_list()) n += f.spare(x) ? 1 : 0;
  return n;
}

// Replacement in a mancude ring ("1-azanaphthalene", "9-azaanthracene") keeps the
// hydrocarbon's numbering and takes carbons only. An N, P, As or Sb in place of a
// CH keeps its double bond; any other atom, or one at a ring fusion, leaves its
// ring one double bond short. The atoms still to be paired must then be even in
// number: "9-thiaanthracene", "1-oxanaphthalene", "4-azaindene" leave a hydrogen the
// name must place ("10H-9-thiaanthracene"), and any choice of it would be a guess.
bool keeps_double_bond(const Frag& f, int32_t a) {
  const int z = f.element(a);
  int ring_neighbours = 0;
  for (int32_t y : f.live_neighbours(a)) ring_neighbours += f.ring_atom(y) ? 1 : 0;
  return (z == 7 || z == 15 || z == 33 || z == 51) && f.charge(a) == 0 && ring_neighbours == 2;
}

void refuse_unsound_mancude_replacement(const Frag& f, const std::vector<int32_t>& replaced, bool all_carbon) {
  int pairable = mancude_atom_count(f);
  for (int32_t a : replaced) pairable -= keeps_double_bond(f, a) ? 0 : 1;
  if (all_carbon && pairable % 2 == 0) return;
  throw_deferred_feature("replacement in a mancude ring of an atom other than carbon, or leaving its hydrogen unstated");
}

// A charged replacement prefix written with its parent ion's hydrogens (phosphanida
// from PH2-, silanuida from SiH5-, iodonia from H2I+) states the atom's bonding
// number: a name that gives the atom more bonds is refused rather than read with
// another one (1,1,1-trimethyl-1-phosphanuidacyclopentane).
void pin_charged_replacement_valency(Frag* f, int32_t a, const std::string& value) {
  const FragmentSmiles read = read_fragment_smiles(value);
  const AtomRecord& ion = read.graph.atoms[size_t(read.first_atom)];
  const int adjust = heteroatom_valency_adjustment(ion);
  const int d = default_valency(ion.elem);
  // The recorded bonding number is the neutral parent's; the atom's proton
  // adjustment is added to it where it is read.
  if (ion.charge == 0 || adjust == 0 || d < 0 || f->explicit_valencies.count(a)) return;
  f->explicit_valencies[a] = d;
}

// A neutral ring atom of groups 15 and 16 whose ring bonds fill its valence, the
// bridgehead nitrogen of indolizine or the sulfur of a thiazole: it has no double
// bond to give up for a hydrogen ("4H-indolizine", "1H-imidazo[4,5-d]thiazole").
bool ring_bonds_fill_valence(const Frag& f, int32_t a) {
  static constexpr int kElements[] = {7, 15, 33, 51, 8, 16, 34, 52};
  const int z = f.element(a);
  if (std::find(std::begin(kElements), std::end(kElements), z) == std::end(kElements) || f.charge(a) != 0 ||
      f.explicit_valency(a) >= 0)
    return false;
  int ring_bonds = 0;
  for (const int32_t b : f.graph.incident_bonds(a))
    if (f.ring_atom(f.graph.other_atom(b, a))) ring_bonds += f.graph.bonds[size_t(b)].order;
  return ring_bonds >= expected_aromatic_valency(z);
}

bool is_hydro_family(const std::string& name) {
  return name == "hydro" || name == "indicatedHydrogen" || name == "addedHydrogen";
}

}  // namespace

std::string read_digit_run(const std::string& text, size_t& cursor) {
  const size_t start = cursor;
  while (cursor < text.size() && is_digit(text[cursor])) ++cursor;
  return text.substr(start, cursor - start);
}

void Frag::cap_carbon_hydrogens(int32_t atom) {
  if (!graph.is_atom_live(atom)) return;
  AtomRecord& r = atom_rec(atom);
  if (r.elem != 6 || r.charge != 0 || r.aromatic || r.explicit_h < 0) return;
  const int cap = std::max(0, 4 - incoming_valency(atom));
  if (r.explicit_h > cap) r.explicit_h = int8_t(cap);
}

void apply_locanted_modifiers(BuildState& state, PtNode* sub_or_root) {
  PtNode* group = nullptr;
  Frag* f = fragment_of_sub_or_root(state, sub_or_root, group);
  std::vector<PtNode*> rings, unsaturators, heteroatoms, subtractive, hydro, isotopes;
  for (const auto& c : sub_or_root->children) {
    const std::string& n = c->name;
    if (n == "ringModification") rings.push_back(c.get());
    else if (n == "unsaturator") unsaturators.push_back(c.get());
    else if (n == "heteroatom") heteroatoms.push_back(c.get());
    else if (n == "subtractivePrefix") subtractive.push_back(c.get());
    else if (is_hydro_family(n)) hydro.push_back(c.get());
    else if (n == "isotopeSpecification") isotopes.push_back(c.get());
  }
  if (!subtractive.empty()) state.apply_subtractive_prefixes(sub_or_root, group, f, subtractive);
  for (PtNode* iso : isotopes) apply_isotope_specification(state, *f, iso, true);
  // perhydro saturates the whole system: a hydrogen named beside it says nothing
  // ("perhydro-1H-indene") or contradicts it.
  if (hydro.size() > 1 && std::any_of(hydro.begin(), hydro.end(), [](const PtNode* h) { return h->value == "perhydro"; }))
    throw std::runtime_error("Unexpected indication of hydrogen when perhydro makes such indication redundant");
  const size_t pairable = pairable_ring_atoms(*f).size();
  int indicated = 0;
  bool redundant_written = false;
  for (auto it = hydro.rbegin(); it != hydro.rend(); ++it) {
    const std::string* locant = (*it)->attribute("locant");
    if (!locant) continue;
    const int32_t a = f->atom_position_by_locant_or_throw(*locant);
    if (!f->spare(a) || ring_bonds_fill_valence(*f, a))
      throw std::runtime_error("hydrogen addition at locant: " + *locant +
                               " was requested, but this atom is not unsaturated");
    f->set_spare(a, false);
    f->hydrogen_named = true;
    if ((*it)->name == "hydro") f->hydro_prefixes_named = true;
    if ((*it)->name == "addedHydrogen") f->added_hydrogen_named = true;
    if ((*it)->name == "indicatedHydrogen") {
      f->indicated_hydrogen_named = true;
      // the parent's own NH ("21H-porphyrin", "1H-indole") is no hydrogen more, nor
      // is one on an atom that takes no double bond anyway (2H-1,3-benzodioxole)
      const auto& own = f->aromatic_hydrogen_atoms;
      if (between_saturated_chalcogens(*f, a))
        redundant_written = true;
      else if (std::find(own.begin(), own.end(), a) == own.end())
        ++indicated;
    }
    remove_child(sub_or_root, *it);
  }
  // Named hydrogens that leave the mancude atoms odd need one more the name never gives.
  if ((indicated >= 1 || redundant_written) && (pairable - size_t(indicated)) % 2 == 1)
    f->indicated_hydrogen_unneeded = true;
  for (auto it = rings.rbegin(); it != rings.rend(); ++it) {
    const std::string type = (*it)->attribute_or("type", "");
    if (type == "seco") apply_seco(f, *it);
    else if (type == "abeo") apply_abeo(f, *it);
    else if (type == "nor") apply_nor(state, group, f, *it);
    remove_child(sub_or_root, *it);
  }
  for (auto it = unsaturators.rbegin(); it != unsaturators.rend(); ++it) {
    const int order = text_to_int((*it)->attribute_or("value", ""));
    if (order <= 1) {
      remove_child(sub_or_root, *it);
      continue;
    }
    const std::string* locant = (*it)->attribute("locant");
    if (!locant) continue;
    apply_locanted_unsaturation(f, order, *locant);
    remove_child(sub_or_root, *it);
  }
  std::vector<int32_t> mancude_replaced;
  bool all_carbon = true;
  for (auto it = heteroatoms.rbegin(); it != heteroatoms.rend(); ++it) {
    const std::string* locant = (*it)->attribute("locant");
    if (!locant) continue;
    const int32_t a = f->atom_position_by_locant_or_throw(*locant);
    if (f->spare(a)) {
      mancude_replaced.push_back(a);
      all_carbon = all_carbon && f->element(a) == 6;
    }
    f->replace_atom_by_heteroatom(a, (*it)->attribute_or("value", ""));
    if (const std::string* lambda = (*it)->attribute("lambda"))
      f->explicit_valencies[a] = lambda_bonding_number(*lambda, f->element(a));
    else
      pin_charged_replacement_valency(f, a, (*it)->attribute_or("value", ""));
    std::string label = element_symbol(f->element(a));
    while (f->atom_position_by_locant(label) >= 0) label += '\'';
    f->add_locant(a, label);
    remove_child(sub_or_root, *it);
  }
  if (!mancude_replaced.empty()) refuse_unsound_mancude_replacement(*f, mancude_replaced, all_carbon);
}

void apply_unlocanted_modifiers(BuildState& state, PtNode* sub_or_root) {
  PtNode* group = nullptr;
  Frag* f = fragment_of_sub_or_root(state, sub_or_root, group);
  std::vector<int> orders;
  std::vector<std::string> heteroatoms;
  std::vector<std::unique_ptr<PtNode>> hydro_owned;
  std::vector<PtNode*> hydro, isotopes;
  std::vector<PtNode*> children;
  for (const auto& c : sub_or_root->children) children.push_back(c.get());
  for (PtNode* c : children) {
    const std::string& n = c->name;
    if (n == "unsaturator") {
      const int order = text_to_int(c->attribute_or("value", ""));
      if (order > 1) orders.push_back(order);
      remove_child(sub_or_root, c);
    } else if (n == "lambdaConvention") {
      remove_child(sub_or_root, c);
    } else if (n == "heteroatom") {
      heteroatoms.push_back(c->attribute_or("value", ""));
      remove_child(sub_or_root, c);
    } else if (is_hydro_family(n)) {
      hydro_owned.push_back(sub_or_root->detach_child(size_t(sub_or_root->index_of_child(c))));
      hydro.push_back(hydro_owned.back().get());
    } else if (n == "isotopeSpecification") {
      isotopes.push_back(c);
    }
  }
  if (!hydro.empty()) apply_hydro_prefixes(state, f, hydro);
  int triples = 0, doubles = 0;
  for (int o : orders) {
    if (o == 3) ++triples;
    else if (o == 2) ++doubles;
    else throw std::runtime_error("Unexpected unsaturation bond order: " + std::to_string(o));
  }
  // "cyclohexenylamine": the ring group's unlocanted ene could be the 1-, 2- or
  // 3-ene beside its free valence (the first an enamine), which the name leaves open.
  if (triples + doubles == 1 && sub_or_root->name == "substituent" && group &&
      group->attribute_or("subType", "") == "alkaneStem" && f->ring_atom(f->first_atom_id()))
    for (const PtNode* s : sub_or_root->children_named("suffix"))
      if (s->attribute_or("value", "") == "yl")
        throw_deferred_feature("an unlocanted ene or yne on a ring group (its place beside the free valence is open)");
  if (triples > 0) apply_unlocanted_unsaturation(state, f, 3, triples);
  if (doubles > 0) apply_unlocanted_unsaturation(state, f, 2, doubles);
  if (!heteroatoms.empty()) {
    if (!orders.empty() || heteroatoms.size() > 1) throw_deferred_feature("unlocanted heteroatom replacement nomenclature");
    if (f->graph.live_bond_count != f->graph.live_atom_count)
      throw_deferred_feature("unlocanted heteroatom replacement on fused or multi-ring systems");
    const int32_t one = f->atom_position_by_locant("1");
    if (one < 0) throw_deferred_feature("unlocanted heteroatom replacement (no front locant)");
    // A cycloalkane stem ("oxacyclopentane") is a ring group with the stem's subtype.
    const std::string st = group->attribute_or("subType", "");
    const bool cyclic_stem = st == "alkaneStem" && group->attribute_or("type", "") == "ring";
    if (st != "hantzschWidman" && st != "ring" && st != "unsaturator" && !cyclic_stem)
      throw_deferred_feature("unlocanted heteroatom replacement (unsupported ring)");
    if (heteroatoms.front().empty()) throw_deferred_feature("unlocanted heteroatom replacement (missing element)");
    try {
      f->replace_atom_by_heteroatom(one, heteroatoms.front());
    } catch (const std::exception&) {
      throw_deferred_feature("unlocanted heteroatom replacement (unsupported element)");
    }
    pin_charged_replacement_valency(f, one, heteroatoms.front());
  }
  // A label counts the hydrogens of the finished parent: "tetrahydrofuran-d8" has
  // eight once its hydro prefixes are in place, "ethene-d4" four once its double
  // bond is.
  for (PtNode* iso : isotopes) apply_isotope_specification(state, *f, iso, false);
  for (size_t i = 0; i < f->out_atoms.size(); ++i) {
    if (f->out_atoms[i].set_explicitly) continue;
    const OutAtom copy = f->out_atoms[i];
    const int32_t a = state.position_out_atom(f, copy);
    f->out_atoms[i].atom = a;
    f->out_atoms[i].set_explicitly = true;
  }
}

}  // namespace quorvane::naming
