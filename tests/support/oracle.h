// Running independent programs (RDKit under Debian's python3, Open Babel, xmllint,
// qpdf, poppler, ...) as black-box oracles in tests.
//
// scripts/setup installs every oracle and scripts/test sets QV_REQUIRE_ORACLES=1, so
// there a missing oracle is a broken set-up and QV_NEED_ORACLE fails the test. A test
// program run by hand without the variable skips the test instead, and says so.
#pragma once

#include <gtest/gtest.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/wait.h>

#include <string>

namespace quorvane::test {

inline bool oracles_required() {
  const char* v = std::getenv("QV_REQUIRE_ORACLES");
  return v && v[0] == '1';
}

struct CommandResult {
  int status = -1;     // the exit code, -1 when the command did not run or exit
  std::string output;  // what it wrote to standard output
};

// Runs a shell command line; the caller quotes its arguments. Standard error is
// kept out of the output unless the command redirects it.
inline CommandResult run_command(const std::string& command) {
  CommandResult r;
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return r;
  char buf[4096];
  size_t n;
  while ((n = fread(buf, 1, sizeof buf, pipe)) > 0) r.output.append(buf, n);
  const int st = pclose(pipe);
  if (st != -1 && WIFEXITED(st)) r.status = WEXITSTATUS(st);
  return r;
}

// True when the program is found on PATH (or at the absolute path given).
inline bool have_program(const std::string& name) {
  return run_command("command -v '" + name + "' >/dev/null 2>&1").status == 0;
}

// True when Debian's /usr/bin/python3 imports the module ("rdkit", "PIL", ...).
inline bool have_python_module(const std::string& module) {
  return run_command("/usr/bin/python3 -c 'import " + module + "' >/dev/null 2>&1").status == 0;
}

// Runs a Python script with Debian's python3; the script reads its arguments
// from sys.argv[1:]. Arguments are passed through the environment, never spliced
// into the command line unquoted.
inline CommandResult run_python(const std::string& script, const std::string& args = "") {
  setenv("QV_ORACLE_SCRIPT", script.c_str(), 1);
  return run_command("/usr/bin/python3 -c \"$QV_ORACLE_SCRIPT\" " + args);
}

}  // namespace quorvane::test

// Stops the current test when an oracle is missing: a failure under scripts/test,
// a skip when the test is run by hand.
#define QV_NEED_ORACLE(available, what)                                                   \
  do {                                                                                    \
    if (!(available)) {                                                                   \
      if (::quorvane::test::oracles_required())                                           \
        GTEST_FAIL() << "oracle missing: " << (what) << " (scripts/setup installs it)";   \
      else                                                                                \
        GTEST_SKIP() << "oracle missing: " << (what)                                      \
                     << " (skipped outside scripts/test, which requires it)";             \
    }                                                                                     \
  } while (0)
