/*
 * Checks orbital drawing in three stages: what an atom's bonding lets it offer, the directions and
 * coefficients of each orbital, and the outlines finally drawn. Small graphs built here go through
 * describe_atom_orbitals and atom_orbital_model; the model then feeds hybrid_frame and
 * p_orbital_axis, while pi_bond_frame and record_orbital_shapes start from an OrbitalRecord.
 * Clipping and the approach guides instead read the records stored in the graph's own orbitals
 * list. Bonds are mostly one unit long, so expected sizes read directly as fractions of a bond.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "depict/orbital_frames.h"
#include "depict/orbital_model.h"
#include "depict/orbital_shapes.h"
#include "support/structure_fixtures.h"

namespace quorvane {
namespace {

using testing::add_fixture_atom;

// Keeps the order in which the choices are offered, because the tests below compare whole lists,
// the front entry or a fixed position.
std::vector<std::string> labels(const MoleculeGraph& g, int atom, uint8_t hyb = 0) {
  std::vector<std::string> out;
  for (const OrbitalChoice& c : describe_atom_orbitals(g, atom, hyb)) out.push_back(c.label);
  return out;
}

// Carbon is atom 0 at the origin and oxygen atom 1 at (1, 0). Later tests rely on both the
// numbering and the unit bond along +x.
MoleculeGraph formaldehyde() {
  MoleculeGraph g;
  add_fixture_atom(g, "C", 0, 0);
  add_fixture_atom(g, "O", 1, 0);
  g.add_bond(0, 1, 2);
  return g;
}

// Places the atoms on a unit circle about the origin, with the atom under test at (1, 0), so its
// outward direction is exactly +x. An explicit_h of 1 makes the nitrogen pyrrole-like; -1 is
// passed for the pyridine-like one.
MoleculeGraph aromatic_ring(const char* first, int explicit_h, int size) {
  MoleculeGraph g;
  for (int k = 0; k < size; ++k) {
    const float a = float(2 * M_PI * k / size);
    const int id = add_fixture_atom(g, k == 0 ? first : "C", std::cos(a), std::sin(a));
    g.atoms[size_t(id)].aromatic = 1;
  }
  g.atoms[0].explicit_h = int8_t(explicit_h);
  // The modulo closes the ring: for size 6 the last bond runs from atom 5 back to atom 0.
  for (int k = 0; k < size; ++k) g.add_bond(k, (k + 1) % size, 1, BT_AROMATIC, BS_NONE, true);
  return g;
}

// The kinds used here are 0 for s, 1 for p, 4 for a lone pair, 5 for π and 6 for π*. The index
// picks among several orbitals of one kind, counted from 0, and ref names the partner atom of a
// two-centre MO.
OrbitalRecord record(int atom, uint8_t kind, int ref = -1, int index = 0) {
  OrbitalRecord r;
  r.atom = atom;
  r.kind = kind;
  r.ref_atom = ref;
  r.index = index;
  r.phase = 1;
  return r;
}

TEST(OrbitalModel, OffersByBondingSituation) {
  // Labels number atoms from 1, so the neighbours of atom 0, which are atoms 1 and 5, appear as C2
  // and C6.
  const MoleculeGraph benzene = testing::benzene_fixture(true);
  EXPECT_EQ(labels(benzene, 0), (std::vector<std::string>{"p (aromatic π)", "sp² σ to C2", "σ* to C2",
                                                           "sp² σ to C6", "σ* to C6", "s"}));
  // The pyrrole nitrogen gives its pair to the ring, so the pair is offered as the p orbital and
  // the model counts no hybrid lone pairs.
  const MoleculeGraph pyrrole = aromatic_ring("N", 1, 5);
  EXPECT_EQ(labels(pyrrole, 0).front(), "p (lone pair, conjugated)");
  EXPECT_EQ(atom_orbital_model(pyrrole, 0, 0).lone_pairs, 0);
  // Position 5 follows the p entry and the σ and σ* entries of two neighbours (1 + 2 × 2). Benzene
  // has its s entry there, so the in-plane pair comes before s.
  const MoleculeGraph pyridine = aromatic_ring("N", -1, 6);
  EXPECT_EQ(labels(pyridine, 0)[5], "sp² lone pair");

  const MoleculeGraph ch2o = formaldehyde();
  EXPECT_EQ(labels(ch2o, 1), (std::vector<std::string>{"p (π)", "π O=C1 (two-centre MO)", "π* O=C1 (two-centre MO)",
                                                        "sp² σ to C1", "σ* to C1", "sp² lone pair 1",
                                                        "sp² lone pair 2", "s"}));
  // Forced sp3 on the carbon: no p offer, but the partner still allows the pi MOs.
  const auto forced = labels(ch2o, 0, 3);
  EXPECT_EQ(forced.front(), "π C=O2 (two-centre MO)");

  MoleculeGraph amide;
  add_fixture_atom(amide, "N", 0, 0);
  add_fixture_atom(amide, "C", 1, 0);
  add_fixture_atom(amide, "O", 1.5f, 0.866f);
  add_fixture_atom(amide, "C", -0.5f, 0.866f);
  amide.add_bond(0, 1, 1);
  amide.add_bond(1, 2, 2);
  amide.add_bond(0, 3, 1);
  // Three single bonds or pairs would suggest sp³, but the neighbouring C=O turns the nitrogen sp²
  // with its pair in the p orbital.
  const AtomOrbitalModel n = atom_orbital_model(amide, 0, 0);
  EXPECT_EQ(n.hybridisation, 2);
  EXPECT_TRUE(n.conjugated_lone_pair);
  const auto nl = labels(amide, 0);
  EXPECT_EQ(nl.front(), "p (lone pair, conjugated)");
  // Exactly one label may mention the lone pair; a second would offer the same two electrons again
  // as a hybrid.
  EXPECT_EQ(std::count_if(nl.begin(), nl.end(), [](const std::string& s) { return s.find("lone pair") != s.npos; }), 1);
  // Changing only the element to phosphorus brings back sp³, so the flattening depends on the
  // element as well as on the C=O beside it.
  amide.atoms[0].elem = 15;
  EXPECT_EQ(atom_orbital_model(amide, 0, 0).hybridisation, 3);
}

TEST(OrbitalModel, CationsRadicalsTriplesAndNoModel) {
  MoleculeGraph g;
  // The last argument is the charge: a CH3 cation has an empty p orbital. Clearing the charge and
  // setting one radical electron changes the label on the same geometry.
  add_fixture_atom(g, "C", 0, 0, 1);
  g.atoms[0].explicit_h = 3;
  EXPECT_EQ(labels(g, 0).front(), "p (empty)");
  g.atoms[0].charge = 0;
  g.atoms[0].radical = 1;
  EXPECT_EQ(labels(g, 0).front(), "p (radical)");

  MoleculeGraph yne;
  add_fixture_atom(yne, "C", 0, 0);
  add_fixture_atom(yne, "C", 1, 0);
  yne.add_bond(0, 1, 3);
  // A triple bond has two perpendicular π systems, so there are two p entries and four MOs; the
  // prime marks the out-of-page set.
  EXPECT_EQ(labels(yne, 0), (std::vector<std::string>{"p (π, in the page)", "p (π', out of the page)",
                                                       "π C≡C2 (two-centre MO)", "π* C≡C2 (two-centre MO)",
                                                       "π' C≡C2 (two-centre MO)", "π*' C≡C2 (two-centre MO)",
                                                       "sp σ to C2", "σ* to C2", "s"}));
  MoleculeGraph metal;
  add_fixture_atom(metal, "Fe", 0, 0);
  EXPECT_TRUE(describe_atom_orbitals(metal, 0, 0).empty());
  MoleculeGraph pcl5;
  add_fixture_atom(pcl5, "P", 0, 0);
  // Five chlorines, 1.2566 radians (72 degrees) apart, go past what the s and p hybrids can
  // describe. The list is then empty, as it is for the metal.
  for (int k = 0; k < 5; ++k) {
    add_fixture_atom(pcl5, "Cl", std::cos(k * 1.2566f), std::sin(k * 1.2566f));
    pcl5.add_bond(0, k + 1, 1);
  }
  EXPECT_TRUE(describe_atom_orbitals(pcl5, 0, 0).empty());
  EXPECT_EQ(atom_ref_label(pcl5, 2), "Cl3");
}

TEST(OrbitalFrames, HuckelCoefficients) {
  MoleculeGraph ene;
  add_fixture_atom(ene, "C", 0, 0);
  add_fixture_atom(ene, "C", 1, 0);
  ene.add_bond(0, 1, 2);
  PiBondFrame f;
  // Equal atoms share the MO equally, so each squared coefficient is 1/2. The π* record keeps the
  // sizes and flips the sign on the partner.
  ASSERT_TRUE(pi_bond_frame(ene, record(0, 5, 1), f));
  EXPECT_NEAR(f.coef_a, 1 / std::sqrt(2.0), 1e-9);
  EXPECT_NEAR(f.coef_b, 1 / std::sqrt(2.0), 1e-9);
  ASSERT_TRUE(pi_bond_frame(ene, record(0, 6, 1), f));
  EXPECT_NEAR(f.coef_b, -1 / std::sqrt(2.0), 1e-9);
  const MoleculeGraph co = formaldehyde();
  ASSERT_TRUE(pi_bond_frame(co, record(0, 5, 1), f));
  // The squares still add up to 1 (0.277 + 0.724, rounded). The ratio 0.851 / 0.526 is about
  // 1.618, and the larger share lies on oxygen in π but on carbon in π*.
  EXPECT_NEAR(f.coef_a, 0.526, 1e-3);
  EXPECT_NEAR(f.coef_b, 0.851, 1e-3);
  ASSERT_TRUE(pi_bond_frame(co, record(0, 6, 1), f));
  EXPECT_NEAR(f.coef_a, 0.851, 1e-3);
  EXPECT_NEAR(f.coef_b, -0.526, 1e-3);
  EXPECT_NEAR(std::fabs(f.axis.y), 1, 1e-9);  // in the page, across the bond
  // Cases that cannot be two-centre MOs.
  EXPECT_FALSE(pi_bond_frame(co, record(0, 5, 1, 1), f));
  // The override travels in the record, so the same C=O bond that gave a frame above is refused
  // once its atom is declared sp³.
  OrbitalRecord forced = record(0, 5, 1);
  forced.hyb_override = 3;
  EXPECT_FALSE(pi_bond_frame(co, forced, f));
  // An aromatic bond is refused too, since its π electrons belong to the whole ring and not to two
  // centres.
  EXPECT_FALSE(pi_bond_frame(testing::benzene_fixture(true), record(0, 5, 1), f));
  // Order and bond_type are changed together so that the copy describes one consistent single
  // bond.
  MoleculeGraph single = co;
  single.bonds[0].order = 1;
  single.bonds[0].bond_type = BT_SINGLE;
  EXPECT_FALSE(pi_bond_frame(single, record(0, 5, 1), f));
}

TEST(OrbitalFrames, AxesAndFreeDirections) {
  MoleculeGraph co = formaldehyde();
  const AtomOrbitalModel mc = atom_orbital_model(co, 0, 0);
  HybridFrame fc = hybrid_frame(co, 0, mc);
  EXPECT_TRUE(fc.flat);
  const Dir3 axis = p_orbital_axis(co, 0, mc, fc, 0);
  EXPECT_NEAR(axis.x, 0, 1e-9);
  EXPECT_NEAR(std::fabs(axis.y), 1, 1e-9);
  co.atoms[1].z = 0.5f;  // a 3D drawing uses the plane normal
  // The frame holds the geometry it was built from, so it has to be built again after an atom
  // moves. The model can be reused because the bonding is unchanged.
  fc = hybrid_frame(co, 0, mc);
  EXPECT_FALSE(fc.flat);
  const Dir3 n = p_orbital_axis(co, 0, mc, fc, 0);
  EXPECT_NEAR(n.x * n.x + n.y * n.y + n.z * n.z, 1, 1e-9);
  // A plane has two opposite normals; the one with non-negative z is chosen, which keeps the lobe
  // phases from depending on atom order.
  EXPECT_GE(n.z, 0);

  MoleculeGraph yne;
  add_fixture_atom(yne, "C", 0, 0);
  add_fixture_atom(yne, "C", 1, 0);
  yne.add_bond(0, 1, 3);
  const AtomOrbitalModel ms = atom_orbital_model(yne, 0, 0);
  const HybridFrame fs = hybrid_frame(yne, 0, ms);
  // Index 0 is the p orbital across the bond in the page, index 1 the one along z, matching the
  // order of the labels.
  const Dir3 in_page = p_orbital_axis(yne, 0, ms, fs, 0), out = p_orbital_axis(yne, 0, ms, fs, 1);
  EXPECT_NEAR(std::fabs(in_page.y), 1, 1e-9);
  EXPECT_NEAR(out.z, 1, 1e-9);

  MoleculeGraph water;
  add_fixture_atom(water, "O", 0, 0);
  add_fixture_atom(water, "C", -0.8f, 0.6f);
  add_fixture_atom(water, "C", 0.8f, 0.6f);
  water.add_bond(0, 1, 1);
  water.add_bond(0, 2, 1);
  // Both bonds lie in the page, so the two sp³ pairs share their x and y and differ only in the
  // sign of z, one in front and one behind.
  const HybridFrame fw = hybrid_frame(water, 0, atom_orbital_model(water, 0, 0));
  ASSERT_EQ(fw.free_dirs.size(), 2u);
  EXPECT_NEAR(fw.free_dirs[0].x, fw.free_dirs[1].x, 1e-9);
  EXPECT_NEAR(fw.free_dirs[0].y, fw.free_dirs[1].y, 1e-9);
  EXPECT_NEAR(fw.free_dirs[0].z, -fw.free_dirs[1].z, 1e-9);

  const MoleculeGraph py = aromatic_ring("N", -1, 6);
  const HybridFrame fp = hybrid_frame(py, 0, atom_orbital_model(py, 0, 0));
  ASSERT_EQ(fp.free_dirs.size(), 1u);
  EXPECT_NEAR(fp.free_dirs[0].x, 1, 1e-6);  // out of the ring along the bisector
}

// Distance from a point to the farthest outline point, used as the lobe length; an empty outline
// gives 0.
float reach(const OrbitalShape& s, VecPt from) {
  float best = 0;
  for (const VecPt& p : s.outline) best = std::max(best, std::hypot(p.x - from.x, p.y - from.y));
  return best;
}

TEST(OrbitalShapes, POrbitalsAndSOrbitals) {
  MoleculeGraph g = formaldehyde();
  // With a mean bond length of 1, the factors 0.72, 0.3 and 0.17 below need no scaling.
  const float L = mean_bond_length(g);
  EXPECT_FLOAT_EQ(L, 1);
  auto p = record_orbital_shapes(g, record(0, 1), 0);
  ASSERT_EQ(p.size(), 2u);
  EXPECT_FALSE(p[0].shaded);
  EXPECT_TRUE(p[1].shaded);
  EXPECT_FALSE(p[1].hatch.empty());
  EXPECT_TRUE(p[0].hatch.empty());
  EXPECT_NEAR(reach(p[1], {0, 0}), 0.72f, 1e-3);
  EXPECT_FLOAT_EQ(p[0].depth, 0);
  EXPECT_EQ(p[1].outline.size(), 26u);  // teardrop: the atom and 25 arc points

  MoleculeGraph yne;
  add_fixture_atom(yne, "C", 0, 0);
  add_fixture_atom(yne, "C", 1, 0);
  yne.add_bond(0, 1, 3);
  // Seen end on, the lobes become 48-point rounds of radius 0.17 about the atom. Their place along
  // z survives only in depth: 0.6 × 0.72 = 0.432 to either side.
  auto out = record_orbital_shapes(yne, record(0, 1, -1, 1), 0);
  ASSERT_EQ(out.size(), 2u);
  EXPECT_EQ(out[1].outline.size(), 48u);
  EXPECT_NEAR(reach(out[1], {0, 0}), 0.17f, 1e-3);
  EXPECT_NEAR(out[1].depth, 0.6f * 0.72f, 1e-5);
  EXPECT_NEAR(out[0].depth, -0.6f * 0.72f, 1e-5);

  OrbitalRecord s = record(0, 0);
  // Occupancy 3 draws two dots, so the value is a code and not a count of electrons. The first dot
  // sits 0.3 of the s radius left of the centre: 0.3 × 0.3 = 0.09.
  s.occupancy = 3;
  auto sh = record_orbital_shapes(g, s, 0);
  ASSERT_EQ(sh[0].dots.size(), 2u);
  EXPECT_FLOAT_EQ(sh[0].dots[0].x, -0.3f * 0.3f);
  s.occupancy = 0;
  EXPECT_TRUE(record_orbital_shapes(g, s, 0)[0].dots.empty());
  // A lone pair beyond the atom's count draws nothing.
  EXPECT_TRUE(record_orbital_shapes(g, record(1, 4, -1, 2), 0).empty());
  // Oxygen has two sp² pairs, so index 1 is the last valid one and index 2 falls beyond it.
  EXPECT_EQ(record_orbital_shapes(g, record(1, 4, -1, 1), 0).size(), 2u);
  MoleculeGraph lone;
  add_fixture_atom(lone, "O", 0, 0);
  // A graph without bonds has no mean to take, so a fixed length of 1.5 stands in.
  EXPECT_FLOAT_EQ(mean_bond_length(lone), 1.5f);
}

TEST(OrbitalShapes, CarbonylPiStarSizesAndElectrons) {
  const MoleculeGraph g = formaldehyde();
  OrbitalRecord r = record(0, 6, 1);
  r.occupancy = 3;
  const auto shapes = record_orbital_shapes(g, r, 0);
  ASSERT_EQ(shapes.size(), 4u);
  // Shapes 0 and 1 belong to the record's atom, 2 and 3 to the partner. Lobe length grows with the
  // coefficient relative to 1/√2: carbon gets 0.72 × 0.851 / 0.7071 = 0.867, oxygen 0.536.
  const float carbon = reach(shapes[1], {0, 0}), oxygen = reach(shapes[3], {1, 0});
  EXPECT_NEAR(carbon, 0.72f * 0.851f / 0.70710678f, 2e-3);
  EXPECT_NEAR(oxygen, 0.72f * 0.526f / 0.70710678f, 2e-3);
  // The electrons go to the atom with the larger coefficient. The sum over both lobes leaves open
  // which of them holds the dots.
  size_t carbon_dots = shapes[0].dots.size() + shapes[1].dots.size();
  EXPECT_EQ(carbon_dots, 2u);
  EXPECT_TRUE(shapes[2].dots.empty() && shapes[3].dots.empty());
  // pi: the oxygen's lobes are the longer and carry the electrons.
  r.kind = 5;
  const auto pi = record_orbital_shapes(g, r, 0);
  EXPECT_GT(reach(pi[3], {1, 0}), reach(pi[1], {0, 0}));
  EXPECT_EQ(pi[2].dots.size() + pi[3].dots.size(), 2u);
}

TEST(OrbitalShapes, ClippingAtLabels) {
  MoleculeGraph g = formaldehyde();
  OrbitalRecord r = record(1, 0);  // an s orbital on the oxygen, behind the structure
  r.layer = 1;
  g.orbitals.push_back(r);
  Style st;
  st.font_size = 40;  // clearance 0.42 bond lengths around the oxygen
  auto shapes = orbital_shapes(g, orbital_label_clearance(g, st));
  EXPECT_TRUE(shapes.empty());  // the s circle (radius 0.3) lies wholly inside
  g.orbitals[0].kind = 1;  // p lobes reach beyond the circle
  shapes = orbital_shapes(g, orbital_label_clearance(g, st));
  ASSERT_FALSE(shapes.empty());
  // A lobe that crosses the clearance circle loses the part inside and is left open there. Cut
  // points may lie on the circle itself, hence the small tolerance.
  for (const OrbitalShape& s : shapes) {
    EXPECT_TRUE(s.open_outline);
    for (const VecPt& p : s.outline) EXPECT_GT(std::hypot(p.x - 1, p.y), 0.42f - 1e-4);
  }
  // In front nothing is clipped; a bare carbon has no clearance.
  g.orbitals[0].layer = 0;
  for (const OrbitalShape& s : orbital_shapes(g, orbital_label_clearance(g, st))) EXPECT_FALSE(s.open_outline);
  EXPECT_FLOAT_EQ(orbital_label_clearance(g, st)(0), 0);
}

TEST(BurgiDunitz, GuidesOnFlaggedPiStar) {
  MoleculeGraph g = formaldehyde();
  OrbitalRecord r = record(0, 6, 1);
  g.orbitals.push_back(r);
  EXPECT_TRUE(burgi_dunitz_guides(g).empty());  // not flagged
  g.orbitals[0].flags = 1;
  auto guides = burgi_dunitz_guides(g);
  ASSERT_EQ(guides.size(), 1u);
  const TrajectoryGuide& t = guides[0];
  ASSERT_EQ(t.head.size(), 3u);
  // The tip stops 4 percent beyond the end of the carbon lobe: 0.72 × 1.04 × 0.851 / 0.7071 is
  // about 0.901.
  const float F = 0.72f * 1.04f * 0.851f / 0.70710678f;
  EXPECT_NEAR(std::hypot(t.head[0].x, t.head[0].y), F, 2e-3);  // the target is the carbon at the origin
  // The approach runs at 107 degrees to the bond (which points to +x).
  EXPECT_NEAR(std::atan2(std::fabs(t.head[0].y), t.head[0].x), 1.8675023f, 1e-3);
  // Only the sign matters: a negative product below means that reversing the phase moved the
  // approach to the opposite side of the bond.
  const float side = t.head[0].y;
  g.orbitals[0].phase = -1;
  EXPECT_LT(burgi_dunitz_guides(g)[0].head[0].y * side, 0);  // the other face
  g.orbitals[0].phase = 1;
  // Even a stretch of 100 puts the tip no farther than 1.6 from the carbon.
  g.orbitals[0].stretch = 100;
  const auto far = burgi_dunitz_guides(g)[0];
  EXPECT_NEAR(std::hypot(far.head[0].x, far.head[0].y), 1.6f, 1e-4);
  // The flag is still set here, so it is the change from π* to π that removes the guide.
  g.orbitals[0].kind = 5;
  EXPECT_TRUE(burgi_dunitz_guides(g).empty());
}

}  // namespace
}  // namespace quorvane
