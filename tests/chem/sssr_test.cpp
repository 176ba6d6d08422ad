#include "chem/sssr.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <random>
#include <string>
#include <stdexcept>

#include "chem/smiles_reader.h"
#include "fixtures.h"

using namespace quorvane;
using namespace quorvane::test;

namespace {

std::vector<size_t> ring_sizes(const RingSet& rings) {
  std::vector<size_t> sizes;
  for (const Ring& r : rings) sizes.push_back(r.size());
  return sizes;
}

// Every ring is a closed cycle of distinct, bonded atoms.
void expect_valid_rings(const MoleculeGraph& g, const RingSet& rings) {
  for (const Ring& r : rings) {
    EXPECT_EQ(ring_bonds(g, r).size(), r.size());
    Ring sorted = r;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(std::adjacent_find(sorted.begin(), sorted.end()), sorted.end());
  }
}

}  // namespace

TEST(SssrTest, RingSizesEqualCycleRank) {
  struct Case {
    const char* name;
    MoleculeGraph graph;
    std::vector<size_t> sizes;
  } cases[] = {
      {"empty", MoleculeGraph{}, {}},
      {"chain", build_graph("C C C O", "0-1-2-3"), {}},
      {"hydrogen bonds only", build_graph("O O O", "0~1~2~0"), {}},
      {"benzene", benzene_kekule(), {6}},
      {"naphthalene", naphthalene_aromatic(), {6, 6}},
      {"two benzenes", build_graph(repeat_atoms("c", 12), "0:1:2:3:4:5:0 6:7:8:9:10:11:6"), {6, 6}},
      {"biphenyl", build_graph(repeat_atoms("c", 12), "0:1:2:3:4:5:0 6:7:8:9:10:11:6 0-6"), {6, 6}},
      {"cubane", cubane(), {4, 4, 4, 4, 4}},
      {"adamantane", adamantane(), {6, 6, 6}},
      {"azulene", azulene_kekule(), {5, 7}},
      {"spiro[4.5]", build_graph(repeat_atoms("C", 10), "0-1-2-3-4-0 0-5-6-7-8-9-0"), {5, 6}},
      {"bicyclo[2.2.2]", build_graph(repeat_atoms("C", 8), "0-2-3-1 0-4-5-1 0-6-7-1"), {6, 6}},
      // Every edge of the hexagon lies on a triangle, so only the second candidate
      // stage finds the hexagon.
      {"hexagon capped by triangles",
       build_graph(repeat_atoms("C", 12), "0-1-2-3-4-5-0 0-6-1 1-7-2 2-8-3 3-9-4 4-10-5 5-11-0"),
       {3, 3, 3, 3, 3, 3, 6}},
      {"benzene with H-bond loop", build_graph("c c c c c c O", "0:1:2:3:4:5:0 0~6~1"), {6}},
  };
  for (Case& c : cases) {
    SCOPED_TRACE(c.name);
    const RingSet rings = find_sssr(c.graph);
    EXPECT_EQ(ring_sizes(rings), c.sizes);
    expect_valid_rings(c.graph, rings);
  }
}

TEST(SssrTest, RingsInAnyOrderWhereBlocksArePlainCycles) {
  // Plain cycle blocks (joined by a bond, sharing an atom, apart) take the short
  // path; fused, bridged and doubled-bond blocks take find_sssr's list as it is.
  struct Case {
    const char* name;
    MoleculeGraph graph;
    bool same_list;
  } cases[] = {
      {"biphenyl", build_graph(repeat_atoms("c", 12), "0:1:2:3:4:5:0 6:7:8:9:10:11:6 0-6"), false},
      {"spiro[4.5]", build_graph(repeat_atoms("C", 10), "0-1-2-3-4-0 0-5-6-7-8-9-0"), false},
      {"three rings in a chain",
       build_graph(repeat_atoms("C", 14), "0-1-2-0 2-3 3-4-5-6-3 6-7 7-8-9-10-11-12-7 12-13"), false},
      {"naphthalene", naphthalene_aromatic(), true},
      {"cubane", cubane(), true},
      {"two rings and a doubled bond",
       build_graph(repeat_atoms("C", 8), "0-1-2-0 2-3 3-4-5-3 5-6 6=7 6-7"), true},
  };
  for (Case& c : cases) {
    SCOPED_TRACE(c.name);
    const RingSet expected = find_sssr(c.graph);
    const RingSet any = sssr_in_any_order(c.graph);
    if (c.same_list) {
      EXPECT_EQ(any, expected);
    }
    auto as_set = [](RingSet rings) {
      for (Ring& r : rings) std::sort(r.begin(), r.end());
      std::sort(rings.begin(), rings.end());
      return rings;
    };
    EXPECT_EQ(as_set(any), as_set(expected));
    expect_valid_rings(c.graph, any);
  }
}

