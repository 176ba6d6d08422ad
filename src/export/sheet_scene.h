// build_sheet_scene: one sheet (a page of the document) as one VectorScene in
// scene units, every object painted in z order. Structures are drawn by
// build_vector_scene and placed on the page; arrows, graphics and tables go
// through the same painters the canvas uses; texts are laid out here.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "core/document_records.h"
#include "core/style.h"
#include "depict/chem_label.h"
#include "depict/vector_scene.h"
#include "document/cycle_layout.h"  // bake_cycles_into_arrows, which the scene applies to cycles

namespace quorvane {

struct SheetSceneOptions {
  float scale = 96.0f / 25.4f;  // scene units per millimetre; <= 0 counts as 1
  Style style;                  // only bond_width is read
  bool opaque_background = true;
  bool chemistry_text = true;
  // (file bytes, width out, height out, RGB pixels out) -> decoded.
  std::function<bool(const std::vector<uint8_t>&, int&, int&, std::vector<uint8_t>&)> decode_image;
  std::vector<std::string> font_families;  // label families by index (tfamily >= 5)
  std::function<std::string(const std::string&)> resolve_fields;
  std::function<TextMeasure(const std::string& family, bool bold, bool italic)> label_measurer;
  std::function<labelink::GlyphInkProvider(const std::string& family, bool bold, bool italic)> label_glyphs;
  TextBoundsHook text_bounds;  // the boxes of texts in catalytic cycles; estimated when empty
};

struct SceneObjectSpan {
  uint64_t object_index = 0;  // in the object list that was painted (after normalising)
  uint64_t first_item = 0;
  uint64_t end_item = 0;
};

struct SheetSceneReport {
  int32_t images_not_decoded = 0;
  std::vector<SceneObjectSpan> spans;
};

// An empty measure means approx_text_size. report may be null.
VectorScene build_sheet_scene(const Sheet& sheet, const SheetSceneOptions& options, TextMeasure measure,
                              SheetSceneReport* report);

}  // namespace quorvane
