// Shortening UTF-8 text without splitting a character: status lines show the
// first N characters of a clipboard text, and pasted text is kept to a byte
// budget. Malformed bytes count as one character each.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace quorvane {

// The longest prefix of at most max_bytes bytes that ends between characters.
std::string_view utf8_prefix_bytes(std::string_view text, size_t max_bytes);
// The prefix holding the first max_chars characters (all of the text when shorter).
std::string_view utf8_prefix_chars(std::string_view text, size_t max_chars);
// The number of characters in the text.
size_t utf8_char_count(std::string_view text);
// The text, or its first max_chars characters followed by "..." when longer.
std::string utf8_shortened(std::string_view text, size_t max_chars);

}  // namespace quorvane
