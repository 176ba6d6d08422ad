// Stereo read from 3D coordinates: atom parities from the signed volume of their
// reference neighbours, and axis and cumulene configurations from the signed
// measure of their references. Used after importing structures that carry z values.
#include "core/stereo_from_3d.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

#include "core/graph.h"
#include "core/stereo_candidates.h"
#include "core/wedge_parity.h"

namespace quorvane {

namespace {

Vec3 sub(const Vec3& a, const Vec3& b) { return {a[0] - b[0], a[1] - b[1], a[2] - b[2]}; }
double norm(const Vec3& a) { return std::sqrt(a[0] * a[0] + a[1] * a[1] + a[2] * a[2]); }
Vec3 cross(const Vec3& a, const Vec3& b) {
  return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}

double volume_of_references(const MoleculeGraph& g, const PositionIndex& pos, int32_t atom) {
  const std::vector<int32_t> r = g.reference_order(atom);
  if (r.size() < 3) return 0.0;
  const Vec3* p0 = pos.find(r[0]);
  const Vec3* p1 = pos.find(r[1]);
  const Vec3* p2 = pos.find(r[2]);
  if (!p0 || !p1 || !p2) return 0.0;
  if (r.size() >= 4) {
    const Vec3* p3 = pos.find(r[3]);
    if (!p3) return 0.0;
    return signed_volume(*p0, *p1, *p2, *p3);
  }
  const Vec3* c = pos.find(atom);
  if (!c) return 0.0;
  // The implicit substituent takes position 1 of the order.
  const Vec3 x = implicit_fourth_position(*c, *p0, *p2, *p1, kImplicitHydrogenBond);
  return signed_volume(*p0, x, *p1, *p2);
}

struct LivePositions {
  std::vector<int32_t> ids;
  std::vector<Vec3> points;
};

LivePositions live_positions(const MoleculeGraph& g) {
  LivePositions out;
  for (int32_t a : g.atom_slots()) {
    const AtomRecord& r = g.atoms[size_t(a)];
    out.ids.push_back(a);
    out.points.push_back({double(r.x), double(r.y), double(r.z)});
  }
  return out;
}

bool has_3d_position(const MoleculeGraph& g, int32_t atom) {
  if (!g.is_atom_live(atom)) return false;
  const AtomRecord& r = g.atoms[size_t(atom)];
  return std::isfinite(r.x) && std::isfinite(r.y) && std::isfinite(r.z);
}

// Sets the atom's reference order to its neighbours and lets the geometry decide
// the parity; the order is erased again when the geometry decides nothing.
void parity_from_geometry(MoleculeGraph& g, const PositionIndex& pos, int32_t atom,
                          const std::vector<int32_t>& nb) {
  g.set_reference_order(atom, nb);
  bool usable = has_3d_position(g, atom);
  for (int32_t n : nb) usable = usable && has_3d_position(g, n);
  if (usable) {
    const double v = volume_of_references(g, pos, atom);
    if (std::isfinite(v) && std::fabs(v) >= 1e-8) {
      g.atoms[size_t(atom)].chirality = v > 0 ? 1 : 2;
      return;
    }
  }
  g.set_reference_order(atom, {});
}

}  // namespace

Vec3 unit_or_zero(const Vec3& v) {
  const double l = norm(v);
  if (!(l > 1e-12)) return {0, 0, 0};
  return {v[0] / l, v[1] / l, v[2] / l};
}

Vec3 implicit_fourth_position(const Vec3& c, const Vec3& p1, const Vec3& p2,
                                const Vec3& p3, double length) {
  const Vec3 u1 = unit_or_zero(sub(p1, c));
  const Vec3 u2 = unit_or_zero(sub(p2, c));
  const Vec3 u3 = unit_or_zero(sub(p3, c));
  const Vec3 s = {u1[0] + u2[0] + u3[0], u1[1] + u2[1] + u3[1], u1[2] + u2[2] + u3[2]};
  const double sl = norm(s);
  if (sl >= 1e-9)
    return {c[0] - length * s[0] / sl, c[1] - length * s[1] / sl, c[2] - length * s[2] / sl};
  const Vec3 n = cross(sub(p1, c), sub(p2, c));
  const double nl = norm(n);
  if (nl < 1e-12) return {c[0], c[1], c[2] + length};
  return {c[0] + length * n[0] / nl, c[1] + length * n[1] / nl, c[2] + length * n[2] / nl};
}

double MoleculeGraph::reference_signed_volume(const std::vector<int32_t>& ids,
                                              const std::vector<Vec3>& positions,
                                              int32_t atom) const {
  return volume_of_references(*this, PositionIndex(ids, positions), atom);
}

double MoleculeGraph::reference_volume_with_centre(const std::vector<int32_t>& ids,
                                                   const std::vector<Vec3>& positions,
                                                   int32_t atom) const {
  const std::vector<int32_t> r = reference_order(atom);
  if (r.size() >= 4) return reference_signed_volume(ids, positions, atom);
  if (r.size() < 3) return 0.0;
  const PositionIndex pos(ids, positions);
  const Vec3* a = pos.find(r[0]);
  const Vec3* b = pos.find(r[1]);
  const Vec3* d = pos.find(r[2]);
  const Vec3* c = pos.find(atom);
  if (!a || !b || !d || !c) return 0.0;
  // The centre stands in position 1, on the side of the missing substituent.
  return triple_product(sub(*c, *a), sub(*b, *a), sub(*d, *a));
}

namespace {

// Classes of atom_equivalence_classes over the live atoms, by atom id, worked
// out when first asked for.
class LiveClasses {
 public:
  LiveClasses(const MoleculeGraph& g, const LivePositions& live) : g_(g), live_(live) {}
  const std::vector<int>& by_id() {
    if (!done_) {
      const std::vector<int> cls = g_.atom_equivalence_classes(live_.ids);
      by_id_.assign(size_t(std::max(g_.atom_slot_count, 0)), -1);
      for (size_t i = 0; i < live_.ids.size(); ++i) by_id_[size_t(live_.ids[i])] = cls[i];
      done_ = true;
    }
    return by_id_;
  }

