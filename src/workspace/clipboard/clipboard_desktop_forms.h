// The forms of a copy that only other programs on the desktop take, published
// beside the clipboard's formats (platform/clipboard_targets.h): the vector
// picture as SVG, drawn from the scene the bitmap comes from; the copied
// structure as a molfile; the reaction the copy holds as an rxnfile; and the
// copied drawing as a native document, which another of the program's windows
// pastes back whole.
#pragma once

#include <string>
#include <vector>

#include "core/document_records.h"
#include "depict/vector_scene.h"
#include "platform/clipboard_store.h"
#include "workspace/files/file_types.h"

struct AppState;

// The copy's scene (null when no picture was drawn) with the faces it was
// measured in, its graph (null without live atoms), the one-sheet copy (null
// when there is none) and its native document text ("" to write it here). The
// picture follows the copy settings: none in text-only mode or without the
// vector picture, its background only when the vector picture is opaque; its
// text names and places the faces as the page SVG does. A writer that fails
// leaves its form out.
std::vector<quorvane::ClipboardEntry> copy_desktop_forms(const AppState& app,
                                                         const quorvane::VectorScene* scene,
                                                         const quorvane::LabelFaces& faces,
                                                         const quorvane::MoleculeGraph* graph,
                                                         const quorvane::Sheet* sheet,
                                                         std::string document);
