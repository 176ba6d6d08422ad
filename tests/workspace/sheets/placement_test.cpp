/*
 * Checks where structures, arrows and text frames land on a sheet and what a placement reports
 * about the page and its neighbours. Sheet positions are in millimetres: a fragment's position
 * plus its scale times the graph coordinate, with 5.08 as the default scale. Most expected numbers
 * follow from that and from carbon_chain, whose atoms lie one unit apart on a level line. The
 * first structure goes into the empty editor and later ones become further objects, so tests read
 * either app.editor.graph or the sheet's object list, in order of placement.
 */
#include "workspace/sheets/placement.h"

#include <gtest/gtest.h>

#include <cmath>
#include <tuple>

#include "workspace/sheets/editor_document.h"
#include "workspace/editor_fixtures.h"
#include "workspace/state/undo_history.h"

using namespace quorvane;
using quorvane::testing::carbon_chain;
using quorvane::testing::next_frame;
using quorvane::testing::placed;

namespace {

// Acetate and a sodium ion drawn as one molecule of two parts.
MoleculeGraph sodium_acetate() {
  // The chain gives atoms 0 and 1, and both oxygens hang on atom 1. The second oxygen carries -1
  // and the sodium +1; the sodium has no bond, so charge alone ties the two parts together.
  MoleculeGraph g = carbon_chain(2);
  const int o1 = g.add_atom(8, 0, 0, 0, -1, 0, false, 2, 0, 0);
  const int o2 = g.add_atom(8, 0, -1, 0, -1, 0, false, 1, 1, 0);
  g.add_bond(1, o1, 2);
  g.add_bond(1, o2);
  g.add_atom(11, 0, 1, 0, -1, 0, false, 4, 1, 0);
  return g;
}

PlacedFragment* fragment_at(qvtest::TestApp& app, size_t i) {
  return app.document.sheets[0].objects[i].as_fragment();
}

}  // namespace

TEST(Placement, ChargedPartsStayTogether) {
  qvtest::TestApp app;
  app.document.sheets[0].objects.emplace_back(placed(1, carbon_chain(2)));
  // Group 4 is taken on the sheet, so the salt must get the next number, 5, on all its atoms, the
  // unbonded sodium included.
  app.document.sheets[0].objects[0].as_fragment()->graph.atoms[0].group = 4;
  app.document.next_object_id = 2;
  load_active_sheet_into_editor(app);
  MoleculeGraph salt = sodium_acetate();
  place_molecule(app, salt, nullptr);
  const PlacedFragment* f = fragment_at(app, 1);
  ASSERT_NE(f, nullptr);
  for (int32_t a : f->graph.atom_slots()) EXPECT_EQ(f->graph.atoms[size_t(a)].group, 5);
  MoleculeGraph mixture = carbon_chain(2);
  // This oxygen is unbonded too but neutral, so no group is made for the mixture: the 9 set by
  // hand stays and the chain keeps 0.
  mixture.add_atom(8, 0, 0, 0, -1, 0, false, 5, 5, 0);
  mixture.atoms[2].group = 9;
  place_molecule(app, mixture, nullptr);
  EXPECT_EQ(fragment_at(app, 2)->graph.atoms[2].group, 9);
  EXPECT_EQ(fragment_at(app, 2)->graph.atoms[0].group, 0);
}

