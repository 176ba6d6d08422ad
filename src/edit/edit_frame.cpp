/*
 * Provides the upkeep that edits of the working structure share: saving and carrying over atom
 * parities, repairing wedges, bringing aromaticity, Kekulé orders and double-bond marks up to
 * date, and replacing or merging whole graphs. The two guards do their work in their destructors,
 * so one has to be constructed before the graph changes and its clean-up then runs on every way
 * out, early returns included. Ring perception and Kekulé orders go through a RingCache keyed by
 * the topology hash, which the structure may lend. Atom and bond ids are slots that can be dead
 * after an edit, so saved ids are tested for liveness before use.
 */
#include "edit/edit_frame.h"

#include <algorithm>
#include <exception>
#include <optional>

#include "chem/aromaticity.h"
#include "chem/double_bond_marks.h"
#include "chem/kekule_patterns.h"
#include "chem/ring_inputs.h"
#include "chem/smiles_reader.h"
#include "chem/stereo_recheck.h"
#include "core/graph_components.h"
#include "edit/edit_helpers.h"
#include "layout2d/coordgen_layout.h"
#include "layout2d/drawn_coordinates.h"

namespace quorvane {

// Both lists arrive by value, so sorting leaves the callers' orders alone; a reference order would
// lose its meaning if it were sorted. Repeats count: {1, 1, 2} and {1, 2, 2} differ.
bool same_members(std::vector<int32_t> a, std::vector<int32_t> b) {
  std::sort(a.begin(), a.end());
  std::sort(b.begin(), b.end());
  return a == b;
}

// A mark belongs to the bond's atom1 end only, so a wedge that merely ends at the atom does not
// count. Passing -1 as skip_bond skips nothing.
bool has_wedge_rooted_at(const MoleculeGraph& g, int32_t atom, int32_t skip_bond) {
  if (!g.is_atom_live(atom)) return false;
  for (int32_t b : g.incident_bonds(atom, true)) {
    if (b == skip_bond) continue;
    const BondRecord& r = g.bonds[size_t(b)];
    if (r.atom1 == atom && is_wedge_mark(r.stereo)) return true;
  }
  return false;
}

// Keeps only parities that nothing in the drawing shows. Each record holds the neighbour order the
// parity refers to, because a parity without its order means nothing once neighbours change.
std::vector<AtomStereoRecord> snapshot_atom_stereo(const GraphWithStyle& ed) {
  const MoleculeGraph& g = ed.graph;
  std::vector<AtomStereoRecord> out;
  for (int32_t a : g.atom_slots()) {
    const uint8_t parity = g.atoms[size_t(a)].chirality;
    if (parity == 0 || has_wedge_rooted_at(g, a, -1)) continue;
    std::vector<int32_t> order = g.reference_order(a);
    // An order that no longer lists the present neighbours cannot be translated after the edit, so
    // it is not saved.
    if (!same_members(order, g.neighbors(a))) continue;
    out.push_back({a, parity, std::move(order), g.stereo_group(a)});
  }
  return out;
}

// Works from the difference between the saved neighbours and the present ones. One neighbour
// exchanged, one gained by a three-neighbour atom, or one lost by a four-neighbour atom can be
// carried over; a larger change drops the parity.
void restore_atom_stereo(GraphWithStyle& ed, const std::vector<AtomStereoRecord>& records) {
  MoleculeGraph& g = ed.graph;
  for (const AtomStereoRecord& r : records) {
    if (!g.is_atom_live(r.atom)) continue;
    const std::vector<int32_t> now = g.neighbors(r.atom);
    // The edit already left a parity that fits the present neighbours; the saved one must not
    // overwrite it.
    if (g.atoms[size_t(r.atom)].chirality != 0 && same_members(g.reference_order(r.atom), now))
      continue;
    // With unchanged neighbours the saved parity is not put back, so a parity the edit itself
    // cleared stays cleared.
    if (same_members(r.reference_order, now)) continue;
    if (has_wedge_rooted_at(g, r.atom, -1)) continue;

    std::vector<int32_t> removed, added;
    for (int32_t n : r.reference_order)
      if (std::find(now.begin(), now.end(), n) == now.end()) removed.push_back(n);
    for (int32_t n : now)
      if (std::find(r.reference_order.begin(), r.reference_order.end(), n) ==
          r.reference_order.end())
        added.push_back(n);

    if (!g.can_be_stereocentre(r.atom)) {
      if (g.atoms[size_t(r.atom)].chirality != 0) g.clear_atom_stereo(r.atom);
      continue;
    }
    std::vector<int32_t> order = r.reference_order;
    uint8_t parity = r.parity;
    if (removed.size() == 1 && added.size() == 1) {
      // The newcomer takes the place of the one that left, so the parity holds as it is: {4, 7, 9,
      // 12} with 7 replaced by 20 becomes {4, 20, 9, 12}.
      std::replace(order.begin(), order.end(), removed[0], added[0]);
    } else if (removed.empty() && added.size() == 1 && order.size() == 3) {
      // The new neighbour goes in at index 1, the place the removal below also counts from; {4, 7,
      // 9} gaining 20 becomes {4, 20, 7, 9}. Changing one of the two without the other would flip
      // centres when a neighbour is removed and added again.
      order.insert(order.begin() + 1, added[0]);
    } else if (removed.size() == 1 && added.empty() && order.size() == 4) {
      const auto k = std::find(order.begin(), order.end(), removed[0]) - order.begin();
      order.erase(order.begin() + k);
      // Moving the lost neighbour from index k to index 1 takes |k - 1| swaps, and each swap
      // reverses the parity. Losing index 0 or 2 exchanges 1 and 2; losing index 1 or 3 keeps the
      // value.
      if (std::abs(k - 1) % 2 == 1) parity = parity == 1 ? 2 : 1;
    } else {
      if (g.atoms[size_t(r.atom)].chirality != 0) g.clear_atom_stereo(r.atom);
      continue;
    }
    g.atoms[size_t(r.atom)].chirality = parity;
    g.set_reference_order(r.atom, order);
    g.set_stereo_group(r.atom, r.stereo_group);
  }
}

// Tries each reported atom by exchanging wedge and hash on the bonds that start there, then
// previews the whole graph again. If the atom is still reported as inverted, the exchange is
// undone and not counted.
int fix_inverted_wedges(MoleculeGraph& g) {
  auto invert_at = [&g](int32_t atom) {
    for (int32_t b : g.incident_bonds(atom, true)) {
      BondRecord& r = g.bonds[size_t(b)];
      if (r.atom1 == atom && is_wedge_mark(r.stereo)) r.stereo = r.stereo == BS_WEDGE ? BS_HASH : BS_WEDGE;
    }
  };
  // Inverted: the wedges now give the opposite of the parity, same reference order.
  auto inverted = [](const std::vector<StereoChange>& report, int32_t atom) {
    for (const StereoChange& c : report)
      if (c.atom == atom && c.kind == 1) return true;
    return false;
  };
  int count = 0;
  for (const StereoChange& change : preview_stereo_recheck(g)) {
    if (change.kind != 1 || !g.is_atom_live(change.atom)) continue;
    invert_at(change.atom);
    if (inverted(preview_stereo_recheck(g), change.atom))
      invert_at(change.atom);
    else
      ++count;
  }
  return count;
}

// The snapshot is taken here, so changes made before the guard exists are not covered. The
// structure must outlive the guard, which keeps only a pointer to it.
StereoEditGuard::StereoEditGuard(GraphWithStyle& ed) : ed_(&ed), snapshot_(snapshot_atom_stereo(ed)) {}

StereoEditGuard::~StereoEditGuard() {
  try {
    restore_atom_stereo(*ed_, snapshot_);
    recheck_stereo(ed_->graph, nullptr);
  } catch (...) {
    // The guard may run while an exception leaves the edit; it must not add one.
  }
}

WedgeRepairGuard::WedgeRepairGuard(GraphWithStyle& ed) : ed_(&ed) {}

WedgeRepairGuard::~WedgeRepairGuard() {
  try {
    fix_inverted_wedges(ed_->graph);
    recheck_stereo(ed_->graph, nullptr);
  } catch (...) {
  }
}

void refresh_double_bond_stereo(GraphWithStyle& ed) {
  MoleculeGraph& g = ed.graph;
  // Found at the first bond that asks, once: the marks set below change no ring.
  std::optional<AtomRings> sssr;
  for (int32_t b : g.bond_slots()) {
    const BondRecord& r = g.bonds[size_t(b)];
    if (r.order != 2 || is_aromatic_bond(r) || ed.pinned_bonds.count(b)) continue;
    if (r.stereo == BS_CROSSED || r.stereo == BS_MIXED1 || r.stereo == BS_MIXED2) continue;
    if (!sssr) sssr = sssr_rings(g);
    const int mark = perceive_double_bond_mark(g, b, *sssr);
    // A result of 0 leaves the present mark standing. Direction marks around the bond are cleared
    // only when its own mark really changes.
    if (mark != 0 && mark != r.stereo) {
      g.bonds[size_t(b)].stereo = uint8_t(mark);
      clear_direction_marks_around(g, b);
    }
  }
}

std::vector<int32_t> aromatic_double_bonds(const GraphWithStyle& ed) {
  std::vector<int32_t> out;
  for (int32_t b : ed.graph.bond_slots()) {
    const BondRecord& r = ed.graph.bonds[size_t(b)];
    if (is_aromatic_bond(r) && r.order == 2) out.push_back(b);
  }
  return out;
}

// The result may refer to local, so the caller has to keep local alive for as long as it uses the
// reference.
RingCache& edit_ring_record(GraphWithStyle& ed, RingCache& local) {
  return ed.rings.record ? *ed.rings.record : local;
}

// Returns a reference into the record, so a later perception into the same record can change what
// it shows. Callers that need the orders beyond that have to copy them.
const std::map<int32_t, int>& edit_kekule_orders(const MoleculeGraph& graph, RingCache& record) {
  const RingSet& rings = cached_sssr(graph, record);
  const uint64_t h = graph.topology_hash();
  // The flag alone is not enough: orders kept for another topology fail the hash test and are
  // computed again.
  if (record.kekule_valid && record.hash == h) return record.kekule;
  // As update_ring_cache leaves the record (its perception error included).
  record.kekule = compute_kekule_orders(graph, rings);
  record.kekule_valid = true;
  record.hash = h;
  record.perception_error.clear();
  return record.kekule;
}

void refresh_aromaticity(GraphWithStyle& ed) {
  MoleculeGraph& g = ed.graph;
  const std::vector<int32_t> drawn_double = aromatic_double_bonds(ed);
  std::vector<int32_t> aromatic;
  for (int32_t b : g.bond_slots())
    if (is_aromatic_bond(g.bonds[size_t(b)])) aromatic.push_back(b);
  std::map<int32_t, int> kekule;
  RingCache local;
  RingCache& rings = edit_ring_record(ed, local);
  // The orders are taken while the bonds are still aromatic, and copied, since the same record
  // goes to the perception next.
  if (!aromatic.empty()) kekule = edit_kekule_orders(g, rings);
  perceive_aromaticity_noted(g, rings);
  for (int32_t b : drawn_double)
    if (g.is_bond_live(b) && g.bonds[size_t(b)].bond_type == BT_AROMATIC) g.bonds[size_t(b)].order = 2;
  for (int32_t b : aromatic) {
    if (!g.is_bond_live(b)) continue;
    BondRecord& r = g.bonds[size_t(b)];
    // Only bonds that lost their aromaticity and are now plain single or double are rewritten;
    // those still aromatic or of another type keep what they have.
    if (is_aromatic_bond(r) || (r.bond_type != BT_SINGLE && r.bond_type != BT_DOUBLE)) continue;
    const auto it = kekule.find(b);
    if (it == kekule.end() || (it->second != 1 && it->second != 2)) continue;
    r.order = uint8_t(it->second);
    r.bond_type = it->second == 2 ? BT_DOUBLE : BT_SINGLE;
  }
}

void kekulize_ring_system(GraphWithStyle& ed, int32_t atom, const RingSet& rings,
                          const std::map<int32_t, int>& kekule, const std::set<int32_t>& exclude,
                          KekuleOrderMap* out) {
  MoleculeGraph& g = ed.graph;
  std::set<int32_t> system{atom};
  // Repeats until no ring is added, because a ring may be joined only through one that comes later
  // in the list. In a chain of rings A-B-C starting in A, B enters through the atoms shared with
  // A, and C through those shared with B. A single shared atom is enough.
  for (bool grew = true; grew;) {
    grew = false;
    for (const Ring& ring : rings) {
      size_t inside = 0;
      for (int32_t a : ring) inside += system.count(a);
      if (inside == 0 || inside == ring.size()) continue;
      system.insert(ring.begin(), ring.end());
      grew = true;
    }
  }
  for (int32_t a : system)
    if (g.is_atom_live(a)) g.atoms[size_t(a)].aromatic = 0;
  for (int32_t a : system) {
    if (!g.is_atom_live(a)) continue;
    for (int32_t b : g.incident_bonds(a)) {
      BondRecord& r = g.bonds[size_t(b)];
      if (!is_aromatic_bond(r)) continue;
      const int32_t o = r.atom1 == a ? r.atom2 : r.atom1;
      // An aromatic bond leading out of the system is left alone.
      if (!system.count(o)) continue;
      const auto it = kekule.find(b);
      int h = it == kekule.end() ? 1 : it->second;
      // Only the double bond is lowered; its neighbours are not raised to make up for it, so both
      // of its ends may lose one order.
      if (h == 2 && (exclude.count(a) || exclude.count(o))) h = 1;
      r.order = uint8_t(h);
      r.bond_type = uint8_t(h - 1);
      r.aromatic = 0;
      if (out) (*out)[b] = h;
    }
  }
}

// Rings and orders are computed before anything is written, since writing removes the aromatic
// marks. A dead atom, or one with no aromatic mark on itself or its bonds, gives an empty map
// without a ring search.
KekuleOrderMap kekulize_ring_system_at(GraphWithStyle& ed, int32_t atom) {
  KekuleOrderMap out;
  MoleculeGraph& g = ed.graph;
  if (!g.is_atom_live(atom)) return out;
  bool touches = g.atoms[size_t(atom)].aromatic != 0;
  for (int32_t b : g.incident_bonds(atom)) touches = touches || is_aromatic_bond(g.bonds[size_t(b)]);
  if (!touches) return out;
  const RingSet rings = find_sssr(g);
  const std::map<int32_t, int> kekule = compute_kekule_orders(g, rings);
  kekulize_ring_system(ed, atom, rings, kekule, {}, &out);
  return out;
}

void reapply_kekule_orders(GraphWithStyle& ed, const KekuleOrderMap& orders) {
  MoleculeGraph& g = ed.graph;
  for (const auto& [b, order] : orders)
    if (g.is_bond_live(b) && is_aromatic_bond(g.bonds[size_t(b)])) g.bonds[size_t(b)].order = uint8_t(order);
}

// A ring atom with two aromatic bonds gives 2, but 3 once they are written as single and double.
float incident_order_sum(const GraphWithStyle& ed, int32_t atom) {
  const MoleculeGraph& g = ed.graph;
  if (!g.is_atom_live(atom)) return 0.0f;
  float sum = 0.0f;
  for (int32_t b : g.incident_bonds(atom)) {
    const BondRecord& r = g.bonds[size_t(b)];
    sum += is_aromatic_bond(r) ? 1.0f : float(r.order);
  }
  return sum;
}

// The caller measures old_sum before its change. A count of 3 with the sum going from 1 to 2
// becomes 2; a count of 1 would reach 0 and becomes -1 instead. Counts below 1 stay, and a
// shrinking sum never raises a count.
void adjust_explicit_hydrogens(GraphWithStyle& ed, int32_t atom, float old_sum) {
  MoleculeGraph& g = ed.graph;
  if (!g.is_atom_live(atom)) return;
  AtomRecord& a = g.atoms[size_t(atom)];
  if (a.explicit_h < 1) return;
  const int d = round_half_away(double(incident_order_sum(ed, atom)) - double(old_sum));
  if (d <= 0) return;
  const int h = a.explicit_h - d;
  a.explicit_h = int8_t(h > 0 ? h : -1);
}

// Atoms without a number take it too: a component holding 0, 5 and 3 becomes all 3, while one
// holding only 0 stays ungrouped.
void unify_component_groups(GraphWithStyle& ed) {
  MoleculeGraph& g = ed.graph;
  std::vector<uint8_t> seen;
  for (int32_t start : g.atom_slots()) {
    const std::vector<int32_t> component = component_atoms(g, start, seen);
    uint16_t smallest = 0;
    for (int32_t a : component) {
      const uint16_t grp = g.atoms[size_t(a)].group;
      if (grp != 0 && (smallest == 0 || grp < smallest)) smallest = grp;
    }
    if (smallest != 0)
      for (int32_t a : component) g.atoms[size_t(a)].group = smallest;
  }
}

void clear_structure(GraphWithStyle& ed) {
  count_edit(ed);
  ed.graph = MoleculeGraph();
  // Pins are bond ids of the graph just dropped and would otherwise hold unrelated new bonds.
  ed.pinned_bonds.clear();
}

void load_graph_into_editor(GraphWithStyle& ed, MoleculeGraph&& graph) {
  RingCache rings;
  load_graph_into_editor(ed, std::move(graph), rings);
}

void load_graph_into_editor(GraphWithStyle& ed, MoleculeGraph&& graph, RingCache& rings) {
  // A graph that fails to lay out leaves the editor as it was.
  prepare_graph_for_editor(graph, rings);
  load_prepared_graph_into_editor(ed, std::move(graph));
}

void prepare_graph_for_editor(MoleculeGraph& graph, RingCache& rings) {
  perceive_aromaticity(graph, rings);
  // A drawing that arrives with usable 2D coordinates keeps them.
  layout_2d_unless_drawn(graph, 1.0f, rings);
}

void load_prepared_graph_into_editor(GraphWithStyle& ed, MoleculeGraph&& graph) {
  recheck_stereo(ed.graph, nullptr);
  // The guard points at the structure, not at its graph, so it repairs the graph moved in below. A
  // StereoEditGuard would be wrong here: it would carry parities of the old atoms to new atoms
  // that happen to have the same ids.
  WedgeRepairGuard guard(ed);
  count_edit(ed);
  ed.graph = std::move(graph);
  ed.pinned_bonds.clear();
}

std::unordered_map<int32_t, int32_t> merge_graph_into_editor(GraphWithStyle& ed,
                                                             const MoleculeGraph& source, float dx,
                                                             float dy, float scale) {
  StereoEditGuard guard(ed);
  MergeOptions options;
  options.dx = dx;
  options.dy = dy;
  options.scale = scale;
  // Depth keeps its size whatever scale is given for x and y.
  options.z_scale = 1.0f;
  return ed.graph.merge_from(source, options);
}

}  // namespace quorvane
