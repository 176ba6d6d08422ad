// Quick SMILES entry in a headless user interface: the double Space, Enter and
// Escape.
#include "gui/menus/quick_smiles.h"

#include <gtest/gtest.h>

#include "chem/smiles_writer.h"
#include "menu_fixtures.h"
#include "support/imgui_harness.h"

using Key = quorvane::imgui_compat::Key;

namespace {

class QuickSmilesTest : public qvtest::MenuTest {
 protected:
  // Frames of `seconds` each, with nothing pressed.
  void idle(double seconds) {
    ui.set_frame_time(float(seconds));
    frame();
    ui.set_frame_time(1.0f / 60);
  }
  void frame() {
    ui.frame([&] { draw_quick_smiles_entry(*app); });
  }
  void press(Key key, qvtest::Mods mods = {}) {
    ui.tap(key, mods);
    frame();
  }
  // Space, a short pause, Space: the double press.
  void double_space() {
    press(Key::Space);
    idle(0.1);
    press(Key::Space);
  }
  void type(const std::string& text) {
    ui.type(text);
    frame();
  }
  qvtest::ImGuiHarness ui;
};

}  // namespace

TEST_F(QuickSmilesTest, TwoSpacesWithinFourTenthsOfASecondOpenTheField) {
  press(Key::Space);
  idle(0.5);
  press(Key::Space);  // 0.5 s later: too late
  EXPECT_FALSE(app->quick_smiles.open);
  idle(0.2);
  press(Key::Space);  // a third Space 0.2 s after the second opens it
  EXPECT_TRUE(app->quick_smiles.open);
  EXPECT_EQ(app->quick_smiles.last_space_time, -1e9);

  app->quick_smiles.open = false;
  idle(1);
  press(Key::Space, {true, false, false});
  idle(0.1);
  press(Key::Space, {true, false, false});
  EXPECT_FALSE(app->quick_smiles.open) << "never with Ctrl held";
}

TEST_F(QuickSmilesTest, EnterPlacesTheTrimmedSmilesAndNamesAreRefused) {
  double_space();
  ASSERT_TRUE(app->quick_smiles.open);
  frame();  // the field takes the focus
  type("aspirin");
  press(Key::Enter);
  EXPECT_TRUE(app->quick_smiles.open);
  EXPECT_EQ(app->quick_smiles.message,
            "not a SMILES (name and CAS lookup are not in the editor-only build)");
  EXPECT_EQ(app->quick_smiles.text, "aspirin");  // kept for correction

  app->quick_smiles.text = "  CCO \n";
  EXPECT_TRUE(place_smiles(*app, trim_quick_entry(app->quick_smiles.text), "CCO"));
  EXPECT_EQ(status(), "placed: CCO");
  EXPECT_EQ(quorvane::write_smiles(app->editor.graph), "CCO");
  EXPECT_FALSE(place_smiles(*app, "", ""));
  EXPECT_EQ(trim_quick_entry(" \t\r\n"), "");
}

// A SMILES longer than a fixed field's 255 characters is placed whole.
TEST_F(QuickSmilesTest, ALongSmilesIsTakenWhole) {
  double_space();
  frame();
  std::string smiles = "O";
  for (int i = 0; i < 50; ++i) smiles += "[13CH2]";
  smiles += "O";
  type(smiles);
  EXPECT_EQ(app->quick_smiles.text, smiles);
  press(Key::Enter);
  EXPECT_FALSE(app->quick_smiles.open) << app->quick_smiles.message;
  EXPECT_EQ(app->editor.graph.live_atom_count, 52);
}

// The empty sheet says "type a SMILES to load": a SMILES typed there opens the
// field holding all of it, whatever it starts with (an atom, a bracket atom, the
// wildcard); a tool's letter or a ring size opens nothing.
TEST_F(QuickSmilesTest, ASmilesTypedOnTheEmptySheetOpensTheFieldHoldingIt) {
  const struct {
    const char* typed;
    bool opens;
  } cases[] = {{"*CC", true}, {"[NH4+]", true}, {"CCO", true}, {"c1ccccc1", true}, {"x", false}, {"6", false}};
  for (const auto& c : cases) {
    app->quick_smiles.open = false;
    app->quick_smiles.text.clear();
    idle(1);
    type(c.typed);
    frame();
    frame();
    EXPECT_EQ(app->quick_smiles.open, c.opens) << c.typed;
    if (c.opens) EXPECT_EQ(app->quick_smiles.text, c.typed);
    press(Key::Escape);
  }
}

TEST_F(QuickSmilesTest, EscapeClosesAndTheNextOpeningIsEmpty) {
  double_space();
  frame();
  type("C1CC");
  press(Key::Escape);
  EXPECT_FALSE(app->quick_smiles.open);
  idle(1);
  double_space();
  EXPECT_TRUE(app->quick_smiles.open);
  EXPECT_EQ(app->quick_smiles.text, "");
  EXPECT_TRUE(app->quick_smiles.message.empty());
}