TEST(SssrTest, BenzeneStartsAtLowestRingBond) {
  const MoleculeGraph g = benzene_aromatic();
  const RingSet rings = find_sssr(g);
  ASSERT_EQ(rings.size(), 1u);
  // The generating bond 0 (atoms 0-1) closes the cycle from the last atom to the first.
  EXPECT_EQ(rings[0].front(), 0);
  EXPECT_EQ(rings[0].back(), 1);
  EXPECT_EQ(ring_bonds(g, rings[0]), (std::vector<int32_t>{5, 4, 3, 2, 1, 0}));
}

// Rings of separate blocks come by size, then by their class sequence, whatever
// the atom order (the inspector lists them so): a pyridine, a cyclopentane, a
// cyclopropane and a benzene on a chain, built in two orders.
TEST(SssrTest, PlainRingsComeBySizeThenSignatureInAnyAtomOrder) {
  const MoleculeGraph orders[2] = {
      build_graph("n c c c c c C C C C C C C C c c c c c c",
                  "0:1:2:3:4:5:0 5-6 6-7-8-9-10-6 10-11 11-12-13-11 13-14 14:15:16:17:18:19:14"),
      build_graph("c c c c c c C C C C C C C C c c c c c n",
                  "0:1:2:3:4:5:0 5-6 6-7-8-6 8-9 9-10-11-12-13-9 13-14 14:15:16:17:18:19:14")};
  std::vector<bool> pyridine_third;
  for (const MoleculeGraph& g : orders) {
    const RingSet rings = find_sssr(g);
    ASSERT_EQ(ring_sizes(rings), (std::vector<size_t>{3, 5, 6, 6}));
    bool nitrogen = false;
    for (int32_t a : rings[2]) nitrogen = nitrogen || g.atoms[size_t(a)].elem == 7;
    pyridine_third.push_back(nitrogen);
  }
  EXPECT_EQ(pyridine_third[0], pyridine_third[1]);
}

// Fused systems where the rings closed bond by bond miss some of the smallest
// (each bond of C60 and of a graphene flake lies in two faces): Horton's
// candidates complete them.
TEST(SssrTest, CagesAndFlakesGetEverySmallestRing) {
  struct Case {
    const char* smiles;
    std::vector<size_t> sizes;
  };
  const Case cases[] = {
      {"c12c3c4c5c1c1c6c7c2c2c8c3c3c9c4c4c%10c5c5c1c1c6c6c%11c7c2c2c7c8c3c3c8c9c4c4c9c%10c5c5c1c1c6c6c%11c2c2c7"
       "c3c3c8c4c4c9c5c1c1c6c2c3c41",
       std::vector<size_t>(12, 5)},
      {"c1cc2cc3ccc4cc5ccc6cc7ccc8cc9ccc%10cc%11ccc%12cc1c1c2c2c3c4c3c5c6c4c7c8c5c9c%10c6c%11c%12c1c1c2c3c4c5c61",
       std::vector<size_t>(19, 6)},
  };
  for (const Case& c : cases) {
    const MoleculeGraph g = parse_smiles(c.smiles);
    const RingSet rings = find_sssr(g);
    std::vector<size_t> sizes = ring_sizes(rings);
    if (g.live_atom_count == 60) {
      ASSERT_EQ(sizes.size(), 31u);
      sizes.resize(12);
    }
    EXPECT_EQ(sizes, c.sizes) << c.smiles;
    expect_valid_rings(g, rings);
  }
}

TEST(SssrTest, NaphthaleneNeverTakesTheEnvelope) {
  const MoleculeGraph g = naphthalene_aromatic();
  for (const Ring& r : find_sssr(g)) {
    const std::vector<int32_t> bonds = ring_bonds(g, r);
    EXPECT_NE(std::find(bonds.begin(), bonds.end(), g.bond_between(4, 5)), bonds.end());
  }
}

