// CIF imports in the editor: the block list, the cell repeat, the 3D view flag
// and the molecules drawn on the sheet.
#include "workspace/files/crystal_commands.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <set>
#include <tuple>

#include "chem/ring_cache.h"
#include "chem/sssr.h"
#include "document/document_fixtures.h"
#include "formats/crystal/crystal_import.h"
#include "menu_fixtures.h"
#include "workspace/sheets/editor_document.h"
#include "workspace/files/open_by_type.h"
#include "workspace/sheets/background_layout.h"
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

// A periodic cubic grid of carbons 1.5 A apart, n per edge: 3 n^3 bonds.
std::string grid_cif(int n) {
  const std::string a = std::to_string(1.5 * n);
  std::string t = "data_grid\n_cell_length_a " + a + "\n_cell_length_b " + a + "\n_cell_length_c " + a +
                  "\nloop_\n_atom_site_label\n_atom_site_type_symbol\n_atom_site_fract_x\n_atom_site_fract_y\n"
                  "_atom_site_fract_z\n";
  for (int i = 0; i < n * n * n; ++i)
    t += "C" + std::to_string(i) + " C " + std::to_string(double(i / (n * n)) / n) + " " +
         std::to_string(double(i / n % n) / n) + " " + std::to_string(double(i % n) / n) + "\n";
  return t;
}

using CrystalCommandsTest = qvtest::MenuTest;

}  // namespace

TEST_F(CrystalCommandsTest, ImportKeepsTheBlocksAndShowsTheFirstThatBuilds) {
  const std::string path = dir.write("two.cif", kNoCell + kRockSalt);
  std::string report;
  ASSERT_TRUE(import_cif_file(*app, path, report));
  finish_layouts();
  EXPECT_TRUE(app->view3d.message.ends_with("  (1 unbuildable blocks skipped)")) << app->view3d.message;
  EXPECT_EQ(app->crystal.blocks.size(), 2u);
  EXPECT_EQ(app->crystal.selected, 1);
  EXPECT_EQ(app->crystal.source_path, path);
  EXPECT_EQ(app->editor.graph.live_atom_count, 8);
  EXPECT_EQ(app->editor.graph.conformers.size(), 1u);
  EXPECT_EQ(app->crystal.stamp, app->editor.graph.topology_hash());

  app->crystal.cells = 2;
  ASSERT_TRUE(crystal_block_report(*app, 1, report));
  finish_layouts();
  EXPECT_EQ(app->view3d.message.rfind("8 cells of data_NaCl: 64 atoms", 0), 0u) << app->view3d.message;
  EXPECT_FALSE(crystal_block_report(*app, 5, report));
  EXPECT_EQ(report, "ERROR: no such crystal block");

  // A salt is one network: nothing to draw, nothing changes.
  const size_t objects = app->document.sheets[0].objects.size();
  const size_t steps = app->undo_stack.size();
  draw_crystal_molecules_command(*app);
  finish_layouts();
  EXPECT_EQ(app->view3d.message, "this crystal is an extended network - no molecules to draw");
  EXPECT_EQ(status(), app->view3d.message);
  EXPECT_EQ(app->undo_stack.size(), steps);
  EXPECT_EQ(app->document.sheets[0].objects.size(), objects);
}

