// The front doors of the component namer: one-atom species and the shortcut
// namers for special classes, with the walks and name pieces they share.
#include <algorithm>
#include <map>

#include <gtest/gtest.h>

#include "naming/oc/ions/alkyl_prefixes.h"
#include "naming/oc/ions/homonuclear_chains.h"
#include "naming/oc/ring_systems/oxoacid_centres.h"
#include "naming/oc/ions/organic_oxoacids.h"
#include "naming/oc/ions/oxoacid_names.h"
#include "naming/oc/ions/parent_hydrides.h"
#include "naming/oc/ions/shortcut_namers.h"
#include "naming/oc/ions/shortcut_texts.h"
#include "naming/oc/ions/shortcut_walks.h"
#include "naming/oc/ions/sulfur_oxides.h"
#include "naming/oc/test_molecules.h"

namespace quorvane::naming::oc {
namespace {

// The namers take a component as a set of atom indices, so this makes the whole molecule the
// component, disconnected fragments included. The set is ordered, so its first element is the
// lowest index, which the ring test at the end relies on.
std::set<int> all_atoms(const Molecule& m) { return {m.atom_indices.begin(), m.atom_indices.end()}; }

// Builds a molecule of one atom by hand, so that charge and hydrogen count can be set freely, even
// to combinations no SMILES here would give. The text starts as "stale" and is appended to a
// refusal: an expected "declined:" with nothing after it proves that the namer also cleared the
// output.
std::string single_atom_name(const std::string& symbol, int charge, int hydrogens) {
  Molecule m;
  m.add_atom(symbol, -1, charge, "", "", false, hydrogens, hydrogens, 0);
  std::string out = "stale";
  return name_simple_inorganic_species(m, all_atoms(m), out) ? out : "declined:" + out;
}

// Charge and hydrogen count must fit together. Phosphorus with charge 1 and four hydrogens is
// "phosphanium", neutral silicon with four is "silane", but silicon with three has no name. Boron
// with charge -1 has two names, told apart by its hydrogens: four give "boranuide", two give
// "boranide".
TEST(SingleAtomSpecies, MetalsHalidesFixedNamesAndHydrideEndings) {
  struct Case {
    const char* symbol;
    int charge, hydrogens;
    const char* name;
  };
  const Case cases[] = {
      {"Na", 1, 0, "sodium"},           {"Ca", 2, 0, "calcium"},         {"Mg", 2, 0, "magnesium"},
      {"Na", 0, 0, "declined:"},        {"Cl", -1, 0, "chloride"},       {"Cl", -1, 1, "chloride"},
      {"Cl", 0, 1, "hydrogen chloride"}, {"Cl", 0, 0, "declined:"},      {"H", 1, 0, "hydron"},
      {"H", -1, 0, "hydride"},          {"H", 0, 0, "declined:"},        {"O", 0, 2, "water"},
      {"N", 0, 3, "ammonia"},           {"N", 1, 4, "ammonium"},         {"O", -1, 1, "hydroxide"},
      {"O", -2, 0, "oxide"},            {"O", 1, 3, "oxonium"},          {"N", -1, 2, "azanide"},
      {"P", 1, 4, "phosphanium"},       {"Se", -2, 0, "selenide"},       {"S", -1, 1, "sulfanide"},
      {"S", 0, 2, "sulfane"},           {"Si", 0, 4, "silane"},          {"Si", 0, 3, "declined:"},
      {"P", 0, 3, "phosphane"},         {"B", -1, 4, "boranuide"},       {"B", -1, 2, "boranide"},
      {"B", 1, 3, "declined:"},         {"Si", -1, 3, "silanide"},       {"C", 0, 4, "declined:"},
      // A charge that no hydride ending spells is declined, not given the neutral
      // parent's name.
      {"Te", -2, 0, "declined:"},       {"N", -3, 0, "declined:"},
  };
  for (const Case& c : cases) EXPECT_EQ(single_atom_name(c.symbol, c.charge, c.hydrogens), c.name) << c.symbol << c.charge;
}

TEST(SingleAtomSpecies, TwoAtomsGoToTheChainAndUnknownElementsRaise) {
  // Two atoms are beyond the one-atom namer, which returns false and empties the output. The
  // homonuclear chain test below gets "disilane" for the same structure.
  const Molecule disilane = test::molecule_of("[SiH3][SiH3]");
  std::string out = "stale";
  EXPECT_FALSE(name_simple_inorganic_species(disilane, all_atoms(disilane), out));
  EXPECT_EQ(out, "");
  // An element missing from the vocabulary raises an error instead of being declined, so a caller
  // cannot mistake it for a species that another namer may still handle.
  EXPECT_NE(test::error_of([] { single_atom_name("Ar", 0, 0); }).find("oc_vocab: unknown element 'Ar'"), std::string::npos);
}

// Runs the shortcut namers over the whole molecule. Without a namer argument the callback is an
// empty function, and substituents then depend on the built-in alkyl fallback. A refusal becomes
// plain "declined", so whatever the output text holds at that point is not checked here.
std::string shortcut_name(const std::string& smiles, const SubstituentNamer& namer = {}) {
  const Molecule m = test::molecule_of(smiles);
  std::string out;
  return name_by_shortcuts(m, all_atoms(m), namer, out) ? out : "declined";
}

// A stand-in for the general substituent namer: phenyl for a benzene ring, the
// alkyl names otherwise.
std::string phenyl_or_alkyl(const Molecule& m, int root, const std::set<int>& excluded, int attachment, bool&) {
  // The callback is told which atoms to leave out, while alkyl_branch_prefix wants the atoms it
  // may use, so the set is turned round here.
  std::set<int> inside;
  for (const int a : m.atom_indices)
    if (!excluded.count(a)) inside.insert(a);
  // An aromatic root is called phenyl without a look at the rest of its ring. Structures tested
  // with this namer must therefore carry bare benzene rings, or the expected name would be false.
  if (m.atom(root).aromatic) return "phenyl";
  // Recognises a two-carbon chain ending in chlorine. In ClCCOS(=O)(=O)OCCCl the root next to
  // oxygen has two neighbours, and the carbon beyond it has the root and a chlorine. The name
  // comes back already in parentheses, and the ester is still written "bis(2-chloroethyl)
  // sulfate", with one pair.
  if (m.atom(root).symbol == "C" && m.degree(root) == 2)
    for (const int n : m.neighbors(root))
      if (n != attachment && m.atom(n).symbol == "C" && m.degree(n) == 2)
        for (const int k : m.neighbors(n))
          if (k != root && m.atom(k).symbol == "Cl") return "(2-chloroethyl)";
  // An empty result means that the branch is no plain alkyl group, which the calling namer has to
  // take as a reason to decline.
  return alkyl_branch_prefix(m, inside, root, attachment);
}

// The hydride ending follows the charge: four phenyl groups give "phosphanium" on P+ and
// "boranuide" on B-. Five bonds on neutral phosphorus add "lambda5", and an oxide gets the same
// name whether drawn P=O or P+ with O-. Trimethylamine is named on azane here, yet methylamine and
// the tetramethylammonium ion are declined, as is a phosphane that also carries a carboxylic acid.
TEST(SubstitutedParentHydrides, NeutralOniumAteAndOxideForms) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"CP(C)C", "trimethylphosphane"},
      {"ClP(Cl)(Cl)(Cl)Cl", "pentachloro-lambda5-phosphane"},
      {"CO[Si](OC)(OC)OC", "tetramethoxysilane"},
      {"c1ccc(cc1)[P+](c1ccccc1)(c1ccccc1)c1ccccc1", "tetraphenylphosphanium"},
      {"c1ccc(cc1)[B-](c1ccccc1)(c1ccccc1)c1ccccc1", "tetraphenylboranuide"},
      {"F[P-](F)(F)(F)(F)F", "hexafluoro-lambda5-phosphanuide"},
      {"CP(C)(C)=O", "trimethylphosphane oxide"},
      {"C[P+](C)(C)[O-]", "trimethylphosphane oxide"},
      {"CCP(CC)CC", "triethylphosphane"},
      {"CCP(CC)CCC(=O)O", "declined"},
      {"CPC", "dimethylphosphane"},
      {"CN(C)C", "trimethylazane"},
      {"CSC", "dimethylsulfane"},
      {"C[N+](C)(C)C", "declined"},
      {"CN", "declined"},
      {"C1CCP(C)CC1", "declined"},
      {"C[Si](C)(C)C", "tetramethylsilane"},
  };
  for (const auto& [smiles, name] : cases) EXPECT_EQ(shortcut_name(smiles, phenyl_or_alkyl), name) << smiles;
}

