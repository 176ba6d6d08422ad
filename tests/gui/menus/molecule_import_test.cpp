// Molfile, SD and XYZ imports into the editor: 2D replaces, 3D overlays a
// matching drawing or replaces it, frames become conformers.
#include "gui/menus/molecule_import.h"

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>

#include "chem/smiles_reader.h"
#include "chem/smiles_writer.h"
#include "formats/molfile/molfile_writer.h"
#include "layout2d/coordgen_layout.h"
#include "menu_fixtures.h"
#include "workspace/editor_document.h"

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

class MoleculeImportTest : public qvtest::MenuTest {
 protected:
  std::string smiles() { return quorvane::write_smiles(app->editor.graph); }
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
                        "  (10 records, showing #1)  (2 skipped)");
  EXPECT_EQ(smiles(), canonical("OCCN"));
}

TEST_F(MoleculeImportTest, ThreeDCoordinatesOverlayAMatchingDrawingOrReplaceIt) {
  const std::string mol3d = dir.write("same.mol", molfile_of("CCO", "ethanol", true));
  draw("CCO");
  // The same atoms in the same order: the drawing stays and gains a conformer.
  quorvane::MoleculeGraph before = app->editor.graph;
  ASSERT_TRUE(import_molfile_sdf(*app, mol3d, report));
  EXPECT_EQ(report, "overlaid 3D coordinates from " + mol3d + "  (Regen 3D restores computed)");
  ASSERT_EQ(app->editor.graph.conformers.size(), 1u);
  EXPECT_EQ(app->editor.graph.atoms[0].x, before.atoms[0].x);
  EXPECT_EQ(app->editor.graph.conformer_stamp, app->editor.graph.topology_hash());
  EXPECT_TRUE(std::isnan(app->editor.graph.conformers[0].energy));

  const std::string bigger = dir.write("more.mol", molfile_of("CCOC", "ether", true));
  ASSERT_TRUE(import_molfile_sdf(*app, bigger, report));
  EXPECT_EQ(report, "imported 3D \"ether\" (4 atoms) from " + bigger + "  (Regen 3D recomputes)");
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
  EXPECT_EQ(report, "ERROR: no readable V2000 records in " + junk + " (1 skipped)");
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
                        " (1 frames skipped: different atom set)  (Regen 3D recomputes)");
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
  EXPECT_EQ(report, "overlaid 1 atoms from " + path + "  (Regen 3D restores computed)");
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
