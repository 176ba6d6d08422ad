// The figure object block: a frozen vector drawing stored item by item.
#include <charconv>
#include <cmath>
#include <memory>
#include <string>

#include "core/checked_numbers.h"
#include "depict/vector_scene.h"
#include "document/qvd_blocks.h"
#include "document/qvd_syntax.h"

namespace quorvane::qvd {

namespace {

// Two decimals without trailing zeros or point; "-0" becomes "0".
std::string item_number(double v) {
  if (std::isnan(v)) return "nan";
  if (std::isinf(v)) return v < 0 ? "-inf" : "inf";
  char buf[64];
  // 12.50 becomes "12.5", 3.00 becomes "3", and -0.001 goes through "-0.00" and "-0" to "0". A
  // float's largest value needs 43 characters, so the buffer suffices.
  auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, 2);
  std::string s(buf, r.ptr);
  if (s.find('.') != std::string::npos) {
    while (s.back() == '0') s.pop_back();
    if (s.back() == '.') s.pop_back();
  }
  if (s == "-0") s = "0";
  return s;
}

// Makes a string a single word, since the fields of an item line are separated by spaces: "a b"
// becomes "a%20b". An empty string is written "-", so a real "-" has to be written "%2D" to stay
// distinct.
std::string item_text(const std::string& s) {
  if (s.empty()) return "-";
  if (s == "-") return "%2D";
  static const char* hex = "0123456789ABCDEF";
  std::string out;
  for (char ch : s) {
    // Without the unsigned cast, UTF-8 bytes above 0x7F could be negative and fall under the 0x20
    // test.
    const unsigned char c = static_cast<unsigned char>(ch);
    if (c <= 0x20 || c == '%') {
      out += '%';
      out += hex[c >> 4];
      out += hex[c & 15];
    } else {
      out += ch;
    }
  }
  return out;
}

int hex_digit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Undoes item_text. The bare "-" is tested before decoding, so "%2D" comes back as a real "-".
std::string item_text_read(std::string_view s) {
  if (s == "-") return {};
  std::string out;
  for (size_t i = 0; i < s.size(); ++i) {
    // A percent sign with fewer than two characters after it is kept as plain text.
    if (s[i] == '%' && s.size() - i >= 3) {
      // The two characters read as a hexadecimal number, as far as they are digits.
      int v = 0;
      const int h = hex_digit(s[i + 1]);
      // Both characters are consumed whatever they are: "%4z" gives the byte 4 and "%zz" a zero
      // byte.
      if (h >= 0) {
        v = h;
        const int l = hex_digit(s[i + 2]);
        if (l >= 0) v = v * 16 + l;
      }
      out += char(v);
      i += 2;
      continue;
    }
    out += s[i];
  }
  return out;
}

// The field order here must match read_item, which tells fields apart by position alone. The
// counts stand before the points and runs so the reader knows where each list ends.
void write_item(std::string& t, const SceneItem& it) {
  t += "p ";
  t += format_int(it.kind);
  t += ' ' + item_text(it.fill);
  t += ' ' + item_text(it.stroke);
  for (double v : {double(it.stroke_width), double(it.radius), double(it.dash), double(it.gap)})
    t += ' ' + item_number(v);
  t += it.round_cap ? " 1" : " 0";
  t += it.bold ? " 1" : " 0";
  t += it.italic ? " 1" : " 0";
  t += ' ' + item_text(it.font_family);
  t += ' ' + format_int(int64_t(it.points.size()));
  for (const VecPt& p : it.points) t += ' ' + item_number(p.x) + ' ' + item_number(p.y);
  // The run section is written only when there are runs; its "r" lets the reader tell it from the
  // end of the line.
  if (!it.runs.empty()) {
    t += " r " + format_int(int64_t(it.runs.size()));
    for (const SceneTextRun& r : it.runs) {
      t += ' ' + item_number(r.size) + ' ' + item_number(r.dx) + ' ' + item_number(r.dy);
      t += ' ' + format_int(r.weight) + ' ' + format_int(r.slant);
      t += ' ' + item_text(r.color) + ' ' + item_text(r.family) + ' ' + item_text(r.text);
    }
  }
  t += '\n';
}

// Stops at the first field that does not fit and returns false. The item may then be partly
// filled, so the caller must drop it.
bool read_item(std::string_view value, SceneItem& it) {
  FieldReader in(value);
  std::string word;
  int64_t kind = 0;
  {
    // A leading "p" token is accepted as well.
    FieldReader probe(value);
    // The probe is a reader of its own: when the first word is not "p", the main reader still
    // stands at the start and reads that word as the kind.
    if (probe.read_word(word) && word == "p") in.read_word(word);
  }
  if (!in.read(kind) || kind < 0 || kind > 6 || kind == 5) return false;
  std::string fill, stroke, family;
  float sw = 0, radius = 0, dash = 0, gap = 0;
  int64_t round_cap = 0, bold = 0, italic = 0, npoints = 0;
  if (!(in.read_word(fill) && in.read_word(stroke) && in.read(sw) && in.read(radius) &&
        in.read(dash) && in.read(gap) && in.read(round_cap) && in.read(bold) && in.read(italic) &&
        in.read_word(family) && in.read(npoints)))
    return false;
  // The count is bounded but nothing is reserved for it; a large count on a short line fails at
  // the first absent number.
  if (npoints < 0 || npoints > 1000000) return false;
  // Drawing sizes and coordinates within a sheet's reach.
  auto far = [](float v) { return std::fabs(v) > kMaxSheetMm; };
  if (far(sw) || far(radius) || far(dash) || far(gap)) return false;
  it.kind = uint32_t(kind);
  it.fill = item_text_read(fill);
  it.stroke = item_text_read(stroke);
  it.stroke_width = sw;
  it.radius = radius;
  it.dash = dash;
  it.gap = gap;
  it.round_cap = round_cap != 0;
  it.bold = bold != 0;
  it.italic = italic != 0;
  it.font_family = item_text_read(family);
  for (int64_t k = 0; k < npoints; ++k) {
    VecPt p;
    if (!(in.read(p.x) && in.read(p.y)) || far(p.x) || far(p.y)) return false;
    it.points.push_back(p);
  }
  // A line that ends after its points is a complete item without runs.
  if (in.at_end()) return true;
  if (!in.read_word(word) || word != "r") return false;
  int64_t nruns = 0;
  if (!in.read(nruns) || nruns < 0 || nruns > 10000) return false;
  for (int64_t k = 0; k < nruns; ++k) {
    SceneTextRun r;
    int32_t weight = 0, slant = 0;
    std::string color, rfamily, text;
    if (!(in.read(r.size) && in.read(r.dx) && in.read(r.dy) && in.read(weight) &&
          in.read(slant) && in.read_word(color) && in.read_word(rfamily) && in.read_word(text)) ||
        far(r.size) || far(r.dx) || far(r.dy))
      return false;
    r.weight = weight;
    r.slant = slant;
    r.color = item_text_read(color);
    r.family = item_text_read(rfamily);
    r.text = item_text_read(text);
    it.runs.push_back(std::move(r));
  }
  return true;
}

}  // namespace

