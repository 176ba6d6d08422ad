/*
 * Saves text and bytes through the platform's atomic write, with line endings converted only on
 * the text path.
 */
#include "core/text_files.h"

#include "platform/files.h"

namespace quorvane {

std::string with_crlf(std::string_view text) {
  std::string out;
  out.reserve(text.size() + text.size() / 16);
  for (size_t i = 0; i < text.size(); ++i) {
    // Looks back at the input, so an existing CR LF passes unchanged: "a\nb\r\n" becomes
    // "a\r\nb\r\n". Index 0 is tested first because no byte precedes it.
    if (text[i] == '\n' && (i == 0 || text[i - 1] != '\r')) out += '\r';
    out += text[i];
  }
  return out;
}

bool save_output_file(const std::string& path, std::string_view bytes, std::string& error) {
  if (!platform::write_file_atomic(path, bytes)) {
    error = "ERROR: could not write " + path;
    return false;
  }
  // Clears a message left by an earlier failure.
  error.clear();
  return true;
}

bool save_text_file(const std::string& path, std::string_view text) {
  return platform::write_file_atomic(path, with_crlf(text));
}

bool save_binary_file(const std::string& path, std::string_view bytes) {
  return platform::write_file_atomic(path, bytes);
}

bool save_binary_file(const std::string& path, const std::vector<uint8_t>& bytes) {
  return save_binary_file(
      path, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

}  // namespace quorvane
