// Style preset files: "# Quorvane style preset: NAME", then one "key value" line
// per Style field. The user's presets, and the settings file (the reserved preset
// "__settings__"), live in the "presets" folder of the user's data folder
// (platform user_data_folder); the shipped ones in a "data/style-presets" folder
// found at run time.
#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "core/style.h"

namespace quorvane {

inline constexpr const char* kPresetHeader = "# Quorvane style preset: ";

// True for a name that can stand as one file name: not empty, no '/', '\\' or NUL,
// and not "." or ".." nor holding "..". Names that reach a path are checked with it.
bool is_safe_file_name(const std::string& name);

// The user's data folder + "/presets", created when missing, on every call.
std::string user_presets_folder();
// user_presets_folder() + "/" + name + ".style" ("" for a name that is not safe).
std::string preset_file_path(const std::string& name);

// The Style lines of a preset in their fixed order (no header, no extras).
void write_style_preset_lines(const Style& style, std::ostream& out);

// The first candidate folder holding a ".style" file: the program's folder +
// "/data/style-presets", then "data/style-presets" under the current folder and
// one, two and three parent folders up; "" when none does.
std::string builtin_style_presets_folder();
// Shipped preset names, sorted ascending (byte order).
std::vector<std::string> list_builtin_style_presets();
// The user's preset names in folder order, without "__settings__".
std::vector<std::string> list_user_style_presets();

}  // namespace quorvane
