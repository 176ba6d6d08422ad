// A reaction in a real window (under Xvfb): a sheet with A + B -> C opens, the
// pointer chooses Structure > Analyze Stoichiometry, the table's ink appears under
// the arrow, and Ctrl+Right makes a new arrow and a copy of the structure.
#include <gtest/gtest.h>
#include <imgui.h>
#include <imgui_internal.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <memory>
#include <string>
#include <vector>
#include <thread>

#include "app_test_support.h"
#include "chem/smiles_reader.h"
#include "core/graph_components.h"
#include "depict/object_bounds.h"
#include "document/free_placement.h"
#include "document/qvd_writer.h"
#include "layout2d/coordgen_layout.h"
#include "reaction/stoich_model.h"
#include "program/program_session.h"
#include "support/oracle.h"
#include "window_driver.h"
#include "support/test_app.h"
#include "workspace/commands/reaction_commands.h"

using qvtest::ScratchFolder;
using quorvane::test::have_program;
using quorvane::test::run_command;

namespace {

quorvane::PlacedFragment molecule(int32_t id, const char* smiles, float x, float y) {
  quorvane::PlacedFragment f;
  f.id = id;
  f.graph = quorvane::parse_smiles(smiles);
  quorvane::layout_2d(f.graph, 1.0f);
  f.x = x, f.y = y, f.scale = 5.08f;
  return f;
}

// Acetic acid + ethanol -> ethyl acetate, left to right at y = 60 mm.
quorvane::Document esterification() {
  quorvane::Document doc;
  quorvane::Sheet& s = doc.sheets[0];
  s.objects.emplace_back(molecule(1, "CC(=O)O", 30, 60));
  quorvane::PlacedText plus;
  plus.id = 2, plus.x = 60, plus.y = 58, plus.text = "+", plus.talign = 1;
  s.objects.emplace_back(plus);
  s.objects.emplace_back(molecule(3, "OCC", 70, 60));
  quorvane::PlacedArrow a;
  a.id = 4, a.x1 = 100, a.x2 = 130, a.y1 = a.y2 = 62, a.cx = 115, a.cy = 62;
  s.objects.emplace_back(a);
  s.objects.emplace_back(molecule(5, "CCOC(C)=O", 140, 60));
  doc.next_object_id = 6;
  return doc;
}

// The pointer opens the Structure menu and clicks the entry; four frames follow.
void choose_structure_command(ProgramSession& session, const char* entry) {
  ASSERT_TRUE(qvtest::hover_item(session, "##MainMenuBar", "Structure", true, 60, 11, 6, 0, 60));
  ASSERT_EQ(run_command("xdotool click 1 >/dev/null 2>&1").status, 0);
  for (int i = 0; i < 4; ++i) ASSERT_TRUE(session.run_frame());
  const ImGuiWindow* popup = ImGui::FindWindowByName("##Menu_00");
  ASSERT_NE(popup, nullptr);
  ASSERT_TRUE(qvtest::hover_item(session, "##Menu_00", entry, false, int(popup->Pos.x + 30), int(popup->Pos.y + 6), 0, 4,
                                 120));
  ASSERT_EQ(run_command("xdotool click 1 >/dev/null 2>&1").status, 0);
  for (int i = 0; i < 4; ++i) ASSERT_TRUE(session.run_frame());
}

int count_kind(const qvtest::TestApp& app, uint8_t kind) {
  int n = 0;
  for (const quorvane::SheetObject& o : app.document.current_sheet()->objects) n += o.kind() == kind;
  return n;
}


// The real program in a window, its settings and socket in a scratch folder.
class ReactionWindowTest : public ::testing::Test {
 protected:
  // Starts the program on the document and runs it past the splash; null when it did not start.
  qvtest::TestApp* open(const quorvane::Document& doc, const char* name) {
    const std::string qvd = work.file(name);
    if (!quorvane::save_document(doc, qvd) || !session.start({qvd})) return nullptr;
    held = std::make_unique<qvtest::TestApp>(*session.app());
    for (int i = 0; i < 90; ++i)
      if (!session.run_frame()) return nullptr;
    return held.get();
  }

  ScratchFolder work;
  qvtest::ScopedEnv state{"LOCALAPPDATA", work.path()};
  qvtest::ScopedEnv runtime{"XDG_RUNTIME_DIR", work.path()};
  qvtest::ScopedExeFolder exe{work.path()};
  ProgramSession session;
  std::unique_ptr<qvtest::TestApp> held;
};

}  // namespace

