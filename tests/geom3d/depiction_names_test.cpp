/*
 * Checks that several spellings of a depiction name lead to one style number and that numbers turn
 * back into names.
 */
#include <gtest/gtest.h>

#include "geom3d/depiction_names.h"

using namespace quorvane;

TEST(DepictionNames, NamesAndCodes) {
  EXPECT_EQ(depiction_style_from_name("Ball-and-Stick"), 1);
  EXPECT_EQ(depiction_style_from_name("ball and stick"), 1);
  EXPECT_EQ(depiction_style_from_name("Licorice"), 2);
  EXPECT_EQ(depiction_style_from_name("flat"), 0);
  // The same text gives 255 here but -1 from depiction_style_code, and 255 reads back as lines.
  EXPECT_EQ(depiction_style_from_name("spacefill"), 255);
  EXPECT_EQ(depiction_style_name(255), "lines");
  EXPECT_EQ(depiction_style_name(1), "ball_and_stick");
  EXPECT_EQ(depiction_name(2), "tubes");
  EXPECT_EQ(depiction_style_code("sticks"), 2);
  EXPECT_EQ(depiction_style_code("spacefill"), -1);
}
