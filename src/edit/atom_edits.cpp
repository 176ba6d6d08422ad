/*
 * Edits the working molecule: adds, deletes and merges atoms and bonds and sets the properties of
 * single atoms. An edit that can upset an aromatic ring notes or writes out its double bonds
 * first, changes the graph, has aromaticity perceived again and then gives the noted orders back
 * to bonds that are still aromatic. Hydrogen counts are adjusted from the sum of bond orders
 * before and after, so that sum must be taken before a bond is added. Calls that name dead atoms
 * or would change nothing return before count_edit in the setters, deletions and merges, and leave
 * no undo step.
 */
#include "edit/atom_edits.h"

#include <algorithm>

#include "chem/kekule_matching.h"
#include "chem/kekule_patterns.h"
#include "chem/sssr.h"
#include "core/graph_components.h"
#include "core/graph_transfer.h"
#include "core/valence_limits.h"
#include "edit/edit_frame.h"
#include "edit/edit_helpers.h"

namespace quorvane {

namespace {

// The clamped setters share one pattern: write the ring system in Kekulé form,
// change the value, re-perceive aromaticity and give the bonds that come out
// aromatic again the orders they were written with.
template <typename Store>
void change_with_kekule_form(GraphWithStyle& ed, int32_t atom, Store store) {
  count_edit(ed);
  // The orders must be taken before the value changes: once aromaticity is perceived again, this
  // map is the one record of which ring bonds were drawn double.
  const KekuleOrderMap orders = kekulize_ring_system_at(ed, atom);
  store(ed.graph.atoms[size_t(atom)]);
  refresh_aromaticity(ed);
  reapply_kekule_orders(ed, orders);
}

// The structures a removal cut through, each written in a Kekulé form of its own
// as perception writes one (the matching's double bonds, every other aromatic
// bond single, the aromatic marks cleared), before the whole graph is perceived
// again. Perception matches all aromatic bonds together and, where some part has
// no Kekulé form (a pyridine without its nitrogen), writes every one single: so
// each structure cut loses only its own double bonds, as it would were the items
// deleted one at a time.
void kekulize_cut_structures(MoleculeGraph& g, const std::vector<int32_t>& cut) {
  std::vector<uint8_t> seen;
  std::vector<int32_t> source_atoms, source_bonds;
  for (int32_t start : cut) {
    if (!g.is_atom_live(start)) continue;
    const std::vector<int32_t> part = component_atoms(g, start, seen);
    const bool aromatic = std::any_of(part.begin(), part.end(), [&g](int32_t a) {
      const std::vector<int32_t> at = g.incident_bonds(a);
      return std::any_of(at.begin(), at.end(), [&g](int32_t b) { return is_aromatic_bond(g.bonds[size_t(b)]); });
    });
    // Also covers two cut atoms in one structure: after the first, its aromatic bonds are already
    // written out, so it is not matched a second time.
    if (!aromatic) continue;
    // The copy numbers its atoms and bonds anew; source_atoms and source_bonds lead from those
    // numbers back to the slots in g.
    const MoleculeGraph alone = extract_subgraph(g, part, &source_atoms, &source_bonds);
    const std::map<int32_t, int> doubles = rdkit_arom::kekule_assign(alone);
    for (int32_t a : source_atoms) g.atoms[size_t(a)].aromatic = 0;
    for (int32_t b : alone.bond_slots()) {
      if (!is_aromatic_bond(alone.bonds[size_t(b)])) continue;
      BondRecord& r = g.bonds[size_t(source_bonds[size_t(b)])];
      // A bond listed by the matching becomes double whatever value it maps to; an aromatic bond
      // not listed becomes single.
      const bool dbl = doubles.count(b) != 0;
      r.aromatic = 0;
      r.order = dbl ? 2 : 1;
      r.bond_type = dbl ? BT_DOUBLE : BT_SINGLE;
    }
  }
}

}  // namespace

// Tells whether an aromatic atom would have too many bonds after extra more. With a limit of 3, an
// atom with three covalent bonds and extra 1 gives 3 < 4, true; one with two bonds gives 3 < 3,
// false.
bool exceeds_aromatic_degree(const MoleculeGraph& g, int32_t atom, int extra) {
  if (!g.is_atom_live(atom) || !g.atoms[size_t(atom)].aromatic) return false;
  return ring_degree_limit(g.atoms[size_t(atom)].elem) < g.covalent_degree(atom) + extra;
}

int32_t add_bonded_atom(GraphWithStyle& ed, float x, float y, int element, int32_t from,
                        uint8_t bond_type) {
  StereoEditGuard guard(ed);
  MoleculeGraph& g = ed.graph;
  // A hydrogen bond has order 0 and takes up no valence, so this path leaves hydrogens,
  // aromaticity and stereo as they are.
  if (g.is_atom_live(from) && bond_type == BT_HYDROGEN) {
    count_edit(ed);
    const int32_t id = add_plain_atom(g, element, x, y);
    g.add_bond(from, id, 0, BT_HYDROGEN);
    unify_component_groups(ed);
    return id;
  }
  const bool linked = g.is_atom_live(from);
  // Asked before the bond exists, hence the extra 1. A ring is written out just when its atom
  // would be overfilled; an ordinary substituent leaves the aromatic marks alone.
  const bool kekulize = linked && exceeds_aromatic_degree(g, from, 1);
  count_edit(ed);
  KekuleOrderMap orders;
  if (kekulize) {
    const RingSet rings = find_sssr(g);
    kekulize_ring_system(ed, from, rings, compute_kekule_orders(g, rings), {}, &orders);
  }
  // With a dead or missing from, the atom is added on its own and none of the bond steps run.
  const float old_sum = linked ? incident_order_sum(ed, from) : 0.0f;
  const int32_t id = add_plain_atom(g, element, x, y);
  if (linked) {
    // The order is 1 whatever the bond type, so callers can pass other kinds of single bond but
    // not a double one.
    g.add_bond(from, id, 1, bond_type);
    adjust_explicit_hydrogens(ed, from, old_sum);
    if (kekulize) {
      refresh_aromaticity(ed);
      reapply_kekule_orders(ed, orders);
    }
    clear_and_reperceive(g, from);
    refresh_double_bond_stereo(ed);
    unify_component_groups(ed);
  }
  return id;
}

bool add_bond_between(GraphWithStyle& ed, int32_t a, int32_t b, uint8_t bond_type) {
  StereoEditGuard guard(ed);
  MoleculeGraph& g = ed.graph;
  // Refused before the edit is counted: an atom with itself, a dead atom, or a pair that already
  // has a bond.
  if (a == b || !g.is_atom_live(a) || !g.is_atom_live(b) || any_bond_between(g, a, b) >= 0)
    return false;
  if (bond_type == BT_HYDROGEN) {
    count_edit(ed);
    g.add_bond(a, b, 0, BT_HYDROGEN);
    unify_component_groups(ed);
    return true;
  }
  const bool ka = exceeds_aromatic_degree(g, a, 1), kb = exceeds_aromatic_degree(g, b, 1);
  count_edit(ed);
  KekuleOrderMap orders;
  if (ka || kb) {
    const RingSet rings = find_sssr(g);
    // Computed once for both ends. When a and b lie in the same ring system, the second writing
    // then agrees with the first instead of choosing other double bonds.
    const std::map<int32_t, int> kekule = compute_kekule_orders(g, rings);
    if (ka) kekulize_ring_system(ed, a, rings, kekule, {}, &orders);
    if (kb) kekulize_ring_system(ed, b, rings, kekule, {}, &orders);
  }
  const float sum_a = incident_order_sum(ed, a), sum_b = incident_order_sum(ed, b);
  g.add_bond(a, b, 1, bond_type);
  adjust_explicit_hydrogens(ed, a, sum_a);
  adjust_explicit_hydrogens(ed, b, sum_b);
  // Runs even when no ring was written out, unlike in add_bonded_atom: a bond between two existing
  // atoms can close a ring, a bond to a new end atom cannot.
  refresh_aromaticity(ed);
  reapply_kekule_orders(ed, orders);
  clear_and_reperceive(g, a);
  clear_and_reperceive(g, b);
  return true;
}

bool add_plain_bond(GraphWithStyle& ed, int32_t a, int32_t b) {
  StereoEditGuard guard(ed);
  return add_bond_between(ed, a, b, BT_SINGLE);
}

void prune_dead_display_records(MoleculeGraph& g) {
  prune_polymer_sgroups(g);
  // Walks backwards so that erasing an entry does not shift those still to be visited.
  for (size_t i = g.contractions.size(); i-- > 0;) {
    Contraction& c = g.contractions[i];
    if (!g.is_atom_live(c.head)) {
      g.contractions.erase(g.contractions.begin() + ptrdiff_t(i));
      continue;
    }
    std::erase_if(c.hidden, [&g](int32_t a) { return !g.is_atom_live(a); });
    // A contraction that hides nothing any more goes, unless it just changes the label, where an
    // empty list is normal.
    if (c.hidden.empty() && !c.relabel_only) g.contractions.erase(g.contractions.begin() + ptrdiff_t(i));
  }
  prune_ring_fills(g);
  for (size_t i = g.highlights.size(); i-- > 0;) {
    Highlight& h = g.highlights[i];
    std::erase_if(h.atoms, [&g](int32_t a) { return !g.is_atom_live(a); });
    std::erase_if(h.bonds, [&g](int32_t b) { return !g.is_bond_live(b); });
    // A highlight stays as long as one atom or one bond is left in it.
    if (h.atoms.empty() && h.bonds.empty()) g.highlights.erase(g.highlights.begin() + ptrdiff_t(i));
  }
  g.orbitals.erase_if([&g](const OrbitalRecord& o) {
    // A negative ref_atom means that there is none; otherwise the orbital goes when either atom is
    // gone.
    return !g.is_atom_live(o.atom) || (o.ref_atom >= 0 && !g.is_atom_live(o.ref_atom));
  });
  g.prune_dead_queries();
}

void delete_atom(GraphWithStyle& ed, int32_t atom) { delete_atoms_and_bonds(ed, {}, {atom}); }

void delete_bond(GraphWithStyle& ed, int32_t bond) { delete_atoms_and_bonds(ed, {bond}, {}); }

void delete_atoms_and_bonds(GraphWithStyle& ed, const std::vector<int32_t>& bonds,
                            const std::vector<int32_t>& atoms) {
  StereoEditGuard guard(ed);
  MoleculeGraph& g = ed.graph;
  const bool any = std::any_of(bonds.begin(), bonds.end(), [&g](int32_t b) { return g.is_bond_live(b); }) ||
                   std::any_of(atoms.begin(), atoms.end(), [&g](int32_t a) { return g.is_atom_live(a); });
  if (!any) return;
  count_edit(ed);
  // Must be read before the removals, as the last loop uses it to restore the drawn double bonds.
  const std::vector<int32_t> drawn_double = aromatic_double_bonds(ed);
  // The atoms left at the cut: each loses its parity and takes what its wedges
  // give, once all the removals are done.
  std::vector<int32_t> cut, beside_hidden;
  for (int32_t b : bonds) {
    // Checked again for each item, since a list may name a bond twice or name one that is already
    // dead.
    if (!g.is_bond_live(b)) continue;
    ed.pinned_bonds.erase(b);
    cut.push_back(g.bonds[size_t(b)].atom1);
    cut.push_back(g.bonds[size_t(b)].atom2);
    g.remove_bond(b);
  }
  auto remove_with_bonds = [&](int32_t a) {
    // The bonds are looked up before the atom is removed, while they can still be found, so that
    // no pin remains on a removed bond.
    for (int32_t b : g.incident_bonds(a, true)) ed.pinned_bonds.erase(b);
    g.remove_atom(a);
  };
  for (int32_t atom : atoms) {
    if (!g.is_atom_live(atom)) continue;
    std::vector<int32_t> hidden;
    for (const Contraction& c : g.contractions)
      if (c.head == atom) {
        // Deleting the head of a contraction takes its hidden atoms along. The contraction itself
        // is pruned later, so they would otherwise stay behind as loose atoms.
        hidden = c.hidden;
        break;
      }
    for (int32_t n : g.neighbors(atom)) cut.push_back(n);
    remove_with_bonds(atom);
    for (int32_t h : hidden)
      if (g.is_atom_live(h)) {
        // Kept apart from cut: these neighbours matter to the aromaticity check further down, but
        // their stereo is not cleared.
        for (int32_t n : g.neighbors(h)) beside_hidden.push_back(n);
        remove_with_bonds(h);
      }
  }
  std::sort(cut.begin(), cut.end());
  cut.erase(std::unique(cut.begin(), cut.end()), cut.end());
  bool at_cut = false;
  // The list can hold atoms that were deleted later in the same call, hence the test. All parities
  // are cleared first and then perceived in one pass.
  for (int32_t a : cut)
    if (g.is_atom_live(a)) {
      g.clear_atom_stereo(a);
      at_cut = true;
    }
  if (at_cut) g.perceive_missing_stereo();
  prune_dead_display_records(g);
  // Whole structures taken away leave the others as they were: only a cut
  // through a structure can change what is aromatic.
  cut.insert(cut.end(), beside_hidden.begin(), beside_hidden.end());
  // Deleting all six atoms of a benzene lists each as a neighbour of another, but none is live, so
  // the call ends here.
  if (std::none_of(cut.begin(), cut.end(), [&g](int32_t a) { return g.is_atom_live(a); })) return;
  kekulize_cut_structures(g, cut);
  refresh_aromaticity(ed);
  // Aromatic bonds drawn double before the cut stay double.
  for (int32_t b : drawn_double)
    if (g.is_bond_live(b) && g.bonds[size_t(b)].bond_type == BT_AROMATIC) g.bonds[size_t(b)].order = 2;
}

// The atom keep survives with its own element and charge but moves to the place of drop and takes
// over its bonds. Passing false for with_undo leaves counting the edit to the caller.
bool merge_atoms(GraphWithStyle& ed, int32_t keep, int32_t drop, bool with_undo) {
  StereoEditGuard guard(ed);
  MoleculeGraph& g = ed.graph;
  if (keep == drop || !g.is_atom_live(keep) || !g.is_atom_live(drop)) return false;
  const std::vector<int32_t> drop_bonds = g.incident_bonds(drop, true);
  const std::vector<int32_t> drop_neighbours = g.neighbors(drop);
  if (with_undo) count_edit(ed);

  // What is needed to rebuild a bond of drop on keep. drop_first records which end drop was, so
  // the new bond runs in the same direction.
  struct Moved {
    int32_t other;
    uint8_t order, bond_type, stereo, aromatic;
    bool drop_first;
  };
  std::vector<Moved> moved;
  for (int32_t b : drop_bonds) {
    if (!g.is_bond_live(b)) continue;
    const BondRecord r = g.bonds[size_t(b)];
    const int32_t o = r.atom1 == drop ? r.atom2 : r.atom1;
    // Left out are the bond to keep itself and bonds to a neighbour both atoms share. If keep is
    // bonded to C, and drop to C and D, just the bond to D moves.
    const bool duplicate = o == keep || any_bond_between(g, keep, o) >= 0;
    ed.pinned_bonds.erase(b);
    if (!duplicate) moved.push_back({o, r.order, r.bond_type, r.stereo, r.aromatic, r.atom1 == drop});
    g.remove_bond(b);
  }
  // Taken after the bonds of drop are gone, so the bond between the two no longer counts. If that
  // was keep's one bond and drop brings a double bond, the sum goes from 0 to 2.
  const float old_sum = incident_order_sum(ed, keep);
  for (const Moved& m : moved) {
    if (m.drop_first)
      g.add_bond(keep, m.other, m.order, m.bond_type, m.stereo, m.aromatic != 0);
    else
      g.add_bond(m.other, keep, m.order, m.bond_type, m.stereo, m.aromatic != 0);
  }
  adjust_explicit_hydrogens(ed, keep, old_sum);
  // The position must be read before drop is removed.
  g.atoms[size_t(keep)].x = g.atoms[size_t(drop)].x;
  g.atoms[size_t(keep)].y = g.atoms[size_t(drop)].y;
  g.remove_atom(drop);
  refresh_aromaticity(ed);
  clear_and_reperceive(g, keep);
  for (int32_t n : drop_neighbours)
    if (g.is_atom_live(n)) clear_and_reperceive(g, n);
  refresh_double_bond_stereo(ed);
  return true;
}

void set_atom_element(GraphWithStyle& ed, int32_t atom, int element) {
  StereoEditGuard guard(ed);
  MoleculeGraph& g = ed.graph;
  if (!g.is_atom_live(atom)) return;
  // Nothing would change: no undo step.
  if (g.atoms[size_t(atom)].elem == element && !g.atom_queries.count(atom) &&
      !g.atoms[size_t(atom)].aromatic)
    return;
  count_edit(ed);
  // An element that cannot carry the ring's double bond at this atom (O or S in
  // benzene, O on a substituted ring carbon): the ring system keeps the Kekule
  // structure it had, with only the bonds at the atom made single. Re-perceiving
  // the aromatic ring with the new element instead finds no Kekule structure and
  // leaves every ring bond single.
  KekuleOrderMap orders;
  if (g.atoms[size_t(atom)].aromatic) {
    RingCache local;
    RingCache& record = edit_ring_record(ed, local);
    const KekuleOrderMap kekule = edit_kekule_orders(g, record);
    const RingSet rings = record.rings;
    // Adds the Kekulé orders of the ring bonds and the stored orders of the others. A benzene
    // carbon has 2 + 1 = 3: oxygen, with valence 2, gives 3 > 2 and the ring is written out;
    // nitrogen, with 3, does not.
    int sum = 0;
    for (int32_t b : g.incident_bonds(atom)) {
      const auto it = kekule.find(b);
      sum += it != kekule.end() ? it->second : g.bonds[size_t(b)].order;
    }
    const int valence = normal_valence(element, g.atoms[size_t(atom)].charge);
    // An element without a positive normal valence skips this step.
    if (valence > 0 && sum > valence) {
      kekulize_ring_system(ed, atom, rings, kekule, {}, &orders);
      for (int32_t b : g.incident_bonds(atom)) {
        if (g.bonds[size_t(b)].order != 2) continue;
        g.bonds[size_t(b)].order = 1;
        g.bonds[size_t(b)].bond_type = BT_SINGLE;
        // Without this, reapplying the noted orders could make the bond double again.
        orders.erase(b);
      }
    }
  }
  g.atom_queries.erase(atom);
  g.atoms[size_t(atom)].elem = int16_t(element);
  // The mark is cleared so that perception decides afresh whether the new element belongs to an
  // aromatic ring.
  g.atoms[size_t(atom)].aromatic = 0;
  refresh_aromaticity(ed);
  reapply_kekule_orders(ed, orders);
}

bool set_atom_charge(GraphWithStyle& ed, int32_t atom, int charge) {
  if (!ed.graph.is_atom_live(atom)) return false;
  // Limited to -4 to 4 before the comparison, so raising an atom already at 4 returns false and
  // counts no edit.
  const int v = std::max(std::min(charge, 4), -4);
  if (v == ed.graph.atoms[size_t(atom)].charge) return false;
  change_with_kekule_form(ed, atom, [v](AtomRecord& a) { a.charge = int8_t(v); });
  return true;
}

void adjust_atom_charge(GraphWithStyle& ed, int32_t atom, int delta) {
  if (!ed.graph.is_atom_live(atom)) return;
  set_atom_charge(ed, atom, ed.graph.atoms[size_t(atom)].charge + delta);
}

bool set_atom_explicit_h(GraphWithStyle& ed, int32_t atom, int count) {
  if (!ed.graph.is_atom_live(atom)) return false;
  // Limited to -1 to 15; a negative count stands for none set, as set_atom_radical reads it.
  const int v = std::max(std::min(count, 15), -1);
  if (v == ed.graph.atoms[size_t(atom)].explicit_h) return false;
  change_with_kekule_form(ed, atom, [v](AtomRecord& a) { a.explicit_h = int8_t(v); });
  return true;
}

bool set_atom_radical(GraphWithStyle& ed, int32_t atom, int radical) {
  MoleculeGraph& g = ed.graph;
  if (!g.is_atom_live(atom)) return false;
  const int v = radical < 1 ? 0 : radical >= 3 ? 3 : radical;
  if (v == g.atoms[size_t(atom)].radical) return false;
  // Read before the change because the radical is about to alter it. A carbon with 4 implicit
  // hydrogens and no count set gets 3 with radical 1. A count already set stays, and clearing the
  // radical resets it to -1.
  const int hydrogens_before = g.implicit_hydrogens(atom);
  change_with_kekule_form(ed, atom, [&](AtomRecord& a) {
    a.radical = uint8_t(v);
    if (radical < 1)
      a.explicit_h = -1;
    else if (a.explicit_h < 0)
      a.explicit_h = int8_t(std::max(0, hydrogens_before - v));
  });
  return true;
}

bool set_atom_isotope(GraphWithStyle& ed, int32_t atom, int mass_number) {
  MoleculeGraph& g = ed.graph;
  // Compared after the cast to the stored width. A mass number does not affect bonding, so the
  // rings need no new perception.
  if (!g.is_atom_live(atom) || g.atoms[size_t(atom)].iso == int16_t(mass_number)) return false;
  count_edit(ed);
  g.atoms[size_t(atom)].iso = int16_t(mass_number);
  return true;
}

// Affects the label alone, so the edit is counted but nothing is perceived again.
bool set_atom_label_show(GraphWithStyle& ed, int32_t atom, uint8_t show) {
  MoleculeGraph& g = ed.graph;
  if (!g.is_atom_live(atom) || g.atoms[size_t(atom)].label_show == show) return false;
  count_edit(ed);
  g.atoms[size_t(atom)].label_show = show;
  return true;
}

}  // namespace quorvane
