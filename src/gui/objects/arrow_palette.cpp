// The arrow popup of the tool strip: the kind and width of new arrows and the
// twelve ready-made presets, dragged onto the canvas or armed by a click.
#include <algorithm>
#include <cmath>

#include "app/settings.h"
#include "depict/arrows.h"
#include "gui/canvas/draw_list_painter.h"
#include "gui/objects/palette_tables.h"
#include "gui/objects/strip_popups.h"
#include "platform/ui/imgui_compat.h"
#include "workspace/state/app_records.h"
#include "workspace/state/editor_settings.h"
#include "workspace/state/editor_states.h"

using quorvane::PlacedArrow;
using quorvane::VecPt;

namespace {


// A circular arc about the origin from angle a0 through sweep (radians, y down),
// as cubic pieces of at most a quarter turn.
void arc_spline(PlacedArrow& a, float radius, float a0, float sweep) {
  // The small addition stops rounding from adding a piece: a half turn gives 3.14159 / 1.57090,
  // just under 2, hence two pieces. At least one piece is kept, so a zero sweep does not divide by
  // zero below.
  const int pieces = std::max(1, int(std::ceil(std::fabs(sweep) / (1.5707964f + 1e-4f))));
  const float step = sweep / float(pieces);
  // Handle length, relative to the radius, with which a cubic follows an arc of this step; about
  // 0.552 for a quarter turn. It takes the sign of the step, so the handles also point the right
  // way for a negative sweep.
  const float k = 4.0f / 3.0f * std::tan(step / 4);
  auto point = [&](float t) { return VecPt{radius * std::cos(t), radius * std::sin(t)}; };
  auto push = [&](VecPt p) {
    a.spline.push_back(p.x);
    a.spline.push_back(p.y);
  };
  for (int i = 0; i < pieces; ++i) {
    const float t0 = a0 + step * float(i), t1 = t0 + step;
    const VecPt p0 = point(t0), p1 = point(t1);
    // Neighbouring pieces share an end point, so only the first piece writes its start. A half
    // turn stores 1 + 2 * 3 = 7 points, or 14 floats.
    if (i == 0) push(p0);
    push({p0.x - k * radius * std::sin(t0), p0.y + k * radius * std::cos(t0)});
    push({p1.x + k * radius * std::sin(t1), p1.y - k * radius * std::cos(t1)});
    push(p1);
  }
  // The plain end points repeat the ends of the spline, so both descriptions of the arrow agree.
  a.x1 = a.spline[0], a.y1 = a.spline[1];
  a.x2 = a.spline[a.spline.size() - 2], a.y2 = a.spline.back();
}

// The preset's arrow around (0, 0) in millimetres.
PlacedArrow preset_arrow(int preset, int kind, float width) {
  PlacedArrow a;
  a.type = uint8_t(kind);
  a.stroke = width;
  auto straight = [&](float x1, float y1, float x2, float y2) {
    a.x1 = x1, a.y1 = y1, a.x2 = x2, a.y2 = y2;
    a.cx = 0.5f * (x1 + x2), a.cy = 0.5f * (y1 + y2);
  };
  const float pi = 3.14159265f;
  switch (preset) {
    case 1: straight(-20, 0, 20, 0); break;
    case 2: straight(0, -10, 0, 10); break;
    case 3: straight(-8, 8, 8, -8); break;
    // With y down, angle -pi is the left end (-10, 0), and a positive quarter turn leads over to
    // the top (0, -10). Case 5 mirrors it from the right end (10, 0) to the same top.
    case 4: arc_spline(a, 10, -pi, pi / 2); break;
    case 5: arc_spline(a, 10, 0, -pi / 2); break;
    case 6: arc_spline(a, 8, -pi, pi); break;
    case 7: arc_spline(a, 8, 0, -pi); break;
    case 8: arc_spline(a, 8, -pi / 2, 1.5f * pi); break;
    case 9: arc_spline(a, 8, -pi / 2, -1.5f * pi); break;
    case 10:
      straight(-6, 0, 12, 0);
      // Pairs of x and y: two tail ends at (-12, -7) and (-12, 7), left of the shaft's start at x
      // = -6. Case 11 adds a third on the axis.
      a.tails = {-12, -7, -12, 7};
      break;
    case 11:
      straight(-6, 0, 12, 0);
      a.tails = {-12, -8, -12, 0, -12, 8};
      break;
    // Also serves preset 0 and numbers outside the list.
    default: straight(-12, 0, 12, 0); break;
  }
  return a;
}

}  // namespace

// Used for the popup's cells and for the picture under the pointer while dragging. The scale is
// pixels per millimetre, and the preset's origin lands on the given centre.
void draw_arrow_preset(ImDrawList* dl, ImVec2 centre, float scale, int preset, int kind, float width,
                       ImU32 colour) {
  const PlacedArrow a = preset_arrow(preset, kind, width);
  const quorvane::ViewTransform t{scale, centre.x, centre.y};
  const std::vector<VecPt> path = quorvane::arrow_path_points(a, t);
  // A width of 1 stands for 0.6 pt, which is 0.6 * 25.4 / 72 = 0.2117 mm. At a scale of 4 that is
  // 0.85 pixels, raised to 1 so that thin arrows stay visible.
  const float w = std::max(std::max(width, 0.05f) * 0.21166667f * scale, 1.0f);
  // The painter takes 0xAARRGGBB; the draw list's colour has red and blue swapped.
  const uint32_t argb = quorvane::argb_to_imgui(colour);
  quorvane::DrawListPainter painter(dl);
  quorvane::draw_arrow_object(painter, path, uint8_t(kind), w, argb);
  quorvane::draw_arrow_tails(painter, a, t, w, argb);
}

