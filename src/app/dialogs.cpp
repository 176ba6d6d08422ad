/*
 * Asks the user a question in the middle of a command and hands back the answer as a plain value.
 * Each question passes the same gates in order: refused() turns it away while a QuestionsRefused
 * lives, then an answer queued for its kind is used, and last run_modal draws it in a separate
 * ImGui context until its callback reports done. The file dialogs keep their state in a
 * FileDialogState that draw_file_dialog shows and changes frame by frame. Queues, refusals, hook
 * and context are process-wide function statics, so an answer must be queued before the question
 * that is to take it.
 */
#include "app/dialogs.h"

#include <imgui.h>
#include <imgui_internal.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <deque>
#include <filesystem>
#include <functional>
#include <optional>

#include "app/font_atlas.h"
#include "app/ui_scale.h"
#include "platform/files.h"
#include "platform/process_state.h"
#include "platform/ui/gl_window.h"

namespace fs = std::filesystem;

namespace {

// ASCII only: bytes of 0x80 and up pass through unchanged, so accented letters in a UTF-8 name
// must match exactly.
char lower(char c) { return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c; }

// Whole-name match where * stands for any run of bytes, even none, and ? for exactly one byte, so
// a two-byte UTF-8 letter needs two of them. "*.qvd" matches "a.QVD": the star takes "a", then the
// rest is compared without case.
bool glob_match(const char* p, const char* s) {
  for (; *p; ++p, ++s) {
    if (*p == '*') {
      // Tries the rest of the pattern at every remaining position, the terminating zero included,
      // so a trailing * matches an empty rest. The zero is tested after the try for that reason.
      for (const char* t = s;; ++t) {
        if (glob_match(p + 1, t)) return true;
        if (!*t) return false;
      }
    }
    if (!*s || (*p != '?' && lower(*p) != lower(*s))) return false;
  }
  // The pattern is used up here; leftover name means no match, so "*.qvd" refuses "a.qvd.bak".
  return !*s;
}

bool is_folder(const std::string& path) { return quorvane::platform::is_folder(path); }

bool is_file(const std::string& path) { return quorvane::platform::is_regular_file(path); }

// Gives an absolute folder with dots and links resolved as far as the path exists. An empty name
// means the working folder, which is also the answer when the path cannot be resolved.
std::string absolute_folder(const std::string& folder) {
  std::error_code ec;
  fs::path p = fs::weakly_canonical(fs::absolute(folder.empty() ? "." : folder, ec), ec);
  return ec ? fs::current_path().string() : p.string();
}

// A name that starts with a slash replaces the folder, which is how a full path typed into the
// name field works. The root is a special case so that it does not give "//name".
std::string join(const std::string& folder, const std::string& name) {
  if (!name.empty() && name[0] == '/') return name;
  return folder == "/" ? "/" + name : folder + "/" + name;
}

// Fills a fixed buffer and always ends it with a zero; size must be at least 1. When the text is
// cut, the end moves back past UTF-8 continuation bytes: "café" is 5 bytes, so a buffer of 5 first
// allows 4, finds the cut inside the é and keeps "caf".
void copy_name(char* buf, size_t size, const std::string& text) {
  size_t n = std::min(text.size(), size - 1);
  while (n > 0 && n < text.size() && (uint8_t(text[n]) & 0xC0) == 0x80)
    --n;  // whole characters only
  std::memcpy(buf, text.data(), n);
  buf[n] = '\0';
}

// Answers queued ahead, one queue for each kind, so order holds within a kind but not between
// kinds. confirm_box and confirm_action both draw on confirms; asked collects the questions that
// were answered this way, except those of confirm_box.
struct Scripted {
  std::deque<std::pair<std::string, int>> paths;
  std::deque<bool> confirms;
  std::deque<int> choices;
  std::vector<std::string> asked;
};
// Built on first use, so the reset object near the end of the file can reach it whatever the order
// of static initialisation.
Scripted& scripted() {
  static Scripted s;
  return s;
}

// The questions not asked while a QuestionsRefused lives: how many of those live,
// and the first question each outermost one turned away.
struct Refusing {
  // Counts nested refusals, so an inner one that ends does not let questions through while an
  // outer one still lives.
  int depth = 0;
  std::string first;
};
Refusing& refusing() {
  static Refusing r;
  return r;
}
// True, and the question noted, when no dialog may be shown now.
bool refused(const std::string& question) {
  Refusing& r = refusing();
  if (r.depth == 0) return false;
  // Just the first question is kept; later ones are turned away without a trace. An empty text, as
  // run_modal passes, is noted as "a dialog".
  if (r.first.empty()) r.first = question.empty() ? "a dialog" : question;
  return true;
}
// The next queued answer of one kind, taken off its queue; none when a real dialog must ask.
template <class T>
std::optional<T> take_scripted(std::deque<T>& queue) {
  if (queue.empty()) return std::nullopt;
  T answer = std::move(queue.front());
  queue.pop_front();
  return answer;
}

// Takes over the window with a user-interface context of its own until `frame`
// reports the dialog done. False when there is no window or it was closed (the
// close request is handed back to the editor).
struct DialogContext {
  // Created by the first dialog and kept for later ones. When the backends did not start, ctx is
  // set but started stays false, and run_modal then gives false without drawing until
  // release_dialog_context clears both.
  ImGuiContext* ctx = nullptr;
  bool started = false;
  std::string last_folder;  // where the last chosen or opened file was; empty before any
};
DialogContext& dialog_context() {
  static DialogContext d;
  return d;
}
// Atomic because another thread may read it while the dialog loop counts.
std::atomic<unsigned long>& dialog_frame_count() {
  static std::atomic<unsigned long> n{0};
  return n;
}

std::function<void()>& dialog_frame_hook() {
  static std::function<void()> hook;
  return hook;
}

bool run_modal(const std::function<bool()>& frame) {
  // The question boxes and file dialogs have already passed refused() with their own text; this
  // test also covers a caller's own dialog that comes in through run_modal_dialog.
  if (refused("") || !quorvane::main_window_handle()) return false;
  // The command may have been called halfway through an editor frame, so the editor's context is
  // put aside here and made current again on the way out.
  ImGuiContext* outer = ImGui::GetCurrentContext();
  ImGuiContext*& ctx = dialog_context().ctx;
  bool& started = dialog_context().started;
  if (!ctx) {
    ctx = ImGui::CreateContext();
    ImGui::SetCurrentContext(ctx);
    // Without a file name ImGui neither reads nor writes window settings for this context.
    ImGui::GetIO().IniFilename = nullptr;
    // The faces are tried in turn and the first that loads ends the chain; ImGui's built-in font
    // is added when all three fail.
    if (!quorvane::load_interface_face("Aptos.ttf", ui_scale) &&
        !quorvane::load_interface_face("segoeui.ttf", ui_scale) &&
        !quorvane::load_interface_face("arial.ttf", ui_scale))
      ImGui::GetIO().Fonts->AddFontDefault();
    started = quorvane::start_secondary_ui_backends();
  }
  ImGui::SetCurrentContext(ctx);
  // The key that closed the last dialog was let go while the editor had the events:
  // held here, it would repeat (an Enter accepting the next dialog at once).
  ImGui::GetIO().ClearInputKeys();
  if (outer) ImGui::GetStyle() = outer->Style;  // the editor's theme and scale
  bool closed = false;
  // Once the box has settled (a few frames after the last input) it waits for the
  // next event, as the editor does: drawn without a pause, a question left open
  // kept every core of a software renderer busy for as long as it stood. The
  // timeout keeps a text field's caret and a background save's progress moving.
  int quiet_frames = 0;
  // Starts as done when the backends are not running, so the loop is skipped and the result is
  // false.
  for (bool done = !started; !done;) {
    if (quiet_frames >= 3) quorvane::wait_for_window_event(0.25);
    quorvane::WindowEvents events;
    quorvane::poll_window_events(events);
    // Any event sets the count back to 0, so at least three frames without input are drawn before
    // the loop waits again. That gives ImGui time to settle a popup that has just opened or
    // changed size.
    quiet_frames = events.count > 0 ? 0 : quiet_frames + 1;
    // Leaves before a new ImGui frame is begun, so no half-built frame stays behind in the
    // dialogs' context.
    if (events.close_requested) {
      closed = true;
      break;
    }
    // The hook runs between two dialog frames with the editor's context current. The dialogs'
    // context must be back before NewFrame, or the dialog would be drawn into the editor's.
    if (dialog_frame_hook()) {
      ImGui::SetCurrentContext(outer);
      dialog_frame_hook()();
      ImGui::SetCurrentContext(ctx);
    }
    quorvane::secondary_ui_new_frame();
    ImGui::NewFrame();
    quorvane::apply_event_clicks();
    done = frame();
    ImGui::Render();
    const ImVec4 bg = ImGui::GetStyle().Colors[ImGuiCol_WindowBg];
    quorvane::render_to_window(bg.x * 0.8f, bg.y * 0.8f, bg.z * 0.8f, 1);
    quorvane::present_window();
    ++dialog_frame_count();
  }
  ImGui::SetCurrentContext(outer);
  // The dialog's loop took the key releases (of the keys that opened it, too):
  // the editor's context would hold them down, and a held N or Ctrl would act on
  // the next atom hovered or miss the next shortcut.
  if (outer) ImGui::GetIO().ClearInputKeys();
  // The loop has swallowed the close request, so it is raised again for the editor to see. The
  // caller gets false and treats the question as cancelled.
  if (closed) quorvane::request_window_close(quorvane::main_window_handle());
  return started && !closed;
}

// Opens (once) and begins the modal question box `id`, centred on the display
// and sized to its contents; true while it is open (then EndPopup follows).
bool begin_centred_question(const std::string& id) {
  // Called on every frame, but the popup is opened just when it is not open yet.
  if (!ImGui::IsPopupOpen(id.c_str())) ImGui::OpenPopup(id.c_str());
  const ImVec2 display = ImGui::GetIO().DisplaySize;
  // Position and pivot are both one half, which centres the box whatever size its text gives it.
  // Appearing limits this to the first frame, so the user can drag the box afterwards.
  ImGui::SetNextWindowPos(ImVec2(display.x * 0.5f, display.y * 0.5f), ImGuiCond_Appearing,
                          ImVec2(0.5f, 0.5f));
  return ImGui::BeginPopupModal(id.c_str(), nullptr,
                                ImGuiWindowFlags_AlwaysAutoResize | ImGuiWindowFlags_NoSavedSettings);
}

// A question's text under its warning mark (or, not a warning, its question
// mark), and the line before its buttons.
void question_text(const std::string& text, bool warning = true) {
  ImGui::TextColored(warning ? ImVec4(0.9f, 0.6f, 0.1f, 1) : ImVec4(0.25f, 0.47f, 0.78f, 1), warning ? "!" : "?");
  ImGui::SameLine();
  ImGui::TextUnformatted(text.c_str());
  ImGui::Separator();
}

// The modal question `id` with two buttons: true when `yes` answers it; `no` or
// Escape closes it. A warning's `no` is the default button.
bool ask_two_buttons(const std::string& id, const std::string& text, const char* yes, const char* no, bool warning) {
  // Stays false unless yes is pressed, so run_modal's own result can be dropped: no window, a
  // closed window and Escape all count as no.
  bool answer = false;
  run_modal([&] {
    bool done = false;
    if (begin_centred_question(id)) {
      question_text(text, warning);
      if (ImGui::Button(yes)) answer = done = true;
      ImGui::SameLine();
      // The focus goes to the next item submitted, so this must stand between the two buttons to
      // make no the default.
      if (warning && ImGui::IsWindowAppearing()) ImGui::SetKeyboardFocusHere();
      if (ImGui::Button(no) || ImGui::IsKeyPressed(ImGui::GetKeyIndex(ImGuiKey_Escape), false)) done = true;
      // The context outlives the dialog, so a popup left open here would still be open when the
      // next question is drawn.
      if (done) ImGui::CloseCurrentPopup();
      ImGui::EndPopup();
    }
    return done;
  });
  return answer;
}

}  // namespace

