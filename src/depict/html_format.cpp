/*
 * Turns styled cells into a small HTML fragment and back, and wraps a fragment in the clipboard
 * header with its byte offsets. Import walks the markup once: tags change the running bold, italic
 * and script values, a stack restores them at closing tags, and text goes through one helper that
 * folds white space before it appends cells. Decoded entities take the same path as plain text. An
 * unterminated tag or comment ends the import with the cells gathered so far.
 */
#include "depict/html_format.h"

#include <cstdint>
#include <cstdio>

namespace quorvane {

namespace {

constexpr std::string_view kStartMarker = "<!--StartFragment-->";
constexpr std::string_view kEndMarker = "<!--EndFragment-->";
// Input above the byte limit gives no cells at all, whereas at the cell limit put_char merely
// drops further characters.
constexpr std::size_t kMaxImportBytes = 524288;
constexpr std::size_t kMaxImportCells = 20000;

// Changes ASCII letters only, so UTF-8 bytes pass through and a lowered copy keeps its length.
// html_attribute relies on that: it finds positions in the copy and cuts the value from the
// original.
char lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

std::string lowered(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = lower(c);
  return out;
}

bool is_digit(char c) { return c >= '0' && c <= '9'; }
bool is_hex(char c) { return is_digit(c) || (lower(c) >= 'a' && lower(c) <= 'f'); }
bool is_html_space(char c) { return c == ' ' || c == '\n' || c == '\r' || c == '\t'; }

// Stops growing once v reaches 100000, so a long run of digits cannot overflow; the largest result
// is 999999. Text without a leading digit gives 0, which import takes as no numeric weight.
long leading_number(std::string_view s) {
  long v = 0;
  for (char c : s) {
    if (!is_digit(c)) break;
    if (v < 100000) v = v * 10 + (c - '0');
  }
  return v;
}

// Holds the style in force before the element opened, so that its closing tag can put it back.
struct OpenElement {
  std::string name;
  int32_t bold, italic, script;
  bool block;
};

bool is_block_name(std::string_view n) {
  for (std::string_view b : {"p", "div", "li", "tr", "h1", "h2", "h3", "h4", "h5", "h6",
                             "blockquote", "table", "ul", "ol"})
    if (n == b) return true;
  return false;
}

bool is_skip_name(std::string_view n) {
  for (std::string_view s : {"head", "style", "script", "title", "template", "noscript"})
    if (n == s) return true;
  return false;
}

// Decodes the entity whose '&' stands at i. Gives the decoded text and the position
// after its ';', or false when the '&' is an ordinary character.
bool decode_entity(std::string_view s, std::size_t i, std::string& out, std::size_t& next) {
  std::size_t semi = std::string_view::npos;
  // The semicolon must stand within ten bytes of the ampersand, which leaves nine for the name.
  // That holds a number to eight decimal or seven hex digits, so v cannot overflow below.
  for (std::size_t k = i + 1; k < s.size() && k <= i + 10; ++k)
    if (s[k] == ';') {
      semi = k;
      break;
    }
  if (semi == std::string_view::npos) return false;
  std::string_view name = s.substr(i + 1, semi - i - 1);
  if (!name.empty() && name[0] == '#') {
    uint64_t v = 0;
    if (name.size() > 1 && (name[1] == 'x' || name[1] == 'X')) {
      for (std::size_t k = 2; k < name.size() && is_hex(name[k]); ++k) {
        char c = lower(name[k]);
        v = v * 16 + static_cast<uint64_t>(is_digit(c) ? c - '0' : c - 'a' + 10);
      }
    } else {
      for (std::size_t k = 1; k < name.size() && is_digit(name[k]); ++k)
        v = v * 10 + static_cast<uint64_t>(name[k] - '0');
    }
    // Surrogate halves are no characters: treated like an unknown entity, so
    // no invalid UTF-8 ever reaches the cells.
    if (v == 0 || v > 0x10FFFF || (v >= 0xD800 && v <= 0xDFFF)) return false;
    out = utf8_encode(static_cast<unsigned>(v));
  } else if (name == "amp") {
    out = "&";
  } else if (name == "lt") {
    out = "<";
  } else if (name == "gt") {
    out = ">";
  } else if (name == "quot") {
    out = "\"";
  } else if (name == "apos") {
    out = "'";
  } else if (name == "nbsp") {
    // A plain space, so put_char folds it together with neighbouring white space.
    out = " ";
  } else {
    return false;
  }
  next = semi + 1;
  return true;
}

}  // namespace

std::string utf8_encode(unsigned cp) {
  if ((cp >= 0xD800 && cp <= 0xDFFF) || cp > 0x10FFFF) cp = 0xFFFD;
  std::string s;
  // Each range adds a byte that carries six more bits: U+20AC takes the three-byte branch and
  // gives E2 82 AC.
  if (cp < 0x80) {
    s += static_cast<char>(cp);
  } else if (cp < 0x800) {
    s += static_cast<char>(0xC0 | (cp >> 6));
    s += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    s += static_cast<char>(0xE0 | (cp >> 12));
    s += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    s += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    s += static_cast<char>(0xF0 | (cp >> 18));
    s += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    s += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    s += static_cast<char>(0x80 | (cp & 0x3F));
  }
  return s;
}

std::string export_html_fragment(const std::vector<RichCell>& cells) {
  std::string out;
  bool sb = false, si = false;
  int32_t ss = 0;
  // Closes in the reverse of the opening order so that the tags nest, and clears the state so that
  // the next styled cell opens its own.
  auto close_all = [&] {
    if (ss == -1)
      out += "</sub>";
    else if (ss == 1)
      out += "</sup>";
    if (si) out += "</i>";
    if (sb) out += "</b>";
    sb = si = false;
    ss = 0;
  };
  for (const RichCell& c : cells) {
    // Only the value 1 turns bold or italic on. Tags are written when the style changes, so a run
    // of bold cells shares one element.
    bool b = c.bold == 1, i = c.italic == 1;
    int32_t s = c.script;
    if (b != sb || i != si || s != ss) {
      close_all();
      if (b) out += "<b>";
      if (i) out += "<i>";
      if (s == -1)
        out += "<sub>";
      else if (s == 1)
        out += "<sup>";
      sb = b;
      si = i;
      ss = s;
    }
    // Open tags end before the break, so no styled element spans two lines. The escapes below
    // compare the whole cell text and therefore expect one character to a cell.
    if (c.is_line_break()) {
      close_all();
      out += "<br>";
    } else if (c.text == "&") {
      out += "&amp;";
    } else if (c.text == "<") {
      out += "&lt;";
    } else if (c.text == ">") {
      out += "&gt;";
    } else {
      out += c.text;
    }
  }
  close_all();
  return out;
}

std::string html_format_clipboard_text(std::string_view fragment) {
  constexpr std::string_view kHead = "<html><body>\r\n<!--StartFragment-->";
  constexpr std::string_view kTail = "<!--EndFragment-->\r\n</body></html>";
  constexpr const char* kHeader =
      "Version:0.9\r\nStartHTML:%010u\r\nEndHTML:%010u\r\nStartFragment:%010u\r\n"
      "EndFragment:%010u\r\n";
  const uint32_t n = static_cast<uint32_t>(fragment.size());
  // Offsets are padded to ten digits, enough for any uint32_t, so a trial print with zeros already
  // has the final header length. With 105 header bytes and the 34 of kHead, a five-byte fragment
  // runs from 139 to 144 and the HTML ends at 178.
  const uint32_t header = static_cast<uint32_t>(std::snprintf(nullptr, 0, kHeader, 0u, 0u, 0u, 0u));
  const uint32_t start_html = header;
  const uint32_t start_fragment = header + static_cast<uint32_t>(kHead.size());
  const uint32_t end_fragment = start_fragment + n;
  const uint32_t end_html = end_fragment + static_cast<uint32_t>(kTail.size());
  char buf[160];
  std::snprintf(buf, sizeof buf, kHeader, start_html, end_html, start_fragment, end_fragment);
  std::string out(buf);
  out += kHead;
  out += fragment;
  out += kTail;
  return out;
}

std::string html_attribute(std::string_view tag, std::string_view name) {
  const std::string low = lowered(tag);
  const std::string key = lowered(name);
  if (key.empty()) return {};
  std::size_t from = 0;
  while (true) {
    std::size_t at = low.find(key, from);
    if (at == std::string::npos) return {};
    from = at + 1;
    // In data-style the name follows a hyphen, so that match is passed over and the search goes on
    // one byte later.
    if (at != 0 && low[at - 1] != ' ') continue;
    std::size_t k = at + key.size();
    while (k < low.size() && low[k] == ' ') ++k;
    if (k >= low.size() || low[k] != '=') continue;
    ++k;
    while (k < low.size() && low[k] == ' ') ++k;
    if (k >= low.size()) return {};
    // Read from the original tag so that the value keeps its case. Without a closing quote it runs
    // to the end of the tag.
    char q = tag[k];
    if (q == '"' || q == '\'') {
      std::size_t end = tag.find(q, k + 1);
      if (end == std::string_view::npos) end = tag.size();
      return std::string(tag.substr(k + 1, end - k - 1));
    }
    std::size_t end = k;
    while (end < tag.size() && tag[end] != ' ' && tag[end] != '>') ++end;
    return std::string(tag.substr(k, end - k));
  }
}

std::string css_property(std::string_view style, std::string_view name) {
  const std::string low = lowered(style);
  const std::string key = lowered(name);
  if (key.empty()) return {};
  std::size_t from = 0;
  while (true) {
    std::size_t at = low.find(key, from);
    if (at == std::string::npos) return {};
    from = at + 1;
    // Rejects a name that is the tail of a longer one, such as font-weight within mso-font-weight.
    if (at != 0 && low[at - 1] != ';' && low[at - 1] != ' ' && low[at - 1] != '"') continue;
    std::size_t k = at + key.size();
    while (k < low.size() && low[k] == ' ') ++k;
    if (k >= low.size() || low[k] != ':') continue;
    std::size_t end = low.find(';', k + 1);
    if (end == std::string::npos) end = low.size();
    // Cut from the lowered copy, so that import can compare it with lower-case keywords: Bold
    // comes back as bold.
    std::string v = low.substr(k + 1, end - k - 1);
    std::size_t b = 0;
    while (b < v.size() && v[b] == ' ') ++b;
    std::size_t e = v.size();
    while (e > b && (v[e - 1] == ' ' || v[e - 1] == '"')) --e;
    return v.substr(b, e - b);
  }
}

std::vector<RichCell> import_html_fragment(std::string_view text) {
  std::vector<RichCell> cells;
  if (text.empty() || text.size() > kMaxImportBytes) return cells;

  std::string_view frag = text;
  std::size_t sm = text.find(kStartMarker), em = text.find(kEndMarker);
  // Without both markers in order, clipboard text is cut at its first angle bracket; otherwise the
  // header lines would be read as visible text.
  if (sm != std::string_view::npos && em != std::string_view::npos && sm < em) {
    frag = text.substr(sm + kStartMarker.size(), em - sm - kStartMarker.size());
  } else if (text.substr(0, 8) == "Version:" && text.find('<') != std::string_view::npos) {
    frag = text.substr(text.find('<'));
  }

  int32_t bold = -1, italic = -1, script = 0;
  int skip = 0;
  bool pending_space = false;
  RichCell space_style;
  std::vector<OpenElement> stack;

  auto last_is_break = [&] { return !cells.empty() && cells.back().is_line_break(); };
  auto line_break = [&] {
    RichCell c;
    c.text = "\n";
    cells.push_back(std::move(c));
    pending_space = false;
  };
  // Closing one paragraph and opening the next both ask for a break, and together they get one; at
  // the very start there is none. The br element calls line_break directly, so repeated ones add
  // up.
  auto ensure_break = [&] {
    if (!cells.empty() && !last_is_break()) line_break();
    pending_space = false;
  };
  auto current = [&](std::string t) {
    RichCell c;
    c.text = std::move(t);
    c.bold = bold;
    c.italic = italic;
    c.script = script;
    return c;
  };
  auto put_char = [&](std::string ch) {
    if (ch.size() == 1 && is_html_space(ch[0])) {
      // White space collapses to one space, and vanishes at the start and after breaks.
      if (!cells.empty() && !last_is_break() && !pending_space) {
        // The space keeps the style in force where it was met, but becomes a cell only once a
        // visible character follows.
        pending_space = true;
        space_style = current(" ");
      }
      return;
    }
    if (pending_space) {
      pending_space = false;
      if (cells.size() < kMaxImportCells) cells.push_back(space_style);
    }
    if (cells.size() < kMaxImportCells) cells.push_back(current(std::move(ch)));
  };

  std::size_t i = 0;
  while (i < frag.size()) {
    char c = frag[i];
    if (c == '<') {
      if (frag.substr(i, 4) == "<!--") {
        std::size_t end = frag.find("-->", i + 4);
        if (end == std::string_view::npos) break;
        i = end + 3;
        continue;
      }
      std::size_t gt = frag.find('>', i + 1);
      if (gt == std::string_view::npos) break;
      std::string_view tag = frag.substr(i + 1, gt - i - 1);
      i = gt + 1;
      bool closing = !tag.empty() && tag[0] == '/';
      if (closing) tag.remove_prefix(1);
      std::size_t nl = 0;
      while (nl < tag.size() &&
             ((tag[nl] >= 'a' && tag[nl] <= 'z') || (tag[nl] >= 'A' && tag[nl] <= 'Z') ||
              is_digit(tag[nl]) || tag[nl] == ':'))
        ++nl;
      const std::string name = lowered(tag.substr(0, nl));

      // Handled before the skip test below so that nested elements of this kind are counted too. A
      // stray closing tag cannot take the count below 0.
      if (is_skip_name(name)) {
        if (closing) {
          if (skip > 0) --skip;
        } else {
          ++skip;
        }
        continue;
      }
      if (skip > 0) continue;
      if (name == "br") {
        if (!closing) line_break();
        continue;
      }
      if (closing) {
        // Searches from the innermost element outwards. The resize also drops elements left open
        // inside the match, so closing bold over an unclosed italic ends both; a closing tag
        // without a partner changes nothing.
        for (std::size_t k = stack.size(); k-- > 0;) {
          if (stack[k].name != name) continue;
          bold = stack[k].bold;
          italic = stack[k].italic;
          script = stack[k].script;
          bool block = stack[k].block;
          stack.resize(k);
          if (block) ensure_break();
          break;
        }
        continue;
      }
      bool block = is_block_name(name);
      if (block) ensure_break();
      // No closing tag will follow to restore the style, so a self-closing element may break the
      // line but neither changes the style nor joins the stack.
      if (!tag.empty() && tag.back() == '/') continue;
      stack.push_back(OpenElement{name, bold, italic, script, block});

      const std::string style = html_attribute(tag, "style");
      const std::string weight = css_property(style, "font-weight");
      const std::string font_style = css_property(style, "font-style");
      const std::string align = css_property(style, "vertical-align");
      const long weight_num = leading_number(weight);
      if (name == "b" || name == "strong" || weight == "bold" || weight == "bolder" ||
          weight_num >= 600)
        bold = 1;
      // Comes after the tag-name test so that an explicit weight wins: a b element with weight 400
      // turns plain. A missing weight reads as 0 and leaves bold as it is.
      if (weight == "normal" || (weight_num > 0 && weight_num < 600)) bold = -1;
      if (name == "i" || name == "em" || font_style == "italic" || font_style == "oblique")
        italic = 1;
      if (font_style == "normal") italic = -1;
      if (name == "sub" || align == "sub") script = -1;
      if (name == "sup" || align == "super") script = 1;
      continue;
    }
    if (skip > 0) {
      ++i;
      continue;
    }
    if (c == '&') {
      std::string decoded;
      std::size_t next = 0;
      if (decode_entity(frag, i, decoded, next)) {
        put_char(std::move(decoded));
        i = next;
        continue;
      }
      put_char("&");
      ++i;
      continue;
    }
    unsigned char lead = static_cast<unsigned char>(c);
    // The lead byte tells the sequence length, so that a multi-byte character fills one cell: E2
    // means three bytes.
    std::size_t len = (lead & 0xE0) == 0xC0   ? 2
                      : (lead & 0xF0) == 0xE0 ? 3
                      : (lead & 0xF8) == 0xF0 ? 4
                                              : 1;
    if (len > frag.size() - i) len = frag.size() - i;
    put_char(std::string(frag.substr(i, len)));
    i += len;
  }

  // Closing a last paragraph leaves a break behind, which is trimmed here along with outer spaces.
  auto removable = [](const RichCell& c) { return c.text == " " || c.is_line_break(); };
  while (!cells.empty() && removable(cells.back())) cells.pop_back();
  std::size_t lead_count = 0;
  while (lead_count < cells.size() && removable(cells[lead_count])) ++lead_count;
  cells.erase(cells.begin(), cells.begin() + static_cast<std::ptrdiff_t>(lead_count));
  return cells;
}

}  // namespace quorvane
