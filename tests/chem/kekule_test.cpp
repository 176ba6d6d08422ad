#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <functional>

#include <pthread.h>
#include <map>

#include "chem/kekule_matching.h"
#include "chem/aromaticity.h"
#include "chem/canonical_renumber.h"
#include "chem/kekule_patterns.h"
#include "chem/kekule_warning.h"
#include "chem/smiles_reader.h"
#include "chem/sssr.h"
#include "chem/lone_pair_atoms.h"
#include "fixtures.h"

using namespace quorvane;
using namespace quorvane::test;
using quorvane::rdkit_arom::kekule_assign;

namespace {

// Number of double bonds at each atom of the assignment.
std::map<int32_t, int> doubles_per_atom(const MoleculeGraph& g, const std::map<int32_t, int>& orders) {
  std::map<int32_t, int> out;
  for (const auto& [b, order] : orders)
    if (order == 2) {
      ++out[g.bonds[size_t(b)].atom1];
      ++out[g.bonds[size_t(b)].atom2];
    }
  return out;
}

int count_doubles(const std::map<int32_t, int>& orders) {
  int n = 0;
  for (const auto& [b, order] : orders) n += order == 2;
  return n;
}

}  // namespace

TEST(LonePairRingAtomsTest, PicksPyrroleTypeAtoms) {
  struct Case {
    const char* name;
    const char* atoms;
    const char* bonds;
    std::set<int32_t> expected;
  } cases[] = {
      {"pyrrole N-H", "nH c c c c", "0:1:2:3:4:0", {0}},
      {"N-methylpyrrole", "n c c c c C", "0:1:2:3:4:0 0-5", {0}},
      {"pyridine", "n c c c c c", "0:1:2:3:4:5:0", {}},
      {"imidazole, N-H stated", "c n c nH c", "0:1:2:3:4:0", {3}},
      {"furan", "o c c c c", "0:1:2:3:4:0", {0}},
      {"thiophene", "s c c c c", "0:1:2:3:4:0", {0}},
      {"pyridinium", "nH+ c c c c c", "0:1:2:3:4:5:0", {}},
      {"one atom not aromatic", "nH c c c C", "0:1:2:3:4:0", {}},
      {"phosphole", "pH c c c c", "0:1:2:3:4:0", {}},
      {"N with stated count 0 in a six-ring", "nH0 c c c c c", "0:1:2:3:4:5:0", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const MoleculeGraph g = build_graph(c.atoms, c.bonds);
    EXPECT_EQ(lone_pair_ring_atoms(g, find_sssr(g)), c.expected);
  }
  // Imidazole with unstated counts: the second pass takes the first nitrogen in
  // ring order, unless it has a double bond and the other has none.
  const MoleculeGraph g = build_graph("c n c n c", "0:1:2:3:4:0");
  const Ring ring = find_sssr(g)[0];
  const int32_t first_n = *std::find_if(ring.begin(), ring.end(), [](int32_t a) { return a == 1 || a == 3; });
  EXPECT_EQ(lone_pair_ring_atoms(g, find_sssr(g)), (std::set<int32_t>{first_n}));
  MoleculeGraph h = g;
  const int32_t other_n = first_n == 1 ? 3 : 1;
  h.bonds[size_t(h.incident_bonds(first_n)[0])].order = 2;
  EXPECT_EQ(lone_pair_ring_atoms(h, find_sssr(h)), (std::set<int32_t>{other_n}));
  EXPECT_TRUE(has_nonaromatic_multiple_bond(build_graph("c O", "0=1"), 0));
  EXPECT_FALSE(has_nonaromatic_multiple_bond(h, 1));
}

TEST(RingPatternsTest, ListsLeadWithTheUsualPatterns) {
  const std::vector<int32_t> six{0, 1, 2, 3, 4, 5};
  const auto benzene = ring_kekule_patterns(six, six, {}, {});
  ASSERT_EQ(benzene.size(), 18u);  // matchings of a six-cycle, all-single included
  EXPECT_EQ(benzene[0], (std::vector<int>{2, 1, 2, 1, 2, 1}));
  EXPECT_EQ(benzene[1], (std::vector<int>{1, 2, 1, 2, 1, 2}));
  EXPECT_EQ(benzene.back(), (std::vector<int>(6, 1)));

  const std::vector<int32_t> five{0, 1, 2, 3, 4};
  const auto pyrrole = ring_kekule_patterns(five, five, {2}, {});
  EXPECT_EQ(pyrrole[0], (std::vector<int>{2, 1, 1, 2, 1}));
  for (const auto& p : pyrrole) EXPECT_TRUE(p[1] == 1 && p[2] == 1) << "a 2 touches the lone pair";

  std::vector<int32_t> twenty(20), twenty_two(22);
  for (int i = 0; i < 22; ++i) {
    if (i < 20) twenty[size_t(i)] = i;
    twenty_two[size_t(i)] = i;
  }
  EXPECT_EQ(ring_kekule_patterns(twenty, twenty, {}, {}).size(), 15127u);
  const auto large = ring_kekule_patterns(twenty_two, twenty_two, {}, {});
  ASSERT_EQ(large.size(), 2u);
  for (const auto& p : large) EXPECT_EQ(std::count(p.begin(), p.end(), 2), 11);
  EXPECT_LT(large[0], large[1]);
}

TEST(KekuleOrdersTest, RingPatternAssignments) {
  {
    SCOPED_TRACE("benzene");
    const MoleculeGraph g = benzene_aromatic();
    const RingSet rings = find_sssr(g);
    const auto orders = compute_kekule_orders(g, rings);
    const auto bonds = ring_bonds(g, rings[0]);
    for (size_t i = 0; i < 6; ++i) EXPECT_EQ(orders.at(bonds[i]), i % 2 == 0 ? 2 : 1);
  }
  {
    SCOPED_TRACE("benzene with a stated double bond at position 1");
    MoleculeGraph g = benzene_aromatic();
    const RingSet rings = find_sssr(g);
    const auto bonds = ring_bonds(g, rings[0]);
    g.bonds[size_t(bonds[1])].order = 2;
    const auto orders = compute_kekule_orders(g, rings);
    for (size_t i = 0; i < 6; ++i) EXPECT_EQ(orders.at(bonds[i]), i % 2 == 1 ? 2 : 1);
  }
  {
    SCOPED_TRACE("naphthalene");
    const MoleculeGraph g = naphthalene_aromatic();
    const auto orders = compute_kekule_orders(g, find_sssr(g));
    EXPECT_EQ(orders.size(), 11u);
    EXPECT_EQ(count_doubles(orders), 5);
    for (const auto& [atom, n] : doubles_per_atom(g, orders)) EXPECT_EQ(n, 1) << "atom " << atom;
    EXPECT_EQ(doubles_per_atom(g, orders).size(), 10u);
  }
  {
    SCOPED_TRACE("pyrrole");
    const MoleculeGraph g = build_graph("c c nH c c", "0:1:2:3:4:0");
    const RingSet rings = find_sssr(g);
    const auto orders = compute_kekule_orders(g, rings);
    const auto per_atom = doubles_per_atom(g, orders);
    EXPECT_EQ(per_atom.count(2), 0u);
    EXPECT_EQ(per_atom.size(), 4u);
  }
  {
    SCOPED_TRACE("2-pyridone: the C=O carbon takes no ring double bond");
    const MoleculeGraph g = build_graph("nH c c c c c O", "0:1:2:3:4:5:0 1=6");
    const auto orders = compute_kekule_orders(g, find_sssr(g));
    const auto per_atom = doubles_per_atom(g, orders);
    EXPECT_EQ(per_atom.count(1), 0u);
    EXPECT_EQ(count_doubles(orders), 2);
  }
  {
    SCOPED_TRACE("tropylium: one atom stays without a double bond");
    const MoleculeGraph g = build_graph("cH+ c c c c c c", "0:1:2:3:4:5:6:0");
    const auto orders = compute_kekule_orders(g, find_sssr(g));
    EXPECT_EQ(orders.size(), 7u);
    EXPECT_EQ(count_doubles(orders), 3);
  }
  {
    SCOPED_TRACE("biphenylene: the four-ring is dropped");
    const MoleculeGraph g = build_graph(repeat_atoms("c", 12), "0:1:2:3:4:5:0 6:7:8:9:10:11:6 0-6 5-11");
    const auto orders = compute_kekule_orders(g, find_sssr(g));
    EXPECT_EQ(orders.count(g.bond_between(0, 6)), 0u);
    EXPECT_EQ(orders.count(g.bond_between(5, 11)), 0u);
    EXPECT_EQ(count_doubles(orders), 6);
  }
  {
    SCOPED_TRACE("no aromatic ring");
    const MoleculeGraph g = build_graph("c c c c c C", "0:1:2:3:4:5:0");
    EXPECT_TRUE(compute_kekule_orders(g, find_sssr(g)).empty());
    EXPECT_TRUE(compute_kekule_orders(benzene_kekule(), find_sssr(benzene_kekule())).empty());
  }
}

TEST(KekuleOrdersTest, SearchRepairsWhatPropagationLeaves) {
  // Pyrene-like peri-fused system: propagation alone can strand an atom, the
  // search must still cover every atom once.
  const MoleculeGraph g = build_graph(
      repeat_atoms("c", 16),
      "0:1:2:3:4:5:0 4:6:7:8:9:5 9:10:11:12:13:8 3:14:15:6");
  const auto orders = compute_kekule_orders(g, find_sssr(g));
  const auto per_atom = doubles_per_atom(g, orders);
  EXPECT_EQ(per_atom.size(), 16u);
  for (const auto& [atom, n] : per_atom) EXPECT_EQ(n, 1) << "atom " << atom;
}

TEST(KekuleAssignTest, MatchingCases) {
  struct Case {
    const char* name;
    const char* atoms;
    const char* bonds;
    int doubles;
    std::set<int32_t> without_double;  // aromatic atoms left single
  } cases[] = {
      {"no aromatic bonds", "C C C", "0-1=2", 0, {}},
      {"benzene", "c c c c c c", "0:1:2:3:4:5:0", 3, {}},
      {"pyrrole N-H", "nH c c c c", "0:1:2:3:4:0", 2, {0}},
      {"pyrrole N without H", "n c c c c", "0:1:2:3:4:0", 2, {0}},
      {"pyridine", "n c c c c c", "0:1:2:3:4:5:0", 3, {}},
      {"furan", "o c c c c", "0:1:2:3:4:0", 2, {0}},
      {"thiophene", "s c c c c", "0:1:2:3:4:0", 2, {0}},
      {"2-pyridone", "nH c c c c c O", "0:1:2:3:4:5:0 1=6", 2, {0, 1}},
      {"cyclopentadienyl anion", "cH- c c c c", "0:1:2:3:4:0", 2, {0}},
      {"tropylium", "cH+ c c c c c c", "0:1:2:3:4:5:6:0", 3, {0}},
      {"cyclopentadiene written aromatic", "c c c c c", "0:1:2:3:4:0", 0, {0, 1, 2, 3, 4}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const MoleculeGraph g = build_graph(c.atoms, c.bonds);
    const auto result = kekule_assign(g);
    EXPECT_EQ(int(result.size()), c.doubles);
    for (const auto& [b, order] : result) EXPECT_EQ(order, 2);
    const auto per_atom = doubles_per_atom(g, result);
    for (const auto& [atom, n] : per_atom) EXPECT_EQ(n, 1);
    for (int32_t a : c.without_double) EXPECT_EQ(per_atom.count(a), 0u) << "atom " << a;
  }
  // Benzene: the first atom takes its first aromatic neighbour.
  const MoleculeGraph b = benzene_aromatic();
  EXPECT_EQ(kekule_assign(b).count(b.bond_between(0, 1)), 1u);
}

namespace {

// Runs f on a thread with a small stack, so that search depth growing with the
// input would overflow it.
void on_small_stack(const std::function<void()>& f) {
  pthread_attr_t attr;
  pthread_attr_init(&attr);
  pthread_attr_setstacksize(&attr, 512 * 1024);
  pthread_t thread;
  auto run = [](void* arg) -> void* {
    (*static_cast<const std::function<void()>*>(arg))();
    return nullptr;
  };
  ASSERT_EQ(pthread_create(&thread, &attr, run, const_cast<std::function<void()>*>(&f)), 0);
  pthread_join(thread, nullptr);
  pthread_attr_destroy(&attr);
}

}  // namespace

TEST(KekuleAssignTest, LargeSystemsNeedNoDeepStack) {
  // A polyacene ribbon of 5000 rings (20002 atoms): the matching search goes one
  // level deeper per double bond.
  const int rings = 5000;
  MoleculeGraph ribbon;
  std::vector<int32_t> top, bottom;
  for (int i = 0; i <= 2 * rings; ++i) {
    top.push_back(ribbon.add_atom(6, 0, 0, 0, -1, 0, true));
    bottom.push_back(ribbon.add_atom(6, 0, 0, 0, -1, 0, true));
  }
  for (int i = 0; i < 2 * rings; ++i) {
    ribbon.add_bond(top[size_t(i)], top[size_t(i) + 1], 1, BT_AROMATIC, 0, true);
    ribbon.add_bond(bottom[size_t(i)], bottom[size_t(i) + 1], 1, BT_AROMATIC, 0, true);
  }
  for (int i = 0; i <= 2 * rings; i += 2)
    ribbon.add_bond(top[size_t(i)], bottom[size_t(i)], 1, BT_AROMATIC, 0, true);
  // One aromatic ring of 4000 atoms: its patterns are enumerated position by position.
  const MoleculeGraph macrocycle = [] {
    MoleculeGraph g;
    for (int i = 0; i < 4000; ++i) g.add_atom(6, 0, 0, 0, -1, 0, true);
    for (int i = 0; i < 4000; ++i) g.add_bond(i, (i + 1) % 4000, 1, BT_AROMATIC, 0, true);
    return g;
  }();
  size_t ribbon_doubles = 0, ring_doubles = 0;
  on_small_stack([&] {
    ribbon_doubles = kekule_assign(ribbon).size();
    Ring ring(4000);
    for (int32_t i = 0; i < 4000; ++i) ring[size_t(i)] = i;
    ring_doubles = size_t(count_doubles(compute_kekule_orders(macrocycle, {ring})));
  });
  EXPECT_EQ(ribbon_doubles, size_t(ribbon.live_atom_count / 2));
  EXPECT_EQ(ring_doubles, 2000u);
}

TEST(KekuleAssignTest, StopsAtTheStepBound) {
  // Twenty benzene rings ahead of an odd ring, joined into one aromatic system
  // by aromatic bonds from ring to ring: an odd number of atoms can never all be
  // served, each ring doubles the branches, so the search runs into its step
  // bound. (Separate systems are searched one by one and fail at once.)
  MoleculeGraph g;
  int32_t previous = -1;
  for (int r = 0; r < 21; ++r) {
    const int n = r < 20 ? 6 : 5;
    std::vector<int32_t> ring;
    for (int i = 0; i < n; ++i) ring.push_back(g.add_atom(6, 0, 0, 0, -1, 0, true));
    for (int i = 0; i < n; ++i) g.add_bond(ring[size_t(i)], ring[size_t(i + 1) % size_t(n)], 1, BT_AROMATIC, 0, true);
    if (previous >= 0) g.add_bond(previous, ring[0], 1, BT_AROMATIC, 0, true);
    previous = ring[3];
  }
  // The child process runs this body up to here, so no call may come before the
  // switch is set (it is read once per process).
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        setenv("QUORVANE_AROM_DEBUG", "1", 1);
        kekule_assign(g);
        std::exit(0);
      },
      testing::ExitedWithCode(0), "kekule_assign: ok=0 steps=200[0-9][0-9][0-9] assigned=0 ");
  EXPECT_TRUE(kekule_assign(g).empty());
}

