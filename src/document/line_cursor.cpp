/*
 * Cuts a document's text into lines and steps over blank and comment lines when the next one is
 * asked for.
 */
#include "document/line_cursor.h"

namespace quorvane {

const std::string* LineCursor::peek() {
  while (index < lines.size()) {
    const std::string& l = lines[index];
    if (!l.empty() && l[0] != '#') return &l;
    ++index;
  }
  return nullptr;
}

LineCursor LineCursor::from_text(std::string_view text) {
  LineCursor c;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    const bool last = end == std::string_view::npos;
    if (last) end = text.size();
    std::string_view l = text.substr(start, end - start);
    if (!l.empty() && l.back() == '\r') l.remove_suffix(1);
    c.lines.emplace_back(l);
    // Text that ends in a line feed leaves through the loop condition and adds no empty last line.
    if (last) break;
    start = end + 1;
  }
  return c;
}

}  // namespace quorvane