TEST(SssrTest, DeadSlotsTakeNoPart) {
  // Benzene built around removed atoms and a removed bridge: ids keep their gaps.
  MoleculeGraph g = build_graph("c C c c c c c c", "0:2:3:4:5:6:0 1-0 1-3 6-7");
  g.remove_atom(1);
  g.remove_bond(g.bond_between(6, 7));
  const RingSet rings = find_sssr(g);
  ASSERT_EQ(rings.size(), 1u);
  Ring sorted = rings[0];
  std::sort(sorted.begin(), sorted.end());
  EXPECT_EQ(sorted, (Ring{0, 2, 3, 4, 5, 6}));
}

TEST(SssrTest, RenumberingKeepsTheChoiceOfRings) {
  // Quinoline-like system with distinct classes: the ring atom sets do not depend on ids.
  auto sets = [](const MoleculeGraph& g, const std::vector<int>& id_of) {
    std::vector<std::vector<int>> out;
    for (const Ring& r : find_sssr(g)) {
      std::vector<int> s;
      for (int32_t a : r) s.push_back(id_of[size_t(a)]);
      std::sort(s.begin(), s.end());
      out.push_back(s);
    }
    return out;
  };
  const MoleculeGraph a = build_graph("n c c c c c c c c c O", "0:1:2:3:4:5:0 4:6:7:8:9:5 7-10");
  // The same molecule with atom i stored at position perm[i].
  const std::vector<int> perm{10, 3, 7, 0, 5, 9, 1, 8, 2, 6, 4};
  std::vector<std::string> tokens{"n", "c", "c", "c", "c", "c", "c", "c", "c", "c", "O"};
  std::vector<std::string> placed(11);
  for (size_t i = 0; i < 11; ++i) placed[size_t(perm[i])] = tokens[i];
  std::string atoms;
  for (const std::string& t : placed) atoms += t + " ";
  auto p = [&](int i) { return std::to_string(perm[size_t(i)]); };
  const std::string bonds = p(0) + ":" + p(1) + ":" + p(2) + ":" + p(3) + ":" + p(4) + ":" + p(5) +
                            ":" + p(0) + " " + p(4) + ":" + p(6) + ":" + p(7) + ":" + p(8) + ":" +
                            p(9) + ":" + p(5) + " " + p(7) + "-" + p(10);
  const MoleculeGraph b = build_graph(atoms, bonds);
  std::vector<int> identity(11), back(11);
  for (int i = 0; i < 11; ++i) {
    identity[size_t(i)] = i;
    back[size_t(perm[size_t(i)])] = i;
  }
  EXPECT_EQ(sets(a, identity), sets(b, back));
}

// A strip of fused six-membered rings (two rails with a rung at every second
// atom) with its atoms and bonds in strip order or shuffled: the test of
// independent rings reads words that grow with the rings, not their square, and
// every ring is a six-membered one.
TEST(SssrTest, LongFusedStripsCostTheirRingsNotTheirSquare) {
  const auto strip = [](int rings, bool shuffled) {
    const int atoms = 2 * (2 * rings + 1);
    std::vector<std::pair<int, int>> bonds;
    for (int i = 0; i < 2 * rings; ++i) bonds.push_back({2 * i, 2 * i + 2}), bonds.push_back({2 * i + 1, 2 * i + 3});
    for (int i = 0; i <= 2 * rings; i += 2) bonds.push_back({2 * i, 2 * i + 1});
    std::vector<int> id(static_cast<size_t>(atoms), 0);
    for (int i = 0; i < atoms; ++i) id[size_t(i)] = i;
    std::mt19937 random(5);
    if (shuffled) {
      for (size_t i = id.size(); i > 1; --i) std::swap(id[i - 1], id[random() % i]);
      for (size_t i = bonds.size(); i > 1; --i) std::swap(bonds[i - 1], bonds[random() % i]);
    }
    MoleculeGraph g;
    for (int i = 0; i < atoms; ++i) g.add_atom(6);
    for (const auto& [a, b] : bonds) g.add_bond(id[size_t(a)], id[size_t(b)]);
    return g;
  };
  for (const bool shuffled : {false, true}) {
    uint64_t words[2];
    for (const int rings : {400, 1600}) {
      const MoleculeGraph g = strip(rings, shuffled);
      const uint64_t before = ring_basis_words();
      const RingSet found = find_sssr(g);
      words[rings == 1600] = ring_basis_words() - before;
      EXPECT_EQ(found.size(), size_t(rings)) << rings;
      EXPECT_EQ(std::count_if(found.begin(), found.end(), [](const Ring& r) { return r.size() == 6; }), rings);
    }
    EXPECT_LE(words[1], 5 * words[0]) << shuffled;
  }
}