// Unlike the one-atom namer, this one leaves the output as it was when it refuses, so the sentinel
// must survive the call.
TEST(SubstitutedParentHydrides, RingsTwoCentresAndStereoDecline) {
  const Molecule ring = test::molecule_of("C[P+]1(C)CCCC1");
  std::string out = "untouched";
  EXPECT_FALSE(name_substituted_parent_hydride(ring, all_atoms(ring), phenyl_or_alkyl, out));
  EXPECT_EQ(out, "untouched");
  // Silicon atoms joined through oxygen are neither a single centre nor a chain of one element, so
  // no shortcut takes them. Two phosphorus atoms bonded directly are refused by the parent hydride
  // namer but then taken by the chain namer.
  EXPECT_EQ(shortcut_name("C[Si](C)(C)O[Si](C)(C)C"), "declined");
  const Molecule two = test::molecule_of("CP(C)P(C)C");
  EXPECT_FALSE(name_substituted_parent_hydride(two, all_atoms(two), phenyl_or_alkyl, out));
  EXPECT_EQ(shortcut_name("CP(C)P(C)C"), "1,1,2,2-tetramethyldiphosphane") << "a homonuclear chain instead";
  const Molecule chiral = test::molecule_of("C[P@](F)Cl");
  const Molecule::Atom& p = chiral.atom(test::atoms_with(chiral, "P")[0]);
  // Makes sure the centre really carries stereo information. Without it the refusal on the next
  // line could come from something else and would prove nothing about stereo.
  ASSERT_FALSE(p.cip_label.empty() && p.chirality.empty());
  EXPECT_FALSE(name_substituted_parent_hydride(chiral, all_atoms(chiral), phenyl_or_alkyl, out));
  // The oxide of a centre in a component that has a principal group is not cited.
  EXPECT_EQ(shortcut_name("CP(C)(=O)CC(=O)O", phenyl_or_alkyl), "declined");
}

