/*
 * Draws the Preferences window in immediate mode: while it is shown, a category list on the left
 * sets a page index and the body on the right draws that page in the same frame. Controls edit the
 * settings held in AppState, largely through small helpers that draw a widget, attach its tooltip
 * and save on the frame of a change. Button and column choices are bit sets whose checkboxes come
 * from tables of masks. Icon scale and strip width constrain one another, so a scale change is
 * normalised before it is saved. Key rebinding lasts several frames, held as a row index with -1
 * for none.
 */
#include "app/preferences_window.h"

#include <imgui.h>

#include <cmath>
#include <cstdio>

#include "app/key_bindings.h"
#include "app/settings.h"
#include "app/ui_theme.h"
#include "platform/ui/imgui_compat.h"
#include "workspace/state/app_records.h"
#include "workspace/state/canvas_caches.h"
#include "workspace/state/editor_settings.h"
#include "workspace/headless_commands.h"

using quorvane::imgui_compat::set_item_tooltip;

namespace {

void section(const char* title) {
  ImGui::TextDisabled("%s", title);
  ImGui::Dummy(ImVec2(0, 2));
}

// Attaches to the item submitted just before, so it has to follow its widget directly, with no
// other item in between. Null means no tooltip, which lets the tables and default arguments pass
// nullptr.
void tooltip(const char* text) {
  if (text) set_item_tooltip("%s", text);
}

// ImGui edits value in place, so the setting already holds its new state when the file is written.
// The result is true just on the frame of the click, for callers with something more to do after a
// change.
bool checkbox_saved(AppState& app, const char* label, bool& value, const char* tip = nullptr) {
  const bool changed = ImGui::Checkbox(label, &value);
  tooltip(tip);
  if (changed) save_settings(app);
  return changed;
}

// The stored value is an index into items, so the order of an items array is part of the settings
// format: append new choices rather than reorder them. The caller passes the array's length as
// count.
bool combo_saved(AppState& app, const char* label, float width, int32_t& value,
                 const char* const* items, int count, const char* tip = nullptr) {
  ImGui::SetNextItemWidth(width);
  // ImGui::Combo needs an int pointer, so the int32_t setting is edited through a copy and written
  // back when the choice changes.
  int v = value;
  const bool changed = ImGui::Combo(label, &v, items, count);
  tooltip(tip);
  if (changed) {
    value = v;
    save_settings(app);
  }
  return changed;
}

// The 64-bit twin of bit_option_checkbox, needed for toolbar_buttons because its masks go past bit
// 31; Auto-align, for one, sits on bit 38.
bool bit64_checkbox(const BitOption& option, uint64_t& bits, AppState& app) {
  // The checkbox works on a temporary bool taken from the mask. After a click that bool holds the
  // new state, which decides between setting and clearing; the other bits stay as they were.
  bool on = (bits & option.mask) != 0;
  const bool clicked = ImGui::Checkbox(option.label, &on);
  tooltip(option.tooltip);
  if (clicked) {
    if (on)
      bits |= option.mask;
    else
      bits &= ~option.mask;
    save_settings(app);
  }
  return clicked;
}

}  // namespace

// Built on the first call and kept for the life of the program, so callers may hold the reference.
// The second field is the mask itself, not a bit number: SMILES is 128, which is bit 7.
const std::vector<BitOption>& info_panel_rows() {
  static const std::vector<BitOption> rows = {
      {"Active tool", 1, nullptr},
      {"Basic properties", 2, "Atoms, bonds, MW, Hill formula, monoisotopic mass"},
      {"Advanced metrics / pKa", 4, "Topology, medchem filters, pKa \xE2\x80\x94 computed on demand"},
      {"logP / ASO / UV", 8, nullptr},
      {"Bond BDE list", 16, nullptr},
      {"NMR shift list", 32, nullptr},
      {"3D minimization", 64, nullptr},
      {"SMILES", 128, nullptr},
      {"IUPAC name", 256, nullptr},
  };
  return rows;
}

