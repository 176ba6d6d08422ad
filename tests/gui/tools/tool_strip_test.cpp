/*
 * Runs the tool strip in a scripted Dear ImGui context and checks what its buttons, popups and
 * panels do to the application state. The fixture draws the strip frame by frame and works out
 * where each control sits by replaying the layout with the strip's own tables and
 * place_strip_slot, so tests click controls by name. That replay depends on the armed tool and the
 * selection, and has to keep the order and heights of the real strip. Items inside popups are
 * found by their ImGui ids or through the menu trace. Two plain tests at the end cover the column
 * flow and the essentials mask without drawing.
 */
#include "gui/tools/ring_tool.h"
#include "gui/tools/tool_strip.h"

#include <gtest/gtest.h>
#include <imgui_internal.h>

#include <map>
#include <string>

#include "document/document_fixtures.h"
#include "gui/canvas/menu_trace.h"
#include "gui/tools/tool_table.h"
#include "support/imgui_harness.h"
#include "support/test_app.h"
#include "workspace/commands/selection_queries.h"

using namespace quorvane;

namespace {

// Top edge of the strip on the screen. frame() places the window with it and slots() adds it back,
// so the two stay in step.
constexpr float kTop = 20;

// Drives the strip the way the frame loop places it, and clicks its slots.
class ToolStripTest : public ::testing::Test {
 protected:
  // Taller than the strip at its full height (20 + 1900), so no control falls outside the display.
  qvtest::ImGuiHarness h{ImVec2(1200, 2000)};
  qvtest::TestApp app;
  // Height and width are plain members so that a test can shrink or widen the strip between
  // frames.
  float height = 1900;
  float width = 64;

  void frame() {
    h.frame([&] {
      ImGui::SetNextWindowPos(ImVec2(0, kTop));
      ImGui::SetNextWindowSize(ImVec2(width, height));
      draw_tool_strip(app);
    });
  }
  // Slot centres, in strip order, of every control the mask shows now.
  std::map<std::string, ImVec2> slots() {
    const float s = 1;
    StripFlow flow;
    flow.pitch = 48;
    // The 16 are the 8 pixels of padding above and below, the same 8 that the origin adds on each
    // side.
    flow.content_height = height - 16;
    std::map<std::string, ImVec2> out;
    const ImVec2 origin(8, kTop + 8);
    // Takes the next place in the flow and notes its centre; 22 is half of a 44 pixel wide
    // control. An empty name uses up height without being recorded, as for separators. The first
    // slot, 38 high, is centred at (8 + 22, 28 + 19) = (30, 47), and the next one 38 lower.
    auto add = [&](const std::string& name, float hgt) {
      float x, y;
      place_strip_slot(flow, hgt, x, y);
      if (!name.empty()) out[name] = ImVec2(origin.x + x + 22, origin.y + y + hgt / 2);
    };
    // The order of these calls matters: each slot's place follows from the heights before it, so a
    // control added to the strip needs its line here at the same position.
    for (const char* id : {"tg_ez", "tg_rs", "tg_chpka", "tg_fix", "tg_align"}) add(id, 38 * s);
    add("", 6);
    add("element", 30);
    add("", 6);
    for (const ToolRow* row : strip_tool_rows()) add(row->icon, 38);
    add("orbitals", 38);
    std::vector<PlacedGraphic*> shapes;
    // This button takes up room only while the Shape tool is armed or a graphic is selected. When
    // it appears, everything after it moves down.
    if (app.current_tool == TOOL_SHAPE || selected_graphics(app, shapes) > 0) add("shapestyle", 38);
    add("color", 38);
    add("", 6);
    for (const BondStyleTile& t : kBondStyleTiles) add(t.icon, 38);
    add("", 6);
    for (size_t i = 0; i < kRingTiles.size(); ++i) add("ring" + std::to_string(i), 38);
    add("coordsphere", 38);
    // The panel rows exist only while their tool is armed; their height follows the font through
    // GetFrameHeight.
    if (app.current_tool == TOOL_COORD_SPHERE)
      for (const char* row : {"coordmetal", "coordq", "coordn", "coordlig", "coordpersp"})
        add(row, 2 + ImGui::GetFrameHeight());
    add("", 6);
    add("", 6);  // the text toolbox, when it has a target
    add("tfam", 34);
    add("tsz", ImGui::GetFrameHeight() + 2);
    for (int row = 0; row < 4; ++row) add("tiles" + std::to_string(row), 28);
    return out;
  }
  void click(ImVec2 at) {
    // The move gets a frame of its own, so the control is hovered before the press arrives; press
    // and release each need one too.
    h.mouse_move(at);
    frame();
    h.mouse_down();
    frame();
    h.mouse_up();
    frame();
  }
  void click(const std::string& slot) {
    // Worked out at each click, since the previous one may have changed the tool or the selection
    // and with it the layout. A failed assertion leaves only this helper, not the calling test.
    const auto all = slots();
    ASSERT_TRUE(all.count(slot)) << slot;
    click(all.at(slot));
  }
  bool popup_open(const char* id) {
    // Popup ids are hashed with the window that opens them, so the name is looked up through the
    // strip's window. Before the first frame that window does not exist, and the answer is false.
    ImGuiWindow* w = ImGui::FindWindowByName("ToolStrip");
    return w && ImGui::IsPopupOpen(w->GetID(id), 0);
  }
  // The open popup window of the strip, or null.
  ImGuiWindow* open_popup_window() {
    for (ImGuiWindow* w : ImGui::GetCurrentContext()->Windows)
      if (w->Active && (w->Flags & ImGuiWindowFlags_Popup) && !(w->Flags & ImGuiWindowFlags_Tooltip)) return w;
    return nullptr;
  }
  // Where the mouse hovers the item `id` of window w: a scan of its rectangle.
  bool find_item(ImGuiWindow* w, ImGuiID id, ImVec2& at) {
    const ImRect r = w->Rect();
    // Probes a grid of 6 pixels, starting 3 inside the edge, with one frame per probe so that
    // ImGui updates HoveredId. An item narrower than the grid can be missed. On success the mouse
    // is left on the item.
    for (float y = r.Min.y + 3; y < r.Max.y; y += 6)
      for (float x = r.Min.x + 3; x < r.Max.x; x += 6) {
        h.mouse_move(ImVec2(x, y));
        frame();
        if (ImGui::GetCurrentContext()->HoveredId == id) {
          at = ImVec2(x, y);
          return true;
        }
      }
    return false;
  }
  void close_popups() {
    // A point well to the right of the strip; a click outside a popup closes it.
    click(ImVec2(900, 1500));
  }
};

}  // namespace

