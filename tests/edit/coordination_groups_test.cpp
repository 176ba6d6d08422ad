/*
 * Checks two kinds of structure edits by the atoms, bonds and positions they leave in the graph.
 * Metal complexes take two stages: a plan is computed without access to the working structure, and
 * a commit turns it into atoms and bonds as one edit step, or returns -1 when the plan carries an
 * error. Ready-made groups are attached in one call whose integer kind selects the group, and the
 * outcome can depend on the valence and surroundings of the chosen atom. The last test calls two
 * helpers directly on graphs of its own.
 */
#include <gtest/gtest.h>

#include "edit/builtin_groups.h"
#include "edit/coordination_sphere.h"
#include "edit/edit_fixture.h"
#include "layout2d/polyhedra.h"
#include "support/graph_builder.h"

namespace quorvane::testing {
namespace {

using CoordinationSphere = EditTest;
using BuiltinGroups = EditTest;

// After the centre come the metal's element and charge, the coordination number, the ligand kind,
// a length and the perspective flag. Negative y is up, so the first donor stands straight above
// the metal.
TEST_F(CoordinationSphere, SixAmminesOnAPolygon) {
  const CoordSpherePlan p = build_coordination_sphere_plan({0, 0}, 27, 3, 6, 2, 1.0f, false);
  ASSERT_TRUE(p.ok);
  ASSERT_EQ(p.donors.size(), 6u);
  EXPECT_NEAR(p.donors[0].x, 0, 1e-5);
  EXPECT_NEAR(p.donors[0].y, -2.4f, 1e-5);
  for (const VecPt& d : p.donors) EXPECT_NEAR(std::hypot(d.x, d.y), 2.4f, 1e-5);
  EXPECT_FALSE(p.shape_symbol.empty());
  EXPECT_FALSE(p.shape_name.empty());
  const int32_t metal = commit_coordination_sphere(ed, p);
  ASSERT_GE(metal, 0);
  EXPECT_EQ(g().atoms[size_t(metal)].charge, 3);
  int datives = 0;
  for (int32_t b : g().incident_bonds(metal)) {
    const BondRecord& r = g().bonds[size_t(b)];
    EXPECT_EQ(r.bond_type, BT_DATIVE);
    // A dative bond points from donor to acceptor, so the metal has to be atom2; swapped ends
    // would reverse the donation.
    EXPECT_EQ(r.atom2, metal);
    EXPECT_EQ(g().atoms[size_t(r.atom1)].elem, 7);
    EXPECT_EQ(g().atoms[size_t(r.atom1)].explicit_h, 3);
    ++datives;
  }
  EXPECT_EQ(datives, 6);
  EXPECT_EQ(graph_steps(), 1u);
}

TEST_F(CoordinationSphere, PerspectiveOctahedron) {
  CoordSpherePlan p = build_coordination_sphere_plan({0, 0}, 27, 3, 6, 2, 1.0f, true);
  // Four donors lie on the axes and two on a diagonal. Each diagonal coordinate is 2.4 * 0.7071 =
  // 1.697, which keeps those two at distance 2.4 as well.
  const VecPt want[6] = {{0, -2.4f}, {0, 2.4f}, {2.4f, 0}, {-2.4f, 0},
                         {2.4f * 0.70710678f, -2.4f * 0.70710678f},
                         {-2.4f * 0.70710678f, 2.4f * 0.70710678f}};
  ASSERT_EQ(p.donors.size(), 6u);
  for (int i = 0; i < 6; ++i) {
    EXPECT_NEAR(p.donors[size_t(i)].x, want[i].x, 1e-5);
    EXPECT_NEAR(p.donors[size_t(i)].y, want[i].y, 1e-5);
  }
  const int32_t metal = commit_coordination_sphere(ed, p);
  std::vector<uint8_t> marks;
  // The two marked bonds are plain single bonds that start at the metal, unlike the dative ones,
  // because a wedge is read from its first atom.
  for (int32_t b : g().incident_bonds(metal))
    if (g().bonds[size_t(b)].bond_type == BT_SINGLE) {
      EXPECT_EQ(g().bonds[size_t(b)].atom1, metal);
      marks.push_back(g().bonds[size_t(b)].stereo);
    }
  EXPECT_EQ(marks, (std::vector<uint8_t>{BS_HASH, BS_WEDGE}));
  // The perspective flag adds no wedges for four donors.
  p = build_coordination_sphere_plan({0, 0}, 27, 3, 4, 2, 1.0f, true);
  EXPECT_TRUE(p.wedges.empty());
  EXPECT_NEAR(p.donors[1].x, 2.4f, 1e-5);
}

TEST_F(CoordinationSphere, CarbonylsCarryTheirOxygenOutward) {
  const CoordSpherePlan p = build_coordination_sphere_plan({0, 0}, 28, 0, 4, 5, 1.0f, false);
  ASSERT_EQ(p.seconds.size(), 4u);
  // The oxygen lies one unit beyond its donor carbon on the same ray: 2.4 + 1.0 = 3.4.
  EXPECT_NEAR(p.seconds[0].y, -3.4f, 1e-5);
  commit_coordination_sphere(ed, p);
  int triples = 0;
  for (int32_t b : g().bond_slots()) {
    const BondRecord& r = g().bonds[size_t(b)];
    if (r.order != 3) continue;
    ++triples;
    // The charges on carbon and oxygen cancel, so a carbonyl adds nothing to the charge of the
    // complex.
    EXPECT_EQ(g().atoms[size_t(r.atom1)].charge, -1);
    EXPECT_EQ(g().atoms[size_t(r.atom2)].elem, 8);
    EXPECT_EQ(g().atoms[size_t(r.atom2)].charge, 1);
  }
  EXPECT_EQ(triples, 4);
}

TEST_F(CoordinationSphere, PlanErrors) {
  EXPECT_EQ(build_coordination_sphere_plan({}, 26, 0, 9, 1, 1.0f, false).error,
            "coordination number must be 2-8");
  EXPECT_EQ(build_coordination_sphere_plan({}, 26, 0, 3, 6, 1.0f, false).error,
            "Cp/arene ligands: 1 or 2 rings (set CN 1-2)");
  const CoordSpherePlan p = build_coordination_sphere_plan({}, 0, 0, 4, 1, 1.0f, false);
  EXPECT_EQ(p.error, "no such element");
  // Committing a failed plan must leave the graph alone, hence the step count of zero after it.
  EXPECT_EQ(commit_coordination_sphere(ed, p), -1);
  EXPECT_EQ(graph_steps(), 0u);
  EXPECT_EQ(ligand_name(0), "open site");
  EXPECT_EQ(ligand_spec(0).donor_h, 0);
  EXPECT_EQ(ligand_name(42), "aqua");
}

TEST_F(CoordinationSphere, CpSandwichAndCpStar) {
  CoordSpherePlan p = build_coordination_sphere_plan({0, 0}, 26, 2, 2, 6, 1.0f, false);
  ASSERT_TRUE(p.ok);
  EXPECT_EQ(p.shape_symbol, "eta");
  EXPECT_EQ(p.shape_name, "eta complex (sandwich)");
  // For a ring ligand the donor entry is the ring's centre. A five-membered ring of side 1 has
  // radius 0.851, so its atoms come as near as 2.851 - 0.851 = 2.0 to the metal.
  EXPECT_NEAR(p.donors[0].y, -2.851f, 1e-4);
  EXPECT_NEAR(p.donors[1].y, 2.851f, 1e-4);
  const int32_t metal = commit_coordination_sphere(ed, p);
  EXPECT_EQ(g().incident_bonds(metal).size(), 10u);
  // Ring atoms follow the metal: 1..5 and 6..10.
  for (int ring = 0; ring < 2; ++ring) {
    // Relies on the commit adding the metal first and then the rings, five consecutive atoms each:
    // with metal 0 the rings start at 1 and 6.
    const int32_t c0 = metal + 1 + 5 * ring;
    EXPECT_EQ(g().bonds[size_t(g().bond_between(c0, c0 + 1))].order, 2);
    EXPECT_EQ(g().bonds[size_t(g().bond_between(c0 + 2, c0 + 3))].order, 2);
    EXPECT_EQ(g().bonds[size_t(g().bond_between(c0 + 1, c0 + 2))].order, 1);
    // Two double bonds use four ring carbons; the fifth holds the negative charge.
    EXPECT_EQ(g().atoms[size_t(c0 + 4)].charge, -1);
  }
  p = build_coordination_sphere_plan({0, 0}, 26, 2, 1, 7, 1.0f, false);
  ASSERT_EQ(p.methyls.size(), 1u);
  ASSERT_EQ(p.methyls[0].size(), 5u);
  for (const VecPt& m : p.methyls[0])
    EXPECT_NEAR(std::hypot(m.x - p.donors[0].x, m.y - p.donors[0].y), 1.851f, 1e-4);
  // The ring centre moves out by one bond length to make room for the methyls: 3.851 - 1.851 again
  // leaves 2.0 to the metal.
  EXPECT_NEAR(p.donors[0].y, -3.851f, 1e-4);
}

TEST_F(BuiltinGroups, MethylOnALoneCarbonGoesUp) {
  add(6, 0, 0);
  ASSERT_TRUE(attach_group_at_atom(ed, 0, 1));
  EXPECT_NEAR(g().atoms[1].x, 0, 1e-5);
  EXPECT_NEAR(g().atoms[1].y, -1, 1e-5);
  EXPECT_EQ(graph_steps(), 1u);
  // Atom 9 does not exist, so the call refuses.
  EXPECT_FALSE(attach_group_at_atom(ed, 9, 1));
}

TEST_F(BuiltinGroups, OxoOrFormylByValence) {
  load("CC(C)C");
  int32_t centre = -1;
  for (int32_t a : g().atom_slots())
    if (g().neighbors(a).size() == 3) centre = a;
  // Three single bonds leave no room for a double bond to oxygen (3 + 2 = 5), so kind 2 falls back
  // to CHO. The middle carbon of propane has only two (2 + 2 = 4) and takes the oxygen directly.
  ASSERT_TRUE(attach_group_at_atom(ed, centre, 2));
  EXPECT_EQ(g().live_atom_count, 6);  // CHO: carbon and oxygen

  load("CCC");
  int32_t middle = -1;
  for (int32_t a : g().atom_slots())
    if (g().neighbors(a).size() == 2) middle = a;
  ASSERT_TRUE(attach_group_at_atom(ed, middle, 2));
  EXPECT_EQ(g().live_atom_count, 4);
  int32_t o = g().atom_slot_count - 1;
  EXPECT_EQ(g().atoms[size_t(o)].elem, 8);
  EXPECT_EQ(g().bonds[size_t(g().bond_between(middle, o))].order, 2);

  load("c1ccccc1");
  ASSERT_TRUE(attach_group_at_atom(ed, 0, 2));
  EXPECT_EQ(g().live_atom_count, 8);
}

TEST_F(BuiltinGroups, PhenylBecomesTheRingOnATerminalCarbon) {
  load("CC");
  // The terminal carbon itself becomes a ring member, so five atoms are added, not six. The middle
  // carbon of propane stays outside the ring and gains all six.
  ASSERT_TRUE(attach_group_at_atom(ed, 0, 3));
  EXPECT_EQ(g().live_atom_count, 7);
  EXPECT_TRUE(g().atoms[0].aromatic);
  load("CCC");
  int32_t middle = -1;
  for (int32_t a : g().atom_slots())
    if (g().neighbors(a).size() == 2) middle = a;
  ASSERT_TRUE(attach_group_at_atom(ed, middle, 3));
  EXPECT_EQ(g().live_atom_count, 9);
  EXPECT_FALSE(g().atoms[size_t(middle)].aromatic);
}

TEST_F(BuiltinGroups, MethylideneOnAnAromaticCarbonKeepsRingDoublesAway) {
  load("c1ccccc1");
  ASSERT_TRUE(attach_group_at_atom(ed, 0, 8));
  const int32_t ch2 = g().atom_slot_count - 1;
  EXPECT_EQ(g().bonds[size_t(g().bond_between(0, ch2))].order, 2);
  // The outer double bond uses up the carbon's spare valence, so both its ring bonds must be
  // single. The other five ring carbons cannot all be paired, and no bond may stay marked
  // aromatic.
  for (int32_t b : g().incident_bonds(0)) {
    if (g().other_atom(b, 0) != ch2) {
      EXPECT_EQ(g().bonds[size_t(b)].order, 1);
    }
  }
  for (int32_t b : g().bond_slots()) EXPECT_FALSE(g().bonds[size_t(b)].aromatic);
}

TEST_F(BuiltinGroups, SpiroRingOnARingAtom) {
  load("C1CCCCC1");
  ASSERT_TRUE(attach_group_at_atom(ed, 0, 6));
  // The chosen atom is shared by both rings, so a six-membered ring adds five atoms and a
  // five-membered one four.
  EXPECT_EQ(g().neighbors(0).size(), 4u);
  EXPECT_EQ(g().live_atom_count, 11);
  ASSERT_TRUE(attach_group_at_atom(ed, 2, 7));
  EXPECT_EQ(g().live_atom_count, 15);
}

TEST_F(BuiltinGroups, EndGroupsAreSpacedInTheWidestGap) {
  // C0 with a non-terminal neighbour C1 (bonded on to C2) and a methyl C3.
  set_graph(test::build_graph("C C C C", "0-1-2 0-3"));
  const VecPt at[4] = {{0, 0}, {1, 0}, {1.5f, 0.87f}, {-0.3f, 0.95f}};
  for (int i = 0; i < 4; ++i) {
    g().atoms[size_t(i)].x = at[i].x;
    g().atoms[size_t(i)].y = at[i].y;
  }
  const float methyl_length = distance(g(), 0, 3);
  // The methyl may swing while the chain neighbour at 0 degrees stays put. It leaves 107.5 degrees
  // so that the two end groups split the full turn into thirds, and keeps its own length of 0.996.
  ASSERT_TRUE(attach_group_at_atom(ed, 0, 1));
  const int32_t second = 4;
  std::vector<double> angles{angle_deg(g(), 0, 3), angle_deg(g(), 0, second)};
  // Which of the two methyls ends at 120 degrees is left open.
  std::sort(angles.begin(), angles.end());
  EXPECT_NEAR(angles[0], 120, 1e-3);
  EXPECT_NEAR(angles[1], 240, 1e-3);
  EXPECT_NEAR(distance(g(), 0, 3), methyl_length, 1e-5);
  EXPECT_NEAR(distance(g(), 0, second), 1.0f, 1e-5);

  // Acid on a carbon with one methyl and one other group: only one end group
  // can move, so the methyl stays.
  set_graph(test::build_graph("C C C C", "0-1-2 0-3"));
  for (int i = 0; i < 4; ++i) {
    g().atoms[size_t(i)].x = at[i].x;
    g().atoms[size_t(i)].y = at[i].y;
  }
  ASSERT_TRUE(attach_group_at_atom(ed, 0, 4));
  EXPECT_FLOAT_EQ(g().atoms[3].x, at[3].x);
  EXPECT_FLOAT_EQ(g().atoms[3].y, at[3].y);
}

TEST_F(BuiltinGroups, TwoMethylsNeverLieOnTopOfEachOther) {
  load("CC");
  ASSERT_TRUE(attach_group_at_atom(ed, 0, 9));
  ASSERT_EQ(g().live_atom_count, 4);
  EXPECT_GT(distance(g(), 2, 3), 0.5f);
  EXPECT_EQ(g().neighbors(0).size(), 3u);
}

TEST_F(BuiltinGroups, TertButylEthylNitroAndVinyl) {
  struct Case {
    uint8_t kind;
    int atoms_added;
  } cases[] = {{11, 4}, {12, 2}, {5, 3}, {8, 2}, {4, 3}};
  for (const Case& c : cases) {
    load("CC");
    const int before = g().live_atom_count;
    ASSERT_TRUE(attach_group_at_atom(ed, 0, c.kind));
    // The cast makes a failure print the kind as a number; a uint8_t would be streamed as a
    // character.
    EXPECT_EQ(g().live_atom_count - before, c.atoms_added) << int(c.kind);
  }
  load("CC");
  attach_group_at_atom(ed, 0, 5);
  // The nitro group is drawn charge-separated, with one positive and one negative atom.
  int plus = 0, minus = 0;
  for (int32_t a : g().atom_slots()) {
    plus += g().atoms[size_t(a)].charge == 1;
    minus += g().atoms[size_t(a)].charge == -1;
  }
  EXPECT_EQ(plus, 1);
  EXPECT_EQ(minus, 1);
}

TEST(BuiltinGroupHelpers, ValenceLimitsAndBondSides) {
  MoleculeGraph n = test::build_graph("N C C C", "0-1 0-2 0-3");
  // A fourth single bond on nitrogen is allowed, as in ammonium, while oxygen with two bonds
  // cannot take a double one.
  EXPECT_FALSE(would_exceed_valence(n, 0, 1.0f, false));
  MoleculeGraph o = test::build_graph("O C C", "0-1 0-2");
  EXPECT_TRUE(would_exceed_valence(o, 0, 2.0f, false));
  MoleculeGraph butane = test::build_graph("C C C C", "0-1-2-3");
  // Bond 1 joins atoms 1 and 2; the side of atom 1 begins with that atom itself. A ring bond has
  // no separate sides, and an atom not on the bond has none either, so both give an empty list.
  EXPECT_EQ(atoms_on_side_of_bond(butane, 1, 1), (std::vector<int32_t>{1, 0}));
  MoleculeGraph ring = test::build_graph("C C C", "0-1-2-0");
  EXPECT_TRUE(atoms_on_side_of_bond(ring, 0, 0).empty());
  EXPECT_TRUE(atoms_on_side_of_bond(butane, 0, 3).empty());
}

}  // namespace
}  // namespace quorvane::testing
