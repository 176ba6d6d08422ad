#include "depict/label_tokens.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "core/elements.h"
#include "core/utf8_cut.h"
#include "depict/chem_label.h"
#include "depict/rich_markup.h"

namespace quorvane {

namespace {

bool is_digit(char c) { return c >= '0' && c <= '9'; }
bool is_upper(char c) { return c >= 'A' && c <= 'Z'; }
bool is_lower(char c) { return c >= 'a' && c <= 'z'; }
bool is_ascii_letter(char c) { return is_upper(c) || is_lower(c); }

// The abbreviations by first byte, each list in the table's order, so that a
// position is compared only with those that can match it.
struct AbbreviationIndex {
  std::array<std::vector<std::string_view>, 256> by_first;
  AbbreviationIndex() {
    for (std::string_view a : label_abbreviations())
      if (!a.empty()) by_first[static_cast<unsigned char>(a[0])].push_back(a);
  }
};

std::size_t abbreviation_at(std::string_view t, std::size_t p) {
  static const AbbreviationIndex index;
  if (p >= t.size()) return 0;
  for (std::string_view a : index.by_first[static_cast<unsigned char>(t[p])])
    if (t.substr(p, a.size()) == a) return a.size();
  return 0;
}

// Tokens as byte ranges of the text, so styles can follow their bytes.
struct TokenRange {
  std::size_t start, length;
};

std::vector<TokenRange> token_ranges(std::string_view t) {
  std::vector<TokenRange> out;
  std::size_t p = 0;
  while (p < t.size()) {
    std::size_t len = abbreviation_at(t, p);
    if (len == 0) {
      if (p + 1 < t.size() && is_upper(t[p]) && is_lower(t[p + 1]) &&
          element_number(t.substr(p, 2)) != 0)
        len = 2;
      else
        len = 1;
    }
    while (p + len < t.size() && is_digit(t[p + len])) ++len;
    // A leading count sticks to what follows it (3Me).
    if (!out.empty() && is_digit(t[out.back().start]) && !is_digit(t[p]))
      out.back().length += len;
    else
      out.push_back({p, len});
    p += len;
  }
  return out;
}

// A space joining a number to a short unit (25 °C, 10 mol%, 5 equiv) never breaks.
bool joins_number_and_unit(std::string_view line, std::size_t sp) {
  if (sp == 0 || !is_digit(line[sp - 1])) return false;
  std::size_t w = sp;
  while (w > 0 && line[w - 1] != ' ' && line[w - 1] != '(' && line[w - 1] != '[') --w;
  for (std::size_t k = w; k < sp; ++k) {
    char c = line[k];
    if (!is_digit(c) && c != ',' && c != '-' && c != '.') return false;
  }
  std::size_t e = sp + 1;
  while (e < line.size() && line[e] != ' ') ++e;
  std::string_view next = line.substr(sp + 1, e - sp - 1);
  while (!next.empty() && std::string_view(",;.)]").find(next.back()) != std::string_view::npos)
    next.remove_suffix(1);
  if (next.empty()) return false;
  bool degree = next.size() >= 2 && static_cast<unsigned char>(next[0]) == 0xC2 &&
                static_cast<unsigned char>(next[1]) == 0xB0;
  if (!degree && !is_ascii_letter(next[0]) && next[0] != '%') return false;
  return next.size() <= (degree ? 6u : 5u);
}

}  // namespace

std::vector<std::string> tokenize_label(std::string_view text) {
  std::vector<std::string> out;
  for (const TokenRange& r : token_ranges(text)) out.emplace_back(text.substr(r.start, r.length));
  return out;
}

std::string label_display_markup(std::string_view label) {
  std::string plain;
  std::vector<RichSpan> spans;
  split_rich_text(label, plain, spans);
  if (utf8_char_count(plain) <= 1) return {};
  if (!is_upper(plain[0]) && abbreviation_at(plain, 0) == 0) return {};
  std::vector<TokenRange> tokens = token_ranges(plain);
  if (tokens.size() < 2) return {};

  std::string reversed;
  std::vector<RichSpan> reversed_spans;
  for (auto it = tokens.rbegin(); it != tokens.rend(); ++it) {
    for (std::size_t k = it->start; k < it->start + it->length; ++k) {
      reversed += plain[k];
      reversed_spans.push_back(k < spans.size() ? spans[k] : RichSpan{});
    }
  }
  if (reversed == plain) return {};
  return write_rich_markup(reversed, reversed_spans);
}

bool find_label_anchor(std::string_view label, std::string_view symbol, std::size_t& start,
                       std::size_t& end) {
  if (symbol.empty() || symbol.size() >= label.size()) return false;
  std::vector<std::string> tokens = tokenize_label(label);
  if (tokens.size() < 2) return false;
  if (tokens.front() == symbol) {
    start = 0;
    end = symbol.size();
    return true;
  }
  if (tokens.back() == symbol) {
    start = label.size() - symbol.size();
    end = label.size();
    return true;
  }
  return false;
}

std::string format_text_object_markup(std::string_view text, bool chemistry, float max_width,
                                      float font_size, const TextWidthMeasurer& measure) {
  if (!(max_width > 0) || text.empty() || !measure) return std::string(text);
  std::string out(text);

  auto width_of = [&](std::size_t from, std::size_t to) -> float {
    std::string part = out.substr(from, to - from);
    if (!chemistry) return measure(part, font_size);
    float w = 0;
    for (const ChemRun& r : chem_label_runs(part))
      w += measure(r.text, (r.script != 0 ? font_size * 0.62f : font_size) * r.size);
    return w;
  };

  std::size_t line_start = 0;
  while (line_start <= out.size()) {
    std::size_t line_end = out.find('\n', line_start);
    if (line_end == std::string::npos) line_end = out.size();
    std::string_view line(out.data() + line_start, line_end - line_start);

    std::vector<std::size_t> candidates;  // absolute positions
    int depth = 0;
    for (std::size_t k = 0; k < line.size(); ++k) {
      char c = line[k];
      if (c == '\\') {
        ++k;
      } else if (c == '{') {
        ++depth;
      } else if (c == '}') {
        if (depth > 0) --depth;
      } else if (c == ' ' && depth == 0 && !joins_number_and_unit(line, k)) {
        candidates.push_back(line_start + k);
      }
    }

    std::size_t b = line_start;
    bool has_prev = false;
    std::size_t prev = 0;
    std::size_t idx = 0;
    while (idx <= candidates.size()) {
      // The stretches from b that fit are passed over in a galloping search for
      // the first that does not, so that a line costs a few measurements of its
      // length rather than one for every space in it. Widths grow with the
      // stretch, so the search finds what a walk over every space finds.
      auto fits = [&](std::size_t k) {
        const std::size_t q = k == candidates.size() ? line_end : candidates[k];
        return width_of(b, q) <= max_width;  // also false for NaN: too wide
      };
      std::size_t lo = idx, hi = idx;  // candidates idx .. lo - 1 fit
      bool rest_fits = false;
      for (std::size_t step = 1; fits(hi); step *= 2) {
        lo = hi + 1;
        if (hi == candidates.size()) {
          rest_fits = true;
          break;
        }
        hi = std::min(candidates.size(), hi + step);  // the end of the line is tried before going past it
      }
      if (rest_fits) break;
      while (lo < hi) {  // hi does not fit; find the first of lo .. hi that does not
        const std::size_t mid = lo + (hi - lo) / 2;
        if (fits(mid))
          lo = mid + 1;
        else
          hi = mid;
      }
      if (hi > idx) {
        has_prev = true;
        prev = candidates[hi - 1];
      }
      idx = hi;
      const bool at_end = idx == candidates.size();
      const std::size_t q = at_end ? line_end : candidates[idx];
      // q does not fit from b: break at the last space that did, and when the
      // word up to q is too wide even alone, after it.
      while (true) {
        float w = width_of(b, q);
        if (w <= max_width) break;
        if (has_prev && prev > b) {
          out[prev] = '\n';
          b = prev + 1;
          has_prev = false;
          continue;
        }
        if (!at_end && q > b) {
          out[q] = '\n';
          b = q + 1;
        }
        break;
      }
      if (!at_end && out[q] == ' ') {
        has_prev = true;
        prev = q;
      }
      ++idx;
    }
    line_start = line_end + 1;
  }
  return out;
}

}  // namespace quorvane
