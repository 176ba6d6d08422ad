// Removal of terminal atoms with the hydrogen and stereo bookkeeping at the
// neighbour, and element-symbol locants of an atom whose element changed.
#include <algorithm>
#include <stdexcept>

#include "naming/n2s/build_state.h"

namespace quorvane::naming {

std::vector<int32_t> Frag::terminal_atoms_of_element(const std::vector<int32_t>& list, int z) const {
  std::vector<int32_t> out;
  for (int32_t a : list) {
    if (!graph.is_atom_live(a) || element(a) != z || charge(a) != 0) continue;
    // A bond order sum of 1 fits the oxygen of OH; a doubly bonded oxygen has 2 and is passed
    // over.
    if (incoming_valency(a) != 1 || placed_out_valency(a) != 0) continue;
    out.push_back(a);
  }
  return out;
}

void Frag::forget_stereo_neighbour(int32_t atom, int32_t lost) {
  if (!graph.is_atom_live(atom) || atom_rec(atom).chirality == 0) return;
  std::vector<int32_t> r = graph.reference_order(atom);
  auto it = std::find(r.begin(), r.end(), lost);
  if (it == r.end()) return;
  const size_t at = size_t(it - r.begin());
  // With three entries the hydrogen's implied place is slot 1. It takes over the lost neighbour's
  // slot, and moving it from there to slot 1 needs one swap from slot 0 or 2, none from 1 and two
  // from 3; an odd number of swaps flips the parity between 1 and 2.
  if (r.size() == 4) {
    r.erase(it);
    graph.set_reference_order(atom, r);
    if (at == 0 || at == 2) {
      uint8_t& c = atom_rec(atom).chirality;
      c = c == 1 ? 2 : 1;
    }
  } else if (r.size() == 3) {
    // The hydrogen and the lost neighbour are now both unplaced, so the parity cannot be expressed
    // yet. It waits with -1 for the hydrogen and -2 for the lost one until
    // resolve_pending_parities takes it up, and chirality is 0 meanwhile.
    PendingParity p;
    p.centre = atom;
    p.refs = {r[0], -1, r[1], r[2]};
    const size_t slot = at == 0 ? 0 : at + 1;  // where that entry stands in refs
    p.refs[slot] = -2;
    p.parity = atom_rec(atom).chirality;
    pending_parities.push_back(p);
    atom_rec(atom).chirality = 0;
    graph.set_reference_order(atom, {});
  }
}

void Frag::remove_element_locants(int32_t atom) {
  if (atom < 0 || size_t(atom) >= locants.size()) return;
  // N, Cl and O' go, while N1 and 4a stay: a digit anywhere or a start other than a capital keeps
  // the locant.
  std::erase_if(locants[size_t(atom)], [](const std::string& l) {
    if (l.empty() || l[0] < 'A' || l[0] > 'Z') return false;
    for (char c : l)
      if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '\'')) return false;
    return true;
  });
}

void BuildState::remove_terminal_atom(Frag* f, int32_t t) {
  // Checked before anything changes, so a throw here leaves the fragment as it was.
  for (const InterFragmentBond& b : pending_bonds)
    if ((b.frag_a == f && b.atom_a == t) || (b.frag_b == f && b.atom_b == t))
      throw std::runtime_error("Subtractive nomenclature would remove an atom that a substituent is already bonded to");
  const std::vector<int32_t> n = f->graph.neighbors(t);
  if (!n.empty()) {
    f->forget_stereo_neighbour(n.front(), t);
    for (int32_t y : n) {
      AtomRecord& r = f->atom_rec(y);
      if (r.explicit_h < 0) continue;
      const int32_t bond = f->bond_id_between(y, t);
      // The freed valency goes to hydrogen: losing a doubly bonded atom adds 2, a singly bonded
      // one 1. The order has to be read before the bonds are removed below.
      r.explicit_h = int8_t(r.explicit_h + (bond < 0 ? 1 : f->graph.bonds[size_t(bond)].order));
    }
  }
  for (int32_t bond : f->graph.incident_bonds(t)) f->graph.remove_bond(bond);
  f->graph.remove_atom(t);
  f->remove_out_atoms_of(t);
}

void remove_terminal_oxygen(BuildState& state, Frag* f, int32_t x, int order) {
  const std::vector<BondedPartner> partners = state.bonded_partners(f, x);
  const BondedPartner* hit = nullptr;
  for (const BondedPartner& p : partners) {
    const Frag* of = p.frag;
    if (of->element(p.atom) != 8 || of->charge(p.atom) != 0 || p.order != order) continue;
    // A bridging oxygen has a second bond, placed or pending, and must stay. The first oxygen that
    // passes is taken.
    if (state.bond_count_with_pending(of, p.atom) != 1) continue;
    hit = &p;
    break;
  }
  if (!hit)
    throw std::runtime_error(std::string(order == 2 ? "Double bonded oxygen" : "Hydroxy oxygen") +
                             " not found at suffix attachment position (ZODEV port removeTerminalOxygen)");
  Frag* of = hit->frag;
  const int32_t o = hit->atom;
  if (hit->queue_index == -1) f->forget_stereo_neighbour(x, o);
  // The oxygen may be joined by a bond that is still queued; left there, it would name a removed
  // atom.
  std::erase_if(state.pending_bonds, [&](const InterFragmentBond& b) {
    return (b.frag_a == of && b.atom_a == o) || (b.frag_b == of && b.atom_b == o);
  });
  for (int32_t bond : of->graph.incident_bonds(o)) of->graph.remove_bond(bond);
  of->graph.remove_atom(o);
  of->remove_out_atoms_of(o);
}

}  // namespace quorvane::naming
