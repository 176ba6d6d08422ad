#include <gtest/gtest.h>

#include <cmath>

#include "gui/canvas/canvas_fixture.h"
#include "gui/canvas/picking.h"
#include "gui/canvas/sheet_geometry.h"
#include "workspace/editor_document.h"

using namespace quorvane;

namespace {

class CanvasHitTest : public qvtest::CanvasFixture {
 protected:
  // A placed structure (not the edited one): atoms at sheet (50, 50) and (60, 50) mm.
  int add_placed() {
    PlacedFragment f;
    f.id = 7;
    f.x = 50;
    f.y = 50;
    f.scale = 10;
    f.graph.add_atom(6, 0, 0, 0, -1, 0, false, 0, 0, 0);
    f.graph.add_atom(6, 0, 0, 0, -1, 0, false, 1, 0, 0);
    f.graph.add_bond(0, 1);
    app.document.sheets[0].objects.emplace_back(std::move(f));
    return 7;
  }
  void sync_view() { update_canvas_view(app, size.x, size.y); }
};

}  // namespace

TEST_F(CanvasHitTest, PickingRules) {
  MoleculeGraph& g = app.editor.graph;
  g.add_atom(6, 0, 0, 0, -1, 0, false, 0, 0, 0);
  g.add_atom(6, 0, 0, 0, -1, 0, false, 0.75f, 0, 0);  // a 30 px bond
  g.add_bond(0, 1);
  sync_view();
  const float ox = app.graph_offset.x, oy = app.graph_offset.y;
  // No bond near: an atom 9 px away is picked.
  AtomBondPick p = pick_atom_or_bond(app, ox - 9, oy, 16, 10);
  EXPECT_EQ(p.atom, 0);
  EXPECT_EQ(p.bond, -1);
  // 8 px along the bond and 4 px beside it: the bond, as the atom is not within min(0.3 x 30, 8).
  p = pick_atom_or_bond(app, ox + 8, oy + 4, 16, 10);
  EXPECT_EQ(p.atom, -1);
  EXPECT_EQ(p.bond, 0);
  // Near the bond's end but outside the close zone: the end atom.
  p = pick_atom_or_bond(app, ox + 26, oy + 6, 16, 10);
  EXPECT_EQ(p.atom, 1);
  EXPECT_EQ(nearest_atom_within(app, ox + 35, oy, -1, 18), 1);
  EXPECT_EQ(nearest_atom_within(app, ox + 35, oy, 1, 18), -1);
  // Without a scale the picker works by brute force.
  app.graph_scale = 0;
  EXPECT_EQ(pick_atom_or_bond(app, ox, oy, 16, 10).atom, 0);
}

TEST_F(CanvasHitTest, ThePickedBondOfTwoCrossingOnesIsTheOneDrawnOnTop) {
  MoleculeGraph g;
  for (VecPt p : {VecPt{0, 0}, VecPt{2, 0}, VecPt{1, -1}, VecPt{1, 1}}) g.add_atom(6, 0, 0, 0, -1, 0, false, p.x, p.y, 0);
  g.add_bond(0, 1);
  g.add_bond(2, 3);
  const float s = 40, ox = 100, oy = 100;
  EXPECT_EQ(score_pick_candidates(g, {0, 1}, {}, ox, oy, s, ox + 40.5f, oy + 0.5f, 16, 10).bond, 1);
  // Within 2 px of each other's distance the bond on top wins, even when it is farther.
  EXPECT_EQ(score_pick_candidates(g, {0, 1}, {}, ox, oy, s, ox + 41.5f, oy + 0.5f, 16, 10).bond, 1);
  g.bonds[0].depth = 1;  // the front flag wins over the id
  EXPECT_EQ(score_pick_candidates(g, {0, 1}, {}, ox, oy, s, ox + 40.5f, oy + 0.5f, 16, 10).bond, 0);
}

