// The namer's caches keep what its features gave, so a test of a switched-off
// feature runs in a child process of the test program, which switches the features
// named in QV_TEST_FEATURES_OFF off for its whole life.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "naming/oc/groups/characteristic_groups.h"
#include "support/oracle.h"

namespace quorvane::naming::oc::test {

// True in the child: the caller then checks the switched-off behaviour. In the
// parent it runs the same test in a child and expects it to pass.
inline bool in_switched_off_child(const std::string& features) {
  if (const char* off = std::getenv("QV_TEST_FEATURES_OFF")) {
    static const FeaturesSwitchedOff held(off);
    return true;
  }
  const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
  const std::string filter = std::string(info->test_suite_name()) + "." + info->name();
  const ::quorvane::test::CommandResult r = ::quorvane::test::run_command(
      // No sharding variables: the child runs this one test whatever shard the parent is.
      "env -u GTEST_TOTAL_SHARDS -u GTEST_SHARD_INDEX -u GTEST_SHARD_STATUS_FILE QV_TEST_FEATURES_OFF='" + features +
      "' '" + std::filesystem::read_symlink("/proc/self/exe").string() + "' --gtest_filter='" + filter + "' 2>&1");
  EXPECT_EQ(r.status, 0) << r.output;
  EXPECT_NE(r.output.find("[  PASSED  ] 1 test"), std::string::npos) << r.output;
  return false;
}

}  // namespace quorvane::naming::oc::test
