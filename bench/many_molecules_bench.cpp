// One SMILES text of many molecules joined by ".": the read (which renumbers
// the whole text into canonical order) and the canonical write of what it read,
// for four drug molecules repeated (copies rank alike) and for a mix of
// different ones, at about 12,500, 25,000 and 100,000 atoms. The molecules are
// independent, so both should grow linearly: a fitted exponent (Complexity)
// near 1, the peak of resident memory (peak_mb) in proportion.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "chem/smiles_reader.h"
#include "chem/smiles_writer.h"
#include "resident_memory.h"

using namespace quorvane;

namespace {

const std::vector<std::string> kDrugs = {
    "CC(=O)Oc1ccccc1C(=O)O", "CC(C)Cc1ccc(cc1)[C@@H](C)C(=O)O", "CN1C=NC2=C1C(=O)N(C(=O)N2C)C",
    "COc1ccc2[nH]cc(CCNC(C)=O)c2c1"};

// Different molecules: the drugs with a chain of 1 to 40 carbons and one of
// six end groups on their first atom.
std::string molecule(bool mixed, int i) {
  const std::string& d = kDrugs[size_t(i) % kDrugs.size()];
  if (!mixed) return d;
  static const char* ends[] = {"O", "N", "Cl", "F", "S", "C#N"};
  return std::string(size_t(1 + (i / 4) % 40), 'C') + ends[(i / 160) % 6] + "." + d;
}

std::string text_of(bool mixed, int atoms) {
  std::string s;
  int n = 0;
  for (int i = 0; n < atoms; ++i) {
    const std::string m = molecule(mixed, i);
    s += (s.empty() ? "" : ".") + m;
    for (char c : m) n += (c >= 'A' && c <= 'Z' && c != 'H' && c != 'l') || c == 'c' || c == 'n' || c == 'o';
  }
  return s;
}

void BM_ReadManyMolecules(benchmark::State& state) {
  const std::string text = text_of(state.range(1) != 0, int(state.range(0)));
  double peak = 0;
  MoleculeGraph g;
  for (auto _ : state) {
    state.PauseTiming();
    g = MoleculeGraph{};
    const int64_t base = qvbench::reset_resident_peak();
    state.ResumeTiming();
    g = parse_smiles(text);
    peak = std::max(peak, qvbench::resident_peak_mb(base));
  }
  state.counters["atoms"] = g.live_atom_count;
  state.counters["peak_mb"] = peak;
  state.SetComplexityN(g.live_atom_count);
}

void BM_WriteManyMolecules(benchmark::State& state) {
  const MoleculeGraph g = parse_smiles(text_of(state.range(1) != 0, int(state.range(0))));
  size_t bytes = 0;
  for (auto _ : state) bytes = write_smiles(g).size();
  state.counters["atoms"] = g.live_atom_count;
  state.counters["bytes"] = double(bytes);
  state.SetComplexityN(g.live_atom_count);
}

}  // namespace

BENCHMARK(BM_ReadManyMolecules)
    ->ArgsProduct({{12500, 25000, 100000}, {0}})
    ->ArgNames({"atoms", "mixed"})
    ->Unit(benchmark::kMillisecond)
    ->Complexity();
BENCHMARK(BM_ReadManyMolecules)
    ->ArgsProduct({{12500, 25000, 100000}, {1}})
    ->ArgNames({"atoms", "mixed"})
    ->Unit(benchmark::kMillisecond)
    ->Complexity();
BENCHMARK(BM_WriteManyMolecules)
    ->ArgsProduct({{12500, 25000, 100000}, {0}})
    ->ArgNames({"atoms", "mixed"})
    ->Unit(benchmark::kMillisecond)
    ->Complexity();
BENCHMARK(BM_WriteManyMolecules)
    ->ArgsProduct({{12500, 25000, 100000}, {1}})
    ->ArgNames({"atoms", "mixed"})
    ->Unit(benchmark::kMillisecond)
    ->Complexity();

BENCHMARK_MAIN();
