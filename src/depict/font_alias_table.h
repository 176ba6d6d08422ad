// The one table that maps the face files the editor asks for (the Windows and
// Office faces its styles and documents name) to free faces of Debian's font
// packages, and the system folders those packages install into.
#pragma once

#include <string>
#include <vector>

namespace quorvane {

struct FontAlias {
  const char* wanted;      // file name as the face ladders ask for it
  const char* substitute;  // a free file with the same role
  const char* package;     // the Debian package that ships it
};

// Substitutes for a wanted file name, best first (empty when none).
std::vector<std::string> font_file_substitutes(const std::string& wanted);
// The system folders searched last, each ending in '/'.
const std::vector<std::string>& system_font_folders();
// For tests only, which pin which fonts exist: replaces that list; null restores it.
void set_system_font_folders(const std::vector<std::string>* folders);

}  // namespace quorvane
