/*
 * Chooses the sheet objects that belong to one painting pass and draws them, with the page, on an
 * ImGui draw list. sheet_pass_objects refreshes the index, culls by the view, splits the objects
 * around the edited fragment and marks which show as selected; the draw functions then paint that
 * list in its order. sync_sheet_page has to run before the objects are gathered, since it may make
 * the index stale. The list points into the current sheet, so it must be used before objects are
 * added or removed.
 */
#include "gui/canvas/sheet_painter.h"

#include <algorithm>
#include <cmath>
#include <set>

#include "app/font_registry.h"
#include "app/textures.h"
#include "core/input_files.h"
#include "depict/graphics.h"
#include "depict/object_bounds.h"
#include "document/energy_diagrams.h"
#include "document/figures.h"
#include "gui/canvas/draw_list_painter.h"
#include "gui/canvas/readonly_structure.h"
#include "gui/canvas/rich_label.h"
#include "gui/canvas/sheet_geometry.h"
#include "gui/canvas/stoich_canvas.h"
#include "gui/canvas/text_display.h"
#include "platform/ui/imgui_compat.h"
#include "workspace/state/app_state.h"
#include "workspace/state/status_line.h"

using namespace quorvane;

namespace {

constexpr ImU32 kFrame = IM_COL32(0x4A, 0x90, 0xD9, 0xE1);

// Text that does not parse gives 0, a fully transparent colour, so the shape is simply not seen.
// Channels are cut rather than rounded: 0.5 becomes 127.
ImU32 scene_colour(const std::string& text) {
  float r, g, b;
  if (!parse_color(text, r, g, b)) return 0;
  return IM_COL32(unsigned(r * 255), unsigned(g * 255), unsigned(b * 255), 255);
}

void frame_rect(ImDrawList* list, ImVec2 a, ImVec2 b) {
  list->AddRect(ImVec2(std::min(a.x, b.x) - 3, std::min(a.y, b.y) - 3), ImVec2(std::max(a.x, b.x) + 3, std::max(a.y, b.y) + 3),
                kFrame, 3, 0, 1.2f);
}

void paint_text(AppState& app, ImDrawList* list, ImVec2 origin, const PlacedText& t, bool selected) {
  const TextDisplay d = text_display(app, origin, t);
  draw_text_block(list, d.ladder, d.size, d.anchor, d.colour, d.markup, t.tflags, d.chem, t.tfamily, t.talign,
                  d.line_factor);
  if (selected) {
    ImVec2 a, b;
    // The same rectangle serves the text's hit test, so the frame follows what can be clicked.
    text_object_screen_rect(app, origin, t, a, b);
    frame_rect(list, a, b);
  }
}

void paint_graphic(AppState& app, ImDrawList* list, ImVec2 origin, const PlacedGraphic& g, bool selected) {
  ViewTransform t;
  t.scale = app.view.view_zoom > 0 ? app.view.view_zoom : 1.0f;
  t.dx = origin.x + app.view.view_pan.x;
  t.dy = origin.y + app.view.view_pan.y;
  DrawListPainter painter(list);
  draw_graphic_object(painter, g, t);
  if (!selected) return;
  // A graphic of kind 1, 2 or 4 that is the sole selection gets a frame that turns with it. In a
  // wider selection, or as the partner of a selected graphic, it gets the upright box of its
  // bounds.
  const bool quad = app.selection.current_object == g.id && app.selection.objects.empty() &&
                    (g.kind == 1 || g.kind == 2 || g.kind == 4);
  if (quad) {
    SheetQuad q;
    graphic_outline_quad(app, g, 6, q);
    ImVec2 pts[4];
    for (int i = 0; i < 4; ++i) pts[i] = sheet_to_screen(app, origin, q[size_t(i)].x, q[size_t(i)].y);
    list->AddPolyline(pts, 4, kFrame, ImDrawFlags_Closed, 1.2f);
    return;
  }
  const SheetObject o(g);
  const ObjectBounds b = sheet_object_bounds(&o, nullptr, app.text_measurer);
  if (!b.valid) return;
  const ImVec2 a = sheet_to_screen(app, origin, b.x0, b.y0), c = sheet_to_screen(app, origin, b.x1, b.y1);
  list->AddRect(ImVec2(a.x - 6, a.y - 6), ImVec2(c.x + 6, c.y + 6), kFrame, 3, 0, 1.2f);
}

void paint_image(AppState& app, ImDrawList* list, ImVec2 origin, const PlacedImage& im, bool selected) {
  const ImVec2 a = sheet_to_screen(app, origin, im.x, im.y), b = sheet_to_screen(app, origin, im.x + im.w, im.y + im.h);
  const ImVec2 lo(std::min(a.x, b.x), std::min(a.y, b.y)), hi(std::max(a.x, b.x), std::max(a.y, b.y));
  const bool exporting = app.export_frame.sheet_export_state != kSheetExportIdle;
  ImageMiss miss = ImageMiss::none;
  // The size on screen and the export state go along with the request; when no texture comes back,
  // miss tells the placeholder which reason to print.
  const TextureRef* tex = image_texture(uint64_t(uint32_t(im.id)), im.revision, im.data, hi.x - lo.x, hi.y - lo.y,
                                        exporting, &miss);
  if (tex && tex->view) {
    list->AddImage(tex->view, lo, hi, ImVec2(0, 0), ImVec2(1, 1), IM_COL32_WHITE);
  } else {
    // The placeholder says why the picture is not shown, under its "image?".
    const char* why = miss == ImageMiss::damaged       ? "damaged: its data ends early"
                      : miss == ImageMiss::over_budget ? "not shown: over the picture budget"
                                                       : nullptr;
    const ImU32 ink = IM_COL32(0x5A, 0x5A, 0x60, 0xFF);
    list->AddRectFilled(lo, hi, IM_COL32(0xC8, 0xC8, 0xCD, 0xFF));
    list->AddRect(lo, hi, IM_COL32(0x78, 0x78, 0x80, 0xFF));
    list->PushClipRect(lo, hi, true);
    list->AddText(ImVec2(lo.x + 4, lo.y + 4), ink, "image?");
    // ImGui wraps only at a positive width, so the floor of 1 keeps wrapping on in a box narrower
    // than 8 px: one 5 px wide would give -3.
    if (why)
      list->AddText(ImGui::GetFont(), ImGui::GetFontSize(), ImVec2(lo.x + 4, lo.y + 4 + ImGui::GetTextLineHeight()),
                    ink, why, nullptr, std::max(hi.x - lo.x - 8, 1.0f));
    list->PopClipRect();
  }
  if (selected) frame_rect(list, lo, hi);
}

void paint_figure(AppState& app, ImDrawList* list, ImVec2 origin, const PlacedFigure& f, bool selected) {
  const ImVec2 a = sheet_to_screen(app, origin, f.x, f.y), b = sheet_to_screen(app, origin, f.x + f.w, f.y + f.h);
  const ImVec2 lo(std::min(a.x, b.x), std::min(a.y, b.y)), hi(std::max(a.x, b.x), std::max(a.y, b.y));
  float fit = 0, x0 = 0, y0 = 0;
  // Without a drawing frame there is nothing to paint but the selection frame below. Otherwise
  // (x0, y0) is the drawing's top left corner on the sheet and fit its size per scene unit, so
  // scale equals zoom times fit: zoom 4 and fit 0.5 draw a scene 200 wide over 400 px.
  if (quorvane::figure_drawing_frame(f, fit, x0, y0)) {
    const VectorScene* scene = f.drawing.get();
    const ImVec2 tl = sheet_to_screen(app, origin, x0, y0);
    const float zoom = app.view.view_zoom;
    const ImVec2 br(tl.x + zoom * fit * scene->width, tl.y + zoom * fit * scene->height);
    const float scale = (br.x - tl.x) / scene->width;
    if (!scene->background.empty() && scene->background != "none") list->AddRectFilled(tl, br, IM_COL32_WHITE);
    list->PushClipRect(lo, hi, true);
    draw_scene_on_draw_list(list, *scene, scale,
                            [tl, scale](float x, float y) { return ImVec2(tl.x + scale * x, tl.y + scale * y); });
    list->PopClipRect();
  }
  if (selected) frame_rect(list, lo, hi);
}

}  // namespace

