// oc_json: the program's own JSON reader. The assistant bridge parses its request
// lines with it and the naming rule documents are read through it.
//
// A value keeps the text's order: object members stay in document order and a key
// that occurs twice is listed twice. An int (a token without fraction or exponent)
// and a number (any other number token) are distinct kinds. Every failure is a
// std::runtime_error whose message begins "oc_json: "; parse failures end with
// " at byte " and the zero-based offset.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace quorvane::oc_json {

enum Kind : int { kNull = 0, kBool = 1, kInt = 2, kNumber = 3, kString = 4, kArray = 5, kObject = 6 };

struct Member;

struct Value {
  int kind = kNull;
  bool flag = false;
  int64_t integer = 0;
  double number = 0.0;
  std::string text;
  std::vector<Value> elements;
  std::vector<Member> members;

  // No reader of the program takes a flag strictly (they read a non-bool as
  // absent); the accessor is there for the full set, and tests read replies with it.
  bool as_bool() const;
  int64_t as_int() const;
  // An int is converted to a double.
  double as_number() const;
  const std::string& as_string() const;
  const std::vector<Value>& as_array() const;
  const std::vector<Member>& as_object() const;

  // The first member of that key; null (find) or "no such key: " (at) when the
  // key is absent or the value is no object.
  const Value* find(std::string_view key) const;
  const Value& at(std::string_view key) const;

  // The texts of an array of strings, in element order.
  std::vector<std::string> as_string_list() const;

  static Value make_bool(bool flag);
  static Value make_int(int64_t integer);
  static Value make_number(double number);
  static Value make_string(std::string text);
  static Value make_array(std::vector<Value> elements);
  static Value make_object(std::vector<Member> members);
};

struct Member {
  std::string key;
  Value value;
};

// Arrays and objects nested deeper than this are refused ("nesting deeper than
// 256 levels"), so that no input can run the parser out of stack.
inline constexpr int kMaxDepth = 256;

// The whole text as exactly one value; white space (space, tab, LF, CR) may stand
// before and after it.
Value parse(std::string_view text);
// The same, refusing a text of more than max_values values ("more than N values"
// at the byte where the next one starts), so that what a peer sends cannot build
// a tree much larger than its text: a value takes about 110 bytes, and a short
// number 2.
Value parse(std::string_view text, size_t max_values);

// "null", "bool", "int", "double", "string", "array", "object", or "?".
const char* kind_name(int kind);
// Throws "expected <wanted>, got <kind name>" unless the value has that kind.
void require_kind(const Value& value, int kind, const char* wanted);

}  // namespace quorvane::oc_json
