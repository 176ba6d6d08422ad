/*
 * Keeps the editor's working copy of one fragment in step with the document's sheets, and guards
 * the steps that replace the document or its file. The editor holds a copy of the graph and style
 * of the fragment named by edited_fragment_id, so edits reach the sheet only when they are stored
 * back. Sheet commands therefore push an undo step, store the editor if its sheet survives, change
 * active_sheet and load the new sheet. A view_zoom of 0 asks update_canvas_view to fit the page.
 * The document is clean while edit_count equals saved_count.
 */
#include "workspace/sheets/editor_document.h"

#include <algorithm>
#include <cmath>
#include <exception>

#include "chem/stereo_recheck.h"
#include "document/fragment_merge.h"
#include "document/qvd_syntax.h"
#include "document/qvd_writer.h"
#include "edit/edit_frame.h"
#include "platform/process_state.h"
#include "workspace/state/app_state.h"
#include "workspace/sheets/background_save.h"
#include "workspace/state/status_line.h"
#include "workspace/state/undo_history.h"

using quorvane::Document;
using quorvane::MoleculeGraph;
using quorvane::PlacedFragment;
using quorvane::Sheet;
using quorvane::SheetObject;

namespace {

Sheet* valid_sheet(AppState& app) { return app.document.current_sheet(); }

PlacedFragment* fragment_by_id(Sheet& s, int32_t id) {
  SheetObject* o = s.object_by_id(id);
  return o ? o->as_fragment() : nullptr;
}

// Adds the editor's graph to the sheet as a new fragment with a fresh id. edited_fragment_id is
// left to the caller.
PlacedFragment& append_working_copy(AppState& app, Sheet& s) {
  PlacedFragment f;
  f.id = app.document.next_object_id++;
  f.graph = app.editor.graph;
  f.style = app.editor.style;
  f.x = 60;
  f.y = 60;
  f.scale = app.new_fragment_scale;
  s.objects.emplace_back(std::move(f));
  return *s.objects.back().as_fragment();
}

// A graph point p lands on the canvas at graph_offset + graph_scale * p. With zoom 2, pan 10,
// fragment x 60 and scale 0.5, the offset is 130 and the scale 1, so p = 4 is drawn at 134.
void set_transform_from(AppState& app, const PlacedFragment& f) {
  app.view.graph_scale = app.view.view_zoom * f.scale;
  app.view.graph_offset = {app.view.view_zoom * f.x + app.view.view_pan.x, app.view.view_zoom * f.y + app.view.view_pan.y};
}

std::string number(int64_t v) { return quorvane::qvd::format_int(v); }

}  // namespace

// Never returns null: it tries the fragment being edited, then the first one on the sheet, then
// appends the working copy, adding a sheet first if there is none. It may thus change the document
// and edited_fragment_id, but it loads nothing into the editor.
PlacedFragment* active_fragment(AppState& app) {
  Document& doc = app.document;
  if (!doc.current_sheet()) {
    doc.sheets.emplace_back();
    doc.active_sheet = int32_t(doc.sheets.size()) - 1;
  }
  Sheet& s = *doc.current_sheet();
  if (PlacedFragment* f = fragment_by_id(s, app.edited_fragment_id)) return f;
  for (SheetObject& o : s.objects)
    if (PlacedFragment* f = o.as_fragment()) {
      if (f->id <= 0) f->id = doc.next_object_id++;
      app.edited_fragment_id = f->id;
      return f;
    }
  PlacedFragment& f = append_working_copy(app, s);
  app.edited_fragment_id = f.id;
  return &f;
}

// Rechecks stereo only when the geometry hash differs from the one stamped last time, which keeps
// repeated calls cheap.
void refresh_editor_stereo(AppState& app) {
  MoleculeGraph& g = app.editor.graph;
  if (!quorvane::has_stereo_bonds(g)) {
    app.stereo_stamp = 0;
    return;
  }
  uint64_t h = quorvane::stereo_geometry_hash(g);
  if (h != app.stereo_stamp) {
    // The recheck can change the graph, so the hash is taken again; with the old one stamped, the
    // next call would see a change that nobody made.
    if (quorvane::recheck_stereo(g, nullptr) > 0) h = quorvane::stereo_geometry_hash(g);
    app.stereo_stamp = h;
  }
}

quorvane::Document& flushed_document(AppState& app) {
  store_editor_to_sheet(app);
  return app.document;
}

