#include "core/mean_bond_length.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace quorvane;

namespace {

// A 3-4-5 bond in the page with depth 12 on one end pair, a 1e-5 stub and a
// bond to an atom at infinity.
MoleculeGraph sample() {
  MoleculeGraph g;
  const int32_t a = g.add_atom(6, 0, 0, 0, -1, 0, false, 0, 0, 0);
  const int32_t b = g.add_atom(6, 0, 0, 0, -1, 0, false, 3, 4, 12);
  const int32_t c = g.add_atom(6, 0, 0, 0, -1, 0, false, 3, 4 + 1e-5f, 12);
  const int32_t d = g.add_atom(6, 0, 0, 0, -1, 0, false, std::numeric_limits<float>::infinity(), 0);
  g.add_bond(a, b);
  g.add_bond(b, c);
  g.add_bond(a, d);
  return g;
}

TEST(MeanBondLength, SettingsDecideWhatCounts) {
  const MoleculeGraph g = sample();
  const double inf = std::numeric_limits<double>::infinity();
  struct Case {
    BondLengthMean how;
    double expected;
  } cases[] = {
      {{.shortest = 1e-4, .finite_only = true, .in_space = false, .if_none = 1.0}, 5.0},
      // The stub counts once the threshold is below it.
      {{.shortest = 1e-6, .finite_only = true, .in_space = false, .if_none = 1.0}, (5.0 + 1e-5) / 2},
      // In space the first bond is 13 long (z 0 and 12 on its ends).
      {{.shortest = 1e-4, .finite_only = true, .in_space = true, .if_none = 1.5}, 13.0},
      {{.shortest = 1e-4, .finite_only = false, .in_space = false, .if_none = 1.0}, inf},
  };
  for (const Case& c : cases) {
    const double m = mean_bond_length(g, c.how);
    if (std::isinf(c.expected))
      EXPECT_EQ(m, c.expected);
    else
      EXPECT_NEAR(m, c.expected, 1e-6);
  }
  MoleculeGraph lone;
  lone.add_atom(6);
  EXPECT_EQ(mean_bond_length(lone, {.shortest = 1e-6, .finite_only = true, .in_space = true, .if_none = 1.5}), 1.5);
}

}  // namespace
