/*
 * Drives the menus and the atom dialog frame by frame through ImGui and checks what they leave in
 * the graph, the sheet, the status text and the undo stack. A MenuWalk draws a menu body each
 * frame and finds its entries by label; it has to be opened first, and a submenu has to be hovered
 * before its entries can be found or clicked. Menu bodies without a popup of their own are wrapped
 * in one by in_popup, while the context menu is opened by a request in the app state. Colour,
 * arrow and element helpers are called directly, without any drawing.
 */
#include <gtest/gtest.h>
#include <imgui.h>
#include <imgui_internal.h>

#include <cstring>

#include "gui/canvas/colour_menu.h"
#include "gui/commands/atom_dialogs.h"
#include "gui/commands/context_menu.h"
#include "gui/commands/cycle_menus.h"
#include "gui/commands/object_menus.h"
#include "gui/menu_walk.h"
#include "workspace/command_fixtures.h"
#include "workspace/commands/cycle_commands.h"
#include "workspace/sheets/editor_document.h"
#include "workspace/sheets/smiles_to_sheet.h"

using qvtest::MenuWalk;
using quorvane::imgui_compat::Key;

namespace {

// A popup opened on the first frame around a menu body.
std::function<void()> in_popup(std::function<void()> body) {
  // The flag is shared because std::function copies its closure: every copy must see that the
  // popup was already opened. It also lets the closure, whose call operator is const, change it.
  auto opened = std::make_shared<bool>(false);
  return [opened, body] {
    if (!*opened) {
      // Requested once only. A request in every frame would bring the popup back right after a
      // click had closed it, so a test that needs the menu again builds a new walk.
      ImGui::OpenPopup("test");
      *opened = true;
    }
    if (ImGui::BeginPopup("test")) {
      body();
      ImGui::EndPopup();
    }
  };
}

// Gives the lowest live slot holding the element, or -1. The tests use the result as an index, so
// they load a molecule that contains the element.
int32_t first_atom_of(const qvtest::TestApp& app, int element) {
  for (int32_t a : app.editor.graph.atom_slots())
    if (app.editor.graph.atoms[size_t(a)].elem == element) return a;
  return -1;
}

struct QueryMenuTest : ::testing::Test {
  qvtest::TestApp app;
  // The body reads app through this, so app is declared first: it is built before the walk and
  // destroyed after it.
  MenuWalk walk{[this] { draw_canvas_context_menu(app); }};
  // Sets up the target, the selection and the request that the context menu reads, then leaves the
  // Query Atom submenu open for the caller. The target is reset first so that nothing from an
  // earlier opening remains.
  void open_on(int32_t atom) {
    app.context_target = {};
    app.context_target.kind = 1;
    app.context_target.atom = atom;
    app.context_target.menu_request = true;
    app.selection.clear();
    app.selection.current_atom = atom;
    walk.open();
    ASSERT_TRUE(walk.hover("Query Atom"));
  }
  void type_smarts(const std::string& text) {
    ASSERT_TRUE(walk.click("SMARTS##qatom"));
    // Selects the whole field, so that the typed text replaces what was filled in instead of
    // adding to it. The text and Enter each get a frame in which ImGui can handle them, and two
    // frames follow Enter so that its result is in place before the checks.
    walk.harness().tap(Key::A, {true, false, false});
    walk.frame();
    walk.harness().type(text);
    walk.frame();
    walk.harness().tap(Key::Enter);
    walk.frame();
    walk.frame();
  }
};

}  // namespace

