/*
 * Checks which coordination polyhedron is chosen for a centre and which ligands end up opposite
 * each other on it. The tests build a small graph, pass it to place_ligands_around_metal and look
 * the resulting id up in the polyhedron table to compare symbols. Ligands are addressed by their
 * position among the centre's neighbours, so the order in which bonds are added decides which
 * ligand an index means. Angles are in radians.
 */
#include "layout2d/polyhedra.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "layout2d/metal_fixtures.h"

using namespace quorvane;
using namespace quorvane::testing;

namespace {

// The ok flag is tested first because find_polyhedron returns null for an id outside the table,
// and the result is dereferenced here.
std::string shape_of(MoleculeGraph& g, int32_t centre) {
  const CoordinationGeometry geo = place_ligands_around_metal(g, centre);
  if (!geo.ok) return "none";
  return find_polyhedron(geo.polyhedron)->symbol;
}

// 3.0 radians is about 172 degrees, so only nearly opposite ligands count. The -1 of an angle that
// cannot be measured reads as not trans.
bool trans(const CoordinationGeometry& geo, int a, int b) {
  return geo.vertex_angle(a, b) > 3.0;
}

}  // namespace

TEST(PolyhedronTableTest, RowsAreUnitVectors) {
  const auto& table = polyhedron_table();
  ASSERT_EQ(table.size(), 25u);
  for (size_t i = 0; i < table.size(); ++i) {
    const Polyhedron& p = table[i];
    // Ids are row positions counted from 1, so the 25 rows have ids 1 to 25, and 0 and 26 are the
    // nearest values with no row.
    EXPECT_EQ(p.id, int(i) + 1);
    EXPECT_EQ(p.vertex_count, int(p.vertices.size()));
    for (const auto& v : p.vertices)
      EXPECT_NEAR(v[0] * v[0] + v[1] * v[1] + v[2] * v[2], 1.0, 1e-9) << p.symbol;
  }
  EXPECT_EQ(find_polyhedron(0), nullptr);
  EXPECT_EQ(find_polyhedron(26), nullptr);
  EXPECT_EQ(find_polyhedron(21)->symbol, "SAPR-8");
  EXPECT_NEAR(find_polyhedron(21)->vertices[0][2], 0.51108, 1e-4);
  // Two to eight ligands have a default shape with a vertex for each. Outside that range the id is
  // 0, which matches no row.
  for (int cn = 0; cn <= 9; ++cn) {
    const int id = default_polyhedron_for(cn);
    if (cn < 2 || cn > 8) EXPECT_EQ(id, 0);
    else EXPECT_EQ(find_polyhedron(id)->vertex_count, cn);
  }
}

TEST(PlacementTest, ShapesOfCommonCentres) {
  int32_t m = -1;
  // Platinum and zinc get the same charge and ligands, so only the metal can cause the different
  // shapes. Both are in state 2, which leaves platinum 8 d electrons and zinc 10.
  MoleculeGraph pt = simple_complex(78, -2, 17, 4, &m);
  EXPECT_EQ(shape_of(pt, m), "SP-4");
  MoleculeGraph zn = simple_complex(30, -2, 17, 4, &m);
  EXPECT_EQ(shape_of(zn, m), "T-4");
  MoleculeGraph sn = simple_complex(50, 0, 17, 2, &m);
  const CoordinationGeometry snc = place_ligands_around_metal(sn, m);
  EXPECT_EQ(find_polyhedron(snc.polyhedron)->symbol, "vOC-2");
  // vsepr_counts finds one lone pair on this same tin centre, but here the bend is expressed by
  // the shape itself and no lone pair is reported.
  EXPECT_EQ(snc.lone_pairs, 0);
  MoleculeGraph ti = simple_complex(22, -1, 17, 5, &m);  // d0 titanium(IV)
  EXPECT_EQ(shape_of(ti, m), "SPY-5");
  // One ligand and nine ligands lie just outside the two to eight that have a default shape, so no
  // placement is made.
  MoleculeGraph one = simple_complex(26, 0, 17, 1, &m);
  EXPECT_EQ(shape_of(one, m), "none");
  MoleculeGraph nine = simple_complex(57, 0, 17, 9, &m);
  EXPECT_EQ(shape_of(nine, m), "none");

  MoleculeGraph carbonyl;
  const int32_t fe = carbonyl.add_atom(26);
  for (int i = 0; i < 5; ++i) add_carbonyl(carbonyl, fe);
  // Five ligands again, but iron(0) has 8 d electrons where the titanium above has none, and the
  // shape differs.
  EXPECT_EQ(shape_of(carbonyl, fe), "TBPY-5");
}

