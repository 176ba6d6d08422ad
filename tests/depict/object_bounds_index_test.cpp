#include <gtest/gtest.h>

#include <algorithm>

#include "chem/smiles_reader.h"
#include "depict/drawn_bounds.h"
#include "depict/object_bounds.h"
#include "layout2d/coordgen_layout.h"
#include "depict/object_index.h"
#include "support/structure_fixtures.h"

namespace quorvane {
namespace {

using testing::add_fixture_atom;

template <class T>
ObjectBounds bounds_of(const T& value, const TextBoundsHook& measure = {}) {
  const SheetObject o(value);
  return sheet_object_bounds(&o, nullptr, measure);
}

// A measurer that gives every text the same box.
TextBoundsHook fixed_measurer(float width, float height) {
  return [width, height](const PlacedText&, float& w, float& h) {
    w = width;
    h = height;
    return true;
  };
}

SheetObject fragment_at(int id, std::initializer_list<VecPt> atoms, float x, float y, float scale) {
  PlacedFragment f;
  f.id = id;
  for (const VecPt& p : atoms) add_fixture_atom(f.graph, "C", p.x, p.y);
  f.x = x;
  f.y = y;
  f.scale = scale;
  return SheetObject(std::move(f));
}

SheetObject box_graphic(int id, float x, float y, float w, float h, int z = 0) {
  PlacedGraphic g;
  g.id = id;
  g.kind = GRAPHIC_RECT;
  g.x = x;
  g.y = y;
  g.w = w;
  g.h = h;
  g.z = z;
  return SheetObject(g);
}

// The drawn box holds the labels; a part's box only its own atoms' drawing; a
// structure without a 2D drawing keeps its atom box.
TEST(ObjectBounds, DrawnStructuresHoldTheirLabels) {
  PlacedFragment f;
  f.id = 1;
  f.graph = parse_smiles("OCC.CN");
  layout_2d(f.graph, 1.0f);
  f.x = 50, f.y = 40, f.scale = 5.08f;
  const SheetObject o(f);
  const ObjectBounds atoms = sheet_object_bounds(&o, nullptr), drawn = drawn_object_bounds(&o);
  ASSERT_TRUE(drawn.valid);
  EXPECT_LE(drawn.x0, atoms.x0);
  EXPECT_GE(drawn.x1, atoms.x1);
  // Each end labelled ("HO", "NH2") reaches well past its atom.
  EXPECT_GT(drawn.x1 - drawn.x0, atoms.x1 - atoms.x0 + 3);
  const DrawnStructure d(f);
  const std::vector<int32_t> ethanol{0, 1, 2}, methylamine{3, 4};
  const ObjectBounds a = d.bounds(&ethanol), b = d.bounds(&methylamine);
  for (int32_t i : ethanol) {
    const AtomRecord& r = f.graph.atoms[size_t(i)];
    EXPECT_GE(f.x + f.scale * r.x, a.x0);
    EXPECT_LE(f.x + f.scale * r.x, a.x1);
  }
  EXPECT_FALSE(a.x0 == b.x0 && a.x1 == b.x1);
  PlacedFragment model = f;
  model.style.depiction = 1;
  const SheetObject m(model);
  const ObjectBounds mb = drawn_object_bounds(&m);
  EXPECT_FLOAT_EQ(mb.x0, atoms.x0);
  EXPECT_FLOAT_EQ(mb.x1, atoms.x1);
}

TEST(ObjectBounds, Structures) {
  const SheetObject f = fragment_at(1, {{0, 0}, {10, 0}, {5, 8}}, 100, 50, 0.5f);
  const ObjectBounds b = sheet_object_bounds(&f, nullptr);
  ASSERT_TRUE(b.valid);
  EXPECT_FLOAT_EQ(b.x0, 100);
  EXPECT_FLOAT_EQ(b.y0, 50);
  EXPECT_FLOAT_EQ(b.x1, 105);
  EXPECT_FLOAT_EQ(b.y1, 54);
  EXPECT_FALSE(sheet_object_bounds(nullptr, nullptr).valid);
  const MoleculeGraph none;
  EXPECT_FALSE(sheet_object_bounds(&f, &none).valid);  // an empty override
  const SheetObject nan = fragment_at(2, {{kNoCoord, kNoCoord}}, 0, 0, 1);
  EXPECT_FALSE(sheet_object_bounds(&nan, nullptr).valid);
}

TEST(ObjectBounds, TextsArrowsAndGraphics) {
  PlacedText t;
  t.x = 50;
  t.font_size = 10;
  t.text = "aaaaaaaaaaaaaaaaaaaa\nbb";
  ObjectBounds b = bounds_of(t);
  EXPECT_NEAR(b.x1 - b.x0, 42.33f, 0.01f);
  EXPECT_NEAR(b.y1 - b.y0, 8.64f, 0.01f);
  t.talign = 1;
  b = bounds_of(t);
  EXPECT_NEAR(50 - b.x0, 21.17f, 0.01f);
  // The measurer given is used, and only for that query; one that refuses or
  // gives an empty box leaves the estimate.
  b = bounds_of(t, fixed_measurer(10, 4));
  EXPECT_FLOAT_EQ(b.x0, 45);
  EXPECT_FLOAT_EQ(b.y1, 4);
  const ObjectBounds estimate = bounds_of(t);
  EXPECT_NEAR(estimate.x1 - estimate.x0, 21.17f * 2, 0.02f);
  const TextBoundsHook refusing = [](const PlacedText&, float&, float&) { return false; };
  for (const ObjectBounds& e : {bounds_of(t, refusing), bounds_of(t, fixed_measurer(0, 4))}) {
    EXPECT_FLOAT_EQ(e.x0, estimate.x0);
    EXPECT_FLOAT_EQ(e.y1, estimate.y1);
  }

  PlacedGraphic plus;
  plus.kind = GRAPHIC_SYM_PLUS;
  plus.x = plus.y = 10;
  plus.w = plus.h = 0.2f;
  b = bounds_of(plus);
  EXPECT_FLOAT_EQ(b.x1 - b.x0, 3.2f);
  SheetObject rect = box_graphic(1, 0, 0, 4, 3);
  rect.get<PlacedGraphic>().rot = 0.3f;
  rect.get<PlacedGraphic>().gflags = GFLAG_DROP_SHADOW;
  b = sheet_object_bounds(&rect, nullptr);
  EXPECT_FLOAT_EQ(b.x0, 2 - 2.5f);
  EXPECT_FLOAT_EQ(b.x1, 2 + 2.5f + 0.9f);

  PlacedArrow a;
  a.x2 = 10;
  a.cx = 5;
  b = bounds_of(a);
  EXPECT_FLOAT_EQ(b.y1, 0);
  a.cy = 4;
  a.tails = {-2, 1};
  b = bounds_of(a);
  EXPECT_FLOAT_EQ(b.y1, 4);
  EXPECT_FLOAT_EQ(b.x0, -2);
  PlacedImage img;
  img.x = 10;
  img.w = -4;
  b = bounds_of(img);
  EXPECT_FLOAT_EQ(b.x0, 6);
}

TEST(SheetObjectIndex, GridSizesAndQueries) {
  Sheet empty;
  SheetObjectGrid grid;
  grid.rebuild(empty, nullptr, -1, 7);
  EXPECT_FALSE(grid.is_stale(empty, 7));
  std::vector<int32_t> ids;
  grid.query_radius(0, 0, 100, ids);
  EXPECT_TRUE(ids.empty());

  Sheet s;
  for (int i = 0; i < 8; ++i) s.objects.push_back(box_graphic(i + 1, float(i * 10), 0, 5, 5));
  grid.rebuild(s, nullptr, -1, 1);
  EXPECT_EQ(grid.cols, 1);
  s.objects.push_back(box_graphic(9, 100, 100, 5, 5));
  EXPECT_TRUE(grid.is_stale(s, 1));
  grid.rebuild(s, nullptr, -1, 1);
  EXPECT_EQ(grid.cols, 2);
  for (int i = 0; i < 17000; ++i) s.objects.push_back(box_graphic(100 + i, float(i % 100), float(i / 100), 1, 1));
  grid.rebuild(s, nullptr, -1, 1);
  EXPECT_EQ(grid.cols, 64);

  Sheet two;
  two.objects.push_back(box_graphic(1, 0, 0, 10, 10, 5));
  two.objects.push_back(box_graphic(2, 5, 5, 10, 10, 0));
  two.objects.push_back(SheetObject(PlacedFragment{}));  // invalid bounds: never found
  two.objects.back().set_id(3);
  grid.rebuild(two, nullptr, -1, 1);
  grid.query_rect({10, 10, 12, 12, true}, ids);
  EXPECT_EQ(ids, (std::vector<int32_t>{2, 1}));  // lower z first; the first only touches at its corner
  grid.query_rect({1000, 1000, 1001, 1001, true}, ids);
  EXPECT_TRUE(ids.empty());
  grid.query_rect({-1e38f, -1e38f, 1e38f, 1e38f, true}, ids);
  EXPECT_EQ(ids.size(), 2u);
  EXPECT_FALSE(grid.extent.x0 < 0);

  // Objects of one z come in sheet order, whichever cell the query meets them in
  // first: a wide box listed last over small ones spread across the cells.
  Sheet spread;
  for (int i = 0; i < 40; ++i) spread.objects.push_back(box_graphic(i + 1, float(i % 8) * 30, float(i / 8) * 30, 4, 4));
  spread.objects.push_back(box_graphic(99, 0, 0, 240, 150));
  grid.rebuild(spread, nullptr, -1, 1);
  ASSERT_GT(grid.cols, 1);
  grid.query_rect({-1, -1, 300, 200, true}, ids);
  ASSERT_EQ(ids.size(), 41u);
  EXPECT_TRUE(std::is_sorted(ids.begin(), ids.end())) << "not in sheet order";
}

// Each grid measures its texts with the measurer its rebuild was given: two
// grids of one sheet side by side, one with a measurer and one without.
TEST(SheetObjectIndex, TextsMeasuredByTheMeasurerGiven) {
  Sheet s;
  PlacedText t;
  t.id = 1;
  t.x = 20;
  t.text = "abc";
  s.objects.push_back(SheetObject(t));
  s.objects.push_back(box_graphic(2, 0, 0, 5, 5));
  SheetObjectGrid measured, estimated;
  measured.rebuild(s, nullptr, -1, 1, fixed_measurer(30, 12));
  estimated.rebuild(s, nullptr, -1, 1);
  EXPECT_FLOAT_EQ(measured.entries[0].bounds.x1, 50);
  EXPECT_FLOAT_EQ(measured.entries[0].bounds.y1, 12);
  EXPECT_FLOAT_EQ(estimated.entries[0].bounds.x1, bounds_of(t).x1);
  EXPECT_LT(estimated.entries[0].bounds.x1, 30);
  EXPECT_FLOAT_EQ(measured.entries[1].bounds.x1, estimated.entries[1].bounds.x1);
  std::vector<int32_t> ids;
  measured.query_rect({45, 10, 46, 11, true}, ids);
  EXPECT_EQ(ids, std::vector<int32_t>{1});
  estimated.query_rect({45, 10, 46, 11, true}, ids);
  EXPECT_TRUE(ids.empty());
}

TEST(SheetObjectIndex, StalenessByHash) {
  Sheet s;
  PlacedText t;
  t.id = 1;
  t.text = "abc";
  s.objects.push_back(SheetObject(t));
  s.objects.push_back(fragment_at(2, {{0, 0}}, 0, 0, 1));
  SheetObjectGrid grid;
  MoleculeGraph editor;
  add_fixture_atom(editor, "C", 100, 100);
  grid.rebuild(s, &editor, 2, 1);
  EXPECT_FLOAT_EQ(grid.entries[1].bounds.x0, 100);
  EXPECT_EQ(grid.entries[1].topology_hash, editor.topology_hash());
  s.objects[0].get<PlacedText>().font_size = 30;
  EXPECT_FALSE(grid.is_stale(s, 1));
  s.objects[0].get<PlacedText>().x = 3;
  EXPECT_TRUE(grid.is_stale(s, 1));
  grid.rebuild(s, nullptr, -1, 1);
  EXPECT_TRUE(grid.is_stale(s, 2));
}

// An object by id through its entry; after the list changed under the index
// (an object removed, the order changed) the same ids are still found, by search.
TEST(SheetObjectIndex, ObjectsByIdThroughTheirEntries) {
  Sheet s;
  for (int id = 1; id <= 4; ++id) {
    PlacedText t;
    t.id = id;
    t.x = float(10 * id);
    s.objects.push_back(SheetObject(t));
  }
  SheetObjectGrid grid;
  grid.rebuild(s, nullptr, -1, 1);
  for (int id = 1; id <= 4; ++id) EXPECT_EQ(grid.object_of(s, id), &s.objects[size_t(id - 1)]) << id;
  EXPECT_EQ(grid.object_of(s, 9), nullptr);
  s.objects.erase(s.objects.begin());
  std::swap(s.objects[0], s.objects[2]);  // ids 4, 3, 2
  for (int id = 2; id <= 4; ++id) {
    const SheetObject* o = grid.object_of(s, id);
    ASSERT_NE(o, nullptr) << id;
    EXPECT_EQ(o->id(), id);
  }
  EXPECT_EQ(grid.object_of(s, 1), nullptr);
}

}  // namespace
}  // namespace quorvane
