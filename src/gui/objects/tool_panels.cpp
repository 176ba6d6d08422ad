// The settings that live on the tool strip beside their tools: the highlight
// brush popup, the coordination-sphere section and the text toolbox.
#include "gui/objects/tool_panels.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "app/face_ladder.h"
#include "app/font_registry.h"
#include "core/elements.h"
#include "edit/coordination_sphere.h"
#include "gui/canvas/colour_menu.h"
#include "gui/objects/strip_popups.h"
#include "gui/objects/tool_icons.h"
#include "platform/ui/imgui_compat.h"
#include "workspace/state/app_state.h"
#include "workspace/state/undo_history.h"

using quorvane::PlacedText;

namespace quorvane {

// A bond of 2, a stroke factor of 4, a mark factor of 1.5 and s = 1 give stroke 8, half 4, mark 6,
// mark radius 4 and height 18. The cap applies to the stroke before it is halved, so a bond of 10
// with factor 4 is drawn 26 wide, not 40, and its marks shrink with it. The floors of 1 and 2 keep
// thin settings visible.
HighlightPreview highlight_preview(float bond_width, float stroke_factor, float mark_factor, float s) {
  HighlightPreview p;
  p.bond = std::max(bond_width, 1.0f);
  p.stroke = std::min(p.bond * stroke_factor, 26 * s);
  p.half = p.stroke / 2;
  p.mark = std::max(p.half * mark_factor, 1.0f);
  p.mark_radius = std::max(p.half, 2.0f);
  p.height = std::max(2 * p.mark, p.stroke) + 6 * s;
  return p;
}

}  // namespace quorvane

namespace quorvane {

// Slots fill a column downwards and wrap to the next one when the height does not fit. With a
// content height of 100, slots of 38 and 34 land at y 0 and 38, and another 34 would end at 106,
// so it opens the next column at y 0. The test for y > 0 lets a slot taller than the whole column
// stay at the top of an empty one instead of skipping it.
void place_strip_slot(StripFlow& flow, float h, float& x, float& y) {
  if (flow.y > 0 && flow.y + h > flow.content_height) {
    ++flow.column;
    flow.y = 0;
  }
  x = float(flow.column) * flow.pitch;
  y = flow.y;
  flow.y += h;
}

}  // namespace quorvane

