/*
 * Keeps an energy diagram's record and the line and text objects that draw it in step. The low
 * byte of a member's dtag is its key: 0 the axis, 1 the title, and for level j 4j+2 the bar, 4j+3
 * the value, 4j+4 the name and 4j+5 the connector to the next bar. A sync collects the members by
 * key, reads edits back into the record, lays the objects out from the record, creating absent
 * ones, and last removes those of levels that are gone. Adding a diagram runs the same sync with
 * push set.
 */
#include "document/energy_diagrams.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <cmath>
#include <map>

#include "document/qvd_syntax.h"

namespace quorvane {

namespace {

// A 64th level would give its name the key 4 * 63 + 4 = 256, which spills into the tag byte.
constexpr uint8_t kMaxLevels = 63;  // keys up to 4 * 62 + 5 = 253 fit in the low byte

// Atoms carry group numbers of their own, so they count as well as the objects. A sheet without
// groups gives 0.
int32_t highest_group_on_sheet(const Sheet& sheet) {
  int32_t top = 0;
  for (const SheetObject& o : sheet.objects) {
    std::visit([&](const auto& x) { top = std::max(top, int32_t(x.group)); }, o.value);
    if (const PlacedFragment* f = o.as_fragment())
      for (int32_t a : f->graph.atom_slots()) top = std::max(top, int32_t(f->graph.atoms[size_t(a)].group));
  }
  return top;
}

uint16_t member_tag(const SheetObject& o) {
  if (const PlacedText* t = o.get_if<PlacedText>()) return t->dtag;
  if (const PlacedGraphic* g = o.get_if<PlacedGraphic>()) return g->dtag;
  return 0;
}

// Differences up to 0.005 mm count as equal, so float rounding does not make a sync report a
// change.
bool differs(float a, float b) { return std::fabs(a - b) > 0.005f; }

struct LineSpec {
  float x0, y0, x1, y1, stroke;
  uint8_t flags;
};
struct TextSpec {
  float x, y;
  uint8_t align, flags;
  std::string text;
};

}  // namespace

// The pointer leads into the sheet's vector: adding or erasing a diagram can invalidate it.
EnergyDiagram* find_energy_diagram(Sheet& sheet, uint8_t tag) {
  for (EnergyDiagram& d : sheet.energy_diagrams)
    if (d.id == tag) return &d;
  return nullptr;
}

uint8_t diagram_tag_of(const SheetObject* object) {
  return object ? uint8_t(member_tag(*object) >> 8) : 0;
}

std::string format_energy_value(float value) {
  char buf[64];
  auto r = std::to_chars(buf, buf + sizeof buf, double(value), std::chars_format::fixed, 1);
  std::string s(buf, r.ptr);
  return s == "-0.0" ? "0.0" : s;
}

bool parse_energy_value(std::string_view text, float& out) {
  std::string t;
  for (size_t i = 0; i < text.size(); ++i) {
    const std::string_view rest = text.substr(i);
    // Both signs are three bytes in UTF-8; the loop's own step skips the third.
    if (rest.substr(0, 3) == "\xE2\x88\x92" || rest.substr(0, 3) == "\xE2\x80\x93") {
      t += '-';
      i += 2;
      continue;
    }
    t += text[i];
  }
  double v = 0;
  if (!qvd::parse_float_prefix(t, v)) return false;
  out = float(v);
  return true;
}

uint8_t add_energy_diagram(Document& doc, Sheet& sheet, float x, float y,
                           std::vector<EnergyLevel> levels) {
  // The lowest free tag is taken; 0 is kept for objects that belong to no diagram.
  uint8_t tag = 0;
  for (int t = 1; t <= 255 && tag == 0; ++t)
    if (!find_energy_diagram(sheet, uint8_t(t))) tag = uint8_t(t);
  if (tag == 0) return 0;
  EnergyDiagram d;
  d.id = tag;
  d.group = highest_group_on_sheet(sheet) + 1;
  d.x = x;
  d.y = y;
  if (levels.size() > kMaxLevels) levels.resize(kMaxLevels);
  // Both ends start at 0, so the zero level is within the range even when all values lie on one
  // side of it.
  float hi = 0, lo = 0;
  for (EnergyLevel& l : levels) {
    hi = std::max(hi, l.value);
    lo = std::min(lo, l.value);
    if (l.value_text.empty()) l.value_text = format_energy_value(l.value);
  }
  // The range is spread over 60 mm: values 0, 20 and -10 span 30 units, so 2 mm per unit. Without
  // a range, 1 avoids a division by zero.
  d.mm_per_unit = (hi - lo) > 0.001f ? 60.0f / (hi - lo) : 1.0f;
  d.levels = std::move(levels);
  sheet.energy_diagrams.push_back(std::move(d));
  // Push must be true here: the diagram has no members yet, and a sync without push would take
  // that for a deleted diagram and erase the record.
  sync_energy_diagram(doc, sheet, tag, true);
  return tag;
}

bool sync_energy_diagram(Document& doc, Sheet& sheet, uint8_t tag, bool push) {
  EnergyDiagram* found = find_energy_diagram(sheet, tag);
  if (!found) return false;
  bool changed = false;

  // Key to index in sheet.objects. The indices hold through the layout because it only appends;
  // erasing waits until the end.
  std::map<int, size_t> members;
  for (size_t i = 0; i < sheet.objects.size(); ++i) {
    SheetObject& o = sheet.objects[i];
    const uint16_t t = member_tag(o);
    if ((t >> 8) != tag) continue;
    const int key = t & 0xFF;
    // When two objects carry the same key, the first in list order stays the member and the later
    // one loses its tag, becoming an ordinary object.
    if (members.count(key)) {
      if (PlacedText* x = o.get_if<PlacedText>()) x->dtag = 0;
      if (PlacedGraphic* g = o.get_if<PlacedGraphic>()) g->dtag = 0;
      changed = true;
      continue;
    }
    members[key] = i;
  }
  // With every member gone from the sheet the record has nothing left to draw it, so it goes too.
  if (members.empty() && !push) {
    sheet.energy_diagrams.erase(sheet.energy_diagrams.begin() + (found - sheet.energy_diagrams.data()));
    return true;
  }
  EnergyDiagram& d = *found;
  auto text_at = [&](int key) -> PlacedText* {
    auto it = members.find(key);
    return it == members.end() ? nullptr : sheet.objects[it->second].get_if<PlacedText>();
  };
  auto line_at = [&](int key) -> PlacedGraphic* {
    auto it = members.find(key);
    if (it == members.end()) return nullptr;
    PlacedGraphic* g = sheet.objects[it->second].get_if<PlacedGraphic>();
    return (g && g->kind == GRAPHIC_LINE) ? g : nullptr;
  };

  // A moved axis takes the diagram with it, since all positions below are derived from d.x and
  // d.y. This happens with push as well.
  if (PlacedGraphic* axis = line_at(0); axis && (differs(axis->x, d.x) || differs(axis->y, d.y))) {
    d.x = axis->x;
    d.y = axis->y;
  }
  if (!push) {
    if (PlacedText* t = text_at(1)) d.title = t->text;
    for (size_t j = 0; j < d.levels.size(); ++j) {
      EnergyLevel& l = d.levels[j];
      // Only a text that differs is parsed. A value of 12.34 shown as "12.3" thus keeps its full
      // precision until somebody edits the text.
      if (PlacedText* t = text_at(int(4 * j + 3)); t && t->text != l.value_text) {
        l.value_text = t->text;
        // A text that does not start with a number is kept as it is, and the level stays at its
        // last value.
        parse_energy_value(l.value_text, l.value);
      }
      if (PlacedText* t = text_at(int(4 * j + 4))) l.name = t->text;
    }
  }

  // Layout.
  float hi = 0, lo = 0;
  for (const EnergyLevel& l : d.levels) {
    hi = std::max(hi, l.value);
    lo = std::min(lo, l.value);
  }
  // Points to millimetres with a line spacing of 1.2: 10 pt gives 4.23 mm.
  const float line_mm = d.text_size * 25.4f / 72.0f * 1.2f;
  // Sheet y grows downwards. The lowest level sits one line and 3 mm above the axis foot, leaving
  // room for its name; the axis ends one line and 6 mm above the highest. With 10 pt text, d.y =
  // 100 and a 60 mm range, y0 is 92.77 and top 22.53.
  const float y0 = d.y - (line_mm + 3);
  const float top = y0 - (hi - lo) * d.mm_per_unit - line_mm - 6;
  // A gap precedes each bar: with gap 10 and bars of 15, the bars start 10, 35 and 60 mm right of
  // the axis.
  auto level_x = [&](size_t j) { return d.x + d.gap + float(j) * (d.gap + d.bar_length); };
  auto level_y = [&](size_t j) { return y0 - (d.levels[j].value - lo) * d.mm_per_unit; };

  int32_t next_z = 1;
  if (!sheet.objects.empty()) {
    int32_t top_z = INT32_MIN;
    for (const SheetObject& o : sheet.objects)
      std::visit([&](const auto& x) { top_z = std::max(top_z, int32_t(x.z)); }, o.value);
    next_z = top_z + 1;
  }

  // Colour, stroke and group are set only on creation, so a later sync leaves a restyled line as
  // it is and corrects just its place.
  auto place_line = [&](int key, const LineSpec& s) {
    auto it = members.find(key);
    if (it == members.end()) {
      PlacedGraphic g;
      g.id = doc.next_object_id++;
      g.kind = GRAPHIC_LINE;
      g.x = s.x0, g.y = s.y0, g.w = s.x1 - s.x0, g.h = s.y1 - s.y0;
      g.z = next_z++;
      g.group = d.group;
      g.color = d.color;
      g.stroke = s.stroke;
      g.gflags = s.flags;
      g.dtag = uint16_t((tag << 8) | key);
      members[key] = sheet.objects.size();
      sheet.objects.emplace_back(std::move(g));
      changed = true;
      return;
    }
    PlacedGraphic* g = sheet.objects[it->second].get_if<PlacedGraphic>();
    if (!g) return;  // a member of the other kind keeps its key from being laid out
    if (differs(g->x, s.x0) || differs(g->y, s.y0) || differs(g->w, s.x1 - s.x0) ||
        differs(g->h, s.y1 - s.y0) || g->rot != 0) {
      g->x = s.x0, g->y = s.y0, g->w = s.x1 - s.x0, g->h = s.y1 - s.y0, g->rot = 0;
      changed = true;
    }
    if (push) {
      // The mask clears bits 0x01 and 0x40 before the layout's flags go in; the other bits stay as
      // the object has them.
      const uint8_t flags = uint8_t((g->gflags & 0xBE) | s.flags);
      if (flags != g->gflags) {
        g->gflags = flags;
        changed = true;
      }
    }
  };
  // Without push an existing text is only moved, because its wording has already been read into
  // the record above.
  auto place_text = [&](int key, const TextSpec& s) {
    auto it = members.find(key);
    if (it == members.end()) {
      PlacedText t;
      t.id = doc.next_object_id++;
      t.x = s.x, t.y = s.y;
      t.text = s.text;
      t.font_size = d.text_size;
      t.color = d.color != 0 ? d.color : 0x1A1A1A;
      t.z = next_z++;
      t.group = d.group;
      t.dtag = uint16_t((tag << 8) | key);
      t.tflags = s.flags;
      t.tchem = false;
      t.talign = s.align;
      members[key] = sheet.objects.size();
      sheet.objects.emplace_back(std::move(t));
      changed = true;
      return;
    }
    PlacedText* t = sheet.objects[it->second].get_if<PlacedText>();
    if (!t) return;
    if (differs(t->x, s.x) || differs(t->y, s.y)) {
      t->x = s.x, t->y = s.y;
      changed = true;
    }
    if (push && t->text != s.text) {
      t->text = s.text;
      changed = true;
    }
  };

  place_line(0, {d.x, d.y, d.x, top, 1.75f, GFLAG_END_HEAD});
  place_text(1, {d.x + 2, top - 0.2f * line_mm, 0, 0, d.title});
  for (size_t j = 0; j < d.levels.size(); ++j) {
    const float xj = level_x(j), yj = level_y(j);
    const int base = int(4 * j);
    place_line(base + 2, {xj, yj, xj + d.bar_length, yj, 5, 0});
    place_text(base + 3, {xj + d.bar_length / 2, yj - 1 - line_mm, 1, 1, d.levels[j].value_text});
    place_text(base + 4, {xj + d.bar_length / 2, yj + 1.2f, 1, 1, d.levels[j].name});
    if (j + 1 < d.levels.size())
      place_line(base + 5, {xj + d.bar_length, yj, level_x(j + 1), level_y(j + 1), 1,
                            uint8_t(d.dashed_connectors ? GFLAG_DASHED : 0)});
  }

  // Members of levels that no longer exist, and a connector after the last level.
  std::vector<size_t> stale;
  const int n = int(d.levels.size());
  // With two levels, key 9 is level 1's connector, which has no next bar to reach, and key 10 is
  // the bar of a level 2 that does not exist; both go.
  for (const auto& [key, index] : members) {
    if (key <= 1) continue;
    const int level = (key - 2) / 4;
    if (level >= n || ((key - 2) % 4 == 3 && level == n - 1)) stale.push_back(index);
  }
  // Erasing from the highest index down keeps the remaining indices right.
  std::sort(stale.rbegin(), stale.rend());
  for (size_t index : stale) sheet.objects.erase(sheet.objects.begin() + ptrdiff_t(index));
  if (!stale.empty()) changed = true;
  return changed;
}

bool sync_energy_diagrams(Document& doc, Sheet& sheet) {
  // The tags are copied first because a sync may erase its record from the list.
  std::vector<uint8_t> tags;
  for (const EnergyDiagram& d : sheet.energy_diagrams) tags.push_back(d.id);
  bool any = false;
  // The call stands left of the ||, so it runs for each tag even after an earlier one reported a
  // change.
  for (uint8_t t : tags) any = sync_energy_diagram(doc, sheet, t, false) || any;
  return any;
}

}  // namespace quorvane
