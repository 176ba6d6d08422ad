// Drawings that live inside other files: a .docx package (opened by
// cmd_open_docx_drawing, workspace/sheets/document_open.h) written back with fresh previews, and the embedded drawing of an office program
// (-embedding-edit) written back to its file.
#pragma once

#include <string>

#include "formats/office/docx_package.h"

struct AppState;

// In embedding mode writes the document over the embedding path (atomically),
// unless the file there is not a document (embedded_file_replaceable): that is
// refused with a message. quiet suppresses the status message. True when written.
bool save_embedded_drawing(AppState& app, bool quiet);
// "Save drawing back into the document": rewrites the package the document came from.
void cmd_save_back_into_document(AppState& app);
// New EMF previews of sheets for the write-back, padded to the old preview's aspect.
quorvane::DocxPreviewRenderer docx_preview_renderer(AppState& app);
