// Embedded conformers hold the torsions the preference table asks for: a few
// strong rows of each family (esters, amides, aryl ethers, dienes), over
// several seeds, on heavy-atom graphs as the editor embeds them.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "chem/smiles_reader.h"
#include "geom3d/etkdg_embed.h"
#include "geom3d/etkdg_refine.h"
#include "geom3d/torsion_preferences.h"

using namespace quorvane;

TEST(TorsionPreferences, EmbeddedConformersHoldThePreferredTorsion) {
  struct Case {
    const char* smiles;
    const char* row;  // the row that must rule one bond; its a-b-c-d torsion is measured
    double want;      // degrees
  };
  const Case cases[] = {
      {"CC(=O)OC", "[O]=[C]-[O]~[C]", 0},  // ester: O=C-O-C cis
      {"CC(=O)OC(C)(C)C", "[O]=[C]-[O]~[CH0]", 0},
      {"NC(=O)OC", "[O]=[C]([N])-[O]~[C]", 0},             // carbamate
      {"CC(=O)NC", "[O]=[CX3]-[NX3H1][!#1]", 0},           // secondary amide: trans
      {"COc1ccccn1", "[cH1][c]([nX2])-[O][C]", 180},       // methyl beside the ring N
      {"COc1ccccc1C", "[cH0][c]([cH1])-[O][C]", 180},      // methyl away from the ortho group
      {"C=CC=C", "[CX3H2]=[CX3]-[CX3]=[C]", 180},          // s-trans diene
  };
  for (const Case& c : cases) {
    const MoleculeGraph g = parse_smiles(c.smiles);
    std::vector<int32_t> quadruple;
    for (const TorsionMatch& m : match_torsion_preferences(g, false))
      if (std::string(kEtkdgTorsionRows[m.pattern].smarts) == c.row) quadruple = m.quadruples.front();
    ASSERT_EQ(quadruple.size(), 4u) << c.smiles << ": no bond ruled by " << c.row;
    std::vector<size_t> row_of(g.atom_slot_count, 0);  // atom id -> conformer row
    size_t k = 0;
    for (int32_t a : g.atom_slots()) row_of[size_t(a)] = k++;
    for (uint64_t seed = 1; seed <= 6; ++seed) {
      EtkdgParams p;
      p.seed = seed;
      const std::vector<Conformer> cs = etkdg_embed(g, p, nullptr);
      ASSERT_EQ(cs.size(), 1u) << c.smiles << " seed " << seed;
      auto at = [&](int i) { return cs[0].coords[row_of[size_t(quadruple[size_t(i)])]]; };
      double phi = 0;
      ASSERT_TRUE(torsion_angle_deg(at(0), at(1), at(2), at(3), phi));
      const double off = std::fabs(std::remainder(phi - c.want, 360.0));
      EXPECT_LT(off, 15.0) << c.smiles << " seed " << seed << ": " << phi << " degrees";
    }
  }
}
