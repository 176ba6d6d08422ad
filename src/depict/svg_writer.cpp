#include "depict/svg_writer.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstring>
#include <memory>

namespace quorvane {

namespace {

// Two decimal digits for each value below 100.
constexpr char kDigitPairs[] =
    "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
    "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
    "8081828384858687888990919293949596979899";

// The decimal digits of each value below 1000, left aligned in four bytes
// whose last holds their count.
constexpr std::array<char, 4000> kSmallNumbers = [] {
  std::array<char, 4000> t{};
  for (int n = 0; n < 1000; ++n) {
    char* e = t.data() + 4 * n;
    if (n >= 100) *e++ = char('0' + n / 100);
    if (n >= 10) *e++ = char('0' + n / 10 % 10);
    *e++ = char('0' + n % 10);
    t[size_t(4 * n + 3)] = char(e - (t.data() + 4 * n));
  }
  return t;
}();

// Writes n in decimal at p (room for 4 bytes more than it needs) and returns
// the end: below 1000 (the usual page coordinates) from the table, else digit
// pairs from the end.
template <typename U>
char* put_decimal(char* p, U n) {
  if (n < 1000) {
    std::memcpy(p, kSmallNumbers.data() + 4 * n, 4);
    return p + p[3];
  }
  int len = 4;
  for (U t = n / 10000; t; t /= 10) ++len;
  char* const end = p + len;
  char* q = end;
  while (n >= 100) {
    q -= 2;
    std::memcpy(q, kDigitPairs + 2 * (n % 100), 2);
    n /= 100;
  }
  if (n >= 10) {
    q -= 2;
    std::memcpy(q, kDigitPairs + 2 * n, 2);
  } else {
    *--q = char('0' + n);
  }
  return end;
}

// Writes fixed point with one digit after the point at p (room for 64 bytes; a
// non-finite value writes 0.0) and returns the end.
inline char* put_svg_number(char* p, float v) {
  if (!std::isfinite(v)) {
    std::memcpy(p, "0.0", 3);
    return p + 3;
  }
  // Ten times a float is exact in a double, so its rounding to an integer is the
  // exact one; only an exact half goes to the library (which rounds it to even).
  const double y = std::fabs(double(v)) * 10.0;
  auto put_tenths = [&](auto whole) {
    const double fraction = y - double(whole);
    if (fraction == 0.5) return false;
    const auto tenths = whole + (fraction > 0.5 ? 1 : 0);
    if (std::signbit(v)) *p++ = '-';
    p = put_decimal(p, tenths / 10);
    p[0] = '.';
    p[1] = char('0' + tenths % 10);
    p += 2;
    return true;
  };
  // Truncation is the floor here (y is not negative), without a library call;
  // the usual magnitudes in 32-bit arithmetic.
  if (y < 4e9) {
    if (put_tenths(uint32_t(y))) return p;
  } else if (y < 1e15) {
    if (put_tenths(uint64_t(y))) return p;
  }
  return std::to_chars(p, p + 64, v, std::chars_format::fixed, 1).ptr;
}

// Characters that pass unescaped: 1 in text, 2 in attribute values too.
constexpr std::array<uint8_t, 256> kPlainChars = [] {
  std::array<uint8_t, 256> t{};
  for (int c = 0x20; c < 0x7F; ++c) t[size_t(c)] = 3;
  t['&'] = t['<'] = t['>'] = 0;
  t['"'] = t['\''] = 1;
  return t;
}();

// Appends the XML-legal characters of text, escaping the markup characters.
// Malformed UTF-8 and code points XML 1.0 forbids are dropped so that no
// document text can break the file.
void append_escaped(std::string& out, std::string_view text, bool attribute) {
  const size_t n = text.size();
  const uint8_t need = attribute ? 2 : 1;
  auto plain = [need](unsigned char c) { return (kPlainChars[c] & need) != 0; };
  size_t i = 0;
  while (i < n) {
    // Runs of characters that pass unchanged go in one piece.
    size_t j = i;
    while (j < n && plain(static_cast<unsigned char>(text[j]))) ++j;
    if (j > i) {
      out.append(text.data() + i, j - i);
      i = j;
      continue;
    }
    const unsigned char c = static_cast<unsigned char>(text[i]);
    if (c < 0x80) {
      ++i;
      if (c < 0x20 && c != '\t' && c != '\n' && c != '\r') continue;
      if (c == 0x7F) {
        out += c;
        continue;
      }
      switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"':
          if (attribute) out += "&quot;"; else out += '"';
          break;
        case '\'':
          if (attribute) out += "&apos;"; else out += '\'';
          break;
        default: out += char(c);
      }
      continue;
    }
    int len = 0;
    uint32_t cp = 0;
    if (c >= 0xC2 && c <= 0xDF) {
      len = 2;
      cp = c & 0x1F;
    } else if (c >= 0xE0 && c <= 0xEF) {
      len = 3;
      cp = c & 0x0F;
    } else if (c >= 0xF0 && c <= 0xF4) {
      len = 4;
      cp = c & 0x07;
    } else {
      ++i;  // stray continuation byte or invalid lead byte
      continue;
    }
    if (i + size_t(len) > n) {
      ++i;
      continue;
    }
    bool ok = true;
    for (int k = 1; k < len; ++k) {
      const unsigned char cc = static_cast<unsigned char>(text[i + size_t(k)]);
      if ((cc & 0xC0) != 0x80) {
        ok = false;
        break;
      }
      cp = (cp << 6) | (cc & 0x3F);
    }
    const bool overlong = (len == 3 && cp < 0x800) || (len == 4 && cp < 0x10000);
    const bool illegal = (cp >= 0xD800 && cp <= 0xDFFF) || cp == 0xFFFE || cp == 0xFFFF || cp > 0x10FFFF;
    if (!ok || overlong || illegal) {
      ++i;
      continue;
    }
    out.append(text.substr(i, size_t(len)));
    i += size_t(len);
  }
}

std::string page_int(float v) {
  if (!std::isfinite(v)) return "0";
  const double d = std::clamp(double(v), -2e9, 2e9);
  return std::to_string(static_cast<long long>(d));
}

std::string short_general(float v) {
  if (!std::isfinite(v)) return "0";
  char buf[64];
  const auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::general, 6);
  return std::string(buf, r.ptr);
}

}  // namespace

