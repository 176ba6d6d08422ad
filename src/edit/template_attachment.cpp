/*
 * Fits a template drawing onto the working structure and merges it in. Each plan function works
 * out one scale, rotation and offset, then place_template turns these into positions and fusion
 * targets, and the caller overwrites the targets of its anchors. Planning only reads the graphs,
 * so a plan can be redone freely; commit_template_plan makes the change. It merges a repositioned
 * copy of the template, moves the bonds of each fused copy atom to its target, deletes that copy
 * atom and then renews the aromaticity and stereo data.
 */
#include "edit/template_attachment.h"

#include <cmath>

#include "chem/kekule_patterns.h"
#include "chem/sssr.h"
#include "core/mean_bond_length.h"
#include "core/valence_limits.h"
#include "edit/edit_frame.h"
#include "edit/edit_helpers.h"

namespace quorvane {

namespace {

// The mirror is applied before the turn, and c and s hold cosine and sine already multiplied by
// the scale. With c = 0 and s = 2, the point (1, 0) goes to (0, 2): a quarter turn at double size.
VecPt transform(const TemplatePlacement& t, float x, float y) {
  const float xm = t.mirror ? -x : x;
  return {t.c * xm - t.s * y + t.offset_x, t.s * xm + t.c * y + t.offset_y};
}

VecPt mirrored_position(const MoleculeGraph& g, int32_t atom, bool mirror) {
  const AtomRecord& a = g.atoms[size_t(atom)];
  return {mirror ? -a.x : a.x, a.y};
}

TemplatePlan failed(uint8_t kind, const char* error) {
  TemplatePlan plan;
  plan.anchor_kind = kind;
  plan.error = error;
  return plan;
}


}  // namespace

// Averages the live atoms after mirroring, so the result must not be mirrored again. A graph
// without atoms gives the origin.
VecPt template_centroid(const MoleculeGraph& g, bool mirror) {
  double sx = 0.0, sy = 0.0;
  int n = 0;
  for (int32_t a : g.atom_slots()) {
    const VecPt p = mirrored_position(g, a, mirror);
    sx += p.x;
    sy += p.y;
    ++n;
  }
  if (n == 0) return {0.0f, 0.0f};
  return {float(sx / n), float(sy / n)};
}

float average_bond_length_2d(const MoleculeGraph& g) {
  return float(mean_bond_length(g, {.shortest = 1e-4, .finite_only = true, .in_space = false, .if_none = 1.0}));
}

TemplatePlan place_template(const MoleculeGraph& editor, const MoleculeGraph& tpl,
                            const TemplatePlacement& t, float snap_unit) {
  TemplatePlan plan;
  // Both vectors are indexed by template atom id, dead ids included, so the last id visited sets
  // their size; this relies on atom_slots running upwards.
  int32_t top = -1;
  for (int32_t a : tpl.atom_slots()) top = a;
  plan.positions.assign(size_t(top + 1), VecPt{kNoCoord, kNoCoord});
  plan.targets.assign(size_t(top + 1), -1);
  for (int32_t a : tpl.atom_slots())
    plan.positions[size_t(a)] = transform(t, tpl.atoms[size_t(a)].x, tpl.atoms[size_t(a)].y);
  // An atom snaps only when strictly nearer than a fifth of the unit: with a unit of 1.5, within
  // 0.3.
  const float radius = 0.2f * snap_unit;
  std::vector<uint8_t> taken(size_t(editor.atom_slot_count), 0);
  for (int32_t a : tpl.atom_slots()) {
    const VecPt p = plan.positions[size_t(a)];
    int32_t nearest = -1;
    float best = radius;
    for (int32_t e : editor.atom_slots()) {
      const float d = std::hypot(editor.atoms[size_t(e)].x - p.x, editor.atoms[size_t(e)].y - p.y);
      if (d < best) {
        best = d;
        nearest = e;
      }
    }
    // An editor atom is given to one template atom at most, the first to claim it. A later one
    // with the same nearest atom does not try its second nearest; it stays unfused with target -1.
    if (nearest >= 0 && !taken[size_t(nearest)]) {
      taken[size_t(nearest)] = 1;
      plan.targets[size_t(a)] = nearest;
    }
  }
  plan.ok = true;
  return plan;
}

TemplatePlan plan_template_at_point(const MoleculeGraph& tpl, VecPt point, float scale, bool mirror) {
  if (tpl.live_atom_count == 0) return failed(0, "empty template");
  const VecPt c = template_centroid(tpl, mirror);
  TemplatePlacement t;
  t.mirror = mirror;
  t.c = scale;
  t.s = 0.0f;
  // Puts the scaled centroid on the point: centroid (2, 1), scale 1.5 and point (10, 10) give the
  // offset (7, 8.5).
  t.offset_x = point.x - c.x * scale;
  t.offset_y = point.y - c.y * scale;
  // The empty editor graph offers nothing to snap to, so a free placement fuses with no atom.
  return place_template(MoleculeGraph(), tpl, t, scale);
}

TemplatePlan plan_template_on_atom(const MoleculeGraph& editor, const MoleculeGraph& tpl,
                                   int32_t atom, int32_t anchor, bool mirror) {
  if (!editor.is_atom_live(atom)) return failed(1, "no atom");
  if (!tpl.is_atom_live(anchor)) return failed(1, "template has no anchor atom");
  const float d = average_bond_length_2d(editor);
  const AtomRecord& e = editor.atoms[size_t(atom)];
  // Sums unit vectors pointing away from each neighbour, which leaves v pointing to the open side.
  // Neighbours to the left and above at (-1, 0) and (0, 1) give v = (1, -1). A neighbour on top of
  // the atom has no direction and is passed over.
  VecPt v{0.0f, 0.0f};
  const std::vector<int32_t> nbrs = editor.neighbors(atom, true);
  for (int32_t n : nbrs) {
    const float dx = editor.atoms[size_t(n)].x - e.x, dy = editor.atoms[size_t(n)].y - e.y;
    const float l = std::hypot(dx, dy);
    if (l > 1e-4f) {
      v.x -= dx / l;
      v.y -= dy / l;
    }
  }
  // The sum vanishes for a lone atom, which gets a fixed direction, and for balanced neighbours
  // such as two opposite ones, where the first bond turned by 90 degrees is used: neighbours at
  // (1, 0) and (-1, 0) give (0, 1).
  if (std::hypot(v.x, v.y) < 0.001f) {
    if (nbrs.empty()) {
      v = {0.0f, -1.0f};
    } else {
      const AtomRecord& n = editor.atoms[size_t(nbrs[0])];
      v = {e.y - n.y, n.x - e.x};
    }
  }
  const float vl = std::hypot(v.x, v.y);
  if (vl > 0.0f) v = {v.x / vl, v.y / vl};
  const VecPt a = mirrored_position(tpl, anchor, mirror);
  const VecPt c = template_centroid(tpl, mirror);
  // The template's own direction runs from its anchor to its centroid. A single-atom template has
  // none and takes the fixed one.
  VecPt w{c.x - a.x, c.y - a.y};
  const float wl = std::hypot(w.x, w.y);
  w = wl < 0.001f ? VecPt{0.0f, -1.0f} : VecPt{w.x / wl, w.y / wl};
  TemplatePlacement t;
  t.mirror = mirror;
  // Dot and cross product of two unit vectors are the cosine and sine of the turn from w to v.
  // With w = (1, 0), v = (0, 1) and d = 1.5 this gives c = 0, s = 1.5. Scaling by d makes one
  // template unit one mean bond length of the editor.
  t.c = d * (w.x * v.x + w.y * v.y);
  t.s = d * cross(w, v);
  // Solved from the transform so that the anchor lands on the chosen atom.
  t.offset_x = e.x - (t.c * a.x - t.s * a.y);
  t.offset_y = e.y - (t.s * a.x + t.c * a.y);
  TemplatePlan plan = place_template(editor, tpl, t, d);
  // Snapping may have matched the chosen atom with some other template atom. Those matches are
  // cleared before the anchor takes the target, so that exactly one template atom fuses with it.
  for (int32_t& target : plan.targets)
    if (target == atom) target = -1;
  plan.targets[size_t(anchor)] = atom;
  plan.anchor_kind = 1;
  plan.anchor_atom = atom;
  return plan;
}

TemplatePlan plan_template_on_bond(const MoleculeGraph& editor, const MoleculeGraph& tpl,
                                   int32_t bond, int32_t anchor_bond, bool mirror, VecPt pointer) {
  if (!editor.is_bond_live(bond)) return failed(2, "no bond");
  if (!tpl.is_bond_live(anchor_bond)) return failed(2, "template has no anchor bond");
  const BondRecord& eb = editor.bonds[size_t(bond)];
  const VecPt p1{editor.atoms[size_t(eb.atom1)].x, editor.atoms[size_t(eb.atom1)].y};
  const VecPt p2{editor.atoms[size_t(eb.atom2)].x, editor.atoms[size_t(eb.atom2)].y};
  const VecPt e{p2.x - p1.x, p2.y - p1.y};
  const float length = std::hypot(e.x, e.y);
  // Written as a negated comparison so that a NaN length is refused as well.
  if (!(length >= 1e-4f)) return failed(2, "degenerate bond");

  // Tallies the substituents on both bond ends by side, +1 or -1 each and 0 when in line with the
  // bond. For e = (1, 0) from the origin, a neighbour at (1.5, 1) has cross product 1 and counts
  // +1.
  float h = 0.0f;
  for (int32_t end : {eb.atom1, eb.atom2})
    for (int32_t n : editor.neighbors(end, true)) {
      if (n == eb.atom1 || n == eb.atom2) continue;
      const float c = cross(e, {editor.atoms[size_t(n)].x - p1.x, editor.atoms[size_t(n)].y - p1.y});
      h += float((c > 0) - (c < 0));
    }
  // The tally is a whole number, so below 0.5 means a tie, and the pointer's side decides.
  // Otherwise the sign is reversed to choose the less crowded side.
  if (std::fabs(h) < 0.5f)
    h = cross(e, {pointer.x - p1.x, pointer.y - p1.y});
  else
    h = -h;
  // A pointer on the bond's line gives no side, so the positive one is taken.
  const float wanted = std::fabs(h) < 1e-6f ? 1.0f : h;

  const BondRecord& tb = tpl.bonds[size_t(anchor_bond)];
  int32_t t1 = tb.atom1, t2 = tb.atom2;
  TemplatePlacement t;
  t.mirror = mirror;
  // Finds the scale and turn that carry template bond t1-t2 onto the editor bond, with t1 on p1.
  // For tv = (2, 0) and e = (0, 3), l2 is 4, c is 0 and s is 6 / 4 = 1.5, which takes (2, 0) to
  // (0, 3). The ends are captured by reference, so a later call sees them swapped.
  auto fit = [&]() -> bool {
    const VecPt q1 = mirrored_position(tpl, t1, mirror), q2 = mirrored_position(tpl, t2, mirror);
    const VecPt tv{q2.x - q1.x, q2.y - q1.y};
    const float l2 = tv.x * tv.x + tv.y * tv.y;
    if (l2 < 1e-8f) return false;
    t.c = (tv.x * e.x + tv.y * e.y) / l2;
    t.s = cross(tv, e) / l2;
    t.offset_x = p1.x - (t.c * q1.x - t.s * q1.y);
    t.offset_y = p1.y - (t.s * q1.x + t.c * q1.y);
    return true;
  };
  if (!fit()) return failed(2, "degenerate template bond");
  const VecPt centroid = template_centroid(tpl, mirror);
  // The centroid is already mirrored; place it without mirroring it again.
  const VecPt placed{t.c * centroid.x - t.s * centroid.y + t.offset_x,
                     t.s * centroid.x + t.c * centroid.y + t.offset_y};
  // A negative product means the template lies on the unwanted side. Swapping the ends turns it
  // half a circle about the bond's middle and so carries the centroid across. The second fit
  // cannot fail, since the squared length is the same.
  if (cross(e, {placed.x - p1.x, placed.y - p1.y}) * wanted < 0) {
    std::swap(t1, t2);
    fit();
  }
  TemplatePlan plan = place_template(editor, tpl, t, length);
  // Other template atoms that snapped to the bond's ends are released first, leaving each end to
  // its anchor alone.
  for (int32_t& target : plan.targets)
    if (target == eb.atom1 || target == eb.atom2) target = -1;
  plan.targets[size_t(t1)] = eb.atom1;
  plan.targets[size_t(t2)] = eb.atom2;
  plan.anchor_kind = 2;
  plan.anchor_bond = bond;
  plan.anchor_atom = -1;
  return plan;
}

bool commit_template_plan(GraphWithStyle& ed, const MoleculeGraph& tpl, const TemplatePlan& plan) {
  StereoEditGuard guard(ed);
  MoleculeGraph& g = ed.graph;
  // The graph may have changed since the plan was made, so the anchor and every target are checked
  // again before anything is altered.
  if (!plan.ok) return false;
  if (plan.anchor_kind == 2 && !g.is_bond_live(plan.anchor_bond)) return false;
  if (plan.anchor_kind == 1 && !g.is_atom_live(plan.anchor_atom)) return false;
  for (int32_t t : plan.targets)
    if (t >= 0 && !g.is_atom_live(t)) return false;
  count_edit(ed);

  MoleculeGraph copy = tpl.copy_structure();
  std::vector<int32_t> ids;
  for (int32_t a : copy.atom_slots()) {
    ids.push_back(a);
    AtomRecord& r = copy.atoms[size_t(a)];
    if (size_t(a) < plan.positions.size()) {
      r.x = plan.positions[size_t(a)].x;
      r.y = plan.positions[size_t(a)].y;
    }
    r.z = kNoCoord;
  }
  // A placement that mirrors the drawing puts the second lines of double bonds
  // on the other side.
  for (size_t k = 0; k + 2 < ids.size(); ++k) {
    auto at = [&](const MoleculeGraph& m, size_t i) {
      return VecPt{m.atoms[size_t(ids[i])].x, m.atoms[size_t(ids[i])].y};
    };
    const VecPt a0 = at(tpl, k), a1 = at(tpl, k + 1), a2 = at(tpl, k + 2);
    const float before = cross({a1.x - a0.x, a1.y - a0.y}, {a2.x - a0.x, a2.y - a0.y});
    if (!(std::fabs(before) >= 1e-4f)) continue;
    const VecPt b0 = at(copy, k), b1 = at(copy, k + 1), b2 = at(copy, k + 2);
    const float after = cross({b1.x - b0.x, b1.y - b0.y}, {b2.x - b0.x, b2.y - b0.y});
    if ((before > 0) != (after > 0))
      for (int32_t b : copy.bond_slots()) {
        uint8_t& p = copy.bonds[size_t(b)].dblpos;
        // Swaps 1 and 2 and leaves other values alone.
        if (p == 1 || p == 2) p = uint8_t(3 - p);
      }
    break;
  }

  const std::unordered_map<int32_t, int32_t> new_id = merge_graph_into_editor(ed, copy, 0, 0, 1);
  std::vector<int32_t> fused;
  for (int32_t a : tpl.atom_slots()) {
    const int32_t t = size_t(a) < plan.targets.size() ? plan.targets[size_t(a)] : -1;
    if (t < 0) continue;
    const auto it = new_id.find(a);
    if (it == new_id.end()) continue;
    const int32_t k = it->second;
    // Taken before any bond moves, so that the hydrogen adjustment below can be given the order
    // sum from before the fusion.
    const float sigma = incident_order_sum(ed, t);
    for (int32_t b : g.incident_bonds(k, true)) {
      // A copy, because its fields are still needed after the bond is removed.
      const BondRecord r = g.bonds[size_t(b)];
      const int32_t o = r.atom1 == k ? r.atom2 : r.atom1;
      // When both ends of a template bond fuse onto an existing bond, the first pass moves the
      // copied bond to one target and the second finds the two targets already joined. The copied
      // bond is dropped and the existing one keeps its order. The test o == t prevents a bond from
      // an atom to itself.
      const bool duplicate = o == t || any_bond_between(g, t, o) >= 0;
      g.remove_bond(b);
      if (duplicate) continue;
      // The ends keep their order, because the stereo and double-bond position values are carried
      // over unchanged.
      const int32_t nb = r.atom1 == k
                             ? g.add_bond(t, o, r.order, r.bond_type, r.stereo, r.aromatic != 0)
                             : g.add_bond(o, t, r.order, r.bond_type, r.stereo, r.aromatic != 0);
      BondRecord& n = g.bonds[size_t(nb)];
      n.color = r.color;
      n.depth = r.depth;
      n.dblpos = r.dblpos;
    }
    g.remove_atom(k);
    adjust_explicit_hydrogens(ed, t, sigma);
    fused.push_back(t);
  }
  KekuleOrderMap orders;
  // Only an aromatic fused atom with more neighbours than its element's ring limit calls for fixed
  // single and double bonds. Rings and Kekule orders are computed once, after all fusions, and
  // shared by all fused atoms.
  bool repair = false;
  for (int32_t f : fused)
    repair = repair || (g.is_atom_live(f) && g.atoms[size_t(f)].aromatic &&
                        g.covalent_degree(f) > ring_degree_limit(g.atoms[size_t(f)].elem));
  if (repair) {
    const RingSet rings = find_sssr(g);
    const std::map<int32_t, int> kekule = compute_kekule_orders(g, rings);
    for (int32_t f : fused) kekulize_ring_system(ed, f, rings, kekule, {}, &orders);
  }
  refresh_aromaticity(ed);
  // Must follow refresh_aromaticity, so that the orders collected above are applied to its result.
  reapply_kekule_orders(ed, orders);
  for (int32_t f : fused)
    if (g.is_atom_live(f)) clear_and_reperceive(g, f);
  unify_component_groups(ed);
  refresh_double_bond_stereo(ed);
  return true;
}

}  // namespace quorvane
