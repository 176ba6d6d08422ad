// Writing native documents and saving them so that the target file is either
// left as it was or replaced whole.
#pragma once

#include <ostream>
#include <string>

#include "core/document_records.h"

namespace quorvane {

// The whole document; errors show as the stream's failure state.
void write_document(std::ostream& out, const Document& doc);
// True when the file at path now holds the document. The text goes to a temporary
// file beside the target, is flushed to the disk and then renamed over it.
bool save_document(const Document& doc, const std::string& path);

}  // namespace quorvane
