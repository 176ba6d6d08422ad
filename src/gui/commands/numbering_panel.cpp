/*
 * Draws the floating Numbering window, with one section each for compound numbers, atom numbers,
 * and atom mapping with reaction centres. The controls write straight into app and its settings,
 * while the buttons call commands that take little more than app, so a changed option needs no
 * separate apply step. Display switches pass through two helpers that also raise
 * sheet_change_counter. Numbering and mapping by hand are modes kept in app: the panel only starts
 * and stops them and shows the number that is next or pending.
 */
#include "gui/commands/numbering_panel.h"

#include <imgui.h>

#include <algorithm>

#include "gui/canvas/panel_placement.h"
#include "gui/commands/atom_number_labels.h"
#include "gui/commands/compound_numbers.h"
#include "platform/ui/imgui_compat.h"
#include "workspace/sheets/style_targets.h"
#include "workspace/state/app_state.h"
#include "workspace/commands/reaction_commands.h"

namespace ik = quorvane::imgui_compat;

namespace {

// The text goes in as an argument of "%s", so a percent sign in it is printed instead of being
// read as a format.
void tip(const char* text) { ik::set_item_tooltip("%s", text); }

void section(const char* title) {
  ImGui::Separator();
  ImGui::TextDisabled("%s", title);
}

// A display switch as the working structure's style has it, set on all its
// molecules (those folded into it each keep a look of their own); a change is a
// sheet change. Atom numbers belong to the working structure; maps and centres
// span the sheet's structures.
void style_radio(AppState& app, const char* label, uint8_t quorvane::Style::*field, uint8_t value) {
  // A radio button also returns true when the option already set is clicked; the second test keeps
  // such a click from counting as a sheet change.
  if (ImGui::RadioButton(label, app.editor.style.*field == value) && app.editor.style.*field != value) {
    set_working_display_switch(app, field, value);
    ++app.sheet_change_counter;
  }
}

void style_check(AppState& app, const char* label, uint8_t quorvane::Style::*field) {
  // The style field is a uint8_t and the checkbox needs a bool, so a local copy is edited. Any
  // nonzero value shows as on; 1 or 0 is written back.
  bool on = app.editor.style.*field != 0;
  if (ImGui::Checkbox(label, &on)) {
    set_sheet_display_switch(app, field, on ? 1 : 0);
    ++app.sheet_change_counter;
  }
}

void compound_section(AppState& app) {
  section("Compounds on this sheet");
  ImGui::TextWrapped(
      "Numbers every structure on this sheet and prints the number under it. Re-run it after editing the scheme - "
      "the numbers and their positions are recomputed, not appended.");
  ImGui::Separator();
  const ImGuiStyle& st = ImGui::GetStyle();
  // Room for a 70 pixel number field and its two step buttons, each a frame height wide with a gap
  // before it. Frame height 20 and spacing 4 give 40 + 8 + 70 = 118.
  const float int_width = 2 * ImGui::GetFrameHeight() + 2 * st.ItemInnerSpacing.x + 70;
  ImGui::SetNextItemWidth(int_width);
  // Steps by 1, or by 100 with Ctrl held. A typed 0 or -5 becomes 1, so numbering starts at 1 or
  // above.
  if (ImGui::InputInt("start at", &app.compound_number_start, 1, 100)) app.compound_number_start = std::max(app.compound_number_start, 1);
  tip("The first number. A scheme in a paper continues the numbering of the ones before it.");
  ImGui::TextUnformatted("order");
  ImGui::SameLine();
  // Both radio buttons show one flag: false is reading order, true follows the arrows.
  if (ImGui::RadioButton("reading (rows, left to right)", !app.settings.scheme_number_order)) app.settings.scheme_number_order = false;
  ImGui::SameLine();
  if (ImGui::RadioButton("reaction (along the arrows)", app.settings.scheme_number_order)) app.settings.scheme_number_order = true;
  tip("Starting material, then its product, then the next step's product -\nthe sequence a scheme actually numbers. "
      "Falls back to reading order\nfor anything no arrow claims.");
  ImGui::Checkbox("number the drawn reagents too", &app.settings.scheme_number_reagents);
  tip("Species drawn above or below the arrow. Off by default: a reagent\nover an arrow is usually written out, not "
      "numbered.");
  ImGui::SetNextItemWidth(80);
  // Steps of zero leave out the plus and minus buttons. A typed value is held within 0 to 40, so
  // 55 becomes 40.
  if (ImGui::InputFloat("gap (mm)", &app.settings.scheme_number_gap, 0, 0, "%.1f"))
    app.settings.scheme_number_gap = std::clamp(app.settings.scheme_number_gap, 0.0f, 40.0f);
  tip("Distance from the structure to its number.");
  ImGui::Separator();
  if (ImGui::Button("Number / Refresh")) cmd_number_compounds(app);
  ImGui::SameLine();
  if (ImGui::Button("Remove numbers")) cmd_remove_compound_numbers(app);
  if (ImGui::Button("Key the selected structure")) cmd_key_structure(app);
  tip("Gives the selected structure a caption [[key]] (a compound-number field).\nEvery [[key]] field in the "
      "document shows the same number,\nnumbered in order of first appearance. Variants: [[A:key]] letters,\n"
      "[[I:key]] Roman numerals, [[key.b]] sub-labels (1a, 1b), [[#start 71]]\nand [[#format ({n})]] directives.");
}

void atom_section(AppState& app) {
  ImGui::Spacing();
  section("Atoms of the focused molecule");
  ImGui::TextWrapped(
      "Numbers the atoms and prints each number beside its atom - the skeleton numbering a paper or an NMR "
      "assignment uses.");
  // A reference into the settings: a click takes effect at once, and the sections below already
  // see the new scheme in the same frame.
  int& scheme = app.settings.atom_number_scheme;
  if (ImGui::RadioButton("IUPAC locants (from this molecule's own name)", scheme == 0)) scheme = 0;
  tip("The numbering the systematic NAME uses, taken from the namer\nitself - so the locants in the name and the "
      "numbers on the\ndrawing agree. Covers the parent skeleton. Declines (and says\nwhy) on a structure the namer "
      "will not name.");
  if (ImGui::RadioButton("natural-product numbering (steroid C-3, C-17...)", scheme == 3)) scheme = 3;
  tip("The literature numbering of steroids, terpenes, alkaloids and other\nnamed skeletons, matched onto the "
      "drawing; a substituted skeleton\nnumbers by its parent. Declines when no skeleton is recognised.\nThe first "
      "use after start-up takes a few seconds.");
  // A stored 2 also lights this button; a click on it writes 1.
  if (ImGui::RadioButton("canonical order (always available)", scheme == 1 || scheme == 2)) scheme = 1;
  tip("Our own canonical atom order, 1..n. Reproducible, but NOT a\npublished numbering - use it to have every atom "
      "labelled.");
  ImGui::Checkbox("carbons only", &app.settings.atom_number_carbons);
  tip("Off numbers every heavy atom, including ring heteroatoms.");
  // The start value is offered for canonical order only, since locants taken from a name or a
  // known skeleton are fixed.
  if (scheme == 1) {
    const ImGuiStyle& st = ImGui::GetStyle();
    ImGui::SetNextItemWidth(2 * ImGui::GetFrameHeight() + 2 * st.ItemInnerSpacing.x + 70);
    if (ImGui::InputInt("first number", &app.atom_number_first, 1, 100)) app.atom_number_first = std::max(app.atom_number_first, 1);
    tip("IUPAC locants come from the name and are never offset.");
  }
  // A pointer to the style field shared by the three buttons below. It selects how numbers are
  // shown: 1 the number, 2 the hydrogens, 0 nothing; the numbers themselves are not touched.
  constexpr uint8_t quorvane::Style::*mode = &quorvane::Style::atom_number_mode;
  ImGui::TextUnformatted("show as");
  ImGui::SameLine();
  style_radio(app, "the number (3, 3a)", mode, 1);
  ImGui::SameLine();
  style_radio(app, "NMR hydrogens (H3)", mode, 2);
  tip("Labels the HYDROGENS on each numbered atom, for an NMR\nassignment. An atom with no hydrogen prints nothing; "
      "two\nhydrogens on one position print \"H3a,b\" - one locant, two\nsignals.");
  ImGui::SameLine();
  style_radio(app, "nothing", mode, 0);
  tip("Keeps the numbering, hides it. The numbers stay in the file.");
  if (ImGui::Button("Number atoms")) cmd_number_atoms(app);
  ImGui::SameLine();
  if (ImGui::Button("Remove atom numbers")) cmd_remove_atom_numbers(app);
  const char* by_hand_tip =
      "Click atoms in the order you want them numbered, starting at\nthe first number above. Escape stops. "
      "Right-click an atom for\n\"Atom Number\" to type one locant - including a fusion locant\nlike 3a, which no "
      "automatic count can produce.";
  if (app.drawing.number_atoms_by_click) {
    ImGui::PushStyleColor(ImGuiCol_Button, ImVec4(0.29f, 0.56f, 0.85f, 1.0f));
    // The click clears the flag after this branch has been entered, so the pushed colour is still
    // popped in the same frame. Keep push and pop inside the one branch.
    if (ImGui::Button("Stop numbering by hand")) app.drawing.number_atoms_by_click = false;
    ImGui::PopStyleColor();
    tip(by_hand_tip);
    ImGui::SameLine();
    ImGui::Text("next: %d", app.drawing.next_atom_number);
  } else {
    // Starts from atom_number_first whichever scheme is selected above, so a value set for
    // canonical order carries over to numbering by hand.
    if (ImGui::Button("Number by hand (click atoms)")) start_click_numbering(app, app.atom_number_first);
    tip(by_hand_tip);
  }
}

void mapping_section(AppState& app) {
  // A collapsed header skips the whole section, reaction centres included. It opens no scope, so
  // the early return leaves nothing to close.
  if (!ImGui::CollapsingHeader("Atom-atom mapping")) return;
  ImGui::TextWrapped("Which starting-material atom is which product atom. Shown in violet so it cannot be read as a locant.");
  style_check(app, "show the numbers", &quorvane::Style::atom_map_mode);
  tip("Keeps the mapping, hides it. The maps stay in the file and in\nevery format that carries them (SMILES, MOL, "
      "CDXML).");
  if (ImGui::Button("Map reaction")) cmd_map_reaction(app);
  tip("Every arrow on the sheet at once. Hand-made pairs are kept and\nused as anchors; atoms it cannot settle are "
      "left unmapped and\ncounted rather than guessed at.");
  ImGui::SameLine();
  if (ImGui::Button("Clear mapping")) cmd_clear_atom_mapping(app);
  const char* by_hand_tip =
      "Click an atom, then the same atom in the product; both take\none number. Right-click an atom unmaps it. "
      "Escape drops a\nhalf-made pair, Escape again leaves the tool.";
  // Read once before the buttons. A click on Stop changes current_tool, yet the rest of this frame
  // goes on with the state in which the colour was pushed.
  const bool mapping = app.current_tool == TOOL_ATOM_MAP;
  if (mapping) {
    ImGui::PushStyleColor(ImGuiCol_Button, ImVec4(0.48f, 0.12f, 0.64f, 1.0f));
    if (ImGui::Button("Stop mapping by hand")) app.current_tool = TOOL_SELECT;
    ImGui::PopStyleColor();
  } else if (ImGui::Button("Map by hand (click atom pairs)")) {
    app.current_tool = TOOL_ATOM_MAP;
  }
  tip(by_hand_tip);
  // An atom index of 0 or more means the first atom of a pair has been clicked and its partner is
  // awaited; the number shown is the one both will take.
  if (mapping && app.map_pick.atom >= 0) {
    ImGui::SameLine();
    ImGui::Text("pending: %d", app.map_pick.number);
  }
  ImGui::Separator();
  ImGui::TextWrapped(
      "Reaction centres: what the reaction did to each bond. Read off the mapping above, so hand corrections are what "
      "gets compared.");
  // Only shows or hides marks across the sheet; finding them is the job of the button below.
  style_check(app, "show the marks", &quorvane::Style::reaction_center_mode);
  tip("Red x: the bond was cut.   Green x: it formed.\nAmber stroke: it survived, with a different order.");
  if (ImGui::Button("Mark reaction centres")) cmd_mark_reaction_centres(app);
  tip("Maps the sheet first if nothing is mapped yet. A bond with an\nUNMAPPED end is left unmarked rather than called "
      "broken.");
  ImGui::SameLine();
  if (ImGui::Button("Clear centres")) cmd_clear_reaction_centres(app);
}

}  // namespace

void draw_numbering_panel(AppState& app) {
  if (!app.numbering_panel_open) return;
  // Position and size apply only when ImGui has no stored ones for this window, so a panel the
  // user has moved stays where it was put.
  ImGui::SetNextWindowPos(ImVec2(340, 160), ImGuiCond_FirstUseEver);
  ImGui::SetNextWindowSize(ImVec2(360, 0), ImGuiCond_FirstUseEver);
  ImGui::PushStyleVar(ImGuiStyleVar_WindowRounding, 8);
  // The close button clears this local flag, which is carried over to app after the window has
  // been ended.
  bool open = true;
  limit_next_panel_to_display();
  // The window fits its height to the sections as they fold, and takes no keyboard focus when it
  // appears.
  if (ImGui::Begin("Numbering", &open, ImGuiWindowFlags_AlwaysAutoResize | ImGuiWindowFlags_NoFocusOnAppearing)) {
    keep_panel_on_display();
    compound_section(app);
    atom_section(app);
    mapping_section(app);
  }
  // ImGui wants End after every Begin, even one that returned false for a collapsed window; the
  // rounding pushed above is popped on both paths as well.
  ImGui::End();
  ImGui::PopStyleVar();
  if (!open) app.numbering_panel_open = false;
}
