// 3D conformers of 200 drug-sized structures of the NCI sample (or the list in
// QV_GEOM3D_BENCH_SMILES, one SMILES a line, which bench/rdkit_geom3d_bench.py
// hands over): MMFF94s typing, ETKDG embedding of the molecule with its hydrogens
// (the peer embeds them too) and MMFF94s minimisation (at most 200 iterations,
// force tolerance 1e-4, no energy-change stop: the toolkit's energy tolerance
// changes nothing on its side), on one thread and with eight
// attempts on eight threads. items_per_second is conformers per second; the
// counters give the structures that embedded, the minimisations that converged
// (largest force component below 1e-4 kcal/mol/A), those whose largest force
// component ended below 0.01 kcal/mol/A (the criterion the peer script compares)
// with the median of that force, and the accepted conformers with heavy atoms
// three or more bonds apart closer than 2 A.
// BM_MinimiseGiven minimises the conformers of the SD file in
// QV_GEOM3D_BENCH_SDF (the peer script's own embedded conformers, hydrogens
// included) with the same limits: MMFF94s typing and minimisation from the very
// coordinates the peer minimises, so that only the minimisers differ.
// BM_StereoFeasibility times the inversion test of the stereo perception from 3D
// on the telling cases, with its limit of 0.4 s for the whole test.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <mutex>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "chem/smiles_reader.h"
#include "formats/molfile/sd_reader.h"
#include "geom3d/etkdg_embed.h"
#include "geom3d/mmff_minimize.h"
#include "geom3d/parallel_for.h"
#include "geom3d/stereo_feasibility.h"
#include "geom3d/stereo_symmetry.h"

using namespace quorvane;

namespace {

// One component, 20 to 40 heavy atoms, typed by MMFF94s: the first 200 (a given
// list is taken as it is).
std::vector<MoleculeGraph> load() {
  const char* given = std::getenv("QV_GEOM3D_BENCH_SMILES");
  std::ifstream in(given ? given : "/usr/share/RDKit/Data/NCI/first_5K.smi");
  std::vector<MoleculeGraph> out;
  for (std::string line; std::getline(in, line) && out.size() < 200;) {
    const std::string smiles = line.substr(0, line.find_first_of(" \t"));
    if (smiles.empty() || (!given && smiles.find('.') != std::string::npos)) continue;
    MoleculeGraph g;
    try {
      g = parse_smiles(smiles);
    } catch (const std::exception&) {
      continue;
    }
    int heavy = 0;
    for (int32_t a : g.atom_slots()) heavy += g.atoms[size_t(a)].elem > 1;
    if (!given && (heavy < 20 || heavy > 40 || !build_mmff94s_terms(g).ok)) continue;
    out.push_back(std::move(g));
  }
  if (out.empty()) throw std::runtime_error("no structures to embed");
  return out;
}

const std::vector<MoleculeGraph>& structures() {
  static const std::vector<MoleculeGraph> s = load();
  return s;
}

struct Tally {
  std::atomic<int> embedded{0}, converged{0}, contacts{0};
  std::mutex lock;
  std::vector<double> forces;  // largest force component after each minimisation
};

// The minimisations whose largest force component ended below 0.01 kcal/mol/A, and
// the median of that force.
void force_counters(benchmark::State& state, std::vector<double>& forces) {
  std::sort(forces.begin(), forces.end());
  state.counters["below_0.01"] = double(std::lower_bound(forces.begin(), forces.end(), 0.01) - forces.begin());
  state.counters["median_force"] = forces.empty() ? 0.0 : forces[forces.size() / 2];
}

void BM_EmbedMinimise(benchmark::State& state) {
  const int threads = int(state.range(0));
  detail::parallel_thread_override = unsigned(threads);
  EtkdgParams params;
  params.attempts = threads;
  params.rms_threshold = -1.0;  // every accepted conformer counts
  int64_t conformers = 0;
  Tally tally;
  for (auto _ : state) {
    tally.embedded = tally.converged = tally.contacts = 0;
    tally.forces.clear();
    for (const MoleculeGraph& given : structures()) {
      const MMFF94sTermLists terms = build_mmff94s_terms(given);
      // With its hydrogens: placed after a heavy-atom embedding they start the
      // minimisation some 150 kcal/mol higher (bent angles, clashes), and heavy
      // atoms embedded without them pack too close. Untyped: the heavy atoms.
      const MoleculeGraph& g = terms.ok ? terms.graph : given;
      std::vector<int> atoms;
      for (int32_t a : g.atom_slots()) atoms.push_back(a);
      const std::vector<Conformer> cs = etkdg_embed(g, params, nullptr);
      if (!cs.empty()) ++tally.embedded;
      const auto far = far_heavy_pairs(g, atoms);
      parallel_for(cs.size(), [&](size_t i) {
        if (has_close_contact(far, cs[i].coords)) ++tally.contacts;
        if (!terms.ok) return;
        std::vector<Vec3> x = cs[i].coords;
        const MMFFMinimizeReport r = mmff94s_minimize(terms, x, 200, 1e-4);
        if (r.converged) ++tally.converged;
        const std::lock_guard<std::mutex> hold(tally.lock);
        tally.forces.push_back(r.max_force);
        benchmark::DoNotOptimize(x);
      });
      conformers += int64_t(cs.size());
    }
  }
  detail::parallel_thread_override = 0;
  state.SetItemsProcessed(conformers);
  state.counters["structures"] = double(structures().size());
  state.counters["embedded"] = tally.embedded.load();
  state.counters["converged"] = tally.converged.load();
  force_counters(state, tally.forces);
  state.counters["close_contacts"] = tally.contacts.load();
}
BENCHMARK(BM_EmbedMinimise)->Arg(1)->Arg(8)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

const std::vector<MolfileRecord>& given() {
  static const std::vector<MolfileRecord> records = [] {
    std::vector<MolfileRecord> out;
    if (const char* path = std::getenv("QV_GEOM3D_BENCH_SDF")) {
      std::ifstream in(path);
      std::stringstream text;
      text << in.rdbuf();
      out = read_sdf(text.str(), nullptr);
    }
    return out;
  }();
  return records;
}

void BM_MinimiseGiven(benchmark::State& state) {
  if (given().empty()) {
    state.SkipWithError("QV_GEOM3D_BENCH_SDF names no SD file of 3D conformers");
    return;
  }
  Tally tally;
  for (auto _ : state) {
    tally.converged = 0;
    tally.forces.clear();
    for (const MolfileRecord& rec : given()) {
      const MMFF94sTermLists terms = build_mmff94s_terms(rec.graph);
      if (!terms.ok) continue;
      std::vector<int> ids;
      std::vector<Vec3> pos;
      for (int32_t a : rec.graph.atom_slots()) {
        const AtomRecord& r = rec.graph.atoms[size_t(a)];
        ids.push_back(a);
        pos.push_back({r.x, r.y, r.z});
      }
      std::vector<Vec3> x = mmff94s_lift_coords(terms, ids, pos);
      const MMFFMinimizeReport r = mmff94s_minimize(terms, x, 200, 1e-4);
      if (r.converged) ++tally.converged;
      tally.forces.push_back(r.max_force);
      benchmark::DoNotOptimize(x);
    }
  }
  state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(given().size()));
  state.counters["structures"] = double(given().size());
  state.counters["minimised"] = double(tally.forces.size());
  state.counters["converged"] = tally.converged.load();
  force_counters(state, tally.forces);
}
BENCHMARK(BM_MinimiseGiven)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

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
