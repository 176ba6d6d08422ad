// Inorganic and functional-class names whose words, read one by one, give another
// compound than the one chemists mean: each reads to that compound (judged by
// RDKit) or is refused.
#include <gtest/gtest.h>

#include <string>

#include "naming/n2s/name_cases.h"

namespace quorvane::naming {
namespace {

// An unmultiplied amide after an acyl group of two or three free valences fills
// each of them, as a halide does ("sulfuryl chloride" is SO2Cl2): bonding it once
// had made the imide HN=SO2 of "sulfuryl amide", HN=C=O of "carbonyl amide".
TEST(InorganicNameReadings, AnAmideFillsEveryValenceOfItsGroup) {
  fixture::expect_names_give({
      {"sulfuryl amide", "NS(N)(=O)=O"},
      {"sulfurylamide", "NS(N)(=O)=O"},
      {"sulfuryl diamide", "NS(N)(=O)=O"},
      {"sulfamide", "NS(N)(=O)=O"},
      {"sulfuryl chloride", "ClS(Cl)(=O)=O"},
      {"sulfuryl dimethylamide", "CN(C)S(=O)(=O)N(C)C"},
      {"thionyl amide", "NS(N)=O"},
      {"carbonyl amide", "NC(N)=O"},
      {"phosphoryl amide", "NP(N)(N)=O"},
      {"thiophosphoryl amide", "NP(N)(N)=S"},
      {"benzoyl amide", "NC(=O)c1ccccc1"},
  });
  // Not a group whose valences sit on different atoms: that would be a diamine.
  fixture::expect_names_refused({"propylene amide"});
}

// "Sulfur monochloride" is the old name of S2Cl2, from its formula SCl, and so the
// selenium one; "disulfur dichloride" and the other halides of a counted pair of
// nonmetal atoms bond the pair and share the halides. A monohalide or pair halide
// no valency or common state of the element allows, a mono-pseudohalide, a metal
// pair (Al2Cl6 is bridged) and mercury(I) are refused; "arsenic" and "diarsenic"
// before a halide are the element, not an acid.
TEST(InorganicNameReadings, HalidesOfElementPairs) {
  fixture::expect_names_give({
      {"sulfur monochloride", "ClSSCl"},
      {"sulfur monobromide", "BrSSBr"},
      {"selenium monochloride", "Cl[Se][Se]Cl"},
      {"disulfur dichloride", "ClSSCl"},
      {"disulfur decafluoride", "FS(F)(F)(F)(F)S(F)(F)(F)(F)F"},
      {"diphosphorus tetrachloride", "ClP(Cl)P(Cl)Cl"},
      {"disilicon hexachloride", "Cl[Si](Cl)(Cl)[Si](Cl)(Cl)Cl"},
      {"dinitrogen tetrafluoride", "FN(F)N(F)F"},
      {"diarsenic tetraiodide", "I[As](I)[As](I)I"},
      {"arsenic trichloride", "Cl[As](Cl)Cl"},
      {"sulfur dichloride", "ClSCl"},
      {"iodine monochloride", "ClI"},
      {"bromine monochloride", "ClBr"},
      {"nitrogen monoxide", "[N]=O"},
  });
  fixture::expect_names_refused({"phosphorus monochloride", "tellurium monochloride", "boron monofluoride",
                                 "tin monochloride", "xenon monofluoride", "sulfur monocyanide",
                                 "mercury monochloride", "disulfur trichloride", "diphosphorus hexachloride",
                                 "dialuminium hexachloride", "diiron hexachloride", "sulfur chloride"});
}

// Hydrogen words go onto the anion's oxygens, in a hydrate too: the two of
// "dihydrogen" beside another cation had stayed as H+ ions beside a phosphate.
// CAN is (NH4)2Ce(NO3)6 whichever order its cation words come in.
TEST(InorganicNameReadings, AcidSaltsAndDoubleSalts) {
  fixture::expect_names_give({
      {"sodium dihydrogen phosphate", "[Na+].OP(O)([O-])=O"},
      {"sodium dihydrogen phosphate monohydrate", "[Na+].OP(O)([O-])=O.O"},
      {"potassium dihydrogen phosphate monohydrate", "[K+].OP(O)([O-])=O.O"},
      {"disodium hydrogen phosphate heptahydrate", "[Na+].[Na+].OP([O-])([O-])=O.O.O.O.O.O.O.O"},
      {"cerium(IV) ammonium nitrate",
       "[NH4+].[NH4+].[Ce+4].O=[N+]([O-])[O-].O=[N+]([O-])[O-].O=[N+]([O-])[O-].O=[N+]([O-])[O-]."
       "O=[N+]([O-])[O-].O=[N+]([O-])[O-]"},
  });
}

// Manganate is MnO4(2-). An anion that names a family of formulas is refused
// beside an uncounted cation: an alkali titanate (Li2TiO3 and the spinel
// Li4Ti5O12), a silicate (water glass, not Na4SiO4), a borate (borax, not Na3BO3),
// lithium manganate (the LiMn2O4 spinel of batteries); barium titanate, a meta- or
// ortho- anion or a counted cation says which.
TEST(InorganicNameReadings, OxoanionSaltsBalanceOrAreRefused) {
  fixture::expect_names_give({
      {"potassium manganate", "[K+].[K+].[O-][Mn]([O-])(=O)=O"},
      {"dilithium manganate", "[Li+].[Li+].[O-][Mn]([O-])(=O)=O"},
      {"barium titanate", "[Ba+2].[O-][Ti]([O-])=O"},
      {"lithium metatitanate", "[Li+].[Li+].[O-][Ti]([O-])=O"},
      {"dilithium titanate", "[Li+].[Li+].[O-][Ti]([O-])=O"},
      {"sodium metasilicate", "[Na+].[Na+].[O-][Si]([O-])=O"},
      {"sodium orthosilicate", "[Na+].[Na+].[Na+].[Na+].[O-][Si]([O-])([O-])[O-]"},
      {"trisodium borate", "[Na+].[Na+].[Na+].[O-]B([O-])[O-]"},
      {"sodium metaborate", "[Na+].[O-]B=O"},
      {"tetraethyl silicate", "CCO[Si](OCC)(OCC)OCC"},
      {"trimethyl borate", "COB(OC)OC"},
  });
  fixture::expect_names_refused({"lithium titanate", "sodium titanate", "potassium titanate", "sodium silicate",
                                 "calcium silicate", "sodium borate", "zinc borate", "ammonium borate",
                                 "lithium manganate"});
}

// Hemi and sesqui before an anion: beside a base they count the acid per molecule of
// it; beside a cation, whose count the charge balance sets, they name no salt (more
// in the audit list).
TEST(InorganicNameReadings, HemiAndSesquiBeforeAnAnion) {
  fixture::expect_names_give({
      {"pyridine hemisulfate", "c1ccncc1.c1ccncc1.OS(=O)(=O)O"},
      {"guanidine hemicarbonate", "NC(N)=N.NC(N)=N.OC(O)=O"},
  });
  fixture::expect_names_refused({"magnesium hemisulfate", "sodium hemisulfate", "ammonium hemisulfate",
                                 "potassium sesquicarbonate", "hemisulfate"});
}

// A bracketed parent after "di" or "bis" with its own locants is the multiplied
// parent: 2,2'-oxydi(ethan-1-ol) is diethylene glycol, as 2,2'-oxydiethanol is.
TEST(InorganicNameReadings, MultipliedParentsInBrackets) {
  fixture::expect_names_give({
      {"2,2'-oxydi(ethan-1-ol)", "OCCOCCO"},
      {"2,2'-oxybis(ethan-1-ol)", "OCCOCCO"},
      {"2,2'-oxydiethanol", "OCCOCCO"},
      {"2,2'-thiodiethanol", "OCCSCCO"},
      {"2,2'-thiobis(ethan-1-ol)", "OCCSCCO"},
      {"1,1'-oxydi(propan-2-ol)", "CC(O)COCC(C)O"},
      {"2,2',2''-nitrilotri(ethan-1-ol)", "OCCN(CCO)CCO"},
      {"2,2'-[ethane-1,2-diylbis(oxy)]di(ethan-1-ol)", "OCCOCCOCCO"},
      {"2,2'-oxydi(acetic acid)", "OC(=O)COCC(O)=O"},
      {"1,1'-carbonyldi(1H-imidazole)", "O=C(n1ccnc1)n1ccnc1"},
      {"2,2'-oxybis(N,N-dimethylethan-1-amine)", "CN(C)CCOCCN(C)C"},
      {"4,4'-methylenebis(2-chlorobenzene-1,3-diol)", "Oc1ccc(Cc2ccc(O)c(Cl)c2O)c(O)c1Cl"},
  });
}

// An ester of a diol or triol, or a metal salt, with its anion bracketed after
// "bis" or "tris" is that many anion words; after a monovalent group, beside an
// onium cation, or with a count the alcohol part or the metal cannot take, it stays
// refused.
TEST(InorganicNameReadings, MultipliedAnionsInBrackets) {
  fixture::expect_names_give({
      {"calcium bis(2-ethylhexanoate)", "[Ca+2].CCCCC(CC)C([O-])=O.CCCCC(CC)C([O-])=O"},
      {"zinc bis(dimethyldithiocarbamate)", "[Zn+2].CN(C)C([S-])=S.CN(C)C([S-])=S"},
      {"ethane-1,2-diyl bis(2-methylprop-2-enoate)", "CC(=C)C(=O)OCCOC(=O)C(C)=C"},
      {"oxydi(ethane-2,1-diyl) bis(2-methylprop-2-enoate)", "CC(=C)C(=O)OCCOCCOC(=O)C(C)=C"},
      {"ethane-1,2-diyl bis(4-methylbenzenesulfonate)", "Cc1ccc(cc1)S(=O)(=O)OCCOS(=O)(=O)c1ccc(C)cc1"},
      {"propane-1,2,3-triyl tris(2-chloroacetate)", "ClCC(=O)OCC(COC(=O)CCl)OC(=O)CCl"},
      // The count of an inorganic anion sets the metal's state (more in the audit list).
      {"tin(IV) bis(sulfate)", "[Sn+4].[O-]S([O-])(=O)=O.[O-]S([O-])(=O)=O"},
      {"zinc bis(dihydrogen phosphate)", "[Zn+2].OP(O)(=O)[O-].OP(O)(=O)[O-]"},
  });
  fixture::expect_names_refused({"ethyl bis(2-chloroacetate)", "ammonium bis(acetate)", "sodium bis(acetate)",
                                 "ethane-1,2-diyl tris(acetate)", "propane-1,2,3-triyl tetrakis(acetate)",
                                 "sodium bis(sulfate)", "potassium bis(hydrogen sulfate)", "iron bis(sulfate)"});
}

// Rings of atoms with no lower-case SMILES symbol come out in a form RDKit reads
// (the comparison parses our text).
TEST(InorganicNameReadings, MetalloidBenzenesWriteReadableSmiles) {
  fixture::expect_names_give({
      {"alumabenzene", "C1=CC=[Al]C=C1"},
      {"silabenzene", "C1=CC=[SiH]C=C1"},
      {"germabenzene", "C1=CC=[GeH]C=C1"},
      {"stannabenzene", "C1=CC=[SnH]C=C1"},
  });
}

}  // namespace
}  // namespace quorvane::naming
