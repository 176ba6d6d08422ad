#include "chem/cxsmiles_tail.h"

#include <gtest/gtest.h>

#include "chem/smiles_reader.h"

using namespace quorvane;

namespace {

MoleculeGraph built(const std::string& smiles) {
  SmilesBuilder b(tokenize_smiles(smiles));
  return build_smiles_graph(b);
}

MoleculeGraph with_labels(const std::string& smiles, const std::string& tail) {
  MoleculeGraph g = built(smiles);
  read_cxsmiles_labels_and_groups(g, tail);
  return g;
}

}  // namespace

TEST(CxsmilesTail, AtomLabels) {
  MoleculeGraph r1 = with_labels("*C", "$_R1$");
  ASSERT_EQ(r1.atom_queries.count(0), 1u);
  EXPECT_EQ(r1.atom_queries[0].kind, 1);
  EXPECT_EQ(r1.atom_queries[0].r_numbers, std::vector<int32_t>{1});

  MoleculeGraph r = with_labels("*C", "$R$");
  EXPECT_EQ(r.atom_queries[0].kind, 1);
  EXPECT_TRUE(r.atom_queries[0].r_numbers.empty());

  MoleculeGraph a = with_labels("*C", "$star_e$");
  EXPECT_EQ(a.atom_queries[0].kind, 2);
  EXPECT_EQ(a.atom_queries[0].group_label, "A");
  EXPECT_EQ(with_labels("*C", "$MH_p$").atom_queries[0].group_label, "MH");

  EXPECT_TRUE(with_labels("CC", "$_R1;$").atom_queries.empty());  // not a wildcard
  for (const char* bad : {"$_R0$", "$_R33$", "$_R1a$", "$foo$", "$_R1"})
    EXPECT_TRUE(with_labels("*C", bad).atom_queries.empty()) << bad;

  MoleculeGraph av = with_labels("*C*", "$_AV:1;2$,$_R2;;_R3$");
  EXPECT_EQ(av.atom_queries[0].r_numbers, std::vector<int32_t>{2});
  EXPECT_EQ(av.atom_queries[2].r_numbers, std::vector<int32_t>{3});
  EXPECT_EQ(av.atom_queries.count(1), 0u);
}

TEST(CxsmilesTail, PolymerSGroups) {
  MoleculeGraph g = with_labels("*CC(*)C", "Sg:n:1,2:n:ht");
  ASSERT_EQ(g.polymer_sgroups.size(), 1u);
  const PolymerSGroup& s = g.polymer_sgroups[0];
  EXPECT_EQ(s.type, 0);
  EXPECT_EQ(s.atoms, (std::vector<int32_t>{1, 2}));
  EXPECT_EQ(s.label, "n");
  EXPECT_EQ(s.connect, 0);
  EXPECT_EQ(s.parent, -1);
  EXPECT_EQ(with_labels("*CC(*)C", "Sg:n:1,2:n:hh").polymer_sgroups[0].connect, 1);
  EXPECT_EQ(with_labels("*CC(*)C", "Sg:n:1,2::eu").polymer_sgroups[0].connect, 2);
  EXPECT_EQ(with_labels("*CC(*)C", "Sg:n:1,2:::").polymer_sgroups[0].label, "n");
  EXPECT_TRUE(with_labels("*CC(*)C", "Sg:xyz:1,2").polymer_sgroups.empty());
  EXPECT_TRUE(with_labels("*CC(*)C", "Sg:n").polymer_sgroups.empty());
  EXPECT_TRUE(with_labels("*CC(*)C", "Sg:n:7,9").polymer_sgroups.empty());

  MoleculeGraph two = with_labels("*CC(*)CC*", "Sg:mon:1,2:x::,Sg:blk:4,5:::");
  ASSERT_EQ(two.polymer_sgroups.size(), 2u);
  EXPECT_EQ(two.polymer_sgroups[0].type, 2);
  EXPECT_EQ(two.polymer_sgroups[0].label, "x");
  EXPECT_EQ(two.polymer_sgroups[1].type, 1);
  EXPECT_EQ(two.polymer_sgroups[1].subtype, 3);
  EXPECT_EQ(two.polymer_sgroups[1].label, "");
  EXPECT_EQ(two.polymer_sgroups[1].atoms, (std::vector<int32_t>{4, 5}));
}

