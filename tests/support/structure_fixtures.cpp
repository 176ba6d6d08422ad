/*
 * Makes small molecules with fixed 2D coordinates, either from constant tables or by computing
 * positions in loops. Both ways add atoms through add_fixture_atom, which turns a symbol into an
 * element and settles the hydrogen count. Bonds name atoms by the order in which they were added,
 * so atoms come first and their order must not change without the bonds. Bonds are about one unit
 * long in most of the layouts.
 */
#include "support/structure_fixtures.h"

#include <cmath>
#include <cstring>

#include "core/elements.h"

namespace quorvane::testing {

namespace {

// Columns are symbol, x, y, charge and radical. A row's position is the index that the bond table
// uses, so a row inserted in the middle shifts the bonds after it.
const FixtureAtom kCaffeineAtoms[] = {
    {"C", -1.6167f, 1.8062f, 0, 0},
    {"N", -1.4049f, 0.8288f, 0, 0},
    {"C", -2.0711f, 0.0832f, 0, 0},
    {"N", -1.5677f, -0.7808f, 0, 0},
    {"C", -0.5905f, -0.5692f, 0, 0},
    {"C", -0.4899f, 0.4258f, 0, 0},
    {"C", 0.4221f, 0.8360f, 0, 0},
    {"O", 0.5227f, 1.8310f, 0, 0},
    {"N", 1.2333f, 0.2514f, 0, 0},
    {"C", 1.1327f, -0.7434f, 0, 0},
    {"O", 1.9439f, -1.3280f, 0, 0},
    {"N", 0.2207f, -1.1538f, 0, 0},
    {"C", 0.1201f, -2.1486f, 0, 0},
    {"C", 2.1453f, 0.6618f, 0, 0},
};
// Columns are the two atom indices, the order and the stereo value. The last two rows close the
// rings.
const FixtureBond kCaffeineBonds[] = {
    {0, 1, 1, 0},
    {1, 2, 1, 0},
    {2, 3, 2, 0},
    {3, 4, 1, 0},
    {4, 5, 2, 0},
    {5, 6, 1, 0},
    {6, 7, 2, 0},
    {6, 8, 1, 0},
    {8, 9, 1, 0},
    {9, 10, 2, 0},
    {9, 11, 1, 0},
    {11, 12, 1, 0},
    {8, 13, 1, 0},
    {5, 1, 1, 0},
    {11, 4, 1, 0},
};
const FixtureAtom kTestosteroneAtoms[] = {
    {"C", 1.6002f, -2.1072f, 0, 0},
    {"C", 1.4992f, -1.1124f, 0, 0},
    {"C", 0.6314f, -1.6092f, 0, 0},
    {"C", -0.2328f, -1.1060f, 0, 0},
    {"C", -0.2292f, -0.1062f, 0, 0},
    {"C", 0.6386f, 0.3908f, 0, 0},
    {"C", 1.5028f, -0.1124f, 0, 0},
    {"C", 2.4550f, 0.1932f, 0, 0},
    {"C", 3.0398f, -0.6178f, 0, 0},
    {"C", 2.4492f, -1.4248f, 0, 0},
    {"O", 2.7550f, -2.3770f, 0, 0},
    {"C", 0.6422f, 1.3908f, 0, 0},
    {"C", -0.2220f, 1.8938f, 0, 0},
    {"C", -1.0898f, 1.3970f, 0, 0},
    {"C", -1.9540f, 1.9000f, 0, 0},
    {"C", -2.8218f, 1.4032f, 0, 0},
    {"O", -3.6860f, 1.9062f, 0, 0},
    {"C", -2.8254f, 0.4032f, 0, 0},
    {"C", -1.9612f, -0.1000f, 0, 0},
    {"C", -1.0934f, 0.3970f, 0, 0},
    {"C", -1.0970f, -0.6030f, 0, 0},
};
// The end order of rows with a stereo value matters, because the mark is read from the first atom;
// {4, 3} is not the same as {3, 4}.
const FixtureBond kTestosteroneBonds[] = {
    {1, 0, 1, 1},
    {1, 2, 1, 0},
    {2, 3, 1, 0},
    {4, 3, 1, 1},
    {4, 5, 1, 0},
    {5, 6, 1, 0},
    {6, 7, 1, 1},
    {7, 8, 1, 0},
    {8, 9, 1, 0},
    {9, 10, 1, 1},
    {5, 11, 1, 2},
    {11, 12, 1, 0},
    {12, 13, 1, 0},
    {13, 14, 2, 0},
    {14, 15, 1, 0},
    {15, 16, 2, 0},
    {15, 17, 1, 0},
    {17, 18, 1, 0},
    {18, 19, 1, 0},
    {19, 20, 1, 1},
    {6, 1, 1, 0},
    {9, 1, 1, 0},
    {19, 4, 1, 0},
    {19, 13, 1, 0},
};
// The last oxygen has 1 in the radical column and so gets an explicit hydrogen count of zero.
const FixtureAtom kTempoAtoms[] = {
    {"C", -1.4115f, -0.5867f, 0, 0},
    {"C", -0.4257f, -0.7541f, 0, 0},
    {"C", -0.7615f, -1.6961f, 0, 0},
    {"C", 0.4435f, -1.2485f, 0, 0},
    {"C", 1.3063f, -0.7431f, 0, 0},
    {"C", 1.2999f, 0.2569f, 0, 0},
    {"C", 0.4307f, 0.7513f, 0, 0},
    {"C", 1.0685f, 1.5215f, 0, 0},
    {"C", -0.2169f, 1.5133f, 0, 0},
    {"N", -0.4321f, 0.2457f, 0, 0},
    {"O", -1.3013f, 0.7403f, 0, 1},
};
const FixtureBond kTempoBonds[] = {
    {0, 1, 1, 0},
    {1, 2, 1, 0},
    {1, 3, 1, 0},
    {3, 4, 1, 0},
    {4, 5, 1, 0},
    {5, 6, 1, 0},
    {6, 7, 1, 0},
    {6, 8, 1, 0},
    {6, 9, 1, 0},
    {9, 10, 1, 0},
    {9, 1, 1, 0},
};
const FixtureAtom kSodiumAcetateAtoms[] = {
    {"C", -1.2406f, 0.3962f, 0, 0},
    {"C", -0.3728f, -0.1006f, 0, 0},
    {"O", -0.3692f, -1.1006f, 0, 0},
    {"O", 0.4914f, 0.4024f, -1, 0},
    {"Na", 1.4914f, 0.4024f, 1, 0},
};
// No row names atom 4, the sodium, so the graph has two components held together only by their
// charges.
const FixtureBond kSodiumAcetateBonds[] = {
    {0, 1, 1, 0},
    {1, 2, 2, 0},
    {1, 3, 1, 0},
};

}  // namespace

int32_t add_fixture_atom(MoleculeGraph& g, const char* symbol, float x, float y, int charge, int radical) {
  // An empty symbol and "*" both give element 0, without a lookup.
  const int elem = (symbol[0] == '\0' || std::strcmp(symbol, "*") == 0) ? 0 : element_number(symbol);
  // A radical centre carries its stated hydrogen count (none), as a bracket
  // atom read from a file would; the valence model does not subtract radicals.
  const int8_t hydrogens = radical > 0 ? 0 : -1;
  return g.add_atom(int16_t(elem), 0, int8_t(charge), uint8_t(radical), hydrogens, 0, false, x, y, kNoCoord, 0);
}

// Table indices serve directly as atom ids, which works because the graph starts empty and atoms
// are added in table order. The bond type passed is single even where the order is 2.
MoleculeGraph build_structure(std::span<const FixtureAtom> atoms, std::span<const FixtureBond> bonds) {
  MoleculeGraph g;
  for (const FixtureAtom& a : atoms) add_fixture_atom(g, a.symbol, a.x, a.y, a.charge, a.radical);
  for (const FixtureBond& b : bonds)
    g.add_bond(b.a, b.b, uint8_t(b.order), BT_SINGLE, uint8_t(b.stereo), false);
  return g;
}

MoleculeGraph benzene_fixture(bool aromatic_flags) {
  MoleculeGraph g;
  for (int k = 0; k < 6; ++k) {
    // Angles start at 30 degrees and go up by 60 on a circle of radius 1. A regular hexagon's side
    // equals its radius, so the bonds are 1 long.
    const float a = float(M_PI / 6 + k * M_PI / 3);
    const int id = add_fixture_atom(g, "C", std::cos(a), std::sin(a));
    if (aromatic_flags) g.atoms[size_t(id)].aromatic = 1;
  }
  for (int k = 0; k < 6; ++k) {
    // With flags, the six bonds are alike, with order 1 and the aromatic type; without them, bonds
    // 0, 2 and 4 are double.
    if (aromatic_flags)
      g.add_bond(k, (k + 1) % 6, 1, BT_AROMATIC, BS_NONE, true);
    else
      g.add_bond(k, (k + 1) % 6, uint8_t(k % 2 == 0 ? 2 : 1));
  }
  return g;
}

MoleculeGraph caffeine_fixture() { return build_structure(kCaffeineAtoms, kCaffeineBonds); }
MoleculeGraph steroid_fixture() { return build_structure(kTestosteroneAtoms, kTestosteroneBonds); }
MoleculeGraph salt_fixture() { return build_structure(kSodiumAcetateAtoms, kSodiumAcetateBonds); }
MoleculeGraph radical_fixture() { return build_structure(kTempoAtoms, kTempoBonds); }

MoleculeGraph sandwich_fixture() {
  MoleculeGraph g;
  const int fe = add_fixture_atom(g, "Fe", 0, 0);
  // A side of a regular pentagon is 2r sin(36°), so a side of 1 needs r of about 0.85. The factor
  // 0.6 on y below flattens the ring, which shortens its slanted bonds.
  const float r = 0.5f / std::sin(float(M_PI) / 5);  // ring bonds about 1 long
  for (float cy : {-1.6f, 1.6f}) {
    int first = -1, prev = -1;
    for (int k = 0; k < 5; ++k) {
      const float a = float(-M_PI / 2 + k * 2 * M_PI / 5);
      const int id = add_fixture_atom(g, "C", r * std::cos(a), cy + 0.6f * r * std::sin(a));
      // k = 1 and k = 3 give double bonds; with the single closing bond each ring has two.
      if (prev >= 0) g.add_bond(prev, id, uint8_t(k % 2 == 1 ? 2 : 1));
      if (first < 0) first = id;
      prev = id;
    }
    g.add_bond(prev, first, 1);
    // Counting from first to prev works because the five carbons were added one after another,
    // with no other atom between them.
    for (int id = first; id <= prev; ++id) g.add_bond(fe, id, 1);  // every ring atom a contact
  }
  return g;
}

MoleculeGraph polymer_fixture() {
  MoleculeGraph g;
  // Steps of 0.866 across and 0.5 up or down give a zigzag with bonds of length 1, as 0.75 + 0.25
  // = 1.
  const float h = 0.5f, s = 0.8660254f;
  int prev = -1;
  for (int k = 0; k < 4; ++k) {
    const int id = add_fixture_atom(g, "C", k * s, (k % 2) ? -h : 0.0f);
    if (prev >= 0) g.add_bond(prev, id, 1);
    prev = id;
  }
  PolymerSGroup sg;
  sg.type = 0;
  // The two middle atoms form the group, so the bonds 0-1 and 2-3 cross its border.
  sg.atoms = {1, 2};
  g.polymer_sgroups.push_back(sg);
  return g;
}

MoleculeGraph ring_chain_fixture(int atoms, bool substituent_first) {
  MoleculeGraph g;
  // A unit is six ring atoms and one substituent, so the count is rounded down to a multiple of 7,
  // but not below one unit: 20 gives 14 atoms and 3 gives 7.
  const int units = std::max(1, atoms / 7);
  const char* subst[] = {"O", "N", "Cl"};
  int prev_link = -1;
  for (int u = 0; u < units; ++u) {
    const float cx = 3.0f * float(u);
    int ids[6];
    for (int k = 0; k < 6; ++k) {
      const float a = float(k * M_PI / 3);
      // Odd units are mirrored in y, so substituents lie above and below the chain in turn.
      ids[k] = add_fixture_atom(g, "C", cx + std::cos(a), std::sin(a) * (u % 2 ? -1.0f : 1.0f));
    }
    for (int k = 0; k < 6; ++k) g.add_bond(ids[k], ids[(k + 1) % 6], uint8_t(k % 2 == 0 ? 2 : 1));
    // With centres 3 apart and radius 1, atom 0 of one ring and atom 3 of the next are 1 apart.
    if (prev_link >= 0) g.add_bond(prev_link, ids[3], 1);
    prev_link = ids[0];
    const VecPt v1{g.atoms[size_t(ids[1])].x - cx, g.atoms[size_t(ids[1])].y};
    // Doubling the offset from the centre puts the substituent straight outward, one unit from its
    // ring atom.
    const int x = add_fixture_atom(g, subst[u % 3], cx + 2 * v1.x, 2 * v1.y);
    // Only the bond's end order differs; atom ids and coordinates are the same either way.
    substituent_first ? g.add_bond(x, ids[1], 1) : g.add_bond(ids[1], x, 1);
  }
  return g;
}

}  // namespace quorvane::testing
