// "arrange": align and distribute through the editor's own commands, or lay the
// items out in a row, a column or a reaction scheme whose arrows are drawn again
// between their two items with their captions kept on the same side.
#include <algorithm>
#include <cmath>

#include "bridge/live_arrow.h"
#include "bridge/live_handlers.h"
#include "bridge/live_objects.h"
#include "bridge/live_place.h"
#include "workspace/state/app_records.h"
#include "workspace/commands/arrange_commands.h"
#include "workspace/state/document_state.h"
#include "workspace/sheets/editor_document.h"
#include "workspace/sheets/sheet_objects.h"

namespace quorvane::live {

namespace {

// Ties an arrow to a pair of neighbouring items. The midpoint and normal are those from before the
// layout, kept so that a caption's old side can still be told after the arrow has been redrawn.
struct SchemeArrowLink {
  int32_t arrow = 0;
  size_t first = 0;  // the arrow runs from item first to item first + 1
  VecPt mid;
  VecPt normal;
};

// Zero inside the box or on its edge, since both differences are then clamped to 0. For a box from
// (0, 0) to (10, 10), the point (13, 14) gives hypot(3, 4) = 5.
float point_box_distance(const SheetBox& b, VecPt p) {
  const float dx = std::max({b.x0 - p.x, 0.0f, p.x - b.x1});
  const float dy = std::max({b.y0 - p.y, 0.0f, p.y - b.y1});
  return std::hypot(dx, dy);
}

VecPt centre(const SheetBox& b) { return {(b.x0 + b.x1) / 2, (b.y0 + b.y1) / 2}; }

LiveTarget object_target(int32_t id) {
  LiveTarget t;
  t.kind = LiveTarget::kObject;
  t.object = id;
  return t;
}

void place_arrow_caption(AppState& app, const PlacedArrow& arrow, int32_t text, bool above) {
  const VecPt n = arrow_up_normal({arrow.x1, arrow.y1}, {arrow.x2, arrow.y2});
  const LiveTarget t = object_target(text);
  // The caption is first centred on the arrow's midpoint, so the shift along the normal can be
  // worked out from its box size alone.
  place_centred(app, {t}, (arrow.x1 + arrow.x2) / 2, (arrow.y1 + arrow.y2) / 2);
  const SheetBox b = target_box(app, t);
  // Half the box's extent along the normal plus 1.2 mm of clearance. Beside a horizontal arrow, a
  // caption 4 mm high moves 2 + 1.2 = 3.2 mm.
  float d = (std::fabs(n.y) * (b.y1 - b.y0) + std::fabs(n.x) * (b.x1 - b.x0)) / 2 + 1.2f;
  if (!above) d = -d;
  if (SheetObject* o = document_of(app).current_sheet()->object_by_id(text))
    translate_sheet_object(*o, d * n.x, d * n.y);
}

SchemeArrowLink arrow_link(const PlacedArrow& a, size_t first) {
  return {a.id, first, {(a.x1 + a.x2) / 2, (a.y1 + a.y2) / 2}, arrow_up_normal({a.x1, a.y1}, {a.x2, a.y2})};
}

// The pointer refers to the object held by the sheet, so use it before the sheet's objects change.
const PlacedArrow* listed_arrow(AppState& app, const LiveTarget& t) {
  if (t.kind != LiveTarget::kObject) return nullptr;
  const SheetObject* o = document_of(app).current_sheet()->object_by_id(t.object);
  return o ? o->get_if<PlacedArrow>() : nullptr;
}

// The arrows among the ids of a scheme take their place in it: each runs from
// the item listed before it to the one after (the first two or the last two
// when it is listed first or last). The items left are the scheme's steps.
std::vector<SchemeArrowLink> take_listed_arrows(AppState& app, std::vector<LiveTarget>& items) {
  std::vector<std::pair<const PlacedArrow*, size_t>> listed;  // (arrow, items before it)
  std::vector<LiveTarget> steps;
  for (const LiveTarget& t : items) {
    if (const PlacedArrow* a = listed_arrow(app, t))
      listed.emplace_back(a, steps.size());
    else
      steps.push_back(t);
  }
  std::vector<SchemeArrowLink> links;
  // Below two steps there is no pair to link, and the clamp's upper bound would fall under its
  // lower one. With three steps, an arrow listed first has before = 0, clamped to 1, and joins
  // items 0 and 1; one listed last has 3, clamped to 2, and joins items 1 and 2.
  if (steps.size() >= 2)
    for (const auto& [a, before] : listed) links.push_back(arrow_link(*a, std::clamp<size_t>(before, 1, steps.size() - 1) - 1));
  items = std::move(steps);
  return links;
}

// The other arrows of the sheet that run between two neighbouring items.
std::vector<SchemeArrowLink> pair_scheme_arrows(AppState& app, const std::vector<LiveTarget>& items,
                                                std::vector<SchemeArrowLink> links) {
  // Boxes are measured before anything moves, because an arrow can only be matched to the items
  // where they stood around it.
  std::vector<SheetBox> boxes;
  for (const LiveTarget& t : items) boxes.push_back(target_box(app, t));
  for (const SheetObject& o : document_of(app).current_sheet()->objects) {
    const PlacedArrow* a = o.get_if<PlacedArrow>();
    // Mechanism arrows are not reaction steps, so they are left where they are.
    if (!a || a->type == ARROW_MECH2E || a->type == ARROW_MECH1E) continue;
    // An arrow already placed by its position in the id list keeps that link and is not added
    // twice.
    if (std::any_of(links.begin(), links.end(), [&](const SchemeArrowLink& l) { return l.arrow == a->id; })) continue;
    // The tail's distance to one item and the head's distance to the next must add up to less than
    // 40 mm. The comparison is strict, so on a tie the earlier pair wins.
    float best = 40;
    // An index past the last item stands for no pair found.
    size_t pair = items.size();
    for (size_t i = 0; i + 1 < items.size(); ++i) {
      if (!boxes[i].valid || !boxes[i + 1].valid) continue;
      const float d = point_box_distance(boxes[i + 1], {a->x2, a->y2}) + point_box_distance(boxes[i], {a->x1, a->y1});
      if (d < best) best = d, pair = i;
    }
    if (pair < items.size()) links.push_back(arrow_link(*a, pair));
  }
  return links;
}

void redraw_scheme_arrows(AppState& app, const std::vector<LiveTarget>& items,
                          const std::vector<SchemeArrowLink>& links, const Json& request) {
  for (const SchemeArrowLink& link : links) {
    Sheet* sheet = document_of(app).current_sheet();
    SheetObject* o = sheet->object_by_id(link.arrow);
    PlacedArrow* arrow = o ? o->get_if<PlacedArrow>() : nullptr;
    if (!arrow) continue;
    const float gap = float(length_arg(request, "arrow_gap_mm", 3));
    VecPt start, end;
    arrow_ends_between(target_box(app, items[link.first]), target_box(app, items[link.first + 1]), gap, start, end);
    arrow->x1 = start.x, arrow->y1 = start.y, arrow->x2 = end.x, arrow->y2 = end.y;
    // The old path belonged to the old ends, so it is cleared, and cx and cy go to the new
    // midpoint as live_add_arrow sets them.
    arrow->spline.clear();
    arrow->nodes.clear();
    arrow->cx = (start.x + end.x) / 2, arrow->cy = (start.y + end.y) / 2;
    // Group 0 means the arrow belongs to no group, so it has no captions to carry along.
    if (arrow->group == 0) continue;
    // Captions are placed from a copy of the arrow, and their ids are gathered first, so no
    // caption moves while the sheet's objects are being walked.
    const PlacedArrow now = *arrow;
    std::vector<std::pair<int32_t, bool>> captions;
    for (const SheetObject& c : sheet->objects) {
      if (c.kind() != SheetObject::TEXT || c.group_number() != now.group) continue;
      const SheetBox b = object_box(app, c);
      if (!b.valid) continue;
      const VecPt cc = centre(b);
      // The sign of the offset along the old normal gives the side. With normal (0, -1), a
      // midpoint at y = 50 and a caption centred at y = 46, the product is 4, so it is above;
      // exactly 0 also counts as above.
      captions.push_back({c.id(), (cc.x - link.mid.x) * link.normal.x + (cc.y - link.mid.y) * link.normal.y >= 0});
    }
    for (const auto& [id, above] : captions) place_arrow_caption(app, now, id, above);
  }
}

// The row, column and scheme layouts; returns the far edge the last item reached.
float lay_out(AppState& app, std::vector<LiveTarget> items, const std::string& word, const Json& request) {
  // The items come in by value because a scheme removes its arrows from the list, while the caller
  // still needs them for its reply.
  if (word != "row" && word != "column" && word != "scheme") throw LiveError("layout: row, column or scheme");
  const bool row = word != "column";
  const float gap = float(length_arg(request, "gap_mm", word == "scheme" ? 32 : 10));
  std::vector<SchemeArrowLink> links;
  // Links must be collected before the first move, since they record where the arrows were.
  if (word == "scheme") {
    links = take_listed_arrows(app, items);
    if (items.size() >= 2) links = pair_scheme_arrows(app, items, std::move(links));
  }
  if (items.empty()) return 0;
  SheetBox b = target_box(app, items[0]);
  float sx, sy;
  if (point_arg(request, "start", sx, sy)) {
    const VecPt c = centre(b);
    move_target_by(app, items[0], sx - c.x, sy - c.y);
    b = target_box(app, items[0]);
  }
  float e = row ? b.x1 : b.y1;
  // Every later item is centred on this line, taken from the first item after it has moved to
  // "start".
  const float line = row ? (b.y0 + b.y1) / 2 : (b.x0 + b.x1) / 2;
  for (size_t i = 1; i < items.size(); ++i) {
    const SheetBox bi = target_box(app, items[i]);
    // An item without a valid box is skipped before the gap is added, so it leaves no empty space.
    if (!bi.valid) continue;
    // In a row with a gap of 10, a first item ending at x = 20 puts the next one's left edge at
    // 30; if that is 15 wide, e becomes 45 and the third starts at 55.
    e += gap;
    if (row)
      move_target_by(app, items[i], e - bi.x0, line - (bi.y0 + bi.y1) / 2);
    else
      move_target_by(app, items[i], line - (bi.x0 + bi.x1) / 2, e - bi.y0);
    const SheetBox moved = target_box(app, items[i]);
    e = row ? moved.x1 : moved.y1;
  }
  // Arrows come last because their ends are aimed at the items' final boxes.
  redraw_scheme_arrows(app, items, links, request);
  ++sheet_object_generation_of(app);
  return e;
}

}  // namespace

std::string live_arrange(AppState& app, const Json& request) {
  // All ids are resolved before any change, so one bad id refuses the whole request.
  const std::vector<LiveTarget> items = resolve_ids(app, id_list_arg(request, "ids"));
  if (items.empty()) throw LiveError("give 'ids'");
  std::string warning;
  // When several of the three members are given, align wins over distribute, and distribute over
  // layout.
  if (opt_member(request, "align")) {
    static const std::pair<const char*, int> kEdges[] = {{"left", 0}, {"center", 1}, {"centre", 1}, {"right", 2},
                                                         {"top", 3},  {"middle", 4}, {"bottom", 5}};
    const std::string word = string_arg(request, "align", "");
    int edge = -1;
    for (const auto& [name, code] : kEdges)
      if (word == name) edge = code;
    if (edge < 0) throw LiveError("align: left, center, right, top, middle or bottom");
    // The command receives only the edge code, so the selection made here is what tells it which
    // items to move. The request therefore replaces the user's selection.
    select_targets(app, items);
    cmd_align(app, edge);
  } else if (opt_member(request, "distribute")) {
    const std::string word = string_arg(request, "distribute", "");
    if (word != "horizontal" && word != "vertical") throw LiveError("distribute: horizontal or vertical");
    select_targets(app, items);
    cmd_distribute(app, word == "horizontal" ? 0 : 1);
  } else if (opt_member(request, "layout")) {
    const std::string word = string_arg(request, "layout", "");
    const float e = lay_out(app, items, word, request);
    store_editor_to_sheet(app);
    ++sheet_change_counter_of(app);
    const Sheet* sheet = document_of(app).current_sheet();
    // For a column the returned edge is a y position, so it is not compared with the page width.
    // On a page 210 mm wide the warning starts above 205.
    if (word != "column" && sheet && e > sheet->page_width - 5)
      warning = "the row ends at x = " + json_number(e) + " mm, past the page (" + json_number(sheet->page_width) +
                " mm wide): use a smaller gap_mm, a column, or split the scheme into two rows";
  } else {
    throw LiveError("give 'align', 'distribute' or 'layout'");
  }
  // Boxes are measured again after the moves, for the full list of ids, including arrows that a
  // scheme took out of its steps.
  std::vector<std::string> entries;
  for (const LiveTarget& t : items)
    entries.push_back("{\"id\":" + json_string(t.id) + ",\"box\":" + box_json(target_box(app, t)) + "}");
  std::string body = "{\"arranged\":" + json_array(entries);
  if (!warning.empty()) body += ",\"warning\":" + json_string(warning);
  return body + "}";
}

}  // namespace quorvane::live
