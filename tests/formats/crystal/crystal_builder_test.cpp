#include "formats/crystal/crystal_builder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>

#include "formats/crystal/bonds_from_3d.h"
#include "support/oracle.h"

namespace quorvane {
namespace {

CifSite site(int element, double x, double y, double z, const char* group = "", double occ = 1.0) {
  CifSite s;
  s.element = element;
  s.x = x;
  s.y = y;
  s.z = z;
  s.disorder_group = group;
  s.occupancy = occ;
  return s;
}

CifBlock cubic(double a, std::vector<std::string> ops, std::vector<CifSite> sites) {
  CifBlock b;
  b.name = "t";
  b.has_cell = true;
  b.a = b.b = b.c = a;
  b.symops = std::move(ops);
  b.symop_source = "op list";
  b.sites = std::move(sites);
  return b;
}

struct Built {
  bool ok = false;
  XyzFrame frame;
  CrystalReport report;
  std::string error;
};

Built build(const CifBlock& b, int cells = 1) {
  Built r;
  r.ok = build_crystal(b, r.frame, &r.report, r.error, cells);
  return r;
}

TEST(CrystalBuilder, CellMatrixAndMinimumImage) {
  CifBlock b;
  b.a = 5;
  b.b = 6;
  b.c = 7;
  b.gamma = 120;
  const CellMatrix m = cell_orthogonalisation(b);
  EXPECT_NEAR(m[1][0], -3.0, 1e-12);
  EXPECT_NEAR(m[1][1], 6 * std::sqrt(3.0) / 2, 1e-12);
  EXPECT_NEAR(m[2][2], 7.0, 1e-12);
  EXPECT_EQ(wrap_fraction(-0.25), 0.75);
  EXPECT_EQ(wrap_fraction(1.0), 0.0);
  EXPECT_LT(wrap_fraction(-1e-18), 1.0);
  const MinImage mi = min_image_distance(cell_orthogonalisation(cubic(10, {}, {})), 0.9998, 0, 0);
  EXPECT_NEAR(mi.distance, 0.002, 1e-9);
  EXPECT_EQ(mi.shift, (std::array<int, 3>{-1, 0, 0}));
}

// A triclinic cell (no right angle) orthogonalised as gemmi's Python module does it:
// a along x, b in the xy plane.
TEST(CrystalBuilder, TriclinicCellAgreesWithGemmi) {
  QV_NEED_ORACLE(test::have_python_module("gemmi"), "python3-gemmi");
  CifBlock b;
  b.a = 5.1, b.b = 6.3, b.c = 7.7;
  b.alpha = 78.5, b.beta = 95.2, b.gamma = 104.9;
  const test::CommandResult r = test::run_python(
      "import gemmi\n"
      "m = gemmi.UnitCell(5.1, 6.3, 7.7, 78.5, 95.2, 104.9).orth.mat.tolist()\n"
      "for axis in range(3): print(*(repr(m[k][axis]) for k in range(3)))\n");
  ASSERT_EQ(r.status, 0) << r.output;
  std::istringstream in(r.output);
  const CellMatrix m = cell_orthogonalisation(b);
  for (int axis = 0; axis < 3; ++axis)
    for (int k = 0; k < 3; ++k) {
      double theirs = NAN;
      ASSERT_TRUE(in >> theirs) << r.output;
      EXPECT_NEAR(m[size_t(axis)][size_t(k)], theirs, 1e-9) << "axis " << axis << ", coordinate " << k;
    }
}

TEST(CrystalBuilder, SpecialPositionsAndCellEdges) {
  // A site on the inversion centre yields one copy; one at x = 0.9999 merges with
  // its image at 0.0001 through the cell edge.
  Built r = build(cubic(10, {"x,y,z", "-x,-y,-z"}, {site(11, 0, 0, 0), site(17, 0.9999, 0.5, 0.5)}));
  ASSERT_TRUE(r.ok) << r.error;
  EXPECT_EQ(r.frame.atoms.size(), 2u);
  EXPECT_EQ(r.report.special_duplicates, 2);
  EXPECT_EQ(r.report.operations, 2);
  EXPECT_EQ(r.frame.comment, "unit cell");
  EXPECT_FALSE(r.frame.guess_orders);
}

TEST(CrystalBuilder, MoleculesComeOutWholeAndCellsRepeat) {
  // An ethane-like C2 straddling the cell edge in P1.
  CifBlock b = cubic(10, {"x,y,z"}, {site(6, 0.95, 0.5, 0.5), site(6, 0.10, 0.5, 0.5)});
  b.sg_name = "P 1";
  b.formula = "C2";
  Built r = build(b);
  ASSERT_TRUE(r.ok);
  EXPECT_EQ(r.frame.comment, "unit cell P 1  C2");
  ASSERT_EQ(r.frame.atoms.size(), 2u);
  EXPECT_NEAR(r.frame.atoms[1].x - r.frame.atoms[0].x, 1.5, 1e-9);  // beyond 10 on one side
  EXPECT_EQ(r.frame.atoms[0].neighbours, std::vector<int>{1});
  EXPECT_EQ(r.report.molecules_per_cell, 1);
  EXPECT_EQ(r.report.network_atoms, (std::vector<uint8_t>{0, 0}));

  Built two = build(b, 2);
  ASSERT_EQ(two.frame.atoms.size(), 16u);
  EXPECT_EQ(two.report.cells, 8);
  EXPECT_EQ(two.report.molecules, 8);
  for (size_t i = 0; i < 16; ++i)
    for (int n : two.frame.atoms[i].neighbours) EXPECT_EQ(int(i) / 2, n / 2);  // no bond between blocks
  EXPECT_NEAR(two.frame.atoms[2].z - two.frame.atoms[0].z, 10.0, 1e-9);
  EXPECT_EQ(two.report.atom_sites.size(), 16u);
}

TEST(CrystalBuilder, NamesAndFailures) {
  struct Case {
    const char* sg;
    const char* note;
    bool cell;
    const char* error;
  };
  const Case cases[] = {
      {"P 1", "", true, ""},
      {"P 21/c", "", true, "space group 'P 21/c' declared, no symmetry-op list \u2014 refusing to guess the cell"},
      {"F d -3 m", "space group 'F d -3 m' has two origin choices and the file names neither", true,
       "space group 'F d -3 m' has two origin choices and the file names neither, no symmetry-op list "
       "\u2014 refusing to guess the cell"},
      {"", "", false, "fractional coordinates without a unit cell"},
  };
  for (const Case& c : cases) {
    CifBlock b = cubic(10, {}, {site(6, 0.1, 0.1, 0.1)});
    b.sg_name = c.sg;
    b.note = c.note;
    b.has_cell = c.cell;
    Built r = build(b);
    EXPECT_EQ(r.error, c.error) << c.sg;
    EXPECT_EQ(r.ok, std::string(c.error).empty());
    if (!r.ok) {
      EXPECT_TRUE(r.frame.atoms.empty());
      EXPECT_EQ(r.report.kept_sites, 0);  // untouched
    }
  }
  Built bad = build(cubic(10, {"x,y,q"}, {site(6, 0, 0, 0)}));
  EXPECT_EQ(bad.error, "unreadable symmetry op 'x,y,q'");
  Built none = build(cubic(10, {"x,y,z"}, {site(6, 0, 0, 0, "2", 0.3), site(6, 0, 0, 0.5, "1", 0.3)}));
  EXPECT_TRUE(none.ok);
  CifBlock empty = cubic(10, {"x,y,z"}, {});
  EXPECT_EQ(build(empty).error, "no usable atom sites");
  // A file that asks for billions of copies is refused before anything is allocated.
  std::vector<std::string> many(5000, "x,y,z");
  std::vector<CifSite> sites(1000, site(6, 0.1, 0.1, 0.1));
  Built huge = build(cubic(10, many, sites));
  EXPECT_FALSE(huge.ok);
  EXPECT_EQ(huge.error.rfind("crystal too large to build", 0), 0u) << huge.error;
}

TEST(CrystalBuilder, DisorderAndPartialHydrogens) {
  // A solvent atom of group -1 on a twofold axis: the second copy overlaps the first.
  CifBlock solvent = cubic(10, {"x,y,z", "-x,-y,z"}, {site(8, 0.05, 0.0, 0.3, "-1", 0.5)});
  Built s = build(solvent);
  ASSERT_TRUE(s.ok);
  EXPECT_EQ(s.frame.atoms.size(), 1u);
  EXPECT_EQ(s.report.dropped, 1);

  // A methyl refined as two half sets of three hydrogens on a full carbon: three remain.
  std::vector<CifSite> sites{site(6, 0.5, 0.5, 0.5)};
  const double pi = 3.14159265358979323846;
  for (int set = 0; set < 2; ++set)
    for (int k = 0; k < 3; ++k) {
      const double t = 2 * pi * k / 3 + set * pi / 3;
      sites.push_back(site(1, 0.5 + 0.1 * std::cos(t), 0.5 + 0.1 * std::sin(t), 0.537, "", 0.5));
    }
  Built m = build(cubic(10, {"x,y,z"}, sites));
  ASSERT_TRUE(m.ok);
  EXPECT_EQ(m.frame.atoms.size(), 4u);
  EXPECT_EQ(m.report.dropped, 3);
  EXPECT_EQ(m.report.atom_sites, (std::vector<int>{0, 1, 2, 3}));
}

TEST(CrystalBuilder, HydrogensOnMetals) {
  // A hydride between two iron atoms keeps both bonds; a hydrogen on a carbon near
  // an iron loses the iron bond.
  Built r = build(cubic(20, {"x,y,z"},
                        {site(26, 0.40, 0.5, 0.5), site(26, 0.55, 0.5, 0.5), site(1, 0.475, 0.55, 0.5),
                         site(6, 0.40, 0.2, 0.5), site(1, 0.40, 0.255, 0.5)}));
  ASSERT_TRUE(r.ok);
  const MoleculeGraph g = perceive_bonds_from_3d(r.frame);
  EXPECT_GE(g.bond_between(2, 0), 0);
  EXPECT_GE(g.bond_between(2, 1), 0);
  EXPECT_GE(g.bond_between(4, 3), 0);
  EXPECT_LT(g.bond_between(4, 0), 0);
}

TEST(CrystalBuilder, CartesianBlocksAndNetworks) {
  CifBlock cart;
  cart.name = "c";
  cart.cartesian = true;
  cart.sites = {site(6, 0, 0, 0), site(6, 1.5, 0, 0)};
  Built c = build(cart);
  ASSERT_TRUE(c.ok);
  EXPECT_TRUE(c.frame.atoms[0].neighbours.empty());
  EXPECT_EQ(c.report.operations, 1);
  EXPECT_EQ(perceive_bonds_from_3d(c.frame).live_bond_count, 1);

  // A chain of carbons 1.5 angstrom apart along a 4.5-angstrom axis runs through
  // the crystal: its three bonds close on the next cell.
  Built chain = build(cubic(4.5, {"x,y,z"}, {site(6, 0, 0, 0), site(6, 1 / 3.0, 0, 0), site(6, 2 / 3.0, 0, 0)}));
  ASSERT_TRUE(chain.ok);
  EXPECT_EQ(chain.report.network_atoms, (std::vector<uint8_t>{1, 1, 1}));
}

}  // namespace
}  // namespace quorvane
