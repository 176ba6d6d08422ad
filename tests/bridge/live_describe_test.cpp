#include <gtest/gtest.h>

#include "bridge/bridge_fixture.h"
#include "bridge/live_objects.h"
#include "bridge/live_structures.h"
#include "chem/smiles_reader.h"
#include "chem/sssr.h"
#include "naming/oc/adapter/number_atoms.h"
#include "workspace/sheets/editor_document.h"
#include "workspace/state/canvas_caches.h"

namespace {

using namespace quorvane;
using namespace quorvane::live;
using qvtest::BridgeTest;
using qvtest::Value;

// A working structure placed at (10, 20) with 4 mm bonds: a charged oxygen alone,
// and two waters joined only by a hydrogen bond.
class DescribeTest : public BridgeTest {
 protected:
  DescribeTest() {
    MoleculeGraph& g = app.editor.graph;
    auto atom = [&](int element, float x, float y) {
      const int32_t a = g.add_atom(int16_t(element));
      g.atoms[size_t(a)].x = x, g.atoms[size_t(a)].y = y;
      return a;
    };
    const int32_t o = atom(8, 0, 0);
    g.atoms[size_t(o)].charge = -1;
    g.atoms[size_t(o)].color = int32_t(0xFFD62728u);
    const int32_t w1 = atom(8, 2, 0), h1 = atom(1, 3, 0), w2 = atom(8, 4, 0), u = atom(0, 2, 1);
    g.add_bond(w1, h1);
    g.add_bond(h1, w2, 1, BT_HYDROGEN);
    g.add_bond(w1, u);
    PlacedFragment* f = active_fragment(app);
    f->x = 10, f->y = 20, f->scale = 4;
    store_editor_to_sheet(app);
  }
};

TEST_F(DescribeTest, StructuresAreConnectedPartsNamedByTheirSmallestSerial) {
  const std::vector<LiveStructure> all = live_structures(app);
  ASSERT_EQ(all.size(), 3u);
  EXPECT_EQ(structure_id_text(all[0]), "m1");
  EXPECT_EQ(structure_id_text(all[1]), "m2");
  EXPECT_EQ(structure_id_text(all[2]), "m4");
  EXPECT_EQ(structure_json(app, all[0], true),
            "{\"id\":\"m1\",\"type\":\"structure\",\"smiles\":\"[OH-]\",\"formula\":\"HO\",\"atoms\":1,"
            "\"name\":\"hydroxide\",\"box\":[8.68,18.68,11.32,21.32],\"bond_length_mm\":4,"
            "\"atom_list\":[{\"id\":\"a1\",\"el\":\"O\",\"x\":10,\"y\":20,\"charge\":-1,\"color\":\"#D62728\"}],"
            "\"bond_list\":[]}");
  // The hydrogen bond is listed with the structure of its first atom; an atom of
  // element 0 has no symbol.
  const std::string water = structure_json(app, all[1], true);
  EXPECT_NE(water.find("{\"id\":\"b2\",\"a\":\"a3\",\"b\":\"a4\",\"order\":1}"), std::string::npos) << water;
  EXPECT_NE(water.find("{\"id\":\"a5\",\"el\":\"\",\"x\":18,\"y\":24}"), std::string::npos) << water;
  EXPECT_EQ(structure_json_by_number(app, 3, false), structure_json(app, all[1], false));
  EXPECT_EQ(structure_json_by_number(app, 99, false), "null");
  // Looks: a look number past the structure's looks falls back to its own style.
  app.editor.graph.atoms[0].mol_slot = 2;
  PlacedFragment* e = edited_placed_structure(app);
  e->looks.resize(1);
  e->looks[0].style.depiction = 2;
  e->style.depiction = 3;
  e->group = -2;
  const std::string own = structure_json(app, live_structures(app)[0], false);
  EXPECT_NE(own.find("\"depiction\":\"lines\",\"group\":-2}"), std::string::npos) << own;
  app.editor.graph.atoms[0].mol_slot = 1;
  e->looks[0].group = 0;
  const std::string looked = structure_json(app, live_structures(app)[0], false);
  EXPECT_NE(looked.find("\"depiction\":\"tubes\"}"), std::string::npos) << looked;
}

TEST_F(DescribeTest, TargetBoxes) {
  EXPECT_EQ(box_json(target_box(app, resolve_id(app, "a1"))), "[9,19,11,21]");
  const SheetBox bond = target_box(app, resolve_id(app, "b1"));
  EXPECT_TRUE(bond.valid);
  EXPECT_EQ(box_json(bond), "[18,20,22,20]");  // flat, still valid
  EXPECT_FALSE(box_union({}, {}).valid);
  EXPECT_EQ(box_json(box_union({}, {1, 2, 3, 4, true})), "[1,2,3,4]");
  app.editor.graph.atoms[0].x = kNoCoord;
  EXPECT_FALSE(target_box(app, resolve_id(app, "m1")).valid);
  app.edited_fragment_id = 999;  // no placed structure being edited
  EXPECT_FALSE(target_box(app, resolve_id(app, "m2")).valid);
  EXPECT_EQ(structure_json_by_number(app, 3, true).find("box"), std::string::npos);
}

TEST_F(BridgeTest, StructuresCarryTheirSystematicNames) {
  // The namer's own answer for the same structure, and the same on every listing
  // (the second comes from the names kept between descriptions).
  const std::string id = add("OCC(=O)O", ",\"at\":[60,60]");
  const std::string expected = naming::oc::structure_name(parse_smiles("OCC(=O)O"));
  ASSERT_FALSE(expected.empty());
  for (int round = 0; round < 2; ++round) {
    const Value listed = ok("{\"cmd\":\"list\"}").at("structures").as_array().at(0);
    EXPECT_EQ(listed.at("id").as_string(), id);
    EXPECT_EQ(listed.at("name").as_string(), expected);
  }
  EXPECT_EQ(expected, "2-hydroxyacetic acid");
  // An edit renames: the name follows the structure, not its id; a structure the
  // namer declines is described without a name.
  const Value replaced = ok("{\"cmd\":\"edit_structure\",\"ops\":[{\"op\":\"replace\",\"id\":\"" + id +
                            "\",\"smiles\":\"NCC(=O)O\"}]}");
  EXPECT_EQ(replaced.at("structure").at("name").as_string(), naming::oc::structure_name(parse_smiles("NCC(=O)O")));
  EXPECT_NE(replaced.at("structure").at("name").as_string(), expected);
  ASSERT_EQ(naming::oc::structure_name(parse_smiles("[CH3]")), "") << "a radical centre is declined";
  ok("{\"cmd\":\"edit_structure\",\"ops\":[{\"op\":\"replace\",\"id\":\"" +
     replaced.at("structure").at("id").as_string() + "\",\"smiles\":\"[CH3]\"}]}");
  EXPECT_EQ(ok("{\"cmd\":\"list\"}").at("structures").as_array().at(0).find("name"), nullptr);
  // The names kept are the document's: another document starts without them.
  EXPECT_FALSE(app.caches.structure_names.empty());
  new_document(app);
  EXPECT_TRUE(app.caches.structure_names.empty());
  add("OCC(=O)O", ",\"at\":[60,60]");
  load_document(app, Document(flushed_document(app)));
  EXPECT_TRUE(app.caches.structure_names.empty());
}

// Atom maps (a mapped reaction's atoms) are no part of the structure a name
// states: a mapped structure is named, and read back, as the same one unmapped.
TEST_F(BridgeTest, MappedStructuresAreNamedAsUnmapped) {
  const std::string id = add("[CH3:1][CH2:2][OH:3]", ",\"at\":[60,60]");
  const Value listed = ok("{\"cmd\":\"list\"}").at("structures").as_array().at(0);
  EXPECT_EQ(listed.at("id").as_string(), id);
  ASSERT_NE(listed.find("smiles"), nullptr);
  EXPECT_NE(listed.at("smiles").as_string().find(":1]"), std::string::npos) << "the maps are kept on the drawing";
  ASSERT_NE(listed.find("name"), nullptr) << listed.at("smiles").as_string();
  EXPECT_EQ(listed.at("name").as_string(), "ethanol");
}

// A drug-sized structure added and then replaced: the frames these requests run
// on search the rings once each (for the reply's SMILES). The SMILES is read and
// laid out off the frame, the old structure goes without perceiving the others,
// and the name (with the namer's own read-back, some fifty searches) comes from
// the document's name cache or, the first time, is made off the frame.
TEST_F(BridgeTest, AddingAndReplacingSearchTheRingsOnceOnTheFrame) {
  const std::string imatinib = "Cc1ccc(NC(=O)c2ccc(CN3CCN(C)CC3)cc2)cc1Nc1nccc(-c2cccnc2)n1";
  const std::string ethyl = "CC" + imatinib.substr(1);
  const std::string added_name = naming::oc::structure_name(parse_smiles(imatinib));
  const std::string replaced_name = naming::oc::structure_name(parse_smiles(ethyl));
  ASSERT_FALSE(added_name.empty());
  ASSERT_FALSE(replaced_name.empty());
  for (const char* at : {"[100,80]", "[100,160]"}) {  // named off the frame, then kept
    uint64_t before = sssr_perception_count();
    const Value added = ok("{\"cmd\":\"add_structure\",\"smiles\":\"" + imatinib + "\",\"at\":" + at + "}");
    EXPECT_EQ(sssr_perception_count() - before, 1u) << at;
    EXPECT_EQ(added.at("structure").at("name").as_string(), added_name) << at;
    before = sssr_perception_count();
    const Value replaced = ok("{\"cmd\":\"edit_structure\",\"ops\":[{\"op\":\"replace\",\"id\":\"" +
                              added.at("structure").at("id").as_string() + "\",\"smiles\":\"" + ethyl + "\"}]}");
    EXPECT_EQ(sssr_perception_count() - before, 1u) << at;
    EXPECT_EQ(replaced.at("structure").at("name").as_string(), replaced_name) << at;
  }
  EXPECT_EQ(live_structures(app).size(), 2u);
  EXPECT_EQ(app.caches.structure_names.size(), 2u);
}

TEST_F(BridgeTest, ObjectDescriptions) {
  Sheet& sheet = *app.document.current_sheet();
  PlacedText t;
  t.id = 3, t.text = "yield\n\"90%\"", t.font_size = 9, t.color = 0x1A1A1A, t.talign = 3, t.tflags = 1, t.tnum = 12;
  PlacedArrow straight;
  straight.id = 7, straight.x1 = 20, straight.y1 = 50, straight.x2 = 45, straight.y2 = 50, straight.type = 11;
  straight.cx = 32.5f + 0.05f, straight.cy = 50, straight.color = 0x1F5FBF, straight.group = -2;
  PlacedArrow curved = straight;
  curved.id = 8, curved.cy = 50.2f, curved.type = 9, curved.group = 0;
  PlacedGraphic g;
  g.id = 9, g.kind = 27, g.gflags = 0x08 | 0x10 | 0x01 | 0x40, g.color = 0x1F5FBF, g.dotted = true, g.head0 = true;
  PlacedFigure fig;
  fig.id = 10, fig.kind = "energy";
  for (SheetObject o : {SheetObject(t), SheetObject(straight), SheetObject(curved), SheetObject(g), SheetObject(fig)})
    sheet.objects.push_back(o);
  auto described = [&](int id) {
    std::string s = object_json(app, *sheet.object_by_id(id));
    const size_t box = s.find(",\"box\":");
    return box == std::string::npos ? s : s.substr(0, box) + "}";
  };
  EXPECT_EQ(described(3),
            "{\"id\":\"o3\",\"type\":\"text\",\"text\":\"yield\\n\\\"90%\\\"\",\"size_pt\":9,\"color\":\"#1A1A1A\","
            "\"align\":\"left\",\"bold\":true,\"italic\":false,\"chemical\":true,\"compound_number\":12}");
  EXPECT_EQ(described(7),
            "{\"id\":\"o7\",\"type\":\"arrow\",\"kind\":\"reaction\",\"from\":[20,50],\"to\":[45,50],"
            "\"curved\":false,\"color\":\"#1F5FBF\",\"width_pt\":1.05,\"group\":-2}");
  EXPECT_NE(described(8).find("\"kind\":\"block\",\"from\":[20,50],\"to\":[45,50],\"curved\":true"), std::string::npos);
  EXPECT_EQ(described(9),
            "{\"id\":\"o9\",\"type\":\"shape\",\"kind\":\"rect\",\"color\":\"#1F5FBF\",\"line_width_pt\":1.05,"
            "\"fill\":\"#1F5FBF\",\"fill_alpha\":0.24,\"dotted\":true,\"head_end\":true,\"head_start\":true}");
  EXPECT_EQ(described(10), "{\"id\":\"o10\",\"type\":\"figure\",\"kind\":\"energy\",\"caption\":\"\"}");
  EXPECT_EQ(object_reply_json(app, "text", 42), "{\"text\":null}");
  EXPECT_EQ(shape_kind_code("box"), 1);
  EXPECT_EQ(shape_kind_code("oval"), 2);
  EXPECT_THROW(shape_kind_code("Circle"), LiveError);
  EXPECT_STREQ(shape_kind_name(1), "rect");
}

}  // namespace
