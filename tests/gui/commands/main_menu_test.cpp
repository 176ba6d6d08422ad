// The menu bar's entries, enabled states, shortcut texts and actions, read through
// the menu probe in a headless user interface.
#include "gui/commands/main_menu.h"
#include "gui/commands/menu_entries.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "app/key_bindings.h"
#include "depict/object_bounds.h"
#include "gui/menus/condition_icon_menu.h"
#include "menu_fixtures.h"
#include "platform/ui/desktop_clipboard.h"
#include "support/imgui_harness.h"
#include "support/oracle.h"
#include "workspace/commands/arrange_commands.h"
#include "workspace/files/crystal_commands.h"
#include "workspace/sheets/editor_document.h"
#include "workspace/files/file_types.h"
#include "workspace/headless_commands.h"
#include "workspace/files/open_by_type.h"
#include "workspace/state/undo_history.h"

namespace {

// Each test shows a menu for one frame and then reads what the probe recorded. Choosing an entry
// takes a frame as well, so a state changed by a choice is seen only after another show.
class MainMenuTest : public qvtest::MenuTest {
 protected:
  // The expected shortcut texts are those of the default bindings, so these are set before any
  // menu is drawn.
  MainMenuTest() {
    reset_key_bindings(*app);
    menu_entries::set_probe(&probe);
  }
  // The menu code holds a bare pointer to the probe member. The destructor body runs before the
  // members are destroyed, so the pointer is cleared while the probe still exists.
  ~MainMenuTest() override { menu_entries::set_probe(nullptr); }

  // Draws the body of one of the bar's menus ("file", "edit", "structure",
  // "settings") as the bar does (submenus walked into), choosing `label` when given.
  void show(const char* menu, const std::string& label = {}) {
    // Entries of an earlier frame would otherwise still be found, and a test that expects an entry
    // to be absent could fail on them.
    probe.seen.clear();
    // Set on each call, so a show without a label also drops the choice of the one before and runs
    // nothing.
    probe.choose = label;
    ui.frame([&] {
      ImGui::Begin("menus");
      menu_entries::draw_rows(*app, menu);
      ImGui::End();
    });
  }
  // Reports a missing label as a failure and goes on with a default entry, so one absent row does
  // not end the test. Look an entry up again after each show, since that clears what the probe
  // saw.
  const MenuProbe::Entry& entry(const std::string& label) {
    const MenuProbe::Entry* e = probe.find(label);
    if (!e) ADD_FAILURE() << "no entry " << label;
    // Static, because the function returns a reference that must outlive the call.
    static const MenuProbe::Entry none;
    return e ? *e : none;
  }

  qvtest::ImGuiHarness ui;
  MenuProbe probe;
};

}  // namespace

TEST_F(MainMenuTest, SheetEntriesFollowTheSheetCountAndTheActiveSheet) {
  // A single sheet can be neither deleted nor left for another.
  show("file");
  EXPECT_FALSE(entry("Delete Sheet").enabled);
  EXPECT_FALSE(entry("Next Sheet").enabled);
  EXPECT_FALSE(entry("Previous Sheet").enabled);
  EXPECT_EQ(entry("Add Sheet").shortcut, "Ctrl+T");
  add_sheet(*app);
  add_sheet(*app);  // three sheets, the last one active
  show("file");
  EXPECT_TRUE(entry("Delete Sheet").enabled);
  EXPECT_FALSE(entry("Next Sheet").enabled);
  EXPECT_TRUE(entry("Previous Sheet").enabled);
  // The third sheet, index 2, was active, so one step back makes index 1 active.
  show("file", "Previous Sheet");
  EXPECT_EQ(app->document.active_sheet, 1);
  // A paper size goes to the active sheet, here index 1, and the view zoom ends at 0.
  show("file", "A4 Portrait (210 x 297 mm)");
  EXPECT_EQ(app->document.sheets[1].page_width, 210);
  EXPECT_EQ(app->document.sheets[1].page_height, 297);
  EXPECT_EQ(app->view.view_zoom, 0);
  // The check marks are read from a new frame, because the one that ran the choice may have drawn
  // its rows before the size changed.
  show("file");
  EXPECT_TRUE(entry("A4 Portrait (210 x 297 mm)").checked);
  EXPECT_FALSE(entry("A4 Landscape (297 x 210 mm)").checked);
}

