// Molfile, SD and XYZ imports into the editor: 2D replaces, 3D overlays a
// matching drawing or replaces it, frames become conformers.
#include "workspace/files/molecule_import.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <sstream>
#include <thread>

#include "chem/smiles_reader.h"
#include "chem/smiles_writer.h"
#include "formats/molfile/molfile_writer.h"
#include "layout2d/coordgen_layout.h"
#include "menu_fixtures.h"
#include "workspace/sheets/background_layout.h"
#include "workspace/sheets/editor_document.h"
#include "workspace/sheets/placement.h"
#include "workspace/state/undo_history.h"

namespace {

std::string molfile_of(const std::string& smiles, const std::string& name, bool three_d) {
  quorvane::MoleculeGraph g = quorvane::parse_smiles(smiles);
  quorvane::layout_2d(g, 1.0f);
  if (three_d) {
    float z = 0.25f;
    for (int32_t a : g.atom_slots()) g.atoms[size_t(a)].z = (z = -z);
  }
  std::ostringstream out;
  quorvane::write_molfile(g, out, name, !three_d, nullptr, 1);
  return out.str();
}

std::string canonical(const std::string& smiles) {
  return quorvane::write_smiles(quorvane::parse_smiles(smiles));
}

// A chain of carbons drawn on one straight line 1.5 apart from x = 4 (a layout
// would zig-zag it), as a V2000 record.
std::string straight_chain_record(const std::string& name, int carbons) {
  char line[128];
  std::string out = name + "\n  Quorvane          2D\n\n";
  std::snprintf(line, sizeof line, "%3d%3d  0  0  0  0  0  0  0  0999 V2000\n", carbons, carbons - 1);
  out += line;
  for (int i = 0; i < carbons; ++i) {
    std::snprintf(line, sizeof line, "%10.4f%10.4f%10.4f C   0  0  0  0  0  0  0  0  0  0  0  0\n",
                  4 + 1.5 * i, 2.0, 0.0);
    out += line;
  }
  for (int i = 1; i < carbons; ++i) {
    std::snprintf(line, sizeof line, "%3d%3d  1  0\n", i, i + 1);
    out += line;
  }
  return out + "M  END\n";
}

class MoleculeImportTest : public qvtest::MenuTest {
 protected:
  std::string smiles() { return quorvane::write_smiles(app->editor.graph); }
  // The canonical SMILES of the active sheet's structures, sorted.
  std::vector<std::string> sheet_smiles() {
    store_editor_to_sheet(*app);
    std::vector<std::string> out;
    for (const quorvane::SheetObject& o : app->document.current_sheet()->objects)
      if (const quorvane::PlacedFragment* f = o.as_fragment(); f && f->graph.live_atom_count > 0)
        out.push_back(quorvane::write_smiles(f->graph));
    std::sort(out.begin(), out.end());
    return out;
  }
  // The editor structure's atoms lie on one line, one bond length apart.
  void expect_straight_chain(int carbons) {
    const quorvane::MoleculeGraph& g = app->editor.graph;
    ASSERT_EQ(g.live_atom_count, carbons);
    const quorvane::AtomRecord &first = g.atoms[0], &last = g.atoms[size_t(carbons - 1)];
    EXPECT_NEAR(std::hypot(last.x - first.x, last.y - first.y), carbons - 1, 1e-3)
        << "the drawing was laid out again";
    EXPECT_NEAR(std::hypot(g.atoms[1].x - first.x, g.atoms[1].y - first.y), 1, 1e-3);
  }
  std::string report;
};

}  // namespace

TEST(ParseXyzEnergyTest, ValuesAfterEOrInsideEEqualsTheLastWins) {
  const std::tuple<const char*, bool, double> cases[] = {
      {"E= -76.4 Hartree", true, -76.4},
      {"frame 3 E -1.5e1", true, -15.0},
      {"E=-2.25 E=-3.5", true, -3.5},
      {"E=-2.25 E=abc", true, -2.25},  // only complete numbers count
      {"energy -7", false, 0},
      {"E", false, 0},
      {"E=1.5x", false, 0},
  };
  for (const auto& [line, found, value] : cases) {
    double e = 0;
    EXPECT_EQ(parse_xyz_energy(line, e), found) << line;
    if (found) {
      EXPECT_DOUBLE_EQ(e, value) << line;
    }
  }
}

