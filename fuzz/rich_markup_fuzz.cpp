// Any text reads as rich markup: runs, plain text with spans and back, extents.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "depict/rich_markup.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace quorvane;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  std::string plain;
  std::vector<RichSpan> spans;
  split_rich_text(text, plain, spans);
  (void)write_rich_markup(plain, spans);
  (void)strip_rich_markup(text);
  (void)text_extent_chars(text);
  return 0;
}
