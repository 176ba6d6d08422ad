// The menu bar's entries, enabled states, shortcut texts and actions, read through
// the menu probe in a headless user interface.
#include "gui/menus/main_menu.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "app/key_bindings.h"
#include "gui/menus/condition_icon_menu.h"
#include "gui/menus/file_types.h"
#include "menu_fixtures.h"
#include "support/imgui_harness.h"
#include "support/oracle.h"
#include "workspace/editor_document.h"

namespace {

// Fixture for the menu tests: a test sets up `app`, calls show() to draw one menu, then reads what
// that draw recorded through entry() or probe.find(). The state an entry reports is that of the
// last draw, so a change to `app` needs another show() before it can be seen.
class MainMenuTest : public qvtest::MenuTest {
 protected:
  MainMenuTest() {
    reset_key_bindings(*app);
    set_menu_probe(&probe);
  }
  // The probe is a member, so its pointer is withdrawn here, in the destructor body, before the
  // members are destroyed; otherwise the menus would keep a dangling pointer.
  ~MainMenuTest() override { set_menu_probe(nullptr); }

  // Draws one menu body (submenus walked into), choosing `label` when given.
  void show(void (*body)(AppState&), const std::string& label = {}) {
    // Both fields are set anew on each call: entries of an earlier menu cannot satisfy a later
    // lookup, and a label chosen once is not chosen again by the next plain draw.
    probe.seen.clear();
    probe.choose = label;
    ui.frame([&] {
      ImGui::Begin("menus");
      body(*app);
      ImGui::End();
    });
  }
  // For entries that must be there: a missing label fails the test but hands back a blank entry,
  // so the caller can still read its fields. Where absence is expected or allowed, call
  // probe.find() instead. Copy what you need before the next show(), which clears the recorded
  // entries.
  const MenuProbe::Entry& entry(const std::string& label) {
    const MenuProbe::Entry* e = probe.find(label);
    if (!e) ADD_FAILURE() << "no entry " << label;
    static const MenuProbe::Entry none;
    return e ? *e : none;
  }

  qvtest::ImGuiHarness ui;
  MenuProbe probe;
};

}  // namespace

TEST_F(MainMenuTest, SheetEntriesFollowTheSheetCountAndTheActiveSheet) {
  show(draw_file_menu);
  EXPECT_FALSE(entry("Delete Sheet").enabled);
  EXPECT_FALSE(entry("Next Sheet").enabled);
  EXPECT_FALSE(entry("Previous Sheet").enabled);
  EXPECT_EQ(entry("Add Sheet").shortcut, "Ctrl+T");
  add_sheet(*app);
  add_sheet(*app);  // three sheets, the last one active
  show(draw_file_menu);
  EXPECT_TRUE(entry("Delete Sheet").enabled);
  EXPECT_FALSE(entry("Next Sheet").enabled);
  EXPECT_TRUE(entry("Previous Sheet").enabled);
  // The last of three sheets has index 2, so one step back makes index 1 active. The action has
  // taken effect by the time show() returns.
  show(draw_file_menu, "Previous Sheet");
  EXPECT_EQ(app->document.active_sheet, 1);
  show(draw_file_menu, "A4 Portrait (210 x 297 mm)");
  EXPECT_EQ(app->document.sheets[1].page_width, 210);
  EXPECT_EQ(app->document.sheets[1].page_height, 297);
  EXPECT_EQ(app->view_zoom, 0);
  show(draw_file_menu);
  EXPECT_TRUE(entry("A4 Portrait (210 x 297 mm)").checked);
  EXPECT_FALSE(entry("A4 Landscape (297 x 210 mm)").checked);
}

TEST_F(MainMenuTest, ShortcutTextsFollowTheBindings) {
  show(draw_edit_menu);
  EXPECT_EQ(entry("Undo").shortcut, "Ctrl+Z");
  EXPECT_EQ(entry("Cut").shortcut, "Ctrl+X");
  // Slot 3 is the binding Undo takes its text from. Cut keeps its own text below, so only the one
  // entry follows this change.
  app->key_bindings[3] = KeyBinding{quorvane::imgui_compat::key_code(quorvane::imgui_compat::Key::U),
                                    true, true, false};
  show(draw_edit_menu);
  EXPECT_EQ(entry("Undo").shortcut, "Ctrl+Shift+U");
  EXPECT_EQ(entry("Cut").shortcut, "Ctrl+X");
}

