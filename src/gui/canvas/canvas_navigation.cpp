/*
 * Keeps the view as a zoom in pixels per sheet unit and a pan in canvas pixels, so a sheet
 * coordinate x lands at pan + zoom * x. The zoom steps go through zoom_about_point and the box
 * fits through zoom_view_to_box. The scroll bars derive from the same pan and zoom:
 * scrollbar_geometry feeds the hit test, the drawing and the drag, which turns a thumb position
 * back into a pan. handle_canvas_navigation carries a scroll or pan from one call to the next in
 * app.view.navigation, so a gesture goes on after the pointer leaves the canvas.
 */
#include "gui/canvas/canvas_navigation.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "depict/drawn_bounds.h"
#include "gui/canvas/selection_box.h"
#include "gui/canvas/sheet_geometry.h"
#include "platform/ui/imgui_compat.h"
#include "workspace/state/app_state.h"

using namespace quorvane;

namespace {

// The length a scroll bar covers, in sheet units: the page, or 297 by 210 without a sheet, plus a
// margin of 20 on each side. Axis 1 is horizontal, another value vertical. A page 297 wide gives
// 337.
float page_extent(const AppState& app, int axis) {
  const Sheet* s = app.document.current_sheet();
  const float page = axis == 1 ? (s ? s->page_width : 297.0f) : (s ? s->page_height : 210.0f);
  return page + 40;
}

// Returns a reference so that handle_canvas_navigation can assign the pan of an axis through it.
float& scroll_of(AppState& app, int axis) { return axis == 1 ? app.view.view_pan.x : app.view.view_pan.y; }
float scroll_of(const AppState& app, int axis) { return axis == 1 ? app.view.view_pan.x : app.view.view_pan.y; }

// AllowWhenBlockedByActiveItem keeps this true while a pressed item holds the mouse, and
// ChildWindows counts the pointer over a child window as well.
bool canvas_window_hovered() {
  return ImGui::IsWindowHovered(ImGuiHoveredFlags_AllowWhenBlockedByActiveItem | ImGuiHoveredFlags_ChildWindows);
}

// Every pointer gesture of the canvas back to idle (a chord pan takes the buttons).
void cancel_pointer_gestures(AppState& app) {
  app.atom_press = AtomPress{};
  app.fragment_press = FragmentPress{};
  app.bond_draw = BondDraw{};
  app.rubber_band = RubberBand{};
  app.selection_drag_active = false;
  app.rotation_drag = RotationDrag{};
  // Idle is -1 here, while object_handle_drag below is idle at 0.
  app.pressed_arrow = -1;
  app.arrow_drag_out = ArrowDragOut{};
  app.arrow_handle_drag = ArrowHandleDrag{};
  app.object_press = ObjectPress{};
  app.object_handle_drag = 0;
  app.handle_drag = HandleDragStart{};
}

}  // namespace

void zoom_about_point(AppState& app, float zoom, float px, float py) {
  const float old = app.view.view_zoom;
  // The negated comparison also catches a NaN zoom, which is replaced instead of being divided by.
  if (!(old > 0)) {
    app.view.view_zoom = zoom;
    return;
  }
  // std::clamp lets a NaN through, and it would spread into the pan.
  if (!std::isfinite(zoom)) return;
  const float z = std::clamp(zoom, kMinZoom, kMaxZoom);
  // (px - pan) / old is the sheet point under px, and the new pan puts it back there. With pan
  // 100, zoom 2 and px 300 that point is 100; zoom 4 then gives pan 300 - 400 = -100. The clamped
  // z is used, so a step stopped by a limit does not shift the sheet.
  app.view.view_pan.x = px - (px - app.view.view_pan.x) / old * z;
  app.view.view_pan.y = py - (py - app.view.view_pan.y) / old * z;
  app.view.view_zoom = z;
}

// Before the view is fitted the zoom is 0, so the product is 0 too and the view stays unfitted.
void zoom_by_factor(AppState& app, float factor, ImVec2 size) {
  zoom_about_point(app, factor * app.view.view_zoom, size.x / 2, size.y / 2);
}

