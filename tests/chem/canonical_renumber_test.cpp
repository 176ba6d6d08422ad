#include "chem/canonical_renumber.h"
#include "chem/smiles_read_stamp.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <numeric>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>

#include "chem/double_bond_marks.h"
#include "chem/stereo_perception.h"
#include "core/hydrogen_folding.h"
#include "chem/smiles_reader.h"
#include "chem/smiles_writer.h"
#include "support/fixture_graph.h"
#include "support/permuted_graph.h"

using namespace quorvane;
using quorvane::testing::fixture_graph;

namespace {

bool identity(const std::unordered_map<int32_t, int32_t>& m, int n) {
  if (int(m.size()) != n) return false;
  for (const auto& [k, v] : m)
    if (k != v) return false;
  return true;
}

struct EnvGuard {
  const char* name;
  EnvGuard(const char* n, const char* v) : name(n) { setenv(n, v, 1); }
  ~EnvGuard() { unsetenv(name); }
};

}  // namespace

TEST(CanonicalRenumberTest, SwitchAndSmallGraphs) {
  std::unordered_map<int32_t, int32_t> map{{9, 9}};
  const MoleculeGraph one = canonical_renumber(fixture_graph("O"), &map);
  EXPECT_EQ(one.live_atom_count, 1);
  EXPECT_TRUE(identity(map, 1));
  const MoleculeGraph g = fixture_graph("OCC");
  {
    const RenumberingHeld held;
    const MoleculeGraph same = canonical_renumber(g, &map);
    EXPECT_TRUE(identity(map, 3));
    EXPECT_EQ(same.atoms[0].elem, 8);
  }
  canonical_renumber(g, &map);
  EXPECT_FALSE(identity(map, 3));
}

TEST(CanonicalRenumberTest, WritingOrderDoesNotMatter) {
  const MoleculeGraph a = canonical_renumber(fixture_graph("OCC"));
  const MoleculeGraph b = canonical_renumber(fixture_graph("CCO"));
  for (int32_t i : a.atom_slots()) EXPECT_EQ(a.atoms[size_t(i)].elem, b.atoms[size_t(i)].elem);
  for (int32_t i : a.bond_slots()) {
    EXPECT_EQ(a.bonds[size_t(i)].atom1, b.bonds[size_t(i)].atom1);
    EXPECT_EQ(a.bonds[size_t(i)].atom2, b.bonds[size_t(i)].atom2);
  }
  // The text positions stay with their atoms.
  EXPECT_NE(a.atoms[0].input_index, b.atoms[0].input_index);
}

