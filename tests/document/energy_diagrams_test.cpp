/*
 * Checks that an energy diagram record and the sheet objects drawn for it stay in step. Adding a
 * diagram creates its text and graphic members, each tagged with the diagram and its role. A sync
 * then works both ways: edited texts and a moved axis change the record, while other changes to
 * members are undone from it. The tests find members by tag, alter them or the record, sync, and
 * look them up again. Limits on levels and tags and the conversion of values to and from text are
 * covered too.
 */
#include <gtest/gtest.h>

#include "document/energy_diagrams.h"

using namespace quorvane;

namespace {

std::vector<EnergyLevel> starter() { return {{0, "", "A"}, {12, "", "TS"}, {-8, "", "B"}}; }

// Finds a member by its tag in the high byte and its key in the low byte. The axis has key 0;
// level i has its bar at 2 + 4i, then value, name and connector, so the value of level 1 is key 7.
// The pointer is good only until the object list changes.
SheetObject* member(Sheet& s, uint8_t tag, int key) {
  for (SheetObject& o : s.objects) {
    const uint16_t t = o.get_if<PlacedText>()     ? o.get<PlacedText>().dtag
                       : o.get_if<PlacedGraphic>() ? o.get<PlacedGraphic>().dtag
                                                   : 0;
    if (t == ((tag << 8) | key)) return &o;
  }
  return nullptr;
}

}  // namespace

TEST(EnergyDiagrams, CreationAndLayout) {
  Document doc;
  Sheet& s = doc.sheets[0];
  PlacedText other;
  other.group = 4;
  other.z = 7;
  s.objects.emplace_back(other);
  const uint8_t tag = add_energy_diagram(doc, s, 10, 150, starter());
  ASSERT_EQ(tag, 1);
  const EnergyDiagram& d = *find_energy_diagram(s, tag);
  // The levels reach from -8 to 12, and 60 mm over 20 units makes 3 mm per unit.
  EXPECT_FLOAT_EQ(d.mm_per_unit, 3);
  // One above the highest group on the sheet, 4; the axis likewise gets z 8, above the 7 of the
  // other text.
  EXPECT_EQ(d.group, 5);
  EXPECT_EQ(d.levels[1].value_text, "12.0");
  EXPECT_EQ(d.levels[2].value_text, "-8.0");
  // Axis, title and per level bar, value and name, with two connectors.
  EXPECT_EQ(s.objects.size(), 1u + 2 + 3 * 3 + 2);
  // Height of a 10 point line at 1.2 spacing in mm, about 4.23; the lowest bar stays this plus 3
  // mm above the origin.
  const float line_mm = 10 * 25.4f / 72 * 1.2f;
  const PlacedGraphic& bar_a = member(s, tag, 2)->get<PlacedGraphic>();
  const PlacedGraphic& bar_ts = member(s, tag, 6)->get<PlacedGraphic>();
  const PlacedGraphic& bar_b = member(s, tag, 10)->get<PlacedGraphic>();
  EXPECT_FLOAT_EQ(bar_a.x, 18);
  EXPECT_FLOAT_EQ(bar_ts.x, 38);
  EXPECT_FLOAT_EQ(bar_b.x, 58);
  EXPECT_FLOAT_EQ(bar_b.y - bar_ts.y, 60);
  EXPECT_FLOAT_EQ(bar_b.y, 150 - (line_mm + 3));
  EXPECT_EQ(bar_a.stroke, 5);
  const PlacedGraphic& axis = member(s, tag, 0)->get<PlacedGraphic>();
  EXPECT_EQ(axis.gflags, GFLAG_END_HEAD);
  EXPECT_EQ(axis.z, 8);
  const PlacedText& value = member(s, tag, 7)->get<PlacedText>();
  EXPECT_EQ(value.text, "12.0");
  EXPECT_EQ(value.talign, 1);
  EXPECT_FALSE(value.tchem);
  EXPECT_EQ(value.color, 0x1A1A1Au);
  EXPECT_EQ(member(s, tag, 13), nullptr);  // no connector after the last level
  EXPECT_GT(doc.next_object_id, 13);
  // A steady state: the next sync changes nothing.
  EXPECT_FALSE(sync_energy_diagrams(doc, s));
}

