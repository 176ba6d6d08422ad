// The CDXML reader's frame: document settings, tables, pages, the object walk,
// bracket pairing and the report.
#include "formats/cdxml/cdxml_reader.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "core/input_files.h"
#include "document/qvd_syntax.h"
#include "formats/cdxml/cdxml_reader_context.h"
#include "formats/cdxml/text_window.h"
#include "platform/environment.h"

namespace quorvane {

using namespace cdxml_in;

// Reads CDXML text into sheets by one of two routes that share the same object code. scan_text
// looks over the raw text first; then parse_streaming converts objects one by one as they are
// read, or parse_whole_tree builds the full tree. Either way root settings and tables are in Ctx
// before the first page is converted. Each page runs through begin_page, which resets the page
// state in Ctx, then walk_cdxml_object for its objects, then end_page. The document changes only
// in take_sheets, after a successful parse.
std::string trim(std::string_view s) {
  auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
  size_t a = 0, b = s.size();
  while (a < b && blank(s[a])) ++a;
  while (b > a && blank(s[b - 1])) --b;
  return std::string(s.substr(a, b - a));
}

// The order of the tests decides names that match several: "MS Sans Serif" fails the serif test
// because of "sans" and falls through to 0, while "Liberation Serif" gives 1. Only ASCII letters
// are lowered.
int cdxml_family_index(std::string_view font_name) {
  std::string n(font_name);
  for (char& c : n)
    if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
  auto has = [&](const char* w) { return n.find(w) != std::string::npos; };
  if (has("times")) return 1;
  if (has("serif") && !has("sans")) return 1;
  if (has("courier") || has("mono")) return 2;
  if (has("verdana")) return 4;
  if (has("arial") || has("helvetica")) return 3;
  return 0;
}

std::string CdxmlImportReport::summary() const {
  std::string s = std::to_string(pages) + " page(s), " + std::to_string(fragments) +
                  " fragment(s), " + std::to_string(arrows) + " arrow(s), " +
                  std::to_string(texts) + " text(s), " + std::to_string(graphics) + " graphic(s)";
  // The five counts above are always listed; from here on a part appears only when its count is
  // above zero.
  if (groups_flattened > 0) s += "  |  " + std::to_string(groups_flattened) + " group(s) flattened";
  if (unsupported_skipped > 0)
    s += "  |  " + std::to_string(unsupported_skipped) + " unsupported object(s) skipped";
  if (unknown_ignored > 0)
    s += "  |  " + std::to_string(unknown_ignored) + " unknown element(s) ignored";
  if (large_structures_skipped > 0)
    s += "  |  " + std::to_string(large_structures_skipped) + " structure(s) of more than " +
         with_thousands(kMaxCdxmlFragmentAtoms) + " atoms skipped (the largest " +
         with_thousands(largest_skipped_atoms) + ")";
  if (structures_past_total > 0)
    s += "  |  " + std::to_string(structures_past_total) + " structure(s) skipped past " +
         with_thousands(kMaxCdxmlAtoms) + " atoms in all";
  if (text_sizes_clamped > 0)
    s += "  |  " + std::to_string(text_sizes_clamped) + " text size(s) above " +
         with_thousands(int64_t(cdxml_in::kMaxTextPt)) + " pt set to that";
  return s;
}

namespace cdxml_in {

// The pointer leads into the node and the view into the parsed text, so neither may be kept after
// the node is reused or the text window moves. Null means the attribute is absent.
const std::string_view* find_attribute(const XmlNode& node, std::string_view name) {
  auto it = node.attrs.find(name);
  return it == node.attrs.end() ? nullptr : &it->value;
}

// Absent, empty and non-finite values all give the fallback, so callers can pass -1 to mean "not
// set". A finite value is passed on whatever its sign or size.
double attribute_number(const XmlNode& node, std::string_view name, double fallback) {
  const std::string_view* v = find_attribute(node, name);
  if (!v || v->empty()) return fallback;
  const double d = qvd::parse_float(*v);
  return std::isfinite(d) ? d : fallback;
}

// The target may already be overwritten when this fails, so callers read into a local first and
// copy it on success.
bool read_finite(qvd::FieldReader& reader, double& value) {
  return reader.read(value) && std::isfinite(value);
}

int attribute_z(const XmlNode& node) {
  const double z = attribute_number(node, "Z", 0);
  // Clamped before the cast, because converting a double outside the range of int is undefined: a
  // Z of 5e9 becomes 2000000000.
  return std::isfinite(z) ? int(std::clamp(z, -2e9, 2e9)) : 0;
}

bool read_point(std::string_view text, double& x, double& y) {
  qvd::FieldReader r(text);
  double a, b;
  // "inf inf" (a writer without 2D coordinates) is no position.
  if (!r.read(a) || !r.read(b) || !std::isfinite(a) || !std::isfinite(b)) return false;
  x = a;
  y = b;
  return true;
}

// All four numbers or nothing: on failure the outputs stay untouched. The corners are not put in
// order, so right may be less than left.
bool read_bounding_box(const XmlNode& node, double& left, double& top, double& right,
                       double& bottom) {
  const std::string_view* v = find_attribute(node, "BoundingBox");
  if (!v) return false;
  qvd::FieldReader r(*v);
  double a, b, c, d;
  if (!read_finite(r, a) || !read_finite(r, b) || !read_finite(r, c) || !read_finite(r, d)) return false;
  left = a;
  top = b;
  right = c;
  bottom = d;
  return true;
}

uint32_t cdxml_color(const XmlNode& node, const Ctx& ctx) {
  const std::string_view* v = find_attribute(node, "color");
  if (!v) return 0;
  // The colour table starts at number 2: 2 is colors[0] and 4 is colors[2]. Numbers 0 and 1, and
  // those past the end of the table, give 0, which is black.
  const int64_t index = qvd::parse_int(*v) - 2;
  if (index < 0 || index >= int64_t(ctx.colors.size())) return 0;
  return ctx.colors[size_t(index)];
}

float cdxml_stroke(const XmlNode& node, const Ctx& ctx) {
  // The node's own width comes first, then the document's. If neither is set, line_width is -1 and
  // the stroke is 1; a width of 1.2 gives 2.
  const double w = attribute_number(node, "LineWidth", ctx.line_width);
  return w > 0 ? f32(w / 0.6) : 1.0f;
}

const XmlNode* first_child(const XmlNode& node, std::string_view name) {
  for (const XmlNode& c : node.children)
    if (c.name == name) return &c;
  return nullptr;
}

}  // namespace cdxml_in

namespace {

void walk_cdxml_objects(const XmlNode& parent, Sheet& sheet, Ctx& ctx, int depth);

void walk_children(const XmlNode& node, Sheet& sheet, Ctx& ctx, int depth) {
  walk_cdxml_objects(node, sheet, ctx, depth + 1);
}

void walk_cdxml_object(const XmlNode& child, Sheet& sheet, Ctx& ctx, int depth) {
  if (const std::string_view* sup = find_attribute(child, "SupersededBy")) {
    // Of a graphic and the arrow that supersedes it, one is converted. If the arrow has all its 3D
    // points the graphic is dropped here; otherwise the graphic stays and the arrow is dropped
    // below. Any other superseded object is left out in either case.
    if (child.name != "graphic" || ctx.complete_arrows.count(*sup)) return;
  }
  if (child.name == "arrow") {
    const std::string_view* id = find_attribute(child, "id");
    // Applies only to an arrow that some graphic names in SupersededBy. An incomplete arrow
    // without such a graphic is still converted, since nothing else stands for it.
    if (id && !ctx.complete_arrows.count(*id) && ctx.superseding_ids.count(*id)) return;
  }
  const std::string_view n = child.name;
  if (n == "fragment") {
    convert_fragment(child, sheet, ctx);
  } else if (n == "arrow") {
    convert_arrow(child, sheet, ctx);
  } else if (n == "curve") {
    convert_curve(child, sheet, ctx);
  } else if (n == "t") {
    convert_text(child, sheet, ctx);
  } else if (n == "graphic") {
    convert_graphic(child, sheet, ctx);
  } else if (n == "embeddedobject") {
    convert_embedded_object(child, sheet, ctx);
  } else if (n == "bracketedgroup") {
    ctx.count(&CdxmlImportReport::groups_flattened);
    // The ids are only noted here and resolved in end_page, because the bracket graphics may come
    // later on the page than the group. They are copied to strings, as the views do not outlive
    // the text window.
    std::vector<std::string> ids;
    for (const XmlNode& a : child.children)
      if (a.name == "bracketattachment")
        if (const std::string_view* g = find_attribute(a, "GraphicID")) ids.emplace_back(*g);
    if (ids.size() >= 2) ctx.bracket_groups.push_back(std::move(ids));
    walk_children(child, sheet, ctx, depth);
  } else if (n == "scheme" || n == "step" || n == "group" || n == "represent" || n == "table") {
    // Containers leave no object of their own: their children land directly on the sheet, in
    // document order.
    ctx.count(&CdxmlImportReport::groups_flattened);
    walk_children(child, sheet, ctx, depth);
  } else if (n == "bracketattachment" || n == "crossingbond" || n == "cdxunknown" ||
             n == "page" || n == "colortable" || n == "fonttable" || n == "color" ||
             n == "font" || n == "registroles") {
    // carries nothing to place
  } else {
    // The children of an unknown element are not visited, so whatever it holds counts as this one
    // element.
    ctx.count(&CdxmlImportReport::unknown_ignored);
  }
}

void walk_cdxml_objects(const XmlNode& parent, Sheet& sheet, Ctx& ctx, int depth) {
  for (const XmlNode& child : parent.children) walk_cdxml_object(child, sheet, ctx, depth);
}

// Collects, over the whole page, the ids of arrows with all three 3D points and the ids that
// graphics name in SupersededBy. It has to finish before the walk, since a graphic may stand
// before its arrow. The streaming route can skip it because scan_text sends any text containing
// "SupersededBy" to the whole tree.
void prepass(const XmlNode& node, Ctx& ctx) {
  for (const XmlNode& c : node.children) {
    if (c.name == "arrow" && c.attrs.count("Head3D") && c.attrs.count("Tail3D") &&
        c.attrs.count("Center3D")) {
      if (const std::string_view* id = find_attribute(c, "id")) ctx.complete_arrows.emplace(*id);
    } else if (c.name == "graphic") {
      if (const std::string_view* s = find_attribute(c, "SupersededBy")) ctx.superseding_ids.emplace(*s);
    }
    prepass(c, ctx);
  }
}

bool is_bracket_kind(uint8_t kind) {
  return kind == GRAPHIC_BRACKET_SQUARE || kind == GRAPHIC_BRACKET_CURLY || kind == GRAPHIC_BRACKET_ROUND;
}

void pair_brackets(Sheet& sheet, Ctx& ctx) {
  for (const auto& list : ctx.bracket_groups) {
    std::vector<size_t> kept;
    for (const std::string& id : list) {
      auto it = ctx.graphic_index.find(id);
      // An id may name a graphic that was not converted or is not on this page; it is left out.
      // The stored indices hold because objects are only appended during the walk.
      if (it == ctx.graphic_index.end() || it->second >= sheet.objects.size()) continue;
      const PlacedGraphic* g = sheet.objects[it->second].as_graphic();
      if (g && is_bracket_kind(g->kind)) kept.push_back(it->second);
    }
    // One bracket alone makes no pair.
    if (kept.size() < 2) continue;
    // The highest number on the sheet is looked up anew for each group, so each group gets one not
    // yet in use: with no pairs so far, the first group gets 1 and the second 2.
    int32_t top = 0;
    for (const SheetObject& o : sheet.objects)
      if (const PlacedGraphic* g = o.as_graphic()) top = std::max(top, g->pair);
    for (size_t i : kept) sheet.objects[i].as_graphic()->pair = top + 1;
  }
}

void read_root_settings(const XmlNode& root, Ctx& ctx) {
  ctx.bond_length = attribute_number(root, "BondLength", 30);
  // A zero or negative length falls back to 30 too, so bond_length is positive from here on. The
  // widths and spacings below keep -1 for "not set".
  if (!(ctx.bond_length > 0)) ctx.bond_length = 30;
  ctx.line_width = attribute_number(root, "LineWidth", -1);
  ctx.bold_width = attribute_number(root, "BoldWidth", -1);
  ctx.hash_spacing = attribute_number(root, "HashSpacing", -1);
  ctx.margin_width = attribute_number(root, "MarginWidth", -1);
  ctx.bond_spacing = attribute_number(root, "BondSpacing", -1);
  const std::string_view* creator = find_attribute(root, "CreationProgram");
  // Label defaults are taken only from files whose CreationProgram is absent or names something
  // else; otherwise the label fields of ctx keep their initial values.
  if (!creator || *creator != "Quorvane") {
    ctx.label_size = clamped_text_size(attribute_number(root, "LabelSize", 0), ctx);
    const double font = attribute_number(root, "LabelFont", -1);
    const double face = attribute_number(root, "LabelFace", -1);
    ctx.label_font = std::isfinite(font) ? int(std::clamp(font, -2e9, 2e9)) : -1;
    ctx.label_face = std::isfinite(face) ? int(std::clamp(face, -2e9, 2e9)) : -1;
  }
}

// One child of a colour table or a font table.
void read_table_entry(std::string_view table, const XmlNode& c, Ctx& ctx) {
  if (table == "colortable" && c.name == "color") {
    auto channel = [&](const char* k) {
      // Scales 0..1 to 0..255 and rounds to nearest: 0.5 gives 128.0, so 128, and 1.2 gives 306.5,
      // cut to 255. The inner clamp keeps the cast to an integer in range.
      const double v = attribute_number(c, k, 0) * 255 + 0.5;
      return uint32_t(std::isfinite(v) ? std::clamp(int64_t(std::clamp(v, -1e9, 1e9)), int64_t(0), int64_t(255)) : 0);
    };
    // cdxml_color finds colours by position, so each color entry has to be added, in file order.
    // Red 1, green 0.5, blue 0 packs to 0xFF8000.
    ctx.colors.push_back(channel("r") << 16 | channel("g") << 8 | channel("b"));
  } else if (table == "fonttable" && c.name == "font") {
    const std::string_view* name = find_attribute(c, "name");
    // A font without a name is ignored; a repeated id keeps the last name.
    if (!name) return;
    const double id = attribute_number(c, "id", -1);
    ctx.fonts[std::isfinite(id) ? int(std::clamp(id, -2e9, 2e9)) : -1] = std::string(*name);
  }
}

void begin_page(const XmlNode& page, Sheet& sheet, Ctx& ctx) {
  // Defaults in points, replaced one by one as numbers are read: a box of "0 0 600" sets r to 600
  // and keeps b at 540. The first number that fails ends the reading.
  double l = 0, t = 0, r = 720, b = 540;
  if (const std::string_view* box = find_attribute(page, "BoundingBox")) {
    qvd::FieldReader fr(*box);
    double v;
    if (read_finite(fr, v)) {
      l = v;
      if (read_finite(fr, v)) {
        t = v;
        if (read_finite(fr, v)) {
          r = v;
          if (read_finite(fr, v)) b = v;
        }
      }
    }
  }
  // A box of no extent keeps the default page's; none grows past the largest page.
  sheet.size = PAGE_CUSTOM;
  sheet.page_width = float(std::min(r - l > 0 ? (r - l) * kPtToMm : 720 * kPtToMm, double(kMaxPageMm)));
  sheet.page_height = float(std::min(b - t > 0 ? (b - t) * kPtToMm : 540 * kPtToMm, double(kMaxPageMm)));
  ctx.origin_x = l;
  ctx.origin_y = t;
  // These belong to one page. graphic_index above all holds positions in one sheet's object list,
  // so an entry left over from the last page would point at an unrelated object.
  ctx.graphic_index.clear();
  ctx.bracket_groups.clear();
  ctx.complete_arrows.clear();
  ctx.superseding_ids.clear();
}

void end_page(Sheet& sheet, std::vector<Sheet>& sheets, Ctx& ctx) {
  // Pairing needs the finished object list and has to come before the move, which leaves sheet
  // without it.
  pair_brackets(sheet, ctx);
  sheets.push_back(std::move(sheet));
  ctx.count(&CdxmlImportReport::pages);
  ++ctx.page_index;
}

void trace_parse(bool parsed, std::string_view root, size_t children, const xmlt::XmlReader& reader,
                 const TextWindow& window) {
  if (!platform::switch_on(platform::Switch::cdxml_trace)) return;
  const std::string_view text = window.text();
  // The position is cut to the text's length because substr throws when it starts past the end.
  // The views are printed with a length, as they are not zero-terminated.
  const std::string_view near = text.substr(std::min(reader.pos, text.size()), 40);
  std::fprintf(stderr, "[cdxml] parse ok=%d root='%.*s' children=%zu at=%llu near='%.*s'%s\n",
               parsed ? 1 : 0, int(root.size()), root.data(), children,
               static_cast<unsigned long long>(window.offset() + reader.pos), int(near.size()), near.data(),
               reader.over_budget ? " (over the element budget)" : "");
}

// What the reader decides on the text before parsing it, found in one pass that
// can run through a window: whether it streams, and where the fragments and page
// ends are (to reserve a page's objects).
struct TextScan {
  // Without superseded objects (whose pairing needs a look at the whole page
  // first) and with every table ahead of the first page, the pages can be
  // converted object by object as they are read, holding one object's tree at a
  // time. The test is on the text, so it can only err towards the whole tree.
  bool streamable = true;
  std::vector<uint64_t> fragments;  // where each "<fragment" begins
  std::vector<uint64_t> page_ends;  // where each "</page>" begins

