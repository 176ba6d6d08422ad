// The shape popups of the tool strip: the grid of shape previews with the lists
// of brackets, symbols and condition pictures, and the line, fill, corner and
// shadow settings of the selected shapes or of the template new shapes copy.
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "app/textures.h"
#include "depict/graphics.h"
#include "gui/canvas/colour_menu.h"
#include "gui/canvas/draw_list_painter.h"
#include "gui/objects/condition_clipart.h"
#include "gui/objects/palette_tables.h"
#include "gui/objects/strip_popups.h"
#include "gui/objects/tool_icons.h"
#include "platform/ui/imgui_compat.h"
#include "workspace/state/app_records.h"
#include "workspace/state/document_state.h"
#include "workspace/state/drawing_choices.h"
#include "workspace/state/editor_settings.h"
#include "workspace/commands/selection_queries.h"
#include "workspace/state/undo_history.h"

using quorvane::PlacedGraphic;
using quorvane::ShapeCell;

namespace {

// Degrees times this gives radians, so 90 becomes about 1.5708; the factor 57.29578 further down
// is its inverse.
constexpr float kDegToRad = 0.0174533f;

// Draws one clickable preview from a copy of the style template, so stroke and colours match what
// a new shape would get. A click stores the cell's kind, flags, circle switch and arc angle in the
// shape settings and arms the shape tool. Every cell uses the same button label, so id must differ
// between cells of one popup.
void shape_preview_button(AppState& app, const ShapeCell& cell, int id, float size) {
  ImGui::PushID(id);
  const bool clicked = ImGui::InvisibleButton("##sp", ImVec2(size, size));
  const ImVec2 lo = ImGui::GetItemRectMin();
  ShapeSettings& ss = drawing_of(app).shape_settings;
  const PlacedGraphic& templ = ss.style_template;
  const float radians = cell.arc_degrees * kDegToRad;
  // The end-head bit 0x40 is masked out because cells do not carry it: template flags 0x41 still
  // match a dashed cell with 0x01. Other extra bits, such as a shadow, stop the match. The angle
  // counts only for arcs (kind 4), within 0.001 rad.
  const bool current = current_tool_of(app) == TOOL_SHAPE && cell.kind == ss.kind &&
                       cell.flags == (templ.gflags & ~0x40) && bool(cell.circle) == ss.square &&
                       (cell.kind != 4 || std::fabs(radians - ss.arc_angle) < 0.001f);
  ImDrawList* dl = ImGui::GetWindowDrawList();
  if (ImGui::IsItemHovered() || current)
    dl->AddRectFilled(lo, ImGui::GetItemRectMax(),
                      ImGui::GetColorU32(current ? ImGuiCol_ButtonActive : ImGuiCol_ButtonHovered),
                      4 * quorvane::icon_look().scale);
  PlacedGraphic g = templ;
  g.kind = cell.kind;
  // Only the end-head bit comes from the template; the rest is the cell's. Template 0x44 with cell
  // 0x01 gives 0x41.
  g.gflags = uint8_t((templ.gflags & 0x40) | cell.flags);
  g.rot = 0;
  if (cell.kind == 4) g.sweep = radians;
  // Colour 0 means that none was set, and the preview then takes the theme's text colour. ImGui
  // packs red in the lowest byte while graphics keep it in bits 16 to 23, so red and blue trade
  // places: 0xFF332211 becomes 0x112233.
  if (g.color == 0) {
    const ImU32 text = ImGui::GetColorU32(ImGuiCol_Text);
    g.color = ((text & 0xFF) << 16) | (text & 0xFF00) | ((text >> 16) & 0xFF);
  }
  // The coordinates lie in a square of 10 by 10 units, which the view transform scales by size /
  // 10. Each frame is centred in it: for a circle 1.8 + 6.4 + 1.8 = 10. The line starts at the
  // bottom and has a negative height.
  if (cell.kind == 0) {
    g.x = 2, g.y = 8, g.w = 6, g.h = -6;
  } else if (cell.kind == 4) {
    g.x = 2.6f, g.y = 2.6f, g.w = g.h = 4.8f;
  } else if (cell.circle) {
    g.x = g.y = 1.8f, g.w = g.h = 6.4f;
  } else {
    g.x = 1.2f, g.y = 2.6f, g.w = 7.6f, g.h = 4.8f;
  }
  quorvane::DrawListPainter painter(dl);
  quorvane::draw_graphic_object(painter, g, quorvane::ViewTransform{size / 10, lo.x, lo.y});
  // The kind goes to the shape settings and not into the template, so code that needs the kind of
  // a new shape must read shape_settings.kind. Stroke and colours of the template stay as they
  // are.
  if (clicked) {
    ss.kind = cell.kind;
    ss.style_template.gflags = uint8_t((templ.gflags & 0x40) | cell.flags);
    ss.square = cell.circle != 0;
    ss.arc_angle = radians;
    current_tool_of(app) = TOOL_SHAPE;
    ImGui::CloseCurrentPopup();
  }
  ImGui::PopID();
}

// The clip-art row of the condition palette that draws this graphic kind, or -1.
int clipart_item_for_kind(int kind) {
  // The first match wins. Items with a badge text or without a picture are passed over, and on -1
  // the caller treats the kind as an ordinary shape.
  const auto& items = quorvane::condition_palette_items();
  for (size_t i = 0; i < items.size(); ++i)
    if (items[i].badge_text[0] == 0 && items[i].graphic_kind == kind && items[i].picture) return int(i);
  return -1;
}

// Unpacks 0xRRGGBB into opaque ImGui floats; 0x1A in a channel becomes 26 / 255, about 0.1.
ImVec4 rgb_vec(uint32_t rgb) {
  return ImVec4(float((rgb >> 16) & 0xFF) / 255, float((rgb >> 8) & 0xFF) / 255, float(rgb & 0xFF) / 255, 1);
}

// A colour swatch button that opens a popup with the colour menu; true when a
// colour was chosen (stored in *chosen).
bool colour_button(AppState& app, const char* id, const char* popup, uint32_t shown, float side,
                   const char* tooltip, uint32_t* chosen) {
  if (ImGui::ColorButton(id, rgb_vec(shown), ImGuiColorEditFlags_NoTooltip, ImVec2(side, side)))
    ImGui::OpenPopup(popup);
  // The tooltip has to be set before the popup begins, because it attaches to the last item drawn,
  // which is still the swatch here.
  if (tooltip) quorvane::imgui_compat::set_item_tooltip("%s", tooltip);
  bool picked = false;
  // BeginPopup is true only while the popup is open, and EndPopup may be called only then. Callers
  // use *chosen only after a true result.
  if (ImGui::BeginPopup(popup)) {
    if (color_picker_menu(settings_of(app), chosen)) {
      picked = true;
      ImGui::CloseCurrentPopup();
    }
    ImGui::EndPopup();
  }
  return picked;
}

}  // namespace

