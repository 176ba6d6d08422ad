// Building, copying and hashing molecule graphs of growing size.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "core/graph.h"

using quorvane::MoleculeGraph;

// g++ pairs the replaced operators with the library ones when inlining and warns wrongly.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

// Counts heap allocations so the hash and liveness loops can report that they make none.
static std::atomic<long> g_allocations{0};
void* operator new(std::size_t n) {
  ++g_allocations;
  if (void* p = std::malloc(n ? n : 1)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace {

// A chain of fused six-rings (polyacene-like), about n atoms.
MoleculeGraph ladder(int n) {
  MoleculeGraph g;
  int prev_top = g.add_atom(6), prev_bottom = g.add_atom(6);
  g.add_bond(prev_top, prev_bottom);
  while (g.live_atom_count + 2 <= n) {
    int top = g.add_atom(6), bottom = g.add_atom(7);
    g.add_bond(prev_top, top, 2);
    g.add_bond(prev_bottom, bottom);
    g.add_bond(top, bottom);
    prev_top = top;
    prev_bottom = bottom;
  }
  return g;
}

void BM_Build(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(ladder(int(state.range(0))));
}
void BM_Copy(benchmark::State& state) {
  const MoleculeGraph g = ladder(int(state.range(0)));
  for (auto _ : state) {
    MoleculeGraph copy = g;
    benchmark::DoNotOptimize(copy);
  }
}
void BM_TopologyHash(benchmark::State& state) {
  const MoleculeGraph g = ladder(int(state.range(0)));
  const long before = g_allocations;
  for (auto _ : state) benchmark::DoNotOptimize(g.topology_hash());
  state.counters["allocations"] = double(g_allocations - before);
}
void BM_LiveIteration(benchmark::State& state) {
  MoleculeGraph g = ladder(int(state.range(0)));
  for (int i = 0; i < g.atom_slot_count; i += 3) g.remove_atom(i);
  const long before = g_allocations;
  for (auto _ : state) {
    int64_t sum = 0;
    for (int id : g.atom_slots())
      if (g.is_atom_live(id)) sum += id;
    benchmark::DoNotOptimize(sum);
  }
  state.counters["allocations"] = double(g_allocations - before);
}

}  // namespace

BENCHMARK(BM_Build)->Arg(10)->Arg(100)->Arg(10000);
BENCHMARK(BM_Copy)->Arg(10)->Arg(100)->Arg(10000);
BENCHMARK(BM_TopologyHash)->Arg(10)->Arg(100)->Arg(10000);
BENCHMARK(BM_LiveIteration)->Arg(10)->Arg(100)->Arg(10000);
