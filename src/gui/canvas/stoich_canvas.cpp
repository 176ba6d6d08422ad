/*
 * Paints stoichiometry tables and edits their cells in place. Each paint lays the table out,
 * writes its size back and refills the hit boxes kept under the table's id; a double-click is
 * resolved against those boxes, so a table has to be painted before it can be edited. The editor
 * state in AppState names its cell by table, row, column and side, and is matched to a box again
 * every frame. Edits push an undo step before they write and raise the sheet's change counter
 * afterwards.
 */
#include "gui/canvas/stoich_canvas.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "gui/canvas/draw_list_painter.h"
#include "gui/canvas/sheet_geometry.h"
#include "platform/ui/imgui_compat.h"
#include "reaction/stoich_painter.h"
#include "workspace/commands/reaction_commands.h"
#include "workspace/state/app_state.h"
#include "workspace/state/status_line.h"
#include "workspace/state/undo_history.h"

using namespace quorvane;
namespace ik = quorvane::imgui_compat;

namespace {

stoichtab::TableStyle settings_style(const AppState& app) {
  return {app.settings.stoich_columns, app.settings.stoich_layout, true};
}

// A table id of -1 marks the editor as closed: draw_stoich_cell_editor returns at once for ids of
// zero or less.
void close_editor(AppState& app) {
  StoichCellEditor& e = app.stoich_cell_editor;
  e.table = e.entry = e.column = -1;
  e.text[0] = 0;
}

// Finds the box by its cell's identity because every paint rebuilds the boxes. The pointer lasts
// only until the next paint of that table; null means the table, its row or the cell is gone.
const CellHitBox* editor_box(AppState& app) {
  const StoichCellEditor& e = app.stoich_cell_editor;
  const PlacedStoichTable* t = stoich_table_by_id(app, e.table);
  const auto boxes = app.stoich_hit_boxes.find(e.table);
  if (!t || boxes == app.stoich_hit_boxes.end() || e.entry < 0 || size_t(e.entry) >= t->rows.size()) return nullptr;
  for (const CellHitBox& b : boxes->second)
    if (b.entry == e.entry && b.column == e.column && b.product == e.product) return &b;
  return nullptr;
}

// Stores the typed number and closes the editor in every case, also when the table or row has
// vanished meanwhile. With a fallback of 1, "2.5" stores 2.5, while "", "0" and "-3" store 1.
void commit_editor(AppState& app) {
  StoichCellEditor& e = app.stoich_cell_editor;
  PlacedStoichTable* t = stoich_table_by_id(app, e.table);
  if (t && e.entry >= 0 && size_t(e.entry) < t->rows.size()) {
    double fallback = 0;
    double* value = stoichtab::cell_value(t->rows[size_t(e.entry)], e.column, e.product, fallback);
    if (value) {
      char* end = nullptr;
      double typed = std::strtod(e.text, &end);
      if (end == e.text || !(typed > 0)) typed = fallback;  // nothing, zero or negative restore the default
      // A number equal to the stored one leaves no undo step and no change mark.
      if (std::fabs(typed - *value) > 1e-12) {
        push_undo(app);
        // The undo step holds the table; look it up again in case the snapshot moved it.
        t = stoich_table_by_id(app, e.table);
        value = t ? stoichtab::cell_value(t->rows[size_t(e.entry)], e.column, e.product, fallback) : nullptr;
        if (value) *value = typed;
        ++app.sheet_change_counter;
      }
    }
  }
  close_editor(app);
}

}  // namespace