namespace {

const ImVec4 kOnTile(0.29f, 0.56f, 0.85f, 1.0f);

// Takes the next slot of the flow and moves the ImGui cursor there. Each row of the strip needs
// this call before its first widget, since ImGui's own layout would just continue downwards and
// know nothing of the column wrap.
void place(quorvane::StripFlow& flow, ImVec2 origin, float h) {
  float x, y;
  quorvane::place_strip_slot(flow, h, x, y);
  ImGui::SetCursorScreenPos(ImVec2(origin.x + x, origin.y + y));
}

// Swaps red and blue, because settings hold 0xRRGGBB while ImGui's default packing is 0xAABBGGRR:
// 0x4A90D9 becomes 0xFFD9904A.
ImU32 rgb_to_im(uint32_t rgb, unsigned alpha = 0xFF) {
  return (ImU32(alpha) << 24) | ((rgb & 0xFF) << 16) | (rgb & 0xFF00) | ((rgb >> 16) & 0xFF);
}

void highlight_preview_strip(AppState& app, float s) {
  const HighlightSettings& h = app.drawing.highlight_settings;
  const quorvane::HighlightPreview p =
      quorvane::highlight_preview(app.editor.style.bond_width, h.size, h.mark_factor, s);
  const ImVec2 lo = ImGui::GetCursorScreenPos();
  // The dummy item reserves the area in the popup's layout; what follows is painted over it on the
  // draw list and takes up no space of its own.
  ImGui::Dummy(ImVec2(200 * s, p.height));
  ImDrawList* dl = ImGui::GetWindowDrawList();
  const ImU32 c = rgb_to_im(h.colour);
  const float cy = lo.y + p.height / 2, cx = lo.x + 100 * s;
  if (h.atom_marks) {
    const float r = p.mark_radius;
    for (int k = -1; k <= 1; ++k) {
      // Centres lie 2.6 radii apart, which leaves a gap of 0.6 radius between neighbouring marks.
      const ImVec2 at(cx + float(k) * 2.6f * r, cy);
      if (h.mark_style == 2) {
        const float t = std::max(0.42f * r, 1.0f);
        // The circle's line straddles its radius, so half the thickness is taken off to keep the
        // outer edge at r. For r = 10 the line is 4.2 thick on a radius of 7.9, and its edge falls
        // at 10, the same as a filled mark.
        dl->AddCircle(at, std::max(1.0f, r - t / 2), c, 24, t);
        continue;
      }
      dl->AddCircleFilled(at, r, c, 24);
      if (h.mark_style == 1) {
        // Moves a channel 55% of the way to white: 0 becomes 140, 100 becomes 185, and 255 stays.
        // Each channel is lifted separately, so the sheen keeps a tint of the highlight colour.
        auto lift = [](uint32_t ch) { return uint32_t(std::lround(float(ch) + 0.55f * float(255 - ch))); };
        const uint32_t rgb = h.colour;
        const uint32_t sheen = (lift((rgb >> 16) & 0xFF) << 16) | (lift((rgb >> 8) & 0xFF) << 8) | lift(rgb & 0xFF);
        dl->AddCircleFilled(ImVec2(at.x - 0.3f * r, at.y - 0.3f * r), std::max(0.42f * r, 1.0f), rgb_to_im(sheen), 20);
      }
    }
  } else {
    dl->AddLine(ImVec2(lo.x + 8 * s, cy), ImVec2(lo.x + 200 * s - 8 * s, cy), c, p.stroke);
    dl->AddCircleFilled(ImVec2(cx, cy), p.mark, c, 20);
    // Drawn after the stroke and its mark, so the dark bond stays visible and shows how thick the
    // highlight is relative to it.
    dl->AddLine(ImVec2(lo.x + 8 * s, cy), ImVec2(lo.x + 200 * s - 8 * s, cy), 0xFF1A1A1A, p.bond);
  }
}

// The family's bold face, else its regular face; null when it has no faces yet.
ImFont* family_letter_face(int family, float px, bool require_loaded) {
  const std::vector<quorvane::FontFamily>& reg = quorvane::font_registry();
  const bool loaded = family >= 0 && family < int(reg.size()) && reg[size_t(family)].faces_loaded;
  if (!loaded && require_loaded) return nullptr;
  const FaceLadder* block = quorvane::family_faces_if_loaded(loaded ? family : 0);
  if (!block) return nullptr;
  if (!block[1].empty()) return block[1].nearest_face(px);
  if (!block[0].empty()) return block[0].nearest_face(px);
  return nullptr;
}

// Centres by the measured size of the text at px, not at the font's own size. A null font means
// the current ImGui font, so results of family_letter_face can be passed in unchecked.
void text_centred(ImDrawList* dl, ImFont* font, float px, ImVec2 c, ImU32 col, const char* text) {
  if (!font) font = ImGui::GetFont();
  const ImVec2 size = font->CalcTextSizeA(px, FLT_MAX, 0, text);
  dl->AddText(font, px, ImVec2(c.x - size.x / 2, c.y - size.y / 2), col, text);
}

// Picks a face of family 0 by style bits, where 1 is bold and 2 is italic. It falls back to the
// current ImGui font when the family is not loaded or has no such face, so callers can measure
// with the result directly.
ImFont* style_face(unsigned bits, float px) {
  const FaceLadder* block = quorvane::family_faces_if_loaded(0);
  const FaceLadder* ladder = block ? FaceLadder::face_for_style(block, bits) : nullptr;
  return ladder && !ladder->empty() ? ladder->nearest_face(px) : ImGui::GetFont();
}

// The picture of a style tile inside its button.
void style_tile_picture(int index, ImVec2 lo, ImVec2 hi, float s) {
  ImDrawList* dl = ImGui::GetWindowDrawList();
  const ImU32 c = ImGui::GetColorU32(ImGuiCol_Text);
  const ImVec2 cc(0.5f * (lo.x + hi.x), 0.5f * (lo.y + hi.y));
  const float px = 19 * s;
  auto glyph_size = [&](ImFont* f, float size, const char* t) { return f->CalcTextSizeA(size, FLT_MAX, 0, t); };
  switch (index) {
    case 0: text_centred(dl, style_face(1, px), px, cc, c, "B"); break;
    case 1: text_centred(dl, style_face(2, px), px, cc, c, "I"); break;
    case 2: {
      ImFont* f = style_face(0, px);
      const ImVec2 g = glyph_size(f, px, "U");
      text_centred(dl, f, px, cc, c, "U");
      const float y = cc.y + g.y / 2;
      dl->AddLine(ImVec2(cc.x - g.x / 2 - 1 * s, y), ImVec2(cc.x + g.x / 2 + 1 * s, y), c, 1.3f * s);
      break;
    }
    case 3: {
      ImFont* f = style_face(0, px);
      const ImVec2 g = glyph_size(f, px, "S");
      text_centred(dl, f, px, cc, c, "S");
      // The strike line sits at 52% of the text height, just below the middle of the line box. The
      // underline of the case above uses the full half height instead, which puts it at the bottom
      // of the box.
      const float y = cc.y - g.y / 2 + 0.52f * g.y;
      dl->AddLine(ImVec2(cc.x - g.x / 2 - 2 * s, y), ImVec2(cc.x + g.x / 2 + 2 * s, y), c, 1.3f * s);
      break;
    }
    case 4:
      // The shadow goes first so that the letter covers it. It keeps the text colour and scales
      // only the alpha byte to 35%, so 255 becomes 89 and a dimmed style dims the shadow too.
      text_centred(dl, style_face(0, px), px, ImVec2(cc.x + 1.6f * s, cc.y + 1.6f * s), (c & 0x00FFFFFF) | (ImU32(0.35f * float(c >> 24)) << 24), "A");
      text_centred(dl, style_face(0, px), px, cc, c, "A");
      break;
    case 5:
    case 6: {
      ImFont* f = style_face(0, 15 * s);
      const ImVec2 gx = glyph_size(f, 15 * s, "X");
      // The letter is shifted 2 s to the left of centre to make room for the small digit that
      // starts at its right edge. The two cases differ only in the digit's height: 7.5 s below the
      // letter's top for index 5, 2.5 s above it for index 6.
      const ImVec2 at(cc.x - gx.x / 2 - 2 * s, cc.y - gx.y / 2);
      dl->AddText(f, 15 * s, at, c, "X");
      dl->AddText(f, 10 * s, ImVec2(at.x + gx.x, at.y + (index == 5 ? 7.5f * s : -2.5f * s)), c, "2");
      break;
    }
    case 7: {
      ImFont* f = style_face(0, 12 * s);
      const ImVec2 g = glyph_size(f, 12 * s, "CH");
      const ImVec2 at(cc.x - g.x / 2 - 2 * s, cc.y - g.y / 2);
      dl->AddText(f, 12 * s, at, c, "CH");
      dl->AddText(f, 8.5f * s, ImVec2(at.x + g.x, at.y + 6.5f * s), c, "2");
      break;
    }
  }
}

// Draws four bars, alternately long and short, as lines of a paragraph; align 0 is left, 1 is
// centre and anything else is right. In a button 20 wide the long bars are 12.4 and the short ones
// about 7.7, so right alignment starts a short bar about 4.7 further in. Long bars start at the
// same x in all three pictures.
void alignment_picture(int align, ImVec2 lo, ImVec2 hi, float s) {
  ImDrawList* dl = ImGui::GetWindowDrawList();
  const ImU32 c = ImGui::GetColorU32(ImGuiCol_Text);
  const float w = hi.x - lo.x, cx = 0.5f * (lo.x + hi.x), cy = 0.5f * (lo.y + hi.y);
  const float longw = 0.62f * w, shortw = 0.62f * longw;
  const float left = cx - longw / 2;
  for (int i = 0; i < 4; ++i) {
    const float bw = i % 2 == 0 ? longw : shortw;
    const float x0 = align == 0 ? left : align == 1 ? cx - bw / 2 : left + longw - bw;
    // Rows are 4.5 s apart and centred on cy by the offsets -1.5, -0.5, 0.5 and 1.5; the last term
    // takes off half of a bar's 1.6 s thickness.
    const float y0 = cy + (float(i) - 1.5f) * 4.5f * s - 0.8f * s;
    dl->AddRectFilled(ImVec2(x0, y0), ImVec2(x0 + bw, y0 + 1.6f * s), c);
  }
}

// The strip's metal field keeps what is typed while it is being edited.
struct MetalField : ToolRecord {
  char text[8] = {};
  bool editing = false;
};

}  // namespace