// Walks the pairs by string length plus one for the zero. "Documents (*.qvd)\0*.qvd;*.xml\0\0"
// gives one entry with two patterns, and the empty name after it ends the loop. The result is
// never empty, and no entry is without patterns, which the users of filters[0] and files() rely
// on.
std::vector<FileFilter> parse_file_filter(const char* filter) {
  std::vector<FileFilter> out;
  for (const char* p = filter; p && *p;) {
    FileFilter f;
    f.name = p;
    p += f.name.size() + 1;
    const std::string patterns = p;
    // An empty pattern string may be the end of the list, so its zero is not stepped over.
    p += patterns.size() + (*p ? 1 : 0);
    size_t start = 0;
    while (start <= patterns.size()) {
      const size_t semi = patterns.find(';', start);
      const std::string one =
          patterns.substr(start, semi == std::string::npos ? std::string::npos : semi - start);
      // Empty pieces are dropped, so "*.a;;*.b;" gives two patterns.
      if (!one.empty()) f.patterns.push_back(one);
      if (semi == std::string::npos) break;
      start = semi + 1;
    }
    if (f.patterns.empty()) f.patterns.push_back("*");
    out.push_back(std::move(f));
    if (patterns.empty()) break;
  }
  if (out.empty()) out.push_back(FileFilter{"All files", {"*"}});
  return out;
}

