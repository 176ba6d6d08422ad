// The font files exported pictures and pages are drawn with: the folders a font
// file is looked for in, the file of a name (or of a free substitute), and the
// files of the five built-in label families.
#pragma once

#include <string>
#include <vector>

namespace quorvane {

// The folder prefixes a font file name is tried in, in order: the program's
// "data/fonts/", "fonts/" and "../../fonts/", the working folder's "fonts/", then
// the system font folders of the free font packages.
std::vector<std::string> font_search_folders();
// Folder + file for the first folder that holds the file itself, else the first
// that holds one of its free substitutes; "" when none.
std::string find_font_path(const std::string& file_name);
// The TrueType file of a built-in family (0 Sans, 1 Serif, 2 Mono, 3 Arial,
// 4 Verdana) in a weight and slant; for any other family, or when that file is
// missing, the first fallback file found; "" when none.
std::string builtin_font_file(int family, bool bold, bool italic);

}  // namespace quorvane
