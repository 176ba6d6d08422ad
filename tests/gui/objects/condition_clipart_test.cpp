/*
 * Places palette items on a sheet as badges or pictograms and checks the objects that result. An
 * item goes in by its table index and comes back as a group id, or 0 when refused; the tests then
 * read that group's members from the first sheet. Where an item lands depends on the selected
 * arrow and on items already there, and its look on the settings in badge_tool. Tests that place
 * several items advance frame_count so that each gets its own undo step.
 */
#include "gui/objects/condition_clipart.h"

#include <gtest/gtest.h>

#include <cstring>

#include "support/test_app.h"

using namespace quorvane;

namespace {

int item_index(const char* label) {
  const auto& items = condition_palette_items();
  for (size_t i = 0; i < items.size(); ++i)
    if (std::strcmp(items[i].label, label) == 0) return int(i);
  // The -1 returned here is an index place_condition_item refuses, so a wrong label fails the test
  // instead of reading past the table.
  ADD_FAILURE() << label;
  return -1;
}

// Members come in sheet order, which the badge test relies on to tell halo, disc and label apart.
// The pointers lead into the sheet's object list, so they should be fetched again after another
// item is placed.
std::vector<const SheetObject*> group_members(const qvtest::TestApp& app, int32_t group) {
  std::vector<const SheetObject*> out;
  for (const SheetObject& o : app.document.sheets[0].objects)
    if (std::visit([](const auto& x) { return x.group; }, o.value) == group) out.push_back(&o);
  return out;
}

const PlacedText* label_of(const qvtest::TestApp& app, int32_t group) {
  for (const SheetObject* o : group_members(app, group))
    if (const PlacedText* t = o->get_if<PlacedText>()) return t;
  return nullptr;
}

// A view at zoom 1 without scrolling: the item goes to (300, 200) mm.
struct ClipArtTest : ::testing::Test {
  qvtest::TestApp app;
  void SetUp() override { app.view.view_zoom = 1; }
};

}  // namespace

TEST_F(ClipArtTest, TheTableHoldsBadgesThenPictograms) {
  const auto& items = condition_palette_items();
  // Items 0 to 18 are badges with a text; 19 to 25 are pictograms, whose badge text is empty.
  ASSERT_EQ(items.size(), 26u);
  EXPECT_STREQ(items[0].badge_text, "PC");
  EXPECT_EQ(items[0].base, 0x7C3AEDu);
  EXPECT_STREQ(items[18].badge_text, "*");
  EXPECT_STREQ(items[19].badge_text, "");
  EXPECT_EQ(items[24].graphic_kind, 20);
  EXPECT_EQ(items[25].picture, nullptr);
  // 26 is one past the last item. It, a negative index and an active sheet that does not exist all
  // give group 0.
  EXPECT_EQ(place_condition_item(app, 26), 0);
  EXPECT_EQ(place_condition_item(app, -1), 0);
  app.document.active_sheet = 3;
  EXPECT_EQ(place_condition_item(app, 0), 0);
}

