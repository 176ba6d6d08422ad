/*
 * Turns scene items, structure plans and painter calls into Dear ImGui draw-list geometry. Points
 * are mapped to the screen and colours put in the list's packed order, then most shapes go to the
 * list's own primitives. Outlines of circles and ellipses from the painter are instead written
 * vertex by vertex in stroke_elliptical_arc. Painting a plan and measuring its boxes pick text
 * faces through the same run_face, so both work with the same face and size. The painter's
 * point-list methods share one scratch buffer, valid until the next conversion.
 */
#include "gui/canvas/draw_list_painter.h"

#include <algorithm>
#include <cmath>

#include <imgui_internal.h>

#include "app/face_ladder.h"
#include "app/font_registry.h"
#include "depict/bond_strokes.h"
#include "gui/canvas/rich_label.h"
#include "platform/ui/imgui_compat.h"

namespace quorvane {

namespace {

constexpr float kTwoPi = 6.2831853f;

ImVec2 iv(VecPt p) { return ImVec2(p.x, p.y); }

// The cross products of consecutive edges never change sign.
bool convex_outline(const std::vector<ImVec2>& p) {
  const size_t n = p.size();
  int sign = 0;
  for (size_t i = 0; i < n; ++i) {
    const ImVec2 a = p[i], b = p[(i + 1) % n], c = p[(i + 2) % n];
    const float z = (b.x - a.x) * (c.y - b.y) - (b.y - a.y) * (c.x - b.x);
    // A straight run, a repeated point or a non-finite product has no turning direction, so it
    // neither sets the sign nor breaks it.
    if (z == 0 || !std::isfinite(z)) continue;
    const int s = z > 0 ? 1 : -1;
    if (sign != 0 && s != sign) return false;
    sign = s;
  }
  return true;
}

// Any simple polygon; a convex one turned clockwise on the screen, the winding
// the anti-aliased convex fill draws its fringe outward for.
void fill_outline(ImDrawList* list, std::vector<ImVec2>& p, ImU32 colour) {
  // The points may be reversed in place below, so callers pass a vector whose order they no longer
  // need.
  if (p.size() < 3 || (colour & IM_COL32_A_MASK) == 0) return;
  if (!convex_outline(p)) {
    imgui_compat::add_concave_poly_filled(list, p.data(), int(p.size()), colour);
    return;
  }
  double area = 0;
  // Twice the signed area, summed in double. With y pointing down, (0,0), (1,0), (1,1), (0,1)
  // gives +2 and runs clockwise on the screen; a negative sum means the order must be reversed.
  for (size_t i = 0, j = p.size() - 1; i < p.size(); j = i++) area += double(p[j].x) * p[i].y - double(p[i].x) * p[j].y;
  if (area < 0) std::reverse(p.begin(), p.end());
  list->AddConvexPolyFilled(p.data(), int(p.size()), colour);
}

// A line of dashes `dash` long every dash + gap; with round caps a dash shorter
// than the width is a dot.
void dashed_line(ImDrawList* list, ImVec2 a, ImVec2 b, ImU32 colour, float width, float dash, float gap,
                 bool round_cap) {
  const float dx = b.x - a.x, dy = b.y - a.y, l = std::sqrt(dx * dx + dy * dy);
  const float step = dash + std::max(gap, 0.0f);
  // The negated comparisons also reject NaN, which would pass a plain "less than" test. They keep
  // the divisions by l and step below valid.
  if (!(l >= 0.001f) || !(step > 0) || !std::isfinite(l)) return;
  // One piece per started step: a length of 11 with dash 3 and gap 2 has step 5 and asks for 3
  // pieces, 0-3, 5-8 and 10-11, the last cut at the end of the line.
  const int n = bounded_piece_count(std::ceil(double(l) / double(step)), 1, false);
  const float spread = std::max(step, l / float(n));  // past the piece limit the dashes spread out
  for (int i = 0; i < n; ++i) {
    const float s = float(i) * spread, e = std::min(s + dash, l);
    if (s >= l) break;
    const ImVec2 p(a.x + dx * s / l, a.y + dy * s / l), q(a.x + dx * e / l, a.y + dy * e / l);
    // Round caps add half the width at both ends, so the dot's diameter is width plus dash length:
    // width 4 and dash 2 give radius 3.
    if (round_cap && dash < width)
      list->AddCircleFilled(ImVec2((p.x + q.x) / 2, (p.y + q.y) / 2), (width + (e - s)) / 2, colour);
    else
      list->AddLine(p, q, colour, width);
  }
}

ImU32 text_colour(const std::string& text, float opacity = 1.0f) {
  const uint32_t argb = colour_argb(text);
  // Zero stands for "no colour" and is passed on as 0, which callers test to leave out a fill or
  // stroke.
  if (argb == 0) return 0;
  // The opacity replaces any alpha the parsed colour had instead of multiplying it: 0.5 becomes
  // 128.
  const uint32_t a = uint32_t(std::lround(std::clamp(opacity, 0.0f, 1.0f) * 255.0f));
  return argb_to_imgui((argb & 0xFFFFFFu) | (a << 24));
}

// The face ladder of a text item: its family in its style.
const FaceLadder* item_ladder(int family, unsigned bits, const FaceLadder* fallback) {
  // Plain text takes the family's label faces, styled text the faces made for its style. The
  // fallback serves when that ladder is null or empty.
  const FaceLadder* ladder = bits ? FaceLadder::face_for_style(font_family_face(family), bits)
                                  : label_face_for_family(family);
  return ladder && !ladder->empty() ? ladder : fallback;
}

// The face a text run of the item is painted in at px pixels.
ImFont* run_face(const SceneItem& it, const SceneTextRun& run, const PlanView& v, float px) {
  const int family = font_family_index(it.font_family);
  // Bit 0 is bold and bit 1 italic, so bold italic is 3. This is the item's own style; the run's
  // weight, slant and family travel separately in the ChemRun.
  const unsigned bits = (it.bold ? 1u : 0u) | (it.italic ? 2u : 0u);
  ChemRun style;
  style.bold = run.weight;
  style.italic = run.slant;
  style.family = run.family;
  return styled_run_face(item_ladder(family, bits, v.ladder), style, int(bits), family, px);
}

// With colour_all set, the colours of single runs are ignored, so a recoloured atom label changes
// as a whole.
void paint_plan_text(ImDrawList* list, const SceneItem& it, ImU32 colour, bool colour_all, const PlanView& v) {
  if (it.points.empty()) return;
  const ImVec2 o(v.offset.x + v.k * it.points[0].x, v.offset.y + v.k * it.points[0].y);
  for (const SceneTextRun& run : it.runs) {
    const float px = v.k * run.size;
    // The accepted range is 0.5 up to 1e5 pixels, and NaN fails it too. plan_shape_box applies the
    // same limits, so a run skipped here adds nothing to the box.
    if (!(px >= 0.5f) || !(px < 1e5f)) continue;
    ImFont* face = run_face(it, run, v, px);
    const ImU32 c = colour_all || run.color.empty() ? colour : text_colour(run.color);
    list->AddText(face, px, ImVec2(o.x + v.k * run.dx, o.y + v.k * run.dy), c, run.text.c_str());
  }
}

// The parts that a per-atom colour may override; shapes tagged with another part keep the colour
// of their tag.
bool atom_part(PlanPart part) {
  return part == PlanPart::kLabel || part == PlanPart::kCharge || part == PlanPart::kRadical;
}

}  // namespace

ImU32 opaque_model_colour(int32_t rgb) {
  // The unsigned copy makes the shifts independent of the sign; the top byte is ignored and alpha
  // is set to full.
  const uint32_t v = uint32_t(rgb);
  return IM_COL32((v >> 16) & 0xFF, (v >> 8) & 0xFF, v & 0xFF, 0xFF);
}

int elliptical_arc_segments(float rx, float ry, float sweep, float width) {
  const float half = 0.5f * width;
  const float rmax = std::max(rx, ry), rmin = std::min(rx, ry);
  // The angle per segment keeps a chord within about 0.05 pixel of the outer edge: the gap is
  // radius x step² / 8, and step² is 0.4 / radius.
  const float step = std::sqrt(0.4f / (half + rmax + 0.001f));
  // Segments for a full turn, raised by the axis ratio because a flat ellipse bends sharply at its
  // ends. A circle of radius 100 and width 2 gets 99.8, so a full turn uses 100 segments and a
  // quarter turn 25.
  float n = (kTwoPi / step) * (rmax / std::max(rmin, 0.01f));
  // Capped before the conversion to int, since a huge radius or a strong flattening could push the
  // float far past what an int holds.
  n = std::min(n, 4096.0f);
  n = std::max(n, 24.0f);
  const int segs = int(std::ceil(n * std::fabs(sweep) / kTwoPi));
  return std::clamp(segs, 2, 4096);
}

void stroke_elliptical_arc(ImDrawList* list, ImVec2 centre, float rx, float ry, float rotation,
                           float start, float end, float width, ImU32 colour) {
  rx = std::fabs(rx);
  ry = std::fabs(ry);
  if (!list || (colour & IM_COL32_A_MASK) == 0 || !(width > 0)) return;
  // Only an ellipse small in both directions is dropped; with one radius near zero it is still
  // drawn, as a flat line.
  if (rx < 0.01f && ry < 0.01f) return;
  const float sweep = end - start;
  if (!(std::fabs(sweep) >= 1e-6f) || !std::isfinite(sweep)) return;
  if (!std::isfinite(rx) || !std::isfinite(ry) || !std::isfinite(centre.x) || !std::isfinite(centre.y))
    return;
  // The limit lies 0.0001 below a full turn, so a sweep that lost a little to rounding still
  // closes without caps.
  const bool closed = std::fabs(sweep) >= 6.2830853f;
  const int segs = elliptical_arc_segments(rx, ry, sweep, width);
  const float half = 0.5f * width;
  // Distances from the centre line to the core's edge and to the fringe's edge. Width 3 gives 1
  // and 2: a core 2 pixels wide with 1 pixel of fringe on each side. Below width 1 the core
  // shrinks to a line.
  const float inner = std::max(half - 0.5f, 0.0f), outer = inner + 1;
  ImU32 core = colour;
  if (width < 1) {
    // A hairline cannot get narrower than its fringes, so it gets fainter instead: width 0.5 turns
    // alpha 255 into 127.
    const unsigned a = unsigned(float((colour >> IM_COL32_A_SHIFT) & 0xFF) * width);
    core = (colour & ~IM_COL32_A_MASK) | (ImU32(a) << IM_COL32_A_SHIFT);
  }
  // Same red, green and blue with alpha 0, so blending across the fringe changes only the opacity
  // and not the hue.
  const ImU32 fringe = colour & ~IM_COL32_A_MASK;
  const float cphi = std::cos(rotation), sphi = std::sin(rotation);
  const float s = sweep > 0 ? 1.0f : -1.0f;
  const int samples = closed ? segs : segs + 1;
  // A group is the four vertices across the stroke at one place. An open arc of 2 segments has 3
  // samples and 2 cap groups, so 5 groups joined by 4 strips; a closed one has as many strips as
  // groups.
  const int groups = closed ? segs : segs + 3;
  const int strips = closed ? segs : segs + 2;
  // The reservation must match exactly what is written below: 4 vertices per group, and 18 indices
  // per strip for three quads of two triangles.
  list->PrimReserve(strips * 18, groups * 4);
  // Read after PrimReserve, which can start a new vertex offset and reset this index, and before
  // the first PrimWriteVtx, which advances it.
  const unsigned base = list->_VtxCurrentIdx;
  const ImVec2 uv = list->_Data->TexUvWhitePixel;
  auto rot = [&](float x, float y) { return ImVec2(cphi * x - sphi * y, sphi * x + cphi * y); };
  auto sample = [&](int i, ImVec2& p, ImVec2& n) {
    const float t = start + float(i) * sweep / float(segs);
    const float ct = std::cos(t), st = std::sin(t);
    const ImVec2 q = rot(rx * ct, ry * st);
    p = ImVec2(centre.x + q.x, centre.y + q.y);
    // The ellipse's normal is (cos t / rx, sin t / ry); multiplied by rx x ry it needs no division
    // by a radius that may be 0.
    float nx = ry * ct, ny = rx * st;
    const float l = std::sqrt(nx * nx + ny * ny);
    if (l > 1e-12f) {
      nx /= l;
      ny /= l;
    } else {  // a radius of 0 at this parameter: any finite normal serves
      nx = ct;
      ny = st;
    }
    n = rot(nx, ny);
  };
  auto group = [&](ImVec2 p, ImVec2 n, ImU32 mid, ImU32 edge) {
    // The order from outer fringe to inner fringe is fixed: the index table below reaches these
    // vertices as offsets 0 to 3 of the group.
    list->PrimWriteVtx(ImVec2(p.x + outer * n.x, p.y + outer * n.y), uv, edge);
    list->PrimWriteVtx(ImVec2(p.x + inner * n.x, p.y + inner * n.y), uv, mid);
    list->PrimWriteVtx(ImVec2(p.x - inner * n.x, p.y - inner * n.y), uv, mid);
    list->PrimWriteVtx(ImVec2(p.x - outer * n.x, p.y - outer * n.y), uv, edge);
  };
  ImVec2 p, n;
  if (!closed) {
    sample(0, p, n);
    // The normal turned by a quarter points towards growing t, and s flips it for a negative
    // sweep, so t is the direction of travel. The cap lies one pixel before the start, fully
    // transparent, and fades the end.
    const ImVec2 t(s * -n.y, s * n.x);
    group(ImVec2(p.x - t.x, p.y - t.y), n, fringe, fringe);
  }
  for (int i = 0; i < samples; ++i) {
    sample(i, p, n);
    group(p, n, core, fringe);
  }
  if (!closed) {
    // p and n still hold the last sample from the loop, so this cap lies one pixel beyond the end.
    const ImVec2 t(s * -n.y, s * n.x);
    group(ImVec2(p.x + t.x, p.y + t.y), n, fringe, fringe);
  }
  for (int k = 0; k < strips; ++k) {
    const unsigned a = base + 4u * unsigned(k);
    // The remainder joins the last group of a closed outline to the first. An open arc has one
    // strip fewer than groups, so it never wraps.
    const unsigned c = base + 4u * unsigned((k + 1) % groups);
    const unsigned idx[18] = {a, c, c + 1, a, c + 1, a + 1, a + 1, c + 1, c + 2,
                              a + 1, c + 2, a + 2, a + 2, c + 2, c + 3, a + 2, c + 3, a + 3};
    for (unsigned v : idx) list->PrimWriteIdx(ImDrawIdx(v));
  }
}

// Returns the shared scratch buffer, so the result is good only until the next call; each caller
// hands it to the list at once.
const std::vector<ImVec2>& DrawListPainter::copy(const std::vector<VecPt>& points) {
  scratch_.resize(points.size());
  for (size_t i = 0; i < points.size(); ++i) scratch_[i] = iv(points[i]);
  return scratch_;
}

void DrawListPainter::polyline(const std::vector<VecPt>& points, float width, uint32_t colour) {
  if (points.size() < 2) return;
  const auto& p = copy(points);
  list_->AddPolyline(p.data(), int(p.size()), argb_to_imgui(colour), 0, width);
}

void DrawListPainter::fill_rect(VecPt a, VecPt b, float rounding, uint32_t colour) {
  list_->AddRectFilled(iv(a), iv(b), argb_to_imgui(colour), rounding);
}

void DrawListPainter::stroke_rect(VecPt a, VecPt b, float rounding, float width, uint32_t colour) {
  list_->AddRect(iv(a), iv(b), argb_to_imgui(colour), rounding, 0, width);
}

// Looked up on every call, so without a font of its own the painter follows whichever font is
// current in ImGui.
ImFont* DrawListPainter::face() const { return font_ ? font_ : ImGui::GetFont(); }

void DrawListPainter::text(VecPt at, float size, uint32_t colour, const std::string& text) {
  if (size >= 2.5f) list_->AddText(face(), size, iv(at), argb_to_imgui(colour), text.c_str());
}

float DrawListPainter::text_width(const std::string& text, float size) {
  // Zero, negative and NaN sizes measure as 0. Sizes between 0 and 2.5 still return a width
  // although text() paints nothing there.
  if (!(size > 0)) return 0;
  return face_text_size(face(), size, text.c_str()).x;
}

void DrawListPainter::line(VecPt a, VecPt b, float width, uint32_t colour) {
  list_->AddLine(iv(a), iv(b), argb_to_imgui(colour), width);
}

void DrawListPainter::fill_triangle(VecPt a, VecPt b, VecPt c, uint32_t colour) {
  list_->AddTriangleFilled(iv(a), iv(b), iv(c), argb_to_imgui(colour));
}

void DrawListPainter::fill_circle(VecPt centre, float radius, uint32_t colour) {
  list_->AddCircleFilled(iv(centre), radius, argb_to_imgui(colour), 0);
}

void DrawListPainter::fill_convex(const std::vector<VecPt>& points, uint32_t colour) {
  if (points.size() < 3) return;
  const auto& p = copy(points);
  list_->AddConvexPolyFilled(p.data(), int(p.size()), argb_to_imgui(colour));
}

void DrawListPainter::circle(VecPt centre, float radius, float width, uint32_t colour) {
  // A sweep of exactly kTwoPi passes the closed limit, so the circle has neither seam nor caps.
  stroke_elliptical_arc(list_, iv(centre), radius, radius, 0, 0, kTwoPi, width, argb_to_imgui(colour));
}

void DrawListPainter::ellipse(VecPt centre, float rx, float ry, float rotation, float width,
                                uint32_t colour, bool filled) {
  if (filled)
    imgui_compat::add_ellipse_filled(list_, iv(centre), ImVec2(rx, ry), argb_to_imgui(colour), rotation, 0);
  else
    stroke_elliptical_arc(list_, iv(centre), rx, ry, rotation, 0, kTwoPi, width, argb_to_imgui(colour));
}

void DrawListPainter::arc(VecPt centre, float rx, float ry, float rotation, float start, float end,
                            float width, uint32_t colour) {
  stroke_elliptical_arc(list_, iv(centre), rx, ry, rotation, start, end, width, argb_to_imgui(colour));
}

void DrawListPainter::fill_polygon(const std::vector<VecPt>& points, uint32_t colour) {
  if (points.size() < 3) return;
  const auto& p = copy(points);
  imgui_compat::add_concave_poly_filled(list_, p.data(), int(p.size()), argb_to_imgui(colour));
}

void paint_scene_items(ImDrawList* list, const std::vector<SceneItem>& items, float k, ImVec2 o, ImFont* font) {
  auto map = [&](VecPt p) { return ImVec2(o.x + k * p.x, o.y + k * p.y); };
  if (!font) font = ImGui::GetFont();
  std::vector<ImVec2> pts;
  for (const SceneItem& it : items) {
    pts.clear();
    for (VecPt p : it.points) pts.push_back(map(p));
    // Strokes never get thinner than 0.7 pixel, so they stay visible in small pictures: width 1 at
    // k = 0.2 is drawn 0.7 wide, not 0.2.
    const float w = std::max(k * it.stroke_width, 0.7f);
    const ImU32 stroke = text_colour(it.stroke);
    switch (it.kind) {
      case kScenePolygon: {
        const ImU32 c = it.fill_translucent.empty() ? text_colour(it.fill)
                                                    : text_colour(it.fill_translucent, it.fill_opacity);
        // fill_outline may reverse its points, so it works on a copy and the outline below keeps
        // the item's order.
        std::vector<ImVec2> fill = pts;
        fill_outline(list, fill, c);
        // The item's own width is tested because w is at least 0.7 and would give an outline to a
        // polygon of width 0.
        if (stroke && it.stroke_width > 0) list->AddPolyline(pts.data(), int(pts.size()), stroke, ImDrawFlags_Closed, w);
        break;
      }
      case kSceneLine:
        if (pts.size() < 2 || !stroke) break;
        if (it.dash > 0)
          dashed_line(list, pts[0], pts[1], stroke, w, k * it.dash, k * it.gap, it.round_cap);
        else
          list->AddLine(pts[0], pts[1], stroke, w);
        break;
      case kSceneCircle:
        if (pts.empty()) break;
        if (ImU32 c = text_colour(it.fill)) list->AddCircleFilled(pts[0], k * it.radius, c);
        if (stroke) list->AddCircle(pts[0], k * it.radius, stroke, 0, w);
        break;
      case kSceneOpenPolyline:
        if (stroke) list->AddPolyline(pts.data(), int(pts.size()), stroke, ImDrawFlags_None, w);
        break;
      case kSceneRoundedRect:
        if (pts.size() < 2) break;
        if (ImU32 c = text_colour(it.fill)) list->AddRectFilled(pts[0], pts[1], c, k * it.radius);
        if (stroke) list->AddRect(pts[0], pts[1], stroke, k * it.radius, 0, w);
        break;
      case kSceneText:
        if (pts.empty()) break;
        for (const SceneTextRun& run : it.runs) {
          const float px = k * run.size;
          if (px < 3) continue;
          const ImU32 c = text_colour(run.color.empty() ? it.fill : run.color);
          // A run with no usable colour of its own or from the item's fill is painted black rather
          // than dropped.
          list->AddText(font, px, ImVec2(pts[0].x + k * run.dx, pts[0].y + k * run.dy), c ? c : IM_COL32_BLACK,
                        run.text.c_str());
        }
        break;
      default:  // images are not drawn here
        break;
    }
  }
}

void paint_plan(ImDrawList* list, const StructurePlan& plan, const PlanView& v, size_t begin, size_t end) {
  // Shapes and tags are parallel arrays read with one index, so the range stops at the shorter
  // one.
  end = std::min(end, std::min(plan.shapes.size(), plan.tags.size()));
  const float k = v.k;
  // Shapes wholly outside the clip rectangle would be cut away in the end: a
  // large structure zoomed into paints what is in view.
  const ImVec2 clip0 = list->GetClipRectMin(), clip1 = list->GetClipRectMax();
  // The points on the screen, and whether the shape lies wholly outside the clip.
  auto place = [&](const SceneItem& s, std::vector<ImVec2>& pts) {
    float x0 = INFINITY, y0 = INFINITY, x1 = -INFINITY, y1 = -INFINITY;
    bool finite = true;
    for (VecPt p : s.points) {
      const ImVec2 q(v.offset.x + k * p.x, v.offset.y + k * p.y);
      pts.push_back(q);
      finite = finite && std::isfinite(q.x) && std::isfinite(q.y);
      x0 = std::min(x0, q.x), y0 = std::min(y0, q.y), x1 = std::max(x1, q.x), y1 = std::max(y1, q.y);
    }
    // Text reaches past its anchor; a point that is not a number leaves the
    // box unknown: these are painted as they come.
    if (s.kind == kSceneText || pts.empty() || !finite) return false;
    // Stroke, radius and the antialiased fringe reach past the points.
    const float m = k * (std::fabs(s.stroke_width) + std::fabs(s.radius)) + 4;
    return x1 + m < clip0.x || x0 - m > clip1.x || y1 + m < clip0.y || y0 - m > clip1.y;
  };
  std::vector<ImVec2> pts;
  for (size_t i = begin; i < end; ++i) {
    const SceneItem& s = plan.shapes[i];
    const PlanTag& tag = plan.tags[i];
    uint32_t argb = tag.argb;
    bool recoloured = false;
    // The slot is checked for being negative or past the array before use, and an entry of 0
    // leaves the tag's colour in place.
    if (v.atom_colours && tag.atom >= 0 && size_t(tag.atom) < v.atom_colours->size() && atom_part(tag.part))
      if (const uint32_t c = (*v.atom_colours)[size_t(tag.atom)]) {
        argb = c;
        recoloured = true;
      }
    const ImU32 colour = argb_to_imgui(argb);
    if ((colour & IM_COL32_A_MASK) == 0) continue;
    // One buffer serves all shapes; clearing it here also lets fill_outline reverse it without
    // touching the next shape.
    pts.clear();
    if (place(s, pts)) continue;
    switch (s.kind) {
      case kScenePolygon:
        // The fill text only decides between filled and outlined; the colour painted comes from
        // the tag or the atom override.
        if (!s.fill.empty())
          fill_outline(list, pts, colour);
        else if (pts.size() >= 2)
          list->AddPolyline(pts.data(), int(pts.size()), colour, ImDrawFlags_Closed, k * s.stroke_width);
        break;
      case kSceneLine:
        if (pts.size() < 2) break;
        if (s.dash > 0)
          dashed_line(list, pts[0], pts[1], colour, k * s.stroke_width, k * s.dash, k * s.gap, s.round_cap);
        else
          list->AddLine(pts[0], pts[1], colour, k * s.stroke_width);
        break;
      case kSceneCircle:
        if (!pts.empty()) list->AddCircleFilled(pts[0], k * s.radius, colour);
        break;
      case kSceneOpenPolyline:
        if (pts.size() >= 2) list->AddPolyline(pts.data(), int(pts.size()), colour, ImDrawFlags_None, k * s.stroke_width);
        break;
      case kSceneText:
        paint_plan_text(list, s, colour, recoloured, v);
        break;
      default:
        break;
    }
  }
}

bool plan_shape_box(const SceneItem& s, const PlanView& v, size_t first_run, ImVec2& min, ImVec2& max) {
  // The box starts inside out, so the first add sets all four sides. If nothing is added it stays
  // infinite and the final test returns false, for example when first_run is past the last run.
  min = ImVec2(INFINITY, INFINITY);
  max = ImVec2(-INFINITY, -INFINITY);
  auto add = [&](float x0, float y0, float x1, float y1) {
    min = ImVec2(std::min(min.x, x0), std::min(min.y, y0));
    max = ImVec2(std::max(max.x, x1), std::max(max.y, y1));
  };
  if (s.kind == kSceneText) {
    if (s.points.empty()) return false;
    const ImVec2 o(v.offset.x + v.k * s.points[0].x, v.offset.y + v.k * s.points[0].y);
    for (size_t i = first_run; i < s.runs.size(); ++i) {
      const SceneTextRun& run = s.runs[i];
      const float px = v.k * run.size;
      if (!(px >= 0.5f) || !(px < 1e5f)) continue;
      ImFont* face = run_face(s, run, v, px);
      // Without a face the width is estimated at 0.6 of the size per byte: 5 bytes at 10 pixels
      // make 30.
      const float w = face ? face->CalcTextSizeA(px, FLT_MAX, 0, run.text.c_str()).x : 0.6f * px * float(run.text.size());
      const float x = o.x + v.k * run.dx, y = o.y + v.k * run.dy;
      add(x, y, x + w, y + px);
    }
  } else {
    // A circle reaches its radius from the centre, other shapes half their stroke: width 2 at k =
    // 3 adds 3 pixels on each side.
    const float r = v.k * (s.kind == kSceneCircle ? s.radius : 0.5f * s.stroke_width);
    for (VecPt p : s.points) {
      const float x = v.offset.x + v.k * p.x, y = v.offset.y + v.k * p.y;
      add(x - r, y - r, x + r, y + r);
    }
  }
  return std::isfinite(min.x) && std::isfinite(min.y) && std::isfinite(max.x) && std::isfinite(max.y) &&
         min.x <= max.x && min.y <= max.y;
}

}  // namespace quorvane