TEST_F(MainMenuTest, ShortcutTextsFollowTheBindings) {
  show("edit");
  EXPECT_EQ(entry("Undo").shortcut, "Ctrl+Z");
  EXPECT_EQ(entry("Cut").shortcut, "Ctrl+X");
  // Slot 3 is the binding of Undo. Cut has another slot, so its text must stay as it was.
  app->settings.key_bindings[3] = KeyBinding{566, true, true, false};  // the stored number of U
  show("edit");
  EXPECT_EQ(entry("Undo").shortcut, "Ctrl+Shift+U");
  EXPECT_EQ(entry("Cut").shortcut, "Ctrl+X");
}

TEST_F(MainMenuTest, EmbeddingModeUpdatesTheHostWithTheSaveShortcut) {
  // Slot 2 is the save binding. It belongs to Save / Export As until a drawing is embedded, then
  // to the update entry, so only one of the two rows shows it at a time.
  const std::string save = shortcut_text(app->settings.key_bindings[2]);
  show("file");
  EXPECT_EQ(entry("Save / Export As...").shortcut, save);
  EXPECT_EQ(probe.find("Update embedded drawing"), nullptr);
  // The path turns embedding mode on, and the host name only fills the label: "Word" gives "Update
  // Word", an empty host gives "Update embedded drawing".
  app->embedding_path = dir.file("embedded.qvd");
  app->embedding_host = "Word";
  show("file");
  EXPECT_EQ(entry("Update Word").shortcut, save);
  EXPECT_EQ(entry("Save / Export As...").shortcut, "");
  app->embedding_host.clear();
  show("file", "Update embedded drawing");
  EXPECT_EQ(status(), "updated in the document");
  EXPECT_TRUE(std::filesystem::exists(app->embedding_path));
}

TEST_F(MainMenuTest, EntriesNeedAStructureOrASelectedObject) {
  show("file");
  EXPECT_FALSE(entry("Quick PNG (molecule)...").enabled);
  show("edit");
  EXPECT_FALSE(entry("Select All").enabled);
  // No arrow has been drawn, so it is the selection state alone that enables Select All here.
  app->selection.current_arrow = 4;
  show("edit");
  EXPECT_TRUE(entry("Select All").enabled);
  app->selection.clear();
  quorvane::PlacedText note;
  note.id = app->document.take_next_object_id();
  app->document.current_sheet()->objects.emplace_back(note);
  show("edit");
  EXPECT_TRUE(entry("Select All").enabled) << "a sheet of texts alone, nothing selected";
  // The note is removed again so that the next check sees a selected arrow and nothing else. That
  // is enough for Select All but not for removing highlights.
  app->document.current_sheet()->objects.pop_back();
  app->selection.current_arrow = 4;
  show("edit");
  EXPECT_FALSE(entry("Remove All Highlights").enabled);
  app->selection.clear();
  draw("c1ccccc1");
  show("file");
  EXPECT_TRUE(entry("Quick PNG (molecule)...").enabled);
  app->view.view_3d = true;  // a structure in the 3D view is not editable here
  show("edit");
  EXPECT_FALSE(entry("Select All").enabled);
  show("file");
  EXPECT_FALSE(entry("Export Sheet (whole page)...").enabled);
}

TEST_F(MainMenuTest, SelectAllTakesAtomsArrowsAndOtherObjects) {
  draw("CCO");
  quorvane::Sheet& s = *app->document.current_sheet();
  quorvane::PlacedArrow arrow;
  // Each object gets its own id from the document's counter, because the selection lists are
  // compared by id below.
  arrow.id = app->document.next_object_id++;
  s.objects.emplace_back(arrow);
  quorvane::PlacedText text;
  text.id = app->document.next_object_id++;
  s.objects.emplace_back(text);
  show("edit", "Select All");
  // CCO has three drawn atoms, as its hydrogens stay implicit. Arrows go to a list of their own,
  // apart from the other objects.
  EXPECT_EQ(app->selection.atoms.size(), 3u);
  EXPECT_EQ(app->selection.arrows.order, std::vector<int32_t>{arrow.id});
  EXPECT_EQ(app->selection.objects.order, std::vector<int32_t>{text.id});  // not the edited structure
}

