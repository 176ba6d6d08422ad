// CIF imports in the editor: the block list, the cell repeat, the 3D view flag
// and the molecules drawn on the sheet.
#include "workspace/files/crystal_commands.h"

#include <gtest/gtest.h>

#include "menu_fixtures.h"
#include "workspace/sheets/editor_document.h"
#include "workspace/files/open_by_type.h"
#include "workspace/state/undo_history.h"

namespace {

const std::string kNoCell =
    "data_bad\nloop_\n_atom_site_label\n_atom_site_fract_x\n_atom_site_fract_y\n"
    "_atom_site_fract_z\nC1 0 0 0\n";
const std::string kRockSalt =
    "data_NaCl\n_space_group_name_H-M_alt 'F m -3 m'\n_cell_length_a 5.6402\n"
    "_cell_length_b 5.6402\n_cell_length_c 5.6402\nloop_\n_atom_site_label\n"
    "_atom_site_type_symbol\n_atom_site_fract_x\n_atom_site_fract_y\n_atom_site_fract_z\n"
    "Na1 Na+ 0 0 0\nCl1 Cl- 0.5 0.5 0.5\n";
// Two water molecules far apart in a P 1 cell of 20 angstrom.
const std::string kWater =
    "data_ice\n_space_group_name_H-M_alt 'P 1'\n_cell_length_a 20\n_cell_length_b 20\n"
    "_cell_length_c 20\nloop_\n_atom_site_label\n_atom_site_fract_x\n_atom_site_fract_y\n"
    "_atom_site_fract_z\nO1 0.1 0.1 0.1\nH1 0.148 0.1 0.1\nH2 0.088 0.1465 0.1\n"
    "O2 0.5 0.5 0.5\nH3 0.548 0.5 0.5\nH4 0.488 0.5465 0.5\n";

using CrystalCommandsTest = qvtest::MenuTest;

}  // namespace

TEST_F(CrystalCommandsTest, ImportKeepsTheBlocksAndShowsTheFirstThatBuilds) {
  const std::string path = dir.write("two.cif", kNoCell + kRockSalt);
  std::string report;
  ASSERT_TRUE(import_cif_file(*app, path, report));
  EXPECT_TRUE(report.ends_with("  (1 unbuildable blocks skipped)")) << report;
  EXPECT_EQ(app->crystal.blocks.size(), 2u);
  EXPECT_EQ(app->crystal.selected, 1);
  EXPECT_EQ(app->crystal.source_path, path);
  EXPECT_EQ(app->editor.graph.live_atom_count, 8);
  EXPECT_EQ(app->editor.graph.conformers.size(), 1u);
  EXPECT_EQ(app->crystal.stamp, app->editor.graph.topology_hash());

  app->crystal.cells = 2;
  ASSERT_TRUE(crystal_block_report(*app, 1, report));
  EXPECT_EQ(report.rfind("8 cells of data_NaCl: 64 atoms", 0), 0u) << report;
  EXPECT_FALSE(crystal_block_report(*app, 5, report));
  EXPECT_EQ(report, "ERROR: no such crystal block");

  // A salt is one network: nothing to draw, nothing changes.
  const size_t objects = app->document.sheets[0].objects.size();
  EXPECT_FALSE(cmd_draw_crystal_molecules(*app, report));
  EXPECT_EQ(report, "this crystal is an extended network - no molecules to draw");
  EXPECT_EQ(app->document.sheets[0].objects.size(), objects);
}

TEST_F(CrystalCommandsTest, UnbuildableFilesEmptyTheListAndUnreadableOnesKeepIt) {
  std::string report;
  ASSERT_TRUE(import_cif_file(*app, dir.write("salt.cif", kRockSalt), report));
  EXPECT_FALSE(import_cif_file(*app, dir.write("syntax.cif", "loop_ garbage"), report));
  EXPECT_EQ(app->crystal.blocks.size(), 1u);  // read failure: unchanged
  const std::string bad = dir.write("bad.cif", kNoCell);
  EXPECT_FALSE(import_cif_file(*app, bad, report));
  EXPECT_EQ(report, "ERROR: data_bad: fractional coordinates without a unit cell");
  EXPECT_TRUE(app->crystal.blocks.empty());
  EXPECT_TRUE(app->crystal.source_path.empty());
}

