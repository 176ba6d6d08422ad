// A program folder of this fuzzing process's own, removed at exit: the settings and
// presets the fuzzed code saves beside the program land there.
#pragma once

#include <unistd.h>

#include <filesystem>
#include <string>

#include "platform/files.h"

// `name` tells the targets' folders apart ("/tmp/qv_fuzz_NAME_PID"); the first
// call of a process makes the folder.
inline void use_scratch_program_folder(const char* name) {
  static const std::string folder =
      std::string("/tmp/qv_fuzz_") + name + "_" + std::to_string(getpid());
  static const struct Remove {
    ~Remove() {
      std::error_code ec;
      std::filesystem::remove_all(folder, ec);
    }
  } remove_at_exit;
  std::filesystem::create_directories(folder);
  quorvane::set_exe_folder_override(folder);
}
