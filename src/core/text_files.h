// Text and bytes the writers save: line feeds become CR LF where a format's files
// carry them, and every file is written atomically, so that a failed write leaves
// no partial file behind.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace quorvane {

// Every LF not already preceded by CR becomes CR LF.
std::string with_crlf(std::string_view text);
// False with "ERROR: could not write " + path when the file could not be written.
bool save_output_file(const std::string& path, std::string_view bytes, std::string& error);
// Text as the file commands write it: every line feed as CR LF, the file replaced
// whole or not at all. False when it could not be written.
bool save_text_file(const std::string& path, std::string_view text);
bool save_binary_file(const std::string& path, std::string_view bytes);
bool save_binary_file(const std::string& path, const std::vector<uint8_t>& bytes);

}  // namespace quorvane
