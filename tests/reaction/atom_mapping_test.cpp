#include "reaction/atom_mapping.h"

#include <gtest/gtest.h>

#include <map>

#include "chem/aromaticity.h"
#include "chem/smiles_reader.h"
#include "core/elements.h"

namespace quorvane {
namespace {

std::vector<ReactionAtomRef> refs_of(const std::vector<const MoleculeGraph*>& graphs) {
  std::vector<ReactionAtomRef> out;
  int32_t fragment = 1;
  for (const MoleculeGraph* g : graphs) {
    for (int32_t a : g->atom_slots()) out.push_back({g, fragment, a});
    ++fragment;
  }
  return out;
}

MoleculeGraph mol(const char* smiles) {
  MoleculeGraph g = parse_smiles(smiles);
  perceive_aromaticity(g, RingSet{});
  return g;
}

int element(const ReactionAtomRef& r) { return r.graph->atoms[size_t(r.atom)].elem; }

// "made C-O" and the like, one per change, sorted.
std::multiset<std::string> change_names(const std::vector<BondChange>& changes) {
  std::multiset<std::string> out;
  for (const BondChange& c : changes) {
    const BondRecord& b = c.graph->bonds[size_t(c.bond)];
    std::string e1 = element_symbol(c.graph->atoms[size_t(b.atom1)].elem);
    std::string e2 = element_symbol(c.graph->atoms[size_t(b.atom2)].elem);
    if (e2 < e1) std::swap(e1, e2);
    out.insert(std::string(c.flags == RXN_CENTER_MADE ? "made " : c.flags == RXN_CENTER_BROKEN ? "broken " : "order ") +
               e1 + "-" + e2);
  }
  return out;
}

TEST(AtomMapping, EmptySidesAndHydrogens) {
  const MoleculeGraph a = mol("CCO");
  const AtomMappingResult none = map_reaction_atoms(refs_of({&a}), {}, {});
  EXPECT_TRUE(none.pairs.empty());
  EXPECT_EQ(none.unmapped_reactant_atoms, 3);
  EXPECT_EQ(none.unmapped_product_atoms, 0);
  const MoleculeGraph h = mol("[H]C([H])([H])O"), p = mol("[H]C([H])([H])O");
  const std::vector<ReactionAtomRef> r = refs_of({&h}), q = refs_of({&p});
  const AtomMappingResult m = map_reaction_atoms(r, q, {});
  EXPECT_EQ(m.pairs.size(), 2u);  // C and O only
  EXPECT_EQ(m.unmapped_reactant_atoms + m.unmapped_product_atoms, 0);
  for (const auto& [i, j] : m.pairs) EXPECT_EQ(element(r[size_t(i)]), element(q[size_t(j)]));
}

TEST(AtomMapping, HandMadePairsAnchorAndTiesTakeTheLowestIndex) {
  const MoleculeGraph r = mol("CC(C)C"), p = mol("CC(C)C");
  const std::vector<ReactionAtomRef> rr = refs_of({&r}), pr = refs_of({&p});
  // The three methyls are alike: settled only in the tie step, lowest index first.
  const AtomMappingResult tied = map_reaction_atoms(rr, pr, {});
  std::map<int32_t, int32_t> pairs(tied.pairs.begin(), tied.pairs.end());
  int32_t centre_r = 1, centre_p = 1;  // the branching carbon
  for (int32_t a : r.atom_slots())
    if (r.neighbors(a).size() == 3) centre_r = a;
  for (int32_t a : p.atom_slots())
    if (p.neighbors(a).size() == 3) centre_p = a;
  EXPECT_EQ(pairs.at(centre_r), centre_p);
  std::vector<int32_t> rm, pm;
  for (int32_t a : r.atom_slots())
    if (a != centre_r) rm.push_back(a);
  for (int32_t a : p.atom_slots())
    if (a != centre_p) pm.push_back(a);
  for (size_t k = 0; k < 3; ++k) EXPECT_EQ(pairs.at(rm[k]), pm[k]);
  // A hand-made pair of two methyls other than the lowest stays; one naming an atom twice is ignored.
  const AtomMappingResult anchored = map_reaction_atoms(rr, pr, {{rm[0], pm[2]}, {rm[0], pm[1]}, {rm[1], pm[2]}});
  std::map<int32_t, int32_t> ap(anchored.pairs.begin(), anchored.pairs.end());
  EXPECT_EQ(ap.at(rm[0]), pm[2]);
  EXPECT_EQ(ap.size(), 4u);
  EXPECT_EQ(ap.at(centre_r), centre_p);
}

TEST(AtomMapping, ARepeatedReferenceIsOneAtom) {
  const MoleculeGraph r = mol("CO"), p = mol("CO");
  std::vector<ReactionAtomRef> rr = refs_of({&r});
  rr.push_back(rr[0]);  // the same atom listed twice
  const AtomMappingResult m = map_reaction_atoms(rr, refs_of({&p}), {});
  EXPECT_EQ(m.pairs.size(), 2u);
  for (const auto& [i, j] : m.pairs) EXPECT_LT(i, 2);
}

TEST(ReactionBondChanges, MadeBrokenAndOrderChanges) {
  EXPECT_TRUE(reaction_bond_changes({}, {}, {}).empty());
  // Ethyl acetate and HCl to acetyl chloride and ethanol: the chlorine changes its
  // surroundings completely, so the mapper leaves it unmapped and its new bond unjudged.
  const MoleculeGraph ester = mol("CC(=O)OCC"), cl = mol("Cl");
  const MoleculeGraph acyl = mol("CC(=O)Cl"), alcohol = mol("OCC");
  const auto r = refs_of({&ester, &cl}), p = refs_of({&acyl, &alcohol});
  const AtomMappingResult m = map_reaction_atoms(r, p, {});
  EXPECT_EQ(m.unmapped_reactant_atoms, 1);
  EXPECT_EQ(m.unmapped_product_atoms, 1);
  for (const auto& [i, j] : m.pairs) EXPECT_EQ(element(r[size_t(i)]), element(p[size_t(j)]));
  EXPECT_EQ(change_names(reaction_bond_changes(r, p, m.pairs)), (std::multiset<std::string>{"broken C-O"}));
  // Paired by hand, the chlorine's new bond counts as made.
  AtomPairs with_cl = m.pairs;
  with_cl.emplace_back(int32_t(ester.atom_slot_count), int32_t(acyl.atom_slot_count - 1));
  ASSERT_EQ(element(r[size_t(with_cl.back().first)]), 17);
  ASSERT_EQ(element(p[size_t(with_cl.back().second)]), 17);
  EXPECT_EQ(change_names(reaction_bond_changes(r, p, with_cl)),
            (std::multiset<std::string>{"broken C-O", "made C-Cl"}));
  // A single bond that becomes double: flagged on both sides; aromatic bonds that stay aromatic are not.
  const MoleculeGraph ethyl = mol("CCc1ccccc1"), vinyl = mol("C=Cc1ccccc1");
  const auto r2 = refs_of({&ethyl}), p2 = refs_of({&vinyl});
  const AtomMappingResult m2 = map_reaction_atoms(r2, p2, {});
  EXPECT_EQ(change_names(reaction_bond_changes(r2, p2, m2.pairs)),
            (std::multiset<std::string>{"order C-C", "order C-C"}));
}

TEST(ReactionBondChanges, UnmappedEndsAreNeverJudged) {
  const MoleculeGraph r = mol("CCO"), p = mol("CC=O");
  const auto rr = refs_of({&r}), pr = refs_of({&p});
  // Only the two carbons paired: the C-O bonds have an unmapped end.
  AtomPairs carbons;
  for (size_t i = 0; i < rr.size(); ++i)
    for (size_t j = 0; j < pr.size(); ++j)
      if (element(rr[i]) == 6 && element(pr[j]) == 6 && rr[i].atom == pr[j].atom) carbons.emplace_back(int32_t(i), int32_t(j));
  EXPECT_TRUE(reaction_bond_changes(rr, pr, carbons).empty());
}

}  // namespace
}  // namespace quorvane
