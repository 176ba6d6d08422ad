/*
 * Inserts energy diagrams at the view's point and checks where they land, how their levels are
 * edited and when their editor closes. A diagram's id is the thread through it all: its member
 * objects carry it as a tag, the selection is traced back by it, and the editor stays open while
 * the tag still names a diagram on the active sheet.
 */
#include "gui/objects/energy_diagram_editor.h"

#include <gtest/gtest.h>

#include "depict/object_bounds.h"
#include "document/energy_diagrams.h"
#include "support/imgui_harness.h"
#include "support/test_app.h"

using namespace quorvane;

TEST(EnergyDiagramEditor, InsertingKeepsTheDiagramOnThePageAndOpensTheEditor) {
  qvtest::TestApp app;
  app.view.view_zoom = 1;
  app.view.view_pan = {-5000, 0};  // scrolled far right
  insert_energy_diagram(app);
  const Sheet& sheet = app.document.sheets[0];
  ASSERT_EQ(sheet.energy_diagrams.size(), 1u);
  const EnergyDiagram& d = sheet.energy_diagrams[0];
  // The view's point lies far beyond the right edge, so x is held 80 mm inside the 297 mm page:
  // 217.
  EXPECT_FLOAT_EQ(d.x, 297 - 80);
  EXPECT_FLOAT_EQ(d.y, 200);
  ASSERT_EQ(d.levels.size(), 3u);
  EXPECT_EQ(d.levels[1].name, "TS");
  EXPECT_EQ(d.levels[2].value_text, "-8.0");
  EXPECT_EQ(app.energy_diagram_editor_tag, d.id);
  EXPECT_EQ(app.undo_stack.size(), 1u);
  // Its member objects carry the tag: selecting one finds the diagram.
  for (const SheetObject& o : sheet.objects)
    if (diagram_tag_of(&o) == d.id) {
      app.selection.current_object = o.id();
      break;
    }
  EXPECT_EQ(selected_energy_diagram_tag(app), d.id);
  // Near the page's upper left the point is held 10 mm in and 90 mm down.
  app.view.view_pan = {2000, 2000};
  // A new frame, as for a second action by the user.
  app.frame_count = 1;
  insert_energy_diagram(app);
  EXPECT_FLOAT_EQ(app.document.sheets[0].energy_diagrams[1].x, 10);
  EXPECT_FLOAT_EQ(app.document.sheets[0].energy_diagrams[1].y, 90);
}

TEST(EnergyDiagramEditor, LevelsAreAddedUpToSixtyThreeAndValuesReadAsTyped) {
  EnergyDiagram d;
  EXPECT_TRUE(append_energy_level(d));
  EXPECT_EQ(d.levels[0].name, "1");
  EXPECT_EQ(d.levels[0].value_text, "0.0");
  // A negative zero must not show up as "-0.0" in the text of the next level.
  d.levels[0].value = -0.0f;
  append_energy_level(d);
  EXPECT_EQ(d.levels[1].value_text, "0.0");
  while (d.levels.size() < 62) append_energy_level(d);
  // The 63rd level is the last one accepted; the next call returns false.
  EXPECT_TRUE(append_energy_level(d));
  EXPECT_EQ(d.levels.size(), 63u);
  EXPECT_EQ(d.levels.back().name, "63");
  EXPECT_FALSE(append_energy_level(d));

  EnergyLevel level;
  level.value = 3;
  // The typographic minus counts as a sign, but the text stays as typed. The literal is split
  // because a 5 directly after \x92 would be read as another hex digit.
  set_energy_level_text(level, "\xE2\x88\x92" "5");  // U+2212 minus
  EXPECT_FLOAT_EQ(level.value, -5);
  EXPECT_EQ(level.value_text, "\xE2\x88\x92" "5");
  // Text that is no number is kept for display while the level stays at its last value, -5.
  set_energy_level_text(level, "n/a");
  EXPECT_FLOAT_EQ(level.value, -5);
  EXPECT_EQ(level.value_text, "n/a");
}

TEST(EnergyDiagramEditor, TheEditorClosesWhenItsDiagramIsGone) {
  qvtest::ImGuiHarness h;
  qvtest::TestApp app;
  insert_energy_diagram(app);
  h.frame([&] { draw_energy_diagram_editor(app); });
  EXPECT_NE(app.energy_diagram_editor_tag, 0);
  app.document.sheets[0].energy_diagrams.clear();
  h.frame([&] { draw_energy_diagram_editor(app); });
  EXPECT_EQ(app.energy_diagram_editor_tag, 0);
  // The editor must also close when the active sheet index names no sheet, without looking a
  // diagram up there.
  app.energy_diagram_editor_tag = 5;
  app.document.active_sheet = 4;
  h.frame([&] { draw_energy_diagram_editor(app); });
  EXPECT_EQ(app.energy_diagram_editor_tag, 0);
}

// A new diagram covers nothing already drawn: where a molecule lies it moves to
// the nearest clear place, on the page.
TEST(EnergyDiagramEditor, InsertingLandsClearOfWhatIsDrawn) {
  qvtest::TestApp app;
  app.view.view_zoom = 1;
  app.view.view_pan = {2000, 2000};  // the diagram's point: 10 mm in, 90 mm down
  PlacedFragment f;
  f.id = app.document.take_next_object_id();
  f.scale = 1;
  // Nine atoms run diagonally from (10, 20) to (90, 100), so the molecule's box reaches the
  // diagram's preferred point at (10, 90) and forces it to move.
  for (int i = 0; i < 9; ++i) f.graph.add_atom(6, 0, 0, 0, -1, 0, false, 10.0f + 10 * float(i), 20.0f + 10 * float(i));
  for (int i = 0; i + 1 < 9; ++i) f.graph.add_bond(i, i + 1);
  app.document.sheets[0].objects.emplace_back(f);
  insert_energy_diagram(app);
  const Sheet& sheet = app.document.sheets[0];
  // The molecule was added first and is therefore object 0. The diagram's box starts out invalid
  // and grows by each tagged member.
  ObjectBounds molecule = sheet_object_bounds(&sheet.objects[0], nullptr), diagram;
  for (const SheetObject& o : sheet.objects)
    if (diagram_tag_of(&o) != 0) merge_box(diagram, sheet_object_bounds(&o, nullptr));
  // Without this check a diagram with no members would go on to be compared as an empty box.
  ASSERT_TRUE(diagram.valid);
  // Two boxes are apart when they are separated along at least one axis; touching edges are
  // allowed.
  const bool apart = diagram.x1 <= molecule.x0 || molecule.x1 <= diagram.x0 || diagram.y1 <= molecule.y0 ||
                     molecule.y1 <= diagram.y0;
  EXPECT_TRUE(apart) << "the diagram covers the molecule";
  EXPECT_GE(diagram.x0, 0);
  EXPECT_GE(diagram.y0, 0);
  EXPECT_LE(diagram.x1, sheet.page_width);
  EXPECT_LE(diagram.y1, sheet.page_height);
}
