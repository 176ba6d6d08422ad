/*
 * Inserts energy diagrams on the current sheet, finds the diagram a selection belongs to and runs
 * the window that edits its record. The editor tag in the application state ties these together:
 * insertion sets it, the window looks the record up by it in each frame, and it returns to 0 when
 * the diagram is gone or deleted or the window is closed. Edits go into the record after an undo
 * step has been pushed, and a single sync near the end of the frame carries them over to the sheet
 * objects.
 */
#include "gui/objects/energy_diagram_editor.h"

#include <imgui.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "depict/drawn_bounds.h"
#include "document/energy_diagrams.h"
#include "document/free_placement.h"
#include "document/sheet_arrangement.h"
#include "workspace/state/app_records.h"
#include "workspace/state/document_state.h"
#include "workspace/state/editor_ids.h"
#include "workspace/state/undo_history.h"
#include "workspace/state/view_state.h"

using quorvane::EnergyDiagram;
using quorvane::EnergyLevel;
using quorvane::Sheet;
using quorvane::SheetObject;

namespace quorvane {

bool append_energy_level(EnergyDiagram& d) {
  if (d.levels.size() >= 63) return false;
  EnergyLevel l;
  l.value = d.levels.empty() ? 0.0f : d.levels.back().value;
  l.value_text = format_energy_value(l.value);
  l.name = std::to_string(d.levels.size() + 1);
  d.levels.push_back(std::move(l));
  return true;
}

void set_energy_level_text(EnergyLevel& level, const std::string& text) {
  level.value_text = text;
  float v;
  // v holds a number only after a successful parse, so a text that cannot be read changes the
  // label and leaves the level at its old height.
  if (parse_energy_value(text, v)) level.value = v;
}

}  // namespace quorvane

namespace {

// The diagram's objects moved together to the nearest place where they cover
// nothing else on the page.
void move_diagram_clear(AppState& app, Sheet& sheet, uint8_t tag) {
  std::vector<int32_t> members;
  quorvane::ObjectBounds box;
  for (const SheetObject& o : sheet.objects)
    if (quorvane::diagram_tag_of(&o) == tag) {
      members.push_back(o.id());
      quorvane::merge_box(box, quorvane::drawn_object_bounds(&o, nullptr, nullptr, text_measurer_of(app)));
    }
  if (!box.valid) return;
  // The diagram's own members are handed over along with the sheet, so that its old position does
  // not count as an obstacle to the new one.
  const std::vector<quorvane::ObjectBounds> occupied =
      quorvane::occupied_boxes(sheet, edited_fragment_id_of(app), &editor_of(app).graph, members, nullptr, nullptr,
                               text_measurer_of(app));
  quorvane::VecPt by;
  if (!quorvane::clear_move(occupied, box, sheet, by)) return;
  const float dx = by.x, dy = by.y;
  for (SheetObject& o : sheet.objects)
    if (std::find(members.begin(), members.end(), o.id()) != members.end()) quorvane::translate_sheet_object(o, dx, dy);
  // The record's origin has to move by the same amount as the objects. The next sync lays them out
  // from the record and would otherwise put them back where they were.
  if (quorvane::EnergyDiagram* d = quorvane::find_energy_diagram(sheet, tag)) d->x += dx, d->y += dy;
}

}  // namespace

void insert_energy_diagram(AppState& app) {
  Sheet* sheet = document_of(app).current_sheet();
  if (!sheet) return;
  push_undo(app);
  const float z = std::max(view_of(app).view_zoom, 0.0001f);
  // Takes the screen point (160, 520) back to sheet coordinates, then limits it to the page. With
  // no pan and a zoom of 2, x is 80 on a page 210 wide, since the upper limit is 130. The outer
  // max is applied last, so on a very narrow page the lower limit of 10 wins.
  const float x = std::max(std::min((160 - view_of(app).view_pan.x) / z, sheet->page_width - 80), 10.0f);
  const float y = std::max(std::min((520 - view_of(app).view_pan.y) / z, sheet->page_height - 10), 90.0f);
  std::vector<EnergyLevel> levels(3);
  levels[0].name = "A", levels[0].value = 0;
  levels[1].name = "TS", levels[1].value = 12;
  levels[2].name = "B", levels[2].value = -8;
  const uint8_t tag = quorvane::add_energy_diagram(document_of(app), *sheet, x, y, std::move(levels));
  // Tag 0 stands for no diagram: nothing is moved then, and storing it below leaves the editor
  // closed.
  if (tag != 0) move_diagram_clear(app, *sheet, tag);
  ++sheet_change_counter_of(app);
  energy_diagram_editor_tag_of(app) = tag;
}

uint8_t selected_energy_diagram_tag(AppState& app) {
  const Sheet* sheet = document_of(app).current_sheet();
  if (!sheet) return 0;
  std::vector<int32_t> ids(selection_of(app).objects.begin(), selection_of(app).objects.end());
  // The current object goes last, so a diagram found through the selected set takes precedence
  // over it.
  if (selection_of(app).current_object > 0) ids.push_back(selection_of(app).current_object);
  for (int32_t id : ids)
    if (const uint8_t tag = quorvane::diagram_tag_of(sheet->object_by_id(id))) return tag;
  return 0;
}

