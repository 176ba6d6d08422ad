#include "chem/double_bond_marks.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

#include "chem/direction_marks.h"
#include "chem/ring_inputs.h"
#include "support/fixture_graph.h"

using namespace quorvane;
using quorvane::testing::fixture_graph;

namespace {

std::vector<uint8_t> candidates(const MoleculeGraph& g) {
  const StereoHydrogenCounts h = stereo_hydrogen_counts(g);
  return ez_candidate_bonds(g, h.total, atom_symmetry_classes(g), extended_rings(g, sssr_rings(g)));
}

void place(MoleculeGraph& g, int32_t atom, float x, float y, float z = 0.0f) {
  g.atoms[size_t(atom)].x = x;
  g.atoms[size_t(atom)].y = y;
  g.atoms[size_t(atom)].z = z;
}

int32_t double_bond(const MoleculeGraph& g) {
  for (int32_t b : g.bond_slots())
    if (g.bonds[size_t(b)].order == 2) return b;
  return -1;
}

}  // namespace

TEST(DoubleBondMarksTest, MarksFromDirectionMarks) {
  MoleculeGraph trans = fixture_graph("F/C=C/F");
  setenv("QUORVANE_EZ_DEBUG", "1", 1);
  ::testing::internal::CaptureStderr();
  perceive_stereo(trans);
  const std::string trace = ::testing::internal::GetCapturedStderr();
  unsetenv("QUORVANE_EZ_DEBUG");
  EXPECT_EQ(trans.bonds[1].stereo, 7);
  EXPECT_NE(trace.find("eff 1/0"), std::string::npos) << trace;
  EXPECT_NE(trace.find("-> trans\n"), std::string::npos) << trace;

  MoleculeGraph cis = fixture_graph("F/C=C\\F");
  perceive_stereo(cis);
  EXPECT_EQ(cis.bonds[1].stereo, 6);
  // Earlier configuration marks are thrown away and derived again.
  MoleculeGraph stale = fixture_graph("FC=CF");
  stale.bonds[1].stereo = BS_DB_CONF1;
  perceive_stereo(stale);
  EXPECT_EQ(stale.bonds[1].stereo, 0);
  // A marked first substituent on one side only: the marks refer to F and Cl.
  MoleculeGraph sub = fixture_graph("F/C=C(/Cl)C");
  perceive_stereo(sub);
  EXPECT_EQ(sub.bonds[1].stereo, 7);
  MoleculeGraph second = fixture_graph("F/C=C(C)/Cl");
  perceive_stereo(second);
  EXPECT_EQ(second.bonds[1].stereo, 6);
}

TEST(DoubleBondMarksTest, CandidateTest) {
  const struct { const char* smiles; bool candidate; } cases[] = {
      {"CC1=C(C)CCCC1", false},        // six-ring
      {"CC1=C(C)CCCCCC1", true},       // eight-ring
      {"CC(C)=N", false},              // two methyls at one end
      {"CC1CCC(=CC(=O)O)CC1", true},   // ring exception: the far ring atom is a centre
      {"C1CCC(=CC(=O)O)CC1", false},   // ... but not without its substituent
      {"C=CF", false},                 // =CH2
      {"[2H]C=CF", true},              // =CHD
      {"CC(F)=O", false},              // carbonyl oxygen has one connection
  };
  for (const auto& c : cases) {
    const MoleculeGraph g = fixture_graph(c.smiles);
    EXPECT_EQ(candidates(g)[size_t(double_bond(g))] != 0, c.candidate) << c.smiles;
  }
  EXPECT_EQ(smallest_ring_size_of_bond(fixture_graph("CC1=C(C)CCCC1"), 1), 6);
  EXPECT_EQ(smallest_ring_size_of_bond(fixture_graph("CC=CC"), 1), 2147483647);
}

