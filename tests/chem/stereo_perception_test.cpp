#include "chem/stereo_perception.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <map>

#include "chem/ring_closure.h"
#include "chem/ring_inputs.h"
#include "support/fixture_graph.h"

using namespace quorvane;
using quorvane::testing::fixture_graph;

namespace {

std::vector<int> flags_of(MoleculeGraph g) {
  mark_stereocentres(g);
  std::vector<int> f;
  for (int32_t a : g.atom_slots()) f.push_back(g.atoms[size_t(a)].stereocentre);
  return f;
}

PerceivedConfigurations configurations(const MoleculeGraph& g) {
  const StereoHydrogenCounts h = stereo_hydrogen_counts(g);
  return perceive_configurations(g, h.total, h.implicit, atom_symmetry_classes(g), extended_rings(g, sssr_rings(g)));
}

// R or S of a centre from its perceived configuration and the CIP priorities of
// its neighbours (highest first; -1 for the implicit hydrogen).
char cip_letter(const MoleculeGraph& g, int32_t centre, std::vector<int32_t> priority) {
  const int conf = configurations(g).atoms[size_t(centre)];
  if (conf == 0) return '?';
  // The configuration reads against the references sorted by text position, with
  // an implicit hydrogen at position 1.
  std::vector<int32_t> ref = g.reference_order(centre);
  std::sort(ref.begin(), ref.end(), [&](int32_t x, int32_t y) {
    return g.atoms[size_t(x)].input_index < g.atoms[size_t(y)].input_index;
  });
  if (ref.size() == 3) ref.insert(ref.begin() + 1, -1);
  // Seen from the lowest-priority neighbour, the others clockwise is S.
  std::vector<int32_t> view{priority[3], priority[0], priority[1], priority[2]};
  bool odd = false;
  for (size_t i = 0; i < 4; ++i)
    for (size_t j = i + 1; j < 4; ++j) {
      auto pi = std::find(view.begin(), view.end(), ref[i]) - view.begin();
      auto pj = std::find(view.begin(), view.end(), ref[j]) - view.begin();
      if (pi > pj) odd = !odd;
    }
  const bool clockwise_from_lowest = (conf == 1) != odd;
  return clockwise_from_lowest ? 'S' : 'R';
}

}  // namespace

TEST(StereoPerceptionTest, ConstitutionalStereocentres) {
  // Bromochlorofluoromethane: three heavy keys and the hydrogen key.
  EXPECT_EQ(flags_of(fixture_graph("FC(Cl)Br"))[1], 1);
  // Two hydrogen atoms, or a hydrogen and a deuterium, drawn as atoms.
  EXPECT_EQ(flags_of(fixture_graph("[H]C([H])(F)Cl"))[1], 0);
  EXPECT_EQ(flags_of(fixture_graph("[H]C([2H])(F)Cl"))[1], 0);
  // Three different neighbours on nitrogen or phosphorus: only a stored parity marks them.
  EXPECT_EQ(flags_of(fixture_graph("CN(CC)CCC"))[1], 0);
  EXPECT_EQ(flags_of(fixture_graph("C[N@](CC)CCC"))[1], 1);
  EXPECT_EQ(flags_of(fixture_graph("C[P@](CC)CCC"))[1], 1);
  // A parity whose reference order has two or five entries is ignored.
  for (size_t len : {2u, 5u}) {
    MoleculeGraph g = fixture_graph("C[C@H](C)CC");
    std::vector<int32_t> ref{0, 2, 3, 4, 1};
    ref.resize(len);
    g.set_reference_order(1, ref);
    EXPECT_EQ(flags_of(g)[1], 0) << len;
    EXPECT_EQ(configurations(g).atoms[1], 0) << len;
  }
}

TEST(StereoPerceptionTest, RingCentresAndThroughOtherCentres) {
  // cis-1,4-Dimethylcyclohexane.
  EXPECT_EQ(flags_of(fixture_graph("CC1CCC(C)CC1")), std::vector<int>(8, 0));
  MoleculeGraph cis = fixture_graph("C[C@H]1CC[C@@H](C)CC1");
  const std::vector<int> f = flags_of(cis);
  EXPECT_EQ(f[1], 1);
  EXPECT_EQ(f[4], 1);
  const PerceivedConfigurations c = configurations(cis);
  EXPECT_NE(c.atoms[1], 0);
  EXPECT_NE(c.atoms[4], 0);

  // 2,3,4-Trihydroxyglutaric acid: the middle carbon is a centre exactly in the
  // forms whose outer centres are opposite (meso), however the atoms are numbered.
  const struct { const char* smiles; int middle; int expected; } acids[] = {
      {"OC(=O)[C@H](O)C(O)[C@@H](O)C(O)=O", 5, 0},   // R,R
      {"OC(=O)[C@H](O)C(O)[C@H](O)C(O)=O", 5, 2},    // R,S
      {"O[C@@H](C(O)=O)C(O)[C@@H](O)C(O)=O", 5, 0},  // R,R
      {"O[C@@H](C(O)=O)C(O)[C@H](O)C(O)=O", 5, 2},   // R,S
      {"O[C@H](C(O)=O)C(O)[C@@H](O)C(O)=O", 5, 2},   // S,R
  };
  for (const auto& a : acids) {
    const std::vector<int> fl = flags_of(fixture_graph(a.smiles));
    EXPECT_EQ(fl[size_t(a.middle)], a.expected) << a.smiles;
  }
}

