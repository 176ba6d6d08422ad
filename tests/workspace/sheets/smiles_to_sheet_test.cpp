#include "workspace/sheets/smiles_to_sheet.h"

#include <gtest/gtest.h>

#include <string>

#include "chem/ring_cache.h"
#include "chem/sssr.h"
#include "document/fragment_merge.h"
#include "support/test_app.h"
#include "workspace/sheets/active_sheet_merge.h"
#include "workspace/sheets/editor_document.h"
#include "workspace/editor_fixtures.h"
#include "workspace/state/undo_history.h"

namespace {

// What each caller's report reads like, from the one path: the status once
// placed, the warning in its place, and a text that does not read.
TEST(SmilesToSheet, ThePlacingSaysWhatTheCallerAsksAndRefusesWhatDoesNotRead) {
  SmilesPlacing quiet;  // the quick entry's refusals say nothing
  quiet.done = "placed: CCO";
  SmilesPlacing loud;  // a file's or the dialog's say why
  loud.error_prefix = "SMILES error: ";
  loud.clear_selection = true;
  {
    qvtest::TestApp app;
    const CommandResult r = place_smiles_on_sheet(app, "CCO", quiet);
    EXPECT_TRUE(r.ok);
    EXPECT_EQ(r.message, "placed: CCO");
    EXPECT_EQ(app.status_text, "placed: CCO");
    EXPECT_EQ(app.editor.graph.live_atom_count, 3);
  }
  for (const char* text : {"", "C1CC", "."}) {
    qvtest::TestApp app;
    const CommandResult q = place_smiles_on_sheet(app, text, quiet);
    EXPECT_FALSE(q.ok) << text;
    EXPECT_EQ(q.message, "") << text;
    EXPECT_EQ(app.status_text, "") << text;
    const CommandResult l = place_smiles_on_sheet(app, text, loud);
    EXPECT_FALSE(l.ok) << text;
    EXPECT_EQ(l.message.rfind("SMILES error: ", 0), 0u) << text;
    EXPECT_EQ(app.status_text, l.message) << text;
    EXPECT_EQ(app.editor.graph.live_atom_count, 0) << text;
  }
  {
    qvtest::TestApp app;
    app.selection.current_atom = 0;
    app.atom_label_texts[0] = "X";
    const CommandResult r = place_smiles_on_sheet(app, "c1cccc1", loud);
    EXPECT_TRUE(r.ok);
    EXPECT_EQ(r.message.rfind("chemical warning: ", 0), 0u) << r.message;
    EXPECT_EQ(app.status_text, r.message);
    EXPECT_EQ(app.selection.current_atom, -1);
    EXPECT_TRUE(app.atom_label_texts.empty());
  }
  EXPECT_EQ(read_sheet_smiles("c1ccccc1").warning, "");
  EXPECT_THROW(read_sheet_smiles("C1CC"), std::exception);
  // Past the limit every caller says why, the quiet ones too, and nothing is read.
  for (const SmilesPlacing* how : {&quiet, &loud}) {
    qvtest::TestApp app;
    const CommandResult r = place_smiles_on_sheet(app, std::string(kMaxSheetAtoms + 1, 'C'), *how);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.message, "structure refused: 10,001 atoms (the editor takes up to 10,000)");
    EXPECT_EQ(app.status_text, r.message);
    EXPECT_EQ(app.editor.graph.live_atom_count, 0);
  }
  EXPECT_THROW(read_sheet_smiles(std::string(kMaxSheetAtoms + 1, 'C')), SheetSmilesTooLarge);
}

