#include <gtest/gtest.h>

#include "reaction/group_text.h"

namespace quorvane {
namespace {

TEST(GroupText, Placeholder) { EXPECT_TRUE(true); }

}  // namespace
}  // namespace quorvane