// The drawn Kekule form decides between numberings that the aromatic structure
// cannot tell apart: every atom order of one drawn structure renumbers to the same
// graph, bond orders included (symmetric rings, fused rings, many like rings).
TEST(CanonicalRenumberTest, DrawnKekuleFormsRenumberAlikeInAnyAtomOrder) {
  std::mt19937 rng(28);
  for (const char* smiles :
       {"C1=CC=CC=C1C1=CC=CC=C1", "CC(C)(C)C1=CC=C(C=C1)C1=CC=CC=C1", "O=C(C1=CC=CC=C1)C1=CC=CC=C1",
        "C1=CC=C2C=CC=CC2=C1", "OC1=CC=C(C=C1)C(C1=CC=C(O)C=C1)(C1=CC=C(O)C=C1)C1=CC=C(O)C=C1",
        "C1=CC=C(C=C1)P(C1=CC=CC=C1)C1=CC=CC=C1.Cl", "C1=CC2=CC=C3C=CC=C4C=CC(=C1)C2=C34",
        // Many like rings whose drawn forms the search weighs one by one: six
        // alkyne arms ending in diphenyl carbinols, and a dendrimer.
        "C1=CC=C(C=C1)C(C#CC2=CC3=C(C=C(C(=C3C#CC(C4=CC=CC=C4)(C5=CC=CC=C5)O)C#CC(C6=CC=CC=C6)(C7"
        "=CC=CC=C7)O)C#CC(C8=CC=CC=C8)(C9=CC=CC=C9)O)C(=C2C#CC(C1=CC=CC=C1)(C1=CC=CC=C1)O)C#CC(C1"
        "=CC=CC=C1)(C1=CC=CC=C1)O)(C1=CC=CC=C1)O",
        "N(CC(CC(C1=CC=CC=C1)C1=CC=CC=C1)CC(C1=CC=CC=C1)C1=CC=CC=C1)(CC(CC(C1=CC=CC=C1)C1=CC=CC=C1)"
        "CC(C1=CC=CC=C1)C1=CC=CC=C1)CC(CC(C1=CC=CC=C1)C1=CC=CC=C1)CC(C1=CC=CC=C1)C1=CC=CC=C1"}) {
    SCOPED_TRACE(smiles);
    const MoleculeGraph want = canonical_renumber(parse_smiles(smiles));
    for (int k = 0; k < 12; ++k) {
      const MoleculeGraph got = canonical_renumber(test::permuted_graph(want, rng));
      ASSERT_EQ(got.live_atom_count, want.live_atom_count);
      ASSERT_EQ(got.live_bond_count, want.live_bond_count);
      for (int32_t i : want.atom_slots()) EXPECT_EQ(got.atoms[size_t(i)].elem, want.atoms[size_t(i)].elem);
      for (int32_t i : want.bond_slots()) {
        const BondRecord& x = got.bonds[size_t(i)];
        const BondRecord& y = want.bonds[size_t(i)];
        EXPECT_EQ(std::minmax(x.atom1, x.atom2), std::minmax(y.atom1, y.atom2)) << "bond " << i;
        EXPECT_EQ(x.order, y.order) << "bond " << i;
      }
    }
  }
}

TEST(CanonicalRenumberTest, BondEndsWedgesAndDativeBonds) {
  // O(0)-C(1)-C(2): the oxygen ends last in canonical order.
  MoleculeGraph g = fixture_graph("OCC");
  g.bonds[0].stereo = BS_WEDGE;  // narrow end at the oxygen
  g.bonds[1].dblpos = 1;
  std::unordered_map<int32_t, int32_t> map;
  const MoleculeGraph r = canonical_renumber(g, &map);
  ASSERT_EQ(map[0], 2);
  const int32_t wedge = r.bond_between(map[0], map[1]);
  EXPECT_EQ(r.bonds[size_t(wedge)].atom1, map[0]);
  EXPECT_GT(r.bonds[size_t(wedge)].atom1, r.bonds[size_t(wedge)].atom2);
  const int32_t plain = r.bond_between(map[1], map[2]);
  EXPECT_LT(r.bonds[size_t(plain)].atom1, r.bonds[size_t(plain)].atom2);
  const bool reversed = map[1] > map[2];
  EXPECT_EQ(r.bonds[size_t(plain)].dblpos, reversed ? 2 : 1);
  // A dative bond keeps pointing from its donor.
  MoleculeGraph d = fixture_graph("N.[Fe]");
  d.add_bond(0, 1, 1, BT_DATIVE);
  std::unordered_map<int32_t, int32_t> dm;
  const MoleculeGraph dr = canonical_renumber(d, &dm);
  EXPECT_EQ(dr.bonds[0].atom1, dm[0]);
  EXPECT_EQ(dr.bonds[0].atom2, dm[1]);
}

