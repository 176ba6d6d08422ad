// SMILES reading, canonical writing and the round trip, over the test corpus
// (about 3300 drug-like and natural-product texts), over the 5,000 structures
// of the NCI sample of Debian's rdkit-data (salts, metals, larger drug-like
// molecules) and, when QV_SMILES_BENCH_FILE names a file of texts (one a line),
// over those ("file"). items_per_second is structures per second.
// bench/rdkit_smiles_bench.py times the same steps with RDKit on the same texts
// (it writes each of its sets to such a file), runs this program and prints the
// ratios.
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <cmath>
#include <cstdlib>
#include <map>
#include <set>
#include <utility>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "chem/smiles_reader.h"
#include "chem/smiles_writer.h"

using namespace quorvane;

namespace {

constexpr const char* kNciSample = "/usr/share/RDKit/Data/NCI/first_5K.smi";

std::vector<std::string> read_texts(const char* path) {
  std::vector<std::string> out;
  std::ifstream in(path);
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    out.push_back(line.substr(0, line.find('\t')));
  }
  if (out.empty()) throw std::runtime_error(std::string("no SMILES texts in ") + path);
  return out;
}

const std::vector<std::string>& texts(int set) {
  if (set == 2) {
    static const std::vector<std::string> file = read_texts(std::getenv("QV_SMILES_BENCH_FILE"));
    return file;
  }
  static const std::vector<std::string> corpus = read_texts(QV_TEST_DATA_DIR "/smiles_corpus.smi");
  static const std::vector<std::string> nci = read_texts(kNciSample);
  return set == 0 ? corpus : nci;
}

// Every text that reads (the NCI sample reads whole; a failure would count once).
std::vector<MoleculeGraph> parse_all(const std::vector<std::string>& in) {
  std::vector<MoleculeGraph> out;
  out.reserve(in.size());
  for (const std::string& s : in) {
    try {
      out.push_back(parse_smiles(s));
    } catch (const std::exception&) {
    }
  }
  return out;
}

const std::vector<MoleculeGraph>& parsed(int set) {
  if (set == 2) {
    static const std::vector<MoleculeGraph> file = parse_all(texts(2));
    return file;
  }
  static const std::vector<MoleculeGraph> corpus = parse_all(texts(0));
  static const std::vector<MoleculeGraph> nci = parse_all(texts(1));
  return set == 0 ? corpus : nci;
}

void BM_Parse(benchmark::State& state, int set) {
  const auto& in = texts(set);
  for (auto _ : state)
    for (const std::string& s : in) benchmark::DoNotOptimize(parse_smiles(s));
  state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(in.size()));
}

void BM_CanonicalWrite(benchmark::State& state, int set) {
  const auto& graphs = parsed(set);
  for (auto _ : state)
    for (const MoleculeGraph& g : graphs) benchmark::DoNotOptimize(write_smiles(g));
  state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(graphs.size()));
}

void BM_RoundTrip(benchmark::State& state, int set) {
  const auto& in = texts(set);
  for (auto _ : state)
    for (const std::string& s : in)
      benchmark::DoNotOptimize(write_smiles(parse_smiles(write_smiles(parse_smiles(s)))));
  state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(in.size()));
}

// Read plus one canonical write, the step the structure-per-second goal is set on.
void BM_ReadWrite(benchmark::State& state, int set) {
  const auto& in = texts(set);
  for (auto _ : state)
    for (const std::string& s : in) benchmark::DoNotOptimize(write_smiles(parse_smiles(s)));
  state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(in.size()));
}