namespace {

// Masks over stoich_columns, one distinct bit per row and all within 32 bits, as
// bit_option_checkbox needs. Rows may be reordered freely, but changing a mask changes what an
// already stored value means.
const BitOption kStoichRows[] = {
    {"%Content (sample assay)", 1, "What fraction of the weighed sample is the substance"},
    {"Concentration (M)", 2, "With a volume, this is the amount: mL x mol/L = mmol"},
    {"Density (g/mL)", 4, "Neat liquids: volume x density is the sample mass"},
    {"Volume (mL)", 8, nullptr},
    {"%Conversion (products)", 16,
     "Scales the EXPECTED amount; %%yield is still measured against\nthe unscaled theoretical, so "
     "it cannot "
     "flatter the result"},
    {"%Purity (products)", 32, nullptr},
    {"Exact (monoisotopic) mass", 64, nullptr},
    {"Reaction molarity (rxn M)", 128,
     "Each species' concentration in the flask, from the solvent\nvolume entered above the table. "
     "Blank until you "
     "enter one.\nNot the same as Concentration (M), which is the stock\nsolution a reagent is "
     "delivered as"},
};

void draw_info_panel_page(AppState& app) {
  ImGui::TextWrapped("%s", kInfoPanelNote);
  ImGui::Spacing();
  for (const BitOption& row : info_panel_rows()) bit_option_checkbox(row, settings_of(app).infopanel_sections, app);
  ImGui::Spacing();
  if (ImGui::SmallButton("Show all")) {
    // Sets all 32 bits, including those without a row, so a block later given one of the spare
    // bits would start out ticked for anyone who had pressed this.
    settings_of(app).infopanel_sections = 4294967295u;
    save_settings(app);
  }
}

// Layout is a bool shown as two radio buttons: false is rows, true is columns. The choices below
// it are bits in stoich_columns and do not depend on the layout.
void draw_stoichiometry_page(AppState& app) {
  section("Layout");
  // This RadioButton overload takes whether it is selected and reports a click, leaving the
  // setting to be assigned by hand. A click on the option already chosen also returns true and
  // merely saves the same value again.
  if (ImGui::RadioButton("Rows (one row per species)", !settings_of(app).stoich_layout)) {
    settings_of(app).stoich_layout = false;
    save_settings(app);
  }
  tooltip("Property names across the top, one row per\nchemical, sections stacked");
  if (ImGui::RadioButton("Columns (one column per species)", settings_of(app).stoich_layout)) {
    settings_of(app).stoich_layout = true;
    save_settings(app);
  }
  tooltip(
      "Property names down the left, one slim column per chemical.\nStarting materials, reagents "
      "and products sit "
      "side by side over\nthe same rows, so \"sample mg\" is one line to scan across the\nwhole "
      "reaction.");
  ImGui::Spacing();
  ImGui::Separator();
  section("Optional columns");
  ImGui::TextWrapped(
      "The load-bearing fields (formula, MW, limiting, equivalents, masses, moles, yield) always "
      "show. Equivalents "
      "are editable on PRODUCT rows too \xE2\x80\x94 set them for a dimerization (2 SM -> 1 "
      "product) or a "
      "fragmentation (1 SM -> 2 products).");
  for (const BitOption& row : kStoichRows) bit_option_checkbox(row, settings_of(app).stoich_columns, app);
  ImGui::Spacing();
  if (ImGui::SmallButton("Analyze Stoichiometry now")) run_command_by_id(app, "structure.stoichiometry");
  tooltip("Place / refresh the table on the canvas below each perceived reaction");
}

}  // namespace

