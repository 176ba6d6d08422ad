#include "workspace/sheets/smiles_to_sheet.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

#include "chem/ring_cache.h"
#include "chem/sssr.h"
#include "core/formula.h"
#include "document/fragment_merge.h"
#include "document/free_placement.h"
#include "support/test_app.h"
#include "workspace/sheets/active_sheet_merge.h"
#include "workspace/sheets/background_layout.h"
#include "workspace/sheets/editor_document.h"
#include "workspace/sheets/placement.h"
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

// An ionic metallocene comes onto the sheet as a sandwich: the lone metal ion
// bonded to each atom of one or two rings; three rings, or a metal already
// bonded, stay as written.
TEST(SmilesToSheet, ALoneMetalIonBesideItsRingsLandsAsASandwich) {
  const struct {
    const char* smiles;
    int dative;
  } cases[] = {
      {"[Fe+2].[cH-]1cccc1.[cH-]1cccc1", 10},
      {"[Cr].c1ccccc1.c1ccccc1", 12},
      {"[Fe+2].[cH-]1cccc1.[cH-]1cccc1.[cH-]1cccc1", 0},
      {"Cl[Fe+].[cH-]1cccc1", 0},
  };
  for (const auto& c : cases) {
    qvtest::TestApp app;
    ASSERT_TRUE(place_smiles_on_sheet(app, c.smiles, SmilesPlacing{}).ok) << c.smiles;
    const quorvane::MoleculeGraph& g = app.editor.graph;
    int dative = 0;
    for (int32_t b : g.bond_slots()) dative += g.bonds[size_t(b)].bond_type == quorvane::BT_DATIVE;
    EXPECT_EQ(dative, c.dative) << c.smiles;
    EXPECT_TRUE(quorvane::ring_record_matches(g, app.caches.ring_cache)) << c.smiles;
  }
}

// A chain of benzene rings joined by implicit bonds ("c1ccc(cc1)" repeated, as
// databases write it) lands with its rings aromatic, on the frame (13 rings, laid
// out in pieces) and off it (24 rings, 144 atoms): the formula is the chain's.
TEST(SmilesToSheet, ARingChainWrittenWithImplicitBondsKeepsItsRings) {
  const struct {
    int rings;
    const char* formula;
    bool off_frame;
  } cases[] = {{13, "C78H54", false}, {24, "C144H98", true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.rings);
    std::string smiles;
    for (int i = 1; i < c.rings; ++i) smiles += "c1ccc(cc1)";
    qvtest::TestApp app;
    ASSERT_TRUE(place_smiles_on_sheet(app, smiles + "c1ccccc1", SmilesPlacing{}).ok);
    EXPECT_EQ(background_layout_running(app), c.off_frame);
    const auto give_up = std::chrono::steady_clock::now() + std::chrono::minutes(2);
    while (pump_background_layout(app) && std::chrono::steady_clock::now() < give_up)
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_EQ(quorvane::ElementCounts::from_graph(app.editor.graph).hill_formula(), c.formula);
    const quorvane::PlacedFragment* f = flushed_document(app).current_sheet()->objects.at(0).as_fragment();
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(quorvane::ElementCounts::from_graph(f->graph).hill_formula(), c.formula);
  }
}

}  // namespace

namespace {

// The drawn boxes of every molecule and object on the active sheet.
std::vector<quorvane::ObjectBounds> molecule_boxes(qvtest::TestApp& app) {
  const quorvane::Sheet& sheet = *flushed_document(app).current_sheet();
  return quorvane::occupied_boxes(sheet);
}

// Closer than gap mm.
bool overlap(const quorvane::ObjectBounds& a, const quorvane::ObjectBounds& b, float gap) {
  return a.x0 < b.x1 + gap && b.x0 < a.x1 + gap && a.y0 < b.y1 + gap && b.y0 < a.y1 + gap;
}

}  // namespace