TEST(KekuleAssignTest, SeparateRingsWhoseAtomsInterleave) {
  // Twenty benzene rings a-h-b-c-k-d whose atoms are numbered across the rings,
  // as a canonical numbering of a polyphenyl can leave them: every a and b first,
  // then every c and d, then the h and k. Taken in that order, a and b pair with
  // d and c first, which leaves h without a partner, found only once every ring
  // has made its choice. Every ring still has its Kekule form; with an odd ring
  // among them, none has one.
  for (bool odd : {false, true}) {
    MoleculeGraph g;
    const int rings = 20;
    std::vector<std::array<int32_t, 6>> ring(rings);  // a b c d h k
    for (int block : {0, 2, 4})
      for (int r = 0; r < rings; ++r)
        for (int k = block; k < block + 2; ++k) ring[size_t(r)][size_t(k)] = g.add_atom(6, 0, 0, 0, -1, 0, true);
    for (const auto& [x, y] : {std::pair{0, 3}, {1, 2}, {0, 4}, {4, 1}, {2, 5}, {5, 3}})
      for (int r = 0; r < rings; ++r)
        g.add_bond(ring[size_t(r)][size_t(x)], ring[size_t(r)][size_t(y)], 1, BT_AROMATIC, 0, true);
    if (odd) {
      std::vector<int32_t> five;
      for (int i = 0; i < 5; ++i) five.push_back(g.add_atom(6, 0, 0, 0, -1, 0, true));
      for (int i = 0; i < 5; ++i) g.add_bond(five[size_t(i)], five[size_t(i + 1) % 5], 1, BT_AROMATIC, 0, true);
    }
    const std::map<int32_t, int> doubles = kekule_assign(g);
    EXPECT_EQ(doubles.size(), odd ? 0u : size_t(3 * rings)) << (odd ? "with" : "without") << " the odd ring";
  }
}