// Bit 0x01 means a broken line and the dotted field selects dots over dashes. Switching off here
// or in set_shape_dotted clears both, which leaves a solid line.
void set_shape_dashed(PlacedGraphic& g, bool on) {
  g.dotted = false;
  g.gflags = uint8_t(on ? g.gflags | 0x01 : g.gflags & ~0x01);
}

void set_shape_dotted(PlacedGraphic& g, bool on) {
  g.dotted = on;
  g.gflags = uint8_t(on ? g.gflags | 0x01 : g.gflags & ~0x01);
}

void set_shape_convexity(PlacedGraphic& g, float value) { g.bulge = std::fabs(value) < 0.02f ? 0 : value; }

// The kind is a separate argument because the template's own kind field does not follow the chosen
// shape. For the template, callers pass shape_settings.kind.
void set_shape_rounded(PlacedGraphic& g, bool on, int kind) {
  if (kind != 1) return;
  g.gflags = uint8_t(on ? g.gflags | 0x20 : g.gflags & ~0x20);
}

void apply_fill_mode(int mode, PlacedGraphic& g) {
  if (g.kind != 1 && g.kind != 2) return;
  // The mask 0x67 clears the three fill bits 0x08, 0x10 and 0x80 together, so that at most one is
  // set afterwards. Flags 0x8D with mode 2 become 0x05 and then 0x15; mode 0 stops at 0x05.
  g.gflags &= 0x67;
  if (mode == 1) g.gflags |= 0x08;
  if (mode == 2) g.gflags |= 0x10;
  if (mode == 3) g.gflags |= 0x80;
}