void draw_stoich_table_on_canvas(AppState& app, ImVec2 origin, PlacedStoichTable& table) {
  // An export draws the table as printed: no cell frames, no marks of the editor.
  const bool exporting = app.export_frame.sheet_export_state != 0;
  stoichtab::TableStyle style = settings_style(app);
  style.cell_frames = !exporting;
  const stoichtab::TableLayout layout = stoichtab::layout_table(style, table);
  // The tolerance keeps rounding noise from raising the object generation on every frame.
  if (std::fabs(table.w - layout.width) > 0.01f || std::fabs(table.h - layout.height) > 0.01f) {
    table.w = layout.width;
    table.h = layout.height;
    ++app.sheet_object_generation;
  }
  table.view_columns = app.settings.stoich_columns;
  table.view_layout = app.settings.stoich_layout ? 1 : 0;
  // Boxes of an earlier paint may stay behind here; the row range checks in editor_box and
  // edit_stoich_cell_at reject them.
  if (table.rows.empty()) return;
  std::vector<CellHitBox>& boxes = app.stoich_hit_boxes[table.id];
  boxes.clear();
  const float z = app.view.view_zoom > 0 ? app.view.view_zoom : 1.0f;
  const stoichtab::TableView view{{z, origin.x + app.view.view_pan.x, origin.y + app.view.view_pan.y}, 1.0f};
  ImDrawList* list = ImGui::GetWindowDrawList();
  DrawListPainter painter(list);
  stoichtab::paint_table(table, style, painter, view, &boxes);
  if (exporting) return;
  const std::vector<int32_t>& stale = stale_stoich_tables(app);
  if (std::find(stale.begin(), stale.end(), table.id) == stale.end()) return;
  // The table no longer says what its scheme shows: a note on its top edge.
  const char* note = "out of date - Structure > Analyze Stoichiometry refreshes it";
  const ImVec2 at = sheet_to_screen(app, origin, table.x, table.y);
  // The note grows with the zoom within limits: zoom 5 gives 13 pixels, zoom 2 is held at 9 and
  // zoom 8 at 16.
  const float size = std::clamp(2.6f * z, 9.0f, 16.0f);
  const ImVec2 extent = ImGui::GetFont()->CalcTextSizeA(size, 1e9f, 0, note);
  // The box ends 2 pixels below the table's top edge (-4 + 6), so it overlaps the table slightly
  // however tall the text is.
  const ImVec2 lo(at.x + 6, at.y - extent.y - 4), hi(lo.x + extent.x + 10, lo.y + extent.y + 6);
  list->AddRectFilled(lo, hi, IM_COL32(0xFF, 0xF1, 0xD6, 0xFF), 3);
  list->AddRect(lo, hi, IM_COL32(0xD9, 0x8A, 0x1C, 0xFF), 3);
  list->AddText(ImGui::GetFont(), size, ImVec2(lo.x + 5, lo.y + 3), IM_COL32(0x8A, 0x4B, 0x00, 0xFF), note);
}

// The pointer leads into the sheet's object list, so callers fetch it again after push_undo
// instead of keeping it.
PlacedStoichTable* stoich_table_by_id(AppState& app, int32_t id) {
  Sheet* sheet = app.document.current_sheet();
  const int at = sheet ? sheet->object_index(id) : -1;
  return at < 0 ? nullptr : sheet->objects[size_t(at)].get_if<PlacedStoichTable>();
}

// Walks the objects backwards because later ones are drawn on top. Edges count as inside, and
// tables without rows are passed over since nothing is painted for them.
int32_t stoich_table_at(AppState& app, float x, float y) {
  const Sheet* sheet = app.document.current_sheet();
  if (!sheet) return -1;
  for (auto it = sheet->objects.rbegin(); it != sheet->objects.rend(); ++it)
    if (const PlacedStoichTable* t = it->get_if<PlacedStoichTable>())
      if (!t->rows.empty() && x >= t->x && x <= t->x + t->w && y >= t->y && y <= t->y + t->h) return t->id;
  return -1;
}

