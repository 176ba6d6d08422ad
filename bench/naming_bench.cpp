// Structure to name over 1,000 drug-sized structures of the NCI sample of Debian's
// rdkit-data (15 to 45 heavy atoms): the whole road Number Atoms takes (adapter,
// component naming, assembly), declined structures included, since the frame waits
// for those too. items_per_second is structures per second. The slowest structure
// of the set is timed on its own: Number Atoms runs on the user-interface thread,
// so a single structure must stay well under 0.2 s.
#include <benchmark/benchmark.h>

#include <chrono>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "chem/smiles_reader.h"
#include "chem/smiles_writer.h"
#include "naming/oc/adapter/number_atoms.h"

using namespace quorvane;

namespace {

const std::vector<MoleculeGraph>& drug_sized() {
  static const std::vector<MoleculeGraph> set = [] {
    std::vector<MoleculeGraph> out;
    std::ifstream in("/usr/share/RDKit/Data/NCI/first_5K.smi");
    std::string line;
    while (out.size() < 1000 && std::getline(in, line)) {
      try {
        MoleculeGraph g = parse_smiles(line.substr(0, line.find_first_of(" \t")));
        int heavy = 0;
        for (int32_t a = 0; a < g.atom_slot_count; ++a) heavy += g.is_atom_live(a) && g.atoms[size_t(a)].elem != 1;
        if (heavy >= 15 && heavy <= 45) out.push_back(std::move(g));
      } catch (const std::exception&) {
      }
    }
    if (out.empty()) throw std::runtime_error("no structures read from the NCI sample");
    return out;
  }();
  return set;
}

naming::oc::AtomNumberingOptions locants() {
  naming::oc::AtomNumberingOptions o;
  o.mode = 0;
  o.all_heavy_atoms = true;
  return o;
}

void BM_NumberAtomsByName(benchmark::State& state) {
  const std::vector<MoleculeGraph>& set = drug_sized();
  int named = 0;
  for (auto _ : state) {
    named = 0;
    for (const MoleculeGraph& g : set) named += !naming::oc::number_atoms_by_name(g, locants()).labels.empty();
  }
  state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(set.size()));
  state.counters["structures"] = double(set.size());
  state.counters["named"] = double(named);
}
BENCHMARK(BM_NumberAtomsByName)->Unit(benchmark::kMillisecond);

void BM_SlowestStructure(benchmark::State& state) {
  const std::vector<MoleculeGraph>& set = drug_sized();
  size_t slowest = 0;
  double worst = -1.0;
  for (size_t i = 0; i < set.size(); ++i) {
    const auto t0 = std::chrono::steady_clock::now();
    benchmark::DoNotOptimize(naming::oc::structure_name(set[i]));
    const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    if (s > worst) {
      worst = s;
      slowest = i;
    }
  }
  for (auto _ : state) benchmark::DoNotOptimize(naming::oc::number_atoms_by_name(set[slowest], locants()));
  state.counters["index"] = double(slowest);
  state.counters["first_pass_s"] = worst;
  state.SetLabel(write_smiles(set[slowest]));
}
BENCHMARK(BM_SlowestStructure)->Unit(benchmark::kMillisecond);

// Names per second over the first 3,000 structures of the NCI sample, as the
// corpus test names them (declined structures included).
void BM_StructureNamesOverNci(benchmark::State& state) {
  static const std::vector<MoleculeGraph> set = [] {
    std::vector<MoleculeGraph> out;
    std::ifstream in("/usr/share/RDKit/Data/NCI/first_5K.smi");
    std::string line;
    while (out.size() < 3000 && std::getline(in, line)) {
      try {
        out.push_back(parse_smiles(line.substr(0, line.find_first_of(" \t"))));
      } catch (const std::exception&) {
      }
    }
    return out;
  }();
  int named = 0;
  for (auto _ : state) {
    named = 0;
    for (const MoleculeGraph& g : set) named += !naming::oc::structure_name(g).empty();
  }
  state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(set.size()));
  state.counters["structures"] = double(set.size());
  state.counters["named"] = double(named);
}
BENCHMARK(BM_StructureNamesOverNci)->Unit(benchmark::kMillisecond);

