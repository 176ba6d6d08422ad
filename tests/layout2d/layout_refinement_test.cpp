/*
 * Checks the steps that reshape a library drawing: helicenes wound as overlapping spirals,
 * cyclophanes drawn as stacked decks, and branches that follow a core whose atoms are moved. Most
 * layout tests parse a SMILES string, store a stereo element where one is wanted, run layout_2d,
 * and read the sense back from the coordinates and bonds, so the element has to be stored before
 * the layout runs. Tests of molecules that must stay as they are run the coordinate library first,
 * save the positions, and then call a single refinement step on its own.
 */
#include "layout2d/layout_refinement.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>

#include "chem/helicene.h"
#include "chem/planar_chirality.h"
#include "chem/ring_inputs.h"
#include "chem/smiles_reader.h"
#include "layout2d/coordgen_layout.h"

using namespace quorvane;

namespace {

// The number in a helicene name is its count of fused rings. In the cyclophanes a bromine makes
// the deck that carries it chiral, so the three molecules have no, one and two chiral decks.
constexpr const char* kHelicene4 = "c1ccc2c(c1)ccc1ccc3ccccc3c12";
constexpr const char* kHelicene5 = "c1ccc2c(c1)ccc1ccc3ccc4ccccc4c3c12";
constexpr const char* kHelicene6 = "c1ccc2c(c1)ccc1ccc3ccc4ccc5ccccc5c4c3c21";
constexpr const char* kMethylHelicene6 = "Cc1ccc2c(c1)ccc1ccc3ccc4ccc5ccccc5c4c3c21";
constexpr const char* kParacyclophane = "C1Cc2ccc(cc2)CCc2ccc1cc2";
constexpr const char* kBromoParacyclophane = "C1Cc2ccc(cc2Br)CCc2ccc1cc2";
constexpr const char* kDibromoParacyclophane = "C1Cc2ccc(cc2Br)CCc2ccc1c(Br)c2";

// The result is in drawing units, so tests that ask for a bond length other than 1 divide by it or
// scale their expected value.
double distance(const MoleculeGraph& g, int32_t a, int32_t b) {
  return std::hypot(g.atoms[size_t(a)].x - g.atoms[size_t(b)].x,
                    g.atoms[size_t(a)].y - g.atoms[size_t(b)].y);
}

// The list must not be empty, since the sums are divided by its size.
PlanarPt centroid(const MoleculeGraph& g, const std::vector<int32_t>& atoms) {
  PlanarPt c;
  for (int32_t a : atoms) {
    c.x += g.atoms[size_t(a)].x;
    c.y += g.atoms[size_t(a)].y;
  }
  return {c.x / double(atoms.size()), c.y / double(atoms.size())};
}

// The atoms must be given in ring order. The modulo adds the closing bond: in a six-ring the last
// pair is atoms 5 and 0.
std::vector<int32_t> ring_bonds(const MoleculeGraph& g, const std::vector<int32_t>& ring) {
  std::vector<int32_t> out;
  for (size_t i = 0; i < ring.size(); ++i)
    out.push_back(g.bond_between(ring[i], ring[(i + 1) % ring.size()]));
  return out;
}

// The comparison counts as 1 when true, so the sum is the number of bold bonds.
int bold_count(const MoleculeGraph& g, const std::vector<int32_t>& ring) {
  int n = 0;
  for (int32_t b : ring_bonds(g, ring)) n += g.bonds[size_t(b)].stereo == BS_BOLD;
  return n;
}

// Taking the lowest value means a bond shared with a ring further forward may carry that ring's
// higher depth without changing the result. An empty ring gives the starting value 1000.
int lowest_depth(const MoleculeGraph& g, const std::vector<int32_t>& ring) {
  int low = 1000;
  for (int32_t b : ring_bonds(g, ring)) low = std::min(low, int(g.bonds[size_t(b)].depth));
  return low;
}

// The atom with a single neighbour (the reader renumbers atoms canonically).
int32_t terminal_atom(const MoleculeGraph& g) {
  // The first match in slot order wins, and -1 means there is none. The molecules used with it
  // have one methyl group as their only end.
  for (int32_t a : g.atom_slots())
    if (g.neighbors(a).size() == 1) return a;
  return -1;
}

// A config of 0 returns the molecule with no element stored. The helper returns a value, so it
// cannot use ASSERT macros; if no candidate is found, at(0) throws instead of reading past the
// end.
MoleculeGraph helicene_with_sense(const char* smiles, int config) {
  MoleculeGraph g = parse_smiles(smiles);
  if (config != 0) {
    const auto candidates = find_helicene_candidates(g, 5);
    EXPECT_EQ(candidates.size(), 1u);
    StereoElement e = make_helical_element(candidates.at(0));
    e.config = uint8_t(config);
    g.add_stereo_element(e);
  }
  return g;
}

// Stores a planar element of the given configuration on every chiral deck.
void store_planar_elements(MoleculeGraph& g, const std::vector<int>& configs) {
  // Configurations are paired with candidates by position, so configs[0] goes to the first deck
  // found. The sizes must match before the loop indexes configs.
  const auto candidates = find_planar_chirality_candidates(g);
  ASSERT_EQ(candidates.size(), configs.size());
  for (size_t i = 0; i < candidates.size(); ++i) {
    StereoElement e;
    ASSERT_TRUE(make_planar_element(g, candidates[i], e));
    e.config = uint8_t(configs[i]);
    g.add_stereo_element(e);
  }
}

// The configuration the drawing shows for each stored planar element.
std::vector<int> drawn_planar_configs(const MoleculeGraph& g) {
  // The results follow the order of the stored elements, not of the candidates, and can be
  // compared with the list given to store_planar_elements because that stores in candidate order.
  // An element that matches no candidate is skipped, which leaves the result shorter and makes the
  // comparison fail.
  const auto candidates = find_planar_chirality_candidates(g);
  std::vector<int> out;
  for (const StereoElement& e : g.stereo_elements) {
    const int i = find_planar_candidate_for_element(candidates, e);
    if (i >= 0) out.push_back(planar_config_from_2d(g, candidates[size_t(i)], e));
  }
  return out;
}

// Two results are compared with exact equality in the tests of untouched drawings, so even a tiny
// shift fails them. The test of stored planar senses indexes the result by atom id, which needs
// ids that run from 0 without gaps.
std::vector<std::pair<float, float>> coordinates(const MoleculeGraph& g) {
  std::vector<std::pair<float, float>> out;
  for (int32_t a : g.atom_slots()) out.push_back({g.atoms[size_t(a)].x, g.atoms[size_t(a)].y});
  return out;
}

}  // namespace

