// Spare valencies to Kekule double bonds: the flagged atoms of a fragment are paired
// along bonds (forced pairs first), each pair's bond raised by one, and the aromatic
// marks removed so that aromaticity is perceived afresh on the final molecule.
#include <algorithm>
#include <stdexcept>

#include "naming/n2s/build_state.h"
#include "naming/n2s/tree_edits.h"

namespace quorvane::naming {

// Turns the spare valency flags of a fragment into localized double bonds. convert_spare_valencies
// first clears flags that cannot be paired, makes the number of flagged atoms even by dropping one
// if needed, and then pairs bonded flagged atoms through raise_bond_order, which clears both
// flags. The flags are the shared state: the running count of unpaired atoms stays right because
// each pairing removes exactly two. Aromatic marks are cleared after the pairing.
std::vector<int32_t> Frag::live_neighbours(int32_t atom) const {
  std::vector<int32_t> out;
  for (int32_t n : graph.neighbors(atom))
    if (graph.is_atom_live(n)) out.push_back(n);
  return out;
}

void Frag::raise_bond_order(int32_t a, int32_t b) {
  const int32_t id = bond_id_between(a, b);
  if (id < 0) throw std::runtime_error("ZODEV Bug: spare valency atoms not bonded");
  BondRecord& br = graph.bonds[size_t(id)];
  const uint8_t old = br.order;
  br.order = uint8_t(old + 1);
  // The new type follows from the old order. Types beyond BT_TRIPLE are left alone here; aromatic
  // ones are reset from the bond order at the end of convert_spare_valencies.
  if (br.bond_type <= BT_TRIPLE) br.bond_type = old == 2 ? BT_TRIPLE : old == 1 ? BT_DOUBLE : BT_SINGLE;
  for (int32_t x : {a, b}) {
    AtomRecord& r = atom_rec(x);
    if (r.explicit_h > 0) --r.explicit_h;
    set_spare(x, false);
  }
}

// Looks for the N-C-N pattern: from ring nitrogen x through a flagged ring carbon to another
// flagged, neutral ring nitrogen, which could take the C=N bond in place of x. Returns -1 if there
// is none.
int32_t Frag::paired_ring_nitrogen(int32_t x) const {
  if (element(x) != 7 || !ring_atom(x)) return -1;
  for (int32_t y : live_neighbours(x)) {
    if (!spare(y) || element(y) != 6 || !ring_atom(y)) continue;
    for (int32_t z : live_neighbours(y))
      if (z != x && spare(z) && element(z) == 7 && ring_atom(z) && charge(z) == 0) return z;
  }
  return -1;
}

// Picks the atom to leave unpaired when the count is odd, trying the rules in order. An atom with
// one flagged neighbour comes first, as it ends a flagged chain. With all five atoms of pyrrole
// flagged, no atom is an end or lies between branched atoms, so nitrogen is chosen by the neutral
// heteroatom rule and the four carbons form two pairs.
int32_t Frag::atom_to_drop_spare_valency(const std::vector<int32_t>& list) const {
  auto flagged_neighbours = [&](int32_t a) {
    int n = 0;
    for (int32_t y : live_neighbours(a))
      if (spare(y)) ++n;
    return n;
  };
  for (int32_t a : list)
    if (spare(a) && flagged_neighbours(a) == 1) return a;
  // An unbranched atom between two branched ones, such as C9 of fluorene, whose removal leaves the
  // two six-membered rings pairable.
  for (int32_t a : list) {
    if (!spare(a)) continue;
    const std::vector<int32_t> nb = live_neighbours(a);
    if (nb.size() == 2 && live_neighbours(nb[0]).size() >= 3 && live_neighbours(nb[1]).size() >= 3) return a;
  }
  for (int32_t a : list)
    if (spare(a) && charge(a) == 0 && element(a) != 6) return a;
  for (int32_t a : list)
    if (spare(a) && charge(a) != 0 && element(a) != 6) return a;
  for (int32_t a : list)
    if (spare(a)) return a;
  throw std::runtime_error("ZODEV Bug: No atom had spare valency!");
}

void BuildState::convert_spare_valencies(Frag* f) {
  const size_t slots = size_t(f->graph.atom_slot_count);
  if (f->spare_valency.size() < slots) f->spare_valency.resize(slots, 0);
  if (f->proton_adjustment.size() < slots) f->proton_adjustment.resize(slots, 0);
  const std::vector<int32_t> a = f->live_atom_list();
  for (int32_t x : a) recheck_spare_valency(f, x, true);
  auto has_flagged_neighbour = [&](int32_t x) {
    for (int32_t y : f->live_neighbours(x))
      if (f->spare(y)) return true;
    return false;
  };
  // One pass is enough: an atom without flagged neighbours is nobody's flagged neighbour, so
  // clearing it cannot isolate another.
  for (int32_t x : a)
    if (f->spare(x) && !has_flagged_neighbour(x)) f->set_spare(x, false);
  std::vector<int32_t> h;
  for (int32_t x : f->aromatic_hydrogen_atoms)
    if (x >= 0 && x < f->graph.atom_slot_count && f->graph.is_atom_live(x)) h.push_back(x);
  std::vector<int32_t> c;
  for (int32_t x : h)
    if (f->spare(x) && f->charge(x) == 0) c.push_back(x);
  // A single candidate is merely remembered and gives up its flag only if the count turns out odd.
  // For 1H-imidazole five flags are odd, N1 is dropped, and C2=N3 and C4=C5 follow.
  int32_t drop = c.size() == 1 ? c.front() : -1;
  if (c.size() >= 2) {
    auto in_h = [&](int32_t z) { return std::find(h.begin(), h.end(), z) != h.end(); };
    for (int32_t x : c) {
      if (f->element(x) != 7 || !f->ring_atom(x)) {
        f->set_spare(x, false);
        continue;
      }
      bool imine_partner = false;
      for (int32_t y : f->live_neighbours(x)) {
        if (f->element(y) != 6 || !f->ring_atom(y)) continue;
        for (int32_t z : f->live_neighbours(y))
          if (z != x && f->element(z) == 7 && f->ring_atom(z) && !in_h(z)) imine_partner = true;
      }
      // With several candidates, a ring nitrogen keeps its flag only if it has an N-C-N partner
      // outside the hydrogen list and no such partner that is still flagged and neutral. Flags
      // change during this loop, so the order of the candidates matters.
      if (!imine_partner || f->paired_ring_nitrogen(x) >= 0) f->set_spare(x, false);
    }
  }
  int t = 0;
  for (int32_t x : a)
    if (f->spare(x)) ++t;
  if (t % 2 == 1) {
    const int32_t d = drop >= 0 ? drop : f->atom_to_drop_spare_valency(a);
    f->set_spare(d, false);
    --t;
  }
  auto first_flagged_neighbour = [&](int32_t x) {
    for (int32_t y : f->live_neighbours(x))
      if (f->spare(y)) return y;
    return int32_t(-1);
  };
  while (t > 0) {
    bool paired = false;
    for (int32_t x : a) {
      if (!f->spare(x)) continue;
      int n = 0;
      int32_t only = -1;
      for (int32_t y : f->live_neighbours(x))
        if (f->spare(y)) {
          ++n;
          only = y;
        }
      // With one flagged neighbour left there is no choice of partner. Later atoms in the same
      // scan already see the cleared flags, and the scan repeats until it finds no forced pair.
      if (n == 1) {
        f->raise_bond_order(x, only);
        t -= 2;
        paired = true;
      }
    }
    if (paired) continue;
    bool done = false;
    // A free choice is made for one pair at a time, because it can create forced pairs. In benzene
    // the first pair leaves a chain of four atoms, whose ends then settle the rest. Atoms with
    // three or more neighbours wait for the loop below.
    for (int32_t x : a) {
      if (!f->spare(x) || f->live_neighbours(x).size() >= 3) continue;
      const int32_t y = first_flagged_neighbour(x);
      if (y < 0) continue;
      f->raise_bond_order(x, y);
      t -= 2;
      done = true;
      break;
    }
    if (done) continue;
    for (int32_t x : a) {
      if (!f->spare(x)) continue;
      const int32_t y = first_flagged_neighbour(x);
      if (y < 0) continue;
      f->raise_bond_order(x, y);
      t -= 2;
      done = true;
      break;
    }
    // Reached when the remaining flagged atoms have no flagged neighbour. A flagged centre with
    // three flagged end atoms has an even count of 4, yet one pairing uses the centre and strands
    // two ends.
    if (!done)
      throw_deferred_feature(
          "Failed to assign all double bonds! (Check that indicated hydrogens have been appropriately specified)");
  }
  for (int32_t b : f->graph.bond_slots()) {
    BondRecord& br = f->graph.bonds[size_t(b)];
    if (br.aromatic || br.bond_type == BT_AROMATIC) {
      br.aromatic = 0;
      br.bond_type = br.order == 2 ? BT_DOUBLE : BT_SINGLE;
    }
  }
  for (int32_t x : f->graph.atom_slots()) f->atom_rec(x).aromatic = 0;
}

}  // namespace quorvane::naming