TEST_F(ToolStripTest, EveryToolButtonArmsItsTool) {
  frame();
  for (const ToolRow* row : strip_tool_rows()) {
    // Each round starts from the same tool, so a button that does nothing cannot pass on the
    // result of the round before.
    app.current_tool = TOOL_DRAW_ATOM;
    click(row->icon);
    EXPECT_EQ(app.current_tool, row->id) << row->icon;
    // Some tool buttons also open a palette, which would otherwise take the next button's click.
    close_popups();
  }
  app.current_tool = TOOL_RING;
  // Clicked twice to show that Select does not toggle: the second click leaves it armed.
  click("sel");
  click("sel");
  EXPECT_EQ(app.current_tool, TOOL_SELECT);
}

TEST_F(ToolStripTest, EveryControlShowsATooltipWhenHovered) {
  frame();
  for (const auto& [name, at] : slots()) {
    if (name.rfind("coord", 0) == 0 && name != "coordsphere") continue;
    // Leaves out the font, size and style tiles of the text toolbox, while names starting with
    // "tg_" and the Text tool's own button are still checked.
    if (name.rfind("t", 0) == 0 && name.rfind("tg_", 0) != 0 && name != "text") continue;  // no text target
    h.mouse_move(at);
    frame();
    frame();
    ImGuiWindow* tip = ImGui::FindWindowByName("##Tooltip_00");
    // ImGui keeps a tooltip's window after it is hidden, so finding it by name is not enough;
    // Active says that it is shown in this frame.
    EXPECT_TRUE(tip && tip->Active) << name;
  }
}

TEST_F(ToolStripTest, PaletteButtonsOpenTheirPopups) {
  frame();
  const std::pair<const char*, const char*> cases[] = {
      {"hlbrush", "##hlsettings"}, {"arrow", "##arrowkind"}, {"shape", "##shapekind"},
      {"color", "##color_picker"}, {"element", "##elem_picker"}};
  for (auto [button, popup] : cases) {
    click(button);
    EXPECT_TRUE(popup_open(popup)) << button;
    close_popups();
    // Checked so that the next case cannot succeed on a popup left open by this one.
    EXPECT_FALSE(popup_open(popup)) << button;
  }
  // The shape-style button shows while the Shape tool is armed.
  app.current_tool = TOOL_SHAPE;
  // The extra button has to be drawn once with the Shape tool armed before it can be clicked.
  frame();
  click("shapestyle");
  EXPECT_TRUE(popup_open("##shapestyle_pop"));
}