TEST_F(ReactionWindowTest, AnalyzeStoichiometryFromTheMenuAndCtrlRight) {
  QV_NEED_ORACLE(have_program("xdotool"), "xdotool");
  qvtest::TestApp* opened = open(esterification(), "ester.qvd");
  ASSERT_NE(opened, nullptr);
  qvtest::TestApp& app = *opened;
  const qvtest::RgbPicture before = qvtest::capture_window(session, work.file("before.png"));
  ASSERT_EQ(before.w, 1280);

  // The region under the arrow, where the table goes: blank before.
  auto to_screen = [&](float x, float y) {
    return std::pair<int, int>{int(app.view.canvas_origin.x + app.view.view_pan.x + app.view.view_zoom * x),
                               int(app.view.canvas_origin.y + app.view.view_pan.y + app.view.view_zoom * y)};
  };
  const auto [ax0, ay] = to_screen(100, 62);
  const auto [ax1, ay_unused] = to_screen(130, 62);
  (void)ay_unused;
  const int below = ay + int(app.view.view_zoom * 15), bottom = ay + int(app.view.view_zoom * 60);
  EXPECT_LT(before.dark_in(ax0, below, ax1, bottom), 10);

  ASSERT_NO_FATAL_FAILURE(choose_structure_command(session, "Analyze Stoichiometry"));
  EXPECT_EQ(app.status_text, "stoichiometry: 1 placed, 0 refreshed - double-click a cell to enter amounts");
  ASSERT_EQ(count_kind(app, quorvane::SheetObject::STOICH_TABLE), 1);
  const qvtest::RgbPicture after = qvtest::capture_window(session, work.file("after.png"));
  const quorvane::PlacedStoichTable* table = nullptr;
  for (const quorvane::SheetObject& o : app.document.current_sheet()->objects)
    if (const auto* t = o.get_if<quorvane::PlacedStoichTable>()) table = t;
  ASSERT_NE(table, nullptr);
  EXPECT_GT(table->y, 62);  // under the arrow
  const auto [tx0, ty0] = to_screen(table->x, table->y);
  const auto [tx1, ty1] = to_screen(table->x + table->w, table->y + table->h);
  EXPECT_GT(after.differing(before, tx0, ty0, tx1, ty1), 2000) << "no table at " << tx0 << "," << ty0;
  EXPECT_GT(after.dark_in(tx0, ty0, tx1, ty1), before.dark_in(tx0, ty0, tx1, ty1) + 150);

  // Ctrl+Right with nothing selected and no atom under the pointer: the sheet's
  // free molecules are one structure in the editor, and the step starts from the
  // one furthest right, the product: an arrow to its right, a copy of it alone
  // past the arrow to edit, on the page, and the new step's table under the first
  // table rather than over it.
  const int arrows = count_kind(app, quorvane::SheetObject::ARROW);
  ASSERT_EQ(app.editor.graph.live_atom_count, 4 + 3 + 6);
  ASSERT_TRUE(qvtest::move_pointer(session, (tx0 + tx1) / 2, bottom + 40));
  // Down and up in separate frames, so that the key is seen pressed.
  ASSERT_EQ(run_command("xdotool search --sync --name '^Quorvane' keydown --window %1 ctrl+Right >/dev/null 2>&1").status, 0);
  for (int i = 0; i < 3; ++i) ASSERT_TRUE(session.run_frame());
  ASSERT_EQ(run_command("xdotool search --sync --name '^Quorvane' keyup --window %1 ctrl+Right >/dev/null 2>&1").status, 0);
  for (int i = 0; i < 3; ++i) ASSERT_TRUE(session.run_frame());
  EXPECT_EQ(count_kind(app, quorvane::SheetObject::ARROW), arrows + 1);
  // The frames fold the copy into the working structure with the others.
  EXPECT_EQ(app.editor.graph.live_atom_count, 4 + 3 + 6 + 6) << "not the product alone";
  EXPECT_EQ(count_kind(app, quorvane::SheetObject::STOICH_TABLE), 2);
  EXPECT_EQ(app.status_text, "stoichiometry: 1 placed, 1 refreshed - double-click a cell to enter amounts");
  const quorvane::Sheet& sheet = *app.document.current_sheet();
  std::vector<const quorvane::PlacedStoichTable*> tables;
  for (const quorvane::SheetObject& o : sheet.objects)
    if (const auto* t = o.get_if<quorvane::PlacedStoichTable>()) tables.push_back(t);
  ASSERT_EQ(tables.size(), 2u);
  const bool apart = tables[0]->x + tables[0]->w <= tables[1]->x || tables[1]->x + tables[1]->w <= tables[0]->x ||
                     tables[0]->y + tables[0]->h <= tables[1]->y || tables[1]->y + tables[1]->h <= tables[0]->y;
  EXPECT_TRUE(apart) << "the new table lies over the first";
  // The copy is the molecule furthest right: ethyl acetate's six atoms, on the page.
  const quorvane::MoleculeGraph& g = app.editor.graph;
  int32_t right = -1;
  for (int32_t a : g.atom_slots())
    if (right < 0 || g.atoms[size_t(a)].x > g.atoms[size_t(right)].x) right = a;
  const std::vector<int32_t> part = quorvane::component_atoms(g, right);
  EXPECT_EQ(part.size(), 6u);
  const quorvane::PlacedFragment& copy = sheet.object_by_id(app.edited_fragment_id)->get<quorvane::PlacedFragment>();
  float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
  for (int32_t a : part)
    x0 = std::min(x0, g.atoms[size_t(a)].x), x1 = std::max(x1, g.atoms[size_t(a)].x),
    y0 = std::min(y0, g.atoms[size_t(a)].y), y1 = std::max(y1, g.atoms[size_t(a)].y);
  EXPECT_LT(copy.x + copy.scale * x1, sheet.page_width) << "the copy lies past the page's edge";
  EXPECT_LT(copy.y + copy.scale * y1, sheet.page_height);
  // The frame shows the copy where it was put.
  const qvtest::RgbPicture step = qvtest::capture_window(session, work.file("step.png"));
  const auto [cx0, cy0] = to_screen(copy.x + copy.scale * x0, copy.y + copy.scale * y0);
  const auto [cx1, cy1] = to_screen(copy.x + copy.scale * x1, copy.y + copy.scale * y1);
  EXPECT_GT(step.dark_in(cx0 - 4, cy0 - 4, cx1 + 4, cy1 + 4), 40) << "no copy drawn at " << cx0 << "," << cy0;
}

