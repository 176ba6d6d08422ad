// The editor works on one placed structure of the active sheet at a time: these
// operations keep that working copy and the document in step, and implement the
// sheet commands, New and installing a read document.
#pragma once

#include <functional>
#include <string>

#include "core/document_records.h"

struct AppState;

// The edited structure's record on the active sheet; never null (a sheet or a
// structure is added when missing).
quorvane::PlacedFragment* active_fragment(AppState& app);
// Writes the working structure back to its record and the view to the sheet.
void store_editor_to_sheet(AppState& app);
// The document with the working structure and the view written back: what a
// reader of the whole document (saving, exporting, printing, the recovery copy,
// the bridge's views) takes, instead of app.document as the editor left it.
quorvane::Document& flushed_document(AppState& app);
// Re-checks stereo of the working structure when its stereo geometry changed.
void refresh_editor_stereo(AppState& app);
void load_active_sheet_into_editor(AppState& app);
// Turns to another structure of the active sheet, sending the working copy home.
void set_edited_fragment(AppState& app, int32_t id);
// Fits the page when no zoom is set, re-centres on request and sets the editor
// transform; returns the editor scale (px per graph unit).
float update_canvas_view(AppState& app, float canvas_width, float canvas_height);
void add_sheet(AppState& app);
void delete_sheet(AppState& app);
void duplicate_sheet(AppState& app);
void switch_sheet(AppState& app, int32_t index);
void new_document(AppState& app);
// Before a command puts another document in place of this one (New, Open, a
// kept drawing recovered, a file opened by its type): true to go on, which a
// clean document always does; with unsaved work the question the window
// installs decides (saved, or let go), and without one the work is let go.
// `action` says what the command does, to finish the question ("starting a new
// document", "opening" with the file's path, whose name is shown).
bool may_replace_document(AppState& app, const std::string& action, const std::string& path = {});
// That question, a call up to the window's dialogs, given the action as it is
// shown ("opening butanol.qvd"): app_start fills it with the close prompt's
// confirm_replace_document (install_replace_question, app/close_prompt.cpp);
// tests set their own or none.
std::function<bool(AppState&, const std::string& action)>& replace_document_question();
// Before a save writes the document over `path`: true when it may, which it
// always may unless `path` is the document's own file (by its path or identity)
// and that file is no longer the version this document last read or wrote
// (another program or window saved it since). Then the question the window
// installs decides (overwrite, or cancel); without one the file is kept. A kept
// file is reported on the status line ("not saved: ...", 5 s).
bool may_overwrite_document_file(AppState& app, const std::string& path);
// That question, given the path: app_start installs the close prompt's
// ask_overwrite_changed_file; tests set their own or none.
std::function<bool(AppState&, const std::string& path)>& changed_file_question();
// Records the file at `path` as it is now as the document's file (after it was
// read from or written to that path).
void remember_document_file(AppState& app, const std::string& path);
// New: an empty document after that question; false when the question kept this one.
bool cmd_new_document(AppState& app);
// Installs a read document: folds free structures, re-checks stereo, loads the
// active sheet and leaves the document clean without a path.
void load_document(AppState& app, quorvane::Document&& read);
std::string document_display_name(const AppState& app);
