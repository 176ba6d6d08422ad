// DEFLATE speed on 10 MB of document-like text: our compressor and decoder, and
// Python's zlib on the same bytes in the same run for comparison (its times are
// measured inside Python, so interpreter start-up is not counted).
#include <benchmark/benchmark.h>
#include <stdio.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "formats/office/deflate.h"
#include "formats/office/inflate.h"

namespace {

using namespace quorvane;

// The text is the same on every run: the seed is fixed, the C++ standard fixes the output of
// mt19937, and the draws are reduced with % instead of a library distribution, whose results may
// differ between standard libraries.
const std::string& sample() {
  static const std::string data = [] {
    std::mt19937 rng(26);
    // The draw below indexes this table with % 10, so that number must change with the count of
    // entries.
    static const char* words[] = {"<w:r><w:t>", "benzene", " C1=CC=CC=C1", "</w:t></w:r>", " 0.35277", "\n",
                                  "<a:off x=\"", "1270", "\"/>", " molecule"};
    std::string s;
    s.reserve(10'000'000);
    while (s.size() < 10'000'000) {
      // About one draw in eight adds a single random letter, which breaks up the runs of repeated
      // words.
      if (rng() % 8 == 0)
        s.push_back(char('a' + rng() % 26));
      else
        s += words[rng() % 10];
    }
    // The last word can overshoot: the longest has 12 characters, so the loop may end at up to
    // 10,000,011 bytes. The cut makes the size exact.
    s.resize(10'000'000);
    return s;
  }();
  return data;
}

// Compressed once, on the first call, which BM_Inflate10MB makes before its timed loop, so the
// decoder is timed alone.
const std::string& packed() {
  static const std::string p = deflate_raw(reinterpret_cast<const uint8_t*>(sample().data()), sample().size());
  return p;
}

void BM_Deflate10MB(benchmark::State& state) {
  const std::string& s = sample();
  size_t out = 0;
  for (auto _ : state) {
    const std::string p = deflate_raw(reinterpret_cast<const uint8_t*>(s.data()), s.size());
    out = p.size();
    benchmark::DoNotOptimize(p.data());
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(s.size()));
  // Compressed size over original size, so smaller is better: 2,500,000 bytes out would give 0.25.
  state.counters["ratio"] = double(out) / double(s.size());
}
BENCHMARK(BM_Deflate10MB)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_Inflate10MB(benchmark::State& state) {
  const std::string& p = packed();
  std::string out;
  for (auto _ : state) {
    if (!inflate_raw(reinterpret_cast<const uint8_t*>(p.data()), p.size(), out, sample().size()))
      state.SkipWithError("inflate failed");
    benchmark::DoNotOptimize(out.data());
  }
  // Counts the unpacked bytes, not the packed ones, so the speed compares directly with the
  // compression benchmarks.
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(sample().size()));
}
BENCHMARK(BM_Inflate10MB)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_RoundTrip10MB(benchmark::State& state) {
  const std::string& s = sample();
  std::string out;
  for (auto _ : state) {
    const std::string p = deflate_raw(reinterpret_cast<const uint8_t*>(s.data()), s.size());
    // The comparison with the original runs inside the timed loop, so its cost is part of the
    // round trip.
    if (!inflate_raw(reinterpret_cast<const uint8_t*>(p.data()), p.size(), out, s.size()) || out != s)
      state.SkipWithError("round trip differs");
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(s.size()));
}
BENCHMARK(BM_RoundTrip10MB)->Unit(benchmark::kMillisecond)->Iterations(3);

// Python's zlib: compresses at the given level and strategy, or decompresses.
void python_zlib(benchmark::State& state, const char* mode) {
  std::string folder = (std::filesystem::temp_directory_path() / "qvbench-XXXXXX").string();
  // mkdtemp overwrites the six X's in place, so the string holds the real folder name afterwards.
  // On failure there is no folder to remove, and returning here is enough.
  if (!mkdtemp(folder.data())) {
    state.SkipWithError("no temporary folder");
    return;
  }
  const std::string path = folder + "/sample.bin";
  // The temporary stream is destroyed at the end of this statement, which flushes and closes the
  // file before Python opens it.
  std::ofstream(path, std::ios::binary) << sample();
  // Reading the file and preparing both the compressor and the packed copy happen before the clock
  // starts, whichever mode is asked for. Only the chosen call is timed, and the script prints its
  // seconds and its output length.
  const std::string script =
      "import sys, time, zlib\n"
      "data = open(sys.argv[1], 'rb').read()\n"
      "mode = sys.argv[2]\n"
      "fixed = zlib.compressobj(6, zlib.DEFLATED, -15, 8, zlib.Z_FIXED)\n"
      "packed = zlib.compress(data, 6)\n"
      "t = time.perf_counter()\n"
      "if mode == 'deflate6': out = zlib.compress(data, 6)\n"
      "elif mode == 'deflate_fixed': out = fixed.compress(data) + fixed.flush()\n"
      "else: out = zlib.decompress(packed)\n"
      "print(time.perf_counter() - t, len(out))\n";
  // The script travels in an environment variable because the shell does not parse the quotes and
  // line breaks of an expanded variable again. Pasted into the command, its own quotes would need
  // escaping.
  setenv("QV_BENCH_SCRIPT", script.c_str(), 1);
  const std::string command = "/usr/bin/python3 -c \"$QV_BENCH_SCRIPT\" '" + path + "' " + mode;
  double size = 0;
  for (auto _ : state) {
    FILE* pipe = popen(command.c_str(), "r");
    double seconds = 0;
    // Both numbers must be read; a script that fails before its print gives none and ends up here.
    // The loop is left with break, not return, so that the folder is still removed below.
    if (!pipe || fscanf(pipe, "%lf %lf", &seconds, &size) != 2) {
      if (pipe) pclose(pipe);
      state.SkipWithError("python3 zlib did not run");
      break;
    }
    pclose(pipe);
    state.SetIterationTime(seconds);
  }
  // When inflating, the printed length is that of the unpacked text, so a ratio would say nothing
  // about compression.
  if (std::string(mode) != "inflate") state.counters["ratio"] = size / double(sample().size());
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(sample().size()));
  std::filesystem::remove_all(folder);
}

void BM_PythonZlibDeflate6_10MB(benchmark::State& state) { python_zlib(state, "deflate6"); }
void BM_PythonZlibDeflateFixed_10MB(benchmark::State& state) { python_zlib(state, "deflate_fixed"); }
void BM_PythonZlibInflate10MB(benchmark::State& state) { python_zlib(state, "inflate"); }
// Manual time makes the seconds printed by Python the measured time. Otherwise each iteration
// would also count the shell, the interpreter's start and the preparation in the script.
BENCHMARK(BM_PythonZlibDeflate6_10MB)->Unit(benchmark::kMillisecond)->Iterations(3)->UseManualTime();
BENCHMARK(BM_PythonZlibDeflateFixed_10MB)->Unit(benchmark::kMillisecond)->Iterations(3)->UseManualTime();
BENCHMARK(BM_PythonZlibInflate10MB)->Unit(benchmark::kMillisecond)->Iterations(3)->UseManualTime();

}  // namespace
