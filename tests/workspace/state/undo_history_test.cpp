#include "workspace/state/undo_history.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "workspace/sheets/editor_document.h"
#include "workspace/editor_fixtures.h"

using namespace quorvane;
using quorvane::testing::carbon_chain;
using quorvane::testing::next_frame;
using quorvane::testing::placed;

TEST(UndoHistory, OneStepPerFrameAndSuppression) {
  qvtest::TestApp app;
  next_frame(app);
  push_undo(app);
  push_undo(app);
  EXPECT_EQ(app.undo_stack.size(), 1u);
  EXPECT_EQ(app.edit_count, 1);
  next_frame(app);
  ++app.undo_suppression;
  push_undo(app);
  EXPECT_EQ(app.undo_stack.size(), 1u);
  --app.undo_suppression;
  push_undo(app);
  EXPECT_EQ(app.undo_stack.size(), 2u);
  // Undo with nothing to undo changes nothing.
  qvtest::TestApp fresh;
  undo(fresh);
  redo(fresh);
  EXPECT_EQ(fresh.edit_count, 0);
}

TEST(UndoHistory, SixtyFourStepsAndRedo) {
  qvtest::TestApp app;
  // 65 commands in 65 frames, each adding an atom after its step.
  for (int i = 0; i < 65; ++i) {
    next_frame(app);
    push_undo(app);
    app.editor.graph.add_atom(6);
  }
  ASSERT_EQ(app.undo_stack.size(), 64u);
  for (int i = 0; i < 64; ++i) undo(app);
  EXPECT_EQ(app.editor.graph.live_atom_count, 1);  // the state before the second command
  EXPECT_EQ(app.redo_stack.size(), 64u);
  redo(app);
  EXPECT_EQ(app.editor.graph.live_atom_count, 2);
  next_frame(app);
  push_undo(app);
  EXPECT_TRUE(app.redo_stack.empty());
}

TEST(UndoHistory, RestoreKeepsIdsFreshAndDropsConformers) {
  qvtest::TestApp app;
  app.document.sheets[0].objects.emplace_back(placed(7, carbon_chain(2)));
  app.document.next_object_id = 8;
  app.editor.graph = carbon_chain(3);
  app.editor.graph.conformers.push_back(Conformer{});
  app.edited_fragment_id = 7;
  next_frame(app);
  push_undo(app);
  app.document.sheets[0].objects.emplace_back(placed(40, carbon_chain(1)));
  app.selection.atoms.insert(1);
  app.object_press.object = 40;
  undo(app);
  EXPECT_EQ(app.document.sheets[0].objects.size(), 1u);
  EXPECT_TRUE(app.editor.graph.conformers.empty());
  EXPECT_EQ(app.editor.graph.live_atom_count, 3);
  EXPECT_TRUE(app.selection.atoms.empty());
  EXPECT_EQ(app.object_press.object, -1);
  EXPECT_FALSE(app.caches.canvas_cache_valid);
  // The redo snapshot holds id 40: after redo the next id lies above it.
  redo(app);
  EXPECT_EQ(app.document.next_object_id, 41);
  EXPECT_NE(app.edit_count, app.saved_count);  // undo and redo both count as edits
  EXPECT_EQ(app.edit_count, 3);
}

TEST(UndoHistory, RestoredIdsAtTheNextIdMoveItOnAndNeverDown) {
  const struct {
    int32_t next_before, next_after;
  } cases[] = {{7, 8}, {8, 8}, {20, 20}, {3, 8}};  // the restored sheet holds id 7
  for (const auto& c : cases) {
    qvtest::TestApp app;
    app.document.sheets[0].objects.emplace_back(placed(7, carbon_chain(2)));
    next_frame(app);
    push_undo(app);
    app.document.sheets[0].objects.clear();
    app.document.next_object_id = c.next_before;
    undo(app);
    EXPECT_EQ(app.document.next_object_id, c.next_after) << "next id " << c.next_before;
  }
}

TEST(UndoHistory, UndoingANewActiveSheet) {
  qvtest::TestApp app;
  next_frame(app);
  add_sheet(app);
  next_frame(app);
  add_sheet(app);
  ASSERT_EQ(app.document.sheets.size(), 3u);
  EXPECT_EQ(app.document.active_sheet, 2);
  undo(app);
  EXPECT_EQ(app.document.sheets.size(), 2u);
  EXPECT_EQ(app.document.active_sheet, 1);
}

TEST(UndoHistory, AFailedStepPutsTheHistoryBackWhole) {
  // Commands, each adding an atom after its step, some undone; then a step taken
  // for a change that fails. The document, every older step (the oldest one too,
  // on a full history) and the redo steps come back.
  const struct {
    int commands, undos;
  } cases[] = {{3, 1}, {64, 0}, {65, 0}, {65, 2}};
  for (const auto& c : cases) {
    qvtest::TestApp app;
    for (int i = 0; i < c.commands; ++i) {
      next_frame(app);
      push_undo(app);
      app.editor.graph.add_atom(6);
    }
    for (int i = 0; i < c.undos; ++i) undo(app);
    const size_t steps = app.undo_stack.size();
    const int atoms = app.editor.graph.live_atom_count, edits = app.edit_count;
    next_frame(app);
    UndoStepTaken step = take_undo_step(app);
    ASSERT_TRUE(step.recorded);
    app.editor.graph.add_atom(8);
    drop_undo_step(app, std::move(step));
    const std::string what = std::to_string(c.commands) + " commands, " + std::to_string(c.undos) + " undone";
    EXPECT_EQ(app.editor.graph.live_atom_count, atoms) << what;
    EXPECT_EQ(app.edit_count, edits) << what;
    EXPECT_EQ(app.undo_stack.size(), steps) << what;
    EXPECT_EQ(app.redo_stack.size(), size_t(c.undos)) << what;
    while (!app.undo_stack.empty()) undo(app);
    EXPECT_EQ(app.editor.graph.live_atom_count, std::max(0, c.commands - 64)) << what << ": the oldest step";
  }
}