// "*.*" is taken as every file: matched literally it would need a dot and leave out a name such as
// README.
bool matches_filter(const std::string& file_name, const FileFilter& filter) {
  for (const std::string& p : filter.patterns)
    if (p == "*.*" || glob_match(p.c_str(), file_name.c_str())) return true;
  return false;
}

// Clears the whole state first, default_extension included, so a caller must set that field after
// this call.
void FileDialogState::start(bool save_dialog, const char* filter_list, const std::string& initial,
                            const std::string& dialog_title) {
  *this = FileDialogState{};
  save = save_dialog;
  title = dialog_title.empty() ? (save ? "Save As" : "Open") : dialog_title;
  filters = parse_file_filter(filter_list);
  const fs::path p(initial);
  // An initial name without a folder starts where the last file was chosen or
  // opened, as the desktop's own dialogs do, else in the working folder.
  const std::string& last = dialog_context().last_folder;
  // The remembered folder is checked again here because it may have been removed since.
  folder = absolute_folder(p.has_parent_path() ? p.parent_path().string()
                           : !last.empty() && is_folder(last) ? last
                                                              : std::string("."));
  copy_name(name, 260, p.filename().string());
}

// Names starting with a dot are left out. A folder that cannot be opened gives an empty list
// instead of an exception.
std::vector<std::string> FileDialogState::subfolders() const {
  std::vector<std::string> out;
  std::error_code ec;
  for (const auto& e : fs::directory_iterator(folder, ec))
    if (e.is_directory(ec) && e.path().filename().string()[0] != '.')
      out.push_back(e.path().filename().string());
  std::sort(out.begin(), out.end());
  return out;
}

