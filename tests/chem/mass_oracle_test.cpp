#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <map>
#include <sstream>
#include <string>

#include "chem/smiles_reader.h"
#include "core/formula.h"
#include "support/oracle.h"

using namespace quorvane;

namespace {

// A Hill formula as element -> count, so that orders of writing do not matter.
std::map<std::string, int> formula_counts(const std::string& f) {
  std::map<std::string, int> out;
  for (size_t i = 0; i < f.size();) {
    std::string sym(1, f[i++]);
    while (i < f.size() && std::islower(static_cast<unsigned char>(f[i]))) sym += f[i++];
    int n = 0;
    while (i < f.size() && std::isdigit(static_cast<unsigned char>(f[i]))) n = n * 10 + (f[i++] - '0');
    out[sym] += n ? n : 1;
  }
  return out;
}

double monoisotopic(const std::string& smiles) {
  return ElementCounts::from_graph(parse_smiles(smiles)).monoisotopic_mass();
}

}  // namespace

// A species' formula carries its net charge as the independent toolkit writes it;
// the Hill formula itself stays bare.
TEST(ChargedFormula, NetChargeFollowsTheHillFormula) {
  struct Case {
    const char* smiles;
    const char* formula;
  };
  const Case cases[] = {
      {"[NH3+]Cc1ccc(O)cc1", "C7H10NO+"}, {"OC(=O)C(=O)[O-]", "C2HO4-"}, {"[O-]C(=O)C(=O)[O-]", "C2O4-2"},
      {"[Fe+3]", "Fe+3"},                 {"C[N+](C)(C)C.[Cl-]", "C4H12ClN"}, {"CCO", "C2H6O"},
  };
  for (const Case& c : cases) EXPECT_EQ(ElementCounts::from_graph(parse_smiles(c.smiles)).charged_formula(), c.formula);
  EXPECT_EQ(ElementCounts::from_graph(parse_smiles("[NH3+]Cc1ccc(O)cc1")).hill_formula(), "C7H10NO");
}

TEST(MonoisotopicMass, HeavyElementsTakeTheirMostAbundantIsotope) {
  struct Case {
    const char* smiles;
    double mass;
  };
  // Hand sums of the most abundant isotopes (Hg-202, Sn-120, Sb-121, Ti-48, Ni-58).
  const Case cases[] = {
      {"CC[Hg]Cl", 2 * 12 + 5 * 1.00782503223 + 201.9706434 + 34.968852682},
      {"C[Sn](C)(C)Cl", 3 * 12 + 9 * 1.00782503223 + 119.90220163 + 34.968852682},
      {"Cl[Sb](Cl)Cl", 120.903812 + 3 * 34.968852682},
      {"Cl[Ti](Cl)(Cl)Cl", 47.94794198 + 4 * 34.968852682},
      {"[Ni]", 57.93534241},
  };
  for (const Case& c : cases) EXPECT_NEAR(monoisotopic(c.smiles), c.mass, 1e-6) << c.smiles;
}

// The exact masses of the NCI sample's structures that hold elements beyond the
// light ones agree with an independent toolkit's.
TEST(MonoisotopicMass, AgreesWithIndependentToolkitOnNciMetals) {
  const std::string nci = "/usr/share/RDKit/Data/NCI/first_5K.smi";
  QV_NEED_ORACLE(test::have_python_module("rdkit"), "python3-rdkit");
  QV_NEED_ORACLE(test::run_command("test -r " + nci).status == 0, "rdkit-data (" + nci + ")");
  const auto r = test::run_python(
      "import re, sys\n"
      "from rdkit import Chem, RDLogger\n"
      "from rdkit.Chem.Descriptors import ExactMolWt\n"
      "from rdkit.Chem.rdMolDescriptors import CalcMolFormula\n"
      "RDLogger.DisableLog('rdApp.*')\n"
      "light = {1, 5, 6, 7, 8, 9, 14, 15, 16, 17, 35, 53}\n"
      "for line in open(sys.argv[1]):\n"
      "    smi = line.split()[0]\n"
      "    m = Chem.MolFromSmiles(smi)\n"
      "    if m is None or all(a.GetAtomicNum() in light for a in m.GetAtoms()): continue\n"
      // The toolkit takes V-50 (0.25 %) for vanadium's most common isotope; V-51 is.
      "    if any(a.GetAtomicNum() == 23 for a in m.GetAtoms()): continue\n"
      // The toolkit takes electrons off for positive charges; masses here count nuclides.
      "    q = sum(a.GetFormalCharge() for a in m.GetAtoms())\n"
      "    f = re.sub('[+-][0-9]*$', '', CalcMolFormula(m))\n"
      "    print(smi, f, repr(ExactMolWt(m) + q * 0.000548579909))\n",
      nci);
  ASSERT_EQ(r.status, 0) << r.output;
  std::istringstream in(r.output);
  std::string smiles, formula;
  double expected = 0;
  int compared = 0, differ = 0, other_formula = 0;
  while (in >> smiles >> formula >> expected) {
    ElementCounts counts;
    try {
      counts = ElementCounts::from_graph(parse_smiles(smiles));
    } catch (const std::exception&) {
      continue;  // reading is tested elsewhere
    }
    // A different hydrogen count would be a matter of valence rules, not of masses.
    if (formula_counts(counts.hill_formula()) != formula_counts(formula)) {
      ++other_formula;
      continue;
    }
    const double ours = counts.monoisotopic_mass();
    ++compared;
    // Different editions of the atomic-mass evaluation differ by a few 1e-5 u.
    if (std::fabs(ours - expected) > 1e-3) {
      ++differ;
      ADD_FAILURE() << smiles << ": " << ours << " expected " << expected;
    }
  }
  EXPECT_GT(compared, 70);
  EXPECT_EQ(other_formula, 0);
  EXPECT_EQ(differ, 0);
}
