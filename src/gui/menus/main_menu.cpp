/*
 * Draws the main menu bar in each frame and turns a chosen entry into a change of AppState or a
 * call to a command. Menus go through menu() and entries through entry(), which gives one place to
 * catch a command's exception and one place where a MenuProbe can stand in for ImGui, recording
 * the entries and choosing one by its label. Whether an entry is enabled or checked is worked out
 * from AppState as it is drawn, so nothing has to be kept in step. In the 3D view the bar also
 * carries the crystal controls.
 */
#include "gui/menus/main_menu.h"

#include <imgui.h>

#include <cmath>
#include <functional>
#include <optional>

#include "app/dialogs.h"
#include "app/key_bindings.h"
#include "app/settings.h"
#include "app/textures.h"
#include "app/ui_theme.h"
#include "edit/display_records.h"
#include "edit/group_contraction.h"
#include "edit/structure_cleanup.h"
#include "gui/canvas/sheet_geometry.h"
#include "gui/clipboard/clipboard_copy.h"
#include "gui/clipboard/clipboard_paste.h"
#include "gui/commands/arrange_commands.h"
#include "gui/commands/atom_dialogs.h"
#include "gui/commands/command_targets.h"
#include "gui/commands/cycle_menus.h"
#include "gui/commands/reaction_commands.h"
#include "gui/commands/structure_commands.h"
#include "gui/menus/about_window.h"
#include "gui/menus/command_guard.h"
#include "gui/menus/condition_icon_menu.h"
#include "gui/menus/crystal_commands.h"
#include "gui/menus/file_dialogs.h"
#include "gui/menus/file_types.h"
#include "gui/menus/image_placement.h"
#include "gui/menus/molecule_import.h"
#include "gui/menus/open_by_type.h"
#include "gui/menus/package_commands.h"
#include "gui/menus/printing.h"
#include "gui/menus/quick_smiles.h"
#include "gui/menus/save_export.h"
#include "gui/menus/sheet_export.h"
#include "gui/menus/sheet_scenes.h"
#include "gui/menus/style_menu.h"
#include "gui/menus/style_presets.h"
#include "gui/objects/energy_diagram_editor.h"
#include "gui/objects/template_browser.h"
#include "gui/tools/delete_commands.h"
#include "platform/ui/gl_window.h"
#include "platform/ui/imgui_compat.h"
#include "workspace/app_state.h"
#include "workspace/document_open.h"
#include "workspace/editor_document.h"
#include "workspace/placement.h"
#include "workspace/status_line.h"
#include "workspace/undo_history.h"