std::vector<std::string> FileDialogState::files() const {
  std::vector<std::string> out;
  std::error_code ec;
  // filter is the index the combo box writes; it is held within the list, which has at least one
  // entry once start has run.
  const FileFilter& f = filters[size_t(std::clamp(filter, 0, int(filters.size()) - 1))];
  for (const auto& e : fs::directory_iterator(folder, ec)) {
    const std::string n = e.path().filename().string();
    if (e.is_regular_file(ec) && n[0] != '.' && matches_filter(n, f)) out.push_back(n);
  }
  std::sort(out.begin(), out.end());
  return out;
}

// A target that is no longer a folder leaves the dialog where it is. The old error is cleared
// either way, since it spoke of an earlier attempt.
void FileDialogState::enter_folder(const std::string& entry) {
  const std::string target =
      entry == ".." ? fs::path(folder).parent_path().string() : join(folder, entry);
  if (is_folder(target)) folder = absolute_folder(target);
  error.clear();
}

bool FileDialogState::accept() {
  error.clear();
  const std::string typed = name;
  if (typed.empty()) return false;
  std::string path = join(folder, typed);
  if (is_folder(path)) {
    folder = absolute_folder(path);
    // The name is emptied because it has been used up as a folder; the dialog goes on in the new
    // place.
    name[0] = '\0';
    return false;
  }
  if (!save) {
    // The name as typed wins over the completed one. With "qvd" as the default, "butanol" becomes
    // "butanol.qvd" when just that file exists, while "butanol.v2" already counts as having an
    // extension and is not completed.
    if (!is_file(path) && !default_extension.empty() && fs::path(typed).extension().empty() &&
        is_file(path + "." + default_extension))
      path += "." + default_extension;
    if (!is_file(path)) {
      error = typed + "\nFile not found.";
      return false;
    }
  } else {
    // Looks at the folder of the final path, since the typed name may carry folders of its own, as
    // in "drafts/a.qvd".
    if (!is_folder(fs::path(path).parent_path().string())) {
      error = typed + "\nThe folder does not exist.";
      return false;
    }
    // Here the dialog only raises the question and stays open; answer_overwrite finishes it.
    if (is_file(path) && !confirm_overwrite) {
      confirm_overwrite = true;
      return false;
    }
  }
  result = path;
  done = true;
  return true;
}

