// Environment switches are read once per process, so tests of a switch run their
// check in a fresh child process that sets the variable before anything reads it.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>

#define EXPECT_WITH_ENV(name, value, check)                              \
  do {                                                                   \
    GTEST_FLAG_SET(death_test_style, "threadsafe");                      \
    EXPECT_EXIT(                                                         \
        {                                                                \
          setenv(name, value, 1);                                        \
          std::exit((check)() ? 0 : 1);                                  \
        },                                                               \
        ::testing::ExitedWithCode(0), "");                               \
  } while (0)
