// Fragments and the build state: atoms and locants, open valences, functional
// atoms, hydrogen bookkeeping and the queue of bonds between fragments.
#include <algorithm>
#include <stdexcept>

#include "naming/n2s/base/build_state.h"

namespace quorvane::naming {

int Frag::atom_count() const { return graph.live_atom_count; }

// Returns -1 for an empty fragment, the same "no atom" value the id lookups below use.
int32_t Frag::first_atom_id() const { return atoms.empty() ? -1 : atoms.front(); }

// Filters by liveness because remove_atom_with_bonds takes an atom out of the graph but does not
// touch the atoms list. The order of the list is kept.
std::vector<int32_t> Frag::live_atom_list() const {
  std::vector<int32_t> out;
  for (int32_t a : atoms)
    if (graph.is_atom_live(a)) out.push_back(a);
  return out;
}

// Offsets count from 1: with three atoms, 1 to 3 are valid, while 0 and 4 throw.
int32_t Frag::atom_id_at(int offset) const {
  if (offset < 1 || size_t(offset) > atoms.size()) throw std::runtime_error("ZODEV Bug: atom id offset out of range");
  return atoms[size_t(offset) - 1];
}

// Grows the table on demand, so a returned reference may dangle once a call for a higher atom id
// resizes it. A negative id skips the resize and makes at() throw.
std::vector<std::string>& Frag::locants_at(int32_t atom) {
  if (atom >= 0 && size_t(atom) >= locants.size()) locants.resize(size_t(atom) + 1);
  return locants.at(size_t(atom));
}

std::string Frag::first_locant_at(int32_t atom) const {
  if (atom < 0 || size_t(atom) >= locants.size() || locants[size_t(atom)].empty()) return {};
  return locants[size_t(atom)].front();
}

bool Frag::atom_has_locant(int32_t atom, const std::string& locant) const {
  if (atom < 0 || size_t(atom) >= locants.size()) return false;
  const auto& l = locants[size_t(atom)];
  return std::find(l.begin(), l.end(), locant) != l.end();
}

// Keeps locants unique per atom and in order of insertion, so first_locant_at gives the earliest
// one still present.
void Frag::add_locant(int32_t atom, const std::string& locant) {
  if (!atom_has_locant(atom, locant)) locants_at(atom).push_back(locant);
}

void Frag::remove_locant(int32_t atom, const std::string& locant) { std::erase(locants_at(atom), locant); }

void Frag::clear_locants_at(int32_t atom) { locants_at(atom).clear(); }

int32_t Frag::bond_id_between(int32_t a, int32_t b) const {
  if (!graph.is_atom_live(a)) return -1;
  for (int32_t bond : graph.incident_bonds(a))
    if (graph.other_atom(bond, a) == b) return bond;
  return -1;
}

BondRecord* Frag::bond_between(int32_t a, int32_t b) {
  const int32_t id = bond_id_between(a, b);
  return id < 0 ? nullptr : &graph.bonds[size_t(id)];
}

// The returned index holds only until an entry before it is erased, since later entries then shift
// down.
int Frag::add_out_atom(int32_t atom, int valency, bool set_explicitly) {
  out_atoms.push_back(OutAtom{atom, valency, set_explicitly, {}});
  return int(out_atoms.size()) - 1;
}

int Frag::out_atom_index(int32_t atom) const {
  for (size_t i = 0; i < out_atoms.size(); ++i)
    if (out_atoms[i].atom == atom) return int(i);
  return -1;
}

void Frag::remove_out_atom_at(int index) { out_atoms.erase(out_atoms.begin() + index); }

void Frag::remove_out_atoms_of(int32_t atom) {
  std::erase_if(out_atoms, [&](const OutAtom& o) { return o.atom == atom; });
  std::erase(functional_atoms, atom);
}

// Turns one entry of valency n into n entries of valency 1: a valency of 3 is lowered to 1 in
// place and two copies go to the end. The index therefore still names the first of them.
void Frag::split_out_atom(int index) {
  OutAtom& o = out_atoms[size_t(index)];
  if (o.valency <= 1) return;
  const int n = o.valency;
  o.valency = 1;
  // Copied after the valency is lowered, and needed because push_back may reallocate and leave o
  // dangling.
  const OutAtom copy = o;
  for (int i = 1; i < n; ++i) out_atoms.push_back(copy);
}

void Frag::add_unique_index(int32_t atom) {
  if (std::find(functional_atoms.begin(), functional_atoms.end(), atom) == functional_atoms.end())
    functional_atoms.push_back(atom);
}

void Frag::remove_functional_atom(int32_t atom) {
  const auto it = std::find(functional_atoms.begin(), functional_atoms.end(), atom);
  if (it == functional_atoms.end()) throw std::runtime_error("ZODEV port bug: unable to find associated functional atom");
  functional_atoms.erase(it);
}

void Frag::adjust_explicit_hydrogens(int32_t atom, int delta) {
  if (out_atom_index(atom) >= 0) return;
  int8_t& h = graph.atoms[size_t(atom)].explicit_h;
  if (h != -1) h = int8_t(h + delta);
}

// A positive prepaid balance absorbs the call and leaves the hydrogens alone: a balance of 2 with
// n = 1 becomes 1. Atoms with an out atom are not changed at all.
void Frag::lower_explicit_hydrogens(int32_t atom, int n) {
  if (out_atom_index(atom) >= 0) return;
  const auto prepaid = prepaid_bond_orders.find(atom);
  if (prepaid != prepaid_bond_orders.end() && prepaid->second > 0) {
    prepaid->second -= n;
    return;
  }
  int8_t& h = graph.atoms[size_t(atom)].explicit_h;
  // -1 marks an atom without an explicit count. The clamp keeps 0 - 1 from turning a real count
  // into that marker.
  if (h != -1) h = int8_t(std::max(0, h - n));
}

void Frag::clear_charge(int32_t atom) {
  AtomRecord& rec = graph.atoms[size_t(atom)];
  rec.charge = 0;
  // proton_adjustment can be shorter than the atom table, hence the bounds check.
  if (size_t(atom) < proton_adjustment.size()) proton_adjustment[size_t(atom)] = 0;
  if (!rec.aromatic && rec.explicit_h != -1) rec.explicit_h = -1;
}

// Call this after the bond is in the graph, as it expects four neighbours but only three in the
// stored order. The newcomer goes second: {a, b, c} with d becomes {a, d, b, c}.
void Frag::adjust_reference_order_for_new_bond(int32_t atom, int32_t neighbour) {
  if (!graph.is_atom_live(atom) || graph.atoms[size_t(atom)].chirality == 0) return;
  std::vector<int32_t> order = graph.reference_order(atom);
  if (order.size() != 3 || std::find(order.begin(), order.end(), neighbour) != order.end()) return;
  const std::vector<int32_t> nbrs = graph.neighbors(atom);
  if (nbrs.size() != 4) return;
  // An order naming an atom that is no longer a neighbour is left unchanged.
  for (int32_t o : order)
    if (std::find(nbrs.begin(), nbrs.end(), o) == nbrs.end()) return;
  order.insert(order.begin() + 1, neighbour);
  graph.set_reference_order(atom, order);
}

void Frag::remove_atom_with_bonds(int32_t atom) {
  for (int32_t b : graph.incident_bonds(atom)) graph.remove_bond(b);
  graph.remove_atom(atom);
  remove_out_atoms_of(atom);
}

int bond_order_sum(const Frag& frag, int32_t atom) {
  int sum = 0;
  for (int32_t b : frag.graph.incident_bonds(atom)) sum += frag.graph.bonds[size_t(b)].order;
  return sum;
}

// Counts up from locant "1" and stops at the first missing locant or missing bond. With locants 1
// to 4 but no bond between 3 and 4 the result is 3; without a "1" it is 0.
int numbered_chain_length(const Frag& frag) {
  int count = 0;
  int32_t previous = -1;
  for (int n = 1;; ++n) {
    const int32_t atom = frag.atom_position_by_locant(std::to_string(n));
    if (atom < 0) break;
    if (previous >= 0 && frag.bond_id_between(previous, atom) < 0) break;
    count = n;
    previous = atom;
  }
  return count;
}

// Empty fields are kept: "a,,b" split at a comma gives "a", "" and "b", and an empty text gives
// one empty string.
std::vector<std::string> split_string(const std::string& text, char separator) {
  std::vector<std::string> out;
  size_t start = 0;
  while (true) {
    const size_t at = text.find(separator, start);
    if (at == std::string::npos) {
      out.push_back(text.substr(start));
      return out;
    }
    out.push_back(text.substr(start, at - start));
    start = at + 1;
  }
}

// The registry keeps ownership; callers get a plain pointer, null for an unregistered element.
Frag* BuildState::frag_of(const PtNode* element) const {
  const auto it = registry.find(element);
  return it == registry.end() ? nullptr : it->second.get();
}

// A bond within one fragment enters the graph at once; one between two fragments is only queued,
// so neither graph shows it yet.
void BuildState::add_bond(Frag* a, int32_t atom_a, Frag* b, int32_t atom_b, int order) {
  if (a == b) {
    a->graph.add_bond(atom_a, atom_b, uint8_t(order), BT_SINGLE, BS_NONE, false);
    // Either end may carry a stereo order, so both are adjusted, each with the other as newcomer.
    a->adjust_reference_order_for_new_bond(atom_a, atom_b);
    a->adjust_reference_order_for_new_bond(atom_b, atom_a);
    return;
  }
  pending_bonds.push_back(InterFragmentBond{a, atom_a, b, atom_b, order});
}

// Counts bonds, not their orders, so a double bond adds one. Queued bonds are included, which
// bond_order_sum leaves out.
int BuildState::bond_count_with_pending(const Frag* frag, int32_t atom) const {
  int n = int(frag->graph.incident_bonds(atom).size());
  for (const InterFragmentBond& q : pending_bonds)
    if (q.ends_at(frag, atom)) ++n;
  return n;
}

bool BuildState::has_pending_bond(const Frag* frag, int32_t atom) const {
  return std::any_of(pending_bonds.begin(), pending_bonds.end(),
                     [&](const InterFragmentBond& q) { return q.ends_at(frag, atom); });
}

}  // namespace quorvane::naming