TEST_F(MainMenuTest, StructureEntriesNameTheirScopeAndReport) {
  draw("CC(=O)Oc1ccccc1");
  show("structure");
  // The label has no suffix while nothing is selected and gains "(selection)" once atom 0 is, so
  // tests must ask for the label that fits the selection.
  EXPECT_NE(probe.find("Contract Known Groups"), nullptr);
  EXPECT_FALSE(entry("Expand All Groups").enabled);
  EXPECT_FALSE(entry("Flatten (remove 3D depth)").enabled);
  app->selection.atoms.insert(0);
  // Atom 0 is the methyl carbon alone, which makes up no known group. The whole molecule, tried
  // next, does hold some.
  show("structure", "Contract Known Groups (selection)");
  EXPECT_EQ(status(), "no known groups to contract");
  app->selection.clear();
  show("structure", "Contract Known Groups");
  EXPECT_EQ(status().rfind("contracted ", 0), 0u) << status();
  // This entry was disabled above and can be chosen now only because the contraction before it
  // left groups to expand.
  show("structure", "Expand All Groups");
  EXPECT_EQ(status().rfind("expanded ", 0), 0u) << status();
  // One atom with a depth other than zero is enough to enable Flatten.
  app->editor.graph.atoms[0].z = 0.5f;
  show("structure");
  EXPECT_TRUE(entry("Flatten (remove 3D depth)").enabled);
}

TEST_F(MainMenuTest, CancelledDialogsAndFailedOpensChangeNothing) {
  draw("CCN");
  const std::string before = app->document_path;
  // A marker text: an entry that reports anything after a cancelled dialog would overwrite it.
  app->status_text = "unchanged";
  for (const char* label : {"Open .qvd...", "MOL / SDF structure...", "CDX / CDXML drawing...",
                            "XYZ...", "CIF crystal structure...", "Insert Image...",
                            "Save / Export As...", "Quick PNG (molecule)...",
                            "Screenshot (current view PNG)..."}) {
    // An empty path with 0 is the answer of a cancelled dialog. One is queued for each entry,
    // since each opens a dialog.
    queue_dialog_answer("", 0);
    show("file", label);
    EXPECT_EQ(status(), "unchanged") << label;
  }
  // The screenshot entry was cancelled too, so no capture may be pending.
  EXPECT_EQ(app->export_frame.capture_request.countdown, 0);
  const std::string missing = dir.file("missing.qvd");
  queue_dialog_answer(missing);
  show("file", "Open .qvd...");
  EXPECT_EQ(status(), "ERROR: could not read " + missing + " (no such file)");
  EXPECT_EQ(app->document_path, before);
  // The failed open must leave the three atoms of CCN in place, along with the document path.
  EXPECT_EQ(app->editor.graph.live_atom_count, 3);
  // A data block header with no cell and no atoms gives nothing to show, so the view must not
  // switch to 3D.
  queue_dialog_answer(dir.write("bad.cif", "data_x\n"));
  show("file", "CIF crystal structure...");
  EXPECT_FALSE(app->view.view_3d);
}

// Each file dialog carries the title of the entry that opened it.
TEST_F(MainMenuTest, EachOpenDialogIsTitledAfterItsEntry) {
  draw("CCN");
  const std::pair<const char*, const char*> cases[] = {
      {"Open .qvd...", "Open: [Quorvane Document (*.qvd)]"},
      {"MOL / SDF structure...", "Load .mol/.sdf: [MOL and SDF files (*.mol;*.sdf)]"},
      {"CDX / CDXML drawing...", "Import CDX / CDXML sheet: [CDX and CDXML files (*.cdx;*.cdxml)]"},
      {"Reaction (RXN / RDF)...", "Import reaction file: [Reaction files (*.rxn;*.rdf)]"},
      {"Drawing inside a .docx document...", "Open the drawing embedded in a document: [Documents (*.docx)]"},
      {"XYZ...", "Load .xyz into the editor: [XYZ coordinates (*.xyz)]"},  // there is no 3D view
      {"CIF crystal structure...", "Load .cif crystal structure: [CIF files (*.cif)]"},
  };
  for (const auto& [label, asked] : cases) {
    // The dialogs are cancelled, as only the question they ask matters here: the title, then the
    // file filter in brackets.
    queue_dialog_answer("", 0);
    show("file", label);
    const std::vector<std::string> answered = take_answered_questions();
    // An assertion rather than an expectation, because back() on an empty list is undefined.
    ASSERT_FALSE(answered.empty()) << label;
    EXPECT_EQ(answered.back(), asked) << label;
  }
}

