/*
 * Serialises three labels twice behind a class id, so each text's length field must match the
 * bytes that follow it.
 */
#include "formats/office/comp_obj_stream.h"

#include <cstdint>

#include "formats/little_endian.h"

namespace quorvane {

std::string comp_obj_stream(std::string_view clsid, const CompObjTexts& ansi, const CompObjTexts& unicode) {
  std::string s;
  append_le32(s, 0xFFFE0001u);
  append_le32(s, 0x00000A03u);
  append_le32(s, 0xFFFFFFFFu);
  s += clsid;
  for (std::string_view text : {ansi.user_type, ansi.clipboard_format, ansi.prog_id}) {
    if (text.empty()) {
      append_le32(s, 0);
      continue;
    }
    // The count includes the terminator: a four-character text gives 5.
    append_le32(s, uint32_t(text.size() + 1));
    s += text;
    s.push_back('\0');
  }
  append_le32(s, 0x71B239F4u);
  for (std::string_view text : {unicode.user_type, unicode.clipboard_format, unicode.prog_id}) {
    if (text.empty()) {
      append_le32(s, 0);
      continue;
    }
    // Counted in UTF-16 units, not bytes: four characters give 5, followed by ten bytes.
    append_le32(s, uint32_t(text.size() + 1));
    for (char c : text) append_le16(s, uint8_t(c));
    append_le16(s, 0);
  }
  return s;
}

}  // namespace quorvane