namespace {

// Binding indices of the twelve rebindable commands.
enum Binding { kNew, kOpen, kSave, kUndo, kRedo, kCopy, kPaste, kSelectAll, kCleanUp, kLabel, kPrint };

// The enum value is the position in key_bindings, so the two orders have to be changed together.
// The text is read in each frame and follows a rebinding at once.
std::string binding(AppState& app, int index) { return shortcut_text(app.key_bindings[size_t(index)]); }

void guarded(AppState& app, const std::function<void()>& command) { run_guarded(app, command); }

// Returns a reference so that set_menu_probe can assign through it. Null, the initial value, means
// normal drawing.
MenuProbe*& probe() {
  static MenuProbe* p = nullptr;
  return p;
}

// A menu whose body runs guarded, so that a failing command still closes it. A
// probe walks into it as if it were open.
void menu(AppState& app, const char* label, const std::function<void()>& body, bool enabled = true) {
  // The menu is recorded before its body runs, so a parent comes before its entries in the list; a
  // disabled menu is recorded but not entered. Bodies also call ImGui directly, for separators for
  // instance, so a probe walk still needs a running ImGui frame.
  if (MenuProbe* p = probe()) {
    p->seen.push_back({label, "", enabled, false, true});
    if (enabled) guarded(app, body);
    return;
  }
  // EndMenu may be called only after BeginMenu returned true, hence the early return for a closed
  // menu.
  if (!ImGui::BeginMenu(label, enabled)) return;
  // The exception is caught inside this call, so EndMenu still runs. Without that, ImGui's window
  // stack would be left unbalanced.
  guarded(app, body);
  ImGui::EndMenu();
}

// An entry with an optional check mark; true when chosen this frame.
bool entry(const char* label, const std::string& shortcut, bool enabled, bool checked) {
  if (MenuProbe* p = probe()) {
    p->seen.push_back({label, shortcut, enabled, checked, false});
    // The comparison is on the exact label as drawn, including parts added at run time such as a
    // file name or "(selection)". A disabled entry is passed over.
    if (!enabled || p->choose != label) return false;
    // Clearing the choice lets one entry at most answer to it. "More in Preferences..." occurs
    // twice in the Settings menu, for example, and the first one met is taken.
    p->choose.clear();
    return true;
  }
  // The check mark is passed by value, so ImGui does not flip it.
  return ImGui::MenuItem(label, shortcut.empty() ? nullptr : shortcut.c_str(), checked, enabled);
}

bool item(const char* label, const std::string& shortcut = {}, bool enabled = true) {
  return entry(label, shortcut, enabled, false);
}
// Reports the click and leaves the state as it was; the caller has to toggle it.
bool check(const char* label, bool checked) { return entry(label, {}, true, checked); }

// Applies to the item drawn just before, so a call must directly follow its entry. Passing the
// text through "%s" keeps a percent sign in it from being read as a format.
void tooltip(const char* text) { quorvane::imgui_compat::set_item_tooltip("%s", text); }

// For 1, "group" and "contracted" this gives "contracted 1 group"; any other number, 0 included,
// gets the plural "s".
std::string counted(int n, const char* noun, const char* verb) {
  return std::string(verb) + " " + std::to_string(n) + " " + noun + (n == 1 ? "" : "s");
}

// The status of an import whose report goes to the 3D view's message.
void to_view3d(AppState& app, const std::string& report) { app.view3d.message = report; }

void draw_logo(bool dark) {
  const float h = ImGui::GetFrameHeight();
  const quorvane::TextureRef* t = quorvane::icon_texture("logo-small");
  // Falls back to the full logo when the small one has no view; if that fails too, a drawn emblem
  // takes its place.
  if (!t || !t->view) t = quorvane::logo_texture();
  if (t && t->view && t->width > 0) {
    // The picture is 4 pixels lower than the bar and keeps its proportions. A height below 2 is
    // treated as 1, which rules out a division by zero.
    const float hh = h - 4, ratio = float(t->width) / float(t->height < 2 ? 1 : t->height);
    ImGui::Image(t->view, ImVec2(hh * ratio, hh));
  } else {
    const ImVec2 p = ImGui::GetCursorScreenPos();
    const ImVec2 c(p.x + h / 2, p.y + h / 2);
    const float r = 0.34f * h;
    const ImU32 col = ImGui::GetColorU32(dark ? ImVec4(0.42f, 0.64f, 0.95f, 1)
                                              : ImVec4(0.12f, 0.31f, 0.55f, 1));
    ImDrawList* dl = ImGui::GetWindowDrawList();
    const float pi = 3.14159265f;
    for (int k = 0; k < 6; ++k) {
      // The corners lie 60 degrees apart, starting at the top, since y grows downwards and -90
      // degrees points up. For k = 0 the side runs from -30 to -90 degrees.
      const float a0 = float(k + 1) * pi / 3 - pi / 2, a1 = float(k) * pi / 3 - pi / 2;
      dl->AddLine(ImVec2(c.x + r * std::cos(a0), c.y + r * std::sin(a0)),
                  ImVec2(c.x + r * std::cos(a1), c.y + r * std::sin(a1)), col, 1.8f);
    }
    dl->AddCircle(c, 0.55f * r, col, 24, 1.5f);
    // Draw-list calls do not move the cursor, so this reserves the emblem's space; without it the
    // first menu would be laid over it.
    ImGui::Dummy(ImVec2(h, h - 4));
  }
  ImGui::Spacing();
}

void align_menu(AppState& app) {
  constexpr const char* kEdges[] = {"Left edges", "Horizontal centres", "Right edges",
                                    "Top edges",  "Vertical centres",   "Bottom edges"};
  // The position in kEdges is the edge code handed to cmd_align, so the labels cannot be reordered
  // freely. The separator falls between the three left-to-right choices and the three
  // top-to-bottom ones.
  for (int edge = 0; edge < 6; ++edge) {
    if (edge == 3) ImGui::Separator();
    if (item(kEdges[edge])) cmd_align(app, edge);
  }
}

void grid_menu(AppState& app) {
  constexpr float kGridGap = 6.0f;
  // A column count of 0 asks for an automatic choice; the entries below pass their real number, 2
  // to 6.
  if (item("Auto columns")) cmd_grid(app, 0, kGridGap);
  for (int n = 2; n <= 6; ++n) {
    const std::string label = std::to_string(n) + " columns";
    if (item(label.c_str())) cmd_grid(app, n, kGridGap);
  }
}

void import_menu(AppState& app) {
  if (item("SMILES...")) app.show_load_smiles = true;
  if (item("MOL / SDF structure...")) {
    // In spite of its name this is the general file dialog. It returns "" when cancelled, which is
    // why each import tests the path first.
    const std::string path = choose_xyz_file(app.window, false, "", "MOL and SDF files (*.mol;*.sdf)",
                                             "mol", "Load .mol/.sdf");
    if (!path.empty()) {
      std::string report;
      report_import(app, import_molfile_sdf(app, path, report), report);
    }
  }
  // The two stepping entries exist only while at least two records are loaded. The index shown
  // counts from 0, so 2 out of 12 records reads "3 of 12", placed where other entries show their
  // shortcut.
  if (const size_t n = app.sd_records.records.size(); n >= 2) {
    const int shown = app.sd_records.shown;
    const std::string at = std::to_string(shown + 1) + " of " + std::to_string(n);
    if (item("Previous SD record", at, shown > 0)) step_sd_record(app, -1);
    if (item("Next SD record", at, size_t(shown) + 1 < n)) step_sd_record(app, 1);
  }
  if (item("CDX / CDXML drawing...")) {
    const std::string path = choose_xyz_file(app.window, false, "", "CDX and CDXML files (*.cdx;*.cdxml)",
                                             "cdxml", "Import CDX / CDXML sheet");
    // The view is refitted only when the import succeeded, so a failed one leaves the zoom and
    // position as they were.
    if (!path.empty() && import_cdx_or_cdxml(app, path)) app.fit_drawing_request = true;
  }
  if (item("Reaction (RXN / RDF)...")) {
    const std::string path = choose_xyz_file(app.window, false, "", "Reaction files (*.rxn;*.rdf)",
                                             "rxn", "Import reaction file");
    if (!path.empty()) {
      import_reactions_file(app, path);
      app.fit_drawing_request = true;
    }
  }
  if (item("Drawing inside a .docx document...")) {
    const std::string path = choose_xyz_file(app.window, false, "", "Documents (*.docx)", "docx",
                                             "Open the drawing embedded in a document");
    if (!path.empty()) cmd_open_docx_drawing(app, path);
  }
  ImGui::Separator();
  if (item("XYZ...")) {
    // The three nulls select the dialog's own XYZ filter, extension and title.
    const std::string path = choose_xyz_file(app.window, false, "", nullptr, nullptr, nullptr);
    if (!path.empty()) {
      std::string report;
      report_import(app, import_xyz_into_editor(app, path, report), report);
    }
  }
  if (item("CIF crystal structure...")) {
    const std::string path =
        choose_xyz_file(app.window, false, "", "CIF files (*.cif)", "cif", "Load .cif crystal structure");
    if (!path.empty()) open_cif_crystal(app, path);
  }
}

void sheets_menu(AppState& app) {
  // Both numbers are taken once, before the entries run. An entry chosen further down changes the
  // document, and the labels follow in the next frame.
  const int n = int(app.document.sheets.size()), active = app.document.active_sheet;
  ImGui::Text("Sheet %d of %zu", active + 1, app.document.sheets.size());
  ImGui::Separator();
  if (item("Add Sheet", "Ctrl+T")) add_sheet(app);
  if (item("Duplicate Sheet")) duplicate_sheet(app);
  // Disabled for a single sheet, so this entry cannot leave the document without one.
  if (item("Delete Sheet", {}, n > 1)) delete_sheet(app);
  // The active index counts from 0: with three sheets and the last one active, 2 + 1 < 3 is false
  // and the entry is greyed out.
  if (item("Next Sheet", "Ctrl+PgDn", active + 1 < n)) switch_sheet(app, active + 1);
  if (item("Previous Sheet", "Ctrl+PgUp", active > 0)) switch_sheet(app, active - 1);
  ImGui::Separator();
  // The body runs before menu() returns, so capturing locals by reference is sound here and in the
  // other menus.
  menu(app, "Page Size", [&] {
    if (quorvane::Sheet* s = app.document.current_sheet()) {
      struct Page {
        const char* label;
        uint8_t kind;
        float w, h;
      };
      // Sizes are in millimetres: Letter is 11 x 25.4 = 279.4 by 8.5 x 25.4 = 215.9. The kind is
      // what the check mark compares, so it must be stored together with the width and height, as
      // the loop below does.
      constexpr Page pages[] = {{"A4 Landscape (297 x 210 mm)", 0, 297.0f, 210.0f},
                                {"A4 Portrait (210 x 297 mm)", 1, 210.0f, 297.0f},
                                {"Letter Landscape (11 x 8.5 in)", 2, 279.4f, 215.9f}};
      for (const Page& p : pages)
        if (check(p.label, s->size == p.kind)) {
          s->size = p.kind;
          s->page_width = p.w;
          s->page_height = p.h;
          app.view_zoom = 0;
        }
    }
  });
}

}  // namespace

