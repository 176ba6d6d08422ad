/*
 * Adapts key queries, tooltips, text input and two filled shapes to ImGui 1.86. Stored key numbers
 * index kKeyTable, whose slots lead to io.KeysDown or a mouse button. Concave polygons go through
 * ear_clip, which yields index triples into the caller's points; the fill then writes vertices and
 * indices straight into the draw list. Ellipses are sampled into the list's path and filled as
 * convex shapes. The calls work on the current ImGui context or the given list, so they belong
 * inside a frame.
 */
#include "platform/ui/imgui_compat.h"

#include <imgui_internal.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdarg>
#include <vector>

#include "platform/ui/key_table.h"

namespace quorvane::imgui_compat {

namespace {

// SDL scancodes of each Key, in enum order.
constexpr std::array<int, static_cast<int>(Key::Count)> kScancodes = {
    43, 80, 79, 82, 81, 75, 78, 74, 77, 73,              // Tab .. Insert
    76, 42, 44, 40, 41, 88,                              // Delete .. KeypadEnter
    4,  5,  6,  7,  8,  9,  10, 11, 12, 13, 14, 15, 16,  // A .. M
    17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29,  // N .. Z
    46, 45, 87, 86,                                      // Equal, Minus, keypad + and -
};

}  // namespace

int key_index(Key key) {
  int i = static_cast<int>(key);
  return (i >= 0 && i < static_cast<int>(Key::Count)) ? kScancodes[static_cast<size_t>(i)] : -1;
}

const char* key_name(int key_code) {
  if (key_code < kNamedKeyBegin || key_code >= kNamedKeyEnd) return "";
  return kKeyTable[key_code - kNamedKeyBegin].name;
}

int key_code_slot(int key_code) {
  if (key_code < kNamedKeyBegin || key_code >= kNamedKeyEnd) return -1;
  const int slot = kKeyTable[key_code - kNamedKeyBegin].slot;
  // Mouse entries have negative slots too, so they come out as -1 here, though key_code_pressed
  // still understands them.
  return slot >= 0 ? slot : -1;
}

bool key_code_pressed(int key_code) {
  if (key_code < kNamedKeyBegin || key_code >= kNamedKeyEnd) return false;
  const int slot = kKeyTable[key_code - kNamedKeyBegin].slot;
  if (slot >= 0)
    return slot < IM_ARRAYSIZE(ImGui::GetIO().KeysDown) && ImGui::IsKeyPressed(slot, false);
  // A mouse button is stored as -100 minus its number: -100 is button 0 and -102 is button 2.
  // Other negative slots fall through to false.
  if (slot <= -100 && slot > -100 - ImGuiMouseButton_COUNT)
    return ImGui::IsMouseClicked(-100 - slot, false);
  return false;
}

void set_item_tooltip(const char* fmt, ...) {
  if (!ImGui::IsItemHovered()) return;
  va_list args;
  va_start(args, fmt);
  ImGui::SetTooltipV(fmt, args);
  va_end(args);
}

void keep_text_input_next_frame() { GImGui->WantTextInputNextFrame = 1; }

void set_ime_position(ImVec2 screen_pos, float /*line_height*/) {
  // 1.86 passes only the position on to the platform.
  GImGui->PlatformImePos = screen_pos;
}

}  // namespace quorvane::imgui_compat