// Both senses are tried on both molecules, so a layout that wound every helix the same way would
// fail for one of them.
TEST(HeliceneLayoutTest, SpiralFollowsStoredSenseLaterRingsInFront) {
  for (const char* smiles : {kHelicene5, kHelicene6}) {
    for (int config : {1, 2}) {
      SCOPED_TRACE(std::string(smiles) + " config " + std::to_string(config));
      MoleculeGraph g = helicene_with_sense(smiles, config);
      // A length other than 1 shows up a layout that ignores the requested scale, because the
      // lengths below are checked as ratios to it.
      const float bl = 1.5f;
      ASSERT_TRUE(layout_2d(g, bl));
      const HeliceneCandidate c = find_helicene_candidates(g, 5).at(0);
      EXPECT_EQ(helical_config_from_2d(g, c), config);
      EXPECT_EQ(g.stereo_elements.size(), 1u);
      // Each ring is drawn in front of the one before it, the last in front of all.
      for (size_t k = 1; k < c.rings.size(); ++k)
        EXPECT_GT(lowest_depth(g, c.rings[k]), lowest_depth(g, c.rings[k - 1]));
      EXPECT_GT(ring_max_bond_depth(g, c.rings.back()), ring_max_bond_depth(g, c.rings.front()));
      // Bonds keep the requested length half way along the helix and stay
      // reasonable everywhere; the turns do not land on each other.
      const auto& middle = c.rings[c.rings.size() / 2];
      // With five rings this is ring 2, the exact middle; with six it is ring 3, one of the two
      // central ones.
      for (size_t i = 0; i < 6; ++i)
        EXPECT_NEAR(distance(g, middle[i], middle[(i + 1) % 6]) / bl, 1.0, 0.1);
      // Fused rings share two atoms, and the set keeps each of them once.
      std::set<int32_t> core;
      for (const auto& ring : c.rings) core.insert(ring.begin(), ring.end());
      // These wider limits cover all bonds of the molecule, because a flat spiral has to stretch
      // some bonds and shorten others.
      for (int32_t b : g.bond_slots()) {
        const double len = distance(g, g.bonds[size_t(b)].atom1, g.bonds[size_t(b)].atom2) / bl;
        EXPECT_GT(len, 0.7);
        EXPECT_LT(len, 1.4);
      }
      // Pairs from different turns count too. Overlapping turns may come close, but no two atoms
      // may be nearer than 0.3 of a bond length.
      for (int32_t a : core)
        for (int32_t b : core)
          if (a < b) {
            EXPECT_GT(distance(g, a, b) / bl, 0.3) << a << " " << b;
          }
    }
  }
}

