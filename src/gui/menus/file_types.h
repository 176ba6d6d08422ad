// File names and the file types of the file commands: the extension that picks
// what opens a file, the extension a saved file is given, and the types of the
// Save / Export As dialog in dialog order.
#pragma once

#include <span>
#include <string>

namespace quorvane {

// The text after the last '.' anywhere in the path (folder names included), its
// ASCII letters lower-cased; "" without a '.'. Bytes above 0x7F stay as they are.
std::string file_extension_lower(const std::string& path);

// The path with the extension `ext`: an extension (a last '.' after the last
// separator with a character on each side of it) equal to ext in any case stays,
// another one is replaced, and a path without one gets "." + ext.
std::string with_extension(const std::string& path, const std::string& ext);

// True when the texts are equal ignoring ASCII case (lengths first).
bool same_path_ignoring_case(const std::string& a, const std::string& b);

// The part of a path after its last '/' or '\'.
std::string file_name_of(const std::string& path);

// One type of the Save / Export As dialog; its 1-based position is its number.
struct SaveType {
  const char* label;
  const char* pattern;
  const char* extension;     // "" for "All files (*.*)"
  const char* report_label;  // what "saved ..." names; types with a computed label have ""
};

// The 26 types in dialog order.
std::span<const SaveType> save_types();
// The dialog's filter list: label and pattern of each type, NUL-separated, ending
// with an empty label.
std::string save_type_filter();

}  // namespace quorvane
