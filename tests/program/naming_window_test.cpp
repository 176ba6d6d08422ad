// Number Atoms in a real window (under Xvfb): hexan-1-ol opens, the pointer picks
// "IUPAC locants" and "Number atoms" in the Numbering window, and the locants of
// its name appear beside its six carbons.
#include <gtest/gtest.h>
#include <imgui.h>
#include <imgui_internal.h>

#include <algorithm>
#include <string>

#include "app_test_support.h"
#include "chem/smiles_reader.h"
#include "document/qvd_writer.h"
#include "layout2d/coordgen_layout.h"
#include "program/program_session.h"
#include "support/oracle.h"
#include "window_driver.h"
#include "support/test_app.h"

using qvtest::ScratchFolder;
using quorvane::test::have_program;
using quorvane::test::run_command;

TEST(NamingWindowTest, TheNumberingWindowPrintsTheLocantsOfTheName) {
  QV_NEED_ORACLE(have_program("xdotool"), "xdotool");
  ScratchFolder work;
  qvtest::ScopedEnv state("LOCALAPPDATA", work.path());
  qvtest::ScopedEnv runtime("XDG_RUNTIME_DIR", work.path());
  qvtest::ScopedExeFolder exe(work.path());
  quorvane::Document doc;
  quorvane::PlacedFragment f;
  f.id = 1;
  f.graph = quorvane::parse_smiles("CCCCCCO");
  quorvane::layout_2d(f.graph, 1.0f);
  f.x = 230, f.y = 60, f.scale = 8;
  doc.sheets[0].objects.emplace_back(std::move(f));
  doc.next_object_id = 2;
  const std::string qvd = work.file("hexanol.qvd");
  ASSERT_TRUE(quorvane::save_document(doc, qvd));

  ProgramSession session;
  ASSERT_TRUE(session.start({qvd}));
  qvtest::TestApp app(*session.app());
  for (int i = 0; i < 90; ++i) ASSERT_TRUE(session.run_frame());  // past the splash
  app.numbering_panel_open = true;
  for (int i = 0; i < 3; ++i) ASSERT_TRUE(session.run_frame());
  const ImGuiWindow* panel = ImGui::FindWindowByName("Numbering");
  ASSERT_NE(panel, nullptr);
  const int px = int(panel->Pos.x + 40), py = int(panel->Pos.y + 20);
  ASSERT_TRUE(qvtest::hover_item(session, "Numbering", "IUPAC locants (from this molecule's own name)", false, px, py,
                                 0, 4, 150));
  ASSERT_EQ(run_command("xdotool click 1 >/dev/null 2>&1").status, 0);
  for (int i = 0; i < 3; ++i) ASSERT_TRUE(session.run_frame());
  EXPECT_EQ(app.settings.atom_number_scheme, 0);
  // The structure's box on the screen, before and after numbering.
  float x0, y0, x1, y1;
  app.editor.graph.bounding_box(x0, y0, x1, y1);
  const quorvane::PlacedFragment* placed = app.document.current_sheet()->object_by_id(app.edited_fragment_id)->as_fragment();
  ASSERT_NE(placed, nullptr);
  auto sx = [&](float x) { return int(app.view.canvas_origin.x + app.view.view_pan.x + app.view.view_zoom * (placed->x + placed->scale * x)); };
  auto sy = [&](float y) { return int(app.view.canvas_origin.y + app.view.view_pan.y + app.view.view_zoom * (placed->y + placed->scale * y)); };
  const int bx0 = sx(x0) - 30, by0 = sy(y0) - 30, bx1 = sx(x1) + 30, by1 = sy(y1) + 30;
  const qvtest::RgbPicture before = qvtest::capture_window(session, work.file("before.png"));

  ASSERT_TRUE(qvtest::hover_item(session, "Numbering", "Number atoms", false, px, py, 0, 4, 150));
  ASSERT_EQ(run_command("xdotool click 1 >/dev/null 2>&1").status, 0);
  for (int i = 0; i < 4; ++i) ASSERT_TRUE(session.run_frame());
  EXPECT_EQ(app.status_text, "numbered 6 carbons (IUPAC locants)");
  ASSERT_EQ(app.editor.graph.atom_numbers.size(), 6u);
  // C1 is the carbon next to the oxygen.
  for (int32_t a : app.editor.graph.atom_slots()) {
    if (app.editor.graph.atoms[size_t(a)].elem == 8)
    {
      EXPECT_EQ(app.editor.graph.atom_numbers.at(app.editor.graph.neighbors(a)[0]), "1");
    }
  }
  const qvtest::RgbPicture after = qvtest::capture_window(session, work.file("after.png"));
  EXPECT_GT(after.differing(before, bx0, by0, bx1, by1), 100) << "no labels drawn beside the atoms";
  EXPECT_GT(after.marked(bx0, by0, bx1, by1), before.marked(bx0, by0, bx1, by1) + 60);
}