TEST_F(MainMenuTest, QuickPngAndTheScreenshotRequest) {
  QV_NEED_ORACLE(quorvane::test::have_python_module("PIL"), "PIL");
  draw("c1ccccc1O");
  // The name has no extension, so the export adds .png. The "view.PNG" given to the screenshot
  // below already has one and is kept, capitals included.
  queue_dialog_answer(dir.file("phenol"));
  show("file", "Quick PNG (molecule)...");
  EXPECT_EQ(status(), "saved PNG: " + dir.file("phenol.png"));
  // The format is read from the file's content by an independent library, so a wrong file under a
  // .png name would not pass.
  const auto r = quorvane::test::run_python(
      "import sys\nfrom PIL import Image\nprint(Image.open(sys.argv[1]).format)",
      "'" + dir.file("phenol.png") + "'");
  EXPECT_EQ(r.output, "PNG\n");
  queue_dialog_answer(dir.file("view.PNG"));
  // The fractions show that the capture rectangle is cut to whole pixels, not rounded: 64.7
  // becomes 64 and 1000.9 becomes 1000.
  app->view.canvas_origin = {64.7f, 24.2f};
  app->view.canvas_size = {1000.9f, 700.1f};
  show("file", "Screenshot (current view PNG)...");
  const CaptureRequest& c = app->export_frame.capture_request;
  // The entry only files a request with a countdown of 2; no picture is expected at this point.
  EXPECT_EQ(c.countdown, 2);
  EXPECT_EQ(std::tuple(c.x, c.y, c.w, c.h), std::tuple(64, 24, 1000, 700));
  EXPECT_EQ(c.path, dir.file("view.PNG"));
  EXPECT_EQ(take_answered_questions().back(), "Save view as PNG: canvas.png [PNG image (*.png)]");
}

TEST_F(MainMenuTest, SettingsTogglesAndThePackageEntry) {
  show("settings", "IUPAC name");
  // The entry toggles bit 256 of the section mask, and one choice leaves it cleared.
  EXPECT_EQ(app->settings.infopanel_sections & 256u, 0u);
  show("settings", "Layout: columns (one column per species)");
  EXPECT_TRUE(app->settings.stoich_layout);
  EXPECT_TRUE(std::filesystem::exists(dir.file("presets/__settings__.style")));
  show("settings", "Toolbar Buttons...");
  EXPECT_TRUE(app->show_preferences);
  EXPECT_EQ(app->preferences_page, 1);

  show("file");
  EXPECT_FALSE(entry("Save drawing back into the document").enabled);
  app->document_info.package_path = "/docs/paper.docx";
  // The document gets a path and one embedded object before the entry is expected to be enabled.
  // The label then shows the file name without its folder.
  app->document_info.package.objects.resize(1);
  show("file");
  EXPECT_TRUE(entry("Save drawing back into the document (paper.docx)").enabled);
}

// Zero stands for no colour, so pure black is moved to 0x010101. Other colours pack with red
// highest: 124, 58, 237 are 7C, 3A, ED and give 0x7C3AED.
TEST(ConditionIconMenuTest, PureBlackBadgesStayDistinctFromNoColour) {
  const float black[3] = {0, 0, 0}, violet[3] = {124 / 255.0f, 58 / 255.0f, 237 / 255.0f};
  EXPECT_EQ(badge_colour_of(black), 0x010101u);
  EXPECT_EQ(badge_colour_of(violet), 0x7C3AEDu);
}

