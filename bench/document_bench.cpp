// Writing and reading a large native document: 100 sheets of 100 structures
// (about 20 atoms each, with a text and an arrow per sheet). Reported as bytes of
// document text per second.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <sstream>

#include "core/document_records.h"
#include "document/qvd_reader.h"
#include "document/qvd_writer.h"

using namespace quorvane;

namespace {

// A sodium naphthalene salt: naphthalene with a side chain ending in a charged
// oxygen, and the sodium ion as a second component on purpose (salts are drawn
// so). Coordinates vary with the seed.
MoleculeGraph structure(int seed) {
  MoleculeGraph g;
  // Rings 0-5 and 4,6,7,8,9,5 fused at bond 4-5.
  const float at[10][2] = {{0, 0}, {0.87f, -0.5f}, {1.73f, 0}, {1.73f, 1},     {0.87f, 1.5f},
                           {0, 1}, {0.87f, 2.5f},  {0, 3},     {-0.87f, 2.5f}, {-0.87f, 1.5f}};
  for (const auto& p : at) g.add_atom(6, 0, 0, 0, -1, 0, true, p[0], p[1], 0);
  for (int i = 0; i < 6; ++i) g.add_bond(i, (i + 1) % 6, 1, BT_AROMATIC, BS_NONE, true);
  for (const auto& [a, b] : {std::pair{4, 6}, {6, 7}, {7, 8}, {8, 9}, {9, 5}})
    g.add_bond(a, b, 1, BT_AROMATIC, BS_NONE, true);
  int prev = 2;
  for (int i = 0; i < 7; ++i) {
    const int a =
        g.add_atom(i == 6 ? 8 : 6, 0, i == 6 ? -1 : 0, 0, -1, 0, false, 2.6f + 0.87f * float(i),
                   float(seed % 7) * 0.1f - 0.5f * float(i % 2), 0);
    g.add_bond(prev, a, (i == 3) ? 2 : 1);
    prev = a;
  }
  g.add_atom(11, 0, 1, 0, -1, 0, false, 9.5f, 0.5f, 0);
  return g;
}

Document big_document() {
  Document doc;
  doc.sheets.resize(100);
  int n = 0;
  for (Sheet& s : doc.sheets) {
    for (int k = 0; k < 100; ++k) {
      PlacedFragment f;
      f.graph = structure(n++);
      f.x = float(10 + (k % 10) * 28);
      f.y = float(10 + (k / 10) * 20);
      f.scale = 5.08f;
      f.identifiers.edit().name = "compound " + std::to_string(n);
      s.objects.emplace_back(std::move(f));
    }
    PlacedText t;
    t.text = "Scheme\nwith two lines";
    s.objects.emplace_back(t);
    PlacedArrow a;
    a.x2 = 30;
    s.objects.emplace_back(a);
  }
  return doc;
}

const Document& new_document() {
  static const Document doc = big_document();
  return doc;
}

const std::string& document_text() {
  static const std::string text = [] {
    std::ostringstream out;
    write_document(out, new_document());
    return out.str();
  }();
  return text;
}

// The document as a user's document is when written: opened from a file or made
// in the editor, so its structures are in canonical order already.
const Document& document() {
  static const Document doc = [] {
    Document d;
    read_document_text(document_text(), d);
    return d;
  }();
  return doc;
}

void write_benchmark(benchmark::State& state, const Document& doc) {
  size_t bytes = 0;
  for (auto _ : state) {
    std::ostringstream out;
    write_document(out, doc);
    bytes = out.str().size();
    benchmark::DoNotOptimize(bytes);
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(bytes));
  state.counters["structures"] = 10000;
}

void BM_WriteDocument(benchmark::State& state) { write_benchmark(state, document()); }

// Structures built in code, not yet in canonical order: every one is ranked.
void BM_WriteNewStructures(benchmark::State& state) { write_benchmark(state, new_document()); }

void BM_ReadDocument(benchmark::State& state) {
  const std::string& text = document_text();
  for (auto _ : state) {
    Document doc;
    read_document_text(text, doc);
    benchmark::DoNotOptimize(doc.sheets.data());
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(text.size()));
  state.counters["MB"] = double(text.size()) / 1e6;
}

// The same with the canonical renumbering held off, to show what parsing costs
// apart from the chemistry that reading runs on every structure.
void BM_ReadDocumentWithoutRenumbering(benchmark::State& state) {
  ::setenv("QUORVANE_NO_CANON_RENUMBER", "1", 1);
  BM_ReadDocument(state);
  ::unsetenv("QUORVANE_NO_CANON_RENUMBER");
}

}  // namespace

BENCHMARK(BM_WriteDocument)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WriteNewStructures)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadDocument)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadDocumentWithoutRenumbering)->Unit(benchmark::kMillisecond);