TEST_F(QueryMenuTest, SmartsFieldFillsFromTheAtomAndReportsCompilerErrors) {
  ASSERT_TRUE(load_smiles_into_editor(app, "CCN"));
  const int32_t n = first_atom_of(app, 7);
  open_on(n);
  EXPECT_STREQ(app.query_smarts.text, "#7");
  EXPECT_TRUE(walk.entry("R-group site"));
  EXPECT_FALSE(walk.entry("Clear Query (make carbon)"));

  type_smarts("#6;Q(");
  // The compiler sees the text wrapped in atom brackets, so the message quotes it that way. rfind
  // with position 0 tests for a prefix.
  EXPECT_EQ(app.status_text.rfind("SMARTS: SMARTS '[#6;Q(]': ", 0), 0u) << app.status_text;
  EXPECT_NE(app.status_text.find("(position "), std::string::npos);
  EXPECT_EQ(app.editor.graph.atoms[size_t(n)].elem, 7);
  EXPECT_TRUE(walk.entry("SMARTS##qatom")) << "the menu stays open";
  EXPECT_STREQ(app.query_smarts.text, "#6;Q(") << "the field keeps the text";

  type_smarts("#6;R2");
  EXPECT_TRUE(app.editor.graph.atom_queries.count(n));
  // -2 ties the field to no atom, so the next opening fills it afresh. After the rejected text it
  // was not reset, and the typing was kept.
  EXPECT_EQ(app.query_smarts.atom, -2);

  open_on(n);
  EXPECT_TRUE(walk.entry("Clear Query (make carbon)"));
  EXPECT_TRUE(walk.entry("this atom is [#6;R2]"));
  // Clearing does more than drop the query: the atom, a nitrogen until now, becomes carbon.
  ASSERT_TRUE(walk.click("Clear Query (make carbon)"));
  EXPECT_FALSE(app.editor.graph.atom_queries.count(n));
  EXPECT_EQ(app.editor.graph.atoms[size_t(n)].elem, 6);
}

TEST_F(QueryMenuTest, GenericAtomsAndAttachmentPoints) {
  ASSERT_TRUE(load_smiles_into_editor(app, "CCO"));
  const int32_t o = first_atom_of(app, 8);
  open_on(o);
  ASSERT_TRUE(walk.hover("Generic atom"));
  ASSERT_TRUE(walk.click("X"));
  ASSERT_TRUE(app.editor.graph.atom_queries.count(o));
  EXPECT_EQ(app.editor.graph.atom_queries[o].group_label, "X");
  open_on(o);
  ASSERT_TRUE(walk.hover("Attachment Point"));
  EXPECT_TRUE(walk.checked("None"));
  ASSERT_TRUE(walk.click("Second"));
  EXPECT_EQ(app.editor.graph.attachment_points[o], 2);
  // Opening on a dummy atom fills "*".
  app.editor.graph.atom_queries.erase(o);
  app.editor.graph.atoms[size_t(o)].elem = 0;
  app.query_smarts.atom = -2;
  open_on(o);
  EXPECT_STREQ(app.query_smarts.text, "*");
}

TEST_F(QueryMenuTest, BondQueries) {
  ASSERT_TRUE(load_smiles_into_editor(app, "CCO"));
  // Kind 5 with a bond text and topology 0, which the menu shows as "Ring or chain". Topology is a
  // separate condition beside the text, so changing it keeps "-,="; choosing a kind replaces what
  // the text said, so the text goes.
  app.editor.graph.bond_queries[0] = {5, 0, "-,="};
  app.context_target = {};
  app.context_target.kind = 1;
  app.context_target.menu_request = true;
  app.selection.clear();
  app.selection.current_bond = 0;
  walk.open();
  ASSERT_TRUE(walk.hover("Query Bond"));
  EXPECT_TRUE(walk.checked("Ring or chain"));
  ASSERT_TRUE(walk.click("Ring only"));
  EXPECT_EQ(app.editor.graph.bond_queries[0].smarts, "-,=") << "topology keeps the text";
  EXPECT_EQ(app.editor.graph.bond_queries[0].topology, 1);
  // Drawing the menu uses up the request, so it must be set again for a second opening.
  app.context_target.menu_request = true;
  walk.open();
  ASSERT_TRUE(walk.hover("Query Bond"));
  ASSERT_TRUE(walk.click("Any"));
  EXPECT_EQ(app.editor.graph.bond_queries[0].kind, 4);
  EXPECT_EQ(app.editor.graph.bond_queries[0].smarts, "") << "a kind clears the text";
}

