// Real input reaching the editor tools: the program runs in a window under Xvfb,
// xdotool presses keys and the mouse button there, and regions of the presented
// frames are compared before and after (ink where the tools drew, blank again
// after Ctrl+Z).
#include <gtest/gtest.h>
#include <imgui.h>
#include <imgui_internal.h>
#include <stb_image.h>

#include <array>
#include <cmath>
#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "app/dialogs.h"
#include "app_test_support.h"
#include "gui/canvas/selection_box.h"
#include "gui/commands/command_table.h"
#include "program/program_session.h"
#include "support/oracle.h"
#include "window_driver.h"
#include "support/test_app.h"
#include "workspace/state/undo_history.h"

using qvtest::ScratchFolder;
using quorvane::test::have_program;
using quorvane::test::run_command;

namespace {

class ToolInputWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    QV_NEED_ORACLE(have_program("xdotool"), "xdotool");
    ASSERT_TRUE(qvtest::ship_style_presets(work.path()));
    ASSERT_TRUE(session.start({}));
    app = std::make_unique<qvtest::TestApp>(*session.app());
    for (int i = 0; i < 90; ++i) ASSERT_TRUE(session.run_frame());  // past the splash
  }
  void TearDown() override { session.finish(); }

  void frames(int n) {
    for (int i = 0; i < n; ++i) ASSERT_TRUE(session.run_frame());
  }
  // xdotool aimed at the program's window; the frames after it let the window
  // take the events (a frame a letter of a typed word).
  void xdo(const std::string& args) {
    ASSERT_EQ(run_command("xdotool search --sync --name '^Quorvane' " + args + " >/dev/null 2>&1").status, 0)
        << args;
    ASSERT_TRUE(qvtest::take_sent_events(session, 3));
  }
  // The window library reads the pointer from a cached global position that only
  // device events refresh, and a warped pointer sends none; a click of button 8,
  // which nothing here uses, makes the new position count.
  void move(int x, int y) {
    xdo("mousemove --window %1 " + std::to_string(x) + " " + std::to_string(y));
    ASSERT_EQ(run_command("xdotool click --delay 0 8").status, 0);  // its default waits 100 ms after
    frames(3);
  }
  // Down and up in separate frames: both in one event poll would never show the
  // key as pressed.
  void key(const std::string& keys) {
    xdo("keydown " + keys);
    xdo("keyup " + keys);
  }
  void button(bool down) {
    ASSERT_EQ(run_command(std::string("xdotool ") + (down ? "mousedown" : "mouseup") + " 1").status, 0);
    frames(3);
  }
  qvtest::RgbPicture capture(const std::string& name) { return qvtest::capture_window(session, work.file(name)); }
  // The window pixel of an atom of the working structure.
  void atom_spot(int32_t atom, int& x, int& y) const {
    const quorvane::AtomRecord& a = app->editor.graph.atoms[size_t(atom)];
    x = int(app->view.canvas_origin.x + app->view.graph_offset.x + app->view.graph_scale * a.x);
    y = int(app->view.canvas_origin.y + app->view.graph_offset.y + app->view.graph_scale * a.y);
  }
  // A new document, and the text typed over its empty sheet.
  void type_on_an_empty_sheet(const std::string& text) {
    int x = 0, y = 0;
    free_spot(x, y);
    move(x, y);
    xdo("key --window %1 --delay 0 ctrl+n");
    ASSERT_EQ(app->editor.graph.live_atom_count, 0);
    xdo("type --window %1 --delay 40 " + text);
    frames(3);
  }
  // A spot of the page well away from the start-up structure (upper left).
  void free_spot(int& x, int& y) const {
    x = int(app->view.canvas_origin.x + 0.62f * app->view.canvas_size.x);
    y = int(app->view.canvas_origin.y + 0.62f * app->view.canvas_size.y);
  }

  ScratchFolder work;
  qvtest::ScopedEnv state{"LOCALAPPDATA", work.path()};
  qvtest::ScopedEnv runtime{"XDG_RUNTIME_DIR", work.path()};
  qvtest::ScopedExeFolder exe{work.path()};
  ProgramSession session;
  std::unique_ptr<qvtest::TestApp> app;
};

}  // namespace

