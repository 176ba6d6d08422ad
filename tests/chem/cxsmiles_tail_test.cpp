/*
 * Applies CXSMILES tails to graphs built from the bare SMILES and checks what each field leaves
 * behind. The graph is built first and the tail read into it afterwards, by one reader for labels,
 * polymer groups and stereo groups and by another for wedges. Both find atoms by their position in
 * the SMILES, counted from 0. Coordinates have a parser of their own, and the wedge tests show how
 * they affect the reading of a biaryl axis. Fields that cannot be read must leave the graph as it
 * was.
 */
#include "chem/cxsmiles_tail.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "chem/cxsmiles_writer.h"
#include "chem/smiles_reader.h"

using namespace quorvane;

namespace {

// Takes SMILES without a tail, so that each test can choose which tail reader runs on the graph.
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

// Labels stand between dollar signs, one per atom and separated by semicolons. Only wildcard atoms
// take one: kind 1 is an R group, whose number list stays empty for a plain R, and kind 2 is a
// named group.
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
  // Numbers 0 and 33, a trailing letter, an unknown name and a missing closing dollar sign each
  // leave the atom without a query.
  for (const char* bad : {"$_R0$", "$_R33$", "$_R1a$", "$foo$", "$_R1"})
    EXPECT_TRUE(with_labels("*C", bad).atom_queries.empty()) << bad;

  // The _AV block holds no labels and is passed over together with its inner semicolon. In the
  // next block the empty second entry keeps the positions aligned, so _R3 reaches atom 2 and atom
  // 1 gets nothing.
  MoleculeGraph av = with_labels("*C*", "$_AV:1;2$,$_R2;;_R3$");
  EXPECT_EQ(av.atom_queries[0].r_numbers, std::vector<int32_t>{2});
  EXPECT_EQ(av.atom_queries[2].r_numbers, std::vector<int32_t>{3});
  EXPECT_EQ(av.atom_queries.count(1), 0u);
}

// A field reads Sg:type:atoms:label:connectivity. The types n, blk and mon are stored as 0, 1 and
// 2, and the connectivities ht, hh and eu as 0, 1 and 2.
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
  // An empty label becomes "n" for type n, whereas the blk group further down keeps its empty
  // label.
  EXPECT_EQ(with_labels("*CC(*)C", "Sg:n:1,2:::").polymer_sgroups[0].label, "n");
  // An unknown type, a missing atom list, or atoms beyond the five of this structure make no
  // group.
  EXPECT_TRUE(with_labels("*CC(*)C", "Sg:xyz:1,2").polymer_sgroups.empty());
  EXPECT_TRUE(with_labels("*CC(*)C", "Sg:n").polymer_sgroups.empty());
  EXPECT_TRUE(with_labels("*CC(*)C", "Sg:n:7,9").polymer_sgroups.empty());

  // Commas separate both the atoms of a list and the fields, so the reader has to recognise where
  // the second Sg begins.
  MoleculeGraph two = with_labels("*CC(*)CC*", "Sg:mon:1,2:x::,Sg:blk:4,5:::");
  ASSERT_EQ(two.polymer_sgroups.size(), 2u);
  EXPECT_EQ(two.polymer_sgroups[0].type, 2);
  EXPECT_EQ(two.polymer_sgroups[0].label, "x");
  EXPECT_EQ(two.polymer_sgroups[1].type, 1);
  EXPECT_EQ(two.polymer_sgroups[1].subtype, 3);
  EXPECT_EQ(two.polymer_sgroups[1].label, "");
  EXPECT_EQ(two.polymer_sgroups[1].atoms, (std::vector<int32_t>{4, 5}));
}

// The centres are atoms 1 and 3. pack_stereo_group takes the type and then the group number: type
// 1 comes from &, type 2 from o, and type 0 means no group.
TEST(CxsmilesTail, StereoGroups) {
  const std::string s = "C[C@H](F)[C@@H](F)C";
  MoleculeGraph g = with_labels(s, "&1:1,3");
  EXPECT_EQ(g.stereo_group(1), pack_stereo_group(1, 1));
  EXPECT_EQ(g.stereo_group(3), pack_stereo_group(1, 1));

  MoleculeGraph o = with_labels(s, "o2:1");
  EXPECT_EQ(o.stereo_group(1), pack_stereo_group(2, 2));
  EXPECT_EQ(stereo_group_type(o.stereo_group(3)), 0);

  // The a field takes atom 1 back out of the group that the earlier field gave it; atom 3 stays.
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

  // The unreadable x ends the first list only; atom 1 is kept and the &2 field is still applied.
  MoleculeGraph stop = with_labels(s, "&1:1,x,&2:3");
  EXPECT_EQ(stop.stereo_group(1), pack_stereo_group(1, 1));
  EXPECT_EQ(stop.stereo_group(3), pack_stereo_group(1, 2));

  // Group number 0 is stored as 1. A field without a colon, or with a number as large as 99999999,
  // sets nothing.
  EXPECT_EQ(with_labels(s, "&0:1").stereo_group(1), pack_stereo_group(1, 1));
  EXPECT_EQ(stereo_group_type(with_labels(s, "&1,1").stereo_group(1)), 0);
  EXPECT_EQ(stereo_group_type(with_labels(s, "&99999999:1").stereo_group(1)), 0);
}