// Distances are the same in a drawing and its mirror image, so they prove equal shape but cannot
// tell the senses apart; the two configuration checks at the end do that. Both graphs come from
// the same string and share atom ids, which lets the candidate found in p be used on m.
TEST(HeliceneLayoutTest, OppositeSensesAreMirrorImages) {
  MoleculeGraph p = helicene_with_sense(kHelicene6, 1);
  MoleculeGraph m = helicene_with_sense(kHelicene6, 2);
  ASSERT_TRUE(layout_2d(p, 1.0f));
  ASSERT_TRUE(layout_2d(m, 1.0f));
  // Same shape: every interatomic distance agrees, while the senses differ.
  for (int32_t a : p.atom_slots())
    for (int32_t b : p.atom_slots())
      if (a < b) {
        ASSERT_NEAR(distance(p, a, b), distance(m, a, b), 1e-3) << a << " " << b;
      }
  const HeliceneCandidate c = find_helicene_candidates(p, 5).at(0);
  EXPECT_EQ(helical_config_from_2d(p, c), 1);
  EXPECT_EQ(helical_config_from_2d(m, c), 2);
}

// The overlap has to be drawn one way or the other, so a sense can be read from the picture. It
// must not be stored, because the input did not specify one.
TEST(HeliceneLayoutTest, WithoutStoredSenseTheDrawingDecidesOne) {
  MoleculeGraph g = parse_smiles(kHelicene6);
  ASSERT_TRUE(layout_2d(g, 1.0f));
  const HeliceneCandidate c = find_helicene_candidates(g, 5).at(0);
  EXPECT_NE(helical_config_from_2d(g, c), 0);
  EXPECT_TRUE(g.stereo_elements.empty());
}

// The inputs are a helicene with too few rings, three rings fused in a straight row, and two rings
// that are bridged rather than fused. The depth check is separate because a changed bond depth
// would not show in the coordinates.
TEST(HeliceneLayoutTest, FourRingsAndNonHelicenesAreLeftAsDrawn) {
  for (const char* smiles : {kHelicene4, "c1ccc2cc3ccccc3cc2c1", kParacyclophane}) {
    MoleculeGraph g = parse_smiles(smiles);
    ASSERT_TRUE(run_coordgen_layout(g, 1.0f));
    const auto before = coordinates(g);
    layout_helicenes(g, 1.0f, sssr_rings(g));
    EXPECT_EQ(coordinates(g), before) << smiles;
    for (int32_t b : g.bond_slots()) EXPECT_EQ(g.bonds[size_t(b)].depth, 0) << smiles;
  }
}