// Hexan-1-ol to hexanal to hexanoic acid, two arrows: Structure > Map Reaction
// Atoms numbers the atoms of all three molecules, and all three show them in
// violet (the sheet's molecules are one working structure, each in its own look).
TEST_F(ReactionWindowTest, MapReactionAtomsFromTheMenuShowsTheNumbersOnEveryMolecule) {
  QV_NEED_ORACLE(have_program("xdotool"), "xdotool");
  quorvane::Document doc;
  quorvane::Sheet& s = doc.sheets[0];
  const char* kSmiles[] = {"CCCCCCO", "CCCCCC=O", "CCCCCC(=O)O"};
  for (int i = 0; i < 3; ++i) {
    s.objects.emplace_back(molecule(2 * i + 1, kSmiles[i], 40 + 90.0f * float(i), 60));
    if (i == 2) break;
    quorvane::PlacedArrow a;
    a.id = 2 * i + 2, a.x1 = 75 + 90.0f * float(i), a.x2 = a.x1 + 30, a.y1 = a.y2 = 60;
    a.cx = a.x1 + 15, a.cy = 60;
    s.objects.emplace_back(a);
  }
  doc.next_object_id = 6;
  qvtest::TestApp* opened = open(doc, "oxidation.qvd");
  ASSERT_NE(opened, nullptr);
  qvtest::TestApp& app = *opened;

  ASSERT_NO_FATAL_FAILURE(choose_structure_command(session, "Map Reaction Atoms"));
  EXPECT_EQ(app.status_text.rfind("mapped ", 0), 0u) << app.status_text;
  EXPECT_NE(app.status_text.find(" across 2 arrows"), std::string::npos) << app.status_text;
  ASSERT_TRUE(qvtest::move_pointer(session, 5, 400));  // off the menus and the drawing
  const qvtest::RgbPicture shot = qvtest::capture_window(session, work.file("mapped.png"));
  // Violet ink (the map colour, #7b1fa2, blended into the page) in each molecule's box.
  auto violet = [&](float mx0, float mx1) {
    const int x0 = int(app.view.canvas_origin.x + app.view.view_pan.x + app.view.view_zoom * mx0);
    const int x1 = int(app.view.canvas_origin.x + app.view.view_pan.x + app.view.view_zoom * mx1);
    const int y0 = int(app.view.canvas_origin.y + app.view.view_pan.y + app.view.view_zoom * 35);
    const int y1 = int(app.view.canvas_origin.y + app.view.view_pan.y + app.view.view_zoom * 85);
    int n = 0;
    for (int y = std::max(y0, 0); y < std::min(y1, shot.h); ++y)
      for (int x = std::max(x0, 0); x < std::min(x1, shot.w); ++x) {
        const unsigned char* p = shot.at(x, y);
        n += p[2] > p[1] + 40 && p[0] > p[1] + 20;  // blue and red well over green
      }
    return n;
  };
  for (int i = 0; i < 3; ++i)
    EXPECT_GT(violet(20 + 90.0f * float(i), 70 + 90.0f * float(i)), 20) << "no map numbers on " << kSmiles[i];
}

