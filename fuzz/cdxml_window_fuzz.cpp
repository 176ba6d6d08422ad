// libFuzzer entry: a CDXML text read through a small window (its size taken
// from the input's length, so any corpus file serves) must give exactly what the
// text parsed whole gives: the same success, report and written document.
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>

#include "formats/cdxml/cdxml_reader.h"
#include "formats/cdxml/cdxml_writer.h"

namespace {

std::string written(const quorvane::Document& doc) {
  std::ostringstream out;
  quorvane::write_cdxml_document(doc, out, "fuzz");
  return out.str();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  quorvane::Document whole, windowed;
  quorvane::CdxmlImportReport whole_report, windowed_report;
  const bool parsed = quorvane::parse_cdxml(text, whole, &whole_report);
  std::istringstream in(text);
  const bool read = quorvane::read_cdxml_stream(in, size, windowed, &windowed_report, 1 + size % 61);
  if (read != parsed || windowed_report.summary() != whole_report.summary()) __builtin_trap();
  if (parsed && written(windowed) != written(whole)) __builtin_trap();
  return 0;
}
