// The isotope table against an independent toolkit's periodic table.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <sstream>
#include <utility>

#include "core/elements.h"
#include "support/oracle.h"

using namespace quorvane;

namespace {

struct Nuclide {
  double mass = 0, abundance = 0;
};

// Every nuclide up to uranium that RDKit knows: (Z, A) -> mass and abundance.
std::map<std::pair<int, int>, Nuclide> rdkit_nuclides() {
  const test::CommandResult r = test::run_python(
      "from rdkit import Chem\n"
      "pt = Chem.GetPeriodicTable()\n"
      "for z in range(1, 93):\n"
      "  for a in range(1, 260):\n"
      "    m = pt.GetMassForIsotope(z, a)\n"
      "    if m > 0: print(z, a, repr(m), repr(pt.GetAbundanceForIsotope(z, a) / 100))\n");
  EXPECT_EQ(r.status, 0) << r.output;
  std::map<std::pair<int, int>, Nuclide> out;
  std::istringstream in(r.output);
  int z = 0, a = 0;
  Nuclide n;
  while (in >> z >> a >> n.mass >> n.abundance) out[{z, a}] = n;
  return out;
}

// Masses agree to 1e-4 u: the toolkit's are an older mass evaluation (they differ
// from ours by up to 4e-5 u), so a mistyped digit from the fourth decimal on shows.
// Abundances agree to 0.005: its are the older representative compositions, within
// 0.004 of ours. Elements without a stable isotope list their conventional one with
// abundance 1 here and 0 there.
TEST(IsotopeTable, EveryNuclideAgreesWithRdkit) {
  QV_NEED_ORACLE(test::have_python_module("rdkit"), "python3-rdkit");
  const auto theirs = rdkit_nuclides();
  ASSERT_GT(theirs.size(), 1000u);
  int compared = 0;
  for (int z = 1; z <= 92; ++z) {
    const std::vector<Isotope>& ours = isotope_table(z);
    for (const Isotope& i : ours) {
      const auto it = theirs.find({z, i.mass_number});
      ASSERT_NE(it, theirs.end()) << z << "-" << i.mass_number;
      EXPECT_NEAR(i.mass, it->second.mass, 1e-4) << z << "-" << i.mass_number;
      if (ours.size() == 1 && it->second.abundance == 0)
        EXPECT_EQ(i.abundance, 1.0) << z << "-" << i.mass_number;
      else
        EXPECT_NEAR(i.abundance, it->second.abundance, 0.005) << z << "-" << i.mass_number;
      ++compared;
    }
    // And no natural isotope of theirs is missing here.
    for (const auto& [key, n] : theirs) {
      if (key.first != z || n.abundance <= 0) continue;
      bool listed = false;
      for (const Isotope& i : ours) listed |= i.mass_number == key.second;
      EXPECT_TRUE(listed) << z << "-" << key.second << " (" << n.abundance << ")";
    }
  }
  EXPECT_GT(compared, 280);
}

}  // namespace
