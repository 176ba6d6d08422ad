/*
 * Paints a sheet's objects into one flat list of scene items, lowest z first, so the order of
 * appending is the stacking order. Cycles and fragment looks are first turned into ordinary
 * objects on a copy of the sheet, which build_sheet_scene then paints by calling itself. Page
 * millimetres are multiplied by s, and structures and figures, which come as scenes of their own,
 * are scaled and shifted into place. Text is measured through TextFaces, whose cache lasts for one
 * scene. When a report is given, the item count before and after each object becomes its span.
 */
#include "export/sheet_scene.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <numeric>
#include <tuple>

#include "depict/arrows.h"
#include "depict/graphics.h"
#include "depict/label_tokens.h"
#include "depict/painter.h"
#include "depict/structure_scene.h"
#include "document/figures.h"
#include "document/fragment_merge.h"
#include "export/model3d_scene.h"
#include "reaction/stoich_painter.h"

namespace quorvane {

namespace {

constexpr float kMmPerPoint = 0.35277778f;
// Field values may themselves hold "[[": a few passes settle nested fields,
// and the bound keeps a field whose value names itself from looping.
constexpr int kFieldPasses = 4;

std::string hex_lower(uint32_t rgb) {
  char buf[8];
  std::snprintf(buf, sizeof buf, "#%06x", unsigned(rgb & 0xFFFFFF));
  return buf;
}

std::string hex_upper(uint32_t rgb) {
  char buf[8];
  std::snprintf(buf, sizeof buf, "#%06X", unsigned(rgb & 0xFFFFFF));
  return buf;
}

// The result may point into `keep`, so `keep` must outlive it. Indices from 5 up read `families`
// at that same index, not at index - 5; an index past the end or an empty name falls through to
// "Aptos".
const char* text_family_name(int32_t tfamily, const std::vector<std::string>& families, std::string& keep) {
  if (tfamily >= 5 && size_t(tfamily) < families.size() && !families[size_t(tfamily)].empty()) {
    keep = families[size_t(tfamily)];
    return keep.c_str();
  }
  switch (tfamily) {
    case 1: return "Aptos Serif";
    case 2: return "Aptos Mono";
    case 3: return "Arial";
    case 4: return "Verdana";
    default: return "Aptos";
  }
}

// The measurer of each face a text names, asked of the options once per scene:
// a run is placed with the advances of the face it is drawn in, so that every
// writer that names (or embeds) that face sets it where the page has it.
class TextFaces {
 public:
  // Holds references only: the options and the fallback must outlive this object.
  TextFaces(const SheetSceneOptions& options, const TextMeasure& fallback) : options_(options), fallback_(fallback) {}
  // The returned reference stays good while more faces are added, since std::map does not move its
  // entries. An empty measurer from the options is cached too, and the fallback answers for it.
  const TextMeasure& measure(const std::string& family, bool bold, bool italic) {
    if (!options_.label_measurer) return fallback_;
    const auto key = std::make_tuple(family, bold, italic);
    auto it = faces_.find(key);
    if (it == faces_.end()) it = faces_.emplace(key, options_.label_measurer(family, bold, italic)).first;
    return it->second ? it->second : fallback_;
  }

