/*
 * Builds small molecule graphs in bond-length units, turns them into scenes with
 * build_vector_scene, and checks the items that come out against numbers worked from the style's
 * defaults. Those defaults show up throughout as 40 page units per bond, a font size of 27, a line
 * width of 2 and a margin of 20. Expected positions go through the SceneMap: page x is scale * x +
 * dx, and likewise for y, which grows down the page. Building also writes to the graph it is given
 * (missing coordinates, aromatic flags, ring centres), so several tests read the graph afterwards
 * instead of the scene. Items are found by kind, colour or first text run, and their order in the
 * scene is paint order.
 */
#include "depict/structure_scene.h"

#include <gtest/gtest.h>

#include <cmath>

#include "chem/ring_cache.h"
#include "depict/structure_plan.h"
#include "support/graph_builder.h"
#include "support/structure_fixtures.h"

namespace quorvane {
namespace {

using testing::add_fixture_atom;

// Items of one kind, optionally with one colour.
std::vector<SceneItem> items_of(const VectorScene& s, uint32_t kind, const std::string& colour = "") {
  // The items are copied in scene order, so the result stays usable when the scene passed in is a
  // temporary. A colour matches either fill or stroke and is compared as an exact string, so
  // "#1A1A1A" does not match "#1a1a1a".
  std::vector<SceneItem> out;
  for (const SceneItem& it : s.items)
    if (it.kind == kind && (colour.empty() || it.fill == colour || it.stroke == colour)) out.push_back(it);
  return out;
}

// The text item whose first run is the given text.
const SceneItem* text_with(const VectorScene& s, const std::string& text) {
  // The whole first run must match: "O" does not find an "OH" label, while "N" does find an N
  // whose charge is a second run. The pointer refers into the scene's own items, so it has to be
  // looked up again after the scene is rebuilt.
  for (const SceneItem& it : s.items)
    if (it.kind == kSceneText && !it.runs.empty() && it.runs[0].text == text) return &it;
  return nullptr;
}

// The item must point into this same scene's items; the pointer difference is then its place in
// the paint order.
size_t index_of(const VectorScene& s, const SceneItem* item) { return size_t(item - s.items.data()); }

// Leaves the two atoms unbonded, so each test can add the bond with the order, type and stereo
// value it is about. Atom 0 sits at the origin, which puts it at (map.dx, map.dy) on the page.
MoleculeGraph pair(const char* a, const char* b, float bx = 1, float by = 0) {
  MoleculeGraph g;
  add_fixture_atom(g, a, 0, 0);
  add_fixture_atom(g, b, bx, by);
  return g;
}

TEST(StructureScene, ADrawingLargerThanAFixedPageIsScaledDownToFitCentred) {
  // A straight chain of 40 bonds (1600 units at the default bond length) and a
  // column of 20 (800 units): each wider or taller than 900 x 600.
  for (const bool across : {true, false}) {
    const int n = across ? 41 : 21;
    MoleculeGraph chain;
    for (int i = 0; i < n; ++i) {
      add_fixture_atom(chain, "C", across ? float(i) : 0, across ? 0 : float(i));
      if (i > 0) chain.add_bond(i - 1, i);
    }
    SceneMap map;
    const VectorScene s = build_vector_scene(chain, Style{}, 900, 600, {}, &map);
    EXPECT_FLOAT_EQ(s.width, 900);
    // The box starts inside out so that the first point sets all four sides. It covers the items'
    // points, not the width of their strokes.
    float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
    for (const SceneItem& it : s.items)
      for (const VecPt& p : it.points) {
        x0 = std::min(x0, p.x), y0 = std::min(y0, p.y), x1 = std::max(x1, p.x), y1 = std::max(y1, p.y);
      }
    EXPECT_GE(x0, 0) << across;
    EXPECT_LE(x1, 900) << across;
    EXPECT_GE(y0, 0) << across;
    EXPECT_LE(y1, 600) << across;
    EXPECT_NEAR((x0 + x1) / 2, 450, 1) << across;
    EXPECT_NEAR((y0 + y1) / 2, 300, 1) << across;
    // It fills the page along its long side, less its margins (20 units each,
    // scaled with it), and the map follows.
    const float drawn = 40.0f * float(n - 1);
    // Across: 1600 units plus 40 of margin shrink to 900, leaving 900 * 1600 / 1640 = 878.0 for
    // the chain. Down: 600 * 800 / 840 = 571.4.
    EXPECT_NEAR(across ? x1 - x0 : y1 - y0, (across ? 900 : 600) * drawn / (drawn + 40), 1) << across;
    // The map has to report the reduced scale, about 21.95 units per bond across and 28.57 down,
    // or positions computed from it would miss the drawing.
    EXPECT_NEAR(map.scale * float(n - 1) + 0.0f, across ? x1 - x0 : y1 - y0, 1) << across;
  }
}

TEST(StructureScene, FrameAndPlacement) {
  MoleculeGraph empty;
  // A page size of 0 means the page fits the drawing. With nothing to draw, the two margins of 20
  // remain.
  VectorScene s = build_vector_scene(empty, Style{}, 0, 0);
  EXPECT_FLOAT_EQ(s.width, 40);
  EXPECT_FLOAT_EQ(s.height, 40);
  EXPECT_TRUE(s.items.empty());
  EXPECT_EQ(s.background, "white");

  MoleculeGraph one;
  add_fixture_atom(one, "C", 0, 0);
  SceneMap map;
  s = build_vector_scene(one, Style{}, 0, 0, {}, &map);
  EXPECT_FLOAT_EQ(s.width, 40);
  ASSERT_EQ(s.items.size(), 1u);  // the dot of an isolated atom
  EXPECT_EQ(s.items[0].kind, kSceneCircle);
  EXPECT_FLOAT_EQ(s.items[0].points[0].x, 20);
  EXPECT_FLOAT_EQ(s.items[0].radius, 3.5f);
  EXPECT_EQ(s.items[0].fill, "#1a1a1a");
  EXPECT_FLOAT_EQ(map.scale, 40);
  EXPECT_FLOAT_EQ(map.dx, 20);

  // With both sides given the drawing is centred on the page, so the single atom lands at 900 / 2
  // and 600 / 2.
  s = build_vector_scene(one, Style{}, 900, 600);
  EXPECT_FLOAT_EQ(s.width, 900);
  EXPECT_FLOAT_EQ(s.items[0].points[0].x, 450);
  EXPECT_FLOAT_EQ(s.items[0].points[0].y, 300);
  // With one side left at 0 the given width is kept, the height is fitted to the drawing, and no
  // centring takes place.
  s = build_vector_scene(one, Style{}, 900, 0);
  EXPECT_FLOAT_EQ(s.width, 900);
  EXPECT_FLOAT_EQ(s.height, 40);
  EXPECT_FLOAT_EQ(s.items[0].points[0].x, 20);  // starts at the margin, not centred

  Style st;
  st.bond_color = "#12";
  st.atom_number_mode = 1;
  one.atom_numbers[0] = "1";
  s = build_vector_scene(one, st, 0, 0);
  // Showing atom numbers widens the margin on each side to 20 + 1.3 * 27 = 55.1, and a lone atom
  // adds no extent, so the page is 110.2 wide.
  EXPECT_FLOAT_EQ(s.width, 2 * (20 + 1.3f * 27));
  EXPECT_EQ(s.items[0].fill, "#1a1a1a");  // an unreadable bond colour is replaced
  st.atom_map_mode = 1;
  one.atoms[0].atom_map = 4;
  s = build_vector_scene(one, st, 0, 0);
  EXPECT_FLOAT_EQ(s.width, 2 * (20 + 1.3f * 27));  // the larger margin, not the sum
}

TEST(StructureScene, AromaticityIsPerceivedOnce) {
  MoleculeGraph benzene = testing::benzene_fixture(false);
  // The returned scene is dropped on purpose: the check is on the aromatic flag that building
  // leaves in the graph itself.
  build_vector_scene(benzene, Style{}, 0, 0);
  EXPECT_TRUE(benzene.atoms[0].aromatic);
  MoleculeGraph chain = pair("C", "C");
  chain.add_bond(0, 1);
  build_vector_scene(chain, Style{}, 0, 0);
  EXPECT_FALSE(chain.atoms[0].aromatic);
}

TEST(StructureSceneBonds, NoncovalentBonds) {
  MoleculeGraph h = pair("C", "C");
  h.add_bond(0, 1, 1, BT_HYDROGEN);
  VectorScene s = build_vector_scene(h, Style{}, 0, 0);
  // Returns a copy, so it can be called on a temporary scene. If no dashed line exists it returns
  // a default item, and the number checks that follow then fail.
  auto dashed = [](const VectorScene& sc) {
    for (const SceneItem& it : sc.items)
      if (it.kind == kSceneLine && it.dash > 0) return it;
    return SceneItem{};
  };
  SceneItem line = dashed(s);
  EXPECT_FLOAT_EQ(line.stroke_width, 2);
  EXPECT_FLOAT_EQ(line.dash, 0.2f);
  EXPECT_FLOAT_EQ(line.gap, 5.12f);
  EXPECT_TRUE(line.round_cap);
  Style st;
  st.noncovalent_dashed = true;
  line = dashed(build_vector_scene(h, st, 0, 0));
  EXPECT_FLOAT_EQ(line.dash, 6.4f);
  EXPECT_FLOAT_EQ(line.gap, 4.48f);
  EXPECT_FALSE(line.round_cap);

  MoleculeGraph d = pair("C", "C");
  d.add_bond(0, 1, 1, BT_DATIVE);
  s = build_vector_scene(d, Style{}, 0, 0);
  line = dashed(s);
  const auto heads = items_of(s, kScenePolygon);
  ASSERT_EQ(heads.size(), 1u);
  // Point 0 is the arrow's tip and points 1 and 2 are the corners of its base. The tip has the
  // larger x, so the arrow points at atom 1, the bond's second atom. The base is 0.84 of the
  // head's length: 0.84 * 5.2 = 4.368.
  const auto& tri = heads[0].points;
  EXPECT_FLOAT_EQ(tri[0].x - tri[1].x, 5.2f);          // head length
  EXPECT_NEAR(tri[1].y - tri[2].y, 4.368f, 1e-4);      // base width
  EXPECT_FLOAT_EQ(line.points[1].x, tri[1].x);         // the shaft stops at the base
}

TEST(StructureSceneBonds, CrossedHollowAndWedges) {
  MoleculeGraph x = pair("C", "C");
  x.add_bond(0, 1, 2, BT_SINGLE, 10);
  VectorScene s = build_vector_scene(x, Style{}, 0, 0);
  const auto lines = items_of(s, kSceneLine);
  ASSERT_EQ(lines.size(), 2u);
  // The two lines slope in opposite directions, 6 units each, and so cross halfway; the strokes of
  // a parallel pair would show no difference in y.
  EXPECT_FLOAT_EQ(lines[0].points[0].y - lines[0].points[1].y, 6);  // ends 3 either side
  EXPECT_FLOAT_EQ(lines[1].points[0].y - lines[1].points[1].y, -6);

  MoleculeGraph hollow = pair("C", "C");
  hollow.add_bond(0, 1, 1, BT_SINGLE, 11);
  s = build_vector_scene(hollow, Style{}, 0, 0);
  const auto outline = items_of(s, kScenePolygon);
  ASSERT_EQ(outline.size(), 1u);
  EXPECT_TRUE(outline[0].fill.empty());
  EXPECT_FLOAT_EQ(outline[0].stroke_width, 1.6f);

  // A dotted bond is a row of dots 0.55 w in radius, 40 units in 6 steps.
  MoleculeGraph dotted = pair("C", "C");
  dotted.add_bond(0, 1, 1, BT_SINGLE, BS_DOTTED);
  s = build_vector_scene(dotted, Style{}, 0, 0);
  EXPECT_TRUE(items_of(s, kSceneLine).empty());
  const auto dots = items_of(s, kSceneCircle);
  // Six steps between the atoms need seven dots, one on each atom, spaced 40 / 6 = 6.67 apart. The
  // radius is 0.55 * 2 = 1.1.
  ASSERT_EQ(dots.size(), 7u);
  for (size_t i = 0; i < dots.size(); ++i) {
    EXPECT_FLOAT_EQ(dots[i].radius, 1.1f);
    EXPECT_NEAR(dots[i].points[0].x - dots[0].points[0].x, 40.0f * float(i) / 6, 1e-4f);
  }

  MoleculeGraph plain = pair("C", "C");
  plain.add_bond(0, 1, 1, BT_SINGLE, 1);
  s = build_vector_scene(plain, Style{}, 0, 0);
  const auto wedge = items_of(s, kScenePolygon);
  ASSERT_EQ(wedge.size(), 1u);
  // Point 0 is at the narrow end and point 1 at the wide end. The carbon there has no label, so
  // the wedge runs the full 40 units.
  EXPECT_FLOAT_EQ(wedge[0].points[1].x - wedge[0].points[0].x, 40);  // not cut

  MoleculeGraph oh = pair("C", "O");
  oh.add_bond(0, 1, 1, BT_SINGLE, 1);
  s = build_vector_scene(oh, Style{}, 0, 0);
  const auto cut = items_of(s, kScenePolygon);
  ASSERT_EQ(cut.size(), 1u);
  // The bond reaches the O from the left, so the label reads "OH" and its left edge is the O's own
  // edge.
  const float o_left = text_with(s, "OH")->points[0].x;
  EXPECT_LT(cut[0].points[1].x, o_left);  // the wide end stops short of the O's ink
}

TEST(StructureSceneBonds, DepthCueAndJointDiscs) {
  MoleculeGraph g;
  // Lays the atoms on a unit square: 0 and 1 at y 0, 2 and 3 at y 1. The two bonds are parallel
  // and each lies at a single depth.
  for (int k = 0; k < 4; ++k) add_fixture_atom(g, "C", float(k % 2), float(k / 2));
  g.atoms[0].z = g.atoms[1].z = 1;
  g.atoms[2].z = g.atoms[3].z = 0;
  g.add_bond(0, 1);
  g.add_bond(2, 3);
  VectorScene s = build_vector_scene(g, Style{}, 0, 0);
  // The bond at z 1 keeps the full colour and the one at z 0 fades. The direct call after these
  // checks confirms that the top of the 0 to 1 depth range leaves the colour unchanged.
  EXPECT_EQ(items_of(s, kScenePolygon, "#1a1a1a").size(), 1u);
  EXPECT_EQ(items_of(s, kScenePolygon, "#afafaf").size(), 1u);
  EXPECT_EQ(depth_faded_color(g, 1, false, 0, 1, "#1a1a1a"), "#1a1a1a");

  MoleculeGraph chain;
  add_fixture_atom(chain, "C", 0, 0);
  add_fixture_atom(chain, "C", 0.866f, 0.5f);
  add_fixture_atom(chain, "C", 1.732f, 0);
  add_fixture_atom(chain, "O", 0.866f, 1.5f);
  chain.add_bond(0, 1);
  chain.add_bond(1, 2);
  Style st;
  st.joint_discs = true;
  s = build_vector_scene(chain, st, 0, 0);
  auto discs = items_of(s, kSceneCircle);
  // Only atom 1 joins two bonds; the chain's ends get no disc. The radius is half the line width
  // of 2.
  ASSERT_EQ(discs.size(), 1u);
  EXPECT_FLOAT_EQ(discs[0].radius, 1);
  chain.add_bond(1, 3, 2);  // a double bond outside any ring; the O is labelled: no disc there
  s = build_vector_scene(chain, st, 0, 0);
  discs = items_of(s, kSceneCircle);
  ASSERT_EQ(discs.size(), 1u);
  EXPECT_FLOAT_EQ(discs[0].radius, 1 + 3);
}

TEST(StructureSceneBonds, HaptoLines) {
  MoleculeGraph g = testing::sandwich_fixture();
  SceneMap map;
  VectorScene s = build_vector_scene(g, Style{}, 0, 0, {}, &map);
  EXPECT_EQ(g.coordination.get().ring_centres.size(), 2u);
  const auto lines = items_of(s, kSceneLine);
  ASSERT_EQ(lines.size(), 2u);  // the ten contact bonds are left out
  // The fixture's ring centres lie 1.6 bond lengths from the metal, 64 units on the page. The cut
  // is min(4.32 + max(14.85, 13.5), 28.8) = 19.17, which leaves a line of 44.83 clear of the
  // metal's label.
  const float L = 1.6f * 40;
  const float cut = std::min(0.16f * 27 + std::max(0.55f * 27, 13.5f), 0.45f * L);
  EXPECT_NEAR(std::fabs(lines[0].points[1].y - lines[0].points[0].y), L - cut, 1e-3);
  EXPECT_FLOAT_EQ(lines[0].points[1].x, map.dx);
  // A metal drawn at its ring's centroid gets no line.
  for (int32_t a : g.atom_slots())
    if (g.atoms[size_t(a)].elem == 6 && g.atoms[size_t(a)].y > 0) g.atoms[size_t(a)].y -= 1.6f;
  // The loop moved the carbons with y above 0 by 1.6, which brings that ring's centre onto the
  // metal. The other ring keeps its line, so one is left of the two.
  s = build_vector_scene(g, Style{}, 0, 0);
  EXPECT_EQ(items_of(s, kSceneLine).size(), 1u);
}

TEST(StructureScene, MissingCoordinatesAreLaidOut) {
  MoleculeGraph g;
  for (int k = 0; k < 3; ++k) add_fixture_atom(g, "C", kNoCoord, kNoCoord);
  g.add_bond(0, 1);
  g.add_bond(1, 2);
  const VectorScene s = build_vector_scene(g, Style{}, 0, 0);
  // The layout is written into the graph, so the distance is measured there. This check stops the
  // test first, since NaN coordinates would make the distance meaningless.
  ASSERT_FALSE(std::isnan(g.atoms[0].x));
  const float d = std::hypot(g.atoms[1].x - g.atoms[0].x, g.atoms[1].y - g.atoms[0].y);
  EXPECT_NEAR(d, 1, 0.05f);  // laid out at bond length 1
  EXPECT_GT(s.width, 40);
}

TEST(StructureSceneLabels, ShiftsPutTheBondedLetterOnTheAtom) {
  MoleculeGraph oh = pair("O", "C", -1, 0);
  oh.add_bond(0, 1);
  SceneMap at;
  VectorScene s = build_vector_scene(oh, Style{}, 0, 0, {}, &at);
  const SceneItem* t = text_with(s, "OH");
  ASSERT_NE(t, nullptr);
  // A letter is taken as 0.55 * 27 = 14.85 wide, so 7.425 from the label's left edge is the middle
  // of its first letter. Atom 0 is at the graph's origin, so its page x is map.dx.
  EXPECT_NEAR(t->points[0].x + 7.425f, at.dx, 1e-3);  // the O centred on its atom
  MoleculeGraph ho = pair("O", "C", 1, 0);
  ho.add_bond(0, 1);
  s = build_vector_scene(ho, Style{}, 0, 0);
  t = text_with(s, "HO");
  ASSERT_NE(t, nullptr);
  SceneMap map;
  // Built a second time just to get the map. This relies on the same graph giving the same frame
  // on every build.
  build_vector_scene(ho, Style{}, 0, 0, {}, &map);
  // The H comes first here, so the middle of the O is one full letter and a half in: 14.85 + 7.425
  // = 22.275.
  EXPECT_NEAR(t->points[0].x + 14.85f + 7.425f, map.dx, 1e-3);  // the O centred on the atom

  MoleculeGraph both = pair("O", "C", 1, 0);
  add_fixture_atom(both, "C", -1, 0);
  both.add_bond(0, 1);
  both.add_bond(0, 2);
  both.atoms[0].charge = 0;
  SceneMap centred;
  s = build_vector_scene(both, Style{}, 0, 0, {}, &centred);
  t = text_with(s, "O");
  ASSERT_NE(t, nullptr);
  EXPECT_NEAR(t->points[0].x + 7.425f, centred.dx, 1e-3);  // between two bonds: centred

  // The B of tBu sits on the atom, the italic t before it.
  MoleculeGraph tbu = pair("C", "C", -1, 0);
  tbu.add_bond(0, 1);
  tbu.contractions.push_back({0, "tBu", {}, 0});
  SceneMap head;
  s = build_vector_scene(tbu, Style{}, 0, 0, {}, &head);
  // The label is split into runs, so it is found by its first run "t" and not by "tBu".
  t = text_with(s, "t");
  ASSERT_NE(t, nullptr);
  const float fp = 0.55f * 27 * 0.62f;
  // The small t is 0.62 of a letter wide, 9.207. With half the B, 7.425, the label starts 16.632
  // left of the atom, which centres the B on it.
  EXPECT_NEAR(t->points[0].x, head.dx - fp - 0.55f * 27 / 2, 1e-3);
  EXPECT_EQ(t->runs[0].slant, 1);
}

TEST(StructureSceneLabels, ChargesAndRadicals) {
  MoleculeGraph c;
  add_fixture_atom(c, "C", 0, 0, 1);
  VectorScene s = build_vector_scene(c, Style{}, 0, 0);
  // A lone neutral carbon is drawn as a dot; with a charge, the sign takes the dot's place.
  EXPECT_TRUE(items_of(s, kSceneCircle).empty());
  ASSERT_NE(text_with(s, "+"), nullptr);

  MoleculeGraph n = pair("N", "C", -1, 0);
  n.atoms[0].charge = 1;
  // Without hydrogens the label is a bare "N", so the charge is the second run and its offset is
  // measured after a single letter.
  n.atoms[0].explicit_h = 0;
  n.add_bond(0, 1);
  s = build_vector_scene(n, Style{}, 0, 0);
  const SceneItem* t = text_with(s, "N");
  ASSERT_NE(t, nullptr);
  ASSERT_EQ(t->runs.size(), 2u);
  EXPECT_EQ(t->runs[1].text, "+");
  EXPECT_FLOAT_EQ(t->runs[1].size, 0.72f * 27);
  // Offsets count from the label's top left: the sign starts 1 unit past the N, at 15.85. Its
  // middle, 3.888 + 19.44 / 2 = 13.6, is level with the middle of the N.
  EXPECT_FLOAT_EQ(t->runs[1].dx, 0.55f * 27 + 1);
  EXPECT_FLOAT_EQ(t->runs[1].dy, 0.144f * 27);

  // A circled charge: its digits as text, then the bars of the sign and the ring.
  Style circled;
  circled.charge_circled = true;
  const float c72 = 0.72f * 27;
  // A lone charged carbon draws no label: its scene is the charge alone.
  auto charge_items = [&](int charge, const Style& style) {
    MoleculeGraph ion;
    add_fixture_atom(ion, "C", 0, 0, charge);
    return build_vector_scene(ion, style, 0, 0).items;
  };
  const std::vector<SceneItem> ring = charge_items(2, circled);
  ASSERT_EQ(ring.size(), 4u);  // "2", two bars, the ring
  EXPECT_EQ(ring[0].runs[0].text, "2");
  EXPECT_EQ(ring[3].points.size(), 28u);
  // From the digit's left edge: the digit is 0.55, the gap 0.22 and the ring's radius 0.42 of the
  // charge size 19.44, so the ring's centre is 23.13 along. The ring's first point lies directly
  // right of that centre, one radius further.
  EXPECT_NEAR(ring[3].points[0].x - ring[0].points[0].x - (0.55f * c72 + 0.22f * c72 + 0.42f * c72), 0.42f * c72,
              1e-3);
  EXPECT_FLOAT_EQ(ring[3].stroke_width, 0.075f * c72);
  circled.charge_bold = true;
  const std::vector<SceneItem> minus = charge_items(-1, circled);
  // A single charge leaves out the digit 1, so there is no text item, and a minus sign has one bar
  // where a plus has two.
  ASSERT_EQ(minus.size(), 2u);  // no text, one bar, the ring
  EXPECT_NEAR(minus[1].stroke_width, 0.135f * c72, 1e-5);
  // The same layout as above, end to end: ring diameter 0.84, digit 0.55 and gap 0.22 make 1.61 *
  // 19.44 = 31.3.
  EXPECT_FLOAT_EQ(charge_text_width(approx_text_size, circled, "2+"), 0.84f * c72 + 0.55f * c72 + 0.22f * c72);

  MoleculeGraph marked = n;
  marked.charge_marks[0] = {0.5f, -0.5f, 1.5f};
  const VectorScene plain_scene = build_vector_scene(n, Style{}, 0, 0);
  s = build_vector_scene(marked, Style{}, 0, 0);
  // A charge with a mark of its own leaves the label and becomes a separate item, which is why it
  // can now be found by its first run. The mark's third value scales it: 19.44 * 1.5 = 29.16.
  const SceneItem* sign = text_with(s, "+");
  ASSERT_NE(sign, nullptr);
  EXPECT_FLOAT_EQ(sign->runs[0].size, 0.72f * 27 * 1.5f);

  std::string body, sign_text;
  EXPECT_TRUE(split_trailing_charge("+", body, sign_text));
  EXPECT_TRUE(body.empty());
  // The strings are the ones used by the call before, so a split that finds no charge must also
  // empty the sign.
  EXPECT_FALSE(split_trailing_charge("N", body, sign_text));
  EXPECT_TRUE(sign_text.empty());

  // Two dots of radius 2.295 are centred on x 100, the first at 96.56. The row sits at 50 - 10 -
  // 5.05 = 34.95, above a label that reaches 10 up from the atom.
  const RadicalDots two = radical_dot_row(2, 27, 100, 50, 10);
  EXPECT_EQ(two.count, 2);
  EXPECT_FLOAT_EQ(two.radius, 0.085f * 27);
  EXPECT_FLOAT_EQ(two.x[0], 100 - 1.5f * two.radius);
  EXPECT_FLOAT_EQ(two.y, 50 - 10 - 2.2f * two.radius);
  // Counts are held between 0 and 3. A negative last argument stands for no label extent, and the
  // row then sits 0.55 of the font size above the atom, 5.5 for a size of 10.
  EXPECT_EQ(radical_dot_row(5, 27, 0, 0, -1).count, 3);
  EXPECT_FLOAT_EQ(radical_dot_row(1, 10, 0, 0, -1).y, -5.5f);
  EXPECT_EQ(radical_dot_row(-1, 10, 0, 0, -1).count, 0);
}

TEST(StructureSceneLabels, VerticalHydrogenNumbersAndMaps) {
  MoleculeGraph g;
  add_fixture_atom(g, "N", 0, 0);
  add_fixture_atom(g, "C", -0.866f, 0.5f);
  add_fixture_atom(g, "C", 0.866f, 0.5f);
  g.add_bond(0, 1);
  g.add_bond(0, 2);
  SceneMap map;
  VectorScene s = build_vector_scene(g, Style{}, 0, 0, {}, &map);
  const SceneItem* n = text_with(s, "N");
  const SceneItem* h = text_with(s, "H");
  ASSERT_NE(n, nullptr);
  ASSERT_NE(h, nullptr);
  EXPECT_EQ(index_of(s, h), index_of(s, n) + 1);
  // Both bonds leave downwards, so the H goes on the free side. Its middle is 0.64 * 27 = 17.28
  // above the atom; 13.5 is half the text height.
  EXPECT_NEAR(h->points[0].y + 13.5f, map.dy - 0.64f * 27, 1e-3);  // the H above the N

  Style st;
  st.atom_number_mode = 1;
  st.atom_map_mode = 1;
  g.atom_numbers[1] = "2";
  g.atoms[1].atom_map = 9;
  // The map is fetched again because numbers and map labels widen the margin and so move the whole
  // drawing.
  s = build_vector_scene(g, st, 0, 0, {}, &map);
  const SceneItem* num = text_with(s, "2");
  const SceneItem* mp = text_with(s, "9");
  ASSERT_NE(num, nullptr);
  ASSERT_NE(mp, nullptr);
  EXPECT_EQ(mp->fill, "#7b1fa2");
  EXPECT_FLOAT_EQ(mp->runs[0].size, 0.48f * 27);
  const VecPt atom{map.dx - 0.866f * 40, map.dy + 20};
  // Text is placed by its top left corner, so half its size is added to get the middle. The number
  // is 14.85 high and 0.55 * 14.85 = 8.17 wide.
  const VecPt nc{num->points[0].x + 0.55f * 0.55f * 27 / 2, num->points[0].y + 0.55f * 27 / 2};
  // Only the distance from the atom is fixed here, 20.25 for the number and 21.6 for the map
  // label; either may sit in any direction.
  EXPECT_NEAR(std::hypot(nc.x - atom.x, nc.y - atom.y), 0.75f * 27, 1e-3);
  const VecPt mc{mp->points[0].x + 0.55f * 0.48f * 27 / 2, mp->points[0].y + 0.48f * 27 / 2};
  EXPECT_NEAR(std::hypot(mc.x - atom.x, mc.y - atom.y), 0.8f * 27, 1e-3);
}

TEST(StructureSceneMarks, RingFillsAndHighlights) {
  MoleculeGraph g = testing::benzene_fixture(false);
  g.ring_fills.push_back({{0, 1, 2, 3, 4, 5}, 0xFFEEAA});
  g.ring_fills.push_back({{0, 2, 4}, 0x00FF00});  // not bonded in a cycle
  VectorScene s = build_vector_scene(g, Style{}, 0, 0);
  // A ring fill must be the first item, so that bonds and labels are painted over it.
  EXPECT_EQ(s.items[0].fill, "#FFEEAA");
  EXPECT_TRUE(items_of(s, kScenePolygon, "#00FF00").empty());

  MoleculeGraph h = pair("C", "C");
  h.add_bond(0, 1);
  Highlight hl;
  hl.bonds = {0};
  hl.width = 1;
  hl.color_rgb = 0x123456;
  h.highlights.push_back(hl);
  s = build_vector_scene(h, Style{}, 0, 0);
  EXPECT_FLOAT_EQ(items_of(s, kSceneLine, "#123456")[0].stroke_width, 2);
  Style big;
  big.bond_length = 80;
  s = build_vector_scene(h, big, 0, 0);
  // Highlight widths follow the bond length: going from 40 to 80 doubles the stroke from 2 to 4.
  EXPECT_FLOAT_EQ(items_of(s, kSceneLine, "#123456")[0].stroke_width, 4);

  // The bond list has to be emptied first, since a highlight that lists a bond draws its atoms as
  // flat discs.
  h.highlights[0].bonds.clear();
  h.highlights[0].atoms = {0};
  h.highlights[0].atom_scale = 6;
  h.highlights[0].mark = 1;
  s = build_vector_scene(h, Style{}, 0, 0);
  const auto discs = items_of(s, kSceneCircle);
  ASSERT_EQ(discs.size(), 2u);
  EXPECT_FLOAT_EQ(discs[0].radius, 6);
  // The second disc is 0.42 of the first, 0.42 * 6 = 2.52, and its centre lies 0.3 * 6 = 1.8 to
  // the left.
  EXPECT_FLOAT_EQ(discs[1].radius, 2.52f);
  EXPECT_NEAR(discs[0].points[0].x - discs[1].points[0].x, 1.8f, 1e-5);
  h.highlights[0].bonds = {0};
  s = build_vector_scene(h, Style{}, 0, 0);
  EXPECT_EQ(items_of(s, kSceneCircle, "#123456").size(), 1u);  // flat with a bond listed

  MoleculeGraph front = pair("O", "C", -1, 0);
  front.add_bond(0, 1);
  Highlight f;
  f.atoms = {0};
  f.in_front = 1;
  f.color_rgb = 0xABCDEF;
  front.highlights.push_back(f);
  s = build_vector_scene(front, Style{}, 0, 0);
  EXPECT_EQ(s.items.back().fill, "#ABCDEF");
  EXPECT_LT(index_of(s, text_with(s, "OH")), s.items.size() - 1);
}

TEST(StructureSceneMarks, OrbitalLayersAndReactionCentres) {
  MoleculeGraph g = pair("C", "O");
  g.add_bond(0, 1, 2);
  OrbitalRecord r;
  r.atom = 0;
  r.kind = 1;
  r.phase = 1;
  g.orbitals.push_back(r);
  VectorScene s = build_vector_scene(g, Style{}, 0, 0);
  EXPECT_FALSE(items_of(s, kScenePolygon, "#E1E1E1").empty());  // the tint of the default colour
  // The capitals matter: bonds carry the default colour as "#1a1a1a", so this string picks out the
  // orbital's outlines alone.
  const auto outlines = items_of(s, kScenePolygon, "#1A1A1A");
  ASSERT_EQ(outlines.size(), 2u);
  const size_t label = index_of(s, text_with(s, "O"));
  for (size_t i = 0; i < s.items.size(); ++i) {
    if (s.items[i].kind == kScenePolygon && s.items[i].stroke == "#1A1A1A") {
      EXPECT_GT(i, label);  // depth 0: outlined in the front pass
    }
  }

  MoleculeGraph rc = pair("C", "C");
  rc.add_bond(0, 1);
  rc.reaction_centers[0] = RXN_CENTER_MADE | RXN_CENTER_BROKEN;
  Style st;
  // A plain single bond is drawn as a polygon, so any line in this scene would be a reaction mark,
  // and the default style draws none.
  EXPECT_TRUE(items_of(build_vector_scene(rc, st, 0, 0), kSceneLine).empty());
  st.reaction_center_mode = 1;
  s = build_vector_scene(rc, st, 0, 0);
  const auto cross = items_of(s, kSceneLine, "#2e7d32");
  // Made and broken together give two strokes of one colour; a change of order, below, gives a
  // single stroke of another colour.
  ASSERT_EQ(cross.size(), 2u);
  EXPECT_FLOAT_EQ(cross[0].stroke_width, 1.8f);
  rc.reaction_centers[0] = RXN_CENTER_ORDER;
  EXPECT_EQ(items_of(build_vector_scene(rc, st, 0, 0), kSceneLine, "#e65100").size(), 1u);
}

// Graphs the SMILES reader refuses but other paths (files, edits) can make: more
// parallel bonds than one atom pair can hold in independent rings. Ring
// perception throws on them; the scene is drawn without it and says why.
TEST(StructureScene, UnperceivableStructureIsDrawnWithTheReason) {
  const struct {
    const char* atoms;
    const char* bonds;
  } cases[] = {
      {"s c", "0:1 0:1 0:1"},                // s12c12
      {"C C", "0-1 0-1 0-1"},                // C12C12
      {"c c c c c c", "0:1:2:3:4:5:0 0:1 0:1"},  // a benzene ring with a tripled bond
      {"C C O", "0-1-2 0-1 0-1"},            // laid out from no coordinates
  };
  for (const auto& c : cases) {
    MoleculeGraph g = test::build_graph(c.atoms, c.bonds);
    // Copied before the build, because building changes the graph. The copy then goes through
    // preparation from the same starting state.
    MoleculeGraph prepared = g;
    VectorScene scene;
    ASSERT_NO_THROW(scene = build_vector_scene(g, Style{}, 0, 0)) << c.bonds;
    EXPECT_NE(scene.perception_error.find("SSSR"), std::string::npos) << scene.perception_error;
    EXPECT_FALSE(items_of(scene, kSceneLine).empty() && items_of(scene, kScenePolygon).empty()) << c.bonds;
    for (int32_t a : g.atom_slots()) EXPECT_TRUE(std::isfinite(g.atoms[size_t(a)].x)) << c.bonds;
    // The preparation with a record of the caller's keeps the reason there, and
    // the plan drawn with that record says the same.
    RingCache cache;
    ASSERT_NO_THROW(prepare_for_depiction(prepared, cache)) << c.bonds;
    EXPECT_EQ(cache.perception_error, scene.perception_error);
    // Both routes, the direct build and prepare, plan and scene, must end with the same reason.
    // The plan gets it from the ring cache, so that cache has to be the one used for preparation.
    EXPECT_EQ(scene_from_plan(build_structure_plan(prepared, cache, Style{})).perception_error, scene.perception_error);
  }
  // A structure that perceives clears an earlier reason from the record.
  MoleculeGraph benzene = test::build_graph("c c c c c c", "0:1:2:3:4:5:0");
  RingCache cache;
  // Set by hand to show that preparation resets the reason on success, so a cache can be reused
  // for another graph without carrying an old message into its scene.
  cache.perception_error = "stale";
  prepare_for_depiction(benzene, cache);
  EXPECT_EQ(cache.perception_error, "");
  EXPECT_EQ(scene_from_plan(build_structure_plan(benzene, cache, Style{})).perception_error, "");
}

}  // namespace
}  // namespace quorvane
