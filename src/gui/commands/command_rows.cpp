// The window's rows of the command table: the menu bar in menu order, then the
// commands only keys and context menus run. A row that names a command of
// workspace/headless_commands.h by its id and gives no label, test or action
// places that command (in a menu, on a key); the others need the window.
#include <imgui.h>

#include <optional>

#include "app/dialogs.h"
#include "app/key_bindings.h"
#include "app/preferences_window.h"
#include "app/settings.h"
#include "app/ui_theme.h"
#include "gui/clipboard/clipboard_commands.h"
#include "gui/commands/atom_dialogs.h"
#include "gui/commands/command_table.h"
#include "gui/commands/cycle_menus.h"
#include "gui/commands/label_editing.h"
#include "gui/commands/main_menu.h"
#include "gui/commands/menu_entries.h"
#include "gui/menus/about_window.h"
#include "gui/menus/condition_icon_menu.h"
#include "gui/menus/file_dialogs.h"
#include "gui/menus/package_commands.h"
#include "gui/menus/printing.h"
#include "gui/menus/save_export.h"
#include "gui/menus/sheet_scenes.h"
#include "gui/menus/style_menu.h"
#include "gui/menus/style_presets.h"
#include "gui/objects/energy_diagram_editor.h"
#include "gui/objects/template_browser.h"
#include "platform/ui/gl_window.h"
#include "workspace/state/app_state.h"
#include "workspace/commands/arrange_commands.h"
#include "workspace/commands/command_targets.h"
#include "workspace/sheets/editor_document.h"
#include "workspace/files/file_types.h"
#include "workspace/files/molecule_import.h"
#include "workspace/files/open_by_type.h"
#include "workspace/state/status_line.h"

using menu_entries::check;
using menu_entries::item;
using menu_entries::submenu;
using K = CommandKind;

