// The reaction, numbering and table commands on an editor's active sheet.
#include <gtest/gtest.h>
#include <imgui_internal.h>

#include <algorithm>
#include <map>

#include "chem/smiles_reader.h"
#include "core/graph_components.h"
#include "depict/drawn_bounds.h"
#include "depict/structure_plan.h"
#include "depict/structure_scene.h"
#include "document/fragment_merge.h"
#include "depict/object_bounds.h"
#include "gui/canvas/stoich_canvas.h"
#include "gui/commands/atom_number_labels.h"
#include "gui/commands/compound_numbers.h"
#include "gui/commands/numbering_panel.h"
#include "gui/commands/quick_reaction_step.h"
#include "gui/objects/reaction_panel.h"
#include "support/imgui_harness.h"
#include "workspace/command_fixtures.h"
#include "workspace/sheets/active_sheet_merge.h"
#include "workspace/sheets/editor_document.h"
#include "workspace/sheets/smiles_to_sheet.h"
#include "workspace/commands/reaction_commands.h"
#include "workspace/files/open_by_type.h"
#include "workspace/state/undo_history.h"

namespace {

using namespace quorvane;

// A structure of the SMILES placed on the active sheet with its atoms along a line
// from x0 to x0 + width at height y (scale 1); its id.
int32_t place(qvtest::TestApp& app, const std::string& smiles, float x0, float y, float width = 10) {
  PlacedFragment f;
  f.id = app.document.take_next_object_id();
  f.graph = parse_smiles(smiles);
  f.x = x0, f.y = y, f.scale = 1;
  int n = 0;
  for (int32_t a : f.graph.atom_slots()) (void)a, ++n;
  int i = 0;
  for (int32_t a : f.graph.atom_slots()) {
    f.graph.atoms[size_t(a)].x = n > 1 ? width * float(i++) / float(n - 1) : 0;
    f.graph.atoms[size_t(a)].y = 0;
  }
  app.document.current_sheet()->objects.emplace_back(std::move(f));
  return app.document.next_object_id - 1;
}

int32_t arrow(qvtest::TestApp& app, float x1, float y1, float x2, float y2) {
  PlacedArrow a;
  a.id = app.document.take_next_object_id();
  a.x1 = x1, a.y1 = y1, a.x2 = x2, a.y2 = y2, a.cx = (x1 + x2) / 2, a.cy = (y1 + y2) / 2;
  app.document.current_sheet()->objects.emplace_back(a);
  return a.id;
}

PlacedFragment& fragment(qvtest::TestApp& app, int32_t id) {
  return app.document.current_sheet()->object_by_id(id)->get<PlacedFragment>();
}

std::vector<const PlacedText*> captions(qvtest::TestApp& app) {
  std::vector<const PlacedText*> out;
  for (const SheetObject& o : app.document.current_sheet()->objects)
    if (const PlacedText* t = o.get_if<PlacedText>(); t && t->tnum > 0) out.push_back(t);
  return out;
}

class ReactionCommands : public ::testing::Test {
 protected:
  ReactionCommands() {
    app.document.sheets = {Sheet{}};
    app.edited_fragment_id = -1;
  }
  size_t steps() const { return app.undo_stack.size(); }
  qvtest::TestApp app;
};

TEST_F(ReactionCommands, APerceptionFailureIsReportedNotThrown) {
  const int32_t a = place(app, "CCO", 0, 50);
  arrow(app, 15, 50, 40, 50);
  place(app, "CC=O", 45, 50);
  fragment(app, a).graph.atom_live[1] = 0;  // a dead atom that a live bond still reaches
  for (int (*command)(AppState&) : {cmd_map_reaction, cmd_clean_up_reactions, cmd_mark_reaction_centres}) {
    app.status_text.clear();
    EXPECT_EQ(command(app), 0);
    EXPECT_EQ(app.status_text.rfind("ERROR: ", 0), 0u) << app.status_text;
  }
  app.status_text.clear();
  cmd_analyze_stoichiometry(app);
  EXPECT_EQ(app.status_text.rfind("ERROR: ", 0), 0u);
  app.status_text.clear();
  EXPECT_EQ(cmd_number_compounds(app), 0);
  EXPECT_EQ(app.status_text.rfind("ERROR: ", 0), 0u);
  EXPECT_EQ(steps(), 0u);
}

TEST_F(ReactionCommands, MapReactionKeepsOneNumberPerAtomThroughASchemeAndReservedNumbers) {
  const int32_t A = place(app, "CCCCCCO", 0, 50);
  arrow(app, 15, 50, 40, 50);
  const int32_t B = place(app, "CCCCCC=O", 45, 50);
  arrow(app, 60, 50, 85, 50);
  const int32_t C = place(app, "CCCCCC(=O)O", 90, 50);
  const int32_t other = place(app, "N", 0, 150);
  fragment(app, other).graph.atoms[0].atom_map = 1;  // outside every reaction: stays reserved
  const int pairs = cmd_map_reaction(app);
  EXPECT_GT(pairs, 0);
  EXPECT_EQ(steps(), 1u);
  EXPECT_EQ(fragment(app, other).graph.atoms[0].atom_map, 1);
  // The terminal methyl of A, B and C carries one number, and it is not the reserved 1.
  auto methyl_map = [&](int32_t id) {
    const MoleculeGraph& g = fragment(app, id).graph;
    for (int32_t a : g.atom_slots())
      if (g.atoms[size_t(a)].elem == 6 && g.implicit_hydrogens(a) == 3) return g.atoms[size_t(a)].atom_map;
    return -1;
  };
  EXPECT_GT(methyl_map(A), 1);
  EXPECT_EQ(methyl_map(A), methyl_map(B));
  EXPECT_EQ(methyl_map(B), methyl_map(C));
  EXPECT_EQ(app.editor.style.atom_map_mode, 1);
  // Numbers were handed out consecutively past the reserved one.
  EXPECT_EQ(next_free_map_number(app), int(fragment(app, C).graph.atom_slot_count) + 1);
}

// The marks of one kind the sheet's structures draw, each molecule in its own
// look as the canvas and the exports draw it.
int drawn_marks(qvtest::TestApp& app, PlanPart part) {
  Sheet sheet = *flushed_document(app).current_sheet();
  split_fragment_looks(sheet);
  int n = 0;
  for (const SheetObject& o : sheet.objects)
    if (const PlacedFragment* f = o.as_fragment()) {
      MoleculeGraph g = f->graph;
      RingCache rings;
      prepare_for_depiction(g, rings);
      update_ring_cache(g, rings);
      const StructurePlan plan = build_structure_plan(g, rings, f->style);
      for (const PlanTag& tag : plan.tags) n += tag.part == part;
    }
  return n;
}

// The molecules of a sheet are folded into one working structure, each later one
// drawn in a look of its own: what a command marks on them shows on each.
TEST_F(ReactionCommands, MapsAndCentresShowOnEveryMoleculeOfTheScheme) {
  place(app, "CCCCCCO", 0, 50);
  arrow(app, 15, 50, 40, 50);
  place(app, "CCCCCC=O", 45, 50);
  arrow(app, 60, 50, 85, 50);
  place(app, "CCCCCC(=O)O", 90, 50);
  load_active_sheet_into_editor(app);
  ASSERT_TRUE(merge_active_sheet_fragments(app));
  ASSERT_EQ(fragment(app, app.edited_fragment_id).looks.size(), 2u);
  const int pairs = cmd_map_reaction(app);
  ASSERT_GT(pairs, 0);
  EXPECT_EQ(app.status_text.rfind("mapped " + std::to_string(pairs) + " atom pairs across 2 arrows", 0), 0u);
  int mapped = 0;
  for (int32_t a : app.editor.graph.atom_slots()) mapped += app.editor.graph.atoms[size_t(a)].atom_map > 0;
  EXPECT_GT(mapped, pairs);  // the middle molecule's atoms are product and then reactant
  EXPECT_EQ(drawn_marks(app, PlanPart::kAtomMap), mapped);
  ++app.frame_count;  // a command of a later frame: an undo step of its own
  const int marked = cmd_mark_reaction_centres(app);
  ASSERT_GT(marked, 0);
  EXPECT_GT(drawn_marks(app, PlanPart::kReactionCentre), 0);
  const size_t step = steps();
  undo(app);  // the marks go with their display
  EXPECT_EQ(steps(), step - 1);
  EXPECT_EQ(drawn_marks(app, PlanPart::kReactionCentre), 0);
  EXPECT_EQ(cmd_clear_atom_mapping(app), mapped) << app.status_text;
  EXPECT_EQ(drawn_marks(app, PlanPart::kAtomMap), 0);
}

// The Fischer esterification as another toolkit writes it to an RXN file, opened
// and mapped: every heavy atom is mapped, the ester oxygen is the alcohol's and
// the water's the acid's (acyl-oxygen cleavage), so the centres are the broken
// acyl C-O bond and the new one.
TEST_F(ReactionCommands, TheFischerEsterificationFromAnRxnfileMapsTheAlcoholOxygenIntoTheEster) {
  open_files_by_type(app, {std::string(QV_TEST_DATA_DIR) + "/molfile_corpus/fischer_esterification.rxn"});
  ASSERT_EQ(app.status_text.rfind("ERROR", 0), std::string::npos) << app.status_text;
  EXPECT_EQ(cmd_map_reaction(app), 7);
  EXPECT_EQ(app.status_text, "mapped 7 atom pairs across 1 arrow");
  // Each oxygen's map number by the molecule it lies in (heavy atoms) and its heavy neighbours.
  std::map<std::pair<size_t, size_t>, std::vector<int>> oxygens;
  int unmapped = 0;
  for (MoleculeGraph* g : active_sheet_graphs(app))
    for (int32_t a : g->atom_slots()) {
      unmapped += g->atoms[size_t(a)].atom_map <= 0;
      if (g->atoms[size_t(a)].elem == 8)
        oxygens[{component_atoms(*g, a).size(), g->neighbors(a).size()}].push_back(g->atoms[size_t(a)].atom_map);
    }
  EXPECT_EQ(unmapped, 0);
  const auto number = [&](size_t molecule, size_t neighbours) {
    const auto it = oxygens.find({molecule, neighbours});
    return it == oxygens.end() || it->second.size() != 1 ? -1 : it->second[0];
  };
  EXPECT_GT(number(3, 1), 0);
  EXPECT_EQ(number(3, 1), number(6, 2));  // ethanol's oxygen is the ester's
  const std::vector<int>& acid = oxygens[{4, 1}];
  EXPECT_EQ(acid.size(), 2u);  // the acid's two oxygens, one of them the water's
  EXPECT_NE(std::find(acid.begin(), acid.end(), number(1, 0)), acid.end());
  ++app.frame_count;
  EXPECT_EQ(cmd_mark_reaction_centres(app), 2);
  EXPECT_EQ(app.status_text.rfind("marked 2 reaction-centre bonds", 0), 0u) << app.status_text;
}

// Number Atoms numbers each molecule of the working structure by itself: a
// steroid keeps its skeleton numbering beside other molecules, the count is
// what is drawn, and a selection narrows it to the molecules it touches.
TEST_F(ReactionCommands, NumberAtomsNumbersEachMoleculeAndDrawsWhatItCounts) {
  place(app, "CC(=O)Oc1ccccc1C(=O)O", 0, 50);
  place(app, "C[C@]12CC[C@H]3[C@@H](CCC4=CC(=O)CC[C@@]34C)[C@@H]1CC[C@@H]2O", 40, 50, 30);
  place(app, "Oc1ccccc1", 100, 50);
  load_active_sheet_into_editor(app);
  ASSERT_TRUE(merge_active_sheet_fragments(app));
  ASSERT_EQ(app.editor.style.atom_number_mode, 0);  // "show as" nothing
  app.settings.atom_number_scheme = 3;
  app.settings.atom_number_carbons = true;
  EXPECT_EQ(cmd_number_atoms(app), 19);
  EXPECT_EQ(app.status_text,
            "numbered 19 carbons (natural-product numbering); 2 molecules not numbered: no natural-product skeleton "
            "recognised here (steroid, terpene, alkaloid families only)");
  EXPECT_EQ(drawn_marks(app, PlanPart::kAtomNumber), 19);
  const MoleculeGraph& g = app.editor.graph;
  int hydroxy_carbons = 0;
  for (int32_t a : g.atom_slots()) {
    const auto it = g.atom_numbers.find(g.neighbors(a).empty() ? -1 : g.neighbors(a)[0]);
    if (g.atoms[size_t(a)].elem != 8 || g.implicit_hydrogens(a) != 1 || it == g.atom_numbers.end()) continue;
    EXPECT_EQ(it->second, "17");  // testosterone numbers after androstane
    ++hydroxy_carbons;
  }
  EXPECT_EQ(hydroxy_carbons, 1);

  app.settings.atom_number_scheme = 1;
  app.settings.atom_number_carbons = false;
  app.atom_number_first = 1;
  const int heavy = 13 + 21 + 7;
  EXPECT_EQ(cmd_number_atoms(app), heavy);
  EXPECT_EQ(app.status_text, "numbered " + std::to_string(heavy) + " atoms in 3 molecules (canonical order)");
  EXPECT_EQ(drawn_marks(app, PlanPart::kAtomNumber), heavy);
  int ones = 0;
  for (const auto& [atom, locant] : g.atom_numbers) ones += locant == "1";
  EXPECT_EQ(ones, 3);  // each molecule counts from the first number

  // An atom of the phenol selected: it alone is renumbered, the others keep theirs.
  int32_t phenol_oxygen = -1;
  for (int32_t a : g.atom_slots())
    if (g.atoms[size_t(a)].elem == 8 && g.neighbors(a).size() == 1 && g.atoms[size_t(g.neighbors(a)[0])].aromatic)
      phenol_oxygen = a;
  ASSERT_GE(phenol_oxygen, 0);
  app.selection.atoms.insert(phenol_oxygen);
  app.settings.atom_number_scheme = 0;
  app.settings.atom_number_carbons = true;
  EXPECT_EQ(cmd_number_atoms(app), 6);
  EXPECT_EQ(app.status_text, "numbered 6 carbons (IUPAC locants)");
  EXPECT_EQ(drawn_marks(app, PlanPart::kAtomNumber), heavy - 7 + 6);
}

TEST_F(ReactionCommands, SettingAMapNumberTakesItFromTheSameMoleculeOnly) {
  const int32_t a = place(app, "CCO", 0, 50), b = place(app, "CCO", 50, 50);
  MoleculeGraph& ga = fragment(app, a).graph;
  MoleculeGraph& gb = fragment(app, b).graph;
  ga.atoms[0].atom_map = 4;
  gb.atoms[0].atom_map = 4;
  ASSERT_TRUE(set_atom_map_number(app, ga, 2, 4));
  EXPECT_EQ(ga.atoms[0].atom_map, 0);
  EXPECT_EQ(ga.atoms[2].atom_map, 4);
  EXPECT_EQ(gb.atoms[0].atom_map, 4);
  EXPECT_FALSE(set_atom_map_number(app, ga, 9, 4));
  EXPECT_EQ(next_free_map_number(app), 1);
  ga.atoms[1].atom_map = 1;
  EXPECT_EQ(next_free_map_number(app), 2);
}

TEST_F(ReactionCommands, CompoundNumbersRecomputeMoveAndDropStaleCaptions) {
  const int32_t a = place(app, "CCO", 0, 50), b = place(app, "CC=O", 40, 50), c = place(app, "CN", 80, 50);
  app.compound_number_start = 71;
  EXPECT_EQ(cmd_number_compounds(app), 3);
  EXPECT_EQ(app.status_text, "numbered 3 compounds from 71 (reading order)");
  ASSERT_EQ(captions(app).size(), 3u);
  EXPECT_EQ(captions(app)[0]->text, "71");
  EXPECT_TRUE(captions(app)[0]->tflags & 1);
  EXPECT_FLOAT_EQ(captions(app)[0]->x, 5);
  EXPECT_FLOAT_EQ(captions(app)[0]->y, 54);
  // Moved structure: its caption follows; a keyed caption keeps its text.
  fragment(app, a).x = 200;
  app.document.current_sheet()->object_by_id(captions(app)[1]->id)->get<PlacedText>().text = "[[ald]]";
  EXPECT_EQ(cmd_number_compounds(app), 3);
  EXPECT_EQ(captions(app).size(), 3u);
  const PlacedText* moved = nullptr;
  for (const PlacedText* t : captions(app))
    if (t->x == 205) moved = t;
  ASSERT_NE(moved, nullptr);
  EXPECT_EQ(moved->text, "73");
  EXPECT_EQ(captions(app)[1]->text, "[[ald]]");
  EXPECT_EQ(captions(app)[1]->tnum, 71);
  // Deleting a structure removes its caption on the next run.
  auto& objects = app.document.current_sheet()->objects;
  objects.erase(objects.begin() + app.document.current_sheet()->object_index(c));
  EXPECT_EQ(cmd_number_compounds(app), 2);
  EXPECT_EQ(app.status_text, "numbered 2 compounds from 71 (reading order), 1 stale removed");
  (void)b;
  EXPECT_EQ(cmd_remove_compound_numbers(app), 2);
  EXPECT_EQ(app.status_text, "removed 2 compound numbers");
  EXPECT_EQ(cmd_remove_compound_numbers(app), 0);
  EXPECT_EQ(app.status_text, "no compound numbers on this sheet");
}

// Two structures grouped together share a group number: each still gets a caption
// of its own instead of both claiming the group's one caption.
TEST_F(ReactionCommands, CompoundsSharingAGroupGetACaptionEach) {
  const int32_t a = place(app, "CCO", 0, 50), b = place(app, "CN", 40, 50);
  for (int32_t id : {a, b})
    for (int32_t x : fragment(app, id).graph.atom_slots()) fragment(app, id).graph.atoms[size_t(x)].group = 5;
  EXPECT_EQ(cmd_number_compounds(app), 2);
  ASSERT_EQ(captions(app).size(), 2u);
  EXPECT_NE(captions(app)[0]->group, captions(app)[1]->group);
  EXPECT_EQ(cmd_number_compounds(app), 2);  // and a re-run keeps two
  EXPECT_EQ(captions(app).size(), 2u);
  std::set<std::string> texts;
  for (const PlacedText* t : captions(app)) texts.insert(t->text);
  EXPECT_EQ(texts, (std::set<std::string>{"1", "2"}));
}

TEST_F(ReactionCommands, KeyingAStructureGivesItOneFieldCaption) {
  ASSERT_TRUE(load_smiles_into_editor(app, "CCO.N"));
  cmd_key_structure(app);
  EXPECT_EQ(app.status_text, "select a structure to key");
  EXPECT_TRUE(captions(app).empty());
  app.selection.atoms.insert(1);
  cmd_key_structure(app);
  ASSERT_EQ(captions(app).size(), 1u);
  const PlacedText* caption = captions(app)[0];
  EXPECT_EQ(caption->text, "[[cpd1]]");
  EXPECT_EQ(caption->tnum, 1);
  EXPECT_FALSE(caption->tchem);
  EXPECT_EQ(caption->talign, 1);
  EXPECT_TRUE(caption->tflags & 1);
  EXPECT_EQ(app.inplace.text_edit_target, caption->id);
  // The molecule joined the caption's group; the other molecule did not.
  const MoleculeGraph& g = app.editor.graph;
  EXPECT_EQ(g.atoms[1].group, caption->group);
  int grouped = 0;
  for (int32_t a : g.atom_slots()) grouped += g.atoms[size_t(a)].group == caption->group;
  EXPECT_EQ(grouped, 3);
  // Keying it again opens the same caption.
  const int32_t id = caption->id;
  cmd_key_structure(app);
  ASSERT_EQ(captions(app).size(), 1u);
  EXPECT_EQ(captions(app)[0]->id, id);
  EXPECT_EQ(captions(app)[0]->text, "[[cpd1]]");
}

TEST_F(ReactionCommands, AtomNumbersByCanonicalOrderByHandAndTyped) {
  ASSERT_TRUE(load_smiles_into_editor(app, "OCCN"));
  app.settings.atom_number_scheme = 1;
  app.settings.atom_number_carbons = true;
  app.atom_number_first = 3;
  EXPECT_EQ(cmd_number_atoms(app), 2);
  EXPECT_EQ(app.status_text, "numbered 2 carbons (canonical order)");
  EXPECT_EQ(app.editor.style.atom_number_mode, 1);
  app.settings.atom_number_carbons = false;
  EXPECT_EQ(cmd_number_atoms(app), 4);
  EXPECT_EQ(cmd_remove_atom_numbers(app), 4);
  EXPECT_EQ(app.editor.style.atom_number_mode, 0);
  EXPECT_EQ(cmd_remove_atom_numbers(app), 0);
  EXPECT_EQ(app.status_text, "this molecule carries no atom numbers");
  // The name-based schemes come from the structure's own name (2-aminoethan-1-ol)
  // or say why there is none.
  app.settings.atom_number_scheme = 0;
  EXPECT_EQ(cmd_number_atoms(app), 2);
  EXPECT_EQ(app.status_text, "numbered 2 atoms (IUPAC locants)");
  EXPECT_EQ(cmd_remove_atom_numbers(app), 2);
  app.settings.atom_number_scheme = 3;
  EXPECT_EQ(cmd_number_atoms(app), 0);
  EXPECT_EQ(app.status_text,
            "Number Atoms: no natural-product skeleton recognised here (steroid, terpene, alkaloid families only)");
  // Testosterone numbers after androstane: the hydroxy carbon is 17.
  ASSERT_TRUE(load_smiles_into_editor(app, "C[C@]12CC[C@H]3[C@@H](CCC4=CC(=O)CC[C@@]34C)[C@@H]1CC[C@@H]2O"));
  EXPECT_EQ(cmd_number_atoms(app), 19);
  EXPECT_EQ(app.status_text, "numbered 19 atoms (natural-product numbering)");
  const MoleculeGraph& steroid = app.editor.graph;
  for (int32_t a : steroid.atom_slots())
    if (steroid.atoms[size_t(a)].elem == 8 && steroid.neighbors(a).size() == 1 &&
        steroid.bonds[size_t(steroid.incident_bonds(a)[0])].order == 1)
      EXPECT_EQ(steroid.atom_numbers.at(steroid.neighbors(a)[0]), "17");
  ASSERT_TRUE(load_smiles_into_editor(app, "OCCN"));
  // A typed locant moves from the atom that had it.
  ASSERT_TRUE(set_atom_number_label(app, 0, "3a"));
  ASSERT_TRUE(set_atom_number_label(app, 1, "3a"));
  EXPECT_FALSE(app.editor.graph.atom_numbers.count(0));
  EXPECT_EQ(app.editor.graph.atom_numbers.at(1), "3a");
  // The editor opens with at most 15 bytes, cut between characters.
  app.editor.graph.atom_numbers[2] = "12345678901234\xCE\xB1\xCE\xB2";
  open_atom_number_prompt(app, 2);
  EXPECT_STREQ(app.number_prompt_text, "12345678901234");
  app.settings.atom_number_scheme = 1;
  MoleculeGraph no_carbon = parse_smiles("O");
  app.editor.graph = no_carbon;
  app.settings.atom_number_carbons = true;
  EXPECT_EQ(cmd_number_atoms(app), 0);
  EXPECT_EQ(app.status_text, "Number Atoms: no carbon atoms to number");
}

TEST_F(ReactionCommands, QuickReactionStepDrawsTheArrowAndTheCopy) {
  struct Kind {
    int chosen, made;
  };
  for (const Kind k : {Kind{5, 5}, Kind{4, 4}, Kind{3, 0}, Kind{6, 0}, Kind{7, 0}, Kind{8, 0}}) {
    app.settings.arrow_kind = k.chosen;
    ASSERT_TRUE(load_smiles_into_editor(app, "CCO"));
    ++app.frame_count;
    const size_t before = steps();
    const int32_t id = cmd_quick_reaction_step(app);
    ASSERT_GT(id, 0);
    const PlacedArrow& a = app.document.current_sheet()->object_by_id(id)->get<PlacedArrow>();
    EXPECT_EQ(a.type, k.made);
    EXPECT_GE(steps(), before + 1);
  }
  // The first step from the original structure: arrow from x1 + 6 to x1 + 31, the copy 6 mm past its head.
  qvtest::TestApp fresh;
  ASSERT_TRUE(load_smiles_into_editor(fresh, "CCO"));
  const PlacedFragment before = *active_fragment(fresh);
  const SheetObject before_object(before);
  const ObjectBounds b0 = sheet_object_bounds(&before_object, &fresh.editor.graph);
  const int32_t id = cmd_quick_reaction_step(fresh);
  const PlacedArrow& a = fresh.document.current_sheet()->object_by_id(id)->get<PlacedArrow>();
  EXPECT_NEAR(a.x1, b0.x1 + 6, 1e-4);
  EXPECT_NEAR(a.x2, b0.x1 + 31, 1e-4);
  EXPECT_NEAR(a.y1, (b0.y0 + b0.y1) / 2, 1e-4);
  const PlacedFragment* copy = active_fragment(fresh);
  EXPECT_NE(copy->id, before.id);
  EXPECT_FLOAT_EQ(copy->y, before.y);
  EXPECT_FLOAT_EQ(copy->scale, before.scale);
  const SheetObject copy_object(*copy);
  EXPECT_NEAR(sheet_object_bounds(&copy_object, &fresh.editor.graph).x0, b0.x1 + 37, 1e-3);
  bool table = false;
  for (const SheetObject& o : fresh.document.current_sheet()->objects) table = table || o.kind() == SheetObject::STOICH_TABLE;
  EXPECT_TRUE(table);

  qvtest::TestApp empty;
  empty.status_text.clear();
  EXPECT_EQ(cmd_quick_reaction_step(empty), -1);
  EXPECT_EQ(empty.status_text, "Ctrl+Right: draw or select a structure first");
  EXPECT_TRUE(empty.undo_stack.empty());
}

// A working structure that holds a whole scheme (the sheet's free molecules
// share one): the step starts from the molecule with selected atoms, else the
// one furthest right, and copies it alone; a step that would leave the page to
// the right goes down; the new table lies under the old one, not over it.
TEST_F(ReactionCommands, QuickReactionStepCopiesOneMoleculeOfTheSchemeOntoThePage) {
  // Ethanol, acetone and pivalic acid, left to right, 8 graph units apart.
  auto scheme = [](qvtest::TestApp& a, float x) -> std::vector<std::vector<int32_t>> {
    EXPECT_TRUE(load_smiles_into_editor(a, "CCO.CC(C)=O.OC(=O)C(C)(C)C"));
    const MoleculeGraph& g = a.editor.graph;
    std::vector<uint8_t> seen;
    std::vector<std::vector<int32_t>> parts;
    for (int32_t atom : g.atom_slots())
      if (std::vector<int32_t> part = component_atoms(g, atom, seen); !part.empty()) parts.push_back(part);
    std::sort(parts.begin(), parts.end(), [](const auto& p, const auto& q) { return p.size() < q.size(); });
    float shift = 0;
    for (const std::vector<int32_t>& part : parts) {
      float lo = 1e9f;
      for (int32_t p : part) lo = std::min(lo, g.atoms[size_t(p)].x);
      for (int32_t p : part) a.editor.graph.atoms[size_t(p)].x += shift - lo;
      shift += 8;
    }
    active_fragment(a)->x = x;
    active_fragment(a)->y = 60;
    return parts;
  };
  qvtest::TestApp free_room;
  scheme(free_room, 20);
  ASSERT_GT(cmd_quick_reaction_step(free_room), 0);
  EXPECT_EQ(free_room.editor.graph.live_atom_count, 7) << "not the pivalic acid alone";

  qvtest::TestApp selected;
  const auto parts = scheme(selected, 20);
  selected.selection.atoms.insert(parts[1].front());  // an atom of the acetone
  ASSERT_GT(cmd_quick_reaction_step(selected), 0);
  EXPECT_EQ(selected.editor.graph.live_atom_count, 4) << "not the acetone";

  // Near the page's right edge the step goes down the page.
  qvtest::TestApp edge;
  scheme(edge, 200);
  const int32_t id = cmd_quick_reaction_step(edge);
  ASSERT_GT(id, 0);
  const Sheet& sheet = *edge.document.current_sheet();
  const PlacedArrow& down = sheet.object_by_id(id)->get<PlacedArrow>();
  EXPECT_NEAR(down.x1, down.x2, 1e-3);
  EXPECT_NEAR(down.y2 - down.y1, 25, 1e-3);
  const PlacedFragment* copy = active_fragment(edge);
  const SheetObject copy_object(*copy);
  const ObjectBounds cb = sheet_object_bounds(&copy_object, &edge.editor.graph);
  EXPECT_LT(cb.x1, sheet.page_width);
  EXPECT_NEAR(cb.y0, down.y2 + 6, 1e-3);
  // Twice more: each new table clear of the others.
  ASSERT_GT(cmd_quick_reaction_step(free_room), 0);
  ASSERT_GT(cmd_quick_reaction_step(free_room), 0);
  std::vector<const PlacedStoichTable*> tables;
  for (const SheetObject& o : free_room.document.current_sheet()->objects)
    if (const auto* t = o.get_if<PlacedStoichTable>()) tables.push_back(t);
  ASSERT_GE(tables.size(), 2u);
  for (size_t i = 0; i < tables.size(); ++i)
    for (size_t j = i + 1; j < tables.size(); ++j) {
      const PlacedStoichTable &p = *tables[i], &q = *tables[j];
      EXPECT_TRUE(p.x + p.w <= q.x || q.x + q.w <= p.x || p.y + p.h <= q.y || q.y + q.h <= p.y)
          << "tables " << p.id << " and " << q.id << " overlap";
    }
}

TEST_F(ReactionCommands, CleanUpMovesWholeStructuresOrTheirSpecies) {
  const int32_t a = place(app, "CCO", 0, 48);
  arrow(app, 30, 50, 60, 50);
  const int32_t p = place(app, "CC=O.N", 70, 52, 12);  // two products in one structure
  EXPECT_EQ(cmd_clean_up_reactions(app), 1);
  EXPECT_EQ(app.status_text, "cleaned up 1 reaction");
  // Moved as a whole, its drawing (the "OH" included) ending 3 mm before the arrow.
  const SheetObject* moved = app.document.current_sheet()->object_by_id(a);
  EXPECT_NEAR(drawn_object_bounds(moved).x1, 30 - 3, 1e-4);
  EXPECT_FLOAT_EQ(fragment(app, p).x, 70);             // its species moved atom by atom
  EXPECT_NE(fragment(app, p).graph.atoms[0].y, 0);
  qvtest::TestApp none;
  EXPECT_EQ(cmd_clean_up_reactions(none), 0);
  EXPECT_EQ(none.status_text, "no reaction found (molecules around a straight arrow)");
}

class TableEditing : public ReactionCommands {
 protected:
  void paint() {
    ui.frame([&] {
      ImGui::Begin("canvas");
      for (SheetObject& o : app.document.current_sheet()->objects)
        if (auto* t = o.get_if<PlacedStoichTable>()) draw_stoich_table_on_canvas(app, ImVec2(0, 0), *t);
      draw_stoich_cell_editor(app, ImVec2(0, 0));
      ImGui::End();
    });
  }
  PlacedStoichTable& table() {
    for (SheetObject& o : app.document.current_sheet()->objects)
      if (auto* t = o.get_if<PlacedStoichTable>()) return *t;
    throw std::runtime_error("no table");
  }
  // The centre of the painted cell (entry, column).
  std::pair<float, float> cell(int entry, int column) {
    for (const CellHitBox& b : app.stoich_hit_boxes[table().id])
      if (b.entry == entry && b.column == column) return {(b.x0 + b.x1) / 2, (b.y0 + b.y1) / 2};
    ADD_FAILURE() << "no cell " << entry << " " << column;
    return {-1, -1};
  }
  qvtest::ImGuiHarness ui;
};

TEST_F(TableEditing, DoubleClicksStepTheLimitingModeAndEditAmounts) {
  app.view.view_zoom = 4;
  place(app, "CCO", 0, 50);
  arrow(app, 15, 50, 40, 50);
  place(app, "CC=O", 45, 50);
  cmd_analyze_stoichiometry(app);
  EXPECT_EQ(app.status_text, "stoichiometry: 1 placed, 0 refreshed - double-click a cell to enter amounts");
  table().w = 1;  // a stale size takes the layout's on the next paint
  paint();
  EXPECT_FLOAT_EQ(table().w, stoichtab::layout_table({app.settings.stoich_columns, app.settings.stoich_layout}, table()).width);
  EXPECT_EQ(table().view_columns, app.settings.stoich_columns);
  const size_t before = steps();
  const char* messages[] = {"limiting: forced", "limiting: excluded",
                            "limiting: the solvent - put the reaction volume in vol mL", "limiting: auto"};
  for (const char* m : messages) {
    const auto [x, y] = cell(0, 3);
    ++app.frame_count;
    ASSERT_TRUE(edit_stoich_cell_at(app, table().id, x, y));
    EXPECT_EQ(app.status_text, m);
  }
  EXPECT_EQ(steps(), before + 4);
  EXPECT_EQ(table().rows[0].limiting, stoichtab::LimitingMode::Auto);
  // A derived cell is not for editing.
  const auto [mx, my] = cell(0, 10);
  EXPECT_FALSE(edit_stoich_cell_at(app, table().id, mx, my));
  // The editor shows the stored value; 0 typed into %cont restores 100; Escape discards.
  table().rows[0].sample_mg = 2.5;
  const auto [sx, sy] = cell(0, 5);
  ASSERT_TRUE(edit_stoich_cell_at(app, table().id, sx, sy));
  EXPECT_STREQ(app.stoich_cell_editor.text, "2.5");
  table().rows[0].content_pct = 50;
  const auto [cx, cy] = cell(0, 6);
  ASSERT_TRUE(edit_stoich_cell_at(app, table().id, cx, cy));
  paint();
  paint();  // the input takes the keyboard
  for (int k = 0; k < 2; ++k) {  // "50" erased
    ui.tap(quorvane::imgui_compat::Key::Backspace);
    paint();
  }
  ui.type("0");
  paint();
  ui.tap(quorvane::imgui_compat::Key::Enter);
  paint();
  EXPECT_DOUBLE_EQ(table().rows[0].content_pct, 100);
  EXPECT_EQ(app.stoich_cell_editor.table, -1);
  ASSERT_TRUE(edit_stoich_cell_at(app, table().id, sx, sy));
  paint();
  paint();
  ui.type("7");
  paint();
  ui.tap(quorvane::imgui_compat::Key::Escape);
  paint();
  EXPECT_DOUBLE_EQ(table().rows[0].sample_mg, 2.5);
  EXPECT_EQ(app.stoich_cell_editor.table, -1);
}

TEST_F(TableEditing, PanelInputsRestoreDefaultsForValuesNotAboveZero) {
  for (const char* typed : {"0", "-5", "42"}) {
    double content = 80;
    bool focus = true;
    auto body = [&] {
      ImGui::Begin("panel");
      if (focus) ImGui::SetKeyboardFocusHere();
      focus = false;
      input_amount(app, "##cont", &content, 52, "%.0f", 100);
      ImGui::End();
    };
    ui.frame(body);
    ui.frame(body);
    ui.type(typed);
    ui.frame(body);
    ui.tap(quorvane::imgui_compat::Key::Enter);
    ui.frame(body);
    ui.frame(body);
    EXPECT_DOUBLE_EQ(content, std::string(typed) == "42" ? 42 : 100) << typed;
  }
}

TEST_F(TableEditing, TheReactionAndNumberingWindowsReadTheSheetEveryFrame) {
  place(app, "CCO", 0, 50);
  arrow(app, 15, 50, 40, 50);
  place(app, "CC=O", 45, 50);
  app.settings.reaction_panel = true;
  app.numbering_panel_open = true;
  auto windows = [&] {
    draw_reaction_panel(app);
    draw_numbering_panel(app);
  };
  ui.frames(2, windows);
  EXPECT_TRUE(ImGui::FindWindowByName("Reaction") && ImGui::FindWindowByName("Reaction")->WasActive);
  EXPECT_TRUE(ImGui::FindWindowByName("Numbering") && ImGui::FindWindowByName("Numbering")->WasActive);
  // The quick table keeps an amount per species, its equivalents the coefficient.
  ASSERT_EQ(app.panel_amounts.size(), 2u);
  for (const auto& [key, amount] : app.panel_amounts) EXPECT_FLOAT_EQ(amount.equiv, 1);
  app.panel_amounts.begin()->second.mass_mg = 46;
  cmd_analyze_stoichiometry(app);
  EXPECT_DOUBLE_EQ(table().rows[0].sample_mg, 46);
  ui.frames(2, windows);  // now the placed table's editor
  EXPECT_TRUE(ImGui::FindWindowByName("Reaction")->WasActive);
}

}  // namespace