void draw_energy_diagram_editor(AppState& app) {
  const uint8_t tag = energy_diagram_editor_tag_of(app);
  if (tag == 0) return;
  Sheet* sheet = document_of(app).current_sheet();
  EnergyDiagram* d = sheet ? quorvane::find_energy_diagram(*sheet, tag) : nullptr;
  if (!d) {
    energy_diagram_editor_tag_of(app) = 0;
    return;
  }
  ImGui::SetNextWindowSize(ImVec2(360, 0), ImGuiCond_FirstUseEver);
  bool open = true;
  // Begin returns false for a collapsed window, yet End must still be called, and the close button
  // has to be honoured on this path too.
  if (!ImGui::Begin("Energy Diagram", &open, ImGuiWindowFlags_AlwaysAutoResize)) {
    ImGui::End();
    if (!open) energy_diagram_editor_tag_of(app) = 0;
    return;
  }
  bool changed = false;
  // Every edit records its undo step as its widget becomes active, before the
  // record changes: the widgets work on copies written back afterwards.
  auto undo_on_activation = [&] {
    // IsItemActivated refers to the item submitted last, so this must be called directly after its
    // widget. It is true in just the first frame of an edit, which makes a whole drag or a run of
    // typing one undo step.
    if (ImGui::IsItemActivated()) push_undo(app);
  };

  char title[256];
  std::snprintf(title, sizeof title, "%s", d->title.c_str());
  const bool title_changed = ImGui::InputText("Axis title", title, sizeof title);
  undo_on_activation();
  if (title_changed) d->title = title, changed = true;

  struct Field {
    const char* label;
    float* value;
    float speed, lo, hi;
    const char* format;
  };
  const Field fields[] = {{"mm per unit", &d->mm_per_unit, 0.02f, 0.05f, 20, "%.2f"},
                          {"Bar length (mm)", &d->bar_length, 0.1f, 2, 60, "%.1f"},
                          {"Gap (mm)", &d->gap, 0.1f, 0, 60, "%.1f"},
                          {"Text (pt)", &d->text_size, 0.1f, 5, 36, "%.1f"}};
  for (const Field& f : fields) {
    float v = *f.value;
    const bool moved = ImGui::DragFloat(f.label, &v, f.speed, f.lo, f.hi, f.format);
    undo_on_activation();
    // A number typed into a drag field can lie outside its range, hence the clamp: 100 entered for
    // the text size is stored as 36.
    if (moved) *f.value = std::clamp(v, f.lo, f.hi), changed = true;
  }
  bool dashed = d->dashed_connectors;
  if (ImGui::Checkbox("Dashed connectors", &dashed)) {
    // The checkbox toggled a copy, so the record still holds the old setting at this point and the
    // undo step can be taken on the change itself.
    push_undo(app);
    d->dashed_connectors = dashed;
    changed = true;
  }
  ImGui::Separator();
  ImGui::TextDisabled("Level: name and value (the value sets the height)");
  int remove = -1;
  for (size_t i = 0; i < d->levels.size(); ++i) {
    EnergyLevel& level = d->levels[i];
    // The text fields have the same labels in each row, so the row index is what tells them apart.
    ImGui::PushID(int(i));
    char name[96], value[48];
    std::snprintf(name, sizeof name, "%s", level.name.c_str());
    std::snprintf(value, sizeof value, "%s", level.value_text.c_str());
    ImGui::SetNextItemWidth(110);
    const bool name_changed = ImGui::InputText("##name", name, sizeof name);
    undo_on_activation();
    if (name_changed) level.name = name, changed = true;
    ImGui::SameLine();
    ImGui::SetNextItemWidth(90);
    const bool value_changed = ImGui::InputText("##value", value, sizeof value);
    undo_on_activation();
    if (value_changed) quorvane::set_energy_level_text(level, value), changed = true;
    ImGui::SameLine();
    // The index is just noted here and the level erased after the loop, because erasing now would
    // invalidate the level reference and shift the rows still to be drawn.
    if (ImGui::SmallButton("Remove")) remove = int(i);
    ImGui::PopID();
  }
  // The last remaining level cannot be removed; with a single level the click has no effect.
  if (remove >= 0 && d->levels.size() > 1) {
    push_undo(app);
    d->levels.erase(d->levels.begin() + remove);
    changed = true;
  }
  if (d->levels.size() < 63) {
    if (ImGui::Button("Add level")) {
      push_undo(app);
      changed |= quorvane::append_energy_level(*d);
    }
    ImGui::SameLine();
  }
  if (ImGui::Button("Delete diagram")) {
    push_undo(app);
    auto& objects = sheet->objects;
    objects.erase(std::remove_if(objects.begin(), objects.end(),
                                 [&](const quorvane::SheetObject& o) { return quorvane::diagram_tag_of(&o) == tag; }),
                  objects.end());
    auto& diagrams = sheet->energy_diagrams;
    diagrams.erase(std::remove_if(diagrams.begin(), diagrams.end(), [&](const EnergyDiagram& e) { return e.id == tag; }),
                   diagrams.end());
    // The selection may still hold ids of the objects just erased.
    selection_of(app).clear();
    ++sheet_change_counter_of(app);
    energy_diagram_editor_tag_of(app) = 0;
    ImGui::End();
    // Leaves before the sync below, since the record it would read has been erased.
    return;
  }
  if (changed) {
    quorvane::sync_energy_diagram(document_of(app), *sheet, tag, true);
    ++sheet_change_counter_of(app);
  }
  ImGui::End();
  if (!open) energy_diagram_editor_tag_of(app) = 0;
}
