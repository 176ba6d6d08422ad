// Taking terminal atoms out of a fragment while keeping hydrogen counts and stereo
// parities consistent, the bonded partners of an atom across fragments, and the
// removal of a suffix's terminal oxygen.
#include <algorithm>
#include <cctype>
#include <stdexcept>

#include "naming/n2s/base/build_state.h"

namespace quorvane::naming {

// A bond order sum of 1 admits a single-bonded end atom and excludes a double-bonded one, whose
// sum is 2. Charged atoms and those with an explicit out valence are passed over too.
std::vector<int32_t> Frag::terminal_atoms_of_element(const std::vector<int32_t>& list, int element) const {
  std::vector<int32_t> out;
  for (int32_t a : list) {
    if (!graph.is_atom_live(a)) continue;
    const AtomRecord& rec = graph.atoms[size_t(a)];
    if (rec.elem == element && rec.charge == 0 && bond_order_sum(*this, a) == 1 && explicit_out_valency(a) == 0)
      out.push_back(a);
  }
  return out;
}

// Bonds inside the fragment carry queue index -1, queued ones their position in pending_bonds,
// which holds until the queue changes.
std::vector<BondedPartner> BuildState::bonded_partners(Frag* frag, int32_t atom) const {
  std::vector<BondedPartner> out;
  for (int32_t b : frag->graph.incident_bonds(atom))
    out.push_back({frag, frag->graph.other_atom(b, atom), frag->graph.bonds[size_t(b)].order, -1});
  for (size_t i = 0; i < pending_bonds.size(); ++i) {
    const InterFragmentBond& q = pending_bonds[i];
    if (q.frag_a == frag && q.atom_a == atom) out.push_back({q.frag_b, q.atom_b, q.order, int32_t(i)});
    else if (q.frag_b == frag && q.atom_b == atom) out.push_back({q.frag_a, q.atom_a, q.order, int32_t(i)});
  }
  return out;
}

// Keeps the parity consistent when a neighbour is about to go. Of four references, the gap left
// behind is taken to stand second: losing the first or third needs one swap to bring it there and
// flips the parity, losing the second or fourth needs none or two and keeps it. An atom without
// chirality, or that does not reference the neighbour, is left alone.
void Frag::forget_stereo_neighbour(int32_t atom, int32_t lost) {
  AtomRecord& rec = graph.atoms[size_t(atom)];
  if (rec.chirality == 0) return;
  std::vector<int32_t> order = graph.reference_order(atom);
  const auto it = std::find(order.begin(), order.end(), lost);
  if (it == order.end()) return;
  const size_t at = size_t(it - order.begin());
  if (order.size() == 4) {
    order.erase(it);
    graph.set_reference_order(atom, order);
    if (at == 0 || at == 2) rec.chirality = rec.chirality == 1 ? 2 : 1;
  } else if (order.size() == 3) {
    // The second place belongs to no listed neighbour, so lost index 0 maps to slot 0, index 1 to
    // slot 2 and index 2 to slot 3, where -2 marks the loss. The parity is copied here before it
    // is cleared on the atom.
    PendingParity p{atom, {order[0], -1, order[1], order[2]}, rec.chirality};
    const size_t slot = at == 0 ? 0 : at + 1;
    p.refs[slot] = -2;
    pending_parities.push_back(p);
    rec.chirality = 0;
    graph.set_reference_order(atom, {});
  }
}

void BuildState::remove_terminal_atom(Frag* frag, int32_t atom) {
  if (has_pending_bond(frag, atom))
    throw std::runtime_error("Subtractive nomenclature would remove an atom that a substituent is already bonded to");
  // Taken while the bonds still exist; the stereo order and the bond orders used below must be
  // read before the atom is removed.
  const std::vector<int32_t> neighbours = frag->graph.neighbors(atom);
  if (!neighbours.empty()) {
    frag->forget_stereo_neighbour(neighbours.front(), atom);
    for (int32_t y : neighbours) {
      int8_t& h = frag->graph.atoms[size_t(y)].explicit_h;
      // A negative count is left as it is. Otherwise hydrogens replace the lost bond order: a
      // count of 1 becomes 3 when a double bond goes.
      if (h < 0) continue;
      const BondRecord* bond = frag->bond_between(y, atom);
      h = int8_t(h + (bond ? bond->order : 1));
    }
  }
  frag->remove_atom_with_bonds(atom);
}

namespace {

// An acid written with a charge-separated oxo pair ([N+](=O)[O-]) that loses its
// double-bonded oxygen keeps the pair as its own oxo group: N+ and O- become N=O
// (nitric to nitrous acid), not a two-bonded cation.
void restore_charge_separated_double_bond(Frag& frag, int32_t atom) {
  if (frag.graph.atoms[size_t(atom)].charge != 1) return;
  for (int32_t b : frag.graph.incident_bonds(atom)) {
    const int32_t o = frag.graph.other_atom(b, atom);
    AtomRecord& rec = frag.graph.atoms[size_t(o)];
    if (rec.elem != 8 || rec.charge != -1 || frag.graph.bonds[size_t(b)].order != 1 || frag.graph.incident_bonds(o).size() != 1)
      continue;
    frag.clear_charge(o);
    frag.clear_charge(atom);
    BondRecord& bond = frag.graph.bonds[size_t(b)];
    bond.order = 2;
    // Bond types beyond BT_TRIPLE are kept; just the plain ones follow the new order.
    if (bond.bond_type <= BT_TRIPLE) bond.bond_type = BT_DOUBLE;
    return;
  }
}

}  // namespace

// The order selects the oxygen: 2 for a double-bonded one, 1 for a hydroxy. The first neutral
// oxygen with no further bond, queued ones included, is removed. The loop runs over a snapshot of
// the partners, so the queue can be changed inside it.
void remove_terminal_oxygen(BuildState& state, Frag& frag, int32_t atom, int order) {
  for (const BondedPartner& p : state.bonded_partners(&frag, atom)) {
    const AtomRecord& rec = p.frag->graph.atoms[size_t(p.atom)];
    if (rec.elem != 8 || rec.charge != 0 || p.order != order) continue;
    if (state.bond_count_with_pending(p.frag, p.atom) != 1) continue;
    // Stereo references concern bonds in the graph, so a partner joined by a queued bond skips
    // this step.
    if (p.queue_index < 0) frag.forget_stereo_neighbour(atom, p.atom);
    // Done before the atom goes, or the queue would still name a removed atom.
    std::erase_if(state.pending_bonds, [&](const InterFragmentBond& q) { return q.ends_at(p.frag, p.atom); });
    p.frag->remove_atom_with_bonds(p.atom);
    restore_charge_separated_double_bond(frag, atom);
    return;
  }
  throw std::runtime_error(std::string(order == 2 ? "Double bonded oxygen" : "Hydroxy oxygen") +
                           " not found at suffix attachment position (ZODEV port removeTerminalOxygen)");
}

// Drops locants that start with a capital and hold just letters and primes, such as N or N'; N2
// and 2 stay.
void Frag::remove_element_locants(int32_t atom) {
  std::erase_if(locants_at(atom), [](const std::string& l) {
    if (l.empty() || l[0] < 'A' || l[0] > 'Z') return false;
    for (char c : l)
      if (!std::isalpha(static_cast<unsigned char>(c)) && c != '\'') return false;
    return true;
  });
}

}  // namespace quorvane::naming