TEST(CanonicalRenumberTest, DirectionMarksFollowTheirFrame) {
  EnvGuard debug("QUORVANE_EZ_RENUMBER_DEBUG", "1");
  for (const char* s : {"F/C=C/F", "C/C=C/C(F)(Cl)Br", "F/C1=C/CCCCC1"}) {
    MoleculeGraph g = fixture_graph(s);
    perceive_stereo(g);
    std::unordered_map<int32_t, int32_t> map;
    ::testing::internal::CaptureStderr();
    MoleculeGraph r = canonical_renumber(g, &map);
    const std::string trace = ::testing::internal::GetCapturedStderr();
    for (int32_t b : g.bond_slots()) {
      const BondRecord& br = g.bonds[size_t(b)];
      if (br.stereo != BS_UP && br.stereo != BS_DOWN) continue;
      const int32_t nb = r.bond_between(map[br.atom1], map[br.atom2]);
      const bool moved = map[bond_reference_end(g, b)] != bond_reference_end(r, nb);
      const int flipped = br.stereo == BS_UP ? BS_DOWN : BS_UP;
      EXPECT_EQ(int(r.bonds[size_t(nb)].stereo), moved ? flipped : int(br.stereo)) << s;
      EXPECT_NE(trace.find(moved ? "FLIP\n" : "keep\n"), std::string::npos) << trace;
      EXPECT_NE(trace.find("ez_renumber: nb="), std::string::npos);
    }
    // The configuration read from the renumbered marks is the stored one.
    for (int32_t b : g.bond_slots()) {
      if (g.bonds[size_t(b)].stereo != BS_DB_CONF1 && g.bonds[size_t(b)].stereo != BS_DB_CONF2) continue;
      const int32_t nb = r.bond_between(map[g.bonds[size_t(b)].atom1], map[g.bonds[size_t(b)].atom2]);
      const uint8_t carried = r.bonds[size_t(nb)].stereo;
      perceive_stereo(r);
      EXPECT_EQ(r.bonds[size_t(nb)].stereo, carried) << s;
    }
  }
}

TEST(CanonicalRenumberTest, ConfigurationMarkFollowsItsReferenceNeighbours) {
  // Stored against the first reference neighbours; after renumbering the mark
  // must still describe the same arrangement.
  for (const char* s : {"FC(Cl)=C(Br)I", "IC(Br)=C(Cl)F", "C(Cl)(F)=C(I)Br"}) {
    for (uint8_t code : {uint8_t(6), uint8_t(7)}) {
      MoleculeGraph g = fixture_graph(s);
      int32_t db = -1;
      for (int32_t b : g.bond_slots())
        if (g.bonds[size_t(b)].order == 2) db = b;
      g.bonds[size_t(db)].stereo = code;
      std::unordered_map<int32_t, int32_t> map;
      const MoleculeGraph r = canonical_renumber(g, &map);
      const BondRecord& ob = g.bonds[size_t(db)];
      const int32_t nb = r.bond_between(map[ob.atom1], map[ob.atom2]);
      // Same side when both first references moved or neither did.
      const int32_t f1 = smiles_neighbor_order(g, ob.atom1, ob.atom2)[0];
      const int32_t f2 = smiles_neighbor_order(g, ob.atom2, ob.atom1)[0];
      const BondRecord& rb = r.bonds[size_t(nb)];
      const int32_t e1 = map[ob.atom1] == rb.atom1 ? rb.atom1 : rb.atom2;
      const int32_t e2 = e1 == rb.atom1 ? rb.atom2 : rb.atom1;
      const bool c1 = smiles_neighbor_order(r, e1, e2)[0] != map[f1];
      const bool c2 = smiles_neighbor_order(r, e2, e1)[0] != map[f2];
      EXPECT_EQ(rb.stereo, c1 != c2 ? (code == 6 ? 7 : 6) : code) << s;
    }
  }
}