TEST_F(MoleculeImportTest, SdFilesShowTheFirstRecordAndCountTheRest) {
  std::string sd;
  for (int i = 0; i < 10; ++i) sd += molfile_of(i == 0 ? "OCCN" : "CCCC", "rec" + std::to_string(i), false) + "$$$$\n";
  sd += "broken\n\n\n  x  y  z\nM  END\n$$$$\n";
  sd += "also broken\n\n\nnonsense counts\nM  END\n$$$$\n";
  const std::string path = dir.write("set.sdf", sd);
  ASSERT_TRUE(import_molfile_sdf(*app, path, report));
  EXPECT_EQ(report, "imported 2D \"rec0\" (4 atoms) from " + path +
                        "  (10 records, showing #1)  (2 skipped: line 134: the counts line gives 0 atoms "
                        "(V2000 takes 1 to 999))");
  EXPECT_EQ(smiles(), canonical("OCCN"));
}

TEST_F(MoleculeImportTest, ARecordJoinsTheSheetWithItsDrawingInOneUndoStep) {
  draw("c1ccccc1");
  quorvane::PlacedArrow arrow;
  arrow.x1 = 20, arrow.y1 = 100, arrow.x2 = 60, arrow.y2 = 100;
  ASSERT_GT(add_arrow_to_sheet(*app, arrow), 0);
  ++app->frame_count;
  const std::string path = dir.write("chain.mol", straight_chain_record("pentane", 5));
  ASSERT_TRUE(import_molfile_sdf(*app, path, report)) << report;
  std::vector<std::string> both{canonical("CCCCC"), canonical("c1ccccc1")};
  std::sort(both.begin(), both.end());
  EXPECT_EQ(sheet_smiles(), both);
  expect_straight_chain(5);
  ++app->frame_count;
  undo(*app);
  EXPECT_EQ(sheet_smiles(), std::vector<std::string>{canonical("c1ccccc1")});
  int arrows = 0;
  for (const quorvane::SheetObject& o : app->document.current_sheet()->objects)
    arrows += o.get_if<quorvane::PlacedArrow>() != nullptr;
  EXPECT_EQ(arrows, 1);

  // Into an empty document the record becomes the edited structure, still as drawn.
  new_document(*app);
  ASSERT_TRUE(import_molfile_sdf(*app, path, report)) << report;
  expect_straight_chain(5);
  // A second import in the same frame goes beside the first, not over it.
  const int32_t first = app->edited_fragment_id;
  float x0, y0, x1, y1;
  ASSERT_TRUE(placed_structures_bounds(*app, x0, y0, x1, y1));
  ASSERT_TRUE(import_molfile_sdf(*app, dir.write("c3.mol", straight_chain_record("propane", 3)), report));
  ASSERT_NE(app->edited_fragment_id, first);
  const quorvane::PlacedFragment* second = active_fragment(*app);
  float gx0, gy0, gx1, gy1;
  app->editor.graph.bounding_box(gx0, gy0, gx1, gy1);
  EXPECT_NEAR(second->x + second->scale * gx0, x1 + 12, 0.01);
}

// Two chains of four carbons drawn one above the other (the same x, 3 apart in
// y, bonds 1.5 long), as one V2000 record.
std::string stacked_chains_record() {
  char line[128];
  std::string out = "stacked\n  Quorvane          2D\n\n  8  6  0  0  0  0  0  0  0  0999 V2000\n";
  for (int i = 0; i < 8; ++i) {
    std::snprintf(line, sizeof line, "%10.4f%10.4f%10.4f C   0  0  0  0  0  0  0  0  0  0  0  0\n",
                  4 + 1.5 * (i % 4), i < 4 ? 5.0 : 2.0, 0.0);
    out += line;
  }
  for (int i = 1; i < 8; ++i)
    if (i != 4) {
      std::snprintf(line, sizeof line, "%3d%3d  1  0\n", i, i + 1);
      out += line;
    }
  return out + "M  END\n";
}

