#include "program/startup.h"

#include "app/close_prompt.h"
#include "app/dialogs.h"
#include "app/embedded_drawing.h"
#include "app/key_bindings.h"
#include "app/ole_registration.h"
#include "app/preferences_window.h"
#include "app/settings.h"
#include "app/ui_theme.h"
#include "bridge/live_bridge.h"
#include "depict/drawn_bounds.h"
#include "gui/canvas/text_display.h"
#include "gui/clipboard/clipboard_commands.h"
#include "gui/commands/command_table.h"
#include "gui/menus/about_window.h"
#include "gui/menus/sheet_scenes.h"
#include "gui/menus/style_presets.h"
#include "platform/files.h"
#include "platform/ui/gl_window.h"
#include "workspace/state/app_state.h"
#include "workspace/commands/delete_commands.h"
#include "workspace/sheets/background_layout.h"
#include "workspace/sheets/editor_document.h"
#include "workspace/sheets/smiles_to_sheet.h"
#include "workspace/files/open_by_type.h"
#include "workspace/headless_commands.h"
#include "workspace/sheets/recovery.h"
#include "workspace/state/status_line.h"
#include "workspace/state/undo_history.h"

std::vector<std::string> read_command_line(AppState& app, const std::vector<std::string>& args) {
  std::vector<std::string> files;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    const bool has_next = i + 1 < args.size();
    if (a == "-embedding-edit" && has_next)
      app.embedding_path = args[++i];
    else if (a == "-host" && has_next)
      app.embedding_host = args[++i];
    else if (a == "-dev-shot" && has_next)
      app.export_frame.dev_shot_path = args[++i];
    else if (a == "-dev-about")
      request_about_window();
    else if (a == "-dev-ask" && has_next)
      ++i;
    else if (!a.empty() && a[0] != '-')
      files.push_back(a);
  }
  return files;
}

void app_start(AppState& app) {
  reset_key_bindings(app);
  app.editor.style.load_preset_file(kSettingsPresetName, nullptr);
  load_settings(app);
  recovery_at_start(app);
  // Text objects are measured with the label faces from the first request on,
  // also one the bridge serves before the canvas has drawn a frame.
  app.text_measurer = text_object_measurer(app);
  // Every route runs the editor's commands through the one entry of the command
  // table, the assistant's requests too.
  install_command_runner(run_command);
  live_bridge_start(app);
  // Work done off the frame (layouts, the assistant's structures and names) is
  // taken by the next frame at once: the worker wakes the waiting loop.
  set_background_done_notice(quorvane::wake_window_event_loop);

  // From here on, however app_start is left, the document counts as clean.
  struct MarkClean {
    AppState& app;
    ~MarkClean() { app.saved_count = app.edit_count; }
  } mark_clean{app};

  apply_selected_style_preset(app);
  quorvane::apply_ui_theme(app.settings.ui_dark);
  quorvane::register_ole_server();
  install_clipboard_commands(app);
  install_replace_question();
  // Drawn boxes (spacing a reaction, fitting the view) measure labels as the exports draw them.
  quorvane::set_label_measure_hook(scene_label_measurer);
  const std::vector<std::string> files = read_command_line(app, quorvane::command_line_utf8());

  if (!app.embedding_path.empty()) {
    quorvane::Document doc;
    const quorvane::EmbeddedRead read = quorvane::read_embedded_drawing(app.embedding_path, doc);
    if (read == quorvane::EmbeddedRead::ok) {
      load_document(app, std::move(doc));
      app.embedding_read_ok = true;
    }
    const std::string host = app.embedding_host.empty() ? "Office" : app.embedding_host;
    quorvane::set_window_title_utf8(app.window, "Quorvane - drawing in " + host);
    // A failed read is what the user must see first: the sheet is empty.
    if (read == quorvane::EmbeddedRead::ok)
      set_status(app,
                 "Editing a drawing embedded in " + host +
                     ": Ctrl+S updates it, closing this window updates it too",
                 6);
    else
      set_status(app, quorvane::embedded_read_message(read, app.embedding_path), 6);
  } else if (files.empty()) {
    load_smiles_into_editor(app, "c1ccccc1");
  } else {
    // The start-up document holds nothing of the user's: the files take its place
    // without a question.
    app.saved_count = app.edit_count;
    remember_file_dialog_folder(files.back());
    open_files_by_type(app, files);
  }
}