namespace {

// These numbers are positions in app.settings.key_bindings, as the Save / Export As row shows by
// indexing that array with kSave. They have to agree with the order of the stored bindings, or a
// command would show and answer to another command's key.
constexpr int kNew = 0, kOpen = 1, kSave = 2, kUndo = 3, kRedo = 4, kCopy = 5, kPaste = 6, kCleanUp = 8,
              kPrint = 10;
// Stored key numbers of the fixed keys (A is 546).
constexpr int kKeyPageUp = 517, kKeyPageDown = 518, kKeyE = 550, kKeyG = 552, kKeyT = 565;

// A non-empty embedding path means the drawing belongs to a host document. The test decides
// whether the Update row is shown, whether Save / Export As still displays the Save shortcut, and
// where the file.save command writes.
bool embedding(AppState& app) { return !app.embedding_path.empty(); }
bool has_atoms(AppState& app) { return app.editor.graph.live_atom_count > 0; }
// The 3D view counts as not editable even when atoms exist, so commands that rest on this test
// alone are closed there.
bool editable(AppState& app) { return has_atoms(app) && !app.view.view_3d; }
// A structure to edit or a selected arrow or object.
bool something(AppState& app) {
  // Arrow and object numbers count as selected only above 0, unlike atoms, where index 0 is a
  // valid atom and the test is >= 0. A selected arrow or object is enough by itself, so Copy and
  // Cut stay available in the 3D view or on a sheet without atoms when one is selected.
  const Selection& sel = app.selection;
  return editable(app) || sel.current_arrow > 0 || sel.current_object > 0 || !sel.arrows.empty() ||
         !sel.objects.empty();
}

// Takes the flag by reference, flips it and then saves the settings, in that order, so that the
// new value is the one written. The flag has to be a member of app.settings for the save to cover
// it; panel states kept directly in AppState, such as show_inspector, are flipped in their own
// rows instead.
void toggle_saved(AppState& app, bool& flag) {
  flag = !flag;
  save_settings(app);
}

// --- bodies of the menus that follow the model

void insert_image(AppState& app) {
  // The filter is a list in the form of the Windows file dialogs: a label, a zero, the patterns,
  // and two zeros at the end. Because of the embedded zeros it has to travel as a plain character
  // pointer; a std::string made from the literal would stop after the label.
  const std::string path =
      choose_open_file("Images (*.png;*.jpg;*.jpeg;*.bmp;*.gif)\0*.png;*.jpg;*.jpeg;*.bmp;*.gif\0\0", "png");
  if (path.empty()) return;
  // Whatever image type was picked, the file is opened through the format entry registered for
  // "png". If no such entry is found, nothing is opened.
  if (const quorvane::FileFormat* images = quorvane::format_opening("png")) open_file_as(app, *images, path);
}

void screenshot(AppState& app) {
  // The suggested name follows the current view, "view3d.png" or "canvas.png". An empty path means
  // no file was chosen, and then no capture is requested.
  std::string path = choose_xyz_file(app.window, true, app.view.view_3d ? "view3d.png" : "canvas.png",
                                     "PNG image (*.png)", "png", "Save view as PNG");
  if (path.empty()) return;
  path = quorvane::with_extension(path, "png");
  // No picture is taken here. The request records the view kind, the canvas rectangle as it is now
  // and the target path, for the capture to be made from. The casts drop fractions, so an origin
  // of 12.7 becomes 12.
  app.export_frame.capture_request = CaptureRequest{2,
                                       app.view.view_3d,
                                       int(app.view.canvas_origin.x),
                                       int(app.view.canvas_origin.y),
                                       int(app.view.canvas_size.x),
                                       int(app.view.canvas_size.y),
                                       path};
}

// "SMILES..." and the file types' Import entries, in table order.
void import_menu(AppState& app) {
  // The entry only raises a flag, the same one that "Load SMILES..." in the Structure menu sets,
  // so both lead to one window.
  if (item("SMILES...")) app.show_load_smiles = true;
  for (const quorvane::FileFormat& f : quorvane::file_formats()) {
    // The roles of a format are bits that are tested separately: one admits it to this menu, one
    // puts a separator before it, and one adds the record stepping entries after it. A new format
    // therefore appears here through its table row, with no change to this loop.
    if (!(f.roles & quorvane::kImportEntry)) continue;
    if (f.roles & quorvane::kStartsGroup) ImGui::Separator();
    if (item(f.label)) {
      const std::string path = choose_xyz_file(app.window, false, "", f.dialog_filter, f.extension, f.dialog_title);
      if (!path.empty()) open_file_as(app, f, path);
    }
    if (!(f.roles & quorvane::kStepsRecords)) continue;
    // The stepping entries appear only with two or more records loaded. shown counts from zero:
    // with n = 3 and shown = 0 the text is "1 of 3", Previous is disabled and Next enabled; with
    // shown = 2 it is "3 of 3" and Next is disabled, since 2 + 1 < 3 fails.
    if (const size_t n = app.sd_records.records.size(); n >= 2) {
      const int shown = app.sd_records.shown;
      const std::string at = std::to_string(shown + 1) + " of " + std::to_string(n);
      if (item("Previous SD record", at, shown > 0)) step_sd_record(app, -1);
      if (item("Next SD record", at, size_t(shown) + 1 < n)) step_sd_record(app, 1);
    }
  }
}

void sheet_count(AppState& app) {
  // active_sheet counts from zero, so the first of three sheets reads "Sheet 1 of 3".
  ImGui::Text("Sheet %d of %zu", app.document.active_sheet + 1, app.document.sheets.size());
  ImGui::Separator();
}

void page_sizes(AppState& app) {
  // Without a current sheet there is nothing to tick or change, and the submenu stays empty.
  quorvane::Sheet* s = app.document.current_sheet();
  if (!s) return;
  struct Page {
    const char* label;
    uint8_t kind;
    float w, h;
  };
  // Sizes are in millimetres, width before height. The Letter row is converted from inches: 11 x
  // 25.4 = 279.4 and 8.5 x 25.4 = 215.9. The kind is what the sheet stores to know which row to
  // tick, so each row needs a different one.
  constexpr Page pages[] = {{"A4 Landscape (297 x 210 mm)", 0, 297.0f, 210.0f},
                            {"A4 Portrait (210 x 297 mm)", 1, 210.0f, 297.0f},
                            {"Letter Landscape (11 x 8.5 in)", 2, 279.4f, 215.9f}};
  for (const Page& p : pages)
    if (check(p.label, s->size == p.kind)) {
      // Kind, width and height are written together, because the tick follows the kind alone and
      // would otherwise name a size the page does not have. The zoom is reset along with them
      // instead of keeping the value used for the former page.
      s->size = p.kind;
      s->page_width = p.w;
      s->page_height = p.h;
      app.view.view_zoom = 0;
    }
}


void grid_menu(AppState& app) {
  constexpr float kGridGap = 6.0f;
  // A column count of 0 stands for automatic; the loop below offers the fixed counts 2 to 6, all
  // with the same gap.
  if (item("Auto columns")) cmd_grid(app, 0, kGridGap);
  for (int n = 2; n <= 6; ++n) {
    const std::string label = std::to_string(n) + " columns";
    if (item(label.c_str())) cmd_grid(app, n, kGridGap);
  }
}

void info_sections(AppState& app) {
  // Wraps the note at 22 times the font size, 352 pixels for a 16 pixel font, so that one long
  // line does not stretch the menu. The wrap position is a stack in ImGui, so the pop has to
  // follow before the rows are drawn.
  ImGui::PushTextWrapPos(ImGui::GetFontSize() * 22);
  ImGui::TextDisabled("%s", kInfoPanelNote);
  ImGui::PopTextWrapPos();
  // Each row is ticked when its mask shares a bit with the stored sections, and a click flips the
  // mask with exclusive or. With sections 5 and a mask of 4 the row is ticked, and clicking it
  // leaves 1; the other sections are not touched.
  for (const BitOption& row : info_panel_rows())
    if (check(row.label, (app.settings.infopanel_sections & row.mask) != 0))
      app.settings.infopanel_sections ^= uint32_t(row.mask);
  ImGui::Separator();
  // The comma makes both assignments one statement under the if. As two statements without braces,
  // the second would run every frame the menu is open and keep forcing the preferences page.
  if (item("More in Preferences...")) app.show_preferences = true, app.preferences_page = 2;
}

void stoich_table_menu(AppState& app) {
  // One boolean is shown as two entries of which exactly one is ticked: false is rows, true is
  // columns. Each entry assigns its own value instead of flipping, so clicking the ticked one
  // keeps the layout.
  if (check("Layout: rows (one row per species)", !app.settings.stoich_layout)) {
    app.settings.stoich_layout = false;
    save_settings(app);
  }
  if (check("Layout: columns (one column per species)", app.settings.stoich_layout)) {
    app.settings.stoich_layout = true;
    save_settings(app);
  }
  ImGui::Separator();
  // Every column owns one bit, a power of two, and stoich_columns is their sum. A value of 5 shows
  // %Content (1) and Density (4); clicking Volume (8) makes it 13, and clicking Density then makes
  // it 9. Because the value is kept in the settings, giving a label another bit would change what
  // saved choices mean.
  const std::pair<const char*, uint32_t> columns[] = {
      {"%Content (sample assay)", 1}, {"Concentration (M)", 2},     {"Density (g/mL)", 4},
      {"Volume (mL)", 8},             {"%Conversion (products)", 16}, {"%Purity (products)", 32},
      {"Exact (monoisotopic) mass", 64}};
  for (const auto& [label, bit] : columns)
    if (check(label, (app.settings.stoich_columns & bit) != 0)) {
      app.settings.stoich_columns ^= bit;
      save_settings(app);
    }
  ImGui::Separator();
  if (item("More in Preferences...")) app.show_preferences = true, app.preferences_page = 3;
}

// The context menu's structure target: the atoms its commands act on.
bool context_atoms(AppState& app) { return !command_atoms(app).empty(); }

// A row hangs in the menu whose id its menu field names, with "bar" as the top, so renaming a
// submenu's id means renaming it in all its children too. Rows with no menu field are placed in
// none. Rows keep the order in which they are to appear, separators included. A body row draws its
// entries through run. In key, the number is followed by flags of which the first is Ctrl and the
// second Shift, and shortcut is separate text that must be kept in step. Designated initializers
// have to follow the member order of Command.
constexpr Command kCommands[] = {
    // --- the bar
    {.id = "file", .label = "File", .menu = "bar", .kind = K::submenu},
    {.id = "edit", .label = "Edit", .menu = "bar", .kind = K::submenu},
    {.id = "style", .menu = "bar", .kind = K::body, .run = draw_style_menu},  // guards its file command itself
    {.id = "structure", .label = "Structure", .menu = "bar", .kind = K::submenu},
    {.id = "settings", .label = "Settings", .menu = "bar", .kind = K::submenu},

    // --- File
    {.id = "file.new", .label = "New", .menu = "file", .binding = kNew,
     .run = [](AppState& app) {
       // The preset is applied only when cmd_new_document reports true; otherwise the drawing on
       // screen would be restyled although no new one was begun.
       if (cmd_new_document(app)) apply_selected_style_preset(app);
     }},
    {.id = "file.open", .label = "Open .qvd...", .menu = "file", .binding = kOpen, .run = cmd_open_document},
    {.id = "file.import", .label = "Import", .menu = "file", .kind = K::submenu},
    {.id = "file.import.types", .menu = "file.import", .kind = K::body, .run = import_menu},
    {.id = "file.insert_image", .label = "Insert Image...", .menu = "file", .run = insert_image},
    {.menu = "file", .kind = K::separator},
    {.id = "file.save_back", .menu = "file",
     .enabled = [](AppState& app) {
       // Saving back needs both the path of the document and the objects read from it; with either
       // one absent the row stays visible but disabled.
       return !app.document_info.package_path.empty() && !app.document_info.package.objects.empty();
     },
     .label_of = [](AppState& app) {
       std::string back = "Save drawing back into the document";
       // The file name is added only when there is a path, as in "Save drawing back into the
       // document (report.docx)". Without one the plain label stands on the disabled row.
       if (!app.document_info.package_path.empty())
         back += " (" + quorvane::file_name_of(app.document_info.package_path) + ")";
       return back;
     },
     .run = cmd_save_back_into_document},
    {.id = "file.update_embedded", .menu = "file", .binding = kSave, .shown = embedding,
     .label_of = [](AppState& app) {
       // With no host name known the row reads "Update embedded drawing"; otherwise the host's
       // name takes the place of the last two words.
       return "Update " + (app.embedding_host.empty() ? std::string("embedded drawing") : app.embedding_host);
     },
     .run = [](AppState& app) { save_embedded_drawing(app, false); }},
    {.id = "file.save_as", .label = "Save / Export As...", .menu = "file",
     .shortcut_of = [](AppState& app) {
       // While a host's drawing is edited, the Update row above carries the Save binding, so this
       // row shows no shortcut. Otherwise two entries would claim the same key, and only Update
       // matches what file.save then does.
       return embedding(app) ? std::string() : shortcut_text(app.settings.key_bindings[size_t(kSave)]);
     },
     .run = cmd_save_export_as},
    {.id = "file.export_sheet", .label = "Export Sheet (whole page)...", .menu = "file",
     .enabled = [](AppState& app) { return !app.view.view_3d; },
     .run = [](AppState& app) { app.show_export_sheet = true; }},
    {.id = "file.print", .label = "Print...", .menu = "file", .binding = kPrint,
     .run = [](AppState& app) { cmd_print(app); }},
    {.id = "file.quick_png", .label = "Quick PNG (molecule)...", .menu = "file", .key = {kKeyE, true, true, false},
     .shortcut = "Ctrl+Shift+E",
     .enabled = has_atoms, .run = cmd_quick_png},
    {.id = "file.screenshot", .label = "Screenshot (current view PNG)...", .menu = "file", .run = screenshot},
    {.menu = "file", .kind = K::separator},
    {.id = "file.sheets", .label = "Sheets", .menu = "file", .kind = K::submenu},
    {.id = "file.sheets.count", .menu = "file.sheets", .kind = K::body, .run = sheet_count},
    {.id = "file.add_sheet", .menu = "file.sheets", .key = {kKeyT, true, false, false}, .shortcut = "Ctrl+T"},
    {.id = "file.duplicate_sheet", .menu = "file.sheets"},
    {.id = "file.delete_sheet", .menu = "file.sheets"},
    {.id = "file.next_sheet", .menu = "file.sheets", .key = {kKeyPageDown, true, false, false},
     .shortcut = "Ctrl+PgDn"},
    {.id = "file.previous_sheet", .menu = "file.sheets", .key = {kKeyPageUp, true, false, false},
     .shortcut = "Ctrl+PgUp"},
    {.menu = "file.sheets", .kind = K::separator},
    {.id = "file.page_size", .label = "Page Size", .menu = "file.sheets", .kind = K::submenu},
    {.id = "file.page_size.list", .menu = "file.page_size", .kind = K::body, .run = page_sizes},
    {.menu = "file", .kind = K::separator},
    {.id = "file.quit", .label = "Quit", .menu = "file",
     .run = [](AppState& app) {
       // Falls back to the main window's handle when app.window is null, so that the request still
       // has a window to go to.
       quorvane::request_window_close(app.window ? app.window : quorvane::main_window_handle());
     }},

    // --- Edit
    {.id = "edit.undo", .menu = "edit", .binding = kUndo},
    {.id = "edit.redo", .menu = "edit", .binding = kRedo},
    {.menu = "edit", .kind = K::separator},
    {.id = "edit.copy", .label = "Copy", .menu = "edit", .binding = kCopy, .enabled = something, .run = cmd_copy},
    {.id = "edit.cut", .label = "Cut", .menu = "edit", .shortcut = "Ctrl+X", .enabled = something, .run = cmd_cut},
    {.id = "edit.paste", .label = "Paste", .menu = "edit", .binding = kPaste,
     .run = [](AppState& app) { cmd_paste(app, std::nullopt); }},
    {.id = "edit.paste_smiles", .label = "Paste SMILES (text)", .menu = "edit",
     .run = [](AppState& app) { paste_clipboard_text(app, std::nullopt); }},
    {.id = "edit.copy_smarts", .label = "Copy as SMARTS", .menu = "edit", .enabled = something,
     .run = cmd_copy_smarts},
    {.id = "edit.paste_smarts", .label = "Paste SMARTS (as query)", .menu = "edit", .run = cmd_paste_smarts},
    {.menu = "edit", .kind = K::separator},
    {.id = "edit.select_all", .menu = "edit", .shortcut = "Ctrl+A"},
    {.menu = "edit", .kind = K::separator},
    {.id = "edit.align", .label = "Align", .menu = "edit", .kind = K::submenu,
     .enabled = [](AppState& app) { return alignable_object_count(app) > 1; },
     .disabled_tooltip = "Select two or more molecules or objects to\nalign them (Ctrl+A selects everything)."},
    {.id = "edit.align.left", .menu = "edit.align"},
    {.id = "edit.align.horizontal_centres", .menu = "edit.align"},
    {.id = "edit.align.right", .menu = "edit.align"},
    {.menu = "edit.align", .kind = K::separator},
    {.id = "edit.align.top", .menu = "edit.align"},
    {.id = "edit.align.vertical_centres", .menu = "edit.align"},
    {.id = "edit.align.bottom", .menu = "edit.align"},
    {.id = "edit.distribute", .label = "Distribute", .menu = "edit", .kind = K::submenu,
     .enabled = [](AppState& app) { return alignable_object_count(app) > 2; }},
    {.id = "edit.distribute.horizontal", .menu = "edit.distribute"},
    {.id = "edit.distribute.vertical", .menu = "edit.distribute"},
    {.id = "edit.grid", .label = "Grid", .menu = "edit", .kind = K::submenu,
     .enabled = [](AppState& app) { return alignable_object_count(app) > 1; }},
    {.id = "edit.grid.columns", .menu = "edit.grid", .kind = K::body, .run = grid_menu},
    {.id = "edit.condition_icon", .label = "Insert Condition Icon", .menu = "edit", .kind = K::submenu},
    {.id = "edit.condition_icon.list", .menu = "edit.condition_icon", .kind = K::body,
     .run = draw_condition_icon_menu},
    {.id = "edit.energy_diagram", .label = "Insert Energy Diagram", .menu = "edit", .run = insert_energy_diagram},
    {.id = "edit.edit_energy_diagram", .label = "Edit Energy Diagram...", .menu = "edit",
     .shown = [](AppState& app) { return selected_energy_diagram_tag(app) != 0; },
     .run = [](AppState& app) { app.energy_diagram_editor_tag = selected_energy_diagram_tag(app); }},
    {.id = "edit.cycle", .label = "Catalytic Cycle", .menu = "edit", .kind = K::submenu},
    {.id = "edit.cycle.list", .menu = "edit.cycle", .kind = K::body, .run = cycle_menu},
    {.id = "edit.arrange", .label = "Arrange", .menu = "edit", .kind = K::submenu,
     .enabled = [](AppState& app) { return selected_object_count(app) > 0; }},
    {.id = "edit.bring_to_front", .menu = "edit.arrange"},
    {.id = "edit.bring_forward", .menu = "edit.arrange"},
    {.id = "edit.send_backward", .menu = "edit.arrange"},
    {.id = "edit.send_to_back", .menu = "edit.arrange"},
    {.id = "edit.crossing", .label = "Crossing Bonds", .menu = "edit", .kind = K::submenu,
     .enabled = [](AppState& app) { return !selected_bond_ids(app).empty(); }},
    {.id = "edit.bond_in_front", .menu = "edit.crossing", .shortcut = "F"},
    {.id = "edit.bond_behind", .menu = "edit.crossing", .shortcut = "Shift+F"},
    {.menu = "edit", .kind = K::separator},
    {.id = "edit.flip_horizontal", .menu = "edit"},
    {.id = "edit.flip_vertical", .menu = "edit"},
    {.id = "edit.rotate_vertical_axis", .menu = "edit"},
    {.id = "edit.rotate_horizontal_axis", .menu = "edit"},
    {.menu = "edit", .kind = K::separator},
    {.id = "edit.stereo", .label = "Enhanced Stereochemistry", .menu = "edit", .kind = K::submenu},
    {.id = "edit.stereo.groups", .menu = "edit.stereo", .kind = K::body, .run = stereo_group_menu},
    {.id = "edit.group", .menu = "edit", .key = {kKeyG, true, false, false}, .shortcut = "Ctrl+G"},
    {.id = "edit.ungroup", .menu = "edit", .key = {kKeyG, true, true, false}, .shortcut = "Shift+Ctrl+G"},
    {.menu = "edit", .kind = K::separator},
    {.id = "edit.highlight", .menu = "edit"},
    {.id = "edit.remove_highlights", .menu = "edit"},
    {.menu = "edit", .kind = K::separator},
    {.id = "edit.align_toolbox", .label = "Align Toolbox", .menu = "edit", .kind = K::check,
     .checked = [](AppState& app) { return app.settings.align_palette; },
     .run = [](AppState& app) { toggle_saved(app, app.settings.align_palette); }},
    {.id = "edit.reaction_table", .label = "Reaction Table", .menu = "edit", .kind = K::check,
     .checked = [](AppState& app) { return app.settings.reaction_panel; },
     .run = [](AppState& app) { toggle_saved(app, app.settings.reaction_panel); }},

    // --- Structure
    {.id = "structure.load_smiles", .label = "Load SMILES...", .menu = "structure",
     .run = [](AppState& app) { app.show_load_smiles = true; }},
    {.id = "structure.draw_crystal", .menu = "structure",
     .shown = [](AppState& app) { return app.view.view_3d; }},
    {.id = "structure.templates", .label = "Templates", .menu = "structure", .kind = K::check,
     .checked = [](AppState& app) { return app.templates_open; }, .run = toggle_templates_window},
    {.id = "structure.clean_up", .menu = "structure", .binding = kCleanUp},
    {.menu = "structure", .kind = K::separator},
    {.id = "structure.add_hydrogens", .menu = "structure"},
    {.id = "structure.remove_hydrogens", .menu = "structure"},
    {.id = "structure.contract_groups", .menu = "structure",
     .tooltip = "Collapse recognized substituents (OAc, OBn, OTBS, NHBoc, Ph, ...) into their labels. "
                "Display only: formula, 3D and naming still see every atom. Plain alkyls (Me, tBu) are "
                "left alone \xE2\x80\x94 use the right-click menu for those."},
    {.id = "structure.expand_groups", .menu = "structure"},
    {.id = "structure.aromatize", .menu = "structure"},
    {.id = "structure.dearomatize", .menu = "structure"},
    {.id = "structure.check", .menu = "structure"},
    {.id = "structure.stoichiometry", .menu = "structure"},
    {.id = "structure.numbering", .label = "Numbering...", .menu = "structure", .kind = K::check,
     .checked = [](AppState& app) { return app.numbering_panel_open; },
     .tooltip = "COMPOUNDS: numbers the structures on this sheet (71, 72,\n73, ...) under each molecule, in "
                "reading order or in\nreaction order - along the arrows, so a starting material\nis numbered "
                "before its product.\nATOMS: numbers the focused molecule's skeleton, by the\nlocants of its "
                "own systematic name or in canonical order,\nprinted as numbers or as NMR hydrogen labels.",
     .run = [](AppState& app) { app.numbering_panel_open = !app.numbering_panel_open; }},
    {.id = "structure.clean_up_reaction", .menu = "structure",
     .tooltip = "Lays every reaction on the sheet out along its arrow:\nstarting materials and products in a row "
                "on the shaft line,\nevenly spaced with the \"+\" signs between them, reagents\nand conditions "
                "centred above and below an arrow long\nenough for them. A multi-step scheme comes out as one "
                "row.\nOne undo step."},
    {.id = "structure.map_reaction", .menu = "structure",
     .tooltip = "Works out which starting-material atom is which product\natom, for every arrow on the sheet, "
                "and numbers both.\nMulti-step schemes keep one number per atom all the way\nthrough. Pairs you "
                "mapped BY HAND are kept and used as\nanchors; everything else is recomputed.\nAtoms it cannot "
                "settle are left unmapped and counted -\nfinish those with the atom-mapping tool rather than\n"
                "trusting a guess."},
    {.id = "structure.clear_mapping", .menu = "structure"},
    {.id = "structure.mark_centres", .menu = "structure",
     .tooltip = "Marks the bonds the reaction made, broke or changed the\norder of - a red x on a bond that was "
                "cut, a green x on one\nthat formed, an amber stroke where only the order moved.\nRead off the "
                "mapping ON THE PAGE, so corrections you made\nby hand are what gets compared. Maps the sheet "
                "first if\nnothing is mapped yet.\nBonds to an UNMAPPED atom are left unmarked rather than\n"
                "called broken - the mapper leaves an atom unmapped exactly\nwhen it could not tell what became "
                "of it."},
    {.id = "structure.clear_centres", .menu = "structure"},
    {.menu = "structure", .kind = K::separator},
    {.id = "structure.flatten", .menu = "structure"},

    // --- Settings
    {.id = "settings.preferences", .label = "Preferences...", .menu = "settings",
     .run = [](AppState& app) {
       // The page is set along with the flag, so this entry opens on page 0 whatever page was
       // shown last. Other entries use the same pair to reach their own page: 1 for the toolbar
       // buttons, 2 for the info panel and 3 for the stoichiometry table.
       app.show_preferences = true;
       app.preferences_page = 0;
     }},
    {.menu = "settings", .kind = K::separator},
    {.id = "settings.inspector", .label = "Show Inspector", .menu = "settings", .kind = K::check,
     .checked = [](AppState& app) { return app.show_inspector; },
     .run = [](AppState& app) { app.show_inspector = !app.show_inspector; }},
    {.id = "settings.zoom_strip", .label = "Show Zoom Strip", .menu = "settings", .kind = K::check,
     .checked = [](AppState& app) { return app.settings.zoom_panel; },
     .run = [](AppState& app) { toggle_saved(app, app.settings.zoom_panel); }},
    {.id = "settings.shortcuts", .label = "Keyboard Shortcuts...", .menu = "settings",
     .run = [](AppState& app) { app.show_keyboard_shortcuts = true; }},
    {.menu = "settings", .kind = K::separator},
    {.id = "settings.dark_theme", .label = "Dark Theme", .menu = "settings", .kind = K::check,
     .checked = [](AppState& app) { return app.settings.ui_dark; },
     .run = [](AppState& app) {
       // The setting is flipped first and the theme applied from the new value, so the change
       // shows without a restart and the tick agrees with the colours.
       app.settings.ui_dark = !app.settings.ui_dark;
       quorvane::apply_ui_theme(app.settings.ui_dark);
     }},
    {.menu = "settings", .kind = K::separator},
    {.id = "settings.info_sections", .label = "Info Panel Sections", .menu = "settings", .kind = K::submenu},
    {.id = "settings.info_sections.list", .menu = "settings.info_sections", .kind = K::body,
     .run = info_sections},
    {.id = "settings.toolbar_buttons", .label = "Toolbar Buttons...", .menu = "settings",
     .run = [](AppState& app) { app.show_preferences = true, app.preferences_page = 1; }},
    {.id = "settings.stoich_table", .label = "Stoichiometry Table", .menu = "settings", .kind = K::submenu},
    {.id = "settings.stoich_table.list", .menu = "settings.stoich_table", .kind = K::body,
     .run = stoich_table_menu},
    {.menu = "settings", .kind = K::separator},
    {.id = "settings.about", .label = "About Quorvane...", .menu = "settings",
     .run = [](AppState&) { request_about_window(); }},

    // --- commands of the keys
    {.id = "file.save", .label = "Save / Export",
     .run = [](AppState& app) {
       // Makes the same choice as the File menu: with an embedding path the drawing goes back to
       // its host, as through the Update row, and otherwise the export dialog's command runs. The
       // two places have to stay in agreement.
       if (embedding(app))
         save_embedded_drawing(app, false);
       else
         cmd_save_export_as(app);
     }},
    {.id = "edit.atom_label", .label = "Edit atom label",
     .enabled = [](AppState& app) { return app.selection.current_atom >= 0; },
     .run = [](AppState& app) {
       // Repeats the enabled test, so that a call of run that did not ask enabled first cannot
       // start an edit with the index -1 that stands for no current atom. Atom 0 is valid and
       // passes.
       if (app.selection.current_atom >= 0) begin_atom_label_edit(app, app.selection.current_atom);
     }},

    // --- the canvas context menu of a structure
    {.id = "context.copy_smiles", .label = "Copy", .binding = kCopy, .enabled = context_atoms,
     .run = cmd_copy},
    {.id = "context.copy_smarts", .label = "Copy as SMARTS", .enabled = context_atoms, .run = cmd_copy_smarts},
    {.id = "context.paste", .label = "Paste", .binding = kPaste,
     .run = [](AppState& app) { cmd_paste_at(app, app.context_target.sheet_point); }},
    {.id = "context.flip_horizontal"},
    {.id = "context.flip_vertical"},
    {.id = "context.rotate_vertical_axis"},
    {.id = "context.rotate_horizontal_axis"},
    {.id = "context.group", .shortcut = "Ctrl+G"},
    {.id = "context.ungroup", .shortcut = "Shift+Ctrl+G"},
    {.id = "context.bond_in_front", .shortcut = "F"},
    {.id = "context.bond_behind", .shortcut = "Shift+F"},
    {.id = "context.delete", .shortcut = "Del"},
};

}  // namespace

// The span takes its length from the array, so a new row is included without a count to update. It
// refers to the table and copies nothing, which holds for the whole run because the table has
// static storage.
std::span<const Command> window_command_rows() { return kCommands; }