void draw_file_menu(AppState& app) {
  if (item("New", binding(app, kNew))) {
    // The reset comes first, so that the selected preset is applied to the new document and not to
    // the one being left.
    new_document(app);
    apply_selected_style_preset(app);
  }
  if (item("Open .qvd...", binding(app, kOpen))) cmd_open_document(app);
  menu(app, "Import", [&] { import_menu(app); });
  if (item("Insert Image...")) {
    // The filter holds label and pattern separated by NULs, and the double NUL ends the list. The
    // pattern has to be kept in step with the label by hand.
    const std::string path =
        choose_open_file("Images (*.png;*.jpg;*.jpeg;*.bmp;*.gif)\0*.png;*.jpg;*.jpeg;*.bmp;*.gif\0\0", "png");
    if (!path.empty()) {
      if (insert_image_file(app, path))
        set_status(app, "placed image: " + path, 3);
      else
        set_status(app, "ERROR: could not decode image " + path, 4);
    }
  }
  ImGui::Separator();
  const DocumentInfo& origin = app.document_info;
  std::string back = "Save drawing back into the document";
  if (!origin.package_path.empty()) back += " (" + quorvane::file_name_of(origin.package_path) + ")";
  // Needs both a source package and at least one object in it. The entry stays visible but greyed
  // out otherwise, and its label names the file without its folder.
  if (item(back.c_str(), {}, !origin.package_path.empty() && !origin.package.objects.empty()))
    cmd_save_back_into_document(app);
  // While a drawing is embedded, the Save shortcut is shown at the Update entry, and "Save /
  // Export As..." below shows none, so the same key never appears twice.
  const bool embedding = !app.embedding_path.empty();
  if (embedding) {
    const std::string update =
        "Update " + (app.embedding_host.empty() ? std::string("embedded drawing") : app.embedding_host);
    if (item(update.c_str(), binding(app, kSave))) save_embedded_drawing(app, false);
  }
  if (item("Save / Export As...", embedding ? std::string() : binding(app, kSave)))
    cmd_save_export_as(app);
  if (item("Export Sheet (whole page)...", {}, !app.view_3d)) app.show_export_sheet = true;
  if (item("Print...", binding(app, kPrint))) cmd_print(app);
  if (item("Quick PNG (molecule)...", "Ctrl+Shift+E", app.editor.graph.live_atom_count > 0)) cmd_quick_png(app);
  if (item("Screenshot (current view PNG)...")) {
    // The suggested name follows the view that is on screen; the filter and extension are the same
    // for both.
    std::string path = choose_xyz_file(app.window, true, app.view_3d ? "view3d.png" : "canvas.png",
                                       "PNG image (*.png)", "png", "Save view as PNG");
    if (!path.empty()) {
      // Makes the name fit the format: "view" and "view.jpg" both become "view.png", while
      // "view.PNG" is kept.
      path = quorvane::with_extension(path, "png");
      // Only leaves a request behind; no pixels are read here. The canvas rectangle is cut to
      // whole pixels and copied, so later layout changes do not alter it.
      app.capture_request = CaptureRequest{2,
                                           app.view_3d,
                                           int(app.canvas_origin.x),
                                           int(app.canvas_origin.y),
                                           int(app.canvas_size.x),
                                           int(app.canvas_size.y),
                                           path};
    }
  }
  ImGui::Separator();
  menu(app, "Sheets", [&] { sheets_menu(app); });
  ImGui::Separator();
  // Falls back to the main window's handle when the state holds none.
  if (item("Quit")) quorvane::request_window_close(app.window ? app.window : quorvane::main_window_handle());
}

