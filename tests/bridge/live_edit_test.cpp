/*
 * Sends JSON requests that change a sheet through the bridge and checks both the reply and the
 * editor state behind it. Each test builds its own small drawing with add requests, then edits,
 * modifies, arranges or deletes by id. Ids carry over between steps: the letter tells the kind and
 * the number is a serial, so later requests depend on the order in which things were added.
 * Refusals are mostly tried first, on the same drawing the successful requests then use, so a
 * refusal that changed something would upset the later counts. Positions are compared with small
 * tolerances.
 */
#include <gtest/gtest.h>

#include <set>

#include "bridge/bridge_fixture.h"
#include "bridge/live_structures.h"
#include "depict/object_index.h"
#include "gui/canvas/sheet_geometry.h"
#include "workspace/state/app_records.h"
#include "workspace/sheets/editor_document.h"

namespace {

using namespace quorvane;
using qvtest::BridgeTest;
using qvtest::numbers;
using qvtest::Value;

// Wraps op objects, already written as JSON and separated by commas, into one edit_structure
// request. An empty list gives an empty array, which the bridge refuses just as it refuses a
// request with no ops member.
std::string ops(const std::string& list) { return "{\"cmd\":\"edit_structure\",\"ops\":[" + list + "]}"; }

TEST_F(BridgeTest, EditStructureOperations) {
  // The ids used below follow from this structure: atoms a1 to a3 in SMILES order (C, C, O) and
  // bonds b1 and b2.
  ASSERT_EQ(add("CCO", ",\"at\":[50,50]"), "m1");
  const size_t undo_before = app.undo_stack.size();
  // Two of the numbers test that the range is checked before the value is narrowed: 4294967297 is
  // 2^32 + 1 and would become order 1 in 32 bits, and 65549 is 65536 + 13 and would become isotope
  // 13 in 16 bits.
  const struct {
    const char* ops;
    const char* error;
  } refused[] = {
      {"", "give 'ops': [...]"},
      {"{\"op\":\"grow\"}", "op 'grow' unknown (set_atom, add_atom, add_bond, set_bond, delete, replace, clean_up)"},
      {"{\"op\":\"set_atom\",\"atom\":\"m1\"}", "'atom' must be an atom id (a..)"},
      {"{\"op\":\"set_atom\"}", "unknown id '' (ids look like m12, a40, b7, o3)"},
      {"{\"op\":\"set_atom\",\"atom\":\"a1\",\"element\":\"CL\"}", "element 'CL' unknown"},
      {"{\"op\":\"add_atom\",\"to\":\"a1\",\"element\":\"Xx\"}", "element unknown"},
      {"{\"op\":\"set_bond\",\"bond\":\"a1\"}", "'bond' must be a bond id (b..)"},
      {"{\"op\":\"set_bond\",\"bond\":\"b1\",\"order\":4294967297}", "'order' must be 1, 2 or 3"},
      {"{\"op\":\"set_bond\",\"bond\":\"b1\",\"order\":0}", "'order' must be 1, 2 or 3"},
      {"{\"op\":\"set_atom\",\"atom\":\"a1\",\"isotope\":65549}", "'isotope' must be a mass number from 0 to 999"},
      {"{\"op\":\"delete\",\"ids\":[\"m1\"]}", "'delete' takes atom and bond ids; use doc_delete for molecules"},
      {"{\"op\":\"replace\",\"id\":\"a1\"}", "'replace' needs a molecule id (m..)"},
      {"{\"op\":\"replace\",\"id\":\"m1\",\"smiles\":\"\"}", "SMILES not read"},
      {"{\"op\":\"clean_up\",\"id\":\"b1\"}", "'clean_up' needs a molecule id (m..)"},
  };
  for (const auto& c : refused) EXPECT_EQ(error(ops(c.ops)), c.error) << c.ops;
  EXPECT_EQ(error("{\"cmd\":\"edit_structure\"}"), "give 'ops': [...]");
  EXPECT_EQ(live::live_structures(app).size(), 1u);
  EXPECT_EQ(app.editor.graph.live_atom_count, 3);
  EXPECT_EQ(app.undo_stack.size(), undo_before);  // a refused request leaves no undo step

  // Nitrogen for the oxygen, a charge truncated toward zero, a new carbon on it,
  // a double bond: one undo step, described under the lowest touched serial.
  const Value v = ok(ops("{\"op\":\"set_atom\",\"atom\":\"a3\",\"element\":\"N\",\"charge\":-1.7},"
                         "{\"op\":\"add_atom\",\"to\":\"a3\"},"
                         "{\"op\":\"set_bond\",\"bond\":\"b1\",\"order\":2.9}"));
  EXPECT_EQ(v.at("ops").as_int(), 3);
  const Value& s = v.at("structure");
  EXPECT_EQ(s.at("id").as_string(), "m1");
  // The drawing is now C=C-N-C with the charge on nitrogen: CH2, CH, N with no hydrogen, CH3. That
  // makes 2 + 1 + 0 + 3 = 6 hydrogens.
  EXPECT_EQ(s.at("formula").as_string(), "C3H6N");
  EXPECT_EQ(s.at("atom_list").as_array()[2].at("charge").as_int(), -1);
  EXPECT_EQ(s.at("atom_list").as_array().size(), 4u);
  // The order 2.9 is truncated to 2, as the charge of -1.7 became -1.
  EXPECT_EQ(s.at("bond_list").as_array()[0].at("order").as_int(), 2);
  // add_bond on bonded atoms only changes the order, and without an order nothing.
  ok(ops("{\"op\":\"add_bond\",\"a1\":\"a1\",\"a2\":\"a2\"}"));
  // Two bonds came from CCO and one from add_atom. A fourth would mean that add_bond had laid a
  // second bond over b1.
  EXPECT_EQ(app.editor.graph.live_bond_count, 3);
  // Deleting the same atom twice fails on the second; the failed request takes
  // the first deletion back with its undo step.
  const size_t steps = app.undo_stack.size();
  // Ids in this op are looked up one at a time as atoms go, so the second a4 is already missing.
  // The delete command differs: it resolves its whole list first and accepts a repeated id.
  EXPECT_EQ(error(ops("{\"op\":\"delete\",\"ids\":[\"a4\",\"a4\"]}")), "no atom a4");
  EXPECT_EQ(app.editor.graph.live_atom_count, 4);
  EXPECT_EQ(app.undo_stack.size(), steps);
  // The structure is listed as m1, after its smallest serial, but m2 reaches it too, through its
  // second atom.
  const Value replaced = ok(ops("{\"op\":\"replace\",\"id\":\"m2\",\"smiles\":\"c1ccccc1\"}"));
  EXPECT_EQ(replaced.at("structure").at("formula").as_string(), "C6H6");
  // The benzene took the place of the old structure; had it been added beside it, two would be
  // listed.
  EXPECT_EQ(live::live_structures(app).size(), 1u);
}

TEST_F(BridgeTest, ModifyMovesTurnsRestylesAndRestacks) {
  add("CCO", ",\"at\":[50,50]");
  // Takes the digit after the letter of the id, so it works for one-digit ids only. The requests
  // below write o2 and o3 out by hand, and the ASSERT on this number guards that assumption.
  const int32_t arrow = ok("{\"cmd\":\"add_arrow\",\"from\":[0,0],\"to\":[10,0]}").at("arrow").at("id").as_string()[1] - '0';
  ok("{\"cmd\":\"add_text\",\"at\":[100,100],\"text\":\"note\"}");
  const struct {
    const char* request;
    const char* error;
  } refused[] = {
      {"{\"cmd\":\"modify\"}", "give 'ids'"},
      {"{\"cmd\":\"modify\",\"ids\":[\"o2\"],\"flip\":\"horizontal\"}", "flip mirrors structures (m.. ids)"},
      {"{\"cmd\":\"modify\",\"ids\":[\"m1\"],\"flip\":\"sideways\"}", "flip: horizontal or vertical"},
      {"{\"cmd\":\"modify\",\"ids\":[\"o2\"],\"depiction\":\"lines\"}", "depiction restyles structures (m.. ids)"},
      {"{\"cmd\":\"modify\",\"ids\":[\"m1\"],\"depiction\":\"wire\"}", "depiction: lines, ball_and_stick or tubes"},
      {"{\"cmd\":\"modify\",\"ids\":[\"m1\"],\"highlight\":\"glow\"}", "highlight colour 'glow' not understood"},
      {"{\"cmd\":\"modify\",\"ids\":[\"o2\"],\"kind\":\"zigzag\"}", "arrow kind 'zigzag' unknown"},
      {"{\"cmd\":\"modify\",\"ids\":[\"o2\"],\"rotate\":1e400}", "'rotate' must be a finite number"},
  };
  // rfind with position 0 is a prefix test, so a message may go on after the text given in the
  // table.
  for (const auto& c : refused) EXPECT_EQ(error(c.request).rfind(c.error, 0), 0u) << c.request;
  ASSERT_EQ(arrow, 2);

  const Value moved = ok("{\"cmd\":\"modify\",\"ids\":[\"m1\",\"o2\"],\"move_to\":[150,120]}");
  // ASSERT rather than EXPECT, since the next lines index both entries.
  ASSERT_EQ(moved.at("changed").as_array().size(), 2u);
  const std::vector<double> m = numbers(moved.at("changed").as_array()[0].at("box"));
  const std::vector<double> a = numbers(moved.at("changed").as_array()[1].at("box"));
  // The structure and the arrow move as one block: move_to places the centre of their joint box,
  // not the centre of each, at x = 150.
  EXPECT_NEAR((std::min(m[0], a[0]) + std::max(m[2], a[2])) / 2, 150, 0.05);

  // A single id may be given as a plain string instead of an array. The curve is a fraction of the
  // arrow's length: 0.5 of 10 mm moves the control point 5 mm from the midpoint (5, 0), toward
  // smaller y, to (5, -5).
  const Value curved = ok("{\"cmd\":\"modify\",\"ids\":\"o2\",\"from\":[0,0],\"to\":[10,0],\"curve\":0.5,\"width_pt\":\"thick\"}");
  // This reference is read again after the next modify request, so the test relies on modify
  // changing the arrow in place and not replacing or moving it in the sheet's object list.
  const PlacedArrow& pa = app.document.current_sheet()->object_by_id(2)->get<PlacedArrow>();
  EXPECT_FLOAT_EQ(pa.cx, 5);
  EXPECT_FLOAT_EQ(pa.cy, -5);
  EXPECT_FLOAT_EQ(pa.stroke, 1.05f / 0.6f);
  EXPECT_TRUE(curved.at("changed").as_array()[0].at("curved").as_bool());

  // Turning an arrow alone turns it about its own box centre.
  ok("{\"cmd\":\"modify\",\"ids\":\"o2\",\"curve\":0,\"rotate\":90}");
  // The arrow ran level from (0, 0) to (10, 0); after a quarter turn both ends share one x.
  EXPECT_NEAR(pa.x1, pa.x2, 0.01);
  // A text grows about its own centre.
  const Value before = ok("{\"cmd\":\"list\",\"ids\":\"o3\"}");
  const std::vector<double> b0 = numbers(before.at("objects").as_array()[0].at("box"));
  const Value grown = ok("{\"cmd\":\"modify\",\"ids\":\"o3\",\"size_pt\":30}");
  const std::vector<double> b1 = numbers(grown.at("changed").as_array()[0].at("box"));
  EXPECT_NEAR((b0[0] + b0[2]) / 2, (b1[0] + b1[2]) / 2, 0.05);
  // Checks that the text really grew, since an unchanged text would also keep its centre.
  EXPECT_GT(b1[2] - b1[0], b0[2] - b0[0]);

  ok("{\"cmd\":\"modify\",\"ids\":[\"o2\",\"o3\"],\"z\":\"back\"}");
  const Sheet& sheet = *app.document.current_sheet();
  // Objects sent back together get one shared order, below zero. A number in place of the word, as
  // in the next request, is accepted as well.
  EXPECT_EQ(sheet.object_by_id(2)->z_order(), sheet.object_by_id(3)->z_order());
  EXPECT_LE(sheet.object_by_id(2)->z_order(), -1);
  ok("{\"cmd\":\"modify\",\"ids\":[\"o3\"],\"z\":1}");
  EXPECT_GE(sheet.object_by_id(3)->z_order(), 1);

  ok("{\"cmd\":\"modify\",\"ids\":\"m1\",\"color\":\"blue\",\"highlight\":\"yellow\"}");
  // The colour is held in a signed field, so it is compared as unsigned. A named colour is stored
  // without alpha bits, as plain 0x1F5FBF.
  EXPECT_EQ(uint32_t(app.editor.graph.atoms[0].color), 0x1F5FBFu);
  // The three atoms share one highlight entry, not one each.
  EXPECT_EQ(app.editor.graph.highlights.size(), 1u);
  ok("{\"cmd\":\"modify\",\"ids\":\"m1\",\"highlight\":\"none\"}");
  EXPECT_TRUE(app.editor.graph.highlights.empty());
}

// A move of one object costs what that object costs: the canvas's object grid
// follows the move (the moved bounds shift, nothing is measured again), where it
// once measured every text of the sheet again, millions of characters of them.
// A change of what an object looks like still has the grid built again.
TEST_F(BridgeTest, MovingAnObjectLeavesTheOtherObjectsUnmeasured) {
  add("CCO", ",\"at\":[150,50]");
  std::string long_text;
  // The doubled backslash leaves an escape in the JSON, which the bridge decodes to a line break.
  // A raw line break here would end up inside a JSON string, where it isn't allowed.
  for (int i = 0; i < 2000; ++i) long_text += "line of a long text\\n";
  const std::string long_id =
      ok("{\"cmd\":\"add_text\",\"at\":[100,150],\"text\":\"" + long_text + "\"}").at("text").at("id").as_string();
  const std::string id = ok("{\"cmd\":\"add_text\",\"at\":[50,50],\"text\":\"Hello\"}").at("text").at("id").as_string();
  const std::string arrow = ok("{\"cmd\":\"add_arrow\",\"from\":[10,10],\"to\":[40,10]}").at("arrow").at("id").as_string();
  // The grid must be built and current before the moves; otherwise a stale grid afterwards would
  // tell nothing about them.
  refresh_sheet_object_index(app);
  const Sheet& sheet = *app.document.current_sheet();
  ASSERT_FALSE(sheet_object_index_of(app).is_stale(sheet, sheet_object_generation_of(app)));
  // Drops the letter of the id and finds the object's entry in the grid. The index is fetched anew
  // on each call and the bounds are returned by value, so the copies taken before the moves stay
  // as they were. An id absent from the grid makes at() throw.
  const auto bounds_of = [&](const std::string& object) {
    const int32_t n = std::stoi(object.substr(1));
    return sheet_object_index_of(app).entries[size_t(sheet_object_index_of(app).id_to_entry.at(n))].bounds;
  };
  const ObjectBounds before = bounds_of(id);
  const ObjectBounds long_before = bounds_of(long_id);

  // The two moves add up to (2.5 - 0.5, -1 + 4) = (2, 3), the shift expected below. Moving twice
  // also shows that the grid follows a move made on bounds that were themselves shifted.
  for (const std::string& move : {"[2.5,-1]", "[-0.5,4]"}) {
    ok("{\"cmd\":\"modify\",\"ids\":[\"" + id + "\",\"" + arrow + "\"],\"move_by\":" + move + "}");
    EXPECT_FALSE(sheet_object_index_of(app).is_stale(sheet, sheet_object_generation_of(app))) << move;
  }
  // What a new grid would measure, the grid that followed holds.
  const ObjectBounds moved = bounds_of(id);
  EXPECT_NEAR(moved.x0, before.x0 + 2, 1e-4);
  EXPECT_NEAR(moved.y1, before.y1 + 3, 1e-4);
  // Measures the text afresh from the object, without the grid, so a shift that drifted from the
  // real bounds would show.
  const ObjectBounds measured =
      sheet_object_bounds(sheet.object_by_id(std::stoi(id.substr(1))), nullptr, text_measurer_of(app));
  EXPECT_NEAR(moved.x0, measured.x0, 1e-4);
  EXPECT_NEAR(moved.y0, measured.y0, 1e-4);
  EXPECT_NEAR(moved.x1, measured.x1, 1e-4);
  EXPECT_NEAR(moved.y1, measured.y1, 1e-4);
  // Compared exactly, without a tolerance: the entry of an object that wasn't moved has no reason
  // to change at all.
  EXPECT_EQ(bounds_of(long_id).x0, long_before.x0);
  EXPECT_EQ(bounds_of(long_id).y1, long_before.y1);

  // A new line width changes the drawn extent, which a shift of the old bounds can't express, so
  // the grid must be marked stale.
  ok("{\"cmd\":\"modify\",\"ids\":\"" + arrow + "\",\"width_pt\":3}");
  EXPECT_TRUE(sheet_object_index_of(app).is_stale(sheet, sheet_object_generation_of(app)));
}

TEST_F(BridgeTest, ArrangeRowsSchemesAndWarnings) {
  add("CCCC", ",\"at\":[40,60]");
  add("C1CCCCC1", ",\"at\":[40,120]");
  add("CC(=O)O", ",\"at\":[40,170]");
  // The ids are taken from the listing, so the layout order below is the order in which the bridge
  // lists the structures.
  const Value first = ok("{\"cmd\":\"list\"}");
  const std::vector<std::string> ids = {first.at("structures").as_array()[0].at("id").as_string(),
                                        first.at("structures").as_array()[1].at("id").as_string(),
                                        first.at("structures").as_array()[2].at("id").as_string()};
  const std::string list = "[\"" + ids[0] + "\",\"" + ids[1] + "\",\"" + ids[2] + "\"]";
  EXPECT_EQ(error("{\"cmd\":\"arrange\",\"ids\":" + list + "}"), "give 'align', 'distribute' or 'layout'");
  // The words are case sensitive: Left is refused although left is valid.
  EXPECT_EQ(error("{\"cmd\":\"arrange\",\"ids\":" + list + ",\"align\":\"Left\"}"),
            "align: left, center, right, top, middle or bottom");
  EXPECT_EQ(error("{\"cmd\":\"arrange\",\"ids\":" + list + ",\"layout\":\"grid\"}"), "layout: row, column or scheme");
  // An arrow between the first two before the layout is drawn between them after it.
  const Value arrow = ok("{\"cmd\":\"add_arrow\",\"between\":[\"" + ids[0] + "\",\"" + ids[1] + "\"],\"above\":\"heat\"}");
  const std::string arrow_id = arrow.at("arrow").at("id").as_string();
  const Value v = ok("{\"cmd\":\"arrange\",\"ids\":" + list + ",\"layout\":\"scheme\",\"gap_mm\":30}");
  const auto& arranged = v.at("arranged").as_array();
  ASSERT_EQ(arranged.size(), 3u);
  const std::vector<double> b0 = numbers(arranged[0].at("box")), b1 = numbers(arranged[1].at("box")),
                            b2 = numbers(arranged[2].at("box"));
  // The gap is measured from edge to edge: the right side of one box to the left side of the next.
  EXPECT_NEAR(b1[0] - b0[2], 30, 0.02);
  EXPECT_NEAR(b2[0] - b1[2], 30, 0.02);
  EXPECT_NEAR((b0[1] + b0[3]) / 2, (b2[1] + b2[3]) / 2, 0.02);
  EXPECT_EQ(v.find("warning"), nullptr);
  const Value after = ok("{\"cmd\":\"list\",\"ids\":[\"" + arrow_id + "\"]}");
  const Value& moved_arrow = after.at("objects").as_array()[0];
  // The arrow is fitted into the gap with 3 mm free at each end, so a gap of 30 mm leaves an arrow
  // 24 mm long.
  EXPECT_NEAR(numbers(moved_arrow.at("from"))[0], b0[2] + 3, 0.05);
  EXPECT_NEAR(numbers(moved_arrow.at("to"))[0], b1[0] - 3, 0.05);
  const Value caption = ok("{\"cmd\":\"list\"}").at("objects");
  // The arrow's caption is the only text on the sheet. With y growing downward, its lower box edge
  // lies 1.2 mm above the arrow's line, which shows that the caption moved along with the arrow.
  for (const Value& o : caption.as_array())
    if (o.at("type").as_string() == "text") {
      EXPECT_NEAR(numbers(o.at("box"))[3], numbers(moved_arrow.at("from"))[1] - 1.2, 0.05);  // still above
    }
  // The two gaps alone take 240 mm of width, so the row runs too far and the reply warns about it
  // while still succeeding. The same gap in a column gives no warning.
  const Value wide = ok("{\"cmd\":\"arrange\",\"ids\":" + list + ",\"layout\":\"row\",\"gap_mm\":120}");
  EXPECT_EQ(wide.at("warning").as_string().rfind("the row ends at x = ", 0), 0u);
  EXPECT_EQ(ok("{\"cmd\":\"arrange\",\"ids\":" + list + ",\"layout\":\"column\",\"gap_mm\":120}").find("warning"), nullptr);
}

// An arrow listed among a scheme's ids takes its place there, between the items
// listed before and after it, wherever it was drawn; it takes no place of its own
// in the row.
TEST_F(BridgeTest, AnArrowListedInASchemeTakesItsPlaceInIt) {
  const std::string a = add("CCCC", ",\"at\":[40,60]"), b = add("C1CCCCC1", ",\"at\":[40,120]"),
                    c = add("CC(=O)O", ",\"at\":[40,170]");
  // Drawn well away from all three structures, so its final place can only come from its position
  // in the id list.
  const std::string arrow =
      ok("{\"cmd\":\"add_arrow\",\"from\":[200,190],\"to\":[250,190]}").at("arrow").at("id").as_string();
  const Value v = ok("{\"cmd\":\"arrange\",\"ids\":[\"" + a + "\",\"" + arrow + "\",\"" + b + "\",\"" + c +
                     "\"],\"layout\":\"scheme\",\"gap_mm\":30}");
  const auto& arranged = v.at("arranged").as_array();
  // The reply keeps the order of the ids sent, arrow included, so the structures are entries 0, 2
  // and 3.
  ASSERT_EQ(arranged.size(), 4u);
  const std::vector<double> b0 = numbers(arranged[0].at("box")), b1 = numbers(arranged[2].at("box")),
                            b2 = numbers(arranged[3].at("box"));
  // Still 30 mm between the first two structures: the arrow lies within the gap and adds neither
  // width nor a second gap.
  EXPECT_NEAR(b1[0] - b0[2], 30, 0.02);
  EXPECT_NEAR(b2[0] - b1[2], 30, 0.02);
  const Value listed = ok("{\"cmd\":\"list\",\"ids\":[\"" + arrow + "\"]}");
  const Value& moved = listed.at("objects").as_array()[0];
  EXPECT_NEAR(numbers(moved.at("from"))[0], b0[2] + 3, 0.05);
  EXPECT_NEAR(numbers(moved.at("to"))[0], b1[0] - 3, 0.05);
  EXPECT_NEAR(numbers(moved.at("from"))[1], (b0[1] + b0[3]) / 2, 0.05);
}

TEST_F(BridgeTest, DeleteResolvesEverythingFirst) {
  add("CCO", ",\"at\":[50,50]");
  EXPECT_EQ(error("{\"cmd\":\"delete\"}"), "give 'ids'");
  // The valid a3 comes first in the list, yet it survives, because no atom goes until all ids have
  // been found.
  EXPECT_EQ(error("{\"cmd\":\"delete\",\"ids\":[\"a3\",\"a999\"]}"), "no atom a999");
  EXPECT_EQ(app.editor.graph.live_atom_count, 3);
  // The reply counts the ids given, not what was removed: a3 named twice counts as 2 while one
  // atom goes, and m1 below counts as 1 while two atoms go.
  EXPECT_EQ(ask("{\"cmd\":\"delete\",\"ids\":[\"a3\",\"a3\"]}"), "{\"ok\":true,\"deleted\":2}");
  EXPECT_EQ(app.editor.graph.live_atom_count, 2);
  EXPECT_EQ(ask("{\"cmd\":\"delete\",\"ids\":\"m1\"}"), "{\"ok\":true,\"deleted\":1}");
  EXPECT_EQ(live::live_structures(app).size(), 0u);
}

// The paths that hand over to the editor's own commands: Flip, the 3D depiction
// styles (a notice in this build), style presets, Align, Distribute, Group.
TEST_F(BridgeTest, ModifyAndArrangeHandOverToTheEditorsCommands) {
  const std::string id = add("C[C@H](O)CC", ",\"at\":[80,80]");
  // The ids argument is JSON text, either one quoted id or an array. An empty array sets no filter
  // and lists all the structures, which is used further down to collect their ids.
  auto described = [&](const std::string& ids, bool atoms) {
    return ok("{\"cmd\":\"list\",\"ids\":" + ids + (atoms ? ",\"atoms\":true}" : "}")).at("structures").as_array();
  };
  const Value before = described("\"" + id + "\"", true).at(0);
  const Value flipped = ok("{\"cmd\":\"modify\",\"ids\":\"" + id + "\",\"flip\":\"horizontal\"}");
  // By default a flip mirrors the drawing but keeps the configuration of the stereocentre, so the
  // SMILES must not change.
  EXPECT_EQ(flipped.at("changed").as_array().at(0).at("smiles").as_string(), before.at("smiles").as_string());
  const std::vector<double> box = numbers(before.at("box"));
  const Value after = described("\"" + id + "\"", true).at(0);
  // Each x is mirrored about the middle of the box: x becomes left + right - x, so in a box from
  // 70 to 90 an atom at 72 goes to 88. Atoms are paired by index, which needs the flip to leave
  // the order of atom_list alone.
  for (size_t i = 0; i < before.at("atom_list").as_array().size(); ++i)
    EXPECT_NEAR(after.at("atom_list").as_array()[i].at("x").as_number(),
                box[0] + box[2] - before.at("atom_list").as_array()[i].at("x").as_number(), 0.02);
  // A true mirror image turns the stereocentre round.
  const Value mirrored = ok("{\"cmd\":\"modify\",\"ids\":\"" + id + "\",\"flip\":\"horizontal\",\"keep_stereo\":false}");
  EXPECT_NE(mirrored.at("changed").as_array().at(0).at("smiles").as_string(), before.at("smiles").as_string());
  // The request succeeds although the style isn't applied: the notice goes to the status text and
  // the structure's description gains no depiction.
  ok("{\"cmd\":\"modify\",\"ids\":\"" + id + "\",\"depiction\":\"Ball-and-Stick\"}");
  EXPECT_EQ(app.status_text, "3D depiction styles is not available in the editor-only build");
  EXPECT_EQ(described("[]", false).at(0).find("depiction"), nullptr);
  ok("{\"cmd\":\"modify\",\"ids\":\"" + id + "\",\"preset\":\"ACS Document 1996\"}");
  EXPECT_EQ(error("{\"cmd\":\"modify\",\"ids\":\"" + id + "\",\"preset\":\"Nope\"}"),
            "style preset 'Nope' not found (status lists them)");

  add("CCCC", ",\"at\":[150,60]");
  add("CCCC", ",\"at\":[200,95]");
  // Builds the JSON array by hand: the first id opens the bracket, later ones are preceded by a
  // comma, and the bracket is closed after the loop.
  std::string ids;
  for (const Value& s : described("[]", false)) ids += (ids.empty() ? "[\"" : ",\"") + s.at("id").as_string() + "\"";
  ids += "]";
  auto boxes = [&](const Value& reply) {
    std::vector<std::vector<double>> out;
    for (const Value& e : reply.at("arranged").as_array()) out.push_back(numbers(e.at("box")));
    return out;
  };
  const auto top = boxes(ok("{\"cmd\":\"arrange\",\"ids\":" + ids + ",\"align\":\"top\"}"));
  EXPECT_NEAR(top[0][1], top[1][1], 0.02);
  EXPECT_NEAR(top[0][1], top[2][1], 0.02);
  // Left plus right is twice a box's centre, so equal differences mean evenly spaced centres,
  // whatever the widths. The comparison takes the listed order to be the order from left to right.
  const auto spread = boxes(ok("{\"cmd\":\"arrange\",\"ids\":" + ids + ",\"distribute\":\"horizontal\"}"));
  EXPECT_NEAR((spread[1][0] + spread[1][2]) - (spread[0][0] + spread[0][2]),
              (spread[2][0] + spread[2][2]) - (spread[1][0] + spread[1][2]), 0.05);
  // The start point becomes the centre of the first item, not its corner. With no gap_mm given,
  // the row uses 10 mm.
  const auto row = boxes(ok("{\"cmd\":\"arrange\",\"ids\":" + ids + ",\"layout\":\"row\",\"start\":[50,80]}"));
  EXPECT_NEAR((row[0][0] + row[0][2]) / 2, 50, 0.02);
  EXPECT_NEAR((row[0][1] + row[0][3]) / 2, 80, 0.02);
  EXPECT_NEAR(row[1][0] - row[0][2], 10, 0.02);
  // The two replies count different things: group reports its 3 members, while ungroup, sent
  // without ids, reports the 1 group it dissolved.
  EXPECT_EQ(ask("{\"cmd\":\"command\",\"name\":\"group\",\"ids\":" + ids + "}"), "{\"ok\":true,\"group\":3}");
  EXPECT_EQ(ask("{\"cmd\":\"command\",\"name\":\"ungroup\"}"), "{\"ok\":true,\"ungrouped\":1}");
  // Grouping marks the atoms (the descriptions' "group" is the placed structure's).
  auto atom_groups = [&] {
    // A set keeps one copy of each value, so a size of 1 means that all atoms carry the same group
    // number; 0 stands for no group.
    std::set<int> groups;
    for (int32_t a : app.editor.graph.atom_slots()) groups.insert(app.editor.graph.atoms[size_t(a)].group);
    return groups;
  };
  EXPECT_EQ(atom_groups(), std::set<int>{0});
  ok("{\"cmd\":\"command\",\"name\":\"undo\"}");
  // Undo takes back only the ungrouping, so the atoms are in one group again. ASSERT is needed
  // because the next line dereferences begin(), which an empty set doesn't allow.
  ASSERT_EQ(atom_groups().size(), 1u);
  EXPECT_NE(*atom_groups().begin(), 0);
  EXPECT_EQ(ask("{\"cmd\":\"command\",\"name\":\"redo\"}"), "{\"ok\":true,\"done\":\"redo\"}");
  EXPECT_EQ(atom_groups(), std::set<int>{0});
}

}  // namespace
