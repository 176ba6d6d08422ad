// Random and mutated texts through the SMARTS compiler, and every pattern it
// accepts through the matcher, the query-graph paste and the writer: a result or
// a parse error, never a crash. The seed is fixed so that every run checks the
// same inputs (in the normal and the sanitizer build).
#include <gtest/gtest.h>

#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "chem/smarts_match.h"
#include "chem/smarts_writer.h"
#include "chem/smiles_reader.h"
#include "support/common_smarts.h"
#include "support/text_mutation.h"

namespace quorvane {
namespace {

std::string mutate(const std::string& s, std::mt19937& rng) {
  static const std::string alphabet =
      "CNOSPFIBrclnospb[]()=#-+:/\\@.%0123456789*HhDXRrvAa!&,;$~{}";
  return test::mutate_text(s, rng, alphabet);
}

struct Outcome {
  int compiled = 0;
  int rejected = 0;
};

void exercise(const std::string& text, const std::vector<MoleculeGraph>& molecules,
              Outcome& outcome) {
  SmartsPattern p;
  try {
    p = SmartsPattern::compile(text);
  } catch (const std::invalid_argument& e) {
    ++outcome.rejected;
    ASSERT_EQ(std::string(e.what()).rfind("SMARTS '", 0), 0u) << text;
    return;
  }
  ++outcome.compiled;
  for (const MoleculeGraph& g : molecules) {
    SmartsMatchContext ctx(g);
    for (const SmartsMatch& m : p.find_matches(ctx, 16)) ASSERT_EQ(m.size(), p.graph()->atoms.size());
  }
  const MoleculeGraph query = smarts_to_query_graph(text);
  EXPECT_EQ(query.live_atom_count, int32_t(p.graph()->atoms.size())) << text;
  (void)write_smarts(query);
}

TEST(SmartsFuzz, RandomAndMutatedTextsCompileOrFailCleanly) {
  std::vector<MoleculeGraph> molecules;
  for (const char* s : {"CC(=O)Oc1ccccc1C(=O)O", "C1CC2CCC1C2", "c1ccc2[nH]ccc2c1",
                        "[O-][N+](=O)CC#N", "OCC(N)C(=O)[O-].[Na+]"})
    molecules.push_back(parse_smiles(s));
  std::mt19937 rng(20240611);
  Outcome outcome;
  for (const char* seed : test::kCommonSmarts) {
    exercise(seed, molecules, outcome);
    std::string text = seed;
    for (int i = 0; i < 100; ++i) {
      text = (i % 12 == 0) ? std::string(seed) : mutate(text, rng);
      exercise(text, molecules, outcome);
      if (HasFatalFailure()) return;
    }
  }
  static const std::string alphabet = "CNOc[]()=#-!&,;$@1H2+*aR:";
  for (int i = 0; i < 3000; ++i) {
    std::string text;
    const size_t n = rng() % 24;
    for (size_t k = 0; k < n; ++k) text += alphabet[rng() % alphabet.size()];
    exercise(text, molecules, outcome);
    if (HasFatalFailure()) return;
  }
  // Both outcomes must have occurred, or the generator tests nothing.
  EXPECT_GT(outcome.compiled, 200);
  EXPECT_GT(outcome.rejected, 200);
}

}  // namespace
}  // namespace quorvane