  // "<fragment" from `at` up to the first "</page>" at or after it.
  size_t page_fragments(uint64_t at) const {
    // Both lists are in ascending order, as scan_text goes forward, so binary search works. With
    // fragments at 10, 40 and 90 and page ends at 70 and 120, a page starting at 5 counts 2 and
    // one starting at 80 counts 1. Without a further page end, all remaining fragments count.
    const auto end = std::lower_bound(page_ends.begin(), page_ends.end(), at);
    const auto from = std::lower_bound(fragments.begin(), fragments.end(), at);
    return end == page_ends.end() ? size_t(fragments.end() - from)
                                  : size_t(std::lower_bound(from, fragments.end(), *end) - from);
  }
};

TextScan scan_text(TextWindow& window) {
  static constexpr std::string_view kSuperseded = "SupersededBy";
  // A pattern that starts before the last kOverlap bytes of a window lies wholly
  // in it; the rest are found again when the window has moved on.
  constexpr size_t kOverlap = kSuperseded.size() - 1;
  constexpr uint64_t kNone = ~uint64_t(0);
  TextScan scan;
  uint64_t first_page = kNone, last_table = kNone;
  for (;;) {
    const std::string_view t = window.text();
    // Only matches starting before limit count in this window. In a window of 100 bytes limit is
    // 89, and a 12-byte match at 88 just fits. This holds as long as no pattern searched for is
    // longer than kSuperseded.
    const size_t limit = window.at_end() ? t.size() : t.size() - std::min(t.size(), kOverlap);
    // npos is the largest value, so "not found" fails the comparison as well; the loop below ends
    // the same way. Returning early leaves the lists incomplete, which is fine because the
    // whole-tree route does not use them.
    if (t.find(kSuperseded) < limit) {
      scan.streamable = false;
      return scan;
    }
    for (size_t i = t.find('<'); i < limit; i = t.find('<', i + 1)) {
      const std::string_view at = t.substr(i);
      auto is = [&](std::string_view p) { return at.substr(0, p.size()) == p; };
      const uint64_t abs = window.offset() + i;
      // A '<' can be the last byte of the text, so the length is checked before looking at the
      // next one.
      switch (at.size() > 1 ? at[1] : 0) {
        case 'f':
          if (is("<fragment")) scan.fragments.push_back(abs);
          else if (is("<fonttable")) last_table = abs;
          break;
        case '/':
          if (is("</page>")) scan.page_ends.push_back(abs);
          break;
        case 'p':
          if (is("<page")) first_page = std::min(first_page, abs);
          break;
        case 'c':
          if (is("<colortable")) last_table = abs;
          break;
      }
    }
    if (window.at_end()) break;
    // Drops what has been searched. The window's offset moves along, so the positions recorded
    // stay relative to the whole input.
    window.slide(limit);
  }
  // The streaming route takes the root's children in order, so a table after the first page would
  // come too late for the colours and fonts of that page.
  if (last_table != kNone && (first_page == kNone || last_table >= first_page)) scan.streamable = false;
  return scan;
}

bool parse_whole_tree(const std::string& text, std::vector<Sheet>& sheets, Ctx& ctx) {
  xmlt::XmlReader reader(text);
  XmlNode root;
  const bool parsed = reader.parse_element(root);
  trace_parse(parsed, root.name, root.children.size(), reader, TextWindow(text));
  if (!parsed || root.name != "CDXML") return false;
  read_root_settings(root, ctx);
  // Both tables are read before any page, wherever they stand in the file; this is what the
  // streaming route cannot do.
  for (const char* table : {"colortable", "fonttable"})
    for (const XmlNode& t : root.children)
      if (t.name == table)
        for (const XmlNode& c : t.children) read_table_entry(table, c, ctx);
  for (const XmlNode& page : root.children) {
    if (page.name != "page") continue;
    Sheet sheet;
    begin_page(page, sheet, ctx);
    // After begin_page, which clears the sets this fills, and before the walk, which reads them.
    prepass(page, ctx);
    walk_cdxml_objects(page, sheet, ctx, 0);
    end_page(sheet, sheets, ctx);
  }
  return true;
}

// One step of the streaming reader. A step that stalls before the end of the
// input may only have met the end of the window: it is tried again from where it
// began, on the unread rest of the input moved to the front and more behind it.
// At the end of the input its result is final, the same as on the whole text.
template <class Step>
bool read_step(xmlt::XmlReader& reader, TextWindow& window, const Step& step) {
  xmlt::XmlReader::Checkpoint at = reader.checkpoint();
  for (;;) {
    const bool read = step();
    // A false result also comes from the normal end of an element's children, but then the closing
    // tag has lowered the depth below where the step began. False at the same depth or deeper
    // means the text ran out.
    const bool stalled = !reader.ok || (!read && reader.open_depth() >= at.depth);
    if (!stalled || window.at_end()) return read;
    window.slide(at.pos);
    reader.resume(at, window.text(), at.pos);
    at = reader.checkpoint();  // the same state, now at the window's front
  }
}

bool parse_streaming(TextWindow& window, const TextScan& scan, std::vector<Sheet>& sheets, Ctx& ctx) {
  xmlt::XmlReader reader(window.text());
  XmlNode root;
  if (!read_step(reader, window, [&] { return reader.open_element(root); }) || root.name != "CDXML") {
    trace_parse(false, root.name, 0, reader, window);
    return false;
  }
  // Names and values view the window, which moves on: what is needed of an
  // opened element is taken at once.
  read_root_settings(root, ctx);
  size_t children = 0;
  XmlNode child, object;
  for (;; ++children) {
    const xmlt::XmlReader::Mark before_child = reader.mark();
    if (!read_step(reader, window, [&] { return reader.enter_child(child); })) break;
    // Copied because child.name views the window, which may move while the children are read, and
    // the name is still needed after that.
    const std::string name(child.name);
    Sheet sheet;
    if (name == "page") {
      begin_page(child, sheet, ctx);
      // A page's objects are large: room for its fragments up front spares the
      // copies (and the doubled memory) of growing the list.
      sheet.objects.reserve(scan.page_fragments(window.offset() + reader.pos));
    }
    for (;;) {
      const xmlt::XmlReader::Mark before = reader.mark();
      if (!read_step(reader, window, [&] { return reader.next_child(object); })) break;
      // Children of root elements other than pages go to the table reader, which ignores all but
      // colours and fonts in their own tables.
      if (name == "page") walk_cdxml_object(object, sheet, ctx, 0);
      else read_table_entry(name, object, ctx);
      // Gives up the tree of the object just converted, so it has to come after the conversion.
      // This keeps memory to one object however long the page is.
      reader.rewind(before);
    }
    // After a properly closed child only the root is open, which is depth 1. Anything else is
    // broken or cut-off input: the page is not added and the parse fails below.
    if (!reader.ok || reader.open_depth() != 1) break;
    if (name == "page") end_page(sheet, sheets, ctx);
    reader.rewind(before_child);
  }
  // Success also needs the root's own closing tag, so a file cut off after its last page is
  // rejected.
  const bool parsed = reader.ok && reader.open_depth() == 0;
  trace_parse(parsed, "CDXML", children, reader, window);
  return parsed;
}

// The one place where the import touches the document: a failed parse or a file without pages
// leaves it as it was.
bool take_sheets(bool parsed, std::vector<Sheet>& sheets, Document& doc) {
  if (!parsed || sheets.empty()) return false;
  doc.sheets = std::move(sheets);
  doc.active_sheet = 0;
  doc.next_object_id = 1;
  return true;
}

// The input from `start`: in one piece where its size is known, so the text is
// held once.
std::string read_whole(std::istream& in, std::streampos start, std::streamoff size) {
  if (size >= 0 && in.seekg(start)) {
    std::string text(size_t(size), '\0');
    if (in.read(text.data(), size)) return text;
    // A short read sets the fail and end bits, and a stream in that state refuses to seek, so they
    // are cleared before going back to the start for the slower copy.
    in.clear();
    in.seekg(start);
  }
  std::ostringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

}  // namespace

bool parse_cdxml(const std::string& text, Document& doc, CdxmlImportReport* report) {
  Ctx ctx;
  ctx.report = report;
  std::vector<Sheet> sheets;
  TextWindow window(text);
  const TextScan scan = scan_text(window);
  const bool parsed = scan.streamable ? parse_streaming(window, scan, sheets, ctx) : parse_whole_tree(text, sheets, ctx);
  return take_sheets(parsed, sheets, doc);
}

// Reads the input twice, once to scan and once to parse, so the stream has to be seekable. It
// begins at the current position, not necessarily at 0.
bool read_cdxml_stream(std::istream& in, uint64_t size, Document& doc, CdxmlImportReport* report,
                       size_t window) {
  const std::streampos start = in.tellg();
  if (start < 0) return false;
  Ctx ctx;
  ctx.report = report;
  std::vector<Sheet> sheets;
  TextScan scan;
  {
    // The inner block ends this window's life before the second one is created, so the two buffers
    // are not held together.
    TextWindow first(in, size, window);
    scan = scan_text(first);
  }
  // The scan may have run into the end of the input; the error bits have to go before the seek.
  in.clear();
  if (!in.seekg(start)) return false;
  if (scan.streamable) {
    TextWindow second(in, size, window);
    return take_sheets(parse_streaming(second, scan, sheets, ctx), sheets, doc);
  }
  // The whole tree is held anyway.
  const std::string text = read_whole(in, start, std::streamoff(size));
  return take_sheets(parse_whole_tree(text, sheets, ctx), sheets, doc);
}

bool read_cdxml_file(const std::string& path, Document& doc, CdxmlImportReport* report, size_t window) {
  std::error_code error;
  // With the error argument a missing path gives false instead of an exception, and opening the
  // file then reports the failure.
  const bool regular = std::filesystem::is_regular_file(path, error);
  std::ifstream f(path, std::ios::binary | std::ios::ate);
  if (!f) return false;
  const std::streamoff size = f.tellg();
  // Only a regular file has a size and a seek position to rely on. A pipe or device is read in one
  // go and parsed from memory.
  if (regular && size >= 0 && f.seekg(0)) return read_cdxml_stream(f, uint64_t(size), doc, report, window);
  return parse_cdxml(read_whole(f, 0, size), doc, report);
}

bool read_cdxml_file(const std::string& path, Document& doc, CdxmlImportReport* report) {
  return read_cdxml_file(path, doc, report, kCdxmlReadWindow);
}

}  // namespace quorvane