// Groups and their order affect just how the page looks; the bit number ties a button to its place
// in toolbar_buttons. That is why numbers run out of sequence, with Abbreviation brush on 33
// between Eraser on 7 and Chain on 8. Give a new button an unused number and leave the existing
// ones alone, or stored choices will switch different buttons.
const std::vector<ToolbarButtonGroup>& toolbar_button_groups() {
  // The lambda runs once, on the first call, and later calls return the same vector.
  static const std::vector<ToolbarButtonGroup> groups = [] {
    // Takes a bit number, unlike the other tables, which spell out masks. The 1 is widened before
    // the shift because shifting a 32-bit int by 32 or more is undefined; bit 38 gives
    // 274877906944.
    auto b = [](const char* label, int bit, const char* tip) {
      return BitOption{label, uint64_t(1) << bit, tip};
    };
    return std::vector<ToolbarButtonGroup>{
        {"Readout toggles",
         {b("E/Z labels", 0, "The (E)/(Z) canvas readout switch"),
          b("R/S labels", 1, "The (R)/(S) canvas readout switch"),
          b("Fixed bonds", 2, "fixed-length / 15-degree drag"),
          b("Auto-align", 38, "smart guides while moving molecules and objects"),
          b("C-H acidity", 39, "pKa(DMSO) labels on acidic C-H (Tavel/Quimsley)")}},
        {"Element",
         {b("Element picker", 3,
            "The button showing the active element; opens the periodic table")}},
        {"Tools",
         {b("Select / move", 4, nullptr),
          b("Hand (pan)", 5, "Middle-drag pans from any tool anyway"), b("Lasso", 6, nullptr),
          b("Eraser", 7, nullptr),
          b("Abbreviation brush", 33,
            "Left-drag contracts known groups under the brush,\nright-drag expands them again"),
          b("Highlight brush", 34, "Left-drag paints a highlight, right-drag wipes it"),
          b("Atom-atom mapping", 36,
            "Click an atom then its counterpart in the product;\nboth take one reaction map "
            "number"),
          b("Chain", 8, nullptr), b("Text", 9, nullptr), b("Reaction arrow", 10, nullptr),
          b("Shapes", 11, nullptr), b("Color", 12, nullptr)}},
        {"Bond styles",
         {b("Single", 13, "Also the way draw mode is armed"), b("Double", 14, nullptr),
          b("Triple", 15, nullptr), b("Wedge", 16, nullptr), b("Hash", 17, nullptr),
          b("Bold", 18, nullptr), b("Wavy", 19, nullptr), b("Dotted", 20, nullptr),
          b("Crossed double", 29,
            "E/Z deliberately unspecified \xE2\x80\x94 clears any cis/trans stamp"),
          b("Hollow wedge", 30, "Outline wedge; display only, makes no stereo claim"),
          b("Dative", 31,
            "Coordinate bond with an arrowhead at the acceptor.\nClick the tile again on a dative "
            "bond to reverse it."),
          b("Hydrogen bond", 32,
            "A non-covalent CONTACT: drawn, but invisible to formula,\nMW, valence, SMILES, naming "
            "and 3D"),
          b("Mixed (solid + dashed)", 37,
            "The \"1.5\" bond of a delocalized system. Drawing only:\nthe chemistry counts it "
            "single or double (click again).")}},
        {"Ring templates",
         {b("Cyclopropane", 21, nullptr), b("Cyclobutane", 22, nullptr),
          b("Cyclopentane", 23, nullptr), b("Cyclohexane", 24, nullptr),
          b("Cycloheptane", 25, nullptr), b("Cyclooctane", 26, nullptr),
          b("Benzene", 27, nullptr)}},
        {"Text styling",
         {b("Text toolbox", 28,
            "Font family / size / B I U tiles \xE2\x80\x94 only ever shown when a\ntext or atom "
            "label is the current target")}},
    };
  }();
  return groups;
}

// For sets of up to 32 flags. The mask is narrowed before use, so one above bit 31 would become 0
// and its box could neither show a tick nor change anything. With bits at 5, unticking mask 4
// leaves 1, and ticking it again restores 5.
bool bit_option_checkbox(const BitOption& option, uint32_t& bits, AppState& app) {
  bool on = (bits & uint32_t(option.mask)) != 0;
  const bool clicked = ImGui::Checkbox(option.label, &on);
  tooltip(option.tooltip);
  if (clicked) {
    if (on)
      bits |= uint32_t(option.mask);
    else
      bits &= ~uint32_t(option.mask);
    save_settings(app);
  }
  return clicked;
}

