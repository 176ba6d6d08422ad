// Direction marks for SMILES output. Each mark is expressed in its bond's frame
// (read from the written-first atom), the convention the reader stores.
#include "chem/direction_marks.h"

#include <algorithm>
#include <deque>

#include "chem/ring_closure.h"
#include "chem/stereo_perception.h"
#include "core/hydrogen_folding.h"

namespace quorvane {

namespace {

bool configured(const MoleculeGraph& g, int32_t b) {
  if (!g.is_bond_live(b)) return false;
  const BondRecord& br = g.bonds[size_t(b)];
  // Only a non-aromatic double bond with one of the two recorded configurations asks for marks.
  return br.order == 2 && !br.aromatic && br.bond_type != BT_AROMATIC &&
         (br.stereo == BS_DB_CONF1 || br.stereo == BS_DB_CONF2);
}

bool is_mark(uint8_t s) { return s == BS_UP || s == BS_DOWN; }

// eff of a marked bond seen from atom x: (code is "/") XOR (x is written first).
bool eff_at(const MoleculeGraph& g, int32_t bond, int32_t x) {
  return (g.bonds[size_t(bond)].stereo == BS_UP) != (bond_reference_end(g, bond) == x);
}

// The code that gives bond `bond` the eff `want` at atom x.
uint8_t code_for(const MoleculeGraph& g, int32_t bond, int32_t x, bool want) {
  // Inverse of eff_at. With want true and x as the reference end this gives BS_DOWN, and eff_at at
  // x then reads true again.
  return want != (bond_reference_end(g, bond) == x) ? BS_UP : BS_DOWN;
}

int32_t first_reference(const MoleculeGraph& g, int32_t atom, int32_t other) {
  // The first neighbour in SMILES order, leaving out the other end of the double bond, or -1 when
  // there is none. The configuration is expressed relative to this neighbour.
  const std::vector<int32_t> s = smiles_neighbor_order(g, atom, other);
  return s.empty() ? -1 : s[0];
}

// Takes over, for end x of double bond e, a mark that a neighbouring configured
// double bond already put at the reference neighbour w; returns the bond marked.
int32_t reuse_neighbour_mark(MoleculeGraph& g, int32_t e, int32_t x, int32_t y) {
  const int32_t w = first_reference(g, x, y);
  if (w < 0) return -1;
  const int32_t f = g.bond_between(x, w);
  // Only an unmarked bond may be written; an existing mark may already serve another double bond.
  if (f < 0 || g.bonds[size_t(f)].stereo != BS_NONE) return -1;
  for (int32_t gb : g.incident_bonds(w, false)) {
    if (gb == e || !configured(g, gb)) continue;
    const int32_t i = direction_bond_at(g, gb, w);
    if (i < 0 || i == f) continue;
    // Two single bonds at the same end of a double bond point to opposite sides, so f gets the
    // opposite eff of the mark already at w.
    g.bonds[size_t(f)].stereo = code_for(g, f, w, !eff_at(g, i, w));
    return f;
  }
  return -1;
}

}  // namespace

int32_t direction_bond_at(const MoleculeGraph& graph, int32_t double_bond, int32_t atom) {
  int32_t any = -1;
  for (int32_t b : graph.incident_bonds(atom, false)) {
    if (b == double_bond || !is_mark(graph.bonds[size_t(b)].stereo)) continue;
    // A mark on an ordinary bond wins at once; one on a ring closure is used only when no other is
    // found, and -1 means no mark.
    if (!is_ring_closure_bond(graph, b)) return b;
    if (any < 0) any = b;
  }
  return any;
}

bool needs_direction_marks(const MoleculeGraph& graph) {
  for (int32_t b : graph.bond_slots()) {
    if (!configured(graph, b)) continue;
    const BondRecord& br = graph.bonds[size_t(b)];
    // One end without a mark is enough, since a configuration can be read only from marks at both
    // ends.
    if (direction_bond_at(graph, b, br.atom1) < 0 || direction_bond_at(graph, b, br.atom2) < 0)
      return true;
  }
  return false;
}

void assign_direction_marks(MoleculeGraph& graph) {
  // Groups of conjugated configured double bonds, breadth first from the
  // lowest-numbered bond of each group.
  std::vector<uint8_t> visited(size_t(graph.bond_slot_count), 0);
  std::vector<int32_t> ordered;
  for (int32_t start : graph.bond_slots()) {
    if (!configured(graph, start) || visited[size_t(start)]) continue;
    visited[size_t(start)] = 1;
    std::deque<int32_t> queue{start};
    while (!queue.empty()) {
      const int32_t e = queue.front();
      queue.pop_front();
      ordered.push_back(e);
      std::vector<int32_t> found;
      const BondRecord& er = graph.bonds[size_t(e)];
      // Looks for configured double bonds one single step away: from an end of e over a linking
      // bond l to an atom m that carries p.
      for (int32_t h : {er.atom1, er.atom2})
        for (int32_t l : graph.incident_bonds(h, false)) {
          if (l == e) continue;
          const int32_t m = graph.other_atom(l, h);
          for (int32_t p : graph.incident_bonds(m, false))
            if (p != l && configured(graph, p) && !visited[size_t(p)]) found.push_back(p);
        }
      // Sorting makes the visiting order independent of the incident lists. One bond can be
      // reached along two paths, and visited is set only in the loop below, so duplicates must go
      // first.
      std::sort(found.begin(), found.end());
      found.erase(std::unique(found.begin(), found.end()), found.end());
      for (int32_t p : found) {
        visited[size_t(p)] = 1;
        queue.push_back(p);
      }
    }
  }

  // Breadth-first order means that marks set for one bond are in place when its neighbours are
  // handled. Marks already present are built upon and not changed.
  for (int32_t e : ordered) {
    if (!configured(graph, e)) continue;
    const BondRecord er = graph.bonds[size_t(e)];
    const int32_t a = er.atom1, b = er.atom2;
    const bool cis = er.stereo == BS_DB_CONF1;
    int32_t da = direction_bond_at(graph, e, a);
    int32_t db = direction_bond_at(graph, e, b);
    if (da >= 0 && db >= 0) continue;
    if (da < 0 && db < 0) {
      // At most one end is taken over, as the second call runs only if the first finds nothing.
      // The lookups are then repeated, because a new mark turns this into the case with one marked
      // end.
      if (reuse_neighbour_mark(graph, e, a, b) >= 0 || reuse_neighbour_mark(graph, e, b, a) >= 0) {
        da = direction_bond_at(graph, e, a);
        db = direction_bond_at(graph, e, b);
      }
    }
    if (da < 0 && db < 0) {
      const int32_t ra = first_reference(graph, a, b), rb = first_reference(graph, b, a);
      if (ra < 0 || rb < 0) continue;
      const int32_t fa = graph.bond_between(a, ra), fb = graph.bond_between(b, rb);
      // Both bonds are checked before either is written, so a bond that fails here does not end up
      // with a single mark.
      if (fa < 0 || fb < 0 || graph.bonds[size_t(fa)].stereo != BS_NONE ||
          graph.bonds[size_t(fb)].stereo != BS_NONE)
        continue;
      // With no mark to follow, the a side starts as true and the b side equals cis: equal effs at
      // the two reference neighbours stand for BS_DB_CONF1, different ones for BS_DB_CONF2.
      graph.bonds[size_t(fa)].stereo = code_for(graph, fa, a, true);
      graph.bonds[size_t(fb)].stereo = code_for(graph, fb, b, cis);
      continue;
    }
    if (da >= 0 && db >= 0) continue;
    // Exactly one end is marked by now: h has the mark d, and gend still needs one on its
    // reference bond.
    const int32_t h = da >= 0 ? a : b;
    const int32_t gend = da >= 0 ? b : a;
    const int32_t d = da >= 0 ? da : db;
    const int32_t rg = first_reference(graph, gend, h);
    if (rg < 0) continue;
    const int32_t v = graph.bond_between(gend, rg);
    if (v < 0 || graph.bonds[size_t(v)].stereo != BS_NONE) continue;
    const std::vector<int32_t> sh = smiles_neighbor_order(graph, h, gend);
    // off is true when d leads to a neighbour other than the reference of h, which then lies on
    // the opposite side and reverses the relation.
    const bool off = sh.empty() || graph.other_atom(d, h) != sh[0];
    const bool eff_h = eff_at(graph, d, h);
    // With cis true and off false the eff is copied; with cis false or off true, but not both, it
    // is inverted; with both changed it is copied again.
    const bool eff_g = eff_h != (cis == off);
    graph.bonds[size_t(v)].stereo = code_for(graph, v, gend, eff_g);
  }
}

}  // namespace quorvane