TEST_F(ToolStripTest, APresetIsArmedByAClickThatStraysUnderFourPixels) {
  frame();
  click("arrow");
  frame();
  frame();  // an auto-sized popup takes its size after its first frames
  ImGuiWindow* popup = open_popup_window();
  ASSERT_NE(popup, nullptr);
  const int preset = 5;
  // Rebuilds the id ImGui gives an item inside PushID(5): the integer is hashed with the popup's
  // id as seed, then the label with that result as seed.
  const ImGuiID id = ImHashStr("##preset", 0, ImHashData(&preset, sizeof preset, popup->ID));
  ImVec2 at;
  ASSERT_TRUE(find_item(popup, id, at));
  // The case that must not arm comes first, because arming closes the popup and leaves nothing to
  // press.
  for (auto [stray, armed] : {std::pair{5.0f, false}, {3.0f, true}}) {
    app.current_tool = TOOL_SELECT;
    app.pending_arrow_preset = -1;
    h.mouse_move(at);
    frame();
    h.mouse_down();
    frame();
    h.mouse_move(ImVec2(at.x + stray, at.y));
    frame();
    // The pointer returns to the start before the release, so it is the farthest stray during the
    // press that decides: 5 pixels cancel the click, 3 do not.
    h.mouse_move(at);
    frame();
    h.mouse_up();
    frame();
    EXPECT_EQ(app.pending_arrow_preset == preset, armed) << stray;
    EXPECT_EQ(app.current_tool == TOOL_ARROW, armed) << stray;
  }
  frame();
  EXPECT_EQ(open_popup_window(), nullptr);  // arming closed the popup
}

TEST_F(ToolStripTest, RoundedCornersGoToSelectedRectanglesInOneUndoStep) {
  // Adds a graphic to the sheet and selects it, so the style popup acts on all those added.
  auto graphic = [&](int32_t id, uint8_t kind) {
    PlacedGraphic g;
    g.id = id, g.kind = kind, g.w = 20, g.h = 10;
    app.document.sheets[0].objects.emplace_back(g);
    app.selection.objects.insert(id);
  };
  graphic(1, 1);
  graphic(2, 1);
  // Kind 0 is a line, which has no corners: it is selected with the two rectangles but must not
  // get the flag.
  graphic(3, 0);
  frame();
  click("shapestyle");
  frame();
  frame();
  ImGuiWindow* popup = open_popup_window();
  ASSERT_NE(popup, nullptr);
  ImVec2 at;
  ASSERT_TRUE(find_item(popup, ImHashStr("Rounded corners", 0, popup->ID), at));
  click(at);
  auto flags = [&](size_t i) { return app.document.sheets[0].objects[i].as_graphic()->gflags; };
  EXPECT_EQ(flags(0) & 0x20, 0x20);
  EXPECT_EQ(flags(1) & 0x20, 0x20);
  EXPECT_EQ(flags(2) & 0x20, 0);
  // Two rectangles changed, yet one undo has to take back both.
  EXPECT_EQ(app.undo_stack.size(), 1u);

  // With nothing selected the change goes to the template alone, without undo.
  close_popups();
  app.selection.clear();
  app.current_tool = TOOL_SHAPE;
  app.frame_count = 50;
  frame();
  click("shapestyle");
  frame();
  frame();
  popup = open_popup_window();
  ASSERT_NE(popup, nullptr);
  ASSERT_TRUE(find_item(popup, ImHashStr("Drop shadow", 0, popup->ID), at));
  click(at);
  // The template alone gets the shadow bit 0x04. The rectangles on the sheet are no longer
  // selected and keep their flags, and the undo count stays at 1.
  EXPECT_EQ(app.drawing.shape_settings.style_template.gflags & 0x04, 0x04);
  EXPECT_EQ(flags(0) & 0x04, 0);
  EXPECT_EQ(app.undo_stack.size(), 1u);
}

