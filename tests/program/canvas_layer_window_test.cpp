// The canvas keeps a large layer as a picture (the working structure's looks,
// the sheet objects around it): the picture must show what drawing the layer
// shows, and every change of what the layer shows must reach the window.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "app_test_support.h"
#include "gui/canvas/sheet_layer.h"
#include "program/program_session.h"
#include "support/live_reply.h"
#include "support/test_app.h"
#include "window_driver.h"

using qvtest::ScratchFolder;

namespace {

// Drug-sized molecules, 150 of them in one SMILES text: one look of many vertices.
std::string many_molecules() {
  const char* const rows[] = {"CC(=O)Oc1ccccc1C(=O)O", "CN1C=NC2=C1C(=O)N(C(=O)N2C)C",
                              "CC(C)Cc1ccc(cc1)C(C)C(=O)O", "O=C(O)c1ccccc1O", "CC(=O)Nc1ccc(O)cc1"};
  std::string s;
  for (int i = 0; i < 150; ++i) s += std::string(i ? "." : "") + rows[i % 5];
  return s;
}

// The id a reply gives its new object ("m2", "t3"), empty without one.
std::string id_of(const std::string& reply) {
  const size_t at = reply.find("\"id\":\"");
  return at == std::string::npos ? std::string() : reply.substr(at + 6, reply.find('"', at + 6) - at - 6);
}

class CanvasLayerWindow : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(session.start({})); for (int i = 0; i < 90; ++i) ASSERT_TRUE(session.run_frame()); }
  void TearDown() override { session.finish(); }

  std::string ok(const std::string& request) {
    const std::string reply = qvtest::live_reply(app(), request);
    EXPECT_EQ(reply.rfind("{\"ok\":true", 0), 0u) << request.substr(0, 120) << " -> " << reply.substr(0, 300);
    return reply;
  }
  qvtest::TestApp app() { return qvtest::TestApp(*session.app()); }

  // The layer comes to be shown from its picture, which matches the canvas drawn
  // afresh (the picture let go, so that the next frame draws the layer itself).
  // Left with the picture made again, so that the next change meets a kept one.
  void expect_kept_as_drawn(int layer, const std::string& tag) {
    ASSERT_TRUE(frames_until_kept(layer)) << tag << ": the layer is not kept";
    const qvtest::RgbPicture shown = qvtest::capture_window(session, work.path() + "/kept.png");
    ASSERT_TRUE(sheet_layer_shown_kept(layer)) << tag;
    release_sheet_layer();
    const qvtest::RgbPicture drawn = qvtest::capture_window(session, work.path() + "/drawn.png");
    ASSERT_FALSE(sheet_layer_shown_kept(layer)) << tag;
    ASSERT_EQ(shown.w, drawn.w);
    const auto& v = app().view;
    // Below the status line, which says what each capture wrote.
    const int x0 = int(v.canvas_origin.x) + 2, y0 = int(v.canvas_origin.y) + 40;
    const int x1 = std::min(drawn.w, int(v.canvas_origin.x + v.canvas_size.x) - 2);
    const int y1 = std::min(drawn.h, int(v.canvas_origin.y + v.canvas_size.y) - 2);
    ASSERT_GT(drawn.dark_in(x0, y0, x1, y1), 2000) << tag << ": the layer draws next to nothing";
    // A blend's rounding aside (a picture holds premultiplied colours).
    EXPECT_LE(shown.differing(drawn, x0, y0, x1, y1, 40), 60) << tag;
    ASSERT_TRUE(frames_until_kept(layer)) << tag;
  }
  bool frames_until_kept(int layer) {
    for (int i = 0; i < 20; ++i)
      if (!session.run_frame() || sheet_layer_shown_kept(layer)) return sheet_layer_shown_kept(layer);
    return false;
  }

  ScratchFolder work;
  qvtest::ScopedEnv state{"LOCALAPPDATA", work.path()};
  qvtest::ScopedEnv config{"XDG_CONFIG_HOME", work.path() + "/config"};
  qvtest::ScopedEnv runtime{"XDG_RUNTIME_DIR", work.path()};
  qvtest::ScopedExeFolder exe{work.path()};
  ProgramSession session;
};

// The looks of the working structure (structures placed one after another):
// kept once drawn, and drawn again after a colour change and a pan.
TEST_F(CanvasLayerWindow, TheLooksPictureFollowsAColourChangeAndAPan) {
  ok("{\"cmd\":\"add_structure\",\"smiles\":\"CCO\",\"at\":[30,30]}");
  const std::string reply = ok("{\"cmd\":\"add_structure\",\"smiles\":\"" + many_molecules() + "\",\"at\":[110,150]}");
  const std::string id = id_of(reply);
  ASSERT_FALSE(id.empty()) << reply.substr(0, 200);
  expect_kept_as_drawn(2, "placed");
  ok("{\"cmd\":\"modify\",\"ids\":[\"" + id + "\"],\"color\":\"#D62728\"}");
  expect_kept_as_drawn(2, "coloured red");
  // Panned, as a drag with the hand tool leaves the view.
  app().view.view_pan.x += 90;
  app().view.view_pan.y -= 40;
  expect_kept_as_drawn(2, "panned");
}

// Long texts on the sheet: kept, and drawn again when the words of one change.
TEST_F(CanvasLayerWindow, TheSheetPictureFollowsAnEditedText) {
  std::string words;
  for (int line = 0; line < 240; ++line) words += "H2SO4 cat., reflux 3 h; then NaHCO3 (aq.) and CH2Cl2\\n";
  // Three columns of it, more glyphs than the canvas paints each frame.
  for (const char* at : {"[40,140]", "[160,140]"}) ok("{\"cmd\":\"add_text\",\"text\":\"" + words + "\",\"at\":" + at + "}");
  const std::string reply = ok("{\"cmd\":\"add_text\",\"text\":\"" + words + "\",\"at\":[100,140]}");
  const std::string id = id_of(reply);
  ASSERT_FALSE(id.empty()) << reply.substr(0, 200);
  const int layer = [&] {
    for (int i = 0; i < 20; ++i) {
      session.run_frame();
      if (sheet_layer_shown_kept(0)) return 0;
      if (sheet_layer_shown_kept(1)) return 1;
    }
    return -1;
  }();
  ASSERT_GE(layer, 0) << "the sheet layer is not kept";
  expect_kept_as_drawn(layer, "placed");
  std::string other;
  for (int line = 0; line < 240; ++line) other += "HNO3, Ac2O; then Pd/C, H2 (1 atm) in EtOH at 25 C\\n";
  ok("{\"cmd\":\"modify\",\"ids\":[\"" + id + "\"],\"text\":\"" + other + "\"}");
  expect_kept_as_drawn(layer, "edited");
}

}  // namespace
