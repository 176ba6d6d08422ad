// The lines of a native document and the position of the next one.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace quorvane {

struct LineCursor {
  std::vector<std::string> lines;
  size_t index = 0;

  // Skips (consumes) blank lines and lines beginning with "#", then gives the next
  // line without consuming it (the caller steps `index` past it); null at the end.
  const std::string* peek();

  // Splits text at line feeds and removes one carriage return at the end of each line.
  static LineCursor from_text(std::string_view text);
};

}  // namespace quorvane