void zoom_actual_size(AppState& app, ImVec2 size) { zoom_about_point(app, kActualSizeZoom, size.x / 2, size.y / 2); }

void fit_view_to_rect(AppState& app, const ObjectBounds& box, ImVec2 size) {
  zoom_view_to_box(app.view, box, {size.x, size.y});
}

bool drawing_sheet_box(AppState& app, ObjectBounds& box) {
  const Sheet* sheet = app.document.current_sheet();
  if (!sheet) return false;
  // Starts afresh, so nothing the caller had in the box is merged in. Without a sheet the caller's
  // box is left as it was.
  box = ObjectBounds{};
  for (const SheetObject& o : sheet->objects) {
    ObjectBounds b;
    if (o.as_fragment()) {
      // The working structure with the canvas's ring record: a large ring network
      // is not searched again for its box.
      const bool edited = o.id() == app.edited_fragment_id;
      b = drawn_object_bounds(&o, edited ? &app.editor.graph : nullptr, edited ? &app.caches.ring_cache : nullptr);
    } else if (const PlacedStoichTable* t = o.get_if<PlacedStoichTable>()) {
      b = {t->x, t->y, t->x + t->w, t->y + t->h, true};
    } else {
      ObjectBox ob;
      if (!object_box(app, o, ob)) continue;
      b = ob;
    }
    merge_box(box, b);
  }
  return box.valid;
}

// Also true when nothing is drawn or the view is not fitted, as there is no box to compare.
bool drawing_shown(AppState& app, ImVec2 size) {
  ObjectBounds box;
  const float z = app.view.view_zoom;
  if (!drawing_sheet_box(app, box) || !(z > 0)) return true;
  const float right = size.x - kScrollbarBand, bottom = size.y - kScrollbarBand;
  // With pan -50 and zoom 4 a left edge at sheet 10 falls at canvas -10, which counts as not
  // shown.
  return app.view.view_pan.x + z * box.x0 >= 0 && app.view.view_pan.y + z * box.y0 >= 0 &&
         app.view.view_pan.x + z * box.x1 <= right && app.view.view_pan.y + z * box.y1 <= bottom;
}

void fit_view_to_drawing(AppState& app, ImVec2 size) {
  ObjectBounds box;
  if (!drawing_sheet_box(app, box)) return;
  fit_view_to_rect(app, box, size);
  const float most = 2 * kActualSizeZoom;
  // Shrinks about the middle of the area clear of the scroll bars, so the drawing stays centred.
  // Without the cap a single small molecule would be blown up to fill the window.
  if (app.view.view_zoom > most) zoom_about_point(app, most, (size.x - kScrollbarBand) / 2, (size.y - kScrollbarBand) / 2);
}

