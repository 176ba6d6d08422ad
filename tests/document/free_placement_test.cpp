#include "document/free_placement.h"

#include <gtest/gtest.h>

using namespace quorvane;

namespace {

ObjectBounds box(float x0, float y0, float x1, float y1) { return {x0, y0, x1, y1, true}; }

}  // namespace

TEST(FreeSpot, NearestPlaceThatKeepsTheGapAndTheMargin) {
  // A 10 x 10 object on a 200 x 200 page, margin 5 (so corners 5 to 185), gap 4.
  // The box [80,120] is left at exactly the gap on whichever side is nearest.
  const std::vector<ObjectBounds> one{box(80, 80, 120, 120)};
  struct Case {
    const char* what;
    std::vector<ObjectBounds> occupied;
    float want_x, want_y, x, y;
  } cases[] = {
      {"clear already", one, 30, 40, 30, 40},
      {"out past the right", one, 110, 100, 124, 100},
      {"out past the left", one, 75, 100, 66, 100},
      {"out past the bottom", one, 100, 112, 100, 124},
      {"out past the top", one, 100, 72, 100, 66},
      {"inside the gap only", one, 122, 100, 124, 100},
      {"level with the box, beyond the gap", one, 124, 80, 124, 80},
      {"off the far corner of the page", {}, 195, 190, 185, 185},
      {"off the near corner of the page", {}, -3, 2, 5, 5},
      {"the side nearest is off the page", {box(160, 80, 190, 120)}, 175, 100, 175, 124},
  };
  for (const Case& c : cases) {
    float x = c.want_x, y = c.want_y;
    ASSERT_TRUE(free_spot(c.occupied, 10, 10, 200, 200, 4, 5, x, y)) << c.what;
    EXPECT_FLOAT_EQ(x, c.x) << c.what;
    EXPECT_FLOAT_EQ(y, c.y) << c.what;
  }
}

TEST(FreeSpot, NoPlaceLeavesTheCornerAsItWas) {
  struct Case {
    const char* what;
    std::vector<ObjectBounds> occupied;
    float w, h;
  } cases[] = {
      {"the page is covered", {box(0, 0, 30, 30)}, 10, 10},
      {"wider than the page inside its margins", {}, 21, 10},
      {"taller than the page inside its margins", {}, 10, 21},
  };
  for (const Case& c : cases) {
    float x = 7, y = 8;
    EXPECT_FALSE(free_spot(c.occupied, c.w, c.h, 30, 30, 4, 5, x, y)) << c.what;
    EXPECT_EQ(x, 7) << c.what;
    EXPECT_EQ(y, 8) << c.what;
  }
  // Exactly as wide as the page inside its margins still fits.
  float x = 7, y = 8;
  EXPECT_TRUE(free_spot({}, 20, 20, 30, 30, 4, 5, x, y));
  EXPECT_FLOAT_EQ(x, 5);
  EXPECT_FLOAT_EQ(y, 5);
}

// A group's move to a clear place keeps the gap of 4 and the margin of 5.
TEST(FreeSpot, ClearMoveTakesTheGroupToTheNearestClearPlace) {
  Sheet sheet;
  sheet.page_width = sheet.page_height = 200;
  VecPt by{-1, -1};
  ASSERT_TRUE(clear_move({box(80, 80, 120, 120)}, box(110, 100, 120, 110), sheet, by));
  EXPECT_FLOAT_EQ(by.x, 14);
  EXPECT_FLOAT_EQ(by.y, 0);
  ASSERT_TRUE(clear_move({}, box(-3, 2, 7, 12), sheet, by));
  EXPECT_FLOAT_EQ(by.x, 8);
  EXPECT_FLOAT_EQ(by.y, 3);
  by = {-1, -1};
  sheet.page_width = 30;
  EXPECT_FALSE(clear_move({}, box(0, 0, 21, 10), sheet, by));
  EXPECT_EQ(by.x, -1);
}
