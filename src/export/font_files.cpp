/*
 * Finds a font file on disk by trying file names against folders. A built-in family and style give
 * the first name from a table; find_font_path looks for it and its substitutes in the search
 * folders, and a shorter list of names takes over when that finds nothing. No result is remembered
 * between calls, so each lookup goes to the disk again.
 */
#include "export/font_files.h"

#include <array>

#include "depict/font_alias_table.h"
#include "platform/files.h"

namespace quorvane {

namespace {

// Regular, bold, italic and bold italic files of the five built-in families.
constexpr std::array<std::array<const char*, 4>, 5> kFamilyFiles = {{
    {"Aptos-SemiBold.ttf", "Aptos-Bold.ttf", "Aptos-SemiBold-Italic.ttf", "Aptos-Bold-Italic.ttf"},
    {"Aptos-Serif.ttf", "Aptos-Serif-Bold.ttf", "Aptos-Serif-Italic.ttf",
     "Aptos-Serif-Bold-Italic.ttf"},
    {"Aptos-Mono.ttf", "Aptos-Mono-Bold.ttf", "Aptos-Mono-Italic.ttf", "Aptos-Mono-Bold-Italic.ttf"},
    {"arial.ttf", "arialbd.ttf", "ariali.ttf", "arialbi.ttf"},
    {"verdana.ttf", "verdanab.ttf", "verdanai.ttf", "verdanaz.ttf"},
}};
constexpr const char* kFallbackFiles[] = {"Aptos-SemiBold.ttf", "Aptos.ttf", "segoeui.ttf",
                                          "arial.ttf"};

}  // namespace

std::vector<std::string> font_search_folders() {
  const std::string p = exe_folder();
  std::vector<std::string> folders = {p + "/data/fonts/", p + "/fonts/", p + "/../../fonts/",
                                      "fonts/"};
  for (const std::string& s : system_font_folders()) folders.push_back(s);
  return folders;
}

std::string find_font_path(const std::string& file_name) {
  std::vector<std::string> names{file_name};
  for (std::string& s : font_file_substitutes(file_name)) names.push_back(std::move(s));
  const std::vector<std::string> folders = font_search_folders();
  // Names are the outer loop, so the exact file in the last folder still wins over a substitute in
  // the first.
  for (const std::string& name : names)
    for (const std::string& folder : folders)
      if (file_exists(folder + name)) return folder + name;
  return {};
}

std::string builtin_font_file(int family, bool bold, bool italic) {
  if (family >= 0 && family < int(kFamilyFiles.size())) {
    // Bold adds 1 to the column and italic adds 2: family 3 in bold italic reads column 3,
    // arialbi.ttf.
    const char* file = kFamilyFiles[size_t(family)][size_t((bold ? 1 : 0) + (italic ? 2 : 0))];
    std::string path = find_font_path(file);
    if (!path.empty()) return path;
  }
  // The style plays no part from here on, so a bold italic request can end in an upright face.
  for (const char* file : kFallbackFiles) {
    std::string path = find_font_path(file);
    if (!path.empty()) return path;
  }
  return {};
}

}  // namespace quorvane
