// Prefixes of branches rooted at oxygen, nitrogen and sulfur (its oxides and imides
// too): the composed texts, and the
// names they give through the component namer; a centre with a substituent that
// cannot be named, or an oxonium centre, declines the branch.
#include <gtest/gtest.h>

#include "naming/oc/components/component_namer.h"
#include "naming/oc/groups/heteroatom_prefixes.h"
#include "naming/oc/named_read_back.h"
#include "naming/oc/test_molecules.h"

namespace quorvane::naming::oc {
namespace {

using test::molecule_of;

std::string named(const std::string& smiles) {
  const Molecule m = molecule_of(smiles);
  return name_component(m, collect_reachable_atoms(m, m.atom_indices.front(), {}), nullptr, true);
}

TEST(HeteroatomPrefixes, ComposedNitrogenTexts) {
  EXPECT_EQ(compose_nitrogen_prefix({"methyl", "methyl"}, false, false, false), "(dimethylamino)");
  EXPECT_EQ(compose_nitrogen_prefix({"formyl", "formyl"}, false, false, false), "(N,N-diformylamino)");
  EXPECT_EQ(compose_nitrogen_prefix({"formyl"}, false, false, false), "(formylamino)");
  // A compound acyl keeps its own marks: methylsulfonylamino would not say where methyl sits.
  EXPECT_EQ(compose_nitrogen_prefix({"methylsulfonyl"}, false, false, false), "((methylsulfonyl)amino)");
  EXPECT_EQ(compose_nitrogen_prefix({"(benzyloxycarbonyl)"}, false, false, false), "((benzyloxycarbonyl)amino)");
  EXPECT_EQ(compose_nitrogen_prefix({"acetyl"}, false, false, false), "(acetylamino)");
  EXPECT_EQ(compose_nitrogen_prefix({"(carbamothioyl)"}, false, false, false), "(carbamothioylamino)");
  EXPECT_EQ(compose_nitrogen_prefix({}, false, true, false), "ammonio");
  EXPECT_EQ(compose_nitrogen_prefix({"methyl", "methyl", "methyl"}, false, true, false), "(trimethylammonio)");
  EXPECT_EQ(compose_nitrogen_prefix({}, false, false, true), "azanidyl");
  EXPECT_EQ(compose_nitrogen_prefix({"methyl"}, true, false, false), "(methylimino)");
  EXPECT_EQ(compose_nitrogen_prefix({"methyl", "methyl"}, true, true, false), "(dimethyliminio)");
  EXPECT_EQ(compose_nitrogen_prefix({}, true, true, false), "iminio");
  // A sulfonium ylide built by hand (the adapter takes no carbanion of three bonds).
  Molecule ylide;
  ylide.add_atom("S", 1, 1, "", "", false, 0, 0, 0);
  ylide.add_atom("C", 2, -1, "", "", false, 1, 1, 0);
  ylide.add_atom("C", 3, 0, "", "", false, 3, 3, 0);
  ylide.add_atom("C", 4, 0, "", "", false, 3, 3, 0);
  ylide.add_bond(1, 2, 2, -1, "", false);
  ylide.add_bond(1, 3, 1, -1, "", false);
  ylide.add_bond(1, 4, 1, -1, "", false);
  EXPECT_EQ(bonding_number(ylide, 1), 4) << "the ylide's sulfur counts no hydrogens";
  EXPECT_EQ(lambda_prefix(ylide, 1, {"methyl", "methyl"}, "", "sulfanylidene"), "(dimethyl-lambda^4-sulfanylidene)");
  EXPECT_EQ(bonding_number(molecule_of("CS"), 1), 2);
  const Molecule chiral = molecule_of("C[C@H](N)O");
  EXPECT_EQ(cip_prefix(chiral.atom(1)), "(" + chiral.atom(1).cip_label + ")-");
  EXPECT_FALSE(chiral.atom(1).cip_label.empty());
  EXPECT_EQ(cip_prefix(chiral.atom(0)), "");
}

// The sulfur prefix of the branch on the 13C atom (the part already named).
std::string sulfur_prefix_on_label(const std::string& smiles) {
  const Molecule m = molecule_of(smiles);
  int attachment = -1, sulfur = -1;
  for (const int a : m.atom_indices)
    if (m.atom(a).isotope == 13) attachment = a;
  for (const int n : m.neighbors(attachment))
    if (m.atom(n).symbol == "S") sulfur = n;
  const SubstituentNamer namer = [](const Molecule& mm, int root, const std::set<int>& excluded, int at,
                                 bool& stereo) { return name_subgraph(mm, root, excluded, at, stereo); };
  return sulfur_centred_prefix(m, sulfur, {attachment}, attachment, namer);
}

TEST(HeteroatomPrefixes, SulfurOxidesAndImides) {
  const std::pair<const char*, const char*> cases[] = {
      {"[13CH3]SC", "(methylsulfanyl)"},
      {"[13CH3]S", "sulfanyl"},
      {"[13CH2]=S", "thioxo"},
      {"[13CH3][SH2+]", "sulfaniumyl"},
      {"[13CH3]S(=O)(=O)C", "(methylsulfonyl)"},
      {"[13CH3]S(=O)C", "(methylsulfinyl)"},
      {"[13CH3]S(=O)(=O)O", "sulfo"},
      {"[13CH3]S(=O)(=O)[O-]", "sulfonato"},
      {"[13CH3]S(=O)(=O)OC", "(methoxysulfonyl)"},
      {"[13CH3]S(=O)(=O)N", "(aminosulfonyl)"},
      {"[13CH3]S(=O)(=NC)C", "(N-methyl-S-methylsulfonimidoyl)"},
      {"[13CH3]S(=O)(=N)C", "(methylsulfonimidoyl)"},
      {"[13CH3]S(=O)(=NC)", "(N-methylsulfonimidoyl)"},
      {"[13CH2]=S(C)C", "(dimethyl-lambda^4-sulfanylidene)"},
      {"[13CH3]S(=N)C", "((imino)(methyl)-lambda^4-sulfanyl)"},
      // The acid's own word (sulfino) is not in the substituent document.
      {"[13CH3]S(=O)O", ""},
      // Two oxygens and an imino nitrogen: sulfonyl would leave the nitrogen out.
      {"[13CH3]S(=O)(=O)=N", ""},
      {"[13CH3]S(=O)(=N)=N", ""},
      // A substituted imino nitrogen has no place in the lambda form.
      {"[13CH3]S(=O)(=NC)(C)C", ""},
      {"[13CH3]S(=NC)C", ""},
  };
  for (const auto& [smiles, prefix] : cases) EXPECT_EQ(sulfur_prefix_on_label(smiles), prefix) << smiles;
  // On a nitrogen: N=S=O, and a saturated thiacycle of 3 to 8 atoms.
  EXPECT_EQ(named("O=S=Nc1ccc(cc1)C(=O)O"), "4-(oxosulfanylideneamino)benzoic acid");
  EXPECT_EQ(named("O=S1(=NC2=CC=CC=C2C(=O)O)CCCC1"), "2-((1-oxo-1lambda^6-thiolan-1-ylidene)amino)benzoic acid");
  // A substituted N=S sulfur outside a ring: the lambda form.
  test::expect_named_and_read_back({
      {"CS(C)(=O)=Nc1ccc(cc1)C(=O)O", "4-((dimethyl(oxo)-lambda^6-sulfanylidene)amino)benzoic acid"},
      {"CCS(C)(=O)=NCC(=O)O", "2-(((ethyl)(methyl)(oxo)-lambda^6-sulfanylidene)amino)acetic acid"},
      {"CC(=O)N=S(=O)(C)c1ccccc1", "N-((methyl)(oxo)(phenyl)-lambda^6-sulfanylidene)acetamide"},
  });
  // Nine ring atoms have no ring name, and the two branches would each be named
  // with the whole ring; a ring substituent would be lost from the ring name.
  EXPECT_NE(test::error_of([] { named("O=S1(=NC2=CC=CC=C2C(=O)O)CCCCCCCC1"); }), "");
  EXPECT_NE(test::error_of([] { named("O=S1(=NC2=CC=CC=C2C(=O)O)CCCC1C"); }), "");
}

// "methylaminoamino" would read as methyl and amino on one nitrogen (and the
// rule table's "aminoamino" -> "hydrazinyl" would hide the place of the methyl).
TEST(HeteroatomPrefixes, SubstitutedAminoInsideAminoKeepsItsMarks) {
  EXPECT_EQ(compose_nitrogen_prefix({"(methylamino)"}, false, false, false), "((methylamino)amino)");
  EXPECT_EQ(compose_nitrogen_prefix({"(aminocarbamoyl)"}, false, false, false), "((aminocarbamoyl)amino)");
  EXPECT_EQ(compose_nitrogen_prefix({"amino"}, false, false, false), "(aminoamino)");
  EXPECT_EQ(compose_nitrogen_prefix({"carbamoyl"}, false, false, false), "(carbamoylamino)");
  // On a parent a hydrazine is cited as hydrazinyl with the branches of both its
  // nitrogens, wherever its perception anchored it.
  const std::pair<const char*, const char*> cases[] = {
      {"CNNc1ccncc1", "4-(N'-methylhydrazinyl)pyridine"},
      {"c1ccccc1NNc1ccncc1", "4-(N'-phenylhydrazinyl)pyridine"},
      {"CN(N)c1ccncc1", "4-(N-methylhydrazinyl)pyridine"},
      {"NNc1ccncc1", "4-hydrazinylpyridine"},
      {"NNC(=O)NNC(N)=O", "1-amino-N-((aminocarbamoyl)amino)formamide"},
      {"CNNC(=O)NC", "N-methyl-1-(N'-methylhydrazinyl)formamide"},
      {"CNNNc1ccncc1", "4-(N'-(methylamino)hydrazinyl)pyridine"},  // not N'-methylaminohydrazinyl
  };
  for (const auto& [smiles, name] : cases) EXPECT_EQ(named(smiles), name) << smiles;
}

TEST(HeteroatomPrefixes, NamesThroughTheComponentNamer) {
  const std::pair<const char*, const char*> cases[] = {
      {"COc1ccccc1", "methoxybenzene"},
      {"CCOCC", "ethoxyethane"},
      {"COCCO", "2-methoxyethan-1-ol"},
      {"CC(=O)Oc1ccccc1C(=O)O", "2-(acetyloxy)benzoic acid"},
      {"CN(C)CCC(=O)O", "3-(dimethylamino)propanoic acid"},
      {"O=C=NCCC(=O)O", "3-isocyanatopropanoic acid"},
      {"OOc1ccccc1C(=O)O", "2-hydroperoxybenzoic acid"},
      {"COOc1ccccc1C(=O)O", "2-(methylperoxy)benzoic acid"},
      {"N=C(C)CCC(=O)O", "4-iminopentanoic acid"},
      {"NC(=S)Nc1ccccc1C(=O)O", "2-(carbamothioylamino)benzoic acid"},
      // The oxoacid-ester shortcut names a sulfate diester before the general road.
      {"COS(=O)(=O)OC", "dimethyl sulfate"},
      {"CS(=O)(=O)Nc1ccc(cc1)C(=O)O", "4-((methylsulfonyl)amino)benzoic acid"},
      {"CSc1ccccc1", "(methylsulfanyl)benzene"},
      {"CSCCC(N)C(=O)O", "2-amino-4-(methylsulfanyl)butanoic acid"},
      {"S=C(C)CC(=O)O", "3-thioxobutanoic acid"},
      {"CS(C)c1ccccc1", "(dimethyl-lambda^4-sulfanyl)benzene"},
      {"CS(=O)(=O)c1ccccc1", "(methylsulfonyl)benzene"},
      {"CS(=O)c1ccccc1", "(methylsulfinyl)benzene"},
      {"CS(=O)(=O)CCO", "2-(methylsulfonyl)ethanol"},
      // A complex substituent keeps its brackets inside the composed prefix.
      {"CC1=CC=C(C=C1)S(=O)(=O)C2=CC=C(C)C=C2", "1-methyl-4-((4-methylphenyl)sulfonyl)benzene"},
      {"CN(N=O)S(=O)(=O)C1=CC=C(C)C=C1", "N-((4-methylphenyl)sulfonyl)-N-nitrosomethanamine"},
      // Two groups of the principal kind on one atom are both cited.
      {"OC(=O)C1(CCCCC1)C(O)=O", "cyclohexane-1,1-dicarboxylic acid"},
      {"N#CC1(CCCCC1)C#N", "cyclohexane-1,1-dicarbonitrile"},
  };
  for (const auto& [smiles, name] : cases) {
    std::string got;
    const std::string error = test::error_of([&, s = std::string(smiles)] { got = named(s); });
    EXPECT_EQ(got, name) << smiles << " " << error;
  }
}

TEST(HeteroatomPrefixes, CentresThatCannotBeNamedDecline) {
  // An oxonium centre: its second substituent has no place in an oxy prefix.
  const Molecule oxonium = molecule_of("C[O+](C)CC(=O)O");
  int oxygen = -1, carbon = -1;
  for (const int a : oxonium.atom_indices)
    if (oxonium.atom(a).symbol == "O" && oxonium.atom(a).charge == 1) oxygen = a;
  for (const int n : oxonium.neighbors(oxygen))
    if (oxonium.degree(n) == 2) carbon = n;
  const SubstituentNamer namer = [](const Molecule& mm, int root, const std::set<int>& excluded, int attachment,
                                 bool& stereo) { return name_subgraph(mm, root, excluded, attachment, stereo); };
  EXPECT_EQ(oxygen_centred_prefix(oxonium, oxygen, {}, carbon, namer), "");
  std::string text = "x";
  EXPECT_FALSE(name_heteroatom_centred_prefix(oxonium, oxygen, {}, carbon, namer, text));
  EXPECT_EQ(text, "");
  EXPECT_NE(test::error_of([] { named("C[O+](C)CC(=O)O"); }), "");
  // A sulfinic acid (its word, sulfino, is not in the substituent document):
  // declined rather than an oxygen left out.
  EXPECT_NE(test::error_of([] { named("OS(=O)c1ccccc1C"); }), "") << "a sulfinic acid";
  // An azine nitrogen is no amine (an amine suffix would lose its double bond): it
  // is named as the imino prefix it is.
  EXPECT_EQ(named("CC(C)=NN=C(C)C"), "2-(((propan-2-ylidene)amino)imino)propane");
  EXPECT_THROW(nitrogen_centred_prefix(molecule_of("CNN=N"), 1, {0}, 0, namer), OcUnported);
}

}  // namespace
}  // namespace quorvane::naming::oc