void store_editor_to_sheet(AppState& app) {
  if (!valid_sheet(app)) return;
  // Comes before the copy below so that the sheet receives the rechecked graph.
  refresh_editor_stereo(app);
  PlacedFragment* f = active_fragment(app);
  f->graph = app.editor.graph;
  f->style = app.editor.style;
  ++app.sheet_change_counter;
  Sheet& s = *valid_sheet(app);
  // The view is stored with the sheet, and load_active_sheet_into_editor restores it when the user
  // comes back.
  s.zoom = app.view.view_zoom;
  s.scroll_x = app.view.view_pan.x;
  s.scroll_y = app.view.view_pan.y;
}

// Overwrites the working copy with the first fragment of the active sheet. Edits not yet stored
// are lost, so callers that want them call store_editor_to_sheet first.
void load_active_sheet_into_editor(AppState& app) {
  UndoStep step(app);
  if (!valid_sheet(app)) {
    new_document(app);
    return;
  }
  // Comes before the loop, which records the fragment's id as the one being edited.
  app.document.assign_missing_object_ids();
  Sheet& s = *valid_sheet(app);
  app.edited_fragment_id = -1;
  bool loaded = false;
  for (SheetObject& o : s.objects)
    if (PlacedFragment* f = o.as_fragment()) {
      app.edited_fragment_id = f->id;
      app.editor.graph = f->graph;
      app.editor.style = f->style;
      loaded = true;
      break;
    }
  // A sheet without fragments leaves an empty editor and an edited_fragment_id of -1;
  // active_fragment appends a fragment when one is next needed.
  if (!loaded) quorvane::clear_structure(app.editor);
  ++app.sheet_change_counter;
  app.selection.clear();
  app.object_press.object = -1;
  app.atom_label_texts.clear();
  // A stored view is used only if its zoom is positive and all three numbers are finite; otherwise
  // zoom 0 leads to a fresh fit.
  if (s.zoom > 0 && std::isfinite(s.zoom) && std::isfinite(s.scroll_x) && std::isfinite(s.scroll_y)) {
    app.view.view_zoom = std::clamp(s.zoom, quorvane::kMinViewZoom, quorvane::kMaxViewZoom);
    app.view.view_pan = {s.scroll_x, s.scroll_y};
  } else {
    app.view.view_zoom = 0;
  }
}

// Moves the editor to another fragment of the same sheet. Unknown ids, ids of other kinds of
// object and the fragment already being edited are ignored before an undo step is pushed.
void set_edited_fragment(AppState& app, int32_t id) {
  Sheet* s = valid_sheet(app);
  if (!s || id <= 0 || id == app.edited_fragment_id || !fragment_by_id(*s, id)) return;
  push_undo(app);
  if (PlacedFragment* home = fragment_by_id(*s, app.edited_fragment_id)) {
    home->graph = app.editor.graph;
    home->style = app.editor.style;
  } else if (app.editor.graph.live_atom_count > 0) {
    append_working_copy(app, *s);
  }
  // Looked up after the append above, which adds to the same container, rather than kept from the
  // earlier check.
  PlacedFragment* target = fragment_by_id(*s, id);
  if (!target) return;
  app.editor.graph = target->graph;
  app.editor.style = target->style;
  ++app.sheet_change_counter;
  app.edited_fragment_id = id;
  app.selection.clear();
  app.atom_label_texts.clear();
  // These indices belong to the previous graph and could point at the wrong atom or bond in the
  // new one.
  app.hovered_atom = app.hovered_bond = -1;
  if (app.view.view_zoom > 0) set_transform_from(app, *target);
}

