/*
 * Plans and adds a metal with its ligands. The plan fixes all positions without touching the
 * drawing, in one of two layouts: donors on a polygon round the metal, or one or two flat rings
 * beside it. For polygon layouts it also builds a small separate graph to ask which polyhedron the
 * complex takes. The commit follows the plan's positions but reads elements, charges and orders
 * from the ligand table again by code, and its point lists are matched by index.
 */
#include "edit/coordination_sphere.h"

#include <algorithm>
#include <cmath>

#include "edit/edit_frame.h"
#include "edit/ring_builder.h"
#include "layout2d/polyhedra.h"

namespace quorvane {

namespace {
constexpr float kPi = 3.14159265358979f;
}

bool is_hapto_ligand(uint8_t code) { return code >= 6 && code <= 8; }

std::string ligand_name(uint8_t code) { return ligand_spec(code).name; }

CoordSpherePlan build_coordination_sphere_plan(VecPt m, int metal_element, int metal_charge,
                                               int cn, uint8_t ligand, float L, bool perspective) {
  CoordSpherePlan plan;
  plan.metal_element = metal_element;
  plan.metal_charge = metal_charge;
  plan.coordination_number = cn;
  plan.ligand = ligand;
  plan.metal = m;
  const bool hapto = is_hapto_ligand(ligand);
  // For hapto ligands the coordination number counts rings, not donor atoms.
  if (hapto && (cn < 1 || cn > 2)) {
    plan.error = "Cp/arene ligands: 1 or 2 rings (set CN 1-2)";
    return plan;
  }
  if (!hapto && (cn < 2 || cn > 8)) {
    plan.error = "coordination number must be 2-8";
    return plan;
  }
  if (metal_element < 1 || metal_element > 118) {
    plan.error = "no such element";
    return plan;
  }
  const LigandSpec& spec = ligand_spec(ligand);
  plan.donor_element = spec.donor_element;
  plan.second_element = spec.second_element;

  if (hapto) {
    const int n = ligand == 8 ? 6 : 5;
    // These are the radii of a regular hexagon and pentagon with unit sides; for the pentagon 1 /
    // (2 sin 36°) = 0.851.
    const float r = ligand == 8 ? 1.0f : 0.851f;
    // The ring's radius plus two bond lengths keeps its atoms at least that far from the metal.
    // Code 7 carries methyls one length further out, so its centre moves out by one more.
    const float dist = (r + 2.0f + (ligand == 7 ? 1.0f : 0.0f)) * L;
    plan.hapto_ring_size = n;
    for (int i = 0; i < cn; ++i) {
      // The first ring goes at -90 degrees and the second at +90, on opposite sides of the metal.
      const float theta = float(i) * kPi - kPi / 2;
      const VecPt c{m.x + dist * std::cos(theta), m.y + dist * std::sin(theta)};
      plan.donors.push_back(c);
      std::vector<VecPt> ring, methyls;
      for (int j = 0; j < n; ++j) {
        // Starting half a step before the direction back to the metal puts the first two ring
        // atoms either side of it, so an edge faces the metal and not a corner.
        const float phi = theta + kPi - kPi / float(n) + 2.0f * kPi * float(j) / float(n);
        ring.push_back({c.x + r * L * std::cos(phi), c.y + r * L * std::sin(phi)});
        if (ligand == 7) methyls.push_back({c.x + (r + 1) * L * std::cos(phi), c.y + (r + 1) * L * std::sin(phi)});
      }
      plan.ring_atoms.push_back(std::move(ring));
      if (ligand == 7) plan.methyls.push_back(std::move(methyls));
    }
    plan.shape_symbol = "eta";
    plan.shape_name = "eta complex (sandwich)";
    plan.ok = true;
    return plan;
  }

  // Neighbouring donors sit at least 2.2 bond lengths apart, and none closer to the metal than
  // 2.4. For eight donors the spacing decides, 2.2 / 0.765 = 2.87; for six it would give 2.2, so
  // the minimum of 2.4 applies.
  const float radius = std::max(2.2f * L / std::max(0.001f, 2.0f * std::sin(kPi / float(cn))), 2.4f * L);
  plan.donors = regular_polygon_points(m, radius, cn, -kPi / 2, 1.0f);
  if (perspective && cn == 6) {
    plan.donors.clear();
    // Four donors form an upright cross and the last two lie opposite each other on a diagonal.
    // The marks below are matched by index, so only that diagonal pair gets drawn stereo bonds;
    // changing either order means changing both.
    for (float a : {-kPi / 2, kPi / 2, 0.0f, kPi, -kPi / 4, 3 * kPi / 4})
      plan.donors.push_back({m.x + radius * std::cos(a), m.y + radius * std::sin(a)});
    plan.wedges = {0, 0, 0, 0, 2, 1};
  }
  if (spec.second_element != 0)
    for (const VecPt& p : plan.donors) {
      const float dx = p.x - m.x, dy = p.y - m.y, l = std::hypot(dx, dy);
      // The second atom continues the line from metal through donor by one bond length. A donor
      // lying on the metal gives no direction, so its own position is used and the lists stay the
      // same length.
      plan.seconds.push_back(l > 1e-6f ? VecPt{p.x + L * dx / l, p.y + L * dy / l} : p);
    }

  // What the complex takes in 3D, asked of the ligand placement on a throw-away graph.
  MoleculeGraph probe;
  const int32_t metal = probe.add_atom(int16_t(metal_element), 0, int8_t(metal_charge), 0, 0);
  for (int i = 0; i < cn; ++i) {
    const int32_t d = probe.add_atom(int16_t(spec.donor_element), 0, int8_t(spec.donor_charge), 0,
                                     int8_t(spec.donor_h));
    // The donor comes first in a dative bond, as it does in the commit.
    probe.add_bond(d, metal, 1, BT_DATIVE);
    if (spec.second_element != 0) {
      const int32_t s = probe.add_atom(int16_t(spec.second_element), 0, int8_t(spec.second_charge), 0, 0);
      probe.add_bond(d, s, uint8_t(spec.second_order));
    }
  }
  try {
    const CoordinationGeometry geometry = place_ligands_around_metal(probe, metal);
    if (geometry.ok)
      if (const Polyhedron* p = find_polyhedron(geometry.polyhedron)) {
        plan.shape_symbol = p->symbol;
        plan.shape_name = p->name;
      }
  } catch (...) {
    // No shape found: the plan stays usable with empty shape texts.
  }
  plan.ok = true;
  return plan;
}

// A failed or empty plan returns before the edit is counted, leaving the graph as it was.
int32_t commit_coordination_sphere(GraphWithStyle& ed, const CoordSpherePlan& plan) {
  StereoEditGuard guard(ed);
  MoleculeGraph& g = ed.graph;
  if (!plan.ok || plan.donors.empty()) return -1;
  count_edit(ed);
  const int32_t metal = g.add_atom(int16_t(plan.metal_element), 0, int8_t(plan.metal_charge), 0, 0,
                                   0, false, plan.metal.x, plan.metal.y, kNoCoord, 0);
  const LigandSpec& spec = ligand_spec(plan.ligand);
  if (plan.hapto_ring_size == 0) {
    for (size_t i = 0; i < plan.donors.size(); ++i) {
      const int32_t d = g.add_atom(int16_t(spec.donor_element), 0, int8_t(spec.donor_charge), 0,
                                   int8_t(spec.donor_h), 0, false, plan.donors[i].x,
                                   plan.donors[i].y, kNoCoord, 0);
      if (spec.second_element != 0 && i < plan.seconds.size()) {
        const int32_t s = g.add_atom(int16_t(spec.second_element), 0, int8_t(spec.second_charge), 0,
                                     0, 0, false, plan.seconds[i].x, plan.seconds[i].y, kNoCoord, 0);
        g.add_bond(d, s, uint8_t(spec.second_order));
      }
      // A marked donor gets an ordinary single bond starting at the metal, which carries the mark;
      // the others get a dative bond starting at the donor.
      if (i < plan.wedges.size() && plan.wedges[i] != 0)
        g.add_bond(metal, d, 1, BT_SINGLE, plan.wedges[i]);
      else
        g.add_bond(d, metal, 1, BT_DATIVE);
    }
  } else {
    const int n = plan.hapto_ring_size;
    for (size_t i = 0; i < plan.ring_atoms.size(); ++i) {
      std::vector<int32_t> ring;
      for (int j = 0; j < n; ++j) {
        const VecPt& p = plan.ring_atoms[i][size_t(j)];
        // In a five-membered ring the double bonds join atoms 0-1 and 2-3, which leaves atom 4 to
        // carry the negative charge. A six-membered ring alternates from atom 0 and stays neutral.
        const int8_t charge = n == 5 && j == n - 1 ? -1 : 0;
        ring.push_back(g.add_atom(6, 0, charge, 0, -1, 0, false, p.x, p.y, kNoCoord, 0));
      }
      for (int j = 0; j < n; ++j) {
        const bool is_double = n == 6 ? j % 2 == 0 : (j == 0 || j == 2);
        g.add_bond(ring[size_t(j)], ring[size_t((j + 1) % n)], is_double ? 2 : 1);
        // Each ring atom is bonded to the metal; the ring centre in the plan's donor list is never
        // made into an atom.
        g.add_bond(ring[size_t(j)], metal, 1, BT_DATIVE);
        if (i < plan.methyls.size() && size_t(j) < plan.methyls[i].size()) {
          const VecPt& q = plan.methyls[i][size_t(j)];
          const int32_t c = g.add_atom(6, 0, 0, 0, -1, 0, false, q.x, q.y, kNoCoord, 0);
          g.add_bond(ring[size_t(j)], c, 1, BT_SINGLE);
        }
      }
    }
  }
  // Aromaticity is refreshed once the rings are complete, since they are entered as alternating
  // single and double bonds.
  refresh_aromaticity(ed);
  unify_component_groups(ed);
  return metal;
}

}  // namespace quorvane
