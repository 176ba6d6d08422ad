// Nested N-centred and acylamino branches: every reading of a branch names its
// sub-branches, so without the memo the work grows with the power of the nesting
// depth. The work counter (atoms named afresh) must grow with the size, and a
// structure past the bound is declined with a message instead of running on.
#include "naming/oc/base/naming_memo.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "chem/smiles_reader.h"
#include "naming/oc/adapter/read_back.h"
#include "naming/oc/base/oc_unported.h"

namespace quorvane::naming::oc {
namespace {

struct Outcome {
  std::string name;  // empty when declined
  std::string refusal;
  int64_t work = 0;
  int64_t hits = 0;
};

Outcome name_with_counts(const std::string& smiles) {
  Outcome out;
  const MemoCounters before = memo_counters();
  std::vector<NamedComponent> records;
  try {
    out.name = name_structure(parse_smiles(smiles), records);
  } catch (const std::exception& e) {
    out.refusal = e.what();
  }
  out.work = naming_work();
  out.hits = memo_counters().hits - before.hits;
  return out;
}

// A tertiary amide nitrogen carrying two arms, each the next level down.
std::string binary_dendron(int depth) {
  if (depth == 0) return "CC(=O)O";
  return "CCN(CCC(=O)N" + binary_dendron(depth - 1) + ")C(=O)CCC(=O)N" + binary_dendron(depth - 1);
}

TEST(BranchMemo, WorkGrowsWithTheSizeOfANestedDendron) {
  // Atoms roughly double per level; work that doubles with the square of the size
  // would grow more than fourfold.
  std::vector<int64_t> work;
  for (int depth = 2; depth <= 4; ++depth) {
    const Outcome o = name_with_counts("CC(=O)N" + binary_dendron(depth));
    ASSERT_FALSE(o.name.empty()) << "depth " << depth << ": " << o.refusal;
    work.push_back(o.work);
  }
  for (size_t i = 1; i < work.size(); ++i) EXPECT_LT(work[i], 4 * work[i - 1]) << "level " << i + 2;
}

TEST(BranchMemo, BranchesMetFromSeveralReadingsAreNamedOnce) {
  // Nested amide branches leading to a spiro lactone: the readings tried at each
  // nitrogen reach the same branches again, which the memo answers.
  const Outcome o = name_with_counts(
      "OC(=O)CNC(=O)CCN(CCC(=O)NCC(=O)O)C(=O)CCC(=O)CCN(CCC(=O)NCC(=O)N(CCC(=O)NCC(=O)O)CCC(=O)NCC(=O)O)C(=O)CNC(=O)"
      "C9=C1C(=CC=C9)C2(C3=CC(=C(C=C3CC3=CC(=C(C=C32)F)O)O)F)OC1=O");
  EXPECT_GT(o.hits, 0);
  EXPECT_LT(o.work, kNamingWorkBound / 2);
}

TEST(BranchMemo, WorkPastTheBoundDeclinesAndTheNextStructureStartsAfresh) {
  {
    const NamingMemoScope scope;
    charge_naming_work(kNamingWorkBound);
    try {
      charge_naming_work(1);
      FAIL() << "no refusal past the bound";
    } catch (const OcUnported& e) {
      EXPECT_NE(std::string(e.what()).find("structure too large to name"), std::string::npos) << e.what();
    }
  }
  const Outcome o = name_with_counts("CCN(CC)C(=O)C");
  EXPECT_EQ(o.name, "N,N-diethylacetamide");
  EXPECT_LT(o.work, 100);
}

}  // namespace
}  // namespace quorvane::naming::oc
