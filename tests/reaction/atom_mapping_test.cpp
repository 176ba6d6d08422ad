#include "reaction/atom_mapping.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string_view>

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
  // surroundings completely, but it is the one chlorine of each side, so it is
  // paired and its new bond counts as made.
  const MoleculeGraph ester = mol("CC(=O)OCC"), cl = mol("Cl");
  const MoleculeGraph acyl = mol("CC(=O)Cl"), alcohol = mol("OCC");
  const auto r = refs_of({&ester, &cl}), p = refs_of({&acyl, &alcohol});
  const AtomMappingResult m = map_reaction_atoms(r, p, {});
  EXPECT_EQ(m.unmapped_reactant_atoms, 0);
  EXPECT_EQ(m.unmapped_product_atoms, 0);
  for (const auto& [i, j] : m.pairs) EXPECT_EQ(element(r[size_t(i)]), element(p[size_t(j)]));
  EXPECT_EQ(change_names(reaction_bond_changes(r, p, m.pairs)),
            (std::multiset<std::string>{"broken C-O", "made C-Cl"}));
  // Without the chlorine's pair, its new bond has an unmapped end and is not judged.
  AtomPairs without_cl;
  for (const auto& pair : m.pairs)
    if (element(r[size_t(pair.first)]) != 17) without_cl.push_back(pair);
  ASSERT_EQ(without_cl.size() + 1, m.pairs.size());
  EXPECT_EQ(change_names(reaction_bond_changes(r, p, without_cl)), (std::multiset<std::string>{"broken C-O"}));
  // A single bond that becomes double: flagged on both sides; aromatic bonds that stay aromatic are not.
  const MoleculeGraph ethyl = mol("CCc1ccccc1"), vinyl = mol("C=Cc1ccccc1");
  const auto r2 = refs_of({&ethyl}), p2 = refs_of({&vinyl});
  const AtomMappingResult m2 = map_reaction_atoms(r2, p2, {});
  EXPECT_EQ(change_names(reaction_bond_changes(r2, p2, m2.pairs)),
            (std::multiset<std::string>{"order C-C", "order C-C"}));
}

// The molecules of a dotted SMILES, each read on its own.
std::vector<MoleculeGraph> molecules(std::string_view dotted) {
  std::vector<MoleculeGraph> out;
  for (size_t at = 0; at <= dotted.size();) {
    const size_t dot = std::min(dotted.find('.', at), dotted.size());
    out.push_back(mol(std::string(dotted.substr(at, dot - at)).c_str()));
    at = dot + 1;
  }
  return out;
}

// Acyl substitutions: every heavy atom is mapped, and of two mappings that change
// as many bonds the one that keeps the alkyl C-O bond wins, so the acyl C-O bond
// is the one that breaks (the ester oxygen of an esterification is the alcohol's).
// The oxygens carry the map numbers they must end with.
TEST(AtomMapping, AcylSubstitutionsBreakTheAcylOxygenBond) {
  const std::pair<const char*, const char*> cases[] = {
      {"CC(=O)[OH:1].[OH:2]CC", "CC(=O)[O:2]CC.[OH2:1]"},                    // Fischer esterification
      {"CC(=O)[O:1]CC.[OH2:2]", "CC(=O)[OH:2].[OH:1]CC"},                    // ester hydrolysis
      {"CC(=O)[O:1]C.[OH:2]CC", "CC(=O)[O:2]CC.[OH:1]C"},                    // transesterification
      {"[OH:1]C(=O)c1ccccc1.[OH:2]C", "C[O:2]C(=O)c1ccccc1.[OH2:1]"},        // methyl benzoate
  };
  for (const auto& [reactants, products] : cases) {
    SCOPED_TRACE(std::string(reactants) + ">>" + products);
    const std::vector<MoleculeGraph> left = molecules(reactants), right = molecules(products);
    std::vector<const MoleculeGraph*> lp, rp;
    for (const MoleculeGraph& g : left) lp.push_back(&g);
    for (const MoleculeGraph& g : right) rp.push_back(&g);
    const auto r = refs_of(lp), p = refs_of(rp);
    const AtomMappingResult m = map_reaction_atoms(r, p, {});
    EXPECT_EQ(m.unmapped_reactant_atoms, 0);
    EXPECT_EQ(m.unmapped_product_atoms, 0);
    EXPECT_EQ(change_names(reaction_bond_changes(r, p, m.pairs)),
              (std::multiset<std::string>{"broken C-O", "made C-O"}));
    int numbered = 0;
    for (const auto& [i, j] : m.pairs) {
      const int32_t want = r[size_t(i)].graph->atoms[size_t(r[size_t(i)].atom)].atom_map;
      if (want == 0) continue;
      EXPECT_EQ(p[size_t(j)].graph->atoms[size_t(p[size_t(j)].atom)].atom_map, want) << "oxygen :" << want;
      ++numbered;
    }
    EXPECT_EQ(numbered, 2);
  }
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
