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

// A file of the limit is read and one byte more is refused, saying by how much
// when the rounded size would read as the limit itself.
TEST(InputFiles, TheSizeLimitHoldsToTheByte) {
  using quorvane::InputFile;
  const uint64_t limit = quorvane::kMaxChemistryFileBytes;
  const struct {
    uint64_t size;
    const char* problem;
  } cases[] = {
      {limit - 1, ""},
      {limit, ""},
      {limit + 1, "268,435,457 bytes, more than the 256 MiB such files may have"},
      {limit + 400 * 1024, "268,845,056 bytes, more than the 256 MiB such files may have"},  // 256.4 MiB
      {limit + quorvane::kMiB, "257 MiB, more than the 256 MiB such files may have"},
      {1717986918, "1.6 GiB, more than the 256 MiB such files may have"},
  };
  for (const auto& c : cases) {
    InputFile f;
    f.kind = InputFile::regular;
    f.size = c.size;
    EXPECT_EQ(quorvane::input_file_problem(f, limit), c.problem) << c.size;
  }
}
