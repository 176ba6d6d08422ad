// Ring perception and aromaticity over the reference corpus of drug-like
// structures; items per second are structures per second.
#include <benchmark/benchmark.h>

#include "chem/aromaticity.h"
#include "chem/kekule_matching.h"
#include "chem/kekule_patterns.h"
#include "chem/ring_sets.h"
#include "support/ring_corpus.h"

using namespace quorvane;

namespace {

const std::vector<test::CorpusEntry>& corpus() { return test::shipped_ring_corpus(); }

// Calls work on every entry in each iteration. It is a plain function pointer, so the lambdas
// passed in cannot capture anything and must get all they need from the entry.
void run_over_corpus(benchmark::State& state, void (*work)(const test::CorpusEntry&)) {
  const auto& entries = corpus();
  for (auto _ : state)
    for (const test::CorpusEntry& e : entries) work(e);
  state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(entries.size()));
}

// What an editor does after an edit: rings, then aromaticity on a working copy.
void BM_SssrAndAromaticity(benchmark::State& state) {
  run_over_corpus(state, [](const test::CorpusEntry& e) {
    // Perception writes its result into the graph, and the corpus entry is const and shared by all
    // iterations, so each run works on a copy. The copying is timed too.
    MoleculeGraph g = e.kekule;
    const RingSet rings = find_sssr(g);
    perceive_aromaticity(g, rings);
    benchmark::DoNotOptimize(g.bonds.data());
  });
}
BENCHMARK(BM_SssrAndAromaticity)->Unit(benchmark::kMillisecond);

// Starts from the form already marked aromatic and passes an empty ring set, so unlike
// BM_SssrAndAromaticity no find_sssr call is made here beforehand.
void BM_AromaticityFromAromaticInput(benchmark::State& state) {
  run_over_corpus(state, [](const test::CorpusEntry& e) {
    MoleculeGraph g = e.aromatic_form;
    perceive_aromaticity(g, {});
    benchmark::DoNotOptimize(g.bonds.data());
  });
}
BENCHMARK(BM_AromaticityFromAromaticInput)->Unit(benchmark::kMillisecond);

// Ring search alone, on the same Kekule graphs as BM_SssrAndAromaticity, so the two can be
// compared; it needs no working copy.
void BM_FindSssr(benchmark::State& state) {
  run_over_corpus(state, [](const test::CorpusEntry& e) {
    RingSet rings = find_sssr(e.kekule);
    benchmark::DoNotOptimize(rings.data());
  });
}
BENCHMARK(BM_FindSssr)->Unit(benchmark::kMillisecond);

void BM_ExtendedRingSet(benchmark::State& state) {
  run_over_corpus(state, [](const test::CorpusEntry& e) {
    // The extended set is built from the result of find_sssr, so that search is in the time as
    // well; compare with BM_FindSssr to separate them.
    RingSet rings = extended_ring_set(e.kekule, find_sssr(e.kekule));
    benchmark::DoNotOptimize(rings.data());
  });
}
BENCHMARK(BM_ExtendedRingSet)->Unit(benchmark::kMillisecond);

void BM_KekuleOrdersForDrawing(benchmark::State& state) {
  run_over_corpus(state, [](const test::CorpusEntry& e) {
    // The ring search on the aromatic form is timed together with the assignment of the orders.
    auto orders = compute_kekule_orders(e.aromatic_form, find_sssr(e.aromatic_form));
    benchmark::DoNotOptimize(orders.size());
  });
}
BENCHMARK(BM_KekuleOrdersForDrawing)->Unit(benchmark::kMillisecond);

// Takes the same aromatic graphs as BM_KekuleOrdersForDrawing, but kekule_assign is given no ring
// set, so no ring search is made for it here.
void BM_KekuleMatching(benchmark::State& state) {
  run_over_corpus(state, [](const test::CorpusEntry& e) {
    auto doubles = rdkit_arom::kekule_assign(e.aromatic_form);
    benchmark::DoNotOptimize(doubles.size());
  });
}
BENCHMARK(BM_KekuleMatching)->Unit(benchmark::kMillisecond);

}  // namespace
