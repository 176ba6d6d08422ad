// Paste of the forms other programs put on the desktop clipboard
// (platform/clipboard_targets.h): a drawing, from another of the program's
// windows (its native document) or an rxnfile's reaction; a molfile's structure
// with its own drawing; and a picture (PNG, else SVG) as an image object. Each
// returns false, changing nothing, when its form is not offered or does not read.
#pragma once

#include <functional>
#include <optional>
#include <vector>

#include "core/document_records.h"
#include "core/vec_pt.h"
#include "platform/clipboard.h"

struct AppState;

using PastedDrawing = std::function<void(AppState& app, std::vector<quorvane::SheetObject>&& objects)>;
// Hands `then` the objects of the clipboard's drawing (the first sheet of the
// program's own form, else of the rxnfile's first reaction): at once, or once a
// reaction's large structures without a drawing are laid out off the frame.
// False, `then` never running, when neither form is offered or it holds nothing
// that paste places (structures, arrows, texts, graphics).
bool paste_clipboard_drawing(AppState& app, quorvane::Clipboard& clipboard, PastedDrawing then);
// The molfile's first record centred on the sheet point (none: beside the
// content), its drawing kept at the editor's bond length (laid out when it has
// none: off the frame when it is large, pasted once it is laid out).
bool paste_molfile_at(AppState& app, quorvane::Clipboard& clipboard,
                      std::optional<quorvane::VecPt> sheet_point);
// The picture centred on the sheet point (none: the page centre) at its natural size.
bool paste_picture_at(AppState& app, quorvane::Clipboard& clipboard,
                      std::optional<quorvane::VecPt> sheet_point);
