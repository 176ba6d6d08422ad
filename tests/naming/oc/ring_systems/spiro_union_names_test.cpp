// Spiro compounds whose components are ring systems with names of their own:
// each structure gets the name of the table, and the name parser reads that name
// back to the structure (RDKit judges). The components stand in alphanumerical
// order, the spiro atoms take the lowest locants their rings allow, prefixes of
// both components are cited together, and pure von Baeyer spiro names stay.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "chem/smiles_writer.h"
#include "naming/oc/base/name_parser.h"
#include "naming/oc/base/recursive_naming.h"
#include "naming/oc/base/molecule.h"
#include "naming/oc/test_molecules.h"
#include "support/error_text.h"
#include "support/oracle.h"

namespace quorvane::naming::oc {
namespace {

using test::molecule_of;

std::string name_of(const std::string& smiles) {
  const Molecule m = molecule_of(smiles);
  std::set<int> atoms(m.atom_indices.begin(), m.atom_indices.end());
  return name_component(m, atoms, nullptr, false);
}

TEST(SpiroUnionNames, RingComponentsNamedAndReadBack) {
  QV_NEED_ORACLE(::quorvane::test::have_python_module("rdkit"), "RDKit (python3-rdkit)");
  const std::pair<const char*, const char*> rows[] = {
      {"C1CCC2(CC1)C=Cc1ccccc12", "spiro[cyclohexane-1,1'-indene]"},
      {"C1CC12CNc1ccccc12", "spiro[cyclopropane-1,3'-indoline]"},
      {"C1CC2(CCN1)CNc1ccccc12", "spiro[indoline-3,4'-piperidine]"},
      {"C1CCC2(CC1)c1ccccc1-c1ccccc12", "spiro[cyclohexane-1,9'-fluorene]"},
      {"C1CC2CC1CC21CCOC1", "spiro[bicyclo[2.2.1]heptane-2,3'-oxolane]"},
      {"C1COC2(O1)CC1CCC2C1", "spiro[bicyclo[2.2.1]heptane-2,2'-[1,3]dioxolane]"},
      {"C1COC2(O1)CCc1ccccc12", "spiro[[1,3]dioxolane-2,1'-indane]"},
      {"C1CNCCC12OCc1ccccc12", "1,3-dihydrospiro[[2]benzofuran-1,4'-piperidine]"},
      {"C1CCC2(CC1)c1ccccc1Nc1ccccc12", "9,10-dihydrospiro[acridine-9,1'-cyclohexane]"},
      {"C1CCC2(CC1)CCCc1ccccc12", "1',2',3',4'-tetrahydrospiro[cyclohexane-1,1'-naphthalene]"},
      // Two identical components take the spirobi form.
      {"c1ccc2c(c1)-c1ccccc1C21c2ccccc2-c2ccccc12", "9,9'-spirobi[fluorene]"},
      {"C1=CC2(C=Cc3ccccc32)c2ccccc21", "1,1'-spirobi[indene]"},
      {"OC(=O)c1ccc2c(c1)-c1ccccc1C21c2ccccc2-c2ccccc12", "9,9'-spirobi[fluorene]-3-carboxylic acid"},
      {"c1ccc2c(c1)-c1ccccc1C21c2ccccc2Oc2ccccc12", "spiro[fluorene-9,9'-xanthene]"},
      // A von Baeyer component keeps its replacement prefixes inside the brackets,
      // and its whole name counts for the order (oxane before oxapentacyclo...).
      {"O1C2CCC(C2)OC12CCc1ccccc12", "spiro[2,4-dioxabicyclo[3.2.1]octane-3,1'-indane]"},
      {"C12CCC(CC1)C3(O2)CCc4ccccc34", "spiro[2-oxabicyclo[2.2.2]octane-3,1'-indane]"},
      {"C12CCC(CC1)C3(O2)CCOCC3", "spiro[2-oxabicyclo[2.2.2]octane-3,4'-oxane]"},
      {"CC1CCC2(OC1)OC3CC4C5CCC6CC(O)CCC6(C)C5CCC4(C)C3C2C",
       "5,7',9',13'-tetramethylspiro[oxane-2,6'-5-oxapentacyclo[10.8.0.0^{2,9}.0^{4,8}.0^{13,18}]icosane]-16'-ol"},
      // A dispiro compound: two side components on one central parent.
      {"C1CC12CC1(CC1)c1ccccc21", "dispiro[cyclopropane-1,1'-indane-3',1''-cyclopropane]"},
      // The central parent's own prefixes, hydro prefixes and suffix are primed as
      // its locants in the dispiro text are (they were declined).
      {"C1CC12C=CC1(CC1)c1ccccc21", "1',4'-dihydrodispiro[cyclopropane-1,1'-naphthalene-4',1''-cyclopropane]"},
      {"Clc1ccc2c(c1)C1(CC1)CC21CC1", "5'-chloro-2',3'-dihydrodispiro[cyclopropane-1,1'-indene-3',1''-cyclopropane]"},
      {"O=C1c2ccccc2C2(CC2)C12CC2", "dispiro[cyclopropane-1,1'-indane-2',1''-cyclopropane]-3'-one"},
      // A central parent named with its hydro prefixes: primed with its locants.
      {"C1CC12CCC3(CC3)c3ccccc32", "1',2',3',4'-tetrahydrodispiro[cyclopropane-1,1'-naphthalene-4',1''-cyclopropane]"},
      {"OC1CC2(CC2)c2ccccc2C12CC2",
       "1',2',3',4'-tetrahydrodispiro[cyclopropane-1,1'-naphthalene-4',1''-cyclopropane]-2'-ol"},
      {"C1CC12CC3(CC3)c3cc(Cl)ccc3O2", "6'-chloro-3',4'-dihydrodispiro[cyclopropane-1,2'-[1]benzopyran-4',1''-cyclopropane]"},
      {"C1CC12CC3(CC3)c3ccccc3N2", "1',2',3',4'-tetrahydrodispiro[cyclopropane-1,2'-quinoline-4',1''-cyclopropane]"},
      // Substituted forms: prefixes of both components in one order, suffixes and
      // stereodescriptors on the primed component.
      {"Clc1ccc2c(c1)C=CC21CCCCC1", "5'-chlorospiro[cyclohexane-1,1'-indene]"},
      {"CC1CCC2(CC1)C=Cc1cc(C)ccc12", "4,5'-dimethylspiro[cyclohexane-1,1'-indene]"},
      {"CN1CCC2(CC1)C=Cc1ccccc12", "1'-methylspiro[indene-1,4'-piperidine]"},
      {"C1CC12C(=O)Nc1ccccc12", "spiro[cyclopropane-1,3'-indoline]-2'-one"},
      {"CN1C(=O)C2(CCCC2)c2ccccc21", "1'-methylspiro[cyclopentane-1,3'-indoline]-2'-one"},
      {"OC1CCC2(CC1)C=Cc1ccccc12", "spiro[cyclohexane-1,1'-indene]-4-ol"},
      // A side component's own suffix below the central parent's principal group
      // is cited as a prefix (fluorescein), and one suffix word takes one locant
      // list with its multiplier.
      {"O=C1OC2(c3ccccc31)c1ccccc1Oc1ccccc12", "1H-spiro[[2]benzofuran-1,9'-xanthene]-3-one"},
      {"O=C1OC2(c3ccccc31)c1ccc(O)cc1Oc1cc(O)ccc12", "3',6'-dihydroxy-1H-spiro[[2]benzofuran-1,9'-xanthene]-3-one"},
      {"O=C1OC2(c3ccccc31)c1ccc(O)cc1Oc1ccccc12", "3'-hydroxy-1H-spiro[[2]benzofuran-1,9'-xanthene]-3-one"},
      {"O=C1CCC2(CC1)c1ccccc1Oc1cc(O)ccc12", "3'-hydroxyspiro[cyclohexane-1,9'-xanthene]-4-one"},
      {"C1CCC2(CC1)c1ccc(O)cc1Oc1cc(O)ccc12", "spiro[cyclohexane-1,9'-xanthene]-3',6'-diol"},
      {"OC1CCC2(CC1)c1ccccc1Oc1cc(O)ccc12", "spiro[cyclohexane-1,9'-xanthene]-3',4-diol"},
      {"O=C1OC2(c3ccccc31)c1ccc(N)cc1Oc1cc(N)ccc12", "3',6'-diamino-1H-spiro[[2]benzofuran-1,9'-xanthene]-3-one"},
      {"C1CCC2(CC1)c1ccc(N)cc1Oc1cc(N)ccc12", "spiro[cyclohexane-1,9'-xanthene]-3',6'-diamine"},
      {"NC1CCC2(CC1)c1ccccc1Oc1cc(O)ccc12", "4-aminospiro[cyclohexane-1,9'-xanthene]-3'-ol"},
      {"C1CNCCC12CCc1cc(Cl)ccc1O2", "6-chloro-3,4-dihydrospiro[[1]benzopyran-2,4'-piperidine]"},
      {"CC1(C)OC2(CO1)CCc1ccccc12", "2,2-dimethylspiro[[1,3]dioxolane-4,1'-indane]"},
      {"O=C1NC(=O)C2(N1)CCc1ccccc12", "spiro[imidazolidine-4,1'-indane]-2,5-dione"},
      {"C[C@@H]1CC2(CCCC2)c2ccccc12", "(3'R)-3'-methylspiro[cyclopentane-1,1'-indane]"},
      {"CC(=O)N1CCC2(CC1)CCc1ccccc12", "1-(spiro[piperidine-4,1'-indane]-1-yl)ethan-1-one"},
      // The side component's own stereodescriptors, primed as its locants are, join
      // the parent's at the front (they were declined); the spiro atom is cited once,
      // with the parent's locant.
      {"C[C@H]1CC12CNc1ccccc12", "(2S)-2-methylspiro[cyclopropane-1,3'-indoline]"},
      {"C[C@@H]1C[C@]12CNc1ccccc12", "(2R,3'S)-2-methylspiro[cyclopropane-1,3'-indoline]"},
      {"O=C1Nc2ccccc2C12CCC[C@@H](C)N2", "(6'R)-6'-methylspiro[indoline-3,2'-piperidine]-2-one"},
      {"O=C1Nc2ccccc2[C@@]12CCC[C@@H](C)N2", "(3S,6'R)-6'-methylspiro[indoline-3,2'-piperidine]-2-one"},
      {"C[C@@H]1CC2(CCN1)C=Cc1ccccc12", "(2'R)-2'-methylspiro[indene-1,4'-piperidine]"},
      {"C[C@H]1CCC2(O1)C=Cc1ccccc12", "(5'S)-5'-methylspiro[indene-1,2'-oxolane]"},
      {"C[C@H]1CCC[C@@]12CCc1ccccc12", "(1'R,2S)-2-methylspiro[cyclopentane-1,1'-indane]"},
      // In a dispiro name the central parent's descriptors are primed as its
      // locants are (they were cited unprimed, and declined at the read-back), the
      // first component's stay unprimed, the second's take "''".
      {"C1O[C@]12CC3(CC3)c3ccccc32", "(3'S)-dispiro[cyclopropane-1,1'-indane-3',2''-oxirane]"},
      {"C1O[C@]12C[C@@]3(CO3)c3ccccc32", "(1'S,3'S)-dispiro[oxirane-2,1'-indane-3',2''-oxirane]"},
      {"C[C@H]1CC12CC1(CC1)c1ccccc21", "(2''S)-2''-methyldispiro[cyclopropane-1,1'-indane-3',1''-cyclopropane]"},
      {"C[C@H]1C[C@@]12C[C@]1(C[C@@H]1C)c1ccccc21",
       "(1'S,2S,2''S,3'R)-2,2''-dimethyldispiro[cyclopropane-1,1'-indane-3',1''-cyclopropane]"},
      // Two monocycles keep their von Baeyer names.
      {"C1CCC2(CC1)OCCO2", "1,4-dioxaspiro[4.5]decane"},
      {"O=C1CCC2(CC1)OCCO2", "1,4-dioxaspiro[4.5]decan-8-one"},
      {"C1CCCC12CCCCC2", "spiro[4.5]decane"},
      {"C1CC12CCCCC2", "spiro[2.5]octane"},
      {"C1CCC2(C1)CCC1(CC2)OCCO1", "1,4-dioxadispiro[4.2.4.2]tetradecane"},
  };
  std::vector<std::pair<std::string, std::string>> pairs;
  for (const auto& row : rows) {
    const std::string smiles = row.first, name = row.second;
    std::string got;
    const std::string error = ::quorvane::test::error_of([&] { got = name_of(smiles); });
    EXPECT_EQ(got, name) << smiles << " " << error;
    try {
      pairs.emplace_back(write_smiles(name_to_graph(name)), smiles);
    } catch (const std::exception& e) {
      ADD_FAILURE() << name << ": " << e.what();
    }
  }
  const std::string script =
      "import sys\n"
      "from rdkit import Chem\n"
      "a = sys.argv[1:]\n"
      "for i in range(0, len(a), 2):\n"
      "    x, y = Chem.MolFromSmiles(a[i]), Chem.MolFromSmiles(a[i + 1])\n"
      "    same = x is not None and y is not None and Chem.MolToSmiles(x) == Chem.MolToSmiles(y)\n"
      "    print('same' if same else 'differs ' + a[i] + ' ' + a[i + 1])\n";
  std::string args;
  for (const auto& [ours, theirs] : pairs) args += " '" + ours + "' '" + theirs + "'";
  const ::quorvane::test::CommandResult r = ::quorvane::test::run_python(script, args);
  size_t at = 0;
  for (const auto& [ours, theirs] : pairs) {
    const size_t end = r.output.find('\n', at);
    ASSERT_NE(end, std::string::npos) << r.output;
    EXPECT_EQ(r.output.substr(at, end - at), "same") << theirs;
    at = end + 1;
  }
}

// Names that could not be given right are declined, never written wrong.
TEST(SpiroUnionNames, DeclinedRatherThanWrong) {
  const char* declined[] = {
      // Three side components on one parent: the form of the name is open.
      "C1CC12CC1(CC1)C1(CC1)c1ccccc21",
  };
  for (const char* smiles : declined)
    EXPECT_NE(::quorvane::test::error_of([&] { name_of(smiles); }), "") << smiles;
}

}  // namespace
}  // namespace quorvane::naming::oc
