// The clipboard commands as the keys, menus and tests of the window call them:
// the workspace's copy and paste (workspace/clipboard/clipboard_copy.h, clipboard_paste.h)
// on the desktop clipboard, with the label font of the editor's family, and the
// pointer turned into a sheet point. The target point of the plain forms is a
// screen point; it counts only where the canvas takes it (the key and the Edit
// menu). The context menus pass the sheet point where the menu was opened to the
// "_at" forms.
#pragma once

#include <optional>

#include "core/vec_pt.h"
#include "workspace/clipboard/clipboard_copy.h"
#include "workspace/clipboard/clipboard_paste.h"

// The desktop clipboard and the label faces and text measurer of the page outputs.
ClipboardContext clipboard_context(AppState& app);

void cmd_copy(AppState& app);
// Copies the selection, then deletes it.
void cmd_cut(AppState& app);
void cmd_copy_smarts(AppState& app);

void cmd_paste(AppState& app, std::optional<quorvane::VecPt> at);
void paste_clipboard_text(AppState& app, std::optional<quorvane::VecPt> at);
void cmd_paste_smarts(AppState& app);
// The same with the target given as a sheet point in mm (none: no target).
void cmd_paste_at(AppState& app, std::optional<quorvane::VecPt> sheet_point);
void paste_clipboard_text_at(AppState& app, std::optional<quorvane::VecPt> sheet_point);

// Called once at start-up: reaches the desktop clipboard (saying on the status
// line when there is no X display, so copies stay in the program), and points
// the styled text editor's clipboard services at the clipboard layer's
// styled-text publish and format read on the desktop clipboard.
void install_clipboard_commands(AppState& app);
// Called at shut-down: the last copy goes to the desktop's clipboard manager
// where one runs, and the program stops answering other programs.
void finish_clipboard_commands();