// Hydrogens still on the acid are counted into the anion name: phosphate with two OH and one O- is
// "dihydrogen phosphate". An O- that balances positive charge on the centre counts as a
// double-bonded oxygen, so Cl+3 with three O- and one OH is perchloric acid. With four O- on Cl+3
// one is left over, and that form is declined, as are two centres sharing an oxygen.
TEST(OxoacidNames, FreeAcidsAndTheirAnions) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"OS(=O)(=O)O", "sulfuric acid"},
      {"OS(=O)(=O)[O-]", "hydrogen sulfate"},
      {"[O-]S(=O)(=O)[O-]", "sulfate"},
      {"OP(O)(O)=O", "phosphoric acid"},
      {"OP(O)([O-])=O", "dihydrogen phosphate"},
      {"OP([O-])([O-])=O", "hydrogen phosphate"},
      {"[O-]P([O-])([O-])=O", "phosphate"},
      {"O[N+](=O)[O-]", "nitric acid"},
      {"[O-][N+](=O)[O-]", "nitrate"},
      {"OCl(=O)(=O)=O", "perchloric acid"},
      {"O[Cl+3]([O-])([O-])[O-]", "perchloric acid"},
      {"[O-][Cl+3]([O-])([O-])[O-]", "declined"},
      {"O[P+](O)(O)[O-]", "declined"},
      {"OP(=O)(O)OP(=O)(O)O", "declined"},
  };
  for (const auto& [smiles, name] : cases) EXPECT_EQ(shortcut_name(smiles), name) << smiles;
}

// The ester groups come first as separate words in alphabetical order, then the remaining
// hydrogens, then the anion. COP(O)([O-])=O has one methyl, one OH and one O-, hence "methyl
// hydrogen phosphate". A cyclic ester is declined, since its two oxygens share one carbon chain
// and there are no separate groups to cite.
TEST(OxoacidNames, EstersAsFunctionalClassNames) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"COS(=O)(=O)OC", "dimethyl sulfate"},
      {"CCOS(=O)(=O)OC", "ethyl methyl sulfate"},
      {"COS(=O)(=O)O", "methyl hydrogen sulfate"},
      {"COP(O)(O)=O", "methyl dihydrogen phosphate"},
      {"COP(O)([O-])=O", "methyl hydrogen phosphate"},
      {"COP([O-])([O-])=O", "methyl phosphate"},
      {"COP(O)(=O)OC", "dimethyl hydrogen phosphate"},
      {"COP(=O)(OC)OC", "trimethyl phosphate"},
      {"COC(=O)OC", "dimethyl carbonate"},
      {"CO[N+](=O)[O-]", "methyl nitrate"},
      {"ClCCOS(=O)(=O)OCCCl", "bis(2-chloroethyl) sulfate"},
      {"O=S1(=O)OCCO1", "declined"},
      {"COO[Cl+2]([O-])[O-]", "methyl peroxychlorate"},
      {"COOCl(=O)=O", "declined"},
  };
  for (const auto& [smiles, name] : cases) EXPECT_EQ(shortcut_name(smiles, phenyl_or_alkyl), name) << smiles;
}