TEST(HeliceneLayoutTest, SubstituentFollowsItsRingAndTakesItsDepth) {
  MoleculeGraph g = helicene_with_sense(kMethylHelicene6, 1);
  ASSERT_TRUE(layout_2d(g, 1.0f));
  const HeliceneCandidate c = find_helicene_candidates(g, 5).at(0);
  const int32_t methyl = terminal_atom(g), root = g.neighbors(methyl).at(0);
  // The ring count serves as the "not found" value and keeps the loop running until the first ring
  // that holds the root. The assertion after the loop rejects it before it is used as an index.
  size_t ring_index = c.rings.size();
  for (size_t k = 0; k < c.rings.size() && ring_index == c.rings.size(); ++k)
    if (std::count(c.rings[k].begin(), c.rings[k].end(), root)) ring_index = k;
  ASSERT_LT(ring_index, c.rings.size());
  // Rings are numbered from 0 but their depths start at 1, so that ring 0 still differs from bonds
  // without a depth. A methyl on ring 0 expects 1, and one on ring 5 expects 6.
  EXPECT_EQ(g.bonds[size_t(g.bond_between(methyl, root))].depth, int(ring_index) + 1);
  EXPECT_NEAR(distance(g, methyl, root), 1.0, 0.1);
  // The methyl points away from its ring, not into the helix.
  const PlanarPt rc = centroid(g, c.rings[ring_index]);
  // In a regular hexagon of side 1 the root lies 1.0 from the centre and a methyl pointing
  // straight out lies 2.0, well above the 1.8 needed. One folded inwards would be nearer the
  // centre than the root.
  const double root_out = std::hypot(g.atoms[root].x - rc.x, g.atoms[root].y - rc.y);
  const double methyl_out = std::hypot(g.atoms[methyl].x - rc.x, g.atoms[methyl].y - rc.y);
  EXPECT_GT(methyl_out, root_out + 0.8);
  // The other rings are included because an overlapping turn could run under the methyl even when
  // it points away from its own ring.
  for (const auto& ring : c.rings)
    for (int32_t a : ring)
      if (a != root) {
        EXPECT_GT(distance(g, methyl, a), 0.8) << a;
      }
}

TEST(CyclophaneLayoutTest, ParacyclophaneDrawnAsStackedDecks) {
  MoleculeGraph g = parse_smiles(kParacyclophane);
  const float bl = 2.0f;
  ASSERT_TRUE(layout_2d(g, bl));
  const auto decks = find_cyclophane_rings(g, sssr_rings(g));
  ASSERT_EQ(decks.size(), 2u);
  const PlanarPt c0 = centroid(g, decks[0].ring), c1 = centroid(g, decks[1].ring);
  // The decks stand one above the other: equal x, and centres 2.6 bond lengths apart in y, which
  // is 5.2 units at this bond length.
  EXPECT_NEAR(c0.x, c1.x, 1e-4);
  EXPECT_NEAR(std::abs(c0.y - c1.y), 2.6 * bl, 1e-4);
  for (const auto& deck : decks) {
    for (size_t i = 0; i < 6; ++i)
      EXPECT_NEAR(distance(g, deck.ring[i], deck.ring[(i + 1) % 6]), bl, 1e-4);
    // Three bold edges, all on the front (larger y) half.
    EXPECT_EQ(bold_count(g, deck.ring), 3);
    const PlanarPt c = centroid(g, deck.ring);
    for (int32_t b : ring_bonds(g, deck.ring)) {
      const BondRecord& r = g.bonds[size_t(b)];
      if (r.stereo == BS_BOLD) {
        // Comparing the sum of both y values with twice the centre's y tests the middle of the
        // bond without halving.
        EXPECT_GT(g.atoms[size_t(r.atom1)].y + g.atoms[size_t(r.atom2)].y, 2 * c.y);
      }
    }
  }
  // What remains after removing both decks is the four bridge carbons. They must stand at x = 3.8
  // or -3.8, an absolute position, so the stack has to be centred on x = 0.
  std::set<int32_t> deck_atoms(decks[0].ring.begin(), decks[0].ring.end());
  deck_atoms.insert(decks[1].ring.begin(), decks[1].ring.end());
  for (int32_t a : g.atom_slots())
    if (!deck_atoms.count(a)) {
      EXPECT_NEAR(std::abs(g.atoms[size_t(a)].x), 1.9 * bl, 1e-4) << a;
    }
  EXPECT_TRUE(g.stereo_elements.empty());
}

