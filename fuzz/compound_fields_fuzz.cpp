// Any texts number and render as compound fields: the input is cut at each byte
// 0x1E into texts placed down a sheet, numbered, then each rendered.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "reaction/compound_fields.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace quorvane;
  const std::string input(reinterpret_cast<const char*>(data), size);
  std::vector<Sheet> sheets(2);
  size_t from = 0;
  int i = 0;
  while (from <= input.size()) {
    const size_t cut = input.find('\x1e', from);
    PlacedText t;
    t.text = input.substr(from, cut == std::string::npos ? std::string::npos : cut - from);
    t.x = float(i % 3) * 40;
    t.y = float(i) * 4;
    sheets[size_t(i % 2)].objects.emplace_back(std::move(t));
    ++i;
    if (cut == std::string::npos) break;
    from = cut + 1;
  }
  CompoundNumbering table;
  renumber_compound_fields(sheets, table);
  for (const Sheet& s : sheets)
    for (const SheetObject& o : s.objects) {
      const std::string& text = o.get<PlacedText>().text;
      const std::string shown = render_compound_fields(table, text);
      if (!has_compound_fields(text) && shown != text) std::abort();  // plain text stays as typed
    }
  return 0;
}
