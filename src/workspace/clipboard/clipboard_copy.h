// Copy: the selection (or the whole structure) into the program's own clipboard
// and onto the clipboard in every form other programs take: the SMILES text, the
// vector and bitmap pictures, CDXML and CDX of the structure and the
// embedded-object form (a whole native document of the copy). Copy as SMARTS
// puts the selection's query text alone on the clipboard. Each command returns
// what it put on the status line.
#pragma once

#include <string>

#include "core/document_records.h"
#include "platform/clipboard.h"
#include "workspace/files/file_types.h"
#include "workspace/state/command_guard.h"

struct AppState;

// What a copy takes of the program around it: the clipboard it publishes to, the
// label faces its pictures are measured and drawn with and the text measurer of
// the page outputs, which crops the picture and measures what names no face of
// its own (none of them for estimated sizes, and a bitmap without label text).
struct ClipboardContext {
  quorvane::Clipboard* clipboard = nullptr;
  quorvane::LabelFaces faces;
  quorvane::TextMeasure measure;
};

CommandResult copy_selection(AppState& app, const ClipboardContext& context);
// Copies the selection, then deletes it.
CommandResult cut_selection(AppState& app, const ClipboardContext& context);
CommandResult copy_selection_smarts(AppState& app, quorvane::Clipboard& clipboard);

// The publishing of a copy with sheet content: pictures of the sheet, the CDXML
// of the sheet (as its export writes it) and the sheet as the embedded document;
// `graph` is the copied structure, null when it has no live atoms. Returns what write_clipboard_formats returned.
bool copy_embedded_object(AppState& app, const ClipboardContext& context, const std::string& text,
                          const quorvane::Sheet& sheet, const quorvane::MoleculeGraph* graph);
// The publishing when there is no sheet content to draw: pictures of the graph
// alone, its CDXML and a one-structure document as the embedded form.
bool copy_embedded_molecule(AppState& app, const ClipboardContext& context, const std::string& text,
                            const quorvane::MoleculeGraph* graph);
// The bitmap's pixel size for a scene of width x height units: the quality
// multiple (at least 1), rounded, scaled down so its longer side is at most 8000.
void copy_bitmap_size(float width, float height, int quality, int& w, int& h);
