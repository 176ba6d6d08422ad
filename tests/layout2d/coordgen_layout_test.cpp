#include "layout2d/coordgen_layout.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>

#include "layout2d/layout_checks.h"
#include "support/sketch_builder.h"
#include "support/structure_corpus.h"

using namespace quorvane;
using namespace quorvane::testing;

TEST(LayoutCorpusTest, QualityOverVariedStructures) {
  const auto corpus = generate_structure_corpus(320, 1);
  std::map<std::string, int> faults;
  int failures = 0;
  for (const CorpusStructure& s : corpus) {
    MoleculeGraph g = s.graph;
    const float bond_length = 1.5f;
    if (!g.layout_2d(bond_length)) {
      ADD_FAILURE() << s.kind << ": library layout failed";
      continue;
    }
    const std::string fault = layout_fault(g, bond_length);
    if (!fault.empty()) {
      ++failures;
      ADD_FAILURE() << s.kind << ": " << fault;
    }
  }
  EXPECT_EQ(failures, 0);
}
