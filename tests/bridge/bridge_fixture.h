// An editor for the bridge's tests: the change callback records undo steps and
// text objects are measured with the label faces, as the program installs them;
// each request is served in a frame of its own, and the replies are read back
// with the program's JSON reader.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "core/oc_json.h"
#include "gui/canvas/text_display.h"
#include "gui/commands/command_table.h"
#include "support/live_reply.h"
#include "support/test_app.h"
#include "workspace/headless_commands.h"
#include "workspace/state/undo_history.h"

namespace qvtest {

using quorvane::oc_json::Value;

class BridgeTest : public ::testing::Test {
 protected:
  BridgeTest() {
    app.text_measurer = text_object_measurer(app);  // as the program does at start-up
    install_command_runner(run_command);
  }

  // One request in a new frame, the reply as text.
  std::string ask(const std::string& request) {
    ++app.frame_count;
    return live_reply(app, request);
  }
  // One request that must succeed; its reply parsed.
  Value ok(const std::string& request) {
    const std::string reply = ask(request);
    Value v;
    try {
      v = quorvane::oc_json::parse(reply);
    } catch (const std::exception& e) {
      ADD_FAILURE() << "reply is no JSON: " << reply;
      return v;
    }
    const Value* flag = v.find("ok");
    EXPECT_TRUE(flag && flag->kind == quorvane::oc_json::kBool && flag->flag) << request << "\n-> " << reply;
    return v;
  }
  // The error text of a request that must fail.
  std::string error(const std::string& request) {
    const std::string reply = ask(request);
    const Value v = quorvane::oc_json::parse(reply);
    const Value* flag = v.find("ok");
    EXPECT_TRUE(flag && !flag->flag) << request << "\n-> " << reply;
    const Value* e = v.find("error");
    return e && e->kind == quorvane::oc_json::kString ? e->text : std::string("(no error)");
  }
  // The id of the structure an add_structure reply describes.
  std::string add(const std::string& smiles, const std::string& extra = "") {
    const Value v = ok("{\"cmd\":\"add_structure\",\"smiles\":\"" + smiles + "\"" + extra + "}");
    const Value* s = v.find("structure");
    return s && s->find("id") ? s->at("id").as_string() : std::string();
  }

  qvtest::TestApp app;
};

// Numbers of a JSON array of numbers.
inline std::vector<double> numbers(const Value& array) {
  std::vector<double> out;
  for (const Value& e : array.as_array()) out.push_back(e.as_number());
  return out;
}

}  // namespace qvtest
