// The orbital menus drawn in the orbital tool's popup: what they offer, that
// each entry that changes something makes exactly one undo step, and the shared
// size controls.
#include "gui/commands/orbital_panels.h"

#include <gtest/gtest.h>

#include "edit/orbital_records.h"
#include "gui/commands/context_menu.h"
#include "gui/menu_walk.h"
#include "workspace/command_fixtures.h"
#include "workspace/sheets/editor_document.h"
#include "workspace/sheets/smiles_to_sheet.h"
#include "workspace/state/undo_history.h"

using qvtest::MenuWalk;
using quorvane::OrbitalRecord;

namespace {

// The walk draws the real canvas context menu for this app, so a test opens a panel by setting
// tool state first and then calling walk.open(). Clicks run the same code as the menu does.
struct OrbitalPanels : ::testing::Test {
  qvtest::TestApp app;
  MenuWalk walk{[this] { draw_canvas_context_menu(app); }};

  void load(const char* smiles) {
    ASSERT_TRUE(load_smiles_into_editor(app, smiles));
    // Loading is not part of what is tested: with the history emptied, steps() counts from zero.
    app.undo_stack.clear();
    qvtest::next_frame(app);
  }
  // Opens the orbital tool's popup on one atom, or on the listed atoms.
  void open_atom(int32_t atom) {
    orbital_tool(app).orbital_editor_open = true;
    // With this flag false the panel works on orbital_target_atom; open_selection() sets it true
    // to work on the selected atoms instead.
    orbital_tool(app).orbital_apply_to_selection = false;
    orbital_tool(app).orbital_target_atom = atom;
    walk.open();
  }
  void open_selection(const std::vector<int32_t>& atoms) {
    app.selection.clear();
    for (int32_t a : atoms) app.selection.atoms.insert(a);
    orbital_tool(app).orbital_editor_open = true;
    orbital_tool(app).orbital_apply_to_selection = true;
    walk.open();
  }
  size_t steps() const { return app.undo_stack.size(); }
  // Every orbital of the kind on the listed atoms, outside the menus.
  void add_kind(const std::vector<int32_t>& atoms, uint8_t kind) {
    // The call needs n and all as arguments; their values are not used here.
    int n = 0;
    bool all = false;
    apply_orbital_choices(app, orbital_choices_for_atoms(app, atoms, kind, n, all), true);
    app.undo_stack.clear();
    qvtest::next_frame(app);
  }
  int records_on(int32_t atom) const {
    int n = 0;
    for (const OrbitalRecord& o : app.editor.graph.orbitals) n += o.atom == atom || o.ref_atom == atom;
    return n;
  }
};

std::vector<int32_t> all_atoms(const qvtest::TestApp& app) {
  std::vector<int32_t> out;
  for (int32_t a : app.editor.graph.atom_slots()) out.push_back(a);
  return out;
}

}  // namespace

TEST_F(OrbitalPanels, SelectionPanelShowsAKindOnEveryAtomAndTakesItAwayAgain) {
  load("C=CC(=O)N");
  const std::vector<int32_t> atoms = all_atoms(app);
  open_selection(atoms);
  EXPECT_TRUE(walk.entry("Show on 5 selected atoms"));
  EXPECT_TRUE(walk.enabled("Lone-pair hybrids  (1 atom)"));
  EXPECT_FALSE(walk.enabled("Color")) << "no orbitals yet";
  EXPECT_FALSE(walk.enabled("Remove orbitals on the selection"));
  ASSERT_TRUE(walk.click("p orbitals  (5 atoms)"));
  EXPECT_EQ(app.status_text, "5 orbital(s) added");
  EXPECT_EQ(app.editor.graph.orbitals.size(), 5u);
  EXPECT_EQ(steps(), 1u);
  // The removal belongs to a later frame, so that it is counted as a second undo step and not
  // joined to the first.
  qvtest::next_frame(app);
  open_selection(atoms);
  // The entry is a toggle: it is checked once all five atoms carry the kind, and clicking it then
  // removes all five.
  EXPECT_TRUE(walk.checked("p orbitals  (5 atoms)"));
  EXPECT_TRUE(walk.enabled("Remove orbitals on the selection"));
  ASSERT_TRUE(walk.click("p orbitals  (5 atoms)"));
  EXPECT_EQ(app.status_text, "5 orbital(s) removed");
  EXPECT_TRUE(app.editor.graph.orbitals.empty());
  EXPECT_EQ(steps(), 2u);

  // No atom of ethane has a lone pair: that kind is offered to no one.
  load("CC");
  open_selection(all_atoms(app));
  EXPECT_FALSE(walk.enabled("Lone-pair hybrids  (0 atoms)"));
  // The selection is emptied by hand, while orbital_apply_to_selection is still true from
  // open_selection() above. The panel therefore opens for a selection that has no atoms and shows
  // the hint.
  app.selection.clear();
  orbital_tool(app).orbital_editor_open = true;
  walk.open();
  EXPECT_TRUE(walk.entry("Select atoms or a molecule first"));
}

