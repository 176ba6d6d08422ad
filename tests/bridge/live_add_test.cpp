/*
 * Sends add and view requests through the bridge and compares the replies with what the sheet and
 * the undo stack then hold. The fixture's add() and ok() send requests that must pass, error()
 * sends those that must be refused, and ask() gives the raw reply for substring checks. GoogleTest
 * builds a new fixture for each test, so ids and the undo stack start afresh there. Within a test,
 * requests act on what earlier ones left, and the expected ids, positions and warnings depend on
 * that order.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "bridge/bridge_fixture.h"
#include "bridge/live_structures.h"
#include "core/base64.h"
#include "support/oracle.h"
#include "support/scratch_folder.h"
#include "workspace/sheets/editor_document.h"

namespace {

using namespace quorvane;
using qvtest::BridgeTest;
using qvtest::numbers;
using qvtest::Value;

// A box is x0, y0, x1, y1 in millimetres with y growing downward, so b[1] is the top edge and b[3]
// the bottom. The centre helpers need all four numbers.
std::vector<double> box_of(const Value& described) { return numbers(described.at("box")); }
double centre_x(const std::vector<double>& b) { return (b[0] + b[2]) / 2; }
double centre_y(const std::vector<double>& b) { return (b[1] + b[3]) / 2; }

TEST_F(BridgeTest, AddStructurePlacesCentresColoursAndMerges) {
  const struct {
    const char* request;
    const char* error;
  } refused[] = {
      {"{\"cmd\":\"add_structure\"}", "give 'smiles'"},
      {"{\"cmd\":\"add_structure\",\"smiles\":\"\"}", "give 'smiles'"},
      {"{\"cmd\":\"add_structure\",\"smiles\":5}", "give 'smiles'"},
      {"{\"cmd\":\"add_structure\",\"smiles\":\"CCO\",\"at\":[1]}", "'at' must be [x, y] in mm"},
  };
  for (const auto& c : refused) EXPECT_EQ(error(c.request), c.error) << c.request;
  EXPECT_EQ(error("{\"cmd\":\"add_structure\",\"smiles\":\"C1CC\"}").rfind("SMILES not read: ", 0), 0u);
  // A refused request must leave nothing behind, not even the part of a SMILES that could be read.
  EXPECT_EQ(live::live_structures(app).size(), 0u);

  const Value first = ok("{\"cmd\":\"add_structure\",\"smiles\":\"CCO\"}");
  // With a bond of 5.08 mm the padding is 0.33 * 5.08 = 1.68 mm, so the reported corner lies near
  // (58.32, 58.32) and adding the padding leads back to 60.
  const std::vector<double> b = box_of(first.at("structure"));
  // Beside nothing: the atom box's corner at (60, 60), the box padded by a third of a bond.
  EXPECT_NEAR(b[0] + 0.33 * 5.08, 60, 0.02);
  EXPECT_NEAR(b[1] + 0.33 * 5.08, 60, 0.02);
  const Value second = ok("{\"cmd\":\"add_structure\",\"smiles\":\"c1ccccc1\",\"at\":[100,80],\"color\":\"red\"}");
  const Value& benzene = second.at("structure");
  // The number in a molecule's id runs on by atoms, not by molecules: CCO took 1 to 3, so benzene
  // is m4.
  EXPECT_EQ(benzene.at("id").as_string(), "m4");
  EXPECT_EQ(benzene.at("formula").as_string(), "C6H6");
  EXPECT_NEAR(centre_x(box_of(benzene)), 100, 0.02);
  EXPECT_NEAR(centre_y(box_of(benzene)), 80, 0.02);
  // The colour name is resolved when the structure is placed and kept on the atoms, so red reads
  // back as #D62728 from each of them.
  const Value listed = ok("{\"cmd\":\"list\",\"ids\":[\"m4\"],\"atoms\":true}");
  for (const Value& atom : listed.at("structures").as_array()[0].at("atom_list").as_array())
    EXPECT_EQ(atom.at("color").as_string(), "#D62728");
  // Both now live in one placed structure, which "list" does not show as an object.
  EXPECT_EQ(ok("{\"cmd\":\"list\"}").at("objects").as_array().size(), 0u);
  EXPECT_EQ(error("{\"cmd\":\"add_structure\",\"smiles\":\"C\",\"preset\":\"No Such Preset\"}"),
            "style preset 'No Such Preset' not found (status lists them)");
}

// Where a structure landed off the page or over another is said in the reply
// and on the status line; a clear place says nothing.
TEST_F(BridgeTest, AddStructureSaysWhereItLanded) {
  // The cases run in order on one sheet, so each depends on those before it: [150,150] is clear
  // the first time, and the same request again lands on the molecule just placed. The page is 297
  // by 210 mm, which puts 900 far outside and a centre at x = -5 beyond the left edge.
  const struct {
    const char* at;  // "" for beside the content
    const char* warning;
  } cases[] = {
      {"", ""},
      {"[150,150]", ""},
      {"[150,150]", "1 molecule lies over other structures"},
      {"[150.5,151]", "1 molecule lies over other structures"},
      {"[900,900]", "1 molecule lies past the page"},
      {"[-5,100]", "1 molecule lies past the page"},
  };
  for (const auto& c : cases) {
    const std::string at = *c.at ? std::string(",\"at\":") + c.at : "";
    std::string status;
    // ask() does not pass the status line on, so live_reply() is called directly and the frame
    // count is advanced here as ask() would do it.
    ++app.frame_count;
    const Value added = quorvane::oc_json::parse(
        qvtest::live_reply(app, "{\"cmd\":\"add_structure\",\"smiles\":\"c1ccccc1CCO\"" + at + "}", &status));
    const Value* warning = added.find("warning");
    EXPECT_EQ(warning ? warning->as_string() : "", c.warning) << c.at;
    // With a warning the whole line reads, for example, "assistant: add_structure (Ctrl+Z undoes
    // it)  (1 molecule lies past the page)", with two spaces before the second bracket; without
    // one it ends at "undoes it)".
    EXPECT_EQ(status, "assistant: add_structure (Ctrl+Z undoes it)" + std::string(*c.warning ? "  (" : "") +
                          c.warning + (*c.warning ? ")" : ""))
        << c.at;
  }
}

// One SMILES of many molecules sent with one "at": where the layout piles
// copies on one another, the pile lies over other structures and is said so in
// the reply and on the status line; as many different molecules laid clear say
// nothing. What the reply warns of, and the status line.
std::string warned_of(qvtest::TestApp& app, const std::vector<std::string>& molecules, int n, std::string& status) {
  std::string smiles;
  // A dot separates molecules in SMILES. The list is used in turn: one entry with n = 60 gives 60
  // copies, while 60 entries give each once. It must not be empty, as its size is the divisor.
  for (int i = 0; i < n; ++i) smiles += (i ? "." : "") + molecules[size_t(i) % molecules.size()];
  ++app.frame_count;
  const Value added = quorvane::oc_json::parse(
      qvtest::live_reply(app, "{\"cmd\":\"add_structure\",\"smiles\":\"" + smiles + "\",\"at\":[150,100]}", &status));
  // EXPECT and not ASSERT, because a fatal GoogleTest assertion returns without a value and so
  // does not compile in a function that returns a string.
  EXPECT_TRUE(added.find("ok") && added.at("ok").flag) << smiles.substr(0, 40);
  const Value* warning = added.find("warning");
  return warning ? warning->as_string() : "";
}

TEST_F(BridgeTest, AddStructureSaysWhereItsCopiesPile) {
  std::string status;
  const std::string said = warned_of(app, {"c1ccccc1O"}, 60, status);
  // Most of the 60 are in the pile (not all: some lie clear of it).
  int n = 0;
  // Fatal, because n means nothing unless a number was read. The exact count is left to the
  // layout, so only its range is checked.
  ASSERT_EQ(std::sscanf(said.c_str(), "%d molecules lie over other structures", &n), 1) << said;
  EXPECT_GT(n, 10);
  EXPECT_LE(n, 60);
  EXPECT_NE(status.find("(" + said + ")"), std::string::npos) << status;
}

TEST_F(BridgeTest, AddStructureOfManyDifferentMoleculesSaysNothing) {
  // Ten lengths times six ends make 60 strings, the same as the n passed below, so warned_of()
  // sends each of them once. Length 2 with Cl gives CCCl, for instance.
  std::vector<std::string> molecules;  // chains of 1 to 10 carbons ending in one of six atoms
  for (int n = 1; n <= 10; ++n)
    for (const char* end : {"O", "N", "Cl", "F", "Br", "S"}) molecules.push_back(std::string(size_t(n), 'C') + end);
  std::string status;
  EXPECT_EQ(warned_of(app, molecules, 60, status), "");
  EXPECT_EQ(status, "assistant: add_structure (Ctrl+Z undoes it)");
}

TEST_F(BridgeTest, AddTextOptionsAndCentring) {
  EXPECT_EQ(error("{\"cmd\":\"add_text\",\"text\":\"x\"}"), "give 'at': [x, y] mm (the text's centre)");
  EXPECT_EQ(error("{\"cmd\":\"add_text\",\"at\":[10,10],\"text\":5}"), "give 'text'");
  EXPECT_EQ(error("{\"cmd\":\"add_text\",\"at\":[10,10],\"text\":\"x\",\"color\":\"mauve\"}"),
            "colour 'mauve' not understood (use #RRGGBB or a name like red, blue)");
  EXPECT_EQ(error("{\"cmd\":\"add_text\",\"at\":[10,10],\"text\":\"x\",\"size_pt\":1e400}"),
            "'size_pt' must be a finite number");
  EXPECT_TRUE(app.document.current_sheet()->objects.empty());
  // Sizes out of range are clamped to 3 to 200 pt, but a value of the wrong type gives way to the
  // default: "big" becomes 10 pt, bold "true" stays false and chemical 0 stays true. Alignment
  // names are matched by case, so "Center" falls back to left. The comma after the expected sizes
  // keeps 3 from matching 30.
  const struct {
    const char* options;
    const char* expect;  // members the description must hold
  } cases[] = {
      {"\"size_pt\":1", "\"size_pt\":3,"},
      {"\"size_pt\":500", "\"size_pt\":200,"},
      {"\"size_pt\":\"big\"", "\"size_pt\":10,"},
      {"\"align\":\"centre\"", "\"align\":\"center\""},
      {"\"align\":\"Center\"", "\"align\":\"left\""},
      {"\"align\":\"right\",\"bold\":\"true\",\"italic\":true", "\"align\":\"right\",\"bold\":false,\"italic\":true"},
      {"\"chemical\":0", "\"chemical\":true"},
      {"\"chemical\":false", "\"chemical\":false"},
  };
  int last_id = 0;
  for (const auto& c : cases) {
    const Value v = ok(std::string("{\"cmd\":\"add_text\",\"at\":[100,50],\"text\":\"CH3OH\",") + c.options + "}");
    // Read back with a second request, so that the options are checked on the stored object and
    // not only in the reply to add_text.
    const std::string text = ask("{\"cmd\":\"list\",\"ids\":[\"" + v.at("text").at("id").as_string() + "\"]}");
    EXPECT_NE(text.find(c.expect), std::string::npos) << c.options << "\n" << text;
    // The box must be centred on (100, 50) for every size and alignment, since 'at' names the
    // text's centre and not the start of its line.
    const std::vector<double> b = box_of(v.at("text"));
    EXPECT_NEAR(centre_x(b), 100, 0.02) << c.options;
    EXPECT_NEAR(centre_y(b), 50, 0.02) << c.options;
    // Drops the id's leading letter. Consecutive numbers show that each add takes exactly one id
    // and that the list request between two adds takes none; last_id is 0 only on the first pass.
    const int id = std::stoi(v.at("text").at("id").as_string().substr(1));
    if (last_id) {
      EXPECT_EQ(id, last_id + 1);
    }
    last_id = id;
  }
  // One undo step for each successful add; the refused requests above and the list requests leave
  // none.
  EXPECT_EQ(app.undo_stack.size(), std::size(cases));
}

TEST_F(BridgeTest, ArrowsBetweenThingsWithCaptions) {
  add("CCCC", ",\"at\":[60,100]");
  add("CCCCC", ",\"at\":[160,100]");
  // CCCC uses atom numbers 1 to 4, so the second molecule is m5, while m2 still leads to the first
  // and overlaps m1. A gap of 60 mm at both ends needs 120 mm, more than the 100 mm between the
  // two centres. In the last entry 'above' is good and 'below' is not, which would show up a
  // caption placed before both were checked.
  const struct {
    const char* request;
    const char* error;
  } refused[] = {
      {"{\"cmd\":\"add_arrow\"}", "give 'from' and 'to' ([x, y] mm), or 'between': [id, id]"},
      {"{\"cmd\":\"add_arrow\",\"kind\":\"Reaction\",\"from\":[0,0],\"to\":[9,9]}",
       "arrow kind 'Reaction' unknown (reaction, equilibrium, retrosynthetic, resonance, dashed, no_go, fishhook, "
       "electron_pair, single_electron)"},
      {"{\"cmd\":\"add_arrow\",\"between\":\"m1\"}", "'between' takes two ids [from, to]"},
      {"{\"cmd\":\"add_arrow\",\"between\":[\"m1\",\"m2\"]}", "the two ends overlap"},
      {"{\"cmd\":\"add_arrow\",\"between\":[\"m1\",\"m5\"],\"gap_mm\":60}",
       "not enough room between the two ends for an arrow"},
      {"{\"cmd\":\"add_arrow\",\"from\":[0,0],\"to\":[9,9],\"below\":\"\"}", "give 'text'"},
      {"{\"cmd\":\"add_arrow\",\"from\":[0,0],\"to\":[9,9],\"above\":\"ok\",\"below\":7}", "give 'text'"},
  };
  const size_t undo_before = app.undo_stack.size();
  for (const auto& c : refused) EXPECT_EQ(error(c.request), c.error) << c.request;
  // Refused before anything changed: no undo step, no caption left behind.
  EXPECT_EQ(app.undo_stack.size(), undo_before);
  EXPECT_EQ(ok("{\"cmd\":\"list\"}").at("objects").as_array().size(), 0u);

  const Value v = ok("{\"cmd\":\"add_arrow\",\"between\":[\"m1\",\"m5\"],\"above\":\"H2, Pd/C\",\"below\":\"90%\"}");
  const Value& arrow = v.at("arrow");
  EXPECT_EQ(arrow.at("kind").as_string(), "reaction");
  EXPECT_FALSE(arrow.at("curved").as_bool());
  const std::vector<double> from = numbers(arrow.at("from")), to = numbers(arrow.at("to"));
  const Value listed = ok("{\"cmd\":\"list\"}");
  // The list gives the left molecule first. Index 2 is its right edge and index 0 of the other box
  // is that one's left edge; with no gap_mm given, the arrow stops 3 mm short of each.
  const std::vector<double> left = box_of(listed.at("structures").as_array()[0]);
  const std::vector<double> right = box_of(listed.at("structures").as_array()[1]);
  EXPECT_NEAR(from[0], left[2] + 3, 0.05);
  EXPECT_NEAR(to[0], right[0] - 3, 0.05);
  const auto& captions = v.at("captions").as_array();
  ASSERT_EQ(captions.size(), 2u);
  // The captions come in the order above, below, and share the arrow's group. As y grows downward,
  // the upper one is measured at its bottom edge, index 3, and the lower one at its top edge,
  // index 1.
  EXPECT_EQ(captions[0].at("group").as_int(), arrow.at("group").as_int());
  EXPECT_NEAR(box_of(captions[0])[3], from[1] - 1.2, 0.05);  // above: its bottom 1.2 mm over the arrow
  EXPECT_NEAR(box_of(captions[1])[1], from[1] + 1.2, 0.05);

  // An electron pair arrow is curved unless 'curve' is 0. "simple" is accepted as another name and
  // reported back as "reaction", and a width of 0 is raised to 0.06 pt, not refused.
  const struct {
    const char* request;
    const char* expect;
  } kinds[] = {
      {"\"kind\":\"electron_pair\"", "\"kind\":\"electron_pair\",\"from\":[10,10],\"to\":[40,10],\"curved\":true"},
      {"\"kind\":\"electron_pair\",\"curve\":0", "\"curved\":false"},
      {"\"kind\":\"simple\",\"width_pt\":0", "\"kind\":\"reaction\""},
      {"\"width_pt\":0", "\"width_pt\":0.06"},
      // Clamped as text sizes are: no wider than 200 pt.
      {"\"width_pt\":1e30", "\"width_pt\":200"},
  };
  for (const auto& k : kinds) {
    const std::string reply = ask(std::string("{\"cmd\":\"add_arrow\",\"from\":[10,10],\"to\":[40,10],") + k.request + "}");
    EXPECT_NE(reply.find(k.expect), std::string::npos) << reply;
    // With neither 'above' nor 'below' the reply leaves the captions member out altogether.
    EXPECT_EQ(reply.find("captions"), std::string::npos);
  }
}

// Line widths of 1e30 pt are clamped to 200 pt wherever a request gives one, and
// the page's PDF holds only numbers its readers take (qpdf once found 31-digit
// coordinates it called overflows).
TEST_F(BridgeTest, HugeLineWidthsAreClampedAndThePagePdfReads) {
  // The width is clamped at both ends: 1e30 gives 200 pt, and the negative width sent by modify
  // below gives the minimum of 0.06 pt.
  const Value arrow = ok("{\"cmd\":\"add_arrow\",\"from\":[0,0],\"to\":[10,10],\"width_pt\":1e30}").at("arrow");
  EXPECT_EQ(arrow.at("width_pt").as_number(), 200);
  const std::string id = arrow.at("id").as_string();
  const Value modified = ok("{\"cmd\":\"modify\",\"ids\":\"" + id + "\",\"width_pt\":-1e30}");
  EXPECT_EQ(modified.at("changed").as_array()[0].at("width_pt").as_number(), 0.06);
  // Asks for a width close to the largest float, about 3.4e38, just before the export, so the PDF
  // is written from an arrow and a shape that both went through the upper clamp.
  ok("{\"cmd\":\"modify\",\"ids\":\"" + id + "\",\"width_pt\":3e38}");
  const Value shape = ok("{\"cmd\":\"add_shape\",\"kind\":\"rect\",\"box\":[20,20,40,40],\"line_width_pt\":1e30}");
  EXPECT_EQ(shape.at("shapes").as_array()[0].at("line_width_pt").as_number(), 200);

  // The clamp checks stand above this line so that they run whether or not qpdf is installed.
  QV_NEED_ORACLE(test::have_program("qpdf"), "qpdf");
  test::ScratchFolder dir;
  const std::string path = dir.file("wide-arrow.pdf");
  ok("{\"cmd\":\"command\",\"name\":\"export\",\"path\":\"" + path + "\"}");
  // The redirection puts qpdf's error stream into r.output as well, so a failing check prints its
  // complaints.
  const test::CommandResult r = test::run_command("qpdf --check '" + path + "' 2>&1");
  EXPECT_EQ(r.status, 0) << r.output;
  EXPECT_NE(r.output.find("No syntax or stream encoding errors"), std::string::npos) << r.output;
}

// An empty SMILES is refused by add_structure, so the record is put on the sheet by hand. Its id
// comes from the document's own counter and the object is really there, which makes the refusal
// one about the missing box and not about an unknown id.
TEST_F(BridgeTest, AnArrowToAnIdWithoutABoxIsRefused) {
  add("CC", ",\"at\":[50,50]");
  // A structure record without atoms has nothing to measure.
  PlacedFragment empty;
  empty.id = app.document.take_next_object_id();
  empty.graph.member = 1;
  app.document.current_sheet()->objects.push_back(empty);
  const std::string id = "o" + std::to_string(empty.id);
  EXPECT_EQ(error("{\"cmd\":\"add_arrow\",\"between\":[\"m1\",\"" + id + "\"]}"),
            "'" + id + "' has nothing drawn for an arrow to aim at");
}

TEST_F(BridgeTest, ShapesBracketsAndFills) {
  add("CCO", ",\"at\":[50,50]");
  const struct {
    const char* request;
    const char* error;
  } refused[] = {
      {"{\"cmd\":\"add_shape\",\"kind\":\"Circle\",\"at\":[1,1]}", "shape kind 'Circle' unknown"},
      {"{\"cmd\":\"add_shape\"}", "give 'box': [x0,y0,x1,y1] mm, 'around': [ids], or 'at' for a symbol"},
      {"{\"cmd\":\"add_shape\",\"box\":[1,2,3]}", "give 'box': [x0,y0,x1,y1] mm, 'around': [ids], or 'at' for a symbol"},
      {"{\"cmd\":\"add_shape\",\"box\":[1,2,3,\"4\"]}", "oc_json: expected number, got string"},
      {"{\"cmd\":\"add_shape\",\"box\":[1,2,3,1e400]}", "'box' must hold finite numbers"},
      {"{\"cmd\":\"add_shape\",\"around\":[\"m9\"]}", "no molecule m9"},
  };
  // Only the beginning of each error is compared, as rfind with position 0 can match nowhere else.
  // A box of three numbers counts as no box at all, and m9 is unknown because CCO uses only 1 to
  // 3.
  for (const auto& c : refused) EXPECT_EQ(error(c.request).rfind(c.error, 0), 0u) << c.request;

  // With no padding the shape's edges must fall on the molecule's own box. The kind name "box" is
  // stored as kind 1, and 'around' takes a single id as well as a list.
  const Value rect = ok("{\"cmd\":\"add_shape\",\"kind\":\"box\",\"around\":\"m1\",\"pad_mm\":0}");
  const Value listed = ok("{\"cmd\":\"list\",\"ids\":\"m1\"}");
  const std::vector<double> s = box_of(listed.at("structures").as_array()[0]);
  const Sheet& sheet = *app.document.current_sheet();
  // A reference into the sheet's objects, so it is read before the next request adds to them.
  const PlacedGraphic& r = sheet.objects.back().get<PlacedGraphic>();
  EXPECT_EQ(r.kind, 1);
  EXPECT_NEAR(r.x, s[0], 0.01);
  EXPECT_NEAR(r.x + r.w, s[2], 0.01);
  EXPECT_LE(r.z, -1);  // behind everything
  // Only a real false brings a shape forward to z 0. The string "no" is not a boolean, so the
  // default holds and the shape stays behind.
  ok("{\"cmd\":\"add_shape\",\"kind\":\"ellipse\",\"box\":[0,0,9,9],\"behind\":false}");
  EXPECT_EQ(sheet.objects.back().z_order(), 0);
  ok("{\"cmd\":\"add_shape\",\"kind\":\"ellipse\",\"box\":[0,0,9,9],\"behind\":\"no\"}");
  EXPECT_LT(sheet.objects.back().z_order(), 0);

  // The box is only 2 mm high, so the brackets are lengthened to 5 mm about its middle: y = 21
  // gives 23.5 down to 18.5, stored as a start at 23.5 with a height of -5. The left one is added
  // first, and both carry the same pair value.
  const Value brackets = ok("{\"cmd\":\"add_shape\",\"kind\":\"bracket_round\",\"box\":[10,20,30,22]}");
  ASSERT_EQ(brackets.at("shapes").as_array().size(), 2u);
  const PlacedGraphic& left = sheet.objects[sheet.objects.size() - 2].get<PlacedGraphic>();
  const PlacedGraphic& right = sheet.objects.back().get<PlacedGraphic>();
  EXPECT_EQ(left.pair, right.pair);
  EXPECT_EQ(left.x, 10);
  EXPECT_FLOAT_EQ(left.y, 23.5f);
  EXPECT_FLOAT_EQ(left.h, -5);
  EXPECT_EQ(right.x, 30);

  // A fill without an alpha gets 0.25, and an alpha of 2 is clamped to 1. When both dashed and
  // dotted are asked for, dotted wins. Members that do not apply are left out of the reply, which
  // the absent column checks by substring, so "fill" rules out "fill_alpha" too.
  const struct {
    const char* options;
    const char* expect;
    const char* absent;
  } looks[] = {
      {"\"fill\":\"red\"", "\"fill\":\"#D62728\",\"fill_alpha\":0.25", ""},
      {"\"fill\":\"red\",\"fill_alpha\":2", "\"fill_alpha\":1", ""},
      {"\"fill\":\"none\"", "", "fill"},
      {"\"dashed\":true,\"dotted\":true", "\"dotted\":true", "dashed"},
      {"\"dashed\":true", "\"dashed\":true", "dotted"},
      {"\"dotted\":false", "", "dotted"},
      {"\"rounded\":true,\"head_start\":true", "\"rounded\":true,\"head_start\":true", "head_end"},
  };
  for (const auto& l : looks) {
    const std::string reply =
        ask(std::string("{\"cmd\":\"add_shape\",\"kind\":\"rect\",\"box\":[0,0,9,9],") + l.options + "}");
    EXPECT_NE(reply.find(l.expect), std::string::npos) << reply;
    // Needed because find() reports an empty string as found at position 0, which would fail the
    // check below.
    if (*l.absent) {
      EXPECT_EQ(reply.find(l.absent), std::string::npos) << reply;
    }
  }
  // A pictogram is an image of the given height, above everything else.
  const Value lamp = ok("{\"cmd\":\"add_shape\",\"kind\":\"lamp\",\"at\":[200,150],\"size_mm\":10}");
  EXPECT_EQ(lamp.at("shapes").as_array()[0].at("type").as_string(), "image");
  const PlacedImage& image = sheet.objects.back().get<PlacedImage>();
  EXPECT_FLOAT_EQ(image.h, 10);
  for (const SheetObject& o : sheet.objects)
    if (o.id() != image.id) {
      EXPECT_LT(o.z_order(), image.z);
    }
  // The ends win over the box when both are given: from (10,10) to (40,20) is stored as a start at
  // 10 with a width of 30 and a height of 10.
  ok("{\"cmd\":\"add_shape\",\"kind\":\"line\",\"box\":[0,0,1,1],\"from\":[10,10],\"to\":[40,20]}");
  const PlacedGraphic& line = sheet.objects.back().get<PlacedGraphic>();
  EXPECT_EQ(line.x, 10);
  EXPECT_EQ(line.w, 30);
  EXPECT_EQ(line.h, 10);
}

TEST_F(BridgeTest, ImagesFromBase64AndTheirSizeLimit) {
  EXPECT_EQ(error("{\"cmd\":\"add_image\"}"), "give 'png_base64'");
  // A 2 x 1 RGB PNG.
  const std::string png = base64_decode(
      "iVBORw0KGgoAAAANSUhEUgAAAAIAAAABCAIAAAB7QOjdAAAAD0lEQVR4nGP4z8DAwMAAAA0BA/3x2eqNAAAAAElFTkSuQmCC");
  const std::string b64 = base64_encode(png);
  std::string wrapped;
  // Puts a line break and a space after every seventh character. The doubled backslash sends the
  // JSON escape, so the image decoder meets a real line break and has to skip it.
  for (size_t i = 0; i < b64.size(); ++i) wrapped += b64[i] + std::string(i % 7 == 6 ? "\\n " : "");
  const Value v = ok("{\"cmd\":\"add_image\",\"png_base64\":\"" + wrapped + "\",\"width_mm\":50,\"at\":[100,100]}");
  const std::vector<double> b = box_of(v.at("image"));
  // The picture is twice as wide as it is high, so a width of 50 mm alone fixes the height at 25
  // mm.
  EXPECT_NEAR(b[2] - b[0], 50, 0.02);
  EXPECT_NEAR(b[3] - b[1], 25, 0.02);
  // The prefix of a data URL is not stripped, so even a good picture behind one is refused.
  EXPECT_EQ(error("{\"cmd\":\"add_image\",\"png_base64\":\"data:image/png;base64," + b64 + "\"}"),
            "the image could not be decoded: not a PNG, JPEG, BMP or GIF picture");
  // A header that claims 100000 x 100000 pixels is refused before any pixel is decoded.
  std::string huge = png;
  // Offsets 16 and 20 hold the width and height in a PNG header, high byte first: 00 01 86 A0 is
  // 65536 + 34464 = 100000.
  for (int i : {16, 20}) {
    huge[size_t(i)] = 0, huge[size_t(i) + 1] = 1, huge[size_t(i) + 2] = char(0x86), huge[size_t(i) + 3] = char(0xA0);
  }
  const size_t undo_before = app.undo_stack.size();
  EXPECT_EQ(error("{\"cmd\":\"add_image\",\"png_base64\":\"" + base64_encode(huge) + "\"}"),
            "the image could not be decoded: 100000 x 100000 pixels, more than 8192 x 8192 (or 16384 on a side)");
  EXPECT_EQ(app.undo_stack.size(), undo_before);
}

TEST_F(BridgeTest, ViewRegionsResolutionAndRefusals) {
  // At 4 pixels a millimetre the page is 1188 x 840 = 997920 pixels; at 5 it would be 1485 x 1050
  // = 1559250, over the million. The 24 asked for is therefore lowered to 4.
  const Value page = ok("{\"cmd\":\"view\",\"region\":\"page\",\"px_per_mm\":24,\"annotate\":false}");
  EXPECT_EQ(numbers(page.at("region")), (std::vector<double>{0, 0, 297, 210}));
  // A picture of at most a million pixels: the page at 4 pixels a millimetre.
  EXPECT_EQ(page.at("px_per_mm").as_number(), 4);
  const std::string png = base64_decode(page.at("png_base64").as_string());
  // Fatal, as be32() below reads as far as byte 23.
  ASSERT_GT(png.size(), 24u);
  EXPECT_EQ(png.substr(1, 3), "PNG");
  // Each byte goes through uint8_t first, because a plain char may be signed and a value from 0x80
  // up would then spread ones over the higher bits.
  auto be32 = [&](size_t at) {
    return uint32_t(uint8_t(png[at])) << 24 | uint32_t(uint8_t(png[at + 1])) << 16 | uint32_t(uint8_t(png[at + 2])) << 8 |
           uint32_t(uint8_t(png[at + 3]));
  };
  EXPECT_EQ(be32(16), 1188u);  // the IHDR's width and height
  EXPECT_EQ(be32(20), 840u);
  // A small region keeps the resolution asked.
  EXPECT_EQ(ok("{\"cmd\":\"view\",\"region\":[0,0,60,40],\"px_per_mm\":12,\"annotate\":false}").at("px_per_mm").as_number(), 12);
  add("CCO", ",\"at\":[50,50]");
  // With no region given the view is centred on the content, here the molecule at (50, 50), and a
  // resolution of 0.5 is raised to 1.
  const Value content = ok("{\"cmd\":\"view\",\"px_per_mm\":0.5}");
  EXPECT_EQ(content.at("px_per_mm").as_number(), 1);
  const std::vector<double> r = numbers(content.at("region"));
  EXPECT_NEAR((r[0] + r[2]) / 2, 50, 0.02);
  // A region 4 mm wide is too small however high it is. Corners in reverse order give a negative
  // width and get the same answer instead of being swapped.
  const struct {
    const char* request;
    const char* error;
  } refused[] = {
      {"{\"cmd\":\"view\",\"region\":[0,0,4,100]}", "region too small"},
      {"{\"cmd\":\"view\",\"region\":[50,50,10,10]}", "region too small"},
      {"{\"cmd\":\"view\",\"region\":[0,0,\"a\",10]}", "oc_json: expected number, got string"},
      {"{\"cmd\":\"view\",\"region\":[0,0,1e400,10]}", "'region' must hold finite numbers"},
      {"{\"cmd\":\"view\",\"region\":[0,0,10,10],\"px_per_mm\":1e400}", "'px_per_mm' must be a finite number"},
  };
  for (const auto& c : refused) EXPECT_EQ(error(c.request), c.error) << c.request;
  // A region as wide as floats go renders a bounded picture with no grid.
  const Value wide = ok("{\"cmd\":\"view\",\"region\":[-1e37,-1e37,1e37,1e37]}");
  EXPECT_GE(wide.at("px_per_mm").as_number(), 0);
  // Each corner fits a float, but the width of 6e38 is beyond the largest one, about 3.4e38.
  EXPECT_EQ(error("{\"cmd\":\"view\",\"region\":[-3e38,0,3e38,10]}"), "region too large");
}

}  // namespace

namespace {

// Positions and lengths far outside any page are refused, whatever places them,
// and change nothing; a kilometre from the page is the edge, as in documents.
TEST_F(BridgeTest, PositionsBeyondAKilometreAreRefused) {
  ok("{\"cmd\":\"add_text\",\"text\":\"T\",\"at\":[10,10]}");
  ok("{\"cmd\":\"add_shape\",\"kind\":\"rect\",\"box\":[0,0,5,5]}");
  // Begins with the quote that closes the member's name, since the loop below puts the opening
  // quote and the name in front.
  const std::string too_far = "' lies beyond a kilometre from the page (at most 1000000 mm either way)";
  // The text is o1 and the rectangle o2. A move is judged by where it ends: 10 + 999995 = 1000005
  // is past the edge although the step itself is not. Lengths such as size_mm and gap_mm have the
  // same limit, for negative values too, and 'at' may also be an object with x and y.
  const struct {
    std::string request;
    const char* member;
  } refused[] = {
      {"{\"cmd\":\"add_structure\",\"smiles\":\"CC\",\"at\":[3.4e38,3.4e38]}", "at"},
      {"{\"cmd\":\"add_arrow\",\"from\":[0,0],\"to\":[1e30,1e30]}", "to"},
      {"{\"cmd\":\"add_shape\",\"kind\":\"rect\",\"box\":[0,0,1e20,1e20]}", "box"},
      {"{\"cmd\":\"add_shape\",\"kind\":\"rect\",\"at\":[0,0],\"size_mm\":1e20}", "size_mm"},
      {"{\"cmd\":\"add_text\",\"text\":\"T\",\"at\":{\"x\":0,\"y\":-1000001}}", "at"},
      {"{\"cmd\":\"modify\",\"ids\":[\"o1\"],\"move_to\":[2e6,0]}", "move_to"},
      {"{\"cmd\":\"modify\",\"ids\":[\"o1\"],\"move_by\":[999995,0]}", "move_by"},  // to just past the edge
      {"{\"cmd\":\"modify\",\"ids\":[\"o2\"],\"box\":[0,0,1e7,1]}", "box"},
      {"{\"cmd\":\"arrange\",\"ids\":[\"o1\",\"o2\"],\"layout\":\"row\",\"gap_mm\":-1e9}", "gap_mm"},
  };
  const std::string before = ask("{\"cmd\":\"list\"}");
  for (const auto& c : refused)
    EXPECT_EQ(error(c.request), "'" + std::string(c.member) + too_far) << c.request;
  // The two listings are compared as whole texts, so any trace of a refused request that list can
  // show would fail here.
  EXPECT_EQ(ask("{\"cmd\":\"list\"}"), before);
  // At the edge it is taken, and its box is a box of numbers.
  const Value at_edge = ok("{\"cmd\":\"add_arrow\",\"from\":[0,0],\"to\":[1000000,-1000000]}");
  EXPECT_EQ(numbers(at_edge.at("arrow").at("box")), (std::vector<double>{0, -1000000, 1000000, 0}));
}

}  // namespace