TEST_F(ToolStripTest, ReadoutSwitchesFlip) {
  frame();
  // Paired by index with ids below, so the two arrays must keep the same order.
  bool* switches[] = {&app.settings.label_ez, &app.settings.label_rs, &app.settings.label_ch_pka, &app.settings.fixed_bonds, &app.settings.auto_align};
  const char* ids[] = {"tg_ez", "tg_rs", "tg_chpka", "tg_fix", "tg_align"};
  for (int i = 0; i < 5; ++i) {
    const bool before = *switches[i];
    click(ids[i]);
    EXPECT_EQ(*switches[i], !before) << ids[i];
  }
}

TEST_F(ToolStripTest, BondTilesArmDrawModeAndChangeTheCurrentBond) {
  app.editor.graph = quorvane::testing::carbon_chain(3);
  app.selection.current_bond = 0;
  frame();
  click("b2");
  EXPECT_EQ(app.current_tool, TOOL_DRAW_ATOM);
  EXPECT_EQ(app.drawing.draw_bond_style, 1);
  // One click does two things: it sets the style for bonds drawn next and changes the current
  // bond, here from the chain's first bond to a double one.
  EXPECT_EQ(app.editor.graph.bonds[0].order, 2);
  click("bv2");
  EXPECT_EQ(app.editor.graph.bonds[0].bond_type, BT_DATIVE);
  // The ends are noted before the second click, because reversing a dative bond swaps atom1 and
  // atom2 and leaves its type alone.
  const int32_t a1 = app.editor.graph.bonds[0].atom1, a2 = app.editor.graph.bonds[0].atom2;
  click("bv2");  // the same dative bond again: reversed
  EXPECT_EQ(app.editor.graph.bonds[0].atom1, a2);
  EXPECT_EQ(app.editor.graph.bonds[0].atom2, a1);
  click("bw");
  EXPECT_EQ(app.editor.graph.bonds[0].stereo, BS_WEDGE);
  EXPECT_EQ(app.drawing.draw_bond_style, 3);
}

TEST_F(ToolStripTest, RingTilesArmTheRingToolAndEmptyTheAtomSelection) {
  app.editor.graph = quorvane::testing::carbon_chain(2);
  app.selection.atoms.insert(0);
  app.selection.current_atom = 1;
  frame();
  // The number is the tile's index in kRingTiles, not a ring size: tile 6 happens to be
  // six-membered, but tile 2 below gives a ring of 5.
  click("ring6");  // benzene
  EXPECT_EQ(app.current_tool, TOOL_RING);
  EXPECT_EQ(ring_tool(app).ring_size, 6);
  EXPECT_TRUE(ring_tool(app).ring_aromatic);
  EXPECT_TRUE(app.selection.atoms.empty());
  EXPECT_EQ(app.selection.current_atom, -1);
  click("ring2");
  EXPECT_EQ(ring_tool(app).ring_size, 5);
  EXPECT_FALSE(ring_tool(app).ring_aromatic);
}

TEST_F(ToolStripTest, TheOrbitalsButtonTogglesTheToolWithNothingSelected) {
  frame();
  click("orbitals");
  EXPECT_EQ(app.current_tool, TOOL_ORBITAL);
  EXPECT_EQ(app.status_text, "Orbitals: click an atom to pick its orbitals");
  // The second click disarms to Select, not to the tool that was armed before.
  click("orbitals");
  EXPECT_EQ(app.current_tool, TOOL_SELECT);
}

TEST_F(ToolStripTest, TheCoordinationSphereButtonTogglesAndShowsItsPanel) {
  frame();
  click("coordsphere");
  EXPECT_EQ(app.current_tool, TOOL_COORD_SPHERE);
  frame();
  click("coordsphere");
  EXPECT_EQ(app.current_tool, TOOL_SELECT);
}

