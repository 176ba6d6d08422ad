/*
 * Draws the icon buttons: a texture is used when one is found for the name, and otherwise a vector
 * glyph is painted over a plain button. The scale and the button style are shared static state set
 * through set_icon_look, and they apply to buttons drawn afterwards. The ImGui button comes first
 * in each path, because the picture is placed by the rectangle of the last item.
 */
#include "gui/objects/tool_icons.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "app/textures.h"

namespace quorvane {

namespace {

IconLook& look() {
  static IconLook value;
  return value;
}

const ImVec4 kActiveBlue(0.29f, 0.56f, 0.85f, 1.0f);

// Paints the glyph into the button rectangle, at scale s about its centre.
void paint_scaled(const char* id, const IconGlyph& glyph) {
  const ImVec2 lo = ImGui::GetItemRectMin(), hi = ImGui::GetItemRectMax();
  ImDrawList* dl = ImGui::GetWindowDrawList();
  const ImU32 c = ImGui::GetColorU32(ImGuiCol_Text);
  const float s = look().scale;
  if (s == 1.0f) {
    paint_tool_glyph(dl, id, lo, hi, c, glyph);
    return;
  }
  const ImVec2 centre(0.5f * (lo.x + hi.x), 0.5f * (lo.y + hi.y));
  // The glyph is laid out in a rectangle divided by s and its vertices are then multiplied by s,
  // so line widths grow too. A 48 pixel button at 1.5 gives a 32 pixel layout that fills 48 again.
  // The scale must not be 0.
  const float hw = 0.5f * (hi.x - lo.x) / s, hh = 0.5f * (hi.y - lo.y) / s;
  // Remembers where the glyph's vertices begin; those already in the list, such as the button's
  // background, stay unscaled.
  const int first = dl->VtxBuffer.Size;
  paint_tool_glyph(dl, id, ImVec2(centre.x - hw, centre.y - hh), ImVec2(centre.x + hw, centre.y + hh), c,
                   glyph);
  scale_vertices_about(dl, first, centre, s);
}

bool icon_body(const char* name, const char* inner_id, bool active, ImVec2 size, const IconGlyph& glyph,
               const char* glyph_id) {
  const ToolIconTextures tex = tool_icon_textures(name);
  // A texture ends the call here, so the icon scale and the glyph have no effect on textured
  // buttons.
  if (tex.main) return textured_icon_button(tex, active, size);
  bool clicked;
  if (look().button_style == 0) {
    clicked = neutral_tile_button(inner_id, active, size);
  } else {
    if (active) ImGui::PushStyleColor(ImGuiCol_Button, kActiveBlue);
    clicked = ImGui::Button(inner_id, size);
    if (active) ImGui::PopStyleColor();
  }
  paint_scaled(glyph_id, glyph);
  return clicked;
}

}  // namespace

void set_icon_look(float scale, int32_t button_style) {
  look().scale = scale;
  look().button_style = button_style;
}

const IconLook& icon_look() { return look(); }

float effective_icon_scale(float setting) {
  // Zero and negative settings mean the default of 1; others are limited, so 0.5 gives 0.75 and 3
  // gives 2.
  return setting > 0 ? std::clamp(setting, 0.75f, 2.0f) : 1.0f;
}

ToolIconTextures tool_icon_textures(const char* name) {
  ToolIconTextures t;
  if (look().button_style == 1) {
    t.main = icon_texture(name);
    return t;
  }
  // For "sel" this tries "flat/sel", with "flat/sel.color" as an optional second layer, and then
  // plain "sel". A null main tells icon_body to draw the glyph.
  const std::string flat = std::string("flat/") + name;
  if (const TextureRef* f = icon_texture(flat.c_str())) {
    t.main = f;
    t.colour = icon_texture((flat + ".color").c_str());
    t.flat = true;
    return t;
  }
  t.main = icon_texture(name);
  return t;
}

bool neutral_tile_button(const char* id, bool active, ImVec2 size) {
  const ImVec4 text = ImGui::GetStyleColorVec4(ImGuiCol_Text);
  if (active) {
    ImGui::PushStyleColor(ImGuiCol_Button, ImVec4(0.29f, 0.56f, 0.85f, 0.22f));
    ImGui::PushStyleColor(ImGuiCol_ButtonHovered, ImVec4(0.29f, 0.56f, 0.85f, 0.30f));
    ImGui::PushStyleColor(ImGuiCol_ButtonActive, ImVec4(0.29f, 0.56f, 0.85f, 0.38f));
  } else {
    // The tint comes from the text colour, so it contrasts with light and dark themes alike. Both
    // branches push three colours to match the single pop below.
    ImGui::PushStyleColor(ImGuiCol_Button, ImVec4(text.x, text.y, text.z, 0.045f));
    ImGui::PushStyleColor(ImGuiCol_ButtonHovered, ImVec4(text.x, text.y, text.z, 0.10f));
    ImGui::PushStyleColor(ImGuiCol_ButtonActive, ImVec4(text.x, text.y, text.z, 0.16f));
  }
  const bool clicked = ImGui::Button(id, size);
  ImGui::PopStyleColor(3);
  if (active)
    ImGui::GetWindowDrawList()->AddRect(ImGui::GetItemRectMin(), ImGui::GetItemRectMax(),
                                        ImGui::GetColorU32(ImVec4(0.29f, 0.56f, 0.85f, 0.9f)),
                                        ImGui::GetStyle().FrameRounding, 0, 1.5f);
  return clicked;
}

// t.main must not be null, as its view is read without a check.
bool textured_icon_button(const ToolIconTextures& t, bool active, ImVec2 size) {
  bool clicked;
  if (t.flat) {
    clicked = neutral_tile_button("##iconbtn", active, size);
  } else {
    ImGui::PushStyleColor(ImGuiCol_Button, ImVec4(0, 0, 0, 0));
    ImGui::PushStyleColor(ImGuiCol_ButtonHovered, ImVec4(1, 1, 1, 0.08f));
    ImGui::PushStyleColor(ImGuiCol_ButtonActive, ImVec4(1, 1, 1, 0.14f));
    clicked = ImGui::Button("##iconbtn", size);
    ImGui::PopStyleColor(3);
  }
  const ImVec2 lo = ImGui::GetItemRectMin(), hi = ImGui::GetItemRectMax();
  ImDrawList* dl = ImGui::GetWindowDrawList();
  // The highlight is drawn before the image so that it stays behind it; flat icons get theirs from
  // neutral_tile_button.
  if (!t.flat && active) {
    dl->AddRectFilled(lo, hi, ImGui::GetColorU32(ImVec4(0.29f, 0.56f, 0.85f, 0.30f)), 5);
    dl->AddRect(lo, hi, ImGui::GetColorU32(ImVec4(0.29f, 0.56f, 0.85f, 0.85f)), 5, 0, 1.5f);
  }
  const float side = std::min(hi.x - lo.x, hi.y - lo.y);
  const ImVec2 c(0.5f * (lo.x + hi.x), 0.5f * (lo.y + hi.y));
  const ImVec2 a(c.x - side / 2, c.y - side / 2), b(c.x + side / 2, c.y + side / 2);
  if (t.flat) {
    if (t.colour) dl->AddImage(t.colour->view, a, b, ImVec2(0, 0), ImVec2(1, 1), IM_COL32_WHITE);
    ImVec4 text = ImGui::GetStyleColorVec4(ImGuiCol_Text);
    text.w = 1;
    // The main layer is tinted with the text colour and lies over the colour layer, which keeps
    // its own colours.
    dl->AddImage(t.main->view, a, b, ImVec2(0, 0), ImVec2(1, 1), ImGui::GetColorU32(text));
  } else {
    dl->AddImage(t.main->view, a, b, ImVec2(0, 0), ImVec2(1, 1), IM_COL32_WHITE);
  }
  return clicked;
}

void scale_vertices_about(ImDrawList* dl, int first, ImVec2 centre, float factor) {
  for (int i = first; i < dl->VtxBuffer.Size; ++i) {
    ImVec2& p = dl->VtxBuffer[i].pos;
    p.x = (p.x - centre.x) * factor + centre.x;
    p.y = (p.y - centre.y) * factor + centre.y;
  }
}

bool icon_button(const char* id, bool active, ImVec2 size, const IconGlyph& glyph) {
  // The inner label is the same for all these buttons, so the pushed id is what tells them apart.
  ImGui::PushID(id);
  const bool clicked = icon_body(id, "##iconbtn", active, size, glyph, id);
  ImGui::PopID();
  return clicked;
}

bool ring_icon_button(int ring_size, bool aromatic, bool active, ImVec2 size, int id) {
  char name[16];
  // Six with aromatic set gives "ring6a". The name selects the texture, while the separate id lets
  // the same ring appear on several buttons.
  std::snprintf(name, sizeof name, aromatic ? "ring%da" : "ring%d", ring_size);
  ImGui::PushID(id);
  IconGlyph g = IconGlyph::of(IconGlyph::RING, ring_size);
  g.aromatic = aromatic;
  const bool clicked = icon_body(name, "##ringicon", active, size, g, name);
  ImGui::PopID();
  return clicked;
}

}  // namespace quorvane
