// The functional-class word rules built from fixture trees and judged by RDKit:
// esters, anhydrides, acid halides, acetals, oximes and hydrazones, oxides, salts,
// glycols, ethers and the other rules of the dispatch table.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "naming/n2s/build_fixture.h"

namespace quorvane::naming {
namespace {

// Small writers for fixture trees. `attrs` are further attributes of the group.
std::string group(const std::string& smiles, const std::string& text, const std::string& attrs) {
  // Values and attributes are pasted in without XML escaping, so a SMILES or text passed here must
  // not hold a quote, an ampersand or an angle bracket. An empty `attrs` just leaves a space
  // before the closing bracket, which is still well-formed.
  return "<group value=\"" + smiles + "\" " + attrs + ">" + text + "</group>";
}
// `attrs` lands on the inner group and `word_attrs` on the word itself. A locant such as
// `locant="4"` belongs to the word, so it must be passed as the fourth argument; passed as the
// third it would sit on the group.
std::string sub_word(const std::string& text, const std::string& smiles, const std::string& attrs = "",
                     const std::string& word_attrs = "") {
  return "<word type=\"substituent\" value=\"" + text + "\" " + word_attrs + "><substituent>" +
         group(smiles, text, attrs) + "</substituent></word>";
}
// Differs from sub_word in the word type and in holding its group under a root. The text is
// written twice, as the word's value and as the group's content.
std::string full_word(const std::string& text, const std::string& smiles, const std::string& attrs = "",
                      const std::string& word_attrs = "") {
  return "<word type=\"full\" value=\"" + text + "\" " + word_attrs + "><root>" + group(smiles, text, attrs) +
         "</root></word>";
}
// A functional-term word holding the given elements.
std::string term_word(const std::string& text, const std::string& inner) {
  // `inner` is pasted as it stands. An empty string gives a term that carries nothing but its
  // value, which is how the "ester" and "ether" terms below are made.
  return "<word type=\"functionalTerm\" value=\"" + text + "\"><functionalTerm>" + inner + "</functionalTerm></word>";
}
std::string functional_group(const std::string& smiles, const std::string& text, const std::string& attrs = "") {
  return "<functionalGroup value=\"" + smiles + "\" " + attrs + ">" + text + "</functionalGroup>";
}
// Words keep the order in which they are concatenated, and that order is part of what is tested:
// acid first for functionalClassEster, the term last.
std::string rule(const std::string& kind, const std::string& words) {
  return "<wordRule wordRule=\"" + kind + "\">" + words + "</wordRule>";
}
// Takes one or more rules run together. Salts are written as several rules in one molecule, one
// per component.
std::string molecule(const std::string& rules) { return "<molecule>" + rules + "</molecule>"; }

// A leading dash in the SMILES is an open bond: "-CC" has one out-atom and "-CC-" has two. The
// rules count these out-atoms, not the words.
const std::string kEthyl = sub_word("ethyl", "-CC", "type=\"chain\" subType=\"alkaneStem\" labels=\"numeric\"");
const std::string kMethyl = sub_word("methyl", "-C", "type=\"chain\" subType=\"alkaneStem\" labels=\"numeric\"");
// functionalIDs are 1-based atom positions in SMILES order. In CC(=O)O the atoms are C1, C2, O3
// and O4, so 4 is the singly bonded oxygen. Rewriting a SMILES in another order means recounting
// its IDs.
const std::string kAceticAcid = full_word("acetic acid", "CC(=O)O", "type=\"acidStem\" functionalIDs=\"4\"");
const std::string kAcetate = full_word("acetate", "CC(=O)[O-]", "type=\"acidStem\" functionalIDs=\"4\"");
// Counted the same way, the atoms are O1, C2, O3, C4, C5, C6, O7 and O8, so "1,8" names both
// acidic oxygens.
const std::string kButanedioicAcid =
    full_word("butanedioic acid", "OC(=O)CCC(=O)O", "type=\"acidStem\" functionalIDs=\"1,8\"");

// `what` labels a failure message, while `expected` may be written in any atom order because RDKit
// compares structures and not text.
struct Case {
  const char* what;
  std::string xml;
  const char* expected;  // SMILES of the structure the name means
};

// Builds every tree first and then hands all pairs to RDKit in one call. The vectors are joined by
// index, so `pairs`, `built` and the returned flags must stay in the order of `cases`.
void expect_rdkit_equal(const std::vector<Case>& cases) {
  std::vector<std::pair<std::string, std::string>> pairs;
  std::vector<fixture::Built> built;
  for (const Case& c : cases) {
    built.push_back(fixture::build_tree_xml(c.xml));
    EXPECT_EQ(built.back().error, "") << c.what;
    pairs.emplace_back(built.back().smiles, c.expected);
  }
  // Stands after the build loop on purpose: the check that each tree builds without an error needs
  // no RDKit, so it is evaluated even where the module is absent.
  QV_NEED_ORACLE(test::have_python_module("rdkit"), "RDKit (python3-rdkit)");
  const std::vector<bool> same = fixture::rdkit_equal(pairs);
  for (size_t i = 0; i < cases.size(); ++i)
    EXPECT_TRUE(same[i]) << cases[i].what << ": built " << built[i].smiles << ", expected " << cases[i].expected;
}

TEST(EsterWordRules, SubstitutiveAndFunctionalClassEstersAreRdkitEqual) {
  // Atoms are C1, O2, O3, C4, C5, C6, O7 and O8, so the functional oxygens are 3 and 8. The label
  // list has one slot per atom, empty for the oxygens: atom 1 gets label 1 and atom 6 gets label
  // 4, which the multiEster locants refer to.
  const std::string butanedioate =
      full_word("butanedioate", "C(=O)([O-])CCC(=O)[O-]", "type=\"acidStem\" labels=\"1///2/3/4//\" functionalIDs=\"3,8\"");
  // The functional atom given is the oxygen, atom 4. The case with locant "S" expects the methyl
  // on sulfur all the same, with the oxygen left as the carbonyl: CSC(C)=O.
  const std::string ethanethioate =
      full_word("ethanethioate", "CC(=S)[O-]", "type=\"acidStem\" labels=\"2/1//\" functionalIDs=\"4\"");
  // In the two multiEster cases the diacid is symmetric, so swapping the locants 1 and 4 still
  // means one structure. Ethylene diacetate balances two out-atoms of a single word against one
  // functional atom on each of two acetates.
  expect_rdkit_equal({
      {"ethyl acetate", molecule(rule("ester", kEthyl + kAcetate)), "CCOC(C)=O"},
      {"diethyl butanedioate", molecule(rule("ester", kEthyl + kEthyl + butanedioate)), "CCOC(=O)CCC(=O)OCC"},
      {"1-ethyl 4-methyl butanedioate",
       molecule(rule("multiEster",
                     sub_word("ethyl", "-CC", "type=\"chain\" labels=\"numeric\"", "locant=\"1\"") +
                         sub_word("methyl", "-C", "type=\"chain\" labels=\"numeric\"", "locant=\"4\"") + butanedioate)),
       "CCOC(=O)CCC(=O)OC"},
      {"4-ethyl 1-methyl butanedioate",
       molecule(rule("multiEster",
                     sub_word("ethyl", "-CC", "type=\"chain\" labels=\"numeric\"", "locant=\"4\"") +
                         sub_word("methyl", "-C", "type=\"chain\" labels=\"numeric\"", "locant=\"1\"") + butanedioate)),
       "CCOC(=O)CCC(=O)OC"},
      {"S-methyl ethanethioate",
       molecule(rule("ester", sub_word("methyl", "-C", "", "locant=\"S\"") + ethanethioate)), "CSC(C)=O"},
      {"ethylene diacetate (a divalent substituent on two acids)",
       molecule(rule("ester", sub_word("ethylene", "-CC-", "type=\"chain\"") + kAcetate + kAcetate)),
       "CC(=O)OCCOC(C)=O"},
      {"acetic acid ethyl ester",
       molecule(rule("functionalClassEster", kAceticAcid + kEthyl + term_word("ester", ""))), "CCOC(C)=O"},
  });
}

// Both count errors quote totals over all words: out-atoms of the substituents against functional
// atoms of the ate words. They must be equal, and a surplus on either side has its own text.
TEST(EsterWordRules, CountsOfRadicalsAndEsterPlacesAreChecked) {
  // Two substituent out-atoms and one functional atom.
  EXPECT_EQ(fixture::build_tree_xml(molecule(rule("ester", kEthyl + kEthyl + kAcetate))).error,
            "There are more radicals in the substituents(2) than there are places to form esters(1)");
  // One substituent with two ate words of one functional atom each.
  EXPECT_EQ(fixture::build_tree_xml(molecule(rule("ester", kEthyl + kAcetate + kAcetate))).error,
            "There are less radicals in the substituents(1) than there are places to form esters(2)");
  // Two substituents and nothing else: there is no ate word to count against, so this is reported
  // as a missing group and not as a count mismatch.
  EXPECT_EQ(fixture::build_tree_xml(molecule(rule("ester", kEthyl + kEthyl))).error, "ZODEV bug: Missing ate group in ester");
  // The words run out after the substituent, so the term that must close this rule is not there.
  EXPECT_EQ(fixture::build_tree_xml(molecule(rule("functionalClassEster", kAceticAcid + kEthyl))).error,
            "ZODEV Bug: 'ester' not found where expected in functionalClassEster");
  // The text differs from the one for a missing term, so the capitalised "Ester" is accepted as
  // the term and the word left over after it is what gets refused.
  EXPECT_EQ(fixture::build_tree_xml(molecule(rule("functionalClassEster", kAceticAcid + kEthyl + term_word("Ester", "") +
                                                                              term_word("ester", ""))))
                .error,
            "ZODEV Bug: in functionalClassEster rule");
  // A missing first word is a clear error, not a read past the word list.
  EXPECT_EQ(fixture::build_tree_xml(molecule(rule("functionalClassEster", ""))).error,
            "Don't alter wordRules.xml without checking the consequences!");
}

// Two ate words with one and three functional atoms and four substituents: the
// second turn of the first acid finds no functional atom left.
TEST(EsterWordRules, AnAcidWithoutFunctionalAtomsLeftIsAnError) {
  // Declares three functional atoms, which together with the single one of acetate makes four
  // places for the four ethyl words.
  const std::string triate = full_word("triate", "[O-]C(=O)CC(C(=O)[O-])CC(=O)[O-]",
                                       "type=\"acidStem\" functionalIDs=\"1,6,10\"");
  // The totals agree, four against 1 + 3, so the count check passes and the failure comes later,
  // while substituents are dealt to the acids in turn. Ethyl 1 goes to acetate, ethyl 2 to the
  // triate, and ethyl 3 comes back to acetate, whose one place is used up.
  const fixture::Built b = fixture::build_tree_xml(molecule(rule("ester", kEthyl + kEthyl + kEthyl + kEthyl + kAcetate + triate)));
  EXPECT_EQ(b.error, "Ester formation failed: an acid word has no functional atom left for substituent 3");
}

// A full word without functional atoms where an ate word is due, and a glycol whose
// substituent has one out-atom, are refused with clear texts.
TEST(EsterWordRules, ListsShorterThanTheRuleNeedsAreClearErrors) {
  // Tried in both positions, ahead of an ate word and in place of it. Either way a full word is
  // taken as an ate group, and one without functionalIDs must be refused.
  const std::string ethane = full_word("ethane", "CC", "type=\"chain\"");
  EXPECT_EQ(fixture::build_tree_xml(molecule(rule("ester", ethane + kAcetate))).error,
            "bug? ate group did not have any functional atoms!");
  EXPECT_EQ(fixture::build_tree_xml(molecule(rule("ester", kEthyl + ethane))).error,
            "bug? ate group did not have any functional atoms!");
  // The glycol term holds a functionalClass element, not the functionalGroup that most other terms
  // here use, so it is written out by hand.
  const std::string glycol = term_word("glycol", "<functionalClass value=\"O\">glycol</functionalClass>");
  EXPECT_EQ(fixture::build_tree_xml(molecule(rule("glycol", sub_word("ethyl", "-CC") + glycol))).error,
            "Glycol class names (e.g. ethylene glycol) expect two outAtoms. Found: 1");
  EXPECT_EQ(fixture::build_tree_xml(molecule(rule("glycol", sub_word("ethylene", "-CC-")))).error,
            "Glycol functionalTerm word expected");
}

TEST(AnhydrideWordRules, SymmetricCyclicMixedAndPeroxideAnhydrides) {
  // The group is the bridge itself: "O" joins two acyl parts through one oxygen, and "OO" below
  // gives the peroxide link.
  const std::string anhydride = term_word("anhydride", functional_group("O", "anhydride"));
  const std::string propanoic = full_word("propanoic acid", "CCC(=O)O", "type=\"acidStem\" functionalIDs=\"5\"");
  // The number of acid words and acid groups decides the shape. One acid with one group is used
  // twice, giving acetic anhydride; one acid with two groups closes a ring on itself; two acids
  // are joined to each other. In the dianhydride both groups of butanedioic acid need a partner,
  // so the single acetic word supplies two acetyls.
  expect_rdkit_equal({
      {"acetic anhydride", molecule(rule("anhydride", kAceticAcid + anhydride)), "CC(=O)OC(C)=O"},
      {"butanedioic anhydride", molecule(rule("anhydride", kButanedioicAcid + anhydride)), "O=C1CCC(=O)O1"},
      {"acetic propanoic anhydride", molecule(rule("anhydride", kAceticAcid + propanoic + anhydride)), "CCC(=O)OC(C)=O"},
      {"acetic peroxyanhydride",
       molecule(rule("anhydride", kAceticAcid + term_word("peroxyanhydride", functional_group("OO", "peroxyanhydride")))),
       "CC(=O)OOC(C)=O"},
      {"acetic butanedioic dianhydride (one acid per acid group)",
       molecule(rule("anhydride", kAceticAcid + kButanedioicAcid +
                                      term_word("dianhydride", "<multiplier value=\"2\">di</multiplier>" +
                                                                   functional_group("O", "anhydride")))),
       "CC(=O)OC(=O)CCC(=O)OC(C)=O"},
  });
  // Two bridges are asked for, but the only acid has one acid group and there is no second acid to
  // pair it with.
  EXPECT_EQ(fixture::build_tree_xml(molecule(rule("anhydride", kAceticAcid +
                                                                  term_word("dianhydride", "<multiplier value=\"2\">di</multiplier>" +
                                                                                               functional_group("O", "anhydride")))))
                .error,
            "Unsupported or invalid anhydride");
}

TEST(AcidHalideWordRules, HalidesTakeThePlacesOfAcidicOxygens) {
  // Written as a chloride ion, yet the products below are covalent and neutral, so the charge must
  // be gone once the chlorine has replaced the acidic oxygen.
  const std::string chloride =
      term_word("chloride", functional_group("[Cl-]", "chloride", "type=\"monoValentStandaloneGroup\""));
  // Bonds through its first nitrogen and keeps its inner charges, as the expected
  // CC(=O)N=[N+]=[N-] shows.
  const std::string azide = term_word("azide", functional_group("N=[N+]=[N-]", "azide"));
  // With no multiplier one chloride is repeated to cover both acidic oxygens of butanedioic acid.
  // An explicit multiplier of 1 stops that repetition, so one acid group survives in the
  // monochloride.
  expect_rdkit_equal({
      {"acetyl chloride", molecule(rule("acidHalideOrPseudoHalide", kAceticAcid + chloride)), "CC(=O)Cl"},
      {"butanedioyl dichloride (one halide for both oxygens)",
       molecule(rule("acidHalideOrPseudoHalide", kButanedioicAcid + chloride)), "O=C(Cl)CCC(=O)Cl"},
      {"butanedioic acid monochloride",
       molecule(rule("acidHalideOrPseudoHalide",
                     kButanedioicAcid + term_word("monochloride", "<multiplier value=\"1\">mono</multiplier>" +
                                                                      functional_group("[Cl-]", "chloride",
                                                                                       "type=\"monoValentStandaloneGroup\"")))),
       "OC(=O)CCC(=O)Cl"},
      {"acetyl azide", molecule(rule("acidHalideOrPseudoHalide", kAceticAcid + azide)), "CC(=O)N=[N+]=[N-]"},
  });
  // Repetition works in one direction: a halide may be copied, but two halides for one acidic
  // oxygen are an error.
  EXPECT_EQ(fixture::build_tree_xml(molecule(rule("acidHalideOrPseudoHalide", kAceticAcid + chloride + chloride))).error,
            "Mismatch between number of halide/pseudo halide fragments and acidic oxygens");
}

TEST(AcetalWordRules, AcetalsHemiacetalsKetalsAndMercaptals) {
  // One label slot per atom, running against the SMILES order: the chain end is 3, the aldehyde
  // carbon is 1 and the oxygen has an empty slot.
  const std::string propanal = full_word("propanal", "CCC=O", "labels=\"3/2/1/\"");
  const std::string acetone = full_word("acetone", "CC(=O)C");
  // `chalcogens` is a comma-separated list with one entry for each of the two atoms that take the
  // place of the carbonyl oxygen. `before` puts a multiplier or a replacement group ahead of the
  // class element.
  auto acetal = [](const std::string& text, const std::string& chalcogens, const std::string& before = "") {
    return term_word(text, before + "<functionalClass value=\"" + chalcogens + "\">" + text + "</functionalClass>");
  };
  // The hemiacetal has the same "O,O" value as the full acetal, so its name is what permits a
  // single substituent and leaves the other oxygen as a hydroxyl. The divalent ethylene fills both
  // places and closes a five-membered ring. In the monothioketal the ethyl is expected on oxygen
  // and the methyl on sulfur, so it matters which list entry the "thio" prefix replaces.
  expect_rdkit_equal({
      {"propanal ethyl methyl acetal", molecule(rule("acetal", propanal + kEthyl + kMethyl + acetal("acetal", "O,O"))),
       "CCC(OC)OCC"},
      {"propanal methyl hemiacetal", molecule(rule("acetal", propanal + kMethyl + acetal("hemiacetal", "O,O"))), "CCC(O)OC"},
      {"acetone ethylene ketal (one divalent substituent)",
       molecule(rule("acetal", acetone + sub_word("ethylene", "-CC-") + acetal("ketal", "O,O"))), "CC1(C)OCCO1"},
      {"acetone diethyl mercaptal",
       molecule(rule("acetal", acetone + kEthyl + kEthyl + acetal("mercaptal", "S,S"))), "CCSC(C)(C)SCC"},
      {"acetone ethyl methyl monothioketal (a replacement prefix)",
       molecule(rule("acetal", acetone + kEthyl + kMethyl + acetal("ketal", "O,O", "<group value=\"S\">thio</group>"))),
       "CCOC(C)(C)SC"},
      {"acetone bis(methyl) selenoketal (a bracketed chalcogen)",
       molecule(rule("acetal", acetone + kMethyl + kMethyl + acetal("selenoketal", "[Se],O"))), "COC(C)(C)[Se]C"},
  });
  // The counterpart of the hemiacetal case: the same words under the name "acetal" need two
  // substituents.
  EXPECT_EQ(fixture::build_tree_xml(molecule(rule("acetal", propanal + kMethyl + acetal("acetal", "O,O")))).error,
            "incorrect number of substituents when forming acetal");
  // "bis" asks for two acetals, and propanal has one carbonyl to convert.
  EXPECT_EQ(fixture::build_tree_xml(
                molecule(rule("acetal", propanal + kMethyl + kMethyl +
                                            acetal("acetal", "O,O", "<multiplier value=\"2\">bis</multiplier>"))))
                .error,
            "Insufficient carbonyls to form 2 acetal");
}

// A chalcogen list shorter than two is refused with a clear text, also when a
// replacement prefix would read its second entry.
TEST(AcetalWordRules, AChalcogenListShorterThanTwoIsRefused) {
  const std::string acetone = full_word("acetone", "CC(=O)C");
  // The list has one entry, so the second substituent would have no chalcogen to bond to.
  const std::string one = term_word("ketal", "<functionalClass value=\"O\">ketal</functionalClass>");
  EXPECT_EQ(fixture::build_tree_xml(molecule(rule("acetal", acetone + kMethyl + kMethyl + one))).error,
            "Acetal functional class ketal names 1 chalcogens; two are needed");
  // The multiplier asks for two replacements by sulfur, while the list passed in below holds a
  // single oxygen.
  const std::string replaced =
      term_word("ketal", "<multiplier value=\"2\">di</multiplier><group value=\"S\">thio</group>"
                         "<functionalClass value=\"O\">ketal</functionalClass>");
  // The prefix step is called directly, so its own length check is reached without the acetal rule
  // refusing the short list first.
  std::vector<std::string> chalcogens{"O"};
  auto tree = parse_tree_from_xml(replaced);
  // A raw pointer into `tree`, which therefore has to stay in scope until the call is done.
  PtNode* fc = tree->descendants_named("functionalClass").front();
  // Caught by hand because the message is checked and not just the type; ADD_FAILURE covers the
  // case where nothing is thrown.
  try {
    apply_acetal_replacement_prefixes(fc, chalcogens);
    ADD_FAILURE() << "no error";
  } catch (const std::runtime_error& e) {
    EXPECT_STREQ(e.what(), "ketal only has two oxygen!");
  }
}

TEST(CarbonylDerivativeWordRules, OximesHydrazonesAndHaloximes) {
  const std::string acetone = full_word("acetone", "CC(=O)C");
  const std::string acetaldehyde = full_word("acetaldehyde", "CC=O");
  const std::string pentanedione = full_word("pentane-2,4-dione", "CC(=O)CC(C)=O");
  // `labels` again has one slot per atom: "N/" names the nitrogen of =NO and leaves its oxygen
  // without a label, while "N/N'" names both nitrogens of =NN.
  auto term = [](const std::string& text, const std::string& smiles, const std::string& labels,
                 const std::string& before = "") {
    return term_word(text, before + functional_group(smiles, text, "labels=\"" + labels + "\""));
  };
  // The group's leading double bond takes the place of the carbonyl oxygen. A multiplier of 2
  // converts both carbonyls of the dione. The haloxime is written as two parts split by a dot: the
  // oxime goes on the carbonyl carbon and the chlorine replaces that carbon's hydrogen, so
  // acetaldehyde gives CC(Cl)=NO. The phenylhydrazone arrives as a substituent word with no
  // functional term at all.
  expect_rdkit_equal({
      {"acetone oxime", molecule(rule("carbonylDerivative", acetone + term("oxime", "=NO", "N/"))), "CC(C)=NO"},
      {"acetaldehyde hydrazone", molecule(rule("carbonylDerivative", acetaldehyde + term("hydrazone", "=NN", "N/N'"))), "CC=NN"},
      {"acetone semicarbazone",
       molecule(rule("carbonylDerivative",
                     acetone + term_word("semicarbazone", functional_group("=NNC(N)=O", "semicarbazone")))),
       "CC(C)=NNC(N)=O"},
      {"pentane-2,4-dione dioxime",
       molecule(rule("carbonylDerivative", pentanedione + term("dioxime", "=NO", "N/", "<multiplier value=\"2\">di</multiplier>"))),
       "CC(=NO)CC(C)=NO"},
      {"acetaldehyde chloroxime (a haloxime)",
       molecule(rule("carbonylDerivative", acetaldehyde + term_word("chloroxime", functional_group("=NO.Cl-", "chloroxime")))),
       "CC(Cl)=NO"},
      {"acetone phenylhydrazone (a substituent word)",
       molecule(rule("carbonylDerivative", acetone + sub_word("phenylhydrazone", "=NNc1ccccc1"))), "CC(C)=NNc1ccccc1"},
  });
  // Acetone's carbonyl carbon carries two methyls and no hydrogen, so the chlorine has nothing to
  // replace.
  EXPECT_EQ(fixture::build_tree_xml(molecule(rule("carbonylDerivative",
                                                  acetone + term_word("chloroxime", functional_group("=NO.Cl-", "chloroxime")))))
                .error,
            "Insufficient substitutable hydrogen for haloxime");
  EXPECT_EQ(fixture::build_tree_xml(
                molecule(rule("carbonylDerivative", acetone + term("trioxime", "=NO", "N/", "<multiplier value=\"3\">tri</multiplier>"))))
                .error,
            "Insufficient carbonyl groups found!");
}

TEST(OxideWordRules, HeteroatomOxidesEpoxidesAndElementOxides) {
  const std::string oxide = term_word("oxide", functional_group("O", "oxide"));
  // What the oxygen lands on decides the bond. Nitrogen gets a charge-separated N+ and O-, sulfur
  // and phosphorus get a double bond, a C=C is bridged to an epoxide, and osmium takes four
  // double-bonded oxygens from its multiplier. The pyridine locant is written "1-", so the
  // trailing hyphen has to be dropped before it can match label 1.
  expect_rdkit_equal({
      {"trimethylamine oxide", molecule(rule("oxide", full_word("trimethylamine", "CN(C)C") + oxide)), "C[N+](C)(C)[O-]"},
      {"dimethyl sulfide oxide", molecule(rule("oxide", full_word("dimethyl sulfide", "CSC") + oxide)), "CS(C)=O"},
      {"trimethylphosphane oxide", molecule(rule("oxide", full_word("trimethylphosphane", "CP(C)C") + oxide)),
       "CP(C)(C)=O"},
      {"ethene oxide", molecule(rule("oxide", full_word("ethene", "C=C") + oxide)), "C1CO1"},
      {"osmium tetraoxide",
       molecule(rule("oxide", full_word("osmium", "[Os]", "type=\"elementaryAtom\"") +
                                  term_word("tetraoxide", "<multiplier value=\"4\">tetra</multiplier>" +
                                                              functional_group("O", "oxide")))),
       "O=[Os](=O)(=O)=O"},
      {"pyridine 1-oxide",
       molecule(rule("oxide", full_word("pyridine", "n1ccccc1", "type=\"ring\" labels=\"1/2/3/4/5/6\"") +
                                  term_word("oxide", "<locant>1-</locant>" + functional_group("O", "oxide")))),
       "[O-][n+]1ccccc1"},
  });
  // Here the locant points at a carbon that is already saturated. The name is refused, not turned
  // into a ketone or an alcohol.
  EXPECT_EQ(fixture::build_tree_xml(
                molecule(rule("oxide", full_word("propane", "CCC", "labels=\"numeric\"") +
                                           term_word("oxide", "<locant>2</locant>" + functional_group("O", "oxide")))))
                .error,
            "Locant 2 indicated oxide applied to carbon, but this would lead to hypervalency!");
}

TEST(SaltsAndChargeBalance, ElementaryAtomsAndRepeatedWordsBalanceTheCharge) {
  const std::string chloride = full_word("chloride", "[Cl-]");
  // The states string lists the common oxidation states before the colon and the maximum after it,
  // as in "2,3:6" for iron.
  auto element = [](const char* text, const char* smiles, const char* states) {
    return full_word(text, smiles, std::string("type=\"elementaryAtom\" commonOxidationStatesAndMax=\"") + states + "\"");
  };
  // Carries no value attribute, unlike the words made by full_word. Three of these under one rule
  // valued "triiodide" must merge into a single I3 anion of charge -1, not stay as three iodides.
  const std::string iodide = "<word type=\"full\"><root><group value=\"[I-]\">iod</group></root></word>";
  // Components are repeated or charged until the sum is zero. Calcium at +2 needs its one chloride
  // twice; aluminium at +3 and oxide at -2 meet at 6, giving two and three copies. For iron the
  // three chlorides are written out, so their total of -3 selects state 3 from "2,3".
  expect_rdkit_equal({
      {"sodium chloride", molecule(rule("simple", element("sodium", "[Na]", "1:1")) + rule("simple", chloride)),
       "[Na+].[Cl-]"},
      {"calcium chloride (the chloride repeated)",
       molecule(rule("simple", element("calcium", "[Ca]", "2:2")) + rule("simple", chloride)), "[Ca+2].[Cl-].[Cl-]"},
      {"sodium acetate", molecule(rule("simple", element("sodium", "[Na]", "1:1")) + rule("simple", kAcetate)),
       "CC(=O)[O-].[Na+]"},
      {"iron(III) chloride by common states",
       molecule(rule("simple", element("iron", "[Fe]", "2,3:6")) +
                "<wordRule wordRule=\"simple\"><word type=\"full\"><root><group value=\"[Cl-]\">chlor</group></root></word>"
                "</wordRule>" +
                "<wordRule wordRule=\"simple\"><word type=\"full\"><root><group value=\"[Cl-]\">chlor</group></root></word>"
                "</wordRule>" +
                "<wordRule wordRule=\"simple\"><word type=\"full\"><root><group value=\"[Cl-]\">chlor</group></root></word>"
                "</wordRule>"),
       "[Fe+3].[Cl-].[Cl-].[Cl-]"},
      {"aluminium oxide (both words repeated: charges +3 and -2)",
       molecule(rule("simple", element("aluminium", "[Al]", "3:3")) + rule("simple", full_word("oxide", "[O-2]"))),
       "[Al+3].[Al+3].[O-2].[O-2].[O-2]"},
      {"potassium triiodide",
       molecule(rule("simple", element("potassium", "[K]", "1:1")) +
                "<wordRule wordRule=\"simple\" value=\"triiodide\">" + iodide + iodide + iodide + "</wordRule>"),
       "[K+].I[I-]I"},
  });
}

// A metal beside a neutral acid has no anion to balance it: refused, neither left as a
// cation nor turned into a neutral atom.
TEST(SaltsAndChargeBalance, AMetalBesideANeutralAcidIsRefused) {
  const std::string sodium =
      rule("simple", full_word("sodium", "[Na]", "type=\"elementaryAtom\" commonOxidationStatesAndMax=\"1:1\""));
  // Shared by both refusals, since a second sodium word changes the amount of unbalanced charge
  // but not the reason for the error.
  const std::string refused = "ZODEV port: deferred feature: cations whose charge no anion of the name balances";
  EXPECT_EQ(fixture::build_tree_xml(molecule(sodium + rule("simple", kAceticAcid))).error, refused);
  EXPECT_EQ(fixture::build_tree_xml(molecule(sodium + sodium + rule("simple", kAceticAcid))).error, refused);
  // The control case: the same sodium rule builds beside acetate, so it is the missing negative
  // charge of the acid that causes the refusals above.
  EXPECT_EQ(fixture::build_tree_xml(molecule(sodium + rule("simple", kAcetate))).error, "");
}

// With the sodium word unrepeatable (its first leaf is a multiplier), the net charge
// of -1 is removed from the acetylide: one of its carbons takes a hydrogen.
TEST(SaltsAndChargeBalance, AnAcetylideTakesBackAProton) {
  // Sodium is +1 and the acetylide -2. Repeating sodium would balance them, but the leading
  // multiplier rules that out, which forces the step under test.
  const std::string sodium =
      "<wordRule wordRule=\"simple\"><word type=\"full\"><root><multiplier value=\"1\">mono</multiplier>"
      "<group value=\"[Na]\" type=\"elementaryAtom\" commonOxidationStatesAndMax=\"1:1\">sodium</group></root></word>"
      "</wordRule>";
  const std::string acetylide =
      "<wordRule wordRule=\"simple\" value=\"acetylide\">" + full_word("acetylide", "[C-]#[C-]") + "</wordRule>";
  expect_rdkit_equal({{"monosodium acetylide", molecule(sodium + acetylide), "[Na+].[C-]#C"}});
  // The charges add up as before, two carbons of -1 each against one sodium, but the acetylide is
  // now split over two groups. A rule valued "acetylide" is expected to hold one, so this is an
  // error and no hydrogen is added.
  const std::string two_groups = "<wordRule wordRule=\"simple\" value=\"acetylide\">" + full_word("a", "[C-]") +
                                 full_word("b", "[C-]") + "</wordRule>";
  EXPECT_EQ(fixture::build_tree_xml(molecule(sodium + two_groups)).error, "ZODEV Bug: Unexpected acetylide representation");
}

TEST(AdditionCompounds, GroupsFillTheCentralAtom) {
  auto element = [](const char* text, const char* smiles, const char* states) {
    return full_word(text, smiles, std::string("type=\"elementaryAtom\" commonOxidationStatesAndMax=\"") + states + "\"");
  };
  const std::string fluoride = term_word("fluoride", functional_group("F", "fluoride"));
  const std::string hydride = term_word("hydride", functional_group("[H]", "hydride"));
  // Without a multiplier the common oxidation state sets the number of groups, three for boron.
  // Aluminium would also take three hydrides, but the lithium cation beside it calls for a fourth
  // and a charge of -1. Sulfur lists the states 2, 4 and 6, and there the explicit multiplier
  // fixes the count.
  expect_rdkit_equal({
      {"boron fluoride (three by the common state)",
       molecule(rule("additionCompound", element("boron", "[B]", "3:3") + fluoride)), "FB(F)F"},
      {"lithium aluminium hydride (the fourth hydride and the charge)",
       molecule(rule("simple", element("lithium", "[Li]", "1:1")) +
                rule("additionCompound", element("aluminium", "[Al]", "3:3") + hydride)),
       "[Li+].[AlH4-]"},
      {"sulfur hexafluoride (a multiplier)",
       molecule(rule("additionCompound", element("sulfur", "[S]", "2,4,6:6") +
                                             term_word("hexafluoride", "<multiplier value=\"6\">hexa</multiplier>" +
                                                                           functional_group("F", "fluoride")))),
       "FS(F)(F)(F)(F)F"},
  });
}

TEST(GlycolAndEtherWordRules, GlycolsEthersAndMonovalentGroups) {
  // Open bonds decide how often a part is copied: one ethyl serves both ends of the ether oxygen,
  // and the two ends of ethylene take a cyanide each though the term has no multiplier. The glycol
  // ether starts from a complete OCCO word, and its single methyl caps one oxygen and leaves the
  // other as a hydroxyl.
  expect_rdkit_equal({
      {"ethylene glycol",
       molecule(rule("glycol", sub_word("ethylene", "-CC-") +
                                   term_word("glycol", "<functionalClass value=\"O\">glycol</functionalClass>"))),
       "OCCO"},
      {"ethylene glycol monomethyl ether",
       molecule(rule("glycolEther", full_word("ethylene glycol", "OCCO") + kMethyl + term_word("ether", ""))), "COCCO"},
      {"ethyl methyl ether",
       molecule(rule("divalentFunctionalGroup", kEthyl + kMethyl + term_word("ether", functional_group("O", "ether")))),
       "CCOC"},
      {"diethyl ether (one radical word for both ends)",
       molecule(rule("divalentFunctionalGroup", kEthyl + term_word("ether", functional_group("O", "ether")))), "CCOCC"},
      {"ethyl methyl ketone",
       molecule(rule("divalentFunctionalGroup", kEthyl + kMethyl + term_word("ketone", functional_group("C=O", "ketone")))),
       "CCC(C)=O"},
      {"ethyl alcohol",
       molecule(rule("monovalentFunctionalGroup", kEthyl + term_word("alcohol", functional_group("O", "alcohol")))), "CCO"},
      {"ethylene dicyanide (one group copied)",
       molecule(rule("monovalentFunctionalGroup",
                     sub_word("ethylene", "-CC-") + term_word("cyanide", functional_group("C#N", "cyanide")))),
       "N#CCCC#N"},
  });
}

TEST(AlcoholEsterWordRule, EstersOrTwoComponents) {
  const std::string ethanol = full_word("ethanol", "CCO");
  // Atoms 3, 4 and 5 are the three charged oxygens. One ethanol uses one of them, and the expected
  // ester has the other two as neutral hydroxyls.
  const std::string phosphate = full_word("phosphate", "P(=O)([O-])([O-])[O-]", "functionalIDs=\"3,4,5\"");
  const std::string tfa = full_word("trifluoroacetate", "[O-]C(=O)C(F)(F)F", "functionalIDs=\"1\"");
  expect_rdkit_equal({
      {"ethanol phosphate", molecule(rule("potentialAlcoholEster", ethanol + phosphate)), "CCOP(=O)(O)O"},
      {"ethanol acetate", molecule(rule("potentialAlcoholEster", ethanol + kAcetate)), "CCOC(C)=O"},
  });
  // Trifluoroacetate names a salt's anion (a peptide's), never an ester: beside a
  // compound with no nitrogen to take its proton it is no salt either, and handing
  // the charge back would give the compound beside the free acid.
  const fixture::Built tfa_salt = fixture::build_tree_xml(molecule(rule("potentialAlcoholEster", ethanol + tfa)));
  // Matches a part of the message, so the text around it may change. If the tree built after all,
  // the error is empty, the search finds nothing and the streamed SMILES shows what came out.
  EXPECT_NE(tfa_salt.error.find("an anion beside a neutral compound that is no base"), std::string::npos)
      << tfa_salt.smiles;
}

// The first test ignores case and hyphens and finds the name inside a longer one, even without its
// final "e", but the "tri" must be there. The second ignores case too, yet accepts a prefixed form
// such as "orthophosphate" and rejects trailing letters, as "phosphatex" shows.
TEST(AlcoholEsterWordRule, AcidWordsItTests) {
  EXPECT_TRUE(mentions_trifluoroacetate("Trifluoroacetat"));
  EXPECT_TRUE(mentions_trifluoroacetate("ethyl tri-fluoro-acetate"));
  EXPECT_FALSE(mentions_trifluoroacetate("fluoroacetate"));
  EXPECT_TRUE(is_polybasic_ester_acid_word("orthophosphate"));
  EXPECT_TRUE(is_polybasic_ester_acid_word("Sulfate"));
  EXPECT_FALSE(is_polybasic_ester_acid_word("acetate"));
  EXPECT_FALSE(is_polybasic_ester_acid_word("phosphatex"));
}

// In NCC=O atom 1 is the nitrogen and atom 3 the carbonyl carbon, matching defaultInID and outIDs.
// Two residues joined head to tail and then closed give the six-membered ring O=C1CNC(=O)CN1. The
// polymer unit has two open ends, and each becomes a labelled dummy atom, [*:1] and [*:2], not a
// hydrogen.
TEST(CyclicPeptidesAndPolymers, RingClosureAndLabelledEnds) {
  // A dipeptide chain with its last open end on the carbonyl carbon of the second
  // residue; the ring closes onto the nitrogen (default atom) of the first.
  expect_rdkit_equal({
      {"cyclo(glycylglycyl)",
       molecule(rule("cyclicPeptide", "<word type=\"functionalTerm\">cyclo</word>" +
                                          std::string("<word type=\"full\"><substituent>"
                                                      "<group type=\"aminoAcid\" value=\"NCC=O\" outIDs=\"3\" defaultInID=\"1\">glycyl</group>"
                                                      "</substituent><root>"
                                                      "<group type=\"aminoAcid\" value=\"NCC=O\" outIDs=\"3\" defaultInID=\"1\">glycyl</group>"
                                                      "</root></word>"))),
       "O=C1CNC(=O)CN1"},
      // The end labels of a repeat unit reach the unified molecule.
      {"poly(methylene)", molecule(rule("polymer", "<word type=\"functionalTerm\">poly</word>" + sub_word("methylene", "-C-"))),
       "[*:1]C[*:2]"},
  });
}

}  // namespace
}  // namespace quorvane::naming
