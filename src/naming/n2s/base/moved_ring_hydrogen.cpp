// A substituent that the name puts on a ring nitrogen without a hydrogen of its own,
// or on the oxygen of a ring carbonyl ("7-methylguanine", "O6-methylguanine",
// "O4-methylthymine"), takes the place of a ring hydrogen the parent writes
// elsewhere: that hydrogen leaves, and the ring's double bonds shift to the tautomer
// the substituent leaves (7-methylguanine is 2-amino-7-methyl-1,7-dihydro-6H-purin-
// 6-one). The hydrogen that goes is the one whose going lets every other ring atom
// pair into double bonds, for an oxygen one on a nitrogen beside its carbon; where
// none or more than one would do, no hydrogen moves.
#include <algorithm>

#include "naming/n2s/base/build_state.h"

namespace quorvane::naming {
namespace {

// The ring nitrogens that carry the parent's own hydrogen and still want a double bond.
std::vector<int32_t> own_hydrogen_nitrogens(const Frag& f) {
  std::vector<int32_t> out;
  for (int32_t a : f.aromatic_hydrogen_atoms)
    if (f.graph.is_atom_live(a) && f.element(a) == 7 && f.charge(a) == 0 && f.ring_atom(a) && f.spare(a) &&
        f.atom_rec(a).explicit_h >= 1)
      out.push_back(a);
  return out;
}

// Whether the atoms still wanting a double bond pair off when every own-hydrogen
// nitrogen but `donor` keeps its hydrogen (-1: all keep theirs).
bool pairs_with_donor(const Frag& f, const std::vector<int32_t>& own, int32_t donor) {
  std::vector<int32_t> open;
  for (int32_t a : f.live_atom_list())
    if (f.spare(a) && (a == donor || std::find(own.begin(), own.end(), a) == own.end())) open.push_back(a);
  return flagged_atoms_pair_off(f, open);
}

// Moves the hydrogen of the one donor among `candidates` that lets the ring pair;
// false (nothing changed) when there is not exactly one.
bool move_hydrogen_from_one_of(Frag& f, const std::vector<int32_t>& own, const std::vector<int32_t>& candidates) {
  int32_t donor = -1;
  for (int32_t d : candidates) {
    if (!pairs_with_donor(f, own, d)) continue;
    if (donor >= 0) return false;
    donor = d;
  }
  if (donor < 0) return false;
  std::erase(f.aromatic_hydrogen_atoms, donor);
  f.atom_rec(donor).explicit_h = 0;
  for (int32_t k : own)
    if (k != donor) f.set_spare(k, false);  // the others keep their hydrogen
  return true;
}

}  // namespace

void BuildState::move_ring_hydrogen_for_substituents(Frag* f) {
  if (f->hydrogen_named) return;
  for (int32_t x : f->live_atom_list()) {
    if (!has_pending_bond(f, x)) continue;
    const std::vector<int32_t> own = own_hydrogen_nitrogens(*f);
    if (own.empty()) return;
    const AtomRecord& r = f->atom_rec(x);
    if (r.elem == 7 && r.aromatic && r.charge == 0 && f->ring_atom(x) && !f->spare(x) &&
        std::find(own.begin(), own.end(), x) == own.end()) {
      if (!pairs_with_donor(*f, own, -1)) move_hydrogen_from_one_of(*f, own, own);
      continue;
    }
    if ((r.elem != 8 && r.elem != 16) || r.charge != 0 || f->ring_atom(x)) continue;
    const std::vector<int32_t> n = f->live_neighbours(x);
    if (n.size() != 1 || !f->ring_atom(n[0]) || !f->atom_rec(n[0]).aromatic || f->spare(n[0])) continue;
    BondRecord* b = f->bond_between(x, n[0]);
    if (!b || b->order != 2) continue;
    std::vector<int32_t> beside;
    for (int32_t y : f->live_neighbours(n[0]))
      if (std::find(own.begin(), own.end(), y) != own.end()) beside.push_back(y);
    b->order = 1;
    b->bond_type = BT_SINGLE;
    f->set_spare(n[0], true);
    if (!move_hydrogen_from_one_of(*f, own, beside)) {
      b->order = 2;
      b->bond_type = BT_DOUBLE;
      f->set_spare(n[0], false);
    }
  }
}

}  // namespace quorvane::naming
