// Opening files by their extension, for the command line, dropped files and the
// menus: native documents, CDX and CDXML drawings, reaction files and .docx
// packages open as the document; molfiles, XYZ, CIF, SMILES text and pictures are
// imported into it.
#pragma once

#include <string>
#include <vector>

struct AppState;

namespace quorvane {
struct FileFormat;
}

// Opens the paths one after the other; a failure of one does not stop the others.
void open_files_by_type(AppState& app, const std::vector<std::string>& paths);
// Opens the path with the type's reader unless it names a folder, a pipe or
// device, or a file larger than the type's read limit: then "ERROR: could not
// read " + path + " (" + why + ")" (input_file_problem) for 6 s, and nothing is
// opened. Every open command, drop and path of the command line comes through here.
void open_file_as(AppState& app, const quorvane::FileFormat& type, const std::string& path);
// An RXN or RDF file as the new document, one sheet per reaction, fitted into the
// view when `fit`. A species without a drawing of many atoms is laid out off the
// frame; the document is replaced once the reactions are placed.
void import_reactions_file(AppState& app, const std::string& path, bool fit = false);
// A CDX (by the ".cdx" extension) or CDXML drawing as the document, fitted into
// the view when `fit`. Its structures without coordinates are laid out off the
// frame first, and the drawing replaces the document on the frame that finds them
// done; true when it was loaded or is being laid out.
bool import_cdx_or_cdxml(AppState& app, const std::string& path, bool fit = false);
// The first line of a text file as SMILES, placed on the active sheet.
void import_smiles_text_file(AppState& app, const std::string& path);
// MOL / SDF and XYZ files into the editor: the import's report (or its error) on
// the status line and as the 3D view's message.
void open_molfile(AppState& app, const std::string& path);
void open_xyz(AppState& app, const std::string& path);
// A CDX or CDXML drawing, and a reaction file, fitted into the view once read.
void open_cdx_drawing(AppState& app, const std::string& path);
void open_reactions_file(AppState& app, const std::string& path);
void open_docx_drawing(AppState& app, const std::string& path);
// A picture placed on the sheet, or "ERROR: could not decode image " + path.
void open_image(AppState& app, const std::string& path);
// An import's report becomes the 3D view's message; a failure also goes to the
// status line, so that a file that could not be read says so where the user looks,
// unless an error is shown there already.
void report_import(AppState& app, bool ok, const std::string& report);