TEST(Placement, IntoTheEditorOrBesideTheContent) {
  qvtest::TestApp app;
  MoleculeGraph first = carbon_chain(3);
  CompoundIdentifiers ids;
  ids.name = "propane";
  place_molecule(app, first, &ids);
  EXPECT_EQ(app.editor.graph.live_atom_count, 3);
  // Nothing was placed beside it: its record (made for the identifiers) holds it.
  ASSERT_EQ(app.document.sheets[0].objects.size(), 1u);
  EXPECT_EQ(active_fragment(app)->identifiers.get().name, "propane");

  // The first structure was laid out on its way into the editor; the next one goes
  // 12 mm right of the content, level with its top.
  float gx0, gy0, gx1, gy1;
  // The box is in graph units. Fragment position and scale turn it into millimetres, and the
  // numbers are taken before the next placement changes the sheet.
  app.editor.graph.bounding_box(gx0, gy0, gx1, gy1);
  const PlacedFragment* e = fragment_at(app, 0);
  const float right = e->x + e->scale * gx1, top = e->y + e->scale * gy0;
  const float first_bottom = e->y + e->scale * gy1;
  MoleculeGraph second = carbon_chain(2);
  place_molecule(app, second, nullptr);
  ASSERT_EQ(app.document.sheets[0].objects.size(), 2u);
  const PlacedFragment* f = fragment_at(app, 1);
  // The chain's first atom is at graph (0, 0), so the fragment's own position is also its left end
  // and its top.
  EXPECT_FLOAT_EQ(f->x, right + 12);
  EXPECT_FLOAT_EQ(f->y, top);
  EXPECT_EQ(app.edited_fragment_id, f->id);
  EXPECT_EQ(app.selection.atoms.size(), 2u);
  EXPECT_TRUE(app.view.recenter_request);
  const float second_top = f->y;

  // One that would pass the right margin goes below, at x = 15.
  MoleculeGraph wide = carbon_chain(40);
  // The 39 bonds come to about 198 mm, too long for the room left beside the first two chains.
  add_fragment_beside_content(app, wide, nullptr);
  const PlacedFragment* w = fragment_at(app, 2);
  EXPECT_FLOAT_EQ(w->x, 15);
  // The new row must clear the lowest structure on the sheet, so the larger of the two bottoms
  // counts.
  const float bottom = std::max(first_bottom, second_top);  // the second chain is flat
  EXPECT_FLOAT_EQ(w->y, bottom + 12);
  // Wider than the page less 30 mm: still x = 15.
  MoleculeGraph huge = carbon_chain(80);
  add_fragment_centred_at(app, huge, 148, 100);
  const PlacedFragment* h = fragment_at(app, 3);
  // Centring on a point does not shift the chain to the page: 79 bonds are 401.32 mm, so it starts
  // at 148 - 200.66 = -52.66.
  EXPECT_FLOAT_EQ(h->x, 148 - 79 * 5.08f / 2);
}

TEST(Placement, ArrowsAndBoxes) {
  qvtest::TestApp app;
  PlacedArrow a;
  a.x1 = 10, a.y1 = 10, a.x2 = 20, a.y2 = 10;
  a.cx = 15, a.cy = 10;
  // One further tail at (5, 30), left of and below the shaft, so that the bounds show whether
  // tails are counted.
  a.tails = {5, 30};
  const int32_t id = add_arrow_to_sheet(app, a);
  EXPECT_EQ(id, 1);
  ASSERT_NE(arrow_by_id(app, id), nullptr);
  EXPECT_EQ(arrow_by_id(app, 0), nullptr);
  ObjectBounds b;
  // The margin is 8 pixels turned into millimetres. A zoom of 0 is taken as 0.01, which avoids a
  // division by zero and gives 800 mm. The left edge and the bottom come from the tail, not from
  // the shaft.
  ASSERT_TRUE(arrow_bounds(app, *arrow_by_id(app, id), b));  // zoom 0: 8 / 0.01 mm
  EXPECT_FLOAT_EQ(b.x0, 5 - 800);
  EXPECT_FLOAT_EQ(b.y1, 30 + 800);
  // There is no sheet with index 3, so the arrow is not added and the id returned is -1.
  app.document.active_sheet = 3;
  EXPECT_EQ(add_arrow_to_sheet(app, a), -1);
  app.document.active_sheet = 0;

  app.editor.graph = carbon_chain(4);
  active_fragment(app);
  // Bond 2 brings in its two ends, atoms 2 and 3, and the current atom adds 0. Atom 99 does not
  // exist and is dropped, which leaves 0, 2 and 3.
  app.selection.bonds.insert(2);
  app.selection.current_atom = 0;
  app.selection.atoms.insert(99);
  EXPECT_EQ(selection_atom_ids(app), (std::vector<int32_t>{0, 2, 3}));
  EXPECT_TRUE(atoms_sheet_bounds(app, {1, 3}, b));
  // The fragment was made at x = 60, so atoms 1 and 3 lie at 65.08 and 75.24.
  EXPECT_FLOAT_EQ(b.x0, 60 + 5.08f);
  EXPECT_FLOAT_EQ(b.x1, 60 + 3 * 5.08f);
  // With no atoms given, or just an id that is not in the graph, there is nothing to measure and
  // the answer is false.
  EXPECT_FALSE(atoms_sheet_bounds(app, {}, b));
  EXPECT_FALSE(atoms_sheet_bounds(app, {42}, b));
}

