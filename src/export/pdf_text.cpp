// Numbers, strings, base-font names and single-byte text of the PDF writer.
#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>

#include "export/pdf_symbol_table.h"
#include "export/pdf_writer.h"

namespace quorvane {

std::string pdf_number(double v) {
  // NaN and infinity have no PDF spelling, so they are written as 0.
  if (!std::isfinite(v)) v = 0;
  // Readers refuse integers beyond 32 bits (qpdf: "overflow"), and a real too
  // large prints as one: a number is kept within what every reader takes.
  constexpr double kLargest = 2147483647.0;
  v = std::clamp(v, -kLargest, kLargest);
  char buf[64];
  // to_chars ignores the locale, so the decimal sign is a point, and fixed notation avoids
  // exponents, which PDF does not allow.
  const auto res = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, 3);
  std::string s(buf, res.ptr);
  // 12.500 becomes 12.5 and 3.000 becomes 3; the point test protects the zeros of a whole number.
  if (s.find('.') != std::string::npos) {
    while (!s.empty() && s.back() == '0') s.pop_back();
    if (!s.empty() && s.back() == '.') s.pop_back();
  }
  // A small negative such as -0.0001 prints as -0.000 and is stripped to -0.
  if (s == "-0") s = "0";
  return s;
}

std::string pdf_string_literal(std::string_view bytes) {
  std::string out = "(";
  for (unsigned char c : bytes) {
    if (c < 32 || c == 127) {
      char buf[8];
      // Three octal digits, so that a digit following in the text is not read as part of the
      // escape.
      std::snprintf(buf, sizeof buf, "\\%03o", unsigned(c));
      out += buf;
    } else if (c == '(' || c == ')' || c == '\\') {
      out += '\\';
      out += char(c);
    } else {
      out += char(c);
    }
  }
  out += ')';
  return out;
}

namespace {

enum class Family { Times, Courier, Helvetica };

Family family_of(const std::string& name) {
  std::string f = name;
  // The cast matters: tolower on a negative char is undefined.
  for (char& c : f) c = char(std::tolower(static_cast<unsigned char>(c)));
  // "sans-serif" contains "serif" too, so "sans" rules it out here and it ends as Helvetica.
  if (f.find("times") != std::string::npos ||
      (f.find("serif") != std::string::npos && f.find("sans") == std::string::npos))
    return Family::Times;
  if (f.find("courier") != std::string::npos || f.find("mono") != std::string::npos) return Family::Courier;
  return Family::Helvetica;
}

// Length of the UTF-8 character led by b (1 for a stray byte).
size_t utf8_length(unsigned char b) {
  if (b < 0x80) return 1;
  if ((b & 0xE0) == 0xC0) return 2;
  if ((b & 0xF0) == 0xE0) return 3;
  if ((b & 0xF8) == 0xF0) return 4;
  return 1;
}

}  // namespace

// The slanted faces are named Italic in Times but Oblique in Courier and Helvetica.
std::string pdf_base_font(const std::string& family, bool bold, bool italic) {
  switch (family_of(family)) {
    case Family::Times:
      return bold && italic ? "Times-BoldItalic" : bold ? "Times-Bold" : italic ? "Times-Italic" : "Times-Roman";
    case Family::Courier:
    case Family::Helvetica: {
      std::string base = family_of(family) == Family::Courier ? "Courier" : "Helvetica";
      if (bold && italic) return base + "-BoldOblique";
      if (bold) return base + "-Bold";
      if (italic) return base + "-Oblique";
      return base;
    }
  }
  return "Helvetica";
}

std::string pdf_regular_base_font(const std::string& family) {
  switch (family_of(family)) {
    case Family::Times: return "Times-Roman";
    case Family::Courier: return "Courier";
    default: return "Helvetica";
  }
}

// Reads one character at i, which must be inside the text, and moves i past it by at least one
// byte, so a caller's loop always ends.
char utf8_to_win_ansi(std::string_view text, size_t& i) {
  const unsigned char b = static_cast<unsigned char>(text[i]);
  if (b < 0x80) {
    ++i;
    return char(b);
  }
  size_t n = 0;
  uint32_t cp = 0;
  if ((b & 0xE0) == 0xC0) n = 2, cp = b & 0x1F;
  else if ((b & 0xF0) == 0xE0) n = 3, cp = b & 0x0F;
  else if ((b & 0xF8) == 0xF0) n = 4, cp = b & 0x07;
  // A stray continuation byte or a sequence cut off by the end of the text costs one byte and
  // shows as a question mark.
  if (n == 0 || i + n > text.size()) {
    ++i;
    return '?';
  }
  for (size_t k = 1; k < n; ++k) {
    const unsigned char c = static_cast<unsigned char>(text[i + k]);
    if ((c & 0xC0) != 0x80) {
      i += n;
      return '?';
    }
    cp = (cp << 6) | (c & 0x3F);
  }
  i += n;
  // WinAnsi equals Latin-1 from A0 to FF; the punctuation it keeps between 80 and 9F needs the
  // table below.
  if (cp >= 0xA0 && cp <= 0xFF) return char(cp);
  switch (cp) {
    case 0x2026: return char(0x85);
    case 0x2013: return char(0x96);
    case 0x2014: return char(0x97);
    case 0x2018: return char(0x91);
    case 0x2019: return char(0x92);
    case 0x201C: return char(0x93);
    case 0x201D: return char(0x94);
    case 0x2022: return char(0x95);
    // WinAnsi has no minus sign, so the hyphen takes its place.
    case 0x2212: return '-';
    default: return '?';
  }
}

std::vector<PdfTextSegment> split_pdf_text(std::string_view text) {
  std::vector<PdfTextSegment> out;
  auto append = [&](bool symbol, char byte) {
    // Neighbours in the same font share a segment: "aβ2" gives "a", the Symbol byte "b", then "2".
    if (out.empty() || out.back().symbol != symbol) out.push_back({symbol, {}});
    out.back().bytes += byte;
  };
  size_t i = 0;
  while (i < text.size()) {
    const unsigned char lead = static_cast<unsigned char>(text[i]);
    // Limits a sequence cut off by the end of the text to the bytes that are left.
    const size_t n = std::min(utf8_length(lead), text.size() - i);
    uint32_t cp = n == 1 ? lead : n == 2 ? (lead & 0x1Fu) : n == 3 ? (lead & 0x0Fu) : (lead & 0x07u);
    for (size_t k = 1; k < n; ++k) cp = (cp << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3Fu);
    // Combining marks are dropped, since a simple font has no way to place them over the letter
    // before.
    if (cp >= 0x300 && cp <= 0x36F) {
      i += n;
      continue;
    }
    if (const int code = pdf_symbol_code(cp); code >= 0) {
      append(true, char(code));
      i += n;
      continue;
    }
    // The decoder steps a copy; i itself moves by n, the length this loop worked out.
    size_t j = i;
    append(false, utf8_to_win_ansi(text, j));
    i += n;
  }
  return out;
}

int pdf_alpha_level(float opacity) {
  const long v = std::lround(double(opacity) * 255.0);
  // Level 255 is kept for the opaque state GA255, so a translucent fill stops at 254. An opacity
  // of 0.5 gives 127.5, rounded to 128.
  return int(std::clamp(v, 0L, 254L));
}

}  // namespace quorvane
