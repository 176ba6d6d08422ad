// Reading native documents (.qvd), the multi-sheet form and the older
// single-structure form.
#pragma once

#include <string>
#include <string_view>

#include "core/document_records.h"

namespace quorvane {

// False only when the file cannot be opened; out is then unchanged. Otherwise out
// is replaced as a whole by the document read (every object id 0).
bool read_document(const std::string& path, Document& out);
// The same for a document already in memory; never fails.
void read_document_text(std::string_view text, Document& out);
// True for a line that heads a native document (only the first line can): at
// least 10 characters, beginning "# Quorvane" and holding "file".
bool is_document_header(std::string_view line);

}  // namespace quorvane