TEST(CanonicalRenumberTest, StereoRecordsAndBookkeepingAreCarried) {
  MoleculeGraph g = fixture_graph("F[C@H](Cl)CBr");
  g.atoms[1].flags = AF_PARITY_FLIP;
  g.set_stereo_group(1, pack_stereo_group(1, 3));
  g.atom_queries[4] = AtomQuery{};
  std::unordered_map<int32_t, int32_t> map;
  const MoleculeGraph r = canonical_renumber(g, &map);
  const int32_t c = map[1];
  EXPECT_EQ(r.atoms[size_t(c)].flags, AF_PARITY_FLIP);
  EXPECT_EQ(r.atoms[size_t(c)].input_index, 1);
  EXPECT_EQ(r.reference_order(c), (std::vector<int32_t>{map[0], map[2], map[3]}));
  EXPECT_EQ(r.stereo_group(c), pack_stereo_group(1, 3));
  EXPECT_EQ(r.atom_queries.count(map[4]), 1u);
  // A repeat unit follows its atoms, with no map asked for.
  MoleculeGraph unit = fixture_graph("BrCC(Cl)F");
  PolymerSGroup s;
  s.atoms = {0, 1};
  unit.polymer_sgroups.push_back(s);
  const MoleculeGraph moved = canonical_renumber(unit);
  ASSERT_EQ(moved.polymer_sgroups.size(), 1u);
  std::vector<int> elements;
  for (int32_t a : moved.polymer_sgroups[0].atoms) elements.push_back(moved.atoms[size_t(a)].elem);
  EXPECT_EQ(elements, (std::vector<int>{35, 6}));
}

TEST(CanonicalRenumberTest, ComponentsWithHydrogenBondsAndRecords) {
  MoleculeGraph g = fixture_graph("OCC.NC");
  g.add_bond(0, 3, 0, BT_HYDROGEN);
  g.ring_fills.push_back({{0, 1, 2}, 5});
  g.highlights.push_back({{0, 4}, {0}, 1, 8.0f, 1.0f, 0, 0});
  g.atom_numbers[4] = "1'";
  g.contractions.push_back({1, "Et", {2}, 0});
  g.reaction_centers[1] = RXN_CENTER_BROKEN;
  Conformer conf;
  for (int i = 0; i < 5; ++i) conf.coords.push_back({double(i), 0.0, 0.0});
  g.conformers.push_back(conf);
  g.conformer_stamp = g.topology_hash();
  MoleculeGraph::IdMaps maps;
  const MoleculeGraph r = canonical_renumber_components(g, &maps);
  EXPECT_EQ(std::count_if(maps.atoms.begin(), maps.atoms.end(), [](int32_t n) { return n >= 0; }), 5);
  EXPECT_EQ(std::count_if(maps.bonds.begin(), maps.bonds.end(), [](int32_t n) { return n >= 0; }), 4);
  // Components stay in the order of their lowest old id, each in canonical order.
  for (int32_t a : {0, 1, 2}) EXPECT_LT(maps.atoms[a], 3);
  const int32_t hb = maps.bonds[3];
  EXPECT_EQ(r.bonds[size_t(hb)].bond_type, BT_HYDROGEN);
  EXPECT_EQ(r.live_bond_count, 4);
  ASSERT_EQ(r.ring_fills.size(), 1u);
  ASSERT_EQ(r.highlights.size(), 1u);
  EXPECT_EQ(r.highlights[0].atoms, (std::vector<int32_t>{maps.atoms[0], maps.atoms[4]}));
  EXPECT_EQ(r.atom_numbers.at(maps.atoms[4]), "1'");
  ASSERT_EQ(r.contractions.size(), 1u);
  EXPECT_EQ(r.contractions[0].head, maps.atoms[1]);
  EXPECT_EQ(r.reaction_centers.at(maps.bonds[1]), RXN_CENTER_BROKEN);
  for (int32_t a : g.atom_slots()) {
    EXPECT_EQ(r.atoms[size_t(maps.atoms[a])].serial, g.atoms[size_t(a)].serial);
    EXPECT_EQ(r.conformers[0].coords[size_t(maps.atoms[a])][0], double(a));
  }
  EXPECT_EQ(r.conformer_stamp, r.topology_hash());
  EXPECT_GE(r.next_atom_serial, g.next_atom_serial);
  // A conformer whose row count is wrong is not carried.
  g.conformers[0].coords.pop_back();
  EXPECT_TRUE(canonical_renumber_components(g).conformers.empty());
}

