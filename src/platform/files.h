// Paths, folders and the command line: the small file-system layer the shell uses.
// All paths are UTF-8; nothing here throws except allocation failures.
#pragma once

#include <string>
#include <vector>

namespace quorvane {

// The running program's folder without a trailing separator ("" when unknown).
std::string exe_folder();
// Makes exe_folder() answer `folder` (tests run the shell against a scratch folder);
// an empty text restores the real answer.
void set_exe_folder_override(const std::string& folder);

// True when the path names an existing file or folder.
bool file_exists(const std::string& path);
// Creates one folder level; true when it was created or already existed.
bool ensure_folder(const std::string& path);
// The regular files of a folder whose names end in `suffix` (compared without
// regard to ASCII case), as folder + "/" + name, in the order the folder lists them.
std::vector<std::string> list_files_with_suffix(const std::string& folder, const std::string& suffix);
// Moves the first file over the second, replacing it.
bool replace_file(const std::string& existing_path, const std::string& new_path);
// The whole file; false when it cannot be opened or read.
bool read_file_bytes(const std::string& path, std::vector<unsigned char>& out);

// The program's own configuration folder: $XDG_CONFIG_HOME/quorvane, else
// ~/.config/quorvane ("" when neither can be formed). Not created here.
std::string user_config_folder();

// The process arguments without the program path, as main() received them.
void set_command_line(int argc, const char* const* argv);
void set_command_line(std::vector<std::string> args);
std::vector<std::string> command_line_utf8();

}  // namespace quorvane
