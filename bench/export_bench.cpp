// Whole-sheet export: an A4 landscape sheet holding 50 structures, as PDF
// (scene building included), as a 300 dpi PNG through the scene rasteriser (the
// assistant bridge's way to pictures), and the step of the menu's PNG export that
// follows the offscreen capture: the page's 3508 x 2480 pixels encoded and
// written to a file. The menu's export as a whole (drawing the export frame, the
// read-back, the file) is timed by bench_startup's BM_ExportSheetPng300dpi,
// which needs a display.
#include <benchmark/benchmark.h>

#include "export/pdf_writer.h"
#include "export/raster_files.h"
#include "export/scene_raster.h"
#include "export/sheet_scene.h"
#include "support/structure_fixtures.h"

#include <cstdio>
#include <filesystem>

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

// save_raster_image_file as write_capture_png calls it, on the sheet's own pixels.
void BM_SaveSheetPng300dpi(benchmark::State& state) {
  const VectorScene scene = build_sheet_scene(fifty_structure_sheet(), SheetSceneOptions{}, {}, nullptr);
  RgbImage rgb;
  if (!rasterize_scene_rgb(scene, 3508, 2480, true, kFont, "", rgb)) {
    state.SkipWithError("no pixels");
    return;
  }
  RasterImage image;
  image.width = rgb.width;
  image.height = rgb.height;
  image.pixels = rgb.pixels;
  RasterOptions options;
  options.scale = 4;
  options.dpi = 300;
  const std::string path = (std::filesystem::temp_directory_path() / "qv-bench-sheet.png").string();
  for (auto _ : state)
    if (!save_raster_image_file(image, path, 0, options)) state.SkipWithError("not written");
  state.counters["bytes"] = double(std::filesystem::file_size(path));
  std::remove(path.c_str());
}
BENCHMARK(BM_SaveSheetPng300dpi)->Unit(benchmark::kMillisecond);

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
