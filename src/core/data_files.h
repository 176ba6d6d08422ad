// Lookup of data files that are not compiled in (tables, templates, pictures).
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace quorvane {

// The folders searched, in order: QUORVANE_HOME (when set and not empty), the
// current folder, the program's folder and each of its parents up to the root.
std::vector<std::filesystem::path> data_base_folders();
// The folder holding the running program; empty when it cannot be read.
std::filesystem::path program_folder();
// Full path of the first existing candidate for a relative data path; empty when none.
// A path that does not begin with "data/" is tried under each base's "data" folder first.
std::filesystem::path find_data_file(const std::string& relative_path);

}  // namespace quorvane