TEST_F(ToolInputWindow, JAndAClickDrawASecondBenzeneThereAndCtrlZTakesItAway) {
  const int start_atoms = app->editor.graph.live_atom_count;
  ASSERT_EQ(start_atoms, 6);
  int x = 0, y = 0;
  free_spot(x, y);
  const qvtest::RgbPicture before = capture("before.png");
  ASSERT_EQ(before.w, 1280);
  EXPECT_LT(before.dark_in(x - 40, y - 40, x + 40, y + 40), 5) << "the spot is not blank";

  move(x, y);
  key("j");
  EXPECT_EQ(app->current_tool, TOOL_RING);
  button(true);
  button(false);
  frames(3);
  EXPECT_EQ(app->editor.graph.live_atom_count, 12);
  const qvtest::RgbPicture ring = capture("ring.png");
  EXPECT_GT(ring.dark_in(x - 40, y - 40, x + 40, y + 40), 60) << "no ring drawn at the click";

  move(x + 300, y + 200);  // the Ring tool's preview follows the mouse
  key("ctrl+z");
  frames(3);
  EXPECT_EQ(app->editor.graph.live_atom_count, 6);
  const qvtest::RgbPicture undone = capture("undone.png");
  EXPECT_LT(undone.dark_in(x - 40, y - 40, x + 40, y + 40), 5) << "the ring is still there";
}

TEST_F(ToolInputWindow, ADragWithTheDrawToolMakesABondAndALetterOverItsEndSetsTheElement) {
  int x = 0, y = 0;
  free_spot(x, y);
  const qvtest::RgbPicture before = capture("blank.png");
  EXPECT_EQ(before.marked(x - 30, y - 30, x + 30, y + 30), 0);
  move(x, y);
  key("x");
  EXPECT_EQ(app->current_tool, TOOL_DRAW_ATOM);
  button(true);
  for (int i = 1; i <= 4; ++i) move(x + 12 * i, y);
  button(false);
  ASSERT_EQ(app->editor.graph.live_atom_count, 8);
  // The bond snaps to one standard length along the drag.
  int end = -1;
  for (int32_t a : app->editor.graph.atom_slots()) end = a;
  const quorvane::AtomRecord& e = app->editor.graph.atoms[size_t(end)];
  const int ex = int(app->view.canvas_origin.x + app->view.graph_offset.x + app->view.graph_scale * e.x);
  const int ey = int(app->view.canvas_origin.y + app->view.graph_offset.y + app->view.graph_scale * e.y);
  EXPECT_GT(ex, x + 5);
  EXPECT_NEAR(ey, y, 2);
  move(x + 200, y + 150);
  const qvtest::RgbPicture bond = capture("bond.png");
  EXPECT_GT(bond.marked(x, y - 4, ex, y + 4), 2 * (ex - x) / 3) << "no bond drawn along the drag";

  // O over the bond's free end makes that atom an oxygen: its label appears there.
  move(ex, ey);
  key("o");
  EXPECT_EQ(app->editor.graph.atoms[size_t(end)].elem, 8);
  move(x + 200, y + 150);
  const qvtest::RgbPicture oxygen = capture("oxygen.png");
  EXPECT_GT(oxygen.dark_in(ex - 6, ey - 9, ex + 24, ey + 9), bond.dark_in(ex - 6, ey - 9, ex + 24, ey + 9) + 10)
      << "no label at the bond's end";
  key("ctrl+z");
  EXPECT_EQ(app->editor.graph.atoms[size_t(end)].elem, 6);
}

