/*
 * Runs the structure checker on small hand-built graphs and compares the issues it returns by
 * kind, atom and message text. The kinds seen here are 0 for too many bonds, 1 for a five-bonded
 * carbon, 2 for a stereocentre without a wedge, 3 for an unbonded atom, 4 for overlapping atoms
 * and 5 for a wedge from a double-bond carbon. Most tests go through check(), which first spreads
 * the atoms out; the overlap test sets its own coordinates and calls check_structure() directly.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "edit/structure_check.h"
#include "support/graph_builder.h"

namespace quorvane::testing {
namespace {

std::vector<StructureIssue> check(MoleculeGraph g) {
  for (int32_t a : g.atom_slots()) {
    g.atoms[size_t(a)].x = float(a) * 2;
    g.atoms[size_t(a)].y = 0;
  }
  return check_structure(g);
}

TEST(StructureCheck, TexasCarbonIsReportedOnce) {
  const auto issues = check(test::build_graph("C C C C C C", "0-1 0-2 0-3 0-4 0-5"));
  // Five bonds on carbon also exceed its valence, but the special kind 1 stands in for the general
  // kind 0 and the atom is listed once.
  ASSERT_EQ(issues.size(), 1u);
  EXPECT_EQ(issues[0].kind, 1);
  EXPECT_EQ(issues[0].atom, 0);
  EXPECT_EQ(issues[0].second_atom, -1);
  EXPECT_EQ(issues[0].message, "carbon 0 carries more bonds than it can (Texas carbon)");
}

TEST(StructureCheck, OverValentAtomsByChargeAndRingDegree) {
  auto issues = check(test::build_graph("C N C C C", "0-1 1-2 1-3 1-4"));
  ASSERT_EQ(issues.size(), 1u);
  EXPECT_EQ(issues[0].kind, 0);
  EXPECT_EQ(issues[0].message,
            "N 1 carries more bonds than N allows at charge 0 (set a charge, or take a bond off)");
  // The same four single bonds pass once the nitrogen is charged +1, since the limit depends on
  // the charge.
  EXPECT_TRUE(check(test::build_graph("C N+ C C C", "0-1 1-2 1-3 1-4")).empty());
  issues = check(test::build_graph("C O- C", "0-1-2 1-2"));
  // O- allows 1: two single bonds are too many.
  ASSERT_FALSE(issues.empty());
  EXPECT_NE(issues[0].message.find("allows at charge -1"), std::string::npos);

  // Three ring bonds are too many for an aromatic oxygen, while an aromatic carbon with three
  // neighbours, as at a ring fusion, passes.
  issues = check(test::build_graph("o c c c", "0:1 0:2 0:3"));
  ASSERT_EQ(issues.size(), 1u);
  EXPECT_EQ(issues[0].atom, 0);
  EXPECT_TRUE(check(test::build_graph("c c c c", "0;1 0;2 0:3")).empty());
  // Six single bonds and one double bond add up to 8 on the iron, and still nothing is reported
  // for the metal.
  MoleculeGraph metal = test::build_graph("Fe C C C C C C C", "0-1 0-2 0-3 0-4 0-5 0-6 0=7");
  EXPECT_TRUE(check(metal).empty());
}

TEST(StructureCheck, UnbondedAtoms) {
  // An atom that is the whole structure is not reported; with a second loose atom beside it, both
  // are.
  EXPECT_TRUE(check(test::build_graph("C", "")).empty());
  auto issues = check(test::build_graph("C O", ""));
  ASSERT_EQ(issues.size(), 2u);
  EXPECT_EQ(issues[1].message, "O 1 is not bonded to anything");
  // The "~" link does not count as a bond here: the oxygen has nothing else and is reported, while
  // the hydrogen is held by its bond to carbon.
  issues = check(test::build_graph("O H C", "0~1 1-2"));
  ASSERT_EQ(issues.size(), 1u);
  EXPECT_EQ(issues[0].kind, 3);
  EXPECT_EQ(issues[0].atom, 0);
  issues = check(test::build_graph("* C", ""));
  // A "*" atom has an empty symbol, which is why the message begins with a space.
  EXPECT_EQ(issues[0].message, " 0 is not bonded to anything");
}

TEST(StructureCheck, StereocentresWithoutWedges) {
  MoleculeGraph g = test::build_graph("C C O C", "0-1-2 1-3");
  g.atoms[1].stereocentre = 1;
  auto issues = check(g);
  ASSERT_EQ(issues.size(), 1u);
  EXPECT_EQ(issues[0].kind, 2);
  EXPECT_EQ(issues[0].message, "C 1 is a stereocentre with no wedge");
  // The stored chirality decides, not the drawn bonds: no bond in this graph gets a wedge, yet
  // setting the code silences the issue. A stereocentre value of 2 is not reported even with
  // chirality 0.
  g.atoms[1].chirality = 1;
  EXPECT_TRUE(check(g).empty());
  g.atoms[1].chirality = 0;
  g.atoms[1].stereocentre = 2;
  EXPECT_TRUE(check(g).empty());
}

TEST(StructureCheck, AWedgeFromACarbonOfADoubleBond) {
  // C0=C1-C2 with a wedge rooted at the double-bond carbon 1.
  MoleculeGraph g = test::build_graph("C C C", "0=1-2");
  const int32_t wedge = 1;
  g.bonds[size_t(wedge)].stereo = BS_WEDGE;
  // A wedge starts at atom1 of its bond, so the test depends on the builder having stored carbon 1
  // there.
  ASSERT_EQ(g.bonds[size_t(wedge)].atom1, 1);
  auto issues = check(g);
  ASSERT_EQ(issues.size(), 1u);
  EXPECT_EQ(issues[0].kind, 5);
  EXPECT_EQ(issues[0].atom, 1);
  EXPECT_EQ(issues[0].message, "carbon 1 is on a double bond (sp2): the wedge drawn from it means nothing");
  // A hash says the same; the wedge's wide end at the double bond, a cumulene and
  // an atom of a stored axis say nothing.
  g.bonds[size_t(wedge)].stereo = BS_HASH;
  EXPECT_EQ(check(g).size(), 1u);
  // Swapping the ends turns the wedge around: it now starts at carbon 2, which has no double bond.
  std::swap(g.bonds[size_t(wedge)].atom1, g.bonds[size_t(wedge)].atom2);
  EXPECT_TRUE(check(g).empty());
  MoleculeGraph allene = test::build_graph("C C C C", "0=1=2-3");
  allene.bonds[2].stereo = BS_WEDGE;  // rooted at 2, whose partner is the cumulene's centre
  EXPECT_TRUE(check(allene).empty());
  // Built afresh because the earlier graph still has its bond ends swapped.
  g = test::build_graph("C C C", "0=1-2");
  g.bonds[1].stereo = BS_WEDGE;
  StereoElement axis;
  axis.end0 = 1;
  g.stereo_elements.push_back(axis);
  EXPECT_TRUE(check(g).empty());
}

TEST(StructureCheck, AtomsOnTopOfEachOther) {
  MoleculeGraph g = test::build_graph("C C C C", "0-1 2-3");
  // The gaps are 0.1 between atoms 0 and 1 and 0.15 between 2 and 3, and only the first is
  // reported. The limit therefore lies above 0.1 and no higher than 0.15. Both pairs are bonded,
  // so a bond does not excuse an overlap.
  const float x[4] = {0, 0.1f, 5, 5.15f};
  for (int i = 0; i < 4; ++i) {
    g.atoms[size_t(i)].x = x[i];
    g.atoms[size_t(i)].y = 0;
  }
  const auto issues = check_structure(g);
  ASSERT_EQ(issues.size(), 1u);
  EXPECT_EQ(issues[0].kind, 4);
  // The issue is filed under the higher-numbered atom of the pair.
  EXPECT_EQ(issues[0].atom, 1);
  EXPECT_EQ(issues[0].message, "atoms 0 and 1 are drawn on top of each other");
  g.atoms[1].x = 0.15f;
  EXPECT_TRUE(check_structure(g).empty());
  // Three on one spot: every pair; an atom without coordinates is left out.
  g.atoms[1].x = 0;
  g.atoms[2].x = 0;
  g.atoms[3].x = NAN;
  // Atoms 0, 1 and 2 share the origin, giving the pairs 0-1, 0-2 and 1-2.
  EXPECT_EQ(check_structure(g).size(), 3u);
}

}  // namespace
}  // namespace quorvane::testing