// Meant to be called each frame: it returns at once unless the popup is open, and EndPopup is
// reached only after BeginPopup has returned true, as ImGui requires. Edits go straight into the
// drawing's settings, so the preview further down shows them in the same frame.
void draw_highlight_settings_popup(AppState& app, float s) {
  if (!ImGui::BeginPopup("##hlsettings")) return;
  HighlightSettings& h = app.drawing.highlight_settings;
  ImGui::TextDisabled("Highlight brush");
  ImGui::Separator();
  if (ImGui::RadioButton("Stroke (bonds + atoms)", !h.atom_marks)) h.atom_marks = false;
  if (ImGui::RadioButton("Atom marks", h.atom_marks)) h.atom_marks = true;
  ImGui::Separator();
  // Settings store factors and the sliders show percent, so 100% is a factor of 1. The value is
  // written back only when a slider moves, which leaves a stored factor outside the slider's range
  // as it is until then.
  float size = 100 * h.size;
  if (h.atom_marks) {
    ImGui::SetNextItemWidth(200 * s);
    if (ImGui::SliderFloat("Mark size", &size, 100, 1600, "%.0f%% of bond")) {
      h.size = size / 100;
      // With a factor of 1 the mark radius equals half the stroke, so after a switch to stroke
      // mode the atom marks start out as wide as the stroke.
      h.mark_factor = 1;
    }
    int style = h.mark_style;
    ImGui::RadioButton("Flat", &style, 0);
    quorvane::imgui_compat::set_item_tooltip("A plain filled circle");
    ImGui::SameLine();
    ImGui::RadioButton("Gloss", &style, 1);
    quorvane::imgui_compat::set_item_tooltip("Filled, with a sheen as if lit from the upper left");
    ImGui::SameLine();
    ImGui::RadioButton("Ring", &style, 2);
    quorvane::imgui_compat::set_item_tooltip("An open ring: circles the atom and leaves its\nlabel readable underneath");
    h.mark_style = uint8_t(style);
  } else {
    ImGui::SetNextItemWidth(200 * s);
    if (ImGui::SliderFloat("Thickness", &size, 100, 1600, "%.0f%% of bond")) h.size = size / 100;
    float marks = 100 * h.mark_factor;
    ImGui::SetNextItemWidth(200 * s);
    // The part after ## is not shown but gives the slider its own ID; without it the slider would
    // share one with the "Atom marks" radio button above.
    if (ImGui::SliderFloat("Atom marks##factor", &marks, 50, 400, "%.0f%% of stroke")) h.mark_factor = marks / 100;
  }
  if (ImGui::RadioButton("Behind the structure", !h.in_front)) h.in_front = false;
  if (ImGui::RadioButton("In front (covers it)", h.in_front)) h.in_front = true;
  highlight_preview_strip(app, s);
  ImGui::Separator();
  uint32_t colour = 0;
  // The colour is stored only when the menu reports a pick, and that pick also closes the popup;
  // the other controls leave it open.
  if (color_picker_menu(app.settings, &colour)) {
    h.colour = colour;
    ImGui::CloseCurrentPopup();
  }
  ImGui::EndPopup();
}