// Taps with no hold between press and release (a fast typist, or xdotool without
// a delay) reach the window within one frame's events: each still acts once.
TEST_F(ToolInputWindow, KeysTappedWithinOneFrameEachActOnce) {
  int x = 0, y = 0;
  free_spot(x, y);
  move(x, y);
  xdo("key --window %1 --delay 0 j");
  EXPECT_EQ(app->current_tool, TOOL_RING) << "the tap of J was lost";
  button(true);
  button(false);
  move(x + 150, y);
  button(true);
  button(false);
  ASSERT_EQ(app->editor.graph.live_atom_count, 18);
  move(x + 300, y + 200);
  // Two taps of Ctrl+Z before the next frame undo both rings (no frame runs while
  // they are sent). Two taps within one xdotool call, or two calls within the
  // same millisecond, would share a time stamp, which the window library takes for
  // the key repeat of a held key: the second call waits 10 ms.
  const std::string tap = "xdotool key --window \"$W\" --delay 0 ctrl+z";
  ASSERT_EQ(run_command("W=$(xdotool search --name '^Quorvane' | head -1); " + tap + "; sleep 0.01; " + tap).status,
            0);
  frames(3);
  EXPECT_EQ(app->editor.graph.live_atom_count, 6);
}

TEST_F(ToolInputWindow, CtrlShiftEOverTheCanvasSavesTheQuickPng) {
  int x = 0, y = 0;
  free_spot(x, y);
  move(x, y);
  const std::string path = work.file("quick.png");
  button(true);  // the canvas takes the focus
  button(false);
  queue_dialog_answer(path);
  xdo("key --window %1 --delay 0 ctrl+shift+e");
  frames(3);
  EXPECT_EQ(app->status_text, "saved PNG: " + path);
  int w = 0, h = 0, n = 0;
  EXPECT_TRUE(stbi_info(path.c_str(), &w, &h, &n)) << "no PNG written";
}

// Ctrl+C with nothing selected copies the whole structure; Ctrl+V over the
// canvas puts the copy where the pointer is, and the frame shows it there.
TEST_F(ToolInputWindow, CtrlCAndCtrlVPasteTheStructureAtThePointer) {
  int x = 0, y = 0;
  free_spot(x, y);
  move(x, y);
  const qvtest::RgbPicture before = capture("before_paste.png");
  const int atoms = app->editor.graph.live_atom_count;
  xdo("key --window %1 --delay 0 ctrl+c");
  EXPECT_EQ(app->status_text.substr(0, 7 + std::to_string(atoms).size()), "copied " + std::to_string(atoms));
  xdo("key --window %1 --delay 0 ctrl+v");
  frames(3);
  EXPECT_EQ(app->status_text, "pasted 1 object");
  // The frames fold the pasted structure into the working one.
  EXPECT_EQ(app->editor.graph.live_atom_count, 2 * atoms);
  const qvtest::RgbPicture after = capture("after_paste.png");
  // The copy is drawn around the pointer, where the page was blank.
  EXPECT_TRUE(before.blank(x - 40, y - 40, x + 40, y + 40));
  EXPECT_GT(after.dark_in(x - 60, y - 60, x + 60, y + 60), 80);
}

TEST_F(ToolInputWindow, AtFirstStartTheToolStripShowsEveryColumnOfButtons) {
  // No settings file in the scratch folder: the strip is as wide as its buttons.
  ASSERT_GE(app->toolstrip_columns, 3);
  EXPECT_GE(app->settings.toolstrip_width, 16 + 48.0f * float(app->toolstrip_columns));
  const qvtest::RgbPicture f = capture("strip.png");
  // The last column's first buttons (benzene, the coordination sphere) are drawn
  // left of the splitter.
  const int x0 = 8 + 48 * (app->toolstrip_columns - 1);
  EXPECT_GT(f.dark_in(x0, 30, x0 + 44, 110), 40) << "the last column is hidden";
  EXPECT_LT(x0 + 44, int(app->settings.toolstrip_width) - 7);
}

