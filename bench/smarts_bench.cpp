// SMARTS matching over a structure corpus: a few dozen everyday queries against
// a few thousand structures, one match context per structure as the 3D code uses.
#include <benchmark/benchmark.h>

#include <fstream>
#include <string>
#include <vector>

#include "chem/smarts_match.h"
#include "chem/smiles_reader.h"
#include "support/common_smarts.h"

using namespace quorvane;

namespace {

const std::vector<MoleculeGraph>& corpus() {
  static const std::vector<MoleculeGraph> graphs = [] {
    std::vector<MoleculeGraph> out;
    std::ifstream in(QV_TEST_DATA_DIR "/smiles_corpus.smi");
    std::string line;
    while (std::getline(in, line)) {
      if (line.empty() || line[0] == '#') continue;
      try {
        out.push_back(parse_smiles(line.substr(0, line.find('\t'))));
      } catch (const std::exception&) {
      }
    }
    return out;
  }();
  return graphs;
}

std::vector<SmartsPattern> compiled_patterns() {
  std::vector<SmartsPattern> out;
  for (const char* s : test::kCommonSmarts) out.push_back(SmartsPattern::compile(s));
  return out;
}

void BM_CompileCommonPatterns(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(compiled_patterns());
  state.SetItemsProcessed(state.iterations() * int64_t(std::size(test::kCommonSmarts)));
}
BENCHMARK(BM_CompileCommonPatterns);

// Context (ring perception and atom properties) plus every pattern, per structure.
void BM_MatchCorpus(benchmark::State& state) {
  const auto& graphs = corpus();
  const std::vector<SmartsPattern> patterns = compiled_patterns();
  size_t matches = 0;
  for (auto _ : state) {
    for (const MoleculeGraph& g : graphs) {
      SmartsMatchContext ctx(g);
      for (const SmartsPattern& p : patterns) matches += p.find_matches(ctx, 4096).size();
    }
  }
  benchmark::DoNotOptimize(matches);
  state.counters["structures"] = double(graphs.size());
  state.counters["patterns"] = double(patterns.size());
  state.SetItemsProcessed(state.iterations() * int64_t(graphs.size() * patterns.size()));
}
BENCHMARK(BM_MatchCorpus)->Unit(benchmark::kMillisecond);

// The context alone, to tell property and ring set-up from the searches.
void BM_ContextCorpus(benchmark::State& state) {
  const auto& graphs = corpus();
  for (auto _ : state)
    for (const MoleculeGraph& g : graphs) {
      SmartsMatchContext ctx(g);
      benchmark::DoNotOptimize(ctx.properties().atoms.data());
    }
  state.SetItemsProcessed(state.iterations() * int64_t(graphs.size()));
}
BENCHMARK(BM_ContextCorpus)->Unit(benchmark::kMillisecond);

}  // namespace