float update_canvas_view(AppState& app, float width, float height) {
  const Sheet* sheet = app.document.current_sheet();
  float W = sheet ? sheet->page_width : 297.0f, H = sheet ? sheet->page_height : 210.0f;
  // Written as a negated range so that a NaN size, for which each comparison is false, also falls
  // back to 297 by 210.
  if (!(W > 0 && W <= quorvane::kMaxPageMm && H > 0 && H <= quorvane::kMaxPageMm)) W = 297.0f, H = 210.0f;
  // A view that left the finite numbers (a fit to a drawing of absurd extent)
  // goes back to the whole page, so that nothing painted is handed an infinite or
  // NaN rectangle. No zoom, the export frame's included, comes near 10,000
  // pixels a millimetre.
  auto usable = [](const ViewState& v) {
    return std::isfinite(v.view_pan.x) && std::isfinite(v.view_pan.y) && v.view_zoom < 1e4f && !std::isnan(v.view_zoom);
  };
  if (!usable(app.view)) app.view.view_zoom = 0;
  if (app.view.view_zoom <= 0) {
    // Leaves 24 pixels on each side of the tighter direction. A 1000 by 700 canvas and a 297 by
    // 210 page give min(3.21, 3.10, 8) = 3.10, with the pan near (39, 24). The floor of 0.2 keeps
    // the zoom positive in a tiny window.
    app.view.view_zoom = std::max(std::min({(width - 48) / W, (height - 48) / H, 8.0f}), 0.2f);
    app.view.view_pan = {(width - app.view.view_zoom * W) / 2, (height - app.view.view_zoom * H) / 2};
  }
  PlacedFragment* f = active_fragment(app);
  if (app.view.recenter_request) {
    // The request is used up even when the drawing is empty or already in view.
    app.view.recenter_request = false;
    if (app.editor.graph.live_atom_count > 0 && app.view.view_zoom > 0) {
      float gx0, gy0, gx1, gy1;
      app.editor.graph.bounding_box(gx0, gy0, gx1, gy1);
      const float left = f->x + f->scale * gx0, right = f->x + f->scale * gx1;
      const float top = f->y + f->scale * gy0, bottom = f->y + f->scale * gy1;
      const float z = app.view.view_zoom;
      // The canvas edges converted to page units, to compare with the fragment's bounds.
      const float vis_left = -app.view.view_pan.x / z, vis_right = (width - app.view.view_pan.x) / z;
      const float vis_top = -app.view.view_pan.y / z, vis_bottom = (height - app.view.view_pan.y) / z;
      // Pans only if the drawing with a margin of 6 is not wholly in view, and keeps the zoom. At
      // zoom 2, pan 0 and width 800 the view spans 0 to 400; a drawing from 300 to 396 needs 402,
      // so the horizontal pan becomes 400 - 696 = -296, which centres it.
      if (vis_left > left - 6 || right + 6 > vis_right || vis_top > top - 6 ||
          bottom + 6 > vis_bottom)
        app.view.view_pan = {width / 2 - z * (left + right) / 2, height / 2 - z * (top + bottom) / 2};
    }
  }
  // Recentring on extreme bounds can spoil the pan again. Zoom 0 makes this call return a scale of
  // 0, and the next call fits the page.
  if (!usable(app.view)) app.view.view_zoom = 0, app.view.view_pan = {0, 0};
  set_transform_from(app, *f);
  return app.view.graph_scale;
}

void add_sheet(AppState& app) {
  push_undo(app);
  // Must run while active_sheet still names the old sheet, as it stores into the current one.
  store_editor_to_sheet(app);
  app.document.sheets.emplace_back();
  app.document.active_sheet = int32_t(app.document.sheets.size()) - 1;
  load_active_sheet_into_editor(app);
  app.view.view_zoom = 0;
  set_status(app, "added sheet " + number(int64_t(app.document.sheets.size())), 2);
}

// Nothing is stored first, because the working copy belongs to the sheet being removed.
void delete_sheet(AppState& app) {
  Document& doc = app.document;
  if (doc.sheets.size() <= 1) {
    set_status(app, "cannot delete the last sheet", 3);
    return;
  }
  push_undo(app);
  const int32_t at = std::clamp(doc.active_sheet, 0, int32_t(doc.sheets.size()) - 1);
  doc.sheets.erase(doc.sheets.begin() + at);
  // The index stays put, so the following sheet moves into view; deleting the last of three takes
  // it from 2 to 1.
  doc.active_sheet = std::min(doc.active_sheet, int32_t(doc.sheets.size()) - 1);
  load_active_sheet_into_editor(app);
  app.view.view_zoom = 0;
  set_status(app,
             "deleted sheet \xE2\x80\x94 now " + number(doc.active_sheet + 1) + "/" +
                 number(int64_t(doc.sheets.size())),
             2);
}

void duplicate_sheet(AppState& app) {
  if (!valid_sheet(app)) return;
  push_undo(app);
  // Brings the sheet up to date first, so the duplicate includes the current edits and opens with
  // the same view.
  store_editor_to_sheet(app);
  Document& doc = app.document;
  const Sheet copy = doc.sheets[size_t(doc.active_sheet)];
  doc.sheets.insert(doc.sheets.begin() + doc.active_sheet + 1, copy);
  ++doc.active_sheet;
  load_active_sheet_into_editor(app);
  set_status(app, "duplicated to sheet " + number(doc.active_sheet + 1), 2);
}

void switch_sheet(AppState& app, int32_t index) {
  Document& doc = app.document;
  // Choosing the sheet already shown stops here, so it adds no undo step.
  if (index < 0 || index >= int32_t(doc.sheets.size()) || index == doc.active_sheet) return;
  push_undo(app);
  store_editor_to_sheet(app);
  doc.active_sheet = index;
  load_active_sheet_into_editor(app);
  set_status(app, "Sheet " + number(index + 1) + "/" + number(int64_t(doc.sheets.size())), 1.5);
}

