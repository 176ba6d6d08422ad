#include "layout2d/fused_sheet.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <map>
#include <numbers>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "chem/ring_cache.h"
#include "chem/smiles_reader.h"
#include "chem/smiles_writer.h"
#include "chem/sssr.h"
#include "layout2d/coordgen_layout.h"
#include "layout2d/layout_checks.h"

using namespace quorvane;
using namespace quorvane::testing;

namespace {

using Hexagons = std::vector<std::pair<int, int>>;

// Aromatic hexagons of a honeycomb at axial positions (q, r), their corners the
// atoms, found again by position. period > 0 rolls the sheet into a tube that
// many hexagons round.
MoleculeGraph honeycomb(const Hexagons& hexagons, int period = 0) {
  MoleculeGraph g;
  std::map<std::pair<long, long>, int32_t> atom_at;
  std::set<std::pair<int32_t, int32_t>> bonds;
  const double width = std::sqrt(3.0) * period;
  for (const auto& [q, r] : hexagons) {
    const double cx = std::sqrt(3.0) * (q + r / 2.0), cy = 1.5 * r;
    int32_t corner[6];
    for (int k = 0; k < 6; ++k) {
      const double a = std::numbers::pi / 6 + k * std::numbers::pi / 3;
      double x = cx + std::cos(a);
      if (period > 0) x = std::fmod(std::fmod(x, width) + width, width);
      std::pair<long, long> key{std::lround(x * 1000), std::lround((cy + std::sin(a)) * 1000)};
      if (period > 0 && key.first == std::lround(width * 1000)) key.first = 0;
      auto it = atom_at.find(key);
      if (it == atom_at.end()) it = atom_at.emplace(key, g.add_atom(6, 0, 0, 0, -1, 0, true)).first;
      corner[k] = it->second;
    }
    for (int k = 0; k < 6; ++k) bonds.insert(std::minmax(corner[k], corner[(k + 1) % 6]));
  }
  for (const auto& [a, b] : bonds) g.add_bond(a, b, 1, BT_AROMATIC, BS_NONE, true);
  return g;
}

// Hexagons within `radius` steps of a central one: C96H24 (37 rings), C150H30
// (61), C294H42 (127).
Hexagons hexagonal_flake(int radius) {
  Hexagons h;
  for (int q = -radius; q <= radius; ++q)
    for (int r = -radius; r <= radius; ++r)
      if (std::abs(q + r) <= radius) h.emplace_back(q, r);
  return h;
}

// Rim atoms (two bonds) each bonded to an atom of three bonds that is bonded to
// another rim atom: the peri pairs of a zigzag edge, (first rim atom, shared
// neighbour, second rim atom).
std::vector<std::array<int32_t, 3>> peri_pairs(const MoleculeGraph& g) {
  std::vector<std::array<int32_t, 3>> out;
  for (int32_t c : g.atom_slots()) {
    if (g.neighbors(c).size() != 3) continue;
    std::vector<int32_t> rim;
    for (int32_t n : g.neighbors(c))
      if (g.neighbors(n).size() == 2) rim.push_back(n);
    if (rim.size() == 2) out.push_back({rim[0], c, rim[1]});
  }
  return out;
}

int32_t add_chain(MoleculeGraph& g, int32_t from, int length) {
  for (int i = 0; i < length; ++i) {
    const int32_t next = g.add_atom(6);
    g.add_bond(from, next);
    from = next;
  }
  return from;
}

void add_copy(MoleculeGraph& g, const MoleculeGraph& part) {
  const int32_t base = g.atom_slot_count;
  for (int32_t a = 0; a < part.atom_slot_count; ++a) g.add_atom(6, 0, 0, 0, -1, 0, true);
  for (int32_t b : part.bond_slots())
    g.add_bond(base + part.bonds[size_t(b)].atom1, base + part.bonds[size_t(b)].atom2, 1, BT_AROMATIC, BS_NONE,
               true);
}

// The flake of radius 4 with tert-butyl groups, a methyl ester, an octyl chain
// and a phenyl ring on its rim, and a flake of radius 3 on a biaryl bond.
MoleculeGraph substituted_flake() {
  MoleculeGraph g = honeycomb(hexagonal_flake(4));
  std::vector<int32_t> rim;
  for (const auto& [a, c, b] : peri_pairs(g)) rim.push_back(a);
  for (size_t i : {0, 6}) {
    const int32_t quaternary = add_chain(g, rim[i], 1);
    for (int k = 0; k < 3; ++k) add_chain(g, quaternary, 1);
  }
  const int32_t carbonyl = add_chain(g, rim[3], 1), ether = g.add_atom(8);
  g.add_bond(carbonyl, g.add_atom(8), 2, BT_DOUBLE);
  g.add_bond(carbonyl, ether);
  add_chain(g, ether, 1);
  add_chain(g, rim[9], 8);
  const int32_t phenyl = g.atom_slot_count;
  add_copy(g, honeycomb({{0, 0}}));
  g.add_bond(rim[12], phenyl);
  const MoleculeGraph second = honeycomb(hexagonal_flake(3));
  const int32_t base = g.atom_slot_count;
  add_copy(g, second);
  g.add_bond(rim[15], base + peri_pairs(second)[0][0]);
  return g;
}

// The flake of radius 4 with a five-membered ring closed across a peri pair
// of its rim (a cyclopenta-fused sheet, as in acenaphthylene).
MoleculeGraph flake_with_pentagon() {
  MoleculeGraph g = honeycomb(hexagonal_flake(4));
  const auto peri = peri_pairs(g).front();
  const int32_t x = g.add_atom(6), y = g.add_atom(6);
  g.add_bond(peri[0], x);
  g.add_bond(x, y, 2, BT_DOUBLE);
  g.add_bond(y, peri[2]);
  return g;
}

// Two C60 cages joined by a cyclobutane across a 6-6 bond of each: one ring
// system of 63 rings.
MoleculeGraph fullerene_dimer() {
  const std::string c60 =
      "C12=C3C4=C5C6=C1C1=C7C8=C2C2=C3C3=C9C%10=C2C2=C8C8=C7C7=C%11C1=C6C1=C6C%11=C%11C7=C7C8=C8C2=C%10C2=C%10C8=C7C7="
      "C%11C8=C%11C%12=C%13C%14=C(C4=C3C3=C%14C%12=C(C2=C93)C%10=C%117)C5=C1C%13=C68";
  MoleculeGraph g = parse_smiles(c60 + "." + c60);
  int32_t ends[2][2] = {{-1, -1}, {-1, -1}};
  for (int32_t b : g.bond_slots()) {
    BondRecord& r = g.bonds[size_t(b)];
    const int cage = r.atom1 < 60 ? 0 : 1;
    if (r.order != 2 || ends[cage][0] >= 0) continue;
    r.order = 1;
    r.bond_type = BT_SINGLE;
    ends[cage][0] = r.atom1;
    ends[cage][1] = r.atom2;
  }
  g.add_bond(ends[0][0], ends[1][0]);
  g.add_bond(ends[0][1], ends[1][1]);
  return g;
}

MoleculeGraph methyl_flake() {
  MoleculeGraph g = honeycomb(hexagonal_flake(3));
  add_chain(g, peri_pairs(g).front()[0], 1);
  return g;
}

}  // namespace