// Bold front edges on a chiral deck would show a configuration that nobody stored, so that deck
// must stay plain. The other deck has no sense to give away and keeps its three bold edges.
TEST(CyclophaneLayoutTest, ChiralDeckWithoutStoredSenseGetsNoBoldEdge) {
  MoleculeGraph g = parse_smiles(kBromoParacyclophane);
  ASSERT_TRUE(layout_2d(g, 1.0f));
  const auto chiral = find_planar_chirality_candidates(g);
  ASSERT_EQ(chiral.size(), 1u);
  const PlanarPt c = centroid(g, chiral[0].ring);
  EXPECT_NEAR(c.x, 0.0, 1e-4);
  EXPECT_NEAR(c.y, 0.0, 1e-4);
  EXPECT_EQ(bold_count(g, chiral[0].ring), 0);
  // The rings are compared as lists, so both searches have to return the same atoms in the same
  // order for the chiral deck to be left out.
  for (const auto& deck : find_cyclophane_rings(g, sssr_rings(g)))
    if (deck.ring != chiral[0].ring) {
      EXPECT_EQ(bold_count(g, deck.ring), 3);
    }
  // The bromine follows its ring atom.
  for (int32_t a : g.atom_slots())
    if (g.atoms[size_t(a)].elem == 35) {
      EXPECT_NEAR(distance(g, a, g.neighbors(a).at(0)), 1.0, 0.1);
    }
  EXPECT_TRUE(g.stereo_elements.empty());
}

TEST(CyclophaneLayoutTest, DecksDrawnInStoredPlanarSense) {
  // One chiral deck: a disagreeing first drawing is mirrored as a whole.
  std::vector<std::vector<std::pair<float, float>>> drawn;
  for (int config : {1, 2}) {
    MoleculeGraph g = parse_smiles(kBromoParacyclophane);
    store_planar_elements(g, {config});
    ASSERT_TRUE(layout_2d(g, 1.0f));
    EXPECT_EQ(drawn_planar_configs(g), std::vector<int>{config});
    const auto chiral = find_planar_chirality_candidates(g);
    EXPECT_EQ(bold_count(g, chiral.at(0).ring), 3);
    drawn.push_back(coordinates(g));
  }
  // Parsing the same string again gives the same atom ids, so this ring can index both saved
  // drawings.
  const auto chiral_ring =
      find_planar_chirality_candidates(parse_smiles(kBromoParacyclophane))[0].ring;
  for (int32_t a : chiral_ring) {
    // Only x changes sign. That reverses the order of the atoms round the deck while the bold
    // edges stay at the larger y, so the sense shown is the opposite one.
    EXPECT_NEAR(drawn[0][size_t(a)].first, -drawn[1][size_t(a)].first, 1e-4);
    EXPECT_NEAR(drawn[0][size_t(a)].second, drawn[1][size_t(a)].second, 1e-4);
  }
  // Two chiral decks in every combination: a deck that agrees stays, the other
  // turns over.
  for (std::vector<int> configs : {std::vector<int>{1, 1}, {1, 2}, {2, 1}, {2, 2}}) {
    // Mirroring the whole drawing changes both decks together: one that shows 1, 2 can become 2, 1
    // but not 1, 1. Covering the four pairs therefore requires turning a single deck.
    MoleculeGraph g = parse_smiles(kDibromoParacyclophane);
    store_planar_elements(g, configs);
    ASSERT_TRUE(layout_2d(g, 1.0f));
    EXPECT_EQ(drawn_planar_configs(g), configs) << configs[0] << configs[1];
  }
}

// The first molecule has para bridges of five carbons, the second has two-carbon bridges in meta
// positions, so each departs from the stacked form in one respect.
TEST(CyclophaneLayoutTest, LongOrMetaBridgesAreLeftAsDrawn) {
  for (const char* smiles : {"C1CCCCc2ccc(cc2)CCCCCc2ccc1cc2", "C1Cc2cccc(c2)CCc2cccc1c2"}) {
    MoleculeGraph g = parse_smiles(smiles);
    ASSERT_TRUE(run_coordgen_layout(g, 1.0f));
    const auto before = coordinates(g);
    layout_cyclophanes(g, 1.0f, sssr_rings(g));
    EXPECT_EQ(coordinates(g), before) << smiles;
    for (int32_t b : g.bond_slots()) EXPECT_NE(g.bonds[size_t(b)].stereo, BS_BOLD) << smiles;
  }
}

TEST(CorePositionsTest, BranchClosingOntoTheCoreWritesNothing) {
  // Naphthalene with one ring as the core: the other ring touches it twice.
  MoleculeGraph g = parse_smiles("c1ccc2ccccc2c1");
  ASSERT_TRUE(run_coordgen_layout(g, 1.0f));
  const auto before = coordinates(g);
  PositionMap core;
  const auto rings = sssr_rings(g);
  ASSERT_EQ(rings.size(), 2u);
  // These positions differ from the drawing, so any write would show. The four atoms outside the
  // core hang on two core atoms at once and cannot follow both as one rigid branch; the call must
  // refuse before it moves anything.
  for (int32_t a : rings[0]) core[a] = {double(a), 5.0};
  EXPECT_FALSE(apply_core_positions(g, core, 1.0f));
  EXPECT_EQ(coordinates(g), before);
}