std::string xml_escape_attribute(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  append_escaped(out, text, true);
  return out;
}

std::string svg_font_family(const std::string& family) {
  const std::string f = family.empty() ? std::string("Arial") : family;
  if (f.find(',') != std::string::npos) return xml_escape_attribute(f);
  std::string low = f;
  for (char& c : low)
    if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
  const bool mono = low.find("mono") != std::string::npos || low.find("courier") != std::string::npos;
  const bool serif = (low.find("serif") != std::string::npos && low.find("sans") == std::string::npos) ||
                     low.find("times") != std::string::npos;
  std::string out = "'" + xml_escape_attribute(f) + "'";
  if (mono)
    out += ", 'Courier New', monospace";
  else if (serif)
    out += ", 'Times New Roman', serif";
  else
    out += ", Arial, sans-serif";
  return out;
}

namespace {

// Room for the whole document, so that it is not moved while it grows.
size_t svg_size_estimate(const VectorScene& scene) {
  size_t n = 512;
  for (const SceneItem& it : scene.items) n += 128 + 16 * it.points.size() + 192 * it.runs.size();
  return n;
}

bool all_plain(std::string_view text, bool attribute) {
  const uint8_t need = attribute ? 2 : 1;
  for (const char c : text)
    if (!(kPlainChars[static_cast<unsigned char>(c)] & need)) return false;
  return true;
}

// A thread's buffer for documents, kept for the next one so that writing
// neither zeroes nor grows memory once it is large enough.
struct SvgScratch {
  std::unique_ptr<char[]> data;
  size_t size = 0;
};
thread_local SvgScratch t_svg_scratch;

// The document as it is written: the thread's buffer (a fresh one for a
// document begun while another is open) filled through a cursor, grown when a
// write would not fit, and copied out at the end.
class SvgDoc {
 public:
  explicit SvgDoc(size_t estimate) : buf_(std::move(t_svg_scratch)) {
    t_svg_scratch = SvgScratch{};
    if (buf_.size < estimate) {
      buf_.data.reset(new char[estimate]);
      buf_.size = estimate;
    }
    p_ = buf_.data.get();
    end_ = p_ + buf_.size;
  }
  ~SvgDoc() {
    if (!t_svg_scratch.data && buf_.size <= kKeptBytes) t_svg_scratch = std::move(buf_);
  }
  SvgDoc(const SvgDoc&) = delete;
  SvgDoc& operator=(const SvgDoc&) = delete;
  // Room for n more bytes at the cursor.
  char* room(size_t n) {
    if (size_t(end_ - p_) < n) grow(n);
    return p_;
  }
  template <size_t N>
  void lit(const char (&text)[N]) {
    char* p = room(N - 1);
    std::memcpy(p, text, N - 1);
    p_ = p + N - 1;
  }
  void put(std::string_view text) {
    char* p = room(text.size());
    std::memcpy(p, text.data(), text.size());
    p_ = p + text.size();
  }
  void num(float v) { p_ = put_svg_number(room(64), v); }
  // Document text (attribute values also escape both quotes).
  void text(std::string_view t, bool attribute) {
    if (all_plain(t, attribute)) return put(t);
    std::string escaped;
    append_escaped(escaped, t, attribute);
    put(escaped);
  }
  void points(const std::vector<VecPt>& pts) {
    for (size_t i = 0; i < pts.size(); ++i) {
      char* p = room(132);
      if (i) *p++ = ' ';
      p = put_svg_number(p, pts[i].x);
      *p++ = ',';
      p_ = put_svg_number(p, pts[i].y);
    }
  }
  std::string finish() const { return std::string(buf_.data.get(), p_); }

