// Reading and writing a CDXML document of 200 drawn structures (about 30 atoms
// each, in pages of 20), the CDX transcoding of the same text, and the read and
// write of the 5,000 structures of the NCI sample (laid out here) on one page.
// bench/cdxml_peer_bench.py times the same read and write against obabel.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <stdexcept>

#include "core/document_records.h"
#include "formats/cdxml/cdx_transcode.h"
#include "formats/cdxml/cdxml_reader.h"
#include "formats/cdxml/cdxml_writer.h"
#include "formats/cdxml/xml_reader.h"
#include "chem/smiles_reader.h"
#include "layout2d/coordgen_layout.h"

using namespace quorvane;

namespace {

// Three aromatic rings take atoms 0 to 17 and a tail of 12 takes 18 to 29, which makes 30 atoms.
// The bonds below name atoms by these numbers, so the order of adding matters. The seed only
// shifts the tail's y, by 0 to 0.06: seeds 0 and 7 give the same graph.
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
  // Emptied first so that the document holds just the ten sheets pushed below, whatever a new
  // Document starts with.
  doc.sheets.clear();
  for (int s = 0; s < 10; ++s) {
    Sheet sheet;
    for (int i = 0; i < 20; ++i) {
      PlacedFragment pf;
      pf.graph = structure(20 * s + i);
      // Five columns, four rows: i = 7 lands in column 2, row 1, at x = 90, y = 55.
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
    // The sum runs over all iterations, so it goes to SetBytesProcessed as it is, where
    // BM_ReadCdxml200 multiplies one text's size by the iterations.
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
    // The count catches a reader that reports success but drops or joins structures. It is tied to
    // the 10 sheets of 20 in big_document(), so change them together.
    if (!parse_cdxml(text, doc, &report) || report.fragments != 200) state.SkipWithError("read failed");
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(text.size()));
}
BENCHMARK(BM_ReadCdxml200)->Unit(benchmark::kMillisecond);

// One tag of many attributes in descending order: the reader sorts them by name.
void BM_XmlManyAttributes(benchmark::State& state) {
  std::string text = "<a";
  // For an argument of 3 the tag is <a n2='v' n1='v' n0='v'/>. The names are all different, so the
  // node must end up with as many attributes as were asked for.
  for (int64_t i = state.range(0) - 1; i >= 0; --i) text += " n" + std::to_string(i) + "='v'";
  text += "/>";
  for (auto _ : state) {
    xmlt::XmlReader reader(text);
    xmlt::XmlNode root;
    if (!reader.parse_element(root) || root.attrs.size() != size_t(state.range(0)))
      state.SkipWithError("read failed");
  }
}
BENCHMARK(BM_XmlManyAttributes)->Arg(30000)->Arg(120000)->Unit(benchmark::kMillisecond);

// One figure covers both directions, CDXML to CDX and back; only the making of the text is left
// out.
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

// The NCI sample as one page of CDXML, as this program writes it.
const std::string& nci_cdxml() {
  static const std::string text = [] {
    std::ifstream in("/usr/share/RDKit/Data/NCI/first_5K.smi");
    if (!in) throw std::runtime_error("no NCI sample (install rdkit-data)");
    Document doc;
    doc.sheets.assign(1, Sheet{});
    int i = 0;
    for (std::string line; std::getline(in, line);) {
      try {
        PlacedFragment pf;
        // The SMILES ends at the first space or tab; a line with neither is taken whole.
        pf.graph = parse_smiles(line.substr(0, line.find_first_of(" \t")));
        layout_2d(pf.graph, 1.0f);
        pf.x = 10 + 40 * float(i % 20);
        pf.y = 10 + 40 * float(i / 20);
        pf.scale = 4;
        doc.sheets[0].objects.emplace_back(std::move(pf));
        // Counted only after the structure is placed, so a line that fails to parse or lay out is
        // passed over and leaves no gap in the grid of 20 columns.
        ++i;
      } catch (const std::exception&) {
      }
    }
    std::ostringstream out;
    write_cdxml_document(doc, out, "nci");
    return out.str();
  }();
  return text;
}

void BM_ReadWriteNci(benchmark::State& state) {
  // Fetched before the loop, which keeps the first call's layout work out of the timing.
  const std::string& text = nci_cdxml();
  int32_t fragments = 0;
  for (auto _ : state) {
    Document doc;
    CdxmlImportReport report;
    if (!parse_cdxml(text, doc, &report)) state.SkipWithError("read failed");
    fragments = report.fragments;
    std::ostringstream out;
    write_cdxml_document(doc, out, "nci");
    benchmark::DoNotOptimize(out.str().size());
  }
  // The count comes from the last read, as each pass reads the same text. The iterations are
  // widened to 64 bits before the product is taken.
  state.SetItemsProcessed(int64_t(state.iterations()) * fragments);
}
BENCHMARK(BM_ReadWriteNci)->Unit(benchmark::kMillisecond);

// The same text read from a file (through the reader's window) and from memory.
void BM_ReadNci(benchmark::State& state) {
  const std::string& text = nci_cdxml();
  const bool from_file = state.range(0) != 0;
  // The random number in the name keeps benchmark processes running at the same time from sharing,
  // or removing, one another's file.
  const std::filesystem::path path = std::filesystem::temp_directory_path() /
                                     ("quorvane-cdxml-bench-" + std::to_string(std::random_device{}()) + ".cdxml");
  // The stream is a temporary, destroyed at the end of this statement, so the file is flushed and
  // closed before the first read opens it.
  if (from_file) std::ofstream(path, std::ios::binary) << text;
  for (auto _ : state) {
    Document doc;
    CdxmlImportReport report;
    const bool read = from_file ? read_cdxml_file(path.string(), doc, &report) : parse_cdxml(text, doc, &report);
    if (!read) state.SkipWithError("read failed");
    benchmark::DoNotOptimize(report.fragments);
  }
  std::error_code error;
  // The overload with an error code doesn't throw, and in the text case, where no file was
  // written, there is simply nothing to remove.
  std::filesystem::remove(path, error);
  state.SetLabel(from_file ? "file" : "text");
}
BENCHMARK(BM_ReadNci)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