void new_document(AppState& app) {
  UndoStep step(app);
  finish_background_saves(app);  // a save of the old document reports on it, not on this one
  app.document = Document();
  app.edited_fragment_id = -1;
  app.sd_records = SdRecordBrowser{};
  app.caches.structure_names.clear();
  quorvane::clear_structure(app.editor);
  clear_history(app);
  app.selection.clear();
  app.atom_label_texts.clear();
  app.pressed_arrow = -1;
  app.arrow_handle_drag.arrow = -1;
  app.arrow_handle_drag.handle = 0;
  app.object_press = ObjectPress{};
  app.fragment_press = FragmentPress{};
  ++app.sheet_change_counter;
  app.view.view_zoom = 0;
  app.view.view_pan = {0, 0};
  app.document_path.clear();
  app.document_file = {};
  // Equal counts mark the new document as clean, so may_replace_document will not ask about it.
  app.saved_count = app.edit_count;
}

// Holds the question in a function-local static and returns it by reference, so start-up code can
// assign it. While it is empty, may_replace_document agrees without asking.
std::function<bool(AppState&, const std::string&)>& replace_document_question() {
  static std::function<bool(AppState&, const std::string&)> question;
  return question;
}

bool may_replace_document(AppState& app, const std::string& action, const std::string& path) {
  if (app.edit_count == app.saved_count) return true;
  const std::function<bool(AppState&, const std::string&)>& ask = replace_document_question();
  if (!ask) return true;
  // Both separators count, so "opening" with "/a/b.qvd" asks about "opening b.qvd".
  const size_t slash = path.find_last_of("/\\");
  return ask(app, path.empty() ? action : action + " " + (slash == std::string::npos ? path : path.substr(slash + 1)));
}

std::function<bool(AppState&, const std::string&)>& changed_file_question() {
  static std::function<bool(AppState&, const std::string&)> question;
  return question;
}

namespace {

// A fresh process asks nothing until start-up installs the window's questions.
const quorvane::ProcessStateReset kNoQuestions([] {
  replace_document_question() = nullptr;
  changed_file_question() = nullptr;
});

}  // namespace

// Compares the file's stamp on disk with the one recorded when this document was read or written,
// and asks only if they still differ once pending saves have landed.
bool may_overwrite_document_file(AppState& app, const std::string& path) {
  if (!app.document_file.exists) return true;  // never read or written: nothing of its to lose
  quorvane::FileStamp now = quorvane::file_stamp(path);
  // Another file, or none: nothing this document read is overwritten.
  if (!now.exists || (path != app.document_path && !now.same_file(app.document_file))) return true;
  if (now == app.document_file) return true;
  // A save of this document still being written, or not yet reported, is no
  // change of someone else's: let it land and look again.
  finish_background_saves(app);
  // The reports just run may have updated document_file, so both sides of the comparison are
  // fresh.
  now = quorvane::file_stamp(path);
  if (!now.exists || now == app.document_file) return true;
  const std::function<bool(AppState&, const std::string&)>& ask = changed_file_question();
  // With no question installed the save is refused, the opposite of may_replace_document.
  if (ask && ask(app, path)) return true;
  set_status(app, "not saved: " + path + " was changed on disk since it was opened or last saved", 5);
  return false;
}

void remember_document_file(AppState& app, const std::string& path) {
  app.document_file = quorvane::file_stamp(path);
}

bool cmd_new_document(AppState& app) {
  if (!may_replace_document(app, "starting a new document")) return false;
  new_document(app);
  return true;
}

void load_document(AppState& app, Document&& read) {
  // Must come first: a late report could otherwise set the new document's path and saved_count
  // from a save of the old one.
  finish_background_saves(app);
  Document& doc = app.document;
  doc.sheets = std::move(read.sheets);
  doc.active_sheet = read.active_sheet;
  doc.next_object_id = read.next_object_id;
  // Merging precedes the stereo recheck, so the recheck sees the fragments as they will be kept.
  // Both precede the load below, which copies a graph into the editor.
  for (Sheet& s : doc.sheets) merge_free_fragments(s, nullptr);
  for (Sheet& s : doc.sheets)
    for (SheetObject& o : s.objects)
      if (PlacedFragment* f = o.as_fragment()) quorvane::recheck_stereo(f->graph, nullptr);
  app.document_info = DocumentInfo{};
  app.sd_records = SdRecordBrowser{};
  app.caches.structure_names.clear();
  load_active_sheet_into_editor(app);
  clear_history(app);
  // The path starts out empty; a caller that opened a native file sets it after this returns.
  app.document_path.clear();
  app.document_file = {};
  app.saved_count = app.edit_count;
}

std::string document_display_name(const AppState& app) {
  if (app.document_path.empty()) return "Untitled";
  const size_t slash = app.document_path.find_last_of("/\\");
  return slash == std::string::npos ? app.document_path : app.document_path.substr(slash + 1);
}