// Molecules side by side in x but apart in y are not piled on one another: the
// record keeps its drawing, into an empty sheet and beside what a sheet holds.
TEST_F(MoleculeImportTest, StructuresDrawnOneAboveTheOtherKeepTheirPlaces) {
  const std::string path = dir.write("stacked.mol", stacked_chains_record());
  for (const bool beside : {false, true}) {
    new_document(*app);
    if (beside) draw("c1ccccc1");
    ++app->frame_count;
    ASSERT_TRUE(import_molfile_sdf(*app, path, report)) << report;
    const quorvane::MoleculeGraph& g = app->editor.graph;
    ASSERT_EQ(g.live_atom_count, 8) << beside;
    // Scaled to bonds of 1, the second chain lies 2 below the first, atom by atom.
    for (int i = 0; i < 4; ++i) {
      const quorvane::AtomRecord &top = g.atoms[size_t(i)], &below = g.atoms[size_t(i + 4)];
      EXPECT_NEAR(below.x - top.x, 0, 1e-3) << beside << " atom " << i;
      EXPECT_NEAR(below.y - top.y, 2, 1e-3) << beside << " atom " << i;
      if (i > 0) {
        EXPECT_NEAR(top.x - g.atoms[size_t(i - 1)].x, 1, 1e-3) << beside << " atom " << i;
      }
    }
  }
}

// A large record without a 2D drawing (here 3D) is laid out off the frame: the
// import returns at once with a progress line, and the record joins the sheet,
// with one undo step and its conformer, on the frame that finds the layout done.
TEST_F(MoleculeImportTest, ALargeRecordWithoutADrawingIsLaidOutOffTheFrame) {
  draw("c1ccccc1");
  ++app->frame_count;
  const size_t steps = app->undo_stack.size();
  const std::string path = dir.write("chain3d.mol", molfile_of(std::string(150, 'C'), "C150", true));
  ASSERT_TRUE(import_molfile_sdf(*app, path, report)) << report;
  EXPECT_TRUE(background_layout_running(*app));
  EXPECT_EQ(sheet_smiles(), std::vector<std::string>{canonical("c1ccccc1")}) << "nothing placed yet";
  const auto give_up = std::chrono::steady_clock::now() + std::chrono::minutes(2);
  while (pump_background_layout(*app) && std::chrono::steady_clock::now() < give_up)
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  EXPECT_EQ(sheet_smiles().size(), 2u);
  EXPECT_EQ(app->undo_stack.size(), steps + 1);
  EXPECT_EQ(app->editor.graph.conformers.size(), 1u);
  EXPECT_EQ(app->editor.graph.live_atom_count, 150);
}

TEST_F(MoleculeImportTest, RingFusionStereocentresShowTheirHydrogensAsAPlacedStructureDoes) {
  // trans-Decalin written with the wedges a layout gives it.
  const std::string path = dir.write("decalin.mol", molfile_of("[C@@H]12CCCC[C@H]1CCCC2", "decalin", false));
  ASSERT_TRUE(import_molfile_sdf(*app, path, report)) << report;
  int hydrogens = 0;
  for (int32_t a : app->editor.graph.atom_slots()) hydrogens += app->editor.graph.atoms[size_t(a)].elem == 1;
  EXPECT_EQ(hydrogens, 2) << "the fusion hydrogens carry the stereo, as on any placed structure";
}

TEST_F(MoleculeImportTest, TheRecordsOfAnSdFileAreSteppedThroughInOnePlace) {
  draw("O=C=O");
  std::string sd;
  for (int n : {3, 5, 4}) sd += straight_chain_record("chain" + std::to_string(n), n) + "$$$$\n";
  const std::string path = dir.write("chains.sdf", sd);
  EXPECT_FALSE(step_sd_record(*app, 1)) << "nothing imported yet";
  ASSERT_TRUE(import_molfile_sdf(*app, path, report));
  EXPECT_EQ(report, "imported 2D \"chain3\" (3 atoms) from " + path + "  (3 records, showing #1)");
  EXPECT_FALSE(step_sd_record(*app, -1));
  const std::pair<int, int> steps[] = {{1, 5}, {1, 4}, {-1, 5}};
  for (const auto& [step, carbons] : steps) {
    ++app->frame_count;
    ASSERT_TRUE(step_sd_record(*app, step));
    expect_straight_chain(carbons);
    std::vector<std::string> want{canonical(std::string(size_t(carbons), 'C')), canonical("O=C=O")};
    std::sort(want.begin(), want.end());
    EXPECT_EQ(sheet_smiles(), want);
  }
  EXPECT_EQ(status(), "record 2 of 3: \"chain5\" (5 atoms) from " + path);
  ++app->frame_count;
  ASSERT_TRUE(step_sd_record(*app, 1));
  EXPECT_FALSE(step_sd_record(*app, 1)) << "past the last record";
  ++app->frame_count;
  undo(*app);
  EXPECT_EQ(smiles(), canonical("CCCCC"));
}