TEST(DoubleBondMarksTest, MarkFromCoordinates) {
  // A(0,0)=B(1,0); A's first substituent lies on the axis and is skipped.
  MoleculeGraph g = fixture_graph("C(C)(F)=CCl");
  place(g, 0, 0, 0);
  place(g, 1, -1, 0);
  place(g, 2, -0.5f, 0.8f);
  place(g, 3, 1, 0);
  place(g, 4, 1.5f, 0.8f);
  const int32_t db = double_bond(g);
  EXPECT_EQ(perceive_double_bond_mark(g, db), 7);
  // 2D says cis (both up); depth on one atom switches to the 3D rule, which
  // sees the two references on opposite sides.
  MoleculeGraph d = fixture_graph("FC=CCl");
  place(d, 0, -0.5f, 0.8f);
  place(d, 1, 0, 0);
  place(d, 2, 1, 0);
  place(d, 3, 1.5f, 0.1f);
  EXPECT_EQ(perceive_double_bond_mark(d, 1), 6);
  d.atoms[0].z = 0.5f;
  d.atoms[3].z = -1.0f;
  EXPECT_EQ(perceive_double_bond_mark(d, 1), 7);
  // Ring double bonds of small rings get nothing.
  MoleculeGraph ring = fixture_graph("CC1=C(C)CCCC1");
  for (int32_t a : ring.atom_slots()) place(ring, a, float(a), float(a % 3));
  EXPECT_EQ(perceive_double_bond_mark(ring, 1), 0);
}

TEST(DoubleBondMarksTest, ImportAndResync) {
  MoleculeGraph g = fixture_graph("FC=CF");
  place(g, 0, -0.5f, 0.8f);
  place(g, 1, 0, 0);
  place(g, 2, 1, 0);
  place(g, 3, 1.5f, -0.8f);
  EXPECT_EQ(perceive_double_bond_marks(g), 1);
  EXPECT_EQ(g.bonds[1].stereo, 7);
  // The drawing wins over a stored mark; direction marks around it go.
  g.bonds[1].stereo = BS_DB_CONF1;
  g.bonds[0].stereo = BS_UP;
  EXPECT_EQ(resync_double_bond_marks(g), 1);
  EXPECT_EQ(g.bonds[1].stereo, 7);
  EXPECT_EQ(g.bonds[0].stereo, 0);
  EXPECT_EQ(resync_double_bond_marks(g), 0);
  g.bonds[0].stereo = BS_UP;
  g.bonds[2].stereo = BS_DOWN;
  clear_direction_marks_around(g, 1);
  EXPECT_EQ(g.bonds[0].stereo, 0);
  EXPECT_EQ(g.bonds[2].stereo, 0);
}

TEST(DoubleBondMarksTest, Cumulenes) {
  // Butatriene F(Cl)C=C=C=C(F)Cl drawn flat: the central bond is 1-2... of the chain.
  MoleculeGraph g = fixture_graph("FC(Cl)=C=C=C(F)Cl");
  place(g, 0, -1, 1);
  place(g, 1, 0, 0);
  place(g, 2, -1, -1);
  place(g, 3, 1, 0);
  place(g, 4, 2, 0);
  place(g, 5, 3, 0);
  place(g, 6, 4, 1);
  place(g, 7, 4, -1);
  const int32_t central = g.bond_between(3, 4);
  EXPECT_EQ(cumulene_chain(g, central), (std::vector<int32_t>{1, 3, 4, 5}));
  EXPECT_TRUE(cumulene_chain(g, g.bond_between(1, 3)).empty());
  EXPECT_EQ(cumulene_mark(g, central), 14);
  place(g, 6, 4, -1);
  place(g, 7, 4, 1);
  EXPECT_EQ(cumulene_mark(g, central), 15);
  g.bonds[size_t(g.bond_between(1, 3))].stereo = BS_CROSSED;
  EXPECT_EQ(cumulene_mark(g, central), 0);
  // An allene has no central bond.
  MoleculeGraph allene = fixture_graph("FC(Cl)=C=C(F)Cl");
  EXPECT_TRUE(cumulene_chain(allene, allene.bond_between(1, 3)).empty());
  // Hexapentaene.
  MoleculeGraph hexa = fixture_graph("FC(Cl)=C=C=C=C=C(F)Cl");
  EXPECT_EQ(cumulene_chain(hexa, hexa.bond_between(4, 5)).size(), 6u);
}

