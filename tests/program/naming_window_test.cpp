// Number Atoms in a real window (under Xvfb): the pointer picks a scheme and
// "Number atoms" in the Numbering window, and the numbers appear beside the atoms:
// the locants of hexan-1-ol's name, and a steroid's skeleton numbering beside
// another molecule.
#include <gtest/gtest.h>
#include <imgui.h>
#include <imgui_internal.h>

#include <memory>
#include <string>
#include <tuple>
#include <vector>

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

namespace {

class NamingWindowTest : public ::testing::Test {
 protected:
  void TearDown() override {
    if (app) session.finish();
  }
  // Opens a document of the molecules (SMILES, x and y in mm), laid out at the
  // scale, past the splash, with the Numbering window open.
  void open(const std::vector<std::tuple<const char*, float, float>>& molecules, float scale) {
    quorvane::Document doc;
    for (const auto& [smiles, x, y] : molecules) {
      quorvane::PlacedFragment f;
      f.id = doc.next_object_id++;
      f.graph = quorvane::parse_smiles(smiles);
      quorvane::layout_2d(f.graph, 1.0f);
      f.x = x, f.y = y, f.scale = scale;
      doc.sheets[0].objects.emplace_back(std::move(f));
    }
    const std::string qvd = work.file("molecules.qvd");
    ASSERT_TRUE(quorvane::save_document(doc, qvd));
    ASSERT_TRUE(session.start({qvd}));
    app = std::make_unique<qvtest::TestApp>(*session.app());
    for (int i = 0; i < 90; ++i) ASSERT_TRUE(session.run_frame());  // past the splash
    show_panel(true);
  }
  void show_panel(bool open) {
    app->numbering_panel_open = open;
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(session.run_frame());
  }
  // Walks the pointer to the Numbering window's item and clicks it.
  void click(const char* label) {
    const ImGuiWindow* panel = ImGui::FindWindowByName("Numbering");
    ASSERT_NE(panel, nullptr);
    ASSERT_TRUE(qvtest::hover_item(session, "Numbering", label, false, int(panel->Pos.x + 40), int(panel->Pos.y + 20),
                                   0, 4, 150));
    ASSERT_EQ(run_command("xdotool click 1 >/dev/null 2>&1").status, 0);
    for (int i = 0; i < 4; ++i) ASSERT_TRUE(session.run_frame());
  }
  // A page point (mm) on the screen.
  int sx(float x) const { return int(app->view.canvas_origin.x + app->view.view_pan.x + app->view.view_zoom * x); }
  int sy(float y) const { return int(app->view.canvas_origin.y + app->view.view_pan.y + app->view.view_zoom * y); }

  ScratchFolder work;
  qvtest::ScopedEnv state{"LOCALAPPDATA", work.path()};
  qvtest::ScopedEnv runtime{"XDG_RUNTIME_DIR", work.path()};
  qvtest::ScopedExeFolder exe{work.path()};
  ProgramSession session;
  std::unique_ptr<qvtest::TestApp> app;
};

}  // namespace

TEST_F(NamingWindowTest, TheNumberingWindowPrintsTheLocantsOfTheName) {
  QV_NEED_ORACLE(have_program("xdotool"), "xdotool");
  ASSERT_NO_FATAL_FAILURE(open({{"CCCCCCO", 230, 60}}, 8));
  ASSERT_NO_FATAL_FAILURE(click("IUPAC locants (from this molecule's own name)"));
  EXPECT_EQ(app->settings.atom_number_scheme, 0);
  // The structure's box on the screen, before and after numbering.
  float x0, y0, x1, y1;
  app->editor.graph.bounding_box(x0, y0, x1, y1);
  const quorvane::PlacedFragment* placed =
      app->document.current_sheet()->object_by_id(app->edited_fragment_id)->as_fragment();
  ASSERT_NE(placed, nullptr);
  const int bx0 = sx(placed->x + placed->scale * x0) - 30, by0 = sy(placed->y + placed->scale * y0) - 30;
  const int bx1 = sx(placed->x + placed->scale * x1) + 30, by1 = sy(placed->y + placed->scale * y1) + 30;
  const qvtest::RgbPicture before = qvtest::capture_window(session, work.file("before.png"));

  ASSERT_NO_FATAL_FAILURE(click("Number atoms"));
  EXPECT_EQ(app->status_text, "numbered 6 carbons (IUPAC locants)");
  const quorvane::MoleculeGraph& g = app->editor.graph;
  ASSERT_EQ(g.atom_numbers.size(), 6u);
  // C1 is the carbon next to the oxygen.
  for (int32_t a : g.atom_slots())
    if (g.atoms[size_t(a)].elem == 8) {
      EXPECT_EQ(g.atom_numbers.at(g.neighbors(a)[0]), "1");
    }
  const qvtest::RgbPicture after = qvtest::capture_window(session, work.file("after.png"));
  EXPECT_GT(after.differing(before, bx0, by0, bx1, by1), 100) << "no labels drawn beside the atoms";
  EXPECT_GT(after.marked(bx0, by0, bx1, by1), before.marked(bx0, by0, bx1, by1) + 60);
}

// Testosterone beside aspirin, "show as" left at "nothing": natural-product
// numbering finds the steroid (each molecule is numbered by itself), says what it
// numbered and what it left, and the numbers appear on the steroid.
TEST_F(NamingWindowTest, NaturalProductNumberingFindsASteroidBesideAnotherMolecule) {
  QV_NEED_ORACLE(have_program("xdotool"), "xdotool");
  ASSERT_NO_FATAL_FAILURE(open({{"CC(=O)Oc1ccccc1C(=O)O", 180, 60},
                                {"C[C@]12CC[C@H]3[C@@H](CCC4=CC(=O)CC[C@@]34C)[C@@H]1CC[C@@H]2O", 260, 60}},
                               5.08f));
  ASSERT_EQ(app->editor.style.atom_number_mode, 0);
  ASSERT_NO_FATAL_FAILURE(click("natural-product numbering (steroid C-3, C-17...)"));
  ASSERT_EQ(app->settings.atom_number_scheme, 3);
  // The steroid's part of the page, pictured without the window over it.
  const int bx0 = sx(230), by0 = sy(30), bx1 = sx(295), by1 = sy(95);
  ASSERT_NO_FATAL_FAILURE(show_panel(false));
  const qvtest::RgbPicture before = qvtest::capture_window(session, work.file("before.png"));
  ASSERT_NO_FATAL_FAILURE(show_panel(true));
  ASSERT_NO_FATAL_FAILURE(click("Number atoms"));
  EXPECT_EQ(app->status_text,
            "numbered 19 carbons (natural-product numbering); 1 molecule not numbered: no natural-product skeleton "
            "recognised here (steroid, terpene, alkaloid families only)");
  ASSERT_NO_FATAL_FAILURE(show_panel(false));
  const qvtest::RgbPicture after = qvtest::capture_window(session, work.file("after.png"));
  EXPECT_GT(after.differing(before, bx0, by0, bx1, by1), 150) << "no numbers drawn";
}