// Does nothing unless the question is standing. Yes builds the path again from folder and name; No
// goes back to the dialog with the name still in its field.
void FileDialogState::answer_overwrite(bool replace) {
  if (!confirm_overwrite) return;
  if (replace) {
    result = join(folder, name);
    done = true;
  }
  confirm_overwrite = false;
}

// A cancelled dialog is done as well, so callers tell it from an accepted one by the empty result,
// not by run_modal's answer.
void FileDialogState::cancel() {
  result.clear();
  done = true;
}

bool draw_file_dialog(FileDialogState& s) {
  const std::string id = s.title + "##filedialog";
  if (!ImGui::IsPopupOpen(id.c_str())) ImGui::OpenPopup(id.c_str());
  const ImVec2 display = ImGui::GetIO().DisplaySize;
  ImGui::SetNextWindowSize(
      ImVec2(std::min(720.0f, display.x - 40), std::min(480.0f, display.y - 40)),
      ImGuiCond_Appearing);
  ImGui::SetNextWindowPos(ImVec2(display.x * 0.5f, display.y * 0.5f), ImGuiCond_Appearing,
                          ImVec2(0.5f, 0.5f));
  // When the popup is not shown there must be no EndPopup, hence the early return.
  if (!ImGui::BeginPopupModal(id.c_str(), nullptr, ImGuiWindowFlags_NoSavedSettings)) return s.done;
  ImGui::TextUnformatted(s.folder.c_str());
  // Room kept under the list for the name field, the filter and the buttons, plus two text lines,
  // as the error messages are two lines long.
  const float footer =
      ImGui::GetFrameHeightWithSpacing() * 3 + ImGui::GetTextLineHeightWithSpacing() * 2;
  if (ImGui::BeginChild("##entries", ImVec2(0, -footer), true)) {
    if (s.folder != "/" && ImGui::Selectable("[..]", false)) s.enter_folder("..");
    for (const std::string& d : s.subfolders())
      if (ImGui::Selectable(("[" + d + "]").c_str(), false,
                            ImGuiSelectableFlags_AllowDoubleClick)) {
        s.enter_folder(d);
        // The remaining names belong to the folder just left, so the loop stops; the files below
        // are already read from the new folder.
        break;
      }
    for (const std::string& f : s.files()) {
      if (ImGui::Selectable(f.c_str(), f == s.name, ImGuiSelectableFlags_AllowDoubleClick)) {
        // One click copies the name into the field, and a double click also accepts it, with the
        // same checks as a typed name.
        copy_name(s.name, sizeof s.name, f);
        if (ImGui::IsMouseDoubleClicked(0)) s.accept();
      }
    }
  }
  // EndChild is due whatever BeginChild returned, unlike EndPopup.
  ImGui::EndChild();
  ImGui::SetNextItemWidth(-1);
  if (ImGui::InputText("##name", s.name, sizeof s.name, ImGuiInputTextFlags_EnterReturnsTrue))
    s.accept();
  // The pointers lead into the strings of s.filters, which must not change before Combo has used
  // them.
  std::vector<const char*> names;
  for (const FileFilter& f : s.filters) names.push_back(f.name.c_str());
  ImGui::SetNextItemWidth(-1);
  ImGui::Combo("##filter", &s.filter, names.data(), int(names.size()));
  // The text goes through "%s" because it holds a typed name, and a percent sign in it would
  // otherwise be read as a format.
  if (!s.error.empty()) ImGui::TextColored(ImVec4(0.85f, 0.2f, 0.2f, 1), "%s", s.error.c_str());
  // While this question stands, Yes and No take the place of the usual buttons, and Escape is not
  // looked at.
  if (s.confirm_overwrite) {
    ImGui::Text("%s already exists. Do you want to replace it?", s.name);
    if (ImGui::Button("Yes")) s.answer_overwrite(true);
    ImGui::SameLine();
    if (ImGui::Button("No")) s.answer_overwrite(false);
  } else {
    if (ImGui::Button(s.save ? "Save" : "Open")) s.accept();
    ImGui::SameLine();
    if (ImGui::Button("Cancel") || ImGui::IsKeyPressed(ImGui::GetKeyIndex(ImGuiKey_Escape), false))
      s.cancel();
  }
  if (s.done) ImGui::CloseCurrentPopup();
  ImGui::EndPopup();
  return s.done;
}