// Testosterone beside aspirin, "show as" left at "nothing": natural-product
// numbering finds the steroid (each molecule is numbered by itself), says what it
// numbered and what it left, and the numbers appear on the steroid.
TEST(NamingWindowTest, NaturalProductNumberingFindsASteroidBesideAnotherMolecule) {
  QV_NEED_ORACLE(have_program("xdotool"), "xdotool");
  ScratchFolder work;
  qvtest::ScopedEnv state("LOCALAPPDATA", work.path());
  qvtest::ScopedEnv runtime("XDG_RUNTIME_DIR", work.path());
  qvtest::ScopedExeFolder exe(work.path());
  quorvane::Document doc;
  const char* kSmiles[] = {"CC(=O)Oc1ccccc1C(=O)O", "C[C@]12CC[C@H]3[C@@H](CCC4=CC(=O)CC[C@@]34C)[C@@H]1CC[C@@H]2O"};
  for (int i = 0; i < 2; ++i) {
    quorvane::PlacedFragment f;
    f.id = i + 1;
    f.graph = quorvane::parse_smiles(kSmiles[i]);
    quorvane::layout_2d(f.graph, 1.0f);
    f.x = 180 + 80.0f * float(i), f.y = 60, f.scale = 5.08f;
    doc.sheets[0].objects.emplace_back(std::move(f));
  }
  doc.next_object_id = 3;
  const std::string qvd = work.file("two.qvd");
  ASSERT_TRUE(quorvane::save_document(doc, qvd));
  ProgramSession session;
  ASSERT_TRUE(session.start({qvd}));
  qvtest::TestApp app(*session.app());
  for (int i = 0; i < 90; ++i) ASSERT_TRUE(session.run_frame());  // past the splash
  ASSERT_EQ(app.editor.style.atom_number_mode, 0);
  app.numbering_panel_open = true;
  for (int i = 0; i < 3; ++i) ASSERT_TRUE(session.run_frame());
  const ImGuiWindow* panel = ImGui::FindWindowByName("Numbering");
  ASSERT_NE(panel, nullptr);
  const int px = int(panel->Pos.x + 40), py = int(panel->Pos.y + 20);
  // The steroid's part of the page (placed at 260 mm), on the screen.
  auto sx = [&](float x) { return int(app.view.canvas_origin.x + app.view.view_pan.x + app.view.view_zoom * x); };
  auto sy = [&](float y) { return int(app.view.canvas_origin.y + app.view.view_pan.y + app.view.view_zoom * y); };
  const int bx0 = sx(230), by0 = sy(30), bx1 = sx(295), by1 = sy(95);

  ASSERT_TRUE(qvtest::hover_item(session, "Numbering", "natural-product numbering (steroid C-3, C-17...)", false, px,
                                 py, 0, 4, 150));
  ASSERT_EQ(run_command("xdotool click 1 >/dev/null 2>&1").status, 0);
  for (int i = 0; i < 3; ++i) ASSERT_TRUE(session.run_frame());
  ASSERT_EQ(app.settings.atom_number_scheme, 3);
  app.numbering_panel_open = false;  // out of the steroid's way for the pictures
  for (int i = 0; i < 3; ++i) ASSERT_TRUE(session.run_frame());
  const qvtest::RgbPicture before = qvtest::capture_window(session, work.file("before.png"));
  app.numbering_panel_open = true;
  for (int i = 0; i < 3; ++i) ASSERT_TRUE(session.run_frame());
  ASSERT_TRUE(qvtest::hover_item(session, "Numbering", "Number atoms", false, px, py, 0, 4, 150));
  ASSERT_EQ(run_command("xdotool click 1 >/dev/null 2>&1").status, 0);
  for (int i = 0; i < 4; ++i) ASSERT_TRUE(session.run_frame());
  EXPECT_EQ(app.status_text,
            "numbered 19 carbons (natural-product numbering); 1 molecule not numbered: no natural-product skeleton "
            "recognised here (steroid, terpene, alkaloid families only)");
  app.numbering_panel_open = false;
  for (int i = 0; i < 3; ++i) ASSERT_TRUE(session.run_frame());
  const qvtest::RgbPicture after = qvtest::capture_window(session, work.file("after.png"));
  EXPECT_GT(after.differing(before, bx0, by0, bx1, by1), 150) << "no numbers drawn";
}
