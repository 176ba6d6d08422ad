// "add_shape": drawn shapes and symbols in a box given in mm, around things named
// by ids or around a point; brackets come in pairs and the condition pictograms
// are clip-art images.
#include "bridge/live_shape.h"

#include <algorithm>
#include <cmath>

#include "bridge/live_handlers.h"
#include "bridge/live_objects.h"
#include "document/clipart.h"
#include "workspace/state/app_records.h"
#include "workspace/state/document_state.h"

namespace quorvane::live {

bool box_arg(const Json& request, const char* name, SheetBox& box) {
  const Json* v = opt_member(request, name);
  if (!v || v->kind != oc_json::kArray || v->elements.size() != 4) return false;
  float c[4];
  for (size_t i = 0; i < 4; ++i) {
    const double d = v->elements[i].as_number();
    // Written as a negated test so that NaN, which fails every comparison, is refused too. The
    // limit lies just under a float's largest value, so the cast below stays in range; 1e39
    // throws.
    if (!(std::fabs(d) <= 3.4e38)) throw LiveError("'" + std::string(name) + "' must hold finite numbers");
    c[i] = float(d);
  }
  // The corners keep the order they came in: x0 may be larger than x1, and callers that need them
  // sorted do it themselves.
  box = {c[0], c[1], c[2], c[3], true};
  return true;
}

bool placed_box_arg(const Json& request, const char* name, SheetBox& box) {
  if (!box_arg(request, name, box)) return false;
  for (const float c : {box.x0, box.y0, box.x1, box.y1}) refuse_far(c, name);
  return true;
}

// A member not given leaves its field as it was, which lets one function serve new graphics and
// edits. The order of the steps counts where two members write the same field.
void apply_shape_options(PlacedGraphic& g, const Json& o) {
  if (opt_member(o, "color")) g.color = colour_arg(o, "color");
  if (opt_member(o, "line_width_pt")) g.stroke = stroke_width_arg(o, "line_width_pt", 1.05);
  const Json* dashed = opt_member(o, "dashed");
  if (dashed) {
    FlagArg::apply(o, "dashed", g.gflags, 0x01);
    g.dotted = false;
  }
  // Dotted lines also carry the dash bit 0x01, so this follows "dashed" and overrides it when
  // true. A false "dotted" clears the bit unless "dashed" came along:
  // {"dashed":true,"dotted":false} stays dashed.
  if (const Json* v = opt_member(o, "dotted")) {
    g.dotted = v->kind == oc_json::kBool && v->flag;
    if (g.dotted)
      g.gflags = uint8_t(g.gflags | 0x01);
    else if (!dashed)
      g.gflags = uint8_t(g.gflags & ~0x01);
  }
  FlagArg::apply(o, "rounded", g.gflags, 0x20);
  FlagArg::apply(o, "head_end", g.gflags, 0x40);
  if (const Json* v = opt_member(o, "head_start")) g.head0 = v->kind == oc_json::kBool && v->flag;
  FlagArg::apply(o, "bold", g.gflags, 0x02);
  FlagArg::apply(o, "shadow", g.gflags, 0x04);
  // Bits 0x08 and 0x10 are the two fill modes: "none" or an empty string clears both, a colour
  // leaves just 0x10. A colour also resets the opacity to 0.25, so "fill_alpha" has to be read
  // after it.
  if (opt_member(o, "fill")) {
    const std::string fill = string_arg(o, "fill", "");
    if (fill.empty() || fill == "none") {
      g.gflags = uint8_t(g.gflags & ~0x18);
    } else {
      g.fill = colour_arg(o, "fill");
      g.gflags = uint8_t((g.gflags & ~0x08) | 0x10);
      g.falpha = 0.25f;
    }
  }
  if (const Json* v = opt_member(o, "fill_alpha")) {
    const std::optional<double> a = finite_number(*v, "fill_alpha");
    g.falpha = a ? float(std::clamp(*a, 0.0, 1.0)) : 0.25f;
  }
}

namespace {

PlacedGraphic new_graphic(uint8_t code) {
  PlacedGraphic g;
  g.kind = code;
  g.stroke = 1.75f;
  g.falpha = 1.0f;
  return g;
}

}  // namespace

// The box comes from "around", else "box", else a square about "at". The kind then decides between
// one image, a pair of brackets or a single graphic, and the reply describes what was appended.
std::string live_add_shape(AppState& app, const Json& request) {
  const uint8_t code = shape_kind_code(string_arg(request, "kind", "rect"));
  const char* const no_box = "give 'box': [x0,y0,x1,y1] mm, 'around': [ids], or 'at' for a symbol";
  SheetBox box;
  if (opt_member(request, "around")) {
    const SheetBox around = targets_box(app, resolve_ids(app, id_list_arg(request, "around")));
    if (!around.valid) throw LiveError(no_box);
    const float pad = float(length_arg(request, "pad_mm", 3));
    // With the default pad of 3, things spanning 10 to 20 get a box from 7 to 23.
    box = {around.x0 - pad, around.y0 - pad, around.x1 + pad, around.y1 + pad, true};
  } else if (!placed_box_arg(request, "box", box)) {
    float x, y;
    if (!point_arg(request, "at", x, y)) throw LiveError(no_box);
    const float s = float(length_arg(request, "size_mm", 4));
    box = {x - s / 2, y - s / 2, x + s / 2, y + s / 2, true};
  }
  const bool clipart = code >= 21 && code <= 25;
  PlacedImage image;
  // The image is made before an id is taken or the sheet is changed, so missing artwork throws
  // with nothing half added.
  if (clipart && !make_clipart_image(clipart_name_for_kind(code), (box.x0 + box.x1) / 2, (box.y0 + box.y1) / 2,
                                     box.y1 - box.y0, image))
    throw LiveError(std::string("the '") + shape_kind_name(code) + "' artwork is not installed (data/clipart/conditions)");
  Sheet& sheet = *document_of(app).current_sheet();
  // Both start at 0, so clip art lands at z 1 or higher and a shape sent behind at -1 or lower,
  // even on an empty sheet.
  int32_t low_z = 0, high_z = 0;
  for (const SheetObject& o : sheet.objects) {
    low_z = std::min(low_z, o.z_order());
    high_z = std::max(high_z, o.z_order());
  }
  std::vector<int32_t> made;
  // Keeps ids rather than pointers, because a later push_back can move the objects in memory.
  auto append = [&](SheetObject object) {
    object.set_id(document_of(app).take_next_object_id());
    made.push_back(object.id());
    sheet.objects.push_back(std::move(object));
  };
  if (clipart) {
    image.z = high_z + 1;
    append(std::move(image));
  } else if (code >= 5 && code <= 7) {
    // The two halves share a number one above the highest on the sheet: with pairs 1 and 2 present
    // this gives 3.
    int32_t pair = 1;
    for (const SheetObject& o : sheet.objects)
      if (const PlacedGraphic* g = o.as_graphic()) pair = std::max(pair, g->pair + 1);
    float lx = std::min(box.x0, box.x1), hx = std::max(box.x0, box.x1);
    float ly = std::min(box.y0, box.y1), hy = std::max(box.y0, box.y1);
    // Brackets span at least 5 mm each way, widened about the middle: 10 to 12 becomes 8.5 to
    // 13.5.
    if (hx - lx < 5) {
      const float c = (lx + hx) / 2;
      lx = c - 2.5f, hx = c + 2.5f;
    }
    if (hy - ly < 5) {
      const float c = (ly + hy) / 2;
      ly = c - 2.5f, hy = c + 2.5f;
    }
    PlacedGraphic left = new_graphic(code), right = new_graphic(code);
    // The left half runs from hy to ly and the right one from ly to hy. Both have zero width, so
    // the sign of h is what tells their directions apart.
    left.x = lx, left.y = hy, left.w = 0, left.h = ly - hy;
    right.x = hx, right.y = ly, right.w = 0, right.h = hy - ly;
    for (PlacedGraphic* half : {&left, &right}) {
      half->pair = pair;
      apply_shape_options(*half, request);
      append(*half);
    }
  } else {
    PlacedGraphic g = new_graphic(code);
    // The box is not sorted here, so width and height can be negative and keep the direction
    // given.
    g.x = box.x0, g.y = box.y0, g.w = box.x1 - box.x0, g.h = box.y1 - box.y0;
    float fx, fy, tx, ty;
    if (code == 0 && opt_member(request, "from") && opt_member(request, "to") && point_arg(request, "from", fx, fy) &&
        point_arg(request, "to", tx, ty)) {
      // The end points replace the box: from (10, 20) to (30, 15) gives w 20 and h -5.
      g.x = fx, g.y = fy, g.w = tx - fx, g.h = ty - fy;
    }
    apply_shape_options(g, request);
    if (code == 1 || code == 2) {
      // These two kinds go beneath all present objects by default; nothing but a literal false for
      // "behind" keeps the graphic's own z.
      const Json* behind = request.find("behind");
      if (!(behind && behind->kind == oc_json::kBool && !behind->flag)) g.z = low_z - 1;
    }
    append(g);
  }
  ++sheet_change_counter_of(app);
  ++sheet_object_generation_of(app);
  std::vector<std::string> described;
  for (int32_t id : made) described.push_back(object_json(app, *sheet.object_by_id(id)));
  return "{\"shapes\":" + json_array(described) + "}";
}

}  // namespace quorvane::live
