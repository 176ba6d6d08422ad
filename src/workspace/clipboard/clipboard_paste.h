// Paste: the program's own copy re-created with new ids (as long as the
// clipboard still holds it), else what another program offers, best first: a
// drawing another window of the program copied or an rxnfile's reaction (which
// then becomes the program's own copy), a molfile, CDXML, the text of a
// styled-text copy, a SMILES laid out in 2D, any other text as a text object,
// and last a picture as an image object. Paste SMARTS places the clipboard's first word as a query structure.
// The target is a sheet point in mm (none: beside the content, or stepping
// away from the copy); the canvas turns the pointer into one. Each command
// returns what it put on the status line.
#pragma once

#include <optional>
#include <string>

#include "core/vec_pt.h"
#include "platform/clipboard.h"
#include "workspace/state/command_guard.h"

struct AppState;

// Texts that are not a structure are kept to this many bytes.
inline constexpr size_t kMaxPastedTextBytes = 4000;

CommandResult paste_from_clipboard(AppState& app, quorvane::Clipboard& clipboard,
                                   std::optional<quorvane::VecPt> sheet_point);
// The clipboard's text (or CDXML) alone, never the program's own copy nor the
// other forms.
CommandResult paste_clipboard_text_from(AppState& app, quorvane::Clipboard& clipboard,
                                        std::optional<quorvane::VecPt> sheet_point);
CommandResult paste_clipboard_smarts(AppState& app, quorvane::Clipboard& clipboard);
// True when at least one structure of the clipboard's CDXML is placed: at once,
// or once structures without coordinates of many atoms are laid out off the frame.
bool paste_cdxml_at(AppState& app, quorvane::Clipboard& clipboard, std::optional<quorvane::VecPt> sheet_point);
// A text object of that text at the point (none: the middle of the canvas).
void paste_as_text_at(AppState& app, std::optional<quorvane::VecPt> sheet_point, const std::string& text);