bool confirm_box(void*, const std::string& caption, const std::string& text, int mode) {
  // An unknown mode returns before refused() is asked, so it is not noted as a question turned
  // away. A refused question leaves the queued answers untouched.
  if ((mode != 0 && mode != 1) || refused(caption + ": " + text)) return false;
  if (const std::optional<bool> answer = take_scripted(scripted().confirms)) return *answer;
  return mode == 0 ? ask_two_buttons(caption + "##confirm", text, "OK", "Cancel", false)
                   : ask_two_buttons(caption + "##confirm", text, "Yes", "No", true);
}

bool confirm_action(void*, const std::string& caption, const std::string& text, const char* action) {
  if (refused(caption + ": " + text)) return false;
  if (const std::optional<bool> answer = take_scripted(scripted().confirms)) {
    scripted().asked.push_back(caption + ": " + text + " [" + action + " / Cancel]");
    return *answer;
  }
  return ask_two_buttons(caption + "##action", text, action, "Cancel", true);
}

int ask_yes_no_cancel(void* owner, const std::string& caption, const std::string& text) {
  return ask_three_way(owner, caption, text, "Yes", "No");
}

// Both the Yes/No form and the form with named buttons end up here, so they share the choices
// queue.
int ask_three_way(void*, const std::string& caption, const std::string& text, const char* yes, const char* no) {
  if (refused(caption + ": " + text)) return 2;
  if (const std::optional<int> answer = take_scripted(scripted().choices)) {
    // Compared as strings, since comparing the char pointers would compare addresses.
    const bool yes_no = std::string(yes) == "Yes" && std::string(no) == "No";
    scripted().asked.push_back(caption + ": " + text +
                               (yes_no ? std::string() : " [" + std::string(yes) + " / " + no + " / Cancel]"));
    return *answer;
  }
  // Cancel is the starting value, so a missing or closed window gives 2; confirm_close then keeps
  // the document open.
  int answer = 2;
  const std::string id = caption + "##choice";
  run_modal([&] {
    bool done = false;
    if (begin_centred_question(id)) {
      question_text(text);
      // Focus goes to the first button here, unlike a two-button warning, where it goes to the
      // refusing one.
      if (ImGui::IsWindowAppearing()) ImGui::SetKeyboardFocusHere();
      if (ImGui::Button(yes)) answer = 0, done = true;
      ImGui::SameLine();
      if (ImGui::Button(no)) answer = 1, done = true;
      ImGui::SameLine();
      if (ImGui::Button("Cancel") ||
          ImGui::IsKeyPressed(ImGui::GetKeyIndex(ImGuiKey_Escape), false))
        answer = 2, done = true;
      if (done) ImGui::CloseCurrentPopup();
      ImGui::EndPopup();
    }
    return done;
  });
  return answer;
}

std::string choose_open_file(const char* filter, const char* default_extension, const char* title) {
  if (refused(std::string(title ? title : "Open"))) return {};
  if (std::optional<std::pair<std::string, int>> answer = take_scripted(scripted().paths)) {
    const std::vector<FileFilter> filters = parse_file_filter(filter);
    scripted().asked.push_back(std::string(title ? title : "Open") + ": [" + filters[0].name + "]");
    // A queued path is returned as it is: it is not checked for existence, and the remembered
    // folder does not change.
    return std::move(answer->first);
  }
  FileDialogState state;
  state.start(false, filter, "", title ? title : "Open");
  state.default_extension = default_extension ? default_extension : "";
  // accept puts in the dot itself, so ".qvd" and "qvd" must both end up as "qvd".
  if (!state.default_extension.empty() && state.default_extension[0] == '.')
    state.default_extension.erase(0, 1);
  if (!run_modal([&] { return draw_file_dialog(state); })) return {};
  remember_file_dialog_folder(state.result);
  return state.result;
}