// The start-up benzene selected whole: its box handles stand off its atoms, and
// the top handle dragged far past the bottom leaves the ring its shape at a
// fifth of its size instead of a point.
TEST_F(ToolInputWindow, TheTopHandleDraggedPastTheBottomNeverCollapsesTheRing) {
  app->current_tool = TOOL_SELECT;
  int x = 0, y = 0;
  free_spot(x, y);
  move(x, y);
  xdo("key --window %1 --delay 0 ctrl+a");
  ObjectBox box;
  ASSERT_TRUE(selection_box(*app, box));
  const ImVec2 origin(app->view.canvas_origin.x, app->view.canvas_origin.y);
  const std::array<ImVec2, 8> handles = box_handle_points(*app, origin, box);
  const quorvane::MoleculeGraph& g = app->editor.graph;
  for (int32_t a : g.atom_slots()) {
    const ImVec2 atom(app->view.canvas_origin.x + app->view.graph_offset.x + app->view.graph_scale * g.atoms[size_t(a)].x,
                      app->view.canvas_origin.y + app->view.graph_offset.y + app->view.graph_scale * g.atoms[size_t(a)].y);
    for (const ImVec2 h : handles) EXPECT_GT(std::hypot(h.x - atom.x, h.y - atom.y), 10) << "a handle on atom " << a;
  }
  auto span = [&](int32_t p, int32_t q) {
    return std::hypot(g.atoms[size_t(p)].x - g.atoms[size_t(q)].x, g.atoms[size_t(p)].y - g.atoms[size_t(q)].y);
  };
  const float d03 = span(0, 3), d14 = span(1, 4);
  const ImVec2 top = handles[1];
  move(int(top.x), int(top.y));
  button(true);
  for (int step = 1; step <= 6; ++step) move(int(top.x), int(top.y) + 60 * step);
  button(false);
  EXPECT_NEAR(span(0, 3), 0.2f * d03, 0.02f * d03) << "not a fifth of the ring";
  EXPECT_NEAR(span(1, 4), 0.2f * d14, 0.02f * d14) << "the ring lost its shape";
}

// Twenty Ctrl+Z taps 10 ms apart, each its own xdotool call (as a script or a
// fast hand sends them), while the window runs its own loop, idle waits
// included: the events fall across frames anywhere, and a frame can take a
// key's press with the Ctrl release that follows it. Every tap undoes one step,
// and the Z never reaches the hovered atom as an element key. (Taps sent with no
// gap at all reach the X server within one millisecond of each other, and the
// window library's X reader then loses some of them on a loaded machine: the
// server delivers all of them, the library's queue holds fewer.)
TEST_F(ToolInputWindow, TwentyQuickCtrlZTapsUndoTwentyStepsAndChangeNoAtom) {
  for (int i = 0; i < 44; ++i) {
    push_undo(*app);
    app->editor.graph.atoms[0].x += 0.01f;
    frames(1);
  }
  const quorvane::AtomRecord& a = app->editor.graph.atoms[1];
  move(int(app->view.canvas_origin.x + app->view.graph_offset.x + app->view.graph_scale * a.x),
       int(app->view.canvas_origin.y + app->view.graph_offset.y + app->view.graph_scale * a.y));
  ASSERT_EQ(app->hovered_atom, 1);
  // Sent to the focused window (the test server's input) and, the second time,
  // to the window itself (another client's events, which come in other bursts).
  for (const char* aim : {"", "--window \"$W\" "}) {
    const size_t steps = app->undo_stack.size();
    std::atomic<bool> done{false};
    std::thread taps([&] {
      run_command(std::string("W=$(xdotool search --name '^Quorvane' | head -1); for i in $(seq 20); do sleep 0.01; xdotool key ") +
                  aim + "--delay 0 ctrl+z; done");
      done = true;
    });
    bool element_changed = false;
    auto watch = [&] {
      session.run_frame();
      element_changed |= app->editor.graph.atoms[1].elem != 6;
    };
    while (!done) {
      watch();
      session.wait_while_idle();
    }
    taps.join();
    for (int i = 0; i < 60; ++i) watch();  // the taps still queued take two frames each
    EXPECT_EQ(steps - app->undo_stack.size(), 20u) << (*aim ? "to the window" : "to the focus");
    EXPECT_FALSE(element_changed) << "a Z acted as an element key";
  }
}