TEST_F(ClipArtTest, ABadgeSitsAboveTheSelectedArrowWithHaloDiscAndLabel) {
  PlacedArrow arrow;
  arrow.id = 9;
  arrow.x1 = 40, arrow.y1 = 60, arrow.x2 = 100, arrow.y2 = 56;
  app.document.sheets[0].objects.emplace_back(arrow);
  // The arrow's id 9 was set by hand, so the counter has to move past it or a new object could
  // receive the same id.
  app.document.next_object_id = 10;
  app.selection.current_arrow = 9;
  const int32_t group = place_condition_item(app, item_index("EDA complex"));  // no cycle mark: r 3.2
  ASSERT_EQ(group, 1);
  const auto members = group_members(app, group);
  ASSERT_EQ(members.size(), 3u);
  const PlacedGraphic& halo = *members[0]->as_graphic();
  const PlacedGraphic& disc = *members[1]->as_graphic();
  EXPECT_EQ(halo.kind, 2);
  EXPECT_EQ(halo.fill, 0u);
  EXPECT_FLOAT_EQ(halo.stroke, 2.2f);
  EXPECT_EQ(halo.color, 0xE0E7FFu);
  EXPECT_FLOAT_EQ(disc.x + disc.w / 2, 70);
  // The disc stands 2 mm above the arrow's higher end, with y growing downward: 56 - 2 - 3.2 =
  // 50.8. Across, it is centred between the ends, (40 + 100) / 2 = 70.
  EXPECT_FLOAT_EQ(disc.y + disc.h / 2, 56 - 2 - 3.2f);
  EXPECT_EQ(disc.gflags, 0x80);
  EXPECT_EQ(disc.fill, 0x4338CAu);
  // The stacking order matters: a halo above the disc or a disc above the label would hide what is
  // under it.
  EXPECT_EQ(std::tuple(halo.z, disc.z, members[2]->get<PlacedText>().z), std::tuple(1, 2, 3));
  const PlacedText& label = members[2]->get<PlacedText>();
  EXPECT_EQ(label.text, "EDA");
  EXPECT_FLOAT_EQ(label.font_size, 7);
  EXPECT_EQ(label.color, 0xFFFFFFu);
  EXPECT_EQ(std::tuple(label.tflags, label.talign, label.tchem), std::tuple(uint8_t(1), uint8_t(1), false));
  EXPECT_EQ(app.undo_stack.size(), 1u);
  EXPECT_EQ(app.selection.current_arrow, 9);  // a badge leaves the selection alone
}

TEST_F(ClipArtTest, RepeatedItemsLineUpToTheRight) {
  const int pd = item_index("Palladium catalyst (Pd)");
  // Half the width of this badge's disc. Neighbours are one diameter plus 1.5 mm apart, 2 *
  // 5.5813956 + 1.5 = 12.66, which puts the centres at 300, 312.66 and 325.33.
  const float r = 5.5813956f;
  std::vector<float> centres;
  for (int i = 0; i < 3; ++i) {
    app.frame_count = i;  // one undo step per frame
    const int32_t group = place_condition_item(app, pd);
    ASSERT_GT(group, 0);
    for (const SheetObject* o : group_members(app, group))
      if (const PlacedGraphic* g = o->as_graphic(); g && g->gflags == 0x80) centres.push_back(g->x + g->w / 2);
  }
  ASSERT_EQ(centres.size(), 3u);
  EXPECT_FLOAT_EQ(centres[0], 300);
  EXPECT_NEAR(centres[1], 300 + 2 * r + 1.5f, 1e-3f);
  EXPECT_NEAR(centres[2], 300 + 2 * (2 * r + 1.5f), 1e-3f);
}

TEST_F(ClipArtTest, LabelsSizesLooksAndCycleMarks) {
  struct Case {
    const char* item;
    int look, cycle_mark;
    const char* custom;
    const char* text;
    float size;
    size_t members;
    uint32_t label_colour;
  };
  // A full badge has halo, disc, cycle mark and label. Without a mark three members remain, and
  // the pastel look with a mark also has three because its halo is dropped. The text size falls
  // with length: 9 for two letters, 7 for three, 6 for four. An empty custom label becomes "Cat.".
  const Case cases[] = {
      {"Custom label...", 0, 0, "", "Cat.", 6, 3, 0xFFFFFF},
      {"Custom label...", 1, 0, "Zn", "Zn", 9, 3, 0xFFFFFF},
      {"NHC organocatalyst", 0, 1, "", "NHC", 7, 4, 0xFFFFFF},
      {"EDA complex", 0, 2, "", "EDA", 7, 3, 0xFFFFFF},      // never a cycle mark
      {"Base", 2, 2, "", "Base", 6, 3, 0x475569},            // pastel: no halo, base-coloured label
  };
  int frame = 0;
  for (const Case& c : cases) {
    app.frame_count = ++frame;
    badge_tool(app).badge_look = c.look;
    badge_tool(app).badge_cycle_mark = c.cycle_mark;
    std::snprintf(badge_tool(app).badge_custom_label, sizeof badge_tool(app).badge_custom_label, "%s", c.custom);
    const int32_t group = place_condition_item(app, item_index(c.item));
    ASSERT_GT(group, 0) << c.item;
    EXPECT_EQ(group_members(app, group).size(), c.members) << c.item;
    const PlacedText* label = label_of(app, group);
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->text, c.text);
    EXPECT_FLOAT_EQ(label->font_size, c.size) << c.item;
    EXPECT_EQ(label->color, c.label_colour) << c.item;
    EXPECT_EQ(selected_badge_group(app), 0);
  }
}