TEST_F(CrystalCommandsTest, DrawTwoDPlacesTheMoleculesOfOneCellAndLeavesTheThreeDView) {
  open_files_by_type(*app, {dir.write("ice.cif", kWater)});
  ASSERT_TRUE(app->view.view_3d) << app->view3d.message;
  app->crystal.cells = 3;
  std::string report;
  ASSERT_TRUE(cmd_draw_crystal_molecules(*app, report)) << report;
  EXPECT_EQ(report, "drew 1 molecule of data_ice");  // the two waters are one distinct molecule
  EXPECT_FALSE(app->view.view_3d);
  EXPECT_FALSE(app->undo_stack.empty());
  // The placed water is the structure being edited.
  const quorvane::MoleculeGraph& g = app->editor.graph;
  int oxygens = 0;
  for (int32_t a : g.atom_slots()) oxygens += g.atoms[size_t(a)].elem == 8;
  EXPECT_EQ(oxygens, 1);
  EXPECT_GT(app->edited_fragment_id, 0);
  EXPECT_TRUE(app->editor.style.charge_circled);

  // A second click adds no second copy while the first is on the sheet; once it
  // is gone the click draws it again.
  auto waters = [&] {
    int n = 0;
    for (const quorvane::SheetObject& o : flushed_document(*app).current_sheet()->objects)
      if (const quorvane::PlacedFragment* f = o.as_fragment())
        for (int32_t a : f->graph.atom_slots()) n += f->graph.atoms[size_t(a)].elem == 8;
    return n;
  };
  const int drawn = waters();  // the crystal itself is on the sheet too
  ++app->frame_count;
  EXPECT_FALSE(cmd_draw_crystal_molecules(*app, report));
  EXPECT_EQ(report, "these molecules are on the sheet already (Draw 2D draws them once)");
  EXPECT_EQ(waters(), drawn);
  undo(*app);
  const int gone = waters();
  ASSERT_LT(gone, drawn);
  ++app->frame_count;
  EXPECT_TRUE(cmd_draw_crystal_molecules(*app, report)) << report;
  EXPECT_EQ(waters(), gone + 1);
}

// Molecules drawn from a crystal go beside what the sheet shows, never under a
// table lying where they would otherwise land.
TEST_F(CrystalCommandsTest, DrawTwoDPutsTheMoleculesClearOfATable) {
  draw("CCO");
  quorvane::PlacedStoichTable table;
  table.id = app->document.take_next_object_id();
  table.x = 2, table.y = 2, table.w = 290, table.h = 120;
  table.rows.resize(1);
  app->document.current_sheet()->objects.emplace_back(table);
  ++app->frame_count;
  open_files_by_type(*app, {dir.write("ice.cif", kWater)});
  std::string report;
  ASSERT_TRUE(cmd_draw_crystal_molecules(*app, report)) << report;
  // The drawn water is the structure being edited.
  const quorvane::PlacedFragment& f = app->document.current_sheet()->object_by_id(app->edited_fragment_id)->get<quorvane::PlacedFragment>();
  const quorvane::MoleculeGraph& g = app->editor.graph;
  int checked = 0;
  for (int32_t a : g.atom_slots()) {
    const float y = f.y + f.scale * g.atoms[size_t(a)].y;
    EXPECT_GT(y, table.y + table.h) << "the water lies under the table";
    ++checked;
  }
  EXPECT_GT(checked, 0);
}

// An import adds the crystal to the sheet: the structures drawn before stay, and
// one undo takes the crystal away again.
TEST_F(CrystalCommandsTest, ImportAddsTheCrystalBesideWhatIsDrawn) {
  draw("CCO");
  auto atoms_on_sheet = [&] {
    int n = 0;
    for (const quorvane::SheetObject& o : flushed_document(*app).current_sheet()->objects)
      if (const quorvane::PlacedFragment* f = o.as_fragment()) n += f->graph.live_atom_count;
    return n;
  };
  ASSERT_EQ(atoms_on_sheet(), 3);
  ++app->frame_count;  // each step in a frame of its own
  std::string report;
  ASSERT_TRUE(import_cif_file(*app, dir.write("salt.cif", kRockSalt), report)) << report;
  EXPECT_EQ(app->editor.graph.live_atom_count, 8);  // the crystal is the structure being edited
  EXPECT_EQ(app->editor.graph.conformers.size(), 1u);
  EXPECT_EQ(atoms_on_sheet(), 3 + 8);
  // Another cell repeat (a later frame) shows the crystal in place of the one
  // shown, beside the ethanol still.
  ++app->frame_count;
  app->crystal.cells = 2;
  ASSERT_TRUE(crystal_block_report(*app, 0, report));
  EXPECT_EQ(atoms_on_sheet(), 3 + 64);
  undo(*app);
  undo(*app);
  EXPECT_EQ(atoms_on_sheet(), 3);
}
