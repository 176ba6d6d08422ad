/*
 * Pins down the document records: their default values, what a sheet copy shares, how object ids
 * are found and handed out, and how data files and generic groups are looked up. One helper builds
 * a sheet with five kinds of object, and the copy and id tests address those objects by position.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "core/data_files.h"
#include "core/document_records.h"
#include "core/graph_with_style.h"
#include "support/scratch_folder.h"

using namespace quorvane;

namespace {

// The order of the objects matters to the tests: fragment, arrow, table, image, figure at
// positions 0 to 4. The first four have ids 1 to 4, one above their position, and the figure keeps
// id 0 so that there is an object still waiting for an id.
Sheet busy_sheet() {
  Sheet s;
  PlacedFragment f;
  f.id = 1;
  f.graph.add_atom(6);
  FragmentLook look;
  look.style.bond_width = 3;
  f.looks.push_back(look);
  f.identifiers.edit().ghs = {"H225"};
  s.objects.emplace_back(std::move(f));
  PlacedArrow a;
  a.id = 2;
  a.spline = {0, 0, 1, 1, 2, 2, 3, 3};
  a.tails = {5, 5};
  s.objects.emplace_back(a);
  PlacedStoichTable t;
  t.id = 3;
  t.rows.push_back({});
  s.objects.emplace_back(t);
  PlacedImage img;
  img.id = 4;
  img.data = {1, 2, 3};
  s.objects.emplace_back(img);
  s.objects.emplace_back(PlacedFigure{});
  s.rlogic[1] = RLogic{};
  s.cycles.push_back(CatalyticCycle{});
  s.energy_diagrams.push_back(EnergyDiagram{});
  return s;
}

}  // namespace

TEST(DocumentRecordsTest, Defaults) {
  Document d;
  ASSERT_EQ(d.sheets.size(), 1u);
  EXPECT_EQ(d.sheets[0].page_width, 297.0f);
  EXPECT_EQ(d.sheets[0].page_height, 210.0f);
  EXPECT_EQ(d.sheets[0].zoom, 0.0f);
  EXPECT_EQ(d.active_sheet, 0);
  EXPECT_EQ(d.next_object_id, 1);
  // With one sheet, -1 and 1 lie just outside either end of the valid range; both must give null,
  // so callers have to check the result.
  d.active_sheet = -1;
  EXPECT_EQ(d.current_sheet(), nullptr);
  d.active_sheet = 1;
  EXPECT_EQ(d.current_sheet(), nullptr);

  EnergyDiagram e;
  EXPECT_EQ(e.title, "ΔG (kcal/mol)");
  EXPECT_EQ(e.mm_per_unit, 1.0f);
  EXPECT_EQ(e.bar_length, 12.0f);
  EXPECT_EQ(e.gap, 8.0f);
  EXPECT_EQ(e.text_size, 10.0f);
  CatalyticCycle c;
  EXPECT_TRUE(c.clockwise);
  EXPECT_EQ(c.stroke, 1.75f);
  EXPECT_EQ(c.clearance, 2.1f);
  PlacedGraphic g;
  EXPECT_EQ(g.stroke, 1.75f);
  EXPECT_EQ(g.falpha, 1.0f);
  EXPECT_EQ(g.q, (std::array<float, 4>{1, 0, 0, 0}));
  // Numbers without a name fall back to a default name, not to null or an empty string.
  EXPECT_STREQ(arrow_type_name(42), "simple");
  EXPECT_STREQ(arrow_type_name(10), "block_hollow");
  EXPECT_STREQ(graphic_kind_name(99), "line");
  EXPECT_STREQ(graphic_kind_name(26), "sym_cycle3");

  Style s;
  EXPECT_EQ(s.bond_width, 2.0f);
  EXPECT_EQ(s.font_size, 27.0f);
  // A graph that carries its own style starts from other values than a plain Style, so the two
  // defaults can't be swapped for each other.
  GraphWithStyle w;
  EXPECT_EQ(w.style.bond_width, 1.8f);
  EXPECT_EQ(w.style.font_size, 15.0f);
  EXPECT_EQ(w.style.bond_length, 40.0f);
}

TEST(DocumentRecordsTest, SheetCopiesAreDeepExceptFigureDrawings) {
  Sheet a = busy_sheet();
  auto drawing = std::make_shared<int>(0);  // any shared payload stands in for a scene
  // This shared_ptr shares ownership with the int but presents its address as a scene. The pointer
  // is only compared and counted, never read through, so no real scene is needed.
  a.objects[4].get<PlacedFigure>().drawing =
      std::shared_ptr<const VectorScene>(drawing, reinterpret_cast<const VectorScene*>(drawing.get()));
  Sheet b = a;
  // Every edit goes to the copy, and the checks below read the source; a container shared between
  // the two would show the edit in both.
  b.objects[0].as_fragment()->graph.add_atom(8);
  b.objects[0].as_fragment()->looks[0].style.bond_width = 9;
  b.objects[1].get<PlacedArrow>().spline.clear();
  b.objects[2].get<PlacedStoichTable>().rows.clear();
  b.objects[3].get<PlacedImage>().data.clear();
  b.rlogic[1].rest_h = true;
  b.cycles[0].nodes.push_back(1);
  EXPECT_EQ(a.objects[0].as_fragment()->graph.live_atom_count, 1);
  EXPECT_EQ(a.objects[0].as_fragment()->looks[0].style.bond_width, 3.0f);
  EXPECT_EQ(a.objects[1].get<PlacedArrow>().spline.size(), 8u);
  EXPECT_EQ(a.objects[2].get<PlacedStoichTable>().rows.size(), 1u);
  EXPECT_EQ(a.objects[3].get<PlacedImage>().data.size(), 3u);
  EXPECT_FALSE(a.rlogic[1].rest_h);
  EXPECT_TRUE(a.cycles[0].nodes.empty());
  EXPECT_EQ(a.objects[4].get<PlacedFigure>().drawing, b.objects[4].get<PlacedFigure>().drawing);
  // The three owners are the local pointer and the figures of both sheets, which shows that the
  // copy took a reference and not a new drawing.
  EXPECT_EQ(drawing.use_count(), 3);
}

TEST(DocumentRecordsTest, ObjectIdsAndKinds) {
  Document d;
  d.sheets[0] = busy_sheet();
  Sheet& s = d.sheets[0];
  EXPECT_EQ(s.objects[2].kind(), SheetObject::STOICH_TABLE);
  EXPECT_EQ(s.objects[1].id(), 2);
  // The result is a position in the list, not an id: id 3 sits at position 2.
  EXPECT_EQ(s.object_index(3), 2);
  EXPECT_EQ(s.objects[1].as_fragment(), nullptr);
  // Id 0 means not yet assigned, so the lookup must not match it even though an object holds it.
  EXPECT_EQ(s.object_index(0), -1);  // the figure has id 0
  // Starting well above the ids in use makes the new ones easy to tell apart. The counter runs on
  // across sheets: the figure gets 10, the text on the second sheet 11, and 12 is left as the
  // next.
  d.next_object_id = 10;
  d.sheets.push_back(Sheet{});
  d.sheets[1].objects.emplace_back(PlacedText{});
  d.assign_missing_object_ids();
  EXPECT_EQ(d.sheets[0].objects[4].id(), 10);
  EXPECT_EQ(d.sheets[1].objects[0].id(), 11);
  EXPECT_EQ(d.next_object_id, 12);
  // Asking for the wrong kind throws here, whereas as_fragment answers null; use get only where
  // the kind is known.
  EXPECT_THROW(d.sheets[0].objects[0].get<PlacedArrow>(), std::bad_variant_access);
}

TEST(DataFilesTest, HomeThenPrefixRule) {
  namespace fs = std::filesystem;
  const quorvane::test::ScratchFolder scratch;
  const fs::path root = scratch.path();
  fs::create_directories(root / "data" / "pka");
  fs::create_directories(root / "fonts");
  // The temporary stream closes at the end of its statement, so the file is complete before any
  // lookup.
  std::ofstream(root / "data" / "pka" / "t.tsv") << "x";
  std::ofstream(root / "fonts" / "f.ttf") << "x";
  ::setenv("QUORVANE_HOME", root.c_str(), 1);
  EXPECT_EQ(find_data_file("data/pka/t.tsv"), root / "data/pka/t.tsv");
  // A path given without its leading "data" folder is found as well, by trying it below that
  // folder.
  EXPECT_EQ(find_data_file("pka/t.tsv"), root / "data" / "pka/t.tsv");
  EXPECT_EQ(find_data_file("fonts/f.ttf"), root / "fonts/f.ttf");
  EXPECT_TRUE(find_data_file("data/none/such.file").empty());
  EXPECT_EQ(data_base_folders().front(), root);
  EXPECT_EQ(data_base_folders().back(), fs::path("/"));
  ::unsetenv("QUORVANE_HOME");
}

#include "core/generic_groups.h"

TEST(GenericGroupsTest, ExactLookup) {
  EXPECT_EQ(find_generic_group("Q")->definition, "!#6;!#1");
  EXPECT_EQ(find_generic_group("MH")->definition.substr(0, 9), "!#2;!#5;!");
  // The two definitions differ from the start: "M" excludes number 1 first, while "MH" begins at
  // number 2.
  EXPECT_EQ(find_generic_group("M")->definition.substr(0, 8), "!#1;!#2;");
  EXPECT_FALSE(find_generic_group("q"));
  EXPECT_FALSE(find_generic_group(""));
}