 private:
  const MoleculeGraph& g_;
  const LivePositions& live_;
  std::vector<int> by_id_;
  bool done_ = false;
};

// Whether two neighbours of an atom are alike in every pass of the
// classification without running it: both end there (one bond each, of the same
// order and kind) and have the same element, charge and aromatic flag.
bool twin_ends(const MoleculeGraph& g, int32_t atom, const std::vector<int32_t>& nb) {
  for (size_t i = 0; i < nb.size(); ++i) {
    const AtomRecord& x = g.atoms[size_t(nb[i])];
    const std::vector<int32_t> bi = g.incident_bonds(nb[i], false);
    if (bi.size() != 1) continue;
    const BondRecord& xb = g.bonds[size_t(bi[0])];
    for (size_t j = i + 1; j < nb.size(); ++j) {
      const AtomRecord& y = g.atoms[size_t(nb[j])];
      if (x.elem != y.elem || x.charge != y.charge || (x.aromatic != 0) != (y.aromatic != 0)) continue;
      const std::vector<int32_t> bj = g.incident_bonds(nb[j], false);
      if (bj.size() != 1) continue;
      const BondRecord& yb = g.bonds[size_t(bj[0])];
      if (xb.order == yb.order && is_aromatic_bond(xb) == is_aromatic_bond(yb) &&
          g.other_atom(bi[0], nb[i]) == atom && g.other_atom(bj[0], nb[j]) == atom)
        return true;
    }
  }
  return false;
}

void wedged_centres_from_3d(MoleculeGraph& g, const PositionIndex& pos) {
  for (int32_t b : g.bond_slots()) {
    const BondRecord br = g.bonds[size_t(b)];
    if (br.stereo != BS_WEDGE && br.stereo != BS_HASH) continue;
    const int32_t p = br.atom1;
    if (!g.is_atom_live(p) || g.atoms[size_t(p)].chirality != 0) continue;
    if (!g.can_be_stereocentre(p) || br.order != 1) continue;
    const std::vector<int32_t> nb = g.neighbors(p, false);
    if (nb.size() != 3 && nb.size() != 4) continue;
    // Only the geometry decides; the direction of the mark is not read.
    parity_from_geometry(g, pos, p, nb);
  }
}

void elements_from_3d(MoleculeGraph& g, const PositionIndex& pos, LiveClasses& classes) {
  for (const StereoCandidate& c : g.stereo_element_candidates()) {
    if (g.find_stereo_element(c.kind, c.end0, c.end1) >= 0) continue;
    StereoElement e;
    if (!g.element_from_candidate(c, e)) continue;

    bool placed = true;
    for (int32_t id : {e.focus, e.end0, e.end1, e.ref0, e.ref1, e.ref2, e.ref3})
      if (id >= 0 && !has_3d_position(g, id)) placed = false;
    for (int32_t id : e.atoms)
      if (id >= 0 && !has_3d_position(g, id)) placed = false;
    for (int32_t end : {e.end0, e.end1})
      for (int32_t n : g.neighbors(end, false))
        if (!has_3d_position(g, n)) placed = false;
    if (!placed) continue;

    if (c.kind == SE_CUMULENE) {
      // An end with two equal substituents makes the cumulene non-stereogenic.
      // (An atom without a class counts as class 0.)
      const std::vector<int>& class_of = classes.by_id();
      auto class_at = [&](int32_t x) {
        return x >= 0 && size_t(x) < class_of.size() && class_of[size_t(x)] >= 0 ? class_of[size_t(x)] : 0;
      };
      auto symmetric = [&](int32_t end, int32_t r, int32_t s) {
        return r != end && s != end && class_at(r) == class_at(s);
      };
      if (symmetric(e.end0, e.ref0, e.ref1) || symmetric(e.end1, e.ref2, e.ref3)) continue;
    } else {
      // An axis needs a drawn mark at one end; contradicting marks still count here.
      std::vector<EndMark> marks;
      g.wedge_marks_at_end(c.end0, c.inner0, marks);
      bool marked = !marks.empty();
      if (!marked) {
        g.wedge_marks_at_end(c.end1, c.inner1, marks);
        marked = !marks.empty();
      }
      if (!marked) continue;
    }

    double magnitude = 0.0;
    const double m = stereo_element_signed_measure(g, e, pos, &magnitude);
    if (!std::isfinite(m) || !(magnitude > 0) || std::fabs(m) < 0.05 * magnitude) continue;
    e.config = m > 0 ? 1 : 2;
    g.add_stereo_element(e);
  }
}

}  // namespace

void MoleculeGraph::perceive_stereo_from_3d() {
  // One set of positions and one classification serve every step: marking
  // parities and adding elements change neither.
  const LivePositions live = live_positions(*this);
  const PositionIndex pos(live.ids, live.points);
  wedged_centres_from_3d(*this, pos);
  LiveClasses classes(*this, live);
  elements_from_3d(*this, pos, classes);

  for (int32_t atom : atom_slots()) {
    const AtomRecord& a = atoms[size_t(atom)];
    if (a.chirality != 0 || a.aromatic) continue;
    const bool element_ok = a.elem == 6 || a.elem == 14 || a.elem == 7 || a.elem == 15;
    if (!element_ok) continue;
    const std::vector<int32_t> nb = neighbors(atom, false);
    if (nb.size() != 3 && nb.size() != 4) continue;
    if ((a.elem == 7 || a.elem == 15) && nb.size() != 4) continue;
    bool single_only = true;
    for (int32_t b : incident_bonds(atom, false)) {
      const BondRecord& br = bonds[size_t(b)];
      if (br.order != 1 || is_aromatic_bond(br)) single_only = false;
    }
    if (!single_only) continue;
    if (nb.size() == 3 && implicit_hydrogens(atom) < 1) continue;
    // Two hydrogens drawn on the atom, say, are alike whatever the rest.
    if (twin_ends(*this, atom, nb)) continue;
    const std::vector<int>& class_of = classes.by_id();
    bool distinct = true;
    for (size_t i = 0; i < nb.size() && distinct; ++i)
      for (size_t j = i + 1; j < nb.size() && distinct; ++j)
        if (class_of[size_t(nb[i])] == class_of[size_t(nb[j])]) distinct = false;
    if (!distinct) continue;
    parity_from_geometry(*this, pos, atom, nb);
  }
}

}  // namespace quorvane