namespace {

// Which objects show as selected: the selected ones, and the graphics paired with
// a selected one (the two brackets of a pair). Found once per painting, so that a
// sheet of many objects is not searched again for each.
class SelectionShown {
 public:
  // Collects the pair numbers of the selected graphics; 0 stands for no pair. If graphics 12 and
  // 13 share pair 5 and 12 is selected, 5 is stored and 13 shows as selected too.
  SelectionShown(const AppState& app, const Sheet& sheet, const SheetObjectGrid& index) : selection_(app.selection) {
    auto add_pair = [&](int32_t id) {
      const SheetObject* o = id > 0 ? index.object_of(sheet, id) : nullptr;
      if (const PlacedGraphic* g = o ? o->as_graphic() : nullptr; g && g->pair != 0) pairs_.insert(g->pair);
    };
    add_pair(selection_.current_object);
    for (int32_t id : selection_.objects) add_pair(id);
  }
  bool operator()(const SheetObject& o) const {
    const int32_t id = o.id();
    if (selection_.current_object == id || selection_.objects.contains(id)) return true;
    const PlacedGraphic* g = o.as_graphic();
    return g && g->pair != 0 && pairs_.contains(g->pair);
  }

 private:
  // A reference into the app state, so this object must not outlive it and sees later changes to
  // the selection, while pairs_ stays as first gathered.
  const Selection& selection_;
  std::set<int> pairs_;
};

}  // namespace

