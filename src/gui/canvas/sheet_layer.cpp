#include "gui/canvas/sheet_layer.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "depict/plan_cache.h"
#include "gui/canvas/readonly_structure.h"
#include "gui/canvas/sheet_painter.h"
#include "gui/canvas/text_display.h"
#include "platform/process_state.h"
#include "platform/ui/gl_window.h"
#include "workspace/state/app_state.h"

using namespace quorvane;

namespace {

// Below this many vertices a layer is painted every frame: its rasterising
// costs about what showing a picture of the canvas does.
constexpr int kKeptLayerVertices = 10000;

// Everything the layer reads beside its objects.
struct LayerView {
  const Sheet* sheet = nullptr;
  float x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // the canvas
  float zoom = 0, pan_x = 0, pan_y = 0, page_w = 0, page_h = 0;
  float fb_x = 1, fb_y = 1;
  float graph_scale = 0, graph_x = 0, graph_y = 0;  // the working structure's mapping (the looks' layer)
  bool dark = false, chem = false, no_selected_objects = false;
  int32_t current_object = 0, ap_mark_style = 0;
  const void* atlas = nullptr;
  const void* font = nullptr;
  ImTextureID font_texture = nullptr;
  int atlas_fonts = 0;
  bool operator==(const LayerView&) const = default;
};

// What one object was drawn from: a structure's record without its graph, which
// its depiction key stands for; a text's shown markup where fields fill it.
struct LayerItem {
  SheetObject record;
  uint64_t graph_key = 0;
  std::string shown;
  bool selected = false;
};

// One kept layer: what it was last drawn from (items and view), whether its
// picture shows that, and the vertices of the layer as last painted (a small
// one is painted every frame).
struct KeptLayer {
  OffscreenTarget target;
  bool recorded = false;  // items and view are those of the last frame
  bool pictured = false;  // and the picture shows them
  bool shown_kept = false;
  LayerView view;
  std::vector<LayerItem> items;
  int vertices = 0;
};

struct LayerState {
  KeptLayer layers[3];  // under the working structure, over it, and its looks
  uint64_t generation = 0;
};

LayerState& layer_state() {
  static LayerState s;
  return s;
}

// A fresh process (a test's) starts without a picture; the graphics context it
// came from may be gone, so its names are forgotten, not deleted.
const ProcessStateReset reset_layer([] { layer_state() = LayerState{}; });

LayerView layer_view(const AppState& app, ImVec2 origin, ImVec2 size) {
  LayerView v;
  v.sheet = app.document.current_sheet();
  v.x0 = origin.x;
  v.y0 = origin.y;
  v.x1 = origin.x + size.x;
  v.y1 = origin.y + size.y;
  v.zoom = app.view.view_zoom;
  v.pan_x = app.view.view_pan.x;
  v.pan_y = app.view.view_pan.y;
  if (v.sheet) {
    v.page_w = v.sheet->page_width;
    v.page_h = v.sheet->page_height;
  }
  const ImGuiIO& io = ImGui::GetIO();
  v.fb_x = io.DisplayFramebufferScale.x;
  v.fb_y = io.DisplayFramebufferScale.y;
  v.dark = app.settings.ui_dark;
  v.chem = app.interpret_text_chemically;
  v.no_selected_objects = app.selection.objects.empty();
  v.current_object = app.selection.current_object;
  v.ap_mark_style = app.settings.ap_mark_style;
  v.atlas = io.Fonts;
  v.font = ImGui::GetFont();
  v.font_texture = io.Fonts->TexID;
  v.atlas_fonts = io.Fonts->Fonts.Size;
  return v;
}

// Only structures, texts and graphics: pictures decode and load as they are
// shown, and tables and figures draw on the window's own list.
bool may_be_kept(const std::vector<PaintedObject>& objects) {
  for (const PaintedObject& p : objects) {
    const uint8_t k = p.object->kind();
    if (k != SheetObject::FRAGMENT && k != SheetObject::TEXT && k != SheetObject::GRAPHIC) return false;
  }
  return true;
}

std::string shown_markup(const AppState& app, const PlacedText& t) {
  if (t.text.find("[[") == std::string::npos) return {};
  return text_display_markup(t, app.interpret_text_chemically, app.caches.number_fields.get());
}

LayerItem layer_item(const AppState& app, const PaintedObject& p) {
  LayerItem item;
  item.selected = p.selected;
  if (const PlacedFragment* f = p.object->as_fragment()) {
    PlacedFragment r;
    r.id = f->id;
    r.style = f->style;
    r.x = f->x;
    r.y = f->y;
    r.scale = f->scale;
    item.record = std::move(r);
    item.graph_key = depiction_key(f->graph);
    return item;
  }
  item.record = *p.object;
  if (const PlacedText* t = p.object->get_if<PlacedText>()) item.shown = shown_markup(app, *t);
  return item;
}

bool same_item(const AppState& app, const LayerItem& kept, const PaintedObject& now) {
  if (kept.selected != now.selected || kept.record.kind() != now.object->kind()) return false;
  if (const PlacedFragment* f = now.object->as_fragment()) {
    const PlacedFragment& k = kept.record.get<PlacedFragment>();
    return k.id == f->id && k.x == f->x && k.y == f->y && k.scale == f->scale && k.style == f->style &&
           kept.graph_key == depiction_key(f->graph);
  }
  if (const PlacedText* t = now.object->get_if<PlacedText>())
    return kept.record.get<PlacedText>() == *t && kept.shown == shown_markup(app, *t);
  return kept.record.get<PlacedGraphic>() == now.object->get<PlacedGraphic>();
}

bool same_items(const AppState& app, const std::vector<LayerItem>& kept, const std::vector<PaintedObject>& now) {
  if (kept.size() != now.size()) return false;
  for (size_t i = 0; i < now.size(); ++i)
    if (!same_item(app, kept[i], now[i])) return false;
  return true;
}

// Paints the layer with `paint`, or shows its kept picture while `same` finds
// the recorded items those of this frame and the view is the one recorded;
// `items` makes this frame's items, `keep` marks their plans as in use. A layer
// that changed is painted on the list as before and recorded; the picture is
// made once a frame finds it unchanged, so that a layer changing every frame (a
// zoom, a drag) costs no more than it did without pictures.
template <class Same, class Items, class Keep, class Paint>
void paint_kept(AppState& app, KeptLayer& k, ImDrawList* list, ImVec2 origin, ImVec2 size, const LayerView& view,
                bool may_keep, const Same& same, const Items& items, const Keep& keep, const Paint& paint) {
  k.shown_kept = false;
  const auto paint_on_list = [&] {
    const int before = list->VtxBuffer.Size;
    paint(list);
    k.vertices = list->VtxBuffer.Size - before;
    k.pictured = false;
  };
  if (k.vertices < kKeptLayerVertices || !may_keep || app.export_frame.sheet_export_state != kSheetExportIdle) {
    paint_on_list();
    k.recorded = false;
    return;
  }
  if (!(k.recorded && k.view == view && same(k.items))) {
    paint_on_list();
    k.items = items();
    k.view = view;
    k.recorded = true;
    return;
  }
  // The picture covers whole pixels of the framebuffer, so that it is shown
  // pixel for pixel where the canvas would have drawn them.
  const ImVec2 fb = ImGui::GetIO().DisplayFramebufferScale;
  const float px0 = std::floor(origin.x * fb.x), py0 = std::floor(origin.y * fb.y);
  const int w = int(std::ceil((origin.x + size.x) * fb.x) - px0), h = int(std::ceil((origin.y + size.y) * fb.y) - py0);
  const ImVec2 top_left(px0 / fb.x, py0 / fb.y), bottom_right((px0 + float(w)) / fb.x, (py0 + float(h)) / fb.y);
  if (k.pictured) {
    keep();
  } else {
    if (k.target.width != w || k.target.height != h) {
      destroy_offscreen_target(k.target);
      if (w <= 0 || h <= 0 || !create_offscreen_target(w, h, k.target)) {
        paint_on_list();
        return;
      }
    }
    ImDrawList layer(ImGui::GetDrawListSharedData());
    layer._ResetForNewFrame();
    layer.Flags = list->Flags;
    layer._FringeScale = list->_FringeScale;
    layer.PushTextureID(ImGui::GetIO().Fonts->TexID);
    layer.PushClipRect(origin, ImVec2(origin.x + size.x, origin.y + size.y));
    paint(&layer);
    k.vertices = layer.VtxBuffer.Size;
    render_draw_list_to_offscreen(&layer, top_left, fb, k.target);
    k.pictured = true;
    ++layer_state().generation;
  }
  add_offscreen_picture(list, k.target, top_left, bottom_right);
  k.shown_kept = true;
}

// The sheet layer of one pass.
template <class Paint>
void paint_kept_objects(AppState& app, KeptLayer& k, ImDrawList* list, ImVec2 origin, ImVec2 size,
                        const std::vector<PaintedObject>& objects, const Paint& paint) {
  paint_kept(
      app, k, list, origin, size, layer_view(app, origin, size), may_be_kept(objects),
      [&](const std::vector<LayerItem>& kept) { return same_items(app, kept, objects); },
      [&] {
        std::vector<LayerItem> out;
        out.reserve(objects.size());
        for (const PaintedObject& p : objects) out.push_back(layer_item(app, p));
        return out;
      },
      [&] {
        for (const PaintedObject& p : objects)
          if (const PlacedFragment* f = p.object->as_fragment()) keep_plan(app.caches.plan_cache, f->id);
      },
      paint);
}

}  // namespace