bool selection_sheet_box(AppState& app, ObjectBounds& box) {
  box = ObjectBounds{};
  auto add = [&](float x0, float y0, float x1, float y1) {
    // One non-finite coordinate would spoil the min and max below, so the whole contribution is
    // dropped.
    if (!std::isfinite(x0) || !std::isfinite(y0) || !std::isfinite(x1) || !std::isfinite(y1)) return;
    if (!box.valid) {
      box = {x0, y0, x1, y1, true};
      return;
    }
    box.x0 = std::min(box.x0, x0), box.y0 = std::min(box.y0, y0);
    box.x1 = std::max(box.x1, x1), box.y1 = std::max(box.y1, y1);
  };
  const Selection& s = app.selection;
  const MoleculeGraph& g = app.editor.graph;
  const Sheet* sheet = app.document.current_sheet();
  const SheetObject* edited = sheet ? sheet->object_by_id(app.edited_fragment_id) : nullptr;
  const PlacedFragment* f = edited ? edited->as_fragment() : nullptr;
  // Atom coordinates become sheet ones through the edited fragment's position and scale: x 50,
  // scale 10 and an atom at 1.5 give 65. Without an edited fragment, or for an atom no longer
  // live, nothing is added. One atom alone gives a valid box of zero size.
  auto atom = [&](int32_t a) {
    if (!f || !g.is_atom_live(a)) return;
    const float x = f->x + f->scale * g.atoms[size_t(a)].x, y = f->y + f->scale * g.atoms[size_t(a)].y;
    add(x, y, x, y);
  };
  for (int32_t a : s.atoms) atom(a);
  // The current atom may be in the set as well; adding a point twice does not change the box.
  atom(s.current_atom);
  auto bond = [&](int32_t b) {
    if (!g.is_bond_live(b)) return;
    atom(g.bonds[size_t(b)].atom1);
    atom(g.bonds[size_t(b)].atom2);
  };
  for (int32_t b : s.bonds) bond(b);
  bond(s.current_bond);
  if (sheet) {
    auto object = [&](int32_t id) {
      const SheetObject* o = id > 0 ? sheet->object_by_id(id) : nullptr;
      if (!o) return;
      const ObjectBounds b = sheet_object_bounds(o, o->id() == app.edited_fragment_id ? &g : nullptr, app.text_measurer);
      if (b.valid) add(b.x0, b.y0, b.x1, b.y1);
    };
    for (int32_t id : s.objects) object(id);
    for (int32_t id : s.arrows) object(id);
    object(s.current_object);
    object(s.current_arrow);
  }
  return box.valid;
}

std::string zoom_percent_text(float zoom) {
  char buf[32];
  // With 3.7795277 as actual size, a zoom of 0.2 is 5.29 per cent and reads "  5%".
  std::snprintf(buf, sizeof buf, "%3.0f%%", double(zoom > 0 ? zoom / kActualSizeZoom * 100 : 100.0f));
  return buf;
}

void draw_zoom_panel(AppState& app, ImVec2 origin, ImVec2 size) {
  if (size.x < 260 || size.y < 120) return;
  ImGui::SetNextWindowPos(ImVec2(origin.x + size.x - 236 - 12, origin.y + size.y - 30 - 12));
  ImGui::SetNextWindowSize(ImVec2(236, 30));
  ImGui::SetNextWindowBgAlpha(0.88f);
  ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(5, 4));
  ImGui::PushStyleVar(ImGuiStyleVar_ItemSpacing, ImVec2(4, 4));
  const ImGuiWindowFlags flags = ImGuiWindowFlags_NoTitleBar | ImGuiWindowFlags_NoResize | ImGuiWindowFlags_NoMove |
                                 ImGuiWindowFlags_NoScrollbar | ImGuiWindowFlags_NoCollapse |
                                 ImGuiWindowFlags_AlwaysAutoResize | ImGuiWindowFlags_NoSavedSettings |
                                 ImGuiWindowFlags_NoFocusOnAppearing | ImGuiWindowFlags_NoNavInputs |
                                 ImGuiWindowFlags_NoNavFocus;
  if (ImGui::Begin("##zoompanel", nullptr, flags)) {
    const float cx = size.x / 2, cy = size.y / 2;
    // 0.8 and 1.25 are reciprocals, so one step undoes the other unless a zoom limit cut it short.
    if (ImGui::SmallButton("-")) zoom_about_point(app, app.view.view_zoom * 0.8f, cx, cy);
    imgui_compat::set_item_tooltip("Zoom out (Ctrl+-)");
    ImGui::SameLine();
    ImGui::TextUnformatted(zoom_percent_text(app.view.view_zoom).c_str());
    ImGui::SameLine();
    if (ImGui::SmallButton("+")) zoom_about_point(app, app.view.view_zoom * 1.25f, cx, cy);
    imgui_compat::set_item_tooltip("Zoom in (Ctrl+=)");
    ImGui::SameLine();
    if (ImGui::SmallButton("100%")) zoom_about_point(app, kActualSizeZoom, cx, cy);
    imgui_compat::set_item_tooltip("Actual size \xE2\x80\x94 1 sheet-mm on screen (Ctrl+0)");
    ImGui::SameLine();
    // Fits nothing by itself: 0 marks the view as not fitted, which also hides the scroll bars and
    // stops the wheel until a positive zoom is stored.
    if (ImGui::SmallButton("Fit")) app.view.view_zoom = 0;
    imgui_compat::set_item_tooltip("Fit the sheet in the window");
    ImGui::SameLine();
    ObjectBounds box;
    const bool any = selection_sheet_box(app, box);
    if (!any) {
      // With nothing selected the button is drawn at half alpha and its click result is ignored.
      // The tooltip test below asks about the last item, which is this button in either branch.
      ImGui::PushStyleVar(ImGuiStyleVar_Alpha, ImGui::GetStyle().Alpha * 0.5f);
      ImGui::SmallButton("Sel");
      ImGui::PopStyleVar();
    } else if (ImGui::SmallButton("Sel")) {
      fit_view_to_rect(app, box, size);
    }
    if (ImGui::IsItemHovered(ImGuiHoveredFlags_AllowWhenDisabled))
      ImGui::SetTooltip("%s", any ? "Zoom to the selection" : "Zoom to the selection (nothing selected)");
  }
  // ImGui needs End even when Begin returned false.
  ImGui::End();
  ImGui::PopStyleVar(2);
}