void draw_edit_menu(AppState& app) {
  const Selection& sel = app.selection;
  // Two levels of permission: "editable" asks for atoms in the 2D view, while "something" also
  // accepts selected arrows and objects, with or without atoms.
  const bool editable = app.editor.graph.live_atom_count > 0 && !app.view_3d;
  const bool something = editable || sel.current_arrow > 0 || sel.current_object > 0 ||
                         !sel.arrows.empty() || !sel.objects.empty();
  if (item("Undo", binding(app, kUndo))) undo(app);
  if (item("Redo", binding(app, kRedo))) redo(app);
  ImGui::Separator();
  if (item("Copy", binding(app, kCopy), something)) cmd_copy(app);
  if (item("Cut", "Ctrl+X", something)) cmd_cut(app);
  if (item("Paste", binding(app, kPaste))) cmd_paste(app, std::nullopt);
  if (item("Paste SMILES (text)")) paste_clipboard_text(app, std::nullopt);
  if (item("Copy as SMARTS", {}, something)) cmd_copy_smarts(app);
  if (item("Paste SMARTS (as query)")) cmd_paste_smarts(app);
  ImGui::Separator();
  if (item("Select All", "Ctrl+A", something)) select_all(app);
  ImGui::Separator();
  const int alignable = alignable_object_count(app);
  // A disabled menu reports no hover by default, so the flag is what lets the hint below appear
  // exactly when the entry is greyed out.
  menu(app, "Align", [&] { align_menu(app); }, alignable > 1);
  if (alignable < 2 && ImGui::IsItemHovered(ImGuiHoveredFlags_AllowWhenDisabled))
    tooltip("Select two or more molecules or objects to\nalign them (Ctrl+A selects everything).");
  // Takes three objects or more, since two have a single gap between them and nothing to even out.
  menu(app, "Distribute", [&] {
    if (item("Horizontally (equal gaps)")) cmd_distribute(app, 0);
    if (item("Vertically (equal gaps)")) cmd_distribute(app, 1);
  }, alignable > 2);
  menu(app, "Grid", [&] { grid_menu(app); }, alignable > 1);
  menu(app, "Insert Condition Icon", [&] { draw_condition_icon_menu(app); });
  if (item("Insert Energy Diagram")) insert_energy_diagram(app);
  // Tag 0 means that no diagram is selected; the entry is then left out altogether instead of
  // being greyed out.
  if (const uint8_t tag = selected_energy_diagram_tag(app); tag != 0)
    if (item("Edit Energy Diagram...")) app.energy_diagram_editor_tag = tag;
  menu(app, "Catalytic Cycle", [&] { cycle_menu(app); });
  // The codes do not follow the menu order: front is 0, back is 1, forward 2 and backward 3.
  // Moving an entry must not renumber them.
  menu(app, "Arrange", [&] {
    if (item("Bring to Front")) cmd_arrange(app, 0);
    if (item("Bring Forward")) cmd_arrange(app, 2);
    if (item("Send Backward")) cmd_arrange(app, 3);
    if (item("Send to Back")) cmd_arrange(app, 1);
  }, selected_object_count(app) > 0);
  menu(app, "Crossing Bonds", [&] {
    if (item("Bring Bond in Front", "F")) cmd_reorder_crossing_bond(app, true, nullptr);
    if (item("Send Bond Behind", "Shift+F")) cmd_reorder_crossing_bond(app, false, nullptr);
  }, !selected_bond_ids(app).empty());
  ImGui::Separator();
  // The first flag picks the horizontal direction, the second keeps the stereochemistry. Turning a
  // drawing by 180 degrees about the vertical axis mirrors its x positions just as a horizontal
  // flip does, so the two entries differ in the second flag alone.
  if (item("Flip Horizontal", {}, something)) cmd_flip_selection(app, true, false);
  if (item("Flip Vertical", {}, something)) cmd_flip_selection(app, false, false);
  if (item("Rotate 180 about Vertical Axis (keep stereo)", {}, something)) cmd_flip_selection(app, true, true);
  if (item("Rotate 180 about Horizontal Axis (keep stereo)", {}, something)) cmd_flip_selection(app, false, true);
  ImGui::Separator();
  menu(app, "Enhanced Stereochemistry", [&] { stereo_group_menu(app); });
  if (item("Group", "Ctrl+G", anything_selected(app))) cmd_group(app);
  if (item("Ungroup", "Shift+Ctrl+G", selection_has_groups(app))) cmd_ungroup(app);
  ImGui::Separator();
  // Atoms and bonds are numbered from 0, so >= 0 tests for a current one, whereas arrows and
  // objects above are tested with > 0.
  const bool marked = !sel.atoms.empty() || !sel.bonds.empty() || sel.current_atom >= 0 || sel.current_bond >= 0;
  if (item("Highlight Selection", {}, editable && marked)) cmd_highlight_selection(app);
  if (item("Remove All Highlights", {}, !app.editor.graph.highlights.empty())) {
    // The count is taken from the call itself, so the message reports what was really removed.
    const int n = quorvane::remove_all_highlights(app.editor);
    if (n > 0) set_status(app, counted(n, "highlight", "removed"), 2.5);
  }
  ImGui::Separator();
  // The check shows the current state, the click flips it, and the settings are saved at once so
  // that the choice is not lost with the session.
  if (check("Align Toolbox", app.align_palette)) {
    app.align_palette = !app.align_palette;
    save_settings(app);
  }
  if (check("Reaction Table", app.reaction_panel)) {
    app.reaction_panel = !app.reaction_panel;
    save_settings(app);
  }
}

