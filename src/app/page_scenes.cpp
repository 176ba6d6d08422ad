/*
 * Builds drawable scenes from the document's sheets and writes them, or the edited structure, to
 * files. Text is measured with the font file's own metrics first and with the user interface's
 * faces when the file cannot be read, so that layout and written output can agree on a font.
 * sheet_scene_options gathers what a scene needs, the scene functions pass it to
 * build_sheet_scene, and export_sheet_file gives the result to the SVG, PDF or EMF writer. File
 * metrics are cached for the whole run and shared between callers under a lock.
 */
#include "app/page_scenes.h"

#include <imgui.h>

#include <algorithm>
#include <array>
#include <map>
#include <memory>
#include <mutex>

#include "app/face_ladder.h"
#include "app/font_atlas.h"
#include "app/font_registry.h"
#include "app/label_glyph_ink.h"
#include "app/textures.h"
#include "core/picture_check.h"
#include "core/text_files.h"
#include "depict/svg_writer.h"
#include "export/emf_picture.h"
#include "export/font_files.h"
#include "export/label_font.h"
#include "export/pdf_writer.h"
#include "export/raster_files.h"
#include "export/structure_raster.h"
#include "platform/files.h"
#include "platform/image_decode.h"
#include "workspace/state/app_records.h"
#include "workspace/state/canvas_caches.h"
#include "workspace/state/document_state.h"
#include "workspace/sheets/editor_document.h"
#include "workspace/state/editor_settings.h"
#include "workspace/state/export_frame.h"
#include "workspace/files/file_types.h"
#include "workspace/sheets/number_fields.h"
#include "workspace/state/status_line.h"
#include "workspace/state/view_state.h"

using quorvane::Sheet;
using quorvane::SheetSceneOptions;
using quorvane::SheetSceneReport;
using quorvane::TextMeasure;
using quorvane::VectorScene;
namespace labelink = quorvane::labelink;

namespace {

// Stands for "no sheet". export_sheet_file recognises it by its zero size and refuses to write it.
VectorScene empty_white_scene() {
  VectorScene s;
  s.width = 0;
  s.height = 0;
  s.background = "white";
  return s;
}

// The user interface's faces of a family as a measurer, when any face is loaded.
TextMeasure ui_measurer(const FaceLadder* faces) {
  // An empty function tells the caller that nothing can be measured. Otherwise the returned
  // function keeps the ladder pointer, so the ladder has to outlive it.
  if (!faces || faces->empty()) return {};
  return [faces](const std::string& text, float size) {
    ImFont* face = faces->nearest_face(size);
    if (!face || face->FontSize <= 0) return quorvane::approx_text_size(text, size);
    const ImVec2 s = face->CalcTextSizeA(size, 1e30f, 0, text.c_str());
    return quorvane::VecPt{s.x, s.y};
  };
}

// The em-size metrics of a font file, read once per file: the measurers of every
// face a page names are asked for per text, and keep the font they measure with.
bool file_metrics(const std::string& path, TextMeasure& measure, labelink::GlyphInkProvider& ink) {
  struct Metrics {
    TextMeasure measure;
    labelink::GlyphInkProvider ink;
  };
  static std::mutex lock;
  static std::map<std::string, Metrics> read;
  // Held during the read as well, so two threads asking for the same file do not both load it.
  const std::lock_guard<std::mutex> hold(lock);
  auto it = read.find(path);
  if (it == read.end()) {
    Metrics m;
    // A file that fails is stored with empty metrics, so later calls fail at once without reading
    // it again. The outputs are then left untouched.
    if (!quorvane::ttf_label_metrics(quorvane::load_label_font(path), m.measure, m.ink)) m = {};
    it = read.emplace(path, std::move(m)).first;
  }
  if (!it->second.measure) return false;
  measure = it->second.measure;
  ink = it->second.ink;
  return true;
}

const FaceLadder* ui_face_set(const std::string& family, bool bold, bool italic) {
  const int index = quorvane::font_family_index(family);
  // Bold and italic come from the family's style block, the regular style from its label ladder.
  // Either lookup may request a font load and return a fallback for now.
  if (bold || italic)
    return FaceLadder::face_for_style(quorvane::font_family_face(index),
                                      (bold ? 1u : 0u) | (italic ? 2u : 0u));
  return quorvane::label_face_for_family(index);
}

}  // namespace