TEST(CxsmilesTail, FieldsApplyInOrderAndUnknownFieldsAreSkipped) {
  // Coordinates, wedges and the c and ^ fields mean nothing to this reader, but it must step over
  // them, including the commas and semicolons inside the parentheses, to reach the label and the
  // groups.
  MoleculeGraph g =
      with_labels("*C[C@H](F)[C@@H](F)C", "(0,0,;1,0,),wU:1.0,$_R1$,c:2,&1:2,o1:2,^1:0");
  EXPECT_EQ(g.atom_queries[0].r_numbers, std::vector<int32_t>{1});
  EXPECT_EQ(g.stereo_group(2), pack_stereo_group(2, 1));  // the later field wins
  EXPECT_EQ(stereo_group_type(g.stereo_group(4)), 0);
}

TEST(CxsmilesTail, Coordinates) {
  std::vector<std::array<double, 3>> xyz;
  // Missing numbers become 0 and a fourth number is dropped: ",3e1,0.25,9" gives 0, 30 and 0.25.
  // The empty entry after the last semicolon still counts as an atom, hence three entries.
  ASSERT_TRUE(parse_cxsmiles_coordinates("(1.5,-2,;,3e1,0.25,9;),wU:1.0", xyz));
  ASSERT_EQ(xyz.size(), 3u);
  EXPECT_EQ(xyz[0], (std::array<double, 3>{1.5, -2.0, 0.0}));
  EXPECT_EQ(xyz[1], (std::array<double, 3>{0.0, 30.0, 0.25}));
  EXPECT_EQ(xyz[2], (std::array<double, 3>{0.0, 0.0, 0.0}));
  // The coordinate block must open the tail and must be closed.
  EXPECT_FALSE(parse_cxsmiles_coordinates("$R$,(1,2,3)", xyz));
  EXPECT_FALSE(parse_cxsmiles_coordinates("(1,2,3", xyz));
}

// Each tail goes through both readers on a fresh copy, so that damage from one cannot hide in the
// next. The cases include cut-off fields and numbers too large for an atom index. The last tail is
// readable, but it only ungroups atoms that have no group.
TEST(CxsmilesTail, MalformedTailsNeverFail) {
  const char* tails[] = {"$",       "$;;;;",  "Sg:",     "Sg:n:",      "&",   "&:",
                         "o:,,,,",  ",,,,,",  "wU:",     "wU:1.",      "wU:99999999999.1",
                         "(",       "((;;",   "&1:999999999999999999999", "a:0,1,2"};
  const MoleculeGraph original = built("C[C@H](F)O");
  const std::string before = write_cxsmiles(original);
  for (const char* t : tails) {
    MoleculeGraph g = original;
    read_cxsmiles_labels_and_groups(g, t);
    read_cxsmiles_wedges(g, t);
    // Nothing of a malformed tail is taken: the structure is as it was.
    EXPECT_EQ(write_cxsmiles(g), before) << t;
    EXPECT_EQ(g.topology_hash(), original.topology_hash()) << t;
    EXPECT_EQ(g.polymer_sgroups.size(), original.polymer_sgroups.size()) << t;
    EXPECT_EQ(g.stereo_groups, original.stereo_groups) << t;
  }
  // A repeated flag is no fault: "r" puts the centre into one AND group.
  MoleculeGraph r = original;
  read_cxsmiles_labels_and_groups(r, "r,r,r");
  EXPECT_EQ(r.stereo_groups.size(), 1u);
}