// The library draws no ring system of more than 40 rings: every atom lands on
// one point. Flakes are built ring by ring and close as the honeycomb they are,
// with what hangs from them joined on and a five-membered ring evened in; a
// tube has no flat drawing and is drawn with its rings opened, reported as not
// laid out, with no atom on another. A system of fewer rings, past the bounds
// of a piece (layout_pieces.h), is left to the library with its branches.
TEST(FusedSheetTest, LargeRingSystemsAreDrawnFlat) {
  Hexagons forty_one = hexagonal_flake(3);
  for (int r = -4; r <= -1; ++r) forty_one.emplace_back(4, r);
  Hexagons rhombus;
  for (int q = 0; q < 10; ++q)
    for (int r = 0; r < 10; ++r) rhombus.emplace_back(q, r);
  Hexagons tube;
  for (int q = 0; q < 8; ++q)
    for (int r = 0; r < 6; ++r) tube.emplace_back(q - r / 2, r);
  const struct {
    const char* name;
    std::string smiles;
    bool flat;
  } cases[] = {
      {"41 rings", write_smiles(honeycomb(forty_one)), true},
      {"C150H30, 61 rings", write_smiles(honeycomb(hexagonal_flake(4))), true},
      {"rhombus of 100 rings", write_smiles(honeycomb(rhombus)), true},
      {"C294H42, 127 rings", write_smiles(honeycomb(hexagonal_flake(6))), true},
      {"beside other molecules", write_smiles(honeycomb(hexagonal_flake(4))) + ".O.[Na+].[Cl-]", true},
      {"substituted, joined to a second flake", write_smiles(substituted_flake()), true},
      {"five-membered ring", write_smiles(flake_with_pentagon()), true},
      // 37 rings, drawn by the library: its branch was cut off over and over
      {"C96H23 with a methyl", write_smiles(methyl_flake()), true},
      {"tube of 48 hexagons", write_smiles(honeycomb(tube, 8)), false},
      {"C60 [2+2] dimer", write_smiles(fullerene_dimer()), false},
  };
  for (const auto& c : cases) {
    MoleculeGraph g = parse_smiles(c.smiles);
    ASSERT_GT(g.live_atom_count, 96) << c.name;
    EXPECT_EQ(layout_2d(g, 1.5f), c.flat) << c.name;
    if (c.flat) {
      EXPECT_EQ(layout_fault(g, 1.5f), "") << c.name;
      EXPECT_EQ(crossing_bond_pairs(g), 0) << c.name;
    } else {
      EXPECT_EQ(layout_fault(g, 1.5f, 1e9, 0.3), "") << c.name;
    }
  }
}

