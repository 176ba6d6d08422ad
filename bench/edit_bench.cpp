// Editing operations at the sizes the editor meets: the per-frame plans of the
// ring and chain tools, one recorded edit with its stereo frame, the structure
// check and the known-group contraction over a whole structure.
#include <benchmark/benchmark.h>

#include <string>

#include "chem/smiles_reader.h"
#include "chem/stereo_perception.h"
#include "edit/atom_edits.h"
#include "edit/chain_builder.h"
#include "edit/group_contraction.h"
#include "edit/ring_builder.h"
#include "edit/structure_check.h"
#include "layout2d/coordgen_layout.h"

using namespace quorvane;

namespace {

// A chain of n units, each a phenyl ring with a protected alcohol on it.
MoleculeGraph decorated_chain(int units) {
  std::string smiles = "C";
  for (int i = 0; i < units; ++i) smiles += "C(c1ccc(O[Si](C)(C)C(C)(C)C)cc1)C";
  MoleculeGraph g = parse_smiles(smiles);
  layout_2d(g, 1.0f);
  return g;
}

}  // namespace

static void BM_FusedRingPlan(benchmark::State& state) {
  const MoleculeGraph g = decorated_chain(int(state.range(0)));
  for (auto _ : state) benchmark::DoNotOptimize(build_fused_ring_plan(g, 3, 6, true));
  state.counters["atoms"] = g.live_atom_count;
}
BENCHMARK(BM_FusedRingPlan)->Arg(4)->Arg(16)->Unit(benchmark::kMicrosecond);

static void BM_ZigzagChainPlan(benchmark::State& state) {
  const MoleculeGraph g = decorated_chain(int(state.range(0)));
  const AtomRecord& a = g.atoms[0];
  for (auto _ : state)
    benchmark::DoNotOptimize(build_chain_plan(g, 0, {}, {a.x + 8, a.y + 3}, true, 1.0f));
  state.counters["atoms"] = g.live_atom_count;
}
BENCHMARK(BM_ZigzagChainPlan)->Arg(4)->Arg(16)->Unit(benchmark::kMicrosecond);

// Grow one atom and take it away again: two recorded edits with their frames.
static void BM_RecordedEdit(benchmark::State& state) {
  GraphWithStyle ed;
  ed.graph = decorated_chain(int(state.range(0)));
  for (auto _ : state) {
    const int32_t id = add_bonded_atom(ed, 0, -1, 6, 0);
    delete_atom(ed, id);
  }
  state.counters["atoms"] = ed.graph.live_atom_count;
}
BENCHMARK(BM_RecordedEdit)->Arg(4)->Arg(16)->Unit(benchmark::kMicrosecond);

static void BM_CheckStructure(benchmark::State& state) {
  MoleculeGraph g = decorated_chain(int(state.range(0)));
  mark_stereocentres(g);
  for (auto _ : state) benchmark::DoNotOptimize(check_structure(g));
  state.counters["atoms"] = g.live_atom_count;
}
BENCHMARK(BM_CheckStructure)->Arg(4)->Arg(16)->Unit(benchmark::kMicrosecond);

static void BM_ContractKnownGroups(benchmark::State& state) {
  const MoleculeGraph base = decorated_chain(int(state.range(0)));
  for (auto _ : state) {
    GraphWithStyle ed;
    ed.graph = base;
    benchmark::DoNotOptimize(contract_known_groups(ed, {}));
  }
  state.counters["atoms"] = base.live_atom_count;
}
BENCHMARK(BM_ContractKnownGroups)->Arg(4)->Arg(16)->Unit(benchmark::kMillisecond);