TEST_F(ClipArtTest, RestylingASelectedBadge) {
  // With a cycle mark the group holds every kind of graphic that the loop below tells apart.
  badge_tool(app).badge_cycle_mark = 1;
  const int32_t group = place_condition_item(app, item_index("Nickel catalyst (Ni)"));
  const PlacedText* label = label_of(app, group);
  ASSERT_NE(label, nullptr);
  // Selecting one member is enough to find the whole badge.
  app.selection.current_object = label->id;
  EXPECT_EQ(selected_badge_group(app), group);
  // No object belongs to this group, so there is nothing to restyle and the call says so.
  EXPECT_FALSE(restyle_badge(app, group + 1, 0xFF0000, -1, 0));
  ASSERT_TRUE(restyle_badge(app, group, 0xFF0000, 2, 12));
  for (const SheetObject* o : group_members(app, group)) {
    if (const PlacedGraphic* g = o->as_graphic()) {
      if (g->gflags == 0x80) {
        EXPECT_EQ(g->fill, 0xFF0000u);
        // Red 255 * 0.65 = 165.75 rounds to 166, which is A6.
        EXPECT_EQ(g->color, 0xA60000u);  // 35 % toward black
      } else if (g->kind == 2) {
        // Green and blue rise from 0 to 255 * 0.85 = 216.75, rounded to 217, which is D9.
        EXPECT_EQ(g->color, 0xFFD9D9u);  // halo: 85 % toward white
      } else {
        EXPECT_EQ(g->color, 0xFF0000u);  // cycle mark
      }
    }
  }
  label = label_of(app, group);
  EXPECT_EQ(label->tfamily, 2);
  EXPECT_FLOAT_EQ(label->font_size, 12);
}

TEST_F(ClipArtTest, PictogramsAreImagesOrVectorSymbols) {
  // The shipped picture: an image of 6 mm height, selected alone.
  const int32_t bolt = place_condition_item(app, item_index("Electrochemistry (bolt)"));
  ASSERT_GT(bolt, 0);
  const auto members = group_members(app, bolt);
  ASSERT_EQ(members.size(), 1u);
  const PlacedImage* image = members[0]->get_if<PlacedImage>();
  ASSERT_NE(image, nullptr);
  EXPECT_FLOAT_EQ(image->h, 6);
  EXPECT_FLOAT_EQ(image->y + image->h / 2, 200);
  // A placed pictogram becomes the selection, whereas a badge leaves the selection as it was.
  EXPECT_EQ(app.selection.current_object, image->id);
  // The three-arrow cycle has no picture: a vector symbol of its kind.
  app.frame_count = 1;
  const int32_t cycle = place_condition_item(app, item_index("Catalytic cycle (three arrows)"));
  const auto symbol = group_members(app, cycle);
  ASSERT_EQ(symbol.size(), 1u);
  EXPECT_EQ(symbol[0]->as_graphic()->kind, 26);
  EXPECT_FLOAT_EQ(symbol[0]->as_graphic()->w, 6);
}