TEST_F(MoleculeImportTest, ThreeDCoordinatesOverlayAMatchingDrawingOrReplaceIt) {
  const std::string mol3d = dir.write("same.mol", molfile_of("CCO", "ethanol", true));
  draw("CCO");
  // The same atoms in the same order: the drawing stays and gains a conformer.
  quorvane::MoleculeGraph before = app->editor.graph;
  ASSERT_TRUE(import_molfile_sdf(*app, mol3d, report));
  EXPECT_EQ(report, "overlaid 3D coordinates from " + mol3d);
  ASSERT_EQ(app->editor.graph.conformers.size(), 1u);
  EXPECT_EQ(app->editor.graph.atoms[0].x, before.atoms[0].x);
  EXPECT_EQ(app->editor.graph.conformer_stamp, app->editor.graph.topology_hash());
  EXPECT_TRUE(std::isnan(app->editor.graph.conformers[0].energy));

  const std::string bigger = dir.write("more.mol", molfile_of("CCOC", "ether", true));
  ASSERT_TRUE(import_molfile_sdf(*app, bigger, report));
  EXPECT_EQ(report, "imported 3D \"ether\" (4 atoms) from " + bigger);
  EXPECT_EQ(smiles(), canonical("CCOC"));
  EXPECT_EQ(app->editor.graph.conformers.size(), 1u);
}

TEST_F(MoleculeImportTest, FailuresReportAndChangeNothing) {
  draw("CCN");
  const std::string missing = dir.file("none.mol");
  EXPECT_FALSE(import_molfile_sdf(*app, missing, report));
  EXPECT_EQ(report, "ERROR: cannot open " + missing);
  const std::string junk = dir.write("junk.sdf", "x\n\n\ngarbage\nM  END\n$$$$\n");
  EXPECT_FALSE(import_molfile_sdf(*app, junk, report));
  EXPECT_EQ(report, "ERROR: no readable V2000 records in " + junk +
                        " (1 skipped: line 4: the counts line gives 0 atoms (V2000 takes 1 to 999))");
  // A record refused for a coordinate that is not finite says where it is.
  const std::string infinite = dir.write(
      "infinite.mol", "x\n\n\n  1  0  0  0  0  0  0  0  0  0999 V2000\n"
                      "    0.0000    1e+500    0.0000 C   0  0  0  0  0  0  0  0  0  0  0  0\nM  END\n");
  EXPECT_FALSE(import_molfile_sdf(*app, infinite, report));
  EXPECT_EQ(report, "ERROR: no readable V2000 records in " + infinite +
                        " (1 skipped: line 5: 1e+500 is not a finite number)");
  const std::string empty = dir.write("empty.xyz", "0\ncomment\n");
  EXPECT_FALSE(import_xyz_into_editor(*app, empty, report));
  EXPECT_EQ(report.rfind("ERROR: ", 0), 0u);
  EXPECT_EQ(smiles(), canonical("CCN"));
}

TEST_F(MoleculeImportTest, TrajectoriesBecomeConformersWithRelativeEnergies) {
  const std::string path = dir.write("traj.xyz",
                                     "3\nE= -76.40\nO 0 0 0\nH 0.96 0 0\nH -0.24 0.93 0\n"
                                     "3\nE= -76.41\nO 0 0 0\nH 0.97 0 0\nH -0.24 0.94 0\n"
                                     "2\nE= -76.0\nO 0 0 0\nH 0.97 0 0\n"
                                     "3\nno energy\nO 0 0 0\nH 0.95 0 0\nH -0.24 0.92 0\n");
  ASSERT_TRUE(import_xyz_into_editor(*app, path, report));
  EXPECT_EQ(report, "imported 3 atoms, 3 structures from " + path +
                        " (1 frames skipped: different atom set)");
  const auto& c = app->editor.graph.conformers;
  ASSERT_EQ(c.size(), 3u);
  EXPECT_NEAR(c[0].energy, 0.01 * 627.509474, 1e-6);
  EXPECT_NEAR(c[1].energy, 0.0, 1e-9);
  EXPECT_TRUE(std::isnan(c[2].energy));
  EXPECT_EQ(app->editor.graph.active, 0);
}