// Symmetric cages and flakes, read and written canonically one at a time: every
// atom of C60 (aromatic, with one drawn Kekule form, saturated) could go to every
// other, the flakes of fused benzene rings (coronene and the next five, up to 294
// atoms) have their sixfold symmetry and up to 127 rings, dodecahedrane and
// cubane are Platonic hydrocarbons, and a C22 cage of pentagons and one square
// has symmetries its refinement cannot see. bench/rdkit_smiles_bench.py times
// RDKit on the same set ("symmetric").
std::string graphene_flake(int radius) {
  // Hexagons within `radius` steps of the central one; their corners are the
  // atoms, found again by position.
  MoleculeGraph g;
  std::map<std::pair<long, long>, int32_t> atom_at;
  std::set<std::pair<int32_t, int32_t>> bonds;
  for (int q = -radius; q <= radius; ++q)
    for (int r = -radius; r <= radius; ++r) {
      if (std::abs(q + r) > radius) continue;
      const double cx = std::sqrt(3.0) * (q + r / 2.0), cy = 1.5 * r;
      int32_t corner[6];
      for (int k = 0; k < 6; ++k) {
        const double a = M_PI / 6 + k * M_PI / 3;
        const std::pair<long, long> key{std::lround((cx + std::cos(a)) * 1000),
                                        std::lround((cy + std::sin(a)) * 1000)};
        auto it = atom_at.find(key);
        if (it == atom_at.end()) it = atom_at.emplace(key, g.add_atom(6, 0, 0, 0, -1, 0, true)).first;
        corner[k] = it->second;
      }
      for (int k = 0; k < 6; ++k) bonds.insert(std::minmax(corner[k], corner[(k + 1) % 6]));
    }
  for (const auto& [a, b] : bonds) g.add_bond(a, b, 1, BT_AROMATIC, BS_NONE, true);
  return write_smiles(g);
}

const std::vector<std::pair<std::string, std::string>>& symmetric_shapes() {
  static const std::vector<std::pair<std::string, std::string>> shapes = [] {
    std::vector<std::pair<std::string, std::string>> v = {
        {"C60 aromatic",
         "c12c3c4c5c1c1c6c7c2c2c8c3c3c9c4c4c%10c5c5c1c1c6c6c%11c7c2c2c7c8c3c3c8c9c4c4c9c%1"
         "0c5c5c1c1c6c6c%11c2c2c7c3c3c8c4c4c9c5c1c1c6c2c3c41"},
        {"C60 Kekule",
         "C12=C3C4=C5C6=C1C1=C7C8=C2C2=C3C3=C9C%10=C2C2=C8C8=C7C7=C%11C1=C6C1=C6C%11=C%11C"
         "7=C7C8=C8C2=C%10C2=C%10C8=C7C7=C%11C8=C%11C%12=C%13C%14=C(C4=C3C3=C%14C%12=C(C2="
         "C93)C%10=C%117)C5=C1C%13=C68"},
        {"dodecahedrane", "C12C3C4C5C1C1C6C2C2C3C3C4C4C5C1C1C6C2C3C41"},
        {"cubane", "C12C3C4C1C5C2C3C45"},
        {"C22 cage",
         "C12C3C4C5C1C6C7C8C2C9C3C%10C4C%11C5C6C%12C7C8C9C%10C%11%12"},
    };
    std::string saturated = v[0].second;
    for (char& ch : saturated) ch = ch == 'c' ? 'C' : ch;
    v.insert(v.begin() + 2, {"C60H60", saturated});
    for (int r = 1; r <= 6; ++r) v.push_back({"flake R" + std::to_string(r), graphene_flake(r)});
    return v;
  }();
  return shapes;
}

void BM_SymmetricReadWrite(benchmark::State& state) {
  const auto& [name, text] = symmetric_shapes()[size_t(state.range(0))];
  for (auto _ : state) benchmark::DoNotOptimize(write_smiles(parse_smiles(text)));
  state.SetLabel(name + ", " + std::to_string(parse_smiles(text).live_atom_count) + " atoms");
}

// Large structures of many independent symmetries, about 1,000, 3,000 and 10,000
// atoms each: poly(p-phenylene) (every ring flips on its own), a peptide
// repeating eight residues (the phenyl rings flip, the methyl pairs swap), and a
// dendrimer of phenyl-capped branches (every branch point swaps its two sides,
// 760, 1,500 and 3,000 atoms). Reading and writing grow about as the size does.
std::string large_text(int kind, int size) {
  std::string s;
  if (kind == 0) {
    s = "c1ccc(cc1)";
    for (int i = 2; i < size; ++i) s += "-c1ccc(cc1)";
    return s + "-c1ccccc1";
  }
  if (kind == 1) {
    static const char* const residues[] = {
        "NC(C)C(=O)",         "NC(CO)C(=O)",    "NC(C(C)C)C(=O)",   "NC(CC(C)C)C(=O)",
        "NC(Cc1ccccc1)C(=O)", "NC(CCCCN)C(=O)", "NC(CC(=O)O)C(=O)", "NCC(=O)"};
    for (int i = 0; i < size; ++i) s += residues[i % 8];
    return s + "O";
  }
  std::string dendron = "c1ccccc1";
  for (int g = 0; g < size; ++g) dendron = "CC(" + dendron + ")" + dendron;
  return "N(" + dendron + ")(" + dendron + ")" + dendron;
}

