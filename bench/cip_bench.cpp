// CIP labelling of drug-sized molecules. "Cold" alternates two graphs so that the
// per-thread cache rebuilds the labeller's molecule view and units on every call;
// "Warm" asks about one unchanged graph, which leaves only the labelling itself.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "chem/cip_labels.h"
#include "chem/smiles_reader.h"

using namespace quorvane;

namespace {

struct Named {
  const char* name;
  const char* smiles;
};

// Drug-sized structures with several stereo units each.
const Named kMolecules[] = {
    {"atorvastatin",
     "CC(C)c1c(C(=O)Nc2ccccc2)c(-c2ccccc2)c(-c2ccc(F)cc2)n1CC[C@@H](O)C[C@@H](O)CC(=O)O"},
    {"simvastatin",
     "CCC(C)(C)C(=O)O[C@H]1C[C@@H](C)C=C2C=C[C@H](C)[C@H](CC[C@@H]3C[C@@H](O)CC(=O)O3)[C@@H]12"},
    {"cholesterol",
     "CC(C)CCC[C@@H](C)[C@H]1CC[C@H]2[C@@H]3CC=C4C[C@@H](O)CC[C@]4(C)[C@H]3CC[C@]12C"},
    {"amoxicillin",
     "CC1(C)S[C@@H]2[C@H](NC(=O)[C@H](N)c3ccc(O)cc3)C(=O)N2[C@H]1C(=O)O"},
    {"tamoxifen", "CC/C(=C(\\c1ccccc1)c1ccc(OCCN(C)C)cc1)c1ccccc1"},
    {"myo-inositol", "O[C@H]1[C@H](O)[C@@H](O)[C@H](O)[C@@H](O)[C@@H]1O"},
};

void BM_CipLabelsWarm(benchmark::State& state) {
  const MoleculeGraph g = parse_smiles(kMolecules[state.range(0)].smiles);
  state.SetLabel(kMolecules[state.range(0)].name);
  for (auto _ : state) benchmark::DoNotOptimize(assign_cip_labels(g));
}
BENCHMARK(BM_CipLabelsWarm)->DenseRange(0, 5);

void BM_CipLabelsCold(benchmark::State& state) {
  const MoleculeGraph g = parse_smiles(kMolecules[state.range(0)].smiles);
  MoleculeGraph other = g;
  other.add_atom(0);  // a lone dummy atom: same labels, another fingerprint
  state.SetLabel(kMolecules[state.range(0)].name);
  bool flip = false;
  for (auto _ : state) {
    benchmark::DoNotOptimize(assign_cip_labels(flip ? other : g));
    flip = !flip;
  }
}
BENCHMARK(BM_CipLabelsCold)->DenseRange(0, 5);

void BM_CipAtomDescriptor(benchmark::State& state) {
  const MoleculeGraph g = parse_smiles(kMolecules[1].smiles);
  int32_t centre = -1;
  for (int32_t a : g.atom_slots())
    if (g.atoms[size_t(a)].chirality) centre = a;
  for (auto _ : state) benchmark::DoNotOptimize(cip_atom_descriptor(g, centre));
}
BENCHMARK(BM_CipAtomDescriptor);

}  // namespace
