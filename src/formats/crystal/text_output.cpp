/*
 * Prepares output text and saves it, reporting a failed write as a message.
 */
#include "formats/crystal/text_output.h"

#include "platform/files.h"

namespace quorvane {

std::string with_crlf(std::string_view text) {
  std::string out;
  out.reserve(text.size() + text.size() / 16);
  for (size_t i = 0; i < text.size(); ++i) {
    // Existing CR LF pairs stay as they are: "a\nb\r\n" becomes "a\r\nb\r\n", and a second pass
    // changes nothing.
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
  error.clear();
  return true;
}

}  // namespace quorvane
