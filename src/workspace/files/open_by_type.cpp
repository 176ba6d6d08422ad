#include "workspace/files/open_by_type.h"

#include <algorithm>
#include <fstream>
#include <memory>

#include "chem/smiles_reader.h"
#include "core/input_files.h"
#include "formats/cdxml/cdx_transcode.h"
#include "formats/cdxml/cdxml_reader.h"
#include "formats/molfile/reaction_import.h"
#include "formats/molfile/rxn_reader.h"
#include "workspace/sheets/background_layout.h"
#include "workspace/state/app_records.h"
#include "workspace/state/command_guard.h"
#include "workspace/files/crystal_commands.h"
#include "workspace/sheets/document_open.h"
#include "workspace/sheets/drawing_layout.h"
#include "workspace/sheets/editor_document.h"
#include "workspace/state/file_command_states.h"
#include "workspace/files/file_types.h"
#include "workspace/sheets/image_placement.h"
#include "workspace/files/molecule_import.h"
#include "workspace/sheets/placement.h"
#include "workspace/sheets/smiles_to_sheet.h"
#include "workspace/state/status_line.h"
#include "workspace/state/view_state.h"

namespace {

bool load_imported_drawing(AppState& app, quorvane::Document&& doc, const std::string& path,
                           const quorvane::CdxmlImportReport& report) {
  if (!may_replace_document(app, "opening", path)) return false;
  load_document(app, std::move(doc));
  view_of(app).view_zoom = 0;
  set_status(app, "imported " + path + ": " + report.summary(), 5);
  return true;
}

}  // namespace

bool import_cdx_or_cdxml(AppState& app, const std::string& path, bool fit) {
  quorvane::Document doc;
  quorvane::CdxmlImportReport report;
  report.leave_layouts = true;
  const bool cdx = quorvane::file_extension_lower(path) == "cdx";
  const bool ok = cdx ? quorvane::import_cdx_file(path, doc, &report)
                      : quorvane::read_cdxml_file(path, doc, &report);
  if (!ok) {
    set_status(app, "ERROR: no readable " + std::string(cdx ? "CDX" : "CDXML") + " page in " + path,
               4);
    return false;
  }
  if (report.unlaid.empty()) {
    if (!load_imported_drawing(app, std::move(doc), path, report)) return false;
    if (fit) view_of(app).fit_drawing_request = true;
    return true;
  }
  // Structures without coordinates are laid out off the frame; the drawing
  // replaces the document once they are all placed.
  lay_out_drawing_then(app, std::move(doc), report, "the structures of " + path,
                       [report, path, fit](AppState& a, quorvane::Document&& drawing) {
                         if (load_imported_drawing(a, std::move(drawing), path, report) && fit)
                           view_of(a).fit_drawing_request = true;
                       },
                       SmallLayouts::on_worker);
  return true;
}

void import_reactions_file(AppState& app, const std::string& path, bool fit) {
  // Species without a drawing are laid out as the file is read: a large one off
  // the frame, the reactions replacing the document once they are placed.
  read_reaction_file_then(app, path, "the reactions of " + path, [path, fit](AppState& a, ReactionsRead&& read) {
    if (fit) view_of(a).fit_drawing_request = true;
    if (!read.ok) {
      set_status(a, "ERROR: " + read.error + " (" + path + ")", 5);
      return;
    }
    if (!may_replace_document(a, "opening", path)) return;
    load_document(a, std::move(read.doc));
    view_of(a).view_zoom = 0;
    set_status(a, "imported " + path + ": " + quorvane::import_reactions_report(read.report), 5);
  });
}

void import_smiles_text_file(AppState& app, const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  // The first line only, and no more of it than the longest SMILES the sheet takes
  // (with room for its line end): the rest of a list of any size is never read.
  std::string line(kMaxSheetSmilesBytes + 2, '\0');
  if (in) in.read(line.data(), std::streamsize(line.size()));
  line.resize(size_t(in.gcount()));
  const size_t end = line.find('\n');
  if (end == std::string::npos && line.size() > kMaxSheetSmilesBytes + 1) {
    set_status(app, "ERROR: the first line of " + path + " is longer than the " + std::to_string(kMaxSheetSmilesBytes) +
                        " bytes of the longest SMILES the editor reads", 5);
    return;
  }
  line.resize(std::min(end, line.size()));
  if (line.empty()) {
    set_status(app, "ERROR: no SMILES in " + path, 4);
    return;
  }
  while (!line.empty() && (line.back() == '\r' || line.back() == ' ')) line.pop_back();
  SmilesPlacing how;
  how.what = "the SMILES of " + path;
  how.done = "loaded SMILES from " + path;
  how.error_prefix = "SMILES error: ";
  place_smiles_on_sheet(app, quorvane::extract_smiles_token(line), how);
}

void report_import(AppState& app, bool ok, const std::string& report) {
  view3d_of(app).message = report;
  // An error already on the status line (an earlier file of the same open) stays.
  const bool error_shown = status_text_of(app).rfind("ERROR", 0) == 0 && status_until_of(app) > frame_time_of(app);
  if (!ok && !error_shown) {
    set_status(app, report, 6);
    status_error_of(app) = 1;
  }
}

namespace {

// A structure file's report, on the status line whether it succeeded or not.
void report_structure_import(AppState& app, bool ok, const std::string& report) {
  report_import(app, ok, report);
  if (ok) set_status(app, report, 5);
}

}  // namespace

void open_molfile(AppState& app, const std::string& path) {
  std::string report;
  report_structure_import(app, import_molfile_sdf(app, path, report), report);
}

void open_xyz(AppState& app, const std::string& path) {
  std::string report;
  const bool ok = import_xyz_into_editor(app, path, report);
  report_structure_import(app, ok, report);
  if (ok) view_of(app).fit_drawing_request = true;
}

void open_cdx_drawing(AppState& app, const std::string& path) { import_cdx_or_cdxml(app, path, true); }

void open_reactions_file(AppState& app, const std::string& path) { import_reactions_file(app, path, true); }

void open_docx_drawing(AppState& app, const std::string& path) { cmd_open_docx_drawing(app, path); }

void open_image(AppState& app, const std::string& path) {
  std::string why;
  if (insert_image_file(app, path, &why))
    set_status(app, "placed image: " + path, 3);
  else
    set_status(app, "ERROR: could not decode image " + path + " (" + why + ")", 6);
}

void open_file_as(AppState& app, const quorvane::FileFormat& type, const std::string& path) {
  // Looked at before it is opened: a named pipe would hold the open, and a folder
  // or an outsized file would be read to no end. A missing or unreadable file is
  // left to the reader, which says so in its own words.
  const quorvane::InputFile file = quorvane::inspect_input_file(path);
  if (file.kind != quorvane::InputFile::missing && file.kind != quorvane::InputFile::unreadable)
    if (const std::string problem = quorvane::input_file_problem(file, type.read_limit); !problem.empty()) {
      set_status(app, "ERROR: could not read " + path + " (" + problem + ")", 6);
      return;
    }
  type.open(app, path);
}

void open_files_by_type(AppState& app, const std::vector<std::string>& paths) {
  for (const std::string& path : paths) {
    const std::string e = quorvane::file_extension_lower(path);
    run_guarded(app, [&] {
      // A native document keeps the view it was saved with while that shows all of
      // it; an imported drawing is fitted into the view.
      view_of(app).fit_drawing_request = e != "qvd" && e != "docx";
      if (const quorvane::FileFormat* f = quorvane::format_opening(e))
        open_file_as(app, *f, path);
      else
        set_status(app, "unsupported drop type: " + e + " (" + path + ")", 4);
    });
  }
}