// Structure > Map Reaction Atoms, then "Number atoms" in the Numbering window:
// the mapped molecules are named as drawn, their maps left out of the name's
// read-back, and every molecule gets its locants while keeping its maps.
TEST_F(ReactionWindowTest, NumberAtomsAfterMapReactionAtomsNumbersTheMappedMolecules) {
  QV_NEED_ORACLE(have_program("xdotool"), "xdotool");
  qvtest::TestApp* opened = open(esterification(), "ester.qvd");
  ASSERT_NE(opened, nullptr);
  qvtest::TestApp& app = *opened;
  ASSERT_NO_FATAL_FAILURE(choose_structure_command(session, "Map Reaction Atoms"));
  ASSERT_EQ(app.status_text.rfind("mapped ", 0), 0u) << app.status_text;
  const quorvane::MoleculeGraph& g = app.editor.graph;
  int mapped = 0;
  for (int32_t a : g.atom_slots()) mapped += g.atoms[size_t(a)].atom_map > 0;
  ASSERT_GT(mapped, 0);

  app.numbering_panel_open = true;
  for (int i = 0; i < 3; ++i) ASSERT_TRUE(session.run_frame());
  const ImGuiWindow* panel = ImGui::FindWindowByName("Numbering");
  ASSERT_NE(panel, nullptr);
  ASSERT_TRUE(qvtest::hover_item(session, "Numbering", "Number atoms", false, int(panel->Pos.x + 40),
                                 int(panel->Pos.y + 20), 0, 4, 150));
  ASSERT_EQ(run_command("xdotool click 1 >/dev/null 2>&1").status, 0);
  for (int i = 0; i < 4; ++i) ASSERT_TRUE(session.run_frame());
  // Acetic acid 2, ethanol 2 and ethyl acetate 4 carbons.
  EXPECT_EQ(app.status_text, "numbered 8 carbons in 3 molecules (IUPAC locants)");
  EXPECT_EQ(g.atom_numbers.size(), 8u);
  int still_mapped = 0;
  for (int32_t a : g.atom_slots()) still_mapped += g.atoms[size_t(a)].atom_map > 0;
  EXPECT_EQ(still_mapped, mapped);
}

