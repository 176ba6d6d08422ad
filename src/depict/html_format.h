// Styled text exchanged with office programs as "HTML Format": only bold, italic,
// sub- and superscripts and line breaks cross this boundary.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "depict/rich_edit.h"

namespace quorvane {

std::string export_html_fragment(const std::vector<RichCell>& cells);
std::vector<RichCell> import_html_fragment(std::string_view text);
std::string html_attribute(std::string_view tag, std::string_view name);
std::string css_property(std::string_view style, std::string_view name);

// The clipboard text of "HTML Format" around a fragment: the 105-byte
// "Version:0.9" header with its four byte offsets, then the html, body and
// fragment markers. The terminating zero byte is left to the clipboard writer.
std::string html_format_clipboard_text(std::string_view fragment);

// One to four bytes of UTF-8. Surrogates and values above U+10FFFF cannot be
// encoded and give U+FFFD instead.
std::string utf8_encode(unsigned code_point);

}  // namespace quorvane
