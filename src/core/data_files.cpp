/*
 * Finds a data file by trying its relative path under a list of base folders, rebuilt at each
 * lookup, and taking the first hit.
 */
#include "core/data_files.h"

#include <system_error>

#include "platform/files.h"
#include "platform/environment.h"

namespace quorvane {

namespace fs = std::filesystem;

fs::path program_folder() {
  const std::string exe = platform::program_file_path();
  if (exe.empty()) return {};
  return fs::path(exe).parent_path();
}

std::vector<fs::path> data_base_folders() {
  std::vector<fs::path> bases;
  if (const char* home = platform::switch_value(platform::Switch::home); home && *home) bases.emplace_back(home);
  std::error_code ec;
  fs::path cwd = fs::current_path(ec);
  if (!ec && !cwd.empty()) bases.push_back(cwd);
  fs::path p = program_folder();
  while (!p.empty()) {
    bases.push_back(p);
    fs::path parent = p.parent_path();
    // A root folder is its own parent; without this test the loop would not end.
    if (parent == p) break;
    p = parent;
  }
  return bases;
}

fs::path find_data_file(const std::string& relative_path) {
  const bool prefixed = relative_path.rfind("data/", 0) == 0 || relative_path.rfind("data\\", 0) == 0;
  auto exists = [](const fs::path& p) {
    std::error_code ec;
    // The link itself is examined, not its target, so a dangling link counts as found.
    return fs::symlink_status(p, ec).type() != fs::file_type::not_found && !ec;
  };
  for (const fs::path& base : data_base_folders()) {
    // Skipping this for a prefixed path avoids "data/data/". Both forms are tried in one base
    // before the next base.
    if (!prefixed) {
      fs::path candidate = base / "data" / relative_path;
      if (exists(candidate)) return candidate;
    }
    fs::path candidate = base / relative_path;
    if (exists(candidate)) return candidate;
  }
  return {};
}

}  // namespace quorvane