// Changes scale and width together, since the allowed width range moves with the scale. At 200
// percent the scale is 2.0 and the range 112 to 640, so a strip 60 wide becomes 112. Both settings
// are passed by reference and corrected in place.
void set_toolbar_icon_percent(AppState& app, int percent) {
  settings_of(app).toolbar_icon_scale = float(percent) / 100.0f;
  apply_toolstrip_rule(settings_of(app).toolbar_icon_scale, settings_of(app).toolstrip_width);
}

void draw_preferences_general(AppState& app) {
  section("Appearance");
  // The theme is applied on the click itself, since changing the flag alone would not restyle
  // ImGui.
  if (ImGui::Checkbox("Dark theme", &settings_of(app).ui_dark)) {
    quorvane::apply_ui_theme(settings_of(app).ui_dark);
    save_settings(app);
  }
  ImGui::Checkbox("Show inspector panel", &show_inspector_of(app));
  tooltip("The atom/bond/ring table under the canvas");

  section("Panels");
  // The slider limits repeat the bounds of apply_toolstrip_rule, so a dragged width is one the
  // rule accepts: 56 to 320 at scale 1.0, 84 to 480 at 1.5. Change the factors in both places
  // together.
  const float s = settings_of(app).toolbar_icon_scale;
  ImGui::SetNextItemWidth(180);
  if (ImGui::SliderFloat("Tool strip width", &settings_of(app).toolstrip_width, 56 * s, 320 * s, "%.0f px")) {
    // Choosing a width by hand ends the column fitting that load_settings turns on for a first
    // start.
    toolstrip_fits_columns_of(app) = false;
    save_settings(app);
  }
  tooltip(
      "Extra width becomes button COLUMNS \xE2\x80\x94 the strip\nnever scrolls. Same as dragging "
      "its edge.\nThe "
      "range tracks the icon scale (Toolbar page):\none column is 48 px at 100%%, 96 px at 200%%.");
  ImGui::SetNextItemWidth(180);
  if (ImGui::SliderFloat("Info panel width", &settings_of(app).infopanel_width, 160, 640, "%.0f px"))
    save_settings(app);

  section("Floating palettes");
  checkbox_saved(app, "Align toolbox", settings_of(app).align_palette);
  checkbox_saved(app, "Reaction table window", settings_of(app).reaction_panel);

  section("Chemistry");
  // Runs after a change in either direction and replaces the cache with an empty one, so results
  // gathered under the former setting are not reused.
  if (checkbox_saved(app, "Show chemistry warnings while drawing", settings_of(app).live_warnings,
                     "Off (default): the canvas stays clean while you draw.\nStructure > Check "
                     "Structure and the Info "
                     "panel still\nreport every problem.\nOn: over-valent atoms are ringed red, "
                     "Texas carbons\nstarred, "
                     "and undefined stereocentres, stray atoms and\noverlapping atoms are marked "
                     "as you draw; hover a "
                     "mark\nto read what is wrong."))
    caches_of(app).live_warning_cache = LiveWarningCache{};

  section("Assistants");
  checkbox_saved(app, "Let AI assistants edit the open document", settings_of(app).allow_assistants,
                 "An AI assistant connected through the program's MCP server can list, "
                 "draw,\nstyle, arrange and "
                 "annotate the open document with the doc_* tools.\nEvery change is one undo step. "
                 "Off: requests are "
                 "refused.");

  section("File export");
  // Indexed by mol_version: 0 is automatic, 1 forces V2000 and 2 forces V3000. The count of 3
  // passed below has to match this array.
  static const char* const kMol[] = {"Auto (V2000, upgrading when needed)", "Always V2000",
                                     "Always V3000"};
  combo_saved(
      app, "MOL / SDF version", 300, settings_of(app).mol_version, kMol, 3,
      "Auto writes the classic V2000 and switches to V3000 only when\nthe molecule cannot be "
      "expressed in it "
      "(over 999 atoms,\nenhanced stereo, dative or hydrogen bonds).\nThe major drawing packages "
      "now default "
      "to V3000; some older pipelines\nstill reject it, which is what the two forced settings are "
      "for.\nForcing V2000 is lossy - the save says so when it drops data.");

  section("Clipboard (Ctrl+C)");
  static const char* const kCopy[] = {"Text only (SMILES)", "Image only",
                                      "Both \xE2\x80\x94 image and text"};
  combo_saved(app, "Copy to other apps", 220, settings_of(app).copy_image_mode, kCopy, 3,
              "What Ctrl+C puts on the system clipboard.\n\"Both\" publishes the picture AND the "
              "SMILES together, so "
              "a\npaste into Word gets the figure and a paste into a text field\ngets the string "
              "\xE2\x80\x94 the "
              "receiving app picks.");
  ImGui::SetNextItemWidth(220);
  // Edited through a local int, so the setting is assigned just when the slider reports a change.
  int quality = settings_of(app).copy_image_quality;
  if (ImGui::SliderInt("Image quality", &quality, 1, 8, "%dx")) {
    settings_of(app).copy_image_quality = quality;
    save_settings(app);
  }
  tooltip(
      "Resolution multiplier for the copied/quick-exported picture.\n4x is roughly 300 dpi at ACS "
      "figure sizes.");
  checkbox_saved(app, "Also copy as vector (EMF)", settings_of(app).copy_vector,
                 "Publishes the figure as scalable line art alongside the\nbitmap. Word and "
                 "PowerPoint prefer it, so a "
                 "pasted structure\nstays sharp when enlarged and prints at the printer's "
                 "own\nresolution instead of "
                 "the bitmap's.\nThe image quality slider above does not apply to it.");
  ImGui::Indent();
  // Read after the vector checkbox has been drawn, so this option greys out or wakes up on the
  // same frame as the click above. Disabling leaves the stored choice untouched, and it returns
  // when vector copy is switched on again.
  ImGui::BeginDisabled(!settings_of(app).copy_vector);
  checkbox_saved(app, "Opaque background", settings_of(app).copy_vector_opaque,
                 "Off: the document's page colour shows through (the conventional\nbehaviour). On: "
                 "the figure carries "
                 "its own background, which\nis what you want over a coloured slide.");
  ImGui::EndDisabled();
  ImGui::Unindent();

  section("Canvas readouts");
  checkbox_saved(app, "(E)/(Z) labels on stereogenic double bonds", settings_of(app).label_ez);
  checkbox_saved(app, "(R)/(S) labels on stereocentres", settings_of(app).label_rs);
  checkbox_saved(app, "C-H acidity: pKa(DMSO) labels on acidic C-H", settings_of(app).label_ch_pka);
  checkbox_saved(app, "Fixed bonds (standard length, 15-degree snap)", settings_of(app).fixed_bonds);
  checkbox_saved(app, "Auto-align (guides snap moved molecules and objects into line)",
                 settings_of(app).auto_align);
  // Indexed by ap_mark_style, so position 0 to 2 is the stored value.
  static const char* const kMarks[] = {"Wavy cut bond", "Highlight orb on the atom",
                                       "Bond ending in an orb"};
  combo_saved(app, "R-group attachment points", 220, settings_of(app).ap_mark_style, kMarks, 3);

  ImGui::Separator();
  ImGui::TextWrapped(
      "Drawing style (bond width, fonts, atom colors) lives in the Style menu \xE2\x80\x94 that "
      "travels with a "
      "document's look, not with the workspace.");
}

