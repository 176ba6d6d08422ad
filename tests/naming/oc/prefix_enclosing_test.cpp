// Compound and complex prefixes inside other prefixes keep their own enclosing
// marks, and substituted alkoxy and aryloxy groups take their contracted forms,
// so that every name we write can be read back one way only.
#include <gtest/gtest.h>

#include "chem/smiles_reader.h"
#include "naming/oc/component_driver.h"
#include "naming/oc/naming_adapter.h"

namespace quorvane::naming::oc {
namespace {

// The SMILES goes through the reader, the adapter and then the component namer. A std::exception
// from any of these steps becomes an empty string, so a structure that cannot be read or named
// shows up as a mismatch against its expected name, and the remaining rows of the table still run.
std::string full_name(const std::string& smiles) {
  try {
    const AdaptedMolecule a = to_naming_molecule(parse_smiles(smiles));
    // The call needs somewhere to put its component records; only the returned name is compared
    // here.
    std::vector<NamedComponent> records;
    return name_molecule_components(a.molecule, records, true);
  } catch (const std::exception&) {
    return "";
  }
}

// Each nested prefix has to close before the next one opens around it. In
// 2-((benzyloxycarbonyl)amino)glutaric acid the inner pair ends the acyl part and the outer pair
// the whole amino prefix; the ditolyl case goes three deep, with (4-methylphenyl) inside the
// sulfonyl inside the sulfamoyl.
TEST(PrefixEnclosing, CompoundAcylAndSulfonylPrefixesAreEnclosed) {
  const std::pair<const char*, const char*> cases[] = {
      {"OC(=O)CC[CH](NC(=O)OCC1=CC=CC=C1)C(O)=O", "2-((benzyloxycarbonyl)amino)glutaric acid"},
      {"CCOC(=O)NC(C)NC(=O)OCC", "ethyl (1-((ethoxycarbonyl)amino)ethyl)carbamate"},
      {"CCOC(=O)CNS(=O)(=O)C1=CC=CC=C1", "ethyl 2-(benzenesulfonamido)acetate"},
      {"O=S(=O)(NCCNS(=O)(=O)C1=CC=CC=C1)C2=CC=CC=C2", "N-(2-(benzenesulfonamido)ethyl)benzenesulfonamide"},
      {"NC(=S)NNS(=O)(=O)C1=CC=CC=C1", "1-amino-N-(benzenesulfonamido)methanethioamide"},
      {"CS(=O)(=O)OCCCCOS(C)(=O)=O", "4-((methylsulfonyl)oxy)butyl methanesulfonate"},
      {"ClCS(=O)(=O)C(Cl)(Cl)Cl", "trichloro((chloromethyl)sulfonyl)methane"},
      {"CS(=O)(=O)NS(C)(=O)=O", "((methylsulfonyl)sulfamoyl)methane"},
      {"CCCCOS(=O)OCCCC", "1-((butoxysulfinyl)oxy)butane"},
      {"CC1=CC=C(C=C1)S(=O)(=O)NS(=O)(=O)C2=CC=C(C)C=C2", "1-methyl-4-(((4-methylphenyl)sulfonyl)sulfamoyl)benzene"},
      {"CCNS(=O)(=O)NCC", "N-(ethylsulfamoyl)ethanamine"},
      {"NNS(=O)(=O)C1=CC=CC=C1", "(aminosulfamoyl)benzene"},
      {"OC(=O)C1=CC=C(NC(=O)C)C=C1", "4-acetamidobenzoic acid"},
  };
  // EXPECT rather than ASSERT lets one run report every wrong row, and the SMILES identifies the
  // row when the name comes back empty.
  for (const auto& [smiles, name] : cases) EXPECT_EQ(full_name(smiles), name) << smiles;
}

// Contraction is decided for each link, not once per name: in
// 2-(2-((phenylsulfonyl)oxy)ethoxy)ethyl benzenesulfonate the sulfonyl keeps its separate oxy
// while the ethyl next to it becomes ethoxy.
TEST(PrefixEnclosing, SubstitutedAlkoxyAndPhenoxyAreContracted) {
  const std::pair<const char*, const char*> cases[] = {
      {"ClS(=O)(=O)C1=CC=C(OC2=CC=C(C=C2)S(Cl)(=O)=O)C=C1", "4-(4-(chlorosulfonyl)phenoxy)benzene-1-sulfonyl chloride"},
      {"CCC(CC)(CC)[CH](OC(=O)C1=C(C=CC=C1)C(O)=O)C2=CC=CC=C2", "2-((2,2-diethyl-1-phenylbutoxy)carbonyl)benzoic acid"},
      {"O=S(=O)(OCCOCCOS(=O)(=O)C1=CC=CC=C1)C2=CC=CC=C2", "2-(2-((phenylsulfonyl)oxy)ethoxy)ethyl benzenesulfonate"},
      {"ClCCOc1ccccc1", "(2-chloroethoxy)benzene"},
      {"ClCOc1ccccc1", "(chloromethoxy)benzene"},
      {"CN(C)CCOC(c1ccccc1)c1ccccc1", "2-(diphenylmethoxy)-N,N-dimethylethan-1-amine"},
      // A cyclo- or iso- word is another parent and keeps its oxy.
      {"CC1CC1Oc1ccccc1", "((2-methylcyclopropyl)oxy)benzene"},
      {"CC(C)(Cl)COc1ccccc1", "(2-chloro-2-methylpropoxy)benzene"},
      {"CC(C)Oc1ccccc1", "isopropoxybenzene"},
  };
  for (const auto& [smiles, name] : cases) EXPECT_EQ(full_name(smiles), name) << smiles;
}


}  // namespace
}  // namespace quorvane::naming::oc
