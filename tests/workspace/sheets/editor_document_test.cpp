/*
 * Checks that the document's sheets and the editor's working structure stay in step. The structure
 * being edited lives in app.editor.graph, apart from its fragment record on the sheet, and goes
 * back to that record when another fragment is chosen or the document is flushed; the tests change
 * one side and read the other. They also cover sheet commands, stored views, starting and loading
 * documents, the stereo refresh and the busy state. Frames are advanced between many commands, and
 * several checks count undo steps or compare a message's end with the frame time.
 */
#include "workspace/sheets/editor_document.h"
#include "workspace/sheets/smiles_to_sheet.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <utility>

#include "chem/smiles_reader.h"
#include "document/qvd_reader.h"
#include "support/scratch_folder.h"
#include "workspace/editor_fixtures.h"
#include "workspace/state/undo_history.h"

using namespace quorvane;
using quorvane::testing::carbon_chain;
using quorvane::testing::next_frame;
using quorvane::testing::placed;
using quorvane::testing::wedged_centre;
namespace fs = std::filesystem;

namespace {

// A tool's record whose pointer gesture is under way while it says so.
struct StrokeRecord : ToolRecord {
  // Switched by the busy test through the app's tool records, to show that a tool the app knows
  // nothing else about can make the editor busy.
  bool active = false;
  bool gesture_under_way() const override { return active; }
};

}  // namespace

TEST(EditorDocument, SheetCommands) {
  qvtest::TestApp app;
  next_frame(app);
  // The document starts with one sheet, so this is refused: the message stays for 3 seconds and no
  // undo step is made.
  delete_sheet(app);
  EXPECT_EQ(app.status_text, "cannot delete the last sheet");
  EXPECT_DOUBLE_EQ(app.status_until, app.frame_time + 3);
  EXPECT_TRUE(app.undo_stack.empty());

  next_frame(app);
  add_sheet(app);
  EXPECT_EQ(app.status_text, "added sheet 2");
  next_frame(app);
  add_sheet(app);
  // A new sheet becomes the active one: after two additions the indices are 0, 1 and 2.
  EXPECT_EQ(app.document.active_sheet, 2);
  next_frame(app);
  delete_sheet(app);
  EXPECT_EQ(app.document.active_sheet, 1);
  // The escaped bytes are a dash in UTF-8. Sheets are counted from 1 in messages, so index 1 of
  // the two left reads 2/2.
  EXPECT_EQ(app.status_text, "deleted sheet \xE2\x80\x94 now 2/2");
  // Zoom 0 means that no view has been set yet; update_canvas_view then fits the page.
  EXPECT_EQ(app.view.view_zoom, 0);

  const size_t steps = app.undo_stack.size();
  next_frame(app);
  // Sheet 1 is already active, and 5 and -1 are out of range, so none of these three calls may add
  // an undo step.
  switch_sheet(app, 1);
  switch_sheet(app, 5);
  switch_sheet(app, -1);
  EXPECT_EQ(app.undo_stack.size(), steps);
  switch_sheet(app, 0);
  EXPECT_EQ(app.status_text, "Sheet 1/2");
  EXPECT_DOUBLE_EQ(app.status_until, app.frame_time + 1.5);
}

TEST(EditorDocument, WorkingCopyGoesHomeAndDuplicatesKeepIds) {
  qvtest::TestApp app;
  Sheet& s = app.document.sheets[0];
  // Id 0 stands for no id yet. Loading the sheet numbers the two structures 1 and 2.
  s.objects.emplace_back(placed(0, carbon_chain(2), 10, 10));
  s.objects.emplace_back(placed(0, carbon_chain(3), 50, 10));
  load_active_sheet_into_editor(app);
  EXPECT_EQ(app.edited_fragment_id, 1);  // ids were given, the first structure edited
  EXPECT_EQ(app.editor.graph.live_atom_count, 2);
  // The oxygen is added to the working copy alone. Choosing fragment 2 must first store it in
  // fragment 1, whose count then goes from 2 to 3; without that step the edit would be lost.
  app.editor.graph.add_atom(8);
  app.view.view_zoom = 2;
  app.view.view_pan = {5, 6};
  next_frame(app);
  set_edited_fragment(app, 2);
  EXPECT_EQ(app.undo_stack.size(), 1u);
  EXPECT_EQ(app.document.sheets[0].objects[0].as_fragment()->graph.live_atom_count, 3);
  EXPECT_EQ(app.editor.graph.live_atom_count, 3);
  // The view combines zoom and fragment placement: the scale is 2 * 5.08 = 10.16 pixels per graph
  // unit, and the x offset is 2 * 50 + 5 = 105.
  EXPECT_FLOAT_EQ(app.view.graph_scale, 2 * 5.08f);
  EXPECT_FLOAT_EQ(app.view.graph_offset.x, 2 * 50 + 5);

  next_frame(app);
  duplicate_sheet(app);
  EXPECT_EQ(app.document.sheets.size(), 2u);
  EXPECT_EQ(app.document.active_sheet, 1);
  // The copy's second structure is still number 2, so an id can occur on two sheets and has to be
  // looked up on the right one.
  EXPECT_EQ(app.document.sheets[1].objects[1].id(), 2);
  EXPECT_EQ(app.status_text, "duplicated to sheet 2");
  EXPECT_EQ(app.view.view_zoom, 2);  // the copy keeps its stored view
}