// The carbon groups on the centre choose the acid: one with two OH is boronic or phosphonic, two
// with one OH is borinic or phosphinic. A phosphorus with one carbon, one hydrogen and one OH is
// phosphinic too. Esters are named for phosphonic and arsonic acids but declined for the boronic
// acid and for the phosphinic one with a P-H bond. A second acid group elsewhere in the molecule
// also leads to a refusal.
TEST(OrganicOxoacids, BoronicBorinicPhosphinicAndPhosphonicAcids) {
  const std::vector<std::pair<std::string, std::string>> with_namer = {
      {"OB(O)c1ccccc1", "phenylboronic acid"},
      {"OB(c1ccccc1)c1ccccc1", "diphenylborinic acid"},
      {"CCB(C)O", "ethylmethylborinic acid"},
      {"COB(O)c1ccccc1", "declined"},
      {"O[B-](O)(O)c1ccccc1", "declined"},
      {"OB1OCCO1", "declined"},
      {"OB(O)CB(O)O", "declined"},
      {"C[PH](=O)O", "methylphosphinic acid"},
      {"O=[PH](O)c1ccccc1", "phenylphosphinic acid"},
      {"CP(C)(=O)O", "dimethylphosphinic acid"},
      {"CCP(=O)(O)c1ccccc1", "ethylphenylphosphinic acid"},
      {"OC(=O)CP(C)(=O)O", "declined"},
      {"O[As](O)(=O)c1ccccc1", "phenylarsonic acid"},
      {"CCO[As](=O)(OCC)C", "diethyl methylarsonate"},
      {"CO[PH](C)=O", "declined"},
      {"CP(O)(O)=O", "methylphosphonic acid"},
      {"C[P+](O)(O)[O-]", "methylphosphonic acid"},
      {"COP(C)(=O)OC", "dimethyl methylphosphonate"},
      {"CCOP(O)(=O)c1ccccc1", "ethyl hydrogen phenylphosphonate"},
      {"CCOP(=O)(OC)c1ccccc1", "ethyl methyl phenylphosphonate"},
      {"OC(=O)CP(O)(O)=O", "declined"},
      {"OP1(=O)CCCC1", "declined"},
      {"[O-]P(C)(=O)O", "declined"},
  };
  for (const auto& [smiles, name] : with_namer) EXPECT_EQ(shortcut_name(smiles, phenyl_or_alkyl), name) << smiles;
  // No callback is given, so "methyl" comes from the alkyl fallback.
  EXPECT_EQ(shortcut_name("CB(O)O"), "methylboronic acid");
  // A namer that finds nothing returns an empty string. The whole name must then be refused,
  // because leaving the group out would name a different compound.
  const SubstituentNamer nothing = [](const Molecule&, int, const std::set<int>&, int, bool&) { return std::string(); };
  EXPECT_EQ(shortcut_name("OP(O)(=O)c1ccccc1", nothing), "declined") << "no name for the aryl group";
  const Molecule aryl = test::molecule_of("OP(O)(=O)c1ccccc1");
  std::string out = "untouched";
  // With an empty callback the fallback has to name the aryl group, which is no alkyl chain, so
  // the call fails and leaves the output alone.
  EXPECT_FALSE(name_phosphonic_acid_or_ester(aryl, all_atoms(aryl), {}, out));
  EXPECT_EQ(out, "untouched");
  // Returns a name that contains a locant. Such a prefix is put in parentheses before the acid
  // name, and two of them take "bis" where two plain phenyl groups take "di".
  const SubstituentNamer tolyl = [](const Molecule& m, int root, const std::set<int>&, int, bool&) {
    return std::string(m.atom(root).aromatic ? "4-methylphenyl" : "");
  };
  EXPECT_EQ(shortcut_name("Cc1ccc(B(O)O)cc1", tolyl), "(4-methylphenyl)boronic acid");
  EXPECT_EQ(shortcut_name("Cc1ccc(B(O)c2ccc(C)cc2)cc1", tolyl), "bis(4-methylphenyl)borinic acid");
}

// A sulfoximine needs both =O and =NH on the sulfur; two methyl groups on the nitrogen or a second
// =O in its place are declined. Sulfoxide groups are sorted by their names, not by drawing order:
// "propan-2-yl" precedes "propyl" because a comes before y. Sulfur inside a ring is declined in
// both classes.
TEST(SulfurOxides, SulfoximinesAndSulfoxides) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"CS(C)(=O)=N", "imino(dimethyl)-lambda6-sulfanone"},
      {"CS(=O)(=N)c1ccccc1", "imino(methyl)(phenyl)-lambda6-sulfanone"},
      {"CS(C)(=O)=[N+](C)C", "declined"},
      {"CS(C)(=O)=N(C)C", "declined"},
      {"O=S1(=N)CCCC1", "declined"},
      {"CS(=O)(=O)C", "declined"},
      {"CS(C)=O", "dimethyl sulfoxide"},
      {"C[S+](C)[O-]", "dimethyl sulfoxide"},
      {"CCS(C)=O", "ethyl methyl sulfoxide"},
      {"CCC[S](=O)C(C)C", "propan-2-yl propyl sulfoxide"},
      {"O=S1CCCC1", "declined"},
  };
  for (const auto& [smiles, name] : cases) EXPECT_EQ(shortcut_name(smiles, phenyl_or_alkyl), name) << smiles;
  const Molecule chiral = test::molecule_of("CC[S@](C)=O");
  // The expected name below is built from this label, so the label must exist for the comparison
  // to mean anything. Reading it from the atom keeps the test from fixing which of the two
  // configurations the SMILES stands for.
  ASSERT_FALSE(chiral.atom(test::atoms_with(chiral, "S")[0]).cip_label.empty());
  std::string out;
  ASSERT_TRUE(name_sulfoxide(chiral, all_atoms(chiral), out));
  EXPECT_EQ(out, "(" + chiral.atom(test::atoms_with(chiral, "S")[0]).cip_label + ")-ethyl methyl sulfoxide");
  const Molecule phenyl = test::molecule_of("CS(=O)c1ccccc1");
  // name_sulfoxide takes no substituent callback and so has just the alkyl names to work with; a
  // phenyl group makes it refuse.
  EXPECT_FALSE(name_sulfoxide(phenyl, all_atoms(phenyl), out));
  // An empty atom set must give a refusal, even though the molecule itself is a sulfoximine.
  EXPECT_FALSE(name_sulfoximine(test::molecule_of("CS(C)(=O)=N"), {}, {}, out));
}

