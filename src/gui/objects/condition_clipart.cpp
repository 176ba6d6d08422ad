/*
 * Builds reaction-condition art out of ordinary sheet objects that share a group number, and later
 * recognises and restyles it. Placing picks a spot, settles whether the artwork can be had, and
 * only then records undo and adds the parts from back to front. No record of a badge is kept:
 * restyle_badge and selected_badge_group identify the parts again by graphic kind, flags and text
 * colour. Those values therefore have to change together in all three functions.
 */
#include "gui/objects/condition_clipart.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "app/ui_theme.h"
#include "depict/object_bounds.h"
#include "document/clipart.h"
#include "workspace/state/app_state.h"
#include "workspace/state/status_line.h"
#include "workspace/state/undo_history.h"

using quorvane::PlacedGraphic;
using quorvane::PlacedText;
using quorvane::Sheet;
using quorvane::SheetObject;

BadgeToolState& badge_tool(const AppState& app) { return app.tools.get<BadgeToolState>(); }

namespace {

// Wider than the halo's 3.95, so that a cycle mark runs round the badge.
constexpr float kCycleRadius = 5.5813956f;
constexpr uint8_t kEllipse = 2;

uint32_t blend(uint32_t a, uint32_t b, float t) {
  return uint32_t(quorvane::blend_rgb(int(a), int(b), t));
}

// The first object sets the value whatever its sign, so a sheet holding only negative depths gives
// its real highest one. An empty sheet gives 0.
int32_t highest_z(const Sheet& sheet) {
  int32_t z = 0;
  bool any = false;
  for (const SheetObject& o : sheet.objects) {
    const int32_t oz = std::visit([](const auto& x) { return x.z; }, o.value);
    z = any ? std::max(z, oz) : oz;
    any = true;
  }
  return z;
}

// The fragment open in the editor is measured from the editor's own graph; other objects are
// measured without one.
quorvane::ObjectBounds bounds_of(const AppState& app, const SheetObject& o) {
  const quorvane::MoleculeGraph* g = o.id() == app.edited_fragment_id ? &app.editor.graph : nullptr;
  return quorvane::sheet_object_bounds(&o, g, app.text_measurer);
}

// Moves the label so that the centre of its sheet rectangle is (x, y).
void centre_text_on(const AppState& app, PlacedText& t, float x, float y) {
  // The label is wrapped in a temporary sheet object so that it can be measured before it is on
  // the sheet. If it has no valid bounds, it stays where it was.
  const SheetObject probe(t);
  const quorvane::ObjectBounds b = quorvane::sheet_object_bounds(&probe, nullptr, app.text_measurer);
  if (!b.valid) return;
  t.x += x - 0.5f * (b.x0 + b.x1);
  t.y += y - 0.5f * (b.y0 + b.y1);
}

// A graphic is stored by its top left corner and size, so the centre and half width are converted
// here.
PlacedGraphic ellipse_at(float x, float y, float half) {
  PlacedGraphic g;
  g.kind = kEllipse;
  g.x = x - half;
  g.y = y - half;
  g.w = g.h = 2 * half;
  return g;
}

}  // namespace

