// Layout of the NCI sample set (3,000 real structures: fused, bridged and spiro ring
// systems, sugars, steroids, salts). The coordinate library draws a few percent of
// them with uneven bonds (crowded trityl and polyaryl centres, bridged bicycles with
// gem-dimethyl bridges, peri-fused rings), which the evening pass mends: at least
// 99% must come out clean.
#include <gtest/gtest.h>

#include "layout2d/coordgen_layout.h"
#include "layout2d/layout_checks.h"
#include "support/ring_corpus.h"
#include "support/sanitized_build.h"

using namespace quorvane;

TEST(LayoutCorpusTest, RealStructuresAreDrawnEvenly) {
  const auto& corpus = test::shipped_ring_corpus();
  const size_t step = size_t(3000 / test::scaled(3000, 10));
  const float bond_length = 1.5f;
  int tested = 0, uneven = 0, crowded = 0, faulty = 0;
  for (size_t i = 0; i < corpus.size(); i += step) {
    MoleculeGraph g = corpus[i].kekule;
    ++tested;
    ASSERT_TRUE(layout_2d(g, bond_length)) << "structure " << i;
    // Finite and centred, whatever the bonds.
    ASSERT_EQ(quorvane::testing::layout_fault(g, bond_length, 1e9, 0.0), "") << "structure " << i;
    const bool bad_bond = !quorvane::testing::layout_fault(g, bond_length, 0.05, 0.0).empty();
    const bool bad_gap = !quorvane::testing::layout_fault(g, bond_length, 1e9, 0.3).empty();
    uneven += bad_bond;
    crowded += bad_gap;
    faulty += bad_bond || bad_gap;
  }
  // Measured: 3 of 3,000 with a bond more than 5% off (two perchlorinated
  // cages and a bromocamphorsulfonic acid, whose bridges the evening pass would
  // pull through a bond), none with two atoms closer than 0.3 bond lengths;
  // before the evening pass 107 and 18.
  EXPECT_LE(faulty, tested / 300) << "of " << tested;
  EXPECT_LE(uneven, tested / 300) << "of " << tested;
  EXPECT_LE(crowded, tested / 1000) << "of " << tested;
}
