// R-group members in a real window (under Xvfb): a document with a core and two
// members of R1 opens with the core being edited, and each member still shows its
// "R1 =" in front of it and the wavy cut-bond mark at its attachment atom.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app_test_support.h"
#include "chem/smiles_reader.h"
#include "document/qvd_writer.h"
#include "layout2d/coordgen_layout.h"
#include "program/program_session.h"
#include "window_driver.h"
#include "support/test_app.h"

using qvtest::ScratchFolder;

namespace {

// An ethyl member of R1 at (x, y) mm: its attachment atom 0 with the bond to atom 1
// running right, so the mark points left, into blank page.
quorvane::PlacedFragment ethyl_member(int32_t id, float x, float y) {
  quorvane::PlacedFragment f;
  f.id = id;
  quorvane::MoleculeGraph& g = f.graph;
  g.add_atom(6, 0, 0, 0, -1, 0, false, 0, 0);
  g.add_atom(6, 0, 0, 0, -1, 0, false, 1, 0);
  g.add_bond(0, 1, 1);
  g.member = 1;
  g.attachment_points[0] = 1;
  f.x = x, f.y = y, f.scale = 10;
  return f;
}

class RGroupWindowTest : public ::testing::Test {
 protected:
  void TearDown() override {
    if (app) session.finish();
  }

  ScratchFolder work;
  qvtest::ScopedEnv state{"LOCALAPPDATA", work.path()};
  qvtest::ScopedEnv runtime{"XDG_RUNTIME_DIR", work.path()};
  qvtest::ScopedExeFolder exe{work.path()};
  ProgramSession session;
  std::unique_ptr<qvtest::TestApp> app;
};

}  // namespace

TEST_F(RGroupWindowTest, EveryPlacedMemberShowsItsLabelAndAttachmentMark) {
  quorvane::Document doc;
  quorvane::PlacedFragment core;
  core.id = 1;
  core.graph = quorvane::parse_smiles("c1ccccc1");
  quorvane::layout_2d(core.graph, 1.0f);
  core.x = 60, core.y = 60, core.scale = 10;
  doc.sheets[0].objects.emplace_back(std::move(core));
  doc.sheets[0].objects.emplace_back(ethyl_member(2, 160, 50));
  doc.sheets[0].objects.emplace_back(ethyl_member(3, 160, 110));
  doc.next_object_id = 4;
  const std::string qvd = work.file("rgroup.qvd");
  ASSERT_TRUE(quorvane::save_document(doc, qvd));
  ASSERT_TRUE(session.start({qvd}));
  app = std::make_unique<qvtest::TestApp>(*session.app());
  for (int i = 0; i < 90; ++i) ASSERT_TRUE(session.run_frame());  // past the splash
  ASSERT_EQ(app->edited_fragment_id, 1) << "the core is not the structure being edited";
  const qvtest::RgbPicture shot = qvtest::capture_window(session, work.file("members.png"));
  ASSERT_EQ(shot.w, 1280);

  const float zoom = app->view.view_zoom, scale = zoom * 10;  // pixels per graph unit
  ASSERT_GT(scale, 15) << "the members are drawn too small to tell their marks";
  for (float member_y : {50.0f, 110.0f}) {
    SCOPED_TRACE("the member at y " + std::to_string(int(member_y)) + " mm");
    // The attachment atom on the screen.
    const int px = int(app->view.canvas_origin.x + app->view.view_pan.x + zoom * 160);
    const int py = int(app->view.canvas_origin.y + app->view.view_pan.y + zoom * member_y);
    ASSERT_GT(px - 3 * scale, 0);
    ASSERT_LT(py + scale, shot.h);
    // The stub and its wavy cut run from 0.12 to 0.55 of a bond left of the atom.
    const int s = int(scale);
    EXPECT_GT(shot.dark_in(px - 6 * s / 10, py - s / 4, px - s / 10, py + s / 4), 10) << "no attachment mark";
    // "R1 =" ends 1.2 bond lengths left of the drawing, centred on it.
    const int label_end = px - 12 * s / 10;
    EXPECT_GT(shot.dark_in(label_end - 2 * s, py - s / 2, label_end + 2, py + s / 2), 20) << "no R1 label";
    // Nothing is drawn between the label and the mark.
    EXPECT_TRUE(shot.blank(label_end + 3, py - s / 2, px - 7 * s / 10, py + s / 2));
  }
}