TEST(EditorDocument, EmptySheetAndStoredViews) {
  qvtest::TestApp app;
  load_active_sheet_into_editor(app);
  EXPECT_EQ(app.edited_fragment_id, -1);
  app.editor.graph = carbon_chain(2);
  // The working structure has no record yet. Asking for the active fragment makes one at (60, 60),
  // fills it with the working graph and makes it the edited one.
  PlacedFragment* f = active_fragment(app);
  EXPECT_EQ(f->x, 60);
  EXPECT_EQ(f->y, 60);
  EXPECT_EQ(f->graph.live_atom_count, 2);
  EXPECT_EQ(app.edited_fragment_id, f->id);
  // A stored zoom is held between 0.2 and 60 on loading: 100 becomes 60, 0.05 becomes 0.2, and 3
  // passes unchanged.
  for (auto [stored, loaded] : {std::pair{100.0f, 60.0f}, {0.05f, 0.2f}, {3.0f, 3.0f}}) {
    app.document.sheets[0].zoom = stored;
    load_active_sheet_into_editor(app);
    EXPECT_FLOAT_EQ(app.view.view_zoom, loaded);
  }
  // Fitting the page: 297 x 210 mm into 1000 x 800 px.
  app.view.view_zoom = 0;
  update_canvas_view(app, 1000, 800);
  // The width decides here: 952 / 297 is about 3.21, while 752 / 210 would allow 3.58. The 48
  // pixels left over are shared by both sides, so the page starts at x = 24.
  EXPECT_FLOAT_EQ(app.view.view_zoom, (1000 - 48) / 297.0f);
  EXPECT_FLOAT_EQ(app.view.view_pan.x, (1000 - app.view.view_zoom * 297) / 2);
}

TEST(EditorDocument, NewAndLoadedDocuments) {
  qvtest::TestApp app;
  app.document_path = "/x/y.qvd";
  next_frame(app);
  push_undo(app);
  new_document(app);
  EXPECT_TRUE(app.undo_stack.empty());
  EXPECT_EQ(app.saved_count, app.edit_count);
  EXPECT_TRUE(app.document_path.empty());
  EXPECT_EQ(document_display_name(app), "Untitled");

  Document read;
  read.sheets.resize(2);
  read.sheets[0].objects.emplace_back(placed(0, carbon_chain(2)));
  read.sheets[0].objects.emplace_back(placed(0, carbon_chain(2), 100, 60));
  read.sheets[1].objects.emplace_back(placed(0, wedged_centre()));
  // Stands for what the previous document left behind; loading another must clear it.
  app.document_info.package_path = "a.docx";
  load_document(app, std::move(read));
  EXPECT_EQ(app.document.sheets[0].objects.size(), 1u);  // folded into one structure
  EXPECT_EQ(app.document.sheets[0].objects[0].as_fragment()->graph.live_atom_count, 4);
  // Stored stereo is re-checked on every sheet.
  EXPECT_NE(app.document.sheets[1].objects[0].as_fragment()->graph.atoms[0].chirality, 0);
  // Numbering runs on from sheet to sheet, and the pair folded on the first sheet counts once, so
  // this structure gets 2 and not 3.
  EXPECT_EQ(app.document.sheets[1].objects[0].id(), 2);
  EXPECT_TRUE(app.document_info.package_path.empty());
  EXPECT_EQ(app.saved_count, app.edit_count);
  EXPECT_EQ(app.editor.graph.live_atom_count, 4);

  // A backslash ends a folder name too, whatever the platform the test runs on.
  app.document_path = "C:\\work\\ring.qvd";
  EXPECT_EQ(document_display_name(app), "ring.qvd");
}