// A double-click on an amount cell of a stoichiometry table opens the cell's
// editor, however the two clicks fall across frames: both within one frame's
// events, and 120 ms apart while each frame takes 250 ms. The Backspace that
// follows edits the cell; it never deletes the table the first click selected.
TEST_F(ReactionWindowTest, ADoubleClickOnACellOpensItsEditorWhateverTheFrameTime) {
  QV_NEED_ORACLE(have_program("xdotool"), "xdotool");
  qvtest::TestApp* opened = open(esterification(), "ester.qvd");
  ASSERT_NE(opened, nullptr);
  qvtest::TestApp& app = *opened;
  app.current_tool = TOOL_SELECT;
  cmd_analyze_stoichiometry(app);
  for (int i = 0; i < 4; ++i) ASSERT_TRUE(session.run_frame());
  ASSERT_EQ(count_kind(app, quorvane::SheetObject::STOICH_TABLE), 1);
  int32_t table = -1;
  for (const quorvane::SheetObject& o : app.document.current_sheet()->objects)
    if (o.kind() == quorvane::SheetObject::STOICH_TABLE) table = o.id();
  // An amount cell of the first row (one the editor takes a number in).
  const quorvane::PlacedStoichTable* t = app.document.current_sheet()->object_by_id(table)->get_if<quorvane::PlacedStoichTable>();
  ASSERT_NE(t, nullptr);
  CellHitBox cell;
  for (const CellHitBox& b : app.stoich_hit_boxes[table]) {
    quorvane::stoichtab::StoichEntry row = t->rows[size_t(std::max(b.entry, 0))];
    double fallback = 0;
    if (b.entry >= 0 && b.column != 3 && quorvane::stoichtab::cell_value(row, b.column, b.product, fallback)) {
      cell = b;
      break;
    }
  }
  ASSERT_GE(cell.entry, 0);
  const int cx = int(app.view.canvas_origin.x + app.view.view_pan.x + app.view.view_zoom * 0.5f * (cell.x0 + cell.x1));
  const int cy = int(app.view.canvas_origin.y + app.view.view_pan.y + app.view.view_zoom * 0.5f * (cell.y0 + cell.y1));
  ASSERT_TRUE(qvtest::move_pointer(session, cx, cy));

  for (const bool slow : {false, true}) {
    SCOPED_TRACE(slow ? "clicks 120 ms apart, frames of 250 ms" : "both clicks in one frame's events");
    app.selection.clear();
    if (!slow) {
      ASSERT_EQ(run_command("xdotool click --repeat 2 --delay 30 1 >/dev/null 2>&1").status, 0);
    } else {
      std::atomic<bool> done{false};
      std::thread clicks([&] {
        run_command("xdotool click --repeat 2 --delay 120 1 >/dev/null 2>&1");
        done = true;
      });
      while (!done) {
        session.run_frame();
        std::this_thread::sleep_for(std::chrono::milliseconds(250));
      }
      clicks.join();
    }
    for (int i = 0; i < 8; ++i) {
      ASSERT_TRUE(session.run_frame());
      if (slow) std::this_thread::sleep_for(std::chrono::milliseconds(250));
    }
    EXPECT_EQ(app.stoich_cell_editor.table, table) << "the double-click was lost";
    EXPECT_EQ(app.stoich_cell_editor.entry, cell.entry);
    ASSERT_EQ(run_command("xdotool key --delay 0 BackSpace >/dev/null 2>&1").status, 0);
    for (int i = 0; i < 4; ++i) ASSERT_TRUE(session.run_frame());
    EXPECT_EQ(count_kind(app, quorvane::SheetObject::STOICH_TABLE), 1) << "the Backspace deleted the table";
    ASSERT_EQ(run_command("xdotool key --delay 0 Escape >/dev/null 2>&1").status, 0);
    for (int i = 0; i < 4; ++i) ASSERT_TRUE(session.run_frame());
    EXPECT_EQ(app.stoich_cell_editor.table, -1);
  }
}

