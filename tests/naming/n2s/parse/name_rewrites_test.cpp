/*
 * Checks rewrites that turn one way of writing a chemical name into another, as plain text in and
 * plain text out. A rewrite that does not apply gives an empty string, an empty list or an empty
 * name field, and the lists of near misses hold it to that. Where a text can be read in more than
 * one way, the rewrite returns several candidates and their order is part of the expectation. Some
 * helpers are tested beside the rewrite they belong to. The tests share no state.
 */
#include "naming/n2s/parse/name_rewrites.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace quorvane::naming {
namespace {

using Texts = std::vector<std::string>;

// "3-O-methyl" becomes "3-(methyloxy)". If a hydroxy prefix names the same locant, that hydroxy is
// the oxygen now etherified and must go, or the atom would carry two: 2,3-dihydroxy beside
// 2-O-methyl is left as 3-hydroxy. A stereo suffix on the removed locant moves to the ether, as
// 3beta does.
TEST(OLocantRewrites, WritesEtherPrefixes) {
  EXPECT_EQ(o_locant_rewrites("5,7-dihydroxy-3-O-methylflavone"), Texts{"5,7-dihydroxy-3-(methyloxy)flavone"});
  EXPECT_EQ(o_locant_rewrites("2-O-methyl-2,3-dihydroxypropanal"), Texts{"2-(methyloxy)-3-hydroxypropanal"});
  EXPECT_EQ(o_locant_rewrites("3-O-methyl-3beta,5alpha-dihydroxycholestane"),
            Texts{"3beta-(methyloxy)-5alpha-hydroxycholestane"});
  // Near misses: a multiplier between the locants and the O, a letter joined to the locant, a word
  // that is no alkyl group, a letter for a locant, and empty text.
  for (const char* none : {"2,3,4-tri-O-methylglucose", "x3-O-methylflavone", "3-O-acetone", "a-O", ""})
    EXPECT_TRUE(o_locant_rewrites(none).empty()) << none;
  // Both forms rewritten, never only the first; at most six candidates.
  const Texts two = o_locant_rewrites("3-O-methyl-4-O-ethylglucitol");
  // An empty list would let the loop below pass without checking a single candidate.
  ASSERT_FALSE(two.empty());
  for (const std::string& t : two) EXPECT_EQ(t.find("-O-"), std::string::npos) << t;
  EXPECT_LE(o_locant_rewrites("2-O-methyl-3-O-methyl-4-O-methyl-5-O-methyl-6-O-methylylylylglucitol").size(), 6u);
  std::string suffix = "x";
  // Locants are compared whole: 4 must not remove the hydroxy at 4a, so the text comes back
  // unchanged.
  EXPECT_EQ(drop_hydroxy_locant("4a-hydroxy-2-x", "4", suffix), "4a-hydroxy-2-x");
  // The second argument is the index of the hyphen before the O. From index 5 the search runs back
  // over "beta" and the 3 to 0; a letter before the digit, or nothing before the hyphen, gives -1.
  EXPECT_EQ(o_locant_start("3beta-O-", 5), 0);
  EXPECT_EQ(o_locant_start("a3-O-", 2), -1);
  EXPECT_EQ(o_locant_start("-O-", 0), -1);
}

// The acid form keeps the hydrogens of the monoester, no more and no fewer; two
// locants on one phosphate are the cyclic diester.
TEST(NucleotidePhosphateRewrite, ReadsAcidFormsAndCyclicPhosphates) {
  // A chain of n phosphates has n + 2 acid hydrogens and one ester bond uses one, so dihydrogen
  // goes with phosphate, trihydrogen with diphosphate and tetrahydrogen with triphosphate. A
  // cyclic diester uses two and keeps one. Without locants, "cyclic" means 3',5' and an -ylic acid
  // means 5', while a written 3' is kept.
  const std::pair<const char*, const char*> cases[] = {
      {"adenosine 5'-(dihydrogen phosphate)", "adenosine 5'-phosphate"},
      {"adenosine 5'-(trihydrogen diphosphate)", "adenosine 5'-diphosphate"},
      {"guanosine 5'-(tetrahydrogen triphosphate)", "guanosine 5'-triphosphate"},
      {"thymidine 3',5'-bis(dihydrogen phosphate)", "thymidine 3',5'-bisphosphate"},
      {"guanosine 3',5'-cyclic monophosphate", "guanosine 3',5'-phosphate"},
      {"adenosine 3':5'-cyclic phosphate", "adenosine 3',5'-phosphate"},
      {"adenosine cyclic 3',5'-phosphate", "adenosine 3',5'-phosphate"},
      {"adenosine 3',5'-(hydrogen phosphate)", "adenosine 3',5'-phosphate"},
      {"cyclic adenosine monophosphate", "adenosine 3',5'-phosphate"},
      {"deoxyguanylic acid", "2'-deoxyguanosine 5'-phosphate"},
      {"3'-adenylic acid", "adenosine 3'-phosphate"},
      {"inosinic acid", "inosine 5'-phosphate"},
  };
  for (const auto& [name, rewritten] : cases) EXPECT_EQ(nucleotide_phosphate_rewrite(name), rewritten) << name;
  // The first two have the wrong number of hydrogens for one ester bond, and "bis" needs two
  // locants. A name already in the plain form gives an empty string, not itself.
  for (const char* none : {"adenosine 5'-(hydrogen phosphate)", "adenosine 5'-(dihydrogen diphosphate)",
                           "thymidine 3'-bis(dihydrogen phosphate)", "cyclic ethanol monophosphate", "adenylic",
                           "adenosine 5'-phosphate"})
    EXPECT_EQ(nucleotide_phosphate_rewrite(none), "") << none;
}

// Descriptors written into the locants are taken out into brackets while the numbers stay behind
// as locants.
TEST(StereoRewrites, MovesAndBracketsDescriptors) {
  // The front position comes first, the place where the list stood second.
  EXPECT_EQ(stereo_rewrites("hexa-2E,4Z-dienoic acid"),
            (Texts{"(2E,4Z)-hexa-2,4-dienoic acid", "hexa-(2E,4Z)-2,4-dienoic acid"}));
  // The 2 may serve both the descriptor and the amino group, or the descriptor alone; the
  // candidates cover both readings in that order.
  EXPECT_EQ(stereo_rewrites("2S-aminopropanoic acid"),
            (Texts{"(2S)-2-aminopropanoic acid", "(2S)-aminopropanoic acid"}));
  // A stereo bracket already at the front takes in the new descriptor, so the name does not end up
  // with two.
  EXPECT_EQ(stereo_rewrites("(2S)-hex-4E-enoic acid").front(), "(2S,4E)-hex-4-enoic acid");
  EXPECT_EQ(stereo_rewrites("17-beta-hydroxyandrost-4-en-3-one"), Texts{"17beta-hydroxyandrost-4-en-3-one"});
  EXPECT_EQ(stereo_rewrites("5alphaH-cholestane"), Texts{"(5alphaH)-cholestane"});
  // The E in "2Ethyl" begins a word and is no descriptor; a list already in brackets is not found
  // again.
  EXPECT_TRUE(find_stereo_locant_lists("2Ethyl-x").empty());
  EXPECT_TRUE(find_stereo_locant_lists("(2E)-but-2-ene").empty());
  EXPECT_TRUE(stereo_rewrites("ethanol").empty());
  const auto lists = find_stereo_locant_lists("hexa-2E,4Z-dienoic acid");
  ASSERT_EQ(lists.size(), 1u);
  EXPECT_EQ(lists[0].locants, "2,4");
  EXPECT_EQ(lists[0].descriptors, (Texts{"2E", "4Z"}));
  EXPECT_TRUE(lists[0].before_ending);
  EXPECT_FALSE(lists[0].single);
  // Only a front bracket that holds descriptors is extended; "(x)" is not one, so a new bracket
  // goes before it.
  EXPECT_EQ(merge_front_stereo_descriptors("(2S)-x", {"3R"}), "(2S,3R)-x");
  EXPECT_EQ(merge_front_stereo_descriptors("(x)-y", {"3R"}), "(3R)-(x)-y");
  // The ester-word rewrite comes after the placements.
  EXPECT_EQ(stereo_rewrites("propane-1,2,3-triol 1,3-diacetate"), Texts{"1,3-bis(acetyloxy)propane-2-ol"});
}

// Each residue but the last takes its acyl name, and the last is written as the acid, the ester or
// the amide. A chiral residue without a prefix is read as L. Glycine has no stereocentre, so it
// gets no descriptor and "D-Gly" is refused.
TEST(PeptideShorthand, ExpandsResidueCodes) {
  struct Case {
    const char* shorthand;
    const char* expected;
  };
  // A single code needs an end group to count as shorthand: "Ala" is refused, "H-Ala" is read. The
  // cap's locant depends on the residue: N on an ester, N2 on an amide, which has a second
  // nitrogen, and 1 on proline, whose nitrogen is in the ring. "Ala-Asp-NH2" is refused, as
  // aspartic acid has two acid groups the amide could sit on. A ring needs at least two residues,
  // all written as acyl groups.
  const Case cases[] = {
      {"Ala-Gly", "L-alanyl-glycine"},
      {"H-Ala-Gly-OH", "L-alanyl-glycine"},
      {"Ala", ""},
      {"H-Ala", "L-alanine"},
      {"Boc-Ala-OMe", "methyl N-(tert-butoxycarbonyl)-L-alaninate"},
      {"Gly-OMe", "methyl glycinate"},
      {"Gly-NH2", "glycinamide"},
      {"Ac-Ala-NH2", "N2-acetyl-L-alaninamide"},
      {"Z-Pro-NH2", "1-[(benzyloxy)carbonyl]-L-prolinamide"},
      {"Ac-Trp-NH2", ""},
      {"pGlu-His-Pro-NH2", "5-oxo-L-prolyl-L-histidyl-L-prolinamide"},
      {"Ac-pGlu-Ala", ""},
      {"D-Ala-DL-Leu", "D-alanyl-DL-leucine"},
      {"D-Gly-Ala", ""},
      {"Ala-Gly-D", ""},
      {"Ala-beta-Ala", "L-alanyl-beta-alanine"},
      {"ala-GLY", "L-alanyl-glycine"},
      {"Ala-Asp-NH2", ""},
      {"Ala-Asp", "L-alanyl-L-aspartic acid"},
      {"cyclo(Gly-D-Pro)", "cyclo(glycyl-D-prolyl)"},
      {"Cyclo[Gly-D-Pro]", "cyclo(glycyl-D-prolyl)"},
      {"cyclo(Gly)", ""},
      {"Ala Gly", ""},
      {"  Ala-Gly\t", "L-alanyl-glycine"},
      {"Ala--Gly", ""},
      {"Ala-Xyz", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(expand_peptide_shorthand(c.shorthand), c.expected) << c.shorthand;
  // Empty parts are kept, so a leading, trailing or doubled hyphen still shows in the result.
  EXPECT_EQ(split_at_hyphens("-a--b-"), (Texts{"", "a", "", "b", ""}));
}

// The numbered acylate takes over the hydroxy at its locant, together with that locant's stereo
// suffix, and the parent loses one: a diol with a 17-acetate becomes an -ol, cholestenol an -ene.
// If the hydroxy is a prefix, the acyloxy replaces it there.
TEST(EsterWordRewrite, TurnsAcylateWordsIntoPrefixes) {
  struct Case {
    const char* name;
    const char* expected;
  };
  // The empty results have no hydroxy with a written locant to match: glycerol and estradiol do
  // not spell theirs out, and "cholesterol acetate" gives no number at all.
  const Case cases[] = {
      {"5alpha-androstane-3beta,17beta-diol 17-acetate", "17beta-(acetyloxy)-5alpha-androstane-3beta-ol"},
      {"propane-1,2,3-triol 1,3-diacetate", "1,3-bis(acetyloxy)propane-2-ol"},
      {"17beta-hydroxy-5alpha-androstan-3-one 17-acetate", "17beta-(acetyloxy)-5alpha-androstan-3-one"},
      {"(3beta)-cholest-5-en-3-ol 3-acetate", "(3beta)-3-(acetyloxy)cholest-5-ene"},
      {"glycerol 1,3-diacetate", ""},
      {"cholesterol", ""},
      {"acetic acid 2-acetate", ""},
      {"cholesterol acetate", ""},
      {"estradiol 3-benzoate", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(ester_word_rewrite(c.name), c.expected) << c.name;
  // The ending "ate" is exchanged for "yl"; "ate" alone leaves no stem and gives an empty string.
  EXPECT_EQ(acylate_to_acyl("benzoate"), "benzoyl");
  EXPECT_EQ(acylate_to_acyl("acetate"), "acetyl");
  EXPECT_EQ(acylate_to_acyl("chloroacetate"), "chloroacetyl");
  EXPECT_EQ(acylate_to_acyl("ate"), "");
  // The stereo word is split off as the suffix, but a prime belongs to the locant: 2' stays whole.
  const auto pairs = split_locant_list("3beta,2',17");
  ASSERT_EQ(pairs.size(), 3u);
  EXPECT_EQ(pairs[0].locant, "3");
  EXPECT_EQ(pairs[0].suffix, "beta");
  EXPECT_EQ(pairs[1].locant, "2'");
}

TEST(MultipliedParentRewrite, RepeatsThePrefixesOnPrimedLocants) {
  // The joining locants 4,4' mean two copies. Each prefix locant is repeated with a prime, 6 as
  // 6,6' and 3 as 3,3', the prefixes move to the front with a multiplier, and the bridge goes into
  // brackets so that it stays apart from them.
  const MultipliedParent m = multiplied_parent_rewrite("4,4'-thiobis(6-tert-butyl-3-methylphenol)");
  EXPECT_EQ(m.name, "6,6'-di-tert-butyl-3,3'-dimethyl-4,4'-(thio)diphenol");
  EXPECT_EQ(m.inner, "6-tert-butyl-3-methylphenol");
  EXPECT_EQ(m.bridge, "thiodi");
  EXPECT_EQ(m.copies, 2);
  // A multiplier inside the brackets is multiplied by the copies: two chloro on each of two rings
  // give tetrachloro on 2,2',6,6'.
  EXPECT_EQ(multiplied_parent_rewrite("4,4'-methylenebis(2,6-dichloroaniline)").name,
            "2,2',6,6'-tetrachloro-4,4'-(methylene)dianiline");
  // A prefix with a locant-free compound name in brackets takes "bis", not "di".
  EXPECT_EQ(multiplied_parent_rewrite("4,4'-methylenebis[2-(chloromethyl)phenol]").name,
            "2,2'-bis(chloromethyl)-4,4'-(methylene)diphenol");
  EXPECT_EQ(multiplied_parent_rewrite("4,4'-methylenebis(2,6-di-tert-butylphenol)").name,
            "2,2',6,6'-tetra-tert-butyl-4,4'-(methylene)diphenol");
  // With no prefixes to move, the brackets are simply opened and the bridge stays bare.
  EXPECT_EQ(multiplied_parent_rewrite("4,4'-oxybis(benzoic acid)").name, "4,4'-oxydibenzoic acid");
  // The class word after the parent is multiplied as well, since each copy brings its own
  // isocyanate.
  EXPECT_EQ(multiplied_parent_rewrite("4,4'-methylenebis(phenyl isocyanate)").name,
            "4,4'-methylenediphenyl diisocyanate");
  // The parent's own locants stay unprimed; "di(" serves as "bis(" does.
  EXPECT_EQ(multiplied_parent_rewrite("2,2'-oxybis(N,N-dimethylethan-1-amine)").name,
            "N,N',N,N'-tetramethyl-2,2'-(oxy)diethan-1-amine");
  EXPECT_EQ(multiplied_parent_rewrite("2,2'-oxydi(ethan-1-ol)").name, "2,2'-oxydiethan-1-ol");
  EXPECT_EQ(multiplied_parent_rewrite("1,1'-carbonyldi(1H-imidazole)").name, "1,1'-carbonyldi-1H-imidazole");
  // The bridge may hold brackets and a "bis(" of its own; only the multiplier before the parent
  // counts.
  EXPECT_EQ(multiplied_parent_rewrite("2,2'-[ethane-1,2-diylbis(oxy)]di(ethan-1-ol)").name,
            "2,2'-[ethane-1,2-diylbis(oxy)]diethan-1-ol");
  EXPECT_EQ(multiplied_parent_rewrite("2,2'-oxydi(acetic acid)").name, "2,2'-oxydiacetic acid");
  // No joining locants, one too few, an unlocanted prefix, primes inside.
  for (const char* none : {"methylenebis(2-chloroaniline)", "4-methylenebis(2-chloroaniline)",
                           "4,4'-methylenebis(chloroaniline)", "2,2'-oxydi(ethan-1-ol", "2,2'-(oxy)(ethyl)di(ethanol)",
                           "4,4'-methylenebis(2'-chloroaniline)", "bis(2-chloroethyl) ether", "4,4'-bis(x)",
                           "4,4'-methylenebis(2-chlorophenyl isocyanate)", ""})
    EXPECT_TRUE(multiplied_parent_rewrite(none).name.empty()) << none;
}

// The anion is written out once for each open bond of the alcohol part, so the multiplier has to
// agree with it: a diyl takes two and a triyl three. "tris" after a diyl, or "bis" or "tetrakis"
// after a triyl, is refused.
TEST(MultipliedAnionWords, RepeatTheBracketedAnionAfterAPolyvalentAlcoholPart) {
  EXPECT_EQ(multiplied_anion_words("ethane-1,2-diyl bis(2-methylprop-2-enoate)"),
            "ethane-1,2-diyl 2-methylprop-2-enoate 2-methylprop-2-enoate");
  EXPECT_EQ(multiplied_anion_words("oxydi(ethane-2,1-diyl) di(benzoate)"), "oxydi(ethane-2,1-diyl) benzoate benzoate");
  EXPECT_EQ(multiplied_anion_words("propane-1,2,3-triyl tris[2-chloroacetate]"),
            "propane-1,2,3-triyl 2-chloroacetate 2-chloroacetate 2-chloroacetate");
  EXPECT_EQ(multiplied_anion_words("tin(II) bis(2-ethylhexanoate)"), "tin(II) 2-ethylhexanoate 2-ethylhexanoate");
  // An anion of two words is repeated as a unit.
  EXPECT_EQ(multiplied_anion_words("magnesium bis(hydrogen carbonate)"),
            "magnesium hydrogen carbonate hydrogen carbonate");
  // The anion's own brackets are matched; a hydrate word stays after the salt.
  EXPECT_EQ(multiplied_anion_words("ethane-1,2-diyl bis(2-(methylamino)acetate)"),
            "ethane-1,2-diyl 2-(methylamino)acetate 2-(methylamino)acetate");
  EXPECT_EQ(multiplied_anion_words("calcium bis[(2S)-2-hydroxypropanoate] pentahydrate"),
            "calcium (2S)-2-hydroxypropanoate (2S)-2-hydroxypropanoate pentahydrate");
  // A monovalent or no alcohol part, an onium cation, no anion, unmatched brackets
  // inside, no bracket, a hydrate after no bracketed anion.
  for (const char* none : {"ethyl bis(2-chloroacetate)", "bis(2-chloroacetate)", "ethane-1,2-diyl bis(2-chloroethyl)",
                           "ammonium bis(acetate)", "pyridinium bis(acetate)", "calcium bis(2-(methylamino]acetate)",
                           "calcium acetate pentahydrate", "ethane-1,2-diyl dibenzoate",
                           "ethane-1,2-diyl tris(acetate)", "propane-1,2,3-triyl tetrakis(acetate)",
                           "propane-1,2,3-triyl bis(acetate)", "calcium bis(a b phosphate)", ""})
    EXPECT_EQ(multiplied_anion_words(none), "") << none;
}

// "bis(" turns into "di" and the acid's brackets go, while brackets round the bridge stay. The
// result is a single multiplied acid word joined to its bridge.
TEST(MultipliedAcidWord, ABridgeMultipliesTheBracketedAcid) {
  EXPECT_EQ(multiplied_acid_word("(1-hydroxyethane-1,1-diyl)bis(phosphonic acid)"),
            "(1-hydroxyethane-1,1-diyl)diphosphonic acid");
  EXPECT_EQ(multiplied_acid_word("methylenebis(phosphonic acid)"), "methylenediphosphonic acid");
  EXPECT_EQ(multiplied_acid_word("benzene-1,3,5-triyltris(boronic acid)"), "benzene-1,3,5-triyltriboronic acid");
  // No bridge, an acid of several words or with locants, a bridge of two words.
  for (const char* none : {"bis(phosphonic acid)", "methylenebis(acetic acid ester)", "methylenebis(2-chloroacetic acid)",
                           "ethyl methylenebis(phosphonic acid)", "(propane-2,2-diyl)bis(phenol)", ""})
    EXPECT_EQ(multiplied_acid_word(none), "") << none;
}

// The label's count must equal the number of locants: three alphas need d3, and a bare "d" stands
// for one. The locants then go to the front with the matching multiplier.
TEST(GreekDeuteriumLabel, OneDeuteriumOnEachGreekLocant) {
  EXPECT_EQ(greek_deuterium_label_rewrite("toluene-alpha,alpha,alpha-d3"), "alpha,alpha,alpha-trideuteriotoluene");
  EXPECT_EQ(greek_deuterium_label_rewrite("toluene-alpha-d"), "alpha-deuteriotoluene");
  EXPECT_EQ(greek_deuterium_label_rewrite("ethylbenzene-alpha,alpha,beta-d3"), "alpha,alpha,beta-trideuterioethylbenzene");
  // A count other than the locants', numeric locants, no label, a name of several words.
  for (const char* none : {"toluene-alpha,alpha-d3", "toluene-alpha-d2", "toluene-4-d", "toluene-d3", "alpha-chlorotoluene",
                           "benzyl alcohol-alpha,alpha-d2", ""})
    EXPECT_EQ(greek_deuterium_label_rewrite(none), "") << none;
}

// The multiplier becomes the first figure of a ratio at the end, so bis gives (2:1) and tetrakis
// (4:1).
TEST(MultipliedCationWords, ReadTheBracketedCationAsTheRatioBesideItsAnion) {
  EXPECT_EQ(multiplied_cation_words("bis(tetrabutylammonium) sulfate"), "tetrabutylammonium sulfate (2:1)");
  EXPECT_EQ(multiplied_cation_words("tris(tetrabutylammonium) phosphate"), "tetrabutylammonium phosphate (3:1)");
  EXPECT_EQ(multiplied_cation_words("tetrakis(tetrabutylammonium) diphosphate"),
            "tetrabutylammonium diphosphate (4:1)");
  // "hydrogen phosphate" counts as one anion although it is two words; "sulfate hydrate" below
  // does not.
  EXPECT_EQ(multiplied_cation_words("bis(sodium) hydrogen phosphate"), "sodium hydrogen phosphate (2:1)");
  // No cation, brackets inside, more anion words than one, a ratio already, no anion.
  for (const char* none : {"bis(2-chloroethyl) ether", "bis(2-(dimethylamino)ethylammonium) sulfate",
                           "bis(tetrabutylammonium) sulfate hydrate", "bis(tetrabutylammonium) sulfate (1:1)",
                           "bis(tetrabutylammonium)", "tetrabutylammonium sulfate", ""})
    EXPECT_EQ(multiplied_cation_words(none), "") << none;
}

// The chain is numbered from the acid carbon and the ring sits on its last carbon: butyric acid
// has four, hence 4-(indol-3-yl), and acetic acid two. Carbinol has a single carbon and needs no
// locant.
TEST(ConjunctiveRewrite, PutsTheRingOnTheChainsFarEnd) {
  EXPECT_EQ(conjunctive_rewrite("indole-3-butyric acid"), "4-(indol-3-yl)butanoic acid");
  EXPECT_EQ(conjunctive_rewrite("benzofuran-3-acetic acid"), "2-(benzofuran-3-yl)acetic acid");
  EXPECT_EQ(conjunctive_rewrite("indole-3-carbinol"), "(indol-3-yl)methanol");
  // Refused are a suffix that is no chain, a ring without a locant, a locant without a ring, two
  // chains on one ring, and an ester.
  for (const char* other : {"indole-3-carbaldehyde", "benzeneacetic acid", "3-acetic acid", "indole-3,5-diacetic acid",
                            "methyl indole-3-acetate"})
    EXPECT_EQ(conjunctive_rewrite(other), "") << other;
}

// Only a hydrazine followed by a locant is renamed; what stands before it and the locants after it
// stay as they are. Names such as "phenylhydrazine" or "hydrazinecarboxamide" have no such locant
// and are left to their usual reading.
TEST(HydrazineLocantRewrite, ReadsLocantedHydrazineAsDiazane) {
  EXPECT_EQ(hydrazine_locant_rewrite("diethyl hydrazine-1,2-dicarboxylate"), "diethyl diazane-1,2-dicarboxylate");
  EXPECT_EQ(hydrazine_locant_rewrite("2-benzylidenehydrazine-1-carboxamide"), "2-benzylidenediazane-1-carboxamide");
  EXPECT_EQ(hydrazine_locant_rewrite("4-(2-phenylhydrazin-1-yl)pyridine"), "4-(2-phenyldiazan-1-yl)pyridine");
  for (const char* other : {"phenylhydrazine", "hydrazinecarboxamide", "benzoic acid hydrazide", "hydrazinium chloride",
                            "hydrazinyl"})
    EXPECT_EQ(hydrazine_locant_rewrite(other), "") << other;
}

// The ester's alkyl word becomes the S-substituent, in brackets so that any group name fits, and
// N-locants are carried over.
TEST(CarbamimidothioateRewrite, ReadsTheEsterAsAnSSubstitutedIsothiourea) {
  EXPECT_EQ(carbamimidothioate_rewrite("methyl carbamimidothioate"), "S-(methyl)isothiourea");
  EXPECT_EQ(carbamimidothioate_rewrite("dodecyl N,N'-diethylcarbamimidothioate"),
            "S-(dodecyl)-N,N'-diethylisothiourea");
  // A phenyl without a locant does not say which nitrogen holds it, so it is refused; so are a
  // salt word after the ester, the free acid and a different parent.
  for (const char* other : {"methyl phenylcarbamimidothioate", "methyl carbamimidothioate hydroiodide",
                            "carbamimidothioic acid", "methyl carbamothioate"})
    EXPECT_EQ(carbamimidothioate_rewrite(other), "") << other;
}

// The doubled hyphen splits the name only when a ratio follows and there are exactly two
// components; a single hyphen may belong to a name.
TEST(AdditionCompoundRewrite, SplitsAtTheDoubledHyphenBeforeARatio) {
  EXPECT_EQ(addition_compound_rewrite("pyridine--borane (1/1)"), "pyridine compound with borane (1/1)");
  EXPECT_EQ(addition_compound_rewrite("piperazine--acetic acid (1/2)"), "piperazine compound with acetic acid (1/2)");
  for (const char* other : {"pyridine--borane", "benzene--ethanol--water (1/1/1)", "--borane (1/1)",
                            "pyridine-borane (1/1)"})
    EXPECT_EQ(addition_compound_rewrite(other), "") << other;
}

}  // namespace
}  // namespace quorvane::naming
