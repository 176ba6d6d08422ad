// Where a fuzzing process writes files: the settings and presets the fuzzed code
// saves beside the program, and the inputs a target hands over as files. They go
// under one scratch folder of the run, never the system's temporary folder: a run
// that times out or crashes ends without running any clean-up of its own, so the
// run's owner removes the folder (smoke.sh does, after every run).
#pragma once

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/files.h"

// The run's scratch folder: $QV_FUZZ_SCRATCH (smoke.sh sets it inside its work
// folder), else the build folder's fuzz/scratch. `name` (the target) and the
// process id tell apart the processes of a run (libFuzzer's -jobs and -fork).
inline std::string scratch_folder(const char* name) {
  static const std::string folder = [name] {
    const char* run = std::getenv("QV_FUZZ_SCRATCH");
    const std::string base = run && *run ? run : QV_FUZZ_SCRATCH_DIR;
    const std::string f = base + "/" + name + "-" + std::to_string(getpid());
    std::filesystem::create_directories(f);
    return f;
  }();
  return folder;
}

// Makes the scratch folder the program's folder, where settings and presets go
// (on every input: the fuzzed code may point it elsewhere).
inline void use_scratch_program_folder(const char* name) {
  quorvane::set_exe_folder_override(scratch_folder(name));
}