// The empty sheet's hint says "type a SMILES to load": typed on the empty sheet,
// a SMILES opens the quick field holding it, and Enter places it. Space twice
// opens the field inside the window. Escape closes an open menu.
TEST_F(ToolInputWindow, ASmilesTypedOnTheEmptySheetLoadsAndEscapeClosesMenus) {
  // The field holds all that was typed, the wildcard it starts with too.
  type_on_an_empty_sheet("'*CC'");
  ASSERT_TRUE(app->quick_smiles.open) << "typing did not open the field";
  EXPECT_EQ(app->quick_smiles.text, "*CC");
  xdo("key --window %1 --delay 0 Escape");
  frames(3);
  ASSERT_FALSE(app->quick_smiles.open);

  type_on_an_empty_sheet("CCO");
  ASSERT_TRUE(app->quick_smiles.open) << "typing did not open the field";
  EXPECT_EQ(app->quick_smiles.text, "CCO");
  xdo("key --window %1 --delay 0 Return");
  frames(3);
  EXPECT_EQ(app->editor.graph.live_atom_count, 3) << app->status_text;
  EXPECT_EQ(app->status_text, "placed: CCO");

  // Space twice (ethanol is drawn now, so letters act as keys again): the field,
  // wholly inside the window.
  xdo("key --window %1 --delay 100 space space");
  frames(4);
  ASSERT_TRUE(app->quick_smiles.open);
  const ImGuiWindow* field = ImGui::FindWindowByName("##quick_input");
  ASSERT_NE(field, nullptr);
  EXPECT_GE(field->Pos.y, 0);
  EXPECT_LE(field->Pos.y + field->Size.y, ImGui::GetIO().DisplaySize.y);
  xdo("key --window %1 --delay 0 Escape");
  frames(3);
  EXPECT_FALSE(app->quick_smiles.open);

  ASSERT_TRUE(qvtest::click_window(session, 58, 11));  // "File"
  frames(4);
  ASSERT_TRUE(ImGui::IsPopupOpen("", ImGuiPopupFlags_AnyPopupId)) << "the File menu did not open";
  xdo("key --window %1 --delay 0 Escape");
  frames(3);
  EXPECT_FALSE(ImGui::IsPopupOpen("", ImGuiPopupFlags_AnyPopupId)) << "Escape left the menu open";
}

// Delete takes what is selected, not the atom the pointer happens to rest on; with
// nothing selected it takes the atom under the pointer, but only while the
// pointer is over the canvas itself (not over a dialog in front of it). Escape
// closes the Keyboard Shortcuts dialog.
TEST_F(ToolInputWindow, DeleteTakesTheSelectionBeforeTheAtomUnderThePointer) {
  app->current_tool = TOOL_SELECT;
  int x = 0, y = 0;
  atom_spot(0, x, y);
  move(x, y);
  ASSERT_EQ(app->hovered_atom, 0);
  key("ctrl+a");
  key("Delete");
  EXPECT_EQ(app->editor.graph.live_atom_count, 0) << "Delete took the atom under the pointer, not the selection";
  key("ctrl+z");
  ASSERT_EQ(app->editor.graph.live_atom_count, 6);
  app->selection.clear();

  auto dialog_open = [] {
    const ImGuiWindow* w = ImGui::FindWindowByName("Keyboard Shortcuts");
    return w && w->WasActive;
  };
  run_command(*app, "settings.shortcuts");
  frames(3);
  ASSERT_TRUE(dialog_open());
  move(x, y);
  key("Delete");
  EXPECT_EQ(app->editor.graph.live_atom_count, 6) << "an atom behind the dialog was deleted";
  key("Escape");
  EXPECT_FALSE(dialog_open()) << "Escape left the dialog open";
  move(x, y);
  ASSERT_GE(app->hovered_atom, 0);
  key("Delete");
  EXPECT_EQ(app->editor.graph.live_atom_count, 5);
}