TEST(StereoGroupMenu, JoinItemsAndTheNextFreeGroup) {
  qvtest::TestApp app;
  ASSERT_TRUE(load_smiles_into_editor(app, "C[C@H](N)[C@H](O)[C@H](F)[C@@H](Cl)Br"));
  MenuWalk walk(in_popup([&] { stereo_group_menu(app); }));
  walk.open();
  ASSERT_TRUE(walk.hover("Racemic (AND)"));
  EXPECT_TRUE(walk.entry("New group &1"));
  EXPECT_FALSE(walk.entry("Join &1"));
  int k = 0;
  for (int32_t a : app.editor.graph.atom_slots())
    if (app.editor.graph.atoms[size_t(a)].chirality != 0) {
      // The molecule has four stereocentres. Groups 1, 2 and 4 are taken, with 4 used twice, so
      // the next new group is the gap at 3 and not 5, and 3 cannot be joined yet.
      const int numbers[] = {1, 2, 4, 4};
      app.editor.graph.set_stereo_group(a, quorvane::pack_stereo_group(1, uint16_t(numbers[k++ % 4])));
    }
  walk.frame();
  walk.frame();
  for (const char* label : {"Join &1", "Join &2", "Join &4", "New group &3"}) EXPECT_TRUE(walk.entry(label)) << label;
  EXPECT_FALSE(walk.entry("Join &3"));
}

TEST(ColourMenu, SavedColoursAndAutomatic) {
  std::array<uint32_t, 10> slots{};
  // 0 marks an empty slot, so the first ten colours fill the array. The eleventh finds no room:
  // the oldest, 1, falls out at the front and 11 goes in at the back. Once slot 2 is emptied, 12
  // takes that gap and nothing shifts. 0 itself is refused, since it could not be told from an
  // empty slot.
  for (uint32_t c = 1; c <= 10; ++c) EXPECT_TRUE(save_custom_colour(slots, c));
  EXPECT_TRUE(save_custom_colour(slots, 11));
  EXPECT_EQ(slots.front(), 2u);
  EXPECT_EQ(slots.back(), 11u);
  slots[2] = 0;  // forgotten
  save_custom_colour(slots, 12);
  EXPECT_EQ(slots[2], 12u);
  EXPECT_FALSE(save_custom_colour(slots, 0));
  const float black[3] = {0, 0, 0}, mix[3] = {0.85f, 0.30f, 0.30f};
  EXPECT_EQ(colour_from_floats(black), 0u);
  // Each part is scaled to 255 and rounded: 0.85 gives 216.75, so 217 or D9, and 0.30 gives 76.5,
  // so 77 or 4D. Red is the highest byte.
  EXPECT_EQ(colour_from_floats(mix), 0xD94D4Du);
  EXPECT_NE(kColourPalette[0], 0u);

  qvtest::TestApp app;
  // Starts at a value other than 0, because the automatic colour is 0 and would otherwise look
  // like no choice at all.
  uint32_t chosen = 0xFFFFFFFF;
  bool picked = false;
  // The menu call stands left of the ||, so it is drawn in every frame even after a pick, and a
  // pick is remembered when later frames return false.
  MenuWalk walk(in_popup([&] { picked = color_picker_menu(app.settings, &chosen) || picked; }));
  walk.open();
  EXPECT_FALSE(walk.entry("Custom"));
  app.settings.custom_colors[3] = 0x123456;
  walk.frame();
  EXPECT_TRUE(walk.entry("Custom"));
  ASSERT_TRUE(walk.click("Automatic (black)"));
  EXPECT_TRUE(picked);
  EXPECT_EQ(chosen, 0u);
}