std::string find_font_file(const std::string& family, bool bold, bool italic) {
  // An empty family is passed on as -1, not as the 0 that font_family_index would give for it.
  return quorvane::builtin_font_file(family.empty() ? -1 : quorvane::font_family_index(family), bold, italic);
}

std::string default_font_file(bool bold) {
  return find_font_file(quorvane::font_family_name(0), bold, false);
}

std::string label_font_file(int family_index) {
  if (family_index < 0 || family_index >= quorvane::font_family_count()) family_index = 0;
  return find_font_file(quorvane::font_family_name(family_index), false, false);
}

std::string scene_font_file(const std::string& family, bool bold, bool italic) {
  std::string path = find_font_file(family, bold, italic);
  TextMeasure measure;
  labelink::GlyphInkProvider ink;
  // Returns a path only if its metrics can be read. Where scene_label_measurer had to fall back to
  // the interface's faces, the writers therefore get an empty path.
  return file_metrics(path, measure, ink) ? path : std::string();
}

TextMeasure scene_label_measurer(const std::string& family, bool bold, bool italic) {
  TextMeasure measure;
  labelink::GlyphInkProvider ink;
  // The cached file metrics come first, as they do not depend on which faces the interface has
  // loaded.
  if (file_metrics(find_font_file(family, bold, italic), measure, ink)) return measure;
  return ui_measurer(ui_face_set(family, bold, italic));
}

labelink::GlyphInkProvider scene_label_glyphs(const std::string& family, bool bold, bool italic) {
  TextMeasure measure;
  labelink::GlyphInkProvider ink;
  if (file_metrics(find_font_file(family, bold, italic), measure, ink)) return ink;
  const FaceLadder* faces = ui_face_set(family, bold, italic);
  if (!faces || faces->empty()) return {};
  quorvane::LabelGlyphInkSource source;
  // Lets a run's own family, bold or italic setting choose its face; without it the ladder below
  // would serve every run.
  source.rich_labels = true;
  source.ladder = faces;
  source.family = quorvane::font_family_index(family);
  source.style_bits = (bold ? 1 : 0) | (italic ? 2 : 0);
  return [source](const quorvane::ChemRun& run, float size, std::vector<labelink::GlyphInk>& out) {
    quorvane::label_glyph_ink(source, run, size, out);
  };
}

quorvane::LabelFaces scene_label_faces() { return {scene_label_measurer, scene_label_glyphs, scene_font_file}; }

TextMeasure scene_measurer(AppState& app) {
  const std::string family = quorvane::font_family_name(label_font_family_of(app));
  TextMeasure measure;
  labelink::GlyphInkProvider ink;
  if (file_metrics(find_font_file(family, false, false), measure, ink)) return measure;
  // Measures with the first ladder of the family's block, its regular style, or with that of
  // family 0 while the family is not loaded.
  return ui_measurer(quorvane::font_family_face(quorvane::font_family_index(family)));
}