bool edit_stoich_cell_at(AppState& app, int32_t table_id, float x, float y) {
  PlacedStoichTable* t = stoich_table_by_id(app, table_id);
  const auto boxes = app.stoich_hit_boxes.find(table_id);
  if (!t || boxes == app.stoich_hit_boxes.end()) return false;
  const CellHitBox* hit = nullptr;
  for (const CellHitBox& b : boxes->second)
    if (x >= b.x0 && x <= b.x1 && y >= b.y0 && y <= b.y1) {
      hit = &b;
      break;
    }
  if (!hit || hit->entry < 0 || size_t(hit->entry) >= t->rows.size()) return false;
  // Column 3 of an entry that is not a product holds no number: the double-click steps the
  // limiting mode and opens no editor, yet still counts as handled.
  if (hit->column == 3 && !hit->product) {
    const int32_t entry = hit->entry;
    push_undo(app);
    t = stoich_table_by_id(app, table_id);
    stoichtab::StoichEntry& e = t->rows[size_t(entry)];
    e.limiting = stoichtab::next_limiting_mode(e.limiting);
    ++app.sheet_change_counter;
    using stoichtab::LimitingMode;
    const std::string mode = e.limiting == LimitingMode::Forced     ? "forced"
                             : e.limiting == LimitingMode::Excluded ? "excluded"
                             : e.limiting == LimitingMode::Solvent  ? "the solvent - put the reaction volume in vol mL"
                                                                    : "auto";
    set_status(app, "limiting: " + mode, 2.5);
    return true;
  }
  double fallback = 0;
  const double* value = stoichtab::cell_value(t->rows[size_t(hit->entry)], hit->column, hit->product, fallback);
  // Cells without a stored value cannot be edited, and an editor already open elsewhere stays as
  // it is.
  if (!value) return false;
  StoichCellEditor& ed = app.stoich_cell_editor;
  ed.table = table_id;
  ed.entry = hit->entry;
  ed.column = hit->column;
  ed.product = hit->product;
  ed.focus = true;
  ed.text[0] = 0;
  // A value that is not positive opens as an empty field, which commit_editor reads back as the
  // default.
  if (*value > 0) std::snprintf(ed.text, sizeof ed.text, "%g", *value);
  return true;
}

// Enter commits, Escape drops the text, and losing the focus commits. If the cell can no longer be
// found, the editor closes without storing anything.
void draw_stoich_cell_editor(AppState& app, ImVec2 origin) {
  StoichCellEditor& ed = app.stoich_cell_editor;
  if (ed.table <= 0) return;
  const CellHitBox* box = editor_box(app);
  if (!box) {
    close_editor(app);
    return;
  }
  const ImVec2 at = sheet_to_screen(app, origin, box->x0, box->y0);
  ImGui::SetNextWindowPos(ImVec2(at.x - 4, at.y - 4));
  ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(5, 4));
  ImGui::PushStyleVar(ImGuiStyleVar_WindowRounding, 5);
  if (ImGui::Begin("##stoichcell", nullptr,
                   ImGuiWindowFlags_NoTitleBar | ImGuiWindowFlags_NoResize | ImGuiWindowFlags_NoMove |
                       ImGuiWindowFlags_AlwaysAutoResize | ImGuiWindowFlags_NoSavedSettings)) {
    // The request is copied before it is cleared, because on this first frame the field is not
    // active yet; without the copy the last branch below could take that for a click elsewhere and
    // commit at once.
    const bool focus = ed.focus;
    if (focus) {
      ImGui::SetKeyboardFocusHere();
      ed.focus = false;
    }
    ImGui::SetNextItemWidth(72);
    const bool enter = ImGui::InputText("##v", ed.text, sizeof ed.text,
                                        ImGuiInputTextFlags_CharsDecimal | ImGuiInputTextFlags_EnterReturnsTrue);
    if (enter)
      commit_editor(app);
    else if (ik::is_key_pressed(ik::Key::Escape, true))
      close_editor(app);
    else if (!focus && !ImGui::IsItemActive() && !ImGui::IsWindowFocused())
      commit_editor(app);  // a click elsewhere
  }
  // ImGui needs End even when Begin returns false, and the pop count has to match the two style
  // variables pushed above.
  ImGui::End();
  ImGui::PopStyleVar(2);
}