void draw_structure_menu(AppState& app) {
  const Selection& sel = app.selection;
  // Changes only the labels of the two hydrogen entries; the commands receive no selection
  // argument from here.
  const bool atoms_selected = !sel.atoms.empty() || sel.current_atom >= 0;
  if (item("Load SMILES...")) app.show_load_smiles = true;
  // The view is tested first, so outside the 3D view the entry is not drawn at all. In the 3D view
  // without a loaded crystal it is drawn greyed out.
  if (app.view_3d && item("Draw Crystal Molecules", {}, !app.crystal.blocks.empty()))
    draw_crystal_molecules_command(app);
  if (check("Templates", app.templates_open)) toggle_templates_window(app);
  if (item("Clean Up Structure", binding(app, kCleanUp))) clean_up_structures(app);
  ImGui::Separator();
  if (item(atoms_selected ? "Add Explicit Hydrogens (selection)" : "Add Explicit Hydrogens"))
    cmd_add_explicit_hydrogens(app);
  if (item(atoms_selected ? "Remove Explicit Hydrogens (selection)" : "Remove Explicit Hydrogens"))
    cmd_remove_explicit_hydrogens(app);
  if (item(sel.atoms.empty() ? "Contract Known Groups" : "Contract Known Groups (selection)")) {
    // Nothing found gets a sentence of its own, because counted would otherwise report "contracted
    // 0 groups".
    const int n = quorvane::contract_known_groups(app.editor, sel.atoms.order);
    set_status(app, n > 0 ? counted(n, "group", "contracted") : "no known groups to contract", 2.5);
  }
  tooltip("Collapse recognized substituents (OAc, OBn, OTBS, NHBoc, Ph, ...) into their labels. "
          "Display only: formula, 3D and naming still see every atom. Plain alkyls (Me, tBu) are "
          "left alone \xE2\x80\x94 use the right-click menu for those.");
  if (item("Expand All Groups", {}, !app.editor.graph.contractions.empty())) {
    const int n = quorvane::expand_all_groups(app.editor);
    set_status(app, counted(n, "group", "expanded"), 2.5);
  }
  if (item("Aromatize")) cmd_aromatize(app);
  if (item("Dearomatize (write Kekule orders)")) cmd_dearomatize(app);
  if (item("Check Structure...")) run_structure_check(app);
  if (item("Analyze Stoichiometry")) cmd_analyze_stoichiometry(app);
  if (check("Numbering...", app.numbering_panel_open)) app.numbering_panel_open = !app.numbering_panel_open;
  tooltip("COMPOUNDS: numbers the structures on this sheet (71, 72,\n73, ...) under each molecule, in reading order "
          "or in\nreaction order - along the arrows, so a starting material\nis numbered before its product.\nATOMS: "
          "numbers the focused molecule's skeleton, by the\nlocants of its own systematic name or in canonical "
          "order,\nprinted as numbers or as NMR hydrogen labels.");
  if (item("Clean Up Reaction")) cmd_clean_up_reactions(app);
  tooltip("Lays every reaction on the sheet out along its arrow:\nstarting materials and products in a row on the "
          "shaft line,\nevenly spaced with the \"+\" signs between them, reagents\nand conditions centred above and "
          "below an arrow long\nenough for them. A multi-step scheme comes out as one row.\nOne undo step.");
  if (item("Map Reaction Atoms")) cmd_map_reaction(app);
  tooltip("Works out which starting-material atom is which product\natom, for every arrow on the sheet, and numbers "
          "both.\nMulti-step schemes keep one number per atom all the way\nthrough. Pairs you mapped BY HAND are kept "
          "and used as\nanchors; everything else is recomputed.\nAtoms it cannot settle are left unmapped and "
          "counted -\nfinish those with the atom-mapping tool rather than\ntrusting a guess.");
  if (item("Clear Atom Mapping")) cmd_clear_atom_mapping(app);
  if (item("Mark Reaction Centers")) cmd_mark_reaction_centres(app);
  tooltip("Marks the bonds the reaction made, broke or changed the\norder of - a red x on a bond that was cut, a green "
          "x on one\nthat formed, an amber stroke where only the order moved.\nRead off the mapping ON THE PAGE, so "
          "corrections you made\nby hand are what gets compared. Maps the sheet first if\nnothing is mapped yet.\n"
          "Bonds to an UNMAPPED atom are left unmarked rather than\ncalled broken - the mapper leaves an atom unmapped "
          "exactly\nwhen it could not tell what became of it.");
  if (item("Clear Reaction Centers")) cmd_clear_reaction_centres(app);
  ImGui::Separator();
  // Looks for one live atom with real depth; a z of 0.01 or less in size counts as flat, so
  // rounding remains do not enable the entry. The finite test shuts out an infinite z, which would
  // pass the comparison, while a NaN would fail it anyway. The scan runs in each frame in which
  // the menu is open.
  bool deep = false;
  const quorvane::MoleculeGraph& g = app.editor.graph;
  for (int32_t a : g.atom_slots())
    if (std::isfinite(g.atoms[size_t(a)].z) && std::fabs(g.atoms[size_t(a)].z) > 0.01f) deep = true;
  if (item("Flatten (remove 3D depth)", {}, deep)) quorvane::flatten_structure(app.editor);
}

