/*
 * Checks that [[name]] fields in sheet texts show numbers shared by the whole document.
 * refresh_number_fields builds the table in app.caches.number_fields from the sheets, and
 * text_display_markup and substitute_number_fields read it, so a refresh must follow each edit
 * before the numbers are right.
 */
#include "workspace/sheets/number_fields.h"

#include <gtest/gtest.h>

#include "gui/canvas/text_display.h"
#include "support/test_app.h"

using namespace quorvane;

namespace {

PlacedText text_at(float y, const char* s) {
  PlacedText t;
  t.y = y;
  t.text = s;
  return t;
}

}  // namespace

TEST(NumberFields, TextsShowTheDocumentWideNumbers) {
  qvtest::TestApp app;
  app.document.sheets.resize(2);
  app.document.sheets[0].objects.emplace_back(text_at(10, "[[ester]]"));
  app.document.sheets[1].objects.emplace_back(text_at(0, "[[acid]]"));
  const PlacedText ref = text_at(50, "see [[acid]] and [[ester]]");
  app.document.sheets[0].objects.emplace_back(ref);
  // Numbers follow first appearance: ester stands at y 10 on the first sheet and gets 1, acid
  // first appears in the text at y 50 and gets 2.
  refresh_number_fields(app);
  EXPECT_EQ(text_display_markup(ref, true, app.caches.number_fields.get()), "see 2 and 1");
  EXPECT_EQ(substitute_number_fields(*app.caches.number_fields, "[[nobody]]"), "?");
  for (const char* plain : {"", "[", "no field"}) EXPECT_EQ(substitute_number_fields(*app.caches.number_fields, plain), plain);
  // The stored texts keep their fields.
  EXPECT_EQ(app.document.sheets[0].objects[1].get<PlacedText>().text, "see [[acid]] and [[ester]]");

  // The table is rebuilt, not patched: the first text now names the acid.
  app.document.sheets[0].objects[0].get<PlacedText>().text = "[[acid]]";
  refresh_number_fields(app);
  EXPECT_EQ(text_display_markup(ref, true, app.caches.number_fields.get()), "see 1 and 2");
  app.document.sheets[0].objects.clear();
  app.document.sheets[1].objects.clear();
  // With both sheets empty no name has a number, so the local copy in ref shows question marks.
  refresh_number_fields(app);
  EXPECT_EQ(text_display_markup(ref, true, app.caches.number_fields.get()), "see ? and ?");
}

TEST(NumberFields, FieldsThatRenderFieldsAreReplacedAgainButNeverForever) {
  // x is met first and gets 1, y gets 2; the template then turns [[x]] into [[y]]1 and a further
  // pass into 21.
  CompoundNumbering table;
  collect_compound_fields(table, "[[x]] [[y]]");
  // A template that writes another field: shown through, once more.
  table.numbers.at(std::string("\x1F") + "x").format = "[[y]]{n}";
  EXPECT_EQ(text_display_markup(text_at(0, "[[x]]"), true, &table), "21");
  // One that writes itself would grow forever; the passes stop.
  table.numbers.at(std::string("\x1F") + "x").format = "[[x]]{n}";
  // Each pass adds one character to the five of [[x]], so a length below 16 allows ten passes at
  // most.
  const std::string shown = text_display_markup(text_at(0, "[[x]]"), true, &table);
  EXPECT_EQ(shown.rfind("[[x]]1", 0), 0u);
  EXPECT_LT(shown.size(), 16u);
}