// Adds the button, and while its tool is active five rows of settings, to the shared flow. Rows
// are placed one by one, so the section may break across columns. The PushID and PopID pair scopes
// the widget IDs and has to stay balanced, so do not return early in between.
void draw_coordination_sphere_section(AppState& app, quorvane::StripFlow& flow, ImVec2 origin, float s) {
  CoordSphereSettings& cs = app.drawing.coord_sphere_settings;
  ImGui::PushID("coord_sphere");
  place(flow, origin, 38 * s);
  if (quorvane::icon_button("coordsphere", app.current_tool == TOOL_COORD_SPHERE, ImVec2(44 * s, 38 * s),
                            quorvane::IconGlyph::of(quorvane::IconGlyph::COORD, cs.coordination_number))) {
    // A second click on the active button goes back to the select tool. Either way the current
    // atom, bond and arrow are dropped.
    app.current_tool = app.current_tool == TOOL_COORD_SPHERE ? TOOL_SELECT : TOOL_COORD_SPHERE;
    app.selection.current_atom = app.selection.current_bond = app.selection.current_arrow = -1;
    app.selection.atoms.clear();
  }
  if (ImGui::IsItemHovered()) {
    // The plan is built only while the button is hovered, to name the polyhedron these settings
    // lead to. It is not kept or placed, and an empty name is shown as "?".
    const quorvane::CoordSpherePlan plan = quorvane::build_coordination_sphere_plan(
        quorvane::VecPt{0, 0}, cs.metal, cs.charge, cs.coordination_number, cs.ligand, 1.0f, cs.perspective);
    const std::string ligand = quorvane::ligand_name(cs.ligand);
    ImGui::SetTooltip(
        "Coordination sphere: %s%+d with %d %s ligands\nBuilds as %s (%s) in 3D.\nClick empty canvas to place. "
        "Right-click cancels.",
        quorvane::element_symbol(cs.metal).c_str(), cs.charge, cs.coordination_number, ligand.c_str(),
        plan.shape_name.empty() ? "?" : plan.shape_name.c_str(),
        plan.shape_symbol.empty() ? "?" : plan.shape_symbol.c_str());
  }
  if (app.current_tool == TOOL_COORD_SPHERE) {
    const float row = 2 * s + ImGui::GetFrameHeight();
    MetalField& metal = app.tools.get<MetalField>();
    // The field follows the stored metal except while it is being edited; otherwise each frame
    // would overwrite half-typed text. Text that gives no element number leaves the metal alone,
    // and once the field loses focus it shows the stored symbol again.
    if (!metal.editing) std::snprintf(metal.text, sizeof metal.text, "%s", quorvane::element_symbol(cs.metal).c_str());
    place(flow, origin, row);
    ImGui::SetNextItemWidth(44 * s);
    if (ImGui::InputText("##coordmetal", metal.text, sizeof metal.text)) {
      const int z = quorvane::element_number(metal.text);
      if (z != 0) cs.metal = z;
    }
    // Has to come right after the input, since IsItemActive speaks of the last item. The result is
    // used on the next frame.
    metal.editing = ImGui::IsItemActive();
    quorvane::imgui_compat::set_item_tooltip("Metal element symbol");
    place(flow, origin, row);
    ImGui::SetNextItemWidth(44 * s);
    // InputInt has no limits of its own, so typing 9 is brought back to 7 here.
    if (ImGui::InputInt("##coordq", &cs.charge, 1)) cs.charge = std::clamp(cs.charge, -4, 7);
    quorvane::imgui_compat::set_item_tooltip(
        "Charge on the metal.\nWith all-dative ligands this IS the oxidation state,\nand it is what decides the "
        "polyhedron.");
    // For eta ligands the number counts rings, 1 to 2, and for others it is the coordination
    // number, 2 to 8. The clamp runs before the slider on each frame, so a number that was valid
    // for another kind of ligand never reaches the slider out of range.
    const bool eta = quorvane::is_hapto_ligand(cs.ligand);
    const int lo = eta ? 1 : 2, hi = eta ? 2 : 8;
    cs.coordination_number = std::clamp(cs.coordination_number, lo, hi);
    place(flow, origin, row);
    ImGui::SetNextItemWidth(44 * s);
    // The clamp after the slider is needed because Ctrl+click lets the user type a number beyond
    // the slider's limits.
    if (ImGui::SliderInt("##coordn", &cs.coordination_number, lo, hi, eta ? "rings %d" : "CN %d"))
      cs.coordination_number = std::clamp(cs.coordination_number, lo, hi);
    quorvane::imgui_compat::set_item_tooltip(eta ? "Number of eta rings (1-2)" : "Coordination number");
    place(flow, origin, row);
    ImGui::SetNextItemWidth(44 * s);
    if (ImGui::BeginCombo("##coordlig", quorvane::ligand_name(cs.ligand).c_str())) {
      for (uint8_t kind : {1, 2, 3, 4, 5, 0, 6, 7, 8}) {
        if (ImGui::Selectable(quorvane::ligand_name(kind).c_str(), cs.ligand == kind)) {
          cs.ligand = kind;
          // Switching kind changes what the number means. Six sites become two rings, and a single
          // ring becomes six sites; left to the clamp above, that single ring would turn into CN
          // 2. A value of 2 is valid for both kinds and is kept.
          if (quorvane::is_hapto_ligand(kind) && cs.coordination_number >= 3) cs.coordination_number = 2;
          if (!quorvane::is_hapto_ligand(kind) && cs.coordination_number < 2) cs.coordination_number = 6;
        }
      }
      ImGui::EndCombo();
    }
    quorvane::imgui_compat::set_item_tooltip(
        "Ligand at every site.\nCp / Cp* / benzene are eta ligands: 1-2 rings,\ndrawn journal-style (ring + "
        "centroid line);\n3D builds via the eta model (centroid site).");
    place(flow, origin, row);
    ImGui::Checkbox("persp##coordpersp", &cs.perspective);
    quorvane::imgui_compat::set_item_tooltip(
        "Journal-style octahedron (CN 6): axial up/down,\nequatorial left/right, hashed back bond, wedged front "
        "bond.\nBest with compact ligands (labels sit closer).");
  }
  place(flow, origin, 6 * s);
  ImGui::PopID();
}

