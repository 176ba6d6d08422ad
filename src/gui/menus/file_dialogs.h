// The general file dialog of the file commands, and saving their text and bytes.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// The Save (save = true) or Open dialog; a null filter, extension or title gives
// "XYZ coordinates (*.xyz)", "xyz" and "Save 3D as .xyz" / "Load .xyz into 3D
// view". The chosen path, "" when cancelled.
std::string choose_xyz_file(void* owner, bool save, const std::string& initial_name,
                            const char* filter, const char* extension, const char* title);

namespace quorvane {

// Text as the file commands write it: every line feed as CR LF, the file replaced
// whole or not at all. False when it could not be written.
bool save_text_file(const std::string& path, std::string_view text);
bool save_binary_file(const std::string& path, std::string_view bytes);
bool save_binary_file(const std::string& path, const std::vector<uint8_t>& bytes);

}  // namespace quorvane
