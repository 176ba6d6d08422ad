// Reading and writing 10,000 SD records. The records come from the SD file named by
// QV_MOLFILE_BENCH_SDF (bench/rdkit_molfile_bench.py writes one with RDKit and
// times RDKit's SDMolSupplier and MolToMolBlock on it in the same run), else from
// the NCI sample of Debian's rdkit-data, laid out here and repeated to 10,000.
// items_per_second is records per second.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "chem/smiles_reader.h"
#include "formats/molfile/sd_reader.h"
#include "formats/molfile/sd_writer.h"
#include "layout2d/coordgen_layout.h"

using namespace quorvane;

namespace {

constexpr size_t kRecords = 10000;

std::string made_sd_text() {
  std::ifstream in("/usr/share/RDKit/Data/NCI/first_5K.smi");
  if (!in) throw std::runtime_error("no NCI sample (install rdkit-data) and no QV_MOLFILE_BENCH_SDF");
  std::vector<MoleculeGraph> graphs;
  for (std::string line; std::getline(in, line) && graphs.size() < kRecords;) {
    try {
      MoleculeGraph g = parse_smiles(line.substr(0, line.find_first_of(" \t")));
      layout_2d(g, 1.0f);
      graphs.push_back(std::move(g));
    } catch (const std::exception&) {
    }
  }
  std::vector<SdRecord> records;
  for (size_t i = 0; records.size() < kRecords; ++i)
    records.push_back(SdRecord{&graphs[i % graphs.size()], std::to_string(i), true, {}, {}, 0});
  std::ostringstream out;
  write_sdf(records, out);
  return out.str();
}

const std::string& sd_text() {
  static const std::string text = [] {
    if (const char* path = std::getenv("QV_MOLFILE_BENCH_SDF")) {
      std::ifstream in(path, std::ios::binary);
      std::ostringstream s;
      s << in.rdbuf();
      if (s.str().empty()) throw std::runtime_error(std::string("cannot read ") + path);
      return s.str();
    }
    return made_sd_text();
  }();
  return text;
}

const std::vector<MolfileRecord>& records() {
  static const std::vector<MolfileRecord> r = read_sdf(sd_text(), nullptr);
  return r;
}

void BM_ReadSdf(benchmark::State& state) {
  const std::string& text = sd_text();
  size_t n = 0;
  for (auto _ : state) {
    std::vector<MolfileRecord> r = read_sdf(text, nullptr);
    n = r.size();
    benchmark::DoNotOptimize(r);
  }
  state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(n));
}
BENCHMARK(BM_ReadSdf)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_WriteSdf(benchmark::State& state) {
  std::vector<SdRecord> out;
  for (const MolfileRecord& r : records()) out.push_back(SdRecord{&r.graph, r.name, r.is_2d, {}, {}, 0});
  for (auto _ : state) {
    std::ostringstream s;
    write_sdf(out, s);
    benchmark::DoNotOptimize(s.str());
  }
  state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(out.size()));
}
BENCHMARK(BM_WriteSdf)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
