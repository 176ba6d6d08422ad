#include <gtest/gtest.h>

#include <cmath>
#include <utility>
#include <vector>

#include "gui/canvas/canvas_fixture.h"
#include "gui/canvas/picking.h"
#include "gui/canvas/sheet_geometry.h"
#include "workspace/sheets/editor_document.h"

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
  const float ox = app.view.graph_offset.x, oy = app.view.graph_offset.y;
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
  app.view.graph_scale = 0;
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
  const float z = app.view.view_zoom;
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
  const float z = app.view.view_zoom;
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
  app.view.canvas_visible = true;
  app.view.canvas_origin = {origin.x, origin.y};
  app.view.canvas_size = {size.x, size.y};
  const ImVec2 p(10 * z + app.view.view_pan.x, 30 * z + app.view.view_pan.y);
  ASSERT_TRUE(canvas_point_to_sheet(app, &p, x, y));
  EXPECT_NEAR(x, 10, 1e-4);
  EXPECT_NEAR(y, 30, 1e-4);
  const ImVec2 edge(size.x, 10);  // the right edge is outside
  EXPECT_FALSE(canvas_point_to_sheet(app, &edge, x, y));
}

// Every graphic kind, at zoom 4 with the default stroke: the reach beyond a drawn
// edge is 6 px plus half the stroke (0.74 px).
TEST_F(CanvasHitTest, EveryGraphicKindIsHitNearWhatItDrawsOnly) {
  sync_view();
  const float z = app.view.view_zoom;
  struct Probe {
    float x_mm, y_mm, dx, dy;  // a sheet point and a pixel offset from it
    bool hit;
  };
  struct Case {
    uint8_t kind;
    float x, y, w, h;
    uint8_t flags;
    std::vector<Probe> probes;
  };
  std::vector<Case> cases = {
      {0, 10, 10, 20, 0, 0, {{20, 10, 0, 5, true}, {20, 10, 0, 9, false}}},
      {1, 10, 10, 20, 20, 0, {{10, 20, 5, 0, true}, {20, 20, 0, 0, false}}},
      {1, 10, 10, 20, 20, 0x10, {{20, 20, 0, 0, true}, {10, 20, -9, 0, false}}},
      // A flat ellipse (80 x 20 px half axes): near its flat sides as near its ends.
      {2, 10, 10, 40, 10, 0,
       {{30, 10, 0, -5, true}, {30, 10, 0, 5, true}, {50, 15, 5, 0, true}, {30, 15, 0, 0, false},
        {30, 10, 0, -9, false}}},
      {2, 10, 10, 40, 10, 0x10, {{30, 15, 0, 0, true}, {30, 10, 0, -9, false}}},
      {5, 10, 10, 20, 0, 0, {{20, 10, 0, 10, true}, {20, 10, 0, 26, false}}},
      {6, 10, 10, 20, 0, 0, {{20, 10, 0, 10, true}, {20, 10, 0, 26, false}}},
      {7, 10, 10, 20, 0, 0, {{20, 10, 0, 10, true}, {20, 10, 0, 26, false}}},
  };
  // Symbols: a box of 1.6 mm (6.4 px) plus 6 px around the centre.
  for (uint8_t k : {3, 8, 9, 10, 11, 12, 13, 14, 18, 19, 20, 21, 22, 23, 24, 25, 26})
    cases.push_back({k, 40, 40, 0, 0, 0, {{40, 40, 12, -12, true}, {40, 40, 14, 0, false}}});
  // Orbitals: their box and 5 px around it.
  for (uint8_t k : {15, 16, 17})
    cases.push_back({k, 10, 10, 10, 10, 0, {{15, 15, 0, 0, true}, {10, 15, -4, 0, true}, {10, 15, -7, 0, false}}});
  for (const Case& c : cases) {
    PlacedGraphic g;
    g.kind = c.kind;
    g.x = c.x, g.y = c.y, g.w = c.w, g.h = c.h;
    g.gflags = c.flags;
    for (const Probe& p : c.probes)
      EXPECT_EQ(graphic_hit_test(app, origin, g, app.view.view_pan.x + p.x_mm * z + p.dx, app.view.view_pan.y + p.y_mm * z + p.dy),
                p.hit)
          << "kind " << int(c.kind) << " flags " << int(c.flags) << " at (" << p.x_mm << ", " << p.y_mm << ") + ("
          << p.dx << ", " << p.dy << ")";
  }
  // Arcs and bowed shapes by their drawn outline.
  for (const auto& [kind, bulge] : {std::pair<uint8_t, float>{4, 0.0f}, {2, 0.5f}, {1, 0.5f}, {0, 0.5f}}) {
    PlacedGraphic g;
    g.kind = kind;
    g.x = 10, g.y = 10, g.w = 40, g.h = 10;
    g.bulge = bulge;
    std::vector<VecPt> outline;
    bool closed = false;
    g.outline_on_sheet(outline, closed);
    ASSERT_GE(outline.size(), 2u) << int(kind);
    const VecPt on = outline[outline.size() / 2];
    EXPECT_TRUE(graphic_hit_test(app, origin, g, app.view.view_pan.x + on.x * z, app.view.view_pan.y + on.y * z + 4))
        << int(kind);
    EXPECT_FALSE(graphic_hit_test(app, origin, g, app.view.view_pan.x + 90 * z, app.view.view_pan.y + 90 * z)) << int(kind);
  }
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