// Enter over an atom, or on the current atom with the pointer off the drawing,
// opens its label editor. While it is open a typed letter is the label's, not an
// element key; Escape leaves the atom as it was, Enter applies the label: N on a
// benzene carbon makes pyridine, in one undo step. (An edit renumbers the atoms:
// the changed one is found again as the atom under the pointer.)
TEST_F(ToolInputWindow, EnterOverAnAtomEditsItsLabel) {
  const quorvane::MoleculeGraph& g = app->editor.graph;
  auto count_of = [&](int element) {
    int n = 0;
    for (int32_t a : g.atom_slots()) n += g.atoms[size_t(a)].elem == element;
    return n;
  };
  app->current_tool = TOOL_SELECT;
  struct Case {
    bool over_atom;  // else the pointer rests on the blank page and atom 4 is current
    const char* letter;
    const char* close;
    int nitrogens;
  };
  const Case cases[] = {{false, "o", "Escape", 0}, {true, "N", "Escape", 0}, {true, "N", "Return", 1}};
  const size_t steps = app->undo_stack.size();
  int x = 0, y = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.over_atom ? "over atom 1, " : "current atom 4, ") + c.letter + ", " + c.close);
    app->selection.clear();
    if (c.over_atom) {
      atom_spot(1, x, y);
    } else {
      free_spot(x, y);
      app->selection.current_atom = 4;
    }
    move(x, y);
    key("Return");
    ASSERT_TRUE(app->inplace.inline_edit_active) << "Enter opened no label editor";
    EXPECT_EQ(app->label_edit_atom, c.over_atom ? 1 : 4);
    xdo(std::string("type --window %1 --delay 40 ") + c.letter);
    EXPECT_STREQ(app->inplace.label_edit_text, c.letter);
    EXPECT_EQ(count_of(6), 6) << "the letter acted as an element key";
    key(c.close);
    EXPECT_FALSE(app->inplace.inline_edit_active);
    EXPECT_TRUE(app->atom_label_texts.empty());
    EXPECT_EQ(count_of(7), c.nitrogens);
    EXPECT_EQ(app->undo_stack.size(), steps + size_t(c.nitrogens));
  }
  ASSERT_GE(app->hovered_atom, 0);
  EXPECT_EQ(g.atoms[size_t(app->hovered_atom)].elem, 7) << "the label went to another atom";
  EXPECT_EQ(g.live_atom_count, 6);
  key("ctrl+z");
  EXPECT_EQ(count_of(6), 6);
}

// C pressed again and again over a ring carbon walks the key's list: the atom's
// element changes renumber the ring between presses, and the list goes on with
// the renumbered atom rather than starting over at carbon.
TEST_F(ToolInputWindow, CPressedOverARingCarbonWalksTheListThroughRenumbering) {
  const quorvane::MoleculeGraph& g = app->editor.graph;
  int x = 0, y = 0;
  atom_spot(2, x, y);
  move(x, y);
  const struct {
    int element;
    uint8_t shown;
  } presses[] = {{6, 0}, {6, 1}, {17, 0}, {20, 0}, {29, 0}};  // C, C with its label, Cl, Ca, Cu
  for (size_t i = 0; i < std::size(presses); ++i) {
    SCOPED_TRACE("press " + std::to_string(i + 1));
    key("c");
    frames(2);  // the frame after an edit renumbers
    const int32_t a = app->hovered_atom;
    ASSERT_GE(a, 0) << "the pointer left the atom";
    EXPECT_EQ(g.atoms[size_t(a)].elem, presses[i].element);
    EXPECT_EQ(g.atoms[size_t(a)].label_show, presses[i].shown);
  }
  EXPECT_EQ(g.live_atom_count, 6);
}