SheetSceneOptions sheet_scene_options(AppState& app, bool opaque_background) {
  SheetSceneOptions o;
  // 96 pixels per inch over 25.4 mm per inch is about 3.78 pixels per mm, so 210 mm becomes about
  // 794 pixels.
  o.scale = 96.0f / 25.4f;
  o.style = editor_of(app).style;
  o.opaque_background = opaque_background;
  o.chemistry_text = chemistry_text_of(app);
  o.text_bounds = text_measurer_of(app);
  // The pictures of the scenes made with these options share the picture budget,
  // as the canvas's do; a cut-short picture is not decoded into black rows.
  auto spent = std::make_shared<uint64_t>(0);
  // The counter is held by a shared pointer, so copies of this function add to the same total.
  // Each call of sheet_scene_options starts a new one.
  o.decode_image = [spent](const std::vector<uint8_t>& bytes, int& w, int& h, std::vector<uint8_t>& px) {
    const quorvane::PictureCost check = quorvane::picture_decode_cost(bytes.data(), bytes.size());
    const uint64_t cost = check.bytes;
    // The cost is checked before decoding, so a picture over the budget is never unpacked. Only
    // decoded pictures are counted: with a budget of 100 and 70 spent, a picture costing 40 is
    // refused, but a later one costing 30 still fits.
    if (check.fault != quorvane::PictureFault::none || *spent + cost > quorvane::picture_budget() ||
        !quorvane::decode_image_rgb(bytes, w, h, px))
      return false;
    *spent += cost;
    return true;
  };
  // Names are added in registry order, so a position in this list is the family's index.
  for (int i = 0; i < quorvane::font_family_count(); ++i)
    o.font_families.push_back(quorvane::font_family_name(i));
  o.resolve_fields = [fields = caches_of(app).number_fields](const std::string& text) {
    return quorvane::substitute_number_fields(*fields, text);
  };
  o.label_measurer = scene_label_measurer;
  o.label_glyphs = scene_label_glyphs;
  return o;
}

VectorScene sheet_scene_of(AppState& app, const Sheet& sheet, bool opaque_background,
                           SheetSceneReport& report) {
  return quorvane::build_sheet_scene(sheet, sheet_scene_options(app, opaque_background),
                                     scene_measurer(app), &report);
}

VectorScene sheet_scene_now(AppState& app, SheetSceneReport& report) {
  const Sheet* sheet = flushed_document(app).current_sheet();
  if (!sheet) return empty_white_scene();
  return sheet_scene_of(app, *sheet, true, report);
}

VectorScene sheet_scene_at(AppState& app, int index, SheetSceneReport& report) {
  const std::vector<Sheet>& sheets = flushed_document(app).sheets;
  if (index < 0 || index >= int(sheets.size())) return empty_white_scene();
  // Built without the opaque background that sheet_scene_now asks for. An index outside the
  // document gives the empty scene instead.
  return sheet_scene_of(app, sheets[size_t(index)], false, report);
}

VectorScene active_sheet_scene(AppState& app) {
  SheetSceneReport report;
  return sheet_scene_now(app, report);
}

// Fails for a graph without live atoms. A quality below 2 draws at scale 1; higher values are used
// as the scale directly.
bool render_editor_structure(AppState& app, quorvane::MoleculeGraph& graph,
                             quorvane::RasterImage& out, int quality) {
  if (graph.live_atom_count <= 0) return false;
  quorvane::RasterOptions options;
  options.scale = quality < 2 ? 1 : quality;
  const quorvane::Style& style = editor_of(app).style;
  options.font_file = find_font_file(style.font_family, style.label_bold, style.label_italic);
  options.jpeg_quality = 95;
  options.dpi = 300;
  return quorvane::render_raster_image(graph, style, out, options);
}

bool save_structure_png(AppState& app, const std::string& path) {
  // Rendering takes the graph by non-const reference, so a copy keeps the editor's own structure
  // out of its reach.
  quorvane::MoleculeGraph graph = editor_of(app).graph;
  quorvane::RasterImage image;
  // A structure spread wider than the renderer's canvas at the chosen quality is
  // drawn at a lower one rather than not at all.
  bool drawn = false;
  // Each failure halves the quality: 4 tries 4, 2 and 1, while 3 tries 3 and 1. A setting below 1
  // starts at 1, so at least one attempt is made.
  for (int quality = std::max(settings_of(app).copy_image_quality, 1); !drawn && quality >= 1; quality /= 2)
    drawn = render_editor_structure(app, graph, image, quality);
  if (!drawn) return false;
  // Takes the pixels out of image, which must not be used as a picture after this.
  quorvane::RgbImage rgb{image.width, image.height, std::move(image.pixels)};
  std::vector<uint8_t> png;
  if (!rgb.encode_png(png) || png.empty()) return false;
  return quorvane::platform::write_file_atomic(
      path, std::string_view(reinterpret_cast<const char*>(png.data()), png.size()));
}

