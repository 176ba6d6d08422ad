#include <gtest/gtest.h>

#include <regex>

#include "bridge/bridge_fixture.h"
#include "bridge/live_dispatch.h"
#include "workspace/sheets/editor_document.h"

namespace {

using qvtest::BridgeTest;

TEST_F(BridgeTest, RefusalsInTheOrderTheChecksRun) {
  add_sheet(app);  // two sheets, the second active
  const struct {
    const char* request;
    const char* error;
  } cases[] = {
      {"hello", "oc_json: expected a value at byte 0"},
      {"{\"cmd\":\"list\"", "oc_json: expected '}' at byte 13"},
      {"{\"cmd\":\"list\",}", "oc_json: expected '\"' at byte 14"},  // trailing commas
      {"{\"cmd\":\"select\",\"ids\":[\"m1\",]}", "oc_json: expected a value at byte 28"},
      {"[1]", "request must be a JSON object"},
      {"\"list\"", "request must be a JSON object"},
      {"{}", "unknown cmd ''"},
      {"{\"cmd\":7}", "unknown cmd ''"},
      {"{\"cmd\":\"LIST\"}", "unknown cmd 'LIST'"},
      {"{\"cmd\":\"list\",\"sheet\":\"1\"}", "no sheet -1 (status lists them)"},
      {"{\"cmd\":\"list\",\"sheet\":2}", "no sheet 2 (status lists them)"},
      {"{\"cmd\":\"list\",\"sheet\":-1.5}", "no sheet -1 (status lists them)"},
      // Saturated before the range check: no wrap-around to a valid index.
      {"{\"cmd\":\"list\",\"sheet\":1e400}", "no sheet 2147483647 (status lists them)"},
      {"{\"cmd\":\"list\",\"sheet\":-4294967296}", "no sheet -2147483648 (status lists them)"},
      {"{\"cmd\":\"list\",\"sheet\":4294967296}", "no sheet 2147483647 (status lists them)"},
  };
  for (const auto& c : cases) EXPECT_EQ(error(c.request), c.error) << c.request;
  EXPECT_EQ(app.document.active_sheet, 1);
  // A request of more values than the bridge reads is refused as it is read: the
  // object, its command and the array are three, so the array holds that many less.
  const size_t most = quorvane::live::kMaxRequestValues;
  std::string zeros = "{\"cmd\":\"status\",\"x\":[0";
  for (size_t i = 1; i < most - 3; ++i) zeros += ",0";
  ok(zeros + "]}");
  EXPECT_EQ(error(zeros + ",0]}"), "oc_json: more than 1000000 values at byte " + std::to_string(zeros.size() + 1));

  app.settings.allow_assistants = false;
  EXPECT_EQ(error("{}"), "the user has switched assistant access off (Quorvane Preferences > General > Assistants)");
  const qvtest::Value status = ok("{\"cmd\":\"status\"}");
  EXPECT_FALSE(status.at("assistants_allowed").as_bool());

  app.document.sheets.clear();
  EXPECT_EQ(error("{\"cmd\":\"status\"}"), "no document open");
}

// Refusals that send the assistant to another request name one the socket
// answers, and what they send it for is in that answer.
TEST_F(BridgeTest, RefusalsNameRequestsTheSocketAnswers) {
  const struct {
    const char* request;
    const char* in_answer;  // the member of the named request's answer that lists what was asked for
  } cases[] = {
      {"{\"cmd\":\"list\",\"sheet\":5}", "sheet"},
      {"{\"cmd\":\"add_structure\",\"smiles\":\"C\",\"preset\":\"Nope\"}", "style_presets"},
      {"{\"cmd\":\"select\",\"ids\":[\"m99\"]}", "structures"},
  };
  const std::regex named(R"(\((\w+) lists them\)|call (\w+)\))");
  for (const auto& c : cases) {
    const std::string refusal = error(c.request);
    std::smatch m;
    ASSERT_TRUE(std::regex_search(refusal, m, named)) << refusal;
    const std::string cmd = m[1].matched ? m[1].str() : m[2].str();
    const qvtest::Value answer = ok("{\"cmd\":\"" + cmd + "\"}");
    EXPECT_NE(answer.find(c.in_answer), nullptr) << refusal;
  }
}

// A request that is not UTF-8 text is refused and stores nothing: raw bytes,
// and a lone surrogate escape, which would decode to bytes that are none.
TEST_F(BridgeTest, ARequestThatIsNotUtf8IsRefused) {
  const struct {
    std::string request;
    const char* error;
  } cases[] = {
      {"{\"cmd\":\"add_text\",\"at\":[50,50],\"text\":\"caf\xE9\"}", "the request is not valid UTF-8 (byte 42)"},
      {"{\"cmd\":\"add_text\",\"at\":[50,50],\"text\":\"\xC0\xBC\"}", "the request is not valid UTF-8 (byte 39)"},
      {"{\"cmd\":\"add_text\",\"at\":[50,50],\"text\":\"a\\ud800b\"}",
       "the request holds a text that is not valid UTF-8 (a lone surrogate escape)"},
      {"{\"cmd\":\"add_text\",\"at\":[50,50],\"\\udfff\":1,\"text\":\"x\"}",
       "the request holds a key that is not valid UTF-8 (a lone surrogate escape)"},
      {"{\"cmd\":\"\xFF\"}", "the request is not valid UTF-8 (byte 8)"},
  };
  for (const auto& c : cases) {
    const std::string reply = ask(c.request);
    EXPECT_EQ(reply, "{\"ok\":false,\"error\":\"" + std::string(c.error) + "\"}") << c.request;
    EXPECT_TRUE(app.document.current_sheet()->objects.empty()) << c.request;
  }
  EXPECT_EQ(app.edit_count, 0);
  // A pair of escapes is one character and stays.
  const qvtest::Value v = ok("{\"cmd\":\"add_text\",\"at\":[50,50],\"text\":\"\\ud83d\\ude00 caf\xC3\xA9\"}");
  const auto* text = app.document.current_sheet()->objects.back().get_if<quorvane::PlacedText>();
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(text->text, "\xF0\x9F\x98\x80 caf\xC3\xA9");
}

TEST_F(BridgeTest, WithAccessOffEveryCommandButStatusIsRefused) {
  const char* const words[] = {"status", "list", "view", "add_structure", "add_text", "add_image", "add_arrow",
                               "add_shape", "modify", "delete", "arrange", "select", "edit_structure", "command"};
  const std::string off = "the user has switched assistant access off (Quorvane Preferences > General > Assistants)";
  for (const char* w : words) {
    const std::string request = std::string("{\"cmd\":\"") + w + "\"}";
    app.settings.allow_assistants = true;
    EXPECT_EQ(ask(request).find("unknown cmd"), std::string::npos) << w;  // a word the bridge knows
    app.settings.allow_assistants = false;
    if (std::string(w) == "status")
      ok(request);
    else
      EXPECT_EQ(error(request), off) << w;
  }
}

TEST_F(BridgeTest, TheSheetMemberSwitchesFirstAndCountsAsOneUndoStep) {
  add_sheet(app);
  const size_t undo_before = app.undo_stack.size();
  EXPECT_EQ(ask("{\"cmd\":\"status\",\"sheet\":0.9}").rfind("{\"ok\":true,\"document\":\"(unsaved)\"", 0), 0u);
  EXPECT_EQ(app.document.active_sheet, 0);
  EXPECT_EQ(app.undo_stack.size(), undo_before + 1);
  // A command in the same request as a switch shares the switch's undo step.
  ok("{\"cmd\":\"add_text\",\"sheet\":1,\"at\":[10,10],\"text\":\"x\"}");
  EXPECT_EQ(app.document.active_sheet, 1);
  EXPECT_EQ(app.undo_stack.size(), undo_before + 2);
  EXPECT_EQ(app.document.sheets[1].objects.back().kind(), quorvane::SheetObject::TEXT);
  EXPECT_TRUE(app.document.sheets[0].objects.empty() ||
              app.document.sheets[0].objects.back().kind() != quorvane::SheetObject::TEXT);
}

TEST_F(BridgeTest, OnlyChangingCommandsCountAsEdits) {
  const struct {
    const char* request;
    int edits;
  } cases[] = {
      {"{\"cmd\":\"status\"}", 0},
      {"{\"cmd\":\"list\"}", 0},
      {"{\"cmd\":\"select\",\"ids\":[]}", 0},
      {"{\"cmd\":\"view\",\"region\":\"page\",\"px_per_mm\":1}", 0},
      {"{\"cmd\":\"command\",\"name\":\"undo\"}", 0},
      {"{\"cmd\":\"command\",\"name\":\"check\"}", 0},
      {"{\"cmd\":\"add_text\",\"at\":[10,10]}", 0},  // refused
      {"{\"cmd\":\"add_text\",\"at\":[10,10],\"text\":\"x\"}", 2},  // its undo step and the dispatcher
      {"{\"cmd\":\"command\",\"name\":\"new_sheet\"}", 2},
  };
  for (const auto& c : cases) {
    const int before = app.edit_count;
    ask(c.request);
    EXPECT_EQ(app.edit_count - before, c.edits) << c.request;
  }
  const std::string reply = ask("{\"cmd\":\"select\",\"ids\":[]}");
  EXPECT_EQ(reply, "{\"ok\":true,\"selection\":[]}");
}

}  // namespace