namespace {

// What a chosen entry must have done to the editor.
struct Effect {
  size_t undo_steps = 0;  // undo steps added
  // Null leaves the status text unchecked.
  const char* status_prefix = nullptr;
};

// One menu entry with the setup it needs and the effect it must have. The test builds a new app
// for each row, so rows do not depend on one another.
struct WiredCase {
  const char* menu;
  const char* label;
  const char* gate;  // the entry disabled before the setup: the label's menu, or the label
  // Sets up the editor; the entry must be disabled before and enabled after.
  // Null: the entry is always enabled.
  void (*enable)(qvtest::TestApp&);
  Effect effect;
};

void select_everything(qvtest::TestApp& app) { select_all(app); }
void select_first_atom(qvtest::TestApp& app) { app.selection.atoms.insert(0); }
// Grouping records an undo step of its own. The frame number moves on so that the step of a
// following Ungroup is not merged into it.
void group_everything(qvtest::TestApp& app) {
  select_all(app);
  cmd_group(app);
  ++app.frame_count;
}
// Places two texts side by side, at x 20 and 50, and selects the one added last.
void select_a_text(qvtest::TestApp& app) {
  quorvane::Sheet& s = *app.document.current_sheet();
  for (int k = 0; k < 2; ++k) {
    quorvane::PlacedText t;
    t.id = app.document.next_object_id++;
    t.x = 20 + 30 * k, t.y = 20, t.text = "text";
    s.objects.emplace_back(t);
  }
  app.selection.objects.insert(s.objects.back().id());
}
// Two bonds that cross: a stick laid over the first bond of the drawing.
void select_a_crossing_bond(qvtest::TestApp& app) {
  quorvane::MoleculeGraph& g = app.editor.graph;
  const quorvane::BondRecord& b = g.bonds[0];
  const float mx = (g.atoms[size_t(b.atom1)].x + g.atoms[size_t(b.atom2)].x) / 2;
  const float my = (g.atoms[size_t(b.atom1)].y + g.atoms[size_t(b.atom2)].y) / 2;
  // (dx, dy) is the bond turned by a right angle. For a bond from (0, 0) to (2, 0) the middle is
  // (1, 0) and the turned vector (0, -2), so the stick runs from (1, 2) to (1, -2), twice as long
  // as the bond and crossing it in the middle.
  const float dx = g.atoms[size_t(b.atom2)].y - g.atoms[size_t(b.atom1)].y;
  const float dy = g.atoms[size_t(b.atom1)].x - g.atoms[size_t(b.atom2)].x;
  const int32_t p = g.add_atom(6), q = g.add_atom(6);
  g.atoms[size_t(p)].x = mx - dx, g.atoms[size_t(p)].y = my - dy;
  g.atoms[size_t(q)].x = mx + dx, g.atoms[size_t(q)].y = my + dy;
  // The reference b is not used from here on, since adding a bond may move the bonds in memory.
  app.selection.bonds.insert(g.add_bond(p, q));
}

}  // namespace

