/*
 * Turns one sheet object into an axis-aligned box by choosing a routine for the kind of record it
 * holds. Structures, arrows and transformed graphics collect points in a Box, while the other
 * kinds work from a position and a size. The valid flag tells an empty result from a box at the
 * origin, and merge_box relies on it when boxes are united.
 */
#include "depict/object_bounds.h"

#include <algorithm>
#include <cmath>

#include "depict/rich_markup.h"

namespace quorvane {

namespace {

// The corners start inverted so that the first point sets all four. NaN points are skipped without
// setting any, so a Box that got no usable point gives an invalid result instead of its inverted
// corners.
struct Box {
  float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
  bool any = false;
  void add(float x, float y) {
    if (std::isnan(x) || std::isnan(y)) return;
    x0 = std::min(x0, x);
    y0 = std::min(y0, y);
    x1 = std::max(x1, x);
    y1 = std::max(y1, y);
    any = true;
  }
  ObjectBounds bounds() const { return any ? ObjectBounds{x0, y0, x1, y1, true} : ObjectBounds{}; }
};

ObjectBounds spanned(float x, float y, float w, float h) {
  return {std::min(x, x + w), std::min(y, y + h), std::max(x, x + w), std::max(y, y + h), true};
}

ObjectBounds grown(ObjectBounds b, float e) { return {b.x0 - e, b.y0 - e, b.x1 + e, b.y1 + e, true}; }

// The override replaces only the atoms; scale and position still come from f.
ObjectBounds fragment_bounds(const PlacedFragment& f, const MoleculeGraph* override) {
  const MoleculeGraph& g = override ? *override : f.graph;
  Box box;
  for (int32_t a : g.atom_slots()) {
    const AtomRecord& r = g.atoms[size_t(a)];
    box.add(f.scale * r.x + f.x, f.scale * r.y + f.y);
  }
  return box.bounds();
}

ObjectBounds text_bounds(const PlacedText& t, const TextBoundsHook& measure) {
  const TextExtentChars ext = text_extent_chars(t.text);
  float w = 0, h = 0;
  auto shift_for = [&](float width) { return t.talign == 1 ? width / 2 : t.talign == 2 ? width : 0.0f; };
  if (measure && measure(t, w, h) && w > 0 && h > 0) {
    const float x0 = t.x - shift_for(w);
    return {x0, t.y, x0 + w, t.y + h, true};
  }
  // Estimate for a text that was not measured: font size 10 with two lines, the longest of 10
  // characters, gives s 3.53, width 21.2 and, at the default spacing, height 3.53 * (1.15 + 1.3) =
  // 8.6.
  const float s = t.font_size * 0.35277778f;
  w = s * 0.6f * float(ext.longest_line);
  const float spacing = t.tlsp > 0 ? t.tlsp : 1.15f;
  const float x0 = t.x - shift_for(w);
  return {x0, t.y, x0 + w, t.y + s * (float(ext.lines - 1) * spacing + 1.3f), true};
}

ObjectBounds arrow_bounds(const PlacedArrow& a) {
  Box box;
  box.add(a.x1, a.y1);
  box.add(a.x2, a.y2);
  const float mx = 0.5f * (a.x1 + a.x2) - a.cx, my = 0.5f * (a.y1 + a.y2) - a.cy;
  // The point (cx, cy) widens the box only when it lies at least 0.1 from the midpoint of the two
  // ends, as the test compares squares.
  if (!(mx * mx + my * my < 0.01f)) box.add(a.cx, a.cy);
  for (const std::vector<float>* list : {&a.nodes, &a.spline, &a.tails})
    for (size_t i = 0; i + 1 < list->size(); i += 2) box.add((*list)[i], (*list)[i + 1]);
  ObjectBounds b = box.bounds();
  b.valid = true;
  return b;
}

ObjectBounds graphic_bounds(const PlacedGraphic& g) {
  ObjectBounds b = spanned(g.x, g.y, g.w, g.h);
  const VecPt c = g.centre();
  if (g.kind == GRAPHIC_PLUS || g.kind >= GRAPHIC_SYM_PLUS) {
    float half = 0.5f * std::max(std::fabs(g.w), std::fabs(g.h));
    // A zero or tiny size still gets a box 3.2 across.
    if (!(half > 0.3f)) half = 1.6f;
    b = {c.x - half, c.y - half, c.x + half, c.y + half, true};
  } else if (g.kind == GRAPHIC_BRACKET_SQUARE) {
    b = grown(b, 1.2f);
  } else if (g.kind == GRAPHIC_BRACKET_CURLY) {
    // The allowance follows the diagonal between limits of 1.2 and 4: 30 by 40 has diagonal 50 and
    // grows by 2.25.
    b = grown(b, std::max(std::min(0.045f * std::hypot(g.w, g.h), 4.0f), 1.2f));
  } else if (g.kind == GRAPHIC_BRACKET_ROUND) {
    b = grown(b, std::max(0.07f * std::hypot(g.w, g.h), 1.2f));
  } else if (graphic_kind_has_outline(g.kind)) {
    if (g.is_transformed() || g.kind == GRAPHIC_ARC) {
      std::vector<VecPt> pts;
      bool closed;
      g.outline_on_sheet(pts, closed);
      if (!pts.empty()) {
        Box box;
        for (const VecPt& p : pts) box.add(p.x, p.y);
        // Half the line width lies outside the outline: stroke 2 pads by 0.21, or 0.42 when bold.
        float pad = std::max(g.stroke, 0.05f) * 0.21166667f * ((g.gflags & GFLAG_BOLD) ? 2.0f : 1.0f) / 2;
        if ((g.gflags & GFLAG_END_HEAD) || g.head0) pad += 1.5f;
        if (box.any) b = grown(box.bounds(), pad);
      }
    } else if (g.rot != 0) {
      const float half = 0.5f * std::hypot(g.w, g.h);
      b = {c.x - half, c.y - half, c.x + half, c.y + half, true};
    }
  }
  // Comes after the branches above because they may replace b; the shadow extends only the x1 and
  // y1 sides.
  if (g.gflags & GFLAG_DROP_SHADOW) {
    const float d = g.shadow > 0 ? g.shadow : 0.9f;
    b.x1 += d;
    b.y1 += d;
  }
  return b;
}

}  // namespace

ObjectBounds sheet_object_bounds(const SheetObject* o, const MoleculeGraph* graph_override,
                                 const TextBoundsHook& measure) {
  if (!o) return {};
  if (const auto* f = o->get_if<PlacedFragment>()) return fragment_bounds(*f, graph_override);
  if (const auto* a = o->get_if<PlacedArrow>()) return arrow_bounds(*a);
  if (const auto* t = o->get_if<PlacedText>()) return text_bounds(*t, measure);
  if (const auto* g = o->get_if<PlacedGraphic>()) return graphic_bounds(*g);
  if (const auto* i = o->get_if<PlacedImage>()) return spanned(i->x, i->y, i->w, i->h);
  if (const auto* s = o->get_if<PlacedStoichTable>()) return {s->x, s->y, s->x + s->w, s->y + s->h, true};
  if (const auto* fig = o->get_if<PlacedFigure>()) return spanned(fig->x, fig->y, fig->w, fig->h);
  return {};
}

void merge_box(ObjectBounds& acc, const ObjectBounds& box) {
  if (!box.valid) return;
  // An invalid acc is replaced, not united, or its zero corners would stretch the result to the
  // origin.
  if (!acc.valid) {
    acc = box;
    return;
  }
  acc.x0 = std::min(acc.x0, box.x0), acc.y0 = std::min(acc.y0, box.y0);
  acc.x1 = std::max(acc.x1, box.x1), acc.y1 = std::max(acc.y1, box.y1);
}

}  // namespace quorvane