namespace quorvane::imgui_compat {

namespace {

// Shoelace sum, twice the area with the winding as its sign: (0,0), (1,0), (1,1), (0,1) gives +2,
// and the reverse order -2.
double signed_area2(const ImVec2* p, int n) {
  double a = 0;
  for (int i = 0, j = n - 1; i < n; j = i++) a += double(p[j].x) * p[i].y - double(p[i].x) * p[j].y;
  return a;
}

// Twice the signed area of the triangle a, b, c.
double cross3(ImVec2 a, ImVec2 b, ImVec2 c) {
  return (double(b.x) - a.x) * (double(c.y) - a.y) - (double(b.y) - a.y) * (double(c.x) - a.x);
}

bool inside_triangle(ImVec2 p, ImVec2 a, ImVec2 b, ImVec2 c) {
  // Counter-clockwise triangle in the area sense used below; edges count as inside.
  return cross3(a, b, p) >= 0 && cross3(b, c, p) >= 0 && cross3(c, a, p) >= 0;
}

// Triangles (as index triples into points) of a simple polygon; the winding is
// made positive first. Degenerate input still ends: when no ear is found in a
// full pass the remaining corners are fanned.
void ear_clip(const ImVec2* points, int n, std::vector<int>& tris) {
  std::vector<int> v(static_cast<size_t>(n));
  const bool positive = signed_area2(points, n) >= 0;
  // Only the visiting order is reversed. The values stay indices into points, so the triangles fit
  // the vertices the caller writes in their original order.
  for (int i = 0; i < n; ++i) v[size_t(i)] = positive ? i : n - 1 - i;
  int m = n;
  int guard = 0;
  int i = 0;
  while (m > 3) {
    const int ip = (i + m - 1) % m, in = (i + 1) % m;
    const ImVec2 a = points[v[size_t(ip)]], b = points[v[size_t(i)]], c = points[v[size_t(in)]];
    // Strictly positive, so reflex corners and corners on a straight line are not cut off as ears.
    bool ear = cross3(a, b, c) > 0;
    if (ear)
      for (int k = 0; k < m && ear; ++k) {
        if (k == ip || k == i || k == in) continue;
        const ImVec2 q = points[v[size_t(k)]];
        // A corner lying exactly on one of the ear's own corners must not block it; as edges count
        // as inside, repeated points would otherwise stop the clipping.
        if ((q.x == a.x && q.y == a.y) || (q.x == b.x && q.y == b.y) || (q.x == c.x && q.y == c.y))
          continue;
        if (inside_triangle(q, a, b, c)) ear = false;
      }
    if (ear) {
      tris.insert(tris.end(), {v[size_t(ip)], v[size_t(i)], v[size_t(in)]});
      v.erase(v.begin() + i);
      --m;
      guard = 0;
      // After the erase, i already names the following corner; it wraps only when the last one was
      // removed.
      if (i >= m) i = 0;
    } else {
      i = (i + 1) % m;
      // guard counts misses in a row and restarts at each cut ear. With 5 corners left, the sixth
      // miss fans them into 3 triangles, so the total stays n - 2 on either way out.
      if (++guard > m) {  // no ear left (self-touching input): fan the rest
        for (int k = 1; k + 1 < m; ++k) tris.insert(tris.end(), {v[0], v[size_t(k)], v[size_t(k + 1)]});
        return;
      }
    }
  }
  tris.insert(tris.end(), {v[0], v[1], v[2]});
}

}  // namespace

void add_concave_poly_filled(ImDrawList* list, const ImVec2* points, int count, ImU32 colour) {
  if (!list || !points || count < 3 || (colour & IM_COL32_A_MASK) == 0) return;
  if (count > kMaxConcavePoints) {
    list->AddConvexPolyFilled(points, count, colour);
    return;
  }
  std::vector<int> tris;
  tris.reserve(size_t(count - 2) * 3);
  ear_clip(points, count, tris);
  // The atlas's white pixel, so the texture leaves the vertex colour unchanged.
  const ImVec2 uv = list->_Data->TexUvWhitePixel;
  const bool aa = (list->Flags & ImDrawListFlags_AntiAliasedFill) != 0;
  if (!aa) {
    const int vtx = count;
    list->PrimReserve(int(tris.size()), vtx);
    // Read after PrimReserve, which may start a new vertex offset and reset this index, and before
    // PrimWriteVtx, which advances it.
    const unsigned base = list->_VtxCurrentIdx;
    for (int k = 0; k < count; ++k) list->PrimWriteVtx(points[k], uv, colour);
    for (int t : tris) list->PrimWriteIdx(ImDrawIdx(base + unsigned(t)));
    return;
  }
  // Inner corners pulled in by half the fringe and outer ones pushed out by half,
  // as the convex fill does, with normals that follow the polygon's winding.
  const float fringe = list->_FringeScale;
  const ImU32 clear = colour & ~IM_COL32_A_MASK;
  const float side = signed_area2(points, count) >= 0 ? 1.0f : -1.0f;
  std::vector<ImVec2> normal(static_cast<size_t>(count));
  for (int i0 = count - 1, i1 = 0; i1 < count; i0 = i1++) {
    float dx = points[i1].x - points[i0].x, dy = points[i1].y - points[i0].y;
    const float l2 = dx * dx + dy * dy;
    if (l2 > 0) {
      const float inv = 1.0f / std::sqrt(l2);
      dx *= inv;
      dy *= inv;
    }
    // For the edge (0,0) to (1,0) of a positively wound square this gives (0,-1), away from the
    // interior; side flips it for the other winding.
    normal[size_t(i0)] = ImVec2(dy * side, -dx * side);  // outward for the edge i0 -> i1
  }
  // The fill's indices plus two triangles per edge for the fringe. PrimReserve needs the exact
  // counts written below.
  const int idx_count = int(tris.size()) + count * 6;
  list->PrimReserve(idx_count, count * 2);
  const unsigned inner = list->_VtxCurrentIdx, outer = inner + 1;
  for (int i0 = count - 1, i1 = 0; i1 < count; i0 = i1++) {
    const ImVec2 n0 = normal[size_t(i0)], n1 = normal[size_t(i1)];
    float dx = (n0.x + n1.x) * 0.5f, dy = (n0.y + n1.y) * 0.5f;
    float d2 = dx * dx + dy * dy;
    if (d2 > 0.000001f) {
      // Dividing the averaged normal by its squared length makes a mitre that shifts both edges
      // equally. Normals (0,-1) and (1,0) average to (0.5,-0.5), with squared length 0.5, and
      // become (1,-1). The cap of 100 limits spikes at very sharp corners.
      float inv = 1.0f / d2;
      if (inv > 100.0f) inv = 100.0f;
      dx *= inv;
      dy *= inv;
    }
    dx *= fringe * 0.5f;
    dy *= fringe * 0.5f;
    // Vertices go out in pairs, opaque inner then transparent outer, so point k sits at inner + 2k
    // and inner + 2k + 1. The index loops below rely on this order.
    list->PrimWriteVtx(ImVec2(points[i1].x - dx, points[i1].y - dy), uv, colour);
    list->PrimWriteVtx(ImVec2(points[i1].x + dx, points[i1].y + dy), uv, clear);
  }
  for (int t : tris) list->PrimWriteIdx(ImDrawIdx(inner + unsigned(t) * 2));
  for (int i0 = count - 1, i1 = 0; i1 < count; i0 = i1++) {
    const unsigned a = unsigned(i0) * 2, b = unsigned(i1) * 2;
    list->PrimWriteIdx(ImDrawIdx(inner + b));
    list->PrimWriteIdx(ImDrawIdx(inner + a));
    list->PrimWriteIdx(ImDrawIdx(outer + a));
    list->PrimWriteIdx(ImDrawIdx(outer + a));
    list->PrimWriteIdx(ImDrawIdx(outer + b));
    list->PrimWriteIdx(ImDrawIdx(inner + b));
  }
}

void add_ellipse_filled(ImDrawList* list, ImVec2 centre, ImVec2 radii, ImU32 colour, float rotation,
                        int segments) {
  if (!list || (colour & IM_COL32_A_MASK) == 0) return;
  const float rx = std::fabs(radii.x), ry = std::fabs(radii.y);
  // Written as !(r > 0) so that NaN is rejected along with zero.
  if (!(rx > 0) || !(ry > 0) || !std::isfinite(rx) || !std::isfinite(ry)) return;
  if (segments <= 0) segments = list->_CalcCircleAutoSegmentCount(std::max(rx, ry));
  segments = std::clamp(segments, 3, 512);
  const float c = std::cos(rotation), s = std::sin(rotation);
  // Drops any path the caller had begun on this list, which would otherwise join the outline.
  list->PathClear();
  for (int i = 0; i < segments; ++i) {
    // i stops short of segments, so the starting point is not repeated at a full turn.
    const float t = 2.0f * IM_PI * float(i) / float(segments);
    const float x = rx * std::cos(t), y = ry * std::sin(t);
    list->PathLineTo(ImVec2(centre.x + c * x - s * y, centre.y + s * x + c * y));
  }
  list->PathFillConvex(colour);
}

}  // namespace quorvane::imgui_compat
