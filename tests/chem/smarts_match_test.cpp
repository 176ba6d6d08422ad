/*
 * Checks SMARTS matching by compiling a pattern, wrapping a small molecule in a SmartsMatchContext
 * and calling find_matches with a maximum count. A match lists molecule atoms in the order of the
 * pattern's atoms, and mappings that cover the same atom set are returned once. Ring, valence and
 * recursive results belong to the molecule's context and not to the pattern, which is why one
 * pattern can serve several threads with a context each.
 */
#include "chem/smarts_match.h"

#include <gtest/gtest.h>

#include <thread>

#include "chem/fixtures.h"
#include "support/graph_builder.h"

namespace quorvane {
namespace {

using test::build_graph;

// Counts distinct atom sets, not mappings. A result equal to max may have been cut short, so
// expected counts must stay below it. Each call builds a new context and therefore sees later
// edits to the molecule.
size_t count_matches(const std::string& smarts, const MoleculeGraph& g, size_t max = 1000) {
  SmartsPattern p = SmartsPattern::compile(smarts);
  SmartsMatchContext ctx(g);
  return p.find_matches(ctx, max).size();
}

// The first string lists the atoms, the second their bonds by index. Here "0-1-2 1=3" makes atom 1
// the carbonyl carbon between methyls 0 and 2, with oxygen 3.
MoleculeGraph acetone() { return build_graph("C C C O", "0-1-2 1=3"); }
// Atom 2 is the doubly bonded oxygen and atom 3 the hydroxyl oxygen, whose hydrogen is implicit.
MoleculeGraph acetic_acid() { return build_graph("C C O O", "0-1=2 1-3"); }
MoleculeGraph pyrrole() { return build_graph("nH1 c c c c", "0:1:2:3:4:0"); }

struct CountCase {
  const char* name;
  MoleculeGraph (*molecule)();
  const char* smarts;
  size_t count;
};

TEST(SmartsMatch, UniqueMatchCounts) {
  // Adamantane has 12 - 10 + 1 = 3 rings in a smallest set but four equivalent six-rings. Counting
  // all four puts each of the 4 CH atoms in three rings and each of the 6 CH2 atoms in two, which
  // leaves none for [R1]. Cubane likewise needs all six faces, not five, for [R3] to find 8 atoms.
  const CountCase cases[] = {
      // Ring data come from the extended ring set, not the smallest set alone.
      {"adamantane", test::adamantane, "[R3]", 4},
      {"adamantane", test::adamantane, "[R2]", 6},
      {"adamantane", test::adamantane, "[R1]", 0},
      {"naphthalene", test::naphthalene_aromatic, "[R2]", 2},
      {"naphthalene", test::naphthalene_aromatic, "[R1]", 8},
      {"naphthalene", test::naphthalene_aromatic, "[r6]", 10},
      {"cubane", test::cubane, "[R3]", 8},
      {"benzene", test::benzene_aromatic, "[v4]", 6},
      {"benzene", test::benzene_aromatic, "c", 6},
      {"benzene", test::benzene_aromatic, "cc", 6},
      {"benzene", test::benzene_aromatic, "c:c", 6},
      {"benzene", test::benzene_aromatic, "C", 0},
      {"benzene", test::benzene_aromatic, "c=c", 0},
      {"benzene", test::benzene_aromatic, "c1ccccc1", 1},
      {"benzene", test::benzene_aromatic, "[cH1]", 6},
      {"benzene", test::benzene_aromatic, "[c;X3;D2;h1]", 6},
      {"kekule benzene", test::benzene_kekule, "c", 0},
      {"kekule benzene", test::benzene_kekule, "C=C", 3},
      {"kekule benzene", test::benzene_kekule, "CC", 3},
      {"kekule benzene", test::benzene_kekule, "C@C", 6},
      {"kekule benzene", test::benzene_kekule, "C!@C", 0},
      {"pyrrole", pyrrole, "[nH]", 1},
      {"pyrrole", pyrrole, "[n;v3]", 1},
      {"pyrrole", pyrrole, "[cH]", 4},
      {"acetone", acetone, "[$(C=O)]", 1},
      {"acetone", acetone, "[C;!$(C=O)]", 2},
      {"acetone", acetone, "[!#6]", 1},
      {"acetone", acetone, "[CH3]", 2},
      {"acetone", acetone, "[C,O;D1]", 3},
      {"acetone", acetone, "[C;D1,D3]", 3},
      {"acetone", acetone, "[D3;$(C(C)(C)=O)]", 1},
      {"acetone", acetone, "C(=O)(C)C", 1},
      {"acetone", acetone, "CC", 2},
      {"acetone", acetone, "C.C", 3},
      {"acetone", acetone, "C~*", 3},
      {"acetone", acetone, "[v4]", 3},
      {"acetic acid", acetic_acid, "[$(C(=O)[OH1])]", 1},
      {"acetic acid", acetic_acid, "[O;$(O=C),$([OH]C)]", 2},
      {"acetic acid", acetic_acid, "[$([OH]-C=O)]", 1},
      {"acetic acid", acetic_acid, "[O;!$(O=*)]", 1},
      {"acetic acid", acetic_acid, "C-,=O", 2},
      {"acetic acid", acetic_acid, "C!-O", 1},
  };
  for (const CountCase& c : cases)
    EXPECT_EQ(count_matches(c.smarts, c.molecule()), c.count) << c.name << " " << c.smarts;
}

TEST(SmartsMatch, SmallestRingRangeLooksAtTheSmallestRing) {
  // Azulene: seven-ring 0-6 and five-ring 6,7,8,9,0 fused at bond 0-6.
  const MoleculeGraph g = test::azulene_kekule();
  // The fusion atoms 0 and 6 lie in both rings, and their smallest is the five-ring. They count
  // here with 7, 8 and 9, which leaves atoms 1 to 5 for r{7}.
  EXPECT_EQ(count_matches("[r{5-6}]", g), 5u);
  EXPECT_EQ(count_matches("[r{7}]", g), 5u);
  // Without braces, membership in a ring of that size is enough, so the two fusion atoms count as
  // well: 5 + 2 = 7.
  EXPECT_EQ(count_matches("[r7]", g), 7u);
  EXPECT_EQ(count_matches("[r{8-}]", g), 0u);
  EXPECT_EQ(count_matches("[!R]", g), 0u);
}

TEST(SmartsMatch, FirstMappingOfAnAtomSetIsKept) {
  const MoleculeGraph ethane = build_graph("C C", "0-1");
  SmartsPattern p = SmartsPattern::compile("CC");
  SmartsMatchContext ctx(ethane);
  // "CC" fits ethane both as {0, 1} and as {1, 0}. The second covers the same atoms and is
  // dropped.
  const auto m = p.find_matches(ctx, 10);
  ASSERT_EQ(m.size(), 1u);
  EXPECT_EQ(m[0], (SmartsMatch{0, 1}));

  // With a maximum of 1 the first match in search order comes back.
  const MoleculeGraph propanol = build_graph("C C C O", "0-1-2-3");
  SmartsPattern cc = SmartsPattern::compile("C-C");
  SmartsMatchContext pctx(propanol);
  const auto first = cc.find_matches(pctx, 1);
  ASSERT_EQ(first.size(), 1u);
  EXPECT_EQ(first[0], (SmartsMatch{0, 1}));
  EXPECT_EQ(cc.find_matches(pctx, 0).size(), 0u);
}

TEST(SmartsMatch, ComponentsWrittenAlikeCoverEachAtomSetOnce) {
  auto all = [](const char* smarts, const MoleculeGraph& g) {
    SmartsPattern p = SmartsPattern::compile(smarts);
    SmartsMatchContext ctx(g);
    return p.find_matches(ctx, 100);
  };
  const MoleculeGraph propane = build_graph("C C C", "0-1-2");
  // Dots do not demand separate fragments or unbonded atoms, so neighbours 0 and 1 are a valid
  // pair.
  EXPECT_EQ(all("C.C", propane), (std::vector<SmartsMatch>{{0, 1}, {0, 2}, {1, 2}}));
  const MoleculeGraph butane = build_graph("C C C C", "0-1-2-3");
  EXPECT_EQ(all("CC.CC", butane), (std::vector<SmartsMatch>{{0, 1, 2, 3}}));
  // Alike components need not be neighbours in the text.
  EXPECT_EQ(all("C.O.C", acetone()), (std::vector<SmartsMatch>{{0, 3, 1}, {0, 3, 2}, {1, 3, 2}}));
  // Each pattern atom needs a molecule atom of its own, and propane has three carbons for four.
  EXPECT_EQ(all("C.C.C.C", propane).size(), 0u);

  // Thirteen carbons asked of twelve among twenty atoms: without fixing the order
  // of alike components the search would try every arrangement of the twelve.
  std::string atoms, bonds;
  for (int i = 0; i < 20; ++i) {
    atoms += i < 12 ? "C " : "O ";
    if (i > 0) bonds += std::to_string(i - 1) + "-" + std::to_string(i) + " ";
  }
  const MoleculeGraph chain = build_graph(atoms, bonds);
  std::string thirteen = "C";
  for (int i = 1; i < 13; ++i) thirteen += ".C";
  // Twelve carbons can be arranged in 12! = 479001600 ways, so an unordered search would in
  // practice never finish this line.
  EXPECT_TRUE(all(thirteen.c_str(), chain).empty());
  EXPECT_EQ(all("C.C.C.C.C.C.C.C.C.C.C.C", chain).size(), 1u);
}

TEST(SmartsMatch, VisitingOrderFollowsTheBonds) {
  // Pattern atom 2 joins atom 0 only; the search still returns a mapping in
  // pattern-atom order.
  const MoleculeGraph g = build_graph("O C N", "0-1-2");
  SmartsPattern p = SmartsPattern::compile("C(O)N");
  SmartsMatchContext ctx(g);
  const auto m = p.find_matches(ctx, 10);
  ASSERT_EQ(m.size(), 1u);
  // Read by pattern atom: C is molecule atom 1, O is atom 0 and N is atom 2.
  EXPECT_EQ(m[0], (SmartsMatch{1, 0, 2}));
}

TEST(SmartsMatch, BondKindsOutsideTheFourKindsNeverMatch) {
  MoleculeGraph g = build_graph("C C C C", "");
  // Orders 0 and 4 fall outside single, double, triple and aromatic even though the type says
  // BT_SINGLE. Not even '~', which accepts each of the four kinds, may match them.
  g.add_bond(0, 1, 0, BT_SINGLE);
  g.add_bond(2, 3, 4, BT_SINGLE);
  EXPECT_EQ(count_matches("C~C", g), 0u);
  // The atoms stay matchable without usable bonds: four carbons give 4 * 3 / 2 = 6 pairs.
  EXPECT_EQ(count_matches("C.C", g), 6u);
}

TEST(SmartsMatch, HydrogenBondsAndDeadAtomsAreInvisible) {
  MoleculeGraph g = build_graph("O C O", "0~1 1=2");
  EXPECT_EQ(count_matches("O~C", g), 1u);
  // The '~' in the builder text is a hydrogen bond. It adds nothing to the degree, so the carbon
  // has D1 from its double bond alone.
  EXPECT_EQ(count_matches("[C;D1]", g), 1u);
  g.remove_atom(2);
  EXPECT_EQ(count_matches("O", g), 1u);
  EXPECT_EQ(count_matches("C=O", g), 0u);
}

TEST(SmartsMatch, ValenceAndHydrogenCounts) {
  // Naphthalene fusion carbons: three aromatic bonds give 4.5, rounded to 5 and
  // lowered to carbon's default valence.
  const MoleculeGraph naph = test::naphthalene_aromatic();
  EXPECT_EQ(count_matches("[v4;D3]", naph), 2u);
  // Explicit hydrogen atoms count in the total, not in the implicit count.
  const MoleculeGraph methanol = build_graph("C O H H H H", "0-1 0-2 0-3 0-4 1-5");
  // The carbon has three hydrogen neighbours and one oxygen: H3 counts those atoms, h0 says none
  // are implicit, and D4 equals X4 because nothing implicit is added.
  EXPECT_EQ(count_matches("[C;H3;h0;D4;X4]", methanol), 1u);
  EXPECT_EQ(count_matches("[#1]", methanol), 4u);
  const MoleculeGraph iso = [] {
    MoleculeGraph g = build_graph("C C", "0-1");
    g.atoms[1].iso = 13;
    return g;
  }();
  EXPECT_EQ(count_matches("[13C]", iso), 1u);
  EXPECT_EQ(count_matches("[12C]", iso), 0u);
}

TEST(SmartsMatch, RecursiveResultsAreCachedPerContext) {
  const MoleculeGraph g = acetone();
  SmartsPattern p = SmartsPattern::compile("[$(C=O)]");
  SmartsMatchContext ctx(g);
  EXPECT_EQ(p.find_matches(ctx, 10).size(), 1u);
  ASSERT_EQ(ctx.properties().recursive_cache.size(), 1u);
  // The cached value has one flag per molecule atom, set where the recursive pattern can start.
  // Only the carbonyl carbon, atom 1, qualifies.
  const auto& hits = ctx.properties().recursive_cache.begin()->second;
  EXPECT_EQ(hits, (std::vector<uint8_t>{0, 1, 0, 0}));
  EXPECT_EQ(p.find_matches(ctx, 10).size(), 1u);
  // A second search with the same context must reuse the entry and not add another.
  EXPECT_EQ(ctx.properties().recursive_cache.size(), 1u);
}

TEST(SmartsMatch, EmptyInputsGiveNoMatches) {
  SmartsPattern empty;
  const MoleculeGraph g = acetone();
  SmartsMatchContext ctx(g);
  EXPECT_TRUE(empty.find_matches(ctx, 10).empty());
  const MoleculeGraph none;
  SmartsMatchContext nctx(none);
  EXPECT_TRUE(SmartsPattern::compile("*").find_matches(nctx, 10).empty());
}

TEST(SmartsMatch, OnePatternManyThreads) {
  // The first term accepts the ten ring atoms, the second removes the two fusion carbons with
  // three aromatic carbon neighbours, leaving 8.
  const SmartsPattern p = SmartsPattern::compile("[$(c1ccccc1);!$(c(c)(c)c)]");
  const MoleculeGraph naph = test::naphthalene_aromatic();
  // Each thread writes its own element, and the main thread reads them after the joins, so no lock
  // is needed.
  std::vector<size_t> counts(4, 0);
  std::vector<std::thread> threads;
  for (size_t t = 0; t < counts.size(); ++t)
    threads.emplace_back([&, t] {
      for (int i = 0; i < 20; ++i) {
        // The context is filled during matching, so it is created inside the thread. Only the
        // const pattern and molecule are shared.
        SmartsMatchContext ctx(naph);
        counts[t] = p.find_matches(ctx, 100).size();
      }
    });
  for (auto& t : threads) t.join();
  for (size_t c : counts) EXPECT_EQ(c, 8u);
}

}  // namespace
}  // namespace quorvane
