// Any clipboard "HTML Format" text reads into rich cells; what is read exports and
// reads again.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "depict/html_format.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace quorvane;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const auto cells = import_html_fragment(text);
  (void)import_html_fragment(export_html_fragment(cells));
  (void)html_format_clipboard_text(text);
  return 0;
}