// Tori of square cells (w x h atoms, 2wh bonds: more than two 64-bit words of
// bond bits), their atoms and bonds in a scrambled order: w x h - 1 independent
// squares and the two shortest loops round the torus, each ring independent of
// the others (a row reduced against one that starts in a lower word must be kept
// whole).
TEST(SssrTest, ToriPastTwoWordsOfBondsGetSquaresAndBothLoops) {
  const auto torus = [](int w, int h, unsigned seed) {
    std::vector<std::pair<int, int>> bonds;
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        bonds.push_back({y * w + x, y * w + (x + 1) % w});
        bonds.push_back({y * w + x, ((y + 1) % h) * w + x});
      }
    std::vector<int> id(size_t(w * h));
    for (size_t i = 0; i < id.size(); ++i) id[i] = int(i);
    std::mt19937 random(seed);
    for (size_t i = id.size(); i > 1; --i) std::swap(id[i - 1], id[random() % i]);
    for (size_t i = bonds.size(); i > 1; --i) std::swap(bonds[i - 1], bonds[random() % i]);
    MoleculeGraph g;
    for (int i = 0; i < w * h; ++i) g.add_atom(6);
    for (const auto& [a, b] : bonds) g.add_bond(id[size_t(a)], id[size_t(b)]);
    return g;
  };
  // The rank over GF(2) of the rings' bond sets.
  const auto rank = [](const MoleculeGraph& g, const RingSet& rings) {
    std::vector<std::vector<bool>> rows;
    for (const Ring& r : rings) {
      std::vector<bool> row(g.bonds.size());
      for (int32_t b : ring_bonds(g, r)) row[size_t(b)] = true;
      rows.push_back(row);
    }
    size_t taken = 0;
    for (size_t col = 0; col < g.bonds.size() && taken < rows.size(); ++col) {
      size_t pivot = taken;
      while (pivot < rows.size() && !rows[pivot][col]) ++pivot;
      if (pivot == rows.size()) continue;
      std::swap(rows[taken], rows[pivot]);
      for (size_t i = 0; i < rows.size(); ++i)
        if (i != taken && rows[i][col])
          for (size_t c = 0; c < g.bonds.size(); ++c) rows[i][c] = rows[i][c] != rows[taken][c];
      ++taken;
    }
    return taken;
  };
  for (const auto& [w, h] : {std::pair{6, 12}, std::pair{8, 9}})
    for (const unsigned seed : {1u, 2u, 3u}) {
      SCOPED_TRACE(std::to_string(w) + " x " + std::to_string(h) + ", seed " + std::to_string(seed));
      const MoleculeGraph g = torus(w, h, seed);
      const RingSet rings = find_sssr(g);
      std::vector<size_t> sizes = ring_sizes(rings), expected(size_t(w * h - 1), 4);
      expected.push_back(size_t(w));
      expected.push_back(size_t(h));
      std::sort(sizes.begin(), sizes.end());
      EXPECT_EQ(sizes, expected);
      expect_valid_rings(g, rings);
      EXPECT_EQ(rank(g, rings), rings.size());
    }
}

TEST(SssrTest, RingBondsShorterWhenAtomsAreNotBonded) {
  const MoleculeGraph g = benzene_aromatic();
  EXPECT_EQ(ring_bonds(g, Ring{0, 1, 3}).size(), 1u);
  EXPECT_EQ(ring_bonds(g, Ring{0, 1, 2, 3, 4, 5}).size(), 6u);
}

