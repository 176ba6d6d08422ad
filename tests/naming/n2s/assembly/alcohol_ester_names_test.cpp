// "X phosphate" after a parent with hydroxy groups, judged by RDKit: a stated locant
// names the esterified oxygen; without one the parent's groups decide between the
// ester, the salt and a refusal.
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

TEST(AlcoholEsterNames, EstersWhereTheOxygenIsStatedOrTheOnlyOne) {
  QV_NEED_ORACLE(test::have_python_module("rdkit"), "RDKit (python3-rdkit)");
  const std::vector<std::pair<const char*, const char*>> rows = {
      {"glycerol 3-phosphate", "OCC(O)COP(=O)(O)O"},
      {"glycerol 2-phosphate", "OCC(CO)OP(=O)(O)O"},
      {"glucose 6-phosphate", "O=C[C@H](O)[C@@H](O)[C@H](O)[C@H](O)COP(=O)(O)O"},
      {"pyridoxal 5'-phosphate", "Cc1ncc(COP(=O)(O)O)c(C=O)c1O"},
      {"pyridoxamine 5'-phosphate", "Cc1ncc(COP(=O)(O)O)c(CN)c1O"},
      // The alcoholic hydroxy group before the phenolic one.
      {"pyridoxal phosphate", "Cc1ncc(COP(=O)(O)O)c(C=O)c1O"},
      // A quaternary ammonium is no base: the ester.
      {"choline phosphate", "C[N+](C)(C)CCOP(=O)(O)O"},
      {"ethanol phosphate", "CCOP(=O)(O)O"},
      // No hydroxy group, or an amine with a monobasic acid: the salt.
      {"chloroquine phosphate", "CCN(CC)CCCC(C)Nc1ccnc2cc(Cl)ccc12.OP(=O)(O)O"},
      {"triethanolamine acetate", "OCCN(CCO)CCO.CC(=O)O"},
      // A trivially named parent with a carboxylic acid: the salt.
      {"choline acetate", "C[N+](C)(C)CCO.CC(=O)[O-]"},
      // A neutral polyol forms no salt: the ester of each hydroxy group (these read
      // as the polyol beside free acids).
      {"glycerol triacetate", "CC(=O)OCC(COC(C)=O)OC(C)=O"},
      {"glycerol trinitrate", "[O-][N+](=O)OCC(O[N+]([O-])=O)CO[N+]([O-])=O"},
      {"pentaerythritol tetranitrate", "[O-][N+](=O)OCC(CO[N+]([O-])=O)(CO[N+]([O-])=O)CO[N+]([O-])=O"},
      {"pentaerythritol tetraacetate", "CC(=O)OCC(COC(C)=O)(COC(C)=O)COC(C)=O"},
      // A phenol with a trivial name whose name does not end in -ol (these read as
      // the phenol beside free acids).
      {"vanillin acetate", "O=Cc1ccc(OC(C)=O)c(OC)c1"},
      {"hydroquinone diacetate", "CC(=O)Oc1ccc(OC(C)=O)cc1"},
      {"hydroquinone dibenzoate", "O=C(Oc1ccc(OC(=O)c2ccccc2)cc1)c1ccccc1"},
      {"catechol diacetate", "CC(=O)Oc1ccccc1OC(C)=O"},
      {"resorcinol diacetate", "CC(=O)Oc1cccc(OC(C)=O)c1"},
      {"phenol acetate", "CC(=O)Oc1ccccc1"},
      {"benzoin acetate", "CC(=O)OC(C(=O)c1ccccc1)c1ccccc1"},
      // A trivially named pyridine base with a carboxylic acid: the salt.
      {"pyridoxine acetate", "Cc1ncc(CO)c(CO)c1O.CC(=O)O"},
  };
  fixture::expect_names_read_as(rows);
}

TEST(AlcoholEsterNames, UnstatedOxygensAreRefused) {
  // Several hydroxy groups and no locant; an amino alcohol whose phosphate may be
  // the ester or the salt; the multiplied reading of "triethanolamine".
  for (const char* name : {"glycerol phosphate", "glucose phosphate", "ethanolamine phosphate", "triethanolamine phosphate"})
    EXPECT_THROW(parse_name(name), std::exception) << name;
}

}  // namespace
}  // namespace quorvane::naming