// One set of controls serves three targets, in this order: the selected text object, the labels of
// selected atoms, and the defaults for new text while the text tool is active. With none of them
// nothing is placed and the flow is unchanged. Each control below picks its target by the same
// order.
void draw_text_toolbox(AppState& app, quorvane::StripFlow& flow, ImVec2 origin, float s) {
  quorvane::Sheet* sheet = app.document.current_sheet();
  PlacedText* text = nullptr;
  if (sheet && app.selection.current_object > 0)
    if (quorvane::SheetObject* o = sheet->object_by_id(app.selection.current_object))
      text = o->get_if<PlacedText>();
  quorvane::MoleculeGraph& g = app.editor.graph;
  const bool labels = !text && (app.selection.current_atom >= 0 || !app.selection.atoms.empty());
  const bool new_text = !text && !labels && app.current_tool == TOOL_TEXT;
  if (!text && !labels && !new_text) return;

  place(flow, origin, 6 * s);
  int family = text ? text->tfamily : app.inplace.text_edit_family;
  // A family number that is not in the current list, negative ones included, is treated as family
  // 0 for display; the stored value is not changed.
  if (family < 0 || family >= quorvane::font_family_count()) family = 0;
  place(flow, origin, 34 * s);
  if (ImGui::Button("##tfam_btn", ImVec2(44 * s, 32 * s))) ImGui::OpenPopup("##tfam_pop");
  {
    const ImVec2 lo = ImGui::GetItemRectMin(), hi = ImGui::GetItemRectMax();
    // The button has no visible label, so its letter is painted afterwards in the chosen face.
    // While that family is not loaded the lookup gives null and the letter appears in the current
    // ImGui font.
    text_centred(ImGui::GetWindowDrawList(), family_letter_face(family, 24 * s, true), 24 * s,
                 ImVec2(0.5f * (lo.x + hi.x), 0.5f * (lo.y + hi.y)), ImGui::GetColorU32(ImGuiCol_Text), "F");
  }
  quorvane::imgui_compat::set_item_tooltip("Font family: %s (click to change;\natom labels share the default)",
                                           quorvane::font_family_name(family).c_str());
  // Applies to the next window only, so it must stay directly before BeginPopup. The height limit
  // makes a long font list scroll.
  ImGui::SetNextWindowSizeConstraints(ImVec2(160 * s, 0), ImVec2(FLT_MAX, 420 * s));
  if (ImGui::BeginPopup("##tfam_pop")) {
    for (int i = 0; i < quorvane::font_family_count(); ++i) {
      ImGui::PushID(i);
      const std::string name = quorvane::font_family_name(i);
      char label[300];
      // The leading spaces leave room for the sample letter that is painted over the start of the
      // row.
      std::snprintf(label, sizeof label, "     %s", name.c_str());
      const ImVec2 row = ImGui::GetCursorScreenPos();
      if (ImGui::Selectable(label, i == family)) {
        // Asks for the face at the moment of the pick, so families beyond the first five are not
        // loaded merely by opening the list.
        quorvane::font_family_face(i);
        if (text)
          text->tfamily = i;
        else
          app.inplace.text_edit_family = i;
      }
      // The built-in families load their faces once listed, to show their own letter.
      if (i < 5) quorvane::font_family_face(i);
      ImFont* f = family_letter_face(i, 15 * s, true);
      if (!f) f = family_letter_face(0, 15 * s, false);
      ImGui::GetWindowDrawList()->AddText(f ? f : ImGui::GetFont(), 15 * s, ImVec2(row.x + 2 * s, row.y),
                                          ImGui::GetColorU32(ImGuiCol_Text), "F");
      ImGui::PopID();
    }
    ImGui::EndPopup();
  }

  place(flow, origin, ImGui::GetFrameHeight() + 2);
  ImGui::SetNextItemWidth(44 * s);
  if (text) {
    ImGui::DragFloat("##tsz", &text->font_size, 0.25f, 6, 48, "%.0f");
    quorvane::imgui_compat::set_item_tooltip("Text size (pt)");
  } else if (labels) {
    ImGui::DragFloat("##tsz", &app.editor.style.font_size, 0.25f, 8, 48, "%.0f");
    quorvane::imgui_compat::set_item_tooltip("Atom label size (all labels)");
  } else {
    ImGui::DragFloat("##tsz", &app.inplace.text_edit_size, 0.25f, 6, 48, "%.0f");
    quorvane::imgui_compat::set_item_tooltip("Size (pt) for NEW sheet text");
  }

  // The tiles can show only one state for a selection of several atoms: that of the current atom,
  // or else of the first one in selection order.
  int32_t label_atom = app.selection.current_atom;
  if (label_atom < 0 && !app.selection.atoms.empty()) label_atom = app.selection.atoms.order[0];
  uint8_t bits = text ? text->tflags
                 : labels ? (g.is_atom_live(label_atom) ? g.atoms[size_t(label_atom)].label_flags : uint8_t(0))
                          : app.inplace.text_edit_flags;
  const bool chem = text ? text->tchem : app.inplace.text_edit_chem;
  static const char* const kTips[8] = {"Bold", "Italic", "Underline", "Strikethrough", "3D drop shadow",
                                       "Subscript (whole text)", "Superscript (whole text)",
                                       "Interpret chemically (auto sub/superscripts)\nCH2Cl2 -> subscript 2s, NH4+ -> superscript +"};
  // Tiles 0 to 6 stand for bits 0 to 6 of the flags, and tile 7 for the separate chemistry switch.
  // Flags of 0x21 therefore light Bold and Subscript. Two tiles share a row, so only even ones
  // take a slot from the flow.
  for (int i = 0; i < 8; ++i) {
    if (i % 2 == 0) place(flow, origin, 28 * s);
    else ImGui::SameLine();
    // Fixed before the button is drawn, so the colour push and pop below match even on the frame
    // of a click.
    const bool on = i < 7 ? (bits >> i) & 1 : chem;
    ImGui::PushID(100 + i);
    if (on) ImGui::PushStyleColor(ImGuiCol_Button, kOnTile);
    const bool clicked = ImGui::Button("##tile", ImVec2(21 * s, 26 * s));
    if (on) ImGui::PopStyleColor();
    style_tile_picture(i, ImGui::GetItemRectMin(), ImGui::GetItemRectMax(), s);
    quorvane::imgui_compat::set_item_tooltip("%s", kTips[i]);
    ImGui::PopID();
    if (!clicked) continue;
    if (i == 7) {
      if (text) {
        push_undo(app);
        text->tchem = !text->tchem;
      } else {
        app.inplace.text_edit_chem = !app.inplace.text_edit_chem;
      }
      continue;
    }
    push_undo(app);
    // Flips the clicked bit, then keeps subscript and superscript from being set together, the
    // newer one winning. With bold and superscript on (0x41), a click on Subscript gives 0x61, and
    // clearing 0x40 leaves 0x21. Switching one off does not bring the other back.
    uint8_t next = uint8_t(bits ^ (1u << i));
    if (i == 5 && (next & 0x20)) next &= ~0x40;
    if (i == 6 && (next & 0x40)) next &= ~0x20;
    if (text) {
      text->tflags = next;
    } else if (labels) {
      // The whole flags byte is written to the current atom and to each selected one, so they all
      // end up with the style shown on the tiles. Atoms that are no longer live are skipped.
      if (g.is_atom_live(app.selection.current_atom)) g.atoms[size_t(app.selection.current_atom)].label_flags = next;
      for (int32_t a : app.selection.atoms)
        if (g.is_atom_live(a)) g.atoms[size_t(a)].label_flags = next;
    } else {
      app.inplace.text_edit_flags = next;
    }
    // Keeps the tiles still to be drawn in this frame in step with the change.
    bits = next;
  }
  // Alignment and line spacing belong to a placed text; labels and new text end here.
  if (!text) return;
  place(flow, origin, 28 * s);
  static const char* const kAlignTips[3] = {"Align left", "Align center", "Align right"};
  for (int i = 0; i < 3; ++i) {
    if (i > 0) ImGui::SameLine();
    ImGui::PushID(200 + i);
    const bool on = text->talign == i;
    if (on) ImGui::PushStyleColor(ImGuiCol_Button, kOnTile);
    if (ImGui::Button("##al", ImVec2((44 * s - 4 * s) / 3, 26 * s))) {
      push_undo(app);
      text->talign = uint8_t(i);
    }
    if (on) ImGui::PopStyleColor();
    alignment_picture(i, ImGui::GetItemRectMin(), ImGui::GetItemRectMax(), s);
    quorvane::imgui_compat::set_item_tooltip("%s", kAlignTips[i]);
    ImGui::PopID();
  }
  place(flow, origin, ImGui::GetFrameHeight() + 2);
  // A stored spacing of 0 means the default and is shown as 1.15; it stays 0 until the user
  // changes it.
  float spacing = text->tlsp > 0 ? text->tlsp : 1.15f;
  ImGui::SetNextItemWidth(44 * s);
  const bool changed = ImGui::DragFloat("##tlsp", &spacing, 0.01f, 0.8f, 3.0f, "%.2fx");
  // A drag changes the value on many frames but activates the field once, so it costs one undo
  // entry. The call stands before the write below so that it comes ahead of the first change.
  if (ImGui::IsItemActivated()) push_undo(app);
  if (changed) text->tlsp = std::clamp(spacing, 0.8f, 3.0f);
  // The test for a non-zero spacing avoids an undo entry when the default is already in use.
  if (ImGui::IsItemHovered() && ImGui::IsMouseClicked(1) && text->tlsp != 0) {
    push_undo(app);
    text->tlsp = 0;
  }
  quorvane::imgui_compat::set_item_tooltip(
      "Line spacing (x text size), default %.2f\nDrag, or Ctrl+click to type; right-click resets", 1.15);
}