TEST(DoubleBondMarksTest, RemainingBondsNeedTheLabeller) {
  // Acetone-like ends fail the candidate test; alone, such a bond is left as it is.
  MoleculeGraph g = fixture_graph("CC(C)=C(/C)CC");
  EXPECT_EQ(mark_remaining_double_bonds(g, {}, MarkSource::DirectionMarks), 0);
  const int32_t db = double_bond(g);
  EXPECT_EQ(g.bonds[size_t(db)].stereo, 0);
  // A labeller that confirms every bond keeps marks the marks define.
  MoleculeGraph two = fixture_graph("C/C(C)=C(/C)C.C/C(C)=C(/C)C");
  const CipBondLabeller confirm_all = [](const MoleculeGraph& m) {
    return std::vector<uint8_t>(size_t(m.bond_slot_count), 1);
  };
  EXPECT_EQ(mark_remaining_double_bonds(two, {}, MarkSource::DirectionMarks, nullptr, confirm_all), 2);
  MoleculeGraph again = fixture_graph("C/C(C)=C(/C)C.C/C(C)=C(/C)C");
  EXPECT_EQ(mark_remaining_double_bonds(again, {}, MarkSource::DirectionMarks), 0);
  for (int32_t b : again.bond_slots()) EXPECT_NE(again.bonds[size_t(b)].stereo, 6);
}

TEST(DoubleBondMarksTest, DrawnRingsUpToSevenAtomsGetNoMark) {
  // Rings drawn as regular polygons: a ring double bond is cis in the drawing.
  const struct { const char* smiles; int ring; int marks; } cases[] = {
      {"C1=CCCCCC1", 7, 0},
      {"C1=CCCCCCC1", 8, 1},
  };
  for (const auto& c : cases) {
    MoleculeGraph g = fixture_graph(c.smiles);
    for (int32_t a = 0; a < c.ring; ++a) {
      const double t = 2 * M_PI * a / c.ring;
      place(g, a, float(std::cos(t)), float(std::sin(t)));
    }
    EXPECT_EQ(perceive_double_bond_marks(g), c.marks) << c.smiles;
    EXPECT_EQ(g.bonds[size_t(double_bond(g))].stereo, c.marks ? 6 : 0) << c.smiles;
  }
  // The Kekulé ring's double bonds are ruled out; the chain's is still marked.
  MoleculeGraph styryl = fixture_graph("FC=CC1=CC=CC=C1");
  place(styryl, 0, -0.5f, 0.87f);
  place(styryl, 1, 0, 0);
  place(styryl, 2, 1, 0);
  for (int32_t k = 0; k < 6; ++k) {
    const double t = M_PI / 2 + k * M_PI / 3;
    place(styryl, 3 + k, float(1.5 + std::cos(t)), float(-1.87 + std::sin(t)));
  }
  EXPECT_EQ(perceive_double_bond_marks(styryl), 1);
  EXPECT_EQ(styryl.bonds[1].stereo, 7);
}

// Rings decide whether direction marks make a configuration: the smallest ring
// of the double bond, and the even ring through an end and two like
// substituents. Read with and without those rings in play.
TEST(DoubleBondMarksTest, RingsDecideWhichMarksConfigure) {
  const struct { const char* smiles; bool configured; } cases[] = {
      {"C/C1=C(/C)CCCC1", false},           // on a six-ring
      {"C/C1=C(/C)CCCCCC1", true},          // on an eight-ring only
      {"CC1CC/C(=C/C(=O)O)CC1", true},      // like ring substituents, the far atom a centre
      {"C1CC/C(=C/C(=O)O)CC1", false},      // ... and without the centre
      {"C/C=C1/CC2CCC1CC2", true},          // unlike ring substituents on a bicycle
      {"C[C@H](O)/C=C/C1CCCCC1", true},     // a stored parity beside the marks
      {"C/C=C/C1=CC=CC=C1", true},          // Kekule ring bonds beside it
  };
  for (const auto& c : cases) {
    MoleculeGraph g = fixture_graph(c.smiles);
    perceive_stereo(g);
    bool configured = false;
    for (int32_t b : g.bond_slots()) {
      const BondRecord& br = g.bonds[size_t(b)];
      if (br.order == 2 && (br.stereo == BS_DB_CONF1 || br.stereo == BS_DB_CONF2)) configured = true;
    }
    EXPECT_EQ(configured, c.configured) << c.smiles;
  }
}
