#include "formats/cdxml/xml_reader.h"

#include <cstdint>

namespace quorvane::xmlt {

namespace {

bool is_space(unsigned char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

bool is_name_byte(unsigned char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
         c == '.' || c == ':' || c == '_';
}

void append_utf8(std::string& out, uint32_t cp) {
  // Numbers that are not Unicode scalar values become the replacement character.
  if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) cp = 0xFFFD;
  if (cp < 0x80) {
    out += char(cp);
  } else if (cp < 0x800) {
    out += char(0xC0 | (cp >> 6));
    out += char(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += char(0xE0 | (cp >> 12));
    out += char(0x80 | ((cp >> 6) & 0x3F));
    out += char(0x80 | (cp & 0x3F));
  } else {
    out += char(0xF0 | (cp >> 18));
    out += char(0x80 | ((cp >> 12) & 0x3F));
    out += char(0x80 | ((cp >> 6) & 0x3F));
    out += char(0x80 | (cp & 0x3F));
  }
}

// Digits as far as they go; a value past 0x10FFFF saturates so it cannot wrap
// round into a valid code point.
uint32_t numeric_reference(std::string_view ref) {
  size_t i = 1;
  int base = 10;
  if (ref.size() > 1 && (ref[1] == 'x' || ref[1] == 'X')) {
    base = 16;
    i = 2;
  }
  uint32_t v = 0;
  for (; i < ref.size(); ++i) {
    const char c = ref[i];
    int d;
    if (c >= '0' && c <= '9') d = c - '0';
    else if (base == 16 && c >= 'a' && c <= 'f') d = c - 'a' + 10;
    else if (base == 16 && c >= 'A' && c <= 'F') d = c - 'A' + 10;
    else break;
    v = v * uint32_t(base) + uint32_t(d);
    if (v > 0x10FFFF) v = 0x110000;
  }
  return v;
}

}  // namespace

std::string xml_decode_entities(std::string_view s) {
  std::string out;
  out.reserve(s.size());
  for (size_t i = 0; i < s.size(); ++i) {
    if (s[i] != '&') {
      out += s[i];
      continue;
    }
    size_t semi = std::string_view::npos;
    for (size_t j = i + 1; j < s.size() && j <= i + 10; ++j) {
      if (s[j] == ';') {
        semi = j;
        break;
      }
    }
    if (semi == std::string_view::npos) {
      out += '&';
      continue;
    }
    const std::string_view ref = s.substr(i + 1, semi - i - 1);
    if (ref == "amp") out += '&';
    else if (ref == "lt") out += '<';
    else if (ref == "gt") out += '>';
    else if (ref == "quot") out += '"';
    else if (ref == "apos") out += '\'';
    else if (!ref.empty() && ref[0] == '#') append_utf8(out, numeric_reference(ref));
    else out.append(s.substr(i, semi - i + 1));
    i = semi;
  }
  return out;
}

std::string xml_escape(std::string_view s) {
  std::string out;
  out.reserve(s.size() + s.size() / 8);
  for (char c : s) {
    switch (c) {
      case '"': out += "&quot;"; break;
      case '&': out += "&amp;"; break;
      case '\'': out += "&apos;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      default: out += c;
    }
  }
  return out;
}

bool XmlReader::starts_with(std::string_view s) const {
  return text_.size() - pos >= s.size() && std::string_view(text_).substr(pos, s.size()) == s;
}

void XmlReader::skip_space() {
  while (pos < text_.size() && is_space(static_cast<unsigned char>(text_[pos]))) ++pos;
}

std::string XmlReader::read_name() {
  const size_t start = pos;
  while (pos < text_.size() && is_name_byte(static_cast<unsigned char>(text_[pos]))) ++pos;
  return text_.substr(start, pos - start);
}

void XmlReader::skip_prolog() {
  for (;;) {
    skip_space();
    if (text_.size() - pos < 2) return;
    if (starts_with("<?")) {
      const size_t e = text_.find("?>", pos + 2);
      pos = e == std::string::npos ? text_.size() : e + 2;
    } else if (starts_with("<!--")) {
      const size_t e = text_.find("-->", pos + 4);
      pos = e == std::string::npos ? text_.size() : e + 3;
    } else if (starts_with("<!")) {
      size_t i = pos + 2;
      int depth = 0;
      char quote = 0;
      for (; i < text_.size(); ++i) {
        const char c = text_[i];
        if (quote) {
          if (c == quote) quote = 0;
        } else if (c == '"' || c == '\'') {
          quote = c;
        } else if (c == '[') {
          ++depth;
        } else if (c == ']') {
          --depth;
        } else if (c == '>' && depth <= 0) {
          break;
        }
      }
      pos = i < text_.size() ? i + 1 : text_.size();
    } else {
      return;
    }
  }
}

bool XmlReader::parse_element_at(XmlNode& node, int depth) {
  skip_prolog();
  if (pos >= text_.size() || text_[pos] != '<' || starts_with("</")) return false;
  if (depth >= kMaxXmlDepth) return fail();
  ++pos;
  node.name = read_name();
  if (node.name.empty()) return fail();
  // Attributes.
  for (;;) {
    skip_space();
    if (starts_with("/>")) {
      pos += 2;
      return true;
    }
    if (pos < text_.size() && text_[pos] == '>') {
      ++pos;
      if (pos >= text_.size()) return fail();
      break;
    }
    std::string name = read_name();
    if (name.empty()) {
      if (pos >= text_.size()) return fail();
      ++pos;  // a stray byte inside the tag
      continue;
    }
    skip_space();
    std::string value;
    if (pos < text_.size() && text_[pos] == '=') {
      ++pos;
      skip_space();
      if (pos < text_.size() && (text_[pos] == '"' || text_[pos] == '\'')) {
        const char q = text_[pos];
        const size_t end = text_.find(q, pos + 1);
        if (end == std::string::npos) return fail();
        value = xml_decode_entities(std::string_view(text_).substr(pos + 1, end - pos - 1));
        pos = end + 1;
      }
    }
    node.attrs[std::move(name)] = std::move(value);
  }
  // Content.
  for (;;) {
    if (starts_with("</")) {
      pos += 2;
      read_name();
      skip_space();
      if (pos < text_.size() && text_[pos] == '>') ++pos;
      return true;
    }
    if (starts_with("<![CDATA[")) {
      const size_t end = text_.find("]]>", pos + 9);
      if (end == std::string::npos) return fail();
      node.text.append(text_, pos + 9, end - pos - 9);
      pos = end + 3;
    } else if (starts_with("<!--")) {
      const size_t e = text_.find("-->", pos + 4);
      pos = e == std::string::npos ? text_.size() : e + 3;
    } else if (pos < text_.size() && text_[pos] == '<') {
      XmlNode child;
      if (!parse_element_at(child, depth + 1)) return false;
      node.children.push_back(std::move(child));
    } else {
      const size_t lt = text_.find('<', pos);
      if (lt == std::string::npos) return fail();
      node.text += xml_decode_entities(std::string_view(text_).substr(pos, lt - pos));
      pos = lt;
    }
    if (pos >= text_.size()) return fail();
  }
}

}  // namespace quorvane::xmlt
