// Subtractive prefixes: deoxy- removes terminal atoms, anhydro- closes a ring through
// a terminal atom, dehydro- removes hydrogens (a ketose carbonyl in sugars, else a
// double or triple bond), and heteroatom removal turns a heteroatom into carbon.
#include <algorithm>
#include <iterator>
#include <stdexcept>

#include "core/elements.h"
#include "naming/n2s/base/tree_edits.h"
#include "naming/n2s/processing/structural_modifiers.h"

namespace quorvane::naming {
namespace {

bool is_chalcogen(int z) { return z == 8 || z == 16 || z == 34 || z == 52; }

// A terminal chalcogen that was a functional atom passes that role to its neighbour.
void hand_over_functional_atom(Frag* f, int32_t t) {
  // Callers need no test of their own: the call changes nothing when the atom is of another
  // element or is not listed in functional_atoms.
  if (!is_chalcogen(f->element(t))) return;
  if (std::find(f->functional_atoms.begin(), f->functional_atoms.end(), t) == f->functional_atoms.end()) return;
  std::erase(f->functional_atoms, t);
  const std::vector<int32_t> n = f->graph.neighbors(t);
  if (!n.empty()) f->add_unique_index(n.front());
}

// Equal elements add up, so two unlocanted deoxy prefixes for oxygen become the single entry (8,
// 2). The later checks for too few or too many atoms then see the total asked for, not one prefix
// at a time.
void add_tally(std::vector<std::pair<int, int>>& tally, int z) {
  for (auto& [e, c] : tally)
    if (e == z) {
      ++c;
      return;
    }
  tally.emplace_back(z, 1);
}

void make_carbon(Frag* f, int32_t x) {
  f->atom_rec(x).elem = 6;
  // The heteroatom's hydrogen count does not fit a carbon, so it is dropped for -1, the value
  // change_charge_on also leaves unadjusted.
  f->atom_rec(x).explicit_h = -1;
  f->remove_element_locants(x);
}

void clear_stereo_mark(Frag* f, int32_t x) {
  f->atom_rec(x).chirality = 0;
  f->graph.set_reference_order(x, {});
}

// The atom a dehydro locant names. Amino acids whose ring carries the numbers call
// their chain carbons alpha, beta, ...; a chain locant 2, 3, ... there names the chain
// carbon (2,3-didehydrophenylalanine is the alpha,beta-unsaturated acid), as a ring
// atom could not lose its hydrogen to a new multiple bond.
int32_t dehydro_atom(const Frag* f, const PtNode* group, const std::string& locant) {
  static constexpr const char* kChain[] = {"alpha", "beta", "gamma", "delta", "epsilon"};
  const int32_t x = f->atom_position_by_locant(locant);
  // The test on x < 0 comes first because spare() needs a real atom. Single digits '2' to '6' map
  // onto the five chain names, so "3" gives index 1, "beta"; longer locants such as "10" skip
  // this, and so does a digit whose ring atom is found and not spare.
  if (group && group->attribute_or("type", "") == "aminoAcid" && (x < 0 || f->spare(x)) && locant.size() == 1 &&
      locant[0] >= '2' && locant[0] < char('2' + std::size(kChain))) {
    const int32_t c = f->atom_position_by_locant(kChain[locant[0] - '2']);
    // Without a chain atom of that name the plain lookup below decides, and it throws if the
    // locant is unknown.
    if (c >= 0) return c;
  }
  return f->atom_position_by_locant_or_throw(locant);
}

}  // namespace

std::string element_symbol_string(int z) { return element_symbol(z); }

void BuildState::apply_deoxy_at_locant(Frag* f, int z, const std::string& locant) {
  const int32_t x = f->atom_position_by_locant_or_throw(locant);
  // The locant names the atom that carries the group, so the search covers that atom's neighbours.
  // If several match, the first goes, without a warning.
  const std::vector<int32_t> t = f->terminal_atoms_of_element(f->graph.neighbors(x), z);
  if (t.empty())
    throw std::runtime_error("Unable to find terminal atom of type: " + element_symbol_string(z) + " at locant " +
                             locant + " for subtractive nomenclature");
  // This must precede the removal, since the neighbour that takes over the role is found through
  // the bond that the removal cuts.
  hand_over_functional_atom(f, t.front());
  remove_terminal_atom(f, t.front());
}

void BuildState::apply_deoxy_unlocanted(Frag* f, int z, int count) {
  const std::vector<int32_t> t = f->terminal_atoms_of_element(f->live_atom_list(), z);
  if (int(t.size()) < count)
    throw std::runtime_error("Unable to find terminal atom of type: " + element_symbol_string(z) +
                             " for subtractive nomenclature");
  // Too few atoms throw before anything is changed; a surplus is a guess and leaves a warning.
  // With a count of 1 and three terminal oxygens, the first in the list goes.
  if (int(t.size()) > count) warnings.push_back("Group to remove with subtractive prefix");
  for (int i = 0; i < count; ++i) {
    hand_over_functional_atom(f, t[size_t(i)]);
    remove_terminal_atom(f, t[size_t(i)]);
  }
}

void BuildState::remove_heteroatoms_unlocanted(Frag* f, int z, int count) {
  std::vector<int32_t> c;
  // Unlike the deoxy search, this takes ring and chain atoms too, since the atom stays in place
  // and just changes element.
  for (int32_t a : f->live_atom_list())
    if (f->element(a) == z) c.push_back(a);
  if (int(c.size()) < count)
    throw std::runtime_error("Unable to find sufficient atoms of element: " + element_symbol_string(z) +
                             " for subtractive nomenclature");
  if (int(c.size()) > count) warnings.push_back("Group to remove with subtractive prefix");
  for (int i = 0; i < count; ++i) make_carbon(f, c[size_t(i)]);
}

void BuildState::apply_anhydro(Frag* f, PtNode* r) {
  const int z = element_number(r->attribute_or("value", ""));
  const std::string* locant = r->attribute("locant");
  const std::vector<std::string> parts = locant ? split_string(*locant, ',') : std::vector<std::string>{};
  // A missing locant attribute gives an empty list and so fails here as well.
  if (parts.size() != 2) throw std::runtime_error("Two locants are required before an anhydro prefix");
  const int32_t a = f->atom_position_by_locant_or_throw(parts[0]);
  const int32_t b = f->atom_position_by_locant_or_throw(parts[1]);
  const std::string missing =
      "Unable to find terminal atom of type: " + element_symbol_string(z) + " for subtractive nomenclature";
  const std::vector<int32_t> ta = f->terminal_atoms_of_element(f->graph.neighbors(a), z);
  if (ta.empty()) throw std::runtime_error(missing);
  // The atom on the first locant leaves and the one on the second becomes the bridge: for "1,6"
  // and oxygen, C1 loses its oxygen and the oxygen on C6 is bonded to C1. The second search runs
  // after this removal, so it cannot return the atom just taken.
  remove_terminal_atom(f, ta.front());
  const std::vector<int32_t> tb = f->terminal_atoms_of_element(f->graph.neighbors(b), z);
  if (tb.empty()) throw std::runtime_error(missing);
  f->graph.add_bond(a, tb.front(), 1, BT_SINGLE, BS_NONE, false);
  for (int32_t x : {a, tb.front()}) {
    AtomRecord& rec = f->atom_rec(x);
    // Each end of the new bond gives up one recorded hydrogen; counts of 0 or -1 stay as they are.
    if (rec.explicit_h > 0) --rec.explicit_h;
  }
  f->adjust_reference_order_for_new_bond(a, tb.front());
}

void Frag::form_dehydro_triple_bonds(std::vector<int32_t> l) {
  // Sorting is done on a copy, because the pairing below works from the back of the list in its
  // given order.
  std::vector<int32_t> sorted = l;
  std::sort(sorted.begin(), sorted.end());
  if (std::adjacent_find(sorted.begin(), sorted.end()) != sorted.end())
    throw std::runtime_error("locants specified for dehydro specify the same atom too many times");
  // The atom taken is always the last one still unpaired.
  while (!l.empty()) {
    const int32_t x = l.back();
    int32_t y = -1;
    // The first neighbour still in the list becomes the partner, and a pair once made is not
    // reconsidered.
    for (int32_t n : graph.neighbors(x))
      if (std::find(l.begin(), l.end(), n) != l.end()) {
        y = n;
        break;
      }
    if (y < 0)
      throw std::runtime_error(
          "dehydro indicated atom should form a triple bond but no adjacent atoms also had hydrogen removed!");
    std::erase(l, x);
    std::erase(l, y);
    BondRecord* b = bond_between(x, y);
    if (!b) throw std::runtime_error("ZODEV Bug: dehydro atoms not bonded");
    b->order = 3;
    b->bond_type = BT_TRIPLE;
    b->aromatic = 0;
    // The unsaturation now stands in the bond order, so both atoms give up their spare mark.
    set_spare(x, false);
    set_spare(y, false);
  }
}

void BuildState::apply_subtractive_prefixes(PtNode* sub_or_root, PtNode* group, Frag* f,
                                            const std::vector<PtNode*>& prefixes) {
  std::vector<std::pair<int, int>> deoxy, removal;
  std::vector<int32_t> dehydro;
  // Prefixes are handled from last to first. Those with locants act at once, while unlocanted
  // deoxy and heteroatom removals are tallied until the loop ends, so they choose among the atoms
  // the locanted ones left. Dehydro atoms are collected too, because their bonds depend on the
  // whole set.
  for (auto it = prefixes.rbegin(); it != prefixes.rend(); ++it) {
    PtNode* r = *it;
    const std::string type = r->attribute_or("type", "");
    const std::string* locant = r->attribute("locant");
    if (type == "deoxy") {
      const int z = element_number(r->attribute_or("value", ""));
      if (locant)
        apply_deoxy_at_locant(f, z, *locant);
      else
        add_tally(deoxy, z);
    } else if (type == "anhydro") {
      apply_anhydro(f, r);
    } else if (type == "dehydro") {
      if (!locant) throw std::runtime_error("locants are assumed to be required for the use of dehydro to be unambiguous");
      dehydro.push_back(dehydro_atom(f, group, *locant));
    } else if (type == "heteratomRemoval") {
      const int z = element_number(r->attribute_or("value", ""));
      if (locant) {
        const int32_t x = f->atom_position_by_locant_or_throw(*locant);
        if (f->element(x) != z)
          throw std::runtime_error("Removal of " + element_symbol_string(z) + " requested, but the atom at locant " +
                                   *locant + " is not this element");
        make_carbon(f, x);
      } else {
        add_tally(removal, z);
      }
    } else {
      throw std::runtime_error("ZODEV bug: Unexpected subtractive prefix type: " + type);
    }
    // Detaching comes last because locant points into this node.
    const int at = sub_or_root->index_of_child(r);
    if (at >= 0) sub_or_root->detach_child(size_t(at));
  }
  // "deazaadenosine": 1-, 3- or 7-deaza; a parent whose positions differ takes no
  // unlocanted subtractive prefix (the bare deoxy of a nucleoside is taken before).
  if ((!deoxy.empty() || !removal.empty()) && group && group->attribute_or("unlocantedPrefixAt", "") == "none")
    throw_deferred_feature("an unlocanted subtractive prefix on " + group->value +
                           ", whose positions differ (the name must give its locant)");
  // The removals search the atoms afresh after the deoxy step, so an atom already taken off is not
  // counted again.
  for (const auto& [z, count] : deoxy) apply_deoxy_unlocanted(f, z, count);
  for (const auto& [z, count] : removal) remove_heteroatoms_unlocanted(f, z, count);
  if (dehydro.empty()) return;
  std::vector<int32_t> sorted = dehydro;
  std::sort(sorted.begin(), sorted.end());
  // In a sugar, a repeated locant asks for more than a ketose carbonyl, so it goes on to the
  // general path.
  const bool distinct = std::adjacent_find(sorted.begin(), sorted.end()) == sorted.end();
  if (group && group->attribute_or("type", "") == "carbohydrate" && distinct) {
    for (int32_t x : dehydro) {
      const std::vector<int32_t> t = f->terminal_atoms_of_element(f->graph.neighbors(x), 8);
      if (t.empty())
        throw std::runtime_error("atom with locant " + f->first_locant_at(x) +
                                 " did not have a hydroxy group to convert to a ketose");
      BondRecord* b = f->bond_between(x, t.front());
      b->order = 2;
      b->bond_type = BT_DOUBLE;
      clear_stereo_mark(f, x);
      AtomRecord& rec = f->atom_rec(x);
      if (rec.explicit_h > 0) --rec.explicit_h;
    }
    return;
  }
  std::vector<int32_t> doubles, triples;
  for (int32_t x : dehydro) {
    AtomRecord& rec = f->atom_rec(x);
    if (rec.explicit_h > 0) --rec.explicit_h;
    clear_stereo_mark(f, x);
    // A first mention marks the atom spare; a second mention, or an atom already spare, asks for a
    // triple bond. Atoms {2, 3} give two doubles, while {2, 2, 3, 3} put both atoms in each list.
    if (f->spare(x)) {
      triples.push_back(x);
    } else {
      f->set_spare(x, true);
      doubles.push_back(x);
    }
  }
  // This check needs its own loop: with {2, 3}, atom 2 has no marked neighbour until 3 has been
  // visited. It must also run before the triple bonds are formed, as that step clears the marks it
  // reads.
  for (int32_t x : doubles) {
    bool flagged = false;
    for (int32_t y : f->graph.neighbors(x)) flagged = flagged || f->spare(y);
    if (!flagged)
      throw std::runtime_error(
          "Unexpected use of dehydro; two adjacent atoms were not unsaturated such as to form a double bond");
  }
  // Double bonds remain as spare marks here; this call sets bond orders for the triple ones and
  // does nothing for an empty list.
  f->form_dehydro_triple_bonds(triples);
}

}  // namespace quorvane::naming