TEST(CorePositionsTest, BranchesFollowAMovedCore) {
  // Toluene's ring moved and turned as a whole: the methyl comes along.
  MoleculeGraph g = parse_smiles("Cc1ccccc1");
  ASSERT_TRUE(run_coordgen_layout(g, 1.0f));
  const int32_t methyl = terminal_atom(g), root = g.neighbors(methyl).at(0);
  PositionMap core;
  // The core is turned by 1.1 radians and shifted by (10, -4). The methyl is left out of the map,
  // so its new place has to come from the branch handling.
  const double turn = 1.1, c = std::cos(turn), s = std::sin(turn);
  for (int32_t a : g.atom_slots()) {
    if (a == methyl) continue;
    const double x = g.atoms[size_t(a)].x, y = g.atoms[size_t(a)].y;
    core[a] = {c * x - s * y + 10.0, s * x + c * y - 4.0};
  }
  // A copy is needed because the call below overwrites the methyl's position. The expected place
  // is the old one put through the same turn and shift as the ring.
  const AtomRecord old = g.atoms[size_t(methyl)];
  const double expect_x = c * old.x - s * old.y + 10.0;
  const double expect_y = s * old.x + c * old.y - 4.0;
  std::vector<CoreBranch> branches;
  ASSERT_TRUE(apply_core_positions(g, core, 1.0f, &branches));
  ASSERT_EQ(branches.size(), 1u);
  EXPECT_EQ(branches[0].root, root);
  EXPECT_EQ(branches[0].atoms, std::vector<int32_t>{methyl});
  // The methyl's place is worked out from the core and gets a wide margin, while the root is given
  // in the map and may differ only by rounding.
  EXPECT_NEAR(g.atoms[size_t(methyl)].x, expect_x, 0.05);
  EXPECT_NEAR(g.atoms[size_t(methyl)].y, expect_y, 0.05);
  EXPECT_NEAR(g.atoms[size_t(root)].x, core[root].x, 1e-5);
}

TEST(CorePositionsTest, FitRotationRecoversTurnAndMirror) {
  MoleculeGraph g = parse_smiles("CC(N)CO");
  ASSERT_TRUE(run_coordgen_layout(g, 1.0f));
  std::vector<int32_t> atoms{0, 1, 2, 3, 4};
  for (double mirror : {1.0, -1.0}) {
    // New positions: the drawing turned back by 0.8, halved, y mirrored.
    PositionMap p;
    const double c = std::cos(-0.8), s = std::sin(-0.8);
    for (int32_t a : atoms) {
      const double x = g.atoms[size_t(a)].x, y = g.atoms[size_t(a)].y;
      // Undoing this takes a scale of 2.0 and a turn of 0.8, the values passed to and expected
      // from the fit. The shift by 3 and 1 drops out because each set of points is taken relative
      // to its own centre.
      p[a] = {0.5 * (c * x - s * y) + 3.0, mirror * 0.5 * (s * x + c * y) + 1.0};
    }
    PlanarPt new_centre, old_centre;
    for (int32_t a : atoms) {
      new_centre.x += p[a].x / 5;
      new_centre.y += p[a].y / 5;
      old_centre.x += g.atoms[size_t(a)].x / 5.0;
      old_centre.y += g.atoms[size_t(a)].y / 5.0;
    }
    const RotationFit fit = fit_rotation(atoms, p, new_centre, 2.0f, g, old_centre, mirror);
    EXPECT_NEAR(fit.angle, 0.8, 1e-4);
    EXPECT_NEAR(fit.residual, 0.0, 1e-6);
    // With the opposite mirror no turn can lay the points onto the drawing, so a clear residual
    // must remain. A caller can therefore pick the mirror by comparing residuals.
    const RotationFit wrong = fit_rotation(atoms, p, new_centre, 2.0f, g, old_centre, -mirror);
    EXPECT_GT(wrong.residual, 0.1);
  }
}