TEST(Placement, CleanUpGlidesUpToThreeHundredAtoms) {
  qvtest::TestApp app;
  app.frame_time = 7;
  app.editor.graph = carbon_chain(300);
  std::vector<VecPt> start;
  // The start points lie one unit off the drawn ones. The graph already holds the final shape,
  // which start_glide takes as the end.
  for (const AtomRecord& a : app.editor.graph.atoms) start.push_back({a.x, a.y - 1});
  EXPECT_EQ(start_glide(app, start), 7);
  EXPECT_EQ(app.glide.atoms.size(), 300u);
  EXPECT_EQ(app.glide.start_time, 7);
  EXPECT_EQ(app.glide.end[5].y, 0);
  EXPECT_EQ(app.glide.start[5].y, -1);
  // One atom past the limit: no glide is made, and the one of 300 atoms still stored is cleared,
  // or it would go on moving atoms of a replaced structure.
  app.editor.graph = carbon_chain(301);
  start.push_back({300, -1});
  start_glide(app, start);
  EXPECT_TRUE(app.glide.atoms.empty());
  // The clean-up itself: a squeezed chain glides back into its drawn shape.
  app.frame_time = 9;
  app.editor.graph = carbon_chain(5);
  // Bonds shrink to 0.3 of their length, so atom 1 starts its glide at x = 0.3.
  for (AtomRecord& a : app.editor.graph.atoms) a.x *= 0.3f;
  clean_up_structures(app);
  EXPECT_FALSE(app.glide.atoms.empty());
  EXPECT_EQ(app.glide.start_time, 9);
  EXPECT_FLOAT_EQ(app.glide.start[1].x, 0.3f);
}

TEST(Placement, FramingTexts) {
  qvtest::TestApp app;
  // With no text selected nothing is framed, and no undo step may be made for it.
  EXPECT_EQ(frame_selected_texts(app, 0, 1.2f), 0);
  EXPECT_TRUE(app.undo_stack.empty());
  PlacedText t;
  t.id = 3;
  t.x = 10;
  t.y = 20;
  t.text = "Cat.";
  t.z = 5;
  app.document.sheets[0].objects.emplace_back(t);
  app.document.next_object_id = 4;
  app.selection.objects.insert(3);
  app.drawing.shape_settings.stroke = 2.5f;
  next_frame(app);
  EXPECT_EQ(frame_selected_texts(app, 1, 1.2f), 1);
  EXPECT_EQ(app.undo_stack.size(), 1u);
  const PlacedText& text = app.document.sheets[0].objects[0].get<PlacedText>();
  // The frame is appended behind the text in the list, but its z is one less, 4 against 5, so it
  // is ordered below the text. Both get the same new group.
  const PlacedGraphic& g = app.document.sheets[0].objects[1].get<PlacedGraphic>();
  EXPECT_EQ(g.kind, GRAPHIC_RECT);
  EXPECT_EQ(g.gflags & GFLAG_ROUNDED, GFLAG_ROUNDED);
  EXPECT_EQ(g.color, 0u);  // the default text colour frames in the default colour
  EXPECT_EQ(g.stroke, 2.5f);
  EXPECT_EQ(g.z, 4);
  EXPECT_EQ(g.group, 1);
  EXPECT_EQ(text.group, 1);
  // The last argument is the space around the text: the frame's left edge is at 10 - 1.2 = 8.8.
  EXPECT_FLOAT_EQ(g.x, 10 - 1.2f);
  // The corner radius is 0.6 of half the shorter side, so it can't exceed what the frame has room
  // for.
  EXPECT_FLOAT_EQ(g.corner, 0.6f * std::min(g.w, g.h) / 2);
}

