// The general file dialog of the file commands (their text and bytes are saved
// through core/text_files.h).
#pragma once

#include <string>

// The Save (save = true) or Open dialog; a null filter, extension or title gives
// "XYZ coordinates (*.xyz)", "xyz" and "Save 3D as .xyz" / "Load .xyz into 3D
// view". The chosen path, "" when cancelled.
std::string choose_xyz_file(void* owner, bool save, const std::string& initial_name,
                            const char* filter, const char* extension, const char* title);
