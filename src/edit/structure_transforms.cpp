/*
 * Changes a molecule graph in place: makes hydrogens explicit or folds them back, switches bonds
 * between aromatic and Kekulé form, and regroups or marks stereocentres. Atoms to treat are
 * gathered before the graph grows or shrinks. The functions that add or remove hydrogens finish by
 * fixing inverted wedges and then rechecking stereo, in that order, because a changed neighbour
 * list changes how a wedge reads. Where perception would disturb the caller's graph, it runs on a
 * structure copy whose atom and bond ids match the original.
 */
#include "edit/structure_transforms.h"

#include <algorithm>
#include <cmath>

#include "chem/aromaticity.h"
#include "chem/kekule_patterns.h"
#include "chem/sssr.h"
#include "edit/edit_frame.h"
#include "edit/edit_helpers.h"
#include "chem/stereo_recheck.h"
#include "layout2d/wedge_restoration.h"
#include "chem/stereo_perception.h"
#include "core/mean_bond_length.h"

namespace quorvane {

namespace {

constexpr double kTwoPi = 6.283185307179586;

// A list without a live atom, not just an empty one, falls back to the whole molecule. Duplicates
// are kept.
std::vector<int32_t> work_list(const MoleculeGraph& g, const std::vector<int32_t>& atoms) {
  std::vector<int32_t> list;
  for (int32_t a : atoms)
    if (g.is_atom_live(a)) list.push_back(a);
  if (list.empty())
    for (int32_t a : g.atom_slots()) list.push_back(a);
  return list;
}

// Sorted angles from the atom to its neighbours farther than 1e-6.
std::vector<double> neighbour_angles(const MoleculeGraph& g, int32_t atom) {
  const AtomRecord& p = g.atoms[size_t(atom)];
  std::vector<double> angles;
  for (int32_t n : g.neighbors(atom)) {
    const double dx = double(g.atoms[size_t(n)].x) - p.x, dy = double(g.atoms[size_t(n)].y) - p.y;
    // A neighbour on the same spot has no direction, so the result can be shorter than the
    // neighbour list.
    if (std::hypot(dx, dy) > 1e-6) angles.push_back(std::atan2(dy, dx));
  }
  std::sort(angles.begin(), angles.end());
  return angles;
}

// A hydrogen atom at the angle, one bond from the heavy atom; a hand-set count
// falls by one, and a centre with three references takes it at index 1.
int32_t add_hydrogen_at(MoleculeGraph& g, int32_t atom, double angle, float length, bool one_h) {
  // The position is copied and the atom looked up again further down, since adding an atom may
  // move the storage.
  const AtomRecord p = g.atoms[size_t(atom)];
  const int32_t h = add_plain_atom(g, 1, float(p.x + length * std::cos(angle)),
                                   float(p.y + length * std::sin(angle)));
  g.add_bond(atom, h, 1, BT_SINGLE);
  AtomRecord& a = g.atoms[size_t(atom)];
  if (a.explicit_h > 0) --a.explicit_h;
  if (one_h && a.chirality != 0) {
    // The chirality value stays as it is, so the new hydrogen's place in the order carries the
    // meaning: references a, b, c become a, h, b, c.
    std::vector<int32_t> order = g.reference_order(atom);
    if (order.size() == 3) {
      order.insert(order.begin() + 1, h);
      g.set_reference_order(atom, order);
    }
  }
  return h;
}

}  // namespace

std::set<int32_t> ring_bond_set(const MoleculeGraph& g) { return ring_bond_set(g, find_sssr(g)); }

std::set<int32_t> ring_bond_set(const MoleculeGraph& g, const RingSet& rings) {
  std::set<int32_t> out;
  for (const Ring& ring : rings)
    for (size_t i = 0; i < ring.size(); ++i) {
      // The modulo pairs the last atom with the first to close the ring. A bond shared by two
      // rings goes into the set once.
      const int32_t b = g.bond_between(ring[i], ring[(i + 1) % ring.size()]);
      if (b >= 0) out.insert(b);
    }
  return out;
}

int add_explicit_hydrogens(MoleculeGraph& g, const std::vector<int32_t>& atoms, float length) {
  int added = 0;
  for (int32_t atom : work_list(g, atoms)) {
    if (!g.is_atom_live(atom) || g.atoms[size_t(atom)].elem == 1) continue;
    const int n = g.implicit_hydrogens(atom);
    if (n <= 0) continue;
    // Angles are read before the atom's hydrogens are added, so the new ones do not shift each
    // other's places.
    const std::vector<double> angles = neighbour_angles(g, atom);
    std::vector<double> place;
    if (!angles.empty()) {
      double gap = -1.0, start = 0.0;
      for (size_t i = 0; i < angles.size(); ++i) {
        // After the last angle comes the first one again, a full turn later; without this the gap
        // across the ±180 degree line would be missed.
        const double next = i + 1 < angles.size() ? angles[i + 1] : angles[0] + kTwoPi;
        if (next - angles[i] > gap) {
          gap = next - angles[i];
          start = angles[i];
        }
      }
      // The hydrogens divide the widest gap evenly. Neighbours at 0 and 120 degrees leave 240
      // degrees from 120 on, so two hydrogens go to 200 and 280.
      for (int j = 1; j <= n; ++j) place.push_back(start + j * gap / (n + 1));
    } else {
      // A bare atom spreads them over the full circle from angle 0: four hydrogens stand at 0, 90,
      // 180 and 270 degrees.
      for (int j = 1; j <= n; ++j) place.push_back((j - 1) * kTwoPi / n);
    }
    for (double angle : place) add_hydrogen_at(g, atom, angle, length, n == 1);
    added += n;
  }
  if (added > 0) {
    fix_inverted_wedges(g);
    recheck_stereo(g, nullptr);
  }
  return added;
}

int remove_explicit_hydrogens(MoleculeGraph& g, const std::vector<int32_t>& atoms) {
  // Stereo must be stored before the fold, because a wedge drawn to a hydrogen disappears with
  // that atom.
  recheck_stereo(g, nullptr);
  g.perceive_missing_stereo();
  std::vector<int32_t> wedged;
  for (int32_t a : g.atom_slots())
    if (g.atoms[size_t(a)].elem != 1 && has_wedge_rooted_at(g, a, -1)) wedged.push_back(a);
  const int before = g.live_atom_count;
  std::vector<int32_t> listed;
  for (int32_t a : atoms)
    if (g.is_atom_live(a)) listed.push_back(a);
  g.fold_explicit_hydrogens(listed.empty() ? nullptr : &listed);
  for (int32_t a : g.atom_slots()) {
    AtomRecord& r = g.atoms[size_t(a)];
    if (r.explicit_h < 0) continue;
    const int8_t held = r.explicit_h;
    // The count is cleared so that implicit_hydrogens answers without it. When the answer equals
    // the held count, the atom goes back to automatic counting; otherwise the held count returns.
    r.explicit_h = -1;
    if (g.implicit_hydrogens(a) != held) r.explicit_h = held;
  }
  std::vector<int32_t> lost;
  for (int32_t a : wedged)
    if (g.is_atom_live(a) && g.atoms[size_t(a)].chirality != 0 && !has_wedge_rooted_at(g, a, -1))
      lost.push_back(a);
  if (!lost.empty()) {
    // The copy gets a full set of new wedges, but only those starting at a centre that lost its
    // own are taken over, and only onto unmarked bonds. The other wedges stay as drawn.
    MoleculeGraph copy = g.copy_structure();
    restore_stereo_after_layout(copy);
    for (int32_t d : lost)
      for (int32_t b : g.incident_bonds(d)) {
        const BondRecord& c = copy.bonds[size_t(b)];
        BondRecord& r = g.bonds[size_t(b)];
        if (c.atom1 != d || !is_wedge_mark(c.stereo) || r.stereo != BS_NONE) continue;
        if (r.atom1 != d) reverse_bond(r);
        r.stereo = c.stereo;
      }
  }
  fix_inverted_wedges(g);
  recheck_stereo(g, nullptr);
  return before - g.live_atom_count;
}

int aromatize(MoleculeGraph& g) {
  std::vector<uint8_t> before(size_t(g.bond_slot_count), 0);
  for (int32_t b : g.bond_slots()) before[size_t(b)] = g.bonds[size_t(b)].aromatic;
  perceive_aromaticity(g, RingSet{});
  int changed = 0;
  // Bonds that lose the flag count as well as those that gain it.
  for (int32_t b : g.bond_slots())
    if ((g.bonds[size_t(b)].aromatic != 0) != (before[size_t(b)] != 0)) ++changed;
  return changed;
}

int dearomatize(MoleculeGraph& g) {
  // The orders are worked out while the aromatic flags are still set, since the loop below erases
  // them.
  const std::map<int32_t, int> kekule = compute_kekule_orders(g, find_sssr(g));
  int count = 0;
  for (int32_t b : g.bond_slots()) {
    BondRecord& r = g.bonds[size_t(b)];
    if (!is_aromatic_bond(r)) continue;
    const auto it = kekule.find(b);
    // A bond without an assigned order keeps the one it has; the type is then derived from
    // whichever order stands.
    if (it != kekule.end()) r.order = uint8_t(it->second);
    r.aromatic = 0;
    r.bond_type = r.order == 2 ? BT_DOUBLE : r.order == 3 ? BT_TRIPLE : BT_SINGLE;
    ++count;
  }
  for (int32_t a : g.atom_slots()) g.atoms[size_t(a)].aromatic = 0;
  return count;
}

// Among plain single bonds the highest score wins, and the first one wins a tie. Outside a ring, a
// terminal hydrogen scores 7, another terminal atom 6 and a longer chain 4; a ring bond leading on
// to further atoms scores 0, so it is used only when nothing better exists.
int32_t choose_wavy_bond(const MoleculeGraph& g, int32_t atom, const std::set<int32_t>& ring_bonds) {
  const std::vector<int32_t> bonds = g.incident_bonds(atom);
  for (int32_t b : bonds) {
    const uint8_t s = g.bonds[size_t(b)].stereo;
    if (s == BS_WEDGE || s == BS_HASH || s == BS_WAVY) return -1;
  }
  int32_t best = -1;
  int best_score = -1;
  for (int32_t b : bonds) {
    const BondRecord& r = g.bonds[size_t(b)];
    if (r.order != 1 || r.aromatic) continue;
    const int32_t far = r.atom1 == atom ? r.atom2 : r.atom1;
    const bool ring = ring_bonds.count(b) != 0;
    int score;
    if (g.neighbors(far).size() >= 2)
      score = ring ? 0 : 4;
    else
      score = ring ? 2 : 6;
    if (g.atoms[size_t(far)].elem == 1) score += 1;
    if (score > best_score) {
      best = b;
      best_score = score;
    }
  }
  return best;
}

int set_stereo_group_of_atoms(MoleculeGraph& g, const std::vector<int32_t>& atoms, uint8_t type,
                              int number, std::pair<int, int>* counts) {
  if (number < 1) number = 1;
  const uint32_t entry = pack_stereo_group(type, uint16_t(number));
  int regrouped = 0, wavy = 0;
  std::vector<int32_t> undefined;
  for (int32_t a : work_list(g, atoms)) {
    // Centres without a parity cannot be regrouped. They are set aside for a wavy bond, unless the
    // type is 0.
    if (g.atoms[size_t(a)].chirality == 0) {
      if (type != 0) undefined.push_back(a);
      continue;
    }
    const uint32_t now = g.stereo_group(a);
    // For type 0 the number is ignored, so a centre already of that type is not counted as
    // regrouped.
    if (stereo_group_type(now) != type ||
        (type != 0 && stereo_group_number(now) != stereo_group_number(entry))) {
      g.set_stereo_group(a, entry);
      ++regrouped;
    }
  }
  if (!undefined.empty()) {
    // Aromaticity and stereocentre marks are computed on the copy, so the caller's graph gains
    // nothing but the wavy bonds.
    MoleculeGraph copy = g.copy_structure();
    RingCache rings;
    perceive_aromaticity(copy, rings);
    mark_stereocentres(copy);
    const std::set<int32_t> ring_bonds = ring_bond_set(g);
    for (int32_t a : undefined) {
      if (copy.atoms[size_t(a)].stereocentre == 0) continue;
      // The choice reads the live graph, so a wavy bond just set between two undefined centres
      // also satisfies the second one.
      const int32_t b = choose_wavy_bond(g, a, ring_bonds);
      if (b < 0) continue;
      BondRecord& r = g.bonds[size_t(b)];
      if (r.atom1 != a) reverse_bond(r);
      r.stereo = BS_WAVY;
      ++wavy;
    }
  }
  if (counts) *counts = {regrouped, wavy};
  return regrouped + wavy;
}

int add_stereo_hydrogens(MoleculeGraph& g) { return add_stereo_hydrogens(g, find_sssr(g)); }

int add_stereo_hydrogens(MoleculeGraph& g, const RingSet& rings) {
  const std::set<int32_t> ring_bonds = ring_bond_set(g, rings);
  if (ring_bonds.empty()) return 0;
  const double bl =
      mean_bond_length(g, {.shortest = 1e-6, .finite_only = true, .in_space = false, .if_none = 1.0});
  std::vector<int32_t> candidates;
  for (int32_t a : g.atom_slots()) {
    const AtomRecord& r = g.atoms[size_t(a)];
    // Wanted are centres with a set parity, exactly one implicit hydrogen and three bonds that all
    // lie in rings to heavy atoms, such as a fusion carbon of decalin. A ring carbon carrying a
    // methyl group fails because that bond is not a ring bond.
    if (r.elem == 1 || (r.chirality != 1 && r.chirality != 2) || g.implicit_hydrogens(a) != 1)
      continue;
    const std::vector<int32_t> bonds = g.incident_bonds(a);
    if (bonds.size() != 3) continue;
    bool ok = true;
    for (int32_t b : bonds) {
      const int32_t o = g.other_atom(b, a);
      ok = ok && ring_bonds.count(b) && g.atoms[size_t(o)].elem != 1;
    }
    if (ok) candidates.push_back(a);
  }
  int added = 0;
  for (int32_t c : candidates) {
    const std::vector<double> angles = neighbour_angles(g, c);
    if (angles.size() != 3) continue;
    const AtomRecord p = g.atoms[size_t(c)];
    double best_score = -1e300, best_mid = 0.0;
    for (size_t i = 0; i < 3; ++i) {
      const double next = i + 1 < 3 ? angles[i + 1] : angles[0] + kTwoPi;
      const double gap = next - angles[i], mid = angles[i] + gap / 2;
      const double qx = p.x + bl * std::cos(mid), qy = p.y + bl * std::sin(mid);
      // Clearance is capped at one bond length, so atoms farther away do not matter. Hydrogens
      // added for earlier candidates are included.
      double clear = bl;
      for (int32_t a : g.atom_slots())
        if (a != c) clear = std::min(clear, std::hypot(g.atoms[size_t(a)].x - qx, g.atoms[size_t(a)].y - qy));
      // The gap mostly breaks ties: with bl = 1, a gap of 240 degrees (4.19 rad) adds 0.084 and
      // one of 60 degrees 0.021, while clearance can add up to 1.
      const double score = gap * 0.02 * bl + clear;
      if (score > best_score) {
        best_score = score;
        best_mid = mid;
      }
    }
    add_hydrogen_at(g, c, best_mid, float(bl), true);
    ++added;
  }
  if (added > 0) {
    restore_stereo_after_layout(g);
    fix_inverted_wedges(g);
    recheck_stereo(g, nullptr);
  }
  return added;
}

std::string stereo_group_label(uint32_t entry) {
  const uint8_t type = stereo_group_type(entry);
  // The group number sits in the upper 16 bits, so an entry from 196608 to 262143 has number 3.
  const std::string number = std::to_string(entry / 65536);
  if (type == 1) return "&" + number;
  if (type == 2) return "or" + number;
  return "";
}

}  // namespace quorvane
