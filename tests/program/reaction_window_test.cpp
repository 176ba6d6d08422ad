// A reaction in a real window (under Xvfb): a sheet with A + B -> C opens, the
// pointer chooses Structure > Analyze Stoichiometry, the table's ink appears under
// the arrow, and Ctrl+Right makes a new arrow and a copy of the structure.
#include <gtest/gtest.h>
#include <imgui.h>
#include <imgui_internal.h>
#include <stb_image.h>

#include <string>

#include "app_test_support.h"
#include "chem/smiles_reader.h"
#include "document/qvd_writer.h"
#include "layout2d/coordgen_layout.h"
#include "program/program_session.h"
#include "support/oracle.h"
#include "workspace/app_state.h"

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

// The window library reads the pointer from a cached position that only device
// events refresh, and a warped pointer sends none: a click of button 8, which
// nothing uses, makes the new position count.
bool move_to(ProgramSession& session, int x, int y) {
  const bool ok = run_command("xdotool search --sync --name '^Quorvane' mousemove --window %1 " + std::to_string(x) +
                              " " + std::to_string(y) + " >/dev/null 2>&1")
                          .status == 0 &&
                  run_command("xdotool click 8 >/dev/null 2>&1").status == 0;
  for (int i = 0; i < 3; ++i) session.run_frame();
  return ok;
}

// Walks the pointer along a line until the user interface hovers the item with
// that label in the named window (in its menu bar when asked); true with the
// pointer left there.
bool hover_item(ProgramSession& session, const char* window, const char* label, bool menu_bar, int x0, int y0,
                int dx, int dy, int steps) {
  for (int i = 0; i < steps; ++i) {
    if (!move_to(session, x0 + dx * i, y0 + dy * i)) return false;
    ImGuiWindow* w = ImGui::FindWindowByName(window);
    if (!w) continue;
    const ImGuiID id = menu_bar ? ImHashStr(label, 0, w->GetID("##menubar")) : w->GetID(label);
    if (GImGui->HoveredIdPreviousFrame == id) return true;
  }
  return false;
}

struct Frame {
  int w = 0, h = 0;
  std::vector<unsigned char> rgb;
  int differing(const Frame& o, int x0, int y0, int x1, int y1) const {
    int n = 0;
    for (int y = std::max(y0, 0); y < std::min(y1, h); ++y)
      for (int x = std::max(x0, 0); x < std::min(x1, w); ++x) {
        const size_t i = (size_t(y) * size_t(w) + size_t(x)) * 3;
        n += rgb[i] != o.rgb[i] || rgb[i + 1] != o.rgb[i + 1] || rgb[i + 2] != o.rgb[i + 2];
      }
    return n;
  }
  int dark_in(int x0, int y0, int x1, int y1) const {
    int n = 0;
    for (int y = std::max(y0, 0); y < std::min(y1, h); ++y)
      for (int x = std::max(x0, 0); x < std::min(x1, w); ++x) {
        const unsigned char* p = &rgb[(size_t(y) * size_t(w) + size_t(x)) * 3];
        n += p[0] + p[1] + p[2] < 3 * 110;
      }
    return n;
  }
};

Frame capture(ProgramSession& session, const std::string& png) {
  AppState& app = *session.app();
  app.capture_request = CaptureRequest{1, false, 0, 0, 1280, 800, png};
  session.run_frame();
  Frame f;
  int n = 0;
  unsigned char* px = stbi_load(png.c_str(), &f.w, &f.h, &n, 3);
  if (!px) return Frame{};
  f.rgb.assign(px, px + size_t(f.w) * size_t(f.h) * 3);
  stbi_image_free(px);
  return f;
}

int count_kind(const AppState& app, uint8_t kind) {
  int n = 0;
  for (const quorvane::SheetObject& o : app.document.current_sheet()->objects) n += o.kind() == kind;
  return n;
}

}  // namespace