TEST(Placement, OnlyMissingCoordinatesBringANewLayout) {
  MoleculeGraph stacked = carbon_chain(3);
  // Atoms all on one point still have finite coordinates, so they are left as they are.
  for (AtomRecord& a : stacked.atoms) a.x = a.y = 0;
  relayout_if_coordinates_invalid(stacked);
  for (const AtomRecord& a : stacked.atoms) EXPECT_EQ(std::tuple(a.x, a.y), std::tuple(0.0f, 0.0f));
  MoleculeGraph lost = carbon_chain(3);
  // One coordinate that is not a number is enough to lay out the structure again, with bonds about
  // one unit long.
  lost.atoms[1].y = std::nanf("");
  relayout_if_coordinates_invalid(lost);
  for (const AtomRecord& a : lost.atoms) EXPECT_TRUE(std::isfinite(a.x) && std::isfinite(a.y));
  EXPECT_NEAR(std::hypot(lost.atoms[1].x - lost.atoms[0].x, lost.atoms[1].y - lost.atoms[0].y), 1,
              0.05);
}

TEST(Placement, AStructurePlacedByAGraphPointAndTheContentBounds) {
  qvtest::TestApp app;
  float x0, y0, x1, y1;
  EXPECT_FALSE(placed_structures_bounds(app, x0, y0, x1, y1));
  // The box stays inside out when nothing is measured: its low edges are above its high ones.
  // Callers must look at the result before using the numbers.
  EXPECT_EQ(std::tuple(x0, y0, x1, y1), std::tuple(1e9f, 1e9f, -1e9f, -1e9f));
  // A structure whose atoms are all gone measures nothing.
  MoleculeGraph emptied = carbon_chain(2);
  emptied.remove_atom(0);
  emptied.remove_atom(1);
  app.document.sheets[0].objects.emplace_back(placed(7, emptied));
  EXPECT_FALSE(placed_structures_bounds(app, x0, y0, x1, y1));

  // The chain starts at graph (3, 4), the same point the calls below name as the one to put on the
  // sheet position. A shifted chain shows that this point is subtracted: 20 - 3 * 5.08 = 4.76 for
  // the first fragment's x.
  const MoleculeGraph chain = carbon_chain(2, 3, 4);
  Sheet& sheet = app.document.sheets[0];
  app.document.next_object_id = 8;
  place_structure_on_sheet(app, sheet, chain, 20, 30, 3, 4, nullptr);
  place_structure_on_sheet(app, sheet, chain, 60, 30, 3, 4, nullptr);
  // Index 0 is the emptied structure, which still has its place in the list.
  const PlacedFragment* first = fragment_at(app, 1);
  const PlacedFragment* second = fragment_at(app, 2);
  EXPECT_EQ(second->id, first->id + 1);
  EXPECT_EQ(app.edited_fragment_id, second->id);
  EXPECT_EQ(std::tuple(first->z, first->group), std::tuple(0, 0));
  // The chain's first atom sits on (20, 30) and its bond is 5.08 mm long.
  EXPECT_FLOAT_EQ(first->x + first->scale * 3, 20);
  EXPECT_FLOAT_EQ(first->y + first->scale * 4, 30);
  EXPECT_FLOAT_EQ(first->scale, 5.08f);
  // What was just placed becomes the selection, by the atom and bond numbers of its own graph.
  EXPECT_EQ(app.selection.atoms.order, (std::vector<int32_t>{0, 1}));
  EXPECT_EQ(app.selection.bonds.order, (std::vector<int32_t>{0}));
  EXPECT_TRUE(app.selection.objects.empty());
  ASSERT_TRUE(placed_structures_bounds(app, x0, y0, x1, y1));
  // The box runs from the first chain's left atom to the second's right one, 65.08; the emptied
  // structure adds nothing.
  EXPECT_FLOAT_EQ(x0, 20);
  EXPECT_FLOAT_EQ(x1, 60 + 5.08f);
  EXPECT_FLOAT_EQ(y0, 30);
}

