// What every request shares on its way through the dispatcher: a SMILES reaches
// the sheet as the editor's own entry places it, a changing request is one undo
// step, a failed one takes its change back, and a large structure is laid out off
// the frame before its reply.
#include <gtest/gtest.h>

#include <mutex>
#include <sstream>
#include <string>

#include "bridge/bridge_fixture.h"
#include "bridge/live_structures.h"
#include "chem/smiles_writer.h"
#include "document/qvd_writer.h"
#include "gui/menus/quick_smiles.h"
#include "workspace/sheets/background_layout.h"
#include "workspace/sheets/editor_document.h"
#include "workspace/sheets/smiles_to_sheet.h"

namespace {

using namespace quorvane;
using qvtest::BridgeTest;
using qvtest::Value;

std::string document_text(const Document& doc) {
  std::ostringstream out;
  write_document(out, doc);
  return out.str();
}

int aromatic_bonds(const MoleculeGraph& g) {
  int n = 0;
  for (int32_t b : g.bond_slots()) n += is_aromatic_bond(g.bonds[size_t(b)]);
  return n;
}

// The same SMILES through add_structure and through the quick entry: the same
// structure (canonical SMILES), the same aromatic bonds and the same warning.
TEST_F(BridgeTest, AddStructureReadsAsTheQuickEntryDoes) {
  const struct {
    const char* smiles;
    int aromatic;
    bool warned;
  } cases[] = {
      {"c1ccccc1", 6, false},
      {"c1ccc2ccccc2c1", 11, false},
      {"Cn1cnc2c1c(=O)n(C)c(=O)n2C", 10, false},  // caffeine
      {"c1cccc1", 0, true},                       // no Kekule structure: the warning
  };
  for (const auto& c : cases) {
    qvtest::TestApp typed;
    ASSERT_TRUE(place_smiles(typed, c.smiles, c.smiles)) << c.smiles;
    const std::string placed = "placed: " + std::string(c.smiles);
    const std::string typed_warning = typed.status_text == placed ? "" : typed.status_text;

    app.document = Document{};
    app.editor.graph = MoleculeGraph{};
    app.edited_fragment_id = -1;
    const Value v = ok("{\"cmd\":\"add_structure\",\"smiles\":\"" + std::string(c.smiles) + "\"}");
    const Value* warning = v.find("warning");
    EXPECT_EQ(warning ? warning->as_string() : "", typed_warning) << c.smiles;
    EXPECT_EQ(!typed_warning.empty(), c.warned) << c.smiles << ": " << typed_warning;
    EXPECT_EQ(write_smiles(app.editor.graph), write_smiles(typed.editor.graph)) << c.smiles;
    EXPECT_EQ(aromatic_bonds(app.editor.graph), aromatic_bonds(typed.editor.graph)) << c.smiles;
    EXPECT_EQ(aromatic_bonds(app.editor.graph), c.aromatic) << c.smiles;
  }
}

// Each changing request is exactly one undo step and one edit, a read-only one
// none; a request that fails after its checks leaves the document, the undo and
// redo steps and the edit count as they were.
TEST_F(BridgeTest, OneUndoStepPerChangeAndNoneForAFailure) {
  add("CCO", ",\"at\":[60,60]");
  add("CCCC", ",\"at\":[160,60]");
  ok("{\"cmd\":\"add_text\",\"at\":[60,120],\"text\":\"note\"}");
  ok("{\"cmd\":\"add_text\",\"at\":[160,120],\"text\":\"spare\"}");
  ok("{\"cmd\":\"command\",\"name\":\"undo\"}");  // a redo step to keep
  const struct {
    const char* request;
    size_t steps;  // undo steps it adds
    int edits;     // edits it counts: its step and the change
  } changing[] = {
      {"{\"cmd\":\"command\",\"name\":\"new_sheet\"}", 1, 2},
      {"{\"cmd\":\"command\",\"name\":\"switch_sheet\",\"index\":0}", 1, 1},  // no edit of the document
      {"{\"cmd\":\"add_structure\",\"smiles\":\"c1ccccc1\",\"at\":[100,150]}", 1, 2},
      {"{\"cmd\":\"add_text\",\"at\":[20,20],\"text\":\"T\"}", 1, 2},
      {"{\"cmd\":\"add_arrow\",\"from\":[10,180],\"to\":[40,180],\"above\":\"heat\"}", 1, 2},
      {"{\"cmd\":\"add_shape\",\"kind\":\"box\",\"around\":\"m1\"}", 1, 2},
      {"{\"cmd\":\"modify\",\"ids\":[\"m1\"],\"color\":\"blue\"}", 1, 2},
      {"{\"cmd\":\"arrange\",\"ids\":[\"m1\",\"m4\"],\"align\":\"top\"}", 1, 2},
      {"{\"cmd\":\"edit_structure\",\"ops\":[{\"op\":\"add_atom\",\"to\":\"a1\"},{\"op\":\"add_atom\",\"to\":\"a1\"}]}",
       1, 2},
      {"{\"cmd\":\"delete\",\"ids\":[\"a2\"]}", 1, 2},
      {"{\"cmd\":\"command\",\"name\":\"group\",\"ids\":[\"m1\",\"m4\"]}", 1, 2},
      {"{\"cmd\":\"status\"}", 0, 0},
      {"{\"cmd\":\"list\"}", 0, 0},
      {"{\"cmd\":\"select\",\"ids\":[\"m1\"]}", 0, 0},
      {"{\"cmd\":\"view\",\"region\":\"page\",\"px_per_mm\":1}", 0, 0},
      {"{\"cmd\":\"command\",\"name\":\"check\"}", 0, 0},
      {"{\"cmd\":\"command\",\"name\":\"show\",\"ids\":\"m1\"}", 0, 0},
  };
  for (const auto& c : changing) {
    const size_t before = app.undo_stack.size();
    const int edits = app.edit_count;
    ok(c.request);
    EXPECT_EQ(app.undo_stack.size() - before, c.steps) << c.request;
    EXPECT_EQ(app.edit_count - edits, c.edits) << c.request;
  }
  ok("{\"cmd\":\"command\",\"name\":\"undo\"}");
  EXPECT_EQ(app.redo_stack.size(), 1u);

  // Each fails after its own checks, some after a change: every one leaves the
  // sheet, the history, the redo step, the edit count and the selection alone.
  const char* failing[] = {
      "{\"cmd\":\"add_structure\",\"smiles\":\"C\",\"preset\":\"No Such Preset\"}",
      "{\"cmd\":\"add_structure\",\"smiles\":\"CC\",\"at\":[50,50],\"color\":\"mauve\"}",
      "{\"cmd\":\"add_text\",\"at\":[10,10],\"text\":\"x\",\"color\":\"mauve\"}",
      "{\"cmd\":\"edit_structure\",\"ops\":[{\"op\":\"add_atom\",\"to\":\"a1\"},{\"op\":\"grow\"}]}",
      "{\"cmd\":\"delete\",\"ids\":[\"a1\",\"a999\"]}",
      "{\"cmd\":\"modify\",\"ids\":[\"m1\"],\"move_to\":[90,90],\"color\":\"mauve\"}",
      "{\"cmd\":\"command\",\"name\":\"frobnicate\",\"ids\":[\"m1\"]}",
  };
  ok("{\"cmd\":\"select\",\"ids\":[\"m4\"]}");
  const std::string sheet = document_text(flushed_document(app));
  const size_t undo_steps = app.undo_stack.size();
  const int edits = app.edit_count;
  for (const char* request : failing) {
    error(request);
    EXPECT_EQ(document_text(flushed_document(app)), sheet) << request;
    EXPECT_EQ(app.undo_stack.size(), undo_steps) << request;
    EXPECT_EQ(app.redo_stack.size(), 1u) << request;
    EXPECT_EQ(app.edit_count, edits) << request;
    EXPECT_EQ(ok("{\"cmd\":\"status\"}").at("selection").as_string_list(), std::vector<std::string>{"m4"})
        << request;
  }
}

// A structure too large to lay out within a frame is laid out off it: the
// request is answered on the frame that places it, as one undo step; one whose
// layout another replaced is answered with an error and changes nothing.
TEST_F(BridgeTest, ALargeStructureIsAnsweredOnceLaidOut) {
  std::string chain;
  for (int i = 0; i < 150; ++i) chain += "C";
  const std::string request = "{\"cmd\":\"add_structure\",\"smiles\":\"" + chain + "\"}";
  std::string reply;
  ++app.frame_count;
  const size_t steps = app.undo_stack.size();
  EXPECT_EQ(live::serve_live_request(app, request,
                                     [&](const std::string& r, const std::string&) {
                                       reply = r;
                                       return true;
                                     }),
            live::LiveServed::later);
  EXPECT_TRUE(reply.empty());
  EXPECT_TRUE(background_layout_running(app));
  EXPECT_EQ(app.editor.graph.live_atom_count, 0);
  while (reply.empty()) pump_background_layout(app);
  EXPECT_EQ(reply.rfind("{\"ok\":true,\"structure\":{\"id\":\"m1\"", 0), 0u) << reply;
  EXPECT_EQ(app.editor.graph.live_atom_count, 150);
  EXPECT_EQ(app.undo_stack.size(), steps + 1);

  // The user's own large entry takes the layout's turn before it is done.
  std::string dropped, status = "?";
  ++app.frame_count;
  live::serve_live_request(app, request, [&](const std::string& r, const std::string& shown) {
    dropped = r;
    status = shown;
    return true;
  });
  SmilesPlacing typed;
  ASSERT_TRUE(place_smiles_on_sheet(app, chain + "O", typed).ok);
  while (background_layout_running(app) || dropped.empty()) pump_background_layout(app);
  EXPECT_EQ(dropped, "{\"ok\":false,\"error\":\"the structure was not placed (another layout took its place)\"}");
  EXPECT_EQ(status, "");
  int atoms = 0;
  for (const SheetObject& o : flushed_document(app).current_sheet()->objects)
    if (const PlacedFragment* f = o.as_fragment()) atoms += f->graph.live_atom_count;
  EXPECT_EQ(atoms, 150 + 151);  // the first and the user's
}

// A name made off the frame whose turn a layout of the user's takes: the
// structure stays placed, with its undo step, and the reply describes it
// without the name.
TEST_F(BridgeTest, ANameLetGoLeavesTheStructureDescribedWithoutIt) {
  std::mutex mutex;
  std::string reply;
  auto answered = [&] {
    std::lock_guard<std::mutex> lock(mutex);
    return reply;
  };
  ++app.frame_count;
  const size_t steps = app.undo_stack.size();
  live::serve_live_request(app, "{\"cmd\":\"add_structure\",\"smiles\":\"CC(=O)Oc1ccccc1C(=O)O\"}",
                           [&](const std::string& r, const std::string&) {
                             std::lock_guard<std::mutex> lock(mutex);
                             reply = r;
                             return true;
                           });
  while (app.editor.graph.live_atom_count == 0) pump_background_layout(app);  // read and laid out off the frame
  ASSERT_TRUE(background_layout_running(app)) << answered();                // its name is being made
  ++app.frame_count;
  SmilesPlacing typed;
  ASSERT_TRUE(place_smiles_on_sheet(app, std::string(150, 'C'), typed).ok);
  while (background_layout_running(app) || answered().empty()) pump_background_layout(app);
  EXPECT_EQ(answered().rfind("{\"ok\":true,\"structure\":{\"id\":\"m1\"", 0), 0u) << answered();
  EXPECT_EQ(answered().find("\"name\""), std::string::npos) << answered();
  EXPECT_EQ(app.editor.graph.live_atom_count, 13 + 150);
  EXPECT_EQ(app.undo_stack.size(), steps + 2);  // the assistant's and the user's
}

// Structures past the editor's limit are refused before anything is read or laid
// out: 200,000 carbons in a chain and 100,000 one-atom molecules.
TEST_F(BridgeTest, AStructureBeyondTheLimitIsRefusedAtOnce) {
  std::string components = "C";
  for (int i = 1; i < 100000; ++i) components += ".C";
  const struct {
    std::string smiles;
    const char* count;
  } cases[] = {{std::string(200000, 'C'), "200,000"}, {components, "100,000"}, {std::string(kMaxSheetAtoms + 1, 'C'), "10,001"}};
  for (const auto& c : cases) {
    const size_t steps = app.undo_stack.size();
    EXPECT_EQ(error("{\"cmd\":\"add_structure\",\"smiles\":\"" + c.smiles + "\"}"),
              std::string("structure refused: ") + c.count + " atoms (the editor takes up to 10,000)");
    EXPECT_FALSE(background_layout_running(app));
    EXPECT_EQ(app.undo_stack.size(), steps);
    EXPECT_EQ(app.editor.graph.live_atom_count, 0);
  }
  // Past the length limit the live request is refused by its length as well, at
  // once (nothing goes to the worker).
  std::string said;
  EXPECT_EQ(live::serve_live_request(
                app, "{\"cmd\":\"add_structure\",\"smiles\":\"" + std::string(kMaxSheetSmilesBytes + 1, 'C') + "\"}",
                [&](const std::string& r, const std::string&) {
                  said = r;
                  return true;
                }),
            live::LiveServed::answered);
  EXPECT_EQ(said, live::error_reply("structure refused: a SMILES of 1,000,001 bytes (the editor takes up to 10,000 atoms)"));
  EXPECT_EQ(sheet_smiles_size_refusal(std::string(kMaxSheetAtoms, 'C')), "");
  // A text too long to hold a structure within the limit is refused by its length,
  // before it is tokenised (10^8 carbons took 5 GB to count).
  EXPECT_EQ(sheet_smiles_size_refusal(std::string(100000000, 'C')),
            "structure refused: a SMILES of 100,000,000 bytes (the editor takes up to 10,000 atoms)");
  EXPECT_EQ(sheet_smiles_size_refusal(std::string(kMaxSheetSmilesBytes + 1, 'C')),
            "structure refused: a SMILES of 1,000,001 bytes (the editor takes up to 10,000 atoms)");
  // Within the length the atoms are counted, however long the CXSMILES tail.
  EXPECT_EQ(sheet_smiles_size_refusal("CCO |" + std::string(kMaxSheetSmilesBytes - 10, ' ') + "|"), "");
  EXPECT_EQ(sheet_smiles_size_refusal("[Na+].[Cl-] |c:1|"), "");
  EXPECT_EQ(sheet_smiles_size_refusal("C1CC("), "") << "what does not tokenise is the reader's to refuse";
}

}  // namespace
