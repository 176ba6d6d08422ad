/*
 * Reads a file into a scratch document and sorts the outcome into one of four results. The replace
 * test runs that same read again, and the write-back test rests on the replace test, so what
 * counts as a document is settled in one place.
 */
#include "app/embedded_drawing.h"

#include <exception>
#include <string_view>
#include <vector>

#include "document/qvd_reader.h"
#include "platform/files.h"
#include "workspace/state/app_records.h"
#include "workspace/state/document_state.h"

namespace quorvane {

namespace {

bool holds_atoms(const Document& doc) {
  for (const Sheet& sheet : doc.sheets)
    for (const SheetObject& o : sheet.objects)
      if (const PlacedFragment* f = o.as_fragment(); f && f->graph.live_atom_count > 0) return true;
  return false;
}

}  // namespace

EmbeddedRead read_embedded_drawing(const std::string& path, Document& out) {
  if (!file_exists(path)) return EmbeddedRead::missing;
  std::vector<unsigned char> bytes;
  if (!platform::is_regular_file(path) || !read_file_bytes(path, bytes))
    return EmbeddedRead::not_readable;
  const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  // Parsing goes into a local document, so a throw halfway or a refusal further down leaves `out`
  // as it was.
  Document doc;
  try {
    read_document_text(text, doc);
  } catch (const std::exception&) {
    return EmbeddedRead::not_a_document;
  }
  // With no line break, find gives npos and the whole text is the first line. A trailing CR is cut
  // so that LF and CRLF files give the header test the same line.
  const std::string_view first_line = text.substr(0, text.find('\n'));
  const bool header = is_document_header(
      first_line.ends_with('\r') ? first_line.substr(0, first_line.size() - 1) : first_line);
  // Parsing without a throw is not enough: text with neither a header nor atoms is refused, while
  // an empty file passes with neither.
  if (!text.empty() && !header && !holds_atoms(doc)) return EmbeddedRead::not_a_document;
  out = std::move(doc);
  return EmbeddedRead::ok;
}

std::string embedded_read_message(EmbeddedRead result, const std::string& path) {
  switch (result) {
    case EmbeddedRead::ok:
      return {};
    case EmbeddedRead::missing:
      return "ERROR: could not read " + path + ": no such file";
    case EmbeddedRead::not_readable:
      return "ERROR: could not read " + path + ": not a readable file";
    case EmbeddedRead::not_a_document:
      return "ERROR: could not read " + path + ": not a Quorvane document; closing leaves it as it is";
  }
  return {};
}

bool embedded_file_replaceable(const std::string& path) {
  Document doc;
  const EmbeddedRead r = read_embedded_drawing(path, doc);
  return r == EmbeddedRead::ok || r == EmbeddedRead::missing;
}

}  // namespace quorvane

bool embedded_drawing_needs_write_back(const AppState& app) {
  // The file is read and parsed again only when the two cheaper tests pass.
  return !embedding_path_of(app).empty() && document_state_of(app).edit_count != document_state_of(app).saved_count &&
         quorvane::embedded_file_replaceable(embedding_path_of(app));
}