TEST_F(OrbitalPanels, EachAtomEntryThatChangesSomethingIsOneUndoStep) {
  struct Case {
    const char* submenu;  // null: the entry is in the panel itself
    const char* label;
    // Tells from the document whether the click took effect. Several checks read orbitals[0],
    // which works because the popup is opened on that record's own atom.
    bool (*done)(const qvtest::TestApp&, int32_t atom);
  } cases[] = {
      {nullptr, "Flip phase (swap the shaded lobe)",
       [](const qvtest::TestApp& a, int32_t) { return a.editor.graph.orbitals[0].phase < 0; }},
      {"Depth", "Behind the structure",
       [](const qvtest::TestApp& a, int32_t) { return a.editor.graph.orbitals[0].layer == 1; }},
      {"Hybridisation", "sp3",
       [](const qvtest::TestApp& a, int32_t) { return a.editor.graph.orbitals[0].hyb_override == 3; }},
      {nullptr, "Reset size and length",
       [](const qvtest::TestApp& a, int32_t) { return a.editor.graph.orbitals[0].scale == 1; }},
      {"Color", "Automatic (black)",
       [](const qvtest::TestApp& a, int32_t) { return a.editor.graph.orbitals[0].color_rgb == 0; }},
      {nullptr, "Remove orbitals on this atom",
       [](const qvtest::TestApp& a, int32_t atom) {
         // Only the target atom must be bare; the orbitals on the other atoms do not matter here.
         // The status text confirms that a single record went.
         for (const OrbitalRecord& o : a.editor.graph.orbitals)
           if (o.atom == atom) return false;
         return a.status_text == "1 orbital(s) removed";
       }},
      {nullptr, "Remove all orbitals",
       [](const qvtest::TestApp& a, int32_t) { return a.editor.graph.orbitals.empty(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    // Each case starts from a fresh structure and an empty history, so an entry that removes
    // orbitals cannot affect the next case.
    load("C=CC=O");
    const std::vector<int32_t> atoms = all_atoms(app);
    add_kind(atoms, 1);
    const int32_t atom = app.editor.graph.orbitals[0].atom;
    // Start values differ from what the entries must produce: scale 2 against 1, a set colour
    // against 0, phase 1 against a negative one. An entry that did nothing would fail its check.
    // Writing to the graph directly also leaves the undo history empty.
    app.editor.graph.orbitals[0].scale = 2;
    app.editor.graph.orbitals[0].color_rgb = 0xef4444;
    app.editor.graph.orbitals[0].phase = 1;
    open_atom(atom);
    if (c.submenu) {
      ASSERT_TRUE(walk.hover(c.submenu));
    }
    ASSERT_TRUE(walk.click(c.label));
    EXPECT_TRUE(c.done(app, atom));
    EXPECT_EQ(steps(), 1u);
  }
}

TEST_F(OrbitalPanels, AHybridisationChosenBeforeAnyOrbitalIsKeptUntilOneIsAdded) {
  load("C=CC=O");
  const int32_t atom = 0;
  open_atom(atom);
  ASSERT_TRUE(walk.hover("Hybridisation"));
  ASSERT_TRUE(walk.click("sp3"));
  // The choice is held in the orbital tool's state and not in the graph, so there is nothing to
  // undo yet.
  EXPECT_EQ(steps(), 0u) << "no orbital changed";
  EXPECT_EQ(orbital_tool(app).orbital_pending_atom, atom);
  EXPECT_EQ(orbital_tool(app).orbital_pending_hybrid, 3);
  // Opened again so that the panel is drawn with the pending choice, which its centre label must
  // now show.
  open_atom(atom);
  const menu_trace::Entry* model = nullptr;
  for (const menu_trace::Entry& e : walk.trace().entries)
    if (e.label.find(" centre (assumed), ") != std::string::npos) model = &e;
  ASSERT_NE(model, nullptr);
  // rfind with position 0 tests for a prefix: the label must begin with "sp3 centre".
  EXPECT_EQ(model->label.rfind("sp3 centre", 0), 0u) << model->label;
  // The first orbital the panel offers: adding it ends the wait.
  const std::vector<quorvane::OrbitalChoice> offers = quorvane::describe_atom_orbitals(app.editor.graph, atom, 3);
  ASSERT_FALSE(offers.empty());
  ASSERT_TRUE(walk.click(offers[0].label));
  EXPECT_EQ(steps(), 1u);
  ASSERT_EQ(app.editor.graph.orbitals.size(), 1u);
  // -1 means that no atom has a choice waiting.
  EXPECT_EQ(orbital_tool(app).orbital_pending_atom, -1);
}

TEST_F(OrbitalPanels, SizeIsSharedByTheListedAtomsAndADragIsOneStep) {
  load("C=CC=O");
  const std::vector<int32_t> atoms = all_atoms(app);
  add_kind(atoms, 1);
  // The atoms now disagree on size, so the equality check at the end proves that the drag wrote
  // one value to every record, this one included.
  app.editor.graph.orbitals[1].scale = 2.5f;  // another value on a second atom
  open_selection(atoms);
  const menu_trace::Entry* size = walk.trace().find("Size", menu_trace::Kind::Widget);
  ASSERT_NE(size, nullptr);
  qvtest::ImGuiHarness& h = walk.harness();
  // Each change of the mouse gets a frame of its own, so that ImGui sees the press, the moves and
  // the release in order.
  h.mouse_move(ImVec2(size->min.x + 4, size->centre().y));
  walk.frame();
  h.mouse_down();
  walk.frame();
  h.mouse_move(ImVec2(size->min.x + 60, size->centre().y));
  walk.frame();
  // A second move with the button still down changes the value again; recording a step per change
  // would leave more than one step at the end.
  h.mouse_move(ImVec2(size->min.x + 90, size->centre().y));
  walk.frame();
  h.mouse_up();
  walk.frame();
  const float scale = app.editor.graph.orbitals[0].scale;
  // The size must land strictly between 0.3 and 3.0.
  EXPECT_GT(scale, 0.3f);
  EXPECT_LT(scale, 3.0f);
  for (const OrbitalRecord& o : app.editor.graph.orbitals) EXPECT_FLOAT_EQ(o.scale, scale);
  EXPECT_EQ(steps(), 1u);
}

TEST_F(OrbitalPanels, TheContextMenuOffersTheAtomPanel) {
  load("C=O");
  // Here the panel is reached through the context menu's own target, without setting
  // orbital_editor_open. The target is reset first so that only the fields set below differ from
  // their defaults.
  app.context_target = {};
  app.context_target.kind = 1;
  app.context_target.atom = 1;
  app.context_target.menu_request = true;
  walk.open();
  ASSERT_TRUE(walk.enabled("Orbitals"));
  ASSERT_TRUE(walk.hover("Orbitals"));
  EXPECT_TRUE(walk.entry("Remove all orbitals"));
  // The atom's own label in the submenu shows that the panel was opened for the context target,
  // atom 1.
  EXPECT_TRUE(walk.entry(quorvane::atom_ref_label(app.editor.graph, 1)));
}
