#include "depict/rich_markup.h"

#include <cstdio>
#include <utility>

namespace quorvane {

namespace {

constexpr std::size_t kNoBrace = std::string::npos;

bool is_hex(char c) {
  return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

int hex_value(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return c - 'A' + 10;
}

// The "}" that closes each "{" of a text, by position (kNoBrace for any other
// byte), found in one pass: nested pairs are counted, and a brace after a
// backslash is not. Reading a text's groups through this table keeps the reading
// linear however many groups are left open.
std::vector<std::size_t> brace_matches(std::string_view s) {
  std::vector<std::size_t> match(s.size(), kNoBrace);
  std::vector<std::size_t> open;
  for (std::size_t i = 0; i < s.size(); ++i) {
    if (s[i] == '\\') {
      ++i;
    } else if (s[i] == '{') {
      open.push_back(i);
    } else if (s[i] == '}' && !open.empty()) {
      match[open.back()] = i;
      open.pop_back();
    }
  }
  return match;
}

// Reads "{...}" at `open`, its "}" taken from close_of (brace_matches of the
// text s begins); on success gives the inner text (as a view of s) and the
// position after "}".
bool read_group(std::string_view s, std::size_t open, const std::vector<std::size_t>& close_of,
                std::string_view& inner, std::size_t& after) {
  if (open >= s.size() || s[open] != '{') return false;
  const std::size_t close = close_of[open];
  if (close == kNoBrace) return false;
  inner = s.substr(open + 1, close - open - 1);
  after = close + 1;
  return true;
}

// Reads one code whose backslash stands at `p`. On success fills the code's
// style, its content group (a view of s) and the position just after that group.
bool read_markup_code(std::string_view s, std::size_t p, const RichSpan& inherited,
                      const std::vector<std::size_t>& close_of, RichSpan& span, std::string_view& content,
                      std::size_t& next) {
  if (p + 1 >= s.size() || s[p] != '\\') return false;
  RichSpan out = inherited;
  std::size_t group = 0;
  switch (s[p + 1]) {
    case 'b':
      out.bold = 1;
      group = p + 2;
      break;
    case 'B':
      out.bold = 0;
      group = p + 2;
      break;
    case 'i':
      out.italic = 1;
      group = p + 2;
      break;
    case 'I':
      out.italic = 0;
      group = p + 2;
      break;
    case 'c': {
      if (p + 8 > s.size()) return false;
      int32_t rgb = 0;
      for (std::size_t k = p + 2; k < p + 8; ++k) {
        if (!is_hex(s[k])) return false;
        rgb = rgb * 16 + hex_value(s[k]);
      }
      out.colour = 0x1000000 + rgb;
      group = p + 8;
      break;
    }
    case 'f': {
      std::string_view name;
      if (!read_group(s, p + 2, close_of, name, group) || name.empty()) return false;
      out.family = std::string(name);
      break;
    }
    case 'z': {
      std::string_view digits;
      if (!read_group(s, p + 2, close_of, digits, group) || digits.empty()) return false;
      long n = 0;
      for (char c : digits) {
        if (c < '0' || c > '9') return false;
        if (n <= 1000) n = n * 10 + (c - '0');  // anything past 1000 is out anyway
      }
      if (n < 10 || n > 1000) return false;
      out.size = static_cast<float>(n) * inherited.size * 0.01f;
      break;
    }
    default:
      return false;
  }
  std::string_view inner;
  std::size_t after = 0;
  if (!read_group(s, group, close_of, inner, after)) return false;
  span = std::move(out);
  content = inner;
  next = after;
  return true;
}

}  // namespace

bool has_rich_markup(std::string_view text) { return text.find('\\') != std::string_view::npos; }

void parse_markup_runs(std::string_view s, const RichSpan& inherited, std::vector<RichRun>& out) {
  // The groups are walked with a stack of their ends and the styles around them
  // rather than by recursion, so that deep nesting neither copies every inner
  // text again nor runs out of stack.
  const std::vector<std::size_t> close_of = brace_matches(s);
  struct Open {
    std::size_t end;  // where the group's content ends (its "}")
    RichSpan style;   // the style inside it
  };
  std::vector<Open> open{{s.size(), inherited}};
  std::string buf;
  auto flush = [&] {
    if (!buf.empty()) {
      out.push_back(RichRun{buf, open.back().style});
      buf.clear();
    }
  };
  std::size_t i = 0;
  while (true) {
    const std::size_t end = open.back().end;
    if (i >= end) {
      flush();
      if (open.size() == 1) break;
      open.pop_back();
      i = end + 1;  // past the group's "}"
      continue;
    }
    const std::string_view here = s.substr(0, end);
    char c = s[i];
    if (c == '\\') {
      if (i + 1 < end && s[i + 1] == '\\') {
        buf += '\\';
        i += 2;
        continue;
      }
      RichSpan span;
      std::string_view content;
      std::size_t next = 0;
      if (read_markup_code(here, i, open.back().style, close_of, span, content, next)) {
        flush();
        open.push_back({next - 1, std::move(span)});
        i = size_t(content.data() - s.data());
        continue;
      }
    }
    buf += c;
    ++i;
  }
}

void split_rich_text(std::string_view markup, std::string& plain, std::vector<RichSpan>& spans) {
  plain.clear();
  spans.clear();
  std::vector<RichRun> runs;
  parse_markup_runs(markup, RichSpan{}, runs);
  for (const RichRun& r : runs) {
    plain += r.text;
    spans.insert(spans.end(), r.text.size(), r.style);
  }
}

std::string strip_rich_markup(std::string_view text) {
  if (!has_rich_markup(text)) return std::string(text);
  std::vector<RichRun> runs;
  parse_markup_runs(text, RichSpan{}, runs);
  std::string out;
  for (const RichRun& r : runs) out += r.text;
  return out;
}

std::string escape_markup_text(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    if (c == '\\') out += '\\';
    out += c;
  }
  return out;
}

std::string write_markup_run(std::string_view text, const RichSpan& span) {
  if (text.empty()) return {};
  std::string out;
  int closers = 0;
  if (span.bold == 1) {
    out += "\\b{";
    ++closers;
  } else if (span.bold == 0) {
    out += "\\B{";
    ++closers;
  }
  if (span.italic == 1) {
    out += "\\i{";
    ++closers;
  } else if (span.italic == 0) {
    out += "\\I{";
    ++closers;
  }
  if (span.colour & 0x1000000) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "\\c%06X{", static_cast<unsigned>(span.colour & 0xFFFFFF));
    out += buf;
    ++closers;
  }
  if (!span.family.empty()) {
    out += "\\f{";
    out += span.family;
    out += "}{";
    ++closers;
  }
  if (span.size != 1.0f) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "\\z{%d}{", static_cast<int>(span.size * 100.0f + 0.5f));
    out += buf;
    ++closers;
  }
  out += escape_markup_text(text);
  out.append(static_cast<std::size_t>(closers), '}');
  return out;
}

std::string write_rich_markup(std::string_view plain, const std::vector<RichSpan>& spans) {
  static const RichSpan kDefault{};
  auto span_at = [&](std::size_t i) -> const RichSpan& {
    return i < spans.size() ? spans[i] : kDefault;
  };
  std::string out;
  std::size_t i = 0;
  while (i < plain.size()) {
    std::size_t j = i + 1;
    while (j < plain.size() && span_at(j) == span_at(i)) ++j;
    out += write_markup_run(plain.substr(i, j - i), span_at(i));
    i = j;
  }
  return out;
}

TextExtentChars text_extent_chars(std::string_view markup) {
  std::string plain = strip_rich_markup(markup);
  TextExtentChars ext;
  int32_t line = 0;
  for (unsigned char c : plain) {
    if (c == '\n') {
      ++ext.lines;
      line = 0;
    } else if (c < 0x80 || c > 0xBF) {
      ++line;
      if (line > ext.longest_line) ext.longest_line = line;
    }
  }
  return ext;
}

}  // namespace quorvane