// Each structure the road places is one undo step that takes exactly it away,
// on an empty sheet (into the editor) and beside what is there, wherever it goes.
TEST(SmilesToSheet, EachPlacingIsOneUndoStepThatRemovesJustIt) {
  const SmilesTarget targets[] = {{SmilesTarget::molecule, {}},
                                  {SmilesTarget::beside_content, {}},
                                  {SmilesTarget::centred, {150, 100}}};
  for (const SmilesTarget& target : targets) {
    qvtest::TestApp app;
    AppState* self = &app.state();
    app.editor.on_change = [self] { push_undo(*self); };
    SmilesPlacing how;
    how.target = target;
    auto atoms_on_sheet = [&] {
      int n = 0;
      for (const quorvane::SheetObject& o : flushed_document(app).current_sheet()->objects)
        if (const quorvane::PlacedFragment* f = o.as_fragment()) n += f->graph.live_atom_count;
      return n;
    };
    for (const char* smiles : {"CCO", "c1ccccc1", "CN"}) {
      quorvane::testing::next_frame(app);
      ASSERT_TRUE(place_smiles_on_sheet(app, smiles, how).ok) << smiles;
    }
    EXPECT_EQ(atoms_on_sheet(), 11) << int(target.kind);
    EXPECT_EQ(app.undo_stack.size(), 3u) << int(target.kind);
    for (int expected : {9, 3, 0}) {
      quorvane::testing::next_frame(app);
      undo(app);
      EXPECT_EQ(atoms_on_sheet(), expected) << int(target.kind);
    }
  }
}

// Placing a structure searches its rings twice, on an empty sheet and beside
// one: the reader's stereo pass, then the perception the layout and the placing
// share (the frames after it are counted with the frame loop's own test). It joins the working structure at once, as the look the frame's fold
// would have made (nothing is left to fold), selected; into the empty sheet's
// editor it brings its ring record along.
TEST(SmilesToSheet, PlacingSearchesTheRingsTwiceAndJoinsTheWorkingStructure) {
  const char* aspirin = "CC(=O)Oc1ccccc1C(=O)O";
  for (const SmilesTarget& target : {SmilesTarget{SmilesTarget::molecule, {}},
                                     SmilesTarget{SmilesTarget::beside_content, {}},
                                     SmilesTarget{SmilesTarget::centred, {150, 100}}}) {
    qvtest::TestApp app;
    SmilesPlacing how;
    how.target = target;
    for (int atoms : {13, 26}) {
      quorvane::testing::next_frame(app);
      // The canvas keeps the working structure's ring record current each frame.
      quorvane::update_ring_cache(app.editor.graph, app.caches.ring_cache);
      const uint64_t before = quorvane::sssr_perception_count();
      ASSERT_TRUE(place_smiles_on_sheet(app, aspirin, how).ok);
      EXPECT_EQ(quorvane::sssr_perception_count() - before, 2u) << int(target.kind) << " " << atoms;
      EXPECT_EQ(app.editor.graph.live_atom_count, atoms);
    }
    EXPECT_FALSE(merge_active_sheet_fragments(app));
    const quorvane::Sheet& sheet = *flushed_document(app).current_sheet();
    ASSERT_EQ(quorvane::free_structures(sheet).size(), 1u);
    const quorvane::PlacedFragment& f = *sheet.objects[quorvane::free_structures(sheet)[0]].as_fragment();
    EXPECT_EQ(f.id, app.edited_fragment_id);
    // The second aspirin is selected and drawn by look 1; a first one placed as
    // a structure of its own (not into the editor) is the fragment's own.
    EXPECT_EQ(app.selection.atoms.size(), 13u);
    EXPECT_EQ(app.selection.bonds.size(), 13u);
    EXPECT_EQ(f.looks.size(), 1u);
    for (int32_t a : app.selection.atoms) EXPECT_EQ(f.graph.atoms[size_t(a)].mol_slot, 1) << a;
  }
  qvtest::TestApp app;
  ASSERT_TRUE(place_smiles_on_sheet(app, aspirin, SmilesPlacing{}).ok);
  EXPECT_TRUE(quorvane::ring_record_matches(app.editor.graph, app.caches.ring_cache));
}

}  // namespace