TEST_F(CrystalCommandsTest, UnbuildableFilesEmptyTheListAndUnreadableOnesKeepIt) {
  std::string report;
  ASSERT_TRUE(import_cif_file(*app, dir.write("salt.cif", kRockSalt), report));
  finish_layouts();
  const std::string syntax = dir.write("syntax.cif", "loop_ garbage");
  EXPECT_FALSE(import_cif_file(*app, syntax, report));
  EXPECT_TRUE(report.starts_with("ERROR: ") && report.ends_with(" (" + syntax + ")")) << report;
  EXPECT_EQ(app->crystal.blocks.size(), 1u);  // read failure: unchanged
  const std::string none = dir.file("none.cif");
  EXPECT_FALSE(import_cif_file(*app, none, report));
  EXPECT_EQ(report, "ERROR: cannot open " + none);
  EXPECT_FALSE(import_cif_file(*app, dir.write("empty.cif", ""), report));
  EXPECT_EQ(report, "ERROR: no structure block (atom sites + coordinates) in the file (" + dir.file("empty.cif") + ")");
  const std::string bad = dir.write("bad.cif", kNoCell);
  EXPECT_FALSE(import_cif_file(*app, bad, report));
  EXPECT_EQ(report, "ERROR: data_bad: fractional coordinates without a unit cell");
  EXPECT_TRUE(app->crystal.blocks.empty());
  EXPECT_TRUE(app->crystal.source_path.empty());
}

TEST_F(CrystalCommandsTest, DrawTwoDPlacesTheMoleculesOfOneCellAndLeavesTheThreeDView) {
  open_files_by_type(*app, {dir.write("ice.cif", kWater)});
  finish_layouts();
  ASSERT_TRUE(app->view.view_3d) << app->view3d.message;
  app->crystal.cells = 3;
  std::string report;
  ASSERT_TRUE(cmd_draw_crystal_molecules(*app, report)) << report;
  EXPECT_EQ(report, "drawing the molecules of data_ice ...");
  EXPECT_TRUE(app->view.view_3d) << "nothing drawn before the worker is done";
  finish_layouts();
  EXPECT_EQ(app->view3d.message, "drew 1 molecule of data_ice");  // the two waters are one distinct molecule
  EXPECT_EQ(status(), app->view3d.message);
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
  finish_layouts();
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
  finish_layouts();
  std::string report;
  ASSERT_TRUE(cmd_draw_crystal_molecules(*app, report)) << report;
  finish_layouts();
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
  EXPECT_EQ(atoms_on_sheet(), 3) << "nothing placed before the perception is done";
  finish_layouts();
  EXPECT_EQ(app->editor.graph.live_atom_count, 8);  // the crystal is the structure being edited
  EXPECT_EQ(app->editor.graph.conformers.size(), 1u);
  EXPECT_EQ(atoms_on_sheet(), 3 + 8);
  // Another cell repeat (a later frame) shows the crystal in place of the one
  // shown, beside the ethanol still.
  ++app->frame_count;
  app->crystal.cells = 2;
  ASSERT_TRUE(crystal_block_report(*app, 0, report));
  finish_layouts();
  EXPECT_EQ(atoms_on_sheet(), 3 + 64);
  undo(*app);
  undo(*app);
  EXPECT_EQ(atoms_on_sheet(), 3);
}

// A block is built at once and perceived and laid out off the frame, where its
// rings are searched: the import returns with nothing placed, and the frame it
// lands on searches no rings, the canvas taking the record of the structure it
// shows. A block built again (another cell repeat) goes the same way.
TEST_F(CrystalCommandsTest, ABlockIsPerceivedOffTheFrameAndLandsWithItsRingRecord) {
  std::string report;
  const uint64_t before = quorvane::sssr_perception_count();
  ASSERT_TRUE(import_cif_file(*app, dir.write("grid.cif", grid_cif(4)), report));
  EXPECT_EQ(report, "perceiving and laying out data_grid (64 atoms) ...");
  EXPECT_TRUE(background_layout_running(*app));
  EXPECT_EQ(app->editor.graph.live_atom_count, 0);
  EXPECT_TRUE(app->undo_stack.empty());
  finish_layouts();
  EXPECT_EQ(quorvane::sssr_perception_count(), before) << "rings searched on the frame";
  EXPECT_EQ(app->editor.graph.live_atom_count, 64);
  EXPECT_EQ(app->undo_stack.size(), 1u);
  EXPECT_TRUE(app->view.view_3d);
  EXPECT_EQ(app->view3d.message.rfind("unit cell of data_grid: 64 atoms", 0), 0u) << app->view3d.message;
  EXPECT_EQ(status(), kCrystalViewHint);
  ASSERT_TRUE(quorvane::ring_record_matches(app->editor.graph, app->caches.ring_cache));
  EXPECT_EQ(app->caches.ring_cache.rings.size(), 129u);

  app->crystal.cells = 2;
  ++app->frame_count;
  const uint64_t again = quorvane::sssr_perception_count();
  ASSERT_TRUE(crystal_block_report(*app, 0, report));
  finish_layouts();
  EXPECT_EQ(quorvane::sssr_perception_count(), again);
  EXPECT_EQ(app->editor.graph.live_atom_count, 512);
  EXPECT_EQ(app->view3d.message.rfind("8 cells of data_grid: 512 atoms", 0), 0u) << app->view3d.message;
  EXPECT_TRUE(quorvane::ring_record_matches(app->editor.graph, app->caches.ring_cache));
}

