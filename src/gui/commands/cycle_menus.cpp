/*
 * Draws the menu bodies for a catalytic cycle, one for the whole cycle and one for a single step,
 * inside a menu the caller has opened. An item acts in the frame it is clicked, either through a
 * cycle command or by editing the step record in place. cycle_menu nests cycle_step_menu once for
 * each step. A click can change the sheet while the rest of the menu is still being drawn, so both
 * fetch the sheet again and recheck their indices part way down.
 */
#include "gui/commands/cycle_menus.h"

#include <imgui.h>

#include <algorithm>
#include <cstdio>

#include "gui/canvas/menu_trace.h"
#include "workspace/state/app_records.h"
#include "workspace/commands/cycle_commands.h"
#include "workspace/state/document_state.h"
#include "workspace/state/undo_history.h"

namespace {

// A menu item's tip, just below the item (above it where the window ends
// first): placed at the pointer, a tip as wide as these lay over the item itself.
void item_tip(const char* text) {
  // Hover is tested on the item submitted last, so the call must directly follow its item; of two
  // items in a row, only the second gets the tip.
  if (!ImGui::IsItemHovered()) return;
  const ImVec2 lo = ImGui::GetItemRectMin(), hi = ImGui::GetItemRectMax();
  const ImGuiStyle& st = ImGui::GetStyle();
  const ImVec2 size = ImGui::CalcTextSize(text), display = ImGui::GetIO().DisplaySize;
  const float w = size.x + 2 * st.WindowPadding.x, h = size.y + 2 * st.WindowPadding.y;
  // On a display 600 high, a tip 30 high fits below an item ending at 560 (592) but not below one
  // ending at 580 (612).
  const bool below = hi.y + 2 + h <= display.y;
  // Lines up with the item's left edge, moved left to fit; the outer max keeps the start of a tip
  // wider than the display in view.
  const float x = std::max(0.0f, std::min(lo.x, display.x - w));
  // A vertical pivot of 1 makes the position the tip's bottom edge, so it grows upward from the
  // item.
  ImGui::SetNextWindowPos(ImVec2(x, below ? hi.y + 2 : lo.y - 2), ImGuiCond_Always,
                          ImVec2(0, below ? 0.0f : 1.0f));
  ImGui::SetTooltip("%s", text);
}

}  // namespace

void cycle_menu(AppState& app) {
  if (menu_trace::item("Make Catalytic Cycle from Selection")) cmd_make_cycle(app);
  item_tip("The selected structures and texts become the cycle's intermediates, read round clockwise from the top");
  const int c = cycle_of_selection(app);
  quorvane::Sheet* s = document_of(app).current_sheet();
  // Without a cycle in the selection, the menu ends after the item that makes one.
  if (c < 0 || !s) return;
  if (menu_trace::item("Tidy Cycle")) tidy_cycle(app, c);
  item_tip("Spread the intermediates evenly round a circle");
  if (menu_trace::item("Reverse Cycle")) reverse_cycle(app, c);
  if (menu_trace::item("Add Centre Label")) add_cycle_centre_label(app, c);
  item_tip("A text in the middle of the cycle (the catalyst's name)");
  ImGui::Separator();
  // The last argument gives the direction, 0 coming in and 1 going out, as in add_cycle_branch.
  if (menu_trace::item("Attach Selected Text as Reagent (coming in)")) attach_text_to_cycle(app, 0);
  if (menu_trace::item("Attach Selected Text as Product (going out)")) attach_text_to_cycle(app, 1);
  item_tip("Write the text near the step first; it joins the step it sits nearest to");
  if (menu_trace::item("Attach Selected Structure as Reagent (coming in)")) attach_structure_to_cycle(app, 0);
  if (menu_trace::item("Attach Selected Structure as Product (going out)")) attach_structure_to_cycle(app, 1);
  item_tip("Draw it beside the step first; its arrow aims at it and follows it when it moves");
  menu_trace::text_disabled("Tip: right-click a cycle arrow to add a reagent or product there");
  ImGui::Separator();
  // The cycle may have gone through an item above; look it up again.
  s = document_of(app).current_sheet();
  if (!s || size_t(c) >= s->cycles.size()) return;
  const size_t n = s->cycles[size_t(c)].nodes.size();
  for (size_t i = 0; i < n; ++i) {
    char label[64];
    // Steps count from 1 and the last leads back to the first: with three nodes, i = 2 reads "Step
    // 3 -> 1".
    std::snprintf(label, sizeof label, "Step %zu -> %zu", i + 1, (i + 1) % n + 1);
    if (menu_trace::begin_menu(label)) {
      cycle_step_menu(app, c, int(i), -1);
      ImGui::EndMenu();
    }
  }
  ImGui::Separator();
  if (menu_trace::item("Remove Cycle")) remove_cycle(app, c);
  item_tip("The arrows go; the structures and texts stay");
}

