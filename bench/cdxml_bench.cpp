// Reading and writing a CDXML document of 200 drawn structures (about 30 atoms
// each, in pages of 20), and the CDX transcoding of the same text.
#include <benchmark/benchmark.h>

#include <sstream>

#include "core/document_records.h"
#include "formats/cdxml/cdx_transcode.h"
#include "formats/cdxml/cdxml_reader.h"
#include "formats/cdxml/cdxml_writer.h"

using namespace quorvane;

namespace {

MoleculeGraph structure(int seed) {
  MoleculeGraph g;
  const float ring[6][2] = {{0, 0}, {0.87f, 0.5f}, {0.87f, 1.5f}, {0, 2}, {-0.87f, 1.5f}, {-0.87f, 0.5f}};
  for (int r = 0; r < 3; ++r)
    for (const auto& p : ring) g.add_atom(6, 0, 0, 0, -1, 0, true, p[0] + 1.74f * float(r), p[1], 0);
  for (int r = 0; r < 3; ++r)
    for (int i = 0; i < 6; ++i) g.add_bond(6 * r + i, 6 * r + (i + 1) % 6, 1, BT_AROMATIC, BS_NONE, true);
  g.add_bond(1, 11, 1);
  g.add_bond(7, 17, 1);
  int prev = 2;
  for (int i = 0; i < 12; ++i) {
    const int a = g.add_atom(i % 5 == 4 ? 8 : 6, 0, 0, 0, -1, 0, false, 0.87f * float(i % 4),
                             3 + 0.5f * float(i) + 0.01f * float(seed % 7), 0);
    g.add_bond(prev, a, i % 3 == 2 ? 2 : 1);
    prev = a;
  }
  return g;
}

Document big_document() {
  Document doc;
  doc.sheets.clear();
  for (int s = 0; s < 10; ++s) {
    Sheet sheet;
    for (int i = 0; i < 20; ++i) {
      PlacedFragment pf;
      pf.graph = structure(20 * s + i);
      pf.x = 10 + 40 * float(i % 5);
      pf.y = 10 + 45 * float(i / 5);
      pf.scale = 4;
      sheet.objects.emplace_back(std::move(pf));
    }
    PlacedArrow a;
    a.x1 = 10;
    a.x2 = 40;
    a.cx = 25;
    sheet.objects.emplace_back(a);
    doc.sheets.push_back(std::move(sheet));
  }
  return doc;
}

void BM_WriteCdxml200(benchmark::State& state) {
  const Document doc = big_document();
  size_t bytes = 0;
  for (auto _ : state) {
    std::ostringstream out;
    write_cdxml_document(doc, out, "bench");
    bytes += out.str().size();
    benchmark::DoNotOptimize(bytes);
  }
  state.SetBytesProcessed(int64_t(bytes));
}
BENCHMARK(BM_WriteCdxml200)->Unit(benchmark::kMillisecond);

void BM_ReadCdxml200(benchmark::State& state) {
  std::ostringstream out;
  write_cdxml_document(big_document(), out, "bench");
  const std::string text = out.str();
  for (auto _ : state) {
    Document doc;
    CdxmlImportReport report;
    if (!parse_cdxml(text, doc, &report) || report.fragments != 200) state.SkipWithError("read failed");
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(text.size()));
}
BENCHMARK(BM_ReadCdxml200)->Unit(benchmark::kMillisecond);

void BM_CdxRoundTrip200(benchmark::State& state) {
  std::ostringstream out;
  write_cdxml_document(big_document(), out, "bench");
  const std::string text = out.str();
  for (auto _ : state) {
    std::string cdx, back;
    cdxml_to_cdx(text, cdx);
    cdx_to_cdxml(cdx, back);
    benchmark::DoNotOptimize(back);
  }
}
BENCHMARK(BM_CdxRoundTrip200)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