 private:
  const SheetSceneOptions& options_;
  const TextMeasure& fallback_;
  std::map<std::tuple<std::string, bool, bool>, TextMeasure> faces_;
};

// Draws one text object by rewriting it step by step: fields, then wrapping, then script and
// shadow flags, and last the lines themselves. The first two steps call this function again with a
// changed copy and return; the shadow is an extra call before the text's own lines. x is the left
// edge, centre or right edge of the lines, depending on talign.
void emit_text(VectorScene& scene, const PlacedText& text, float x, float y, float size,
               const SheetSceneOptions& options, TextFaces& faces, const std::string& color,
               int field_passes = kFieldPasses) {
  // Written as !(size > 0) so that a NaN size is turned away as well.
  if (text.text.empty() || !(size > 0)) return;
  if (options.resolve_fields && field_passes > 0 && text.text.size() >= 2 &&
      text.text.find("[[") != std::string::npos) {
    std::string resolved = options.resolve_fields(text.text);
    // Text that comes back unchanged goes on to layout; changed text starts over with one pass
    // fewer, so the recursion ends even when each pass changes it.
    if (resolved != text.text) {
      PlacedText copy = text;
      copy.text = std::move(resolved);
      emit_text(scene, copy, x, y, size, options, faces, color, field_passes - 1);
      return;
    }
  }
  std::string family_keep;
  const std::string family = text_family_name(text.tfamily, options.font_families, family_keep);
  const bool chem = options.chemistry_text && text.tchem;
  if (text.twrap > 0 && text.font_size > 0) {
    // u is scene units per millimetre, recovered from the size: 10 pt at scale 4 gives size 14.11,
    // and 14.11 / 3.528 = 4. Where the caller raised a tiny size to 1, u grows with it, so the
    // wrap width keeps its proportion to the letters.
    const float u = size / (text.font_size * kMmPerPoint);
    PlacedText copy = text;
    const TextMeasure& measure = faces.measure(family, false, false);
    copy.text = format_text_object_markup(text.text, chem, u * text.twrap, size,
                                          [&](const std::string& t, float s) { return measure(t, s).x; });
    // Clearing twrap keeps the copy from being wrapped again, and the 0 passes keep its fields
    // from being resolved again.
    copy.twrap = 0;
    emit_text(scene, copy, x, y, size, options, faces, color, 0);
    return;
  }
  uint8_t flags = text.tflags;
  // 0x40 wins if both script bits are set. The bits are cleared so that the shadow copy below,
  // which gets the shifted y and reduced size, is not shifted and reduced a second time.
  if (flags & 0x60) {
    const int32_t d = (flags & 0x40) ? 1 : -1;
    y += script_baseline_offset(size, d);
    size = script_font_size(size, d);
    flags = uint8_t(flags & ~0x60);
  }
  if (flags & 0x10) {
    // Appended before the text so that it lies underneath. Its copy has 0x10 cleared, which ends
    // the recursion. The offset is 7% of the size but at least 1: size 20 gives 1.4, size 10 gives
    // 1.
    PlacedText shadow = text;
    shadow.tflags = uint8_t(flags & ~0x10);
    const float t = std::max(0.07f * size, 1.0f);
    emit_text(scene, shadow, x + t, y + t, size, options, faces, "#919191", 0);
  }
  const std::vector<std::vector<ChemRun>> lines = split_runs_into_lines(styled_text_runs(text.text, chem));
  const float pitch = (text.tlsp > 0 ? text.tlsp : 1.15f) * size;
  for (size_t i = 0; i < lines.size(); ++i) {
    const float yi = y + float(i) * pitch;
    SceneItem item;
    item.kind = kSceneText;
    item.points = {{x, yi}};
    item.fill = color;
    item.font_family = family;
    item.bold = flags & 0x1;
    item.italic = flags & 0x2;
    float pen = x;
    for (const ChemRun& run : lines[i]) {
      if (run.text.empty()) continue;
      SceneTextRun r;
      r.text = run.text;
      r.size = script_font_size(size, run.script) * run.size;
      // dx counts from the line's start, not from the previous run, so moving the item's single
      // point later moves the whole line.
      r.dx = pen - x;
      r.dy = script_baseline_offset(size, run.script);
      r.weight = run.bold;
      r.slant = run.italic;
      r.family = run.family;
      // Bit 0x1000000 marks a colour as set, which tells a black run (0x1000000) from one without
      // a colour of its own (0).
      if (run.colour & 0x1000000) r.color = hex_upper(uint32_t(run.colour));
      // A negative value takes the object's own flag, 1 turns the style on, and 0 turns it off
      // even in a bold or italic object. The pen must advance by the face that results.
      const bool bold = run.bold < 0 ? item.bold : run.bold == 1;
      const bool italic = run.italic < 0 ? item.italic : run.italic == 1;
      pen += faces.measure(run.family.empty() ? family : run.family, bold, italic)(run.text, r.size).x;
      item.runs.push_back(std::move(r));
    }
    // A blank line adds no item but still takes up its pitch, since yi comes from the line index.
    if (item.runs.empty()) continue;
    const float w = pen - x;
    const float shift = text.talign == 1 ? w / 2 : text.talign == 2 ? w : 0;
    item.points[0].x -= shift;
    scene.items.push_back(std::move(item));
    const float lw = std::max(0.045f * size, 1.0f);
    if (flags & 0x4) scene.add_line(x - shift, yi + 0.92f * size, x - shift + w, yi + 0.92f * size, color, lw);
    if (flags & 0x8) scene.add_line(x - shift, yi + 0.52f * size, x - shift + w, yi + 0.52f * size, color, lw);
  }
}

// Draws a structure as a scene of its own and places it on the page, or hands it to draw_3d_model
// when a depiction is set. Both ways put graph point (x, y) at ((x * scale + f.x) * s, (y * scale
// + f.y) * s).
void paint_fragment(VectorScene& scene, const PlacedFragment& f, float s, const SheetSceneOptions& options,
                    const TextMeasure& measure) {
  if (f.graph.live_atom_count <= 0) return;
  if (f.style.depiction != 0) {
    const float fs = f.scale, fx = f.x, fy = f.y;
    draw_3d_model(scene, f.graph, f.style.depiction,
                  [=](float x, float y) { return VecPt{(x * fs + fx) * s, (y * fs + fy) * s}; }, s * fs, true);
    return;
  }
  MoleculeGraph graph = f.graph;
  Style style = f.style;
  style.background = "none";
  style.padding = 0;
  TextMeasure label_measure = measure;
  if (options.label_measurer)
    label_measure = options.label_measurer(style.font_family, style.label_bold, style.label_italic);
  labelink::GlyphInkProvider glyphs;
  if (options.label_glyphs) glyphs = options.label_glyphs(style.font_family, style.label_bold, style.label_italic);
  SceneMap map{1, 0, 0};
  const VectorScene own = build_vector_scene(graph, style, 0, 0, label_measure, &map, glyphs);
  // Undoes the structure scene's own scale and offset. With s = 4, f.scale = 2, f.x = 10,
  // map.scale = 8 and map.dx = 5, k is 1 and the shift 35: graph x = 3 lies at 29 in its own scene
  // and at 64 on the page, which is 4 * (3 * 2 + 10).
  const float k = map.scale > 0 ? s * f.scale / map.scale : 1.0f;
  scene.append_items(own.items, k, s * f.x - map.dx * k, s * f.y - map.dy * k);
}

// An image that cannot be decoded is still added, with its file bytes and stored pixel size but no
// pixels, and is counted in the report. Having no decoder counts as not decoded.
void paint_image(VectorScene& scene, const PlacedImage& im, float s, const SheetSceneOptions& options,
                 SheetSceneReport* report) {
  if (im.data.empty()) return;
  SceneItem item;
  item.kind = kSceneImage;
  item.points = {{s * im.x, s * im.y}, {s * (im.x + im.w), s * (im.y + im.h)}};
  item.image_bytes = im.data;
  item.image_width = im.pxw;
  item.image_height = im.pxh;
  int w = 0, h = 0;
  std::vector<uint8_t> rgb;
  if (options.decode_image && options.decode_image(im.data, w, h, rgb) && w > 0 && h > 0) {
    item.image_pixels = std::move(rgb);
    item.image_width = w;
    item.image_height = h;
  } else if (report) {
    ++report->images_not_decoded;
  }
  scene.items.push_back(std::move(item));
}

void paint_figure(VectorScene& scene, const PlacedFigure& fig, float s) {
  float k = 0, ox = 0, oy = 0;
  // k, ox and oy are filled in by this call, and the drawing is dereferenced only after it
  // succeeds.
  if (!figure_drawing_frame(fig, k, ox, oy)) return;
  const VectorScene& f = *fig.drawing;
  if (!f.background.empty() && f.background != "none" && f.background != "transparent")
    scene.add_rounded_rect(s * ox, s * oy, s * (ox + k * f.width), s * (oy + k * f.height), f.background, 0);
  scene.append_items(f.items, s * k, s * ox, s * oy);
}

}  // namespace

VectorScene build_sheet_scene(const Sheet& sheet, const SheetSceneOptions& options, TextMeasure measure,
                              SheetSceneReport* report) {
  // The recursion relies on bake_cycles_into_arrows leaving the copy without cycles. The report is
  // passed along, so only the call that paints fills it.
  if (!sheet.cycles.empty()) {
    Sheet copy = sheet;
    bake_cycles_into_arrows(copy, options.text_bounds);
    return build_sheet_scene(copy, options, measure, report);
  }
  for (const SheetObject& o : sheet.objects) {
    const PlacedFragment* f = o.as_fragment();
    if (f && !f->looks.empty()) {
      Sheet copy = sheet;
      split_fragment_looks(copy);
      // The copy must come back free of looks, or this would never end.
      for (SheetObject& c : copy.objects)
        if (PlacedFragment* cf = c.as_fragment()) cf->looks.clear();
      return build_sheet_scene(copy, options, measure, report);
    }
  }
  // Must come before `faces` is made, which keeps a reference to this parameter as its fallback.
  if (!measure) measure = approx_text_size;
  const float s = options.scale > 0 ? options.scale : 1.0f;

  VectorScene scene;
  scene.width = s * sheet.page_width;
  scene.height = s * sheet.page_height;
  scene.background = options.opaque_background ? "white" : "none";
  if (options.opaque_background) scene.add_rounded_rect(0, 0, scene.width, scene.height, "white", 0);

  const ViewTransform transform{s, 0, 0};
  ScenePainter painter(scene);
  TextFaces faces(options, measure);

  std::vector<size_t> order(sheet.objects.size());
  std::iota(order.begin(), order.end(), size_t(0));
  auto z_of = [&](size_t i) {
    return std::visit([](const auto& o) { return o.z; }, sheet.objects[i].value);
  };
  // Stable, so objects of equal z keep their list order: z values 2, 1, 1 are painted as objects
  // 1, 2, 0.
  std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) { return z_of(a) < z_of(b); });

  for (size_t index : order) {
    const uint64_t before = scene.items.size();
    const SheetObject& object = sheet.objects[index];
    if (const auto* f = object.get_if<PlacedFragment>()) {
      paint_fragment(scene, *f, s, options, measure);
    } else if (const auto* a = object.get_if<PlacedArrow>()) {
      const std::vector<VecPt> path = arrow_path_points(*a, transform);
      // At the default scale a stroke of 1 comes to 0.8 scene units; a stroke of 0 is taken as
      // 0.05, and the result is then raised to 0.5.
      const float w = std::max(std::max(a->stroke, 0.05f) * 0.21166667f * s, 0.5f);
      // Colour 0 stands for the default dark grey, and any other value is made opaque.
      const uint32_t colour = a->color == 0 ? 0xFF1A1A1Au : (0xFF000000u | (a->color & 0xFFFFFFu));
      draw_arrow_object(painter, path, a->type, w, colour);
      draw_arrow_tails(painter, *a, transform, w, colour);
    } else if (const auto* t = object.get_if<PlacedText>()) {
      const float size = std::max(t->font_size * kMmPerPoint * s, 1.0f);
      emit_text(scene, *t, s * t->x, s * t->y, size, options, faces, hex_lower(t->color));
    } else if (const auto* g = object.get_if<PlacedGraphic>()) {
      draw_graphic_object(painter, *g, transform);
    } else if (const auto* im = object.get_if<PlacedImage>()) {
      paint_image(scene, *im, s, options, report);
    } else if (const auto* table = object.get_if<PlacedStoichTable>()) {
      ScenePainter table_painter(scene, measure);
      stoichtab::paint_table(*table, stoichtab::stored_table_style(*table), table_painter, {{s, 0, 0}, 0.5f});
    } else if (const auto* fig = object.get_if<PlacedFigure>()) {
      paint_figure(scene, *fig, s);
    }
    // Spans are listed in paint order, not by object index. An object that added nothing gets an
    // empty span, with first_item equal to end_item.
    if (report) report->spans.push_back({uint64_t(index), before, uint64_t(scene.items.size())});
  }
  return scene;
}

}  // namespace quorvane