int32_t place_condition_item(AppState& app, int index) {
  Sheet* sheet = app.document.current_sheet();
  const auto& items = quorvane::condition_palette_items();
  if (!sheet || index < 0 || index >= int(items.size())) return 0;
  const quorvane::ConditionPaletteItem& item = items[size_t(index)];
  const bool pictogram = item.badge_text[0] == 0;
  uint32_t base = item.base, light = item.light;
  // A colour chosen by the user replaces both shades of the item, the light one being derived from
  // it.
  if (badge_tool(app).badge_colour != 0) {
    base = badge_tool(app).badge_colour;
    light = blend(base, 0xFFFFFF, 0.85f);
  }
  // Half the room the item claims, used for the distance to the arrow and for the overlap test.
  const float r = pictogram ? 3.0f : item.cycle_mark ? kCycleRadius : 3.2f;

  float x = 0, y = 0;
  bool above_arrow = false;
  std::vector<int32_t> arrows;
  // The current arrow is tried before the rest of the selection, and the first id that is an arrow
  // on this sheet decides the place.
  if (app.selection.current_arrow > 0) arrows.push_back(app.selection.current_arrow);
  for (int32_t id : app.selection.arrows) arrows.push_back(id);
  for (int32_t id : arrows)
    if (const SheetObject* o = sheet->object_by_id(id))
      if (const quorvane::PlacedArrow* a = o->get_if<quorvane::PlacedArrow>()) {
        x = 0.5f * (a->x1 + a->x2);
        // The item sits 2 above the higher end of the arrow. For a palladium badge over an arrow
        // at y = 50 that is 50 - 2 - 5.58 = 42.42.
        y = std::min(a->y1, a->y2) - 2 - r;
        above_arrow = true;
        break;
      }
  if (!above_arrow) {
    // Turns the view point (300, 200) into sheet coordinates by undoing pan and zoom: with a pan
    // of 100 and a zoom of 4, x becomes 50. The lower bound avoids a division by zero.
    const float zoom = std::max(app.view.view_zoom, 0.0001f);
    x = (300 - app.view.view_pan.x) / zoom;
    y = (200 - app.view.view_pan.y) / zoom;
  }
  if (!sheet->objects.empty())
    for (int test = 0; test < 8; ++test) {
      bool blocked = false;
      for (const SheetObject& o : sheet->objects) {
        if (o.kind() == SheetObject::ARROW) continue;
        const quorvane::ObjectBounds b = bounds_of(app, o);
        if (b.valid && b.x0 < x + r && b.x1 > x - r && b.y0 < y + r && b.y1 > y - r) {
          blocked = true;
          break;
        }
      }
      if (!blocked) break;
      x += 2 * r + 1.5f;
    }

  quorvane::PlacedImage image;
  bool as_image = false;
  if (pictogram) {
    as_image = item.picture && quorvane::make_clipart_image(item.picture, x, y, 2 * r, image);
    // These kinds exist only as artwork, so without it nothing is placed. Kinds 20 and 26 go on
    // and are drawn as graphics.
    if (!as_image && item.graphic_kind >= 21 && item.graphic_kind <= 25) {
      set_status(app, std::string(item.label) + ": artwork not installed (data/clipart/conditions)", 4.0);
      return 0;
    }
  }

  // Comes after the last early return and before the first change, so a refused placement leaves
  // no empty undo step.
  push_undo(app);
  // max_group_number already answers one more than the highest group in use.
  const int32_t group = app.max_group_number();
  int32_t z = highest_z(*sheet);
  // Each call puts its object one level above the previous one, so the order of the calls is the
  // stacking order: halo, disc, cycle mark, label.
  auto add = [&](auto object) {
    object.id = app.document.next_object_id++;
    object.group = group;
    object.z = ++z;
    sheet->objects.emplace_back(std::move(object));
    return sheet->objects.back().id();
  };
  if (as_image) {
    const int32_t id = add(std::move(image));
    app.selection.clear();
    app.selection.current_object = id;
  } else if (pictogram) {
    PlacedGraphic g = ellipse_at(x, y, r);
    g.kind = item.graphic_kind;
    g.stroke = 1.75f;
    g.color = 0;
    add(g);
  } else {
    const int look = badge_tool(app).badge_look;
    // The pastel look has no halo, which is why restyle_badge treats it as optional.
    if (look == 0 || look == 1) {
      PlacedGraphic halo = ellipse_at(x, y, 3.95f);
      halo.color = light;
      halo.stroke = 2.2f;
      add(halo);
    }
    PlacedGraphic disc = ellipse_at(x, y, 3.2f);
    if (look == 0) {
      // The flags also tell the disc from the halo later, as both are ellipses.
      disc.gflags = 0x80, disc.fill = base, disc.color = blend(base, 0, 0.35f), disc.stroke = 0.9f;
    } else if (look == 1) {
      disc.gflags = 0x10, disc.fill = base, disc.color = blend(base, 0, 0.3f), disc.stroke = 0.9f;
    } else {
      disc.gflags = 0x10, disc.fill = light, disc.color = base, disc.stroke = 1.6f;
    }
    add(disc);
    if (item.cycle_mark && badge_tool(app).badge_cycle_mark != 0) {
      PlacedGraphic mark = ellipse_at(x, y, kCycleRadius);
      mark.kind = badge_tool(app).badge_cycle_mark == 2 ? 26 : 20;
      mark.color = base;
      mark.stroke = look == 2 ? 1.6f : 1.9f;
      add(mark);
    }
    PlacedText label;
    label.text = item.badge_text;
    if (label.text == "*") label.text = badge_tool(app).badge_custom_label[0] ? badge_tool(app).badge_custom_label : "Cat.";
    const size_t bytes = label.text.size();
    // The automatic size goes by bytes, not letters: "Pd" gets 9, "NHC" 7 and "Base" 6. A
    // non-ASCII letter in a custom label counts as more than one.
    label.font_size = badge_tool(app).badge_label_size > 0 ? badge_tool(app).badge_label_size : bytes <= 2 ? 9.0f : bytes == 3 ? 7.0f : 6.0f;
    label.tflags = 1;
    label.tfamily = badge_tool(app).badge_label_family;
    // White text marks the glossy and flat looks; restyle_badge reads the look back from it.
    label.color = look == 2 ? base : 0xFFFFFF;
    label.tchem = false;
    label.talign = 1;
    label.x = x;
    // First estimate, with points turned into millimetres: 9 pt is 3.175 mm, so the label starts
    // 1.78 above the centre. The next call corrects it from the measured rectangle.
    label.y = y - label.font_size * 25.4f / 72 * 0.56f;
    centre_text_on(app, label, x, y);
    add(label);
  }
  ++app.sheet_change_counter;
  return group;
}

