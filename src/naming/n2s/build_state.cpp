// The records of the build: fragment bookkeeping, out-atoms, queued bonds and the
// registry of fragments by parse-tree element.
#include "naming/n2s/build_state.h"

#include <algorithm>
#include <stdexcept>

namespace quorvane::naming {

// ---- PtNode reads used by structure building ------------------------------------

bool PtNode::has_next_non_hyphen_sibling() const { return next_sibling_skipping({"hyphen"}) != nullptr; }

namespace {
bool named_one_of(const PtNode& n, std::initializer_list<std::string_view> names) {
  for (std::string_view s : names)
    if (n.name == s) return true;
  return false;
}
// Collects in document order, parents before their children, and goes on searching below a node
// that matched.
void collect_named_any(const PtNode& node, std::initializer_list<std::string_view> names, std::vector<PtNode*>& out) {
  for (const auto& c : node.children) {
    if (named_one_of(*c, names)) out.push_back(c.get());
    collect_named_any(*c, names, out);
  }
}
}  // namespace

std::vector<PtNode*> PtNode::descendants_named_any(std::initializer_list<std::string_view> names) const {
  std::vector<PtNode*> out;
  collect_named_any(*this, names, out);
  return out;
}

// Looks at direct children only; groups nested deeper are not seen.
PtNode* PtNode::last_group_child() const {
  for (auto it = children.rbegin(); it != children.rend(); ++it)
    if ((*it)->name == "group") return it->get();
  return nullptr;
}

std::unique_ptr<PtNode> make_pt_node(const char* name, const char* value) {
  return std::make_unique<PtNode>(std::string(name), std::string(value ? value : ""));
}

// Empty pieces are kept, so "a,,b" gives three pieces, a trailing separator adds an empty one, and
// empty text gives one empty piece.
std::vector<std::string> split_string(std::string_view text, char separator) {
  std::vector<std::string> out;
  size_t start = 0;
  while (true) {
    const size_t at = text.find(separator, start);
    if (at == std::string_view::npos) {
      out.emplace_back(text.substr(start));
      return out;
    }
    out.emplace_back(text.substr(start, at - start));
    start = at + 1;
  }
}

// ---- Frag records ----------------------------------------------------------------

void Frag::set_spare(int32_t atom, bool on) {
  if (atom < 0) return;
  if (size_t(atom) >= spare_valency.size()) {
    // An atom beyond the end already reads as having no spare valency, so clearing it needs no
    // storage.
    if (!on) return;
    spare_valency.resize(size_t(atom) + 1, 0);
  }
  spare_valency[size_t(atom)] = on ? 1 : 0;
}

// Adjustments add up over repeated calls. The charge is not touched here, so a caller that changes
// it must do so itself.
void Frag::add_proton(int32_t atom, int delta) {
  if (atom < 0) return;
  if (size_t(atom) >= proton_adjustment.size()) proton_adjustment.resize(size_t(atom) + 1, 0);
  proton_adjustment[size_t(atom)] = int8_t(proton_adjustment[size_t(atom)] + delta);
}

std::vector<int32_t> Frag::live_atom_list() const {
  std::vector<int32_t> out;
  out.reserve(atoms.size());
  for (int32_t a : atoms)
    if (graph.is_atom_live(a)) out.push_back(a);
  return out;
}

// Offsets count from 1 in list order and include atoms that are no longer live.
int32_t Frag::atom_id_at(int offset) const {
  if (offset < 1 || size_t(offset) > atoms.size()) throw std::runtime_error("ZODEV Bug: atom id offset out of range");
  return atoms[size_t(offset) - 1];
}

// Grows the array on demand, so the atom must not be negative, and the returned reference does not
// survive a later growth of the array.
std::vector<std::string>& Frag::locants_at(int32_t atom) {
  if (size_t(atom) >= locants.size()) locants.resize(size_t(atom) + 1);
  return locants[size_t(atom)];
}

std::string Frag::first_locant_at(int32_t atom) const {
  if (atom < 0 || size_t(atom) >= locants.size() || locants[size_t(atom)].empty()) return {};
  return locants[size_t(atom)].front();
}

bool Frag::atom_has_locant(int32_t atom, std::string_view locant) const {
  if (atom < 0 || size_t(atom) >= locants.size()) return false;
  for (const std::string& l : locants[size_t(atom)])
    if (l == locant) return true;
  return false;
}

// The order of adding matters, because first_locant_at returns the earliest locant that is left.
// Repeats are dropped.
void Frag::add_locant(int32_t atom, const std::string& locant) {
  if (!atom_has_locant(atom, locant)) locants_at(atom).push_back(locant);
}

void Frag::remove_locant(int32_t atom, std::string_view locant) {
  if (atom < 0 || size_t(atom) >= locants.size()) return;
  std::erase(locants[size_t(atom)], std::string(locant));
}

void Frag::clear_locants_at(int32_t atom) {
  if (atom >= 0 && size_t(atom) < locants.size()) locants[size_t(atom)].clear();
}

int32_t Frag::bond_id_between(int32_t a, int32_t b) const {
  if (!graph.is_atom_live(a)) return -1;
  for (int32_t bond : graph.incident_bonds(a))
    if (graph.other_atom(bond, a) == b) return bond;
  return -1;
}

// The pointer leads to the graph's own record, so a change made through it changes the bond. It is
// null when the atoms are not bonded.
BondRecord* Frag::bond_between(int32_t a, int32_t b) {
  const int32_t id = bond_id_between(a, b);
  return id < 0 ? nullptr : &graph.bonds[size_t(id)];
}

// The returned index holds only until an out-atom before it is removed.
int Frag::add_out_atom(int32_t atom, int valency, bool set_explicitly) {
  out_atoms.push_back(OutAtom{atom, valency, set_explicitly, {}});
  return int(out_atoms.size()) - 1;
}

int Frag::out_atom_index(int32_t atom) const {
  for (size_t i = 0; i < out_atoms.size(); ++i)
    if (out_atoms[i].atom == atom) return int(i);
  return -1;
}

// Later out-atoms move down by one, so stored indices must be corrected, as
// WordGroups::take_out_atom does.
void Frag::remove_out_atom_at(int index) {
  if (index < 0 || size_t(index) >= out_atoms.size()) throw std::runtime_error("ZODEV Bug: out atom index out of range");
  out_atoms.erase(out_atoms.begin() + index);
}

// The atom also loses its entry among the functional atoms, not just its out-atoms.
void Frag::remove_out_atoms_of(int32_t atom) {
  std::erase_if(out_atoms, [&](const OutAtom& o) { return o.atom == atom; });
  std::erase(functional_atoms, atom);
}

// Turns one out-atom of valency 3 into three of valency 1 with the same atom and locant. The
// copies go to the end, so existing indices stay valid.
void Frag::split_out_atom(int index) {
  OutAtom& o = out_atoms[size_t(index)];
  const int n = o.valency;
  if (n <= 1) return;
  o.valency = 1;
  // Copied before the loop because push_back may move the vector's storage and leave the reference
  // o dangling.
  const OutAtom copy{o.atom, 1, o.set_explicitly, o.locant};
  for (int i = 1; i < n; ++i) out_atoms.push_back(copy);
}

void Frag::add_unique_index(int32_t atom) {
  if (std::find(functional_atoms.begin(), functional_atoms.end(), atom) == functional_atoms.end())
    functional_atoms.push_back(atom);
}

void Frag::adjust_explicit_hydrogens(int32_t atom, int delta) {
  if (has_out_atom_at(atom)) return;
  AtomRecord& r = atom_rec(atom);
  // A count of -1 means that no hydrogens are stated; adding to it would turn it into a real
  // number.
  if (r.explicit_h != -1) r.explicit_h = int8_t(r.explicit_h + delta);
}

void Frag::lower_explicit_hydrogens(int32_t atom, int n) {
  if (has_out_atom_at(atom)) return;
  auto it = prepaid_bond_orders.find(atom);
  // An order recorded as prepaid absorbs the whole reduction, and the stated hydrogens stay as
  // they are.
  if (it != prepaid_bond_orders.end() && it->second > 0) {
    it->second -= n;
    return;
  }
  AtomRecord& r = atom_rec(atom);
  // Stops at 0, because falling to -1 would change the meaning from "no hydrogens" to "not
  // stated".
  if (r.explicit_h >= 0) r.explicit_h = int8_t(std::max(0, r.explicit_h - n));
}

void Frag::clear_charge(int32_t atom) {
  AtomRecord& r = atom_rec(atom);
  r.charge = 0;
  if (atom >= 0 && size_t(atom) < proton_adjustment.size()) proton_adjustment[size_t(atom)] = 0;
  // The stated count belonged to the charged atom, so it goes back to "not stated". Aromatic atoms
  // keep theirs.
  if (!r.aromatic && r.explicit_h >= 0) r.explicit_h = -1;
}

// Brings a stereocentre's reference order up to date when it gains a fourth neighbour. Call it
// after the bond is in the graph, since it expects to find four live neighbours there. In any
// other situation the order is left alone.
void Frag::adjust_reference_order_for_new_bond(int32_t atom, int32_t neighbour) {
  if (!graph.is_atom_live(atom) || atom_rec(atom).chirality == 0) return;
  std::vector<int32_t> order = graph.reference_order(atom);
  if (order.size() != 3 || std::find(order.begin(), order.end(), neighbour) != order.end()) return;
  std::vector<int32_t> nb;
  for (int32_t n : graph.neighbors(atom))
    if (graph.is_atom_live(n)) nb.push_back(n);
  if (nb.size() != 4) return;
  for (int32_t o : order)
    if (std::find(nb.begin(), nb.end(), o) == nb.end()) return;
  // The newcomer takes second place and the other three keep their sequence: {a, b, c} becomes {a,
  // n, b, c}.
  order.insert(order.begin() + 1, neighbour);
  graph.set_reference_order(atom, order);
}

int Frag::placed_out_valency(int32_t atom) const {
  int sum = 0;
  for (const OutAtom& o : out_atoms)
    if (o.atom == atom && o.set_explicitly) sum += o.valency;
  return sum;
}

int Frag::total_charge() const {
  int sum = 0;
  for (int32_t a : graph.atom_slots()) sum += graph.atoms[size_t(a)].charge;
  return sum;
}

// ---- WordGroups --------------------------------------------------------------------

void WordGroups::take_out_atom(int i) {
  // Taken by value, because the entry is erased below while frag and index are still needed.
  const auto [frag, index] = out_atoms[size_t(i)];
  frag->remove_out_atom_at(index);
  // Entries store positions in the fragment's own list, which has just closed up. With positions
  // 0, 1 and 2, taking 1 leaves 0 and 1.
  for (auto& e : out_atoms)
    if (e.first == frag && e.second > index) --e.second;
  out_atoms.erase(out_atoms.begin() + i);
}

void WordGroups::take_functional_atom(int i) {
  const auto [frag, atom] = functional_atoms[size_t(i)];
  // Functional atoms are stored by atom id, not by position, so the other entries need no
  // correction.
  std::erase(frag->functional_atoms, atom);
  functional_atoms.erase(functional_atoms.begin() + i);
}

// Fragments are merged without repeats, but out-atoms and functional atoms are simply joined, so
// appending the same group twice would list them twice. The argument must be another object, since
// a vector cannot insert its own range.
void WordGroups::append(const WordGroups& other) {
  for (Frag* f : other.frags)
    if (std::find(frags.begin(), frags.end(), f) == frags.end()) frags.push_back(f);
  out_atoms.insert(out_atoms.end(), other.out_atoms.begin(), other.out_atoms.end());
  functional_atoms.insert(functional_atoms.end(), other.functional_atoms.begin(), other.functional_atoms.end());
}

// ---- BuildState registry and queue ----------------------------------------------

Frag* BuildState::frag_of(const PtNode* element) const {
  auto it = registry.find(element);
  return it == registry.end() ? nullptr : it->second.get();
}

Frag* BuildState::frag_of_or_throw(const PtNode* group) const {
  Frag* f = frag_of(group);
  if (!f) throw std::runtime_error("ZODEV Bug: group had no fragment: " + (group ? group->value : std::string()));
  return f;
}

void BuildState::add_bond(Frag* a, int32_t atom_a, Frag* b, int32_t atom_b, int order) {
  // A bond inside one fragment goes into its graph at once, and the reference order at both ends
  // is then updated. A bond between two fragments is only queued, so code that needs true bond
  // totals must count pending_bonds too.
  if (a == b) {
    a->graph.add_bond(atom_a, atom_b, uint8_t(order), BT_SINGLE, BS_NONE, false);
    a->adjust_reference_order_for_new_bond(atom_a, atom_b);
    a->adjust_reference_order_for_new_bond(atom_b, atom_a);
    return;
  }
  pending_bonds.push_back(InterFragmentBond{a, atom_a, b, atom_b, order});
}

// Counts bonds, not orders: a double bond adds one here but two in bond_order_sum_with_pending.
int BuildState::bond_count_with_pending(const Frag* f, int32_t atom) const {
  int n = int(f->graph.incident_bonds(atom).size());
  for (const InterFragmentBond& b : pending_bonds) {
    if (b.frag_a == f && b.atom_a == atom) ++n;
    if (b.frag_b == f && b.atom_b == atom) ++n;
  }
  return n;
}

int BuildState::bond_order_sum_with_pending(const Frag* f, int32_t atom) const {
  int sum = f->incoming_valency(atom);
  for (const InterFragmentBond& b : pending_bonds)
    if ((b.frag_a == f && b.atom_a == atom) || (b.frag_b == f && b.atom_b == atom)) sum += b.order;
  return sum;
}

// Atoms without a queued bond get no entry, and bonds of order 0 or less are left out.
PromisedValency BuildState::queued_valency(const Frag* f) const {
  PromisedValency out;
  for (const InterFragmentBond& b : pending_bonds) {
    if (b.order <= 0) continue;
    if (b.frag_a == f) out[b.atom_a] += b.order;
    if (b.frag_b == f) out[b.atom_b] += b.order;
  }
  return out;
}

std::vector<BondedPartner> BuildState::bonded_partners(Frag* f, int32_t atom) const {
  std::vector<BondedPartner> out;
  // The last field tells where a bond lives: -1 for one in the graph, else its position in
  // pending_bonds, which is good only while the queue is unchanged.
  for (int32_t bond : f->graph.incident_bonds(atom))
    out.push_back({f, f->graph.other_atom(bond, atom), f->graph.bonds[size_t(bond)].order, -1});
  for (size_t i = 0; i < pending_bonds.size(); ++i) {
    const InterFragmentBond& b = pending_bonds[i];
    if (b.frag_a == f && b.atom_a == atom)
      out.push_back({b.frag_b, b.atom_b, b.order, int32_t(i)});
    else if (b.frag_b == f && b.atom_b == atom)
      out.push_back({b.frag_a, b.atom_a, b.order, int32_t(i)});
  }
  return out;
}

std::vector<Frag*> BuildState::fragments_under(const PtNode* element) const {
  std::vector<Frag*> out;
  // The search for descendants does not cover the element itself, so a group is looked up
  // separately first.
  if (element->name == "group")
    if (Frag* f = frag_of(element)) out.push_back(f);
  for (PtNode* g : element->descendants_named("group"))
    if (Frag* f = frag_of(g)) out.push_back(f);
  return out;
}

// Works from the fragments upwards: each token's parents are climbed until the element is met. The
// result therefore follows the order of the fragment list, leaves out absorbed fragments, and is
// not limited to tokens named "group", unlike fragments_under.
std::vector<Frag*> BuildState::fragments_of_element(const PtNode* element) const {
  std::vector<Frag*> out;
  for (Frag* f : fragments) {
    if (is_absorbed(f) || !f->token) continue;
    for (const PtNode* n = f->token; n; n = n->parent)
      if (n == element) {
        out.push_back(f);
        break;
      }
  }
  return out;
}

}  // namespace quorvane::naming