void draw_settings_menu(AppState& app) {
  if (item("Preferences...")) {
    // The page is set together with the flag, or the window would open at whichever page was used
    // last. This menu uses pages 0 to 3.
    app.show_preferences = true;
    app.preferences_page = 0;
  }
  ImGui::Separator();
  if (check("Show Inspector", app.show_inspector)) app.show_inspector = !app.show_inspector;
  if (check("Show Zoom Strip", app.zoom_panel)) {
    app.zoom_panel = !app.zoom_panel;
    save_settings(app);
  }
  if (item("Keyboard Shortcuts...")) app.show_keyboard_shortcuts = true;
  ImGui::Separator();
  if (check("Dark Theme", app.ui_dark)) {
    app.ui_dark = !app.ui_dark;
    // Setting the flag alone would not recolour anything; the theme has to be applied again after
    // each change.
    quorvane::apply_ui_theme(app.ui_dark);
  }
  ImGui::Separator();
  menu(app, "Info Panel Sections", [&] {
    // Each section owns one bit of the mask, and ^= flips that bit alone: with 5 (bits 1 and 4)
    // set, a click on the section with bit 4 leaves 1. A new section needs the next free power of
    // two.
    const std::pair<const char*, uint32_t> sections[] = {
        {"Active tool", 1},   {"Basic properties", 2}, {"Advanced metrics / pKa", 4},
        {"logP / ASO / UV", 8}, {"Bond BDE list", 16},  {"NMR shift list", 32},
        {"3D minimization", 64}, {"SMILES", 128},       {"IUPAC name", 256}};
    for (const auto& [label, bit] : sections)
      if (check(label, (app.infopanel_sections & bit) != 0)) app.infopanel_sections ^= bit;
    ImGui::Separator();
    // The comma joins both assignments into one statement, so both depend on the if. With a
    // semicolon the page would be set in each frame.
    if (item("More in Preferences...")) app.show_preferences = true, app.preferences_page = 2;
  });
  if (item("Toolbar Buttons...")) app.show_preferences = true, app.preferences_page = 1;
  menu(app, "Stoichiometry Table", [&] {
    // The two checks work like radio buttons on one bool, false for rows and true for columns.
    // Choosing the one already checked stores the same value again.
    if (check("Layout: rows (one row per species)", !app.stoich_layout)) {
      app.stoich_layout = false;
      save_settings(app);
    }
    if (check("Layout: columns (one column per species)", app.stoich_layout)) {
      app.stoich_layout = true;
      save_settings(app);
    }
    ImGui::Separator();
    // Works like the section mask above, except that each change is saved immediately. The bits
    // therefore have to keep their meaning when columns are added or reordered.
    const std::pair<const char*, uint32_t> columns[] = {
        {"%Content (sample assay)", 1}, {"Concentration (M)", 2},     {"Density (g/mL)", 4},
        {"Volume (mL)", 8},             {"%Conversion (products)", 16}, {"%Purity (products)", 32},
        {"Exact (monoisotopic) mass", 64}};
    for (const auto& [label, bit] : columns)
      if (check(label, (app.stoich_columns & bit) != 0)) {
        app.stoich_columns ^= bit;
        save_settings(app);
      }
    ImGui::Separator();
    if (item("More in Preferences...")) app.show_preferences = true, app.preferences_page = 3;
  });
  ImGui::Separator();
  // Raises the request flag and nothing more; the window itself is drawn by draw_about_window.
  if (item("About Quorvane...")) request_about_window();
}

