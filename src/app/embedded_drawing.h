// The drawing an office program hands over with "-embedding-edit PATH": reading
// it at start-up, and whether the file may be written over at the end. A file
// that holds something other than a document is never replaced behind the
// user's back, and an unchanged drawing is not rewritten.
#pragma once

#include <string>

#include "core/document_records.h"

struct AppState;

namespace quorvane {

enum class EmbeddedRead { ok, missing, not_readable, not_a_document };

// Reads the file at path. It is a document when it is empty (a new drawing), when
// its first line is a document header, or when its older headerless form yields
// a structure with atoms. `out` is replaced only for `ok`.
EmbeddedRead read_embedded_drawing(const std::string& path, Document& out);

// The status text of a failed read ("" for ok): "ERROR: could not read " + path
// and why.
std::string embedded_read_message(EmbeddedRead result, const std::string& path);

// True when the file at path may be replaced by the drawing: it is missing, or it
// still reads as a document.
bool embedded_file_replaceable(const std::string& path);

}  // namespace quorvane

// Whether the end of the session writes the drawing back: in embedding mode, when
// it was edited since it was read and its file may be replaced.
bool embedded_drawing_needs_write_back(const AppState& app);