void draw_preferences_toolbar(AppState& app) {
  section("Size");
  // Rounds instead of truncating, because a scale held as a float can land slightly under the
  // whole percent and would otherwise show one too low.
  int p = int(std::lround(settings_of(app).toolbar_icon_scale * 100));
  // Gathers the slider and the preset buttons into one flag, so both take the same route through
  // the scale rule and the save below.
  bool changed = false;
  ImGui::SetNextItemWidth(180);
  if (ImGui::SliderInt("Icon scale", &p, 75, 200, "%d%%")) changed = true;
  tooltip(
      "Scales the WHOLE left tool strip \xE2\x80\x94 tiles, glyphs, spacing and\nits labels "
      "\xE2\x80\x94 plus the "
      "Align toolbox, which uses the same icons.\n100%% is the original size, so leaving this "
      "alone "
      "changes\nnothing. The strip's width range follows: one button column is\n48 px at 100%% and "
      "96 px at 200%%, "
      "and a strip too narrow for\nthe new size is widened to fit.");
  // SameLine before each button puts the presets in a row to the right of the slider. The printed
  // label also serves as the button's ImGui id, so the preset values must differ from one another.
  for (int preset : {75, 100, 150, 200}) {
    ImGui::SameLine();
    char label[16];
    std::snprintf(label, sizeof label, "%d%%", preset);
    if (ImGui::SmallButton(label)) {
      p = preset;
      changed = true;
    }
  }
  if (changed) {
    // Must come before the save, so the file receives the corrected scale and width. ImGui lets a
    // value typed with Ctrl+Click leave the slider's range; 300 arrives as 3.0 and is cut to 2.0
    // here.
    set_toolbar_icon_percent(app, p);
    save_settings(app);
  }

  ImGui::Spacing();
  ImGui::Separator();
  ImGui::Spacing();
  section("Style");
  // toolbar_button_style is a number, 0 for neutral and 1 for tiles. Any other value would leave
  // both radio buttons unselected until one is clicked.
  if (ImGui::RadioButton("Neutral", settings_of(app).toolbar_button_style == 0)) {
    settings_of(app).toolbar_button_style = 0;
    save_settings(app);
  }
  tooltip(
      "Plain symbols on quiet rounded buttons that follow the light\nor dark theme. The active "
      "tool is marked in "
      "the accent blue.");
  ImGui::SameLine();
  if (ImGui::RadioButton("Classic tiles", settings_of(app).toolbar_button_style == 1)) {
    settings_of(app).toolbar_button_style = 1;
    save_settings(app);
  }
  tooltip("The green bevelled tiles. Same symbols, drawn on their tile.");

  ImGui::Spacing();
  ImGui::Separator();
  ImGui::Spacing();
  section("Buttons");
  ImGui::TextWrapped(
      "Which buttons the left tool strip draws. Hidden tools are still reachable from the menus "
      "and keyboard "
      "\xE2\x80\x94 this only clears the strip.");
  if (ImGui::SmallButton("Enable all")) {
    // Sets all 64 bits, also those no button uses yet, so a button added later on a spare bit
    // would be visible for whoever chose this.
    settings_of(app).toolbar_buttons = ~uint64_t(0);
    save_settings(app);
  }
  ImGui::SameLine();
  if (ImGui::SmallButton("Essentials only")) {
    // Replaces the whole set instead of adding to it. The constant is below 2 to the power 29, so
    // buttons on bit 29 and above, such as the two brushes on 33 and 34, are switched off.
    settings_of(app).toolbar_buttons = kEssentialToolbarButtons;
    save_settings(app);
  }
  ImGui::Separator();
  const auto& groups = toolbar_button_groups();
  if (ImGui::BeginTable("##tbgroups", 2, ImGuiTableFlags_SizingStretchSame)) {
    for (size_t g = 0; g < groups.size(); ++g) {
      // Fills the two columns left to right, starting a row at each even index: groups 0 and 1
      // share the first row, 2 and 3 the second.
      if (g % 2 == 0) ImGui::TableNextRow();
      ImGui::TableSetColumnIndex(int(g % 2));
      // Gives the group its own id scope, so equal button labels in two groups would not clash.
      ImGui::PushID(int(g));
      ImGui::TextDisabled("%s", groups[g].title);
      for (const BitOption& button : groups[g].buttons)
        bit64_checkbox(button, settings_of(app).toolbar_buttons, app);
      ImGui::Spacing();
      ImGui::PopID();
    }
    ImGui::EndTable();
  }
}