TEST_F(MainMenuTest, EmbeddingModeUpdatesTheHostWithTheSaveShortcut) {
  const std::string save = shortcut_text(app->key_bindings[2]);
  show(draw_file_menu);
  EXPECT_EQ(entry("Save / Export As...").shortcut, save);
  // Looked up directly, since entry() would report the expected absence as a failure.
  EXPECT_EQ(probe.find("Update embedded drawing"), nullptr);
  // A set embedding path adds the update entry, which takes over the save shortcut and leaves Save
  // / Export As without one. The host's name goes into the label; with no host the label is the
  // general one chosen below.
  app->embedding_path = dir.file("embedded.qvd");
  app->embedding_host = "Word";
  show(draw_file_menu);
  EXPECT_EQ(entry("Update Word").shortcut, save);
  EXPECT_EQ(entry("Save / Export As...").shortcut, "");
  app->embedding_host.clear();
  show(draw_file_menu, "Update embedded drawing");
  EXPECT_EQ(status(), "updated in the document");
  // The test only named this path and wrote nothing there, so the file comes from the chosen
  // entry.
  EXPECT_TRUE(std::filesystem::exists(app->embedding_path));
}

TEST_F(MainMenuTest, EntriesNeedAStructureOrASelectedObject) {
  show(draw_file_menu);
  EXPECT_FALSE(entry("Quick PNG (molecule)...").enabled);
  show(draw_edit_menu);
  EXPECT_FALSE(entry("Select All").enabled);
  // No arrow with this id was placed: a current arrow in the selection is enough to enable Select
  // All, even on a sheet without a structure.
  app->selection.current_arrow = 4;
  show(draw_edit_menu);
  EXPECT_TRUE(entry("Select All").enabled);
  EXPECT_FALSE(entry("Remove All Highlights").enabled);
  app->selection.clear();
  draw("c1ccccc1");
  show(draw_file_menu);
  EXPECT_TRUE(entry("Quick PNG (molecule)...").enabled);
  app->view_3d = true;  // a structure in the 3D view is not editable here
  show(draw_edit_menu);
  EXPECT_FALSE(entry("Select All").enabled);
  show(draw_file_menu);
  EXPECT_FALSE(entry("Export Sheet (whole page)...").enabled);
}

TEST_F(MainMenuTest, SelectAllTakesAtomsArrowsAndOtherObjects) {
  draw("CCO");
  quorvane::Sheet& s = *app->document.current_sheet();
  quorvane::PlacedArrow arrow;
  // Ids are taken from the document's counter, which keeps the two objects distinct from each
  // other and lets the selection lists below be compared by id.
  arrow.id = app->document.next_object_id++;
  s.objects.emplace_back(arrow);
  quorvane::PlacedText text;
  text.id = app->document.next_object_id++;
  s.objects.emplace_back(text);
  show(draw_edit_menu, "Select All");
  EXPECT_EQ(app->selection.atoms.size(), 3u);
  EXPECT_EQ(app->selection.arrows.order, std::vector<int32_t>{arrow.id});
  EXPECT_EQ(app->selection.objects.order, std::vector<int32_t>{text.id});  // not the edited structure
}

TEST_F(MainMenuTest, StructureEntriesNameTheirScopeAndReport) {
  draw("CC(=O)Oc1ccccc1");
  show(draw_structure_menu);
  EXPECT_NE(probe.find("Contract Known Groups"), nullptr);
  EXPECT_FALSE(entry("Expand All Groups").enabled);
  EXPECT_FALSE(entry("Flatten (remove 3D depth)").enabled);
  // With an atom selected the label gains "(selection)" and the command is limited to it. One atom
  // holds no known group, while the whole molecule does, as the next choice shows.
  app->selection.atoms.insert(0);
  show(draw_structure_menu, "Contract Known Groups (selection)");
  EXPECT_EQ(status(), "no known groups to contract");
  app->selection.clear();
  show(draw_structure_menu, "Contract Known Groups");
  EXPECT_EQ(status().rfind("contracted ", 0), 0u) << status();
  show(draw_structure_menu, "Expand All Groups");
  EXPECT_EQ(status().rfind("expanded ", 0), 0u) << status();
  // A single atom off the plane is enough to enable Flatten, which was disabled while the drawing
  // was flat.
  app->editor.graph.atoms[0].z = 0.5f;
  show(draw_structure_menu);
  EXPECT_TRUE(entry("Flatten (remove 3D depth)").enabled);
}

