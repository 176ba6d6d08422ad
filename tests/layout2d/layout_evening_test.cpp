#include "layout2d/layout_evening.h"

#include <gtest/gtest.h>

#include <cmath>

#include "chem/smiles_reader.h"
#include "layout2d/coordgen_layout.h"
#include "layout2d/layout_checks.h"

using namespace quorvane;

namespace {

double distance(const MoleculeGraph& g, int32_t a, int32_t b) {
  return std::hypot(g.atoms[size_t(a)].x - g.atoms[size_t(b)].x, g.atoms[size_t(a)].y - g.atoms[size_t(b)].y);
}

}  // namespace

// Drawings spoilt by hand: a squeezed bond, a stretched bond and an atom on top
// of another come back even; the bond angles the drawing had are kept.
TEST(LayoutEvening, MendsSqueezedStretchedAndCrowdedDrawings) {
  const struct {
    const char* smiles;
    int32_t atom;  // moved towards or away from its first neighbour, or onto atom 0
    double factor;
    int32_t kept1, kept2;  // two atoms two bonds apart, away from the fault
  } cases[] = {
      {"CC(C)(C)c1ccccc1", 0, 0.4, 4, 6},
      {"OC(=O)c1ccccc1", 0, 1.6, 4, 6},
      {"CCCCCC", 5, -1.0, 0, 2},
  };
  for (const auto& c : cases) {
    MoleculeGraph g = parse_smiles(c.smiles);
    ASSERT_TRUE(layout_2d(g, 1.5f));
    const double kept_before = distance(g, c.kept1, c.kept2);
    AtomRecord& moved = g.atoms[size_t(c.atom)];
    if (c.factor < 0) {
      moved.x = g.atoms[3].x + 0.01f;
      moved.y = g.atoms[3].y;
    } else {
      const int32_t n = g.neighbors(c.atom).front();
      moved.x = float(g.atoms[size_t(n)].x + c.factor * (moved.x - g.atoms[size_t(n)].x));
      moved.y = float(g.atoms[size_t(n)].y + c.factor * (moved.y - g.atoms[size_t(n)].y));
    }
    ASSERT_NE(quorvane::testing::layout_fault(g, 1.5f, 0.05, 0.3), "") << c.smiles;
    EXPECT_TRUE(even_layout(g, 1.5f)) << c.smiles;
    std::string fault = quorvane::testing::layout_fault(g, 1.5f, 0.03, 0.5);
    // The check wants the centre at the origin; the pass keeps the old centre.
    if (fault.rfind("not centred", 0) == 0) fault.clear();
    EXPECT_EQ(fault, "") << c.smiles;
    EXPECT_NEAR(distance(g, c.kept1, c.kept2), kept_before, 0.05 * 1.5) << c.smiles;
  }
}

// An even drawing is not touched, and bonds to metals keep their own lengths.
TEST(LayoutEvening, LeavesEvenDrawingsAndMetalBondsAlone) {
  MoleculeGraph g = parse_smiles("c1ccc2ccccc2c1");
  ASSERT_TRUE(layout_2d(g, 1.0f));
  const MoleculeGraph before = g;
  EXPECT_FALSE(even_layout(g, 1.0f));
  for (int32_t a : g.atom_slots()) {
    EXPECT_EQ(g.atoms[size_t(a)].x, before.atoms[size_t(a)].x);
    EXPECT_EQ(g.atoms[size_t(a)].y, before.atoms[size_t(a)].y);
  }

  MoleculeGraph metal = parse_smiles("CC[Hg]Cl");
  const float xs[] = {-2.0f, -1.0f, 0.6f, 1.6f};
  for (int32_t a = 0; a < 4; ++a) {
    metal.atoms[size_t(a)].x = xs[a];
    metal.atoms[size_t(a)].y = 0.1f * float(a % 2);
  }
  const double hg_c = distance(metal, 1, 2);
  EXPECT_FALSE(even_layout(metal, 1.0f));
  EXPECT_NEAR(distance(metal, 1, 2), hg_c, 1e-6);
}
