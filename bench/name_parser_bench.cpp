// Names per second through the front half of the name parser, on the development
// list: tokenising alone, and tokenising with word interpretations and word rules.
#include <benchmark/benchmark.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "naming/n2s/parse/name_normalisation.h"
#include "naming/n2s/parse/tokeniser.h"
#include "naming/n2s/parse/word_trees.h"

namespace {

// The list is read on the first call and kept in a static, so the two benchmarks share one copy.
// Both call this before their timed loop, and names are normalised here, so neither file reading
// nor normalising counts in the results.
const std::vector<std::string>& dev_names() {
  static const std::vector<std::string> names = [] {
    std::vector<std::string> out;
    std::ifstream in(QV_NAMES_DEV);
    std::string line;
    // The first line is read and dropped before the loop, so it never becomes a name.
    std::getline(in, line);
    while (std::getline(in, line)) {
      std::istringstream fields(line);
      std::string cls, name;
      // Fields are split at tabs and the second one is the name. A line without a tab fails the
      // second read and is skipped; further columns are ignored.
      if (std::getline(fields, cls, '\t') && std::getline(fields, name, '\t'))
        out.push_back(quorvane::naming::normalise_name(name));
    }
    return out;
  }();
  return names;
}

void BM_TokeniseDevNames(benchmark::State& state) {
  const auto& names = dev_names();
  for (auto _ : state)
    for (const std::string& n : names) benchmark::DoNotOptimize(quorvane::naming::tokenise_name(n, true));
  state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(names.size()));
}
BENCHMARK(BM_TokeniseDevNames)->Unit(benchmark::kMillisecond);

void BM_WordTreesDevNames(benchmark::State& state) {
  const auto& names = dev_names();
  for (auto _ : state)
    for (const std::string& n : names) benchmark::DoNotOptimize(quorvane::naming::build_word_trees(n, false));
  state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(names.size()));
}
BENCHMARK(BM_WordTreesDevNames)->Unit(benchmark::kMillisecond);

}  // namespace