TEST_F(MainMenuTest, CancelledDialogsAndFailedOpensChangeNothing) {
  draw("CCN");
  const std::string before = app->document_path;
  app->status_text = "unchanged";
  for (const char* label : {"Open .qvd...", "MOL / SDF structure...", "CDX / CDXML drawing...",
                            "XYZ...", "CIF crystal structure...", "Insert Image...",
                            "Save / Export As...", "Quick PNG (molecule)...",
                            "Screenshot (current view PNG)..."}) {
    // An empty path stands for a cancelled dialog. It is queued before the draw because the chosen
    // command asks its question during show().
    queue_dialog_answer("", 0);
    show(draw_file_menu, label);
    EXPECT_EQ(status(), "unchanged") << label;
  }
  // An accepted screenshot would have set the countdown, as the next test shows.
  EXPECT_EQ(app->capture_request.countdown, 0);
  const std::string missing = dir.file("missing.qvd");
  queue_dialog_answer(missing);
  show(draw_file_menu, "Open .qvd...");
  EXPECT_EQ(status(), "ERROR: could not read " + missing + " (no such file)");
  EXPECT_EQ(app->document_path, before);
  EXPECT_EQ(app->editor.graph.live_atom_count, 3);
  // This file has a data block but no atoms, so the import fails and must not switch to the 3D
  // view.
  queue_dialog_answer(dir.write("bad.cif", "data_x\n"));
  show(draw_file_menu, "CIF crystal structure...");
  EXPECT_FALSE(app->view_3d);
}

TEST_F(MainMenuTest, QuickPngAndTheScreenshotRequest) {
  QV_NEED_ORACLE(quorvane::test::have_python_module("PIL"), "PIL");
  draw("c1ccccc1O");
  // The answer has no extension; the command adds ".png", as the status shows.
  queue_dialog_answer(dir.file("phenol"));
  show(draw_file_menu, "Quick PNG (molecule)...");
  EXPECT_EQ(status(), "saved PNG: " + dir.file("phenol.png"));
  const auto r = quorvane::test::run_python(
      "import sys\nfrom PIL import Image\nprint(Image.open(sys.argv[1]).format)",
      "'" + dir.file("phenol.png") + "'");
  EXPECT_EQ(r.output, "PNG\n");
  queue_dialog_answer(dir.file("view.PNG"));
  // Fractional values show that the captured rectangle is cut to whole pixels, not rounded: 64.7
  // gives 64 and 1000.9 gives 1000.
  app->canvas_origin = {64.7f, 24.2f};
  app->canvas_size = {1000.9f, 700.1f};
  show(draw_file_menu, "Screenshot (current view PNG)...");
  const CaptureRequest& c = app->capture_request;
  EXPECT_EQ(c.countdown, 2);
  EXPECT_EQ(std::tuple(c.x, c.y, c.w, c.h), std::tuple(64, 24, 1000, 700));
  // An upper-case extension counts as present, so no second one is added.
  EXPECT_EQ(c.path, dir.file("view.PNG"));
  EXPECT_EQ(take_answered_questions().back(), "Save view as PNG: canvas.png [PNG image (*.png)]");
}

TEST_F(MainMenuTest, SettingsTogglesAndThePackageEntry) {
  show(draw_settings_menu, "IUPAC name");
  // The sections are bits of one mask; only the bit of this entry is tested, whatever the others
  // hold.
  EXPECT_EQ(app->infopanel_sections & 256u, 0u);
  show(draw_settings_menu, "Layout: columns (one column per species)");
  EXPECT_TRUE(app->stoich_layout);
  EXPECT_TRUE(std::filesystem::exists(dir.file("presets/__settings__.style")));
  show(draw_settings_menu, "Toolbar Buttons...");
  EXPECT_TRUE(app->show_preferences);
  EXPECT_EQ(app->preferences_page, 1);

  show(draw_file_menu);
  EXPECT_FALSE(entry("Save drawing back into the document").enabled);
  // The label shows the file name without its folder. The entry is checked with both a package
  // path and one object in the package.
  app->document_info.package_path = "/docs/paper.docx";
  app->document_info.package.objects.resize(1);
  show(draw_file_menu);
  EXPECT_TRUE(entry("Save drawing back into the document (paper.docx)").enabled);
}

TEST(ConditionIconMenuTest, PureBlackBadgesStayDistinctFromNoColour) {
  const float black[3] = {0, 0, 0}, violet[3] = {124 / 255.0f, 58 / 255.0f, 237 / 255.0f};
  // Black would pack to 0, the value kept for no colour, so it becomes 0x010101. Other colours
  // pack as red, green, blue bytes: 124, 58, 237 is 7C, 3A, ED.
  EXPECT_EQ(badge_colour_of(black), 0x010101u);
  EXPECT_EQ(badge_colour_of(violet), 0x7C3AEDu);
}