TEST_F(MainMenuTest, WiredEntriesAreEnabledAsSpecifiedAndRunTheirCommands) {
  const WiredCase cases[] = {
      {"edit", "Copy", nullptr, nullptr, {0, "copied "}},
      {"edit", "Copy as SMARTS", nullptr, nullptr, {0, "copied SMARTS: "}},
      {"edit", "Paste SMILES (text)", nullptr, nullptr, {1, "pasted: "}},
      {"edit", "Paste", nullptr, nullptr, {1, nullptr}},
      {"edit", "Paste SMARTS (as query)", nullptr, nullptr, {1, "pasted SMARTS query: "}},
      {"edit", "Left edges", "Align", select_everything, {1, "aligned "}},
      {"edit", "Horizontally (equal gaps)", "Distribute", select_everything, {1, nullptr}},
      {"edit", "Auto columns", "Grid", select_everything, {1, nullptr}},
      {"edit", "3 columns", "Grid", select_everything, {1, nullptr}},
      {"edit", "Bring to Front", "Arrange", select_a_text, {1, nullptr}},
      {"edit", "Send to Back", "Arrange", select_a_text, {1, nullptr}},
      {"edit", "Send Bond Behind", "Crossing Bonds", select_a_crossing_bond, {1, "bond sent behind"}},
      {"edit", "Flip Vertical", nullptr, nullptr, {1, nullptr}},
      {"edit", "Rotate 180 about Vertical Axis (keep stereo)", nullptr, nullptr, {1, nullptr}},
      {"edit", "Bring Bond in Front", "Crossing Bonds", select_a_crossing_bond, {1, "bond brought in front"}},
      {"edit", "Flip Horizontal", nullptr, nullptr, {1, nullptr}},
      {"edit", "Rotate 180 about Horizontal Axis (keep stereo)", nullptr, nullptr, {1, nullptr}},
      {"edit", "Group", nullptr, select_everything, {1, "grouped "}},
      {"edit", "Ungroup", nullptr, group_everything, {1, "ungrouped "}},
      {"edit", "Highlight Selection", nullptr, select_first_atom, {1, "highlighted"}},
      {"structure", "Add Explicit Hydrogens", nullptr, nullptr, {1, "explicit hydrogens added: "}},
      {"structure", "Dearomatize (write Kekule orders)", nullptr, nullptr, {1, "bonds given Kekule orders: "}},
      {"structure", "Aromatize", nullptr, nullptr, {0, "nothing to aromatize"}},
      {"structure", "Remove Explicit Hydrogens", nullptr, nullptr, {0, "no explicit hydrogens to remove"}},
  };
  for (const WiredCase& c : cases) {
    SCOPED_TRACE(c.label);
    app = std::make_unique<qvtest::TestApp>();
    reset_key_bindings(*app);
    // Three separate pieces, because equal gaps need at least three. The ring is written aromatic,
    // so Dearomatize has bonds to change while Aromatize finds nothing to do.
    draw("c1ccccc1.CCO.CN");
    // The clipboard is not part of the app, and the Copy row overwrites it, so it is filled again
    // for each row.
    quorvane::set_clipboard_plain_text("[#6][#8]");
    if (std::string(c.label) == "Paste SMILES (text)") quorvane::set_clipboard_plain_text("CO");
    ++app->frame_count;
    if (c.enable) {
      show(c.menu);
      // For an entry inside a submenu it is the submenu that is disabled, such as Align for "Left
      // edges", so the gate is checked instead of the entry.
      EXPECT_FALSE(entry(c.gate ? c.gate : c.label).enabled) << "before its setup";
      c.enable(*app);
      ++app->frame_count;
    }
    // Counted after the setup, so that the step recorded by grouping is not taken for one of
    // Ungroup.
    const size_t steps = app->undo_stack.size();
    // Cleared so that a message left by the setup cannot pass for the entry's own.
    app->status_text.clear();
    show(c.menu);
    EXPECT_TRUE(entry(c.label).enabled);
    show(c.menu, c.label);
    EXPECT_EQ(app->undo_stack.size(), steps + c.effect.undo_steps);
    if (c.effect.status_prefix) {
      // rfind from position 0 returns 0 only when the text starts with the prefix.
      EXPECT_EQ(status().rfind(c.effect.status_prefix, 0), 0u) << status();
    }
  }
}

TEST_F(MainMenuTest, WhatStaysDisabledAndWhatNeedsAStructure) {
  show("edit");
  for (const char* label : {"Copy", "Copy as SMARTS", "Flip Horizontal", "Flip Vertical", "Group", "Ungroup",
                            "Highlight Selection", "Align", "Distribute", "Grid", "Arrange", "Crossing Bonds",
                            "Cut"})
    EXPECT_FALSE(entry(label).enabled) << label;
  for (const char* label : {"Paste", "Paste SMILES (text)", "Paste SMARTS (as query)", "Catalytic Cycle",
                            "Enhanced Stereochemistry"})
    EXPECT_TRUE(entry(label).enabled) << label;
  // On an empty sheet these Structure entries stay enabled, unlike the Edit entries above that act
  // on a drawing.
  show("structure");
  for (const char* label : {"Analyze Stoichiometry", "Numbering...", "Clean Up Reaction", "Map Reaction Atoms",
                            "Clear Atom Mapping", "Mark Reaction Centers", "Clear Reaction Centers"})
    EXPECT_TRUE(entry(label).enabled) << label;
  for (const char* label : {"Add Explicit Hydrogens", "Remove Explicit Hydrogens", "Aromatize",
                            "Dearomatize (write Kekule orders)", "Check Structure..."})
    EXPECT_TRUE(entry(label).enabled) << label;
  draw("CC=O");
  // A current atom alone counts as a selection, without being in the atom set, so the labels gain
  // their suffix.
  app->selection.current_atom = 1;
  show("structure");
  EXPECT_NE(probe.find("Add Explicit Hydrogens (selection)"), nullptr);
  show("structure", "Check Structure...");
  EXPECT_TRUE(app->show_check_structure);
  show("edit");
  EXPECT_TRUE(entry("Copy").enabled);
  EXPECT_TRUE(entry("Cut").enabled);
  // Cut copies the selection and deletes it in one undo step.
  select_all(*app);
  ++app->frame_count;  // one undo step per frame, as in the program
  const size_t steps = app->undo_stack.size();
  show("edit", "Cut");
  EXPECT_TRUE(app->internal_clipboard.has_content);
  EXPECT_EQ(app->editor.graph.live_atom_count, 0);
  EXPECT_EQ(app->undo_stack.size(), steps + 1);
}