// The list holds the bond orders along the chain, one fewer than its atoms. For three nitrogens
// {2, 1} puts the double bond after atom 1, giving "triaz-1-ene", and {1, 2} gives "triaz-2-ene".
// An empty string is the refusal: here for two double bonds, for carbon, and for a single atom.
TEST(HomonuclearChains, ParentNamesFromElementLengthAndBonds) {
  EXPECT_EQ(homonuclear_chain_parent_name("N", 2, {1}), "hydrazine");
  EXPECT_EQ(homonuclear_chain_parent_name("N", 2, {2}), "diazene");
  EXPECT_EQ(homonuclear_chain_parent_name("N", 3, {1, 1}), "triazane");
  EXPECT_EQ(homonuclear_chain_parent_name("N", 3, {2, 1}), "triaz-1-ene");
  EXPECT_EQ(homonuclear_chain_parent_name("N", 3, {1, 2}), "triaz-2-ene");
  EXPECT_EQ(homonuclear_chain_parent_name("Si", 2, {3}), "disilyne");
  EXPECT_EQ(homonuclear_chain_parent_name("Si", 3, {2, 2}), "");
  EXPECT_EQ(homonuclear_chain_parent_name("O", 2, {1}), "dioxidane");
  EXPECT_EQ(homonuclear_chain_parent_name("C", 2, {1}), "");
  EXPECT_EQ(homonuclear_chain_parent_name("Si", 1, {}), "");
}

// Numbering starts from the end that gives the substituents low locants, so the chlorine of the
// trisilane is at 1 and not 3. An O- on a positively charged chain atom is cited as an oxide at
// that atom's position: the middle nitrogen gives "triazane 2-oxide". Two O- on one N+, a chain of
// mixed elements, a ring, an anionic chain and a carboxylic acid in the molecule are declined.
TEST(HomonuclearChains, SubstitutedChainsOxidesAndStereo) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"NN", "hydrazine"},
      {"N=N", "diazene"},
      {"SS", "disulfane"},
      {"[SiH3][SiH3]", "disilane"},
      {"CNNC", "1,2-dimethylhydrazine"},
      {"C/N=N/C", "(1E)-1,2-dimethyldiazene"},
      {"Cl[SiH2][SiH2][SiH3]", "1-chlorotrisilane"},
      {"N[NH+]([O-])N", "triazane 2-oxide"},
      {"C[N-]NC", "declined"},
      {"N[N+]([O-])([O-])N", "declined"},
      {"[SiH3][PH]P", "declined"},
      {"C1NNC1", "declined"},
      {"C(=C)=NN", "declined"},
      {"OC(=O)CNN", "declined"},
      {"c1ccccc1NN", "1-phenylhydrazine"},
  };
  for (const auto& [smiles, name] : cases) EXPECT_EQ(shortcut_name(smiles, phenyl_or_alkyl), name) << smiles;
}

// An atom count would not be enough to recognise biphenyl: hexylbenzene and the two linked
// cyclohexane rings also have twelve carbons. A methyl group or a ring nitrogen rules the shortcut
// out as well.
TEST(RingAssemblyShortcut, OnlyUnsubstitutedBiphenyl) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"c1ccc(cc1)-c1ccccc1", "1,1'-biphenyl"},
      {"Cc1ccc(cc1)-c1ccccc1", "declined"},
      {"C1CCC(CC1)C1CCCCC1", "declined"},
      {"CCCCCCc1ccccc1", "declined"},
      {"C1CCCCCCCCCCC1", "declined"},
      {"c1ccc(nc1)-c1ccccc1", "declined"},
  };
  for (const auto& [smiles, name] : cases) {
    const Molecule m = test::molecule_of(smiles);
    std::string out;
    EXPECT_EQ(name_biphenyl_assembly(m, all_atoms(m), out) ? out : "declined", name) << smiles;
  }
}