SaveDialogResult choose_save_file(void*, const char* filter, const std::string& initial_name,
                                  const char* title) {
  if (refused(std::string(title ? title : "Save"))) return {};
  if (std::optional<std::pair<std::string, int>> answer = take_scripted(scripted().paths)) {
    const auto& [path, index] = *answer;
    const std::vector<FileFilter> filters = parse_file_filter(filter);
    scripted().asked.push_back(std::string(title ? title : "") + ": " + initial_name + " [" +
                               (filters.empty() ? std::string() : filters[0].name) + "]");
    // An empty queued path plays the part of Cancel, so its filter index is dropped to 0 as well.
    return path.empty() ? SaveDialogResult{} : SaveDialogResult{path, index};
  }
  char initial[260];
  copy_name(initial, sizeof initial, initial_name);
  FileDialogState state;
  state.start(true, filter, initial, title ? title : "");
  // Two ways to end without a path: run_modal is false when the window is missing or closed, and
  // true with an empty result after Cancel.
  if (!run_modal([&] { return draw_file_dialog(state); }) || state.result.empty()) return {};
  remember_file_dialog_folder(state.result);
  // The combo box counts from 0 and callers from 1: the second filter is 1 in the state and 2 in
  // the result.
  return SaveDialogResult{state.result, state.filter + 1};
}

void remember_file_dialog_folder(const std::string& file_path) {
  if (file_path.empty()) return;
  const fs::path parent = fs::path(file_path).parent_path();
  // Made absolute at once, so a later change of the working folder does not move it. A bare
  // "butanol.qvd" has no parent and stands for the working folder.
  dialog_context().last_folder = absolute_folder(parent.empty() ? std::string(".") : parent.string());
}

bool run_modal_dialog(const std::function<bool()>& frame) { return run_modal(frame); }

void set_dialog_frame_hook(std::function<void()> hook) { dialog_frame_hook() = std::move(hook); }

QuestionsRefused::QuestionsRefused() {
  // Just the outermost one clears the note, so a nested one keeps the question its outer one
  // already turned away.
  if (refusing().depth++ == 0) refusing().first.clear();
}
QuestionsRefused::~QuestionsRefused() { --refusing().depth; }
std::string QuestionsRefused::first_refused() const { return refusing().first; }

namespace {

// A fresh process has no answers queued, no question being turned away, no hook
// and no folder of a last file chosen.
const quorvane::ProcessStateReset kFreshDialogs([] {
  scripted() = Scripted{};
  refusing() = Refusing{};
  dialog_frame_hook() = nullptr;
  // The context itself and the frame count are left alone: the context is tied to running backends
  // and is ended by release_dialog_context.
  dialog_context().last_folder.clear();
});

}  // namespace

ImGuiContext* dialog_ui_context() { return dialog_context().ctx; }

unsigned long dialog_frames_drawn() { return dialog_frame_count().load(); }

// Does nothing before the first dialog or on a second call. The context must be current while its
// backends stop, and they must stop before it is destroyed.
void release_dialog_context() {
  DialogContext& d = dialog_context();
  if (!d.ctx) return;
  ImGuiContext* outer = ImGui::GetCurrentContext();
  ImGui::SetCurrentContext(d.ctx);
  if (d.started) quorvane::stop_secondary_ui_backends();
  ImGui::DestroyContext(d.ctx);
  // If the dialogs' own context was the current one, it is gone now, so none is made current
  // instead of a dangling pointer.
  ImGui::SetCurrentContext(outer == d.ctx ? nullptr : outer);
  // Forgets the last folder too; the next dialog builds a new context.
  d = DialogContext{};
}

void queue_dialog_answer(const std::string& path, int filter_index) {
  scripted().paths.emplace_back(path, filter_index);
}

void queue_confirm_answer(bool answer) { scripted().confirms.push_back(answer); }
void queue_choice_answer(int answer) { scripted().choices.push_back(answer); }

std::vector<std::string> take_answered_questions() {
  std::vector<std::string> out;
  // Swapping with an empty list hands the questions over and clears them in one step.
  out.swap(scripted().asked);
  return out;
}