namespace {

// 2-methylbiphenyl with a 2'-methyl and a 6'-hydroxy group: bond 7 joins atoms 6
// and 7, bond 5 runs from atom 6 into its ring.
const char* kBiaryl = "Cc1ccccc1-c1c(C)cccc1O";
// Both layouts have 15 entries, one per atom in SMILES order. Here the third number of each entry
// is empty, which makes the layout flat; the other layout gives real depths.
const char* kBiaryl2d =
    "(-0.92,-2.38,;-1.60,-1.05,;-3.10,-0.98,;-3.79,0.36,;-2.97,1.62,;-1.48,1.55,;-0.79,0.21,;"
    "0.71,0.14,;1.39,-1.19,;0.58,-2.46,;2.89,-1.27,;3.70,-0.01,;3.02,1.33,;1.52,1.40,;"
    "0.83,2.73,)";
const char* kBiaryl3d =
    "(-0.93,-0.32,-2.02;-1.56,-0.04,-0.70;-2.93,0.22,-0.60;-3.48,0.47,0.64;-2.67,0.48,1.77;"
    "-1.33,0.22,1.62;-0.74,-0.04,0.40;0.67,-0.30,0.26;1.52,0.75,0.05;0.95,2.11,-0.03;"
    "2.89,0.61,-0.09;3.43,-0.66,-0.02;2.59,-1.74,0.20;1.22,-1.56,0.34;0.37,-2.63,0.55)";

// The configuration of the one axis element across atoms 6-7, or 0 when none.
int axis_config(const std::string& tail) {
  // The order of an element's two ends is not relied on, hence the min and max. The wedge reader
  // must add only the axis element: no bond keeps a stereo mark, and the atoms' x stays NaN even
  // when the tail brought coordinates.
  MoleculeGraph g = built(kBiaryl);
  read_cxsmiles_wedges(g, tail);
  int config = 0;
  int count = 0;
  for (const StereoElement& e : g.stereo_elements) {
    if (e.kind != SE_AXIS) continue;
    ++count;
    EXPECT_EQ(std::min(e.end0, e.end1), 6);
    EXPECT_EQ(std::max(e.end0, e.end1), 7);
    config = e.config;
  }
  EXPECT_LE(count, 1);
  for (int32_t b : g.bond_slots()) EXPECT_EQ(g.bonds[size_t(b)].stereo, BS_NONE);
  for (int32_t a : g.atom_slots()) EXPECT_TRUE(std::isnan(g.atoms[size_t(a)].x));
  return config;
}

}  // namespace

// In wU:6.5 the first number is the atom and the second the bond. Bond 6 is the ring closure from
// atom 6 back to atom 1, the other ring side.
TEST(CxsmilesTail, WedgeAnnotationsWithoutCoordinatesReadTheTopology) {
  const int up = axis_config("wU:6.5");
  const int down = axis_config("wD:6.5");
  EXPECT_EQ(up, 1);
  EXPECT_EQ(down, 2);
  // The same wedge read from the other ring side of atom 6 means the other face.
  EXPECT_EQ(axis_config("wU:6.6"), down);
  // Two readings that disagree about one axis give no element.
  EXPECT_EQ(axis_config("wU:6.5,wU:6.6"), 0);
  // Up on bond 5 reads as 1; up on bond 6 reads as 2 and conflicts with it, while down on bond 6
  // reads as 1 and agrees.
  EXPECT_EQ(axis_config("wU:6.5,wD:6.6"), up);
  // A count that does not match the atoms falls back to the topology.
  EXPECT_EQ(axis_config("(0,0,;1,1,),wU:6.5"), up);
}

TEST(CxsmilesTail, WedgeAnnotationsWithCoordinates) {
  const int up2d = axis_config(std::string(kBiaryl2d) + ",wU:6.5");
  const int down2d = axis_config(std::string(kBiaryl2d) + ",wD:6.5");
  EXPECT_NE(up2d, 0);
  EXPECT_NE(down2d, 0);
  // A flat layout carries no depth, so the direction of the wedge alone decides, and reversing it
  // must change the configuration.
  EXPECT_NE(up2d, down2d);

  const int c3d = axis_config(std::string(kBiaryl3d) + ",wU:6.5");
  EXPECT_NE(c3d, 0);
  // In 3D the wedge only says where to look; the geometry decides.
  EXPECT_EQ(axis_config(std::string(kBiaryl3d) + ",wD:6.5"), c3d);
  std::string mirrored = kBiaryl3d;
  // Mirror image: negate every z (the third number of each entry).
  std::string out;
  // Counts the commas since the entry began; what follows the second comma is z. A minus sign
  // there is dropped and a missing one is added, so -2.02 becomes 2.02 and 0.26 becomes -0.26.
  // Reading the next character relies on z being present in each entry, as it is in this layout.
  int field = 0;
  for (size_t i = 0; i < mirrored.size(); ++i) {
    const char c = mirrored[i];
    if (c == ';' || c == '(') field = 0;
    if (c == ',') ++field;
    out += c;
    if (c == ',' && field == 2) {
      if (mirrored[i + 1] == '-') ++i;
      else out += '-';
    }
  }
  // Reflection turns configuration 1 into 2 and 2 into 1 while the wedge text stays the same.
  EXPECT_EQ(axis_config(out + ",wU:6.5"), c3d == 1 ? 2 : 1);
}