// A graph in canonical order renumbers to itself: symmetric atoms keep their ids
// instead of trading places on every pass, with stored stereo, hydrogens and
// several components, whatever order the structure came in.
TEST(CanonicalRenumberTest, CanonicalOrderIsAFixedPoint) {
  std::mt19937 rng(47);
  for (const char* smiles :
       {"c1ccccc1", "C1=CC=CC=C1", "c1ccc2ccccc2c1", "CC(C)C", "OCCO", "C1CC2CCC1CC2",
        "[Na+].[O-]C(=O)c1ccccc1", "CCO.CCO", "F/C=C/F", "F/C=C\\C=C\\F", "C[C@H](O)C(=O)O",
        "C[C@@H]1CC[C@H](C)CC1", "[H]C([H])([H])C", "C12C3C4C1C5C2C3C45", "OC1=CC=C(C=C1)C(C)(C)C1=CC=C(O)C=C1"}) {
    SCOPED_TRACE(smiles);
    MoleculeGraph start = fixture_graph(smiles);
    perceive_stereo(start);
    for (int k = 0; k < 4; ++k) {
      const MoleculeGraph input = k == 0 ? start : test::permuted_graph(start, rng);
      const MoleculeGraph once = canonical_renumber(input);
      std::unordered_map<int32_t, int32_t> map;
      canonical_renumber(once, &map);
      EXPECT_TRUE(identity(map, once.live_atom_count)) << "order " << k;
      const MoleculeGraph parts = canonical_renumber_components(input);
      MoleculeGraph::IdMaps maps;
      canonical_renumber_components(parts, &maps);
      for (size_t from = 0; from < maps.atoms.size(); ++from)
        EXPECT_EQ(maps.atoms[from], int32_t(from)) << "order " << k;
    }
  }
}

// Of numberings that differ by a symmetry of the structure the search takes the
// first in its own order, also where the drawn Kekule forms made it search images
// best leaf first and look for that one again: the number each symmetric atom
// gets from the input order stays as it was, whatever shortcuts the search takes
// (Kekule benzene and triphenylphosphine, a bis-hydrazone with configured C=N
// bonds, a triaryl phosphine oxide with perfluoroether arms). A read without
// stored stereo whose search stayed exact (it found what it looked for again) is
// stamped.
TEST(CanonicalRenumberTest, SymmetricAtomsKeepTheirNumbers) {
  const struct {
    const char* smiles;
    const char* numbers;  // new ids of the atoms in input order
  } cases[] = {
      {"C1=CC=CC=C1", "5 4 2 0 1 3"},
      {"C1(C=CC=CC=1)P(C1=CC=CC=C1)C1=CC=CC=C1", "17 13 7 2 8 14 18 16 12 6 1 5 11 15 10 4 0 3 9"},
      {"CC(C1=CC(=CC(=C1O)C(C)(C)C)/C=N/N=C/2\\C3=CC=CC=C3C4=C2C=CC=C4C(=O)OCCOC5=CC=C(C=C5)C6(C7=CC=CC=C"
       "7C8=CC=CC=C68)C9=CC=C(C=C9)OCCOC(=O)C1=CC=CC\\2=C1C1=CC=CC=C1/C2=N\\N=C\\C1=CC(=C(C(=C1)C(C)(C)C)O)"
       "C(C)(C)C)(C)C",
       "8 84 74 46 57 47 75 79 94 85 11 10 9 13 88 90 53 59 25 15 17 33 67 69 61 27 23 29 63 55 92 96 49"
       " 51 98 81 42 38 71 39 43 86 77 35 21 19 31 65 64 30 18 20 34 76 70 36 40 80 41 37 97 50 48 95 54"
       " 91 62 28 22 26 60 68 66 32 16 14 24 58 52 89 87 12 56 45 73 78 72 44 82 2 1 0 93 83 5 4 3 7 6"},
      {"C1=CC(=CC=C1C(C(C(F)(F)F)(OC(C(C(F)(F)F)(OC(C(C(F)(F)F)(F)F)(F)F)F)(F)F)F)(F)F)P(=O)(C2=CC=C(C=C"
       "2)C(C(C(F)(F)F)(OC(C(C(F)(F)F)(OC(C(C(F)(F)F)(F)F)(F)F)F)(F)F)F)(F)F)C3=CC=C(C=C3)C(C(C(F)(F)F)("
       "OC(C(C(F)(F)F)(OC(C(C(F)(F)F)(F)F)(F)F)F)(F)F)F)(F)F",
       "5 11 17 10 4 14 20 23 38 90 89 88 48 32 26 41 99 98 97 51 35 29 44 108 107 106 69 68 81 80 63 75"
       " 74 60 57 56 109 45 16 8 2 13 3 9 19 22 37 87 86 85 47 31 25 40 96 95 94 50 34 28 43 105 104 103"
       " 67 66 79 78 62 73 72 59 55 54 15 6 0 12 1 7 18 21 36 84 83 82 46 30 24 39 93 92 91 49 33 27 42 "
       "102 101 100 65 64 77 76 61 71 70 58 53 52"},
  };
  for (const auto& c : cases) {
    MoleculeGraph g;
    {
      const RenumberingHeld held;
      g = parse_smiles(c.smiles);
    }
    std::unordered_map<int32_t, int32_t> map;
    canonical_renumber(g, &map);
    std::string numbers;
    for (int32_t a : g.atom_slots()) numbers += (numbers.empty() ? "" : " ") + std::to_string(map.at(a));
    EXPECT_EQ(numbers, c.numbers) << c.smiles;
    if (!std::strpbrk(c.smiles, "/\\@")) EXPECT_TRUE(known_smiles_part_order(parse_smiles(c.smiles))) << c.smiles;
  }
}

