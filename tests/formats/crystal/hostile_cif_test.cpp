// Crystal files found by fuzzing and made by hand: symmetry operations that are
// no triplet (a 20-digit number overflowed the triplet reader), cells without a
// volume, and many operations on one site.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "chem/sssr.h"
#include "formats/crystal/crystal_builder.h"
#include "formats/crystal/crystal_import.h"
#include "formats/crystal/crystal_read.h"
#include "formats/crystal/space_groups.h"

namespace quorvane {
namespace {

std::string corpus(const char* name) {
  return std::string(QV_TEST_DATA_DIR "/crystal_corpus/") + name;
}

// Block `index` of a corpus file, read, built and perceived.
test::CrystalRead corpus_block(const char* name, int index = 0) {
  std::ifstream in(corpus(name), std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return test::read_crystal_block(text.str(), index);
}

TEST(HostileCif, FilesAreRefusedWithTheReason) {
  struct Case {
    const char* file;
    std::string report;  // "" when it imports
  };
  const Case cases[] = {
      {"degenerate-cell.cif",
       "ERROR: data_h: unit cell refused: lengths 0, -5, 1e+300 A (each must lie between 0.5 and "
       "10000)"},
      {"zero-angle-cell-timeout.cif",
       "ERROR: data_benzene: unit cell refused: angles 98, 90, 0 degrees enclose no volume"},
      {"symop-overflow.cif", "ERROR: data_a: unreadable symmetry op '99999999999999999999+x,y,z'"},
      {"symop-long-number.cif", ""},  // its first block is fine
      {"cubic-grid8.cif", ""},
      // An infinite fractional coordinate once made an atom that was not finite.
      {"cif-inf-coordinate.cif", "ERROR: line 11: 0.1E500 is not a finite number"},
      // A fuzz find whose 192 operations pile copies of every site on one point:
      // 880,000 bonds and gigabytes before the overlap was refused.
      {"overlapping-sites-fuzz.cif",
       "ERROR: data_benzene: atoms overlap: site C1 is within bonding distance of more than 24 atoms"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    const CrystalBlockLoad load = corpus_block(c.file).load;
    EXPECT_EQ(load.ok, c.report.empty()) << load.report;
    if (!c.report.empty()) {
      EXPECT_EQ(load.report, c.report);
    }
  }
  // The long number of the second block's operation refuses that block.
  const test::CrystalRead second = corpus_block("symop-long-number.cif", 1);
  ASSERT_EQ(second.blocks.size(), 2u);
  EXPECT_FALSE(second.load.ok);
  EXPECT_EQ(second.load.report.find("ERROR: data_second: unreadable symmetry op '66666"), 0u)
      << second.load.report;
  const CrystalBlockLoad grid = corpus_block("cubic-grid8.cif").load;
  EXPECT_EQ(grid.graph.live_atom_count, 512);
  EXPECT_EQ(grid.graph.live_bond_count, 1536);
}

// A cubic cell of carbon sites on a grid `n` per edge, `spacing` A apart, with
// `ops` (at most 8) copies of each by mirror symmetry.
std::string grid_cif(int n, double spacing, int ops = 1) {
  const double a = n * spacing;
  std::string t = "data_g\n_cell_length_a " + std::to_string(a) + "\n_cell_length_b " + std::to_string(a) +
                  "\n_cell_length_c " + std::to_string(a) +
                  "\n_cell_angle_alpha 90\n_cell_angle_beta 90\n_cell_angle_gamma 90\nloop_\n"
                  "_symmetry_equiv_pos_as_xyz\n'x,y,z'\n";
  static const char* const kMore[] = {"-x,y,z", "x,-y,z", "x,y,-z", "-x,-y,z", "-x,y,-z", "x,-y,-z", "-x,-y,-z"};
  for (int k = 1; k < ops && k <= 7; ++k) t += std::string("'") + kMore[k - 1] + "'\n";
  t += "loop_\n_atom_site_label\n_atom_site_type_symbol\n_atom_site_fract_x\n_atom_site_fract_y\n_atom_site_fract_z\n";
  int id = 0;
  for (int i = 0; i < n; ++i)
    for (int j = 0; j < n; ++j)
      for (int k = 0; k < n; ++k)
        t += "C" + std::to_string(id++) + " C " + std::to_string(double(i) / n) + " " + std::to_string(double(j) / n) +
             " " + std::to_string(double(k) / n) + "\n";
  return t;
}

// Cells packed denser than any solid are refused by their first crowded atom, and
// crystals of more atoms than the editor takes before they are built; a grid at
// bonding distance, a ring network of some thousand rings, still imports.
TEST(HostileCif, OverlappingAndOversizedCellsAreRefusedBeforeTheirBonds) {
  const CrystalBlockLoad dense = test::read_crystal_block(grid_cif(11, 0.9)).load;
  EXPECT_FALSE(dense.ok);
  EXPECT_EQ(dense.report, "ERROR: data_g: atoms overlap: site C0 is within bonding distance of more than 24 atoms");
  const CrystalBlockLoad grid = test::read_crystal_block(grid_cif(8, 1.54)).load;
  EXPECT_TRUE(grid.ok) << grid.report;
  EXPECT_EQ(grid.graph.live_bond_count, 3 * 512);
  // 15,625 sites in 8 copies are more atoms than a crystal may bring (100,000).
  EXPECT_EQ(test::read_crystal_block(grid_cif(25, 2.5, 8)).load.report,
            "ERROR: data_g: crystal too large to build (125000 symmetry copies in 1 cells)");
}

// A ring network's bond orders, charges and stereochemistry from 3D search its
// rings once (the stereo pass used to search them three times) and leave the
// record current for the graph, for the editor to draw it with.
TEST(HostileCif, ARingNetworkIsPerceivedWithOneRingSearch) {
  std::vector<CifBlock> blocks;
  std::string error;
  ASSERT_TRUE(read_cif_file(grid_cif(8, 1.54), blocks, error)) << error;
  CrystalBlockLoad load = build_crystal_block(blocks, 0, 1);
  ASSERT_TRUE(load.ok) << load.report;
  const uint64_t before = sssr_perception_count();
  perceive_crystal_block(load);
  EXPECT_EQ(sssr_perception_count() - before, 1u);
  EXPECT_TRUE(ring_record_matches(load.graph, load.rings));
  EXPECT_EQ(load.rings.rings.size(), 1025u);
  EXPECT_EQ(load.report, test::read_crystal_block(grid_cif(8, 1.54)).load.report);
}

// Draw 2D builds one cell of the block itself: a ring network beyond the rings
// perceived in one structure is refused there too, with the reason, before its
// rings are searched; a smaller one is drawn as an extended network.
TEST(HostileCif, DrawingARingNetworkBeyondTheBoundIsRefused) {
  const struct {
    int n;  // sites per edge: n^3 atoms, 3 n^3 bonds, so 2 n^3 + 1 rings
    const char* report;
  } cases[] = {
      {8, "this crystal is an extended network - no molecules to draw"},
      {10, "ERROR: a ring network of 2001 rings (at most 2000 are perceived in one structure)"},
  };
  for (const auto& c : cases) {
    std::vector<CifBlock> blocks;
    std::string error;
    ASSERT_TRUE(read_cif_file(grid_cif(c.n, 1.54), blocks, error)) << error;
    const uint64_t searches = sssr_perception_count();
    const CrystalDrawing d = crystal_molecules_for_drawing(blocks, 0);
    const bool refused = c.report[0] == 'E';
    EXPECT_EQ(sssr_perception_count() == searches, refused) << c.n << ": rings searched only when drawn";
    EXPECT_FALSE(d.ok) << c.n;
    EXPECT_TRUE(d.molecules.empty()) << c.n;
    EXPECT_EQ(d.report, c.report) << c.n;
  }
}

TEST(HostileCif, SymmetryOperationTexts) {
  for (const char* ok : {"x,y,z", "-x+1/2, y, -z", "1/2+X,1/2-Y,-Z", "x-y,x,z+1/6", "-y+x,-y,1/3-z"}) {
    SymmetryOp op;
    EXPECT_TRUE(symop_text_valid(ok)) << ok;
    EXPECT_TRUE(parse_symop_checked(ok, op)) << ok;
  }
  for (const char* bad : {"", "x,y", "x,y,z,x", "x;y;z", "a,b,c", "99999999999999999999+x,y,z",
                          "1234567890/2+x,y,z", "x,y,z#"}) {
    EXPECT_FALSE(symop_text_valid(bad)) << bad;
    SymmetryOp op;
    EXPECT_FALSE(parse_symop_checked(bad, op)) << bad;
  }
  // Triplets gemmi reads that are no symmetry of a lattice.
  for (const char* no_symmetry : {"2*x,y,z", "x,x,z", "x,y,y"}) {
    SymmetryOp op;
    EXPECT_FALSE(parse_symop_checked(no_symmetry, op)) << no_symmetry;
  }
}

TEST(HostileCif, CellsWithoutVolumeAreRefused) {
  struct Case {
    double a, b, c, alpha, beta, gamma;
    bool ok;
  };
  const Case cases[] = {
      {5, 5, 5, 90, 90, 90, true},      {5, 6, 7, 60, 70, 80, true},
      {5, 5, 5, 90, 90, 120, true},     {0, 5, 5, 90, 90, 90, false},
      {5, -5, 5, 90, 90, 90, false},    {5, 5, 1e300, 90, 90, 90, false},
      {5, 5, NAN, 90, 90, 90, false},   {5, 5, 5, 0, 90, 90, false},
      {5, 5, 5, 90, 180, 90, false},    {5, 5, 5, 90, 90, 360, false},
      {5, 5, 5, 120, 120, 120, false},  // three axes in one plane
      {5, 5, 5, 90, 90, INFINITY, false},
  };
  for (const Case& c : cases) {
    CifBlock b;
    b.has_cell = true;
    b.a = c.a, b.b = c.b, b.c = c.c;
    b.alpha = c.alpha, b.beta = c.beta, b.gamma = c.gamma;
    EXPECT_EQ(degenerate_cell(b).empty(), c.ok)
        << c.a << " " << c.b << " " << c.c << " " << c.alpha << " " << c.beta << " " << c.gamma;
  }
}

// Copies of a site that fall on each other (special positions, also across the
// faces of a skewed cell) are found as before the grid; thousands of operations
// on one site are one pass each.
TEST(HostileCif, SpecialPositionsAcrossFacesOfSkewedCells) {
  auto block = [](double gamma, std::vector<std::string> ops, std::vector<std::array<double, 3>> at) {
    CifBlock b;
    b.name = "t";
    b.has_cell = true;
    b.a = 6, b.b = 7, b.c = 8;
    b.gamma = gamma;
    b.symops = std::move(ops);
    b.symop_source = "op list";
    for (const auto& p : at) {
      CifSite s;
      s.element = 8;
      s.x = p[0], s.y = p[1], s.z = p[2];
      b.sites.push_back(s);
    }
    return b;
  };
  struct Case {
    double gamma;
    std::vector<std::string> ops;
    std::array<double, 3> site;
    int atoms;
  };
  const Case cases[] = {
      {90, {"x,y,z", "-x,-y,-z"}, {0, 0, 0}, 1},             // the centre of inversion
      {90, {"x,y,z", "-x,-y,-z"}, {0.1, 0.2, 0.3}, 2},
      {90, {"x,y,z", "-x,y,z"}, {0.0005, 0.2, 0.3}, 1},      // across the a face
      {120, {"x,y,z", "-y,x-y,z", "-x+y,-x,z"}, {0, 0, 0.25}, 1},  // on the 3-fold axis
      {120, {"x,y,z", "-y,x-y,z", "-x+y,-x,z"}, {1 / 3.0, 2 / 3.0, 0.25}, 1},
      {120, {"x,y,z", "-y,x-y,z", "-x+y,-x,z"}, {0.1, 0.3, 0.25}, 3},
      {60, {"x,y,z", "-x,-y,z"}, {0.4999, 0.0001, 0.5}, 1},  // 0.5,0 of a skewed cell
  };
  for (const Case& c : cases) {
    XyzFrame frame;
    CrystalReport report;
    std::string error;
    ASSERT_TRUE(build_crystal(block(c.gamma, c.ops, {c.site}), frame, &report, error, 1)) << error;
    EXPECT_EQ(int(frame.atoms.size()), c.atoms) << c.gamma << " " << c.site[0] << " " << c.site[1];
    EXPECT_EQ(report.special_duplicates, int(c.ops.size()) - c.atoms);
  }
  // 13824 operations, translations by twelfths of the cell: 1728 distinct copies
  // (the copy-by-copy test took 74 s on such a file).
  std::vector<std::string> ops;
  for (int i = 0; i < 24; ++i)
    for (int j = 0; j < 24; ++j)
      for (int k = 0; k < 24; ++k)
        ops.push_back("x+" + std::to_string(i % 12) + "/12,y+" + std::to_string(j % 12) +
                      "/12,z+" + std::to_string(k % 12) + "/12");
  CifBlock many = block(90, ops, {{0.01, 0.02, 0.03}});
  many.a = many.b = many.c = 30;
  XyzFrame frame;
  CrystalReport report;
  std::string error;
  ASSERT_TRUE(build_crystal(many, frame, &report, error, 1)) << error;
  EXPECT_EQ(frame.atoms.size(), 1728u);
  EXPECT_EQ(report.special_duplicates, 13824 - 1728);
}

}  // namespace
}  // namespace quorvane