// Finds the parts first and changes them only when both disc and label are there, so a false
// result leaves the sheet as it was. Group 0 means ungrouped and is refused. Unlike
// place_condition_item, it records no undo step itself.
bool restyle_badge(AppState& app, int32_t group, uint32_t colour, int32_t family, float size) {
  Sheet* sheet = app.document.current_sheet();
  if (!sheet || group == 0) return false;
  PlacedGraphic *disc = nullptr, *halo = nullptr, *mark = nullptr;
  PlacedText* label = nullptr;
  for (SheetObject& o : sheet->objects) {
    if (PlacedGraphic* g = o.as_graphic(); g && g->group == group) {
      // The pointers lead into the sheet's own objects; they stay good because nothing is added or
      // removed before they are used.
      if (g->kind == kEllipse && (g->gflags == 0x80 || g->gflags == 0x10))
        disc = g;
      else if (g->kind == kEllipse)
        halo = g;
      else if (g->kind == 20 || g->kind == 26)
        mark = g;
    } else if (PlacedText* t = o.get_if<PlacedText>(); t && t->group == group) {
      label = t;
    }
  }
  if (!disc || !label) return false;
  if (colour != 0) {
    // White text means a solid disc with a darker rim; otherwise the disc is pale and rim and text
    // carry the colour. The blend amounts repeat those used on placing.
    if (label->color == 0xFFFFFF) {
      disc->fill = colour;
      disc->color = blend(colour, 0, disc->gflags == 0x80 ? 0.35f : 0.3f);
    } else {
      disc->fill = blend(colour, 0xFFFFFF, 0.85f);
      disc->color = colour;
      label->color = colour;
    }
    if (halo) halo->color = blend(colour, 0xFFFFFF, 0.85f);
    if (mark) mark->color = colour;
  }
  if (family >= 0) label->tfamily = family;
  if (size > 0) label->font_size = size;
  // A new family or size changes the text's rectangle, so the label is centred on the disc again.
  centre_text_on(app, *label, disc->x + disc->w / 2, disc->y + disc->h / 2);
  ++app.sheet_change_counter;
  return true;
}

// A group counts as a badge when it holds exactly one text, at least one ellipse and otherwise
// nothing but cycle marks. A badge with any other object grouped to it is therefore passed over.
int32_t selected_badge_group(AppState& app) {
  const Sheet* sheet = app.document.current_sheet();
  if (!sheet) return 0;
  std::vector<int32_t> ids(app.selection.objects.begin(), app.selection.objects.end());
  if (app.selection.current_object > 0) ids.push_back(app.selection.current_object);
  for (int32_t id : ids) {
    const SheetObject* o = sheet->object_by_id(id);
    if (!o) continue;
    int32_t group = 0;
    if (const PlacedGraphic* g = o->as_graphic()) group = g->group;
    if (const PlacedText* t = o->get_if<PlacedText>()) group = t->group;
    if (group == 0) continue;
    int texts = 0, ellipses = 0, others = 0;
    for (const SheetObject& m : sheet->objects) {
      if (const PlacedText* t = m.get_if<PlacedText>(); t && t->group == group) {
        ++texts;
      } else if (const PlacedGraphic* g = m.as_graphic(); g && g->group == group) {
        if (g->kind == kEllipse) ++ellipses;
        else if (g->kind != 20 && g->kind != 26) ++others;
      } else {
        // Texts and graphics of other groups also end up here, and the comparison leaves them
        // uncounted.
        const int32_t mg = std::visit([](const auto& x) { return x.group; }, m.value);
        if (mg == group) ++others;
      }
    }
    if (texts == 1 && ellipses >= 1 && others == 0) return group;
  }
  return 0;
}
