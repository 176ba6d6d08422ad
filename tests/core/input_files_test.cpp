#include "core/input_files.h"

#include <gtest/gtest.h>

// The counts that messages name are grouped by thousands.
TEST(InputFiles, CountsAreGroupedByThousands) {
  const struct {
    uint64_t n;
    const char* text;
  } cases[] = {{0, "0"},
               {999, "999"},
               {1000, "1,000"},
               {100000, "100,000"},
               {12345678, "12,345,678"},
               {192000054, "192,000,054"}};
  for (const auto& c : cases) EXPECT_EQ(quorvane::with_thousands(c.n), c.text) << c.n;
}