namespace {

// The working structure (butan-1-ol) with an arrow to its right and butanal past
// the arrow's head, as a second placed structure.
void draw_oxidation(qvtest::TestApp& app) {
  quorvane::Sheet& sheet = *app.document.current_sheet();
  const quorvane::SheetObject* self = sheet.object_by_id(app.edited_fragment_id);
  const quorvane::ObjectBounds box = quorvane::sheet_object_bounds(self, &app.editor.graph);
  ASSERT_TRUE(box.valid);
  quorvane::PlacedFragment p = *self->as_fragment();  // before the sheet grows
  quorvane::PlacedArrow a;
  a.id = app.document.take_next_object_id();
  // The arrow starts 5 to the right of the structure, is 25 long and lies at its middle height.
  // Its middle point (cx, cy) is on the line, which keeps it straight, as the reaction search asks
  // for.
  a.x1 = box.x1 + 5, a.x2 = box.x1 + 30, a.y1 = a.y2 = (box.y0 + box.y1) / 2;
  a.cx = (a.x1 + a.x2) / 2, a.cy = a.y1;
  sheet.objects.emplace_back(a);
  p.id = app.document.take_next_object_id();
  p.graph = app.editor.graph;
  // Turns the one bond to oxygen (element 8) into a double bond, which makes the alcohol an
  // aldehyde. The order and the bond type are set together so that they agree.
  for (int32_t b : p.graph.bond_slots())
    if (p.graph.atoms[size_t(p.graph.bonds[size_t(b)].atom1)].elem == 8 ||
        p.graph.atoms[size_t(p.graph.bonds[size_t(b)].atom2)].elem == 8)
      p.graph.bonds[size_t(b)].order = 2, p.graph.bonds[size_t(b)].bond_type = quorvane::BT_DOUBLE;
  // Moves the copy's left edge to 5 past the arrow's head. With a box from 10 to 40 the arrow runs
  // from 45 to 70 and the shift is 70 + 5 - 10 = 65, so the copy starts at 75.
  p.x += a.x2 + 5 - box.x0;
  sheet.objects.emplace_back(std::move(p));
}

}  // namespace