void large_label(benchmark::State& state, const MoleculeGraph& g) {
  static const char* const kinds[] = {"poly(p-phenylene) ", "peptide ", "phenyl dendrimer "};
  state.SetLabel(std::string(kinds[state.range(0)]) + std::to_string(g.live_atom_count) + " atoms");
}

void BM_LargeRead(benchmark::State& state) {
  const std::string text = large_text(int(state.range(0)), int(state.range(1)));
  for (auto _ : state) benchmark::DoNotOptimize(parse_smiles(text));
  large_label(state, parse_smiles(text));
}

// The write of a graph as read (stamped by the reader) and of the same graph
// built without the stamp, which the writer ranks afresh.
void BM_LargeWrite(benchmark::State& state) {
  MoleculeGraph g = parse_smiles(large_text(int(state.range(0)), int(state.range(1))));
  if (state.range(2)) g.canonical_stamp = 0;
  for (auto _ : state) benchmark::DoNotOptimize(write_smiles(g));
  large_label(state, g);
}

void large_sizes(benchmark::internal::Benchmark* b, bool stamp_choice) {
  const int sizes[3][3] = {{170, 500, 1670}, {125, 400, 1250}, {5, 6, 7}};
  for (int kind = 0; kind < 3; ++kind)
    for (int size : sizes[kind]) {
      if (!stamp_choice) b->Args({kind, size});
      for (int unstamped = 0; stamp_choice && unstamped < 2; ++unstamped)
        b->Args({kind, size, unstamped});
    }
}

// Heap bytes a read structure keeps, averaged over the NCI sample (glibc's count
// of bytes in use before and after reading them all).
void BM_NciMemoryPerStructure(benchmark::State& state) {
  const auto& in = texts(1);
  double per_structure = 0;
  for (auto _ : state) {
    const size_t before = mallinfo2().uordblks;
    std::vector<MoleculeGraph> graphs = parse_all(in);
    const size_t after = mallinfo2().uordblks;
    per_structure = double(after - before) / double(graphs.size());
    benchmark::DoNotOptimize(graphs);
  }
  state.counters["bytes_per_structure"] = per_structure;
}

}  // namespace

BENCHMARK_CAPTURE(BM_Parse, corpus, 0)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_CanonicalWrite, corpus, 0)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ReadWrite, corpus, 0)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_RoundTrip, corpus, 0)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Parse, nci, 1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_CanonicalWrite, nci, 1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_RoundTrip, nci, 1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ReadWrite, nci, 1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_NciMemoryPerStructure)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SymmetricReadWrite)->DenseRange(0, 11)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LargeRead)
    ->Apply([](benchmark::internal::Benchmark* b) { large_sizes(b, false); })
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LargeWrite)
    ->Apply([](benchmark::internal::Benchmark* b) { large_sizes(b, true); })
    ->Unit(benchmark::kMillisecond);

// The texts of QV_SMILES_BENCH_FILE, registered only when it is set.
[[maybe_unused]] const bool kFileSet = [] {
  if (!std::getenv("QV_SMILES_BENCH_FILE")) return false;
  benchmark::RegisterBenchmark("BM_Parse/file", BM_Parse, 2)->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("BM_CanonicalWrite/file", BM_CanonicalWrite, 2)
      ->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("BM_ReadWrite/file", BM_ReadWrite, 2)->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("BM_RoundTrip/file", BM_RoundTrip, 2)->Unit(benchmark::kMillisecond);
  return true;
}();