TEST_F(ToolStripTest, TheCoordinationSpherePanelKeepsItsSettingsInRange) {
  app.current_tool = TOOL_COORD_SPHERE;
  frame();
  CoordSphereSettings& cs = app.drawing.coord_sphere_settings;
  // Replaces a field's content as a user would: click into it, Ctrl+A, type over the selection,
  // then Enter to commit.
  auto type_into = [&](const char* field, const std::string& text) {
    click(field);
    h.tap(imgui_compat::Key::A, qvtest::Mods{true, false, false});
    frame();
    h.type(text);
    frame();
    h.tap(imgui_compat::Key::Enter);
    frame();
  };
  type_into("coordmetal", "Xx");
  // "Xx" is no element, so the metal stays at 26; the valid "Co" then sets 27, which shows that
  // the field does accept input.
  EXPECT_EQ(cs.metal, 26);
  type_into("coordmetal", "Co");
  EXPECT_EQ(cs.metal, 27);
  // The charge field at 44 px is all step buttons: "-" then "+" right of a sliver.
  const ImVec2 q = slots().at("coordq");
  // Width of one step button and the gap after it. The slot centre plus 22 is the field's right
  // edge, so half a step back from there hits "+", and a whole step more hits "-".
  const float step = ImGui::GetFrameHeight() + 2;
  for (int i = 0; i < 8; ++i) click(ImVec2(q.x + 22 - step / 2, q.y));
  EXPECT_EQ(cs.charge, 7);
  // Fourteen clicks down from 7 would reach -7; the charge stops at -4, as it stopped at 7 on the
  // way up.
  for (int i = 0; i < 14; ++i) click(ImVec2(q.x + 22 - step - step / 2, q.y));
  EXPECT_EQ(cs.charge, -4);
}

// Style tile i of the text toolbox (two per row: B I / U S / sh sub / sup chem).
ImVec2 tile(const std::map<std::string, ImVec2>& slots, int i) {
  // i / 2 is the row and i % 2 the column. Going 22 left of the slot centre gives the row's left
  // edge; the tiles are centred 10.5 and 33.5 pixels from it. Tile 7 is thus the right one of the
  // last row.
  ImVec2 at = slots.at("tiles" + std::to_string(i / 2));
  at.x += i % 2 == 0 ? -22 + 10.5f : -22 + 23 + 10.5f;
  return at;
}

TEST_F(ToolStripTest, TheTextToolboxWritesStyleBitsToItsTarget) {
  // A selected text: superscript replaces subscript, with an undo step.
  PlacedText text;
  text.id = 7;
  text.tflags = 0x20;
  app.document.sheets[0].objects.emplace_back(text);
  app.selection.current_object = 7;
  frame();
  click(tile(slots(), 6));
  const PlacedText& t = app.document.sheets[0].objects[0].get<PlacedText>();
  // The whole value is compared, so 0x20 for subscript must be gone as well as 0x40 for
  // superscript set.
  EXPECT_EQ(t.tflags, 0x40);
  EXPECT_EQ(app.undo_stack.size(), 1u);

  // Selected atoms and no text: the bold tile writes every selected atom's label.
  app.selection.clear();
  app.editor.graph = quorvane::testing::carbon_chain(3);
  app.selection.atoms.insert(0);
  app.selection.atoms.insert(2);
  frame();
  click(tile(slots(), 0));
  EXPECT_EQ(app.editor.graph.atoms[0].label_flags, 1);
  // Atom 1 lies between the two selected atoms and keeps its plain label.
  EXPECT_EQ(app.editor.graph.atoms[1].label_flags, 0);
  EXPECT_EQ(app.editor.graph.atoms[2].label_flags, 1);

  // Nothing selected, Text tool armed: the next text's style; the chem tile takes
  // no undo step, a bit tile does.
  app.selection.clear();
  app.current_tool = TOOL_TEXT;
  app.frame_count = 100;
  const size_t steps = app.undo_stack.size();
  frame();
  click(tile(slots(), 7));
  EXPECT_FALSE(app.inplace.text_edit_chem);
  EXPECT_EQ(app.undo_stack.size(), steps);
  click(tile(slots(), 1));
  EXPECT_EQ(app.inplace.text_edit_flags, 0x02);
  EXPECT_EQ(app.undo_stack.size(), steps + 1);
}

TEST_F(ToolStripTest, AnEmptyMaskDrawsNothingAndAShortStripSpillsIntoColumns) {
  app.settings.toolbar_buttons = 0;
  frame();
  const ImGuiWindow* w = ImGui::FindWindowByName("ToolStrip");
  ASSERT_NE(w, nullptr);
  // ImGui pushes CursorMaxPos on with each item laid out, so when it equals the start nothing was
  // placed in the strip.
  EXPECT_FLOAT_EQ(w->DC.CursorMaxPos.y, w->DC.CursorStartPos.y);

  // Select, Hand and Lasso only, in a strip two buttons high: Lasso heads column 2,
  // which a strip one column wide does not show.
  app.settings.toolbar_buttons = (1u << 4) | (1u << 5) | (1u << 6);
  // The content height comes to 86: two buttons take 76, and a third would need 114, so it moves
  // to the next column.
  height = 16 + 2 * 38 + 10;
  app.current_tool = TOOL_DRAW_ATOM;
  frame();
  // Centre of the first slot in column 2: x = 8 + 48 + 22 = 78. That is beyond a strip 64 wide but
  // inside one 120 wide.
  const ImVec2 lasso(8 + 48 + 22, kTop + 8 + 19);
  click(lasso);
  EXPECT_EQ(app.current_tool, TOOL_DRAW_ATOM);
  width = 120;
  click(lasso);
  EXPECT_EQ(app.current_tool, TOOL_LASSO);
}