void draw_shape_kind_popup(AppState& app, float s) {
  if (!ImGui::BeginPopup("##shapekind")) return;
  ImGui::TextDisabled("Shapes");
  const float cell = 40 * s;
  // Starting at 1000 keeps these IDs apart from those of the group buttons below, which count from
  // 0.
  int id = 1000;
  for (int row = 0; row < 4; ++row) {
    for (size_t col = 0; col < quorvane::kShapeStyleColumns.size(); ++col) {
      if (col > 0) ImGui::SameLine();
      const auto& [flags, style] = quorvane::kShapeStyleColumns[col];
      // Rows 0 and 1 are kind 2, first as a circle and then as an ellipse; rows 2 and 3 are kind
      // 1, first with the rounded bit 0x20. A column with flags 0x08 therefore gives 0x28 in row
      // 2.
      ShapeCell c{uint8_t(row <= 1 ? 2 : 1), uint8_t(flags | (row == 2 ? 0x20 : 0)), uint8_t(row == 0), 0, ""};
      shape_preview_button(app, c, id++, cell);
      quorvane::imgui_compat::set_item_tooltip("%s, %s", quorvane::kShapeRowNames[size_t(row)], style);
    }
    ImGui::SameLine(0, 10 * s);
    // There are line cells for the first three rows only; the fourth gets an empty cell of the
    // same size, so that its arcs stay in line with those above.
    if (row < 3) {
      const ShapeCell& line = quorvane::kShapeLineCells[size_t(row)];
      shape_preview_button(app, line, id++, cell);
      quorvane::imgui_compat::set_item_tooltip("%s", line.name);
    } else {
      ImGui::Dummy(ImVec2(cell, cell));
    }
    const float degrees = quorvane::kShapeArcDegrees[size_t(row)];
    for (uint8_t dashed : {uint8_t(0), uint8_t(1)}) {
      ImGui::SameLine();
      const ShapeCell arc{4, dashed, 0, degrees, ""};
      shape_preview_button(app, arc, id++, cell);
      quorvane::imgui_compat::set_item_tooltip("%s%.0f-degree arc", dashed ? "Dashed " : "", degrees);
    }
  }
  ImGui::Spacing();
  int running = 0;
  // Counting starts at 1, so group 0 gets no buttons here.
  for (size_t gi = 1; gi < quorvane::kShapeGroups.size(); ++gi) {
    const quorvane::ShapeGroup& group = quorvane::kShapeGroups[gi];
    ImGui::TextDisabled("%s", group.title);
    for (int i = 0; i < group.count; ++i) {
      if (i > 0) ImGui::SameLine();
      const quorvane::LabelledKind& k = group.kinds[size_t(i)];
      // A kind with clip art shows that picture and places the item on click; any other kind shows
      // a drawn glyph and arms the shape tool.
      const int clip = clipart_item_for_kind(k.kind);
      quorvane::IconGlyph glyph = quorvane::IconGlyph::of(quorvane::IconGlyph::CLIPART, k.kind);
      // The picture takes 0.8 of the shorter button side, rounded to whole pixels: at scale 1 that
      // is 30.4, so 30.
      if (clip >= 0)
        glyph.texture = quorvane::condition_icon_texture(quorvane::condition_palette_items()[size_t(clip)].picture,
                                                         int(std::lround(0.8f * std::min(38 * s, 44 * s))));
      const bool active = clip < 0 && drawing_of(app).shape_settings.kind == k.kind;
      ImGui::PushID(running++);
      if (quorvane::icon_button("shapekind", active, ImVec2(44 * s, 38 * s), glyph)) {
        if (clip >= 0) {
          place_condition_item(app, clip);
        } else {
          drawing_of(app).shape_settings.kind = uint8_t(k.kind);
          // Clears the switch that a circle cell may have left on.
          drawing_of(app).shape_settings.square = false;
          current_tool_of(app) = TOOL_SHAPE;
        }
        ImGui::CloseCurrentPopup();
      }
      quorvane::imgui_compat::set_item_tooltip("%s", k.label);
      ImGui::PopID();
    }
  }
  ImGui::EndPopup();
}

