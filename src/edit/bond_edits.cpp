/*
 * Changes the order, type, marks and double-line position of existing bonds while keeping
 * hydrogens, aromaticity and stereo consistent. Order changes split at set_bond_order: aromatic
 * bonds go through set_aromatic_bond_order, which first settles alternating orders for the ring
 * system, and the others through apply_bond_order. A wedge is rooted at its bond's atom1, so
 * turning a bond round also moves the centre it describes. Edits call count_edit before their
 * lasting changes, and requests found to be already met return without an undo step. Pinned bonds
 * in GraphWithStyle are shared state: toggle_double_bond_config adds a pin and a later order
 * change removes it.
 */
#include "edit/bond_edits.h"

#include <algorithm>
#include <cmath>
#include <set>

#include "chem/aromaticity.h"
#include "chem/double_bond_marks.h"
#include "chem/kekule_patterns.h"
#include "chem/sssr.h"
#include "chem/stereo_recheck.h"
#include "edit/edit_frame.h"
#include "edit/edit_helpers.h"
#include "chem/stereo_recheck.h"
#include "chem/planar_chirality.h"

namespace quorvane {

namespace {

// Codes compared with BondRecord::stereo. kMixed1 and kMixed2 are the marks
// toggle_mixed_bond_order accepts, kHollowWedge is one that reverse_stereo_bond can turn round,
// and kCrossed makes set_bond_wedge clear direction marks on adjacent bonds.
constexpr uint8_t kCrossed = 10;
constexpr uint8_t kHollowWedge = 11;
constexpr uint8_t kMixed1 = 12;
constexpr uint8_t kMixed2 = 13;

// Lists the double bonds outside aromatic systems, so that apply_bond_order can tell after its
// refresh which of them became aromatic.
std::vector<int32_t> plain_double_bonds(const MoleculeGraph& g) {
  std::vector<int32_t> out;
  for (int32_t b : g.bond_slots()) {
    const BondRecord& r = g.bonds[size_t(b)];
    if (r.order == 2 && !r.aromatic && r.bond_type != BT_AROMATIC) out.push_back(b);
  }
  return out;
}

// The common end of set_bond_order and its keep-stereo variant.
int apply_bond_order(GraphWithStyle& ed, int32_t bond, int order, int stereo, bool write_stereo) {
  MoleculeGraph& g = ed.graph;
  count_edit(ed);
  BondRecord& r = g.bonds[size_t(bond)];
  // The old mark and the order sums must be read before the record changes:
  // settle_bond_stereo_ends compares old with new, and the hydrogen adjustment starts from the
  // earlier sums.
  const int old_stereo = r.stereo;
  const int32_t a1 = r.atom1, a2 = r.atom2;
  const float s1 = incident_order_sum(ed, a1), s2 = incident_order_sum(ed, a2);
  r.order = uint8_t(order);
  // Types run one below orders here, so a double bond (order 2) is stored as type 1.
  r.bond_type = uint8_t(order - 1);
  r.aromatic = 0;
  if (write_stereo) r.stereo = uint8_t(stereo);
  adjust_explicit_hydrogens(ed, a1, s1);
  adjust_explicit_hydrogens(ed, a2, s2);
  ed.pinned_bonds.erase(bond);
  const std::vector<int32_t> doubles = plain_double_bonds(g);
  refresh_aromaticity(ed);
  // A bond drawn double that the refresh made aromatic gets order 2 back, so the user's placement
  // of double bonds survives.
  for (int32_t b : doubles)
    if (g.is_bond_live(b) && g.bonds[size_t(b)].bond_type == BT_AROMATIC) g.bonds[size_t(b)].order = 2;
  const int new_stereo = write_stereo ? stereo : g.bonds[size_t(bond)].stereo;
  if (write_stereo && is_wedge_mark(uint8_t(stereo))) g.perceive_missing_stereo();
  // When the mark is kept, the same value is passed as old and new, so the step that clears a
  // parity after a lost wedge cannot run.
  settle_bond_stereo_ends(ed, bond, write_stereo ? old_stereo : new_stereo, new_stereo);
  BondRecord& after = g.bonds[size_t(bond)];
  // A new double bond without a mark takes the one perceived for it; aromatic bonds are left out.
  if (order == 2 && after.stereo == BS_NONE && !is_aromatic_bond(after))
    after.stereo = uint8_t(perceive_double_bond_mark(g, bond));
  return 1;
}

// The order and mark are already what was asked and the refresh after would
// change nothing: no undo step.
bool bond_order_unchanged(const GraphWithStyle& ed, int32_t bond, int order, int stereo) {
  const MoleculeGraph& g = ed.graph;
  const BondRecord& r = g.bonds[size_t(bond)];
  // A pin counts as a difference, because going ahead would remove it.
  if (r.order != order || r.bond_type != order - 1 || r.aromatic || ed.pinned_bonds.count(bond))
    return false;
  // A negative stereo means the caller does not ask for a mark, so it is not compared.
  if (stereo >= 0 && r.stereo != stereo) return false;
  if (order == 2 && r.stereo == BS_NONE && perceive_double_bond_mark(g, bond) != 0) return false;
  return true;
}

}  // namespace

// Clears stereo that the ends can no longer carry. An end that cannot be a stereocentre loses its
// parity and the wedges rooted at it, while wedges that merely reach it from another atom stay.
void settle_bond_stereo_ends(GraphWithStyle& ed, int32_t bond, int old_stereo, int new_stereo) {
  MoleculeGraph& g = ed.graph;
  if (!g.is_bond_live(bond)) return;
  const int32_t a1 = g.bonds[size_t(bond)].atom1, a2 = g.bonds[size_t(bond)].atom2;
  for (int32_t end : {a1, a2}) {
    if (g.can_be_stereocentre(end)) continue;
    if (g.atoms[size_t(end)].chirality != 0) g.clear_atom_stereo(end);
    for (int32_t b : g.incident_bonds(end, true)) {
      BondRecord& r = g.bonds[size_t(b)];
      if (r.atom1 == end && is_wedge_mark(r.stereo)) r.stereo = BS_NONE;
    }
  }
  // When this bond stops being a wedge, the parity at atom1 goes only if no other wedge starts
  // there. With a second wedge from the same atom the centre is still described.
  if (is_wedge_mark(uint8_t(old_stereo)) && !is_wedge_mark(uint8_t(new_stereo)) &&
      !has_wedge_rooted_at(g, a1, -1))
    g.clear_atom_stereo(a1);
}

// Returns 0 only for a dead bond; a request that is already met returns 1 like a completed change.
int set_bond_order(GraphWithStyle& ed, int32_t bond, int order, int stereo) {
  StereoEditGuard guard(ed);
  MoleculeGraph& g = ed.graph;
  if (!g.is_bond_live(bond)) return 0;
  if (is_aromatic_bond(g.bonds[size_t(bond)]))
    return set_aromatic_bond_order(ed, bond, order, stereo) ? 1 : 0;
  if (bond_order_unchanged(ed, bond, order, stereo)) return 1;
  return apply_bond_order(ed, bond, order, stereo, true);
}

// Passes -1 down the aromatic path so the mark is left alone. On the plain path the 0 is ignored,
// because write_stereo is false.
int set_bond_order_keep_stereo(GraphWithStyle& ed, int32_t bond, int order) {
  StereoEditGuard guard(ed);
  MoleculeGraph& g = ed.graph;
  if (!g.is_bond_live(bond)) return 0;
  if (is_aromatic_bond(g.bonds[size_t(bond)]))
    return set_aromatic_bond_order(ed, bond, order, -1) ? 1 : 0;
  if (bond_order_unchanged(ed, bond, order, -1)) return 1;
  return apply_bond_order(ed, bond, order, 0, false);
}

bool set_aromatic_bond_order(GraphWithStyle& ed, int32_t bond, int order, int stereo) {
  StereoEditGuard guard(ed);
  MoleculeGraph& g = ed.graph;
  if (!g.is_bond_live(bond)) return false;
  const RingSet rings = find_sssr(g);
  const std::map<int32_t, int> kekule = compute_kekule_orders(g, rings);
  const auto found_order = kekule.find(bond);
  // A bond without an entry in the Kekulé map is treated as single.
  const int current = found_order == kekule.end() ? 1 : found_order->second;
  if (order == current && (stereo == -1 || stereo == g.bonds[size_t(bond)].stereo)) {
    if (order == 2 && g.bonds[size_t(bond)].order != 2) g.bonds[size_t(bond)].order = 2;
    return true;
  }
  std::map<int32_t, int> chosen = kekule;
  bool found = false;
  if (order == 2 && current != 2) {
    // Order 2 is written for a moment to steer the Kekulé assignment towards a double bond here,
    // then put back before the edit is counted. The steered pattern is used only if it really
    // makes this bond double.
    const uint8_t saved = g.bonds[size_t(bond)].order;
    g.bonds[size_t(bond)].order = 2;
    std::map<int32_t, int> steered = compute_kekule_orders(g, rings);
    g.bonds[size_t(bond)].order = saved;
    const auto it = steered.find(bond);
    if (it != steered.end() && it->second == 2) {
      chosen = std::move(steered);
      found = true;
    }
  }
  // Collected before the ring system is rewritten, because the original placement of double bonds
  // could not be read afterwards.
  std::vector<int32_t> drawn_double;
  for (int32_t b : g.bond_slots())
    if (is_aromatic_bond(g.bonds[size_t(b)]) && g.bonds[size_t(b)].order == 2) drawn_double.push_back(b);
  count_edit(ed);
  const int32_t a1 = g.bonds[size_t(bond)].atom1, a2 = g.bonds[size_t(bond)].atom2;
  std::set<int32_t> exclude;
  // Without a steered pattern both ends are passed as excluded, since the requested order does not
  // come from the chosen assignment.
  if (!found) exclude = {a1, a2};
  const float s1 = incident_order_sum(ed, a1), s2 = incident_order_sum(ed, a2);
  kekulize_ring_system(ed, a1, rings, chosen, exclude, nullptr);
  {
    // Written after kekulize_ring_system, so the requested order overrides whatever the pattern
    // gave this bond.
    BondRecord& r = g.bonds[size_t(bond)];
    r.order = uint8_t(order);
    r.bond_type = uint8_t(order - 1);
    r.aromatic = 0;
    if (stereo >= 0) r.stereo = uint8_t(stereo);
  }
  adjust_explicit_hydrogens(ed, a1, s1);
  adjust_explicit_hydrogens(ed, a2, s2);
  ed.pinned_bonds.erase(bond);
  perceive_aromaticity(g, RingSet{});
  if (order == 2 && is_aromatic_bond(g.bonds[size_t(bond)])) g.bonds[size_t(bond)].order = 2;
  // Bonds that were drawn double and are aromatic again get order 2 back. The edited bond is
  // skipped, as its order was the request itself.
  for (int32_t b : drawn_double) {
    if (b == bond || !g.is_bond_live(b)) continue;
    BondRecord& r = g.bonds[size_t(b)];
    if (r.aromatic && r.bond_type == BT_AROMATIC) r.order = 2;
  }
  // Set again after perception, so a triple bond cannot end up flagged aromatic; both end atoms
  // lose the flag too.
  if (order == 3) {
    BondRecord& r = g.bonds[size_t(bond)];
    r.aromatic = 0;
    r.order = 3;
    r.bond_type = BT_TRIPLE;
    g.atoms[size_t(a1)].aromatic = 0;
    g.atoms[size_t(a2)].aromatic = 0;
  }
  if (order != 1) {
    for (int32_t end : {a1, a2})
      if (g.is_atom_live(end)) clear_and_reperceive(g, end);
    BondRecord& r = g.bonds[size_t(bond)];
    if (order == 2 && r.stereo == BS_NONE && !is_aromatic_bond(r))
      r.stereo = uint8_t(perceive_double_bond_mark(g, bond));
  }
  return true;
}

int set_bond_stereo(GraphWithStyle& ed, int32_t bond, int stereo) {
  MoleculeGraph& g = ed.graph;
  if (!g.is_bond_live(bond)) return 0;
  const BondRecord& r = g.bonds[size_t(bond)];
  // An aromatic bond takes only the mark, so its order and ring pattern stay as they are.
  if (is_aromatic_bond(r)) {
    set_bond_wedge(ed, bond, stereo);
    return 1;
  }
  // Dative, hydrogen and zero-order bonds become single, and higher orders are capped at 2: a
  // triple bond gives min(3, 2) = 2.
  int o = (r.bond_type == BT_DATIVE || r.bond_type == BT_HYDROGEN) ? 1 : r.order;
  if (o == 0) o = 1;
  return set_bond_order(ed, bond, std::min(o, 2), stereo);
}

void set_bond_wedge(GraphWithStyle& ed, int32_t bond, int stereo) {
  StereoEditGuard guard(ed);
  MoleculeGraph& g = ed.graph;
  if (!g.is_bond_live(bond)) return;
  // Which end would be narrow decides whether anything changes at all.
  int32_t narrow = g.bonds[size_t(bond)].atom1;
  if (is_wedge_mark(uint8_t(stereo))) {
    const int32_t a1 = g.bonds[size_t(bond)].atom1, a2 = g.bonds[size_t(bond)].atom2;
    const bool c1 = g.can_be_stereocentre(a1), c2 = g.can_be_stereocentre(a2);
    // Three or four neighbours suit a wedge's narrow end, and atom1 is tried first. If atom1 has
    // one neighbour and atom2 has four, atom2 is chosen; if neither fits, atom1 stays.
    auto tie_break = [&] {
      const auto n1 = g.neighbors(a1).size(), n2 = g.neighbors(a2).size();
      if (n1 == 3 || n1 == 4) return a1;
      if (n2 == 3 || n2 == 4) return a2;
      return a1;
    };
    // An end that can be a stereocentre beats one that cannot. If neither can, an end that marks a
    // stereo element is preferred before the tie-break.
    if (c1 != c2) {
      narrow = c1 ? a1 : a2;
    } else if (!c1) {
      const bool x1 = g.bond_marks_element_end(a1, bond), x2 = g.bond_marks_element_end(a2, bond);
      narrow = x1 != x2 ? (x1 ? a1 : a2) : tie_break();
    } else {
      narrow = tie_break();
    }
  }
  if (g.bonds[size_t(bond)].stereo == stereo && narrow == g.bonds[size_t(bond)].atom1) return;
  count_edit(ed);
  const int old = g.bonds[size_t(bond)].stereo;
  // Turning the record round makes the chosen end atom1, where the other functions look for a
  // wedge's root.
  if (narrow != g.bonds[size_t(bond)].atom1) reverse_bond(g.bonds[size_t(bond)]);
  g.bonds[size_t(bond)].stereo = uint8_t(stereo);
  if (old == BS_BOLD || stereo == BS_BOLD) {
    if (old == BS_BOLD && stereo != BS_BOLD) g.drop_unsupported_elements(-1);
    sync_planar_stereo_elements(g, true);
  }
  // Read again here because the reversal may have swapped the ends.
  const int32_t a1 = g.bonds[size_t(bond)].atom1, a2 = g.bonds[size_t(bond)].atom2;
  if (is_wedge_mark(uint8_t(stereo))) {
    g.reperceive_wedge_centre(bond);
    g.reperceive_elements_at_wedge(bond);
    g.perceive_missing_stereo();
  } else if (stereo == BS_NONE && is_wedge_mark(uint8_t(old))) {
    // Another wedge from the same atom still defines its parity, so it is cleared only when none
    // is left.
    if (!has_wedge_rooted_at(g, a1, -1)) g.clear_atom_stereo(a1);
    g.drop_unsupported_elements(-1);
  } else if (stereo == BS_BOLD) {
    g.perceive_stereo_elements_from_wedges();
  } else if (stereo == kCrossed) {
    // The direction marks go from the other bonds at both ends, hydrogen bonds included if
    // incident_bonds returns them; the bond itself is passed over.
    for (int32_t end : {a1, a2})
      for (int32_t b : g.incident_bonds(end, true)) {
        if (b == bond) continue;
        BondRecord& r = g.bonds[size_t(b)];
        if (r.stereo == BS_UP || r.stereo == BS_DOWN) r.stereo = BS_NONE;
      }
  }
}

bool set_bond_type(GraphWithStyle& ed, int32_t bond, int type) {
  StereoEditGuard guard(ed);
  MoleculeGraph& g = ed.graph;
  if (!g.is_bond_live(bond)) return false;
  BondRecord& r = g.bonds[size_t(bond)];
  // What counts as unchanged depends on the type: a hydrogen bond needs order 0 and no mark, a
  // dative bond order 1 and no mark, and other types just a non-zero order.
  const bool unchanged = r.bond_type == type && !r.aromatic &&
                         (type == BT_HYDROGEN   ? r.order == 0 && r.stereo == BS_NONE
                          : type == BT_DATIVE ? r.order == 1 && r.stereo == BS_NONE
                                              : r.order != 0);
  if (unchanged) return true;
  count_edit(ed);
  r.bond_type = uint8_t(type);
  r.aromatic = 0;
  if (type == BT_HYDROGEN) {
    r.order = 0;
    r.stereo = BS_NONE;
  } else if (type == BT_DATIVE) {
    r.stereo = BS_NONE;
    r.order = 1;
  } else if (r.order == 0) {
    r.order = 1;
  }
  settle_bond_stereo_ends(ed, bond, r.stereo, r.stereo);
  return true;
}

int toggle_mixed_bond_order(GraphWithStyle& ed, int32_t bond) {
  const MoleculeGraph& g = ed.graph;
  if (!g.is_bond_live(bond)) return 0;
  const BondRecord& r = g.bonds[size_t(bond)];
  if (is_aromatic_bond(r) || (r.stereo != kMixed1 && r.stereo != kMixed2)) return 0;
  // The mark is handed on unchanged, so a second call can switch the order back. set_bond_order
  // counts the edit.
  return set_bond_order(ed, bond, r.order == 2 ? 1 : 2, r.stereo);
}

bool reverse_stereo_bond(GraphWithStyle& ed, int32_t bond) {
  StereoEditGuard guard(ed);
  MoleculeGraph& g = ed.graph;
  if (!g.is_bond_live(bond)) return false;
  BondRecord& r = g.bonds[size_t(bond)];
  // A dative bond only changes direction, so no stereo needs settling.
  if (r.bond_type == BT_DATIVE) {
    count_edit(ed);
    reverse_bond(r);
    return true;
  }
  if (r.stereo != BS_WEDGE && r.stereo != BS_HASH && r.stereo != kHollowWedge) return false;
  count_edit(ed);
  // The old root must be saved before the reversal. It loses its parity unless another wedge
  // starts there, and perception then covers centres still lacking one.
  const int32_t former = r.atom1;
  reverse_bond(r);
  if (is_wedge_mark(r.stereo)) {
    if (!has_wedge_rooted_at(g, former, -1)) g.clear_atom_stereo(former);
    g.perceive_missing_stereo();
  }
  return true;
}

int reverse_dative_bond(GraphWithStyle& ed, int32_t bond) {
  MoleculeGraph& g = ed.graph;
  if (!g.is_bond_live(bond) || g.bonds[size_t(bond)].bond_type != BT_DATIVE) return 0;
  count_edit(ed);
  reverse_bond(g.bonds[size_t(bond)]);
  return 1;
}

void toggle_double_bond_config(GraphWithStyle& ed, int32_t bond) {
  MoleculeGraph& g = ed.graph;
  if (!g.is_bond_live(bond)) return;
  BondRecord& r = g.bonds[size_t(bond)];
  if (r.order != 2 || is_aromatic_bond(r)) return;
  int mark;
  // A bond with either configuration mark switches to the other. Without one it starts from the
  // perceived mark, and if that is 0 nothing is recorded.
  if (r.stereo == BS_DB_CONF1)
    mark = BS_DB_CONF2;
  else if (r.stereo == BS_DB_CONF2)
    mark = BS_DB_CONF1;
  else
    mark = perceive_double_bond_mark(g, bond);
  if (mark == 0) return;
  count_edit(ed);
  g.bonds[size_t(bond)].stereo = uint8_t(mark);
  clear_direction_marks_around(g, bond);
  // The pin records that the configuration was set by hand; set_bond_order releases it when it
  // applies a change.
  ed.pinned_bonds.insert(bond);
}

// Picks position 1, 2 or 3 from the geometry when none has been stored. A dead bond or one of
// nearly zero length gives 1, as it has no direction to measure sides from.
int default_double_bond_position(const MoleculeGraph& g, int32_t bond) {
  if (!g.is_bond_live(bond)) return 1;
  const BondRecord& r = g.bonds[size_t(bond)];
  const AtomRecord& a = g.atoms[size_t(r.atom1)];
  const AtomRecord& b = g.atoms[size_t(r.atom2)];
  const float len = std::hypot(b.x - a.x, b.y - a.y);
  if (!(len >= 1e-6f)) return 1;
  const float ux = (b.x - a.x) / len, uy = (b.y - a.y) / len;
  // Signed distance of a point from the bond line. For a bond from (0, 0) to (2, 0), ux = 1 and uy
  // = 0, so a ring centre at (1, 1) gives 1 and position 1.
  auto side = [&](float px, float py, float ex, float ey) { return ux * (py - ey) - uy * (px - ex); };
  // The first ring holding both ends decides, and its centre is the mean of its atoms.
  for (const Ring& ring : find_sssr(g)) {
    if (std::find(ring.begin(), ring.end(), r.atom1) == ring.end() ||
        std::find(ring.begin(), ring.end(), r.atom2) == ring.end())
      continue;
    float cx = 0, cy = 0;
    for (int32_t id : ring) {
      cx += g.atoms[size_t(id)].x;
      cy += g.atoms[size_t(id)].y;
    }
    cx /= float(ring.size());
    cy /= float(ring.size());
    return side(cx, cy, (a.x + b.x) / 2, (a.y + b.y) / 2) > 0 ? 1 : 2;
  }
  // Outside rings, position 3 is used when neither end has an implicit hydrogen.
  if (g.implicit_hydrogens(r.atom1) == 0 && g.implicit_hydrogens(r.atom2) == 0) return 3;
  int positive = 0, negative = 0;
  for (int32_t end : {r.atom1, r.atom2}) {
    const int32_t other = end == r.atom1 ? r.atom2 : r.atom1;
    const AtomRecord& e = g.atoms[size_t(end)];
    for (int32_t n : g.neighbors(end)) {
      if (n == other) continue;
      const float s = side(g.atoms[size_t(n)].x, g.atoms[size_t(n)].y, e.x, e.y);
      if (s > 1e-6f) ++positive;
      else if (s < -1e-6f) ++negative;
    }
  }
  return positive > negative ? 2 : 1;
}

int cycle_double_bond_position(GraphWithStyle& ed, int32_t bond) {
  MoleculeGraph& g = ed.graph;
  if (!g.is_bond_live(bond)) return -1;
  BondRecord& r = g.bonds[size_t(bond)];
  if (r.order != 2 || r.aromatic) return -1;
  // A stored 0 means no explicit choice, so cycling starts from the default. If that is 1, the
  // first call stores 2, then come 3 and 1.
  const int p = r.dblpos != 0 ? r.dblpos : default_double_bond_position(g, bond);
  count_edit(ed);
  const int next = p == 1 ? 2 : p == 2 ? 3 : 1;
  g.bonds[size_t(bond)].dblpos = uint8_t(next);
  return next;
}

bool set_double_bond_position(GraphWithStyle& ed, int32_t bond, int position) {
  MoleculeGraph& g = ed.graph;
  // Position 0 is accepted as well; it removes the explicit choice, so cycling starts from the
  // default again.
  if (!g.is_bond_live(bond) || position < 0 || position > 3) return false;
  BondRecord& r = g.bonds[size_t(bond)];
  if (r.order != 2 || r.aromatic) return false;
  if (r.dblpos == position) return true;  // already there: no undo step
  count_edit(ed);
  g.bonds[size_t(bond)].dblpos = uint8_t(position);
  return true;
}

}  // namespace quorvane
