// "add_arrow": an arrow of a named kind between two points or between two things
// named by ids, optionally curved, coloured and captioned above and below.
#include "bridge/live_arrow.h"

#include <algorithm>
#include <cmath>

#include "bridge/live_handlers.h"
#include "bridge/live_objects.h"
#include "bridge/live_place.h"
#include "workspace/state/app_records.h"
#include "workspace/state/document_state.h"
#include "workspace/sheets/placement.h"

namespace quorvane::live {

namespace {

// Distance from the centre c along u to the edge of the box.
float edge_distance(const SheetBox& box, VecPt c, VecPt u) {
  // The nearer of the two edges along u is where the ray leaves the box; a component close to zero
  // is skipped to avoid dividing by it. In a box 20 by 10, direction (0.6, 0.8) gives 10 / 0.6 =
  // 16.7 and 5 / 0.8 = 6.25, so 6.25.
  float r = 1e30f;
  if (std::fabs(u.x) > 1e-6f) r = std::min(r, ((u.x > 0 ? box.x1 : box.x0) - c.x) / u.x);
  if (std::fabs(u.y) > 1e-6f) r = std::min(r, ((u.y > 0 ? box.y1 : box.y0) - c.y) / u.y);
  return r;
}

}  // namespace

void arrow_ends_between(const SheetBox& a, const SheetBox& b, float gap, VecPt& start, VecPt& end) {
  const VecPt c1{(a.x0 + a.x1) / 2, (a.y0 + a.y1) / 2}, c2{(b.x0 + b.x1) / 2, (b.y0 + b.y1) / 2};
  const float dx = c2.x - c1.x, dy = c2.y - c1.y, len = std::hypot(dx, dy);
  // Checked before the division by len below; the negated form also refuses NaN.
  if (!(len >= 0.001f)) throw LiveError("the two ends overlap");
  const VecPt u{dx / len, dy / len};
  const float r = edge_distance(a, c1, u) + gap;
  const float t = edge_distance(b, c2, {-u.x, -u.y}) + gap;
  // What is left between the gaps must be longer than 4 mm. Boxes spanning x 0 to 20 and 60 to 80
  // at one height, with gap 3, have centres 60 apart and r = t = 13, so the arrow runs from x = 23
  // to 57.
  if (!(r + t < len - 4)) throw LiveError("not enough room between the two ends for an arrow");
  start = {c1.x + r * u.x, c1.y + r * u.y};
  end = {c2.x - t * u.x, c2.y - t * u.y};
}

VecPt arrow_up_normal(VecPt p, VecPt q) {
  const float dx = q.x - p.x, dy = q.y - p.y;
  // The lower bound avoids dividing by zero. When both points coincide the normal is (0, 0), and a
  // caption then stays on the midpoint.
  const float len = std::max(std::hypot(dx, dy), 0.001f);
  VecPt n{dy / len, -dx / len};
  // The y axis runs down the sheet, so up is negative y. Flipping makes the result independent of
  // the arrow's direction: left and right arrows both give (0, -1), and both vertical ones give
  // (-1, 0).
  if (n.y > 0 || (n.y == 0 && n.x > 0)) n = {-n.x, -n.y};
  return n;
}

namespace {

// A caption member given as anything but a non-empty text is refused before the
// document changes, so that a bad "below" leaves no half-made arrow behind.
void check_caption(const Json& request, const char* name) {
  const Json* v = opt_member(request, name);
  if (v && (v->kind != oc_json::kString || v->text.empty())) throw LiveError("give 'text'");
}

void add_arrow_captions(AppState& app, PlacedArrow& arrow, const Json& request) {
  if (!opt_member(request, "above") && !opt_member(request, "below")) return;
  // The group must be set before the texts are created, since each one receives it, and before the
  // arrow itself is added to the sheet.
  if (arrow.group == 0) arrow.group = max_group_number(app);
  const VecPt m{(arrow.x1 + arrow.x2) / 2, (arrow.y1 + arrow.y2) / 2};
  const VecPt n = arrow_up_normal({arrow.x1, arrow.y1}, {arrow.x2, arrow.y2});
  const double size = number_arg(request, "caption_size_pt", 9);
  for (const auto& [name, sign] : {std::pair{"above", 1.0f}, std::pair{"below", -1.0f}}) {
    if (!opt_member(request, name)) continue;
    std::vector<oc_json::Member> members;
    members.push_back({"text", Json::make_string(string_arg(request, name, ""))});
    members.push_back({"size_pt", Json::make_number(size)});
    const Json options = Json::make_object(std::move(members));
    LiveTarget caption;
    caption.kind = LiveTarget::kObject;
    // The text is created at the midpoint and moved afterwards, because its box can be measured
    // only once it exists.
    caption.object = add_text_object(app, options, m.x, m.y, arrow.group);
    const SheetBox b = target_box(app, caption);
    const float offset =
        sign * ((std::fabs(n.y) * (b.y1 - b.y0) + std::fabs(n.x) * (b.x1 - b.x0)) / 2 + 1.2f);
    move_target_by(app, caption, offset * n.x, offset * n.y);
  }
}

}  // namespace

std::string live_add_arrow(AppState& app, const Json& request) {
  PlacedArrow arrow;
  arrow.type = arrow_kind_code(string_arg(request, "kind", "reaction"));
  // Equals 1.05 pt in units of 0.6 pt, the same width that "width_pt" falls back to below.
  arrow.stroke = 1.75f;
  VecPt start, end;
  if (opt_member(request, "between")) {
    const std::vector<std::string> ids = id_list_arg(request, "between");
    if (ids.size() != 2) throw LiveError("'between' takes two ids [from, to]");
    SheetBox boxes[2];
    for (int i = 0; i < 2; ++i) {
      // Either end may be any kind of id; its box is all that matters here.
      boxes[i] = target_box(app, resolve_id(app, ids[size_t(i)]));
      if (!boxes[i].valid) throw LiveError("'" + ids[size_t(i)] + "' has nothing drawn for an arrow to aim at");
    }
    arrow_ends_between(boxes[0], boxes[1], float(length_arg(request, "gap_mm", 3)), start, end);
  } else {
    float x1, y1, x2, y2;
    const bool from = point_arg(request, "from", x1, y1);
    const bool to = point_arg(request, "to", x2, y2);
    if (!from || !to) throw LiveError("give 'from' and 'to' ([x, y] mm), or 'between': [id, id]");
    start = {x1, y1}, end = {x2, y2};
  }
  arrow.x1 = start.x, arrow.y1 = start.y, arrow.x2 = end.x, arrow.y2 = end.y;
  arrow.cx = (start.x + end.x) / 2, arrow.cy = (start.y + end.y) / 2;
  // An explicit "curve" applies to every kind. Without it only the two mechanism kinds are bent,
  // and set_bend is not called for the others.
  if (opt_member(request, "curve"))
    arrow.set_bend(float(number_arg(request, "curve", 0.25)));
  else if (arrow.type == ARROW_MECH2E || arrow.type == ARROW_MECH1E)
    arrow.set_bend(0.25f);
  if (opt_member(request, "color")) arrow.color = colour_arg(request, "color");
  if (opt_member(request, "width_pt")) arrow.stroke = stroke_width_arg(request, "width_pt", 1.05);
  check_caption(request, "above");
  check_caption(request, "below");
  // The result is dropped on purpose: the call is here to throw on an out-of-range size before the
  // first caption is added to the document.
  number_arg(request, "caption_size_pt", 9);
  add_arrow_captions(app, arrow, request);
  const int32_t id = add_arrow_to_sheet(app, arrow);
  ++sheet_object_generation_of(app);
  std::string body = object_reply_json(app, "arrow", id);
  if (arrow.group != 0) {
    std::vector<std::string> captions;
    if (const Sheet* sheet = document_of(app).current_sheet())
      for (const SheetObject& o : sheet->objects)
        if (o.kind() == SheetObject::TEXT && o.group_number() == arrow.group) captions.push_back(object_json(app, o));
    // Removes the reply's closing brace so that the captions can be appended as one more member;
    // the brace is put back at the end.
    body.pop_back();
    body += ",\"captions\":" + json_array(captions) + "}";
  }
  return body;
}

}  // namespace quorvane::live
