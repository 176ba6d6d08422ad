// Paste: the program's own copy re-created with new ids (as long as the
// clipboard still holds it), else CDXML the program published, the text of a
// styled-text copy, a SMILES laid out in 2D, and last any text as a text
// object. Paste SMARTS places the clipboard's first word as a query structure.
// The target point is a screen point; it counts only where the canvas takes it
// (the key and the Edit menu). The context menus pass the sheet point where the
// menu was opened to the "_at" forms.
#pragma once

#include <optional>
#include <string>

#include "core/vec_pt.h"
#include "workspace/app_state.h"

// Texts that are not a structure are kept to this many bytes.
inline constexpr size_t kMaxPastedTextBytes = 4000;

void cmd_paste(AppState& app, std::optional<quorvane::VecPt> at);
void paste_clipboard_text(AppState& app, std::optional<quorvane::VecPt> at);
// True when at least one structure was placed.
bool paste_cdxml(AppState& app, std::optional<quorvane::VecPt> at);
void cmd_paste_smarts(AppState& app);
void paste_as_text(AppState& app, std::optional<quorvane::VecPt> at, const std::string& text);

// The same with the target given as a sheet point in mm (none: no target).
void cmd_paste_at(AppState& app, std::optional<quorvane::VecPt> sheet_point);
void paste_clipboard_text_at(AppState& app, std::optional<quorvane::VecPt> sheet_point);
bool paste_cdxml_at(AppState& app, std::optional<quorvane::VecPt> sheet_point);
void paste_as_text_at(AppState& app, std::optional<quorvane::VecPt> sheet_point, const std::string& text);