void draw_arrow_kind_popup(AppState& app, float s) {
  if (!ImGui::BeginPopup("##arrowkind")) return;
  // The flag is cleared as it is read, so one drop closes the popup once. The rest is still laid
  // out in this pass, which keeps the group and popup calls paired.
  if (arrow_preset_dropped_of(app)) {
    arrow_preset_dropped_of(app) = false;
    ImGui::CloseCurrentPopup();
  }
  ImGui::BeginGroup();
  for (const quorvane::ArrowKindGroup& group : quorvane::kArrowKindGroups) {
    ImGui::TextDisabled("%s", group.title);
    for (int i = 0; i < group.count; ++i) {
      const quorvane::LabelledKind& k = group.kinds[size_t(i)];
      if (ImGui::Selectable(k.label, settings_of(app).arrow_kind == k.kind, 0, ImVec2(230 * s, 0))) {
        settings_of(app).arrow_kind = k.kind;
        // Picking a kind disarms a preset; -1 matches no cell below.
        pending_arrow_preset_of(app) = -1;
        save_settings(app);
      }
    }
    ImGui::Spacing();
  }
  // The slider shows points while the setting counts in units of 0.6 pt, so 1.2 pt is stored as 2.
  // The lower bound on storing matters for typed values, which ImGui lets go beyond the slider's
  // range.
  float shown = 0.6f * settings_of(app).arrow_width;
  ImGui::SetNextItemWidth(150 * s);
  if (ImGui::SliderFloat("Width", &shown, 0.3f, 6.0f, "%.2f pt")) {
    settings_of(app).arrow_width = std::max(shown / 0.6f, 0.3f);
    save_settings(app);
  }
  quorvane::imgui_compat::set_item_tooltip(
      "Line width of new arrows.\nA placed arrow keeps its own width; drag\nits side handle to change it.");
  ImGui::EndGroup();

  ImGui::SameLine();
  ImGui::BeginGroup();
  ImGui::TextDisabled("Drag onto the canvas, or click then click");
  const ImU32 text = ImGui::GetColorU32(ImGuiCol_Text);
  for (int i = 0; i < 12; ++i) {
    if (i % 4 != 0) ImGui::SameLine();
    // All twelve cells use the same label, so the pushed number is what tells them apart for
    // ImGui.
    ImGui::PushID(i);
    const bool released = ImGui::InvisibleButton("##preset", ImVec2(64 * s, 52 * s));
    const ImVec2 lo = ImGui::GetItemRectMin(), hi = ImGui::GetItemRectMax();
    const bool chosen = pending_arrow_preset_of(app) == i && current_tool_of(app) == TOOL_ARROW;
    ImDrawList* dl = ImGui::GetWindowDrawList();
    if (ImGui::IsItemHovered() || chosen)
      dl->AddRectFilled(lo, hi, ImGui::GetColorU32(chosen ? ImGuiCol_ButtonActive : ImGuiCol_ButtonHovered), 4 * s);
    const ImVec2 c(0.5f * (lo.x + hi.x), 0.5f * (lo.y + hi.y));
    // Preset 1 is 40 mm long against 24 for preset 0. At the full 1.9 it would take 76 units of a
    // 64 unit cell; reduced by 0.62 it takes about 47.
    draw_arrow_preset(dl, c, i == 1 ? 1.9f * s * 0.62f : 1.9f * s, i, settings_of(app).arrow_kind,
                      settings_of(app).arrow_width, text);
    if (ImGui::BeginDragDropSource(ImGuiDragDropFlags_None)) {
      // ImGui copies the payload, so a local variable will do. A drop target has to use the same
      // type name and read an int32_t.
      const int32_t payload = i;
      ImGui::SetDragDropPayload("QV_ARROW_PRESET", &payload, sizeof payload);
      const ImVec2 corner = ImGui::GetCursorScreenPos();
      // Drawing into the draw list does not enlarge the drag tooltip, so this reserves the room;
      // the arrow is centred in it at 45, 35.
      ImGui::Dummy(ImVec2(90 * s, 70 * s));
      draw_arrow_preset(ImGui::GetWindowDrawList(), ImVec2(corner.x + 45 * s, corner.y + 35 * s),
                        i == 1 ? 3 * s : 4 * s, i, settings_of(app).arrow_kind, settings_of(app).arrow_width, text);
      ImGui::EndDragDropSource();
    }
    // The distance is squared, so a click may wander less than 4 pixels between press and release.
    // A longer movement was a drag, which must not arm the preset as well.
    if (released && ImGui::GetIO().MouseDragMaxDistanceSqr[0] < 16) {
      current_tool_of(app) = TOOL_ARROW;
      pending_arrow_preset_of(app) = i;
      ImGui::CloseCurrentPopup();
    }
    quorvane::imgui_compat::set_item_tooltip("%s", quorvane::kArrowPresetNames[size_t(i)]);
    ImGui::PopID();
  }
  ImGui::Spacing();
  ImGui::TextDisabled("Or drag on empty space to draw your own.");
  ImGui::EndGroup();
  ImGui::EndPopup();
}