namespace {

// Adds the crystal controls to the menu bar: a block list when there are two or more blocks, then
// the cell count and the "Draw 2D" button when there is at least one. Picking a block or a cell
// count rebuilds through crystal_block_report and passes its report on to the 3D view's message.
void crystal_bar(AppState& app) {
  CrystalView& c = app.crystal;
  const int count = int(c.blocks.size());
  std::string report;
  if (count > 1) {
    ImGui::SameLine();
    ImGui::SetNextItemWidth(220);
    // A selection outside the list, such as a negative one, is shown as the nearest valid block.
    // Clamping is possible because count is at least 2 here.
    const int sel = std::clamp(c.selected, 0, count - 1);
    char preview[256];
    // A long block name is cut to fit the buffer; snprintf always adds the terminator.
    std::snprintf(preview, sizeof preview, "Crystal %d/%d: %s", sel + 1, count,
                  c.blocks[size_t(sel)].name.c_str());
    if (ImGui::BeginCombo("##cifsel", preview)) {
      for (int k = 0; k < count; ++k) {
        const quorvane::CifBlock& b = c.blocks[size_t(k)];
        std::string label = std::to_string(k + 1) + ": " + b.name;
        if (!b.formula.empty()) label += "  (" + b.formula + ")";
        // The block's index makes the ID, so items stay distinct whatever names the CIF file gives
        // them.
        ImGui::PushID(k);
        if (ImGui::Selectable(label.c_str(), k == sel))
          guarded(app, [&] {
            crystal_block_report(app, k, report);
            to_view3d(app, report);
          });
        // Reached even when the build above throws, since guarded swallows a std::exception; the
        // ID stack and the combo stay balanced.
        ImGui::PopID();
      }
      ImGui::EndCombo();
    }
  }
  if (count > 0) {
    ImGui::SameLine();
    ImGui::SetNextItemWidth(120);
    char preview[64];
    std::snprintf(preview, sizeof preview, "Cells %dx%dx%d", c.cells, c.cells, c.cells);
    if (ImGui::BeginCombo("##cifrep", preview)) {
      for (int k = 1; k <= 3; ++k) {
        char label[64];
        // k is the number of cells along each axis, so the total is its cube: 2 gives "2x2x2  (8
        // cells)" and 1 gives "1x1x1  (1 cell)".
        std::snprintf(label, sizeof label, "%dx%dx%d  (%d cell%s)", k, k, k, k * k * k, k == 1 ? "" : "s");
        if (ImGui::Selectable(label, k == c.cells))
          guarded(app, [&] {
            // Set before the rebuild, because crystal_block_report has no parameter for it and
            // finds the count in the state. If the build throws, the new count stays.
            c.cells = k;
            // A negative selection is raised to 0, so the first block is built.
            crystal_block_report(app, std::max(c.selected, 0), report);
            to_view3d(app, report);
          });
      }
      ImGui::EndCombo();
    }
    ImGui::SameLine();
    // These controls sit directly in the bar and not in a menu() body, so they need a guard of
    // their own.
    if (ImGui::SmallButton("Draw 2D")) guarded(app, [&] { draw_crystal_molecules_command(app); });
    tooltip("Draw each molecule of this crystal on the page.\nMetal complexes come posed as the crystal "
            "has them,\nfrom the clearest angle; Rotate 3D turns them further.");
  }
}

}  // namespace

