// Graph surgery on fragments: copies with primed locants, parse subtrees cloned
// with their fragments, one fragment's contents copied into another, merges that
// make the queued bonds between them, atom replacement and removal.
#include <algorithm>
#include <stdexcept>
#include <unordered_map>

#include "naming/n2s/base/build_budget.h"
#include "naming/n2s/base/build_state.h"

namespace quorvane::naming {
namespace {

// Copies fragments and joins their contents while keeping the graph, the data keyed by atom id and
// the bond queue in step. A copy keeps its source's atom ids, so bonds and side data carry over by
// number; a merge gives atoms new ids through a map that holds -1 where nothing was copied.
// Replacing an atom by a fragment takes two stages: its bonds are queued towards the other
// fragment, then the merge makes them real. Removed fragments move to a retired list that still
// owns them, so raw pointers to them stay valid.
std::string reprimed(const Frag& source, const std::string& locant, int primes) {
  size_t t = 0;
  while (t < locant.size() && locant[locant.size() - 1 - t] == '\'') ++t;
  const std::string base = locant.substr(0, locant.size() - t);
  // The step grows until the base with p primes names no atom of the source. With 1 and 1' present
  // and primes = 1, both reach p = 2, so 1 becomes 1'' and 1' becomes 1''', clear of the old pair.
  size_t p = t + 1;
  while (source.atom_position_by_locant(base + std::string(p, '\'')) >= 0) ++p;
  // Multiplying the step keeps several copies apart: in the same example primes = 2 gives four and
  // five primes.
  return base + std::string(t + p * size_t(primes), '\'');
}

}  // namespace

// Side arrays are taken over by atom id, which relies on the graph copy keeping its slot numbers.
// A new Frag field has to be added here or copies lose it. The token is left for the caller to
// set.
std::unique_ptr<Frag> copy_fragment(const Frag& source, int primes) {
  charge_made_atoms(source.graph.live_atom_count);
  auto copy = std::make_unique<Frag>();
  copy->graph = source.graph.copy_structure();
  copy->atoms = source.atoms;
  copy->locants = source.locants;
  copy->in_ring = source.in_ring;
  copy->may_carry_hydrogen = source.may_carry_hydrogen;
  copy->spare_valency = source.spare_valency;
  copy->proton_adjustment = source.proton_adjustment;
  copy->aromatic_hydrogen_atoms = source.aromatic_hydrogen_atoms;
  copy->hydrogen_named = source.hydrogen_named;
  copy->indicated_hydrogen_named = source.indicated_hydrogen_named;
  copy->hydro_prefixes_named = source.hydro_prefixes_named;
  copy->added_hydrogen_named = source.added_hydrogen_named;
  copy->indicated_hydrogen_unneeded = source.indicated_hydrogen_unneeded;
  copy->fused_parent_needs_hydrogen = source.fused_parent_needs_hydrogen;
  copy->pending_parities = source.pending_parities;
  copy->oxidation_numbers = source.oxidation_numbers;
  copy->explicit_valencies = source.explicit_valencies;
  copy->suffix_atom_set = source.suffix_atom_set;
  copy->reserved_atoms = source.reserved_atoms;
  copy->out_atoms = source.out_atoms;
  copy->prepaid_bond_orders = source.prepaid_bond_orders;
  copy->functional_atoms = source.functional_atoms;
  copy->default_in_atom = source.default_in_atom;
  copy->homology_labels = source.homology_labels;
  // Locants are looked up in the source because those of the copy change during this loop.
  if (primes > 0)
    for (int32_t a = 0; a < copy->graph.atom_slot_count; ++a) {
      if (!copy->graph.is_atom_live(a) || size_t(a) >= copy->locants.size()) continue;
      for (std::string& l : copy->locants[size_t(a)]) l = reprimed(source, l, primes);
    }
  return copy;
}

// Clones a parse subtree and gives each cloned group that has a fragment a copy of its own,
// registered under the new element.
std::unique_ptr<PtNode> BuildState::clone_with_fragments(const PtNode* element, int primes) {
  std::unique_ptr<PtNode> clone = element->clone();
  const std::vector<PtNode*> sources = element->descendants_named("group");
  const std::vector<PtNode*> targets = clone->descendants_named("group");
  std::unordered_map<const Frag*, Frag*> copy_of;
  // Groups are paired by position, so both lists must come in the same order.
  for (size_t i = 0; i < sources.size() && i < targets.size(); ++i) {
    const Frag* f = frag_of(sources[i]);
    if (!f) continue;
    std::unique_ptr<Frag> copy = copy_fragment(*f, primes);
    copy->token = targets[i];
    Frag* raw = copy.get();
    register_fragment(targets[i], std::move(copy));
    fragments.push_back(raw);
    copy_of[f] = raw;
  }
  // Iterates over a snapshot because add_bond may grow pending_bonds and invalidate a running
  // iterator.
  const std::vector<InterFragmentBond> snapshot = pending_bonds;
  for (const InterFragmentBond& q : snapshot) {
    const auto a = copy_of.find(q.frag_a);
    const auto b = copy_of.find(q.frag_b);
    // A queued bond is repeated when both ends were copied; one leading out of the subtree is not,
    // so the clone starts unattached. The atom ids still fit, since copies keep them.
    if (a != copy_of.end() && b != copy_of.end()) add_bond(a->second, q.atom_a, b->second, q.atom_b, q.order);
  }
  return clone;
}

// Leaves the source untouched and fills map from source atom id to target id, with -1 for dead
// slots. Callers need the map to redirect whatever still refers to the source's atoms.
void append_fragment_contents(const Frag& source, Frag& target, std::vector<int32_t>& map,
                              bool with_aromatic_hydrogen_atoms) {
  const MoleculeGraph& sg = source.graph;
  MoleculeGraph& tg = target.graph;
  charge_merged_atoms(sg.live_atom_count);
  map.assign(size_t(sg.atom_slot_count), -1);
  auto mapped = [&](int32_t a) { return a >= 0 && size_t(a) < map.size() && map[size_t(a)] >= 0; };
  for (int32_t a = 0; a < sg.atom_slot_count; ++a) {
    if (!sg.is_atom_live(a)) continue;
    const AtomRecord& r = sg.atoms[size_t(a)];
    // The atom-map number goes along: the end labels of a polymer repeat unit are
    // atom-map numbers and must reach the unified molecule.
    const int32_t n = tg.add_atom(r.elem, r.iso, r.charge, r.radical, r.explicit_h, r.chirality, r.aromatic != 0,
                                  kNoCoord, kNoCoord, kNoCoord, r.atom_map);
    map[size_t(a)] = n;
    // The arrays must grow before the writes below, which index them by the new id.
    target.resize_atom_arrays();
    // A source array may be shorter than the slot count; the fallback then stands in, for instance
    // 1 for may_carry_hydrogen.
    auto at = [a](const auto& v, auto fallback) { return size_t(a) < v.size() ? v[size_t(a)] : fallback; };
    target.locants[size_t(n)] = at(source.locants, std::vector<std::string>{});
    target.in_ring[size_t(n)] = at(source.in_ring, uint8_t(0));
    target.may_carry_hydrogen[size_t(n)] = at(source.may_carry_hydrogen, uint8_t(1));
    target.spare_valency[size_t(n)] = at(source.spare_valency, uint8_t(0));
    target.proton_adjustment[size_t(n)] = at(source.proton_adjustment, int8_t(0));
  }
  std::vector<uint8_t> taken(map.size(), 0);
  // Listed atoms go first and keep their order, with repeats skipped; live atoms missing from the
  // list follow by slot, so each copied atom is listed once.
  for (int32_t a : source.atoms) {
    if (!mapped(a) || taken[size_t(a)]) continue;
    taken[size_t(a)] = 1;
    target.atoms.push_back(map[size_t(a)]);
  }
  for (int32_t a = 0; a < sg.atom_slot_count; ++a)
    if (mapped(a) && !taken[size_t(a)]) target.atoms.push_back(map[size_t(a)]);
  // These flags only ever turn on: a statement made by the name about either part holds for the
  // merged fragment.
  target.hydrogen_named = target.hydrogen_named || source.hydrogen_named;
  target.indicated_hydrogen_named = target.indicated_hydrogen_named || source.indicated_hydrogen_named;
  target.hydro_prefixes_named = target.hydro_prefixes_named || source.hydro_prefixes_named;
  target.added_hydrogen_named = target.added_hydrogen_named || source.added_hydrogen_named;
  target.indicated_hydrogen_unneeded = target.indicated_hydrogen_unneeded || source.indicated_hydrogen_unneeded;
  target.fused_parent_needs_hydrogen = target.fused_parent_needs_hydrogen || source.fused_parent_needs_hydrogen;
  if (with_aromatic_hydrogen_atoms)
    for (int32_t a : source.aromatic_hydrogen_atoms)
      if (mapped(a)) target.aromatic_hydrogen_atoms.push_back(map[size_t(a)]);
  for (const auto& [a, v] : source.oxidation_numbers)
    if (mapped(a)) target.oxidation_numbers[map[size_t(a)]] = v;
  for (const auto& [a, v] : source.explicit_valencies)
    if (mapped(a)) target.explicit_valencies[map[size_t(a)]] = v;
  for (int32_t a : source.suffix_atom_set)
    if (mapped(a)) target.suffix_atom_set.insert(map[size_t(a)]);
  for (int32_t a : source.reserved_atoms)
    if (mapped(a)) target.reserved_atoms.insert(map[size_t(a)]);
  for (int32_t b = 0; b < sg.bond_slot_count; ++b) {
    if (!sg.is_bond_live(b)) continue;
    const BondRecord& r = sg.bonds[size_t(b)];
    tg.add_bond(map[size_t(r.atom1)], map[size_t(r.atom2)], r.order, r.bond_type, r.stereo, r.aromatic != 0);
  }
  // Neighbour orders are translated after the bonds exist. An order with an unmapped neighbour is
  // skipped whole, as a partial one would no longer describe the atom.
  for (int32_t a = 0; a < sg.atom_slot_count; ++a) {
    if (!sg.is_atom_live(a)) continue;
    const std::vector<int32_t> order = sg.reference_order(a);
    if (order.empty()) continue;
    std::vector<int32_t> translated;
    bool ok = true;
    for (int32_t n : order) {
      if (!mapped(n)) {
        ok = false;
        break;
      }
      translated.push_back(map[size_t(n)]);
    }
    if (ok) tg.set_reference_order(map[size_t(a)], translated);
  }
  for (const PendingParity& p : source.pending_parities) {
    if (!mapped(p.centre)) continue;
    PendingParity q{map[size_t(p.centre)], p.refs, p.parity};
    bool ok = true;
    // Negative references are placeholders and pass through unchanged; an unmapped real one drops
    // the whole parity.
    for (int32_t& r : q.refs) {
      if (r < 0) continue;
      if (!mapped(r)) ok = false;
      else r = map[size_t(r)];
    }
    if (ok) target.pending_parities.push_back(q);
  }
  // An out atom whose atom was not copied keeps its entry with atom -1, so the count and positions
  // of the entries survive.
  for (const OutAtom& o : source.out_atoms)
    target.out_atoms.push_back(OutAtom{mapped(o.atom) ? map[size_t(o.atom)] : -1, o.valency, o.set_explicitly, {}});
  for (const auto& [a, v] : source.prepaid_bond_orders)
    if (mapped(a)) target.prepaid_bond_orders[map[size_t(a)]] += v;
  for (int32_t a : source.functional_atoms)
    if (mapped(a)) target.functional_atoms.push_back(map[size_t(a)]);
  for (const auto& [a, label] : source.homology_labels)
    if (mapped(a)) target.homology_labels[map[size_t(a)]] = label;
}

// The copy belongs to no parse element, so copies owns it instead of the registry, and fragments
// holds just the raw pointer.
Frag* BuildState::add_fragment_copy(const Frag* frag, int primes) {
  std::unique_ptr<Frag> copy = copy_fragment(*frag, primes);
  copy->token = nullptr;
  Frag* raw = copy.get();
  copies.push_back(std::move(copy));
  fragments.push_back(raw);
  return raw;
}

Frag* BuildState::add_plain_fragment_copy(const Frag* frag) { return add_fragment_copy(frag, 0); }

// Copies from into into and makes real each queued bond that now has both ends there. The fragment
// from stays allocated and, if listed in fragments, is recorded as absorbed.
void BuildState::merge_fragment_into(Frag* from, Frag* into, std::vector<int32_t>* map_out) {
  std::vector<int32_t> map;
  append_fragment_contents(*from, *into, map, false);
  for (InterFragmentBond& q : pending_bonds) {
    // The comma joins both assignments under the if: fragment and atom id must change together, or
    // the id would be read against the wrong graph.
    if (q.frag_a == from) q.frag_a = into, q.atom_a = map[size_t(q.atom_a)];
    if (q.frag_b == from) q.frag_b = into, q.atom_b = map[size_t(q.atom_b)];
    if (q.frag_a == into && q.frag_b == into && q.order != 0) {
      into->graph.add_bond(q.atom_a, q.atom_b, uint8_t(q.order), BT_SINGLE, BS_NONE, false);
      // The new bond takes the place of hydrogens stated on both ends, so each count is lowered by
      // the bond order.
      into->lower_explicit_hydrogens(q.atom_a, q.order);
      into->lower_explicit_hydrogens(q.atom_b, q.order);
      into->adjust_reference_order_for_new_bond(q.atom_a, q.atom_b);
      into->adjust_reference_order_for_new_bond(q.atom_b, q.atom_a);
      // Order 0 marks the bond as made; erasing here would upset the loop, so the sweep below does
      // it.
      q.order = 0;
    }
  }
  std::erase_if(pending_bonds, [](const InterFragmentBond& q) { return q.order == 0; });
  if (std::find(fragments.begin(), fragments.end(), from) != fragments.end()) absorbed[from] = into;
  if (map_out) *map_out = std::move(map);
}

// Unlike merge_fragment_into, this redirects queued bonds but leaves them queued, keeps the
// aromatic hydrogen list and lowers no hydrogen counts. It adds the one given bond and returns the
// new id of from_atom.
int32_t BuildState::merge_fragment_with_bond(Frag* from, int32_t from_atom, Frag* into, int32_t into_atom, int order) {
  std::vector<int32_t> map;
  append_fragment_contents(*from, *into, map, true);
  const int32_t image = map[size_t(from_atom)];
  for (InterFragmentBond& q : pending_bonds) {
    if (q.frag_a == from) q.frag_a = into, q.atom_a = map[size_t(q.atom_a)];
    if (q.frag_b == from) q.frag_b = into, q.atom_b = map[size_t(q.atom_b)];
  }
  if (std::find(fragments.begin(), fragments.end(), from) != fragments.end()) absorbed[from] = into;
  into->graph.add_bond(into_atom, image, uint8_t(order), BT_SINGLE, BS_NONE, false);
  into->adjust_reference_order_for_new_bond(into_atom, image);
  into->adjust_reference_order_for_new_bond(image, into_atom);
  return image;
}

// Moves an atom's locants to the replacement and queues its bonds there, then deletes it. The two
// parts stay separate graphs until a merge makes those bonds.
void BuildState::replace_atom_preserving_bonds(Frag* frag, int32_t atom, Frag* other, int32_t replacement) {
  frag->remove_element_locants(atom);
  for (const std::string& l : frag->locants_at(atom)) other->add_locant(replacement, l);
  const std::vector<int32_t> bonds = frag->graph.incident_bonds(atom);
  for (int32_t b : bonds) {
    const int32_t neighbour = frag->graph.other_atom(b, atom);
    const int order = frag->graph.bonds[size_t(b)].order;
    int8_t& h = frag->graph.atoms[size_t(neighbour)].explicit_h;
    // Raising the count offsets the lowering done when the queued bond is made: with a double
    // bond, 1 goes to 3 here and back to 1 in the merge.
    if (frag->out_atom_index(neighbour) < 0 && h >= 0) h = int8_t(h + order);
    add_bond(other, replacement, frag, neighbour, order);
  }
  // Bonds go in a second pass, after their orders and neighbours have been read.
  for (int32_t b : bonds) frag->graph.remove_bond(b);
  frag->graph.remove_atom(atom);
  frag->remove_out_atoms_of(atom);
}

// The queueing must come first, because the merge is what makes the queued bonds. The first atom
// of other takes the old atom's place.
void BuildState::replace_atom_with_fragment(Frag* frag, int32_t atom, Frag* other) {
  replace_atom_preserving_bonds(frag, atom, other, other->first_atom_id());
  merge_fragment_into(other, frag, nullptr);
}

// Queued bonds to the atom are dropped first, so that none is left pointing at a dead slot.
void BuildState::remove_atom(Frag* frag, int32_t atom) {
  std::erase_if(pending_bonds, [&](const InterFragmentBond& q) { return q.ends_at(frag, atom); });
  frag->remove_atom_with_bonds(atom);
}

void BuildState::remove_fragment(Frag* frag) {
  std::erase(fragments, frag);
  // Absorption records are cleared in both directions, whether this fragment was merged or
  // received the merge.
  absorbed.erase(frag);
  std::erase_if(absorbed, [&](const auto& kv) { return kv.second == frag; });
  std::erase_if(pending_bonds, [&](const InterFragmentBond& q) { return q.frag_a == frag || q.frag_b == frag; });
  for (auto it = registry.begin(); it != registry.end(); ++it)
    if (it->second.get() == frag) {
      // Ownership moves to retired before the entry is erased, and the return follows at once
      // because the erase invalidates the iterator.
      retired.push_back(std::move(it->second));
      registry.erase(it);
      return;
    }
  for (auto it = copies.begin(); it != copies.end(); ++it)
    if (it->get() == frag) {
      retired.push_back(std::move(*it));
      copies.erase(it);
      return;
    }
}

// Changes the element in place, so the atom keeps its id and bonds. A neutral replacement leaves
// the old charge alone.
void Frag::replace_atom_by_heteroatom(int32_t atom, const std::string& smiles) {
  const FragmentSmiles read = read_fragment_smiles(smiles);
  if (read.graph.live_atom_count != 1) throw std::runtime_error("Heteroatom smiles described a fragment with multiple atoms!");
  const AtomRecord& fresh = read.graph.atoms[size_t(read.first_atom)];
  AtomRecord& old = graph.atoms[size_t(atom)];
  if (fresh.charge != 0) {
    if (proton_adjustment.size() <= size_t(atom)) proton_adjustment.resize(size_t(atom) + 1, 0);
    const int adjust = heteroatom_valency_adjustment(fresh);
    if (old.charge == 0) {
      old.charge = fresh.charge;
      proton_adjustment[size_t(atom)] = int8_t(proton_adjustment[size_t(atom)] + adjust);
    } else if (old.charge != fresh.charge) {
      throw std::runtime_error("Charge conflict between replacement term and atom to be replaced");
    } else {
      // With equal charges the adjustment is set, not added, so the same charge is not counted
      // twice.
      proton_adjustment[size_t(atom)] = int8_t(adjust);
    }
  }
  old.elem = fresh.elem;
  old.aromatic = fresh.aromatic;
  remove_element_locants(atom);
}

}  // namespace quorvane::naming