// The row index i is at once the command's number, its slot in key_bindings and the value kept in
// binding_capture_of. Commands that are not listed are skipped without renumbering the rest, so
// the three stay in step.
void draw_key_binding_rows(AppState& app, float change_column) {
  for (int i = 0; i < kKeyBindingCount; ++i) {
    if (!binding_listed(i)) continue;
    // Needed because every row's button has the same label, "Change"; without a separate id ImGui
    // could not tell them apart.
    ImGui::PushID(i);
    ImGui::TextUnformatted(command_name(i));
    ImGui::SameLine(220);
    if (binding_capture_of(app) == i)
      ImGui::TextColored(ImVec4(0.3f, 0.6f, 1.0f, 1.0f), "press a key... (Esc cancels, Del unbinds)");
    else
      ImGui::TextUnformatted(shortcut_text(settings_of(app).key_bindings[size_t(i)]).c_str());
    ImGui::SameLine(change_column);
    // One index serves all rows, so pressing Change on another row moves the capture there. The
    // prompt appears on the next frame, as this row's shortcut text has already been drawn.
    if (ImGui::SmallButton("Change")) binding_capture_of(app) = i;
    ImGui::PopID();
  }
}

void draw_preferences_shortcuts(AppState& app) {
  ImGui::TextWrapped(
      "Click Change, then press the new key combination. Drawing keys (digits, element letters, w "
      "/ H) are fixed "
      "defaults.");
  ImGui::Spacing();
  draw_key_binding_rows(app, 400);
  ImGui::Spacing();
  if (ImGui::SmallButton("Reset all to defaults")) {
    reset_key_bindings(app);
    // Ends a capture in progress, so the next key press does not overwrite a binding that was just
    // reset.
    binding_capture_of(app) = -1;
    save_settings(app);
  }
  // Polled after the rows and the reset button, so it sees a capture started or cancelled on this
  // same frame. It runs again each time the page is drawn until the index goes back below 0.
  if (binding_capture_of(app) >= 0) capture_binding_key(app);
}