void paint_sheet_layer(AppState& app, ImDrawList* list, ImVec2 origin, ImVec2 size, int pass) {
  LayerState& s = layer_state();
  if (pass == 1) {
    const std::vector<PaintedObject> objects = sheet_pass_objects(app, size, 1);
    paint_kept_objects(app, s.layers[1], list, origin, size, objects,
                       [&](ImDrawList* on) { draw_sheet_objects(app, on, origin, objects); });
    return;
  }
  sync_sheet_page(app);
  const std::vector<PaintedObject> objects = sheet_pass_objects(app, size, 0);
  const ImU32 background = app.settings.ui_dark ? IM_COL32(0x1C, 0x21, 0x2A, 0xFF) : IM_COL32(0x6A, 0x6D, 0x76, 0xFF);
  paint_kept_objects(app, s.layers[0], list, origin, size, objects, [&](ImDrawList* on) {
    on->AddRectFilled(origin, ImVec2(origin.x + size.x, origin.y + size.y), background);
    draw_sheet_page(app, on, origin, objects);
  });
}

uint64_t sheet_layer_generation() { return layer_state().generation; }

void paint_look_layer(AppState& app, ImDrawList* list, ImVec2 origin, ImVec2 size, const std::vector<LookPart>& parts,
                      const std::vector<const Style*>& styles, const std::function<void(ImDrawList*)>& paint) {
  LayerView view = layer_view(app, origin, size);
  view.graph_scale = app.view.graph_scale;
  view.graph_x = app.view.graph_offset.x;
  view.graph_y = app.view.graph_offset.y;
  // A look part stands for its graph by its depiction key, made with the part.
  const auto same = [&](const std::vector<LayerItem>& kept) {
    if (kept.size() != parts.size()) return false;
    for (size_t i = 0; i < parts.size(); ++i) {
      const PlacedFragment& k = kept[i].record.get<PlacedFragment>();
      if (k.id != parts[i].look || kept[i].graph_key != parts[i].depiction_key || k.style != *styles[i]) return false;
    }
    return true;
  };
  const auto items = [&] {
    std::vector<LayerItem> out(parts.size());
    for (size_t i = 0; i < parts.size(); ++i) {
      PlacedFragment r;
      r.id = parts[i].look;
      r.style = *styles[i];
      out[i].record = std::move(r);
      out[i].graph_key = parts[i].depiction_key;
    }
    return out;
  };
  const auto keep = [&] {
    for (const LookPart& part : parts) keep_plan(app.caches.plan_cache, look_plan_slot(part.look));
  };
  paint_kept(app, layer_state().layers[2], list, origin, size, view, true, same, items, keep, paint);
}

bool sheet_layer_shown_kept(int layer) { return layer_state().layers[std::clamp(layer, 0, 2)].shown_kept; }

void release_sheet_layer() {
  LayerState& s = layer_state();
  for (KeptLayer& k : s.layers) destroy_offscreen_target(k.target);
  s = LayerState{};
}