// Points go through to_screen, while stroke widths, dashes, radii and text sizes are multiplied by
// scale, so the two must describe the same mapping. Items are painted in scene order, later ones
// on top.
void draw_scene_on_draw_list(ImDrawList* list, const VectorScene& scene, float scale,
                             const std::function<ImVec2(float, float)>& to_screen) {
  std::vector<ImVec2> pts;
  for (const SceneItem& item : scene.items) {
    pts.clear();
    for (VecPt p : item.points) pts.push_back(to_screen(p.x, p.y));
    const float t = std::max(scale * item.stroke_width, 0.6f);
    switch (item.kind) {
      case kScenePolygon:
        if (pts.size() < 2) break;
        // The fill takes precedence: a polygon with both colours gets no outline unless it has
        // just two points.
        if (!item.fill.empty() && pts.size() >= 3) {
          // Twice the signed area in screen points. ImGui expects filled shapes to run clockwise
          // for its anti-aliased edge, which with y downwards is a positive sum: (0, 0), (10, 0),
          // (0, 10) gives 100. A negative sum has its points reversed.
          double area = 0;
          for (size_t i = 0, j = pts.size() - 1; i < pts.size(); j = i++)
            area += double(pts[j].x) * pts[i].y - double(pts[i].x) * pts[j].y;
          if (area < 0) std::reverse(pts.begin(), pts.end());
          imgui_compat::add_concave_poly_filled(list, pts.data(), int(pts.size()), scene_colour(item.fill));
        } else if (!item.stroke.empty()) {
          list->AddPolyline(pts.data(), int(pts.size()), scene_colour(item.stroke), ImDrawFlags_Closed, t);
        }
        break;
      case kSceneLine: {
        if (pts.size() < 2 || item.stroke.empty()) break;
        const ImU32 c = scene_colour(item.stroke);
        if (item.dash <= 0) {
          list->AddLine(pts[0], pts[1], c, t);
          break;
        }
        const float dx = pts[1].x - pts[0].x, dy = pts[1].y - pts[0].y, l = std::sqrt(dx * dx + dy * dy);
        if (!(l >= 0.001f)) break;
        // The floors make each step at least 1 px, so the loop moves on even for a tiny dash; the
        // limit below drops a line that would need more than 100000 dashes.
        const float dash = std::max(item.dash * scale, 0.5f), gap = std::max(item.gap * scale, 0.5f);
        if (l / (dash + gap) > 100000) break;
        // With a length of 20, dash 4 and gap 2 the strokes cover 0 to 4, 6 to 10, 12 to 16 and 18
        // to 20, the last cut short by the line's end.
        for (float s = 0; s < l; s += dash + gap) {
          const float e = std::min(s + dash, l);
          list->AddLine(ImVec2(pts[0].x + dx * s / l, pts[0].y + dy * s / l),
                        ImVec2(pts[0].x + dx * e / l, pts[0].y + dy * e / l), c, t);
        }
        break;
      }
      case kSceneCircle:
        if (pts.empty()) break;
        if (!item.fill.empty()) list->AddCircleFilled(pts[0], scale * item.radius, scene_colour(item.fill));
        if (!item.stroke.empty()) list->AddCircle(pts[0], scale * item.radius, scene_colour(item.stroke), 0, t);
        break;
      case kSceneText:
        if (item.points.empty()) break;
        for (const SceneTextRun& run : item.runs) {
          const float px = scale * run.size;
          // Runs below 2.5 px would be unreadable, so they are skipped.
          if (px < 2.5f || run.text.empty()) continue;
          const ImVec2 p = to_screen(item.points[0].x + run.dx, item.points[0].y + run.dy);
          const ImU32 c = scene_colour(run.color.empty() ? item.fill : run.color);
          list->AddText(ImGui::GetFont(), 1.117f * px, ImVec2(p.x, p.y - 0.1f * px), c, run.text.c_str());
        }
        break;
      case kSceneRoundedRect:
        if (pts.size() >= 2 && !item.fill.empty())
          list->AddRectFilled(ImVec2(std::min(pts[0].x, pts[1].x), std::min(pts[0].y, pts[1].y)),
                              ImVec2(std::max(pts[0].x, pts[1].x), std::max(pts[0].y, pts[1].y)),
                              scene_colour(item.fill), scale * item.radius);
        break;
      case kSceneOpenPolyline:
        if (pts.size() >= 2 && !item.stroke.empty())
          list->AddPolyline(pts.data(), int(pts.size()), scene_colour(item.stroke), 0, t);
        break;
      default: break;
    }
  }
}