void cmd_open_document(AppState& app) {
  // The same NUL-separated filter form as for images; an empty path means that the dialog was
  // cancelled.
  const std::string path = choose_open_file("Quorvane Document (*.qvd)\0*.qvd\0\0", "qvd");
  if (!path.empty()) open_native_document(app, path);
}

// The pointer is kept as it is and not owned, so the probe must outlive its use and be taken off
// again with null before it is destroyed.
void set_menu_probe(MenuProbe* p) { probe() = p; }

void select_all(AppState& app) {
  Selection& sel = app.selection;
  // Starts from nothing, so that no current item or earlier pick is left over beside the new sets.
  sel.clear();
  for (int32_t a : app.editor.graph.atom_slots()) sel.atoms.insert(a);
  for (int id : arrow_object_ids(app)) sel.arrows.insert(id);
  // Arrows are left out because the loop above has already put them in their own set. The fragment
  // being edited is left out because its atoms are already selected one by one; adding it as an
  // object as well would select it twice.
  if (const quorvane::Sheet* s = app.document.current_sheet())
    for (const quorvane::SheetObject& o : s->objects)
      if (o.kind() != quorvane::SheetObject::ARROW && o.id() != app.edited_fragment_id)
        sel.objects.insert(o.id());
}

void draw_main_menu(AppState& app) {
  // EndMainMenuBar belongs inside this branch, since ImGui allows it only after a true return.
  if (ImGui::BeginMainMenuBar()) {
    draw_logo(app.ui_dark);
    menu(app, "File", [&] { draw_file_menu(app); });
    menu(app, "Edit", [&] { draw_edit_menu(app); });
    draw_style_menu(app);  // guards its file command itself
    menu(app, "Structure", [&] { draw_structure_menu(app); });
    menu(app, "Settings", [&] { draw_settings_menu(app); });
    // Drawn after the menus, so its controls follow them on the same line; outside the 3D view
    // they take no room.
    if (app.view_3d) crystal_bar(app);
    const char* label = app.show_inspector ? "Hide Inspect" : "Inspect";
    const float pad = ImGui::GetStyle().FramePadding.x;
    // Places the button at the right end from its own width, the text plus padding on both sides.
    // For a bar of 1000, a padding of 4 and a text of 50 it starts at 1000 - 70 - 6 = 924 and ends
    // at 982. Measuring the current label keeps the right edge fixed when the text changes.
    ImGui::SameLine(ImGui::GetWindowWidth() - (2 * pad + ImGui::CalcTextSize(label).x + 12) - 6);
    if (ImGui::SmallButton(label)) app.show_inspector = !app.show_inspector;
    ImGui::EndMainMenuBar();
  }
  // The Export Sheet window and the quick SMILES field are drawn every frame,
  // also while the bar is closed.
  cmd_export_sheet(app);
  draw_quick_smiles_entry(app);
}
