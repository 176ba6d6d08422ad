// The user running the program and starting other programs.
#pragma once

#include <string>
#include <vector>

namespace quorvane {

// The login name of the effective user; "" when it cannot be read.
std::string current_user_name();

// Starts `program` with `args` (argv[1..]) in `working_folder` ("" keeps ours),
// without waiting for it and without handing it our standard input; true when
// the process was started. The child is reaped in the background so it never
// lingers as a zombie.
bool spawn_detached(const std::string& program, const std::vector<std::string>& args,
                    const std::string& working_folder);
// Runs `program` (looked up on PATH when it holds no '/') with `args` as its
// argument vector, no shell in between, its standard input /dev/null, and waits
// for it. Its standard output goes to `output` when given (at most 1 MiB kept);
// its standard error is discarded. The exit code, or -1 when it could not be
// started or did not exit normally.
int run_program(const std::string& program, const std::vector<std::string>& args,
                std::string* output);

}  // namespace quorvane
