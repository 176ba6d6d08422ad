// The lines of a native document and the position of the next one.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace quorvane {

struct LineCursor {
  std::vector<std::string> lines;
  size_t index = 0;

  // Skips (consumes) blank lines and lines beginning with "#", then copies the next
  // line without consuming it; false at the end of the lines.
  bool peek(std::string& line);
  // peek, and on success consumes the line.
  bool next(std::string& line);
  // peek without the copy; null at the end.
  const std::string* peek_line();
  const std::string* next_line();

  // Splits text at line feeds and removes one carriage return at the end of each line.
  static LineCursor from_text(std::string_view text);
};

}  // namespace quorvane