// A charge's mark on the canvas has a hit box (beside an unlabelled carbon and at
// the end of a label): dragged, it moves and shows its frame and grip; a double
// click puts it back. (Edits may renumber the atoms: each is found again.)
TEST_F(ToolInputWindow, ACanvasChargeMarkIsDraggedAndPutBack) {
  const quorvane::MoleculeGraph& g = app->editor.graph;
  auto find_atom = [&](int element, int charge) {
    for (int32_t a : g.atom_slots())
      if (g.atoms[size_t(a)].elem == element && g.atoms[size_t(a)].charge == charge) return a;
    return -1;
  };
  auto key_over = [&](int32_t atom, const char* k) {
    int x = 0, y = 0;
    atom_spot(atom, x, y);
    move(x, y);
    key(k);
  };
  key_over(0, "equal");
  const int32_t carbon = find_atom(6, 1);
  ASSERT_GE(carbon, 0);
  int32_t far = -1;  // the atom across the ring
  float best = 0;
  for (int32_t a : g.atom_slots()) {
    const float d = std::hypot(g.atoms[size_t(a)].x - g.atoms[size_t(carbon)].x, g.atoms[size_t(a)].y - g.atoms[size_t(carbon)].y);
    if (d > best) best = d, far = a;
  }
  key_over(far, "n");
  ASSERT_GE(find_atom(7, 0), 0);
  key_over(find_atom(7, 0), "equal");
  const int32_t nitrogen = find_atom(7, 1);
  ASSERT_GE(nitrogen, 0);
  app->current_tool = TOOL_SELECT;
  int x = 0, y = 0;
  free_spot(x, y);
  move(x, y);
  auto box_of = [&](int32_t atom) -> const ChargeHitBox* {
    for (const ChargeHitBox& b : app->charge_hit_boxes)
      if (b.atom == atom) return &b;
    return nullptr;
  };
  const ChargeHitBox* label_box = box_of(nitrogen);
  ASSERT_NE(label_box, nullptr) << "no hit box for the charge after a label";
  int ax = 0, ay = 0;
  atom_spot(nitrogen, ax, ay);
  EXPECT_GT(label_box->x0, float(ax)) << "the box is not after the label";
  const int32_t c = find_atom(6, 1);
  const ChargeHitBox* box = box_of(c);
  ASSERT_NE(box, nullptr) << "no hit box for the carbon's charge";
  const int cx = int((box->x0 + box->x1) / 2), cy = int((box->y0 + box->y1) / 2);

  move(cx, cy);
  button(true);
  for (int i = 1; i <= 4; ++i) move(cx + 8 * i, cy);
  button(false);
  const auto mark = g.charge_marks.find(c);
  ASSERT_NE(mark, g.charge_marks.end()) << "the drag did not move the charge";
  EXPECT_NEAR(mark->second.dx * app->view.graph_scale, 32, 2);
  EXPECT_NEAR(mark->second.dy, 0, 0.05);
  box = box_of(c);
  ASSERT_NE(box, nullptr);
  EXPECT_NEAR((box->x0 + box->x1) / 2, float(cx + 32), 3) << "the hit box stayed behind";
  const qvtest::RgbPicture moved = capture("moved_charge.png");
  int blue = 0;
  for (int py = int(box->y0) - 4; py < int(box->y1) + 7; ++py)
    for (int px = int(box->x0) - 4; px < int(box->x1) + 7; ++px) {
      const unsigned char* p = moved.at(px, py);
      blue += std::abs(p[0] - 0x28) < 24 && std::abs(p[1] - 0x6E) < 24 && std::abs(p[2] - 0xDC) < 24;
    }
  EXPECT_GT(blue, 20) << "no frame and grip around the dragged charge";

  // The two clicks within the double-click time, while the window runs its loop.
  move(int((box->x0 + box->x1) / 2), int((box->y0 + box->y1) / 2));
  std::atomic<bool> done{false};
  std::thread clicks([&] {
    run_command("xdotool click --repeat 2 --delay 60 1");
    done = true;
  });
  while (!done) {
    session.run_frame();
    session.wait_while_idle();
  }
  clicks.join();
  frames(3);
  EXPECT_EQ(g.charge_marks.count(c), 0u) << "the double click did not put the charge back";
}

// A name typed on the empty sheet opens the quick field with its first letter
// kept; a letter that picks a tool still picks it.
TEST_F(ToolInputWindow, ANameTypedOnTheEmptySheetKeepsItsFirstLetter) {
  type_on_an_empty_sheet("aspirin");
  ASSERT_TRUE(app->quick_smiles.open) << "typing did not open the field";
  EXPECT_EQ(app->quick_smiles.text, "aspirin");
  key("Escape");
  ASSERT_FALSE(app->quick_smiles.open);
  key("j");
  EXPECT_EQ(app->current_tool, TOOL_RING);
  EXPECT_FALSE(app->quick_smiles.open);
}