 private:
  static constexpr size_t kKeptBytes = size_t(1) << 20;
  void grow(size_t n) {
    const size_t used = size_t(p_ - buf_.data.get());
    const size_t size = std::max(2 * buf_.size, used + n + 256);
    std::unique_ptr<char[]> bigger(new char[size]);
    std::memcpy(bigger.get(), buf_.data.get(), used);
    buf_.data = std::move(bigger);
    buf_.size = size;
    p_ = buf_.data.get() + used;
    end_ = buf_.data.get() + size;
  }
  SvgScratch buf_;
  char* p_ = nullptr;
  char* end_ = nullptr;
};

void put_fill_attributes(SvgDoc& out, const SceneItem& item) {
  if (!item.fill_translucent.empty() && item.fill_opacity < 0.999f) {
    out.lit(" fill=\"");
    out.text(item.fill_translucent, true);
    out.lit("\" fill-opacity=\"");
    out.num(item.fill_opacity);
    out.lit("\"");
  } else if (item.fill.empty()) {
    out.lit(" fill=\"none\"");
  } else {
    out.lit(" fill=\"");
    out.text(item.fill, true);
    out.lit("\"");
  }
}

// True when the escaped text keeps every character (no control character,
// malformed byte or code point XML forbids is dropped).
bool keeps_every_character(std::string_view text) {
  std::string escaped, markup_only;
  append_escaped(escaped, text, false);
  for (const char c : text) {
    if (c == '&') markup_only += "&amp;";
    else if (c == '<') markup_only += "&lt;";
    else if (c == '>') markup_only += "&gt;";
    else markup_only += c;
  }
  return escaped == markup_only;
}

// The x of every character of a run after its first, measured prefix by
// prefix; nothing for a run whose characters do not each take a place of their
// own (a combining mark, a dropped byte) or that is too long to measure so.
// A leading or trailing blank, or two in a row: text that SVG's default white
// space handling would change.
bool collapsible_blanks(const std::string& t) {
  if (t.empty()) return false;
  if (t.front() == ' ' || t.back() == ' ') return true;
  return t.find("  ") != std::string::npos || t.find_first_of("\t\n\r") != std::string::npos;
}

void put_character_places(SvgDoc& out, const SceneTextRun& run, float x, const TextMeasure& measure) {
  constexpr size_t kMaxPlaced = 256;
  const std::string& t = run.text;
  std::vector<size_t> starts;
  for (size_t i = 0; i < t.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(t[i]);
    if ((c & 0xC0) == 0x80) continue;  // a continuation byte
    const bool combining = c == 0xCC || (c == 0xCD && i + 1 < t.size() && static_cast<unsigned char>(t[i + 1]) < 0xB0);
    if (combining || starts.size() == kMaxPlaced) return;  // U+0300 to U+036F
    starts.push_back(i);
  }
  if (starts.size() < 2 || !keeps_every_character(t)) return;
  for (size_t k = 1; k < starts.size(); ++k) {
    out.lit(" ");
    out.num(x + measure(t.substr(0, starts[k]), run.size).x);
  }
}

}  // namespace

