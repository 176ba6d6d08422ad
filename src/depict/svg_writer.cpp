#include "depict/svg_writer.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>

namespace quorvane {

namespace {

// Writes the number as append_svg_number does at p (room for 64 bytes) and
// returns the end.
char* put_svg_number(char* p, float v) {
  if (!std::isfinite(v)) {
    std::memcpy(p, "0.0", 3);
    return p + 3;
  }
  // Ten times a float is exact in a double, so its rounding to an integer is the
  // exact one; only an exact half goes to the library (which rounds it to even).
  const double y = std::fabs(double(v)) * 10.0;
  if (y < 1e15) {
    // Truncation is the floor here (y is not negative), without a library call.
    const uint64_t whole = uint64_t(y);
    const double fraction = y - double(whole);
    if (fraction != 0.5) {
      uint64_t tenths = whole + (fraction > 0.5 ? 1 : 0);
      if (std::signbit(v)) *p++ = '-';
      const char last = char('0' + tenths % 10);
      tenths /= 10;
      char digits[20];
      int n = 0;
      do {
        digits[n++] = char('0' + tenths % 10);
        tenths /= 10;
      } while (tenths);
      while (n) *p++ = digits[--n];
      *p++ = '.';
      *p++ = last;
      return p;
    }
  }
  return std::to_chars(p, p + 64, v, std::chars_format::fixed, 1).ptr;
}

// Appends the XML-legal characters of text, escaping the markup characters.
// Malformed UTF-8 and code points XML 1.0 forbids are dropped so that no
// document text can break the file.
void append_escaped(std::string& out, std::string_view text, bool attribute) {
  const size_t n = text.size();
  auto plain = [](unsigned char c) {
    return c >= 0x20 && c < 0x80 && c != '&' && c != '<' && c != '>' && c != '"' && c != '\'';
  };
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

void attr(std::string& out, const char* name, std::string_view value) {
  out += ' ';
  out += name;
  out += "=\"";
  out += value;
  out += '"';
}

void attr_doc(std::string& out, const char* name, std::string_view value) {
  out += ' ';
  out += name;
  out += "=\"";
  append_escaped(out, value, true);
  out += '"';
}

void attr_num(std::string& out, const char* name, float v) {
  out += ' ';
  out += name;
  out += "=\"";
  append_svg_number(out, v);
  out += '"';
}

void attr_points(std::string& out, const std::vector<VecPt>& pts) {
  out += " points=\"";
  // Points go through a local buffer, a few at a time.
  char buf[1024];
  char* p = buf;
  for (size_t i = 0; i < pts.size(); ++i) {
    if (p > buf + sizeof buf - 140) {
      out.append(buf, p);
      p = buf;
    }
    if (i) *p++ = ' ';
    p = put_svg_number(p, pts[i].x);
    *p++ = ',';
    p = put_svg_number(p, pts[i].y);
  }
  out.append(buf, p);
  out += '"';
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

void append_svg_number(std::string& out, float v) {
  char buf[64];
  out.append(buf, put_svg_number(buf, v));
}

std::string svg_number(float v) {
  std::string s;
  append_svg_number(s, v);
  return s;
}

std::string xml_escape(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  append_escaped(out, text, false);
  return out;
}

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

void append_fill_attributes(std::string& out, const SceneItem& item) {
  if (!item.fill_translucent.empty() && item.fill_opacity < 0.999f) {
    attr_doc(out, "fill", item.fill_translucent);
    attr_num(out, "fill-opacity", item.fill_opacity);
  } else if (item.fill.empty()) {
    attr(out, "fill", "none");
  } else {
    attr_doc(out, "fill", item.fill);
  }
}

// Room for the whole document, so that it is not moved while it grows.
size_t svg_size_estimate(const VectorScene& scene) {
  size_t n = 512;
  for (const SceneItem& it : scene.items) n += 128 + 16 * it.points.size() + 192 * it.runs.size();
  return n;
}

}  // namespace

std::string svg_fill_attributes(const SceneItem& item) {
  std::string out;
  append_fill_attributes(out, item);
  return out;
}

const char* image_mime_type(const std::vector<uint8_t>& b) {
  const size_t n = b.size();
  if (n >= 8 && b[0] == 0x89) return (b[1] == 'P' && b[2] == 'N' && b[3] == 'G') ? "image/png" : "application/octet-stream";
  if (n >= 3 && b[0] == 0xFF && b[1] == 0xD8 && b[2] == 0xFF) return "image/jpeg";
  if (n >= 2 && b[0] == 'B' && b[1] == 'M') return "image/bmp";
  if (n >= 6 && b[0] == 'G' && b[1] == 'I' && b[2] == 'F') return "image/gif";
  return "application/octet-stream";
}

std::string write_svg(const VectorScene& scene) {
  std::string out;
  out.reserve(svg_size_estimate(scene));
  const std::string w = page_int(scene.width), h = page_int(scene.height);
  out += "<svg";
  attr(out, "xmlns", "http://www.w3.org/2000/svg");
  attr(out, "xmlns:xlink", "http://www.w3.org/1999/xlink");
  attr(out, "width", w);
  attr(out, "height", h);
  attr(out, "viewBox", "0 0 " + w + " " + h);
  out += '>';
  out += "<rect";
  attr(out, "width", "100%");
  attr(out, "height", "100%");
  attr_doc(out, "fill", scene.background);
  out += "/>";

  for (const SceneItem& it : scene.items) {
    switch (it.kind) {
      case kScenePolygon:
        out += "<polygon";
        attr_points(out, it.points);
        append_fill_attributes(out, it);
        if (it.stroke.empty()) {
          attr(out, "stroke", "none");
        } else {
          attr_doc(out, "stroke", it.stroke);
          attr_num(out, "stroke-width", it.stroke_width);
        }
        out += "/>";
        break;
      case kSceneLine:
        if (it.points.size() < 2) break;
        out += "<line";
        attr_num(out, "x1", it.points[0].x);
        attr_num(out, "y1", it.points[0].y);
        attr_num(out, "x2", it.points[1].x);
        attr_num(out, "y2", it.points[1].y);
        attr_doc(out, "stroke", it.stroke);
        attr_num(out, "stroke-width", it.stroke_width);
        if (it.dash > 0) {
          attr(out, "stroke-linecap", it.round_cap ? "round" : "butt");
          attr(out, "stroke-dasharray", svg_number(it.dash) + "," + svg_number(it.gap));
        }
        out += "/>";
        break;
      case kSceneCircle:
        if (it.points.empty()) break;
        out += "<circle";
        attr_num(out, "cx", it.points[0].x);
        attr_num(out, "cy", it.points[0].y);
        attr_num(out, "r", it.radius);
        append_fill_attributes(out, it);
        attr(out, "stroke", "none");
        out += "/>";
        break;
      case kSceneText: {
        if (it.points.empty()) break;
        const VecPt a = it.points[0];
        for (const SceneTextRun& r : it.runs) {
          if (r.text.empty()) continue;
          const bool bold = r.weight < 0 ? it.bold : r.weight == 1;
          const bool italic = r.slant < 0 ? it.italic : r.slant == 1;
          out += "<text";
          attr_num(out, "x", a.x + r.dx);
          attr_num(out, "y", a.y + r.dy + 0.8f * r.size);
          attr(out, "font-family", svg_font_family(r.family.empty() ? it.font_family : r.family));
          attr(out, "font-size", short_general(r.size));
          attr_doc(out, "fill", r.color.empty() ? it.fill : r.color);
          if (bold) attr(out, "font-weight", "bold");
          if (italic) attr(out, "font-style", "italic");
          out += '>';
          append_escaped(out, r.text, false);
          out += "</text>";
        }
        break;
      }
      case kSceneRoundedRect:
        if (it.points.size() < 2) break;
        out += "<rect";
        attr_num(out, "x", it.points[0].x);
        attr_num(out, "y", it.points[0].y);
        attr_num(out, "width", it.points[1].x - it.points[0].x);
        attr_num(out, "height", it.points[1].y - it.points[0].y);
        if (it.radius > 0) {
          attr_num(out, "rx", it.radius);
          attr_num(out, "ry", it.radius);
        }
        append_fill_attributes(out, it);
        attr(out, "stroke", "none");
        out += "/>";
        break;
      case kSceneImage: {
        if (it.image_bytes.empty() || it.points.size() < 2) break;
        const VecPt p0 = it.points[0], p1 = it.points[1];
        out += "<image";
        attr_num(out, "x", std::min(p0.x, p1.x));
        attr_num(out, "y", std::min(p0.y, p1.y));
        attr_num(out, "width", std::fabs(p1.x - p0.x));
        attr_num(out, "height", std::fabs(p1.y - p0.y));
        attr(out, "preserveAspectRatio", "none");
        out += " xlink:href=\"data:";
        out += image_mime_type(it.image_bytes);
        out += ";base64,";
        out += base64_encode(it.image_bytes);
        out += '"';
        out += "/>";
        break;
      }
      case kSceneOpenPolyline:
        if (it.points.size() < 2) break;
        out += "<polyline";
        attr_points(out, it.points);
        attr(out, "fill", "none");
        attr_doc(out, "stroke", it.stroke);
        attr_num(out, "stroke-width", it.stroke_width);
        if (it.miter_join) {
          attr(out, "stroke-linejoin", "miter");
          attr(out, "stroke-miterlimit", "3");
          attr(out, "stroke-linecap", "butt");
        } else {
          attr(out, "stroke-linejoin", "round");
          attr(out, "stroke-linecap", "round");
        }
        out += "/>";
        break;
      default:
        break;
    }
  }
  out += "</svg>";
  return out;
}

}  // namespace quorvane
