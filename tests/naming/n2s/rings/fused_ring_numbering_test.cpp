// Fused-ring numbering: the lattice arithmetic, the layouts and walks, and the
// locants whole ring systems get, checked as bonds between locants.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "chem/smiles_reader.h"
#include "chem/sssr.h"
#include "naming/n2s/rings/fused_ring_numbering.h"

namespace quorvane::naming {
namespace {

// Checks the fused-ring code from its small parts up to whole molecules: direction codes and shape
// choice, then ring objects and their walking lists, then number_fused_ring on fragments read from
// SMILES. The fragment starts with its atoms in slot order; numbering sets the locants in place
// and leaves the list in locant order, so each case builds a new fragment. Result and expectation
// are brought into one text form of bonds between locants, which makes those checks independent of
// the order in which the SMILES names the atoms.
Frag frag_of(const std::string& smiles) {
  Frag f;
  f.graph = parse_smiles(smiles);
  for (int32_t a : f.graph.atom_slots()) f.atoms.push_back(a);
  return f;
}

// Every bond as "x-y" between the first locants of its ends, smaller text first.
std::set<std::string> locant_bonds(Frag& f) {
  std::set<std::string> out;
  for (int32_t b : f.graph.bond_slots()) {
    std::string x = f.first_locant_at(f.graph.bonds[size_t(b)].atom1);
    std::string y = f.first_locant_at(f.graph.bonds[size_t(b)].atom2);
    // The order is by text, not by number: "9a" and "10" become "10-9a". bonds_of has to swap by
    // the same rule, or equal bonds would not match.
    if (y < x) std::swap(x, y);
    out.insert(x + "-" + y);
  }
  return out;
}

std::set<std::string> bonds_of(std::initializer_list<const char*> list) {
  std::set<std::string> out;
  for (const char* t : list) {
    std::string s = t;
    // The split is at the first dash, so a locant itself may hold none: "8a-1" gives x "8a" and y
    // "1" and is stored as "1-8a".
    const size_t dash = s.find('-');
    std::string x = s.substr(0, dash), y = s.substr(dash + 1);
    if (y < x) std::swap(x, y);
    out.insert(x + "-" + y);
  }
  return out;
}

std::vector<std::string> locants_in_list_order(Frag& f) {
  std::vector<std::string> out;
  for (int32_t a : f.atoms) out.push_back(f.first_locant_at(a));
  return out;
}

TEST(FusedRingDirections, OppositeCombineAndDistances) {
  for (int d = -3; d <= 4; ++d) EXPECT_EQ(opposite_direction(opposite_direction(d)), d);
  struct Row { int size, r, p, want; };
  // The rows fit a sum wrapped by 8 into -3..4, where a six-membered ring has no 2 or -2: 1+1
  // gives 3, and 3+3 = 6 wraps to -2 and gives -3. Sizes 3 and 9 keep the 2.
  for (const Row& row : {Row{6, 1, 1, 3}, Row{6, 1, 3, 4}, Row{6, 3, 3, -3}, Row{6, -1, -1, -3}, Row{4, 1, 1, 3},
                         Row{3, 1, 1, 2}, Row{9, 1, 1, 2}, Row{6, 0, 4, 4}, Row{6, 1, 4, -3}, Row{6, -1, 4, 3}})
    EXPECT_EQ(combine_directions(row.size, row.r, row.p), row.want) << row.size << " " << row.r << " " << row.p;
  // A step of -1 walks the six neighbours of a hexagon clockwise.
  const int from[6] = {3, 1, 0, -1, -3, 4}, to[6] = {1, 0, -1, -3, 4, 3};
  // The six steps close a cycle, 3, 1, 0, -1, -3, 4 and back to 3. The codes 2 and -2 are stepped
  // over, so 3 goes to 1 and -1 goes to -3.
  for (int i = 0; i < 6; ++i) EXPECT_EQ(combine_directions(6, -1, from[i]), to[i]);
  std::vector<int> ten, nine, eight;
  // Distances d and size-d must give opposite signs, and the middle one gives 0: 5 in a ring of
  // ten, but both 4 and 5 in a ring of nine, which has no single middle.
  for (int d = 1; d <= 9; ++d) ten.push_back(direction_from_distance(RingShape::plain, 10, d));
  for (int d = 1; d <= 8; ++d) nine.push_back(direction_from_distance(RingShape::plain, 9, d));
  for (int d = 2; d <= 6; ++d) eight.push_back(direction_from_distance(RingShape::plain, 8, d));
  EXPECT_EQ(ten, (std::vector<int>{-3, -2, -2, -1, 0, 1, 2, 2, 3}));
  EXPECT_EQ(nine, (std::vector<int>{-3, -2, -2, 0, 0, 2, 2, 3}));
  EXPECT_EQ(eight, (std::vector<int>{-2, -1, 0, 1, 2}));
  // A five-membered ring has to name one of its own shapes; plain is refused even at a possible
  // distance.
  EXPECT_THROW(direction_from_distance(RingShape::plain, 5, 2), std::runtime_error);
  // Bonds of a five-membered ring are at most 4 apart in walking order, so 5 must throw. The try
  // block is there to compare the text, which EXPECT_THROW cannot do.
  try {
    direction_from_distance(RingShape::five_a, 5, 5);
    FAIL();
  } catch (const std::runtime_error& e) {
    EXPECT_STREQ(e.what(), "ZODEV port bug: impossible distance between bonds for a 5 membered ring");
  }
}

TEST(FusedRingShapes, EquivalentShapesDropped) {
  using S = RingShape;
  // Entered through a plain bond with fused bonds at 2 and 3: a and d differ there.
  EXPECT_EQ(drop_equivalent_shapes({S::five_a, S::five_d}, {2, 3}, 5), (std::vector<S>{S::five_a, S::five_d}));
  // Entered through a fusion bond with another at 2: c gives d's code at 2.
  EXPECT_EQ(drop_equivalent_shapes({S::five_a, S::five_d, S::five_c}, {0, 2}, 5),
            (std::vector<S>{S::five_a, S::five_d}));
  // With bond 0 as the one fused bond, nothing tells the two shapes apart, and the first in the
  // list stays.
  EXPECT_EQ(drop_equivalent_shapes({S::seven_a, S::seven_b}, {0}, 7), (std::vector<S>{S::seven_a}));
}

TEST(FusedRingRings, NaphthaleneRingsAndWalkingLists) {
  Frag f = frag_of("C1=CC=C2C=CC=CC2=C1");
  RingList rings;
  for (const auto& bonds : find_sssr_by_traversal(f.graph))
    rings.push_back(std::make_unique<Ring>(make_ring_from_bonds(f.graph, bonds)));
  ASSERT_EQ(rings.size(), 2u);
  for (const auto& r : rings) EXPECT_EQ(r->size(), 6);
  // Linking comes after all rings are in the list, because it records each ring of a fused pair as
  // a neighbour of the other.
  link_fused_neighbours(rings);
  ASSERT_EQ(rings[0]->neighbours.size(), 1u);
  EXPECT_EQ(rings[0]->neighbours[0].ring, rings[1].get());
  EXPECT_EQ(rings[1]->neighbours[0].ring, rings[0].get());
  Ring& r = *rings[0];
  const int32_t entry = r.bondList[2];
  r.generate_cyclic_lists(f.graph, entry, f.graph.bonds[size_t(entry)].atom1);
  const std::vector<int32_t> first = r.cyclicBondList;
  // A second call from another bond must leave the first walk unchanged, so distances still count
  // from the first entry bond.
  r.generate_cyclic_lists(f.graph, r.bondList[0], f.graph.bonds[size_t(r.bondList[0])].atom1);
  EXPECT_EQ(r.cyclicBondList, first);
  EXPECT_EQ(r.bond_distance(entry, entry), 0);
  // Distance counts one way round: the last bond of six is 5 from the entry, though it lies next
  // to it.
  EXPECT_EQ(r.bond_distance(entry, r.cyclicBondList.back()), 5);
  // Consecutive walking atoms are bonded.
  for (size_t k = 1; k < r.cyclicAtomList.size(); ++k)
    EXPECT_GE(ring_bond_between(f.graph, r.cyclicAtomList[k - 1], r.cyclicAtomList[k]), 0);
  // Two bonds cannot close a ring, so building one from them has to throw.
  EXPECT_THROW(make_ring_from_bonds(f.graph, {r.bondList[0], r.bondList[1]}), std::runtime_error);
}

TEST(FusedRingNumbering, NaphthaleneLocantsAndListOrder) {
  Frag f = frag_of("c1ccc2ccccc2c1");
  number_fused_ring(f);
  EXPECT_EQ(locant_bonds(f), bonds_of({"1-2", "2-3", "3-4", "4-4a", "4a-5", "5-6", "6-7", "7-8", "8-8a", "8a-1",
                                       "4a-8a"}));
  // The first atom of this SMILES is not next to a fusion atom and so cannot be 1; the expected
  // order appears only if the list was rearranged.
  EXPECT_EQ(locants_in_list_order(f),
            (std::vector<std::string>{"1", "2", "3", "4", "4a", "5", "6", "7", "8", "8a"}));
}

TEST(FusedRingNumbering, ClassicSystems) {
  struct Case {
    const char* smiles;
    std::set<std::string> bonds;
  };
  // Anthracene is expected with its middle CH atoms at 5 and 10, the systematic count, not at the
  // traditional 9 and 10.
  const Case cases[] = {
      // anthracene, written from either end
      {"c1ccc2cc3ccccc3cc2c1", bonds_of({"1-2", "2-3", "3-4", "4-4a", "4a-5", "5-5a", "5a-6", "6-7", "7-8", "8-9",
                                          "9-9a", "9a-10", "10-10a", "10a-1", "4a-10a", "5a-9a"})},
      {"c1cc2cc3ccccc3cc2cc1", bonds_of({"1-2", "2-3", "3-4", "4-4a", "4a-5", "5-5a", "5a-6", "6-7", "7-8", "8-9",
                                          "9-9a", "9a-10", "10-10a", "10a-1", "4a-10a", "5a-9a"})},
      // phenanthrene, systematically (its retained name keeps the traditional numbering)
      {"c1ccc2c(c1)ccc1ccccc12", bonds_of({"1-2", "2-3", "3-4", "4-4a", "4a-5", "5-6", "6-6a", "6a-7", "7-8",
                                            "8-9", "9-10", "10-10a", "10a-10b", "10b-1", "4a-10b", "6a-10a"})},
      // furo[3,2-b]pyridine: O1 and N4
      {"o1ccc2ncccc12", bonds_of({"1-2", "2-3", "3-3a", "3a-4", "4-5", "5-6", "6-7", "7-7a", "7a-1", "3a-7a"})},
      // azulene
      {"c1ccc2cccc2cc1", bonds_of({"1-2", "2-3", "3-3a", "3a-4", "4-5", "5-6", "6-7", "7-8", "8-8a", "8a-1",
                                    "3a-8a"})},
  };
  for (const Case& c : cases) {
    Frag f = frag_of(c.smiles);
    number_fused_ring(f);
    EXPECT_EQ(locant_bonds(f), c.bonds) << c.smiles;
  }
}

TEST(FusedRingNumbering, PyreneInteriorAtomsComeLast) {
  Frag f = frag_of("c1cc2ccc3cccc4ccc(c1)c2c34");
  number_fused_ring(f);
  const std::vector<std::string> list = locants_in_list_order(f);
  // The two inner atoms continue the letters after 10a, the last atom of the periphery, as 10b and
  // 10c.
  EXPECT_EQ(list, (std::vector<std::string>{"1", "2", "3", "3a", "4", "5", "5a", "6", "7", "8", "8a", "9", "10",
                                            "10a", "10b", "10c"}));
  const std::set<std::string> bonds = locant_bonds(f);
  // A sample of 8 of the 19 bonds, with the one that closes the periphery (1-10a) and the one
  // between the inner atoms.
  for (const char* b : {"1-2", "3-3a", "3a-4", "5-5a", "8a-9", "10-10a", "1-10a", "10b-10c"})
    EXPECT_TRUE(bonds.count(bonds_of({b}).begin()->c_str())) << b;
}

TEST(FusedRingNumbering, RefusalsAndFailures) {
  // A ten-membered ring with three benzene rings fused onto it: no locants, no error.
  Frag big = frag_of("c1ccc2c(c1)C=CC1=CC=CC=C1C=CC1=CC=CC=C1C=C2");
  // Placeholder locants go on first, so that empty lists afterwards prove the numbering cleared
  // them and did not just leave the atoms alone.
  for (int32_t a : big.graph.atom_slots()) big.add_locant(a, "x");
  number_fused_ring(big);
  for (int32_t a : big.graph.atom_slots()) EXPECT_TRUE(big.locants_at(a).empty());
  // A single ring is an error with its own message, unlike the unsupported system above, which
  // returns quietly.
  Frag benzene = frag_of("c1ccccc1");
  try {
    number_fused_ring(benzene);
    FAIL();
  } catch (const std::runtime_error& e) {
    EXPECT_STREQ(e.what(), "ZODEV port bug: ring perception system found less than 2 rings within input fragment");
  }
}

TEST(FusedRingNumbering, HeptahelicineRefusedHexahelicineNumbered) {
  Frag seven = frag_of("c1ccc2c(c1)ccc1ccc3ccc4ccc5ccc6ccccc6c5c4c3c21");
  try {
    number_fused_ring(seven);
    FAIL();
  } catch (const std::runtime_error& e) {
    EXPECT_STREQ(e.what(),
                 "ZODEV port: deferred feature: fused ring systems with overlapping rings such as in helices "
                 "cannot currently be numbered");
  }
  // With six rings the helix does not yet close on itself in the flat layout; the seventh ring
  // would land on the first.
  Frag six = frag_of("c1ccc2c(c1)ccc1ccc3ccc4ccc5ccccc5c4c3c21");
  number_fused_ring(six);
  EXPECT_EQ(six.first_locant_at(six.atoms.front()), "1");
  // All 26 carbons must still be in the list after it is reordered.
  EXPECT_EQ(six.atoms.size(), 26u);
}

TEST(FusedRingNumbering, EightRingSystemFinishesAndBudgetRefuses) {
  // Octacene, and nine rings of which four are five-membered (many shape hypotheses).
  for (const char* smiles : {"c1ccc2cc3cc4cc5cc6cc7cc8ccccc8cc7cc6cc5cc4cc3cc2c1",
                             "c1ccc2c(c1)Cc1c2ccc2c1Cc1c2ccc2c1Cc1c2ccc2c1Cc1ccccc21"}) {
    Frag f = frag_of(smiles);
    number_fused_ring(f);
    EXPECT_EQ(f.first_locant_at(f.atoms.front()), "1") << smiles;
  }
  Frag g = frag_of("c1ccc2c(c1)Cc1c2ccc2c1Cc1c2ccc2c1Cc1c2ccc2c1Cc1ccccc21");
  RingList rings;
  for (const auto& cycle : find_sssr(g.graph)) rings.push_back(std::make_unique<Ring>(make_ring_from_atoms(g.graph, cycle)));
  link_fused_neighbours(rings);
  try {
    // The last argument caps the connection tables. The same molecule was numbered above without
    // reaching a limit, so the small cap of 8 is what causes the refusal.
    candidate_peripheral_orders(g.graph, rings, g.atom_count(), 8);
    FAIL() << "budget not reached";
  } catch (const std::runtime_error& e) {
    EXPECT_STREQ(e.what(), "ZODEV limitation: fused ring layout needs more than 8 connection tables");
  }
}

TEST(FusedRingNumbering, PreferenceRules) {
  Frag f = frag_of("o1ccc2ncccc12");
  const std::vector<int32_t> all = f.live_atom_list();
  // Heteroatoms first as a set: O at position 0 beats O at position 1.
  std::vector<int32_t> a = all;
  for (size_t i = 0; i < a.size(); ++i)
    if (f.graph.atoms[size_t(a[i])].elem == 8) std::swap(a[0], a[i]);
  // Position 1 must hold a carbon, so that the swap below moves the oxygen back by one place and
  // does not bring a nitrogen forward.
  if (f.graph.atoms[size_t(a[1])].elem != 6) std::swap(a[1], a[2]);
  std::vector<int32_t> b = a;
  std::swap(b[0], b[1]);
  EXPECT_EQ(compare_fused_numberings(f.graph, a, b), -1);
  EXPECT_EQ(compare_fused_numberings(f.graph, b, a), 1);
  // A list one atom shorter gives 0, neither side preferred.
  EXPECT_EQ(compare_fused_numberings(f.graph, a, std::vector<int32_t>(all.begin(), all.end() - 1)), 0);
  // The argument is an atomic number: oxygen ranks above nitrogen, and carbon gets 0.
  EXPECT_EQ(heteroatom_seniority(8), 20);
  EXPECT_EQ(heteroatom_seniority(7), 16);
  EXPECT_EQ(heteroatom_seniority(6), 0);
}

}  // namespace
}  // namespace quorvane::naming
