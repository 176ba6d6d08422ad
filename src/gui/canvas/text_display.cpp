#include "gui/canvas/text_display.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <thread>

#include "app/font_atlas.h"
#include "app/font_registry.h"
#include "app/page_scenes.h"
#include "depict/chem_label.h"
#include "depict/label_tokens.h"
#include "export/font_files.h"
#include "export/label_font.h"
#include "gui/canvas/long_text.h"
#include "gui/canvas/readonly_structure.h"
#include "gui/canvas/rich_label.h"
#include "gui/canvas/sheet_view.h"
#include "workspace/state/app_state.h"
#include "workspace/sheets/number_fields.h"
#include "workspace/sheets/placement.h"

namespace quorvane {

namespace {

constexpr float kMmPerPt = 0.35277778f;
constexpr int kFieldPasses = 4;  // as the sheet scene does

// The file of a family's regular face on screen, which its em ratio is read
// from. The Sans family keeps none in the registry (its faces come from the label
// ladders' own list, which is the built-in file table's), so it takes the table's file.
std::string family_font_path(int family) {
  const std::vector<FontFamily>& reg = font_registry();
  if (family < 0 || size_t(family) >= reg.size()) family = 0;
  if (reg.empty()) return {};
  const std::string& file = reg[size_t(family)].regular_file;
  if (file.empty()) return family == 0 ? builtin_font_file(0, false, false) : std::string();
  if (file.front() == '/') return file;
  return find_font_path(file);
}

// The wrap measurer of a family, made once per process from the file its
// exported pictures measure with, so that a text breaks the same way on screen
// and on the page; empty when that font cannot be read (widths are then estimated).
const TextMeasure& wrap_measurer(int family) {
  static std::map<int, TextMeasure> measurers;
  const auto it = measurers.find(family);
  if (it != measurers.end()) return it->second;
  TextMeasure measure;
  labelink::GlyphInkProvider ink;
  const std::string path = label_font_file(family);
  if (path.empty() || !ttf_label_metrics(path, measure, ink)) measure = nullptr;
  return measurers.emplace(family, std::move(measure)).first->second;
}

float run_px(float size, const ChemRun& r) { return script_font_size(size, r.script) * r.size; }

ImU32 run_colour(const ChemRun& r, ImU32 colour) {
  if (!(r.colour & 0x1000000)) return colour;
  const uint32_t v = uint32_t(r.colour);
  return (colour & IM_COL32_A_MASK) | IM_COL32((v >> 16) & 0xFF, (v >> 8) & 0xFF, v & 0xFF, 0);
}

float line_width(const std::vector<ChemRun>& line, const FaceLadder* ladder, float size, int flags, int family) {
  float w = 0;
  for (const ChemRun& r : line) {
    const float px = run_px(size, r);
    w += face_text_size(styled_run_face(ladder, r, flags, family, px), px, r.text.c_str()).x;
  }
  return w;
}

}  // namespace

float family_em_ratio(int family) {
  static std::map<int, float> ratios;
  const auto it = ratios.find(family);
  if (it != ratios.end()) return it->second;
  const std::string path = family_font_path(family);
  float r = path.empty() ? 0.0f : ttf_em_ratio(path);
  if (!(r > 0.3f && r < 1.5f)) r = family <= 2 ? 0.8192f : family == 3 ? 0.8951f : family == 4 ? 0.8228f : 0.85f;
  ratios.emplace(family, r);
  return r;
}

std::string text_display_markup(const PlacedText& text, bool master_chem, const CompoundNumbering* fields) {
  // Fields are replaced until the text stops changing; a number template that
  // writes a field of its own would grow the text forever, so the passes are
  // bounded.
  std::string shown = text.text;
  for (int pass = 0; pass < kFieldPasses; ++pass) {
    // Looked for first: a text without fields is not copied again.
    if (!fields || shown.find("[[") == std::string::npos) break;
    std::string next = substitute_number_fields(*fields, shown);
    if (next == shown) break;
    shown = std::move(next);
  }
  if (text.twrap <= 0 || shown.empty()) return shown;
  const TextMeasure& m = wrap_measurer(text.tfamily);
  const TextWidthMeasurer width = [&m](const std::string& s, float size) {
    if (m) return m(s, size).x;
    return 0.55f * size * float(s.size());
  };
  return format_text_object_markup(shown, master_chem && text.tchem, text.twrap, text.font_size * kMmPerPt, width);
}

void draw_text_block(ImDrawList* list, const FaceLadder* ladder, float size, ImVec2 anchor, ImU32 colour,
                     const std::string& markup, int flags, bool chem, int family, int align, float line_factor) {
  if (!list) return;
  if (markup.find('\n') == std::string::npos) {
    const float w = measure_rich_text(ladder, size, markup.c_str(), chem, flags, family).x;
    const float dx = align == 1 ? w / 2 : align == 2 ? w : 0.0f;
    draw_rich_text(list, ladder, size, ImVec2(anchor.x - dx, anchor.y), colour, markup.c_str(), flags, chem, family);
    return;
  }
  if (flags & (32 | 64)) {
    const int script = (flags & 64) ? 1 : -1;
    anchor.y += script_baseline_offset(size, script);
    size = script_font_size(size, script);
    flags &= ~(32 | 64);
  }
  const float thickness = std::max(0.045f * size, 1.0f);
  const TextRuns runs(markup, chem);
  const float pitch = size * line_factor;
  size_t first = 0, last = runs.line_count();
  // Only the lines whose glyphs can reach the clip rectangle are measured and
  // drawn: a line's ink stays within its largest run size (with room for scripts
  // and the shadow) below its top, and a little above it.
  if (pitch > 0 && std::isfinite(pitch)) {
    const float largest = std::max(runs.largest_size(), 1.0f);
    const float below = 2.5f * size * largest, above = size;
    const float top = list->GetClipRectMin().y - below, bottom = list->GetClipRectMax().y + above;
    const double from = std::floor((double(top) - anchor.y) / pitch), to = std::ceil((double(bottom) - anchor.y) / pitch);
    if (std::isfinite(from) && std::isfinite(to)) {  // else every line, as a block without a clip
      first = size_t(std::clamp(from, 0.0, double(last)));
      last = size_t(std::clamp(to + 1, double(first), double(last)));
    }
  }
  for (size_t i = first; i < last; ++i) {
    const std::vector<ChemRun>& line = runs.line(i);
    const float y = anchor.y + float(i) * pitch;
    const float w = align != 0 ? line_width(line, ladder, size, flags, family) : 0.0f;
    const float x0 = anchor.x - (align == 1 ? w / 2 : align == 2 ? w : 0.0f);
    if (flags & 16) {
      const float d = std::max(0.07f * size, 1.0f);
      float x = x0;
      for (const ChemRun& r : line) {
        const float px = run_px(size, r);
        ImFont* f = styled_run_face(ladder, r, flags, family, px);
        add_clipped_text(list, f, px, ImVec2(x + d, y + d + script_baseline_offset(size, r.script)),
                         IM_COL32(0, 0, 0, 0x6E), r.text.c_str());
        x += face_text_size(f, px, r.text.c_str()).x;
      }
    }
    float x = x0;
    for (const ChemRun& r : line) {
      const float px = run_px(size, r);
      ImFont* f = styled_run_face(ladder, r, flags, family, px);
      add_clipped_text(list, f, px, ImVec2(x, y + script_baseline_offset(size, r.script)), run_colour(r, colour),
                       r.text.c_str());
      x += face_text_size(f, px, r.text.c_str()).x;
    }
    if (flags & 4) list->AddLine(ImVec2(x0, y + 0.92f * size), ImVec2(x, y + 0.92f * size), colour, thickness);
    if (flags & 8) list->AddLine(ImVec2(x0, y + 0.52f * size), ImVec2(x, y + 0.52f * size), colour, thickness);
  }
}

ImVec2 measure_text_block(const FaceLadder* ladder, float size, const std::string& markup, bool chem, int flags,
                          int family, float line_factor) {
  if (markup.find('\n') == std::string::npos) return measure_rich_text(ladder, size, markup.c_str(), chem, flags, family);
  const float run_size = (flags & (32 | 64)) ? script_font_size(size, 1) : size;
  const TextRuns runs(markup, chem);
  const int line_flags = flags & ~(32 | 64);
  const float w = runs.widest_line({ladder, run_size, line_flags, family}, [&](const std::vector<ChemRun>& line) {
    return line_width(line, ladder, run_size, line_flags, family);
  });
  const float hg = face_text_size(ladder_face(ladder, size), size, "Hg").y;
  return ImVec2(w, size * line_factor * float(runs.line_count() - 1) + hg);
}

bool text_object_size_mm(const PlacedText& t, bool master_chem, const CompoundNumbering* fields, float& width,
                         float& height) {
  if (!ImGui::GetCurrentContext()) return false;
  const float size_mm = t.font_size * kMmPerPt;
  if (!(size_mm > 0) || !std::isfinite(size_mm)) return false;
  const FaceLadder* ladder = FaceLadder::face_for_style(font_family_face(t.tfamily), t.tflags);
  const float em = family_em_ratio(t.tfamily);
  float e = std::max(8 * size_mm, 6.0f);
  const float f = ladder_top_size(ladder);
  if (f > 0 && f * em < e) e = f * em;
  const std::string markup = text_display_markup(t, master_chem, fields);
  const ImVec2 m = measure_text_block(ladder, e / em, markup, master_chem && t.tchem, t.tflags, t.tfamily,
                                      (t.tlsp > 0 ? t.tlsp : 1.15f) * em);
  if (!(m.x > 0 && m.y > 0)) return false;
  width = m.x * size_mm / e;
  height = m.y * size_mm / e;
  return true;
}

}  // namespace quorvane

