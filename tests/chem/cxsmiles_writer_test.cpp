/*
 * Checks the text that write_cxsmiles produces: plain SMILES, followed when needed by a tail
 * between bars for atom labels, stereo groups, polymer groups and axis wedges. Tests either parse
 * a string or build a graph and set its queries and groups by hand, then compare the output.
 * Several feed the result through the reader and writer again and expect identical text, which
 * shows that both sides agree on atom numbering.
 */
#include "chem/cxsmiles_writer.h"

#include <gtest/gtest.h>

#include <string>

#include "chem/smiles_reader.h"
#include "chem/smiles_writer.h"
#include "support/graph_builder.h"

using namespace quorvane;
using quorvane::test::build_graph;

namespace {

// Reads and writes in one step, so cx(x) == x means that x is already in the form the writer
// gives.
std::string cx(const std::string& text) { return write_cxsmiles(parse_smiles(text)); }

AtomQuery r_query(std::vector<int32_t> numbers) {
  AtomQuery q;
  q.kind = 1;
  q.r_numbers = std::move(numbers);
  return q;
}

AtomQuery group_query(const char* label) {
  AtomQuery q;
  q.kind = 2;
  q.group_label = label;
  return q;
}

// Gives -1 when end has no neighbour besides other.
int32_t lowest_outer(const MoleculeGraph& g, int32_t end, int32_t other) {
  int32_t best = -1;
  for (int32_t n : g.neighbors(end))
    if (n != other && (best < 0 || n < best)) best = n;
  return best;
}

// The axis configuration re-expressed against the lowest-numbered outer neighbour
// at each end, so that two graphs in the same atom order compare directly (each
// axis end here has exactly two outer neighbours).
int axis_config(const MoleculeGraph& g) {
  for (const StereoElement& e : g.stereo_elements) {
    if (e.kind != SE_AXIS) continue;
    int c = e.config;
    // Swapping one reference for the other neighbour at the same end turns the configuration over,
    // 1 to 2 or 2 to 1. Swaps at both ends cancel: 1 becomes 2, then 1 again.
    if (e.ref0 != lowest_outer(g, e.end0, e.end1)) c = 3 - c;
    if (e.ref3 != lowest_outer(g, e.end1, e.end0)) c = 3 - c;
    return c;
  }
  return 0;
}

}  // namespace

TEST(CxsmilesWriter, PlainStructureHasNoTail) {
  EXPECT_EQ(cx("CCO"), "CCO");
  EXPECT_EQ(cx("N[C@@H](C)C(=O)O"), write_smiles(parse_smiles("N[C@@H](C)C(=O)O")));
}

TEST(CxsmilesWriter, AtomLabels) {
  MoleculeGraph g = build_graph("C *", "0-1");
  g.atom_queries[1] = r_query({1});
  // Label slots follow the written atom order, not the graph's. The wildcard is graph atom 1 but
  // is written first, so its label fills the first slot and the carbon's slot stays empty.
  EXPECT_EQ(write_cxsmiles(g), "*C |$_R1;$|");
  g.atom_queries[1] = r_query({});
  EXPECT_EQ(write_cxsmiles(g), "*C |$R;$|");
  g.atom_queries[1] = group_query("A");
  EXPECT_EQ(write_cxsmiles(g), "*C |$star_e;$|");
  g.atom_queries[1] = group_query("Z");
  // A group label without a written form leaves no tail at all, not one with empty slots.
  EXPECT_EQ(write_cxsmiles(g), "*C");
  // Read back, the labels come back on the wildcards.
  const std::string two = cx("*C* |$_R2;;_R3$|");
  EXPECT_NE(two.find("_R2"), std::string::npos) << two;
  EXPECT_NE(two.find("_R3"), std::string::npos) << two;
  EXPECT_EQ(cx(two), two);
}