// Shows the values of the first selected shape, or of the template when nothing is selected, and
// writes each edit to all targets. For selected shapes the undo step is pushed before the write,
// since the snapshot must hold the old values. Template edits push none.
void draw_shape_style_popup(AppState& app, float s) {
  if (!ImGui::BeginPopup("##shapestyle_pop")) return;
  std::vector<PlacedGraphic*> selected;
  const int count = selected_graphics(app, selected);
  const bool on_graphics = count > 0;
  // This is a reference to one of the targets, so controls further down show a value written
  // earlier in the same frame.
  PlacedGraphic& shown = on_graphics ? *selected.front() : drawing_of(app).shape_settings.style_template;
  std::vector<PlacedGraphic*> targets = selected;
  if (!on_graphics) targets.push_back(&drawing_of(app).shape_settings.style_template);
  // For sliders and drags: the step is pushed in the frame the control becomes active, so a whole
  // drag is one undo step. It tests the last item, so it must directly follow the control and
  // precede the write.
  auto undo_on_activation = [&] {
    if (on_graphics && ImGui::IsItemActivated()) push_undo(app);
  };
  bool wrote = false;
  // For checkboxes, lists, and colour choices, which change in a single frame: every change is its
  // own undo step.
  auto undo_before_write = [&] {
    if (on_graphics) push_undo(app);
    wrote = true;
  };
  // Looks only at selected shapes and is therefore false for the template, which callers handle
  // separately.
  auto any_kind = [&](std::initializer_list<int> kinds) {
    for (PlacedGraphic* g : selected)
      if (std::find(kinds.begin(), kinds.end(), g->kind) != kinds.end()) return true;
    return false;
  };

  if (on_graphics)
    ImGui::TextDisabled("%d shape%s selected", count, count == 1 ? "" : "s");
  else
    ImGui::TextDisabled("Style for new shapes");
  ImGui::Separator();
  ImGui::TextUnformatted("Line");
  // Both boxes read the same dash bit, so at most one is ticked; ticking one replaces the other
  // through the setters.
  bool dashed = (shown.gflags & 0x01) && !shown.dotted, dotted = (shown.gflags & 0x01) && shown.dotted;
  bool bold = shown.gflags & 0x02;
  if (ImGui::Checkbox("Dashed", &dashed)) {
    undo_before_write();
    for (PlacedGraphic* g : targets) set_shape_dashed(*g, dashed);
  }
  ImGui::SameLine();
  if (ImGui::Checkbox("Dotted", &dotted)) {
    undo_before_write();
    for (PlacedGraphic* g : targets) set_shape_dotted(*g, dotted);
  }
  ImGui::SameLine();
  if (ImGui::Checkbox("Bold", &bold)) {
    undo_before_write();
    for (PlacedGraphic* g : targets) g->gflags = uint8_t(bold ? g->gflags | 0x02 : g->gflags & ~0x02);
  }
  float bulge = shown.bulge;
  ImGui::SetNextItemWidth(120 * s);
  // The result is kept in a variable so that the undo step can be pushed between drawing the
  // slider and storing its value.
  const bool bulge_changed = ImGui::SliderFloat("Convexity", &bulge, -1, 1, "%.2f");
  undo_on_activation();
  wrote |= bulge_changed;
  if (bulge_changed)
    for (PlacedGraphic* g : targets) set_shape_convexity(*g, bulge);
  quorvane::imgui_compat::set_item_tooltip(
      "Ellipse: diamond (-1) .. ellipse (0) .. squircle (+1).\nBox: sides bow in (-) or out (+). Line: bows "
      "into a curve.");

  if (on_graphics) {
    if (!(shown.kind == 4 && !shown.arcbox)) {
      // Rotation is stored in radians and edited in degrees: 0.5236 shows as 30.0. All targets
      // receive the same absolute angle, not an added turn.
      float degrees = shown.rot * 57.29578f;
      ImGui::SetNextItemWidth(120 * s);
      const bool rot_changed = ImGui::DragFloat("Rotation", &degrees, 0.5f, -360, 360, "%.1f deg");
      undo_on_activation();
      wrote |= rot_changed;
      if (rot_changed)
        for (PlacedGraphic* g : targets) {
          g->to_arc_box();
          g->rot = degrees / 57.29578f;
        }
    }
    // The button is drawn only if at least one selected shape is tilted, since the test before &&
    // decides whether ImGui::Button is called.
    if (std::any_of(selected.begin(), selected.end(), [](PlacedGraphic* g) { return g->has_tilt(); }) &&
        ImGui::Button("Flatten 3D tilt")) {
      push_undo(app);
      wrote = true;
      for (PlacedGraphic* g : selected) g->reset_orientation();
    }
  }

  if (!on_graphics || any_kind({0, 4})) {
    // The start head has its own field, while the end head is bit 0x40 of the flags.
    bool head0 = shown.head0, head1 = shown.gflags & 0x40;
    if (ImGui::Checkbox("Start head", &head0)) {
      undo_before_write();
      for (PlacedGraphic* g : targets) g->head0 = head0;
    }
    ImGui::SameLine();
    if (ImGui::Checkbox("End head", &head1)) {
      undo_before_write();
      for (PlacedGraphic* g : targets) g->gflags = uint8_t(head1 ? g->gflags | 0x40 : g->gflags & ~0x40);
    }
  }

  // One stroke unit is 0.6 pt: stroke 2 shows as 1.20 pt, and 1.5 pt is stored as 2.5. The floor
  // of 0.25 equals the control's lower limit of 0.15 pt and also holds for typed values.
  float width = 0.6f * shown.stroke;
  ImGui::SetNextItemWidth(120 * s);
  const bool width_changed = ImGui::DragFloat("Width", &width, 0.02f, 0.15f, 8, "%.2f pt");
  undo_on_activation();
  wrote |= width_changed;
  if (width_changed)
    for (PlacedGraphic* g : targets) g->stroke = std::max(width / 0.6f, 0.25f);
  ImGui::SameLine();
  uint32_t colour = 0;
  if (colour_button(app, "##linecol", "##linecol_pop", shown.color ? shown.color : 0x1A1A1A, 22 * s, nullptr,
                    &colour)) {
    undo_before_write();
    for (PlacedGraphic* g : targets) g->color = colour;
  }
  quorvane::imgui_compat::set_item_tooltip("Line colour");

  const bool fillable = on_graphics
                            ? any_kind({1, 2})
                            : (drawing_of(app).shape_settings.kind == 1 || drawing_of(app).shape_settings.kind == 2);
  if (fillable) {
    ImGui::Separator();
    ImGui::TextUnformatted("Fill");
    // Inverse of apply_fill_mode. If several fill bits are set, sphere wins over solid and solid
    // over tint.
    int mode = (shown.gflags & 0x80) ? 3 : (shown.gflags & 0x10) ? 2 : (shown.gflags & 0x08) ? 1 : 0;
    const char* modes[] = {"None", "Tint (24 %)", "Solid", "Sphere"};
    ImGui::SetNextItemWidth(120 * s);
    if (ImGui::Combo("##fillmode", &mode, modes, 4)) {
      undo_before_write();
      for (PlacedGraphic* g : targets) {
        // The template takes the mode as the shape kind it will draw.
        if (g == &drawing_of(app).shape_settings.style_template) {
          // apply_fill_mode ignores kinds other than 1 and 2, and the template's own kind may be
          // neither. The copy carries the chosen kind, and only its flags are taken back.
          PlacedGraphic probe = *g;
          probe.kind = drawing_of(app).shape_settings.kind;
          apply_fill_mode(mode, probe);
          g->gflags = probe.gflags;
        } else {
          apply_fill_mode(mode, *g);
        }
      }
    }
    quorvane::imgui_compat::set_item_tooltip(
        "None: outline only\nTint: a light wash of the fill colour\nSolid: the fill colour at the opacity "
        "below\nSphere: shaded like a ball, lit from the upper left");
    ImGui::SameLine();
    // A fill of 0 shows the line colour, and if that is 0 too, the default dark grey.
    const uint32_t fill_shown = shown.fill ? shown.fill : shown.color ? shown.color : 0x1A1A1A;
    if (colour_button(app, "##fillcol", "##fillcol_pop", fill_shown, ImGui::GetFrameHeight(),
                      "Fill colour (Automatic = the line colour)", &colour)) {
      undo_before_write();
      for (PlacedGraphic* g : targets) g->fill = colour;
    }
    // The combo has already updated mode, so the slider appears in the frame in which solid or
    // sphere is picked.
    if (mode == 2 || mode == 3) {
      float alpha = shown.falpha;
      ImGui::SetNextItemWidth(150 * s);
      const bool alpha_changed = ImGui::SliderFloat("Opacity", &alpha, 0.05f, 1, "%.2f");
      undo_on_activation();
      wrote |= alpha_changed;
      if (alpha_changed)
        for (PlacedGraphic* g : targets) g->falpha = alpha;
    }
  }

  if (!on_graphics || any_kind({1})) {
    ImGui::Separator();
    bool rounded = shown.gflags & 0x20;
    if (ImGui::Checkbox("Rounded corners", &rounded)) {
      undo_before_write();
      for (PlacedGraphic* g : targets)
        set_shape_rounded(
            *g, rounded,
            g == &drawing_of(app).shape_settings.style_template ? drawing_of(app).shape_settings.kind : g->kind);
    }
    if (rounded) {
      float radius = shown.corner;
      ImGui::SetNextItemWidth(120 * s);
      // At 0 the format is the plain word "auto", which ImGui shows in place of a number.
      const bool r_changed = ImGui::DragFloat("Radius (mm)", &radius, 0.05f, 0, 50, radius > 0 ? "%.1f" : "auto");
      undo_on_activation();
      wrote |= r_changed;
      if (r_changed)
        for (PlacedGraphic* g : targets) g->corner = std::max(radius, 0.0f);
      quorvane::imgui_compat::set_item_tooltip("0 = automatic (a quarter of the shorter side)");
    }
  }

  ImGui::Separator();
  bool shadow = shown.gflags & 0x04;
  if (ImGui::Checkbox("Drop shadow", &shadow)) {
    undo_before_write();
    for (PlacedGraphic* g : targets) g->gflags = uint8_t(shadow ? g->gflags | 0x04 : g->gflags & ~0x04);
  }
  if (shadow) {
    // An unset offset is shown as 0.9 but is not stored until the control is dragged.
    float offset = shown.shadow > 0 ? shown.shadow : 0.9f;
    ImGui::SetNextItemWidth(120 * s);
    const bool off_changed = ImGui::DragFloat("Offset (mm)", &offset, 0.02f, 0.1f, 10, "%.2f");
    undo_on_activation();
    wrote |= off_changed;
    if (off_changed)
      for (PlacedGraphic* g : targets) g->shadow = offset;
    ImGui::SameLine();
    if (colour_button(app, "##shcol", "##shcol_pop", shown.shcolor ? shown.shcolor : 0x9A9A9A,
                      ImGui::GetFrameHeight(), "Shadow colour (Automatic = grey)", &colour)) {
      undo_before_write();
      for (PlacedGraphic* g : targets) g->shcolor = colour;
    }
  }
  // Counts once per frame, however many shapes were written. Template edits do not touch the sheet
  // and leave the counter alone.
  if (on_graphics && wrote) ++sheet_change_counter_of(app);
  ImGui::EndPopup();
}