// Ring systems of up to 40 rings stay with the library; the first of more is
// found among the rest of the molecule.
TEST(FusedSheetTest, OversizedSystemIsTheFirstOfMoreThanFortyRings) {
  auto bonds_of = [](const MoleculeGraph& g) {
    std::vector<DrawingBond> bonds;
    for (int32_t b : g.bond_slots()) bonds.emplace_back(g.bonds[size_t(b)].atom1, g.bonds[size_t(b)].atom2);
    return bonds;
  };
  Hexagons forty = hexagonal_flake(3);
  for (int r = -4; r <= -2; ++r) forty.emplace_back(4, r);
  const MoleculeGraph g40 = honeycomb(forty);
  EXPECT_TRUE(oversized_ring_system(size_t(g40.live_atom_count), bonds_of(g40)).empty());
  forty.emplace_back(4, -1);
  MoleculeGraph g41 = honeycomb(forty);
  const size_t sheet = size_t(g41.live_atom_count);
  add_chain(g41, 0, 3);
  EXPECT_EQ(oversized_ring_system(size_t(g41.live_atom_count), bonds_of(g41)).size(), sheet);
}

// The construction itself: a spiro-joined pair of flakes closes, each bond one
// bond length; a hexagon fused onto a ring it cannot reach without bending
// (a tube's last turn) does not.
TEST(FusedSheetTest, ConstructionClosesOnlyWhereRegularPolygonsFit) {
  auto draw = [](const MoleculeGraph& g, std::vector<DrawingPoint>& points) {
    std::vector<DrawingBond> bonds;
    for (int32_t b : g.bond_slots()) bonds.emplace_back(g.bonds[size_t(b)].atom1, g.bonds[size_t(b)].atom2);
    return draw_fused_sheet(size_t(g.live_atom_count), bonds, sssr_in_any_order(g), 1.0f, points);
  };
  std::vector<DrawingPoint> points;
  EXPECT_TRUE(draw(parse_smiles("C1CC2(CC1)CCC1(CC2)CCC2(CC1)CCCC2"), points));
  EXPECT_TRUE(draw(honeycomb(hexagonal_flake(2)), points));
  Hexagons ring_of_hexagons;
  for (int q = 0; q < 6; ++q) ring_of_hexagons.emplace_back(q, 0);
  EXPECT_FALSE(draw(honeycomb(ring_of_hexagons, 6), points));
}

// A flake past the ring perception's budget (C1734H78) is laid out without
// ring perception, as its faces show it: still a honeycomb.
TEST(FusedSheetTest, SheetPastTheRingPerceptionIsDrawnFromItsFaces) {
  MoleculeGraph g = parse_smiles(write_smiles(honeycomb(hexagonal_flake(16))));
  RingCache rings;
  EXPECT_FALSE(layout_2d(g, 1.0f, rings));
  EXPECT_NE(rings.perception_error, "");
  EXPECT_EQ(layout_fault(g, 1.0f), "");
  std::vector<DrawingBond> bonds;
  for (int32_t b : g.bond_slots()) bonds.emplace_back(g.bonds[size_t(b)].atom1, g.bonds[size_t(b)].atom2);
  EXPECT_EQ(sheet_faces(size_t(g.live_atom_count), bonds).size(), 16 * 17 * 3 + 1u);
  // Naphthalene's faces are its two rings, not the ten-atom perimeter; a
  // ring of fourteen has no face of eight atoms or fewer.
  const std::vector<DrawingBond> naphthalene{{0, 1}, {1, 2}, {2, 3}, {3, 4}, {4, 5}, {5, 0},
                                             {4, 6}, {6, 7}, {7, 8}, {8, 9}, {9, 5}};
  EXPECT_EQ(sheet_faces(10, naphthalene).size(), 2u);
  std::vector<DrawingBond> ring;
  for (int i = 0; i < 14; ++i) ring.emplace_back(i, (i + 1) % 14);
  EXPECT_TRUE(sheet_faces(14, ring).empty());
}