// Every reaction entry of the Structure menu is enabled and runs its command; on a
// sheet without a reaction each says so and changes nothing.
TEST_F(MainMenuTest, TheReactionEntriesAct) {
  struct Case {
    const char* label;
    const char* without_reaction;  // status prefix on a sheet without a reaction
    int undo_steps;                // with a reaction drawn
    const char* status;
  };
  // CCCCO has five heavy atoms, which gives five mapped pairs. Only the bond to oxygen changes its
  // order, and it is marked once on each side of the arrow, hence two marks.
  const Case cases[] = {
      {"Analyze Stoichiometry", "Analyze Stoichiometry: no reaction found", 1, "stoichiometry: 1 placed, 0 refreshed"},
      {"Clean Up Reaction", "no reaction found (molecules around a straight arrow)", 1, "cleaned up 1 reaction"},
      {"Map Reaction Atoms", "Map Reaction: no reaction found", 1, "mapped 5 atom pairs across 1 arrow"},
      {"Mark Reaction Centers", "Mark Reaction Centers: no reaction found", 1, "marked 2 reaction-centre bonds"},
      {"Clear Atom Mapping", "nothing on this sheet is mapped", 0, "nothing on this sheet is mapped"},
      {"Clear Reaction Centers", "no reaction centres are marked on this sheet", 0,
       "no reaction centres are marked on this sheet"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    app = std::make_unique<qvtest::TestApp>();
    draw("CCCCO");
    ++app->frame_count;
    size_t steps = app->undo_stack.size();
    show("structure", c.label);
    EXPECT_EQ(status().rfind(c.without_reaction, 0), 0u) << status();
    EXPECT_EQ(app->undo_stack.size(), steps);
    draw_oxidation(*app);
    ++app->frame_count;
    // Counted again, because the reaction was added to the same app after the first half of the
    // case.
    steps = app->undo_stack.size();
    show("structure", c.label);
    EXPECT_EQ(status().rfind(c.status, 0), 0u) << status();
    EXPECT_EQ(app->undo_stack.size(), steps + size_t(c.undo_steps));
  }
  // Mapping then clearing: both clear entries act.
  app = std::make_unique<qvtest::TestApp>();
  draw("CCCCO");
  draw_oxidation(*app);
  // Marking is chosen on an unmapped sheet and maps it as well, which is why both display modes
  // are on afterwards.
  show("structure", "Mark Reaction Centers");
  EXPECT_EQ(app->editor.style.reaction_center_mode, 1);
  EXPECT_EQ(app->editor.style.atom_map_mode, 1);
  show("structure", "Clear Reaction Centers");
  EXPECT_EQ(status(), "cleared 2 reaction-centre marks");
  show("structure", "Clear Atom Mapping");
  // Five pairs are ten mapped atoms, one on each side. Clearing the reaction centres first left
  // these maps in place.
  EXPECT_EQ(status(), "cleared 10 atom maps");
  EXPECT_EQ(app->editor.style.atom_map_mode, 0);
  // "Numbering..." shows and hides the Numbering window.
  show("structure");
  EXPECT_FALSE(entry("Numbering...").checked);
  show("structure", "Numbering...");
  EXPECT_TRUE(app->numbering_panel_open);
  show("structure");
  EXPECT_TRUE(entry("Numbering...").checked);
  show("structure", "Numbering...");
  EXPECT_FALSE(app->numbering_panel_open);
}

// The fractions are of a 20 angstrom edge: O1 to H1 is 0.048 x 20 = 0.96, a normal O-H bond, while
// the two oxygens are almost 14 apart. Distances therefore give two separate molecules.
TEST_F(MainMenuTest, TheCrystalViewSaysWhatToDoAndTheStructureMenuDrawsItsMolecules) {
  // Two water molecules far apart in a P 1 cell of 20 angstrom.
  const std::string path = dir.write(
      "ice.cif",
      "data_ice\n_space_group_name_H-M_alt 'P 1'\n_cell_length_a 20\n_cell_length_b 20\n"
      "_cell_length_c 20\nloop_\n_atom_site_label\n_atom_site_fract_x\n_atom_site_fract_y\n"
      "_atom_site_fract_z\nO1 0.1 0.1 0.1\nH1 0.148 0.1 0.1\nH2 0.088 0.1465 0.1\n"
      "O2 0.5 0.5 0.5\nH3 0.548 0.5 0.5\nH4 0.488 0.5465 0.5\n");
  show("structure");
  EXPECT_EQ(probe.find("Draw Crystal Molecules"), nullptr) << "only in the crystal view";
  open_files_by_type(*app, {path});
  // The layouts are finished before the view is read, here and after the menu command below.
  finish_layouts();
  ASSERT_TRUE(app->view.view_3d);
  EXPECT_EQ(status(), kCrystalViewHint);
  show("structure", "Draw Crystal Molecules");
  finish_layouts();
  EXPECT_FALSE(app->view.view_3d) << "the sheet is back";
  // Counts only structures that hold atoms, so an empty one left on the sheet does not pass for a
  // water.
  int waters = 0;
  for (const quorvane::SheetObject& o : app->document.current_sheet()->objects)
    if (const quorvane::PlacedFragment* f = o.as_fragment(); f && f->graph.live_atom_count > 0) ++waters;
  // The two molecules are alike, so one drawing for both is accepted as well as two.
  EXPECT_GE(waters, 1);
  EXPECT_NE(status(), kCrystalViewHint);
}
