// Saving the text of the 3D writers: line feeds become CR LF where the format's
// files carry them, and the file is written atomically so that a failed write
// leaves no partial file behind.
#pragma once

#include <string>
#include <string_view>

namespace quorvane {

// Every LF not already preceded by CR becomes CR LF.
std::string with_crlf(std::string_view text);
// False with "ERROR: could not write " + path when the file could not be written.
bool save_output_file(const std::string& path, std::string_view bytes, std::string& error);

}  // namespace quorvane
