#include "workspace/state/undo_history.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <set>
#include <string>

#include "edit/atom_edits.h"
#include "workspace/sheets/editor_document.h"
#include "workspace/state/app_state.h"
#include "workspace/editor_fixtures.h"

using namespace quorvane;
using quorvane::testing::carbon_chain;
using quorvane::testing::next_frame;
using quorvane::testing::placed;

TEST(UndoHistory, OneStepPerFrameAndOpenSteps) {
  qvtest::TestApp app;
  next_frame(app);
  push_undo(app);
  push_undo(app);
  EXPECT_EQ(app.undo_stack.size(), 1u);
  EXPECT_EQ(app.edit_count, 1);
  // A gesture over frames is one step, taken at its first change; an inner step
  // joins it.
  next_frame(app);
  begin_undo_step(app);
  EXPECT_TRUE(undo_step_open(app));
  app.editor.graph.add_atom(6);
  {
    UndoStep inner(app);
    push_undo(app);
  }
  next_frame(app);
  push_undo(app);
  app.editor.graph.add_atom(6);
  end_undo_step(app);
  EXPECT_FALSE(undo_step_open(app));
  ASSERT_EQ(app.undo_stack.size(), 2u);
  EXPECT_EQ(app.edit_count, 2);
  undo(app);
  EXPECT_EQ(app.editor.graph.live_atom_count, 0);  // the document as the gesture opened
  next_frame(app);
  push_undo(app);
  EXPECT_EQ(app.undo_stack.size(), 2u);
  // Undo with nothing to undo changes nothing.
  qvtest::TestApp fresh;
  undo(fresh);
  redo(fresh);
  EXPECT_EQ(fresh.edit_count, 0);
}