// E is the canvas length along the bar, X the one across it and K the scrolled extent. With E 674,
// zoom 4 and K 337 the view spans 168.5 units, half the extent, so the thumb takes 335 of the 670
// px track. A pan of 80 shows the margin's outer edge and puts the thumb at 0.
ScrollbarGeometry scrollbar_geometry(const AppState& app, ImVec2 size, int axis) {
  ScrollbarGeometry g;
  const float E = axis == 1 ? size.x : size.y, X = axis == 1 ? size.y : size.x;
  const float K = page_extent(app, axis);
  const float z = app.view.view_zoom;
  if (!(z > 0) || E / z >= K) return g;
  g.visible = true;
  g.track_start = 2;
  g.track_length = E - 4;
  // The floor of 24 px keeps the thumb large enough to grab on a far zoomed-in sheet.
  g.thumb_length = std::max(std::min(E / z / K, 1.0f) * (E - 4), 24.0f);
  g.thumb_start = (20 - scroll_of(app, axis) / z) / K * (E - 4);
  g.cross_start = X - 9;
  g.cross_end = X - 2;
  return g;
}

// Tests only the distance across the bar, in a band of 14 px that is wider than the drawn 7 px.
// Where the two bands meet the horizontal bar wins, and axis is written only on a hit.
bool scrollbar_at(const AppState& app, ImVec2 l, ImVec2 size, int& axis) {
  for (int a : {1, 2}) {
    if (!scrollbar_geometry(app, size, a).visible) continue;
    const float across = a == 1 ? l.y : l.x, X = a == 1 ? size.y : size.x;
    if (across >= X - 14 && across <= X) {
      axis = a;
      return true;
    }
  }
  return false;
}

void draw_canvas_scrollbars(AppState& app, ImVec2 origin, ImVec2 size) {
  int hot = 0;
  if (canvas_window_hovered()) {
    const ImVec2 m = ImGui::GetIO().MousePos;
    scrollbar_at(app, ImVec2(m.x - origin.x, m.y - origin.y), size, hot);
  }
  ImDrawList* list = ImGui::GetWindowDrawList();
  for (int axis : {1, 2}) {
    const ScrollbarGeometry g = scrollbar_geometry(app, size, axis);
    if (!g.visible) continue;
    auto rect = [&](float a0, float a1) {
      return axis == 1 ? std::pair{ImVec2(origin.x + a0, origin.y + g.cross_start), ImVec2(origin.x + a1, origin.y + g.cross_end)}
                       : std::pair{ImVec2(origin.x + g.cross_start, origin.y + a0), ImVec2(origin.x + g.cross_end, origin.y + a1)};
    };
    const auto track = rect(g.track_start, g.track_start + g.track_length);
    list->AddRectFilled(track.first, track.second, IM_COL32(0, 0, 0, 0x12), 3);
    const auto thumb = rect(g.track_start + g.thumb_start, g.track_start + g.thumb_start + g.thumb_length);
    // Hot stays 0 away from the bars, which matches neither axis.
    const bool active = app.view.navigation.scroll_axis == axis || hot == axis;
    list->AddRectFilled(thumb.first, thumb.second, active ? IM_COL32(0x4A, 0x90, 0xD9, 0xB4) : IM_COL32(0x46, 0x46, 0x50, 0x6E),
                        3);
  }
}

