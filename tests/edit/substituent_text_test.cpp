/*
 * Covers turning typed text such as "OAc" into atoms, in two ways. attach_substituent_text()
 * replaces an atom of the edited structure with the group and places the new atoms clear of the
 * old ones; read_rgroup_member() builds a separate graph from a group name, an element or a
 * SMILES, with its attachment atom at the origin. The tests also go back from atoms to text,
 * through contraction and rgroup_member_text(), and check that refused input leaves the graph and
 * the undo history as they were.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "chem/smiles_writer.h"
#include "edit/atom_geometry.h"
#include "edit/edit_fixture.h"
#include "edit/group_contraction.h"
#include "edit/substituent_text.h"
#include "support/graph_builder.h"

namespace quorvane::testing {
namespace {

using SubstituentText = EditTest;

// Returns the first chain end in slot order, or -1 if there is none.
int32_t terminal_carbon(const MoleculeGraph& g) {
  for (int32_t a : g.atom_slots())
    if (g.atoms[size_t(a)].elem == 6 && g.neighbors(a).size() == 1) return a;
  return -1;
}

TEST_F(SubstituentText, AcetoxyExpandsAlongTheFreeDirectionAndContractsBack) {
  load("CCCCC");
  const int32_t end = terminal_carbon(g());
  // Must be taken before the group is attached, since the new atoms occupy this direction
  // afterwards.
  const VecPt free_dir = new_bond_direction(ed.graph, end);
  ASSERT_TRUE(attach_substituent_text(ed, end, "OAc"));
  EXPECT_EQ(graph_steps(), 1u);
  EXPECT_EQ(g().atoms[size_t(end)].elem, 8);
  // The end carbon itself becomes the oxygen and three atoms are added: 5 + 3 = 8.
  EXPECT_EQ(g().live_atom_count, 8);
  // The acyl carbon sits one bond out along the free direction (turned by the
  // group's own geometry, so compare loosely) and carries C=O and CH3.
  int32_t acyl = -1;
  for (int32_t n : g().neighbors(end))
    if (g().neighbors(n).size() == 3) acyl = n;
  ASSERT_GE(acyl, 0);
  const float dx = g().atoms[size_t(acyl)].x - g().atoms[size_t(end)].x;
  const float dy = g().atoms[size_t(acyl)].y - g().atoms[size_t(end)].y;
  // The projection onto the free direction has to be clearly positive, so the group points away
  // from the chain.
  EXPECT_GT(dx * free_dir.x + dy * free_dir.y, 0.3f);

  next_frame();
  ASSERT_TRUE(contract_group_at_atom(ed, end));
  ASSERT_EQ(g().contractions.size(), 1u);
  EXPECT_EQ(g().contractions[0].label, "OAc");
  EXPECT_EQ(g().contractions[0].head, end);
  // The acyl carbon, its =O and its CH3 are hidden; the oxygen remains as head.
  EXPECT_EQ(g().contractions[0].hidden.size(), 3u);
  next_frame();
  EXPECT_TRUE(expand_contracted_group(ed, end));
  EXPECT_TRUE(g().contractions.empty());
  next_frame();
  // The sweep over the whole structure must find the same group as the command at one atom did.
  EXPECT_EQ(contract_known_groups(ed, {}), 1);
  EXPECT_EQ(g().contractions[0].label, "OAc");
}

// The closest two atoms of the graph.
float closest_pair(const MoleculeGraph& g) {
  // Stays infinite when there are fewer than two atoms; a < b takes each pair once.
  float best = INFINITY;
  for (int32_t a : g.atom_slots())
    for (int32_t b : g.atom_slots())
      if (a < b)
        best = std::min(best, std::hypot(g.atoms[size_t(a)].x - g.atoms[size_t(b)].x,
                                         g.atoms[size_t(a)].y - g.atoms[size_t(b)].y));
  return best;
}

float bond_length(const MoleculeGraph& g, int32_t b) {
  const AtomRecord &p = g.atoms[size_t(g.bonds[size_t(b)].atom1)], &q = g.atoms[size_t(g.bonds[size_t(b)].atom2)];
  return std::hypot(p.x - q.x, p.y - q.y);
}

// A group typed on a ring substituent beside another one, or in a crowded ring,
// is turned clear of the atoms drawn before (drawn straight out, the ester's O
// had landed on a neighbouring atom, its ethyl next to one).
TEST_F(SubstituentText, TypedGroupsLandClearOfTheDrawnAtoms) {
  struct Case {
    const char* smiles;
    const char* label;
  };
  for (const Case& c : {Case{"Cc1ccccc1C", "CO2Me"}, Case{"Cc1ccccc1O", "CO2Me"}, Case{"CC1=CC(=O)C=CC1=O", "CO2Me"},
                        Case{"Cc1ccccc1", "CO2Et"}, Case{"CCCC", "CO2Me"}}) {
    load(c.smiles);
    // Atom numbers from here on belong to the typed group; the lower ones were drawn before.
    const int32_t drawn = int32_t(g().atoms.size());
    float mean = 0;
    // The mean is taken before attaching, so the new bonds are measured against the old drawing
    // alone.
    for (int32_t b : g().bond_slots()) mean += bond_length(g(), b) / float(g().live_bond_count);
    ASSERT_TRUE(attach_substituent_text(ed, 0, c.label)) << c.smiles;
    const std::string what = std::string(c.label) + " on " + c.smiles;
    EXPECT_GE(closest_pair(g()), 0.5f) << what;
    // The group keeps its own shape, turned or mirrored as a whole: every bond it
    // brought is a bond long, and the bonds at each of its atoms spread apart.
    for (int32_t b : g().bond_slots()) {
      const BondRecord& r = g().bonds[size_t(b)];
      // Skips bonds between old atoms. A bond from atom 0 to a new atom is kept, as it is part of
      // the group.
      if (r.atom1 < drawn && r.atom2 < drawn) continue;
      EXPECT_NEAR(bond_length(g(), b), mean, 0.05f * mean) << what << ", bond " << r.atom1 << "-" << r.atom2;
    }
    for (int32_t a : g().atom_slots()) {
      // Atom 0 is tested with the new atoms because it has become the group's first atom and joins
      // old and new bonds.
      if (a < drawn && a != 0) continue;
      const std::vector<int32_t> n = g().neighbors(a);
      for (size_t i = 0; i < n.size(); ++i)
        for (size_t j = i + 1; j < n.size(); ++j) {
          const AtomRecord &o = g().atoms[size_t(a)], &p = g().atoms[size_t(n[i])], &q = g().atoms[size_t(n[j])];
          const float ux = p.x - o.x, uy = p.y - o.y, vx = q.x - o.x, vy = q.y - o.y;
          const float cosine = (ux * vx + uy * vy) / (std::hypot(ux, uy) * std::hypot(vx, vy));
          EXPECT_LT(cosine, -0.17f) << what << ", at atom " << a;  // wider than 100 degrees
        }
    }
  }
}

TEST_F(SubstituentText, OneAtomLabelsAreNotExpanded) {
  load("CC");
  // "Cl" is a valid label but has just one atom, so there is nothing to expand. The other refusals
  // are an unknown name and atom 7 of a two-atom graph.
  EXPECT_FALSE(attach_substituent_text(ed, 0, "Cl"));
  EXPECT_FALSE(attach_substituent_text(ed, 0, "not a group"));
  EXPECT_FALSE(attach_substituent_text(ed, 7, "OAc"));
  EXPECT_EQ(graph_steps(), 0u);
}

TEST(RGroupMembers, ListOfNamesElementsAndSmiles) {
  const std::vector<std::string> items = split_group_list("H, CH3, OAc");
  ASSERT_EQ(items, (std::vector<std::string>{"H", "CH3", "OAc"}));
  MoleculeGraph h, methyl, acetoxy;
  ASSERT_TRUE(read_rgroup_member(items[0], h, nullptr));
  EXPECT_EQ(h.live_atom_count, 1);
  EXPECT_EQ(h.atoms[0].elem, 1);
  // A hydrogen is kept as a plain atom, while the methyl below carries a contraction that only
  // changes its label.
  EXPECT_TRUE(h.contractions.empty());
  EXPECT_EQ(h.attachment_points.at(0), 1);
  ASSERT_TRUE(read_rgroup_member(items[1], methyl, nullptr));
  EXPECT_EQ(methyl.atoms[0].elem, 6);
  ASSERT_EQ(methyl.contractions.size(), 1u);
  EXPECT_TRUE(methyl.contractions[0].relabel_only);
  ASSERT_TRUE(read_rgroup_member(items[2], acetoxy, nullptr));
  ASSERT_EQ(acetoxy.contractions.size(), 1u);
  EXPECT_EQ(acetoxy.contractions[0].label, "OAc");
  EXPECT_EQ(acetoxy.contractions[0].hidden.size(), 3u);
  const int32_t head = acetoxy.contractions[0].head;
  // The attachment atom sits at the origin, so a member can be placed by turning and shifting it.
  EXPECT_NEAR(acetoxy.atoms[size_t(head)].x, 0, 1e-6);
  EXPECT_NEAR(acetoxy.atoms[size_t(head)].y, 0, 1e-6);
  for (const auto& g : {h, methyl, acetoxy}) EXPECT_FALSE(rgroup_member_text(g).empty());
  EXPECT_EQ(rgroup_member_text(h), "H");
  EXPECT_EQ(rgroup_member_text(acetoxy), "OAc");

  MoleculeGraph chlorine;
  ASSERT_TRUE(read_rgroup_member("Cl", chlorine, nullptr));
  ASSERT_EQ(chlorine.contractions.size(), 1u);
  EXPECT_EQ(chlorine.contractions[0].label, "Cl");
  // A one-atom group has nothing to hide, but it still gets a contraction to hold its label.
  EXPECT_TRUE(chlorine.contractions[0].hidden.empty());
  EXPECT_TRUE(chlorine.contractions[0].relabel_only);
}

TEST(RGroupMembers, SmilesAttachmentsAndMessages) {
  MoleculeGraph m;
  std::string error;
  // The "*" marks the attachment and is then dropped: three atoms remain and its former neighbour
  // becomes the attachment point. Attached through the carbonyl carbon, the group is recognised as
  // "Ac".
  ASSERT_TRUE(read_rgroup_member("*C(C)=O", m, &error));
  int32_t attach = m.attachment_points.begin()->first;
  EXPECT_EQ(m.atoms[size_t(attach)].elem, 6);
  EXPECT_EQ(m.neighbors(attach).size(), 2u);  // the carbonyl carbon
  EXPECT_EQ(m.live_atom_count, 3);
  EXPECT_EQ(rgroup_member_text(m), "Ac");

  // Without a "*" the first atom written is the attachment, here the methyl carbon, so the same
  // three atoms make a different substituent.
  ASSERT_TRUE(read_rgroup_member("CC=O", m, &error));
  attach = m.attachment_points.begin()->first;
  EXPECT_EQ(m.neighbors(attach).size(), 1u);  // the first carbon written
  EXPECT_NEAR(m.atoms[size_t(attach)].x, 0, 1e-6);

  // Kept to show that the four failed reads below do not touch the output graph; the hashes are
  // compared at the end.
  const MoleculeGraph before = m;
  EXPECT_FALSE(read_rgroup_member("C(*)*", m, &error));
  EXPECT_EQ(error, "\"C(*)*\": mark only ONE attachment with *");
  EXPECT_FALSE(read_rgroup_member("*", m, &error));
  EXPECT_EQ(error, "\"*\": the * needs exactly one bond");
  EXPECT_FALSE(read_rgroup_member("  ", m, &error));
  EXPECT_EQ(error, "empty substituent");
  EXPECT_FALSE(read_rgroup_member("C1CC(", m, &error));
  EXPECT_EQ(error, "cannot read \"C1CC(\" as a group name or as SMILES");
  EXPECT_EQ(m.topology_hash(), before.topology_hash());
}

TEST(RGroupMembers, SplittingAndListing) {
  // Both commas and semicolons separate, and empty pieces between or around them are dropped.
  EXPECT_EQ(split_group_list(" ,a;;b ,"), (std::vector<std::string>{"a", "b"}));
  EXPECT_TRUE(split_group_list(" \t ").empty());
  // Several atoms and no attachment point: listed by SMILES, never by abbreviation.
  MoleculeGraph acid = test::build_graph("C C O O", "0-1=2 1-3");
  EXPECT_EQ(rgroup_member_text(acid), write_smiles(acid));
  EXPECT_EQ(smiles_or_empty(acid), write_smiles(acid));
  // A single atom needs no attachment point to be listed by its symbol.
  MoleculeGraph iodine = test::build_graph("I", "");
  EXPECT_EQ(rgroup_member_text(iodine), "I");
}

TEST(RGroupMembers, StandardPoseLaysTheGroupAlongPlusX) {
  MoleculeGraph group = test::build_graph("C C C O", "0-1-2=3");
  MoleculeGraph out;
  // The head is moved to the origin and the group is turned so that its atoms balance about the x
  // axis: the y values sum to 0 while the x values sum to a clearly positive number.
  const int32_t head = orient_group_graph(group, 0, out);
  EXPECT_NEAR(out.atoms[size_t(head)].x, 0, 1e-5);
  EXPECT_NEAR(out.atoms[size_t(head)].y, 0, 1e-5);
  float sx = 0, sy = 0;
  for (int32_t a : out.atom_slots()) {
    sx += out.atoms[size_t(a)].x;
    sy += out.atoms[size_t(a)].y;
  }
  EXPECT_GT(sx, 1.0f);
  EXPECT_NEAR(sy, 0, 1e-4);
  // Positions come from a layout with bonds of length 1, since the built graph was given none
  // here.
  EXPECT_NEAR(distance(out, 0, 1), 1.0f, 0.05f);
}

}  // namespace
}  // namespace quorvane::testing
