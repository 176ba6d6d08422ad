// The [document] block and sheet blocks: page, view, R-group logic, catalytic
// cycles and energy diagrams.
#include <algorithm>
#include <cmath>
#include <string>

#include "core/checked_numbers.h"
#include "document/qvd_blocks.h"
#include "document/qvd_syntax.h"

namespace quorvane::qvd {

namespace {

// Energy levels in the diagram's own unit (kJ/mol, kcal/mol, eV).
constexpr double kMaxLevel = 1e9;

// A null result tells write_sheet_block to write a custom size with its measures. The names must
// match the words read_sheet_keys compares against.
const char* page_size_name(uint8_t size) {
  switch (size) {
    case PAGE_A4_LANDSCAPE: return "a4_landscape";
    case PAGE_A4_PORTRAIT: return "a4_portrait";
    case PAGE_LETTER_LANDSCAPE: return "letter_landscape";
    default: return nullptr;
  }
}

// True for a step that write_sheet_block leaves out of the file; on reading, cycle_nodes brings
// its slot back by sizing the step list.
bool step_is_empty(const CycleStep& s) {
  return !s.reversible && !s.hide_arc && s.start_gap == 0 && s.end_gap == 0 && s.bow == 0;
}

// The text after the leading integer of value (its sign and digits), with one
// leading space removed.
std::string_view after_leading_int(std::string_view value) {
  size_t i = 0;
  while (i < value.size() && (value[i] == ' ' || value[i] == '\t')) ++i;
  if (i < value.size() && (value[i] == '+' || value[i] == '-')) ++i;
  while (i < value.size() && value[i] >= '0' && value[i] <= '9') ++i;
  std::string_view rest = value.substr(i);
  // Only one space is the separator, so "3  A" yields " A" and a title keeps leading spaces of its
  // own.
  if (!rest.empty() && rest[0] == ' ') rest.remove_prefix(1);
  return rest;
}

// Finds the cycle, the last one if an id occurs twice, or appends a new one, so the keys of a
// cycle may come in any order. The reference points into sheet.cycles and is good only until that
// vector grows. Callers check that id is 1 to 255, as it is narrowed to a byte.
CatalyticCycle& cycle_for(Sheet& sheet, int64_t id) {
  for (size_t k = sheet.cycles.size(); k-- > 0;)
    if (sheet.cycles[k].id == id) return sheet.cycles[k];
  CatalyticCycle c;
  c.id = uint8_t(id);
  sheet.cycles.push_back(c);
  return sheet.cycles.back();
}

// Works as cycle_for does, with the same limits on the tag and on the life of the reference.
EnergyDiagram& diagram_for(Sheet& sheet, int64_t tag) {
  for (size_t k = sheet.energy_diagrams.size(); k-- > 0;)
    if (sheet.energy_diagrams[k].id == tag) return sheet.energy_diagrams[k];
  EnergyDiagram d;
  d.id = uint8_t(tag);
  sheet.energy_diagrams.push_back(d);
  return sheet.energy_diagrams.back();
}

void read_cycle_key(std::string_view key, std::string_view value, Sheet& sheet) {
  FieldReader in(value);
  int64_t id = 0;
  if (!in.read(id) || id < 1 || id > 255) return;
  CatalyticCycle& c = cycle_for(sheet, id);
  if (key == "cycle") {
    int64_t clockwise = 1;
    std::string colour;
    double stroke = 0, end_gap = 0;
    (void)(in.read(clockwise) && in.read_word(colour) && in.read(stroke) && in.read(end_gap));
    c.clockwise = clockwise != 0;
    c.color = parse_hex(colour);
    if (stroke > 0 && stroke < 50) c.stroke = float(stroke);
    if (end_gap >= 0 && end_gap < 50) c.clearance = float(end_gap);
  } else if (key == "cycle_nodes") {
    // A repeated line replaces the nodes instead of adding to them.
    c.nodes.clear();
    int64_t v = 0;
    // Numbers outside 1 to 127 are skipped without ending the list or counting toward its limit.
    while (c.nodes.size() < 127 && in.read(v))
      if (v >= 1 && v <= 127) c.nodes.push_back(uint8_t(v));
    c.steps.resize(c.nodes.size());
  } else if (key == "cycle_step") {
    int64_t i = -1, reversible = 0, hide = 0;
    if (!(in.read(i) && in.read(reversible) && in.read(hide)) || i < 0 || i > 126) return;
    // Grows the list when a step arrives before its nodes; the index check above limits it to 127
    // steps. A cycle_nodes line read later resizes it again.
    if (c.steps.size() < size_t(i + 1)) c.steps.resize(size_t(i + 1));
    CycleStep& s = c.steps[size_t(i)];
    s.reversible = reversible != 0;
    s.hide_arc = hide != 0;
    double a = 0, b = 0, bow = 0;
    // The three measures are optional as a group, but each is stored only if it lies in its own
    // range, so one bad value doesn't discard the others.
    if (in.read(a) && in.read(b) && in.read(bow)) {
      if (std::isfinite(a) && a >= -50 && a <= 500) s.start_gap = float(a);
      if (std::isfinite(b) && b >= -50 && b <= 500) s.end_gap = float(b);
      if (std::isfinite(bow) && bow >= -50 && bow <= 50) s.bow = float(bow);
    }
  } else if (key == "cycle_branch") {
    int64_t k = 0, step = 0, reagent = 0, product = 0;
    double position = -1;
    if (!(in.read(k) && in.read(step) && in.read(position) && in.read(reagent) &&
          in.read(product)))
      return;
    // Checked before anything is stored, so a rejected line adds no branch; a cycle holds at most
    // 64.
    if (k < 0 || k > 63 || step < 0 || step > 126 || c.branches.size() >= 64) return;
    CycleBranch br;
    br.key = uint8_t(k);
    br.step = int32_t(step);
    // Anything outside 0 to 1 becomes -1, and so does NaN, which fails both comparisons.
    br.position = (position >= 0 && position <= 1) ? float(position) : -1.0f;
    br.reagent = reagent != 0;
    br.product = product != 0;
    int64_t label = 0;
    // The last field may be absent, which means no label.
    br.label = in.read(label) && label != 0;
    c.branches.push_back(br);
  }
}

void read_diagram_key(std::string_view key, std::string_view value, Sheet& sheet) {
  FieldReader in(value);
  int64_t tag = 0;
  if (!in.read(tag) || tag < 1 || tag > 255) return;
  EnergyDiagram& d = diagram_for(sheet, tag);
  if (key == "ediag") {
    int32_t group = 0;
    float v = 0;
    // Fields are taken one by one here, and a failed read leaves the diagram's earlier value in
    // place.
    if (in.read(group)) d.group = group;
    // Position, then the sizes, which must be positive.
    for (float* f : {&d.x, &d.y})
      if (in.read(v)) *f = checked_float(v, -kMaxSheetMm, kMaxSheetMm, *f);
    // The separate test for v > 0 is needed because the range passed on starts at 0 itself.
    for (float* f : {&d.mm_per_unit, &d.bar_length, &d.gap, &d.text_size})
      if (in.read(v)) *f = v > 0 ? checked_float(v, 0, kMaxSheetMm, *f) : *f;
    int64_t dashed = 0;
    std::string colour;
    (void)(in.read(dashed) && in.read_word(colour));
    d.dashed_connectors = dashed != 0;
    d.color = parse_hex(colour);
  } else if (key == "ediag_title") {
    // Cut from the raw value and not read as a word, so a title may contain spaces.
    d.title = std::string(after_leading_int(value));
  } else if (key == "ediag_level") {
    // The value, its text and the name are parted by tabs: after the tag, "-12.5", "-12.5" and
    // "TS1" give the level -12.5, its text and its name. Without a tab the whole rest is the
    // number, and further tabs after the second stay in the name.
    std::string_view rest = after_leading_int(value);
    EnergyLevel level;
    const size_t t1 = rest.find('\t');
    level.value = checked_float(parse_float(rest.substr(0, t1)), -kMaxLevel, kMaxLevel, 0);
    if (t1 != std::string_view::npos) {
      std::string_view tail = rest.substr(t1 + 1);
      const size_t t2 = tail.find('\t');
      level.value_text = std::string(tail.substr(0, t2));
      if (t2 != std::string_view::npos) level.name = std::string(tail.substr(t2 + 1));
    }
    // Levels are appended in line order, so the order of the lines is the order of the levels.
    d.levels.push_back(std::move(level));
  }
}

}  // namespace

// Builds the block as one string and sends it to the stream in a single write. Fields are
// positional, so their order here has to match the reads in read_sheet_keys, read_cycle_key and
// read_diagram_key.
void write_sheet_block(std::ostream& out, const Sheet& s, int index) {
  std::string t;
  t += "[sheet " + format_int(index) + "]\n";
  if (const char* name = page_size_name(s.size))
    t += std::string("size ") + name + "\n";
  else
    t += "size custom " + format_float(s.page_width) + " " + format_float(s.page_height) + "\n";
  t += "zoom " + format_float(s.zoom) + "\n";
  t += "scroll_x " + format_float(s.scroll_x) + "\n";
  t += "scroll_y " + format_float(s.scroll_y) + "\n";
  // An empty occurrence is written as ">0", because the reader needs a word in that place and
  // drops the line without one.
  for (const auto& [r, logic] : s.rlogic)
    t += "rlogic " + format_int(r) + " " + format_int(logic.if_then) + " " +
         (logic.rest_h ? "1" : "0") + " " + (logic.occurrence.empty() ? ">0" : logic.occurrence) +
         "\n";
  for (const CatalyticCycle& c : s.cycles) {
    const std::string id = format_int(c.id);
    t += "cycle " + id + " " + (c.clockwise ? "1" : "0") + " " + format_hex(c.color) + " " +
         format_float(c.stroke) + " " + format_float(c.clearance) + "\n";
    // Comes before the step lines because reading it resizes the step list, which would cut off
    // steps read earlier that lie beyond the node count.
    t += "cycle_nodes " + id;
    for (uint8_t n : c.nodes) t += " " + format_int(n);
    t += "\n";
    for (size_t i = 0; i < c.steps.size(); ++i) {
      const CycleStep& st = c.steps[i];
      if (step_is_empty(st)) continue;
      // The index is written with the step, so leaving out empty ones doesn't shift the rest.
      t += "cycle_step " + id + " " + format_int(int64_t(i)) + " " + (st.reversible ? "1" : "0") +
           " " + (st.hide_arc ? "1" : "0") + " " + format_float(st.start_gap) + " " +
           format_float(st.end_gap) + " " + format_float(st.bow) + "\n";
    }
    for (const CycleBranch& b : c.branches)
      t += "cycle_branch " + id + " " + format_int(b.key) + " " + format_int(b.step) + " " +
           format_float(b.position) + " " + (b.reagent ? "1" : "0") + " " +
           (b.product ? "1" : "0") + " " + (b.label ? "1" : "0") + "\n";
  }
  for (const EnergyDiagram& d : s.energy_diagrams) {
    const std::string tag = format_int(d.id);
    t += "ediag " + tag + " " + format_int(d.group) + " " + format_float(d.x) + " " +
         format_float(d.y) + " " + format_float(d.mm_per_unit) + " " + format_float(d.bar_length) +
         " " + format_float(d.gap) + " " + format_float(d.text_size) + " " +
         (d.dashed_connectors ? "1" : "0") + " " + format_hex(d.color) + "\n";
    // The title is the last thing on its line and is written as it is, since the reader takes all
    // that follows the tag.
    t += "ediag_title " + tag + " " + d.title + "\n";
    for (const EnergyLevel& l : d.levels)
      t += "ediag_level " + tag + " " + format_float(l.value) + "\t" + l.value_text + "\t" +
           l.name + "\n";
  }
  out << t;
}

// A return inside the lambda gives up the current line only, and a key with no branch here is
// passed over.
void read_sheet_keys(LineCursor& cursor, Sheet& sheet) {
  for_each_key_line(cursor, [&](std::string_view key, std::string_view value) {
    if (key == "size") {
      FieldReader in(value);
      std::string word;
      if (!in.read_word(word)) return;
      if (word == "a4_landscape") {
        // A named size brings its measures in millimetres with it, so the line needs nothing after
        // the word.
        sheet.size = PAGE_A4_LANDSCAPE, sheet.page_width = 297, sheet.page_height = 210;
      } else if (word == "a4_portrait") {
        sheet.size = PAGE_A4_PORTRAIT, sheet.page_width = 210, sheet.page_height = 297;
      } else if (word == "letter_landscape") {
        sheet.size = PAGE_LETTER_LANDSCAPE, sheet.page_width = 279.4f, sheet.page_height = 215.9f;
      } else if (word == "custom") {
        float w = 0, h = 0;
        (void)(in.read(w) && in.read(h));
        // Negative sides or sides beyond ten metres are no page: the page stays.
        if (w < 0 || h < 0 || w > kMaxPageMm || h > kMaxPageMm) return;
        sheet.size = PAGE_CUSTOM, sheet.page_width = w, sheet.page_height = h;
      }
    } else if (key == "zoom") {
      // Zero, or anything outside the zoom range, means no saved view: the sheet
      // is fitted.
      sheet.zoom = checked_float(parse_float(value), kMinViewZoom, kMaxViewZoom, 0);
    } else if (key == "scroll_x") {
      sheet.scroll_x = checked_float(parse_float(value), -kMaxScroll, kMaxScroll, 0);
    } else if (key == "scroll_y") {
      sheet.scroll_y = checked_float(parse_float(value), -kMaxScroll, kMaxScroll, 0);
    } else if (key == "rlogic") {
      FieldReader in(value);
      int64_t r = 0, if_then = 0, rest_h = 0;
      std::string occurrence;
      if (!(in.read(r) && in.read(if_then) && in.read(rest_h) && in.read_word(occurrence))) return;
      // Checked before the lookup below, which would create an entry for a number out of range.
      if (r < 1 || r > 32) return;
      RLogic& l = sheet.rlogic[int32_t(r)];
      l.occurrence = occurrence;
      l.rest_h = rest_h != 0;
      // A condition outside 1 to 32 becomes 0, and the rest of the line still counts.
      l.if_then = (if_then >= 1 && if_then <= 32) ? int32_t(if_then) : 0;
    } else if (key == "cycle" || key == "cycle_nodes" || key == "cycle_step" ||
               key == "cycle_branch") {
      read_cycle_key(key, value, sheet);
    } else if (key == "ediag" || key == "ediag_title" || key == "ediag_level") {
      read_diagram_key(key, value, sheet);
    }
  });
}

// text_em is assigned only when its key is present, so the caller has to give it a starting value.
void read_document_keys(LineCursor& cursor, Document& doc, bool& text_em) {
  for_each_key_line(cursor, [&](std::string_view key, std::string_view value) {
    if (key == "active_sheet")
      doc.active_sheet = int32_t(parse_int(value));
    else if (key == "text_em")
      text_em = parse_int(value) != 0;
  });
}

}  // namespace quorvane::qvd