// Every placement says what of it lies past the page or over a structure there,
// on the status line and to its caller, in these words.
TEST(Placement, APlacementSaysWhatLiesPastThePageOrOverOthers) {
  // The three counts are molecules past the page, molecules over others and objects past the page.
  // A count of 0 is left out, and the verb follows the number.
  const struct {
    PlacementNote note;
    const char* text;
  } words[] = {
      {{}, ""},
      {{1, 0, 0}, "1 molecule lies past the page"},
      {{2, 1, 0}, "2 molecules lie past the page; 1 molecule lies over other structures"},
      {{0, 0, 3}, "3 objects lie past the page"},
  };
  for (const auto& w : words) EXPECT_EQ(w.note.text(), w.text);
  EXPECT_EQ(with_placement_note("pasted 1 object", {}), "pasted 1 object");
  EXPECT_EQ(with_placement_note("pasted 1 object", {0, 1, 0}), "pasted 1 object  (1 molecule lies over other structures)");
  EXPECT_EQ(with_placement_note("", {1, 0, 0}), "1 molecule lies past the page");

  qvtest::TestApp app;
  app.document.sheets[0].objects.emplace_back(placed(1, carbon_chain(3)));  // 60 to 70 mm, at y 60
  app.document.next_object_id = 2;
  load_active_sheet_into_editor(app);
  MoleculeGraph two = carbon_chain(2);
  // The oxygen is unbonded, so this graph counts as two molecules.
  two.add_atom(8, 0, 0, 0, -1, 0, false, 0, 3, 0);
  const struct {
    MoleculeGraph graph;
    float x, y;
    const char* said;
  } cases[] = {
      {carbon_chain(2), 150, 150, ""},
      {carbon_chain(2), 65, 61, "1 molecule lies over other structures"},
      {carbon_chain(2), 150, 151, "1 molecule lies over other structures"},  // the one placed before
      {carbon_chain(2), 400, 60, "1 molecule lies past the page"},
      {two, 150, 230, "2 molecules lie past the page"},
  };
  // The cases share one sheet and build on each other, so their order matters: the third lies 1 mm
  // from the first and is told to be over it. The page is 297 by 210 mm, which puts x = 400 and y
  // = 230 outside.
  for (const auto& c : cases) {
    app.status_text = "before";
    MoleculeGraph g = c.graph;
    EXPECT_EQ(add_fragment_centred_at(app, g, c.x, c.y).text(), c.said) << c.x << ", " << c.y;
    // A placement with nothing to report must leave the earlier message on the status line.
    EXPECT_EQ(app.status_text, *c.said ? c.said : "before") << c.x << ", " << c.y;
  }
}

// Into an empty sheet the structure is fitted inside the page, its molecules set
// in rows: what is still wider than the page is said, each molecule once.
TEST(Placement, AMoleculeWiderThanThePageIsSaidWhenFittedIntoAnEmptySheet) {
  qvtest::TestApp app;
  // Exactly, 59 bonds of 5.08 mm are 299.72 mm, just over the page width of 297.
  MoleculeGraph g = carbon_chain(60);  // 300 mm at the default bond
  g.add_atom(6, 0, 0, 0, -1, 0, false, 0, 3, 0);  // and a methane below it
  const PlacementNote note = place_molecule(app, g, nullptr);
  // The single carbon fits, so it is not counted, though both molecules are kept: 60 + 1 atoms.
  EXPECT_EQ(note.text(), "1 molecule lies past the page");
  EXPECT_EQ(app.status_text, "1 molecule lies past the page");
  EXPECT_EQ(app.editor.graph.live_atom_count, 61);
}
