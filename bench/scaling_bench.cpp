// How reading, writing, ring perception and ranking grow with structure size: a
// carbon chain of 5,000 atoms, a ladder of 1,000 fused six-membered rings
// (4,002 atoms, one ring system) and one ring of 10,000 like atoms (every atom an
// image of every other), each as text to read and as a graph to write, perceive
// and rank; and the wedge passes over a drawn chain of para-linked
// benzene rings up to 20,000 atoms. A linear cost shows as a time that grows
// tenfold per tenfold step of the argument. Reading para-linked benzene rings
// (1,024 and 4,096 rings: 6,144 and 24,576 atoms) takes sizes a factor 4 apart:
// a linear cost grows fourfold there, a quadratic one sixteenfold.
#include <benchmark/benchmark.h>

#include <cmath>
#include <string>

#include "chem/aromaticity.h"
#include "chem/canonical_ranking.h"
#include "chem/smiles_reader.h"
#include "chem/smiles_writer.h"
#include "chem/sssr.h"

using namespace quorvane;

namespace {

MoleculeGraph chain(int atoms) {
  MoleculeGraph g;
  for (int i = 0; i < atoms; ++i) {
    g.add_atom(6);
    if (i) g.add_bond(i - 1, i);
  }
  return g;
}

// Two rails of 2n + 1 atoms with a rung at every second atom: n fused rings.
MoleculeGraph ladder(int rings) {
  MoleculeGraph g;
  std::vector<int32_t> top, bottom;
  for (int i = 0; i <= 2 * rings; ++i) {
    top.push_back(g.add_atom(6));
    bottom.push_back(g.add_atom(6));
  }
  for (int i = 0; i < 2 * rings; ++i) {
    g.add_bond(top[size_t(i)], top[size_t(i) + 1]);
    g.add_bond(bottom[size_t(i)], bottom[size_t(i) + 1]);
  }
  for (int i = 0; i <= 2 * rings; i += 2) g.add_bond(top[size_t(i)], bottom[size_t(i)]);
  return g;
}

// Para-linked aromatic benzene rings with 2D coordinates, every third ring with
// a methyl group drawn on a wedge, about `atoms` atoms.
MoleculeGraph drawn_ring_chain(int atoms) {
  MoleculeGraph g;
  int32_t link = -1;
  for (int u = 0; g.live_atom_count + 7 <= atoms; ++u) {
    int32_t ring[6];
    for (int k = 0; k < 6; ++k) {
      const double a = k * M_PI / 3;
      ring[k] = g.add_atom(6, 0, 0, 0, -1, 0, true, float(3.0 * u + std::cos(a)), float(std::sin(a)));
    }
    for (int k = 0; k < 6; ++k) g.add_bond(ring[k], ring[(k + 1) % 6], 1, BT_AROMATIC, BS_NONE, true);
    if (link >= 0) g.add_bond(link, ring[3]);
    link = ring[0];
    if (u % 3 == 0) {
      const int32_t m = g.add_atom(6, 0, 0, 0, -1, 0, false, float(3.0 * u + 0.5), 1.8f);
      g.add_bond(ring[1], m, 1, BT_SINGLE, BS_WEDGE);
    }
  }
  return g;
}

MoleculeGraph ring(int atoms) {
  MoleculeGraph g = chain(atoms);
  g.add_bond(atoms - 1, 0);
  return g;
}

MoleculeGraph structure(const benchmark::State& state) {
  const int n = int(state.range(1));
  return state.range(0) == 0 ? chain(n) : state.range(0) == 1 ? ladder(n) : ring(n);
}

void label(benchmark::State& state, const MoleculeGraph& g) {
  static const char* const kinds[] = {"chain ", "ladder ", "ring "};
  state.SetLabel(std::string(kinds[state.range(0)]) + std::to_string(g.live_atom_count) + " atoms");
}

void BM_Read(benchmark::State& state) {
  const MoleculeGraph g = structure(state);
  const std::string text = write_smiles(g);
  for (auto _ : state) benchmark::DoNotOptimize(parse_smiles(text));
  label(state, g);
}

void BM_Write(benchmark::State& state) {
  const MoleculeGraph g = structure(state);
  for (auto _ : state) benchmark::DoNotOptimize(write_smiles(g));
  label(state, g);
}

void BM_SssrAndAromaticity(benchmark::State& state) {
  const MoleculeGraph g = structure(state);
  for (auto _ : state) {
    MoleculeGraph w = g;
    const RingSet rings = find_sssr(w);
    perceive_aromaticity(w, rings);
    benchmark::DoNotOptimize(w.bonds.data());
  }
  label(state, g);
}

void BM_Ranks(benchmark::State& state) {
  const MoleculeGraph g = structure(state);
  for (auto _ : state) benchmark::DoNotOptimize(canonical_atom_ranks(g));
  label(state, g);
}

void BM_WedgePass(benchmark::State& state) {
  const MoleculeGraph g = drawn_ring_chain(int(state.range(0)));
  for (auto _ : state) {
    MoleculeGraph w = g;
    w.perceive_stereo_elements_from_wedges();
    benchmark::DoNotOptimize(w.stereo_elements.data());
  }
  state.SetLabel("ring chain " + std::to_string(g.live_atom_count) + " atoms");
}

void BM_BondInRing(benchmark::State& state) {
  const MoleculeGraph g = drawn_ring_chain(int(state.range(0)));
  for (auto _ : state) {
    int rings = 0;
    for (int32_t b : g.bond_slots()) rings += g.bond_in_ring(g.bonds[size_t(b)].atom1, g.bonds[size_t(b)].atom2);
    benchmark::DoNotOptimize(rings);
  }
  state.SetLabel("every bond of a ring chain of " + std::to_string(g.live_atom_count) + " atoms");
}

// Para-linked benzene rings as SMILES: 0 in the Kekule form, 1 aromatic with
// "-" links, 2 two Kekule chains as two parts of one text, 3 aromatic with the
// links left implicit.
std::string ring_chain_smiles(int form, int rings) {
  const char* unit = form == 0 || form == 2 ? "C1=CC=C(C=C1)" : "c1ccc(cc1)";
  const char* link = form == 1 ? "-" : "";
  std::string s;
  for (int i = 0; i < rings; ++i) s += std::string(i ? link : "") + unit;
  return form == 2 ? s + "." + s : s;
}

void BM_ReadRingChain(benchmark::State& state) {
  const int form = int(state.range(0)), rings = int(state.range(1));
  const std::string text = ring_chain_smiles(form, rings);
  for (auto _ : state) benchmark::DoNotOptimize(parse_smiles(text));
  static const char* const forms[] = {"Kekule", "aromatic, - links", "two Kekule parts",
                                      "aromatic, implicit links"};
  state.SetLabel(std::string(forms[form]) + ", " + std::to_string(rings * (form == 2 ? 12 : 6)) +
                 " atoms");
}

// Arguments: {0 chain | 1 ladder | 2 ring, size}.
void sizes(benchmark::internal::Benchmark* b) {
  for (int n : {500, 5000}) b->Args({0, n});
  for (int n : {100, 1000}) b->Args({1, n});
  for (int n : {1000, 10000}) b->Args({2, n});
}

BENCHMARK(BM_Read)->Apply(sizes)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Write)->Apply(sizes)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SssrAndAromaticity)->Apply(sizes)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Ranks)->Apply(sizes)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WedgePass)->Arg(2000)->Arg(20000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BondInRing)->Arg(2000)->Arg(20000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadRingChain)
    ->ArgsProduct({{0, 1, 2, 3}, {1024, 4096}})
    ->Unit(benchmark::kMillisecond);

}  // namespace