bool handle_canvas_navigation(AppState& app, ImVec2 origin, ImVec2 size) {
  const ImGuiIO& io = ImGui::GetIO();
  const ImVec2 l(io.MousePos.x - origin.x, io.MousePos.y - origin.y);
  const bool hovered = l.x >= 0 && l.x < size.x && l.y >= 0 && l.y < size.y && canvas_window_hovered();
  CanvasNavigation& nav = app.view.navigation;
  // A scroll drag under way comes first and owns the mouse until the button is up, wherever the
  // pointer goes.
  if (nav.scroll_axis != 0) {
    if (!io.MouseDown[0]) {
      nav.scroll_axis = 0;
      return true;
    }
    const int axis = nav.scroll_axis;
    const ScrollbarGeometry g = scrollbar_geometry(app, size, axis);
    const float along = axis == 1 ? l.x : l.y;
    // Measured from the press, so rounding does not add up. The sheet moves against the thumb: 67
    // px on a 670 px track with extent 337 and zoom 4 lowers the pan by 134.8.
    if (g.track_length > 0)
      scroll_of(app, axis) = nav.scroll_start_offset - (along - nav.scroll_start_pointer) * app.view.view_zoom *
                                                           page_extent(app, axis) / g.track_length;
    return true;
  }
  int axis = 0;
  if (hovered && ImGui::IsMouseClicked(0) && scrollbar_at(app, l, size, axis)) {
    const ScrollbarGeometry g = scrollbar_geometry(app, size, axis);
    const float along = axis == 1 ? l.x : l.y;
    const float m = along - g.track_start;
    // A press beside the thumb centres the thumb on the pointer, by the inverse of the thumb_start
    // formula.
    if ((m < g.thumb_start || m > g.thumb_start + g.thumb_length) && g.track_length > 0)
      scroll_of(app, axis) =
          -((m - g.thumb_length / 2) / g.track_length * page_extent(app, axis) - 20) * app.view.view_zoom;
    // Recorded after that jump, so the drag goes on from the new pan.
    nav.scroll_axis = axis;
    nav.scroll_start_pointer = along;
    nav.scroll_start_offset = scroll_of(app, axis);
    return true;
  }
  // Does not return, so a wheel step and a pan can act in the same call.
  if (hovered && io.MouseWheel != 0 && app.view.view_zoom > 0)
    zoom_about_point(app, app.view.view_zoom * std::pow(1.18f, io.MouseWheel), l.x, l.y);
  const bool middle = io.MouseDown[2];
  const bool chord = io.MouseDown[0] && io.MouseDown[1];
  if (!nav.panning) {
    if (!hovered || (!middle && !chord)) {
      // After a chord pan one button may still be held. Input stays claimed until both are up, and
      // for the call that sees the release, so the leftover button does not start a tool gesture.
      if (nav.chord) {
        if (io.MouseDown[0] || io.MouseDown[1]) return true;
        nav.chord = false;
        return true;
      }
      return false;
    }
    nav.panning = true;
    nav.pan_last = {io.MousePos.x, io.MousePos.y};
    // The first button of the chord may already have begun a gesture, which must not go on during
    // the pan.
    if (chord) {
      cancel_pointer_gestures(app);
      nav.chord = true;
    }
    return true;
  }
  if (!middle && !chord) {
    nav.panning = false;
    return true;
  }
  app.view.view_pan.x += io.MousePos.x - nav.pan_last.x;
  app.view.view_pan.y += io.MousePos.y - nav.pan_last.y;
  nav.pan_last = {io.MousePos.x, io.MousePos.y};
  return true;
}
