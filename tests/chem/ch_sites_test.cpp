/*
 * Checks two independent pieces of code on small graphs: the labelling of carbons by the groups
 * that activate their hydrogens, and the layered hashes of an atom's surroundings. Labelling tests
 * turn a molecule into one line of text through sites_text and compare it whole, so both the
 * labels and the order of the sites are fixed. Hash tests first build layers for all atoms at a
 * chosen radius, then hand those layers to site_environment, which reads out one site's shells and
 * neighbourhood. Layers must therefore come from the same graph and reach far enough.
 */
#include "chem/ch_sites.h"

#include <gtest/gtest.h>

#include "chem/atom_env_hash.h"
#include "chem/fixtures.h"
#include "support/graph_builder.h"

namespace quorvane {
namespace {

using test::build_graph;

// "atom:label" for every site, in order.
std::string sites_text(const MoleculeGraph& g, bool include_unactivated = false) {
  // Stays empty when no carbon qualifies, which is how the table below expresses "no sites".
  std::string out;
  for (const ChSite& s : classify_ch_sites(g, include_unactivated)) {
    if (!out.empty()) out += " ";
    out += std::to_string(s.atom) + ":" + s.label;
  }
  return out;
}

struct SiteCase {
  const char* name;
  // One symbol per atom, separated by spaces; the position is the atom id used in bonds and sites.
  // Lower case marks an aromatic atom and a trailing sign a charge.
  const char* atoms;
  // Runs of atom ids joined by bond signs. In "0-1=2 1-3" atom 1 has a single bond to 0, a double
  // bond to 2 and, from the second run, a single bond to 3.
  const char* bonds;
  const char* sites;
};

TEST(ChSites, GroupCodes) {
  // Labels follow the structure as drawn. Both nitro forms give NO2, but a sulfoxide changes from
  // S(O)R to S+ when its charges are separated, and 2-picoline changes from hetaryl to aryl when
  // its ring has alternating bonds. A CH2 between two parts of a cyclopentadiene ring gets the
  // single label Cp instead of a joined pair such as C=C+C=C. Propyne's end carbon is a site
  // itself, unlike the vinylic carbons of propene.
  const SiteCase cases[] = {
      {"acetone", "C C C O", "0-1-2 1=3", "0:C(=O)R 2:C(=O)R"},
      {"acetaldehyde", "C C O", "0-1=2", "0:C(=O)H"},
      {"ethyl acetate", "C C O O C C", "0-1=2 1-3-4-5", "0:C(=O)OR"},
      {"acetic acid", "C C O O", "0-1=2 1-3", "0:C(=O)OH"},
      {"acetate", "C C O O-", "0-1=2 1-3", "0:C(=O)O-"},
      {"acetamide", "C C O N", "0-1=2 1-3", "0:C(=O)N"},
      {"acetyl chloride", "C C O Cl", "0-1=2 1-3", "0:C(=O)X"},
      {"thioacetone", "C C C S", "0-1-2 1=3", "0:C(=S)R 2:C(=S)R"},
      {"thioacetic S-ester", "C C O S C", "0-1=2 1-3-4", "0:C(=O)SR 4:SR"},
      {"malononitrile", "N C C C N", "0#1-2-3#4", "2:C#N+C#N"},
      {"acetonitrile", "C C N", "0-1#2", "0:C#N"},
      {"toluene", "C c c c c c c", "0-1 1:2:3:4:5:6:1", "0:aryl"},
      {"2-picoline", "C c n c c c c", "0-1 1:2:3:4:5:6:1", "0:hetaryl"},
      {"3-picoline", "C c c n c c c", "0-1 1:2:3:4:5:6:1", "0:hetaryl"},
      {"4-picoline", "C c c c n c c", "0-1 1:2:3:4:5:6:1", "0:aryl"},
      {"kekule 2-picoline", "C c n c c c c", "0-1 1-2=3-4=5-6=1", "0:aryl"},
      {"N-methylpyridinium", "C n+ c c c c c", "0-1 1:2:3:4:5:6:1", "0:N+aryl"},
      {"nitromethane", "C N+ O O-", "0-1 1=2 1-3", "0:NO2"},
      {"nitromethane, five-bond N", "C N O O", "0-1 1=2 1=3", "0:NO2"},
      {"tetramethylammonium", "C N+ C C C", "0-1 1-2 1-3 1-4",
       "0:N+ 2:N+ 3:N+ 4:N+"},
      {"dimethyl sulfoxide", "C S O C", "0-1 1=2 1-3", "0:S(O)R 3:S(O)R"},
      {"sulfoxide, charge separated", "C S+ O- C", "0-1 1-2 1-3", "0:S+ 3:S+"},
      {"dimethyl sulfone", "C S O O C", "0-1 1=2 1=3 1-4", "0:SO2R 4:SO2R"},
      {"methyl methanesulfonate", "C S O O O C", "0-1 1=2 1=3 1-4-5", "0:SO2OR"},
      {"methanesulfonamide", "C S O O N", "0-1 1=2 1=3 1-4", "0:SO2N"},
      {"trimethylsulfonium", "C S+ C C", "0-1 1-2 1-3", "0:S+ 2:S+ 3:S+"},
      {"dimethyl sulfide", "C S C", "0-1-2", "0:SR 2:SR"},
      {"dimethyl selenide", "C Se C", "0-1-2", "0:SeR 2:SeR"},
      {"methylphosphonate", "C P O O O", "0-1 1=2 1-3 1-4", "0:P(O)"},
      {"tetramethylphosphonium", "C P+ C C C", "0-1 1-2 1-3 1-4",
       "0:P+ 2:P+ 3:P+ 4:P+"},
      {"tetramethylsilane", "C Si C C C", "0-1 1-2 1-3 1-4",
       "0:SiR3 2:SiR3 3:SiR3 4:SiR3"},
      {"cyclopentadiene", "C C C C C", "0-1=2-3=4-0", "0:Cp"},
      {"indene", "c c c c c c C C C", "0:1:2:3:4:5:0 4-6-7=8-5", "6:Cp"},
      {"propene", "C C C", "0-1=2", "0:C=C"},
      {"propyne", "C C C", "0-1#2", "0:C#C 2:C#C-H"},
      {"acetaldimine", "C C N", "0-1=2", "0:C=N"},
      {"iminium", "C C N+", "0-1=2", "0:C=N+"},
      {"benzene", "c c c c c c", "0:1:2:3:4:5:0", ""},
      {"methane", "C", "", ""},
      {"ethanol", "C C O", "0-1-2", ""},
  };
  for (const SiteCase& c : cases)
    EXPECT_EQ(sites_text(build_graph(c.atoms, c.bonds)), c.sites) << c.name;
}

TEST(ChSites, UnactivatedSitesOnRequest) {
  EXPECT_EQ(sites_text(build_graph("C", ""), true), "0:alkyl");
  // Atoms 4 and 5 are the ethyl carbons on the ester oxygen; without the flag only atom 0 is
  // listed.
  EXPECT_EQ(sites_text(build_graph("C C O O C C", "0-1=2 1-3-4-5"), true),
            "0:C(=O)OR 4:alkyl 5:alkyl");
  // Carbons without hydrogen and vinylic carbons are never sites.
  EXPECT_EQ(sites_text(build_graph("C C C O", "0-1-2 1=3"), true), "0:C(=O)R 2:C(=O)R");
}

TEST(ChSites, SiteRecords) {
  const auto sites = classify_ch_sites(build_graph("N C C C N", "0#1-2-3#4"), false);
  ASSERT_EQ(sites.size(), 1u);
  EXPECT_EQ(sites[0].hydrogens, 2);
  // Equal groups are kept, one entry for each nitrile, which is why the label reads C#N+C#N.
  EXPECT_EQ(sites[0].groups, (std::vector<std::string>{"C#N", "C#N"}));
  // Explicit hydrogen atoms count as hydrogens of the site.
  const auto h = classify_ch_sites(build_graph("C C O H H H C", "0-1=2 0-3 0-4 0-5 1-6"), false);
  ASSERT_EQ(h.size(), 2u);
  EXPECT_EQ(h[0].hydrogens, 3);
  EXPECT_EQ(h[0].label, "C(=O)R");
}

TEST(ChSites, Helpers) {
  const MoleculeGraph g = build_graph("C S O O H C", "0-1 1=2 1=3 1-4 1~5");
  // Pairs hold the neighbour id and bond order. Hydrogen 4 is left out, and so is carbon 5, whose
  // bond is written with ~.
  EXPECT_EQ(heavy_neighbors(g, 1, -1), (std::vector<std::pair<int32_t, int>>{{0, 1}, {2, 2}, {3, 2}}));
  // The last argument names a neighbour to skip; -1 skips none.
  EXPECT_EQ(heavy_neighbors(g, 1, 2), (std::vector<std::pair<int32_t, int>>{{0, 1}, {3, 2}}));
  EXPECT_EQ(count_double_bonded(g, 1, 8), 2);
  // Carbon 0 is a neighbour but singly bonded, so it does not count.
  EXPECT_EQ(count_double_bonded(g, 1, 6), 0);
  EXPECT_EQ(total_hydrogens(g, 1), 1);
  // An id outside the graph yields an empty list, not an exception.
  EXPECT_TRUE(heavy_neighbors(g, 42, -1).empty());
  const MoleculeGraph arom = test::benzene_aromatic();
  // Aromatic bonds are reported as 4, so callers must not read this number as a plain bond order.
  EXPECT_EQ(heavy_neighbors(arom, 0, -1)[0].second, 4);
  // Codes are sorted before joining, so a label does not depend on neighbour order.
  EXPECT_EQ(join_group_codes({"aryl", "C#N", "C(=O)R"}), "C#N+C(=O)R+aryl");
  EXPECT_EQ(ch_group_code(g, 0, 1, 2), "");
}

TEST(ChSites, DisplayNames) {
  EXPECT_EQ(ch_group_display_name("C(=O)R"), "ketone");
  EXPECT_EQ(ch_group_display_name("C#C-H"), "terminal alkyne");
  EXPECT_EQ(ch_group_display_name("alkyl"), "unactivated");
  EXPECT_EQ(ch_group_display_name("N+aryl"), "pyridinium");
  // A code without a display name comes back unchanged, as does the empty string.
  EXPECT_EQ(ch_group_display_name("C(=S)H"), "C(=S)H");
  EXPECT_EQ(ch_group_display_name(""), "");
}

// ---- environment hashes ----------------------------------------------------------

TEST(AtomEnvHash, IsolatedCarbon) {
  const MoleculeGraph g = build_graph("C", "");
  const AtomHashLayers layers = atom_environment_hashes(g, 6);
  // Radius 6 gives seven layers, because layer 0 holds the atom alone.
  ASSERT_EQ(layers.size(), 7u);
  uint64_t h = 0x14650FB0739D0383ull;
  // The third value is the charge plus 8, so neutral gives 8, and the fourth is the hydrogen
  // count, 4 here.
  for (uint64_t v : {6, 0, 8, 4, 0}) h = env_hash_step(h, v);
  EXPECT_EQ(layers[0][0], h);
  EXPECT_EQ(layers[1][0], env_hash_step(layers[0][0], 1));
  std::vector<uint64_t> shells, hood;
  site_environment(g, layers, 0, shells, hood);
  ASSERT_EQ(shells.size(), 7u);
  EXPECT_EQ(shells[6], layers[6][0]);
  EXPECT_EQ(hood, (std::vector<uint64_t>{env_hash_step(layers[1][0], 0)}));
  EXPECT_THROW(atom_environment_hashes(g, -1), std::invalid_argument);
  // Radius 3 gives only four layers, too few for the seven shells, so shells is emptied and the
  // earlier contents do not linger.
  site_environment(g, atom_environment_hashes(g, 3), 0, shells, hood);
  EXPECT_TRUE(shells.empty());
}

TEST(AtomEnvHash, AtomOrderDoesNotMatter) {
  // Ethyl acetate in two atom orders; perm maps atoms of the first to the second.
  const MoleculeGraph a = build_graph("C C O O C C", "0-1=2 1-3-4-5");
  const MoleculeGraph b = build_graph("C O C C O C", "0-1-2=4 2-3 0-5");
  const int perm[] = {3, 2, 4, 1, 0, 5};
  const AtomHashLayers la = atom_environment_hashes(a, 6), lb = atom_environment_hashes(b, 6);
  for (int r = 0; r <= 6; ++r)
    for (int i = 0; i < 6; ++i) EXPECT_EQ(la[size_t(r)][size_t(i)], lb[size_t(r)][size_t(perm[i])]);
  std::vector<uint64_t> sa, na, sb, nb;
  site_environment(a, la, 0, sa, na);
  site_environment(b, lb, 3, sb, nb);
  // Vectors are compared entry by entry, so their order must not depend on atom numbering either.
  EXPECT_EQ(sa, sb);
  EXPECT_EQ(na, nb);
  // The path 0-1-3-4 is three bonds long, so atom 4 is included and atom 5, at four bonds, is not.
  EXPECT_EQ(na.size(), 5u);  // atoms within three bonds of the methyl, itself included
}

TEST(AtomEnvHash, KekuleBondChangesOuterShellsOnly) {
  const MoleculeGraph arom = test::naphthalene_aromatic();
  MoleculeGraph kek = arom;
  kek.bonds[0].order = 2;
  kek.bonds[0].bond_type = BT_DOUBLE;
  const AtomHashLayers la = atom_environment_hashes(arom, 2), lk = atom_environment_hashes(kek, 2);
  // Layer 0 carries no bond information, so changing a bond cannot alter it.
  for (int i = 0; i < 10; ++i) EXPECT_EQ(la[0][size_t(i)], lk[0][size_t(i)]);
  EXPECT_NE(la[1][0], lk[1][0]);
  EXPECT_NE(la[1][1], lk[1][1]);
  // Atom 3 lies beyond the reach of radius 1 from the changed bond.
  EXPECT_EQ(la[1][3], lk[1][3]);
}

TEST(AtomEnvHash, ChargeAndExplicitHydrogens) {
  MoleculeGraph neutral = build_graph("C", "");
  neutral.atoms[0].explicit_h = 0;
  MoleculeGraph minus8 = neutral;
  // Charge -8 shifts to 0, the lowest value that the offset of 8 keeps from going negative.
  minus8.atoms[0].charge = -8;
  const uint64_t n0 = atom_environment_hashes(neutral, 0)[0][0];
  const uint64_t m0 = atom_environment_hashes(minus8, 0)[0][0];
  EXPECT_NE(n0, m0);
  uint64_t h = 0x14650FB0739D0383ull;
  for (uint64_t v : {6, 0, 0, 0, 0}) h = env_hash_step(h, v);
  EXPECT_EQ(m0, h);

  const MoleculeGraph counts = build_graph("C O", "0-1");
  const MoleculeGraph atoms = build_graph("C O H H H H", "0-1 0-2 0-3 0-4 1-5");
  const AtomHashLayers lc = atom_environment_hashes(counts, 6), la = atom_environment_hashes(atoms, 6);
  for (int r = 0; r <= 6; ++r) {
    // Hydrogens drawn as atoms are folded into their heavy atom's count, so methanol hashes alike
    // in both forms at each radius.
    EXPECT_EQ(lc[size_t(r)][0], la[size_t(r)][0]);
    EXPECT_EQ(lc[size_t(r)][1], la[size_t(r)][1]);
    // A hydrogen atom has no hash of its own and keeps 0 in each layer.
    EXPECT_EQ(la[size_t(r)][2], 0u);
  }
}

}  // namespace
}  // namespace quorvane