TEST_F(MoleculeImportTest, TaggedFramesOverlayOnlyTheirAtoms) {
  draw("OCC");
  // Atom 1 by its tag; the others keep 0, 0, 0 (there was no conformer).
  const std::string path = dir.write("one.xyz", "1\ncomment\nC 1.5 2.5 3.5 # 1\n");
  ASSERT_TRUE(import_xyz_into_editor(*app, path, report));
  EXPECT_EQ(report, "overlaid 1 atoms from " + path);
  EXPECT_EQ(status(), "3D geometry is not available in the editor-only build");
  const auto& coords = app->editor.graph.conformers.at(0).coords;
  ASSERT_EQ(coords.size(), 3u);
  EXPECT_EQ(coords[1], (std::array<double, 3>{1.5, 2.5, 3.5}));
  EXPECT_EQ(coords[0], (std::array<double, 3>{0, 0, 0}));
  EXPECT_EQ(smiles(), canonical("OCC"));  // the drawing stays
}

TEST_F(MoleculeImportTest, RGroupMembersArePlacedAndTheRootComesBack) {
  // A root with an R1 site and two members of R1 and one of R2.
  const std::string path = dir.write("query.mol", R"(
  Quorvane          2D

  2  1  0  0  0  0  0  0  0  0999 V2000
    0.0000    0.0000    0.0000 R#  0  0  0  0  0  0  0  0  0  0  0  0
    1.0000    0.0000    0.0000 C   0  0  0  0  0  0  0  0  0  0  0  0
  1  2  1  0
M  RGP  1   1   1
M  END
)");
  // The RGfile form of the same query with its members.
  const std::string rg = dir.write("query_rg.mol", std::string("$MDL  REV  1\n$MOL\n$HDR\nq\n  Quorvane          2D\n\n$END HDR\n$CTAB\n") +
      "  2  1  0  0  0  0  0  0  0  0999 V2000\n"
      "    0.0000    0.0000    0.0000 R#  0  0  0  0  0  0  0  0  0  0  0  0\n"
      "    1.0000    0.0000    0.0000 C   0  0  0  0  0  0  0  0  0  0  0  0\n"
      "  1  2  1  0\nM  RGP  1   1   1\nM  LOG  1   1   0   0   >1\nM  END\n$END CTAB\n"
      "$RGP\n   1\n$CTAB\n  1  0  0  0  0  0  0  0  0  0999 V2000\n"
      "    0.0000    0.0000    0.0000 Cl  0  0  0  0  0  0  0  0  0  0  0  0\nM  END\n$END CTAB\n"
      "$CTAB\n  1  0  0  0  0  0  0  0  0  0999 V2000\n"
      "    0.0000    0.0000    0.0000 Br  0  0  0  0  0  0  0  0  0  0  0  0\nM  END\n$END CTAB\n"
      "$END RGP\n$END MOL\n");
  ASSERT_TRUE(import_molfile_sdf(*app, path, report)) << report;
  EXPECT_EQ(report.find("R-group members"), std::string::npos);
  ASSERT_TRUE(import_molfile_sdf(*app, rg, report)) << report;
  EXPECT_NE(report.find("  + R-group members"), std::string::npos) << report;
  const quorvane::Sheet& sheet = app->document.sheets[0];
  int members = 0;
  for (const quorvane::SheetObject& o : sheet.objects)
    if (const quorvane::PlacedFragment* f = o.as_fragment(); f && f->graph.member == 1) {
      ++members;
      EXPECT_EQ(f->graph.live_atom_count, 2);  // Cl and Br side by side in one structure
    }
  EXPECT_EQ(members, 1);
  EXPECT_EQ(sheet.rlogic.at(1).occurrence, ">1");
  EXPECT_FALSE(app->editor.graph.atom_queries.empty()) << "the root is edited again";
  EXPECT_EQ(app->editor.graph.member, 0);
}

// What a converter writes without 3D coordinates: every atom at the origin. No
// bonds are made between atoms at one point (150 of them once froze the window
// for 44 s), and the report says the coordinates carry no geometry.
TEST_F(MoleculeImportTest, AtomsAtOnePointGetNoBondsAndTheReportSaysWhy) {
  ASSERT_TRUE(import_xyz_into_editor(
      *app, QV_TEST_DATA_DIR "/crystal_corpus/all-atoms-at-origin-150.xyz", report));
  EXPECT_EQ(app->editor.graph.live_atom_count, 150);
  EXPECT_EQ(app->editor.graph.live_bond_count, 0);
  EXPECT_NE(report.find("the coordinates carry no geometry for 150 atoms"), std::string::npos)
      << report;
}