TEST(OxoacidCentres, LigandKindsAndStrictForm) {
  const Molecule sulfate = test::molecule_of("[O-]S(=O)(=O)[O-]");
  const std::vector<OxoacidCentre> centres = find_oxoacid_centres(sulfate, all_atoms(sulfate));
  ASSERT_EQ(centres.size(), 1u);
  EXPECT_EQ(centres[0].symbol, "S");
  // Sulfate has two double-bonded and two single-bonded oxygens. As both counts are 2, this check
  // does not show which kind the pair lists first.
  EXPECT_EQ(centres[0].ligand_kind_counts(), std::make_pair(2, 2));
  const Molecule ester = test::molecule_of("COP(=O)(O)O");
  // Taking the methyl carbon out of the component leaves the ester oxygen bonded to an atom
  // outside it, and the strict analysis then rejects the centre.
  std::set<int> without_carbon = all_atoms(ester);
  without_carbon.erase(test::atoms_with(ester, "C")[0]);
  const int p = test::atoms_with(ester, "P")[0];
  EXPECT_FALSE(analyse_oxoacid_centre(ester, without_carbon, p));
  const Molecule phosphonic = test::molecule_of("CP(=O)(O)O");
  const int q = test::atoms_with(phosphonic, "P")[0];
  // The strict form also rejects a centre bonded to carbon. The branch form accepts it and lists
  // the three oxygens as ligands, leaving the carbon out.
  EXPECT_FALSE(analyse_oxoacid_centre(phosphonic, all_atoms(phosphonic), q));
  ASSERT_TRUE(analyse_oxo_centre_in_branch(phosphonic, all_atoms(phosphonic), q));
  EXPECT_EQ(analyse_oxo_centre_in_branch(phosphonic, all_atoms(phosphonic), q)->ligands.size(), 3u);
  const Molecule chlorate = test::molecule_of("[O-][Cl+2]([O-])OC");
  // Both O- atoms balance the +2 on chlorine and count as oxo ligands; the methoxy oxygen does
  // not.
  EXPECT_EQ(find_oxoacid_centres(chlorate, all_atoms(chlorate))[0].count_ligands_of_kind(oxo), 2);
}

TEST(ShortcutTexts, PrefixListsLambdaOxideTailsAndRuleLookups) {
  EXPECT_EQ(multiplied_prefix_list({"methyl", "methyl"}), "dimethyl");
  // Sorting ignores the multiplier: "dimethyl" goes under m, after ethyl. The prefix ahead of a
  // multiplied one is set in parentheses, so the two do not run together.
  EXPECT_EQ(multiplied_prefix_list({"methyl", "ethyl", "methyl"}), "(ethyl)dimethyl");
  EXPECT_EQ(multiplied_prefix_list({"methyl"}), "methyl");
  EXPECT_EQ(multiplied_prefix_list({}), "");
  // Entries with the same prefix are merged and their locants sorted: chloro at 2 and 1 becomes
  // "1,2-dichloro". The prefixes themselves then follow alphabetically.
  EXPECT_EQ(locant_prefix_list({{2, "chloro"}, {1, "methyl"}, {1, "chloro"}}), "1,2-dichloro-1-methyl");
  EXPECT_EQ(locant_prefix_list({{3, "bromo"}}), "3-bromo");
  EXPECT_EQ(locant_prefix_list({}), "");
  // The locants are places in the chain order counted from 1, not atom indices. Atoms 7, 9 and 10
  // stand first, third and fourth in the list, hence "1,3,4-trioxide".
  EXPECT_EQ(append_oxide_locants("B", {7, 8, 9, 10}, {7, 9, 10}), "B 1,3,4-trioxide");
  EXPECT_EQ(append_oxide_locants("B", {7, 8}, {8}), "B 2-oxide");
  EXPECT_EQ(append_oxide_locants("B", {7, 8}, {}), "B");
  const Molecule pcl5 = test::molecule_of("ClP(Cl)(Cl)(Cl)Cl");
  // Lambda is cited when the bond count differs from the element's standard one: five bonds on
  // phosphorus give "lambda5-", while two on sulfur give nothing.
  EXPECT_EQ(lambda_prefix_of(pcl5, test::atoms_with(pcl5, "P")[0]), "lambda5-");
  const Molecule sulfane = test::molecule_of("CSC");
  EXPECT_EQ(lambda_prefix_of(sulfane, test::atoms_with(sulfane, "S")[0]), "");
  const Molecule ethyl = test::molecule_of("CCS=C");
  // The carbon with two neighbours gets no simple name. The one at the end of the S=C bond is
  // still called "methyl", so the double bond does not show in the result. The remaining carbon
  // meets neither condition and is not checked.
  for (const int c : test::atoms_with(ethyl, "C"))
    if (ethyl.degree(c) == 2) {
      EXPECT_EQ(simple_substituent_name(ethyl, c), "");
    } else if (ethyl.bond_order(c, test::atoms_with(ethyl, "S")[0]) == 2) {
      EXPECT_EQ(simple_substituent_name(ethyl, c), "methyl");
    }
  // A number, an array, a null, a missing key and a null row must each read as empty text. Joining
  // the five results lets one comparison catch a failure in whichever of them returns something.
  const oc_json::Value row = oc_json::parse(R"({"a": 1, "b": [1], "c": null, "d": "text"})");
  EXPECT_EQ(json_string_or_empty(&row, "a") + json_string_or_empty(&row, "b") + json_string_or_empty(&row, "c") +
                json_string_or_empty(&row, "x") + json_string_or_empty(nullptr, "d"),
            "");
  EXPECT_EQ(json_string_or_empty(&row, "d"), "text");
  const oc_json::Value* phosphoric = find_oxoacid_spec("P", 3, 1, 0);
  ASSERT_TRUE(phosphoric);
  EXPECT_EQ(phosphoric->at("name").as_string(), "phosphoric acid");
  // This compares pointers: a different last argument must lead to the same row, and the lookup
  // hands out the address of that row, not a fresh copy. Where no row fits, the result is null.
  EXPECT_EQ(find_oxoacid_spec("P", 3, 1, 1), phosphoric);
  EXPECT_EQ(find_oxoacid_spec("N", 2, 1, 0), nullptr);
}