TEST(PlacementTest, HaptoShapes) {
  int32_t fe = -1;
  MoleculeGraph fc = ferrocene(&fe);
  const CoordinationGeometry geo = place_ligands_around_metal(fc, fe);
  ASSERT_TRUE(geo.ok);
  EXPECT_EQ(find_polyhedron(geo.polyhedron)->symbol, "L-2");
  // Ten iron-carbon bonds count as two ligands, because each ring takes a single vertex.
  EXPECT_EQ(geo.coordination_number, 2);
  EXPECT_TRUE(geo.has_hapto);
  EXPECT_FALSE(geo.regular);
  EXPECT_GT(geo.hapto_tilt[0], 0.0);
  for (double t : geo.hapto_tilt) EXPECT_DOUBLE_EQ(t, geo.hapto_tilt[0]);
  // Neighbours 0 to 4 belong to the first ring and 5 to 9 to the second, so this pair spans both.
  // The angle is measured between the rings' vertices, which is why it is exactly pi.
  EXPECT_NEAR(geo.vertex_angle(0, 9), std::numbers::pi, 1e-9);  // the two rings face each other

  MoleculeGraph stool;
  const int32_t mn = stool.add_atom(25);
  add_cp_ring(stool, mn);
  for (int i = 0; i < 3; ++i) add_carbonyl(stool, mn);
  EXPECT_EQ(shape_of(stool, mn), "PS-4");

  MoleculeGraph bent;
  const int32_t ti = bent.add_atom(22);
  add_cp_ring(bent, ti);
  add_cp_ring(bent, ti);
  bent.add_bond(ti, bent.add_atom(17));
  bent.add_bond(ti, bent.add_atom(17));
  // Two rings and two chlorides make four ligands, as do one ring and three carbonyls above, so
  // the number of rings decides between the two shapes.
  EXPECT_EQ(shape_of(bent, ti), "BM-4");
}

TEST(PlacementTest, ChelatesStayCis) {
  // Co with ethylenediamine and four chlorides, octahedral.
  MoleculeGraph g;
  const int32_t co = g.add_atom(27, 0, -1);
  const int32_t n1 = g.add_atom(7), c1 = g.add_atom(6), c2 = g.add_atom(6), n2 = g.add_atom(7);
  g.add_bond(n1, c1);
  g.add_bond(c1, c2);
  g.add_bond(c2, n2);
  // The nitrogens are bonded to the metal before the chlorides so that they become ligands 0 and
  // 1. The short N-C-C-N bridge cannot reach across the metal, so they have to sit at 90 degrees.
  g.add_bond(co, n1);
  g.add_bond(co, n2);
  for (int i = 0; i < 4; ++i) g.add_bond(co, g.add_atom(17));
  const CoordinationGeometry geo = place_ligands_around_metal(g, co);
  ASSERT_TRUE(geo.ok);
  EXPECT_EQ(find_polyhedron(geo.polyhedron)->symbol, "OC-6");
  EXPECT_EQ(geo.chelate_pairs.size(), 1u);
  EXPECT_FALSE(trans(geo, 0, 1));
  EXPECT_NEAR(geo.vertex_angle(0, 1), std::numbers::pi / 2.0, 1e-9);
}

TEST(PlacementTest, PhosphinesTransCarbonylsCis) {
  // trans-preferring PR3 pair and cis-preferring CO pair on an octahedron.
  MoleculeGraph g;
  const int32_t mo = g.add_atom(42);
  std::vector<int32_t> donors;
  for (int i = 0; i < 2; ++i) {
    const int32_t p = g.add_atom(15);
    for (int k = 0; k < 3; ++k) g.add_bond(p, g.add_atom(6));
    g.add_bond(mo, p);
  }
  // The phosphines were bonded first and are ligands 0 and 1; the carbonyls become 2 to 5. Four
  // carbonyls form six pairs, and with two of those trans, four cis pairs remain.
  for (int i = 0; i < 4; ++i) add_carbonyl(g, mo);
  const CoordinationGeometry geo = place_ligands_around_metal(g, mo);
  ASSERT_TRUE(geo.ok);
  EXPECT_EQ(find_polyhedron(geo.polyhedron)->symbol, "OC-6");
  EXPECT_TRUE(trans(geo, 0, 1));
  int cis_carbonyl_pairs = 0;
  for (int a = 2; a < 6; ++a)
    for (int b = a + 1; b < 6; ++b) cis_carbonyl_pairs += trans(geo, a, b) ? 0 : 1;
  EXPECT_EQ(cis_carbonyl_pairs, 4);  // four CO on the equator: two trans pairs are forced
}

