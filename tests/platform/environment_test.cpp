// The table of the program's environment variables and its page in docs/: every
// variable of the table has its line there, and the page names no other of ours.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>

#include "platform/environment.h"

namespace quorvane::platform {
namespace {

TEST(EnvironmentSwitches, TheDocsPageListsEveryVariableOfTheTable) {
  std::ifstream in(QV_SOURCE_DIR "/docs/environment.md");
  ASSERT_TRUE(in) << "docs/environment.md";
  std::stringstream text;
  text << in.rdbuf();
  const std::string page = text.str();
  std::set<std::string> documented;
  const std::regex row(R"(^\| `((?:QV|QUORVANE|OC)_[A-Z0-9_]+)` \|)", std::regex::multiline);
  for (auto it = std::sregex_iterator(page.begin(), page.end(), row); it != std::sregex_iterator(); ++it)
    documented.insert((*it)[1]);
  std::set<std::string> table;
  for (const SwitchRow& r : switch_table()) {
    EXPECT_TRUE(table.insert(r.name).second) << r.name << " twice in the table";
    EXPECT_TRUE(documented.count(r.name)) << r.name << " has no line in docs/environment.md";
  }
  for (const std::string& name : documented) EXPECT_TRUE(table.count(name)) << name << " is documented but not read";
}

TEST(EnvironmentSwitches, ATraceIsOnWhenSetNotEmptyAndNotZero) {
  // Followed switches read the environment on every call.
  const char* name = switch_table()[size_t(Switch::ez_trace)].name;
  ASSERT_TRUE(switch_table()[size_t(Switch::ez_trace)].followed);
  const char* before = std::getenv(name);
  const std::string kept = before ? before : "";
  const struct {
    const char* value;
    bool on;
  } cases[] = {{nullptr, false}, {"", false}, {"0", false}, {"01", false}, {"1", true}, {"yes", true}};
  for (const auto& c : cases) {
    if (c.value) ::setenv(name, c.value, 1);
    else ::unsetenv(name);
    EXPECT_EQ(switch_on(Switch::ez_trace), c.on) << (c.value ? c.value : "(unset)");
  }
  if (before) ::setenv(name, kept.c_str(), 1);
  else ::unsetenv(name);
}

}  // namespace
}  // namespace quorvane::platform