namespace {

// Three oxidations one under another, as close as a chemist draws them, and an
// unrelated hexane in the corner.
quorvane::Document three_schemes() {
  quorvane::Document doc;
  quorvane::Sheet& s = doc.sheets[0];
  int32_t id = 1;
  for (int k = 0; k < 3; ++k) {
    const float y = 40 + 45.0f * float(k);
    s.objects.emplace_back(molecule(id++, "OCc1ccccc1", 25, y));
    quorvane::PlacedArrow a;
    a.id = id++, a.x1 = 65, a.x2 = 100, a.y1 = a.y2 = y, a.cx = 82.5f, a.cy = y;
    s.objects.emplace_back(a);
    quorvane::PlacedText t;
    t.id = id++, t.x = 82.5f, t.y = y - 9, t.text = "MnO2, DCM", t.talign = 1;
    s.objects.emplace_back(t);
    s.objects.emplace_back(molecule(id++, "O=Cc1ccccc1", 110, y));
  }
  s.objects.emplace_back(molecule(id++, "CCCCCC", 230, 190));
  doc.next_object_id = id;
  return doc;
}

std::vector<const quorvane::PlacedStoichTable*> tables_of(const qvtest::TestApp& app) {
  std::vector<const quorvane::PlacedStoichTable*> out;
  for (const quorvane::SheetObject& o : app.document.current_sheet()->objects)
    if (const auto* t = o.get_if<quorvane::PlacedStoichTable>()) out.push_back(t);
  return out;
}

// Down and up in frames of their own, so that the program sees the key pressed.
void press(ProgramSession& session, const std::string& keys) {
  run_command("xdotool search --sync --name '^Quorvane' keydown --window %1 " + keys + " >/dev/null 2>&1");
  for (int i = 0; i < 3; ++i) session.run_frame();
  run_command("xdotool search --sync --name '^Quorvane' keyup --window %1 " + keys + " >/dev/null 2>&1");
  for (int i = 0; i < 3; ++i) session.run_frame();
}

void choose_from_structure_menu(ProgramSession& session, const char* item) {
  ASSERT_TRUE(qvtest::hover_item(session, "##MainMenuBar", "Structure", true, 60, 11, 6, 0, 60));
  ASSERT_EQ(run_command("xdotool click 1 >/dev/null 2>&1").status, 0);
  for (int i = 0; i < 4; ++i) ASSERT_TRUE(session.run_frame());
  const ImGuiWindow* popup = ImGui::FindWindowByName("##Menu_00");
  ASSERT_NE(popup, nullptr);
  ASSERT_TRUE(qvtest::hover_item(session, "##Menu_00", item, false, int(popup->Pos.x + 30), int(popup->Pos.y + 6), 0, 4,
                                 160));
  ASSERT_EQ(run_command("xdotool click 1 >/dev/null 2>&1").status, 0);
  for (int i = 0; i < 4; ++i) ASSERT_TRUE(session.run_frame());
}

struct Screen {
  const qvtest::TestApp& app;
  std::pair<int, int> operator()(float x, float y) const {
    return {int(app.view.canvas_origin.x + app.view.view_pan.x + app.view.view_zoom * x),
            int(app.view.canvas_origin.y + app.view.view_pan.y + app.view.view_zoom * y)};
  }
};

// The middle of a table's cell that takes a typed number, in window pixels.
std::pair<int, int> amount_cell(const qvtest::TestApp& app, const quorvane::PlacedStoichTable& t, int entry) {
  for (const CellHitBox& b : app.stoich_hit_boxes.at(t.id)) {
    quorvane::stoichtab::StoichEntry row = t.rows[size_t(entry)];
    double fallback = 0;
    if (b.entry == entry && !b.product && b.column == 5 && quorvane::stoichtab::cell_value(row, 5, false, fallback))
      return Screen{app}(0.5f * (b.x0 + b.x1), 0.5f * (b.y0 + b.y1));
  }
  return {-1, -1};
}

}  // namespace

