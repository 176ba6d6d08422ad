/*
 * Checks valence bookkeeping on small hand-built graphs: the hydrogens an atom still lacks, the
 * element and bond-weight tables, and the pi electrons that decide conjugation. The hydrogen count
 * works from the charge, radical and stated hydrogens stored on the atom, while the pi functions
 * take hydrogens from a vector that the caller fills by atom slot. That vector is therefore sized
 * after the last atom has been added.
 */
#include "core/valence_model.h"

#include <gtest/gtest.h>

#include <stdexcept>

using namespace quorvane;

namespace {

// A centre atom with the given neighbours: singles to carbon, doubles to oxygen.
struct Centre {
  MoleculeGraph g;
  // An index into this g only; it stays -1 until centre() adds the atom.
  int32_t atom = -1;
};

// Every neighbour is a carbon joined with order 1, so bond_type alone varies what a bond
// contributes. An explicit_h of -1 leaves the hydrogens unstated.
Centre centre(int z, int charge, int singles, int8_t explicit_h = -1, uint8_t bond_type = BT_SINGLE) {
  Centre c;
  c.atom = c.g.add_atom(int16_t(z), 0, int8_t(charge), 0, explicit_h);
  for (int i = 0; i < singles; ++i) c.g.add_bond(c.atom, c.g.add_atom(6), 1, bond_type);
  return c;
}

}  // namespace

// The count is the gap up to the next allowed valence. Sulfur allows 2, 4 and 6, so five bonds
// leave 1 and four leave 0; carbon with five bonds is past its last valence and gives 0, not a
// negative number. Stated hydrogens fill places too: carbon with one bond and two stated leaves 4
// - 1 - 2 = 1.
TEST(ValenceModelTest, UnfilledValences) {
  struct Case {
    int z, charge, bonds;
    int8_t explicit_h;
    uint8_t bond_type;
    int expected;
  } cases[] = {
      {6, 0, 3, -1, BT_SINGLE, 1},   {7, 0, 2, -1, BT_SINGLE, 1},   {5, 0, 2, -1, BT_SINGLE, 1},
      {5, 0, 3, -1, BT_SINGLE, 0},   {7, 0, 4, -1, BT_SINGLE, 1},   {15, 0, 5, -1, BT_SINGLE, 0},
      {16, 0, 4, -1, BT_SINGLE, 0},  {16, 0, 5, -1, BT_SINGLE, 1},  {17, 0, 3, -1, BT_SINGLE, 0},
      {6, 0, 5, -1, BT_SINGLE, 0},   {1, 0, 2, -1, BT_SINGLE, 0},   {6, 1, 3, -1, BT_SINGLE, 0},
      {7, 1, 3, -1, BT_SINGLE, 1},   {7, 1, 4, -1, BT_SINGLE, 0},   {8, -1, 1, -1, BT_SINGLE, 0},
      {5, -1, 4, -1, BT_SINGLE, 0},  {6, 0, 2, -1, BT_AROMATIC, 1}, {6, 0, 3, -1, BT_AROMATIC, 0},
      {6, 0, 1, 2, BT_SINGLE, 1},    {6, 0, 1, 1, BT_SINGLE, 2},    {6, 0, 1, 0, BT_SINGLE, 3},
      // Dative bonds add nothing.
      {7, 0, 3, -1, BT_DATIVE, 3},
  };
  for (const Case& c : cases) {
    Centre x = centre(c.z, c.charge, c.bonds, c.explicit_h, c.bond_type);
    EXPECT_EQ(x.g.implicit_hydrogen_count(x.atom), c.expected)
        << "Z=" << c.z << " q=" << c.charge << " bonds=" << c.bonds << " h=" << int(c.explicit_h);
  }
}

TEST(ValenceModelTest, ElementsWithoutRowsReturnTheRadical) {
  for (int z : {35, 53, 26, 0}) {
    MoleculeGraph g;
    // The last argument is the radical value 2, which must come back unchanged even though the
    // atom also has a bond.
    const int32_t a = g.add_atom(int16_t(z), 0, 0, 2);
    g.add_bond(a, g.add_atom(6));
    EXPECT_EQ(g.implicit_hydrogen_count(a), 2) << "Z=" << z;
  }
  MoleculeGraph g;
  // This graph has no atoms, so even index 0 is out of range.
  EXPECT_THROW(g.implicit_hydrogen_count(0), std::out_of_range);
}

TEST(ValenceModelTest, WeightsRoundAfterAddingATenth) {
  // 1.5 + 1.5 (aromatic) = 3.0 and a hydrogen bond that never counts.
  MoleculeGraph g;
  const int32_t c = g.add_atom(6);
  g.add_bond(c, g.add_atom(6), 1, BT_AROMATIC);
  g.add_bond(c, g.add_atom(6), 1, BT_AROMATIC);
  g.add_bond(c, g.add_atom(8), 0, BT_HYDROGEN);
  // Carbon's 4 minus 3.0 leaves 1; if the hydrogen bond counted as one more, the result would be
  // 0.
  EXPECT_EQ(g.implicit_hydrogen_count(c), 1);
}

