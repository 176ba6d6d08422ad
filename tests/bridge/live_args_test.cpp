/*
 * Checks how request arguments become typed values, and how id strings become targets and then a
 * selection. Most cases sit in tables that put a result and a refusal in the same column, so the
 * loops catch the exception and compare its text with the expected string. The argument tests need
 * only parsed JSON, while the id test uses the fixture's app, where ids and selection carry over
 * from one step to the next and the order of the steps matters.
 */
#include "bridge/live_args.h"

#include <gtest/gtest.h>

#include "bridge/bridge_fixture.h"
#include "bridge/live_objects.h"

namespace {

using namespace quorvane::live;
using quorvane::oc_json::parse;
using qvtest::BridgeTest;

// Names match whatever their case and spaces, and hex needs exactly six digits with at most one
// '#'. Each rgb() component is clamped to 0..255: rgb(300, -5, 10) gives FF, 00, 0A, hence
// 0xFF000A.
TEST(LiveArgs, ColoursByNameRgbAndHex) {
  const struct {
    const char* text;
    int64_t value;  // -1: refused
  } cases[] = {
      {"lightblue", 0xBBDEFB}, {"Light Blue", 0xBBDEFB}, {" LIGHTBLUE ", 0xBBDEFB}, {"red", 0xD62728},
      {"grey", 0x808080},      {"#bbdefb", 0xBBDEFB},    {"BBDEFB", 0xBBDEFB},      {"#1f5FbF", 0x1F5FBF},
      {"#abc", -1},            {"abc", -1},              {"##bbdefb", -1},          {"", -1},
      {"rgb(300, -5, 10)", 0xFF000A}, {"rgb(1,2,3)trailing", 0x010203}, {"rgb(1,2)", -1},
      {"rgb(99999999999999999999,0,0)", 0xFF0000}, {"rgb(a,b,c)", -1}, {"chartreuse", -1},
  };
  for (const auto& c : cases) {
    uint32_t v = 0;
    const bool ok = parse_colour(c.text, v);
    // int64_t holds every uint32_t value as non-negative, so -1 cannot be mistaken for a parsed
    // colour.
    EXPECT_EQ(ok ? int64_t(v) : -1, c.value) << c.text;
  }
  EXPECT_THROW(
      {
        try {
          colour_arg(parse("{\"color\":5}"), "color");
        } catch (const LiveError& e) {
          // A number is not read as text, so the quotes in the message are empty. The rethrow lets
          // EXPECT_THROW see the exception after its text is checked.
          EXPECT_STREQ(e.what(), "colour '' not understood (use #RRGGBB or a name like red, blue)");
          throw;
        }
      },
      LiveError);
}

TEST(LiveArgs, PointsNumbersAndFlags) {
  const struct {
    const char* request;
    const char* result;  // "x,y", "absent" or the refusal
  } cases[] = {
      {"{}", "absent"},
      {"{\"at\":null}", "absent"},
      {"{\"at\":[1.5,2]}", "1.5,2"},
      {"{\"at\":[1,2,3]}", "1,2"},
      {"{\"at\":{\"x\":5,\"y\":\"s\"}}", "5,0"},
      {"{\"at\":[1]}", "'at' must be [x, y] in mm"},
      {"{\"at\":[\"1\",2]}", "'at' must be [x, y] in mm"},
      {"{\"at\":{\"x\":5}}", "'at' must be [x, y] in mm"},
      {"{\"at\":7}", "'at' must be [x, y] in mm"},
      {"{\"at\":[1e400,2]}", "'at' must be [x, y] in mm"},
      {"{\"at\":[1,-1e39]}", "'at' must be [x, y] in mm"},
      {"{\"at\":{\"x\":1e400,\"y\":1}}", "'at' must be [x, y] in mm"},
  };
  for (const auto& c : cases) {
    std::string got;
    try {
      float x = 0, y = 0;
      // A false return means absent or null; a malformed point throws instead. Coordinates must
      // fit a float, so -1e39 is refused although a double holds it.
      got = point_arg(parse(c.request), "at", x, y) ? json_number(x) + "," + json_number(y) : "absent";
    } catch (const LiveError& e) {
      got = e.what();
    }
    EXPECT_EQ(got, c.result) << c.request;
  }
  // A missing key or a wrong type gives the fallback, but a number too large for a double (1e400)
  // is refused.
  const Json r = parse("{\"n\":2,\"s\":\"2\",\"big\":1e400,\"b\":true,\"f\":false,\"t\":\"true\"}");
  EXPECT_EQ(number_arg(r, "n", 9), 2);
  EXPECT_EQ(number_arg(r, "s", 9), 9);
  EXPECT_EQ(number_arg(r, "none", 9), 9);
  EXPECT_THROW(number_arg(r, "big", 9), LiveError);
  uint8_t byte = 0x10;
  FlagArg::apply(r, "b", byte, 0x01);
  EXPECT_EQ(byte, 0x11);
  FlagArg::apply(r, "t", byte, 0x10);  // a string clears
  EXPECT_EQ(byte, 0x01);
  // An absent key leaves the byte alone, unlike a present value that is not true, which clears the
  // masked bits.
  FlagArg::apply(r, "none", byte, 0x01);
  EXPECT_EQ(byte, 0x01);
  FlagArg::apply(r, "f", byte, 0x01);
  EXPECT_EQ(byte, 0x00);
  EXPECT_EQ(saturating_int(1e300, 0), INT32_MAX);
  // Truncates toward zero; rounding down would give -2.
  EXPECT_EQ(saturating_int(-1.7, 0), -1);
  // Entries that are not strings are skipped, and a bare string counts as a list of one.
  EXPECT_EQ(id_list_arg(parse("{\"ids\":[\"m1\",5,\"o2\"]}"), "ids"), (std::vector<std::string>{"m1", "o2"}));
  EXPECT_EQ(id_list_arg(parse("{\"ids\":\"a3\"}"), "ids"), (std::vector<std::string>{"a3"}));
  EXPECT_THROW(id_list_arg(parse("{\"ids\":3}"), "ids"), LiveError);
}

TEST_F(BridgeTest, IdsResolveAgainstTheDocumentAndSelect) {
  const std::string ethanol = add("CCO", ",\"at\":[50,50]");
  const std::string benzene = add("c1ccccc1", ",\"at\":[150,50]");
  ASSERT_EQ(ethanol, "m1");
  // Structure ids use atom serials: ethanol takes 1 to 3, so benzene starts at 4.
  ASSERT_EQ(benzene, "m4");
  const struct {
    const char* id;
    const char* outcome;
  } cases[] = {
      {"m1", "structure 3"},
      {"m2", "structure 3"},  // any atom's serial names its structure
      {"m6", "structure 6"},
      {"a2", "atom"},
      {"b1", "bond"},
      {"m", "bad id 'm'"},
      {"m1x", "bad id 'm1x'"},
      {"M5", "unknown id 'M5' (ids look like m12, a40, b7, o3)"},
      {"", "unknown id '' (ids look like m12, a40, b7, o3)"},
      {"m99", "no molecule m99 (ids change only when molecules merge: call list)"},
      {"a4294967296", "stoul argument out of range"},
      {"a3000000000", "no atom a3000000000"},
      {"b99", "no bond b99"},
      {"o1", "object"},  // the placed structure itself
      {"o99", "no object o99"},
  };
  for (const auto& c : cases) {
    std::string got;
    try {
      const LiveTarget t = resolve_id(app, c.id);
      // The atom count tells the two structures apart: 3 is ethanol, 6 is benzene.
      got = t.kind == LiveTarget::kStructure ? "structure " + std::to_string(t.atoms.size())
            : t.kind == LiveTarget::kAtom    ? "atom"
            : t.kind == LiveTarget::kBond    ? "bond"
                                             : "object";
    } catch (const std::exception& e) {
      got = e.what();
    }
    EXPECT_EQ(got, c.outcome) << c.id;
  }
  // A structure and one of its atoms select each atom once, and the structure's bonds.
  select_targets(app, resolve_ids(app, {"m1", "a1", "b4"}));
  EXPECT_EQ(app.selection.atoms.size(), 3u);
  EXPECT_EQ(app.selection.bonds.size(), 3u);  // b4 first, then ethanol's two bonds
  // One selected bond is enough to list benzene, and the entries carry their JSON quotes.
  EXPECT_EQ(selection_ids(app), (std::vector<std::string>{"\"m1\"", "\"m4\""}));
  // A refused id leaves the selection as it was.
  EXPECT_EQ(error("{\"cmd\":\"select\",\"ids\":[\"a1\",\"m77\"]}"),
            "no molecule m77 (ids change only when molecules merge: call list)");
  // Selecting a1 alone would leave one atom, so a count of 3 shows that nothing was applied before
  // m77 failed.
  EXPECT_EQ(app.selection.atoms.size(), 3u);
  EXPECT_EQ(ask("{\"cmd\":\"select\",\"ids\":[\"a5\"]}"), "{\"ok\":true,\"selection\":[\"m4\"]}");
  app.selection.clear();
  // A current bond without any selected atoms or bonds does not count as a selection.
  app.selection.current_bond = 0;
  EXPECT_TRUE(selection_ids(app).empty());
}

}  // namespace