TEST(EnergyDiagrams, EditsFlowBackAndMembersSnapBack) {
  Document doc;
  Sheet& s = doc.sheets[0];
  const uint8_t tag = add_energy_diagram(doc, s, 10, 150, starter());
  // The literal is split because the hex escape would otherwise swallow the 8. The sign is the
  // Unicode minus, and the unit after the number is ignored.
  member(s, tag, 7)->get<PlacedText>().text = "\xE2\x88\x92" "8.5 kcal";
  member(s, tag, 4)->get<PlacedText>().text = "start";
  PlacedGraphic& axis = member(s, tag, 0)->get<PlacedGraphic>();
  axis.x = 20;
  // Unlike the axis position, a rotation is not taken over into the record, so the sync sets it
  // back to 0.
  member(s, tag, 2)->get<PlacedGraphic>().rot = 1;
  EXPECT_TRUE(sync_energy_diagrams(doc, s));
  const EnergyDiagram& d = *find_energy_diagram(s, tag);
  EXPECT_FLOAT_EQ(d.levels[1].value, -8.5f);
  EXPECT_EQ(d.levels[0].name, "start");
  EXPECT_EQ(d.x, 20);
  EXPECT_EQ(member(s, tag, 2)->get<PlacedGraphic>().rot, 0);
  // A deleted member comes back; a removed level loses its objects.
  s.objects.erase(s.objects.begin() + (member(s, tag, 6) - s.objects.data()));
  find_energy_diagram(s, tag)->levels.pop_back();
  EXPECT_TRUE(sync_energy_diagram(doc, s, tag, true));
  EXPECT_NE(member(s, tag, 6), nullptr);
  EXPECT_EQ(member(s, tag, 10), nullptr);
  EXPECT_EQ(member(s, tag, 9), nullptr);  // connector of the new last level
  // Deleting every member deletes the diagram.
  s.objects.clear();
  EXPECT_TRUE(sync_energy_diagrams(doc, s));
  EXPECT_TRUE(s.energy_diagrams.empty());
  EXPECT_FALSE(sync_energy_diagram(doc, s, tag, false));
}

TEST(EnergyDiagrams, TagsLevelsAndValues) {
  Document doc;
  Sheet& s = doc.sheets[0];
  // Keys must fit in one byte: the 63rd level ends with key 253, while a 64th would need 254 to
  // 257, so it is dropped.
  std::vector<EnergyLevel> many(64, EnergyLevel{5, "", ""});
  const uint8_t first = add_energy_diagram(doc, s, 0, 0, many);
  EXPECT_EQ(find_energy_diagram(s, first)->levels.size(), 63u);
  // The first diagram took tag 1, so this uses up the rest of the byte; 0 then reports that no tag
  // is free.
  for (int i = 2; i <= 255; ++i) EXPECT_EQ(add_energy_diagram(doc, s, 0, 0, {}), i);
  EXPECT_EQ(add_energy_diagram(doc, s, 0, 0, {}), 0);
  // Rounds to zero and must not come out as "-0.0".
  EXPECT_EQ(format_energy_value(-0.04f), "0.0");
  EXPECT_EQ(format_energy_value(12), "12.0");
  EXPECT_EQ(format_energy_value(-8), "-8.0");
  float v = 3;
  EXPECT_FALSE(parse_energy_value("TS", v));
  EXPECT_EQ(v, 3);
  EXPECT_TRUE(parse_energy_value(" \xE2\x80\x93" "2.5x", v));
  EXPECT_FLOAT_EQ(v, -2.5f);
  // All energies positive: 0 still counts as the lowest value.
  Document d2;
  const uint8_t t2 = add_energy_diagram(d2, d2.sheets[0], 0, 100, {{5, "", ""}, {10, "", ""}});
  // The range runs from 0 to 10, not from 5, so 60 / 10 gives 6 mm per unit and the level at 5
  // lies 30 mm above the zero line.
  EXPECT_FLOAT_EQ(find_energy_diagram(d2.sheets[0], t2)->mm_per_unit, 6);
  const float y0 = 100 - (10 * 25.4f / 72 * 1.2f + 3);
  EXPECT_FLOAT_EQ(member(d2.sheets[0], t2, 2)->get<PlacedGraphic>().y, y0 - 30);
  EXPECT_EQ(diagram_tag_of(member(d2.sheets[0], t2, 2)), t2);
  EXPECT_EQ(diagram_tag_of(nullptr), 0);
}
