// Icon buttons of the tool strip, the Align toolbox and the palettes: a button
// with a PNG icon from the "icons" folder when one exists for its name, else a
// small vector glyph painted on the draw list. The icon scale enlarges the whole
// picture, strokes included.
#pragma once

#include <imgui.h>

#include <cstdint>

#include "platform/ui/gl_window.h"

namespace quorvane {

// Published each frame by the strip and the Align toolbox before they draw.
struct IconLook {
  float scale = 1.0f;  // [0.75, 2]
  int32_t button_style = 0;  // 0 neutral buttons, 1 classic tiles
};
void set_icon_look(float scale, int32_t button_style);
const IconLook& icon_look();
// The "toolbar_icon_scale" setting as used: 1 when 0 or less, else clamped to [0.75, 2].
float effective_icon_scale(float setting);

struct ToolIconTextures {
  const TextureRef* main = nullptr;
  const TextureRef* colour = nullptr;
  bool flat = false;
};
ToolIconTextures tool_icon_textures(const char* name);

// What a glyph draws besides what its button id says.
struct IconGlyph {
  enum Kind : uint8_t { BY_ID, TEXT, BOND_STYLE, ARROW, SHAPE, CLIPART, RING, HIGHLIGHT, COORD, ALIGN };
  Kind kind = BY_ID;
  const char* text = "";
  float text_px = 15;
  bool bold = false;
  int32_t value = 0;  // bond-style id, arrow kind, shape kind, ring size, CN or align index
  bool aromatic = false;
  uint32_t rgb = 0;  // highlight colour 0xRRGGBB
  const TextureRef* texture = nullptr;

  static IconGlyph by_id() { return {}; }
  static IconGlyph label(const char* t, float px, bool b) {
    IconGlyph g;
    g.kind = TEXT, g.text = t, g.text_px = px, g.bold = b;
    return g;
  }
  static IconGlyph of(Kind k, int32_t v) {
    IconGlyph g;
    g.kind = k, g.value = v;
    return g;
  }
};

// True on the frame the button is clicked. The id is pushed as an id scope around
// the inner button "##iconbtn".
bool icon_button(const char* id, bool active, ImVec2 size, const IconGlyph& glyph);
bool ring_icon_button(int ring_size, bool aromatic, bool active, ImVec2 size, int id);
bool neutral_tile_button(const char* id, bool active, ImVec2 size);
bool textured_icon_button(const ToolIconTextures& textures, bool active, ImVec2 size);
// Moves the vertices added since `first` to (p - centre) * factor + centre.
void scale_vertices_about(ImDrawList* draw_list, int first, ImVec2 centre, float factor);

// The glyph of a button name (and its data) into the rectangle lo-hi, in fixed
// pixel measures about the rectangle's centre.
void paint_tool_glyph(ImDrawList* draw_list, const char* id, ImVec2 lo, ImVec2 hi, ImU32 colour,
                      const IconGlyph& glyph);
void paint_shape_glyph(ImDrawList* draw_list, int kind, ImVec2 lo, ImVec2 hi, ImU32 colour);
void paint_align_glyph(ImDrawList* draw_list, int index, ImVec2 lo, ImVec2 hi, ImU32 colour);
void paint_bond_style_glyph(ImDrawList* draw_list, int style, ImVec2 lo, ImVec2 hi, ImU32 colour);

}  // namespace quorvane
