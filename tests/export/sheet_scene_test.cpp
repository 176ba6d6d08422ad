/*
 * Builds small sheets by hand, passes them to build_sheet_scene and reads back the items of the
 * returned scene: their order, kind, position, size and colour. Sheet positions are in millimetres
 * and scene positions are those times the scale option, so at scale 1 the expected numbers can be
 * read straight off the sheet. Text widths come from a fake measurer, which keeps wrapping and
 * alignment independent of installed fonts. With the opaque background off, item 0 belongs to the
 * first object painted. The optional report adds the item range of each object and the number of
 * images that failed to decode.
 */
#include "export/sheet_scene.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "document/cycle_layout.h"
#include "support/structure_fixtures.h"

namespace quorvane {
namespace {

// Scene units per millimetre at 96 to the inch, about 3.78, so the 297 mm page width becomes about
// 1122.5.
constexpr float kS = 96.0f / 25.4f;

// Everything else keeps its default, so tests add measurers, decoders or font families to the
// result. Passing false for the background drops the page rectangle, which would otherwise be item
// 0 and shift each index by one.
SheetSceneOptions options_at(float scale, bool opaque = true) {
  SheetSceneOptions o;
  o.scale = scale;
  o.opaque_background = opaque;
  return o;
}

// Fixed-pitch measurer: 10 units per byte at any size, so widths are easy to check.
VecPt ten_per_byte(const std::string& t, float size) { return {10.0f * float(t.size()), size}; }

// A default sheet is 297 by 210 mm. The measurer is empty and the report null, which a page
// without text has to accept.
TEST(SheetScene, EmptyPageHasPageSizeAndOnlyTheBackground) {
  Sheet sheet;
  const VectorScene opaque = build_sheet_scene(sheet, options_at(kS), {}, nullptr);
  EXPECT_FLOAT_EQ(opaque.width, 297 * kS);
  EXPECT_FLOAT_EQ(opaque.height, 210 * kS);
  EXPECT_EQ(opaque.background, "white");
  ASSERT_EQ(opaque.items.size(), 1u);
  EXPECT_EQ(opaque.items[0].kind, kSceneRoundedRect);
  EXPECT_EQ(opaque.items[0].fill, "white");

  // A scale of zero or less counts as 1: the width stays 297 instead of becoming 0 or -594.
  for (float bad : {0.0f, -2.0f}) {
    const VectorScene clear = build_sheet_scene(sheet, options_at(bad, false), {}, nullptr);
    EXPECT_FLOAT_EQ(clear.width, 297);
    EXPECT_EQ(clear.background, "none");
    EXPECT_TRUE(clear.items.empty());
  }
}

// The z values are 2, 1, 1 and 0 in list order, so the paint order by index is 3, 1, 2, 0. Spans
// are reported in that paint order, and object_index leads back to the place in the list.
TEST(SheetScene, PaintsByZWithListOrderOnTiesAndReportsSpans) {
  Sheet sheet;
  PlacedText a, b, c;
  a.text = "a", a.z = 2;
  b.text = "b", b.z = 1;
  c.text = "c", c.z = 1;
  PlacedText empty;  // adds no item but still gets a span
  empty.text = "", empty.z = 0;
  sheet.objects = {a, b, c, empty};
  SheetSceneReport report;
  const VectorScene scene = build_sheet_scene(sheet, options_at(1, false), ten_per_byte, &report);
  ASSERT_EQ(scene.items.size(), 3u);
  EXPECT_EQ(scene.items[0].runs[0].text, "b");
  EXPECT_EQ(scene.items[1].runs[0].text, "c");
  EXPECT_EQ(scene.items[2].runs[0].text, "a");
  ASSERT_EQ(report.spans.size(), 4u);
  EXPECT_EQ(report.spans[0].object_index, 3u);
  // A span is half open, from first_item up to but not including end_item, so equal ends mean that
  // the object drew nothing.
  EXPECT_EQ(report.spans[0].first_item, report.spans[0].end_item);
  EXPECT_EQ(report.spans[1].object_index, 1u);
  EXPECT_EQ(report.spans[3].object_index, 0u);
  // "b" and "c" take items 0 and 1 and the empty text takes none, so "a", painted last, owns the
  // range from 2 to 3.
  EXPECT_EQ(report.spans[3].first_item, 2u);
  EXPECT_EQ(report.spans[3].end_item, 3u);
}

TEST(SheetScene, TextLayoutAlignmentScriptsAndDecorations) {
  Sheet sheet;
  PlacedText t;
  t.x = 100, t.y = 10, t.text = "abc", t.tchem = false, t.talign = 2, t.tflags = 0x4 | 0x20 | 0x40;
  t.font_size = 20, t.color = 0xAB12CD;
  sheet.objects = {t};
  const VectorScene scene = build_sheet_scene(sheet, options_at(1, false), ten_per_byte, nullptr);
  ASSERT_EQ(scene.items.size(), 2u);
  const SceneItem& text = scene.items[0];
  // Font sizes are in points and the sheet is in millimetres: a point is 25.4 / 72 = 0.35277778
  // mm, which makes 20 points about 7.06 mm.
  const float size = 20 * 0.35277778f;
  // Both script bits: superscript at 0.62 of the size, moved up by its offset.
  EXPECT_FLOAT_EQ(text.runs[0].size, script_font_size(size, 1));
  EXPECT_FLOAT_EQ(text.points[0].y, 10 + script_baseline_offset(size, 1));
  EXPECT_FLOAT_EQ(text.points[0].x, 100 - 30);  // right aligned: W = 30
  EXPECT_EQ(text.fill, "#ab12cd");
  EXPECT_EQ(text.font_family, "Aptos");
  const SceneItem& underline = scene.items[1];
  EXPECT_EQ(underline.kind, kSceneLine);
  // The line covers the measured width: three bytes at 10 units each, from 100 - 30 = 70 to the
  // right-hand anchor at 100.
  EXPECT_FLOAT_EQ(underline.points[0].x, 70);
  EXPECT_FLOAT_EQ(underline.points[1].x, 100);
}

TEST(SheetScene, AnUnchemicalTextKeepsItsStyleMarkupAsRunsNotAsCharacters) {
  Sheet sheet;
  PlacedText t;
  t.text = "\\b{bold}plain H2O", t.tchem = false, t.font_size = 10;
  sheet.objects = {t};
  const VectorScene scene = build_sheet_scene(sheet, options_at(1, false), ten_per_byte, nullptr);
  ASSERT_EQ(scene.items.size(), 1u);
  const std::vector<SceneTextRun>& runs = scene.items[0].runs;
  // The markup splits the text where the weight changes, and both parts stay in one item as runs
  // of the same line.
  ASSERT_EQ(runs.size(), 2u);
  EXPECT_EQ(runs[0].text, "bold");
  EXPECT_EQ(runs[0].weight, 1);
  EXPECT_EQ(runs[1].text, "plain H2O");  // no subscript: the text is not read chemically
  EXPECT_NE(runs[1].weight, 1);
}

TEST(SheetScene, ShadowLinesAndFamilies) {
  Sheet sheet;
  PlacedText t;
  t.text = "ab\ncd", t.tchem = false, t.tflags = 0x10, t.tfamily = 6, t.font_size = 10;
  sheet.objects = {t};
  SheetSceneOptions o = options_at(1, false);
  // The list is indexed by tfamily, so the six empty entries only bring "Inter" to index 6.
  o.font_families = {"", "", "", "", "", "", "Inter"};
  const VectorScene scene = build_sheet_scene(sheet, o, ten_per_byte, nullptr);
  // Both shadow lines come before both text lines, so a shadow can't cover the letters of a
  // neighbouring line.
  ASSERT_EQ(scene.items.size(), 4u);  // two shadow lines, then two lines
  EXPECT_EQ(scene.items[0].fill, "#919191");
  EXPECT_EQ(scene.items[0].font_family, "Inter");
  const float size = 10 * 0.35277778f;
  // The font is 3.53 mm high and 0.07 of that is only 0.25, so the minimum of 1 decides. The
  // text's own x is 0, which leaves the shadow's offset alone in this value.
  EXPECT_FLOAT_EQ(scene.items[0].points[0].x, 1.0f);  // t = max(0.07 size, 1)
  EXPECT_FLOAT_EQ(scene.items[3].points[0].y - scene.items[2].points[0].y, 1.15f * size);
}

// A run is placed after the advance of the face it is drawn in: the file that
// names or embeds that face sets it there.
TEST(SheetScene, EachRunIsMeasuredInItsOwnFace) {
  Sheet sheet;
  PlacedText t;
  // Gives four runs, "ab", "c", "de" and "f", in three faces, as "c" and "f" share the plain one.
  // That is why three requests are expected below for four runs.
  t.text = "\\b{ab}c\\i{de}f", t.tchem = false, t.font_size = 10, t.tfamily = 1;
  sheet.objects = {t};
  SheetSceneOptions o = options_at(1, false);
  std::vector<std::string> asked;
  // Returns a measurer for one face, with a different width per byte for bold, italic and plain.
  // The general measurer passed to the build gives 10 per byte throughout, so the expected 40 for
  // "ab" can only come from here.
  o.label_measurer = [&](const std::string& family, bool bold, bool italic) -> TextMeasure {
    asked.push_back(family + (bold ? " bold" : "") + (italic ? " italic" : ""));
    const float per_byte = bold ? 20.0f : italic ? 15.0f : 10.0f;
    // The width is captured by value because this inner function is called after the outer one has
    // returned.
    return [per_byte](const std::string& text, float size) { return VecPt{per_byte * float(text.size()), size}; };
  };
  const VectorScene scene = build_sheet_scene(sheet, o, ten_per_byte, nullptr);
  ASSERT_EQ(scene.items.size(), 1u);
  const std::vector<SceneTextRun>& runs = scene.items[0].runs;
  ASSERT_EQ(runs.size(), 4u);
  EXPECT_FLOAT_EQ(runs[1].dx, 40);       // "ab" bold
  EXPECT_FLOAT_EQ(runs[2].dx, 40 + 10);  // "c"
  EXPECT_FLOAT_EQ(runs[3].dx, 50 + 30);  // "de" italic
  // Each face is asked for once per scene.
  EXPECT_EQ(asked, (std::vector<std::string>{"Aptos Serif bold", "Aptos Serif", "Aptos Serif italic"}));
}

TEST(SheetScene, NumberFieldsResolveOnceBeforeWrappingAndNeverLoop) {
  Sheet sheet;
  PlacedText t;
  // A wrap width of 1 is narrower than any word at 10 units per byte, so each space becomes a line
  // break. Wrapping before the fields are resolved would split this text, and the callback would
  // not get the whole string it compares with.
  t.text = "[[n]] xx", t.tchem = false, t.twrap = 1;
  sheet.objects = {t};
  int calls = 0;
  SheetSceneOptions o = options_at(1, false);
  o.resolve_fields = [&](const std::string& s) {
    ++calls;
    return s == "[[n]] xx" ? std::string("aa bb") : s;
  };
  const VectorScene scene = build_sheet_scene(sheet, o, ten_per_byte, nullptr);
  EXPECT_EQ(calls, 1);  // the result holds no field, so it is not resolved again
  ASSERT_EQ(scene.items.size(), 2u);  // wrapped into two lines
  EXPECT_EQ(scene.items[0].runs[0].text, "aa");

  // A value that always grows by another field must not recurse forever.
  calls = 0;
  // Each answer contains a field again, so resolving until none is left would not end. The builder
  // has to give up after a bounded number of rounds, and the test accepts up to 8 calls.
  o.resolve_fields = [&](const std::string& s) {
    ++calls;
    return s + "[[n]]";
  };
  // The sheet holds its own copy of the text, so the change is made there and not on t. With
  // wrapping off the grown text stays on one line and gives one item.
  sheet.objects[0].get<PlacedText>().twrap = 0;
  const VectorScene bounded = build_sheet_scene(sheet, o, ten_per_byte, nullptr);
  EXPECT_LE(calls, 8);
  EXPECT_EQ(bounded.items.size(), 1u);
}

TEST(SheetScene, ImagesKeepBytesAndCountFailedDecodes) {
  Sheet sheet;
  PlacedImage im;
  im.x = 1, im.y = 2, im.w = 3, im.h = 4, im.data = {1, 2, 3}, im.pxw = 7, im.pxh = 8;
  PlacedImage none;  // no data: nothing
  sheet.objects = {im, none};
  SheetSceneOptions o = options_at(2, false);
  SheetSceneReport report;
  // A decoder that fails does not drop the picture: the item stays, with the stated size of 7 by 8
  // and no pixels, and the report counts it. The image without data is not counted, as it adds no
  // item.
  o.decode_image = [](const std::vector<uint8_t>&, int&, int&, std::vector<uint8_t>&) { return false; };
  VectorScene scene = build_sheet_scene(sheet, o, {}, &report);
  ASSERT_EQ(scene.items.size(), 1u);
  EXPECT_EQ(report.images_not_decoded, 1);
  EXPECT_TRUE(scene.items[0].image_pixels.empty());
  EXPECT_EQ(scene.items[0].image_width, 7);
  // The second point is the far corner, scaled after adding the size: (1 + 3) * 2 = 8 and (2 + 4)
  // * 2 = 12.
  EXPECT_FLOAT_EQ(scene.items[0].points[1].x, 8);
  EXPECT_FLOAT_EQ(scene.items[0].points[1].y, 12);

  // On success the decoder's size replaces the stated one, so the width changes from 7 to 1. One
  // pixel takes three bytes.
  o.decode_image = [](const std::vector<uint8_t>&, int& w, int& h, std::vector<uint8_t>& px) {
    w = 1, h = 1, px = {9, 9, 9};
    return true;
  };
  // Cleared so that the count of 1 from the failed decode can't carry over into the next check.
  report = {};
  scene = build_sheet_scene(sheet, o, {}, &report);
  EXPECT_EQ(report.images_not_decoded, 0);
  EXPECT_EQ(scene.items[0].image_width, 1);
  EXPECT_EQ(scene.items[0].image_pixels.size(), 3u);
}

TEST(SheetScene, FiguresFitTheirBoxCentred) {
  auto drawing = std::make_shared<VectorScene>();
  drawing->width = 10, drawing->height = 5, drawing->background = "#ff0000";
  drawing->add_circle(0, 0, 1, "black");
  PlacedFigure fig;
  fig.x = 40, fig.y = 0, fig.w = -40, fig.h = 10;  // negative width: box runs from x = 0
  fig.drawing = drawing;
  Sheet sheet;
  sheet.objects = {fig};
  VectorScene scene = build_sheet_scene(sheet, options_at(1, false), {}, nullptr);
  // The first item is the drawing's background and the second its circle. Both go through the same
  // scale and shift: (40 - 20) / 2 = 10 is the left edge, the circle's centre at 0 lands there
  // too, and its radius of 1 becomes 2.
  ASSERT_EQ(scene.items.size(), 2u);
  // k = min(40/10, 10/5) = 2: 20 wide, centred in 40.
  EXPECT_FLOAT_EQ(scene.items[0].points[0].x, 10);
  EXPECT_FLOAT_EQ(scene.items[0].points[1].x, 30);
  EXPECT_FLOAT_EQ(scene.items[1].points[0].x, 10);
  EXPECT_FLOAT_EQ(scene.items[1].radius, 2);

  // These three values mean no background, so only the circle is left. The figure shares the
  // drawing through its pointer, so changing it here also changes what the sheet shows.
  for (const char* bg : {"none", "transparent", ""}) {
    drawing->background = bg;
    scene = build_sheet_scene(sheet, options_at(1, false), {}, nullptr);
    EXPECT_EQ(scene.items.size(), 1u) << bg;
  }
}

TEST(SheetScene, ArrowsDefaultColourAndMinimumWidth) {
  PlacedArrow a;
  // Colour 0 stands for the default dark grey, not for black. Stroke 0 falls back to a width of
  // about 0.04 at this scale, so the minimum of 0.5 is what is drawn.
  a.x1 = 10, a.y1 = 10, a.x2 = 50, a.y2 = 10, a.stroke = 0, a.color = 0;
  Sheet sheet;
  sheet.objects = {a};
  const VectorScene scene = build_sheet_scene(sheet, options_at(kS, false), {}, nullptr);
  ASSERT_FALSE(scene.items.empty());
  bool found_shaft = false;
  for (const SceneItem& it : scene.items) {
    // Items without a stroke are filled shapes and must carry the same colour as the shaft.
    if (!it.stroke.empty()) {
      EXPECT_EQ(it.stroke, "#1a1a1a");
      EXPECT_FLOAT_EQ(it.stroke_width, std::max(0.05f * 0.21166667f * kS, 0.5f));
      found_shaft = true;
    } else {
      EXPECT_EQ(it.fill, "#1a1a1a");
    }
  }
  EXPECT_TRUE(found_shaft);
}

TEST(SheetScene, StructuresArePlacedAtTheirPagePosition) {
  PlacedFragment f;
  f.graph = testing::benzene_fixture(true);
  f.x = 100, f.y = 50, f.scale = 5;
  Sheet sheet;
  sheet.objects = {f};
  const VectorScene scene = build_sheet_scene(sheet, options_at(kS, false), {}, nullptr);
  ASSERT_FALSE(scene.items.empty());
  float min_x = 1e9f, max_x = -1e9f, min_y = 1e9f, max_y = -1e9f;
  for (const SceneItem& it : scene.items)
    for (const VecPt& p : it.points)
      min_x = std::min(min_x, p.x), max_x = std::max(max_x, p.x), min_y = std::min(min_y, p.y),
      max_y = std::max(max_y, p.y);
  // The model's atoms sit at (fx + fs x, fy + fs y) mm.
  float ax0 = 1e9f, ax1 = -1e9f;
  // Finds the leftmost and rightmost atoms in the graph's own units, to be compared with the drawn
  // extent at 5 mm per unit. The tolerance of 2 mm is in scene units as well, hence its factor kS.
  for (int32_t a : f.graph.atom_slots())
    ax0 = std::min(ax0, f.graph.atoms[size_t(a)].x), ax1 = std::max(ax1, f.graph.atoms[size_t(a)].x);
  EXPECT_NEAR(min_x, (100 + 5 * ax0) * kS, 2 * kS);
  EXPECT_NEAR(max_x, (100 + 5 * ax1) * kS, 2 * kS);

  f.graph = MoleculeGraph();  // no live atoms: nothing
  sheet.objects = {f};
  EXPECT_TRUE(build_sheet_scene(sheet, options_at(kS, false), {}, nullptr).items.empty());
}

TEST(SheetScene, ThreeDimensionalStylesDrawTheModel) {
  PlacedFragment f;
  f.graph = testing::benzene_fixture(true);
  f.style.depiction = 1;  // ball and stick
  f.x = 10, f.y = 10, f.scale = 5;
  Sheet sheet;
  sheet.objects = {f};
  const VectorScene scene = build_sheet_scene(sheet, options_at(1, false), {}, nullptr);
  // Each ball is a shaded sphere whose outermost disc has the atom's radius
  // (0.27 of the 5 mm scale for carbon); the lines are the aromatic bonds' dashes.
  int balls = 0, sticks = 0;
  // A sphere is made of several discs, so counting only those with the outermost radius of 1.35
  // gives one per atom.
  for (const SceneItem& it : scene.items)
    balls += it.kind == kSceneCircle && std::fabs(it.radius - 0.27f * 5) < 1e-4f, sticks += it.kind == kSceneLine;
  EXPECT_EQ(balls, 6);
  EXPECT_EQ(sticks, 6);
  // Scale and page offset must reach this drawing style too: atom 0 belongs at 5 times its x plus
  // 10.
  const float x0 = f.graph.atoms[0].x;
  bool placed = false;
  for (const SceneItem& it : scene.items)
    if (it.kind == kSceneCircle && std::fabs(it.points[0].x - (x0 * 5 + 10)) < 1e-3f) placed = true;
  EXPECT_TRUE(placed);
}

TEST(SheetScene, CyclesAreBakedIntoACopy) {
  Sheet sheet;
  sheet.cycles.push_back(CatalyticCycle{});
  const VectorScene scene = build_sheet_scene(sheet, options_at(1, false), {}, nullptr);
  // Building must leave the caller's sheet as it was, with its cycle still in the list.
  EXPECT_EQ(sheet.cycles.size(), 1u);
  EXPECT_FLOAT_EQ(scene.width, 297);
}

TEST(SheetScene, ACycleShowsItsArcsOnTheCircleOfItsIntermediates) {
  // Three one-atom intermediates at (20, 20), (120, 20) and (70, 100) mm.
  Sheet sheet;
  const float pts[3][2] = {{20, 20}, {120, 20}, {70, 100}};
  for (int i = 0; i < 3; ++i) {
    PlacedFragment f;
    // The ids 1 to 3 are the ones the cycle lists as its nodes, and each atom's tag carries the
    // cycle's id and its own step. The three have to agree.
    f.id = i + 1;
    f.x = pts[i][0], f.y = pts[i][1], f.scale = 1;
    const int a = f.graph.add_atom(6, 0, 0, 0, -1, 0, false, 0, 0, 0);
    f.graph.atoms[size_t(a)].cycle_tag = cycle_tag(1, i + 1);
    sheet.objects.emplace_back(std::move(f));
  }
  CatalyticCycle c;
  c.id = 1;
  c.nodes = {1, 2, 3};
  c.color = 0x00C000;
  sheet.cycles.push_back(c);
  // The centre is the mean of the three points, (70, 46.67), and R the mean of their distances
  // from it: (56.67 + 56.67 + 53.33) / 3 = 55.56.
  const float cx = 70, cy = 140.0f / 3, R = (2 * std::hypot(50.0f, cy - 20) + (100 - cy)) / 3;
  const VectorScene scene = build_sheet_scene(sheet, options_at(1, false), {}, nullptr);
  int arc_items = 0;
  for (const SceneItem& it : scene.items) {
    // Only the arcs use the cycle's green, so other items, such as those of the intermediates, are
    // passed over.
    if (it.stroke != "#00c000" && it.fill != "#00c000") continue;
    ++arc_items;
    // The 4 mm tolerance leaves room for the arrow heads, whose corners lie beside the circle.
    for (const VecPt& q : it.points) EXPECT_NEAR(std::hypot(q.x - cx, q.y - cy), R, 4) << q.x << ", " << q.y;
  }
  EXPECT_GE(arc_items, 3);  // one shaft per step at least, with its head
}

TEST(SheetScene, StoichTablesPaintThroughTheScenePainter) {
  PlacedStoichTable table;
  table.x = 10, table.y = 20, table.w = 80;
  stoichtab::StoichEntry e;
  e.formula = "C6H6", e.average_mass = 78.11;
  table.rows = {e};
  Sheet sheet;
  sheet.objects = {table};
  const VectorScene scene = build_sheet_scene(sheet, options_at(2, false), {}, nullptr);
  ASSERT_GE(scene.items.size(), 2u);
  EXPECT_EQ(scene.items[0].kind, kSceneRoundedRect);  // the drop shadow, 0.5 mm right
  // The shadow starts at (10 + 0.5) * 2 = 21 and the table itself at 10 * 2 = 20.
  EXPECT_FLOAT_EQ(scene.items[0].points[0].x, 21);
  EXPECT_EQ(scene.items[1].kind, kSceneRoundedRect);  // the white table
  EXPECT_FLOAT_EQ(scene.items[1].points[0].x, 20);
  EXPECT_EQ(scene.items[1].fill, "#FFFFFF");
  // The separator keeps neighbouring texts apart, so a match must fall on whole items. Each
  // subscript is a text item of its own, which is why C6H6 reads as four pieces.
  std::string texts;
  for (const SceneItem& it : scene.items)
    if (it.kind == kSceneText) texts += it.runs[0].text + "|";
  EXPECT_NE(texts.find("Starting materials|"), std::string::npos) << texts;
  EXPECT_NE(texts.find("C|6|H|6|"), std::string::npos) << texts;  // the formula with its subscripts
}

}  // namespace
}  // namespace quorvane
