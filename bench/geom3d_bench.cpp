// 3D conformers of 200 drug-sized structures of the NCI sample: ETKDG embedding
// followed by MMFF94s minimisation (at most 200 iterations, as the toolkit's
// default), on one thread and with eight attempts on eight threads.
// items_per_second is conformers per second. BM_StereoFeasibility times the
// inversion test of the stereo perception from 3D on the telling cases; each
// embedding inside it has a budget of 0.4 s. bench/rdkit_geom3d_bench.py times the
// toolkit on the same structures and prints the ratios; it hands this program its
// selection through QV_GEOM3D_BENCH_SMILES.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "chem/smiles_reader.h"
#include "geom3d/etkdg_embed.h"
#include "geom3d/mmff_minimize.h"
#include "geom3d/parallel_for.h"
#include "geom3d/stereo_feasibility.h"
#include "geom3d/stereo_symmetry.h"

using namespace quorvane;

namespace {

struct Prepared {
  MoleculeGraph graph;
  MMFF94sTermLists terms;
  std::vector<int> atoms;
};

// One component, 20 to 40 heavy atoms, typed by MMFF94s: the first 200.
std::vector<Prepared> load() {
  const char* given = std::getenv("QV_GEOM3D_BENCH_SMILES");
  std::ifstream in(given ? given : "/usr/share/RDKit/Data/NCI/first_5K.smi");
  std::vector<Prepared> out;
  for (std::string line; std::getline(in, line) && out.size() < 200;) {
    const std::string smiles = line.substr(0, line.find_first_of(" \t"));
    if (smiles.empty() || smiles.find('.') != std::string::npos) continue;
    Prepared p;
    try {
      p.graph = parse_smiles(smiles);
    } catch (const std::exception&) {
      continue;
    }
    int heavy = 0;
    for (int32_t a : p.graph.atom_slots()) heavy += p.graph.atoms[size_t(a)].elem > 1;
    if (!given && (heavy < 20 || heavy > 40)) continue;
    p.terms = build_mmff94s_terms(p.graph);
    if (!p.terms.ok) continue;
    for (int32_t a : p.graph.atom_slots()) p.atoms.push_back(a);
    out.push_back(std::move(p));
  }
  if (out.empty()) throw std::runtime_error("no structures to embed");
  return out;
}

const std::vector<Prepared>& structures() {
  static const std::vector<Prepared> s = load();
  return s;
}

void minimise(const Prepared& p, const Conformer& c) {
  std::vector<Vec3> x = mmff94s_lift_coords(p.terms, p.atoms, c.coords);
  mmff94s_minimize(p.terms, x, 200, 1e-4);
  benchmark::DoNotOptimize(x);
}

void BM_EmbedMinimise(benchmark::State& state) {
  const int threads = int(state.range(0));
  detail::parallel_thread_override = unsigned(threads);
  EtkdgParams params;
  params.attempts = threads;
  params.rms_threshold = -1.0;  // every accepted conformer counts
  int64_t conformers = 0;
  for (auto _ : state) {
    for (const Prepared& p : structures()) {
      const std::vector<Conformer> cs = etkdg_embed(p.graph, params, nullptr);
      parallel_for(cs.size(), [&](size_t i) { minimise(p, cs[i]); });
      conformers += int64_t(cs.size());
    }
  }
  detail::parallel_thread_override = 0;
  state.SetItemsProcessed(conformers);
  state.counters["structures"] = double(structures().size());
}
BENCHMARK(BM_EmbedMinimise)->Arg(1)->Arg(8)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

// The inversion test as the stereo perception asks it: the symmetry check, then
// (when that finds the inverted centre a different molecule) the embedding test.
void BM_StereoFeasibility(benchmark::State& state) {
  static const std::string ring = "C[C@H]1C(=O)" + std::string(200, 'C');
  static const std::string cases[] = {"C[C@H]1CCCCC1", "F[C@H](Cl)Br", "C[C@H](O)CC", "C[C@H]1C[C@@H](C)CCC1",
                                      "C1=CCCCC1",
                                      // Rings of 30, 60 and 100 atoms carrying a centre: the whole
                                      // test, minimisations included, keeps to the limit.
                                      ring.substr(0, 12 + 28) + "1", ring.substr(0, 12 + 58) + "1",
                                      ring.substr(0, 12 + 98) + "1"};
  const MoleculeGraph g = parse_smiles(cases[state.range(0)]);
  MoleculeGraph v = g.copy_structure();
  bool centre = false;
  for (int32_t a : v.atom_slots())
    if (v.atoms[size_t(a)].chirality) {
      v.atoms[size_t(a)].chirality = 3 - v.atoms[size_t(a)].chirality;
      centre = true;
      break;
    }
  MoleculeGraph reference = g.copy_structure();
  if (!centre)  // the ring double bond: trans against cis
    for (int32_t b : v.bond_slots())
      if (v.bonds[size_t(b)].order == 2) {
        v.bonds[size_t(b)].stereo = BS_DB_CONF2;
        reference.bonds[size_t(b)].stereo = BS_DB_CONF1;
      }
  int undecided = 0;
  for (auto _ : state) {
    try {
      const bool real = !stereo_symmetry_check(reference, v) && stereo_variant_feasible_3d(v, reference, 0.4, 40.0);
      benchmark::DoNotOptimize(real);
    } catch (const FeasibilityUndecided&) {
      ++undecided;
    }
  }
  state.counters["undecided"] = undecided;
  state.SetLabel(cases[state.range(0)].size() > 30 ? std::to_string(g.live_atom_count) + " atoms, ring"
                                                   : cases[state.range(0)]);
}
BENCHMARK(BM_StereoFeasibility)->DenseRange(0, 7)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
