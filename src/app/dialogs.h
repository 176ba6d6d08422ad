// The standard dialogs the commands call and wait for: the open and save file
// dialogs and the confirmation box. They are drawn with Dear ImGui in a context
// of their own that takes over the window until the user answers (a frame of
// the editor may be half built when a command asks), so each call returns the
// answer as a plain value.
#pragma once

#include <functional>
#include <string>
#include <vector>

// One entry of a filter list: its display name and its patterns ("*.qvd", "*.*").
struct FileFilter {
  std::string name;
  std::vector<std::string> patterns;
};

// Parses a filter list of NUL-separated pairs ending in an empty name
// ("Documents (*.qvd)\0*.qvd\0All files\0*.*\0\0"; patterns separated by ';').
// A null or empty list gives one "All files" entry.
std::vector<FileFilter> parse_file_filter(const char* filter);
// True when the file name matches one of the filter's patterns (ASCII case ignored).
bool matches_filter(const std::string& file_name, const FileFilter& filter);

struct SaveDialogResult {
  std::string path;      // empty when cancelled
  int filter_index = 0;  // counted from 1; 0 when cancelled
};

// The file dialog's state, one dialog at a time.
struct FileDialogState {
  bool save = false;
  std::string title;
  std::string folder;  // absolute
  std::vector<FileFilter> filters;
  int filter = 0;
  std::string default_extension;  // added to a typed name without one (open dialog)
  char name[1024] = {};           // the typed file name or path
  std::string error;
  bool confirm_overwrite = false;
  bool done = false;
  std::string result;  // the accepted path

  void start(bool save_dialog, const char* filter_list, const std::string& initial,
             const std::string& dialog_title);
  std::vector<std::string> subfolders() const;  // sorted names
  std::vector<std::string> files() const;       // sorted names matching the filter
  void enter_folder(const std::string& entry);  // ".." goes up
  // Takes the typed name: a folder is entered; an open dialog needs an existing
  // file; a save dialog asks before replacing one. True once the dialog is done.
  bool accept();
  void answer_overwrite(bool replace);
  void cancel();
};

// One frame of the dialog as a modal popup; true once it is finished.
bool draw_file_dialog(FileDialogState& state);

// Mode 0: OK and Cancel (true on OK); mode 1: Yes and No with No as the default
// (true on Yes); any other mode shows nothing and gives false.
bool confirm_box(void* owner, const std::string& caption, const std::string& text, int mode);
// The warning sign, the text and two buttons: `action` ("Overwrite") and Cancel,
// the default; true on the action (false also when nothing can be shown).
bool confirm_action(void* owner, const std::string& caption, const std::string& text, const char* action);
// Yes, No and Cancel with the warning sign: 0 Yes, 1 No, 2 Cancel (also when
// nothing can be shown).
int ask_yes_no_cancel(void* owner, const std::string& caption, const std::string& text);
// The same question with buttons of its own for Yes and No ("Save", "Don't Save").
int ask_three_way(void* owner, const std::string& caption, const std::string& text, const char* yes,
                  const char* no);
// The open dialog, titled "Open" unless a title is given: the chosen existing
// file, "" when cancelled.
std::string choose_open_file(const char* filter, const char* default_extension, const char* title = nullptr);
// The save dialog, asking before an existing file is replaced; the initial name
// is cut to 259 bytes.
SaveDialogResult choose_save_file(void* owner, const char* filter, const std::string& initial_name,
                                  const char* title);

// The file dialogs start in the folder of the last file chosen in one, or of a
// file opened otherwise (the command line, a drop) that the caller names here.
void remember_file_dialog_folder(const std::string& file_path);

// Runs a dialog of a caller's own in the dialogs' context: `frame` draws one frame
// of it and answers true once it is done. False when there is no window or the
// window was closed meanwhile (the close request is handed back to the editor).
bool run_modal_dialog(const std::function<bool()>& frame);

// Called on every frame of a dialog, with the editor's user-interface context
// current, for what must go on while the user is asked (the assistant bridge
// answers the requests that only read).
void set_dialog_frame_hook(std::function<void()> hook);

// While one lives no dialog is shown, scripted answers included: each question
// answers at once as its Cancel does (false, 2, no path). What is carried out for
// a caller who cannot answer (an assistant's request) runs under one, so that it
// never leaves a question waiting in the window. Nested ones share the first
// question turned away.
class QuestionsRefused {
 public:
  QuestionsRefused();
  ~QuestionsRefused();
  QuestionsRefused(const QuestionsRefused&) = delete;
  QuestionsRefused& operator=(const QuestionsRefused&) = delete;
  // "caption: text" of the first question turned away since the outermost one
  // began ("" for none; a file dialog by its title).
  std::string first_refused() const;
};

// Ends the dialogs' own user-interface context (before the window goes).
void release_dialog_context();
// For tests: the dialogs' own context, null before the first dialog: where a window
// test finds the windows of a dialog shown before, to aim the pointer at its buttons.
struct ImGuiContext* dialog_ui_context();
// For tests: frames the dialogs' loops have drawn since start; read from any thread
// (a window test's input thread waits for a dialog to show before answering it).
unsigned long dialog_frames_drawn();

// For tests: answers the next dialogs without showing them, in order.
void queue_dialog_answer(const std::string& path, int filter_index = 1);
void queue_confirm_answer(bool answer);
void queue_choice_answer(int answer);
// For tests: what the queued answers answered, oldest first, and forgets it:
// "caption: text" of a question box, "title: initial name [first filter]" of a save
// dialog, "title: [first filter]" of an open dialog; a question whose buttons are
// not Yes and No ends in their names, "[Save / Don't Save / Cancel]" ("[Overwrite /
// Cancel]" for confirm_action, which takes the confirm answers).
std::vector<std::string> take_answered_questions();
