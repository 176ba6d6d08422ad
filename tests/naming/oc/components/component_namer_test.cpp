/*
 * Pins the names of single connected components, from chains and monocycles to fused, bridged and
 * spiro parents, cations, esters and labelled isotopologues. Most tests are tables of SMILES and
 * expected names sent through named(), and a structure that cannot be named must throw a set
 * message and not return a partial name. Further tests look at the record of locants filled in
 * beside the name, and at the isotope switch, which has to be off again after each call. The last
 * ones call the branch and anhydride helpers directly and name a deeply nested molecule on a small
 * stack.
 */
#include "naming/oc/components/component_namer.h"

#include <gtest/gtest.h>

#include "naming/oc/components/component_driver.h"
#include "naming/oc/components/component_helpers.h"
#include "naming/oc/components/composition.h"
#include "naming/oc/feature_switch.h"
#include "naming/oc/test_molecules.h"
#include "support/thread_with_stack.h"

namespace quorvane::naming::oc {
namespace {

using ::quorvane::test::error_of;
using test::molecule_of;

// Names the first component alone, so each SMILES passed in should draw one connected structure.
// No record is asked for, and the final true asks for isotope labels to be cited.
std::string named(const std::string& smiles) {
  const Molecule m = molecule_of(smiles);
  return name_component(m, connected_components(m).front(), nullptr, true);
}

// What the namer writes today, in the classes it covers.
TEST(ComponentNaming, NamesOfChainsRingsAndTheirGroups) {
  // Each entry fixes a choice as well as a spelling. In CCC(CC)C(C)CCC the longest chain has 3 + 1
  // + 3 = 7 carbons; numbered from the left the branches stand at 3 and 4, from the right at 4 and
  // 5, so the name is 3-ethyl-4-methylheptane.
  const std::pair<const char*, const char*> cases[] = {
      {"C", "methane"},
      {"CCO", "ethanol"},
      {"CC(C)C", "2-methylpropane"},
      {"CC(C)(C)C", "2,2-dimethylpropane"},
      {"CCC(CC)C(C)CCC", "3-ethyl-4-methylheptane"},
      {"C=C(C)C", "2-methylpropene"},
      {"C=CC=C", "buta-1,3-diene"},
      {"C=C=C", "propadiene"},
      {"CC#CC(C)C", "4-methylpent-2-yne"},
      {"C#CC#C", "buta-1,3-diyne"},
      {"ClCCl", "dichloromethane"},
      {"ClCCCl", "1,2-dichloroethane"},
      {"CC(Cl)(Cl)Cl", "1,1,1-trichloroethane"},
      {"FC(F)=C(F)F", "tetrafluoroethene"},
      {"C=CCl", "chloroethene"},
      {"C=CCCl", "3-chloroprop-1-ene"},
      {"Clc1ccccc1Cl", "1,2-dichlorobenzene"},
      {"Clc1c(Cl)c(Cl)c(Cl)c(Cl)c1Cl", "hexachlorobenzene"},
      {"Cc1ccc(C)cc1", "1,4-dimethylbenzene"},
      {"C=Cc1ccccc1", "ethenylbenzene"},
      {"ClCc1ccccc1", "(chloromethyl)benzene"},
      {"CC(C)O", "propan-2-ol"},
      {"CC(C)(O)O", "propane-2,2-diol"},  // two groups on one atom keep both locants
      {"OC(=O)C1(CCOCC1)C(O)=O", "oxane-4,4-dicarboxylic acid"},
      {"OCC(O)CO", "propane-1,2,3-triol"},
      {"C#CCO", "prop-2-yn-1-ol"},
      {"Oc1ccccc1", "phenol"},
      {"Oc1ccc(Cl)cc1", "4-chlorophenol"},
      {"OCC(F)(F)F", "2,2,2-trifluoroethan-1-ol"},
      {"Oc1cc(O)cc(O)c1", "benzene-1,3,5-triol"},
      {"NCCCCCCN", "hexane-1,6-diamine"},
      {"NCCO", "2-aminoethan-1-ol"},
      {"Nc1ccccc1", "aniline"},
      {"C=O", "methanal"},
      {"CC=O", "ethanal"},
      {"C=CC=O", "prop-2-enal"},
      {"O=Cc1ccccc1", "benzaldehyde"},
      {"O=CC1CCCCC1", "cyclohexanecarbaldehyde"},
      {"CC(=O)CC(C)(C)O", "4-hydroxy-4-methylpentan-2-one"},
      {"CC(=O)CC(C)=O", "pentane-2,4-dione"},
      {"CC(=O)O", "acetic acid"},
      {"CC(C)(C)C(=O)O", "2,2-dimethylpropanoic acid"},
      {"O=C(O)CCC(=O)O", "succinic acid"},
      {"CC(=O)C(=O)O", "2-oxopropanoic acid"},
      {"O=C(O)c1ccccc1", "benzoic acid"},
      {"O=C(O)c1cccnc1", "pyridine-3-carboxylic acid"},
      {"OC(=O)C(=CC1=CC=CC=C1)C#N", "2-cyano-3-phenylprop-2-enoic acid"},
      {"CC#N", "acetonitrile"},
      {"C=CC#N", "prop-2-enenitrile"},
      {"CC(C)(O)C#N", "2-hydroxy-2-methylpropanenitrile"},
      {"C1=CCCCC1", "cyclohexene"},
      {"C1=CCC=CC1", "cyclohexa-1,4-diene"},
      {"CC1=CCCCC1", "1-methylcyclohex-1-ene"},
      {"O=C1C=CC(=O)C=C1", "cyclohexa-2,5-diene-1,4-dione"},
      {"c1cnccn1", "pyrazine"},
      {"C1CCNCC1", "piperidine"},
      {"Cc1ccncc1", "4-methylpyridine"},
      {"Oc1ccncc1", "pyridin-4-ol"},
      {"CC(C)Cc1ccccc1", "(2-methylpropyl)benzene"},
      {"C(C)(C)C1CCCCC1", "(propan-2-yl)cyclohexane"},
      {"O=C(C1CCCCC1)c1ccccc1", "(cyclohexyl)(phenyl)methanone"},
      {"C1CCN(CC1)C(C2=CC=CC=C2)C3=CC=CC=C3", "1-(diphenylmethyl)piperidine"},
      {"CC(=O)Nc1ccccc1", "N-phenylacetamide"},
      {"O=CNc1ccccc1", "N-phenylmethanamide"},
      {"CN(C(C)=O)c1ccccc1", "N-methyl-N-phenylacetamide"},
      {"CC(=O)OC", "methyl acetate"},
      {"CCOC(=O)c1ccccc1C(=O)O", "2-(ethoxycarbonyl)benzoic acid"},
      {"CN(C)C(=O)c1ccccc1C(=O)O", "2-(dimethylcarbamoyl)benzoic acid"},
      {"ClC(Cl)Cl", "trichloromethane"},
      {"CC(=O)Cl", "acetyl chloride"},
      {"CS(=O)(=O)N", "methanesulfonamide"},
      {"CS(=O)(=O)OC", "methyl methanesulfonate"},
      {"NC(N)=O", "urea"},
      {"NC(=N)N", "guanidine"},
      {"O=Nc1ccccc1", "nitrosobenzene"},
      {"C[C@H](O)CC", "(2S)-butan-2-ol"},
      {"C/C=C/C", "(2E)-but-2-ene"},
      {"[2H]C([2H])([2H])CO", "(2,2,2-2H3)ethanol"},
  };
  for (const auto& c : cases) {
    // Named members, not a structured binding: clang 14 cannot capture those.
    const std::string smiles = c.first, name = c.second;
    // Stays empty when naming throws, so a failure prints the expected name together with the
    // refusal text.
    std::string got;
    const std::string error = error_of([&] { got = named(smiles); });
    EXPECT_EQ(got, name) << smiles << " " << error;
  }
}

// Ring parents named as a whole: retained and fused parents with their numberings
// and hydrogen, ring assemblies; and the refusal of a name that would not state the
// drawn saturation of its ring.
TEST(ComponentNaming, RingParentsNamedAsAWhole) {
  // The sizes in a bridged or spiro descriptor add up to the parent name. Bicyclo[2.2.1] has 2 + 2
  // + 1 bridge atoms and two bridgeheads, hence heptane. Spiro[4.5] has 4 + 5 atoms and one shared
  // atom, hence decane. The trispiro entry has 2 + 0 + 0 + 2 + 1 + 1 = 6 and three spiro atoms,
  // hence nonane.
  const std::pair<const char*, const char*> cases[] = {
      {"c1ccc2ccccc2c1", "naphthalene"},
      {"Cc1ccc2ccccc2c1", "2-methylnaphthalene"},
      {"Oc1cccc2ccccc12", "naphthalen-1-ol"},
      {"O=C(O)c1ccc2ccccc2c1", "naphthalene-2-carboxylic acid"},
      {"CC1=CC(=O)c2ccccc2C1=O", "2-methylnaphthalene-1,4-dione"},
      {"Nc1ccc2ncccc2c1", "quinolin-6-amine"},
      {"Oc1cccc2ncccc12", "quinolin-5-ol"},
      {"Cc1ccc2[nH]ccc2c1", "5-methyl-1H-indole"},
      {"C1Cc2ccccc2C1", "indane"},
      {"Oc1ccc2c(c1)CCC2", "2,3-dihydro-1H-inden-5-ol"},
      {"C1Cc2cccc3cccc1c23", "1,2-dihydroacenaphthylene"},
      {"C1CCC2CCCCC2C1", "decahydronaphthalene"},
      {"c1ccc2cc3ccccc3cc2c1", "anthracene"},
      {"Clc1ccc2cc3ccccc3cc2c1", "2-chloroanthracene"},
      {"c1ccc2c(c1)Cc1ccccc1-2", "9H-fluorene"},
      {"C1C2CC3CC1CC(C2)C3", "adamantane"},
      {"c1ccc(-c2ccccc2)cc1", "1,1'-biphenyl"},
      {"Clc1ccc(-c2ccccc2)cc1", "4-chloro-1,1'-biphenyl"},
      {"Oc1ccc(-c2ccccc2)cc1", "[1,1'-biphenyl]-4-ol"},
      {"c1ccc(-c2ccccn2)nc1", "2,2'-bipyridine"},
      // Von Baeyer and spiro parents, numbered by their descriptors.
      {"C1CC2CCC1C2", "bicyclo[2.2.1]heptane"},
      {"CC1(C)C2CCC1(C)C(=O)C2", "1,7,7-trimethylbicyclo[2.2.1]heptan-2-one"},
      {"C1=CC2CC1C=C2", "bicyclo[2.2.1]hepta-2,5-diene"},
      {"OC1C2CCC1CC2", "bicyclo[2.2.1]heptan-7-ol"},
      {"CC12CCC(CC1)CC2", "1-methylbicyclo[2.2.2]octane"},
      {"OC1CCCC12CCCCC2", "spiro[4.5]decan-1-ol"},
      {"OC1CCC2(CC1)CCCC2", "spiro[4.5]decan-8-ol"},
      {"C1=CCC2(C1)CCCCC2", "spiro[4.5]dec-2-ene"},
      {"C1C2CC3C1C3C2", "tricyclo[2.2.1.0^{2,6}]heptane"},
      {"CC1CC2CC1C1CCCCC21", "9-methyltricyclo[6.2.1.0^{2,7}]undecane"},
      {"C1CC12CC21CC12CC2", "trispiro[2.0.0.2^{5}.1^{4}.1^{3}]nonane"},
      // A ring ketone, lactone or lactam states the saturation of its carbon: as
      // the indicated hydrogen the parent needs, or as hydrogen added with the
      // suffix.
      {"O=c1cccco1", "2H-pyran-2-one"},
      {"O=C1C=CC(=O)N1", "1H-pyrrole-2,5-dione"},
      {"O=c1cc[nH]c(=O)[nH]1", "pyrimidine-2,4(1H,3H)-dione"},
      // A retained parent whose indicated hydrogen stands where the ring is drawn
      // saturated.
      {"C1=Nc2ccccc2C1", "3H-indole"},
  };
  for (const auto& [smiles, name] : cases) {
    std::string got;
    // The init capture copies the pointer into a plain variable, for the same reason as the named
    // members in the test before.
    const std::string error = error_of([&got, s = smiles] { got = named(s); });
    EXPECT_EQ(got, name) << smiles << " " << error;
  }
}

// A ring cation is the parent before any neutral ring; a ring N-oxide is no
// cation, nor is a zwitterion's ring cation.
TEST(ComponentNaming, ARingCationIsTheSeniorParent) {
  // The charge outranks ring size and suffix groups: a pyrrolidinium ring is chosen over a
  // two-ring quinoline, and a carboxylic acid on the side chain becomes the prefix carboxy. In the
  // N-oxide the neutral quinoline stays the parent and the oxide is cited as a substituent.
  const std::pair<const char*, const char*> cases[] = {
      {"C(c1ccc2ccccc2n1)[n+]1cccc2ccccc12", "1-((quinolin-2-yl)methyl)quinolin-1-ium"},
      {"C(c1ccc2ccccc2n1)[n+]1ccccc1", "1-((quinolin-2-yl)methyl)pyridin-1-ium"},
      {"Cc1ccc2nc(C[N+]3(C)CCCC3)ccc2c1", "1-methyl-1-((6-methylquinolin-2-yl)methyl)pyrrolidinium"},
      {"OC(=O)c1ccc(C[n+]2ccccc2)cc1", "1-((4-carboxyphenyl)methyl)pyridin-1-ium"},
      {"[O-][n+]1ccccc1Cc1ccc2ccccc2n1", "2-((1-oxidopyridin-1-ium-2-yl)methyl)quinoline"},
      // In a zwitterion the anion is the senior centre.
      {"[O-]S(=O)(=O)c1ccc(cc1)C[n+]1ccccc1", "4-(pyridin-1-ium-1-ylmethyl)benzene-1-sulfonate"},
  };
  for (const auto& [smiles, name] : cases) {
    std::string got;
    const std::string error = error_of([&got, s = smiles] { got = named(s); });
    EXPECT_EQ(got, name) << smiles << " " << error;
  }
}

TEST(ComponentNaming, WithoutRingAssembliesBiphenylIsASubstitutedBenzene) {
  // The expectation below is reached only where this helper returns true for the switched-off
  // feature; elsewhere the test ends here. With ring assemblies on, the same SMILES is
  // 1,1'-biphenyl.
  if (!test::in_switched_off_child("ring_assembly")) return;
  EXPECT_EQ(named("c1ccc(-c2ccccc2)cc1"), "phenylbenzene");
}

// A name that left atoms out would describe another molecule, so the namer throws instead. The
// full messages are compared where they are fixed.
TEST(ComponentNaming, DeclinesWhatItCannotName) {
  // rfind with position 0 tests for a prefix. The list of atoms that follows is left out of this
  // comparison and checked separately for the phosphorus.
  EXPECT_EQ(error_of([] { named("CCOP(=O)OCC"); })
                .rfind("vadezedevuv port (unported): component name would leave atoms unnamed (substituents need "
                       "namer.name_subgraph, not ported): ",
                       0),
            0u);
  EXPECT_NE(error_of([] { named("CCOP(=O)OCC"); }).find(":P"), std::string::npos) << "the phosphorus is listed";
  // Skeletal replacement is written now: the oxygen bridge gets the lowest locant.
  EXPECT_EQ(named("C1CC2CC1O2"), "5-oxabicyclo[2.1.1]hexane");
  // Silane itself is a one-atom parent hydride now; two silicon centres are not.
  EXPECT_EQ(error_of([] { named("[SiH3]O[SiH3]"); }),
            "vadezedevuv port (unported): no supported parent skeleton for this component");
  EXPECT_EQ(error_of([] {
              const Molecule m = molecule_of("[37Cl-]");
              // The molecule has one atom, so {0} is the whole component.
              name_component(m, {0}, nullptr, true);
            }),
            "vadezedevuv port (unported): isotope label on a single-atom component (isotope nomenclature not wired to "
            "this path)");
  const Molecule labelled = molecule_of("[37Cl-]");
  // The same ion gets its ordinary name when the last argument is false: the label is then ignored
  // and not refused.
  EXPECT_EQ(name_component(labelled, {0}, nullptr, false), "chloride") << "without isotope labels asked for";
  const Molecule water = molecule_of("[18OH2]");
  EXPECT_NE(error_of([&] { name_component(water, {0}, nullptr, true); }).find("single-atom component"), std::string::npos);
  EXPECT_EQ(name_component(water, {0}, nullptr, false), "water");
}

// The switch is shared state, so a value left on by one component would change how the next one
// treats its labels.
TEST(ComponentNaming, TheIsotopeSwitchIsRestoredOnEveryExit) {
  // The later checks mean something only if the switch starts off, hence ASSERT.
  ASSERT_FALSE(isotope_citation_enabled());
  // This structure is refused by exception, so the switch must be restored while the stack unwinds
  // and not just on a normal return.
  EXPECT_ANY_THROW(named("[13CH3][PH]C"));
  EXPECT_FALSE(isotope_citation_enabled());
  EXPECT_EQ(named("[13CH3]C"), "(1-13C)ethane") << "the label takes the lower locant";
  EXPECT_FALSE(isotope_citation_enabled());
}

// A label on an atom that no numbering covers (an atom of the suffix group or of a
// prefix group) would silently drop out of the name, which then stands for
// another isotopologue: such structures are declined.
TEST(ComponentNaming, EveryIsotopeLabelIsCitedOrTheComponentIsDeclined) {
  // Labels are cited at a numbered position, inside the prefix that carries them, or by element.
  // The two chlorines of the first entry are no longer alike, so they are cited as separate
  // prefixes and not as "dichloro".
  const std::pair<const char*, const char*> named_cases[] = {
      {"Clc1ccccc1[37Cl]", "2-chloro-1-((37Cl)chloro)benzene"},
      {"O=C(O)c1ccc([125I])cc1", "4-((125I)iodo)benzoic acid"},
      {"OC(=O)C[13CH3]", "(3-13C)propanoic acid"},
      // The hydrogen of the only oxygen or nitrogen that carries one is cited by
      // the element.
      {"[2H]OC", "(O-2H1)methanol"},
      {"CN([2H])[2H]", "(N,N-2H2)methanamine"},
      {"[2H]C([2H])([2H])CO[2H]", "(2,2,2,O-2H4)ethanol"},
  };
  for (const auto& [smiles, name] : named_cases) EXPECT_EQ(named(smiles), name) << smiles;
  // In labelled benzoic acid the acid carbon belongs to the suffix and has no ring locant, unlike
  // C3 of the propanoic acid above. In [2H]OCCO two oxygens carry hydrogen, so the locant O would
  // not say which one is labelled.
  for (const char* smiles : {"O=[13C](O)c1ccccc1", "N=[13C](N)c1ccccc1", "N#[13C]c1ccccc1", "CC(=O)[18OH]",
                             "CC(=[18O])C", "CC[15NH2]", "CC#[15N]", "O=[15N+]([O-])c1ccccc1", "[2H]OCCO"})
    EXPECT_NE(error_of([&] { named(smiles); }).find("that the name does not cite"), std::string::npos) << smiles;
  EXPECT_EQ(named("O=C(O)c1ccccc1"), "benzoic acid") << "the check only runs for labelled structures";
}

TEST(ComponentNaming, RecordCarriesTheLocantsOfTheParent) {
  // Drawn from the oxygen, so the first atom is not C1 and the locants cannot simply follow the
  // drawing.
  const Molecule m = molecule_of("OCC");
  NamedComponent record;
  EXPECT_EQ(name_component(m, connected_components(m)[0], &record, true), "ethanol");
  EXPECT_TRUE(record.has_parts);
  // The two carbons are numbered and the oxygen is not: it belongs to the suffix.
  ASSERT_EQ(record.parts.locant_atoms.size(), 2u);
  const int c1 = record.parts.locant_atoms.at("1");
  EXPECT_EQ(m.atom(c1).symbol, "C");
  bool bears_oxygen = false;
  for (const int n : m.neighbors(c1)) bears_oxygen = bears_oxygen || m.atom(n).symbol == "O";
  // locant_atoms maps the locant text to an atom index of the molecule, so the neighbours of C1
  // can be looked up directly.
  EXPECT_TRUE(bears_oxygen) << "the carbon bearing the hydroxy group is C1";
  NamedComponent shortcut;
  const Molecule water = molecule_of("O");
  EXPECT_EQ(name_component(water, {0}, &shortcut, true), "water");
  // Water gets its name without a numbered parent, so a caller must test has_parts before it reads
  // the parts.
  EXPECT_FALSE(shortcut.has_parts);
}

TEST(ComponentNaming, AnhydridesFromTheirAcids) {
  // The group is given every oxygen, carbonyl ones included, and the helper has to find the one
  // that joins two acyl carbons. "-" stands for a false return.
  const auto anhydride = [](const std::string& smiles) {
    const Molecule m = molecule_of(smiles);
    GroupMatch g{"anhydride", true, -1, {}};
    for (const int o : test::atoms_with(m, "O")) g.atoms.insert(o);
    std::string out;
    return name_anhydride(m, {g}, false, out) ? out : std::string("-");
  };
  EXPECT_EQ(anhydride("CC(=O)OC(C)=O"), "acetic anhydride");
  // The two acids are cited in alphabetical order, not as drawn, while two equal acids are cited
  // once.
  EXPECT_EQ(anhydride("CCC(=O)OC(C)=O"), "acetic propanoic anhydride");
  EXPECT_EQ(anhydride("O=C(OC(=O)c1ccccc1)c1ccccc1"), "benzoic anhydride");
  EXPECT_EQ(anhydride("CC(=O)ON"), "-") << "a bridging oxygen with a nitrogen neighbour is passed over";
}

// These helpers work on finished name text plus the NameParts it came from, so brackets and
// endings decide much of the result.
TEST(BranchHelpers, PrefixFormsNLocantsAndAmido) {
  NameParts plain;
  EXPECT_EQ(substituent_prefix_form("methyl", plain), "methyl");
  EXPECT_EQ(substituent_prefix_form("cyclohexyl", plain), "cyclohexyl");
  // Methyl and cyclohexyl stay bare, but hydroxy and names with inner locants get parentheses.
  EXPECT_EQ(substituent_prefix_form("hydroxy", plain), "(hydroxy)");
  EXPECT_EQ(substituent_prefix_form("bicyclo[2.2.1]heptan-2-yl", plain), "(bicyclo[2.2.1]heptan-2-yl)");
  NameParts at2;
  // An attachment locant is enough to put even a simple name in parentheses.
  at2.attachment_locant = "2";
  EXPECT_EQ(substituent_prefix_form("methyl", at2), "(methyl)");
  NameParts nitrile;
  nitrile.has_principal_group = true;
  // The text alone does not give cyano: "nitrilomethyl" is rewritten only when the parts say that
  // a nitrile is the principal group, as the two checks below show.
  nitrile.principal_group.key = "nitrile";
  EXPECT_EQ(substituent_prefix_form("nitrilomethyl", nitrile), "cyanomethyl");
  EXPECT_EQ(substituent_prefix_form("nitrilomethyl", plain), "nitrilomethyl");

  EXPECT_EQ(n_substituent_prefixes({}), "");
  EXPECT_EQ(n_substituent_prefixes({"methyl", "methyl"}), "N,N-dimethyl");
  EXPECT_EQ(n_substituent_prefixes({"methyl", "ethyl"}), "N-ethyl-N-methyl");
  // Outer parentheses are removed before the names are compared, so both spellings count as one
  // group. A name with its own locant then takes "bis" and parentheses, where methyl takes "di".
  EXPECT_EQ(n_substituent_prefixes({"(2-hydroxyethyl)", "2-hydroxyethyl"}), "N,N-bis(2-hydroxyethyl)");
  EXPECT_EQ(n_substituent_prefixes({"(methyl)", "methyl"}), "N,N-dimethyl");
  // The ending of the acid decides: "carboxylic acid" becomes "carboxamido", "hexanoic acid"
  // becomes "hexanamido" and "acetic acid" becomes "acetamido". A name that is not an acid returns
  // false.
  std::string amido;
  EXPECT_TRUE(acid_to_amido_prefix("cyclohexanecarboxylic acid", amido));
  EXPECT_EQ(amido, "cyclohexanecarboxamido");
  EXPECT_TRUE(acid_to_amido_prefix("hexanoic acid", amido));
  EXPECT_EQ(amido, "hexanamido");
  EXPECT_TRUE(acid_to_amido_prefix("acetic acid", amido));
  EXPECT_EQ(amido, "acetamido");
  EXPECT_FALSE(acid_to_amido_prefix("ethanol", amido));

  const auto branch = [](const std::string& smiles) {
    // Atom 0 of the SMILES text is the attachment, atom 1 the nitrogen root.
    const Molecule m = molecule_of(smiles);
    // Finds the nitrogen bonded to an aromatic atom: the nitrogen is the root of the branch and
    // the aromatic atom is where it is attached.
    int n = -1, attachment = -1;
    for (const int a : test::atoms_with(m, "N"))
      for (const int x : m.neighbors(a))
        if (m.atom(x).aromatic) {
          n = a;
          attachment = x;
        }
    // The aromatic atoms stand for the parent and are kept out of the branch. A cyclohexane ring
    // is not aromatic, so it stays in and can be named as part of the acyl side.
    std::set<int> excluded;
    for (const auto& [i, a] : m.atoms)
      if (a.aromatic) excluded.insert(i);
    std::string out;
    return name_heteroatom_branch(m, n, excluded, attachment, out) ? out : std::string("-");
  };
  EXPECT_EQ(branch("CC(=O)Nc1ccccc1"), "acetamido");
  EXPECT_EQ(branch("O=C(Nc1ccccc1)C1CCCCC1"), "cyclohexanecarboxamido");
  EXPECT_EQ(branch("CC(=O)N(C(C)=O)c1ccccc1"), "-") << "an imide has two acyl carbons";
  EXPECT_EQ(branch("OC(=O)CC(=O)Nc1ccccc1"), "-") << "a second acid group on the acyl side";
  EXPECT_EQ(branch("CC(=O)[N+](C)(C)c1ccccc1"), "-") << "a charged nitrogen";
}

TEST(BranchHelpers, DoubleBondDescriptorsAndRingRelations) {
  const Molecule ene = molecule_of("C/C=C/C");
  std::vector<int> order = {0, 1, 2, 3};
  // Put the atoms in chain order from one methyl.
  order.clear();
  // Either methyl will do as the start, because the double bond of but-2-ene has locant 2 from
  // both ends.
  for (const auto& [i, a] : ene.atoms)
    if (ene.degree(i) == 1) {
      order = {i};
      break;
    }
  // Each round adds the one neighbour not yet in the list, which turns the atoms into an ordered
  // chain for the LocantMap.
  while (order.size() < 4)
    for (const int n : ene.neighbors(order.back()))
      if (std::find(order.begin(), order.end(), n) == order.end()) {
        order.push_back(n);
        break;
      }
  NameParts p;
  apply_double_bond_descriptors(ene, p, order, LocantMap(order, nullptr, false), -1);
  EXPECT_EQ(p.stereo_descriptors, (std::vector<std::pair<std::string, std::string>>{{"2", "E"}}));
  NameParts q;
  // A six-membered ring with its double bond marked Z by hand: the mark is there, so an empty
  // result means that the ring rule dropped it.
  Molecule ring;
  for (int i = 0; i < 6; ++i) ring.add_atom("C", i, 0, "", "", false, 0, 2, 0);
  for (int i = 0; i < 6; ++i) ring.add_bond(i, (i + 1) % 6, i == 0 ? 2 : 1, -1, i == 0 ? "Z" : "", true);
  const std::vector<int> all = {0, 1, 2, 3, 4, 5};
  apply_double_bond_descriptors(ring, q, all, LocantMap(all, nullptr, false), -1);
  EXPECT_TRUE(q.stereo_descriptors.empty()) << "a double bond in a small ring is not cited";

  // There are no bonds here; the relation and partner fields carry all that the prefix needs. Each
  // pair is entered on both atoms, 0 with 2 and 1 with 3.
  Molecule m;
  for (int i = 0; i < 4; ++i) m.add_atom("C", i, 0, "", "", false, 0, 1, 0);
  m.atoms.at(0).ring_relation = m.atoms.at(2).ring_relation = "cis";
  m.atoms.at(0).ring_partner = 2;
  m.atoms.at(2).ring_partner = 0;
  EXPECT_EQ(ring_cis_trans_prefix(m, {0, 1, 2, 3}), "cis-");
  EXPECT_EQ(ring_cis_trans_prefix(m, {0, 1, 3}), "") << "a partner outside the list is ignored";
  m.atoms.at(1).ring_relation = m.atoms.at(3).ring_relation = "trans";
  m.atoms.at(1).ring_partner = 3;
  m.atoms.at(3).ring_partner = 1;
  EXPECT_EQ(ring_cis_trans_prefix(m, {0, 1, 2, 3}), "") << "cis and trans disagree";
}

TEST(BranchHelpers, DeepNestingIsRefusedBeforeTheStackRunsOut) {
  // Twenty-four rings joined by CH2: each ring is one more level of nesting.
  std::string smiles = "c1ccccc1";
  // Each pass wraps the text so far in a new ring with a CH2 link. The outer ring is still open
  // while the inner ones are written, so each needs its own closure number, from %11 to %34.
  for (int i = 0; i < 24; ++i) {
    const std::string r = "%" + std::to_string(11 + i);
    smiles = "c" + r + "ccc(C" + smiles + ")cc" + r;
  }
  // Parsed on the test thread, so that the small stack below is spent on naming alone.
  const Molecule m = molecule_of(smiles);
  std::string message;
  ::quorvane::test::run_with_stack(300 * 1024, [&] {
    // error_of turns the exception into text inside the small-stack call, and the message leaves
    // through the captured string, so no exception has to cross from one stack to the other.
    message = error_of([&] { name_component(m, connected_components(m)[0], nullptr, false); });
  });
  // The depth has to be noticed while stack remains to throw; without that check the recursion
  // would overflow and end the whole test program.
  EXPECT_EQ(message, "vadezedevuv port (unported): substituent nesting too deep for the naming stack");
  EXPECT_TRUE(enough_naming_stack()) << "the test thread itself has room";
}

}  // namespace
}  // namespace quorvane::naming::oc