TEST(AtomPropertiesDialog, ApplyRulesForElementRadicalAndHydrogens) {
  qvtest::TestApp app;
  ASSERT_TRUE(load_smiles_into_editor(app, "CC"));
  const int32_t c = 0;
  open_atom_properties(app, c);
  EXPECT_TRUE(app.atom_properties.auto_h);
  EXPECT_EQ(app.atom_properties.hydrogens, 3);
  // The blanks are trimmed but the case counts: "cl" is no element, which the window marks with
  // "?". Applying keeps the carbon and still takes the other fields, here the radical.
  std::strcpy(app.atom_properties.element, " cl ");
  MenuWalk walk([&] { atom_properties_window(app); });
  walk.open();
  EXPECT_TRUE(walk.entry("?"));
  app.atom_properties.radical = 2;
  apply_atom_properties(app);
  EXPECT_EQ(app.status_text, "unknown element \"cl\" (kept C)");
  EXPECT_EQ(app.editor.graph.atoms[size_t(c)].elem, 6);
  EXPECT_EQ(app.editor.graph.atoms[size_t(c)].explicit_h, 1) << "two electrons pin CH3 to one H";
  open_atom_properties(app, c);
  EXPECT_FALSE(app.atom_properties.auto_h);
  EXPECT_EQ(app.atom_properties.hydrogens, 1);
  // None with the box unticked keeps the pinned count; ticked makes it automatic.
  app.atom_properties.radical = 0;
  apply_atom_properties(app);
  EXPECT_EQ(app.editor.graph.atoms[size_t(c)].radical, 0);
  EXPECT_EQ(app.editor.graph.atoms[size_t(c)].explicit_h, 1);
  // The dialog's values stay in place after an apply, so this one differs from the last only in
  // the ticked box. -1 in the graph stands for an automatic count.
  app.atom_properties.auto_h = true;
  apply_atom_properties(app);
  EXPECT_EQ(app.editor.graph.atoms[size_t(c)].explicit_h, -1);

  // Cancel after editing every field leaves the atom as it was.
  open_atom_properties(app, c);
  std::strcpy(app.atom_properties.element, "N");
  app.atom_properties.charge = 2;
  app.atom_properties.map = 7;
  walk.frame();
  ASSERT_TRUE(walk.click("Cancel"));
  EXPECT_EQ(app.atom_properties.atom, -1);
  EXPECT_EQ(app.editor.graph.atoms[size_t(c)].elem, 6);
  EXPECT_EQ(app.editor.graph.atoms[size_t(c)].atom_map, 0);
  EXPECT_EQ(exact_element_number("Cl"), 17);
  EXPECT_EQ(exact_element_number("CL"), 0);
}

TEST(CycleMenu, StepsAndToggles) {
  qvtest::TestApp app;
  qvtest::set_working_structure(app, quorvane::MoleculeGraph{}, 0, 0, 1);
  MenuWalk walk(in_popup([&] { cycle_menu(app); }));
  walk.open();
  EXPECT_TRUE(walk.entry("Make Catalytic Cycle from Selection"));
  EXPECT_FALSE(walk.entry("Tidy Cycle"));
  const float pts[3][2] = {{100, 60}, {140, 120}, {60, 120}};
  for (const auto& p : pts) app.selection.atoms.insert(qvtest::add_point_atom(app, p[0], p[1]));
  ASSERT_TRUE(walk.click("Make Catalytic Cycle from Selection"));
  ASSERT_EQ(app.document.current_sheet()->cycles.size(), 1u);
  // The click closed the first popup, and its wrapper opens it only once, so the new entries need
  // a second walk.
  MenuWalk again(in_popup([&] { cycle_menu(app); }));
  again.open();
  for (const char* s : {"Step 1 -> 2", "Step 2 -> 3", "Step 3 -> 1"}) EXPECT_TRUE(again.entry(s)) << s;
  ASSERT_TRUE(again.hover("Step 3 -> 1"));
  EXPECT_TRUE(again.entry("Add Reagent (coming in)"));
  EXPECT_FALSE(again.enabled("Reset Arc Shape"));
  // A new frame before the toggle, so that its undo step is counted apart from the creation of the
  // cycle.
  qvtest::next_frame(app);
  const size_t steps = app.undo_stack.size();
  ASSERT_TRUE(again.click("Reversible"));
  // Steps are stored from 0, so "Step 3 -> 1", the one that closes the ring, is steps[2].
  EXPECT_TRUE(app.document.current_sheet()->cycles[0].steps[2].reversible);
  EXPECT_EQ(app.undo_stack.size(), steps + 1);
}