TEST_F(CanvasHitTest, SheetObjectsUnderThePointer) {
  app.editor.graph.add_atom(6, 0, 0, 0, -1, 0, false, 0, 0, 0);  // the edited structure at (20, 20) mm
  const int placed = add_placed();
  PlacedGraphic box;
  box.id = 8;
  box.kind = 1;  // a rectangle outline whose left edge crosses the structure's bond
  box.x = 55, box.y = 40, box.w = 20, box.h = 20;
  box.z = -1;
  app.document.sheets[0].objects.emplace_back(box);
  PlacedText text;
  text.id = 9;
  text.x = 100, text.y = 100;
  text.text = "label";
  app.document.sheets[0].objects.emplace_back(text);
  sync_view();
  const float z = app.view_zoom;
  EXPECT_EQ(object_at_screen_point(app, origin, 50 * z + 13, 50 * z), placed);
  EXPECT_EQ(object_at_screen_point(app, origin, 50 * z, 50 * z - 14), -1);  // no bond within 8 px there
  EXPECT_EQ(object_at_screen_point(app, origin, 20 * z, 20 * z), -1);       // never the edited structure
  EXPECT_EQ(object_at_screen_point(app, origin, 55 * z, 42 * z), 8);        // on the rectangle's edge
  EXPECT_EQ(object_at_screen_point(app, origin, 65 * z, 50 * z), -1);       // an outline is empty inside
  EXPECT_EQ(object_at_screen_point(app, origin, 55 * z, 50 * z), placed);   // the structure beats the graphic
  ImVec2 a, b;
  ASSERT_TRUE(sheet_object_screen_rect(app, origin, 9, a, b));
  EXPECT_EQ(object_at_screen_point(app, origin, a.x - 4, a.y), 9);
  EXPECT_EQ(object_at_screen_point(app, origin, a.x - 6, a.y), -1);
  ImVec2 pa, pb;
  ASSERT_TRUE(sheet_object_screen_rect_padded(app, origin, 9, pa, pb));
  EXPECT_FLOAT_EQ(pa.x, a.x - 3);

  StructurePick pick = pick_structure_item(app, 60 * z, 50 * z, 16, 10, false);
  EXPECT_EQ(pick.object, placed);
  EXPECT_EQ(pick.atom, 1);
  pick = pick_structure_item(app, 20 * z, 20 * z, 16, 10, false);
  EXPECT_EQ(pick.object, -1);
  EXPECT_EQ(pick.atom, 0);
}

TEST_F(CanvasHitTest, GraphicsByTheirStrokeFillOrSymbolBox) {
  sync_view();
  const float z = app.view_zoom;
  PlacedGraphic rect;
  rect.kind = 1;
  rect.x = 10, rect.y = 10, rect.w = 20, rect.h = 20;
  EXPECT_TRUE(graphic_hit_test(app, origin, rect, 10 * z + 6, 20 * z));
  EXPECT_FALSE(graphic_hit_test(app, origin, rect, 20 * z, 20 * z));  // an outline is hit near its edge only
  rect.gflags = 0x10;
  EXPECT_TRUE(graphic_hit_test(app, origin, rect, 20 * z, 20 * z));
  PlacedGraphic symbol;
  symbol.kind = 8;
  symbol.x = 40, symbol.y = 40;
  const float reach = 1.6f * z + 6;
  EXPECT_TRUE(graphic_hit_test(app, origin, symbol, 40 * z + reach, 40 * z - reach));
  EXPECT_FALSE(graphic_hit_test(app, origin, symbol, 40 * z + reach + 1, 40 * z));
  float x = 0, y = 0;
  app.canvas_visible = true;
  app.canvas_origin = {origin.x, origin.y};
  app.canvas_size = {size.x, size.y};
  const ImVec2 p(10 * z + app.view_pan.x, 30 * z + app.view_pan.y);
  ASSERT_TRUE(canvas_point_to_sheet(app, &p, x, y));
  EXPECT_NEAR(x, 10, 1e-4);
  EXPECT_NEAR(y, 30, 1e-4);
  const ImVec2 edge(size.x, 10);  // the right edge is outside
  EXPECT_FALSE(canvas_point_to_sheet(app, &edge, x, y));
}

TEST_F(CanvasHitTest, HoverFollowsThePointerAndStaysOffForTheRingTool) {
  app.editor.graph.add_atom(8, 0, 0, 0, -1, 0, false, 0, 0, 0);
  const ImVec2 a = at(0, 0);
  ui.mouse_move(ImVec2(a.x + 3, a.y));
  paint(nullptr);
  EXPECT_EQ(app.hovered_atom, 0);
  app.current_tool = 3;
  paint(nullptr);
  EXPECT_EQ(app.hovered_atom, -1);
  app.current_tool = 1;
  ui.mouse_move(ImVec2(origin.x + size.x, a.y));  // on the right edge: outside
  paint(nullptr);
  EXPECT_EQ(app.hovered_atom, -1);
}
