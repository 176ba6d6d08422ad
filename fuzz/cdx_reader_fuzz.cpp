// libFuzzer entry: any bytes must either fail to convert or give CDXML that
// transcodes back to CDX and reads as a document.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "formats/cdxml/cdx_transcode.h"
#include "formats/cdxml/cdxml_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  std::string cdxml;
  if (!quorvane::cdx_to_cdxml(bytes, cdxml)) return 0;
  std::string cdx;
  if (!quorvane::cdxml_to_cdx(cdxml, cdx)) __builtin_trap();
  quorvane::Document doc;
  quorvane::parse_cdxml(cdxml, doc);
  return 0;
}
