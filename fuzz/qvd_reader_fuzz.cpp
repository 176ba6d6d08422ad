// libFuzzer entry: any bytes must read into a document without failing, and
// whatever was read must write and read again.
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string_view>

#include "document/qvd_reader.h"
#include "document/qvd_writer.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  quorvane::Document doc;
  quorvane::read_document_text(std::string_view(reinterpret_cast<const char*>(data), size), doc);
  std::ostringstream out;
  quorvane::write_document(out, doc);
  quorvane::Document again;
  quorvane::read_document_text(out.str(), again);
  return 0;
}
