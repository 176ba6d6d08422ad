// The vector glyphs of the icon buttons, in pixels at scale 1 about the centre of
// the glyph rectangle (the icon scale is applied afterwards to the vertices).
#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "app/face_ladder.h"
#include "app/font_registry.h"
#include "gui/objects/tool_icons.h"

namespace quorvane {

namespace {

constexpr float kPi = 3.14159265f;

// Replaces the alpha byte, the top one in ImGui's default packing, and does not multiply it:
// 0xFF112233 with 0x70 gives 0x70112233. The value of a has to stay within 0 to 255.
ImU32 with_alpha(ImU32 c, unsigned a) { return (c & 0x00FFFFFFu) | (ImU32(a) << 24); }

// The points stop one step short of the full turn, and the Closed flag joins the last to the
// first, so no point is doubled at the seam.
void ellipse_outline(ImDrawList* dl, ImVec2 c, float rx, float ry, ImU32 col, int segments, float w) {
  std::vector<ImVec2> pts;
  for (int i = 0; i < segments; ++i) {
    const float t = 2 * kPi * float(i) / float(segments);
    pts.push_back(ImVec2(c.x + rx * std::cos(t), c.y + ry * std::sin(t)));
  }
  dl->AddPolyline(pts.data(), segments, col, ImDrawFlags_Closed, w);
}

// Bold is taken from the second ladder of family 0 only if that is loaded and not empty; otherwise
// the label falls back to the regular face, and without that to ImGui's current font.
ImFont* label_face(bool bold, float px) {
  if (bold) {
    const FaceLadder* block = family_faces_if_loaded(0);
    if (block && !block[1].empty()) return block[1].nearest_face(px);
  }
  const FaceLadder* regular = label_face_for_family(0);
  return regular ? regular->nearest_face(px) : ImGui::GetFont();
}

void centred_text(ImDrawList* dl, ImFont* font, float px, ImVec2 c, ImU32 col, const char* text) {
  if (!font) font = ImGui::GetFont();
  // The wrap width of 0 turns wrapping off and 1e6 keeps the width limit out of reach, so the
  // measured size is that of the whole text.
  const ImVec2 size = font->CalcTextSizeA(px, 1e6f, 0, text);
  dl->AddText(font, px, ImVec2(c.x - size.x / 2, c.y - size.y / 2), col, text);
}

// dir must have length 1, since back and side are pixel distances along it and across it. A tip at
// (45, 20) with dir (1, 0), back 8 and side 4.5 gives a base at (37, 20) and corners at y 24.5 and
// 15.5. A half head keeps only the corner on the n side, which is the lower one for an arrow to
// the right.
void arrow_head(ImDrawList* dl, ImVec2 tip, ImVec2 dir, float back, float side, ImU32 c, bool half) {
  const ImVec2 n(-dir.y, dir.x);
  const ImVec2 base(tip.x - dir.x * back, tip.y - dir.y * back);
  const ImVec2 l(base.x + n.x * side, base.y + n.y * side), r(base.x - n.x * side, base.y - n.y * side);
  if (half)
    dl->AddTriangleFilled(tip, l, base, c);
  else
    dl->AddTriangleFilled(tip, l, r, c);
}

// Kinds 7 and 8 give a curved arrow, 8 with a half head; other values share the straight one. The
// x positions are fixed distances from lo.x, so hi affects only the vertical centre.
void glyph_arrow(ImDrawList* dl, ImVec2 lo, ImVec2 hi, ImU32 c, int kind) {
  const float y = 0.5f * (lo.y + hi.y);
  const ImVec2 a(lo.x + 10, y), b(lo.x + 34, y);
  if (kind == 7 || kind == 8) {
    std::vector<ImVec2> pts;
    for (int i = 0; i <= 16; ++i) {
      const float t = float(i) / 16;
      // The parabola starts and ends 5 pixels below the middle line and peaks 6 above it: at t =
      // 0.5 the last term is 44 * 0.25 = 11, and 5 - 11 = -6.
      pts.push_back(ImVec2(a.x + (b.x - a.x) * t, y + 5 - 4 * 11 * t * (1 - t)));
    }
    dl->AddPolyline(pts.data(), int(pts.size()), c, ImDrawFlags_None, 1.8f);
    // The head follows the chord over the last two segments, which stands in for the tangent at
    // the end. The lower bound on the length keeps the division defined.
    ImVec2 d(pts[16].x - pts[14].x, pts[16].y - pts[14].y);
    const float len = std::max(std::hypot(d.x, d.y), 1e-3f);
    d = ImVec2(d.x / len, d.y / len);
    const ImVec2 tip(pts[16].x + d.x * 5, pts[16].y + d.y * 5);
    arrow_head(dl, tip, d, 8, kind == 8 ? 3.5f : 4.5f, c, kind == 8);
    return;
  }
  dl->AddLine(a, b, c, 1.8f);
  // The tip lies 5 pixels past the line's end and the head is 8 long, so the head covers the last
  // 3 pixels of the line and leaves no gap.
  arrow_head(dl, ImVec2(b.x + 5, y), ImVec2(1, 0), 8, 4.5f, c, false);
}

void glyph_ring(ImDrawList* dl, ImVec2 cc, float m, int n, bool aromatic, ImU32 c) {
  // The clamp keeps the outline a real polygon and the point count small; ring sizes above 12 look
  // like 12.
  n = std::clamp(n, 3, 12);
  const float r = 0.3f * m;
  std::vector<ImVec2> pts;
  for (int i = 0; i < n; ++i) {
    // Screen y grows downward, so starting at -pi/2 puts the first corner at the top. With m = 40
    // the corners lie 12 pixels from the centre and the aromatic circle has radius 6.6.
    const float t = -kPi / 2 + 2 * kPi * float(i) / float(n);
    pts.push_back(ImVec2(cc.x + r * std::cos(t), cc.y + r * std::sin(t)));
  }
  for (int i = 0; i < n; ++i) dl->AddLine(pts[size_t(i)], pts[size_t((i + 1) % n)], c, 1.4f);
  if (aromatic) dl->AddCircle(cc, 0.55f * r, c, 24, 1.2f);
}

// Draws one inward arrow per neighbour, between 2 and 8 of them, around a central dot. With m = 40
// the spokes start 13.6 pixels out, their tips stop about 4.6 from the centre, and the dot's
// radius is about 2.7, so tips and dot stay apart.
void glyph_coord_sphere(ImDrawList* dl, ImVec2 cc, float m, int cn, ImU32 c) {
  const int n = std::clamp(cn, 2, 8);
  const float g = 0.34f * m;
  for (int i = 0; i < n; ++i) {
    const float t = -kPi / 2 + 2 * kPi * float(i) / float(n);
    const ImVec2 d(std::cos(t), std::sin(t));
    const ImVec2 inner(cc.x + d.x * 0.34f * g, cc.y + d.y * 0.34f * g);
    dl->AddLine(inner, ImVec2(cc.x + d.x * g, cc.y + d.y * g), c, 1.2f);
    arrow_head(dl, inner, ImVec2(-d.x, -d.y), 3.2f, 1.8f, c, false);
  }
  dl->AddCircleFilled(cc, 0.2f * g, c, 12);
}

void glyph_colour_swatches(ImDrawList* dl, ImVec2 lo) {
  // The constants are packed alpha, blue, green, red, so 0xFF4444EF is a red. The order is red,
  // amber, blue, green, filled row by row.
  const ImU32 colours[4] = {0xFF4444EF, 0xFF0B9EF5, 0xFFF6823B, 0xFF5EC522};
  for (int i = 0; i < 4; ++i) {
    // i % 2 is the column and i / 2 the row; a step of 10 with squares of 8 leaves gaps of 2
    // pixels. The fourth square starts at lo + (23, 21).
    const ImVec2 a(lo.x + 13 + 10 * float(i % 2), lo.y + 11 + 10 * float(i / 2));
    dl->AddRectFilled(a, ImVec2(a.x + 8, a.y + 8), colours[i], 2);
  }
}

// Named buttons without data of their own.
void glyph_by_id(ImDrawList* dl, const char* id, ImVec2 lo, ImVec2 hi, ImVec2 cc, ImU32 c) {
  const float w = hi.x - lo.x, h = hi.y - lo.y;
  auto is = [&](const char* name) { return std::strcmp(id, name) == 0; };
  // The chain compares whole ids, and an id without a branch draws nothing. A new named glyph
  // needs its own branch here.
  if (is("sel")) {
    const ImVec2 tip(cc.x - 5, cc.y - 10);
    dl->AddTriangleFilled(tip, ImVec2(cc.x - 5, cc.y + 6), ImVec2(cc.x + 6, cc.y + 2), c);
    const ImVec2 q[4] = {ImVec2(cc.x - 1, cc.y + 2), ImVec2(cc.x + 2, cc.y + 1), ImVec2(cc.x + 6, cc.y + 9),
                         ImVec2(cc.x + 3, cc.y + 10)};
    dl->AddConvexPolyFilled(q, 4, c);
  } else if (is("hand")) {
    const float half = 6;
    dl->AddRect(ImVec2(cc.x - half, cc.y - 2), ImVec2(cc.x + half, cc.y + 9), c, 0.22f * half, 0, 1.7f);
    // The middle finger reaches 10 pixels above the centre and the outer two 8.5. The exact
    // comparison with 0 holds because x comes straight from the literals in this list.
    for (float x : {-3.5f, 0.0f, 3.5f})
      dl->AddLine(ImVec2(cc.x + x, cc.y - 2), ImVec2(cc.x + x, cc.y - (x == 0 ? 10.0f : 8.5f)), c, 1.7f);
    dl->AddLine(ImVec2(cc.x - half, cc.y + 3), ImVec2(cc.x - 10, cc.y - 2), c, 1.7f);
  } else if (is("lasso")) {
    const ImVec2 lc(cc.x, cc.y - 2);
    std::vector<ImVec2> pts;
    for (int i = 0; i < 20; ++i) {
      const float t = 2 * kPi * float(i) / 20;
      pts.push_back(ImVec2(lc.x + 0.26f * w * std::cos(t), lc.y + 0.22f * h * std::sin(t)));
    }
    dl->AddPolyline(pts.data(), 20, c, ImDrawFlags_Closed, 1.4f);
    // The tail has to begin on the loop. At x = -0.12 w the ellipse is at about 0.195 h below its
    // centre, so 0.2 h meets the outline.
    const ImVec2 foot(lc.x - 0.12f * w, lc.y + 0.2f * h);
    dl->AddBezierCubic(foot, ImVec2(foot.x - 3, foot.y + 4), ImVec2(foot.x + 2, foot.y + 6),
                       ImVec2(foot.x - 1, foot.y + 9), c, 1.4f, 8);
  } else if (is("eraser")) {
    const float ca = std::cos(-0.6f), sa = std::sin(-0.6f);
    // Turns a point about the glyph centre, raised by 1 pixel. The angle of -0.6 lifts the right
    // end; the lowest corner comes to about 8.4 below cc.y, clear of the ground line at 10.
    auto rot = [&](float x, float y) { return ImVec2(cc.x + x * ca - y * sa, cc.y - 1 + x * sa + y * ca); };
    const ImVec2 q[4] = {rot(-10, -4.5f), rot(10, -4.5f), rot(10, 4.5f), rot(-10, 4.5f)};
    dl->AddPolyline(q, 4, c, ImDrawFlags_Closed, 1.4f);
    dl->AddLine(rot(-2, -4.5f), rot(-2, 4.5f), c, 1.2f);
    dl->AddLine(ImVec2(cc.x - 11, cc.y + 10), ImVec2(cc.x + 11, cc.y + 10), c, 1.3f);
  } else if (is("abbrev")) {
    dl->AddLine(ImVec2(cc.x, cc.y - 7), ImVec2(cc.x, cc.y + 7), c, 1.4f);
    for (float side : {-1.0f, 1.0f}) {
      // side mirrors the arrow: each tail is 10 pixels from the centre and each tip 3, so both
      // point at the bar. The barbs run back toward the tail because they use the same sign.
      const float tip = cc.x + side * 3, tail = cc.x + side * 10;
      dl->AddLine(ImVec2(tail, cc.y), ImVec2(tip, cc.y), c, 1.8f);
      dl->AddLine(ImVec2(tip, cc.y), ImVec2(tip + side * 2.6f, cc.y - 1.8f), c, 1.2f);
      dl->AddLine(ImVec2(tip, cc.y), ImVec2(tip + side * 2.6f, cc.y + 1.8f), c, 1.2f);
    }
  } else if (is("atommap")) {
    const ImVec2 a(cc.x - 10, cc.y + 3), b(cc.x + 10, cc.y + 3);
    dl->AddCircle(a, 4, c, 16, 1.4f);
    dl->AddCircle(b, 4, c, 16, 1.4f);
    for (int i = 0; i < 4; ++i) {
      // The circles' edges leave 12 pixels between them. The dashes start 5 pixels from the left
      // centre and the last ends at 5 + 8.25 + 1.5 = 14.75, before the right circle's edge at 16.
      const float x0 = a.x + 5 + 2.75f * float(i);
      dl->AddLine(ImVec2(x0, cc.y + 3), ImVec2(x0 + 1.5f, cc.y + 3), c, 1.2f);
    }
    ImFont* f = ImGui::GetFont();
    centred_text(dl, f, 11, ImVec2(a.x, cc.y - 8), c, "1");
    centred_text(dl, f, 11, ImVec2(b.x, cc.y - 8), c, "1");
  } else if (is("chain")) {
    ImVec2 pts[5];
    // Odd points are the raised ones, so the zigzag starts and ends low and spans 28 pixels.
    for (int i = 0; i < 5; ++i) pts[i] = ImVec2(cc.x - 14 + 7 * float(i), cc.y + (i % 2 ? -4.0f : 4.0f));
    dl->AddPolyline(pts, 5, c, ImDrawFlags_None, 1.8f);
  } else if (is("text")) {
    centred_text(dl, label_face(false, 20), 20, cc, c, "A");
  } else if (is("orbitals")) {
    dl->AddLine(ImVec2(cc.x, cc.y - 13), ImVec2(cc.x, cc.y + 13), c, 1.5f);
    auto lobe = [&](float dir, bool filled) {
      std::vector<ImVec2> pts;
      for (int i = 0; i <= 16; ++i) {
        const float t = kPi * float(i) / 16;  // a teardrop from the centre and back
        const float r = 11 * std::sin(t);
        // The height is 11 * sin(t) squared, so the lobe leaves the centre, reaches 11 pixels at t
        // = pi/2 and returns. dir = -1 places it above the centre, and filling before outlining
        // keeps the edge at full strength.
        pts.push_back(ImVec2(cc.x + 1.1f * r * std::cos(t), cc.y + dir * r * std::sin(t)));
      }
      if (filled) dl->AddConvexPolyFilled(pts.data(), int(pts.size()), with_alpha(c, 0x70));
      dl->AddPolyline(pts.data(), int(pts.size()), c, ImDrawFlags_Closed, 1.2f);
    };
    lobe(-1, true);
    lobe(1, false);
  } else if (is("shapestyle")) {
    dl->AddRectFilled(ImVec2(cc.x - 10, cc.y - 8), ImVec2(cc.x + 3, cc.y + 3), with_alpha(c, 0x50), 4);
    dl->AddRect(ImVec2(cc.x - 10, cc.y - 8), ImVec2(cc.x + 3, cc.y + 3), c, 4, 0, 1.4f);
    dl->AddRectFilled(ImVec2(cc.x - 3, cc.y - 3), ImVec2(cc.x + 10, cc.y + 8), with_alpha(c, 0x38), 4);
    dl->AddRect(ImVec2(cc.x - 3, cc.y - 3), ImVec2(cc.x + 10, cc.y + 8), c, 4, 0, 1.4f);
  } else if (is("color")) {
    glyph_colour_swatches(dl, lo);
  } else if (is("tg_fix")) {
    const ImVec2 v(cc.x - 9, cc.y + 7);
    dl->AddLine(v, ImVec2(cc.x + 11, cc.y + 7), c, 2);
    dl->AddLine(v, ImVec2(cc.x + 5, cc.y - 9), c, 2);
    // The arc's start angle matches the slanted line: from v it runs 14 right and 16 up, which is
    // about -0.85 radians. Moving that line's end means changing this angle too.
    dl->PathArcTo(v, 11, -0.85f, 0, 10);
    dl->PathStroke(c, ImDrawFlags_None, 1.2f);
  } else if (is("tg_align")) {
    dl->AddRect(ImVec2(cc.x - 11, cc.y - 8), ImVec2(cc.x - 2, cc.y - 1), c, 1.5f, 0, 1.4f);
    dl->AddRect(ImVec2(cc.x - 11, cc.y + 2), ImVec2(cc.x + 8, cc.y + 9), c, 1.5f, 0, 1.4f);
    for (int i = 0; i < 5; ++i) {
      const float y0 = cc.y - 12 + 5 * float(i);
      // The dashed guide has a fixed colour instead of c, and it is drawn after the boxes so that
      // it shows on top of their shared left edge.
      dl->AddLine(ImVec2(cc.x - 11, y0), ImVec2(cc.x - 11, y0 + 2.5f), 0xFF7836E2, 1.2f);
    }
  } else if (is("dist_h")) {
    paint_align_glyph(dl, 6, lo, hi, c);
  } else if (is("dist_v")) {
    paint_align_glyph(dl, 7, lo, hi, c);
  }
}

}  // namespace

// Fits the sign into the cell less 11 pixels on each side; d is half the shorter remaining side
// and at least 1, so tiny cells still give a valid size. A 40 by 40 cell gives d = 9. Numbers
// without a case fall to the small circle at the end.
void paint_shape_glyph(ImDrawList* dl, int kind, ImVec2 lo, ImVec2 hi, ImU32 c) {
  const ImVec2 a(lo.x + 11, lo.y + 11), b(hi.x - 11, hi.y - 11);
  const ImVec2 cc(0.5f * (a.x + b.x), 0.5f * (a.y + b.y));
  const float d = 0.5f * std::max(std::min(b.x - a.x, b.y - a.y), 2.0f);
  const float lw = 1.8f;
  switch (kind) {
    case 0: dl->AddLine(ImVec2(cc.x - d, cc.y + d), ImVec2(cc.x + d, cc.y - d), c, lw); break;
    case 1: dl->AddRect(ImVec2(cc.x - 1.3f * d, cc.y - d), ImVec2(cc.x + 1.3f * d, cc.y + d), c, 0, 0, lw); break;
    case 2: ellipse_outline(dl, cc, 1.3f * d, d, c, 24, lw); break;
    case 3:
      dl->AddCircle(cc, d, c, 24, lw);
      dl->AddLine(ImVec2(cc.x - 0.6f * d, cc.y), ImVec2(cc.x + 0.6f * d, cc.y), c, lw);
      dl->AddLine(ImVec2(cc.x, cc.y - 0.6f * d), ImVec2(cc.x, cc.y + 0.6f * d), c, lw);
      break;
    case 4:
      // Three quarters of a turn, from the left over the top and the right to the bottom, which
      // leaves the lower left quarter open.
      dl->PathArcTo(cc, d, -kPi, kPi / 2, 20);
      dl->PathStroke(c, ImDrawFlags_None, lw);
      break;
    case 5:
      for (float s : {-1.0f, 1.0f}) {
        // x is the upright and in the end of the short arms; s mirrors them so that both brackets
        // open toward the centre.
        const float x = cc.x + s * 1.2f * d, in = x - s * 0.45f * d;
        const ImVec2 p[4] = {ImVec2(in, cc.y - d), ImVec2(x, cc.y - d), ImVec2(x, cc.y + d), ImVec2(in, cc.y + d)};
        dl->AddPolyline(p, 4, c, ImDrawFlags_None, lw);
      }
      break;
    case 6:
      for (float s : {-1.0f, 1.0f}) {
        const float x = cc.x + s * 1.2f * d;
        // Each brace is two curves that meet at mid-height in the outward point, x + s * 0.25 d.
        // The end of the first and the start of the second have to stay equal or the brace breaks
        // apart.
        dl->AddBezierCubic(ImVec2(x - s * 0.4f * d, cc.y - d), ImVec2(x, cc.y - d), ImVec2(x - s * 0.4f * d, cc.y),
                           ImVec2(x + s * 0.25f * d, cc.y), c, lw, 8);
        dl->AddBezierCubic(ImVec2(x + s * 0.25f * d, cc.y), ImVec2(x - s * 0.4f * d, cc.y), ImVec2(x, cc.y + d),
                           ImVec2(x - s * 0.4f * d, cc.y + d), c, lw, 8);
      }
      break;
    case 7:
      for (float s : {-1.0f, 1.0f}) {
        const float x = cc.x + s * 0.9f * d;
        dl->AddBezierCubic(ImVec2(x, cc.y - d), ImVec2(x + s * 0.45f * d, cc.y - 0.4f * d),
                           ImVec2(x + s * 0.45f * d, cc.y + 0.4f * d), ImVec2(x, cc.y + d), c, lw, 10);
      }
      break;
    case 8:
      dl->AddLine(ImVec2(cc.x - d, cc.y), ImVec2(cc.x + d, cc.y), c, lw);
      dl->AddLine(ImVec2(cc.x, cc.y - d), ImVec2(cc.x, cc.y + d), c, lw);
      break;
    case 9: dl->AddLine(ImVec2(cc.x - d, cc.y), ImVec2(cc.x + d, cc.y), c, lw); break;
    // The dots keep a fixed radius of 2.6 pixels and do not grow with the cell.
    case 11: dl->AddCircleFilled(cc, 2.6f, c, 12); break;
    case 12:
      dl->AddCircleFilled(ImVec2(cc.x - 3.5f, cc.y), 2.6f, c, 12);
      dl->AddCircleFilled(ImVec2(cc.x + 3.5f, cc.y), 2.6f, c, 12);
      break;
    case 14:
      dl->AddLine(ImVec2(cc.x, cc.y - d), ImVec2(cc.x, cc.y + d), c, lw);
      dl->AddLine(ImVec2(cc.x - 0.55f * d, cc.y - 0.45f * d), ImVec2(cc.x + 0.55f * d, cc.y - 0.45f * d), c, lw);
      dl->AddLine(ImVec2(cc.x - 0.55f * d, cc.y + 0.3f * d), ImVec2(cc.x + 0.55f * d, cc.y + 0.3f * d), c, lw);
      break;
    case 16:
      ellipse_outline(dl, ImVec2(cc.x - 0.45f * d, cc.y), 0.4f * d, 0.7f * d, c, 16, lw);
      ellipse_outline(dl, ImVec2(cc.x + 0.45f * d, cc.y), 0.4f * d, 0.7f * d, c, 16, lw);
      break;
    case 18:
      dl->AddCircleFilled(cc, d, 0xFF5AA522, 24);
      // The temporary vector lives until the end of this full statement, so its data pointer is
      // valid during the call. Badge and tick have fixed colours and ignore c.
      dl->AddPolyline(std::vector<ImVec2>{ImVec2(cc.x - 0.5f * d, cc.y), ImVec2(cc.x - 0.1f * d, cc.y + 0.4f * d),
                                          ImVec2(cc.x + 0.55f * d, cc.y - 0.4f * d)}
                          .data(),
                      3, IM_COL32_WHITE, ImDrawFlags_None, lw);
      break;
    case 19:
      dl->AddCircleFilled(cc, d, 0xFF3A41E0, 24);
      dl->AddLine(ImVec2(cc.x - 0.45f * d, cc.y - 0.45f * d), ImVec2(cc.x + 0.45f * d, cc.y + 0.45f * d),
                  IM_COL32_WHITE, lw);
      dl->AddLine(ImVec2(cc.x + 0.45f * d, cc.y - 0.45f * d), ImVec2(cc.x - 0.45f * d, cc.y + 0.45f * d),
                  IM_COL32_WHITE, lw);
      break;
    case 20:
    case 26:
      // The arc leaves 0.8 radians open around the top. It ends 0.3 short of the top while moving
      // clockwise, where its direction is nearly level, so the head simply points right.
      dl->PathArcTo(cc, d, -kPi / 2 + 0.5f, 1.5f * kPi - 0.3f, 20);
      dl->PathStroke(c, ImDrawFlags_None, lw);
      arrow_head(dl, ImVec2(cc.x + d * std::cos(1.5f * kPi - 0.3f), cc.y + d * std::sin(1.5f * kPi - 0.3f)),
                 ImVec2(1, 0), 4, 2.5f, c, false);
      break;
    default:
      dl->AddCircle(cc, 0.6f * d, c, 16, lw);
      break;
  }
}

void paint_align_glyph(ImDrawList* dl, int index, ImVec2 lo, ImVec2 hi, ImU32 c) {
  const ImVec2 cc(0.5f * (lo.x + hi.x), 0.5f * (lo.y + hi.y));
  const float q = 0.5f * std::min(hi.x - lo.x, hi.y - lo.y) - 3;
  // Indices 3, 4, 5 and 7 are 0, 1, 2 and 6 with x and y exchanged in P, so a vertical reference
  // line on the left becomes a horizontal one at the top. Coordinates run from -1 to 1 over the
  // cell less a 3 pixel margin.
  const bool turned = index == 3 || index == 4 || index == 5 || index == 7;
  auto P = [&](float x, float y) { return turned ? ImVec2(cc.x + y * q, cc.y + x * q) : ImVec2(cc.x + x * q, cc.y + y * q); };
  auto bar = [&](float x0, float y0, float x1, float y1) {
    const ImVec2 a = P(x0, y0), b = P(x1, y1);
    // P may exchange the axes, so the corners are sorted again before the rectangle is filled.
    dl->AddRectFilled(ImVec2(std::min(a.x, b.x), std::min(a.y, b.y)), ImVec2(std::max(a.x, b.x), std::max(a.y, b.y)),
                      with_alpha(c, 0x8C), 1);
  };
  auto ref = [&](float x) { dl->AddLine(P(x, -1), P(x, 1), c, 1.4f); };
  // Adding 10 moves 6 and 7 past the three alignment cases: 6 gives 10 and 7 gives 11, both
  // default, whereas 6 % 3 alone would land on case 0.
  switch (index % 3 + (index >= 6 ? 10 : 0)) {
    case 0:
      ref(-0.9f);
      bar(-0.85f, -0.7f, 0.9f, -0.15f);
      bar(-0.85f, 0.15f, 0.3f, 0.7f);
      break;
    case 1:
      ref(0);
      bar(-0.9f, -0.7f, 0.9f, -0.15f);
      bar(-0.45f, 0.15f, 0.45f, 0.7f);
      break;
    case 2:
      ref(0.9f);
      bar(-0.9f, -0.7f, 0.85f, -0.15f);
      bar(-0.3f, 0.15f, 0.85f, 0.7f);
      break;
    default:  // 6 and 7: three bars with the two equal gaps marked
      bar(-0.95f, -0.6f, -0.55f, 0.6f);
      bar(-0.2f, -0.6f, 0.2f, 0.6f);
      bar(0.55f, -0.6f, 0.95f, 0.6f);
      // Each mark spans a gap exactly: the bars leave -0.55 to -0.2 and 0.2 to 0.55, both 0.35
      // wide.
      for (float g0 : {-0.55f, 0.2f}) dl->AddLine(P(g0, 0.85f), P(g0 + 0.35f, 0.85f), c, 1.4f);
      break;
  }
}

// Draws the bond rising from lower left to upper right. The helper at takes a fraction t of the
// length and an offset in pixels across it, positive toward the lower right. Styles without a case
// look like style 0.
void paint_bond_style_glyph(ImDrawList* dl, int style, ImVec2 lo, ImVec2 hi, ImU32 c) {
  const float cy = 0.5f * (lo.y + hi.y);
  const ImVec2 p0(lo.x + 9, cy + 7), p1(hi.x - 9, cy - 7);
  // The minimum of 1 keeps the unit vector defined when both ends coincide.
  const float len = std::max(std::hypot(p1.x - p0.x, p1.y - p0.y), 1.0f);
  const ImVec2 u((p1.x - p0.x) / len, (p1.y - p0.y) / len), n(-u.y, u.x);
  auto at = [&](float t, float off) {
    return ImVec2(p0.x + u.x * t * len + n.x * off, p0.y + u.y * t * len + n.y * off);
  };
  const float lw = 1.6f;
  switch (style) {
    case 0: dl->AddLine(p0, p1, c, lw); break;
    case 1:
      dl->AddLine(at(0, -2), at(1, -2), c, lw);
      dl->AddLine(at(0, 2), at(1, 2), c, lw);
      break;
    case 2:
      for (float o : {-3.0f, 0.0f, 3.0f}) dl->AddLine(at(0, o), at(1, o), c, lw);
      break;
    case 3: dl->AddTriangleFilled(p0, at(1, -3.5f), at(1, 3.5f), c); break;
    case 4:
      for (int i = 0; i < 5; ++i) {
        // The strokes sit at t = 0.1, 0.3 up to 0.9, and their half width grows from 0.92 to 3.48
        // pixels, so the narrow end is at p0 as in the filled wedge.
        const float t = (float(i) + 0.5f) / 5, hw = 0.6f + 3.2f * t;
        dl->AddLine(at(t, -hw), at(t, hw), c, 1.3f);
      }
      break;
    case 5: {
      std::vector<ImVec2> pts;
      for (int i = 0; i <= 16; ++i) {
        const float t = float(i) / 16;
        // 4 pi over the length makes two full waves of height 3; with 16 steps each wave gets 8
        // segments.
        pts.push_back(at(t, 3 * std::sin(t * 4 * kPi)));
      }
      dl->AddPolyline(pts.data(), int(pts.size()), c, ImDrawFlags_None, 1.3f);
      break;
    }
    case 6:
      for (int i = 0; i < 6; ++i) dl->AddCircleFilled(at(float(i) / 5, 0), 1.4f, c, 8);
      break;
    case 7: {
      const ImVec2 q[4] = {at(0, -3), at(1, -3), at(1, 3), at(0, 3)};
      dl->AddConvexPolyFilled(q, 4, c);
      break;
    }
    case 8:
      dl->AddLine(at(0, -2.5f), at(1, 2.5f), c, lw);
      dl->AddLine(at(0, 2.5f), at(1, -2.5f), c, lw);
      break;
    case 9: {
      const ImVec2 q[3] = {p0, at(1, -3.5f), at(1, 3.5f)};
      dl->AddPolyline(q, 3, c, ImDrawFlags_Closed, 1.2f);
      break;
    }
    case 10:
      // The dots stop at 0.72 of the length because the arrow head takes the part from 0.8 to 1.
      for (int i = 0; i < 5; ++i) dl->AddCircleFilled(at(0.72f * float(i) / 4, 0), 1.2f, c, 8);
      dl->AddTriangleFilled(p1, at(0.8f, -3), at(0.8f, 3), c);
      break;
    case 11:
      for (int i = 0; i < 3; ++i) dl->AddLine(at(0.05f + 0.33f * float(i), 0), at(0.25f + 0.33f * float(i), 0), c, lw);
      break;
    case 12:
      dl->AddLine(at(0, -1.8f), at(1, -1.8f), c, lw);
      for (int i = 0; i < 3; ++i)
        dl->AddLine(at(0.08f + 0.32f * float(i), 2.2f), at(0.24f + 0.32f * float(i), 2.2f), c, lw);
      break;
    default: dl->AddLine(p0, p1, c, lw); break;
  }
}

void paint_tool_glyph(ImDrawList* dl, const char* id, ImVec2 lo, ImVec2 hi, ImU32 c, const IconGlyph& g) {
  const ImVec2 cc(0.5f * (lo.x + hi.x), 0.5f * (lo.y + hi.y));
  const float m = std::min(hi.x - lo.x, hi.y - lo.y);
  switch (g.kind) {
    case IconGlyph::TEXT: centred_text(dl, label_face(g.bold, g.text_px), g.text_px, cc, c, g.text); break;
    case IconGlyph::BOND_STYLE: paint_bond_style_glyph(dl, g.value, lo, hi, c); break;
    case IconGlyph::ARROW: glyph_arrow(dl, lo, hi, c, g.value); break;
    case IconGlyph::SHAPE: paint_shape_glyph(dl, g.value, lo, hi, c); break;
    // The picture is drawn at its own pixel size, centred, and not fitted to the cell. Until it
    // has a view, the shape with the same value takes its place.
    case IconGlyph::CLIPART:
      if (g.texture && g.texture->view) {
        const float w = float(g.texture->width), h = float(g.texture->height);
        dl->AddImage(g.texture->view, ImVec2(cc.x - w / 2, cc.y - h / 2), ImVec2(cc.x + w / 2, cc.y + h / 2));
      } else {
        paint_shape_glyph(dl, g.value, lo, hi, c);
      }
      break;
    case IconGlyph::RING: glyph_ring(dl, cc, m, g.value, g.aromatic, c); break;
    case IconGlyph::HIGHLIGHT: {
      // Turns 0xRRGGBB into ImGui's packing by exchanging red and blue and setting full alpha:
      // 0xFFE040 becomes 0xFF40E0FF. The stroke is drawn first so that the pen lies over it.
      const ImU32 hl = 0xFF000000u | ((g.rgb & 0xFF) << 16) | (g.rgb & 0xFF00) | ((g.rgb >> 16) & 0xFF);
      dl->AddLine(ImVec2(cc.x - 10, cc.y + 7), ImVec2(cc.x + 10, cc.y + 7), hl, 5);
      dl->AddLine(ImVec2(cc.x + 9, cc.y - 11), ImVec2(cc.x + 2, cc.y - 3), c, 2.2f);
      const ImVec2 tip[4] = {ImVec2(cc.x + 3, cc.y - 4), ImVec2(cc.x + 1, cc.y - 2), ImVec2(cc.x - 5, cc.y + 4),
                             ImVec2(cc.x - 1, cc.y - 1)};
      dl->AddConvexPolyFilled(tip, 4, c);
      break;
    }
    case IconGlyph::COORD: glyph_coord_sphere(dl, cc, m, g.value, c); break;
    case IconGlyph::ALIGN: paint_align_glyph(dl, g.value, lo, hi, c); break;
    case IconGlyph::BY_ID: glyph_by_id(dl, id, lo, hi, cc, c); break;
  }
}

}  // namespace quorvane