// Systems the search runs out of steps on in an unlucky atom order (the
// canonical one a read leaves), before it finds an assignment or the largest:
// benzene or pyridine rings joined into one aromatic system by the implicit
// bonds of "c1ccc(cc1)" repeated, as databases write such chains, and graphene
// sheets. Every atom still gets its double bond (the pyridine nitrogens, which
// may go without, too), so none lies between rings; only the charged carbon of
// a cyclopentadienide fused to a sheet of 8 x 8 rings (163 atoms, an odd number)
// may go without one, and does.
TEST(KekuleAssignTest, SystemsTheSearchRunsOutOnAreStillServed) {
  auto chain = [](const std::string& unit, const std::string& last, int rings) {
    std::string smiles;
    for (int i = 1; i < rings; ++i) smiles += unit;
    return parse_smiles(smiles + last);
  };
  const struct {
    const char* name;
    MoleculeGraph g;
    int without = 0;  // atoms left without a double bond, each a charged one
  } cases[] = {
      {"13 benzene rings", chain("c1ccc(cc1)", "c1ccccc1", 13)},
      {"24 benzene rings", chain("c1ccc(cc1)", "c1ccccc1", 24)},
      {"24 pyridine rings", chain("c1ccc(nc1)", "c1ccncc1", 24)},
      {"a sheet of 2114 atoms", canonical_renumber(honeycomb_sheet(46, 46))},
      {"a sheet with a cyclopentadienide",
       parse_smiles("c12c3c4c(cc1cc1c5c2c2c(c3)cc3c6c2c2c5c5c(c1)cc1c7c5c5c2c2c6c6c(c3)cc3c8c6c6c2c2c5c5c7c7c(c1)cc1c9c7c"
                    "7c5c5c2c2c6c6c8c8c(c3)cc3c%10c8c8c6c6c2c2c5c5c7c7c9c9c(c1)ccc1c9c9c7c7c5c5c2c2c6c6c8c8c%10c(cc3)cc3c"
                    "8c8c6c6c2c2c5c5c7c7c9c(c1)cc1c7c7c5c5c2c2c6c6c8c(c3)cc3c6c6c2c2c5c5c7c(c1)cc1c5c5c2c2c6c(c3)cc3c2c2c"
                    "5c(c1)cc1c2c(c3)ccc1)c[c-]c4"),
       1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    bool ok = false;
    const auto per_atom = doubles_per_atom(c.g, kekule_assign(c.g, &ok));
    EXPECT_TRUE(ok);
    EXPECT_EQ(int(per_atom.size()), c.g.live_atom_count - c.without);
    for (const auto& [atom, n] : per_atom) EXPECT_EQ(n, 1) << "atom " << atom;
    for (int32_t a : c.g.atom_slots())
      if (!per_atom.count(a)) {
        EXPECT_NE(int(c.g.atoms[size_t(a)].charge), 0) << "atom " << a;
      }
  }
}

TEST(KekuleAssignTest, DebugTraceLine) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  const MoleculeGraph g = benzene_aromatic();
  EXPECT_EXIT(
      {
        setenv("QUORVANE_AROM_DEBUG", "1", 1);
        kekule_assign(g);
        std::exit(0);
      },
      testing::ExitedWithCode(0),
      "^kekule_assign: ok=1 steps=5 assigned=3 aro_atoms=6 aro_bonds=6 required=6 doubles: "
      "0-1 2-3 4-5\n$");
}

TEST(KekuleFailureWarning, NamesTheWrittenAromaticRingThatHasNoKekuleStructure) {
  const std::pair<const char*, const char*> cases[] = {
      {"c1cccc1", "C1CCCC1"},
      // Perception takes the whole structure or nothing: the benzene is read single too.
      {"c1ccccc1.c1cccc1", "C1CCCC1"},
      {"c1ccccc1", ""},
      {"c1cc[nH]c1", ""},
      {"C1=CC=CC1", ""},  // not written aromatic
  };
  for (const auto& [smiles, ring] : cases) {
    const MoleculeGraph written = parse_smiles(smiles);
    MoleculeGraph g = written;
    perceive_aromaticity(g, find_sssr(g));
    const std::string warning = kekule_failure_warning(written, g);
    if (*ring == 0) {
      EXPECT_EQ(warning, "") << smiles;
    } else {
      const std::string more =
          std::string(smiles).find('.') != std::string::npos ? " (1 more aromatic ring system with it)" : "";
      EXPECT_EQ(warning, std::string("chemical warning: the aromatic ring ") + ring +
                             " has no Kekul\xC3\xA9 structure and was read with single bonds" + more)
          << smiles;
    }
  }
}
