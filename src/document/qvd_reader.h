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
// What shows that a multi-sheet document text, read into `read`, was cut short: a
// last line without its line feed (the writer ends every line with one), or fewer
// sheet blocks than its [document] block counts. Empty when nothing does.
std::string document_text_cut_short(std::string_view text, const Document& read);
// True for a line that heads a native document (only the first line can): at
// least 10 characters, beginning "# Quorvane" and holding "file".
bool is_document_header(std::string_view line);

}  // namespace quorvane