TEST(PlacementTest, DrawingKeepsOppositeLigandsTrans) {
  // Square-planar Pd(II) with four chlorides drawn as a cross: neighbours 0 and 1
  // are drawn opposite, and so are 2 and 3.
  int32_t pd = -1;
  MoleculeGraph g = simple_complex(46, -2, 17, 4, &pd);
  const float pos[4][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
  g.atoms[size_t(pd)].x = 0;
  g.atoms[size_t(pd)].y = 0;
  const auto nb = g.neighbors(pd);
  for (int i = 0; i < 4; ++i) {
    g.atoms[size_t(nb[size_t(i)])].x = pos[i][0];
    g.atoms[size_t(nb[size_t(i)])].y = pos[i][1];
  }
  // Swap the drawing so that neighbours 0 and 2 are opposite instead.
  std::swap(g.atoms[size_t(nb[1])].x, g.atoms[size_t(nb[2])].x);
  std::swap(g.atoms[size_t(nb[1])].y, g.atoms[size_t(nb[2])].y);
  // Neighbour 1 is now at (0, 1) and neighbour 2 at (-1, 0), so the pairs drawn opposite are 0
  // with 2 and 1 with 3. The placement has to take them from the coordinates, not from the order
  // of the bonds.
  const CoordinationGeometry geo = place_ligands_around_metal(g, pd);
  ASSERT_TRUE(geo.ok);
  EXPECT_EQ(find_polyhedron(geo.polyhedron)->symbol, "SP-4");
  EXPECT_TRUE(trans(geo, 0, 2));
  EXPECT_TRUE(trans(geo, 1, 3));
  EXPECT_FALSE(trans(geo, 0, 1));
}

TEST(PlacementTest, VertexAngleRefusesWhatItCannotMeasure) {
  CoordinationGeometry none;
  // A real angle lies between 0 and pi, so -1 cannot be mistaken for one.
  EXPECT_EQ(none.vertex_angle(0, 1), -1.0);
  int32_t pt = -1;
  MoleculeGraph g = simple_complex(78, -2, 17, 4, &pt);
  CoordinationGeometry geo = place_ligands_around_metal(g, pt);
  ASSERT_TRUE(geo.ok);
  EXPECT_EQ(geo.vertex_angle(-1, 0), -1.0);
  EXPECT_EQ(geo.vertex_angle(0, 4), -1.0);
  // Vertex 7 does not exist on a four-vertex shape. Only pairs that include ligand 1 are refused;
  // the angle between 0 and 2 can still be measured.
  geo.vertex_of[1] = 7;
  EXPECT_EQ(geo.vertex_angle(0, 1), -1.0);
  EXPECT_NEAR(geo.vertex_angle(0, 2), std::numbers::pi / 2.0, 1e-9);
}

TEST(PlacementTest, LonePairsAndHydrogensTakeVertices) {
  MoleculeGraph g;
  const int32_t n = g.add_atom(7);
  g.add_bond(n, g.add_atom(6));
  g.add_bond(n, g.add_atom(6));
  const CoordinationGeometry geo = place_ligands_around_metal(g, n);
  ASSERT_TRUE(geo.ok);
  EXPECT_EQ(find_polyhedron(geo.polyhedron)->symbol, "T-4");
  EXPECT_TRUE(geo.regular);
  // Nitrogen with two carbons has room for one hydrogen and keeps one lone pair, so 2 + 1 + 1
  // fills the four vertices. The three lists together must use vertices 0 to 3 once each.
  EXPECT_EQ(geo.lone_pair_vertices, std::vector<int>{0});
  EXPECT_EQ(geo.hydrogen_vertices, std::vector<int>{3});
  EXPECT_EQ(geo.vertex_of, (std::vector<int>{1, 2}));
}
