// Kinds, flags and the outline geometry of graphic objects (shapes, brackets,
// symbols) placed on a sheet. Sheet millimetres, y downwards, radians.
#pragma once

#include <cstdint>
#include <vector>

#include "core/vec_pt.h"

namespace quorvane {

enum GraphicKind : uint8_t {
  GK_LINE = 0, GK_RECT = 1, GK_ELLIPSE = 2, GK_PLUS = 3, GK_ARC = 4,
  GK_BRACKET_SQUARE = 5, GK_BRACKET_CURLY = 6, GK_BRACKET_ROUND = 7,
  GK_SYM_PLUS = 8, GK_SYM_MINUS = 9, GK_SYM_CIRCLE_MINUS = 10, GK_SYM_ELECTRON = 11,
  GK_SYM_LONE_PAIR = 12, GK_SYM_DAGGER = 13, GK_SYM_DOUBLE_DAGGER = 14,
  GK_ORBITAL_S = 15, GK_ORBITAL_P = 16, GK_ORBITAL_D = 17, GK_SYM_CHECK = 18, GK_SYM_CROSS = 19,
  GK_SYM_CYCLE = 20, GK_SYM_LAMP = 21, GK_SYM_BOLT = 22, GK_SYM_FLAME = 23, GK_SYM_HV = 24,
  GK_SYM_LED = 25, GK_SYM_CYCLE3 = 26,
};

// Bits of PlacedGraphic::gflags.
enum GraphicFlags : uint8_t {
  GF_DASHED = 0x01,
  GF_BOLD = 0x02,
  GF_DROP_SHADOW = 0x04,
  GF_TINT = 0x08,
  GF_SOLID = 0x10,
  GF_ROUNDED = 0x20,
  GF_END_HEAD = 0x40,
  GF_SPHERE = 0x80,
};

// Maps a local point (u, v) to (m00 u + m01 v, m10 u + m11 v).
struct Mat2 {
  float m00 = 1, m01 = 0, m10 = 0, m11 = 1;
};

// Lines, rects, ellipses and arcs: the kinds that can be tilted, bowed or given
// in arc-box form.
bool graphic_kind_has_outline(uint8_t kind);
// 2 * 2^clamp(bulge, -1, 1): the exponent of the superellipse a bowed ellipse follows.
float superellipse_exponent(float bulge);
// The inverse; the identity for a (nearly) singular matrix.
Mat2 invert_mat2(const Mat2& m);
// Appends the outline of a rounded rectangle of half sizes hw, hh around the origin.
void rounded_rect_outline(float hw, float hh, float radius, int side_steps, std::vector<VecPt>& out);

}  // namespace quorvane