void draw_preferences_window(AppState& app) {
  if (!show_preferences_of(app)) return;
  const ImGuiViewport* vp = ImGui::GetMainViewport();
  // Size and position apply when ImGui has no remembered placement for this window; after that the
  // user's own placement wins. The 0.5 pivot puts the window's centre, not its corner, on the
  // centre of the viewport.
  ImGui::SetNextWindowSize(ImVec2(700, 520), ImGuiCond_FirstUseEver);
  ImGui::SetNextWindowPos(ImVec2(vp->Pos.x + vp->Size.x * 0.5f, vp->Pos.y + vp->Size.y * 0.5f),
                          ImGuiCond_FirstUseEver, ImVec2(0.5f, 0.5f));
  ImGui::PushStyleVar(ImGuiStyleVar_WindowRounding, 8);
  bool open = true;
  const bool visible = ImGui::Begin("Preferences", &open);
  // Begin has already taken the rounding for this window, so popping here keeps it from reaching
  // child windows and popups.
  ImGui::PopStyleVar();
  if (visible) {
    // Positions match the case numbers in the switch below, with General as the default. A new
    // page needs a name here, a case there, and higher limits in the range check and the loop.
    static const char* const kPages[] = {"General", "Toolbar", "Info panel", "Stoichiometry",
                                         "Shortcuts"};
    // Brings an out-of-range page back to General before it is used, so the list always has a
    // selected entry.
    if (preferences_page_of(app) < 0 || preferences_page_of(app) > 4) preferences_page_of(app) = 0;
    ImGui::BeginChild("##prefcats", ImVec2(150, 0), true);
    for (int i = 0; i < 5; ++i)
      if (ImGui::Selectable(kPages[i], preferences_page_of(app) == i)) preferences_page_of(app) = i;
    ImGui::EndChild();
    ImGui::SameLine();
    ImGui::BeginChild("##prefbody", ImVec2(0, 0), false);
    switch (preferences_page_of(app)) {
      case 1:
        draw_preferences_toolbar(app);
        break;
      case 2:
        draw_info_panel_page(app);
        break;
      case 3:
        draw_stoichiometry_page(app);
        break;
      case 4:
        draw_preferences_shortcuts(app);
        break;
      default:
        draw_preferences_general(app);
        break;
    }
    ImGui::EndChild();
  }
  // End is required even when Begin returned false for a collapsed window, so it stays outside the
  // visible block.
  ImGui::End();
  // Begin clears the flag when the title bar's close button is pressed. A waiting key capture is
  // dropped too, or it would still be armed when the window is next opened.
  if (!open) {
    show_preferences_of(app) = false;
    binding_capture_of(app) = -1;
    save_settings(app);
  }
}
