/*
 * Binds the workspace's copy and paste functions, which take a clipboard as an argument, to the
 * one desktop clipboard. The paste forms that take a screen point convert it and go on to their
 * "_at" forms, so both entries share one path. install_clipboard_commands has to run before the
 * styled text editor uses its clipboard services.
 */
#include "gui/clipboard/clipboard_commands.h"

#include "app/page_scenes.h"
#include "formats/office/clipboard.h"
#include "gui/canvas/picking.h"
#include "gui/canvas/rich_text_editor.h"
#include "platform/ui/desktop_clipboard.h"
#include "workspace/state/app_records.h"
#include "workspace/state/document_state.h"
#include "workspace/state/status_line.h"

using quorvane::VecPt;

namespace {

// Gives no point both when none was passed and when the canvas refuses it; paste then runs without
// a target instead of failing.
std::optional<VecPt> screen_to_sheet_point(const AppState& app, const std::optional<VecPt>& screen) {
  if (!screen) return std::nullopt;
  const ImVec2 p(screen->x, screen->y);
  float x = 0, y = 0;
  if (!canvas_point_to_sheet(app, &p, x, y)) return std::nullopt;
  return VecPt{x, y};
}

}  // namespace

// Built anew for each copy or cut, so the measurer comes from the app's state at that moment. The
// clipboard is held by pointer and stays owned by the platform layer.
ClipboardContext clipboard_context(AppState& app) {
  ClipboardContext context;
  context.clipboard = &quorvane::desktop_clipboard();
  context.faces = scene_label_faces();
  context.measure = scene_measurer(app);
  return context;
}

void cmd_copy(AppState& app) { copy_selection(app, clipboard_context(app)); }

void cmd_cut(AppState& app) { cut_selection(app, clipboard_context(app)); }

void cmd_copy_smarts(AppState& app) { copy_selection_smarts(app, quorvane::desktop_clipboard()); }

void cmd_paste(AppState& app, std::optional<VecPt> at) { cmd_paste_at(app, screen_to_sheet_point(app, at)); }

void paste_clipboard_text(AppState& app, std::optional<VecPt> at) {
  paste_clipboard_text_at(app, screen_to_sheet_point(app, at));
}

void cmd_paste_smarts(AppState& app) { paste_clipboard_smarts(app, quorvane::desktop_clipboard()); }

void cmd_paste_at(AppState& app, std::optional<VecPt> sheet_point) {
  paste_from_clipboard(app, quorvane::desktop_clipboard(), sheet_point);
}

void paste_clipboard_text_at(AppState& app, std::optional<VecPt> sheet_point) {
  paste_clipboard_text_from(app, quorvane::desktop_clipboard(), sheet_point);
}

void install_clipboard_commands(AppState& app) {
  // An empty note means there is nothing to tell the user; the services below are installed either
  // way.
  if (const std::string note = quorvane::start_desktop_clipboard(); !note.empty()) set_status(app, note, 6);
  StyledEditorServices& sv = styled_editor_services();
  // The functions capture nothing and ask for the desktop clipboard at each call, so the services
  // object, which outlives this call, holds no reference to app.
  sv.set_clipboard_text_and_html = [](const std::string& text, const std::string& html) {
    return quorvane::set_clipboard_text_and_html(quorvane::desktop_clipboard(), text, html);
  };
  sv.read_clipboard_format = [](const char* format) {
    return quorvane::read_clipboard_format(quorvane::desktop_clipboard(), format);
  };
}

void finish_clipboard_commands() { quorvane::finish_desktop_clipboard(); }