using namespace quorvane;

TextDisplay text_display(const AppState& app, ImVec2 origin, const PlacedText& t) {
  TextDisplay d;
  d.ladder = FaceLadder::face_for_style(font_family_face(t.tfamily), t.tflags);
  const float em = family_em_ratio(t.tfamily);
  float size = std::max(6.0f, t.font_size * kMmPerPt * app.view.view_zoom / em);
  if (app.export_frame.sheet_export_state != kSheetExportFrame) {
    const float top = ladder_top_size(d.ladder);
    if (top > 0) size = std::min(size, top);
  }
  d.size = size;
  d.line_factor = (t.tlsp > 0 ? t.tlsp : 1.15f) * em;
  d.anchor = sheet_to_screen(app, origin, t.x, t.y);
  d.colour = opaque_model_colour(int32_t(t.color));
  d.chem = app.interpret_text_chemically && t.tchem;
  d.markup = text_display_markup(t, app.interpret_text_chemically, app.caches.number_fields.get());
  return d;
}

void text_object_screen_rect(const AppState& app, ImVec2 origin, const PlacedText& t, ImVec2& min, ImVec2& max) {
  const TextDisplay d = text_display(app, origin, t);
  const ImVec2 size = measure_text_block(d.ladder, d.size, d.markup, d.chem, t.tflags, t.tfamily, d.line_factor);
  const float dx = t.talign == 1 ? size.x / 2 : t.talign == 2 ? size.x : 0.0f;
  min = ImVec2(d.anchor.x - dx, d.anchor.y);
  max = ImVec2(min.x + size.x, min.y + size.y);
}

ObjectBounds text_object_sheet_rect(const AppState& app, const PlacedText& t) {
  ImVec2 a, b;
  text_object_screen_rect(app, ImVec2(0, 0), t, a, b);
  if (b.x - a.x > 0 && b.y - a.y > 0) {
    const float z = std::max(app.view.view_zoom, 0.0001f);
    return {(a.x - app.view.view_pan.x) / z, (a.y - app.view.view_pan.y) / z, (b.x - app.view.view_pan.x) / z,
            (b.y - app.view.view_pan.y) / z, true};
  }
  const SheetObject o(t);
  return sheet_object_bounds(&o, nullptr, app.text_measurer);
}

int selected_text_count(const AppState& app) { return int(selected_text_ids(app).size()); }

quorvane::TextBoundsHook text_object_measurer(const AppState& app) {
  // The editor outlives its measurer (a member of it); its switch and number
  // fields are read when a text is measured, and only on this thread.
  return [&app, ui_thread = std::this_thread::get_id()](const PlacedText& t, float& width, float& height) {
    if (std::this_thread::get_id() != ui_thread) return false;
    return text_object_size_mm(t, app.interpret_text_chemically, app.caches.number_fields.get(), width, height);
  };
}
