// Whole-sheet export: an A4 landscape sheet holding 50 structures, as PDF
// (scene building included) and as a 300 dpi PNG through the scene rasteriser.
#include <benchmark/benchmark.h>

#include "export/pdf_writer.h"
#include "export/raster_files.h"
#include "export/scene_raster.h"
#include "export/sheet_scene.h"
#include "support/structure_fixtures.h"

namespace {

using namespace quorvane;

const Sheet& fifty_structure_sheet() {
  static const Sheet sheet = [] {
    Sheet s;
    MoleculeGraph (*makers[])() = {testing::caffeine_fixture, testing::steroid_fixture, testing::salt_fixture,
                                   testing::radical_fixture, testing::polymer_fixture};
    for (int i = 0; i < 50; ++i) {
      PlacedFragment f;
      f.graph = makers[i % 5]();
      f.x = 20 + 27.0f * float(i % 10);
      f.y = 25 + 38.0f * float(i / 10);
      f.scale = 4;
      f.z = i;
      s.objects.push_back(std::move(f));
    }
    return s;
  }();
  return sheet;
}

const char* const kFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

void BM_SheetPdf(benchmark::State& state) {
  const SheetSceneOptions options;
  for (auto _ : state) {
    const VectorScene scene = build_sheet_scene(fifty_structure_sheet(), options, {}, nullptr);
    benchmark::DoNotOptimize(write_scene_pdf(scene, PdfOptions{}));
  }
  state.SetLabel("per sheet");
}
BENCHMARK(BM_SheetPdf)->Unit(benchmark::kMillisecond);

void BM_SheetPng300dpi(benchmark::State& state) {
  const VectorScene scene = build_sheet_scene(fifty_structure_sheet(), SheetSceneOptions{}, {}, nullptr);
  const int supersampling = int(state.range(0));
  std::vector<uint8_t> png;
  for (auto _ : state) {
    if (!rasterize_scene_png(scene, 300.0f / 96.0f, kFont, png, supersampling, "")) state.SkipWithError("failed");
    benchmark::DoNotOptimize(png.data());
  }
  state.SetLabel("per sheet, supersampling " + std::to_string(supersampling));
}
BENCHMARK(BM_SheetPng300dpi)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

}  // namespace

namespace {
void BM_EncodePngA4At300dpi(benchmark::State& state) {
  quorvane::RgbImage img;
  img.width = 3508, img.height = 2480;
  img.pixels.assign(size_t(img.width) * size_t(img.height) * 3, 255);
  for (size_t i = 0; i < img.pixels.size(); i += 997) img.pixels[i] = 0;
  std::vector<uint8_t> png;
  for (auto _ : state) benchmark::DoNotOptimize(img.encode_png(png));
}
BENCHMARK(BM_EncodePngA4At300dpi)->Unit(benchmark::kMillisecond);
}  // namespace