// A structure placed beside the content keeps clear of every drawn box, its own
// labels counted; a set of molecules larger than the page is set in rows in
// reading order, inside the page's margins, and the page grows downwards to
// hold it; one undo step takes it away with the page's growth.
TEST(SmilesToSheet, PlacedStructuresKeepClearAndALargeSetGrowsThePage) {
  std::string set;
  for (int i = 0; i < 40; ++i) set += std::string(i ? "." : "") + (i % 2 ? "OCCCCCCCCCCCc1ccccc1" : "NCCCCCCCCCCc1ccncc1");
  struct Case {
    const char* first;   // what the sheet holds before ("" for nothing)
    bool text;           // and a text where the next structure would go
    const char* placed;  // what is placed
    bool grows;          // the page grows to hold it
  };
  const Case cases[] = {
      {"OC(=O)c1ccccc1O", false, "CCO", false},
      {"OC(=O)c1ccccc1O", true, "ClCCCCl", false},
      {"OC(=O)c1ccccc1O.OC(=O)c1ccccc1O.CCCCCCCCO", true, "OCCO", false},
      {"OC(=O)c1ccccc1O", false, set.c_str(), true},
      {"", false, set.c_str(), true},
  };
  for (const Case& c : cases) {
    const size_t n = size_t(&c - cases);
    qvtest::TestApp app;
    SmilesPlacing how;
    how.at_once = true;
    quorvane::testing::next_frame(app);
    if (*c.first) ASSERT_TRUE(place_smiles_on_sheet(app, c.first, how).ok);
    if (c.text) {
      float x0, y0, x1, y1;
      ASSERT_TRUE(placed_structures_bounds(app, x0, y0, x1, y1));
      quorvane::PlacedText t;
      t.id = app.document.next_object_id++;
      // A narrow column of text just where the next structure would go: it
      // steps to the side, its end labels facing the text.
      t.x = x1 + 14, t.y = y0 - 10;
      t.text = "1\n2\n3\n4\n5\n6\n7\n8";
      app.document.current_sheet()->objects.emplace_back(std::move(t));
    }
    quorvane::testing::next_frame(app);
    const size_t before = *c.first ? molecule_boxes(app).size() : 0;
    const float height = flushed_document(app).current_sheet()->page_height;
    ASSERT_TRUE(place_smiles_on_sheet(app, c.placed, how).ok) << "case " << n;
    const quorvane::Sheet& sheet = *flushed_document(app).current_sheet();
    const std::vector<quorvane::ObjectBounds> boxes = molecule_boxes(app);
    ASSERT_GT(boxes.size(), before) << "case " << n;
    for (size_t i = 0; i < boxes.size(); ++i) {
      const quorvane::ObjectBounds& b = boxes[i];
      EXPECT_TRUE(b.x0 >= 10 && b.y0 >= 10 && b.x1 <= sheet.page_width - 10 && b.y1 <= sheet.page_height - 10)
          << "case " << n << ": molecule " << i << " at " << b.x0 << "," << b.y0 << " - " << b.x1 << "," << b.y1
          << " on a page of " << sheet.page_width << " x " << sheet.page_height;
      // What was there is not touched (3 mm apart, to the eye), and the new
      // molecules do not overlap one another.
      for (size_t j = 0; j < i; ++j)
        if (i >= before)
          EXPECT_FALSE(overlap(b, boxes[j], j < before ? 3.0f : 0.0f))
              << "case " << n << ": drawn boxes " << j << " and " << i << " overlap";
    }
    EXPECT_EQ(sheet.page_height > height, c.grows) << "case " << n;
    EXPECT_EQ(sheet.size == quorvane::PAGE_CUSTOM, c.grows) << "case " << n;
    if (!c.grows) continue;
    // Reading order: each molecule after the one before it, on its row or below.
    for (size_t i = before + 1; i < boxes.size(); ++i)
      EXPECT_TRUE(boxes[i].y0 >= boxes[i - 1].y1 || boxes[i].x0 > boxes[i - 1].x1) << "molecule " << i;
    if (*c.first) {
      quorvane::testing::next_frame(app);
      undo(app);
      EXPECT_EQ(flushed_document(app).current_sheet()->page_height, height);
      EXPECT_EQ(molecule_boxes(app).size(), before);
    }
  }
  // A chain wider than the page cannot lie on it: the status line says so, to a
  // caller that reports itself too.
  qvtest::TestApp app;
  SmilesPlacing how;
  how.at_once = true;
  how.quiet = true;
  ASSERT_TRUE(place_smiles_on_sheet(app, "c1ccccc1", how).ok);
  quorvane::testing::next_frame(app);
  ASSERT_TRUE(place_smiles_on_sheet(app, std::string(72, 'C'), how).ok);
  EXPECT_EQ(app.status_text, "1 molecule lies past the page");
}
