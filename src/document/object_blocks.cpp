// Object blocks of the native format: structures, arrows, texts, graphics,
// images and stoichiometry tables (figures have their own file).
#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

#include "core/checked_numbers.h"
#include "document/molecule_sections.h"
#include "document/qvd_blocks.h"
#include "document/qvd_syntax.h"
#include "document/style_keys.h"

namespace quorvane::qvd {

namespace {

// The value is appended as it stands and the newline ends the entry, so text that may span lines
// is escaped by the caller, as write_text does.
void key(std::string& t, const char* k, const std::string& v) {
  t += k;
  t += ' ';
  t += v;
  t += '\n';
}
void keyf(std::string& t, const char* k, double v) { key(t, k, format_float(v)); }
void keyi(std::string& t, const char* k, int64_t v) { key(t, k, format_int(v)); }

// A number of an object block: finite and within a sheet's reach, else the field
// keeps what it had.
float leniently(std::string_view v, float current) {
  // The present value serves as the fallback, so a repeated key with an unusable number leaves the
  // earlier one in place.
  return checked_float(parse_float(v), -kMaxSheetMm, kMaxSheetMm, current);
}
// The same for a size that must be positive (a scale, a font size).
float positive(std::string_view v, float current) {
  const double d = parse_float(v);
  // The comparison is false for NaN as well as for zero and negatives, so all three return the
  // current value before the range check.
  return d > 0 ? checked_float(d, 0, kMaxSheetMm, current) : current;
}
// Pixel sizes of an image.
int32_t pixels(std::string_view v) {
  const int64_t n = parse_int(v);
  // Unlike the readers above, a bad size does not keep the old value but becomes 0; 65536 itself
  // is still accepted.
  return n >= 0 && n <= 65536 ? int32_t(n) : 0;
}

// The numbers of a list key; one beyond a sheet's reach drops the whole line,
// since the list's values belong together (points, pairs).
void append_numbers(std::vector<float>& list, std::string_view value) {
  FieldReader in(value);
  float v = 0;
  // Remembering the length lets a rejected line undo just its own numbers; values that earlier
  // lines of the same key added stay in the list.
  const size_t before = list.size();
  while (in.read(v)) {
    if (std::fabs(v) > kMaxSheetMm) {
      list.resize(before);
      return;
    }
    list.push_back(v);
  }
}

// Each number brings its own leading space, so an empty list would give the bare key; write_arrow
// therefore tests for empty lists before calling.
void write_number_list(std::string& t, const char* k, const std::vector<float>& list) {
  t += k;
  for (float v : list) {
    t += ' ';
    t += format_float(v);
  }
  t += '\n';
}

// Inverts arrow_type_name by trying each code in turn, and an unknown name becomes 0.
// ARROW_BLOCK_HOLLOW must stay the highest code: a type added after it would be written by name
// but read back as 0.
uint8_t arrow_type_code(std::string_view name) {
  for (uint8_t c = 0; c <= ARROW_BLOCK_HOLLOW; ++c)
    if (name == arrow_type_name(c)) return c;
  return 0;
}

// Same search as arrow_type_code, but with a literal bound: a kind numbered above 26 would read
// back as 0 until the bound is raised.
uint8_t graphic_kind_code(std::string_view name) {
  for (uint8_t c = 0; c <= 26; ++c)
    if (name == graphic_kind_name(c)) return c;
  return 0;
}

// The parts go out in the order read_fragment_block expects them: key lines, molecule sections,
// optional identifiers, then looks. The reader makes one pass, so changing the order here means
// changing it there.
void write_fragment(std::ostream& out, const PlacedFragment& f, int n) {
  std::string t = "[object fragment " + format_int(n) + "]\n";
  keyf(t, "x", f.x);
  keyf(t, "y", f.y);
  keyf(t, "scale", f.scale);
  keyi(t, "z", f.z);
  if (f.group != 0) keyi(t, "group", f.group);
  // The header and keys must reach the stream now, because write_molecule_sections writes to it
  // directly and would otherwise come out ahead of them.
  out << t;
  write_molecule_sections(out, f.graph, f.style);
  if (identifiers_worth_writing(f.identifiers.get())) {
    out << "[identifiers]\n";
    write_identifiers(out, f.identifiers.get());
  }
  // Looks are numbered from 1 in the file; read_fragment_block subtracts 1 to get back to the
  // index.
  for (size_t k = 0; k < f.looks.size(); ++k) write_look_block(out, f.looks[k], int(k + 1));
}

void write_arrow(std::string& t, const PlacedArrow& a, int n) {
  t += "[object arrow " + format_int(n) + "]\n";
  keyf(t, "x1", a.x1);
  keyf(t, "y1", a.y1);
  keyf(t, "x2", a.x2);
  keyf(t, "y2", a.y2);
  key(t, "type", arrow_type_name(a.type));
  keyf(t, "stroke", a.stroke);
  // A spline counts from 8 numbers upwards. A shorter one is not written, and the single control
  // point cx, cy describes the arrow instead.
  if (a.spline.size() < 8) {
    const float mx = (a.x1 + a.x2) * 0.5f, my = (a.y1 + a.y2) * 0.5f;
    const float dx = a.cx - mx, dy = a.cy - my;
    // The squared offset from the midpoint is compared, so a control point less than about 0.1
    // away counts as straight and is left out. With ends (0,0) and (10,0) the midpoint is (5,0): a
    // control at (5,0.05) gives 0.0025 and is dropped, one at (5,1) gives 1 and is written.
    if (dx * dx + dy * dy >= 0.01f) {
      keyf(t, "cx", a.cx);
      keyf(t, "cy", a.cy);
    }
  } else {
    write_number_list(t, "spline", a.spline);
  }
  if (!a.tails.empty()) write_number_list(t, "tails", a.tails);
  if (!a.nodes.empty()) write_number_list(t, "nodes", a.nodes);
  if (a.color != 0) key(t, "color", format_hex6(a.color));
  keyi(t, "z", a.z);
  if (a.group != 0) keyi(t, "group", a.group);
}

// Keys left out here rely on a fresh PlacedText already holding the omitted value, since
// read_text_block changes a field only when it meets its key. A changed default in the struct
// would alter how existing files read.
void write_text(std::string& t, const PlacedText& x, int n) {
  t += "[object text " + format_int(n) + "]\n";
  keyf(t, "x", x.x);
  keyf(t, "y", x.y);
  keyf(t, "font_size", x.font_size);
  key(t, "color", format_hex6(x.color));
  if (x.tflags != 0) keyi(t, "tflags", x.tflags);
  if (x.tfamily != 0) keyi(t, "tfamily", x.tfamily);
  // Here the false state is the one spelled out; a missing key leaves tchem as the object was
  // created.
  if (!x.tchem) key(t, "tchem", "0");
  if (x.tcycle != 0) keyi(t, "tcycle", x.tcycle);
  if (x.dtag != 0) keyi(t, "dtag", x.dtag);
  if (x.talign != 0) keyi(t, "talign", x.talign);
  if (x.tnum != 0) keyi(t, "tnum", x.tnum);
  if (x.twrap > 0) keyf(t, "twrap", x.twrap);
  if (x.tlsp > 0) keyf(t, "tlsp", x.tlsp);
  keyi(t, "z", x.z);
  if (x.group != 0) keyi(t, "group", x.group);
  key(t, "text", escape_text(x.text));
}

void write_graphic(std::string& t, const PlacedGraphic& g, int n) {
  t += "[object graphic " + format_int(n) + "]\n";
  key(t, "kind", graphic_kind_name(g.kind));
  keyf(t, "x", g.x);
  keyf(t, "y", g.y);
  keyf(t, "w", g.w);
  keyf(t, "h", g.h);
  keyi(t, "z", g.z);
  if (g.group != 0) keyi(t, "group", g.group);
  // A NaN compares unequal to everything, so it counts as set and is written.
  if (g.rot != 0) keyf(t, "rot", g.rot);
  if (g.gflags != 0) keyi(t, "gflags", g.gflags);
  if (g.color != 0) key(t, "color", format_hex6(g.color));
  if (g.sweep != 0) keyf(t, "sweep", g.sweep);
  if (g.pair != 0) keyi(t, "pair", g.pair);
  keyf(t, "stroke", g.stroke);
  if (g.corner != 0) keyf(t, "corner", g.corner);
  if (g.fill != 0) key(t, "fill", format_hex6(g.fill));
  if (g.falpha != 1) keyf(t, "falpha", g.falpha);
  if (g.shadow != 0) keyf(t, "shadow", g.shadow);
  if (g.shcolor != 0) key(t, "shcolor", format_hex6(g.shcolor));
  if (g.dotted) key(t, "dotted", "1");
  if (g.head0) key(t, "head0", "1");
  if (g.dtag != 0) keyi(t, "dtag", g.dtag);
  // The first component is not tested, so 1 0 0 0, the value the reader falls back to, produces no
  // line. When written, all four go on one line because the reader accepts them only together.
  if (g.q[1] != 0 || g.q[2] != 0 || g.q[3] != 0)
    key(t, "q", format_float(g.q[0]) + " " + format_float(g.q[1]) + " " + format_float(g.q[2]) +
                    " " + format_float(g.q[3]));
  if (g.bulge != 0) keyf(t, "bulge", g.bulge);
  // The start value is tied to the flag: with arcbox off, arcstart is not saved even if it is set.
  if (g.arcbox) {
    key(t, "arcbox", "1");
    keyf(t, "arcstart", g.arcstart);
  }
}

void write_image(std::string& t, const PlacedImage& im, int n) {
  t += "[object image " + format_int(n) + "]\n";
  keyf(t, "x", im.x);
  keyf(t, "y", im.y);
  keyf(t, "w", im.w);
  keyf(t, "h", im.h);
  keyi(t, "z", im.z);
  if (im.group != 0) keyi(t, "group", im.group);
  keyi(t, "pxw", im.pxw);
  keyi(t, "pxh", im.pxh);
  // Base64 turns the bytes into text that fits a key line. The data matters to loading, as
  // read_image_block refuses an image that ends up without any.
  key(t, "data", base64_encode(im.data));
}

void write_table(std::string& t, const PlacedStoichTable& tb, int n) {
  t += "[object stoichtable " + format_int(n) + "]\n";
  keyf(t, "x", tb.x);
  keyf(t, "y", tb.y);
  keyf(t, "w", tb.w);
  keyf(t, "h", tb.h);
  keyi(t, "z", tb.z);
  if (tb.group != 0) keyi(t, "group", tb.group);
  if (tb.solvent > 0) keyf(t, "solvent", tb.solvent);
  if (tb.view_columns != 0) {
    // The stored 255 is written as -1 and any other nonzero layout as 1, so 7 comes out as 1. The
    // reader turns a negative number back into 255.
    const int layout = tb.view_layout == 255 ? -1 : tb.view_layout == 0 ? 0 : 1;
    key(t, "view", format_int(tb.view_columns) + " " + format_int(layout));
  }
  for (const stoichtab::StoichEntry& r : tb.rows) {
    // A row is positional: role, three numbers, the limiting mode, eight numbers, then the
    // formula. read_stoich_table_block picks the values up by place, so a column added or moved
    // here must be matched there.
    std::string v = format_int(r.role);
    for (double d : {r.average_mass, r.exact_mass, r.equiv}) v += " " + format_float(d);
    // The signed cast writes a stored 255 as -1, and the reader's cast to uint8_t makes it 255
    // again.
    v += " " + format_int(int8_t(r.limiting));
    for (double d : {r.sample_mg, r.content_pct, r.conc_m, r.density_g_ml, r.volume_ml,
                     r.conversion_pct, r.received_mg, r.purity_pct})
      v += " " + format_float(d);
    v += " " + r.formula;
    key(t, "row", v);
    // The label has its own line and carries no row number, so it must directly follow its row:
    // the reader attaches it to the last row read.
    if (!r.label.empty()) key(t, "rowlabel", r.label);
  }
}

}  // namespace

// The number n goes into the block's header line. Fragments and figures write to the stream
// themselves and return at once, while the other kinds fill the buffer and break to the single
// write at the end.
void write_object_block(std::ostream& out, const SheetObject& object, int n) {
  std::string t;
  switch (object.kind()) {
    case SheetObject::FRAGMENT: write_fragment(out, object.get<PlacedFragment>(), n); return;
    case SheetObject::ARROW: write_arrow(t, object.get<PlacedArrow>(), n); break;
    case SheetObject::TEXT: write_text(t, object.get<PlacedText>(), n); break;
    case SheetObject::GRAPHIC: write_graphic(t, object.get<PlacedGraphic>(), n); break;
    case SheetObject::IMAGE: write_image(t, object.get<PlacedImage>(), n); break;
    case SheetObject::STOICH_TABLE: write_table(t, object.get<PlacedStoichTable>(), n); break;
    case SheetObject::FIGURE: write_figure_block(out, object.get<PlacedFigure>(), n); return;
  }
  out << t;
}

bool read_fragment_block(LineCursor& cursor, PlacedFragment& f) {
  for_each_key_line(cursor, [&](std::string_view k, std::string_view v) {
    if (k == "x") f.x = leniently(v, f.x);
    else if (k == "y") f.y = leniently(v, f.y);
    else if (k == "scale") f.scale = positive(v, f.scale);
    else if (k == "z") f.z = int32_t(parse_int(v));
    else if (k == "group") f.group = int32_t(parse_int(v));
  });
  // This stops before a bracketed line that is not a molecule section, which leaves the cursor on
  // the identifiers or the first look, if there are any.
  parse_molecule_sections(cursor, f.graph, f.style);
  if (const std::string* l = cursor.peek(); l && *l == "[identifiers]") {
    cursor.index++;
    read_identifier_lines(cursor, f.identifiers.edit());
  }
  // A look number can be no larger than the count of look blocks that follow: the
  // table never holds more records than the file spells out.
  size_t blocks = 0;
  // This scan looks ahead with its own index and leaves the cursor alone. Lines inside a look are
  // passed over and any other bracketed header ends it: two looks followed by "[object arrow 4]"
  // count as 2.
  for (size_t i = cursor.index; i < cursor.lines.size(); ++i) {
    const std::string& l = cursor.lines[i];
    if (l.rfind("[look ", 0) == 0)
      ++blocks;
    else if (!l.empty() && l[0] == '[')
      break;
  }
  while (const std::string* l = cursor.peek()) {
    if (l->rfind("[look ", 0) != 0) break;
    // The prefix "[look " is six characters long, so for "[look 3]" the number parser receives
    // "3]".
    const int64_t k = parse_int(std::string_view(*l).substr(6));
    cursor.index++;
    FragmentLook look;
    // The body is consumed before the number is judged, so that skipping a bad look leaves the
    // cursor after its lines and the loop can go on with the next one.
    read_look_block(cursor, look);
    // With two look blocks in the file, "[look 5]" is dropped here; without the bound, one large
    // number could force a huge resize.
    if (k < 1 || k > 65535 || uint64_t(k) > blocks) continue;
    // The table only grows, so looks may come in any order. Numbers that never appear stay default
    // looks, and a repeated number replaces the earlier one.
    if (f.looks.size() < size_t(k)) f.looks.resize(size_t(k));
    f.looks[size_t(k - 1)] = std::move(look);
  }
  return true;
}

bool read_arrow_block(LineCursor& cursor, PlacedArrow& a) {
  // The key "width" sets the same field as "stroke" in another unit: "width 2" gives a stroke of
  // 3.5. Its fallback is divided by 1.75 first, so that the multiplication restores the current
  // stroke when the number is bad. If both keys occur, the later line wins.
  for_each_key_line(cursor, [&](std::string_view k, std::string_view v) {
    if (k == "x1") a.x1 = leniently(v, a.x1);
    else if (k == "y1") a.y1 = leniently(v, a.y1);
    else if (k == "x2") a.x2 = leniently(v, a.x2);
    else if (k == "y2") a.y2 = leniently(v, a.y2);
    else if (k == "type") a.type = arrow_type_code(v);
    else if (k == "width") a.stroke = leniently(v, a.stroke / 1.75f) * 1.75f;
    else if (k == "stroke") a.stroke = leniently(v, a.stroke);
    else if (k == "cx") a.cx = leniently(v, a.cx);
    else if (k == "cy") a.cy = leniently(v, a.cy);
    else if (k == "spline") append_numbers(a.spline, v);
    else if (k == "tails") {
      append_numbers(a.tails, v);
      // Tails are pairs, so a leftover number is dropped: five values become four. Doing this
      // after each line keeps the next tails line aligned on a pair.
      if (a.tails.size() % 2 != 0) a.tails.pop_back();
    } else if (k == "nodes") append_numbers(a.nodes, v);
    else if (k == "color") a.color = parse_hex(v);
    else if (k == "z") a.z = int32_t(parse_int(v));
    else if (k == "group") a.group = int32_t(parse_int(v));
  });
  // This has to wait until all keys are read, since the ends may follow in any order. A control
  // point of exactly 0, 0 counts as not given, and ends (0,0) and (10,4) then give (5,2), a
  // straight arrow.
  if (a.spline.size() < 8 && a.cx == 0 && a.cy == 0) {
    a.cx = (a.x1 + a.x2) * 0.5f;
    a.cy = (a.y1 + a.y2) * 0.5f;
  }
  return true;
}

bool read_text_block(LineCursor& cursor, PlacedText& x) {
  for_each_key_line(cursor, [&](std::string_view k, std::string_view v) {
    if (k == "x") x.x = leniently(v, x.x);
    else if (k == "y") x.y = leniently(v, x.y);
    else if (k == "font_size") x.font_size = positive(v, x.font_size);
    else if (k == "color") x.color = parse_hex(v);
    else if (k == "tflags") x.tflags = uint8_t(parse_int(v));
    else if (k == "tfamily") x.tfamily = int32_t(parse_int(v));
    else if (k == "tchem") x.tchem = parse_int(v) != 0;
    else if (k == "tcycle") x.tcycle = uint16_t(parse_int(v));
    else if (k == "dtag") x.dtag = uint16_t(parse_int(v));
    else if (k == "talign") {
      const int64_t a = parse_int(v);
      // Anything other than 1 or 2 falls back to 0, whatever the field held before.
      x.talign = (a == 1 || a == 2) ? uint8_t(a) : 0;
    } else if (k == "tnum") x.tnum = int32_t(parse_int(v));
    else if (k == "twrap") {
      // The fallback is 0 rather than the current value, so an unusable or negative width switches
      // twrap off, the state write_text omits.
      const float w = leniently(v, 0);
      x.twrap = w < 0 ? 0 : w;
    } else if (k == "tlsp") {
      const float s = leniently(v, 0);
      // Positive values are pulled into 0.8 to 3, so 0.5 becomes 0.8 and 5 becomes 3. Zero,
      // negative or unusable input gives 0, which means unset to write_text.
      x.tlsp = s > 0 ? std::clamp(s, 0.8f, 3.0f) : 0.0f;
    } else if (k == "z") x.z = int32_t(parse_int(v));
    else if (k == "group") x.group = int32_t(parse_int(v));
    else if (k == "text") x.text = unescape_text(v);
  });
  return true;
}

bool read_graphic_block(LineCursor& cursor, PlacedGraphic& g) {
  auto flag = [](std::string_view v) { return parse_float(v) != 0; };  // NaN counts as set
  // As with arrows, "lw" is the stroke divided by 1.75, and the later of "lw" and "stroke" wins.
  // falpha has its own range, 0 to 1, and keeps its value when the number lies outside.
  for_each_key_line(cursor, [&](std::string_view k, std::string_view v) {
    if (k == "kind") g.kind = graphic_kind_code(v);
    else if (k == "x") g.x = leniently(v, g.x);
    else if (k == "y") g.y = leniently(v, g.y);
    else if (k == "w") g.w = leniently(v, g.w);
    else if (k == "h") g.h = leniently(v, g.h);
    else if (k == "z") g.z = int32_t(parse_int(v));
    else if (k == "group") g.group = int32_t(parse_int(v));
    else if (k == "rot") g.rot = leniently(v, g.rot);
    else if (k == "gflags") g.gflags = uint8_t(parse_int(v));
    else if (k == "color") g.color = parse_hex(v);
    else if (k == "sweep") g.sweep = leniently(v, g.sweep);
    else if (k == "pair") g.pair = int32_t(parse_int(v));
    else if (k == "lw") g.stroke = leniently(v, g.stroke / 1.75f) * 1.75f;
    else if (k == "stroke") g.stroke = leniently(v, g.stroke);
    else if (k == "corner") g.corner = leniently(v, g.corner);
    else if (k == "fill") g.fill = parse_hex(v);
    else if (k == "falpha") g.falpha = checked_float(parse_float(v), 0, 1, g.falpha);
    else if (k == "shadow") g.shadow = leniently(v, g.shadow);
    else if (k == "shcolor") g.shcolor = parse_hex(v);
    else if (k == "dotted") g.dotted = flag(v);
    else if (k == "head0") g.head0 = flag(v);
    else if (k == "dtag") g.dtag = uint16_t(parse_int(v));
    else if (k == "q") {
      FieldReader in(v);
      std::array<float, 4> q{};
      // All four numbers must be present and within a million either way; NaN fails the comparison
      // too. One bad component resets the whole set to 1 0 0 0 instead of mixing old and new
      // values.
      if (in.read(q[0]) && in.read(q[1]) && in.read(q[2]) && in.read(q[3]) &&
          std::all_of(q.begin(), q.end(), [](float c) { return std::fabs(c) <= 1e6f; }))
        g.q = q;
      else
        g.q = {1, 0, 0, 0};
    } else if (k == "bulge") g.bulge = leniently(v, g.bulge);
    else if (k == "arcbox") g.arcbox = flag(v);
    else if (k == "arcstart") g.arcstart = leniently(v, g.arcstart);
  });
  return true;
}

bool read_image_block(LineCursor& cursor, PlacedImage& im) {
  for_each_key_line(cursor, [&](std::string_view k, std::string_view v) {
    if (k == "x") im.x = leniently(v, im.x);
    else if (k == "y") im.y = leniently(v, im.y);
    else if (k == "w") im.w = leniently(v, im.w);
    else if (k == "h") im.h = leniently(v, im.h);
    else if (k == "z") im.z = int32_t(parse_int(v));
    else if (k == "group") im.group = int32_t(parse_int(v));
    else if (k == "pxw") im.pxw = pixels(v);
    else if (k == "pxh") im.pxh = pixels(v);
    else if (k == "data") im.data = base64_decode_bytes(v);
  });
  // An image without data is reported as failed, whereas the other readers here return true
  // whatever they met.
  return !im.data.empty();
}

bool read_stoich_table_block(LineCursor& cursor, PlacedStoichTable& tb) {
  for_each_key_line(cursor, [&](std::string_view k, std::string_view v) {
    if (k == "x") tb.x = leniently(v, tb.x);
    else if (k == "y") tb.y = leniently(v, tb.y);
    else if (k == "w") tb.w = leniently(v, tb.w);
    else if (k == "h") tb.h = leniently(v, tb.h);
    else if (k == "z") tb.z = int32_t(parse_int(v));
    else if (k == "group") tb.group = int32_t(parse_int(v));
    else if (k == "solvent") tb.solvent = double(leniently(v, float(tb.solvent)));
    else if (k == "view") {
      FieldReader in(v);
      uint32_t cols = 0;
      if (in.read(cols)) tb.view_columns = cols;
      int64_t layout = -1;
      // A missing layout leaves view_layout as it was, so "view 5" changes the columns alone,
      // while "view 5 3" also sets the layout to 1.
      if (in.read(layout)) tb.view_layout = layout < 0 ? 255 : layout == 0 ? 0 : 1;
    } else if (k == "row") {
      FieldReader in(v);
      // The entry is built locally and appended at the end, so a row that breaks off early adds
      // nothing. The returns below leave just the lambda, and reading goes on with the next key
      // line.
      stoichtab::StoichEntry e;
      int64_t role = 0, limiting = 0;
      // The eleven numbers are split around the limiting mode: d[0] to d[2] come before it, d[3]
      // to d[10] after it.
      double d[11];
      if (!in.read(role)) return;
      for (int i = 0; i < 3; ++i)
        if (!in.read(d[i])) return;
      if (!in.read(limiting)) return;
      for (int i = 3; i < 11; ++i)
        if (!in.read(d[i])) return;
      std::string formula;
      if (!in.read_word(formula)) return;
      e.role = uint8_t(role);
      // These assignments must follow the order in which write_table lists the columns; swapping
      // two would exchange their values without any error.
      e.average_mass = d[0], e.exact_mass = d[1], e.equiv = d[2];
      e.limiting = stoichtab::LimitingMode(uint8_t(limiting));
      e.sample_mg = d[3], e.content_pct = d[4], e.conc_m = d[5], e.density_g_ml = d[6];
      e.volume_ml = d[7], e.conversion_pct = d[8], e.received_mg = d[9], e.purity_pct = d[10];
      e.formula = formula;
      tb.rows.push_back(std::move(e));
    } else if (k == "rowlabel") {
      // A label that comes before the first row has nothing to attach to and is ignored; a second
      // label for the same row replaces the first.
      if (!tb.rows.empty()) tb.rows.back().label = std::string(v);
    }
  });
  return true;
}

}  // namespace quorvane::qvd