TEST(EditorDocument, StereoRefreshFollowsTheGeometry) {
  qvtest::TestApp app;
  app.editor.graph = carbon_chain(3);
  refresh_editor_stereo(app);
  EXPECT_EQ(app.stereo_stamp, 0u);  // no wedge: nothing to re-check
  app.editor.graph = wedged_centre();
  refresh_editor_stereo(app);
  const uint8_t parity = app.editor.graph.atoms[0].chirality;
  EXPECT_NE(parity, 0);
  const uint64_t stamp = app.stereo_stamp;
  EXPECT_NE(stamp, 0u);
  // Nothing has moved since the last refresh, so the stamp must stay as it is.
  refresh_editor_stereo(app);
  EXPECT_EQ(app.stereo_stamp, stamp);
  // A parity that no longer matches the wedge is put right at the next refresh.
  app.editor.graph.atoms[0].chirality = uint8_t(3 - parity);
  // 3 - parity swaps 1 and 2. The stamp follows the geometry and not the parity, so it stays the
  // same here; the refresh must compare the parity itself and may not stop at an unchanged stamp.
  refresh_editor_stereo(app);
  EXPECT_EQ(app.editor.graph.atoms[0].chirality, parity);
  EXPECT_EQ(app.stereo_stamp, stamp);
  // Moving one atom is a change of geometry, which gives a new stamp.
  app.editor.graph.atoms[2].x += 0.5f;
  refresh_editor_stereo(app);
  EXPECT_NE(app.stereo_stamp, stamp);
}

// A SMILES loaded in place of the working structure is one undo step; a text that
// does not read changes nothing and says why.
TEST(EditorDocument, LoadedSmilesReplacesTheStructureOrChangesNothing) {
  qvtest::TestApp app;
  ASSERT_TRUE(load_smiles_into_editor(app, "CCO"));
  const uint64_t hash = app.editor.graph.topology_hash();
  std::string message;
  try {
    parse_smiles("C1CC(");
  } catch (const std::exception& e) {
    // The reader's own message is caught here, so the status line is compared with what the reader
    // says and not with a fixed text.
    message = e.what();
  }
  ASSERT_FALSE(message.empty());
  next_frame(app);
  const size_t steps = app.undo_stack.size();
  EXPECT_FALSE(load_smiles_into_editor(app, "C1CC("));
  EXPECT_EQ(app.status_text, "ERROR: SMILES parse error: " + message);
  EXPECT_EQ(app.editor.graph.topology_hash(), hash);
  EXPECT_EQ(app.undo_stack.size(), steps);
  next_frame(app);
  EXPECT_TRUE(load_smiles_into_editor(app, "c1ccccc1"));
  EXPECT_EQ(app.undo_stack.size(), steps + 1);
  const MoleculeGraph& g = app.editor.graph;
  EXPECT_EQ(g.live_atom_count, 6);
  const AtomRecord &a = g.atoms[0], &b = g.atoms[size_t(g.other_atom(g.incident_bonds(0)[0], 0))];
  EXPECT_NEAR(std::hypot(a.x - b.x, a.y - b.y), 1.0f, 0.05f);  // a bond of the layout's length
  // The replacement must reach the fragment record on the sheet as well as the working copy.
  const PlacedFragment* f = app.document.current_sheet()->object_by_id(app.edited_fragment_id)->as_fragment();
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(f->graph.live_atom_count, 6);
}

// A reader of the whole document sees the working structure's edits; the editor
// is busy while a gesture runs or a label or text is being typed.
TEST(EditorDocument, TheFlushedDocumentHoldsTheWorkingStructureAndBusyMeansMidGesture) {
  qvtest::TestApp app;
  ASSERT_TRUE(load_smiles_into_editor(app, "CCO"));
  const int32_t id = app.edited_fragment_id;
  const int32_t first = *app.editor.graph.atom_slots().begin();
  app.editor.graph.atoms[size_t(first)].charge = 1;
  // The charge was set in the working copy, so the sheet's record still has 0 until the document
  // is flushed.
  EXPECT_EQ(app.document.current_sheet()->object_by_id(id)->as_fragment()->graph.atoms[size_t(first)].charge, 0);
  const Document& doc = flushed_document(app);
  // Flushing updates the app's own document and returns a reference to it, not a copy.
  EXPECT_EQ(&doc, &app.document);
  const PlacedFragment* f = doc.current_sheet()->object_by_id(id)->as_fragment();
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(f->graph.atoms[size_t(first)].charge, 1);

  EXPECT_FALSE(app.editor_busy());
  // Each entry turns one state on and off again. The loop checks both directions on one app, so a
  // state that stayed on would show at once and not blur the next entry.
  const std::pair<const char*, std::function<void(qvtest::TestApp&, bool)>> states[] = {
      {"an atom press that moved", [](qvtest::TestApp& a, bool on) { a.atom_press.moved = on; }},
      {"a rubber band", [](qvtest::TestApp& a, bool on) { a.rubber_band.active = on; }},
      {"a tool's stroke", [](qvtest::TestApp& a, bool on) { a.tools.get<StrokeRecord>().active = on; }},
      {"the in-place editor", [](qvtest::TestApp& a, bool on) { a.inplace.inline_edit_active = on; }},
      {"a label being typed", [](qvtest::TestApp& a, bool on) { a.label_edit_atom = on ? 0 : -1; }},
  };
  for (const auto& [what, set] : states) {
    set(app, true);
    EXPECT_TRUE(app.editor_busy()) << what;
    set(app, false);
    EXPECT_FALSE(app.editor_busy()) << what;
  }
}