TEST(CxsmilesTail, StereoGroups) {
  const std::string s = "C[C@H](F)[C@@H](F)C";
  MoleculeGraph g = with_labels(s, "&1:1,3");
  EXPECT_EQ(g.stereo_group(1), pack_stereo_group(1, 1));
  EXPECT_EQ(g.stereo_group(3), pack_stereo_group(1, 1));

  MoleculeGraph o = with_labels(s, "o2:1");
  EXPECT_EQ(o.stereo_group(1), pack_stereo_group(2, 2));
  EXPECT_EQ(stereo_group_type(o.stereo_group(3)), 0);

  MoleculeGraph a = with_labels(s, "&1:1,3,a:1");
  EXPECT_EQ(stereo_group_type(a.stereo_group(1)), 0);
  EXPECT_EQ(a.stereo_group(3), pack_stereo_group(1, 1));

  MoleculeGraph r = with_labels(s, "r");
  EXPECT_EQ(r.stereo_group(1), pack_stereo_group(1, 1));
  EXPECT_EQ(r.stereo_group(3), pack_stereo_group(1, 1));
  EXPECT_EQ(stereo_group_type(r.stereo_group(0)), 0);  // no chirality mark, no group

  MoleculeGraph two = with_labels("C[C@H](F)[C@@H](F)[C@H](F)C", "&1:1,3,o2:5");
  EXPECT_EQ(two.stereo_group(3), pack_stereo_group(1, 1));
  EXPECT_EQ(two.stereo_group(5), pack_stereo_group(2, 2));

  MoleculeGraph stop = with_labels(s, "&1:1,x,&2:3");
  EXPECT_EQ(stop.stereo_group(1), pack_stereo_group(1, 1));
  EXPECT_EQ(stop.stereo_group(3), pack_stereo_group(1, 2));

  EXPECT_EQ(with_labels(s, "&0:1").stereo_group(1), pack_stereo_group(1, 1));
  EXPECT_EQ(stereo_group_type(with_labels(s, "&1,1").stereo_group(1)), 0);
  EXPECT_EQ(stereo_group_type(with_labels(s, "&99999999:1").stereo_group(1)), 0);
}

TEST(CxsmilesTail, FieldsApplyInOrderAndUnknownFieldsAreSkipped) {
  MoleculeGraph g =
      with_labels("*C[C@H](F)[C@@H](F)C", "(0,0,;1,0,),wU:1.0,$_R1$,c:2,&1:2,o1:2,^1:0");
  EXPECT_EQ(g.atom_queries[0].r_numbers, std::vector<int32_t>{1});
  EXPECT_EQ(g.stereo_group(2), pack_stereo_group(2, 1));  // the later field wins
  EXPECT_EQ(stereo_group_type(g.stereo_group(4)), 0);
}

TEST(CxsmilesTail, Coordinates) {
  std::vector<std::array<double, 3>> xyz;
  ASSERT_TRUE(parse_cxsmiles_coordinates("(1.5,-2,;,3e1,0.25,9;),wU:1.0", xyz));
  ASSERT_EQ(xyz.size(), 3u);
  EXPECT_EQ(xyz[0], (std::array<double, 3>{1.5, -2.0, 0.0}));
  EXPECT_EQ(xyz[1], (std::array<double, 3>{0.0, 30.0, 0.25}));
  EXPECT_EQ(xyz[2], (std::array<double, 3>{0.0, 0.0, 0.0}));
  EXPECT_FALSE(parse_cxsmiles_coordinates("$R$,(1,2,3)", xyz));
  EXPECT_FALSE(parse_cxsmiles_coordinates("(1,2,3", xyz));
}

TEST(CxsmilesTail, MalformedTailsNeverFail) {
  const char* tails[] = {"$",       "$;;;;",  "Sg:",     "Sg:n:",      "&",   "&:",
                         "o:,,,,",  ",,,,,",  "wU:",     "wU:1.",      "wU:99999999999.1",
                         "(",       "((;;",   "r,r,r",   "&1:999999999999999999999", "a:0,1,2"};
  for (const char* t : tails) {
    MoleculeGraph g = built("C[C@H](F)O");
    read_cxsmiles_labels_and_groups(g, t);
    read_cxsmiles_wedges(g, t);
  }
}
