// Bridged benzene rings: candidates, planar elements, their sense from bold ring
// edges and from 3D coordinates, and the stored elements kept in step.
#include "chem/planar_chirality.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "chem/helicene.h"
#include "chem/ring_inputs.h"
#include "chem/smiles_reader.h"
#include "chem/stereo_descriptors.h"

namespace quorvane {
namespace {

// 4-Bromo[2.2]paracyclophane.
constexpr const char* kBromo = "C1Cc2ccc(cc2Br)CCc2ccc1cc2";

size_t cyclophane_rings(const char* smiles) {
  const MoleculeGraph g = parse_smiles(smiles);
  return find_cyclophane_rings(g, sssr_rings(g)).size();
}

TEST(PlanarChiralityTest, Candidates) {
  EXPECT_TRUE(find_planar_chirality_candidates(parse_smiles("C1Cc2ccc(cc2)CCc2ccc1cc2")).empty());
  EXPECT_EQ(cyclophane_rings("C1Cc2ccc(cc2)CCc2ccc1cc2"), 2u);
  const MoleculeGraph bromo = parse_smiles(kBromo);
  const auto found = find_planar_chirality_candidates(bromo);
  ASSERT_EQ(found.size(), 1u);
  const PlanarCandidate& c = found[0];
  EXPECT_EQ(c.bridge_bonds, 9);  // round through the other deck
  bool has_bromine_neighbour = false;
  for (int32_t a : c.ring)
    for (int32_t n : bromo.neighbors(a)) has_bromine_neighbour |= bromo.atoms[size_t(n)].elem == 35;
  EXPECT_TRUE(has_bromine_neighbour);
  // Meta bridges qualify; ortho bridges (a fused ring), saturated rings and bridges
  // of more than eleven bonds do not. Kekulé rings count like aromatic ones.
  EXPECT_EQ(cyclophane_rings("C1Cc2cccc(c2)CCc2cccc1c2"), 2u);
  EXPECT_EQ(cyclophane_rings("c1ccc2c(c1)CCCC2"), 0u);
  EXPECT_EQ(cyclophane_rings("C1CC2CCC1CCCCC2"), 0u);
  EXPECT_EQ(cyclophane_rings("c1cc2ccc1CCCCCCCCCC2"), 1u);
  EXPECT_EQ(cyclophane_rings("c1cc2ccc1CCCCCCCCCCCC2"), 0u);
  EXPECT_EQ(cyclophane_rings("C1CCCCCCC2=CC=C1C=C2"), 1u);
}

TEST(PlanarChiralityTest, ElementBuiltFromPriorities) {
  const MoleculeGraph g = parse_smiles(kBromo);
  const PlanarCandidate c = find_planar_chirality_candidates(g).at(0);
  StereoElement e;
  ASSERT_TRUE(make_planar_element(g, c, e));
  EXPECT_EQ(e.kind, SE_PLANAR);
  EXPECT_EQ(e.ref2, e.end1);
  EXPECT_TRUE(atoms_bonded(g, e.end0, e.end1));
  EXPECT_TRUE(atoms_bonded(g, e.end0, e.ref0) && atoms_bonded(g, e.end0, e.ref1));
  EXPECT_LT(cip_compare_ligands_mancude(g, e.end0, e.ref0, e.ref1), 0);
  EXPECT_TRUE(atoms_bonded(g, e.end1, e.ref3));
  EXPECT_EQ(find_planar_candidate_for_element({c}, e), 0);
  // Bromines on opposite corners make the two bridges equivalent: no element.
  const MoleculeGraph twofold = parse_smiles("C1Cc2cc(Br)c(cc2Br)CCc2ccc1cc2");
  const auto tied = find_planar_chirality_candidates(twofold);
  ASSERT_EQ(tied.size(), 1u);
  EXPECT_FALSE(make_planar_element(twofold, tied[0], e));
}

// The candidate ring of 4-bromo[2.2]paracyclophane drawn as a regular hexagon
// (y down the page), the pilot and its neighbour pointing outwards.
struct DrawnCyclophane {
  MoleculeGraph g;
  PlanarCandidate c;
  StereoElement e;
  DrawnCyclophane() : g(parse_smiles(kBromo)) {
    c = find_planar_chirality_candidates(g).at(0);
    make_planar_element(g, c, e);
    for (int32_t a : g.atom_slots()) {
      g.atoms[size_t(a)].x = 10.0f + float(a);
      g.atoms[size_t(a)].y = 10.0f;
    }
    for (size_t i = 0; i < c.ring.size(); ++i) {
      const double t = M_PI / 3 * double(i);
      g.atoms[size_t(c.ring[i])].x = float(std::cos(t));
      g.atoms[size_t(c.ring[i])].y = float(std::sin(t));
    }
    const AtomRecord& head = g.atoms[size_t(e.end0)];
    g.atoms[size_t(e.end1)].x = 2 * head.x;
    g.atoms[size_t(e.end1)].y = 2 * head.y;
    g.atoms[size_t(e.ref3)].x = 3 * head.x + 0.5f * head.y;
    g.atoms[size_t(e.ref3)].y = 3 * head.y - 0.5f * head.x;
  }
  // Bold (nearer the viewer) on the ring edge from position i to i + 1 only.
  void bold_edge(int i) {
    for (size_t k = 0; k < 6; ++k)
      g.bonds[size_t(g.bond_between(c.ring[k], c.ring[(k + 1) % 6]))].stereo = BS_NONE;
    if (i >= 0)
      g.bonds[size_t(g.bond_between(c.ring[size_t(i)], c.ring[size_t(i + 1) % 6]))].stereo =
          BS_BOLD;
  }
};

TEST(PlanarChiralityTest, SenseFromBoldEdgesAndFromCoordinates) {
  DrawnCyclophane d;
  d.bold_edge(1);
  const int front = planar_config_from_2d(d.g, d.c, d.e);
  ASSERT_NE(front, 0);
  d.bold_edge(4);
  EXPECT_EQ(planar_config_from_2d(d.g, d.c, d.e), 3 - front);
  d.bold_edge(-1);
  EXPECT_EQ(planar_config_from_2d(d.g, d.c, d.e), 0);

  // The same tilt as real coordinates: ring atoms raised towards the bold edge.
  d.bold_edge(1);
  MoleculeGraph tilted = d.g;
  const double mx = (std::cos(M_PI / 3) + std::cos(2 * M_PI / 3)) / 2;
  const double my = -(std::sin(M_PI / 3) + std::sin(2 * M_PI / 3)) / 2;
  const double len = std::hypot(mx, my);
  for (int32_t a : tilted.atom_slots()) {
    AtomRecord& r = tilted.atoms[size_t(a)];
    const bool in_ring = std::find(d.c.ring.begin(), d.c.ring.end(), a) != d.c.ring.end();
    const double x = r.x, y = -double(r.y);
    r.y = float(y);
    r.z = in_ring ? float((x * mx + y * my) / len) : 0.0f;
  }
  EXPECT_EQ(planar_config_from_3d(tilted, d.e), front);
  perceive_planar_from_3d(tilted);
  ASSERT_EQ(tilted.stereo_elements.size(), 1u);
  EXPECT_EQ(tilted.stereo_elements[0].config, front);
  // Flat coordinates decide nothing.
  for (int32_t a : tilted.atom_slots()) tilted.atoms[size_t(a)].z = 0.0f;
  EXPECT_EQ(planar_config_from_3d(tilted, d.e), 0);
}

TEST(PlanarChiralityTest, StoredElementsFollowTheDrawing) {
  DrawnCyclophane d;
  MoleculeGraph& g = d.g;
  d.bold_edge(1);
  EXPECT_EQ(sync_planar_stereo_elements(g, true), 1);
  ASSERT_EQ(g.stereo_elements.size(), 1u);
  const char first = stereo_element_label(g, g.stereo_elements[0], true);
  ASSERT_TRUE(first == 'R' || first == 'S');
  EXPECT_EQ(planar_element_label(g, g.stereo_elements[0]), first);
  EXPECT_EQ(sync_planar_stereo_elements(g, true), 0);
  // Bold marks on the opposite edge: one change, the other letter.
  d.bold_edge(4);
  EXPECT_EQ(sync_planar_stereo_elements(g, true), 1);
  EXPECT_NE(stereo_element_label(g, g.stereo_elements[0], true), first);
  // Without bold marks the stored element stays unless pruning.
  d.bold_edge(-1);
  EXPECT_EQ(sync_planar_stereo_elements(g, false), 0);
  EXPECT_EQ(g.stereo_elements.size(), 1u);
  EXPECT_EQ(sync_planar_stereo_elements(g, true), 1);
  EXPECT_TRUE(g.stereo_elements.empty());
}

TEST(PlanarChiralityTest, LabelFollowsThePriorities) {
  DrawnCyclophane d;
  d.bold_edge(1);
  d.e.config = uint8_t(planar_config_from_2d(d.g, d.c, d.e));
  const char before = planar_element_label(d.g, d.e);
  ASSERT_NE(before, 0);
  // Iodine on the lower-ranked ring neighbour of the bridgehead turns the ranking round.
  const int32_t iodine = d.g.add_atom(53);
  d.g.add_bond(d.e.ref1, iodine);
  EXPECT_NE(planar_element_label(d.g, d.e), before);
  EXPECT_NE(planar_element_label(d.g, d.e), 0);
}

}  // namespace
}  // namespace quorvane
