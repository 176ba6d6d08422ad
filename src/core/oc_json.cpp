/*
 * Turns JSON text into a tree of Value in one recursive-descent pass, then reads that tree through
 * accessors that check the kind. The parser moves one cursor, pos_, through the text: parse_value
 * picks a reader by the next byte, and the array and object readers call it again for what they
 * hold. A count of values left and a depth passed down bound the tree. Syntax and kind errors
 * leave through fail as exceptions, so a caller gets a whole tree or none.
 */
#include "core/oc_json.h"

#include <charconv>
#include <cstdlib>
#include <limits>
#include <stdexcept>

namespace quorvane::oc_json {
namespace {

// Callers lean on this never returning: parse_string has no return after an unsupported escape,
// and Value::at dereferences its pointer right after the check.
[[noreturn]] void fail(const std::string& message) { throw std::runtime_error("oc_json: " + message); }

[[noreturn]] void fail_at(const std::string& message, size_t position) {
  fail(message + " at byte " + std::to_string(position));
}

bool is_space(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }
bool is_digit(char c) { return c >= '0' && c <= '9'; }

int hex_value(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// The lead byte carries the length mark and the top bits, each further byte 0x80 and six bits
// more. 0x20AC takes the three-byte branch and gives E2 82 AC.
void append_utf8(std::string& out, uint32_t cp) {
  if (cp < 0x80) {
    out.push_back(char(cp));
  } else if (cp < 0x800) {
    out.push_back(char(0xC0 | (cp >> 6)));
    out.push_back(char(0x80 | (cp & 0x3F)));
  } else if (cp <= 0xFFFF) {
    out.push_back(char(0xE0 | (cp >> 12)));
    out.push_back(char(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(char(0x80 | (cp & 0x3F)));
  } else {
    out.push_back(char(0xF0 | (cp >> 18)));
    out.push_back(char(0x80 | ((cp >> 12) & 0x3F)));
    out.push_back(char(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(char(0x80 | (cp & 0x3F)));
  }
}

class Parser {
 public:
  Parser(std::string_view text, size_t max_values)
      : text_(text), values_left_(max_values), max_values_(max_values) {}

  Value parse_document() {
    skip_space();
    Value v = parse_value(0);
    skip_space();
    // Without this check `1 2` would be read as 1 and the rest dropped; it fails at byte 2.
    if (pos_ != text_.size()) fail_at("trailing content", pos_);
    return v;
  }

 private:
  // A view, not a copy: the text must outlive the Parser. The finished tree owns its strings and
  // does not refer to it.
  std::string_view text_;
  size_t pos_ = 0;
  size_t values_left_;
  const size_t max_values_;

  bool at_end() const { return pos_ >= text_.size(); }
  // Needs at_end() to be false, so each caller tests that first.
  char peek() const { return text_[pos_]; }
  void skip_space() {
    while (!at_end() && is_space(peek())) ++pos_;
  }

  void expect(char c) {
    if (at_end() || peek() != c) fail_at(std::string("expected '") + c + "'", pos_);
    ++pos_;
  }

  Value parse_value(int depth) {
    if (at_end()) fail_at("unexpected end of input", pos_);
    // Containers count as well as their contents, object keys do not: with max_values 2, `[1,2]`
    // fails at byte 3, where its third value starts.
    if (values_left_ == 0) fail_at("more than " + std::to_string(max_values_) + " values", pos_);
    --values_left_;
    switch (peek()) {
      case '"': return Value::make_string(parse_string());
      case '[': return parse_array(depth + 1);
      case '{': return parse_object(depth + 1);
      case 't': return literal("true", Value::make_bool(true));
      case 'f': return literal("false", Value::make_bool(false));
      case 'n': return literal("null", Value{});
      // A stray `]` lands here too, as after the comma in `[1,]`; parse_number can take nothing
      // from it and reports "expected a value".
      default: return parse_number();
    }
  }

  Value literal(std::string_view word, Value v) {
    if (text_.substr(pos_, word.size()) != word) fail_at("bad literal", pos_);
    pos_ += word.size();
    return v;
  }

  // Called before the opening bracket is consumed, so the error points at the bracket that goes
  // too deep. The outermost container has depth 1: 256 levels pass and the 257th is refused.
  void check_depth(int depth) const {
    if (depth > kMaxDepth) fail_at("nesting deeper than " + std::to_string(kMaxDepth) + " levels", pos_);
  }

  Value parse_array(int depth) {
    check_depth(depth);
    ++pos_;
    std::vector<Value> elements;
    skip_space();
    // The empty array needs its own exit, since the loop below demands a value in each round.
    if (!at_end() && peek() == ']') {
      ++pos_;
      return Value::make_array(std::move(elements));
    }
    for (;;) {
      skip_space();
      elements.push_back(parse_value(depth));
      skip_space();
      if (at_end() || peek() != ',') break;
      ++pos_;
    }
    expect(']');
    return Value::make_array(std::move(elements));
  }

  Value parse_object(int depth) {
    check_depth(depth);
    ++pos_;
    std::vector<Member> members;
    skip_space();
    if (!at_end() && peek() == '}') {
      ++pos_;
      return Value::make_object(std::move(members));
    }
    for (;;) {
      skip_space();
      // Keys go through parse_string, so their escapes are decoded before find compares them. A
      // comma before `}` fails here on the missing quote.
      std::string key = parse_string();
      skip_space();
      expect(':');
      skip_space();
      Value v = parse_value(depth);
      members.push_back(Member{std::move(key), std::move(v)});
      skip_space();
      if (at_end() || peek() != ',') break;
      ++pos_;
    }
    expect('}');
    return Value::make_object(std::move(members));
  }

  uint32_t parse_hex4() {
    // pos_ is at most the text's size here, so the subtraction cannot wrap.
    if (text_.size() - pos_ < 4) fail_at("short \\u escape", pos_);
    uint32_t unit = 0;
    for (int i = 0; i < 4; ++i) {
      const int h = hex_value(text_[pos_]);
      if (h < 0) fail_at("bad hex digit in \\u escape", pos_);
      unit = unit * 16 + uint32_t(h);
      ++pos_;
    }
    return unit;
  }

  std::string parse_string() {
    expect('"');
    std::string out;
    for (;;) {
      if (at_end()) fail_at("unterminated string", pos_);
      const char c = text_[pos_++];
      if (c == '"') return out;
      if (c != '\\') {
        out.push_back(c);
        continue;
      }
      if (at_end()) fail_at("unterminated escape", pos_);
      const char e = text_[pos_];
      switch (e) {
        case '"': case '/': case '\\': out.push_back(e); ++pos_; break;
        case 'b': out.push_back('\b'); ++pos_; break;
        case 'f': out.push_back('\f'); ++pos_; break;
        case 'n': out.push_back('\n'); ++pos_; break;
        case 'r': out.push_back('\r'); ++pos_; break;
        case 't': out.push_back('\t'); ++pos_; break;
        case 'u': {
          ++pos_;
          uint32_t unit = parse_hex4();
          if (unit >= 0xD800 && unit <= 0xDBFF && text_.size() - pos_ >= 2 && text_[pos_] == '\\' &&
              text_[pos_ + 1] == 'u') {
            // The second escape is read in any case, so its errors are reported;
            // when it is no low surrogate the high unit stands alone and reading
            // goes on at that second backslash.
            const size_t second = pos_;
            pos_ += 2;
            const uint32_t low = parse_hex4();
            if (low >= 0xDC00 && low <= 0xDFFF) {
              // Each surrogate carries ten bits of the offset from 0x10000: D83D and DE00 give
              // 0x10000 + 0x3D * 0x400 + 0x200 = 0x1F600.
              unit = 0x10000 + (unit - 0xD800) * 0x400 + (low - 0xDC00);
            } else {
              pos_ = second;
            }
          }
          append_utf8(out, unit);
          break;
        }
        default: fail_at("unsupported escape", pos_);
      }
    }
  }

  Value parse_number() {
    const size_t start = pos_;
    bool negative = false;
    if (!at_end() && peek() == '-') {
      negative = true;
      ++pos_;
    }
    const size_t int_start = pos_;
    while (!at_end() && is_digit(peek())) ++pos_;
    const std::string_view int_digits = text_.substr(int_start, pos_ - int_start);
    bool has_fraction = false, has_exponent = false;
    std::string_view frac_digits, exp_digits;
    char exp_sign = '+';
    if (!at_end() && peek() == '.') {
      has_fraction = true;
      const size_t s = ++pos_;
      while (!at_end() && is_digit(peek())) ++pos_;
      frac_digits = text_.substr(s, pos_ - s);
    }
    if (!at_end() && (peek() == 'e' || peek() == 'E')) {
      has_exponent = true;
      ++pos_;
      if (!at_end() && (peek() == '+' || peek() == '-')) exp_sign = text_[pos_++];
      const size_t s = pos_;
      while (!at_end() && is_digit(peek())) ++pos_;
      exp_digits = text_.substr(s, pos_ - s);
    }
    if (pos_ == start) fail_at("expected a value", start);

    // The spelling decides the kind, not the value: `1.0` and `1e2` become numbers, which as_int
    // refuses.
    if (!has_fraction && !has_exponent) {
      // Saturating decimal conversion; a lone '-' is 0.
      int64_t v = 0;
      bool saturated = false;
      for (char d : int_digits) {
        const int digit = d - '0';
        if (!saturated) {
          // Tested before multiplying, because signed overflow is undefined. With v at
          // 922337203685477580, a digit 7 gives that same bound and passes, reaching the largest
          // int64; an 8 lowers the bound to 922337203685477579 and saturates.
          if (!negative && v > (std::numeric_limits<int64_t>::max() - digit) / 10) saturated = true;
          if (negative && v < (std::numeric_limits<int64_t>::min() + digit) / 10) saturated = true;
        }
        if (saturated) break;
        // Negative values are built downwards, since the smallest int64 has no positive
        // counterpart to negate.
        v = negative ? v * 10 - digit : v * 10 + digit;
      }
      if (saturated) v = negative ? std::numeric_limits<int64_t>::min() : std::numeric_limits<int64_t>::max();
      return Value::make_int(v);
    }
    // Every part may be empty ("-.5", "1.", "1e"): convert the token with the
    // empty parts read as zero.
    std::string token;
    if (negative) token.push_back('-');
    token.append(int_digits.empty() ? std::string_view("0") : int_digits);
    if (!frac_digits.empty()) {
      token.push_back('.');
      token.append(frac_digits);
    }
    if (!exp_digits.empty()) {
      token.push_back('e');
      token.push_back(exp_sign);
      token.append(exp_digits);
    }
    double d = 0.0;
    const auto r = std::from_chars(token.data(), token.data() + token.size(), d);
    // from_chars reports overflow and underflow with the same code and leaves d as it was, so the
    // 0.0 above cannot stand as the result.
    if (r.ec == std::errc::result_out_of_range) {
      // Beyond the finite range: an infinity with its sign; below the normal
      // range: the nearest subnormal or zero, as the C conversion gives them
      // (the token holds only digits, '-', '.', 'e' and '+').
      d = std::strtod(token.c_str(), nullptr);
    }
    return Value::make_number(d);
  }
};

}  // namespace

// Takes an int because Value::kind is one, so values outside the enum can be passed and give "?".
const char* kind_name(int kind) {
  switch (kind) {
    case kNull: return "null";
    case kBool: return "bool";
    case kInt: return "int";
    case kNumber: return "double";
    case kString: return "string";
    case kArray: return "array";
    case kObject: return "object";
    default: return "?";
  }
}

// `wanted` is the caller's wording and need not match kind_name: as_number asks for "number",
// while kNumber itself is named "double".
void require_kind(const Value& value, int kind, const char* wanted) {
  if (value.kind != kind) fail(std::string("expected ") + wanted + ", got " + kind_name(value.kind));
}

bool Value::as_bool() const {
  require_kind(*this, kBool, "bool");
  return flag;
}

int64_t Value::as_int() const {
  require_kind(*this, kInt, "int");
  return integer;
}

double Value::as_number() const {
  // An int beyond 2^53 in magnitude may be rounded here.
  if (kind == kInt) return double(integer);
  require_kind(*this, kNumber, "number");
  return number;
}

// The reference points into this Value and is good only while the Value lives; as_array and
// as_object hand out theirs the same way.
const std::string& Value::as_string() const {
  require_kind(*this, kString, "string");
  return text;
}

const std::vector<Value>& Value::as_array() const {
  require_kind(*this, kArray, "array");
  return elements;
}

const std::vector<Member>& Value::as_object() const {
  require_kind(*this, kObject, "object");
  return members;
}

// Scans in document order, so the cost grows with the number of members. A key whose value is JSON
// null still gives a non-null pointer, to a Value of kind kNull; only an absent key gives nullptr.
const Value* Value::find(std::string_view key) const {
  if (kind != kObject) return nullptr;
  for (const Member& m : members)
    if (m.key == key) return &m.value;
  return nullptr;
}

const Value& Value::at(std::string_view key) const {
  const Value* v = find(key);
  if (!v) fail("no such key: " + std::string(key));
  return *v;
}

// One element that is no string makes as_string throw, so the caller gets the full list or an
// exception, never a shortened list.
std::vector<std::string> Value::as_string_list() const {
  std::vector<std::string> out;
  for (const Value& e : as_array()) out.push_back(e.as_string());
  return out;
}

// Like the other factories, sets kind together with the one field that kind selects; the remaining
// fields keep their defaults, and the accessors rely on kind to tell which one counts.
Value Value::make_bool(bool flag) {
  Value v;
  v.kind = kBool;
  v.flag = flag;
  return v;
}

Value Value::make_int(int64_t integer) {
  Value v;
  v.kind = kInt;
  v.integer = integer;
  return v;
}

Value Value::make_number(double number) {
  Value v;
  v.kind = kNumber;
  v.number = number;
  return v;
}

Value Value::make_string(std::string text) {
  Value v;
  v.kind = kString;
  v.text = std::move(text);
  return v;
}

Value Value::make_array(std::vector<Value> elements) {
  Value v;
  v.kind = kArray;
  v.elements = std::move(elements);
  return v;
}

Value Value::make_object(std::vector<Member> members) {
  Value v;
  v.kind = kObject;
  v.members = std::move(members);
  return v;
}

// The largest size_t stands for no limit on the number of values; the depth limit still holds.
Value parse(std::string_view text) { return Parser(text, std::numeric_limits<size_t>::max()).parse_document(); }

Value parse(std::string_view text, size_t max_values) { return Parser(text, max_values).parse_document(); }

}  // namespace quorvane::oc_json