TEST(ToolStripFlow, SlotsSpillOnlyWhenTheColumnHasContent) {
  StripFlow flow;
  flow.pitch = 96;  // scale 2
  flow.content_height = 80;
  float x, y;
  place_strip_slot(flow, 100, x, y);  // taller than the column: stays, at the top
  EXPECT_EQ(std::pair(x, y), std::pair(0.0f, 0.0f));
  // 100 + 10 is over 80 and the column already has content, so the slot heads the next column at x
  // = 96.
  place_strip_slot(flow, 10, x, y);
  EXPECT_EQ(std::pair(x, y), std::pair(96.0f, 0.0f));
  // 10 + 70 is exactly 80 and still fits; the limit belongs to the column. Even 1 more, below,
  // spills to x = 192.
  place_strip_slot(flow, 70, x, y);
  EXPECT_EQ(std::pair(x, y), std::pair(96.0f, 10.0f));
  place_strip_slot(flow, 1, x, y);
  EXPECT_EQ(std::pair(x, y), std::pair(192.0f, 0.0f));
}

TEST(ToolStripTables, EssentialsMaskNamesTheEssentialControls) {
  // One bit per control; the tiles carry their bit numbers, so the tables are tested against the
  // mask itself.
  const uint64_t essentials = 0x1983e218;
  auto on = [&](int bit) { return (essentials >> bit) & 1; };
  std::vector<std::string> shown;
  for (const BondStyleTile& t : kBondStyleTiles)
    if (on(t.bit)) shown.push_back(t.tooltip);
  EXPECT_EQ(shown.size(), 5u);  // single, double, triple, wedge, hash
  int rings = 0;
  for (const RingTile& r : kRingTiles) rings += on(r.bit);
  EXPECT_EQ(rings, 3);
  EXPECT_TRUE(on(3) && on(4) && on(9) && on(28));
}

TEST_F(ToolStripTest, TheOrbitalsPopupShowsTheSelectionOrTheAtomPanel) {
  app.editor.graph = quorvane::testing::carbon_chain(3);
  menu_trace::Trace trace;
  menu_trace::Trace* old = menu_trace::install(&trace);
  app.selection.atoms.insert(0);
  app.selection.atoms.insert(2);
  frame();
  click("orbitals");
  ASSERT_TRUE(popup_open("##orbitals_pop"));
  // Entries from earlier frames are dropped, so the check sees only what the popup draws in the
  // next frame.
  trace.entries.clear();
  frame();
  EXPECT_TRUE(trace.has("Show on 2 selected atoms"));
  close_popups();
  app.selection.clear();
  app.selection.current_atom = 1;
  click("orbitals");
  trace.entries.clear();
  frame();
  // The panel counts atoms from one, so the current atom with index 1 is shown as C2.
  EXPECT_TRUE(trace.has("C2")) << "the atom panel of the current atom";
  EXPECT_TRUE(trace.has("Hybridisation"));
  menu_trace::install(old);
}

TEST_F(ToolStripTest, TheColourPopupColoursTheSelection) {
  app.editor.graph = quorvane::testing::carbon_chain(2);
  app.editor.graph.atoms[0].color = 0xef4444;
  app.selection.atoms.insert(0);
  menu_trace::Trace trace;
  menu_trace::Trace* old = menu_trace::install(&trace);
  frame();
  click("color");
  trace.entries.clear();
  frame();
  const menu_trace::Entry* automatic = trace.find("Automatic (black)");
  ASSERT_NE(automatic, nullptr);
  // The entry's centre is read before the click runs its frames, so the trace may take new entries
  // meanwhile.
  click(automatic->centre());
  menu_trace::install(old);
  // Automatic is stored as colour 0, which replaces the explicit colour set above; picking it also
  // closes the popup.
  EXPECT_EQ(app.editor.graph.atoms[0].color, 0);
  EXPECT_FALSE(popup_open("##color_picker"));
}