// Large structures whose symmetries are many and independent (each ring of a
// chain flips on its own, each branch of a dendrimer swaps) are ranked exactly,
// without the search's budget: the read keeps its stamp, and another atom order
// of the same structure gives the same text.
TEST(CanonicalRenumberTest, LargeSymmetricStructuresAreRankedExactly) {
  std::string chain = "c1ccc(cc1)";
  for (int i = 0; i < 498; ++i) chain += "-c1ccc(cc1)";
  chain += "-c1ccccc1";
  const char* residues[] = {"NC(C)C(=O)", "NC(CO)C(=O)", "NC(C(C)C)C(=O)", "NC(Cc1ccccc1)C(=O)"};
  std::string peptide;
  for (int i = 0; i < 400; ++i) peptide += residues[i % 4];
  peptide += "O";
  std::string dendron = "c1ccccc1";
  for (int g = 0; g < 6; ++g) dendron = "CC(" + dendron + ")" + dendron;
  const std::string dendrimer = "N(" + dendron + ")(" + dendron + ")" + dendron;
  std::mt19937 rng(7);
  for (const std::string& s : {chain, peptide, dendrimer}) {
    const MoleculeGraph g = parse_smiles(s);
    ASSERT_GT(g.live_atom_count, 1500) << s.substr(0, 40);
    EXPECT_TRUE(known_smiles_order(g)) << s.substr(0, 40);
    const std::string text = write_smiles(g);
    std::vector<int> order(size_t(g.atom_slot_count));
    std::iota(order.begin(), order.end(), 0);
    std::shuffle(order.begin(), order.end(), rng);
    std::vector<int> ranks(size_t(g.atom_slot_count), -1);
    for (int32_t a : g.atom_slots()) ranks[size_t(a)] = order[size_t(a)];
    const std::string other = write_component_canonical(g, molecule_components(g).front(), ranks, nullptr);
    ASSERT_NE(other, text);
    EXPECT_EQ(write_smiles(parse_smiles(other)), text) << s.substr(0, 40);
  }
}