// Analyze Stoichiometry on three schemes drawn close together: each table lies
// on the page over nothing else. A double-click on a table's cell with the bond
// tool edits the cell and draws nothing under the table. After the unrelated
// hexane is deleted (which renumbers the working structure), analysing again
// refreshes the three tables in place, the typed amount kept.
TEST_F(ReactionWindowTest, TablesLieClearAndStayTheirSchemesWhenAMoleculeIsDeleted) {
  QV_NEED_ORACLE(have_program("xdotool"), "xdotool");
  qvtest::TestApp* opened = open(three_schemes(), "three.qvd");
  ASSERT_NE(opened, nullptr);
  qvtest::TestApp& app = *opened;

  choose_from_structure_menu(session, "Analyze Stoichiometry");
  EXPECT_EQ(app.status_text, "stoichiometry: 3 placed, 0 refreshed - double-click a cell to enter amounts");
  const quorvane::Sheet& sheet = *app.document.current_sheet();
  ASSERT_EQ(tables_of(app).size(), 3u);
  for (const quorvane::PlacedStoichTable* t : tables_of(app)) {
    EXPECT_GE(t->x, 0);
    EXPECT_GE(t->y, 0);
    EXPECT_LE(t->x + t->w, sheet.page_width) << "a table runs off the page";
    EXPECT_LE(t->y + t->h, sheet.page_height) << "a table runs off the page";
    for (const quorvane::ObjectBounds& b :
         quorvane::occupied_boxes(sheet, app.edited_fragment_id, &app.editor.graph, {t->id})) {
      const bool apart = t->x + t->w <= b.x0 || b.x1 <= t->x || t->y + t->h <= b.y0 || b.y1 <= t->y;
      EXPECT_TRUE(apart) << "table " << t->id << " covers " << b.x0 << "," << b.y0 << " - " << b.x1 << "," << b.y1;
    }
  }

  // The bond tool, then a double-click on the first table's sample mass.
  const int atoms = app.editor.graph.live_atom_count;
  press(session, "x");
  ASSERT_EQ(app.current_tool, TOOL_DRAW_ATOM);
  const quorvane::PlacedStoichTable* first = tables_of(app)[0];
  const int32_t first_id = first->id;
  const auto [cx, cy] = amount_cell(app, *first, 0);
  ASSERT_GE(cx, 0);
  ASSERT_TRUE(qvtest::move_pointer(session, cx, cy));
  ASSERT_EQ(run_command("xdotool click --repeat 2 --delay 40 1 >/dev/null 2>&1").status, 0);
  for (int i = 0; i < 6; ++i) ASSERT_TRUE(session.run_frame());
  EXPECT_EQ(app.stoich_cell_editor.table, first_id) << "the double-click opened no cell editor";
  EXPECT_EQ(app.editor.graph.live_atom_count, atoms) << "the click drew atoms under the table";
  ASSERT_EQ(run_command("xdotool type --delay 30 250 >/dev/null 2>&1").status, 0);
  for (int i = 0; i < 4; ++i) ASSERT_TRUE(session.run_frame());
  press(session, "Return");
  ASSERT_DOUBLE_EQ(tables_of(app)[0]->rows[0].sample_mg, 250);

  // The hexane, the rightmost molecule: selected with a double-click of the
  // Select tool, then deleted.
  press(session, "space");
  ASSERT_EQ(app.current_tool, TOOL_SELECT);
  const quorvane::MoleculeGraph& g = app.editor.graph;
  int32_t right = -1;
  for (int32_t a : g.atom_slots())
    if (right < 0 || g.atoms[size_t(right)].x < g.atoms[size_t(a)].x) right = a;
  ASSERT_EQ(quorvane::component_atoms(g, right).size(), 6u);
  const quorvane::PlacedFragment& f = sheet.object_by_id(app.edited_fragment_id)->get<quorvane::PlacedFragment>();
  const auto [hx, hy] = Screen{app}(f.x + f.scale * g.atoms[size_t(right)].x, f.y + f.scale * g.atoms[size_t(right)].y);
  ASSERT_TRUE(qvtest::move_pointer(session, hx, hy));
  ASSERT_EQ(run_command("xdotool click --repeat 2 --delay 40 1 >/dev/null 2>&1").status, 0);
  for (int i = 0; i < 4; ++i) ASSERT_TRUE(session.run_frame());
  ASSERT_EQ(app.selection.atoms.size(), 6u);
  ASSERT_TRUE(qvtest::move_pointer(session, hx, hy - 120));  // off the atom: Delete takes the selection
  press(session, "Delete");
  for (int i = 0; i < 4; ++i) ASSERT_TRUE(session.run_frame());
  ASSERT_EQ(app.editor.graph.live_atom_count, atoms - 6);

  choose_from_structure_menu(session, "Analyze Stoichiometry");
  EXPECT_EQ(app.status_text, "stoichiometry: 0 placed, 3 refreshed - double-click a cell to enter amounts");
  ASSERT_EQ(tables_of(app).size(), 3u);
  EXPECT_EQ(tables_of(app)[0]->id, first_id);
  EXPECT_DOUBLE_EQ(tables_of(app)[0]->rows[0].sample_mg, 250);
  const qvtest::RgbPicture shot = qvtest::capture_window(session, work.file("three.png"));
  EXPECT_EQ(shot.w, 1280);
}

