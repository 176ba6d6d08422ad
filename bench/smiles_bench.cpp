// SMILES reading, canonical writing and the round trip over the test corpus
// (about 3300 drug-like and natural-product texts). items_per_second is structures
// per second. bench/rdkit_smiles_bench.py times the same three steps with RDKit on
// the same file for comparison.
#include <benchmark/benchmark.h>

#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "chem/smiles_reader.h"
#include "chem/smiles_writer.h"

using namespace quorvane;

namespace {

const std::vector<std::string>& corpus() {
  static const std::vector<std::string> texts = [] {
    std::vector<std::string> out;
    std::ifstream in(QV_TEST_DATA_DIR "/smiles_corpus.smi");
    std::string line;
    while (std::getline(in, line)) {
      const size_t tab = line.find('\t');
      out.push_back(line.substr(0, tab));
    }
    if (out.empty()) throw std::runtime_error("no corpus at " QV_TEST_DATA_DIR);
    return out;
  }();
  return texts;
}

const std::vector<MoleculeGraph>& parsed() {
  static const std::vector<MoleculeGraph> graphs = [] {
    std::vector<MoleculeGraph> out;
    for (const std::string& s : corpus()) out.push_back(parse_smiles(s));
    return out;
  }();
  return graphs;
}

void BM_Parse(benchmark::State& state) {
  const auto& texts = corpus();
  for (auto _ : state)
    for (const std::string& s : texts) benchmark::DoNotOptimize(parse_smiles(s));
  state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(texts.size()));
}
BENCHMARK(BM_Parse)->Unit(benchmark::kMillisecond);

void BM_CanonicalWrite(benchmark::State& state) {
  const auto& graphs = parsed();
  for (auto _ : state)
    for (const MoleculeGraph& g : graphs) benchmark::DoNotOptimize(write_smiles(g));
  state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(graphs.size()));
}
BENCHMARK(BM_CanonicalWrite)->Unit(benchmark::kMillisecond);

void BM_RoundTrip(benchmark::State& state) {
  const auto& texts = corpus();
  for (auto _ : state)
    for (const std::string& s : texts)
      benchmark::DoNotOptimize(write_smiles(parse_smiles(write_smiles(parse_smiles(s)))));
  state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(texts.size()));
}
BENCHMARK(BM_RoundTrip)->Unit(benchmark::kMillisecond);

}  // namespace