const char* image_mime_type(const std::vector<uint8_t>& b) {
  const size_t n = b.size();
  if (n >= 8 && b[0] == 0x89) return (b[1] == 'P' && b[2] == 'N' && b[3] == 'G') ? "image/png" : "application/octet-stream";
  if (n >= 3 && b[0] == 0xFF && b[1] == 0xD8 && b[2] == 0xFF) return "image/jpeg";
  if (n >= 2 && b[0] == 'B' && b[1] == 'M') return "image/bmp";
  if (n >= 6 && b[0] == 'G' && b[1] == 'I' && b[2] == 'F') return "image/gif";
  return "application/octet-stream";
}

std::string write_svg(const VectorScene& scene, const SvgFaces& faces) {
  SvgDoc out(svg_size_estimate(scene));
  const std::string w = page_int(scene.width), h = page_int(scene.height);
  out.lit("<svg xmlns=\"http://www.w3.org/2000/svg\" xmlns:xlink=\"http://www.w3.org/1999/xlink\" width=\"");
  out.put(w);
  out.lit("\" height=\"");
  out.put(h);
  out.lit("\" viewBox=\"0 0 ");
  out.put(w);
  out.lit(" ");
  out.put(h);
  out.lit("\"><rect width=\"100%\" height=\"100%\" fill=\"");
  out.text(scene.background, true);
  out.lit("\"/>");

  // Text runs mostly share one face and size: their attribute texts are made
  // once for each change.
  const std::string* family = nullptr;
  bool family_bold = false, family_italic = false;
  std::string family_text;
  TextMeasure measure;
  float size = 0;
  std::string size_text;
  bool have_size = false;
  for (const SceneItem& it : scene.items) {
    switch (it.kind) {
      case kScenePolygon:
        out.lit("<polygon points=\"");
        out.points(it.points);
        out.lit("\"");
        put_fill_attributes(out, it);
        if (it.stroke.empty()) {
          out.lit(" stroke=\"none\"/>");
        } else {
          out.lit(" stroke=\"");
          out.text(it.stroke, true);
          out.lit("\" stroke-width=\"");
          out.num(it.stroke_width);
          out.lit("\"/>");
        }
        break;
      case kSceneLine:
        if (it.points.size() < 2) break;
        out.lit("<line x1=\"");
        out.num(it.points[0].x);
        out.lit("\" y1=\"");
        out.num(it.points[0].y);
        out.lit("\" x2=\"");
        out.num(it.points[1].x);
        out.lit("\" y2=\"");
        out.num(it.points[1].y);
        out.lit("\" stroke=\"");
        out.text(it.stroke, true);
        out.lit("\" stroke-width=\"");
        out.num(it.stroke_width);
        out.lit("\"");
        if (it.dash > 0) {
          if (it.round_cap)
            out.lit(" stroke-linecap=\"round\" stroke-dasharray=\"");
          else
            out.lit(" stroke-linecap=\"butt\" stroke-dasharray=\"");
          out.num(it.dash);
          out.lit(",");
          out.num(it.gap);
          out.lit("\"");
        }
        out.lit("/>");
        break;
      case kSceneCircle:
        if (it.points.empty()) break;
        out.lit("<circle cx=\"");
        out.num(it.points[0].x);
        out.lit("\" cy=\"");
        out.num(it.points[0].y);
        out.lit("\" r=\"");
        out.num(it.radius);
        out.lit("\"");
        put_fill_attributes(out, it);
        out.lit(" stroke=\"none\"/>");
        break;
      case kSceneText: {
        if (it.points.empty()) break;
        const VecPt a = it.points[0];
        for (const SceneTextRun& r : it.runs) {
          if (r.text.empty()) continue;
          const bool bold = r.weight < 0 ? it.bold : r.weight == 1;
          const bool italic = r.slant < 0 ? it.italic : r.slant == 1;
          const std::string& f = r.family.empty() ? it.font_family : r.family;
          const bool by_face = faces.family_names || faces.measurer;
          if (!family || *family != f || (by_face && (family_bold != bold || family_italic != italic))) {
            family = &f, family_bold = bold, family_italic = italic;
            const std::string named = faces.family_names ? faces.family_names(f, bold, italic) : std::string();
            family_text = svg_font_family(named.empty() ? f : named);
            measure = faces.measurer ? faces.measurer(f, bold, italic) : TextMeasure{};
          }
          if (!have_size || std::memcmp(&size, &r.size, sizeof size) != 0) {
            have_size = true;
            size = r.size;
            size_text = short_general(r.size);
          }
          out.lit("<text x=\"");
          out.num(a.x + r.dx);
          if (measure) put_character_places(out, r, a.x + r.dx, measure);
          out.lit("\" y=\"");
          out.num(a.y + r.dy + 0.8f * r.size);
          out.lit("\" font-family=\"");
          out.put(family_text);
          out.lit("\" font-size=\"");
          out.put(size_text);
          out.lit("\" fill=\"");
          out.text(r.color.empty() ? it.fill : r.color, true);
          out.lit("\"");
          if (bold) out.lit(" font-weight=\"bold\"");
          if (italic) out.lit(" font-style=\"italic\"");
          // Readers strip a run's outer blanks and fold inner ones unless told not to.
          if (collapsible_blanks(r.text)) out.lit(" xml:space=\"preserve\"");
          out.lit(">");
          out.text(r.text, false);
          out.lit("</text>");
        }
        break;
      }
      case kSceneRoundedRect:
        if (it.points.size() < 2) break;
        out.lit("<rect x=\"");
        out.num(it.points[0].x);
        out.lit("\" y=\"");
        out.num(it.points[0].y);
        out.lit("\" width=\"");
        out.num(it.points[1].x - it.points[0].x);
        out.lit("\" height=\"");
        out.num(it.points[1].y - it.points[0].y);
        out.lit("\"");
        if (it.radius > 0) {
          out.lit(" rx=\"");
          out.num(it.radius);
          out.lit("\" ry=\"");
          out.num(it.radius);
          out.lit("\"");
        }
        put_fill_attributes(out, it);
        out.lit(" stroke=\"none\"/>");
        break;
      case kSceneImage: {
        if (it.image_bytes.empty() || it.points.size() < 2) break;
        const VecPt p0 = it.points[0], p1 = it.points[1];
        out.lit("<image x=\"");
        out.num(std::min(p0.x, p1.x));
        out.lit("\" y=\"");
        out.num(std::min(p0.y, p1.y));
        out.lit("\" width=\"");
        out.num(std::fabs(p1.x - p0.x));
        out.lit("\" height=\"");
        out.num(std::fabs(p1.y - p0.y));
        out.lit("\" preserveAspectRatio=\"none\" xlink:href=\"data:");
        out.put(image_mime_type(it.image_bytes));
        out.lit(";base64,");
        out.put(base64_encode(it.image_bytes));
        out.lit("\"/>");
        break;
      }
      case kSceneOpenPolyline:
        if (it.points.size() < 2) break;
        out.lit("<polyline points=\"");
        out.points(it.points);
        out.lit("\" fill=\"none\" stroke=\"");
        out.text(it.stroke, true);
        out.lit("\" stroke-width=\"");
        out.num(it.stroke_width);
        if (it.miter_join)
          out.lit("\" stroke-linejoin=\"miter\" stroke-miterlimit=\"3\" stroke-linecap=\"butt\"/>");
        else
          out.lit("\" stroke-linejoin=\"round\" stroke-linecap=\"round\"/>");
        break;
      default:
        break;
    }
  }
  out.lit("</svg>");
  return out.finish();
}

}  // namespace quorvane