TEST(ArrowMenuGeometry, NodesTailsAndReversal) {
  quorvane::PlacedArrow a;
  a.x1 = 0, a.y1 = 0, a.x2 = 20, a.y2 = 0, a.cx = 10;
  EXPECT_TRUE(arrow_is_straight(a));
  // The new node halves the longest segment: 0 to 20 gives 10. The next call finds two halves of
  // 10 and splits the first, at 5. Nodes are stored as x, y pairs in order along the arrow.
  add_arrow_node(a);
  EXPECT_EQ(a.nodes, (std::vector<float>{10, 0}));
  add_arrow_node(a);  // equal halves: the first one is split
  EXPECT_EQ(a.nodes, (std::vector<float>{5, 0, 10, 0}));

  quorvane::PlacedArrow t;
  t.x2 = 20, t.cx = 10;
  // The first call adds two tails at once, at y = -6 and 6; the next adds a single one 12 further
  // on, at 18. Removal mirrors this: three tails become two, and two become none, so a lone tail
  // is never left.
  add_arrow_tail(t);
  EXPECT_EQ(t.tails, (std::vector<float>{-10, -6, -10, 6}));
  add_arrow_tail(t);
  ASSERT_EQ(t.tails.size(), 6u);
  EXPECT_FLOAT_EQ(t.tails[5], 18);
  remove_arrow_tail(t);
  EXPECT_EQ(t.tails.size(), 4u);
  remove_arrow_tail(t);
  EXPECT_TRUE(t.tails.empty());

  quorvane::PlacedArrow r;
  r.x1 = 1, r.y1 = 2, r.x2 = 9, r.y2 = 4;
  r.nodes = {3, 3, 6, 5};
  r.tails = {0, 0, 0, 4};
  // Seven x, y points running from the arrow's start (1, 2) to its end (9, 4). Reversal must swap
  // whole points and not single numbers, or x and y would trade places; doing it twice must
  // restore everything.
  r.spline = {1, 2, 2, 3, 3, 3, 4, 4, 5, 5, 6, 6, 9, 4};
  const quorvane::PlacedArrow before = r;
  reverse_arrow(r);
  EXPECT_EQ(r.x1, 9);
  EXPECT_EQ(r.nodes, (std::vector<float>{6, 5, 3, 3}));
  EXPECT_EQ(r.spline, (std::vector<float>{9, 4, 6, 6, 5, 5, 4, 4, 3, 3, 2, 3, 1, 2}));
  reverse_arrow(r);
  EXPECT_EQ(r.spline, before.spline);
  EXPECT_EQ(r.nodes, before.nodes);
  EXPECT_EQ(r.tails, before.tails);
}

// A cycle menu item's tip stands below the item, wherever on it the pointer
// rests: placed at the pointer, the long tip of Make Catalytic Cycle lay over
// the item it explains.
TEST(CycleMenu, AnItemsTipLeavesTheItemInSight) {
  qvtest::TestApp app;
  MenuWalk walk(in_popup([&] { cycle_menu(app); }));
  walk.open();
  const menu_trace::Entry* item = walk.entry("Make Catalytic Cycle from Selection");
  ASSERT_NE(item, nullptr);
  for (const float along : {0.1f, 0.5f, 0.9f}) {
    // Two pixels below the item's top edge, so a tip placed at the pointer would be sure to
    // overlap the item.
    walk.harness().mouse_move(ImVec2(item->min.x + along * (item->max.x - item->min.x), item->min.y + 2));
    for (int i = 0; i < 40; ++i) walk.frame();  // past the tooltip's delay
    const ImGuiWindow* tip = ImGui::FindWindowByName("##Tooltip_00");
    ASSERT_NE(tip, nullptr);
    // ImGui keeps a window's record after it was last shown, so finding it by name is not enough:
    // it must be active in this frame.
    ASSERT_TRUE(tip->Active) << along;
    const ImRect shown = tip->Rect();
    EXPECT_FALSE(shown.Overlaps(ImRect(item->min, item->max)))
        << "at " << along << ": the tip (" << shown.Min.x << "," << shown.Min.y << ") covers the item";
  }
}