TEST(SssrTest, ComponentsAndPaths) {
  const MoleculeGraph g = build_graph(repeat_atoms("c", 12) + " O O",
                                      "0:1:2:3:4:5:0 6:7:8:9:10:11:6 0-6 12~13");
  EXPECT_EQ(component_count(g), 3);
  // The biphenyl link lies on no ring; a ring bond lies on one of six.
  const RingSet rings = find_sssr(g);
  ASSERT_EQ(ring_sizes(rings), (std::vector<size_t>{6, 6}));
  for (const Ring& r : rings) {
    const std::vector<int32_t> bonds = ring_bonds(g, r);
    EXPECT_EQ(std::find(bonds.begin(), bonds.end(), g.bond_between(0, 6)), bonds.end());
  }
  EXPECT_EQ(component_count(MoleculeGraph{}), 0);
}

TEST(SssrTest, ClassesIgnoreNumbering) {
  // A pyridine beside a benzene: two rings, which the search orders by class.
  const MoleculeGraph g = build_graph("c c c c c n c c c c c c", "0:1:2:3:4:5:0 6:7:8:9:10:11:6");
  std::vector<int64_t> classes;
  find_sssr(g, classes);
  ASSERT_EQ(classes.size(), 12u);
  // Symmetric pairs around the nitrogen share classes.
  EXPECT_EQ(classes[0], classes[4]);
  EXPECT_EQ(classes[1], classes[3]);
  EXPECT_NE(classes[2], classes[5]);
}

TEST(SssrTest, TooFewIndependentCandidatesIsAnError) {
  // Three parallel bonds between two atoms: cycle rank 2, but every cycle has the
  // same bond set, so no second independent ring exists.
  MoleculeGraph g = build_graph("C C", "0-1");
  g.add_bond(0, 1);
  g.add_bond(0, 1);
  try {
    find_sssr(g);
    FAIL() << "expected an error";
  } catch (const std::runtime_error& e) {
    EXPECT_STREQ(e.what(), "SSSR found 1 rings, expected 2");
  }
}

namespace {

RingSet as_ring_set(RingSet rings) {
  for (Ring& r : rings) std::sort(r.begin(), r.end());
  std::sort(rings.begin(), rings.end());
  return rings;
}

}  // namespace

TEST(SssrTest, FusedPairsInAnyOrderAreFindSssrsRings) {
  // Blocks of two fused rings take the short path where their shared path is the
  // shortest of three (the first group); equal paths (bicyclo[2.2.2]octane) and
  // blocks of three or more rings take the search. The set is find_sssr's always.
  const char* const cases[] = {
      "c1ccc2ccccc2c1", "c1ccc2[nH]ccc2c1", "C1CC2CCC1C2", "C1CC2CCC(C1)C2", "C1CCC2CCCCC2C1",
      "c1ccc2c(c1)oc1ccccc12", "C1CC2CC1C1CCCCC21", "c1ccc(cc1)-c1ccc2ccccc2c1", "C12CC1C2",
      "C1CC2CCC1CC2", "c1ccc2cc3ccccc3cc2c1", "C12C3C4C1C5C2C3C45", "C1CC11CC1", "C1CC2(C1)CCC2"};
  for (const char* smiles : cases) {
    SCOPED_TRACE(smiles);
    const MoleculeGraph g = parse_smiles(smiles);
    const RingSet any = sssr_in_any_order(g, true);
    EXPECT_EQ(as_ring_set(any), as_ring_set(find_sssr(g)));
    expect_valid_rings(g, any);
  }
  for (const char* name : {"smiles_corpus", "smiles_structures", "cip_structures"}) {
    SCOPED_TRACE(name);
    std::ifstream in(std::string(QV_TEST_DATA_DIR "/") + name + ".smi");
    std::string line;
    size_t compared = 0;
    while (std::getline(in, line)) {
      if (line.empty() || line[0] == '#') continue;
      MoleculeGraph g;
      try {
        g = parse_smiles(line.substr(0, line.find('\t')));
      } catch (const std::exception&) {
        continue;
      }
      RingSet expected;
      try {
        expected = find_sssr(g);
      } catch (const std::exception&) {
        EXPECT_THROW(sssr_in_any_order(g, true), std::exception) << line;
        continue;
      }
      EXPECT_EQ(as_ring_set(sssr_in_any_order(g, true)), as_ring_set(expected)) << line;
      ++compared;
    }
    EXPECT_GT(compared, 300u);
  }
}