TEST(ShortcutTexts, SubstituentPrefixThroughTheCallbackOrTheAlkylFallback) {
  const Molecule m = test::molecule_of("C[Si](C)(C)c1ccccc1");
  const int si = test::atoms_with(m, "Si")[0];
  const int methyl = test::atoms_with(m, "C")[0];
  int ring = -1;
  for (const int n : m.neighbors(si))
    if (m.atom(n).aromatic) ring = n;
  // With an empty callback the alkyl fallback names the methyl group.
  EXPECT_EQ(substituent_prefix_via_callback(m, all_atoms(m), methyl, si, {}, {}), "methyl");
  const SubstituentNamer bracketed = [](const Molecule&, int, const std::set<int>&, int, bool&) {
    return std::string("(phenyl)");
  };
  // Outer parentheses from the callback are taken off, which leaves it to the code that assembles
  // the name to decide about brackets.
  EXPECT_EQ(substituent_prefix_via_callback(m, all_atoms(m), ring, si, {}, bracketed), "phenyl");
  const SubstituentNamer nothing = [](const Molecule&, int, const std::set<int>&, int, bool&) { return std::string(); };
  EXPECT_EQ(substituent_prefix_via_callback(m, all_atoms(m), ring, si, {}, nothing), "");
}

// The chain is numbered from the attachment or, when that lies inside the chain, so that it gets
// the lower locant: "butan-2-yl", not 3. In CC(C)C(C)(CC)CC the chain has five carbons with methyl
// at 2 and 3 and ethyl at 3, giving "3-ethyl-2,3-dimethylpentyl". A double bond inside the branch,
// an oxygen or a ring gives an empty name, but a double bond to the silicon still gives "methyl".
TEST(AlkylPrefixes, ChainsBranchesAndRefusals) {
  struct Case {
    const char* smiles;  // the branch hangs from the one silicon atom
    const char* name;
  };
  const Case cases[] = {
      {"[SiH3]C", "methyl"},
      {"[SiH2]=C", "methyl"},
      {"[SiH3]CC", "ethyl"},
      {"[SiH3]C(C)C", "propan-2-yl"},
      {"[SiH3]C(C)CC", "butan-2-yl"},
      {"[SiH3]C(C)(C)C", "2-methylpropan-2-yl"},
      {"[SiH3]CC(C)C", "2-methylpropyl"},
      {"[SiH3]CC=C", ""},
      {"[SiH3]COC", ""},
      {"[SiH3]C1CCCC1", ""},
      {"[SiH3]CC(C)(C)CC", "2,2-dimethylbutyl"},
      {"[SiH3]CC(C)C(C)CC", "2,3-dimethylpentyl"},
      {"[SiH3]CC(C)C(C)(CC)CC", "3-ethyl-2,3-dimethylpentyl"},
  };
  for (const Case& c : cases) {
    const Molecule m = test::molecule_of(c.smiles);
    // The silicon has a single neighbour in these structures, so its first neighbour is the root
    // of the branch.
    const int attachment = test::atoms_with(m, "Si")[0], root = m.neighbors(attachment)[0];
    EXPECT_EQ(alkyl_branch_prefix(m, all_atoms(m), root, attachment), c.name) << c.smiles;
  }
  const Molecule ether = test::molecule_of("[SiH3]OCC");
  EXPECT_EQ(alkoxy_prefix(ether, all_atoms(ether), test::atoms_with(ether, "O")[0], test::atoms_with(ether, "Si")[0]),
            "ethoxy");
  // An oxygen with two carbons besides the silicon is no alkoxy group, so the prefix is empty.
  const Molecule branched = test::molecule_of("[SiH3]O(C)C");
  EXPECT_EQ(alkoxy_prefix(branched, all_atoms(branched), test::atoms_with(branched, "O")[0],
                          test::atoms_with(branched, "Si")[0]),
            "");
}