void sync_sheet_page(AppState& app) {
  Sheet* sheet = app.document.current_sheet();
  // A change reported here raises the generation, so the index is rebuilt when the pass next
  // gathers its objects.
  if (sheet && !sheet->energy_diagrams.empty() && sync_energy_diagrams(app.document, *sheet))
    ++app.sheet_object_generation;
}

std::vector<PaintedObject> sheet_pass_objects(AppState& app, ImVec2 size, int pass) {
  std::vector<PaintedObject> out;
  Sheet* sheet = app.document.current_sheet();
  if (!sheet) return out;
  refresh_sheet_object_index(app);
  const SheetObjectGrid& index = app.sheet_object_index;
  std::vector<int32_t> ids;
  const float z = app.view.view_zoom;
  // The canvas corners are mapped back to the sheet and widened by 8: at zoom 4, pan 100 and a
  // canvas 800 wide, x runs from -33 to 183. Without a positive zoom there is no way back, so all
  // ids are taken.
  if (z > 0) {
    const ObjectBounds view{(-app.view.view_pan.x) / z - 8, (-app.view.view_pan.y) / z - 8, (size.x - app.view.view_pan.x) / z + 8,
                            (size.y - app.view.view_pan.y) / z + 8, true};
    index.query_rect(view, ids);
  } else {
    ids = index.z_order;
  }
  const SheetObjectGrid::Entry* edited = nullptr;
  if (app.edited_fragment_id > 0)
    if (const auto it = index.id_to_entry.find(app.edited_fragment_id); it != index.id_to_entry.end())
      edited = &index.entries[size_t(it->second)];
  const SelectionShown shows_selection(app, *sheet, index);
  for (int32_t id : ids) {
    if (id == app.edited_fragment_id) continue;
    // Pass 1 takes what lies over the edited fragment, by z and then by index: if that has z 2 and
    // index 5, an object with z 2 and index 7 goes to pass 1, one with index 3 to pass 0. Without
    // an edited fragment, above stays false, so pass 1 is empty.
    bool above = false;
    if (edited)
      if (const auto it = index.id_to_entry.find(id); it != index.id_to_entry.end()) {
        const SheetObjectGrid::Entry& e = index.entries[size_t(it->second)];
        above = edited->z < e.z || (edited->z == e.z && edited->index < e.index);
      }
    if (above != (pass == 1)) continue;
    // Arrows are painted by the canvas itself.
    SheetObject* found = index.object_of(*sheet, id);
    if (found && found->kind() != SheetObject::ARROW) out.push_back({found, shows_selection(*found)});
  }
  return out;
}

