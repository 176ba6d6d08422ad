// Reading CDXML documents: every page becomes a sheet of its own size, its
// drawing objects become sheet objects, and the import report counts what was
// placed, flattened, skipped and ignored.
#pragma once

#include <cstddef>
#include <cstdint>
#include <iosfwd>
#include <string>
#include <string_view>

#include "core/document_records.h"

namespace quorvane {

struct CdxmlImportReport {
  int32_t pages = 0;
  int32_t fragments = 0;
  int32_t arrows = 0;
  int32_t texts = 0;
  int32_t graphics = 0;
  int32_t groups_flattened = 0;
  int32_t unsupported_skipped = 0;
  int32_t unknown_ignored = 0;

  // "1 page(s), 2 fragment(s), ..." with the non-zero extra counters after "  |  ".
  std::string summary() const;
};

// True when at least one page was read; then the document's sheets are replaced,
// its active sheet is 0 and its next object id 1. On false it is left as it was.
bool parse_cdxml(const std::string& text, Document& doc, CdxmlImportReport* report = nullptr);
bool read_cdxml_file(const std::string& path, Document& doc, CdxmlImportReport* report = nullptr);

// A regular file is read through a window of this many bytes (growing only to
// hold one object larger than it), so a large document is never held whole.
inline constexpr size_t kCdxmlReadWindow = 128 * 1024;
bool read_cdxml_file(const std::string& path, Document& doc, CdxmlImportReport* report, size_t window);
// The same read on the next `size` bytes of a seekable stream: the result is
// parse_cdxml's on those bytes.
bool read_cdxml_stream(std::istream& in, uint64_t size, Document& doc, CdxmlImportReport* report,
                       size_t window = kCdxmlReadWindow);

// Without leading and trailing blanks, tabs, carriage returns and line feeds.
std::string trim(std::string_view s);
// One of the five text families (0 Sans, 1 Serif, 2 Mono, 3 Arial, 4 Verdana).
int cdxml_family_index(std::string_view font_name);

}  // namespace quorvane