TEST(ShortcutWalks, BranchesPathsChainsRingsAndCationOxides) {
  const Molecule m = test::molecule_of("CCNC");
  const std::vector<int> c = test::atoms_with(m, "C");
  // The walk from the first carbon runs into the nitrogen and gives up with an empty result
  // instead of returning the carbons found so far. A root outside the allowed atoms also gives an
  // empty result.
  EXPECT_TRUE(carbon_branch_atoms(m, all_atoms(m), c[0], -1).empty());
  EXPECT_TRUE(carbon_branch_atoms(m, {c[1]}, c[0], -1).empty());
  EXPECT_EQ(shortest_path_within(m, all_atoms(m), c[0], c[0]), std::vector<int>{c[0]});
  // The path may not leave the given atoms. The last carbon is reached through the nitrogen, which
  // is missing from the set, so there is no path.
  EXPECT_TRUE(shortest_path_within(m, {c[0], c[1]}, c[0], c[2]).empty());
  // Four fragments of 2, 3, 4 and 2 atoms are sorted by size, which gives a chain, a triangle and
  // a branched piece to pick from.
  const Molecule chain = test::molecule_of("CC.C1CC1.CC(C)C.CC");
  std::map<size_t, std::vector<std::vector<int>>> by_size;
  for (const std::set<int>& c : connected_components_of(chain, all_atoms(chain)))
    by_size[c.size()].push_back({c.begin(), c.end()});
  ASSERT_EQ(by_size[2].size(), 2u);
  const std::vector<int> two = by_size[2][0];
  // Given in reverse, the two atoms come back with the lower index first, so the result does not
  // depend on input order. A single atom, a ring, a branched piece and two unconnected pairs are
  // no linear chain and give an empty order.
  EXPECT_EQ(linear_chain_order(chain, {two[1], two[0]}), two);
  EXPECT_TRUE(linear_chain_order(chain, {two[0]}).empty());
  EXPECT_TRUE(linear_chain_order(chain, by_size[3][0]).empty());
  EXPECT_TRUE(linear_chain_order(chain, by_size[4][0]).empty());
  std::vector<int> separate = two;
  separate.insert(separate.end(), by_size[2][1].begin(), by_size[2][1].end());
  EXPECT_TRUE(linear_chain_order(chain, separate).empty());
  const Molecule ring = test::molecule_of("C1CCC1");
  // The order starts at the lowest index and goes on to the lower of its two neighbours, which
  // makes it reproducible. The modulo in the loop also checks the closing bond from the last atom
  // to the first.
  const std::vector<int> order = ring_cycle_order(ring, all_atoms(ring));
  ASSERT_EQ(order.size(), 4u);
  EXPECT_EQ(order[0], *all_atoms(ring).begin());
  std::vector<int> first_neighbours = ring.neighbors(order[0]);
  EXPECT_EQ(order[1], *std::min_element(first_neighbours.begin(), first_neighbours.end()));
  for (size_t i = 0; i < 4; ++i) EXPECT_EQ(ring.bond_order(order[i], order[(i + 1) % 4]), 1);
  // The two shared atoms have three ring bonds each, so there is no single cycle through the set
  // to follow and the result is empty.
  const Molecule fused = test::molecule_of("C1CC2CCC12");
  EXPECT_TRUE(ring_cycle_order(fused, all_atoms(fused)).empty());
  // The first two silicon atoms are bonded to each other and the third hangs from the oxygen.
  // Starting at the second must find the first but not cross the oxygen.
  const Molecule cluster = test::molecule_of("[SiH3][SiH2]O[SiH3]");
  std::vector<int> bonded;
  for (const int si : test::atoms_with(cluster, "Si"))
    for (const int n : cluster.neighbors(si))
      if (cluster.atom(n).symbol == "Si") bonded.push_back(si);
  ASSERT_EQ(bonded.size(), 2u);
  EXPECT_EQ(same_element_cluster(cluster, bonded[1], all_atoms(cluster)), bonded);
  const Molecule oxide = test::molecule_of("C[N+](C)(C)[O-].C[N+]([O-])([O-])C");
  const std::vector<int> n = test::atoms_with(oxide, "N");
  // Starting from false shows that a successful call sets the flag to true. The later calls show
  // it going back to false, for a nitrogen with two O- and for an atom that is no cation, each
  // with an empty list of pairs.
  bool ok = false;
  EXPECT_EQ(cation_oxide_pairs(oxide, {n[0]}, all_atoms(oxide), ok).size(), 1u);
  EXPECT_TRUE(ok);
  EXPECT_TRUE(cation_oxide_pairs(oxide, {n[1]}, all_atoms(oxide), ok).empty());
  EXPECT_FALSE(ok);
  EXPECT_TRUE(cation_oxide_pairs(oxide, {test::atoms_with(oxide, "C")[0]}, all_atoms(oxide), ok).empty());
  EXPECT_FALSE(ok);
}

}  // namespace
}  // namespace quorvane::naming::oc
