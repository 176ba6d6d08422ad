/*
 * Checks that two molecular graphs are compared for constitution and, separately, for stereo,
 * however their SMILES were written. A table of pairs goes through compare_structures, and a
 * second test calls the helpers directly on small molecules whose classes and ring bonds can be
 * counted by hand.
 */
#include "naming/n2s/pipeline/structure_comparison.h"

#include <gtest/gtest.h>

#include <set>

#include "chem/smiles_reader.h"

namespace quorvane::naming {
namespace {

StructureComparison compare(const char* a, const char* b) {
  return compare_structures(parse_smiles(a), parse_smiles(b));
}

TEST(StructureComparison, ComparesConstitutionAndStereo) {
  struct Case {
    const char* a;
    const char* b;
    bool constitution;
    bool stereo;
  };
  // In the fifth row, swapping the first and last neighbours and changing @ to @@ cancel out, so
  // the hand is the same. In the eighth, a double bond without marks does not match a trans one.
  const Case cases[] = {
      {"C1=CC=CC=C1", "c1ccccc1", true, true},
      {"[H]OC([H])([H])[H]", "CO", true, true},
      {"CCO", "COC", false, false},
      {"C[C@H](N)O", "C[C@@H](N)O", true, false},
      {"C[C@H](N)O", "O[C@@H](N)C", true, true},
      {"C/C=C/C", "C/C=C\\C", true, false},
      {"C/C=C/C", "C\\C=C\\C", true, true},
      {"CC=CC", "C/C=C/C", true, false},
      {"C(C)(C)=CC", "CC(C)=CC", true, true},
  };
  for (const Case& c : cases) {
    const StructureComparison r = compare(c.a, c.b);
    EXPECT_EQ(r.same_constitution, c.constitution) << c.a << " " << c.b;
    EXPECT_EQ(r.same_stereo, c.stereo) << c.a << " " << c.b;
    // The flag stays true for CCO against COC, so it cannot be read as a match without
    // same_constitution.
    if (!c.constitution) {
      EXPECT_TRUE(r.same_stereo_elements);
    }
  }
  EXPECT_EQ(compare("OCC", "CCO").canonical_a, compare("OCC", "CCO").canonical_b);
}

TEST(StructureComparison, Helpers) {
  MoleculeGraph explicit_methane;
  const int32_t c = explicit_methane.add_atom(6);
  for (int i = 0; i < 4; ++i) explicit_methane.add_bond(c, explicit_methane.add_atom(1));
  const MoleculeGraph methane = fold_terminal_hydrogens(std::move(explicit_methane));
  EXPECT_EQ(methane.live_atom_count, 1);
  // The index c still finds the carbon after folding, and the four hydrogen atoms have become its
  // count.
  EXPECT_EQ(methane.atoms[size_t(c)].explicit_h, 4);
  const AtomClasses classes = refine_atom_classes(parse_smiles("CCO"));
  std::set<int> distinct;
  for (const auto& [atom, c] : classes) distinct.insert(c);
  EXPECT_EQ(distinct.size(), 3u);
  const AtomClasses sym = refine_atom_classes(parse_smiles("OCCO"));
  std::set<int> two;
  for (const auto& [atom, c] : sym) two.insert(c);
  // Atoms that symmetry makes equal share a class: one for both oxygens, one for both carbons.
  EXPECT_EQ(two.size(), 2u);
  const MoleculeGraph ring = parse_smiles("C1CCCCC1C");
  int counts[4] = {0, 0, 0, 0};
  for (int32_t a = 0; a < ring.atom_slot_count; ++a)
    if (ring.is_atom_live(a)) ++counts[ring_bond_count(ring, a)];
  EXPECT_EQ(counts[0], 1);
  EXPECT_EQ(counts[2], 6);
  const MoleculeGraph butene = parse_smiles("CC(C)=CC");
  for (int32_t b = 0; b < butene.bond_slot_count; ++b)
    if (butene.is_bond_live(b) && butene.bonds[size_t(b)].order == 2) {
      // One end carries two equal methyls, so neither can rank first there. Both flags together
      // would wrongly give this bond a geometry.
      EXPECT_FALSE(top_cip_neighbour(butene, butene.bonds[size_t(b)].atom1, butene.bonds[size_t(b)].atom2).second &&
                   top_cip_neighbour(butene, butene.bonds[size_t(b)].atom2, butene.bonds[size_t(b)].atom1).second);
    }
}

}  // namespace
}  // namespace quorvane::naming