// Eight cells of a ring network hold more rings than ring perception takes: the
// failure off the frame is the report (message and status), and the crystal
// shown before stays as it was, with no undo step.
TEST_F(CrystalCommandsTest, ABlockThatFailsOffTheFrameLeavesTheShownOneAsItWas) {
  std::string report;
  ASSERT_TRUE(import_cif_file(*app, dir.write("grid.cif", grid_cif(8)), report));
  finish_layouts();
  ASSERT_EQ(app->editor.graph.live_atom_count, 512) << app->view3d.message;
  const std::string shown = quorvane::testing::document_text(flushed_document(*app));
  const size_t steps = app->undo_stack.size();
  app->crystal.cells = 2;
  ++app->frame_count;
  ASSERT_TRUE(crystal_block_report(*app, 0, report));
  finish_layouts();
  EXPECT_EQ(app->view3d.message.rfind("ERROR: ring perception stopped: 4096 atoms", 0), 0u) << app->view3d.message;
  EXPECT_EQ(status(), app->view3d.message);
  EXPECT_EQ(app->editor.graph.live_atom_count, 512);
  EXPECT_EQ(quorvane::testing::document_text(flushed_document(*app)), shown);
  EXPECT_EQ(app->undo_stack.size(), steps);
}

// The block comes to the editor in canonical atom order: its positions in the
// crystal follow each atom there (a renumbering without them moves sodium ions
// onto each other's places, and their bonds to the chlorides stretch).
TEST_F(CrystalCommandsTest, EachAtomKeepsItsPositionInTheCrystal) {
  std::string report;
  ASSERT_TRUE(import_cif_file(*app, dir.write("salt.cif", kRockSalt), report));
  finish_layouts();
  // Bond lengths in hundredths of an angstrom, by the two elements bonded.
  auto lengths = [](const quorvane::MoleculeGraph& g, const quorvane::Conformer& c) {
    std::map<int32_t, size_t> row;
    for (int32_t a : g.atom_slots()) row.emplace(a, row.size());
    std::multiset<std::tuple<int, int, long>> out;
    for (int32_t b : g.bond_slots()) {
      const quorvane::BondRecord& r = g.bonds[size_t(b)];
      const auto& p = c.coords.at(row.at(r.atom1));
      const auto& q = c.coords.at(row.at(r.atom2));
      const int e1 = g.atoms[size_t(r.atom1)].elem, e2 = g.atoms[size_t(r.atom2)].elem;
      out.insert({std::min(e1, e2), std::max(e1, e2),
                  std::lround(100 * std::hypot(p[0] - q[0], p[1] - q[1], p[2] - q[2]))});
    }
    return out;
  };
  quorvane::CrystalBlockLoad built = quorvane::build_crystal_block(app->crystal.blocks, 0, 1);
  quorvane::perceive_crystal_block(built);
  ASSERT_EQ(app->editor.graph.conformers.size(), 1u);
  EXPECT_EQ(lengths(app->editor.graph, app->editor.graph.conformers[0]), lengths(built.graph, built.conformer));
}
