// Spiro names whose components are ring names, judged by RDKit: components with
// their locants plain or in square brackets (the first one too), fused and
// bridged components, hydro prefixes with primed locants, a spiro system as a
// substituent, and locants in square brackets before benzo.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "chem/smiles_writer.h"
#include "naming/n2s/pipeline/name_entry.h"
#include "naming/n2s/rdkit_compare.h"
#include "support/oracle.h"

namespace quorvane::naming {
namespace {

TEST(SpiroComponentNames, RingComponentsReadToTheirStructures) {
  QV_NEED_ORACLE(test::have_python_module("rdkit"), "RDKit (python3-rdkit)");
  const std::pair<const char*, const char*> rows[] = {
      {"spiro[1,3-dioxolane-2,1'-cyclohexane]", "C1CCC2(CC1)OCCO2"},
      {"spiro[[1,3]dioxolane-2,1'-cyclohexane]", "C1CCC2(CC1)OCCO2"},
      {"spiro[cyclohexane-1,2'-[1,3]dioxolane]", "C1CCC2(CC1)OCCO2"},
      {"spiro[cyclohexane-1,2'-1,3-dioxolane]", "C1CCC2(CC1)OCCO2"},
      {"2,2-dimethylspiro[[1,3]dioxolane-4,1'-indane]", "CC1(C)OCC2(O1)CCc1ccccc12"},
      {"spiro[indane-1,4'-[1,3]dioxolane]", "C1OCC2(O1)CCc1ccccc12"},
      {"spiro[cyclohexane-1,1'-indene]", "C1CCC2(CC1)C=Cc1ccccc12"},
      {"spiro[cyclopropane-1,3'-indoline]", "C1CC12CNc1ccccc12"},
      {"spiro[indoline-3,4'-piperidine]", "C1CC2(CCN1)CNc1ccccc12"},
      {"spiro[piperidine-4,2'-[1]benzopyran]", "C1CC2(CCN1)OC1=CC=CC=C1C=C2"},
      {"3',4'-dihydrospiro[piperidine-4,2'-[1]benzopyran]", "C1CC2(CCN1)Oc1ccccc1CC2"},
      {"1,3-dihydrospiro[[2]benzofuran-1,4'-piperidine]", "C1CC2(CCN1)OCc1ccccc12"},
      {"spiro[bicyclo[2.2.1]heptane-2,3'-oxolane]", "C1CC2CC1CC21CCOC1"},
      {"spiro[indene-1,1'-cyclohex-2-ene]", "C1CC=CC2(C1)C=Cc1ccccc12"},
      {"1-(spiro[piperidine-4,1'-indane]-1-yl)ethan-1-one", "CC(=O)N1CCC2(CC1)CCc1ccccc12"},
      {"(spiro[cyclohexane-1,1'-indene]-4-yl)methanol", "OCC1CCC2(CC1)C=Cc1ccccc12"},
      {"9,9'-spirobi[fluorene]", "c1ccc2c(c1)-c1ccccc1C21c2ccccc2-c2ccccc12"},
      {"spiro[2,4-dioxabicyclo[3.2.1]octane-3,1'-indane]", "O1C2CCC(C2)OC12CCc1ccccc12"},
      {"spiro[2-oxabicyclo[2.2.2]octane-3,4'-oxane]", "C12CCC(CC1)C3(O2)CCOCC3"},
      // Fluorescein and its kin: hydrogen beside a spiro locant, or bracketed at a
      // component's spiro atom, and the forms that cite it in front.
      {"spiro[isobenzofuran-1(3H),9'-xanthene]-3-one", "O=C1OC2(c3ccccc31)c1ccccc1Oc1ccccc12"},
      {"3',6'-dihydroxyspiro[isobenzofuran-1(3H),9'-[9H]xanthen]-3-one", "O=C1OC2(c3ccccc31)c1ccc(O)cc1Oc1cc(O)ccc12"},
      {"3',6'-dihydroxy-3H-spiro[[2]benzofuran-1,9'-xanthen]-3-one", "O=C1OC2(c3ccccc31)c1ccc(O)cc1Oc1cc(O)ccc12"},
      {"3',6'-dihydroxy-1H-spiro[[2]benzofuran-1,9'-xanthene]-3-one", "O=C1OC2(c3ccccc31)c1ccc(O)cc1Oc1cc(O)ccc12"},
      {"3',6'-bis(diethylamino)spiro[isobenzofuran-1(3H),9'-[9H]xanthen]-3-one",
       "CCN(CC)c1ccc2c(c1)Oc1cc(N(CC)CC)ccc1C23OC(=O)c4ccccc34"},
      {"spiro[cyclohexane-1,1'(2'H)-naphthalen]-2'-one", "O=C1C=Cc2ccccc2C12CCCCC2"},
      {"1,4-dioxadispiro[4.2.4.2]tetradecane", "C1CCC2(C1)CCC1(CC2)OCCO1"},
      {"1,4,9,12-tetraoxadispiro[4.2.4^{8}.2^{5}]tetradecane", "C1CC2(CCC13OCCO3)OCCO2"},
      {"[2]benzofuran", "c1ccc2cocc2c1"},
      {"[2]benzopyran", "C1=COCc2ccccc12"},
      {"[1,3]benzodioxole", "C1Oc2ccccc2O1"},
  };
  fixture::expect_names_read_as(rows);
}

}  // namespace
}  // namespace quorvane::naming
