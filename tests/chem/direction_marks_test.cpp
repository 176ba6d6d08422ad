/*
 * Checks how assign_direction_marks turns a stored double-bond configuration, code 6 for cis and 7
 * for trans, into up and down marks on the neighbouring single bonds. The result is read back with
 * configuration_from_direction_marks or perceive_stereo and must give the stored code again.
 * Further cases cover marks that are already present, a single bond shared by two double bonds,
 * and the choice between an ordinary and a ring-closure bond.
 */
#include "chem/direction_marks.h"

#include <gtest/gtest.h>

#include <random>

#include "chem/double_bond_marks.h"
#include "chem/ring_closure.h"
#include "support/fixture_graph.h"

using namespace quorvane;
using quorvane::testing::fixture_graph;

namespace {

// Wedges and the 6 and 7 codes stay, so assign_direction_marks still has the configurations to
// work from.
void strip_direction_marks(MoleculeGraph& g) {
  for (int32_t b : g.bond_slots())
    if (g.bonds[size_t(b)].stereo == BS_UP || g.bonds[size_t(b)].stereo == BS_DOWN)
      g.bonds[size_t(b)].stereo = BS_NONE;
}

// Holds the stereo code of every bond in slot order, double bonds included, not just up and down
// marks.
std::vector<uint8_t> marks(const MoleculeGraph& g) {
  std::vector<uint8_t> m;
  for (int32_t b : g.bond_slots()) m.push_back(g.bonds[size_t(b)].stereo);
  return m;
}

}  // namespace

TEST(DirectionMarksTest, SingleDoubleBond) {
  for (uint8_t code : {uint8_t(6), uint8_t(7)}) {
    MoleculeGraph g = fixture_graph("FC=CF");
    g.bonds[1].stereo = code;
    EXPECT_TRUE(needs_direction_marks(g));
    assign_direction_marks(g);
    EXPECT_FALSE(needs_direction_marks(g));
    EXPECT_EQ(configuration_from_direction_marks(g, 1), code == 6 ? 1 : 2);
    // eff at C1 is 1; at C2 it equals the cis flag.
    const bool eff1 = (g.bonds[0].stereo == BS_UP) != (1 == 0);
    // Bond 0 runs towards the double bond and bond 2 away from it, so the same mark has the
    // opposite sense on each. With bond 0 up, code 6 needs bond 2 down, as in F/C=C\F, and code 7
    // needs it up.
    const bool eff2 = (g.bonds[2].stereo == BS_UP) != true;
    EXPECT_TRUE(eff1);
    EXPECT_EQ(eff2, code == 6);
  }
}

TEST(DirectionMarksTest, PresentMarksAreKeptOrCompleted) {
  MoleculeGraph one = fixture_graph("F/C=CF");
  one.bonds[1].stereo = BS_DB_CONF1;
  assign_direction_marks(one);
  EXPECT_EQ(one.bonds[0].stereo, BS_UP);
  EXPECT_EQ(configuration_from_direction_marks(one, 1), 1);
  MoleculeGraph both = fixture_graph("F/C=C/F");
  both.bonds[1].stereo = BS_DB_CONF1;  // contradicts the marks, which stay as they are
  const auto before = marks(both);
  assign_direction_marks(both);
  EXPECT_EQ(marks(both), before);
  MoleculeGraph none = fixture_graph("FC=CF");
  EXPECT_FALSE(needs_direction_marks(none));
  assign_direction_marks(none);
  EXPECT_EQ(marks(none), marks(fixture_graph("FC=CF")));
  // A wedge on the natural marking bond blocks that double bond.
  MoleculeGraph blocked = fixture_graph("FC=CF");
  blocked.bonds[1].stereo = BS_DB_CONF2;
  blocked.bonds[0].stereo = BS_WEDGE;
  assign_direction_marks(blocked);
  // The far end stays unmarked too, as a mark at one end alone defines no configuration.
  EXPECT_EQ(blocked.bonds[2].stereo, 0);
}

TEST(DirectionMarksTest, ConjugatedDoubleBondsShareTheirMiddleBond) {
  for (auto [c1, c2] : {std::pair{6, 6}, std::pair{6, 7}, std::pair{7, 6}, std::pair{7, 7}}) {
    MoleculeGraph g = fixture_graph("CC=CC=CC");
    g.bonds[1].stereo = uint8_t(c1);
    g.bonds[3].stereo = uint8_t(c2);
    assign_direction_marks(g);
    int marked = 0;
    for (int32_t b : g.bond_slots())
      if (g.bonds[size_t(b)].stereo == BS_UP || g.bonds[size_t(b)].stereo == BS_DOWN) ++marked;
    // Bonds 0, 2 and 4 carry the marks. Bond 2 serves both double bonds, so its one direction has
    // to suit both codes, which the outer bonds make possible.
    EXPECT_EQ(marked, 3) << c1 << c2;
    MoleculeGraph read = g;
    perceive_stereo(read);
    EXPECT_EQ(read.bonds[1].stereo, c1);
    EXPECT_EQ(read.bonds[3].stereo, c2);
  }
}

TEST(DirectionMarksTest, MarksReadBackAsTheStoredConfigurations) {
  // Perceived configurations, marks stripped, marks assigned, perceived again.
  std::mt19937 rng(77);
  int checked = 0;
  for (int i = 0; i < 1200; ++i) {
    MoleculeGraph g = quorvane::testing::random_structure(rng);
    perceive_stereo(g);
    std::vector<uint8_t> codes = marks(g);
    bool any = false;
    for (uint8_t c : codes) any = any || c == 6 || c == 7;
    if (!any) continue;
    ++checked;
    strip_direction_marks(g);
    assign_direction_marks(g);
    // Perception replaces the stored codes, so it runs on a copy and g keeps the expected ones.
    MoleculeGraph read = g;
    perceive_stereo(read);
    for (int32_t b : g.bond_slots()) {
      const uint8_t want = g.bonds[size_t(b)].stereo;
      if (want == 6 || want == 7) {
        EXPECT_EQ(read.bonds[size_t(b)].stereo, want) << "structure " << i;
      }
    }
  }
  // Structures without a configured double bond are skipped, so this makes sure that enough were
  // really compared.
  EXPECT_GT(checked, 40);
}

TEST(DirectionMarksTest, RingClosureMarkIsASecondChoice) {
  // Atom 1 has a marked ordinary bond (to 0) and a marked ring-closure bond (to 7).
  MoleculeGraph g = fixture_graph("F/C1=C/CCCCC/1");
  const int32_t db = g.bond_between(1, 2);
  const int32_t closure = g.bond_between(1, 7);
  ASSERT_TRUE(is_ring_closure_bond(g, closure));
  EXPECT_EQ(direction_bond_at(g, db, 1), g.bond_between(0, 1));
  // With this mark gone, the closure is the only marked bond left at atom 1, so it is chosen over
  // the unmarked ordinary bond.
  g.bonds[size_t(g.bond_between(0, 1))].stereo = BS_NONE;
  EXPECT_EQ(direction_bond_at(g, db, 1), closure);
}
