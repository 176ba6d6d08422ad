// The reply writers of the assistant bridge: replies are built as compact text
// (no spaces, keys in a fixed order), every number and text going through
// json_number and json_string so that a reply is always one valid JSON line.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "depict/object_bounds.h"

namespace quorvane::live {

// A box on the sheet in millimetres (x right, y down); invalid boxes are all zero.
using SheetBox = ObjectBounds;

// "null" for a value that is not finite; otherwise "%.2f" with trailing zeros and
// a trailing point removed, and "-0" written "0".
std::string json_number(double value);
// The text as a JSON string literal: the short escapes for tab, line feed,
// carriage return, quote and backslash, "\u00XX" for the other control bytes,
// UTF-8 characters unchanged and "\ufffd" for each byte that begins none (so a
// reply is valid UTF-8 whatever a text it quotes holds).
std::string json_string(std::string_view text);
// The length of the well-formed UTF-8 character at text[at] (1 to 4), or 0 for
// a byte that begins none: overlong forms, surrogates and code points past
// U+10FFFF are ill-formed.
size_t utf8_char_length(std::string_view text, size_t at);
// The offset of the first byte of the text that begins no well-formed UTF-8
// character, or npos when there is none.
size_t first_invalid_utf8(std::string_view text);
// "[x0,y0,x1,y1]" by json_number; the valid flag is the caller's to test.
std::string box_json(const SheetBox& box);
// The low 24 bits as the JSON string "#RRGGBB".
std::string colour_json(uint32_t colour);
// "[" + the already written JSON texts joined by "," + "]".
std::string json_array(const std::vector<std::string>& items);

}  // namespace quorvane::live
