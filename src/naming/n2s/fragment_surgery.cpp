// Fragment copying with primed locants, copies of parse subtrees with their
// fragments, merging one fragment into another (queued bonds between them made),
// atom replacement and removal of atoms and fragments.
#include <algorithm>
#include <stdexcept>

#include "naming/n2s/build_state.h"

namespace quorvane::naming {
namespace {

// Adds primes so that locants of the copy do not clash with the source. p is the first prime count
// above the present one that the source lacks for this base. If it has "2" and "2'", p is 2 for
// both, and one round turns them into "2''" and "2'''".
std::string reprime(const Frag& source, const std::string& locant, int primes) {
  size_t t = 0;
  while (t < locant.size() && locant[locant.size() - 1 - t] == '\'') ++t;
  const std::string base = locant.substr(0, locant.size() - t);
  size_t p = t + 1;
  while (source.atom_position_by_locant(base + std::string(p, '\'')) >= 0) ++p;
  return base + std::string(t + p * size_t(primes), '\'');
}

}  // namespace

// Slot numbers stay the same, so atom ids of the source are valid in the copy. The fields are
// copied by hand, and a new member of Frag that is not added here would be lost in copies. The
// token is not copied; clone_with_fragments sets its own.
std::unique_ptr<Frag> copy_fragment(const Frag& s, int primes) {
  auto c = std::make_unique<Frag>();
  c->graph = s.graph.copy_structure();
  c->atoms = s.atoms;
  c->locants = s.locants;
  c->in_ring = s.in_ring;
  c->may_carry_hydrogen = s.may_carry_hydrogen;
  c->spare_valency = s.spare_valency;
  c->proton_adjustment = s.proton_adjustment;
  c->aromatic_hydrogen_atoms = s.aromatic_hydrogen_atoms;
  c->pending_parities = s.pending_parities;
  c->oxidation_numbers = s.oxidation_numbers;
  c->explicit_valencies = s.explicit_valencies;
  c->suffix_atom_set = s.suffix_atom_set;
  c->reserved_atoms = s.reserved_atoms;
  c->out_atoms = s.out_atoms;
  c->prepaid_bond_orders = s.prepaid_bond_orders;
  c->functional_atoms = s.functional_atoms;
  c->default_in_atom = s.default_in_atom;
  c->homology_labels = s.homology_labels;
  // Locants are looked up in s, not in c, since those of c change during the loop and would shift
  // the search for free primes.
  if (primes > 0)
    for (int32_t a : c->graph.atom_slots())
      if (size_t(a) < c->locants.size())
        for (std::string& l : c->locants[size_t(a)]) l = reprime(s, l, primes);
  return c;
}

// The copy belongs to no parse node, so copies owns it instead of the registry. Queued bonds of
// the original are not duplicated.
Frag* BuildState::add_fragment_copy(const Frag* f, int primes) {
  std::unique_ptr<Frag> c = copy_fragment(*f, primes);
  Frag* raw = c.get();
  copies.push_back(std::move(c));
  fragments.push_back(raw);
  return raw;
}

// Clones the subtree, copies the fragment of each group in it and repeats the queued bonds among
// those fragments.
std::unique_ptr<PtNode> BuildState::clone_with_fragments(const PtNode* element, int primes) {
  std::unique_ptr<PtNode> clone = element->clone();
  std::vector<PtNode*> sources = element->descendants_named("group");
  std::vector<PtNode*> targets = clone->descendants_named("group");
  std::unordered_map<const Frag*, Frag*> copy_of;
  // The clone lists its groups in the same order as the original, so equal indices are matching
  // nodes.
  for (size_t i = 0; i < sources.size() && i < targets.size(); ++i) {
    const Frag* f = frag_of(sources[i]);
    if (!f) continue;
    std::unique_ptr<Frag> c = copy_fragment(*f, primes);
    c->token = targets[i];
    Frag* raw = c.get();
    register_fragment(targets[i], std::move(c));
    fragments.push_back(raw);
    copy_of[f] = raw;
  }
  // add_bond can extend pending_bonds, which would invalidate a loop running over it directly, so
  // the loop uses a copy.
  const std::vector<InterFragmentBond> snapshot = pending_bonds;
  for (const InterFragmentBond& b : snapshot) {
    auto a = copy_of.find(b.frag_a), c = copy_of.find(b.frag_b);
    // Only bonds with both ends in the subtree are repeated; a bond leading out of it stays with
    // the original alone. Atom ids carry over because copy_fragment keeps slots.
    if (a != copy_of.end() && c != copy_of.end()) add_bond(a->second, b.atom_a, c->second, b.atom_b, b.order);
  }
  return clone;
}

// Appends atoms, bonds and per-atom data of s to t and leaves s unchanged. Afterwards map gives
// the slot in t for each slot of s, or -1 where s has no atom. The two must be different
// fragments, since t grows while s is being read.
void append_fragment_contents(const Frag& s, Frag& t, std::vector<int32_t>& map, bool with_aromatic_list) {
  map.assign(size_t(s.graph.atom_slot_count), -1);
  for (int32_t a : s.graph.atom_slots()) {
    const AtomRecord& r = s.atom_rec(a);
    // The atom-map number is kept: the end labels of a polymer repeat unit are
    // atom-map numbers and must reach the unified molecule.
    const int32_t n = t.graph.add_atom(r.elem, r.iso, r.charge, r.radical, r.explicit_h, r.chirality,
                                       r.aromatic != 0, kNoCoord, kNoCoord, kNoCoord, r.atom_map);
    map[size_t(a)] = n;
    // The arrays must grow right after add_atom, because the next lines write to the new slot.
    t.resize_atom_arrays();
    if (size_t(a) < s.locants.size()) t.locants[size_t(n)] = s.locants[size_t(a)];
    t.in_ring[size_t(n)] = s.ring_atom(a) ? 1 : 0;
    t.may_carry_hydrogen[size_t(n)] = s.carries_hydrogen(a) ? 1 : 0;
    t.spare_valency[size_t(n)] = s.spare(a) ? 1 : 0;
    t.proton_adjustment[size_t(n)] = int8_t(s.proton(a));
  }
  auto mapped = [&](int32_t a) { return a >= 0 && size_t(a) < map.size() ? map[size_t(a)] : -1; };
  // Marks atoms already listed in t, so that none enters t.atoms twice.
  std::vector<uint8_t> taken(size_t(t.graph.atom_slot_count), 0);
  for (int32_t a : t.atoms)
    if (a >= 0 && size_t(a) < taken.size()) taken[size_t(a)] = 1;
  for (int32_t a : s.atoms) {
    const int32_t n = mapped(a);
    if (n < 0 || taken[size_t(n)]) continue;
    taken[size_t(n)] = 1;
    t.atoms.push_back(n);
  }
  // Atoms in the graph of s that its atom list leaves out follow at the end, so every copied atom
  // is listed in t.
  for (int32_t a : s.graph.atom_slots()) {
    const int32_t n = map[size_t(a)];
    if (!taken[size_t(n)]) {
      taken[size_t(n)] = 1;
      t.atoms.push_back(n);
    }
  }
  if (with_aromatic_list)
    for (int32_t a : s.aromatic_hydrogen_atoms)
      if (mapped(a) >= 0) t.aromatic_hydrogen_atoms.push_back(mapped(a));
  for (const auto& [a, v] : s.oxidation_numbers)
    if (mapped(a) >= 0) t.oxidation_numbers[mapped(a)] = v;
  for (const auto& [a, v] : s.explicit_valencies)
    if (mapped(a) >= 0) t.explicit_valencies[mapped(a)] = v;
  for (int32_t a : s.suffix_atom_set)
    if (mapped(a) >= 0) t.suffix_atom_set.insert(mapped(a));
  for (int32_t a : s.reserved_atoms)
    if (mapped(a) >= 0) t.reserved_atoms.insert(mapped(a));
  for (int32_t b : s.graph.bond_slots()) {
    const BondRecord& r = s.graph.bonds[size_t(b)];
    t.graph.add_bond(map[size_t(r.atom1)], map[size_t(r.atom2)], r.order, r.bond_type, r.stereo, r.aromatic != 0);
  }
  for (int32_t a : s.graph.atom_slots()) {
    // The order is translated whole or not at all, because a list with a missing neighbour would
    // describe a different arrangement.
    const std::vector<int32_t> order = s.graph.reference_order(a);
    if (order.empty()) continue;
    std::vector<int32_t> translated;
    bool ok = true;
    for (int32_t o : order) {
      const int32_t n = mapped(o);
      if (n < 0) {
        ok = false;
        break;
      }
      translated.push_back(n);
    }
    if (ok) t.graph.set_reference_order(map[size_t(a)], translated);
  }
  for (const PendingParity& p : s.pending_parities) {
    if (mapped(p.centre) < 0) continue;
    PendingParity q = p;
    q.centre = mapped(p.centre);
    bool ok = true;
    // Negative entries name no atom and stay as they are. If a real neighbour has no image, the
    // whole parity is dropped.
    for (int32_t& r : q.refs) {
      if (r < 0) continue;
      if (mapped(r) < 0) {
        ok = false;
        break;
      }
      r = mapped(r);
    }
    if (ok) t.pending_parities.push_back(q);
  }
  for (const OutAtom& o : s.out_atoms) t.out_atoms.push_back(OutAtom{mapped(o.atom), o.valency, o.set_explicitly, {}});
  for (const auto& [a, v] : s.prepaid_bond_orders)
    if (mapped(a) >= 0) t.prepaid_bond_orders[mapped(a)] += v;
  for (int32_t a : s.functional_atoms)
    if (mapped(a) >= 0) t.functional_atoms.push_back(mapped(a));
  for (const auto& [a, label] : s.homology_labels)
    if (mapped(a) >= 0) t.homology_labels[mapped(a)] = label;
}

// Copies source into target and redirects its queued bonds. The source object is neither emptied
// nor destroyed, so callers can still read it; out_map, if given, receives the slot translation.
void BuildState::merge_fragment_into(Frag* source, Frag* target, std::vector<int32_t>* out_map) {
  std::vector<int32_t> map;
  append_fragment_contents(*source, *target, map, false);
  auto image = [&](int32_t a) { return a >= 0 && size_t(a) < map.size() ? map[size_t(a)] : -1; };
  for (InterFragmentBond& b : pending_bonds) {
    if (b.frag_a == source) {
      b.frag_a = target;
      b.atom_a = image(b.atom_a);
    }
    if (b.frag_b == source) {
      b.frag_b = target;
      b.atom_b = image(b.atom_b);
    }
    // With both ends in one fragment the queued bond can be made in the graph. A bond queued
    // between source and target ends up here once its source end has been redirected.
    if (b.frag_a == target && b.frag_b == target) {
      target->graph.add_bond(b.atom_a, b.atom_b, uint8_t(b.order), BT_SINGLE, BS_NONE, false);
      // The new bond takes the place of hydrogens, so both ends give up as many as its order.
      target->lower_explicit_hydrogens(b.atom_a, b.order);
      target->lower_explicit_hydrogens(b.atom_b, b.order);
      target->adjust_reference_order_for_new_bond(b.atom_a, b.atom_b);
      target->adjust_reference_order_for_new_bond(b.atom_b, b.atom_a);
      // Order 0 marks the entry as done. Erasing it here would disturb the running loop, so
      // erase_if clears the marked ones afterwards.
      b.order = 0;
    }
  }
  std::erase_if(pending_bonds, [](const InterFragmentBond& b) { return b.order == 0; });
  // Records where a listed fragment went. The source stays in fragments, so this entry is what
  // tells it apart from one still standing alone.
  if (std::find(fragments.begin(), fragments.end(), source) != fragments.end()) absorbed[source] = target;
  if (out_map) *out_map = std::move(map);
}

// Merges and makes one given bond directly. Unlike merge_fragment_into, it leaves hydrogen counts
// alone and keeps redirected bonds queued, even those with both ends now in target. Returns the
// slot that source_atom has in target.
int32_t BuildState::merge_fragment_with_bond(Frag* source, int32_t source_atom, Frag* target, int32_t target_atom,
                                             int order) {
  std::vector<int32_t> map;
  append_fragment_contents(*source, *target, map, false);
  auto image = [&](int32_t a) { return a >= 0 && size_t(a) < map.size() ? map[size_t(a)] : -1; };
  for (InterFragmentBond& b : pending_bonds) {
    if (b.frag_a == source) {
      b.frag_a = target;
      b.atom_a = image(b.atom_a);
    }
    if (b.frag_b == source) {
      b.frag_b = target;
      b.atom_b = image(b.atom_b);
    }
  }
  if (std::find(fragments.begin(), fragments.end(), source) != fragments.end()) absorbed[source] = target;
  const int32_t img = image(source_atom);
  target->graph.add_bond(target_atom, img, uint8_t(order), BT_SINGLE, BS_NONE, false);
  target->adjust_reference_order_for_new_bond(target_atom, img);
  target->adjust_reference_order_for_new_bond(img, target_atom);
  return img;
}

// Removes atom from f and queues its former bonds from replacement to the old neighbours. The
// bonds become real when the two fragments are merged, as replace_atom_with_fragment does.
void BuildState::replace_atom_preserving_bonds(Frag* f, int32_t atom, Frag* other, int32_t replacement) {
  // Must come before the copying below, or locants naming the old element would pass to the
  // replacement.
  f->remove_element_locants(atom);
  if (size_t(atom) < f->locants.size())
    for (const std::string& l : f->locants[size_t(atom)]) other->add_locant(replacement, l);
  const std::vector<int32_t> bonds = f->graph.incident_bonds(atom);
  for (int32_t bond : bonds) {
    const int32_t n = f->graph.other_atom(bond, atom);
    const int order = f->graph.bonds[size_t(bond)].order;
    AtomRecord& r = f->atom_rec(n);
    // Cutting the bond returns its order as hydrogens, 2 for a double bond, which
    // merge_fragment_into takes off again when it makes the queued bond. Neighbours with an
    // out-atom or without a fixed count are not raised.
    if (!f->has_out_atom_at(n) && r.explicit_h >= 0) r.explicit_h = int8_t(r.explicit_h + order);
    add_bond(other, replacement, f, n, order);
  }
  for (int32_t bond : bonds) f->graph.remove_bond(bond);
  f->graph.remove_atom(atom);
  f->remove_out_atoms_of(atom);
}

// The first atom of other takes over the place. The order matters: the first call queues the bonds
// and the merge then finds and makes them.
void BuildState::replace_atom_with_fragment(Frag* f, int32_t atom, Frag* other) {
  replace_atom_preserving_bonds(f, atom, other, other->first_atom_id());
  merge_fragment_into(other, f, nullptr);
}

// Drops the atom with its bonds, queued bonds and out-atoms. The hydrogen counts of its neighbours
// are not raised.
void BuildState::remove_atom(Frag* f, int32_t atom) {
  std::erase_if(pending_bonds, [&](const InterFragmentBond& b) {
    return (b.frag_a == f && b.atom_a == atom) || (b.frag_b == f && b.atom_b == atom);
  });
  for (int32_t bond : f->graph.incident_bonds(atom)) f->graph.remove_bond(bond);
  f->graph.remove_atom(atom);
  f->remove_out_atoms_of(atom);
}

void BuildState::remove_fragment(Frag* f) {
  std::erase(fragments, f);
  absorbed.erase(f);
  // Entries that name f as the fragment others went into must go as well, or they would point to a
  // removed fragment.
  std::erase_if(absorbed, [&](const auto& e) { return e.second == f; });
  std::erase_if(pending_bonds, [&](const InterFragmentBond& b) { return b.frag_a == f || b.frag_b == f; });
  for (auto it = registry.begin(); it != registry.end(); ++it)
    if (it->second.get() == f) {
      // Ownership moves to retired instead of ending, so raw pointers to f stay valid. Returning
      // right after the erase avoids using the invalidated iterator.
      retired.push_back(std::move(it->second));
      registry.erase(it);
      return;
    }
  for (auto it = copies.begin(); it != copies.end(); ++it)
    if (it->get() == f) {
      retired.push_back(std::move(*it));
      copies.erase(it);
      return;
    }
}

// Changes the atom in place to the single atom that smiles describes. Bonds and hydrogen count
// stay, while element and aromatic flag are replaced.
void Frag::replace_atom_by_heteroatom(int32_t atom, const std::string& smiles) {
  FragmentSmiles fs = read_fragment_smiles(smiles);
  if (fs.graph.live_atom_count != 1) throw std::runtime_error("Heteroatom smiles described a fragment with multiple atoms!");
  const AtomRecord& h = fs.graph.atoms[size_t(fs.first_atom)];
  AtomRecord& old = atom_rec(atom);
  // A neutral atom takes on the charge and adds the adjustment to its own. An atom that already
  // has the same charge gets the adjustment set, not added, so it is not counted twice. Different
  // charges throw.
  if (h.charge != 0) {
    if (proton_adjustment.size() <= size_t(atom)) proton_adjustment.resize(size_t(atom) + 1, 0);
    const int adjust = heteroatom_valency_adjustment(h);
    if (old.charge == 0) {
      old.charge = h.charge;
      add_proton(atom, adjust);
    } else if (old.charge != h.charge) {
      throw std::runtime_error("Charge conflict between replacement term and atom to be replaced");
    } else {
      proton_adjustment[size_t(atom)] = int8_t(adjust);
    }
  }
  old.elem = h.elem;
  old.aromatic = h.aromatic;
  remove_element_locants(atom);
}

}  // namespace quorvane::naming
