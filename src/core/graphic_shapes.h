// Kinds, flags and geometry of graphic objects (PlacedGraphic): the outline in
// the graphic's own frame, the rotation and 3D tilt that put it on the sheet,
// the arc-box form of arcs and the reduction to a plain graphic. Sheet
// millimetres, y down, radians.
#pragma once

#include <cstdint>
#include <vector>

#include "core/vec_pt.h"

namespace quorvane {

enum GraphicKind : uint8_t {
  GRAPHIC_LINE = 0,
  GRAPHIC_RECT = 1,
  GRAPHIC_ELLIPSE = 2,
  GRAPHIC_PLUS = 3,
  GRAPHIC_ARC = 4,
  GRAPHIC_BRACKET_SQUARE = 5,
  GRAPHIC_BRACKET_CURLY = 6,
  GRAPHIC_BRACKET_ROUND = 7,
  GRAPHIC_SYM_PLUS = 8,
  GRAPHIC_SYM_MINUS = 9,
  GRAPHIC_SYM_CIRCLE_MINUS = 10,
  GRAPHIC_SYM_ELECTRON = 11,
  GRAPHIC_SYM_LONE_PAIR = 12,
  GRAPHIC_SYM_DAGGER = 13,
  GRAPHIC_SYM_DOUBLE_DAGGER = 14,
  GRAPHIC_ORBITAL_S = 15,
  GRAPHIC_ORBITAL_P = 16,
  GRAPHIC_ORBITAL_D = 17,
  GRAPHIC_SYM_CHECK = 18,
  GRAPHIC_SYM_CROSS = 19,
  GRAPHIC_SYM_CYCLE = 20,
  GRAPHIC_SYM_LAMP = 21,
  GRAPHIC_SYM_BOLT = 22,
  GRAPHIC_SYM_FLAME = 23,
  GRAPHIC_SYM_HV = 24,
  GRAPHIC_SYM_LED = 25,
  GRAPHIC_SYM_CYCLE3 = 26,
};

enum GraphicFlags : uint8_t {
  GFLAG_DASHED = 0x01,
  GFLAG_BOLD = 0x02,
  GFLAG_DROP_SHADOW = 0x04,
  GFLAG_TINT = 0x08,
  GFLAG_SOLID = 0x10,
  GFLAG_ROUNDED = 0x20,
  GFLAG_END_HEAD = 0x40,
  GFLAG_SPHERE = 0x80,
};

// Maps a local point (u, v) to (m00 u + m01 v, m10 u + m11 v).
struct Mat2 {
  float m00 = 1, m01 = 0, m10 = 0, m11 = 1;
};

// Symbols keep a fixed aspect and are placed by a click: 3, 8 to 14 and 18 to 26;
// among them the reaction-condition pictograms 21 to 25 and the cycle rings 20, 26.
constexpr bool is_symbol_kind(uint8_t kind) {
  return kind == 3 || (kind >= 8 && kind <= 14) || (kind >= 18 && kind <= 26);
}
constexpr bool is_pictogram_kind(uint8_t kind) { return kind >= 21 && kind <= 25; }
constexpr bool is_cycle_ring_kind(uint8_t kind) { return kind == 20 || kind == 26; }

// Kinds 0, 1, 2 and 4: the ones that can be tilted, bowed or put in arc-box form.
bool graphic_kind_has_outline(uint8_t kind);
float superellipse_exponent(float bulge);
// The identity for a (nearly) singular matrix.
Mat2 invert_mat2(const Mat2& m);
// Outline of a rounded rectangle of half sizes hw, hh around the origin,
// appended to out (duplicate points removed).
void rounded_rect_outline(float hw, float hh, float radius, int side_steps, std::vector<VecPt>& out);

}  // namespace quorvane
