/*
 * Sets wedge and hash marks anew from the stored chirality once the atoms have new coordinates,
 * since a mark chosen for the old drawing may state the opposite configuration in the new one.
 * Ring counts and the middle of the drawing are taken first; then a centre picks a neighbour, asks
 * the graph for the code that gives its parity there, clears its own old marks and writes one.
 * Centres are handled in slot order, and a bond marked for an earlier one is foreign to a later
 * one.
 */
#include "layout2d/wedge_restoration.h"

#include <algorithm>
#include <cmath>

#include "chem/sssr.h"

namespace quorvane {

namespace {

// A wedge or hash whose narrow end is another atom belongs to that atom's
// configuration and is never taken over here.
bool foreign_wedge(const MoleculeGraph& g, int32_t bond, int32_t centre) {
  const BondRecord& b = g.bonds[size_t(bond)];
  return (b.stereo == BS_WEDGE || b.stereo == BS_HASH) && b.atom1 != centre;
}

}  // namespace

int32_t pick_ring_wedge_neighbor(const std::vector<int32_t>& candidates,
                                 const MoleculeGraph& g, int32_t c,
                                 const std::map<int32_t, int>& ring_counts, float cx, float cy,
                                 float ox, float oy, float olen, bool strict) {
  int32_t best = -1;
  double best_score = 0.0;
  for (int32_t n : candidates) {
    if (!g.is_atom_live(n) || g.atoms[size_t(n)].elem == 1) continue;
    const int32_t b = g.bond_between(c, n);
    if (b < 0 || foreign_wedge(g, b, c)) continue;
    const auto it = ring_counts.find(b);
    if (it == ring_counts.end()) continue;
    if (strict && it->second > 1) continue;
    const double dx = double(g.atoms[size_t(n)].x) - cx, dy = double(g.atoms[size_t(n)].y) - cy;
    const double len = std::hypot(dx, dy);
    if (len < 1e-9) continue;
    const double score = olen < 1e-9 ? 0.0 : (dx * ox + dy * oy) / (len * double(olen));
    if (best < 0 || score > best_score) {
      best = n;
      best_score = score;
    }
  }
  return best;
}

void restore_stereo_after_layout(MoleculeGraph& g) { restore_stereo_after_layout(g, find_sssr(g)); }

void restore_stereo_after_layout(MoleculeGraph& g, const std::vector<std::vector<int32_t>>& sssr) {
  double sx = 0.0, sy = 0.0;
  int count = 0;
  for (int32_t a : g.atom_slots()) {
    sx += g.atoms[size_t(a)].x;
    sy += g.atoms[size_t(a)].y;
    ++count;
  }
  if (count > 0) {
    sx /= count;
    sy /= count;
  }
  std::map<int32_t, int> ring_counts;
  // The modulo pairs the ring's last atom with its first. A bond shared by two rings ends at 2,
  // and a bond on no ring has no entry.
  for (const Ring& ring : sssr)
    for (size_t i = 0; i < ring.size(); ++i) {
      const int32_t b = g.bond_between(ring[i], ring[(i + 1) % ring.size()]);
      if (b >= 0) ++ring_counts[b];
    }

  for (int32_t c : g.atom_slots()) {
    const AtomRecord& ca = g.atoms[size_t(c)];
    if ((ca.chirality != 1 && ca.chirality != 2) || !g.can_be_stereocentre(c)) continue;
    std::vector<int32_t> refs = g.reference_order(c);
    if (refs.empty()) refs = g.neighbors(c);
    if (refs.size() < 3) continue;
    std::sort(refs.begin(), refs.end());

    auto usable = [&](int32_t n) {
      if (!g.is_atom_live(n)) return false;
      const int32_t b = g.bond_between(c, n);
      return b >= 0 && !foreign_wedge(g, b, c);
    };
    int32_t chosen = -1;
    for (int32_t n : refs)
      if (g.atoms[size_t(n)].elem == 1 && usable(n)) {
        chosen = n;
        break;
      }
    if (chosen < 0)
      for (int32_t n : refs)
        if (g.atoms[size_t(n)].elem != 1 && usable(n) &&
            !ring_counts.count(g.bond_between(c, n))) {
          chosen = n;
          break;
        }
    const float ox = float(ca.x - sx), oy = float(ca.y - sy);
    const float olen = std::hypot(ox, oy);
    if (chosen < 0)
      chosen = pick_ring_wedge_neighbor(refs, g, c, ring_counts, ca.x, ca.y, ox, oy, olen, true);
    if (chosen < 0)
      chosen = pick_ring_wedge_neighbor(refs, g, c, ring_counts, ca.x, ca.y, ox, oy, olen, false);
    // Still reached when a ring neighbour lies on the centre's own point and so has no direction
    // to score.
    if (chosen < 0)
      for (int32_t n : refs)
        if (usable(n)) {
          chosen = n;
          break;
        }
    if (chosen < 0) continue;

    int32_t bond = g.bond_between(c, chosen);
    int code = g.wedge_code_for_parity(c, bond);
    // Zero means no mark on this bond gives the parity, so the other usable bonds are tried; if
    // none works, the loop moves on before the old marks are cleared.
    if (code == 0) {
      const int32_t first = bond;
      bond = -1;
      for (int32_t n : refs) {
        if (!usable(n)) continue;
        const int32_t b = g.bond_between(c, n);
        if (b == first) continue;
        const int t = g.wedge_code_for_parity(c, b);
        if (t != 0) {
          bond = b;
          code = t;
          break;
        }
      }
      if (bond < 0) continue;
    }
    for (int32_t b : g.incident_bonds(c)) {
      BondRecord& r = g.bonds[size_t(b)];
      if (r.atom1 == c && (r.stereo == BS_WEDGE || r.stereo == BS_HASH)) r.stereo = BS_NONE;
    }
    BondRecord& r = g.bonds[size_t(bond)];
    // The narrow end is atom1, so the ends may have to be swapped; dblpos 1 and 2 depend on that
    // order and change places.
    if (r.atom1 != c) {
      std::swap(r.atom1, r.atom2);
      if (r.dblpos == 1 || r.dblpos == 2) r.dblpos = uint8_t(3 - r.dblpos);
    }
    r.stereo = uint8_t(code);
  }
  g.repair_stereo_elements(true, nullptr, false, true);
}

}  // namespace quorvane
