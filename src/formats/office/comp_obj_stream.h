// The "\1CompObj" stream of an embedded OLE object, which names its class and
// type for the programs that open it.
#pragma once

#include <string>
#include <string_view>

namespace quorvane {

struct CompObjTexts {
  std::string_view user_type, clipboard_format, prog_id;
};

// Header, the 16-byte class id, the three texts as length-prefixed ANSI
// strings, the Unicode marker and the three texts again in UTF-16. An empty
// text is written as a bare length of 0. The texts are ASCII.
std::string comp_obj_stream(std::string_view clsid, const CompObjTexts& ansi, const CompObjTexts& unicode);

}  // namespace quorvane
