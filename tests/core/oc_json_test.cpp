/*
 * Checks the JSON reader from both sides: exact results and error texts written out by hand, then
 * agreement with Python's json module on a shared list of inputs. The hand-written cases cover
 * messages with byte offsets, number spellings, typed accessors, string escapes, the nesting limit
 * and the value budget. Refusals surface as std::runtime_error, which a small helper turns into a
 * string so that tables of cases can compare them. For the comparison, both sides reduce a parsed
 * value to one canonical line of text, and the answers are matched by position.
 */
#include "core/oc_json.h"

#include <cstdio>
#include <limits>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support/oracle.h"
#include "support/scratch_folder.h"

namespace quorvane {
namespace {

// Gives the message of the refusal, or an empty string when the text parses. Only
// std::runtime_error is caught, so an exception of an unrelated type fails the calling test
// instead of passing for a parse error.
std::string error_of(std::string_view text) {
  try {
    oc_json::parse(text);
  } catch (const std::runtime_error& e) {
    return e.what();
  }
  return "";
}

TEST(OcJson, ParseErrorsCarryTheirMessageAndOffset) {
  struct Case {
    std::string text, message;
  };
  const Case cases[] = {
      {"", "unexpected end of input at byte 0"},
      {"   ", "unexpected end of input at byte 3"},
      {"[1,]", "expected a value at byte 3"},
      {"[1 2]", "expected ']' at byte 3"},
      {"1 2", "trailing content at byte 2"},
      {"tru", "bad literal at byte 0"},
      {"[nul]", "bad literal at byte 1"},
      {"\"abc", "unterminated string at byte 4"},
      {"\"ab\\", "unterminated escape at byte 4"},
      {"\"\\x\"", "unsupported escape at byte 2"},
      {"\"\\u12\"", "short \\u escape at byte 3"},
      {"\"\\u12g4\"", "bad hex digit in \\u escape at byte 5"},
      {"\"\\ud83d\\u00zz\"", "bad hex digit in \\u escape at byte 11"},
      {"+1", "expected a value at byte 0"},
      {"{1:2}", "expected '\"' at byte 1"},
      {"{\"a\" 2}", "expected ':' at byte 5"},
      {"{\"a\":2 \"b\":3}", "expected '}' at byte 7"},
      {"[", "unexpected end of input at byte 1"},
      {"{", "expected '\"' at byte 1"},
  };
  for (const Case& c : cases) EXPECT_EQ(error_of(c.text), "oc_json: " + c.message) << c.text;
}

TEST(OcJson, KindsNumbersAndDuplicateKeys) {
  EXPECT_EQ(oc_json::parse(" 7 ").as_int(), 7);
  EXPECT_EQ(oc_json::parse("007").as_int(), 7);
  EXPECT_EQ(oc_json::parse("-").kind, oc_json::kInt) << "a lone '-' is the int 0";
  EXPECT_EQ(oc_json::parse("-").as_int(), 0);
  // Integers beyond 64 bits saturate at the nearest limit; they are neither refused nor turned
  // into doubles.
  EXPECT_EQ(oc_json::parse("99999999999999999999").as_int(), std::numeric_limits<int64_t>::max());
  EXPECT_EQ(oc_json::parse("-99999999999999999999").as_int(), std::numeric_limits<int64_t>::min());
  // as_number also takes an int, whereas as_int refuses 2.0 (first row of the table below).
  EXPECT_EQ(oc_json::parse("2").as_number(), 2.0);
  EXPECT_EQ(oc_json::parse(".5").as_number(), 0.5);
  EXPECT_EQ(oc_json::parse("1.").as_number(), 1.0);
  EXPECT_EQ(oc_json::parse("1e").as_number(), 1.0);
  EXPECT_EQ(oc_json::parse("-.5").as_number(), -0.5);
  // Beyond the double range: an infinity, kept as the text says it (callers that
  // need finite numbers test for it).
  EXPECT_EQ(oc_json::parse("1e400").as_number(), std::numeric_limits<double>::infinity());
  EXPECT_EQ(oc_json::parse("-1e400").as_number(), -std::numeric_limits<double>::infinity());
  EXPECT_EQ(oc_json::parse("1e-400").as_number(), 0.0);
  EXPECT_GT(oc_json::parse("4e-320").as_number(), 0.0) << "subnormals survive";

  // Each row holds a text, the accessor to call on it and the kind name the message must report.
  const char* wrong[][3] = {{"2.0", "int", "double"}, {"\"x\"", "number", "string"},
                            {"[]", "object", "array"}, {"null", "bool", "null"},
                            {"true", "string", "bool"}, {"{}", "array", "object"}};
  // If the accessor does not throw, the message stays empty and the comparison fails, so a silent
  // conversion is caught too.
  for (const auto& w : wrong) {
    const oc_json::Value v = oc_json::parse(w[0]);
    std::string message;
    try {
      if (std::string(w[1]) == "int") v.as_int();
      if (std::string(w[1]) == "number") v.as_number();
      if (std::string(w[1]) == "object") v.as_object();
      if (std::string(w[1]) == "bool") v.as_bool();
      if (std::string(w[1]) == "string") v.as_string();
      if (std::string(w[1]) == "array") v.as_array();
    } catch (const std::runtime_error& e) {
      message = e.what();
    }
    EXPECT_EQ(message, std::string("oc_json: expected ") + w[1] + ", got " + w[2]) << w[0];
  }

  const oc_json::Value obj = oc_json::parse(R"({"a": 1, "b": [true, null], "a": 2})");
  // Repeated keys are all kept, in the order of the text; only lookup by key settles on the first.
  ASSERT_EQ(obj.as_object().size(), 3u);
  EXPECT_EQ(obj.as_object()[2].key, "a");
  EXPECT_EQ(obj.at("a").as_int(), 1) << "the first of a repeated key is found";
  EXPECT_EQ(obj.find("a")->as_int(), 1);
  EXPECT_EQ(obj.find("c"), nullptr);
  EXPECT_EQ(obj.at("b").as_array()[1].kind, oc_json::kNull);
  const oc_json::Value arr = oc_json::parse("[1]");
  EXPECT_EQ(arr.find("a"), nullptr);
  // The inner catch checks the text and then rethrows, since EXPECT_THROW must still see the
  // exception. Looking up a key in an array counts as a missing key, not as a wrong kind.
  EXPECT_THROW(
      {
        try {
          arr.at("a");
        } catch (const std::runtime_error& e) {
          EXPECT_STREQ(e.what(), "oc_json: no such key: a");
          throw;
        }
      },
      std::runtime_error);
  EXPECT_EQ(oc_json::parse(R"(["x", "y"])").as_string_list(), (std::vector<std::string>{"x", "y"}));
  // The mixed list itself parses; the refusal comes only when it is read as a list of strings.
  EXPECT_EQ(error_of("[\"x\", 1]"), "");
  try {
    oc_json::parse(R"(["x", 1])").as_string_list();
    ADD_FAILURE() << "a number in a string list";
  } catch (const std::runtime_error& e) {
    EXPECT_STREQ(e.what(), "oc_json: expected string, got int");
  }
}

TEST(OcJson, EscapesAndSurrogates) {
  // The two units combine: 0x10000 + (0x3D << 10) + 0x200 = 0x1F600, four bytes in UTF-8.
  EXPECT_EQ(oc_json::parse(R"("\ud83d\ude00")").as_string(), "\xF0\x9F\x98\x80");
  EXPECT_EQ(oc_json::parse(R"("\ud83dx")").as_string(), "\xED\xA0\xBDx") << "a lone high unit";
  // The literal is split because A is a hex digit and would otherwise be read as part of the \xBD
  // escape.
  EXPECT_EQ(oc_json::parse(R"("\ud83d\u0041")").as_string(), "\xED\xA0\xBD" "A");
  // Built by count, since a "\0" literal would convert to an empty string.
  EXPECT_EQ(oc_json::parse(R"("\u0000")").as_string(), std::string(1, '\0'));
  EXPECT_EQ(oc_json::parse(R"("\"\/\\\b\f\n\r\t\u00e9\u2014")").as_string(),
            "\"/\\\b\f\n\r\t\xC3\xA9\xE2\x80\x94");
  EXPECT_EQ(oc_json::parse("\"a\tb\x01\xFF\"").as_string(), "a\tb\x01\xFF") << "raw bytes pass";
}

TEST(OcJson, NestingIsBounded) {
  const int limit = oc_json::kMaxDepth;
  const std::string ok = std::string(size_t(limit), '[') + std::string(size_t(limit), ']');
  EXPECT_EQ(error_of(ok), "");
  const std::string deep = std::string(size_t(limit) + 1, '[') + std::string(size_t(limit) + 1, ']');
  // The limit itself is allowed, so the bracket at byte 256, the 257th, is the first one refused.
  // The 256 is spelled out here and must change along with kMaxDepth.
  EXPECT_EQ(error_of(deep), "oc_json: nesting deeper than 256 levels at byte 256");
  // A hostile text of a million brackets fails quickly, without exhausting the stack.
  EXPECT_NE(error_of(std::string(1000000, '[')).find("nesting deeper"), std::string::npos);
  // Braces alone never get deep: the second one stands where a key must start.
  EXPECT_NE(error_of(std::string(300, '{') ).find("expected '\"'"), std::string::npos);
  std::string objects;
  // With a key before each value every round opens one real level, limit + 1 in all.
  for (int i = 0; i <= limit; ++i) objects += "{\"k\":";
  EXPECT_NE(error_of(objects).find("nesting deeper"), std::string::npos);
}

// A value budget counts every value, nested and member values too, and refuses
// the first one past it where it starts.
TEST(OcJson, AValueBudgetRefusesTheFirstValueBeyondIt) {
  auto error_within = [](std::string_view text, size_t budget) -> std::string {
    try {
      oc_json::parse(text, budget);
      return "";
    } catch (const std::runtime_error& e) {
      return e.what();
    }
  };
  EXPECT_EQ(error_within("[0,0,0]", 4), "");
  // The array is the first value and the zeros start at bytes 1, 3, 5 and 7, so the last zero is
  // the fifth value.
  EXPECT_EQ(error_within("[0,0,0,0]", 4), "oc_json: more than 4 values at byte 7");
  // Two objects, one array and two numbers make five; keys are not counted.
  EXPECT_EQ(error_within("{\"a\":[1],\"b\":{\"c\":2}}", 5), "");
  EXPECT_EQ(error_within("{\"a\":[1],\"b\":{\"c\":2}}", 4), "oc_json: more than 4 values at byte 18");
  // A budget of 0 is a real limit, not a way to switch counting off.
  EXPECT_EQ(error_within("7", 0), "oc_json: more than 0 values at byte 0");
  // Without a budget nothing is counted.
  std::string many = "[0";
  for (int i = 1; i < 100000; ++i) many += ",0";
  EXPECT_EQ(oc_json::parse(many + "]").elements.size(), 100000u);
}

// Two lowercase digits per byte, as Python's bytes.hex() writes them. The loop takes unsigned char
// because a negative char would index outside the digits.
std::string hex(std::string_view bytes) {
  static const char* digits = "0123456789abcdef";
  std::string out;
  for (unsigned char c : bytes) {
    out.push_back(digits[c >> 4]);
    out.push_back(digits[c & 15]);
  }
  return out;
}

// The same canonical form as the Python side below.
std::string canonical(const oc_json::Value& v) {
  // The leading letter keeps kinds apart that would print alike: 2 gives i2 and 2.0 gives d2.
  switch (v.kind) {
    case oc_json::kNull: return "n";
    case oc_json::kBool: return v.flag ? "t" : "f";
    case oc_json::kInt: return "i" + std::to_string(v.integer);
    case oc_json::kNumber: {
      char buf[64];
      // 17 significant digits tell any two doubles apart, and Python's % operator formats them the
      // same way, infinities included.
      std::snprintf(buf, sizeof buf, "%.17g", v.number);
      return std::string("d") + buf;
    }
    case oc_json::kString: return "s" + hex(v.text);
    case oc_json::kArray: {
      std::string out = "[";
      for (size_t i = 0; i < v.elements.size(); ++i) out += (i ? "," : "") + canonical(v.elements[i]);
      return out + "]";
    }
    default: {
      std::string out = "{";
      // Members stay in text order with repeats, so {"a":1,"a":2} must match in full.
      for (size_t i = 0; i < v.members.size(); ++i)
        out += (i ? "," : "") + hex(v.members[i].key) + ":" + canonical(v.members[i].value);
      return out + "}";
    }
  }
}

// Inputs on which our reader and Python's agree by design; the spellings we
// accept and Python refuses (a lone '-', leading zeros, ".5", "1.", "1e") and
// integers beyond 64 bits are tested above instead.
TEST(OcJson, AgreesWithPythonJson) {
  QV_NEED_ORACLE(test::have_program("/usr/bin/python3"), "python3");
  const std::vector<std::string> inputs = {
      "null", "true", "false", "0", "-0", "7", "-12", "9223372036854775807", "-9223372036854775808",
      "0.5", "-2.5e-3", "1E10", "1e+2", "3.141592653589793", "1e400", "-1e400", "1e-400",
      "4e-320", "2.0", "1.5e308", "\"\"", "\"abc\"", R"("a\"b\\c\/d")", R"("\b\f\n\r\t")",
      R"("\u00e9\u2014\uFFFF")", R"("\ud83d\ude00")", R"("\ud83dx")", R"("\udc00")",
      R"("\ud83d\u0041")", "\"tab\there\"", "\"\xC3\xA9\"", "[]", "[ ]", "[1,2,3]",
      " [ 1 , [ 2 , [ ] ] ] ", "{}", R"({"a":1})", R"({"a":1,"a":2})",
      R"({"k": {"n": [null, true, {"x": "y"}]}})", "\t\r\n 5 \n",
      // refused by both
      "", " ", "[1,]", "[1 2]", "1 2", "tru", "\"abc", "\"\\x\"", "\"\\u12\"", "\"\\u12g4\"",
      "+1", "{1:2}", "{\"a\" 2}", "{\"a\":2,}", "[", "]", "{", "}", ",", "nan", "NaN",
      "Infinity", "-Infinity", "[1]x", "\"a\"\"b\"", "{\"a\":}", "[,1]", "truex", "'a'",
  };
  test::ScratchFolder folder;
  std::string lines;
  // Hex keeps each input on one line even when it contains a newline; the empty input becomes a
  // blank line, which still gets its answer.
  for (const std::string& in : inputs) lines += hex(in) + "\n";
  const std::string path = folder.write("inputs.txt", lines);
  // Python's defaults are bent to our reader's rules: the pairs hook keeps repeated keys,
  // parse_constant refuses NaN and Infinity, strict=False lets raw control characters through, and
  // surrogatepass writes a lone surrogate as three bytes. True and False are tested before int
  // because a Python bool is an int.
  const std::string script = R"PY(
import json, sys
def canon(v):
    if isinstance(v, tuple):
        return "{" + ",".join(k.encode("utf-8", "surrogatepass").hex() + ":" + canon(x) for k, x in v[1]) + "}"
    if isinstance(v, list): return "[" + ",".join(canon(x) for x in v) + "]"
    if v is None: return "n"
    if v is True: return "t"
    if v is False: return "f"
    if isinstance(v, int): return "i%d" % v
    if isinstance(v, float): return "d" + ("%.17g" % v)
    return "s" + v.encode("utf-8", "surrogatepass").hex()
def refuse(name):
    raise ValueError(name)
for line in open(sys.argv[1]):
    text = bytes.fromhex(line.strip()).decode("utf-8", "surrogateescape")
    try:
        v = json.loads(text, object_pairs_hook=lambda pairs: ("OBJ", pairs), parse_constant=refuse, strict=False)
        print("OK " + canon(v))
    except (ValueError, RecursionError):
        print("ERR")
)PY";
  const test::CommandResult r = test::run_python(script, "'" + path + "'");
  ASSERT_EQ(r.status, 0) << r.output;
  std::istringstream out(r.output);
  std::string answer;
  for (const std::string& in : inputs) {
    ASSERT_TRUE(std::getline(out, answer)) << "python gave fewer answers";
    // Stays ERR when parse throws, so for refused inputs only the refusal is compared, not its
    // wording.
    std::string ours = "ERR";
    try {
      ours = "OK " + canonical(oc_json::parse(in));
    } catch (const std::runtime_error&) {
    }
    EXPECT_EQ(ours, answer) << "input: " << in;
  }
}

}  // namespace
}  // namespace quorvane