TEST(ValenceModelTest, ElementTables) {
  EXPECT_EQ(valence_electrons(1), 1);
  EXPECT_EQ(valence_electrons(5), 3);
  EXPECT_EQ(valence_electrons(14), 4);
  EXPECT_EQ(valence_electrons(33), 5);
  EXPECT_EQ(valence_electrons(34), 6);
  EXPECT_EQ(valence_electrons(53), 7);
  // Zero marks an element the table doesn't cover: 14 gives 4, but 32 from the same group gives 0.
  for (int z : {0, 2, 3, 13, 26, 32, 52, 85}) EXPECT_EQ(valence_electrons(z), 0) << z;
  BondRecord b;
  const std::pair<uint8_t, float> weights[] = {{BT_SINGLE, 1.0f}, {BT_DOUBLE, 2.0f}, {BT_TRIPLE, 3.0f},
                                               {BT_AROMATIC, 1.5f}, {BT_DATIVE, 0.0f}, {BT_HYDROGEN, 1.0f}};
  for (const auto& [type, w] : weights) {
    b.bond_type = type;
    EXPECT_EQ(bond_valence_weight(b), w);
  }
  b.bond_type = BT_SINGLE;
  b.aromatic = 1;
  // The weight follows bond_type, so the aromatic flag on a single bond doesn't raise it to 1.5.
  EXPECT_EQ(bond_valence_weight(b), 1.0f);
  EXPECT_EQ(*allowed_valences(16), (std::vector<int>{2, 4, 6}));
  // Element 0 has a row with no valences, whereas 18 has no row and yields a null pointer, so
  // callers must test the pointer before using it.
  EXPECT_TRUE(allowed_valences(0)->empty());
  EXPECT_EQ(allowed_valences(18), nullptr);
}

TEST(ValenceModelTest, PiElectronsAndConjugation) {
  // Pyrrole in Kekulé form: N1(H)-C2=C3-C4=C5-N1, plus a dative-bonded metal on C3.
  MoleculeGraph g;
  const int32_t n = g.add_atom(7);
  int32_t c[4];
  for (int32_t& x : c) x = g.add_atom(6);
  g.add_bond(n, c[0]);
  g.add_bond(c[0], c[1], 2);
  g.add_bond(c[1], c[2]);
  g.add_bond(c[2], c[3], 2);
  g.add_bond(c[3], n);
  const int32_t o = g.add_atom(8);
  g.add_bond(o, c[1], 1, BT_DATIVE);
  std::vector<int> h(size_t(g.atom_slot_count), 0);
  h[size_t(n)] = 1;
  h[size_t(c[0])] = h[size_t(c[2])] = h[size_t(c[3])] = 1;
  // Valence electrons minus neighbours minus hydrogens: 5 - 2 - 1 = 2 for nitrogen, and 4 - 2 - 1
  // = 1 for C2 in the next check.
  EXPECT_EQ(pi_electron_count(g, n, h), 2);
  EXPECT_EQ(available_pi_electrons(g, c[0], h), 1);
  // The dative bond does not count toward the four neighbours: with two
  // hydrogens C3 is the first to reach them.
  EXPECT_EQ(pi_electron_count(g, c[1], h), 2);
  h[size_t(c[1])] = 1;
  EXPECT_EQ(pi_electron_count(g, c[1], h), 1);
  h[size_t(c[1])] = 2;
  // Two ring neighbours and two hydrogens make four, which gives -1 as a marker rather than a
  // count of 0.
  EXPECT_EQ(pi_electron_count(g, c[1], h), -1);
  h[size_t(c[1])] = 0;
  EXPECT_EQ(pi_electron_count(g, o, h), 6);  // its only bond is the dative one
  EXPECT_TRUE(is_conjugation_candidate(g, n, h));

  const std::vector<char> flags = conjugated_bond_flags(g, h, false);
  ASSERT_EQ(flags.size(), size_t(g.bond_slot_count));
  // The ring bonds were added first and so hold slots 0 to 4; the dative bond comes after them and
  // isn't checked.
  for (int32_t b = 0; b < 5; ++b) EXPECT_EQ(flags[size_t(b)], 1) << "ring bond " << b;

  // Removed bonds keep a slot with flag 0; an allene centre is no candidate.
  MoleculeGraph a;
  int32_t x = a.add_atom(6), y = a.add_atom(6), z = a.add_atom(6), w = a.add_atom(6);
  a.add_bond(x, y, 2);
  a.add_bond(y, z, 2);
  a.add_bond(z, w);
  const int32_t gone = a.add_bond(x, w);
  a.remove_bond(gone);
  std::vector<int> ah{2, 0, 1, 3};
  // The subtraction alone would give 4 - 2 - 0 = 2, but an atom with two double bonds yields 1.
  EXPECT_EQ(pi_electron_count(a, y, ah), 1);
  const std::vector<char> af = conjugated_bond_flags(a, ah, true);
  EXPECT_EQ(af.size(), 4u);
  EXPECT_EQ(af[size_t(gone)], 0);
  EXPECT_THROW(pi_electron_count(a, 99, ah), std::out_of_range);
  // Heavier group 15 and crowded group 16 atoms are no candidates.
  Centre p = centre(15, 0, 2);
  std::vector<int> ph(size_t(p.g.atom_slot_count), 3);
  // One hydrogen and two carbons is the same surrounding that made the ring nitrogen a candidate
  // above, so only the element differs.
  ph[size_t(p.atom)] = 1;
  EXPECT_FALSE(is_conjugation_candidate(p.g, p.atom, ph));
  Centre s = centre(16, 0, 2);
  // The three zeros cover the sulfur and its two carbons, one entry per atom slot.
  EXPECT_FALSE(is_conjugation_candidate(s.g, s.atom, std::vector<int>(3, 0)));
}
