/*
 * Breaks V3000 text into tokens, finds attributes and integer lists in them, and writes lines and
 * numbers in the same grammar. For reading, split_v30_tokens comes first: it keeps a parenthesised
 * list whole inside its KEY=value token, so v30_attribute can return the list text and
 * parse_v30_int_list can take it apart. The functions share no state.
 */
#include "formats/molfile/v3000_grammar.h"

#include <cmath>
#include <cstdint>
#include <limits>

#include "formats/molfile/mdl_numbers.h"

namespace quorvane {

namespace {

bool is_blank(char c) { return c == ' ' || c == '\t'; }

bool is_space(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// One integer as stream extraction reads it; false when none starts at i.
bool read_int(std::string_view text, size_t& i, int& value) {
  while (i < text.size() && is_space(text[i])) ++i;
  size_t j = i;
  bool negative = false;
  if (j < text.size() && (text[j] == '+' || text[j] == '-')) negative = text[j++] == '-';
  int64_t v = 0;
  const size_t digits = j;
  while (j < text.size() && text[j] >= '0' && text[j] <= '9') {
    v = v * 10 + (text[j] - '0');
    // Stopping just past the int range keeps v far from 64-bit overflow however many digits
    // follow. The one extra value admitted, 2147483648, is needed for the negative limit; without
    // a minus sign the check after the loop refuses it.
    if (v > int64_t(std::numeric_limits<int>::max()) + 1) return false;
    ++j;
  }
  if (j == digits) return false;
  if (negative) v = -v;
  if (v > std::numeric_limits<int>::max() || v < std::numeric_limits<int>::min()) return false;
  value = int(v);
  i = j;
  return true;
}

}  // namespace

std::string trim_field(std::string_view text) {
  auto skip = [](char c) { return c == ' ' || c == '\t' || c == '\r'; };
  size_t b = 0, e = text.size();
  while (b < e && skip(text[b])) ++b;
  while (e > b && skip(text[e - 1])) --e;
  return std::string(text.substr(b, e - b));
}

std::vector<std::string> split_v30_tokens(std::string_view text) {
  std::vector<std::string> tokens;
  size_t i = 0;
  while (true) {
    while (i < text.size() && is_blank(text[i])) ++i;
    if (i >= text.size()) break;
    std::string token;
    if (text[i] == '"') {
      ++i;
      while (i < text.size() && text[i] != '"') token += text[i++];
      if (i < text.size()) ++i;  // the closing quote
    } else {
      // Blanks inside parentheses do not end the token, so ATOMS=(2 5 6) stays one piece.
      int depth = 0;
      while (i < text.size()) {
        const char c = text[i];
        if (depth == 0 && is_blank(c)) break;
        if (c == '"' && !token.empty() && token.back() == '=') {
          ++i;
          while (i < text.size()) {
            if (text[i] == '"') {
              if (i + 1 < text.size() && text[i + 1] == '"') {
                token += '"';
                i += 2;
                continue;
              }
              ++i;
              break;
            }
            token += text[i++];
          }
          // The loop goes on after the closing quote, so text directly behind it joins the same
          // token.
          continue;
        }
        if (c == '(') ++depth;
        if (c == ')') --depth;
        token += c;
        ++i;
      }
    }
    tokens.push_back(std::move(token));
  }
  return tokens;
}

std::string v30_attribute(const std::vector<std::string>& tokens, const char* key) {
  const std::string_view k(key);
  for (const std::string& t : tokens)
    if (t.size() > k.size() && t.compare(0, k.size(), k) == 0 && t[k.size()] == '=')
      return t.substr(k.size() + 1);
  return {};
}

std::vector<int> parse_v30_int_list(std::string_view text) {
  std::vector<int> values;
  if (text.size() < 2 || text.front() != '(' || text.back() != ')') return values;
  const std::string_view inner = text.substr(1, text.size() - 2);
  size_t i = 0;
  int v = 0;
  // For "(3 7 8 9)" the 3 is read and dropped and 7, 8, 9 are returned; reading stops at the first
  // thing that is no integer.
  if (!read_int(inner, i, v)) return values;  // the count, not checked
  while (read_int(inner, i, v)) values.push_back(v);
  return values;
}

void write_v30_line(std::ostream& out, std::string_view text) {
  // The prefix takes 7 characters, so 73 more fill an 80-character line; a continued line has room
  // for 72 because of its hyphen.
  if (text.size() <= 73) {
    out << "M  V30 " << text << '\n';
    return;
  }
  size_t pos = 0;
  while (pos < text.size()) {
    const size_t rest = text.size() - pos;
    if (rest <= 72) {
      out << "M  V30 " << text.substr(pos) << '\n';
      break;
    }
    // Cut just after the last blank within 72 characters, never before the first.
    size_t len = 72;
    // The blank stays at the end of the cut piece, so joining the pieces restores the text
    // exactly. With no blank in reach the cut falls at 72, even inside a word.
    for (size_t k = 72; k >= 2; --k) {
      if (text[pos + k - 1] == ' ') {
        len = k;
        break;
      }
    }
    out << "M  V30 " << text.substr(pos, len) << "-\n";
    pos += len;
  }
}

std::string format_v30_number(double value) {
  if (!std::isfinite(value)) value = 0.0;
  std::string s = mdl_fixed(value, 0, 4);
  const size_t dot = s.find('.');
  if (dot != std::string::npos) {
    while (s.size() > dot + 2 && s.back() == '0') s.pop_back();
  }
  return s;
}

}  // namespace quorvane