// A zero group and empty texts are left out, and the reader then leaves those fields as they were.
void write_figure_block(std::ostream& out, const PlacedFigure& f, int n) {
  std::string t = "[object figure " + format_int(n) + "]\n";
  t += "x " + format_float(f.x) + "\n";
  t += "y " + format_float(f.y) + "\n";
  t += "w " + format_float(f.w) + "\n";
  t += "h " + format_float(f.h) + "\n";
  t += "z " + format_int(f.z) + "\n";
  if (f.group != 0) t += "group " + format_int(f.group) + "\n";
  if (!f.kind.empty()) t += "kind " + escape_text(f.kind) + "\n";
  if (!f.caption.empty()) t += "caption " + escape_text(f.caption) + "\n";
  if (f.drawing) {
    const VectorScene& s = *f.drawing;
    t += "sw " + format_float(s.width) + "\n";
    t += "sh " + format_float(s.height) + "\n";
    t += "bg " + (s.background.empty() ? std::string("-") : s.background) + "\n";
    // Image items are not written, so a figure comes back without them. The order of the others is
    // kept.
    for (const SceneItem& it : s.items)
      if (it.kind != kSceneImage) write_item(t, it);
  }
  out << t;
}

// Keys may come in varying order and unknown ones are passed over, but the "p" lines set the order
// of the scene's items.
bool read_figure_block(LineCursor& cursor, PlacedFigure& f) {
  auto scene = std::make_shared<VectorScene>();
  for_each_key_line(cursor, [&](std::string_view k, std::string_view v) {
    auto sheet_mm = [&](float current) {
      return checked_float(parse_float(v), -kMaxSheetMm, kMaxSheetMm, current);
    };
    if (k == "x") f.x = sheet_mm(f.x);
    else if (k == "y") f.y = sheet_mm(f.y);
    else if (k == "w") f.w = sheet_mm(f.w);
    else if (k == "h") f.h = sheet_mm(f.h);
    else if (k == "sw") scene->width = sheet_mm(0);
    else if (k == "sh") scene->height = sheet_mm(0);
    else if (k == "z") f.z = int32_t(parse_int(v));
    else if (k == "group") f.group = int32_t(parse_int(v));
    else if (k == "kind") f.kind = unescape_text(v);
    else if (k == "caption") f.caption = unescape_text(v);
    else if (k == "bg") scene->background = v == "-" ? std::string() : std::string(v);
    else if (k == "p") {
      SceneItem it;
      // A malformed item is left out while the rest of the figure is still read.
      if (read_item(v, it)) scene->items.push_back(std::move(it));
    }
  });
  // The drawing is attached even when the result is false; false means that it has no positive
  // size to scale from.
  f.drawing = scene;
  return scene->width > 0 && scene->height > 0;
}

}  // namespace quorvane::qvd
