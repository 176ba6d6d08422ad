// libFuzzer entry: any text must read as CDXML without failing, and whatever was
// read must write, transcode to CDX and read again.
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>

#include "formats/cdxml/cdx_transcode.h"
#include "formats/cdxml/cdxml_reader.h"
#include "formats/cdxml/cdxml_writer.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  quorvane::Document doc;
  quorvane::CdxmlImportReport report;
  if (!quorvane::parse_cdxml(text, doc, &report)) return 0;
  std::ostringstream out;
  quorvane::write_cdxml_document(doc, out, "fuzz");
  quorvane::Document again;
  if (!quorvane::parse_cdxml(out.str(), again)) __builtin_trap();
  std::string cdx;
  if (!quorvane::cdxml_to_cdx(out.str(), cdx)) __builtin_trap();
  return 0;
}