TEST(StereoPerceptionTest, ConfigurationFollowsParityOrderAndFlipBit) {
  MoleculeGraph g = fixture_graph("F[C@H](Cl)Br");
  const int base = configurations(g).atoms[1];
  ASSERT_NE(base, 0);
  MoleculeGraph flipped = g;
  flipped.atoms[1].chirality = 1;
  EXPECT_EQ(configurations(flipped).atoms[1], 3 - base);
  MoleculeGraph odd = g;
  odd.set_reference_order(1, {2, 0, 3});
  EXPECT_EQ(configurations(odd).atoms[1], 3 - base);
  MoleculeGraph even = g;
  even.set_reference_order(1, {2, 3, 0});
  EXPECT_EQ(configurations(even).atoms[1], base);
  MoleculeGraph bit = g;
  bit.atoms[1].flags ^= AF_PARITY_FLIP;
  EXPECT_EQ(configurations(bit).atoms[1], 3 - base);
  // Without text positions on every reference atom the ids are compared.
  MoleculeGraph ids = g;
  ids.atoms[3].input_index = -1;
  ids.atoms[0].input_index = 7;
  EXPECT_EQ(configurations(ids).atoms[1], base);
}

TEST(StereoPerceptionTest, KnownConfigurations) {
  // CIP letters from an independent toolkit; priorities by hand, -1 the implicit H.
  const struct {
    const char* smiles;
    int centre;
    std::vector<int32_t> priority;
    char letter;
  } cases[] = {
      {"N[C@@H](C)C(=O)O", 1, {0, 3, 2, -1}, 'S'},
      {"N[C@H](C)C(=O)O", 1, {0, 3, 2, -1}, 'R'},
      {"F[C@H](Cl)Br", 1, {3, 2, 0, -1}, 'R'},
      {"[C@H](F)(Cl)Br", 0, {3, 2, 1, -1}, 'S'},
      {"C[C@@H]1CCCC(=O)C1", 1, {7, 2, 0, -1}, 'R'},
      {"C[C@H]1CCCC(=O)C1", 1, {7, 2, 0, -1}, 'S'},
      {"C[C@]1(O)CCCC1=O", 1, {2, 6, 3, 0}, 'S'},
      {"O[C@@H]1CCCC[C@H]1C", 1, {0, 6, 2, -1}, 'R'},
      {"O[C@@H]1CCCC[C@H]1C", 6, {1, 5, 7, -1}, 'R'},
      {"[C@@H]1(F)CC1Cl", 0, {1, 3, 2, -1}, 'R'},
      {"OC[C@@H](O)[C@@H](O)[C@H](O)[C@H](O)C=O", 8, {9, 10, 6, -1}, 'S'},
      {"OC[C@@H](O)[C@@H](O)[C@H](O)[C@H](O)C=O", 2, {3, 4, 1, -1}, 'R'},
  };
  for (const auto& c : cases)
    EXPECT_EQ(cip_letter(fixture_graph(c.smiles), c.centre, c.priority), c.letter)
        << c.smiles << " atom " << c.centre;
}

TEST(StereoPerceptionTest, NeighbourOrderAndHelpers) {
  MoleculeGraph ring = fixture_graph("C1CCCCC1C");
  // Atom 5: bonded to 4 (tree), 0 (closure), 6 (tree).
  EXPECT_EQ(smiles_neighbor_order(ring, 5, -1), (std::vector<int32_t>{4, 6, 0}));
  EXPECT_EQ(smiles_neighbor_order(ring, 5, 4), (std::vector<int32_t>{6, 0}));
  auto closures_at = [&](int32_t atom) {
    int n = 0;
    for (int32_t b : ring.incident_bonds(atom)) n += is_ring_closure_bond(ring, b);
    return n;
  };
  EXPECT_EQ(closures_at(5), 1);
  EXPECT_EQ(closures_at(2), 0);
  EXPECT_EQ(count_transpositions({3, 1, 2}, {1, 2, 3}), 2);
  EXPECT_EQ(count_transpositions({2, 1, 3}, {1, 2, 3}), 1);
  const std::vector<uint64_t> cls = atom_symmetry_classes(fixture_graph("CC(C)O"));
  EXPECT_EQ(cls[0], cls[2]);
  EXPECT_NE(cls[0], cls[3]);
}
