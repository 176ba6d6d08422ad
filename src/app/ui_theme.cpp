/*
 * Sets the look of the interface and offers two small drawing helpers, a colour blend and a star.
 * apply_ui_theme starts from Dear ImGui's stock palette, sets sizes from ui_scale and then lays
 * its own colours over the stock ones. It can be called again at each change of theme, because
 * sizes are assigned from fixed numbers and do not build on earlier values. ui_scale has to be set
 * before the call to have an effect.
 */
#include "app/ui_theme.h"

#include <imgui.h>

#include <algorithm>
#include <cmath>

#include "app/ui_scale.h"
#include "platform/ui/imgui_compat.h"

namespace quorvane {

// `t` is the share of `b`: 0 gives `a` and 1 gives `b`. Black and white at 0.5 give 127.5 + 0.5 =
// 128 per channel, 0x808080. Keep t within 0 to 1, because the mask wraps a channel above 255 and
// does not clamp it.
int blend_rgb(int a, int b, float t) {
  int out = 0;
  for (int shift : {16, 8, 0}) {
    const int ca = (a >> shift) & 0xFF, cb = (b >> shift) & 0xFF;
    const int c = int(float(cb) * t + float(ca) * (1 - t) + 0.5f);
    out |= (c & 0xFF) << shift;
  }
  return out;
}

// Ten points 36 degrees apart alternate between the outer radius and 0.42 of it. The start at -90
// degrees puts the first tip at the top, as y grows downwards: with radius 10 it is (cx, cy - 10).
// The outline is concave, so a convex fill would not do.
void draw_star(ImDrawList* draw_list, float cx, float cy, float radius, unsigned int colour) {
  ImVec2 pts[10];
  for (int i = 0; i < 10; ++i) {
    const float a = float(i) * 3.14159265f / 5 - 3.14159265f / 2;
    const float r = (i % 2 == 0) ? radius : 0.42f * radius;
    pts[i] = ImVec2(cx + r * std::cos(a), cy + r * std::sin(a));
  }
  imgui_compat::add_concave_poly_filled(draw_list, pts, 10, colour);
}

void apply_ui_theme(bool dark) {
  // ImGui::GetStyle needs a current context, so without one the call does nothing.
  if (!ImGui::GetCurrentContext()) return;
  ImGuiStyle& st = ImGui::GetStyle();
  // The stock palette goes first because it sets every colour; those not named below keep its
  // values.
  if (dark)
    ImGui::StyleColorsDark(&st);
  else
    ImGui::StyleColorsLight(&st);
  // A scale below 1 is raised to 1, so roundings and paddings do not shrink under their base
  // sizes.
  const float s = std::max(1.0f, ui_scale);
  st.WindowRounding = 8 * s;
  st.WindowBorderSize = 1 * s;
  st.ChildRounding = 6 * s;
  st.PopupRounding = 6 * s;
  st.FramePadding = ImVec2(7 * s, 4 * s);
  st.FrameRounding = 5 * s;
  st.FrameBorderSize = 0;
  st.ItemSpacing = ImVec2(8 * s, 5 * s);
  st.ScrollbarRounding = 6 * s;
  st.GrabRounding = 5 * s;
  st.TabRounding = 6 * s;
  st.TabBorderSize = 0;
  // The tab-bar overline (2s) and its colours need a newer Dear ImGui than the
  // one this build links; they are left out.
  st.AntiAliasedLines = true;
  st.AntiAliasedLinesUseTex = true;
  st.AntiAliasedFill = true;

  const ImVec4 accent = dark ? ImVec4(0.24f, 0.48f, 0.85f, 1) : ImVec4(0.12f, 0.31f, 0.55f, 1);
  // Strengths of the accent tint for hovered and pressed items; the dark theme uses stronger ones.
  const float hover = dark ? 0.18f : 0.12f, active = dark ? 0.35f : 0.22f;
  // The accent at a given opacity, letting the surface beneath show through; a(1) is the solid
  // accent.
  auto a = [&](float alpha) { return ImVec4(accent.x, accent.y, accent.z, alpha); };
  auto pick = [&](ImVec4 d, ImVec4 l) { return dark ? d : l; };
  ImVec4* c = st.Colors;
  c[ImGuiCol_Text] = pick({0.9f, 0.92f, 0.95f, 1}, {0.13f, 0.15f, 0.18f, 1});
  c[ImGuiCol_TextDisabled] = pick({0.48f, 0.53f, 0.6f, 1}, {0.5f, 0.53f, 0.57f, 1});
  c[ImGuiCol_WindowBg] = c[ImGuiCol_ChildBg] =
      pick({0.055f, 0.075f, 0.105f, 1}, {0.975f, 0.978f, 0.985f, 1});
  c[ImGuiCol_PopupBg] = pick({0.085f, 0.11f, 0.15f, 0.99f}, {1, 1, 1, 0.99f});
  c[ImGuiCol_Border] = c[ImGuiCol_Separator] =
      pick({0.17f, 0.22f, 0.29f, 1}, {0.78f, 0.8f, 0.83f, 1});
  c[ImGuiCol_FrameBg] = pick({0.105f, 0.14f, 0.19f, 1}, {0.9f, 0.91f, 0.925f, 1});
  c[ImGuiCol_FrameBgHovered] = a(hover);
  c[ImGuiCol_FrameBgActive] = a(active);
  c[ImGuiCol_MenuBarBg] = c[ImGuiCol_TitleBg] = c[ImGuiCol_TitleBgActive] =
      pick({0.045f, 0.06f, 0.085f, 1}, {0.93f, 0.94f, 0.955f, 1});
  // Fully transparent, so the scrollbar track shows the window behind it.
  c[ImGuiCol_ScrollbarBg] = ImVec4(0, 0, 0, 0);
  c[ImGuiCol_ScrollbarGrab] = pick({0.17f, 0.22f, 0.29f, 1}, {0.72f, 0.74f, 0.77f, 1});
  c[ImGuiCol_ScrollbarGrabHovered] = pick({0.24f, 0.3f, 0.39f, 1}, {0.62f, 0.65f, 0.69f, 1});
  c[ImGuiCol_ScrollbarGrabActive] = a(1);
  c[ImGuiCol_CheckMark] = pick({0.42f, 0.64f, 0.95f, 1}, a(1));
  // A slider draws its value over its knob: an opaque knob hid the digits it
  // stood on ("160 px", "0.50"); a translucent one lets them show through.
  c[ImGuiCol_SliderGrab] = a(0.38f);
  c[ImGuiCol_SliderGrabActive] = pick({0.42f, 0.64f, 0.95f, 0.55f}, a(0.55f));
  c[ImGuiCol_Button] = pick({0.115f, 0.155f, 0.21f, 1}, {0.88f, 0.895f, 0.915f, 1});
  // The light theme tints with the accent at 0.22 here, while the dark one has a fixed opaque
  // blue.
  c[ImGuiCol_ButtonHovered] = pick({0.16f, 0.27f, 0.42f, 1}, a(active));
  c[ImGuiCol_ButtonActive] = pick({0.2f, 0.36f, 0.58f, 1}, a(1));
  c[ImGuiCol_Header] = pick({0.115f, 0.155f, 0.21f, 1}, {0.9f, 0.91f, 0.925f, 1});
  c[ImGuiCol_HeaderHovered] = a(active);
  c[ImGuiCol_HeaderActive] = a(1);
  c[ImGuiCol_SeparatorHovered] = c[ImGuiCol_SeparatorActive] = a(1);
  c[ImGuiCol_TabHovered] = pick({0.16f, 0.27f, 0.42f, 1}, a(active));
  c[ImGuiCol_Tab] = pick({0.075f, 0.1f, 0.14f, 1}, {0.86f, 0.875f, 0.895f, 1});
  // This Dear ImGui names the selected and dimmed tabs Active and Unfocused.
  c[ImGuiCol_TabActive] = pick({0.115f, 0.155f, 0.21f, 1}, {1, 1, 1, 1});
  c[ImGuiCol_TabUnfocused] = pick({0.065f, 0.085f, 0.12f, 1}, {0.9f, 0.91f, 0.925f, 1});
  c[ImGuiCol_TabUnfocusedActive] = pick({0.095f, 0.125f, 0.17f, 1}, {0.97f, 0.975f, 0.985f, 1});
}

}  // namespace quorvane