quorvane::VecPt display_size(const AppState& app) {
  // Without a user interface (a scripted run) the canvas is the whole display.
  if (!ImGui::GetCurrentContext()) return view_of(app).canvas_size;
  const ImVec2 d = ImGui::GetIO().DisplaySize;
  return {d.x, d.y};
}

std::string export_report_note(const quorvane::SheetSceneReport& report, int format) {
  // Only format 3 reports left-out pictures; for other formats the note stays empty even if the
  // count is above zero.
  if (format != 3 || report.images_not_decoded <= 0) return {};
  return " (" + std::to_string(report.images_not_decoded) + " image(s) could not be decoded)";
}

// Pictures as a page export decodes them: each alone and in full, whatever the
// canvas holds decoded (its budget limits what is shown at once, not what is
// written); a cut-short picture is not decoded into black rows.
static bool decode_picture_for_export(const std::vector<uint8_t>& bytes, int& w, int& h, std::vector<uint8_t>& px) {
  const quorvane::PictureCost check = quorvane::picture_decode_cost(bytes.data(), bytes.size());
  return check.fault == quorvane::PictureFault::none && check.bytes > 0 && quorvane::decode_image_rgb(bytes, w, h, px);
}

// Format 3 writes PDF, 4 writes SVG and any other value EMF. On success the message is empty or
// holds the note on pictures; on failure it gives the reason.
bool export_sheet_file(AppState& app, int format, std::string& message) {
  quorvane::SheetSceneReport report;
  const quorvane::Sheet* sheet = flushed_document(app).current_sheet();
  quorvane::SheetSceneOptions scene_options = sheet_scene_options(app, true);
  // The PDF writer decodes the pictures itself, one at a time as it writes them.
  if (format == 3) scene_options.decode_image = nullptr;
  const quorvane::VectorScene scene =
      sheet ? quorvane::build_sheet_scene(*sheet, scene_options, scene_measurer(app), &report) : empty_white_scene();
  // Written as a negated test so that a size that is not a number is refused too, along with the
  // zero size of the empty scene.
  if (!(scene.width > 0) || !(scene.height > 0)) {
    message = "no active sheet";
    return false;
  }
  bool ok = false;
  if (format == 4) {
    ok = quorvane::save_text_file(export_frame_of(app).sheet_export_path,
                                  quorvane::write_svg(scene, quorvane::svg_faces(scene_label_faces())));
  } else {
    std::vector<uint8_t> bytes;
    if (format == 3) {
      quorvane::PdfOptions options;
      options.background = true;
      options.font_family = editor_of(app).style.font_family;
      options.producer = "Quorvane";
      options.font_file = scene_font_file;
      options.decode_image = decode_picture_for_export;
      // The writer receives a pointer to this count and the note below reads it, so it must start
      // from zero and not carry over anything from building the scene.
      report.images_not_decoded = 0;
      options.images_left_out = &report.images_not_decoded;
      bytes = quorvane::write_scene_pdf(scene, options);
    } else {
      bytes = quorvane::scene_emf_bytes(scene, quorvane::EmfOptions{true, 16, true, scene_font_file});
    }
    // An empty result counts as a failure, and nothing is written to the path.
    ok = !bytes.empty() && quorvane::save_binary_file(export_frame_of(app).sheet_export_path, bytes);
  }
  message = ok ? export_report_note(report, format) : "could not write the file";
  return ok;
}

quorvane::SaveContext save_context(AppState& app) {
  quorvane::SaveContext context;
  context.faces = scene_label_faces();
  context.display = display_size(app);
  // Without the page's white ground, which would be all the content a crop finds.
  context.sheet_scene = [&app] {
    quorvane::SheetSceneReport report;
    return sheet_scene_at(app, document_of(app).active_sheet, report);
  };
  return context;
}
