#include "app/close_prompt.h"

#include "app/dialogs.h"
#include "app/embedded_drawing.h"
#include "document/qvd_writer.h"
#include "platform/files.h"
#include "workspace/state/app_records.h"
#include "workspace/sheets/background_save.h"
#include "workspace/state/document_state.h"
#include "workspace/sheets/editor_document.h"
#include "workspace/state/status_line.h"

namespace {

bool ends_with_qvd(const std::string& p) {
  if (p.size() < 5) return false;
  const std::string tail = p.substr(p.size() - 4);
  return tail == ".qvd" || tail == ".QVD";
}

// The question with unsaved work before `action` ("closing"): 0 saved, -1 the
// save failed, 1 let go, 2 kept. Closing asks Yes, No or Cancel; a command that
// replaces the document names its buttons after what they do.
int ask_to_save(AppState& app, const std::string& action, const char* failure) {
  const std::string question = "Save changes to " + document_display_name(app) + " before " + action + "?";
  const int answer = action == "closing" ? ask_yes_no_cancel(window_of(app), "Quorvane", question)
                                         : ask_three_way(window_of(app), "Quorvane", question, "Save", "Don't Save");
  if (answer != 0) return answer == 1 ? 1 : 2;
  std::string path = document_state_of(app).document_path;
  if (!ends_with_qvd(path)) {
    path = choose_save_file(window_of(app), "Quorvane Document (*.qvd)\0*.qvd\0", "Untitled.qvd",
                            "Save changes")
               .path;
    if (path.empty()) return 2;
    if (!ends_with_qvd(path)) path += ".qvd";
  }
  if (!may_overwrite_document_file(app, path)) return 2;  // kept: the window stays as it is
  if (!quorvane::save_document(flushed_document(app), path)) {
    set_status(app, "ERROR: could not save " + path + quorvane::platform::last_write_error_suffix() + failure, 6);
    return -1;
  }
  document_state_of(app).document_path = path;
  document_state_of(app).saved_count = document_state_of(app).edit_count;
  remember_document_file(app, path);
  return 0;
}

}  // namespace

bool confirm_close(AppState& app) {
  // A save still being written settles first: once written, its content is saved.
  finish_background_saves(app);
  if (document_state_of(app).edit_count == document_state_of(app).saved_count) return true;
  // An embedded drawing goes back to its file at shut-down, unless that file is
  // not a document: then the work is saved like any other.
  if (!embedding_path_of(app).empty() && embedded_drawing_needs_write_back(app)) return true;
  const int answer = ask_to_save(app, "closing", " - not closing");
  if (answer == 1) discard_on_close_of(app) = true;
  return answer == 0 || answer == 1;
}

bool confirm_replace_document(AppState& app, const std::string& action) {
  finish_background_saves(app);
  if (document_state_of(app).edit_count == document_state_of(app).saved_count) return true;
  const int answer = ask_to_save(app, action, " - the document stays open");
  return answer == 0 || answer == 1;
}

bool ask_overwrite_changed_file(AppState& app, const std::string& path) {
  return confirm_action(window_of(app), "Quorvane",
                        path + "\n\nThis file was changed on disk since it was opened or last saved here\n"
                               "(by another program or window). Overwrite it with this document?",
                        "Overwrite");
}

void install_replace_question() {
  replace_document_question() = confirm_replace_document;
  changed_file_question() = ask_overwrite_changed_file;
}
