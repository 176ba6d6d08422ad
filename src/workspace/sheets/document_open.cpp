/*
 * Reads a native document or the drawing in a .docx package into a local Document and installs it
 * through load_document once it has been read. Failures up to that point leave the open document
 * alone and end in a status message. may_replace_document is asked just before installing, and the
 * path or package is recorded just after, since load_document resets those records. A .docx
 * drawing with structures lacking coordinates takes a detour through lay_out_drawing_then, and the
 * same install step runs when the layout is done.
 */
#include "workspace/sheets/document_open.h"

#include <string_view>
#include <vector>

#include "core/input_files.h"
#include "document/qvd_reader.h"
#include "formats/cdxml/cdxml_reader.h"
#include "formats/office/docx_package.h"
#include "platform/files.h"
#include "workspace/state/app_records.h"
#include "workspace/state/document_info.h"
#include "workspace/state/document_state.h"
#include "workspace/sheets/drawing_layout.h"
#include "workspace/sheets/editor_document.h"
#include "workspace/state/status_line.h"
#include "workspace/state/view_state.h"

namespace {

// The first line of a native document: its header, or (older single-structure
// files) a section name in brackets.
bool looks_like_document(std::string_view text) {
  if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
  while (!text.empty() && (text.front() == '\r' || text.front() == '\n' || text.front() == ' ' || text.front() == '\t'))
    text.remove_prefix(1);
  const size_t end = text.find_first_of("\r\n");
  const std::string_view line = text.substr(0, end);
  // A NUL in the first line rules the file out as text.
  if (line.find('\0') != std::string_view::npos) return false;
  if (line.substr(0, 10) == "# Quorvane") return true;
  // "[a]" passes and "[]" does not. The bracket must end the line, so a trailing blank fails too.
  return line.size() >= 3 && line.front() == '[' && line.back() == ']';
}

}  // namespace

std::string native_document_problem(const std::string& path, std::string* text) {
  std::string bytes;
  const quorvane::InputFile file =
      quorvane::read_input_file(path, quorvane::kMaxDocumentFileBytes, bytes);
  if (const std::string problem = quorvane::input_file_problem(file, quorvane::kMaxDocumentFileBytes);
      !problem.empty())
    return problem;
  if (!looks_like_document(bytes)) return "not a Quorvane document";
  if (text) *text = std::move(bytes);
  return {};
}

bool open_native_document(AppState& app, const std::string& path) {
  // The version read, taken before the read: a change while it is read shows as one.
  const quorvane::FileStamp version = quorvane::file_stamp(path);
  std::string text;
  const std::string problem = native_document_problem(path, &text);
  if (!problem.empty()) {
    set_status(app, "ERROR: could not read " + path + " (" + problem + ")", 4);
    return false;
  }
  std::string_view body = text;
  if (body.substr(0, 3) == "\xEF\xBB\xBF") body.remove_prefix(3);  // a byte-order mark some editors add
  quorvane::Document doc;
  quorvane::read_document_text(body, doc);
  // Worked out while doc still holds what was read; load_document below takes its content away.
  const std::string cut = quorvane::document_text_cut_short(body, doc);
  // Asked only after the file has proved readable, so a bad path never makes the user decide about
  // unsaved edits.
  if (!may_replace_document(app, "opening", path)) return false;
  load_document(app, std::move(doc));
  ++sheet_object_generation_of(app);
  view_of(app).fit_unless_shown = true;
  if (!cut.empty()) {
    // What could be read is shown; Save asks for a path rather than write the
    // shortened document over the file.
    set_status(app, "ERROR: " + path + " ends early (" + cut + "): showing what could be read", 8);
    return true;
  }
  // Must follow load_document, which clears both fields. The cut-short case above returns with
  // them still empty.
  document_state_of(app).document_path = path;
  document_state_of(app).document_file = version;
  set_status(app, "opened: " + path, 3);
  return true;
}

bool cmd_open_docx_drawing(AppState& app, const std::string& path) {
  quorvane::Document doc;
  doc.next_object_id = 1;
  quorvane::DocxImportState state;
  quorvane::CdxmlImportReport report;
  // Makes the reader list structures without coordinates in report.unlaid instead of laying them
  // out itself.
  report.leave_layouts = true;
  std::string message;
  if (!quorvane::open_docx_drawing(path, doc, &state, &report, &message)) {
    set_status(app, "ERROR: " + message, 6);
    return false;
  }
  // Runs at once or after the layout, so it takes the AppState as an argument and asks about
  // replacing at that moment: edits made during the layout are counted.
  auto load = [path, report](AppState& a, quorvane::DocxImportState&& package, quorvane::Document&& drawing) {
    if (!may_replace_document(a, "opening", path)) return false;
    load_document(a, std::move(drawing));
    // load_document resets document_info, so the package is stored after it. The path is read here
    // before the next line moves the package away.
    document_info_of(a).package_path = package.path.empty() ? path : package.path;
    document_info_of(a).package = std::move(package);
    set_status(a,
               "opened the drawing in " + document_info_of(a).package_path + ": " +
                   document_info_of(a).package.summary() + " | " + report.summary(),
               6);
    return true;
  };
  if (report.unlaid.empty()) return load(app, std::move(state), std::move(doc));
  // Structures without coordinates are laid out off the frame; the drawing
  // replaces the document once they are all placed.
  auto package = std::make_shared<quorvane::DocxImportState>(std::move(state));
  lay_out_drawing_then(
      app, std::move(doc), report, "the structures of " + path,
      [load, package](AppState& a, quorvane::Document&& drawing) { load(a, std::move(*package), std::move(drawing)); },
      SmallLayouts::on_worker);
  // True means the layout was handed over; a refusal inside `load` does not reach this caller.
  return true;
}
