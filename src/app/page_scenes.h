// Whole pages as scenes for every page output (Export Sheet, printing, package
// previews, the assistant's page view and files), with text measured and inked by
// the font files the output draws with, falling back on the faces the window
// loaded; the font file of a family, weight and slant; the raster picture of the
// editor's structure; the vector page writers and what the Save / Export As
// writers take of the user interface. No window is needed.
#pragma once

#include <string>

#include "core/graph.h"
#include "core/raster_image.h"
#include "depict/chem_label.h"
#include "depict/vector_scene.h"
#include "export/sheet_scene.h"
#include "workspace/files/save_types.h"

struct AppState;

// Stores the editor into its sheet, then the active sheet's scene (opaque); an
// empty white scene of size 0 without a valid active sheet.
quorvane::VectorScene sheet_scene_now(AppState& app, quorvane::SheetSceneReport& report);
// The given sheet as it is stored (the editor is not written back first).
quorvane::VectorScene sheet_scene_of(AppState& app, const quorvane::Sheet& sheet,
                                     bool opaque_background, quorvane::SheetSceneReport& report);
// Stores the editor, then the sheet at `index` with a transparent background; an
// empty white scene for an index outside the sheet list.
quorvane::VectorScene sheet_scene_at(AppState& app, int index, quorvane::SheetSceneReport& report);
quorvane::VectorScene active_sheet_scene(AppState& app);

// The options every page scene is built with.
quorvane::SheetSceneOptions sheet_scene_options(AppState& app, bool opaque_background);
// The measurer of the regular face of the editor's label font family.
quorvane::TextMeasure scene_measurer(AppState& app);
quorvane::TextMeasure scene_label_measurer(const std::string& family, bool bold, bool italic);
// The TrueType file those measurers read for a face; "" when they measure with
// the window's faces (no usable file).
std::string scene_font_file(const std::string& family, bool bold, bool italic);
quorvane::labelink::GlyphInkProvider scene_label_glyphs(const std::string& family, bool bold,
                                                        bool italic);
// Those three, as every picture of a page output or a copy takes them.
quorvane::LabelFaces scene_label_faces();

// The TrueType file of a family (by font_family_index) in a weight and slant:
// the file of the five built-in families, else the fallback files; "" when none.
std::string find_font_file(const std::string& family, bool bold, bool italic);
std::string default_font_file(bool bold);
std::string label_font_file(int family_index);

// The structure drawn with the editor's Style; false for a structure without live atoms.
bool render_editor_structure(AppState& app, quorvane::MoleculeGraph& graph,
                             quorvane::RasterImage& out, int quality);
// The editor's structure as a PNG file at `path`; false (nothing written) when it
// has no atoms or it cannot be encoded or written.
bool save_structure_png(AppState& app, const std::string& path);

// The window's size in pixels (the canvas's without a user interface).
quorvane::VecPt display_size(const AppState& app);
// Writes the active sheet to sheet_export_path: 3 PDF, 4 SVG, anything else EMF.
// `message` receives the note to show after the path, or the reason of a failure.
bool export_sheet_file(AppState& app, int format, std::string& message);
// The note of a vector export: " (n image(s) could not be decoded)" for a PDF that
// left pictures out, else "".
std::string export_report_note(const quorvane::SheetSceneReport& report, int format);
// What the writers take of the user interface: the label fonts of the pictures
// and the window's size for a sheet image's offscreen frame.
quorvane::SaveContext save_context(AppState& app);