// One saturated ring of n carbons (cyclohectane ... cyclononahectanonacontanonane):
// the whole road of Number Atoms' name, read-back included. The time per ring
// should grow about as n does, up to the largest ring the namer has a stem for.
void BM_LargeRing(benchmark::State& state) {
  const int n = int(state.range(0));
  std::string smiles = "C1";
  for (int i = 1; i < n; ++i) smiles += "C";
  const MoleculeGraph g = parse_smiles(smiles + "1");
  bool named = false;
  for (auto _ : state) named = !naming::oc::structure_name(g).empty();
  state.counters["atoms"] = double(n);
  state.counters["named"] = double(named);
}
BENCHMARK(BM_LargeRing)->Arg(50)->Arg(100)->Arg(200)->Arg(300)->Arg(600)->Arg(900)->Unit(benchmark::kMillisecond);

}  // namespace
namespace {

// The structures that once held Number Atoms and the assistant's descriptions
// for seconds (a dendrimer of 2,020 atoms, 1,000 salt components, a peptide of
// 500 residues): declined at once by the naming budget.
void BM_StructuresPastTheNamingBudget(benchmark::State& state) {
  static const char* const kFiles[] = {"s2n-dendrimer2000.smi", "s2n-salts-organic1000.smi", "s2n-peptide500.smi"};
  std::ifstream in(std::string(QV_SLOW_INPUTS) + "/" + kFiles[state.range(0)]);
  std::string smiles;
  std::getline(in, smiles);
  const MoleculeGraph g = parse_smiles(smiles);
  for (auto _ : state) benchmark::DoNotOptimize(naming::oc::structure_name(g));
  state.counters["atoms"] = g.live_atom_count;
  state.SetLabel(kFiles[state.range(0)]);
}
BENCHMARK(BM_StructuresPastTheNamingBudget)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);

// A chain branched twice at every carbon (a 2,2,3,3,...-methyl alkane): every
// pair of its methyl ends is a chain parent to weigh, the slowest shape we know
// within the naming budget. n units of C(C)(C).
void BM_BranchedChainWithinTheBudget(benchmark::State& state) {
  std::string smiles = "C";
  for (int i = 0; i < state.range(0); ++i) smiles += "C(C)(C)";
  const MoleculeGraph g = parse_smiles(smiles);
  bool named = false;
  for (auto _ : state) named = !naming::oc::structure_name(g).empty();
  state.counters["atoms"] = g.live_atom_count;
  state.counters["named"] = double(named);
}
BENCHMARK(BM_BranchedChainWithinTheBudget)->Arg(25)->Arg(50)->Arg(75)->Arg(99)->Unit(benchmark::kMillisecond);

}  // namespace
namespace {

// A peptide dendrimer of RDKit's NIBR PubChem examples (CID 88895224, 276 heavy
// atoms, within the naming budget): nested tertiary amides whose branches every
// reading at every level reaches again. Named or declined, it must answer well
// under a second; the label says which.
void BM_NibrPeptideDendrimer(benchmark::State& state) {
  std::ifstream in("/usr/share/RDKit/Contrib/NIBRSubstructureFilters/SubstructureFilter_HitTriaging_wPubChemExamples.csv");
  std::string line, smiles;
  while (smiles.empty() && std::getline(in, line)) {
    std::vector<std::string> fields;
    size_t start = 0;
    for (size_t comma; (comma = line.find(',', start)) != std::string::npos; start = comma + 1)
      fields.push_back(line.substr(start, comma - start));
    fields.push_back(line.substr(start));
    for (size_t i = 1; i < fields.size(); ++i)
      if (fields[i] == "88895224") smiles = fields[i - 1];
  }
  if (smiles.empty()) {
    state.SkipWithError("CID 88895224 not found in the NIBR examples of rdkit-data");
    return;
  }
  const MoleculeGraph g = parse_smiles(smiles);
  std::string name;
  for (auto _ : state) name = naming::oc::structure_name(g);
  state.counters["atoms"] = g.live_atom_count;
  state.SetLabel(name.empty() ? "declined" : "named");
}
BENCHMARK(BM_NibrPeptideDendrimer)->Unit(benchmark::kMillisecond);

}  // namespace
namespace {

// Structures within the naming budget that once held Number Atoms for 0.2 to
// 1.6 s (alpha- and beta-cyclodextrin, a C132 polyyne, a peptide dendrimer, two
// peptides): each must be named or declined within a frame's patience, 0.2 s.
void BM_SlowNamingStructures(benchmark::State& state) {
  std::ifstream in(std::string(QV_SLOW_INPUTS) + "/naming-slow.smi");
  std::string line;
  for (int i = 0; i <= state.range(0); ++i) std::getline(in, line);
  const MoleculeGraph g = parse_smiles(line.substr(0, line.find('\t')));
  std::string name;
  for (auto _ : state) name = naming::oc::structure_name(g);
  state.counters["atoms"] = g.live_atom_count;
  state.SetLabel(name.empty() ? "declined" : "named");
}
BENCHMARK(BM_SlowNamingStructures)->DenseRange(0, 5)->Unit(benchmark::kMillisecond);

}  // namespace