// An act's step records the document as the act found it, and only when the act
// changed something: an edit of the working structure counts without a call of
// its own; bringing back a step or a new history records nothing.
TEST(UndoHistory, AnActRecordsOneStepOnlyWhenItChanges) {
  qvtest::TestApp app;
  next_frame(app);
  app.editor.graph.add_atom(6);
  const auto act = [&](const std::function<void()>& body) {
    next_frame(app);
    UndoStep step(app);
    body();
  };
  act([] {});
  EXPECT_TRUE(app.undo_stack.empty());
  act([&] {
    set_atom_element(app.editor, 0, 7);
    set_atom_element(app.editor, 0, 8);
  });
  ASSERT_EQ(app.undo_stack.size(), 1u);
  EXPECT_EQ(app.undo_stack.back().graph->atoms[0].elem, 6);
  act([&] { undo(app); });
  EXPECT_EQ(app.undo_stack.size(), 0u);
  EXPECT_EQ(app.editor.graph.atoms[0].elem, 6);
  act([&] {
    set_atom_element(app.editor, 0, 9);
    clear_history(app);
  });
  EXPECT_TRUE(app.undo_stack.empty());
  EXPECT_FALSE(undo_step_open(app));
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

// A placed structure changed in place (same id, place and style: only its graph
// differs) is a new piece in every step: undo and redo bring back each state of
// its graph, not the first one the history held.
TEST(UndoHistory, AStructureChangedInPlaceComesBackStepByStep) {
  qvtest::TestApp app;
  app.document.sheets[0].objects.emplace_back(placed(5, carbon_chain(4)));
  app.document.next_object_id = 6;
  const auto atoms = [&] { return app.document.sheets[0].objects[0].get<PlacedFragment>().graph.live_atom_count; };
  for (int i = 0; i < 3; ++i) {
    next_frame(app);
    push_undo(app);
    app.document.sheets[0].objects[0].get<PlacedFragment>().graph.add_atom(int16_t(i == 1 ? 8 : 6));
  }
  ASSERT_EQ(atoms(), 7);
  for (const int expected : {6, 5, 4}) {
    undo(app);
    EXPECT_EQ(atoms(), expected) << "undone";
  }
  for (const int expected : {5, 6, 7}) {
    redo(app);
    EXPECT_EQ(atoms(), expected) << "redone";
  }
  EXPECT_EQ(app.document.sheets[0].objects[0].get<PlacedFragment>().graph.atoms[5].elem, 8);
}

namespace {

PlacedText big_text(int32_t id, size_t bytes, char fill) {
  PlacedText t;
  t.id = id;
  t.y = float(id);
  t.text.assign(bytes, fill);
  return t;
}

}  // namespace

// Each step shares with the one before it every object an edit left unchanged (texts,
// pictures, structures, the working structure), and the text of a moved text and the
// file of a moved picture: a small edit of a document of 12 MB costs the history
// only what it changed, and every step still restores its own document.
TEST(UndoHistory, StepsShareWhatAnEditLeftUnchanged) {
  qvtest::TestApp app;
  Sheet& sheet = app.document.sheets[0];
  for (int32_t i = 1; i <= 8; ++i) sheet.objects.emplace_back(big_text(i, 1 << 20, char('a' + i)));
  PlacedImage picture;
  picture.id = 9;
  picture.data.assign(2 << 20, 0x5A);
  sheet.objects.emplace_back(picture);
  sheet.objects.emplace_back(placed(10, carbon_chain(2000)));
  app.editor.graph = carbon_chain(3000);
  app.document.next_object_id = 11;
  // Edits of one small thing each, every one its own step.
  const std::function<void(AppState&)> edits[] = {
      [](AppState& a) { a.document.sheets[0].objects.emplace_back(big_text(a.document.take_next_object_id(), 4, 'x')); },
      [](AppState& a) { a.document.sheets[0].objects[2].get<PlacedText>().x += 5; },
      [](AppState& a) { a.editor.graph.add_atom(8); },
      [](AppState& a) { a.document.sheets[0].objects.erase(a.document.sheets[0].objects.begin()); },
      [](AppState& a) { a.document.sheets[0].object_by_id(10)->get<PlacedFragment>().x += 1; },
      [](AppState& a) { a.document.sheets[0].object_by_id(9)->get<PlacedImage>().y += 1; },
  };
  std::vector<std::vector<std::string>> texts;  // of the document before each edit
  size_t first = 0;
  for (int round = 0; round < 4; ++round)
    for (const auto& edit : edits) {
      std::vector<std::string> now;
      for (const SheetObject& o : app.document.sheets[0].objects)
        if (const PlacedText* t = o.get_if<PlacedText>()) now.push_back(t->text.substr(0, 1) + std::to_string(t->x));
      texts.push_back(now);
      next_frame(app);
      push_undo(app);
      if (first == 0) first = app.state().undo_ledger->bytes;
      edit(app);
    }
  EXPECT_GT(first, size_t(10) << 20);
  // 24 steps: one copy of the document, and what the edits changed: four removed
  // texts (1 MB each), and the structures' steps.
  EXPECT_EQ(app.undo_stack.size(), 24u);
  EXPECT_LT(app.state().undo_ledger->bytes, first + (size_t(8) << 20));
  EXPECT_LT(undo_history_bytes(app), size_t(8) << 20);
  // The working structure (its unset z coordinates are NaN) is the same piece
  // until an edit changes it.
  EXPECT_EQ(app.undo_stack[0].graph, app.undo_stack[2].graph);
  EXPECT_NE(app.undo_stack[2].graph, app.undo_stack[3].graph);
  // The one file of the picture, moved four times, and the one text of each moved text.
  std::set<const void*> files, texts_of_last;
  for (const UndoSnapshot& s : app.undo_stack)
    for (const UndoObject& o : s.sheets[0].objects) {
      if (o->kind() == SheetObject::IMAGE) files.insert(o.picture.get());
      if (o->id() == 6) texts_of_last.insert(o.text.get());
    }
  EXPECT_EQ(files.size(), 1u);
  EXPECT_EQ(texts_of_last.size(), 1u);  // text 6 was moved in the last round
  // Each undo brings back the document as it was before its edit.
  for (size_t i = texts.size(); i-- > 0;) {
    undo(app);
    std::vector<std::string> now;
    for (const SheetObject& o : app.document.sheets[0].objects)
      if (const PlacedText* t = o.get_if<PlacedText>()) now.push_back(t->text.substr(0, 1) + std::to_string(t->x));
    EXPECT_EQ(now, texts[i]) << "step " << i;
    EXPECT_EQ(app.editor.graph.live_atom_count, 3000 + int(i / 6) + (i % 6 > 2 ? 1 : 0)) << "step " << i;
  }
  EXPECT_EQ(app.document.sheets[0].objects[8].get<PlacedImage>().data, picture.data);
  while (!app.redo_stack.empty()) redo(app);
  EXPECT_EQ(app.editor.graph.live_atom_count, 3004);
}

// Past the budget the oldest steps go, with one note, and the newest stays however
// large it is; each step that holds a copy of its own of a large text counts it.
TEST(UndoHistory, TheOldestStepsGoPastTheBudget) {
  qvtest::TestApp app;
  app.state().undo_budget = size_t(10) << 20;
  app.document.sheets[0].objects.emplace_back(big_text(1, size_t(3) << 20, 'a'));
  app.document.next_object_id = 2;
  for (int i = 0; i < 8; ++i) {
    next_frame(app);
    push_undo(app);
    app.document.sheets[0].objects[0].get<PlacedText>().text += 'b';  // a new copy every step
    EXPECT_LE(undo_history_bytes(app), app.state().undo_budget + (size_t(4) << 20)) << i;
  }
  EXPECT_EQ(app.undo_stack.size(), 4u);  // three older copies of 3 MB each fit in 10 MB
  EXPECT_EQ(app.status_text, "The oldest undo steps were dropped to keep the undo history within 10 MB");
  // The steps left are the newest: undone, the text is as they hold it.
  while (!app.undo_stack.empty()) undo(app);
  EXPECT_EQ(app.document.sheets[0].objects[0].get<PlacedText>().text.size(), (size_t(3) << 20) + 4);
  // A document larger than the budget keeps its steps while they share it.
  qvtest::TestApp large;
  large.state().undo_budget = size_t(1) << 20;
  large.document.sheets[0].objects.emplace_back(big_text(1, size_t(3) << 20, 'a'));
  for (int i = 0; i < 6; ++i) {
    next_frame(large);
    push_undo(large);
    large.document.sheets[0].objects.emplace_back(big_text(2 + i, 10, 'c'));
  }
  EXPECT_EQ(large.undo_stack.size(), 6u);
  EXPECT_TRUE(large.status_text.empty());
  clear_history(large);
  EXPECT_EQ(large.state().undo_ledger->bytes, 0u);
  EXPECT_EQ(large.state().undo_ledger->pieces, 0u);
}