void draw_sheet_page(AppState& app, ImDrawList* list, ImVec2 origin, const std::vector<PaintedObject>& objects) {
  const Sheet* sheet = app.document.current_sheet();
  if (!sheet) return;
  const ImVec2 a = sheet_to_screen(app, origin, 0, 0);
  const ImVec2 b = sheet_to_screen(app, origin, sheet->page_width, sheet->page_height);
  // An offscreen export frame gets the bare white page, without shadow or border.
  const bool offscreen =
      app.export_frame.sheet_export_state == kSheetExportFrame && app.export_frame.sheet_export_offscreen;
  // A page whose corners are no finite points (a size no reader gives, at an
  // extreme zoom) is not drawn: Dear ImGui's rounded rectangles fail on one.
  if (std::isfinite(a.x) && std::isfinite(a.y) && std::isfinite(b.x) && std::isfinite(b.y)) {
    if (!offscreen) {
      const ImU32 alpha[3] = {0x16, 0x10, 0x0A};
      // Three translucent layers make a soft shadow towards the lower right: the last grows by 5
      // and shifts by 4, so it shows 1 px past the left edge and 9 px past the right.
      for (int i = 0; i < 3; ++i) {
        const float grow = float(2 * i + 1), shift = float(i + 2);
        list->AddRectFilled(ImVec2(a.x - grow + shift, a.y - grow + shift),
                            ImVec2(b.x + grow + shift, b.y + grow + shift), IM_COL32(0, 0, 0, alpha[i]),
                            float(2 * i + 4));
      }
    }
    list->AddRectFilled(a, b, IM_COL32_WHITE);
    if (!offscreen) list->AddRect(a, b, IM_COL32(0x60, 0x60, 0x68, 0xFF));
  }
  draw_sheet_objects(app, list, origin, objects);
}

void draw_sheet_objects(AppState& app, ImDrawList* list, ImVec2 origin, const std::vector<PaintedObject>& objects) {
  for (const PaintedObject& p : objects) {
    SheetObject& o = *p.object;
    const bool selected = p.selected;
    switch (o.kind()) {
      case SheetObject::FRAGMENT: draw_fragment_readonly(app, list, origin, o.get<PlacedFragment>(), selected); break;
      case SheetObject::TEXT: paint_text(app, list, origin, o.get<PlacedText>(), selected); break;
      case SheetObject::GRAPHIC: paint_graphic(app, list, origin, o.get<PlacedGraphic>(), selected); break;
      case SheetObject::IMAGE: paint_image(app, list, origin, o.get<PlacedImage>(), selected); break;
      case SheetObject::STOICH_TABLE: {
        // The table draws on the window's list (its cells take input).
        PlacedStoichTable& t = o.get<PlacedStoichTable>();
        draw_stoich_table_on_canvas(app, origin, t);
        if (selected) frame_rect(list, sheet_to_screen(app, origin, t.x, t.y), sheet_to_screen(app, origin, t.x + t.w, t.y + t.h));
        break;
      }
      case SheetObject::FIGURE: paint_figure(app, list, origin, o.get<PlacedFigure>(), selected); break;
      default: break;
    }
  }
  // Asked for once, after the loop, so that several refused images lead to one message.
  if (const int refused = take_budget_refusals(); refused > 0)
    set_status(app,
               std::to_string(refused) + " picture(s) not shown: the pictures on show would decode to more than the " +
                   byte_size_text(picture_budget()) + " the pictures of a document may take together",
               8);
}