void cycle_step_menu(AppState& app, int c, int i, float p) {
  quorvane::Sheet* s = document_of(app).current_sheet();
  if (!s || c < 0 || size_t(c) >= s->cycles.size()) return;
  if (i < 0 || size_t(i) >= s->cycles[size_t(c)].nodes.size()) return;
  {
    quorvane::CatalyticCycle& cy = s->cycles[size_t(c)];
    // The step list may be shorter than the node list; filling it with defaults gives step i a
    // record to read and edit below.
    if (cy.steps.size() < cy.nodes.size()) cy.steps.resize(cy.nodes.size());
  }
  // Zero is a real position on the arc, so only a negative value means that none was given.
  const bool here = p >= 0;
  if (menu_trace::item(here ? "Add Reagent Here (coming in)" : "Add Reagent (coming in)"))
    add_cycle_branch(app, c, i, 0, p);
  if (menu_trace::item(here ? "Add Product Here (going out)" : "Add Product (going out)"))
    add_cycle_branch(app, c, i, 1, p);
  item_tip("A side arrow joins this step, with a text to type its name");
  if (menu_trace::item("Name This Step")) name_cycle_step(app, c, i);
  item_tip("A label half way along the step (e.g. oxidative addition)");
  ImGui::Separator();
  // Items above may have changed the sheet's objects; the cycle list itself holds.
  s = document_of(app).current_sheet();
  if (!s || size_t(c) >= s->cycles.size() || size_t(i) >= s->cycles[size_t(c)].steps.size()) return;
  // A copy, because the items below push undo and may edit the sheet; each one negates the value
  // shown when the menu was drawn.
  const quorvane::CycleStep step = s->cycles[size_t(c)].steps[size_t(i)];
  if (menu_trace::item("Reversible", nullptr, step.reversible)) {
    // Undo is pushed before the flag changes, so it records the old value; the sheet is then
    // looked up afresh.
    push_undo(app);
    document_of(app).current_sheet()->cycles[size_t(c)].steps[size_t(i)].reversible = !step.reversible;
    ++sheet_change_counter_of(app);
  }
  if (menu_trace::item("Hide Arc", nullptr, step.hide_arc)) {
    push_undo(app);
    document_of(app).current_sheet()->cycles[size_t(c)].steps[size_t(i)].hide_arc = !step.hide_arc;
    ++sheet_change_counter_of(app);
  }
  // All three at zero is the unshaped arc, which leaves the reset item greyed out.
  const bool shaped = step.start_gap != 0 || step.end_gap != 0 || step.bow != 0;
  if (menu_trace::item("Reset Arc Shape", nullptr, false, shaped)) {
    push_undo(app);
    quorvane::CycleStep& st = document_of(app).current_sheet()->cycles[size_t(c)].steps[size_t(i)];
    st.start_gap = st.end_gap = st.bow = 0;
    ++sheet_change_counter_of(app);
  }
  item_tip("Hover the arc: drag its round handles for space at its ends, the diamond to bow it");
}