TEST(ReactionWindowTest, AnalyzeStoichiometryFromTheMenuAndCtrlRight) {
  QV_NEED_ORACLE(have_program("xdotool"), "xdotool");
  ScratchFolder work;
  qvtest::ScopedEnv state("LOCALAPPDATA", work.path());
  qvtest::ScopedEnv runtime("XDG_RUNTIME_DIR", work.path());
  qvtest::ScopedExeFolder exe(work.path());
  const std::string qvd = work.file("ester.qvd");
  ASSERT_TRUE(quorvane::save_document(esterification(), qvd));

  ProgramSession session;
  ASSERT_TRUE(session.start({qvd}));
  AppState& app = *session.app();
  for (int i = 0; i < 90; ++i) ASSERT_TRUE(session.run_frame());  // past the splash
  const Frame before = capture(session, work.file("before.png"));
  ASSERT_EQ(before.w, 1280);

  // The region under the arrow, where the table goes: blank before.
  auto to_screen = [&](float x, float y) {
    return std::pair<int, int>{int(app.canvas_origin.x + app.view_pan.x + app.view_zoom * x),
                               int(app.canvas_origin.y + app.view_pan.y + app.view_zoom * y)};
  };
  const auto [ax0, ay] = to_screen(100, 62);
  const auto [ax1, ay_unused] = to_screen(130, 62);
  (void)ay_unused;
  const int below = ay + int(app.view_zoom * 15), bottom = ay + int(app.view_zoom * 60);
  EXPECT_LT(before.dark_in(ax0, below, ax1, bottom), 10);

  ASSERT_TRUE(hover_item(session, "##MainMenuBar", "Structure", true, 60, 11, 6, 0, 60));
  ASSERT_EQ(run_command("xdotool click 1 >/dev/null 2>&1").status, 0);
  for (int i = 0; i < 4; ++i) ASSERT_TRUE(session.run_frame());
  const ImGuiWindow* popup = ImGui::FindWindowByName("##Menu_00");
  ASSERT_NE(popup, nullptr);
  const int px = int(popup->Pos.x + 30), py = int(popup->Pos.y + 6);
  ASSERT_TRUE(hover_item(session, "##Menu_00", "Analyze Stoichiometry", false, px, py, 0, 4, 120));
  ASSERT_EQ(run_command("xdotool click 1 >/dev/null 2>&1").status, 0);
  for (int i = 0; i < 4; ++i) ASSERT_TRUE(session.run_frame());
  EXPECT_EQ(app.status_text, "stoichiometry: 1 placed, 0 refreshed - double-click a cell to enter amounts");
  ASSERT_EQ(count_kind(app, quorvane::SheetObject::STOICH_TABLE), 1);
  const Frame after = capture(session, work.file("after.png"));
  const quorvane::PlacedStoichTable* table = nullptr;
  for (const quorvane::SheetObject& o : app.document.current_sheet()->objects)
    if (const auto* t = o.get_if<quorvane::PlacedStoichTable>()) table = t;
  ASSERT_NE(table, nullptr);
  EXPECT_GT(table->y, 62);  // under the arrow
  const auto [tx0, ty0] = to_screen(table->x, table->y);
  const auto [tx1, ty1] = to_screen(table->x + table->w, table->y + table->h);
  EXPECT_GT(after.differing(before, tx0, ty0, tx1, ty1), 2000) << "no table at " << tx0 << "," << ty0;
  EXPECT_GT(after.dark_in(tx0, ty0, tx1, ty1), before.dark_in(tx0, ty0, tx1, ty1) + 150);

  // Ctrl+Right from the structure in the editor (the sheet's free molecules are
  // one structure): an arrow to its right and a copy of it past the arrow to edit,
  // and the new step's table.
  const int arrows = count_kind(app, quorvane::SheetObject::ARROW);
  const int atoms = app.editor.graph.live_atom_count;
  ASSERT_TRUE(move_to(session, (tx0 + tx1) / 2, bottom + 40));
  // Down and up in separate frames, so that the key is seen pressed.
  ASSERT_EQ(run_command("xdotool search --sync --name '^Quorvane' keydown --window %1 ctrl+Right >/dev/null 2>&1").status, 0);
  for (int i = 0; i < 3; ++i) ASSERT_TRUE(session.run_frame());
  ASSERT_EQ(run_command("xdotool search --sync --name '^Quorvane' keyup --window %1 ctrl+Right >/dev/null 2>&1").status, 0);
  for (int i = 0; i < 3; ++i) ASSERT_TRUE(session.run_frame());
  EXPECT_EQ(count_kind(app, quorvane::SheetObject::ARROW), arrows + 1);
  EXPECT_EQ(app.editor.graph.live_atom_count, 2 * atoms);
  EXPECT_EQ(count_kind(app, quorvane::SheetObject::STOICH_TABLE), 2);
  EXPECT_EQ(app.status_text, "stoichiometry: 1 placed, 1 refreshed - double-click a cell to enter amounts");
}