// A reagent written with the Text tool just above an arrow, left with Escape:
// the text is kept, and read as the arrow's reagent. Then the arrow and the text
// grouped, everything selected, copied and pasted: one more arrow (not two),
// and one more table with the entered amount.
TEST_F(ReactionWindowTest, ATypedReagentIsKeptAndACopyPastesWhatWasCopied) {
  QV_NEED_ORACLE(have_program("xdotool"), "xdotool");
  qvtest::TestApp* opened = open(esterification(), "ester.qvd");
  ASSERT_NE(opened, nullptr);
  qvtest::TestApp& app = *opened;

  // The Text tool, a click 2 mm above the shaft's middle, "H2SO4", Escape.
  press(session, "t");
  ASSERT_EQ(app.current_tool, TOOL_TEXT);
  const auto [tx, ty] = Screen{app}(115, 60);
  ASSERT_TRUE(qvtest::click_window(session, tx, ty));
  for (int i = 0; i < 4; ++i) ASSERT_TRUE(session.run_frame());
  ASSERT_EQ(run_command("xdotool type --delay 30 H2SO4 >/dev/null 2>&1").status, 0);
  for (int i = 0; i < 4; ++i) ASSERT_TRUE(session.run_frame());
  press(session, "Escape");
  int32_t reagent = -1;
  for (const quorvane::SheetObject& o : app.document.current_sheet()->objects)
    if (const auto* t = o.get_if<quorvane::PlacedText>(); t && t->text == "H2SO4") reagent = t->id;
  ASSERT_GT(reagent, 0) << "Escape threw the typed text away";
  {
    const quorvane::Sheet& s = *app.document.current_sheet();
    const auto r = quorvane::perceive_reactions(s, quorvane::sheet_arrows(s), edited_structure(app));
    ASSERT_EQ(r.size(), 1u);
    EXPECT_EQ(r[0].texts_above, std::vector<int32_t>{reagent}) << "the typed reagent is not read as one";
  }
  cmd_analyze_stoichiometry(app);
  for (quorvane::SheetObject& o : app.document.current_sheet()->objects)
    if (auto* t = o.get_if<quorvane::PlacedStoichTable>()) t->rows[0].sample_mg = 60;
  for (int i = 0; i < 4; ++i) ASSERT_TRUE(session.run_frame());

  // The arrow, then the text with Shift, grouped.
  press(session, "space");
  const auto [ax, ay] = Screen{app}(104, 62);
  ASSERT_TRUE(qvtest::click_window(session, ax, ay));
  for (int i = 0; i < 4; ++i) ASSERT_TRUE(session.run_frame());
  int32_t arrow = -1;
  for (const quorvane::SheetObject& o : app.document.current_sheet()->objects)
    if (o.kind() == quorvane::SheetObject::ARROW) arrow = o.id();
  ASSERT_EQ(app.selection.current_arrow, arrow);
  const quorvane::ObjectBounds tb = quorvane::sheet_object_bounds(
      app.document.current_sheet()->object_by_id(reagent), nullptr, app.text_measurer);
  const auto [rx, ry] = Screen{app}(0.5f * (tb.x0 + tb.x1), tb.y0 + 0.25f * (tb.y1 - tb.y0));  // clear of the shaft
  ASSERT_EQ(run_command("xdotool search --sync --name '^Quorvane' keydown --window %1 shift >/dev/null 2>&1").status, 0);
  ASSERT_TRUE(qvtest::click_window(session, rx, ry));
  for (int i = 0; i < 4; ++i) ASSERT_TRUE(session.run_frame());
  ASSERT_EQ(run_command("xdotool search --sync --name '^Quorvane' keyup --window %1 shift >/dev/null 2>&1").status, 0);
  for (int i = 0; i < 2; ++i) ASSERT_TRUE(session.run_frame());
  press(session, "ctrl+g");
  EXPECT_NE(app.document.current_sheet()->object_by_id(reagent)->group_number(), 0) << app.status_text;

  auto count = [&](uint8_t kind) {
    int n = 0;
    for (const quorvane::SheetObject& o : app.document.current_sheet()->objects) n += o.kind() == kind;
    return n;
  };
  ASSERT_TRUE(qvtest::move_pointer(session, tx, ty + 200));
  press(session, "ctrl+a");
  press(session, "ctrl+c");
  press(session, "ctrl+v");
  for (int i = 0; i < 4; ++i) ASSERT_TRUE(session.run_frame());
  EXPECT_EQ(count(quorvane::SheetObject::ARROW), 2) << "the grouped arrow was pasted twice";
  EXPECT_EQ(count(quorvane::SheetObject::TEXT), 4);
  ASSERT_EQ(count(quorvane::SheetObject::STOICH_TABLE), 2) << "the table was not pasted";
  for (const quorvane::PlacedStoichTable* t : tables_of(app)) EXPECT_DOUBLE_EQ(t->rows[0].sample_mg, 60);
}
