#include "platform/system.h"

#include <gtest/gtest.h>

using quorvane::run_program;

TEST(RunProgramTest, ArgumentsReachTheProgramAsTheyAreWithoutAShell) {
  std::string out;
  // Quotes, a semicolon and a dollar sign would mean something to a shell.
  const std::vector<std::string> args = {"%s|%s|%s", "a b", "x'; rm -rf y", "$HOME"};
  EXPECT_EQ(run_program("printf", args, &out), 0);
  EXPECT_EQ(out, "a b|x'; rm -rf y|$HOME");
}

TEST(RunProgramTest, ExitCodesAndProgramsThatCannotStart) {
  EXPECT_EQ(run_program("false", {}, nullptr), 1);
  EXPECT_EQ(run_program("true", {}, nullptr), 0);
  std::string out = "kept";
  EXPECT_EQ(run_program("/nonexistent/program", {}, &out), -1);
  EXPECT_EQ(out, "kept");
  EXPECT_EQ(run_program("sh", {"-c", "echo err >&2; exit 3"}, &out), 3);  // standard error dropped
  EXPECT_EQ(out, "kept");
}