TEST(CxsmilesWriter, StereoGroups) {
  const std::string both = "C[C@H](F)[C@@H](F)CC";
  // Atoms 1 and 3 are the only stereocentres, and one "&" group holds both, so the short |r|
  // replaces the atom list.
  EXPECT_EQ(cx(both + " |&1:1,3|"), write_smiles(parse_smiles(both)) + " |r|");
  const std::string two = cx(both + " |&1:1,&2:3|");
  EXPECT_NE(two.find("&1:"), std::string::npos) << two;
  EXPECT_NE(two.find(",&2:"), std::string::npos) << two;
  const std::string mixed = cx(both + " |&7:1,o5:3|");
  // Group numbers are not kept: each kind is counted from 1 on its own, so &7 becomes &1 and o5
  // becomes o1.
  EXPECT_NE(mixed.find("o1:"), std::string::npos) << mixed;
  EXPECT_NE(mixed.find("&1:"), std::string::npos) << mixed;
  // The tail reads back to the same groups.
  EXPECT_EQ(cx(two), two);
  EXPECT_EQ(cx(mixed), mixed);
}

TEST(CxsmilesWriter, PolymerSGroups) {
  MoleculeGraph g = build_graph("* C C *", "0-1-2-3");
  PolymerSGroup sru;
  sru.type = 0;
  sru.atoms = {1, 2};
  g.polymer_sgroups.push_back(sru);
  // The chain is symmetric, so the group's atoms are 1,2 whichever end is written first. An unset
  // label leaves its field empty, while the default connect is written out as ht.
  EXPECT_EQ(write_cxsmiles(g), "*CC* |Sg:n:1,2::ht:::|");
  g.polymer_sgroups[0].connect = 1;
  g.polymer_sgroups[0].label = "m";
  EXPECT_EQ(write_cxsmiles(g), "*CC* |Sg:n:1,2:m:hh:::|");
  PolymerSGroup mon;
  mon.type = 2;
  mon.atoms = {2, 1};
  mon.label = "x";
  g.polymer_sgroups = {mon};
  // Atoms stored as 2,1 come out in ascending order, and this type leaves the connectivity field
  // empty.
  EXPECT_EQ(write_cxsmiles(g), "*CC* |Sg:mon:1,2:x::::|");
  // A group over an atom that is not written (a folded hydrogen) is left out.
  MoleculeGraph h = build_graph("C C H", "0-1-2");
  PolymerSGroup with_h;
  with_h.atoms = {1, 2};
  h.polymer_sgroups.push_back(with_h);
  EXPECT_EQ(write_cxsmiles(h), "CC");
  // Labels and an S-group together, and the reader takes both back.
  MoleculeGraph both = build_graph("* C C *", "0-1-2-3");
  both.atom_queries[0] = r_query({1});
  both.polymer_sgroups.push_back(sru);
  const std::string text = write_cxsmiles(both);
  // Writing may start from either wildcard, so R1 can land in the first or the last of the four
  // slots.
  EXPECT_TRUE(text == "*CC* |$_R1;;;$,Sg:n:1,2::ht:::|" || text == "*CC* |$;;;_R1$,Sg:n:1,2::ht:::|")
      << text;
  EXPECT_EQ(write_cxsmiles(parse_smiles(text)), text);
}

TEST(CxsmilesWriter, AxisWedgesReadBackToTheSameConfiguration) {
  const char* tails[] = {"wU:6.5", "wD:6.5"};
  int configs[2] = {0, 0};
  for (int k = 0; k < 2; ++k) {
    const MoleculeGraph g = parse_smiles(std::string("Cc1ccccc1-c1c(C)cccc1O |") + tails[k] + "|");
    configs[k] = axis_config(g);
    ASSERT_NE(configs[k], 0);
    const std::string text = write_cxsmiles(g);
    EXPECT_NE(text.find("|w"), std::string::npos) << text;
    const MoleculeGraph back = parse_smiles(text);
    EXPECT_EQ(axis_config(back), configs[k]) << text;
    EXPECT_EQ(write_cxsmiles(back), text);
  }
  // Opposite wedges must give opposite configurations. The checks inside the loop would also pass
  // for a reader that ignored the wedge direction.
  EXPECT_NE(configs[0], configs[1]);
}
