/*
 * Checks the text forms of query features: atom queries read from typed labels and shown again,
 * element lists, bond query labels and R-group legends. Text goes through parse_atom_query_text
 * into an AtomQuery, which format_atom_query turns back into one normal form. store_atom_query
 * puts such a record on a graph atom, and query_atom_label reads it from there.
 */
#include "chem/query_labels.h"

#include <gtest/gtest.h>

#include "support/graph_builder.h"

namespace quorvane {
namespace {

// Label text -> (accepted, display label of the record read).
TEST(QueryLabels, ReadAndShowAtomQueries) {
  // R numbers come back sorted and without repeats, and one trailing comma is dropped. Brackets
  // holding only element symbols become an element list; other content, such as "[ C,x ]" with its
  // unknown "x", is kept as SMARTS.
  const std::pair<const char*, const char*> accepted[] = {
      {"R", "R"},
      {"R2,R1,R2", "R1,R2"},
      {"R1,", "R1"},
      {" R32 ", "R32"},
      {"X", "X"},
      {"Q", "Q"},
      {"MH", "MH"},
      {"[Cl,Br,I]", "[Cl,Br,I]"},
      {"[Cl, Br ,I]", "[Cl,Br,I]"},
      {"[N,N,O]", "[N,O]"},
      {"[NOT N,O]", "[NOT N,O]"},
      {"NOT [N,O]", "[NOT N,O]"},
      {"NOT[N,O]", "[NOT N,O]"},
      {"![N,O]", "[NOT N,O]"},
      {"[#6;R2]", "[#6;R2]"},
      {"[ C,x ]", "[C,x]"},
  };
  for (const auto& [text, shown] : accepted) {
    AtomQuery q;
    ASSERT_TRUE(parse_atom_query_text(text, q)) << text;
    EXPECT_EQ(format_atom_query(q), shown) << text;
  }
  // R numbers run from 1 to 32, so R0 and R33 fail. Spaces are allowed inside element lists but
  // not between R numbers, and NOT works only on a bracketed element list.
  const char* rejected[] = {"",        "  ",      "R0",   "R33",     "R123",    "R1, R2",
                            "R1,,R2",  "Rb",      "R#",   "R1;R2",   "x",       "NOT N,O",
                            "Cl,Br",   "[NOT #6]", "[]",  "[ ]",     "![#6]",
                            "NOTX[N]", "C"};
  for (const char* text : rejected) {
    AtomQuery q;
    // 9 is a marker value: a rejected text must leave the caller's record untouched.
    q.kind = 9;
    EXPECT_FALSE(parse_atom_query_text(text, q)) << text;
    EXPECT_EQ(q.kind, 9) << "record written for " << text;
  }
}

TEST(QueryLabels, RecordsHoldOnlyTheirKind) {
  AtomQuery q;
  // Fields of other kinds are filled beforehand to show that parsing resets them. The second parse
  // reuses the record, so the element list and negation of the first must vanish too.
  q.group_label = "stale";
  q.smarts = "stale";
  q.r_numbers = {5};
  ASSERT_TRUE(parse_atom_query_text("[NOT Cl]", q));
  EXPECT_EQ(q.kind, 3);
  EXPECT_EQ(q.elements, (std::vector<int32_t>{17}));
  EXPECT_TRUE(q.negated);
  EXPECT_TRUE(q.group_label.empty());
  EXPECT_TRUE(q.smarts.empty());
  EXPECT_TRUE(q.r_numbers.empty());
  ASSERT_TRUE(parse_atom_query_text("[#7]", q));
  EXPECT_EQ(q.kind, 4);
  EXPECT_EQ(q.smarts, "#7");
  EXPECT_FALSE(q.negated);
  EXPECT_TRUE(q.elements.empty());
}

TEST(QueryLabels, ElementLists) {
  // The 99 must be replaced, not kept in front of the new elements.
  std::vector<int32_t> list{99};
  EXPECT_TRUE(parse_element_list("Cl, Br ,I", list));
  EXPECT_EQ(list, (std::vector<int32_t>{17, 35, 53}));
  EXPECT_FALSE(parse_element_list("C,", list));
  EXPECT_FALSE(parse_element_list("Xx", list));
  EXPECT_FALSE(parse_element_list("cl", list));
  EXPECT_FALSE(parse_element_list("", list));
  // 200 has no symbol, so its place stays empty between the commas.
  EXPECT_EQ(element_list_text({6, 7, 200, 8}), "C,N,,O");
}

TEST(QueryLabels, BondLabels) {
  EXPECT_EQ(bond_query_label({1, 1, ""}), "S/D Rng");
  EXPECT_EQ(bond_query_label({2, 0, ""}), "S/A");
  EXPECT_EQ(bond_query_label({3, 2, ""}), "D/A Chn");
  EXPECT_EQ(bond_query_label({4, 0, ""}), "Any");
  EXPECT_EQ(bond_query_label({0, 2, ""}), "Chn");
  EXPECT_EQ(bond_query_label({5, 0, "-,="}), "-,=");
  EXPECT_EQ(bond_query_label({0, 0, ""}), "");
  // An unknown kind adds no text, but the ring part is still shown.
  EXPECT_EQ(bond_query_label({7, 1, ""}), "Rng");
}

TEST(QueryLabels, AtomLabelsOnAGraph) {
  MoleculeGraph g = test::build_graph("C C * * C", "0-1 1-2 3-4");
  EXPECT_EQ(query_atom_label(g, 0), "");
  EXPECT_EQ(query_atom_label(g, 2), "*");
  EXPECT_EQ(query_atom_label(g, 99), "");
  AtomQuery r;
  r.kind = 1;
  r.r_numbers = {1, 2};
  store_atom_query(g, 0, r);
  EXPECT_EQ(query_atom_label(g, 0), "R1,R2");
  EXPECT_EQ(g.atoms[0].elem, 0);
  EXPECT_EQ(g.atoms[0].explicit_h, -1);
  // The open end of a bond crossing a polymer bracket has no label.
  PolymerSGroup sru;
  // The group holds atoms 0 and 1, so bond 1-2 crosses its bracket and atom 2 is the open end.
  // Atom 3 is not bonded to the group and keeps its star.
  sru.atoms = {0, 1};
  g.polymer_sgroups.push_back(sru);
  EXPECT_EQ(query_atom_label(g, 2), "");
  EXPECT_EQ(query_atom_label(g, 3), "*");
  g.remove_atom(2);
  EXPECT_EQ(query_atom_label(g, 2), "");
  store_atom_query(g, 2, r);  // dead: nothing happens
  EXPECT_EQ(g.atom_queries.count(2), 0u);
}

TEST(QueryLabels, StoreClearsTheAtom) {
  MoleculeGraph g = test::build_graph("N+H2.", "");
  // These fields are set first so that the clearing can be seen. explicit_h is cleared to -1, not
  // to 0 like the numbers around it.
  g.atoms[0].iso = 15;
  g.atoms[0].chirality = 1;
  g.atoms[0].aromatic = 1;
  AtomQuery q;
  q.kind = 2;
  q.group_label = "X";
  store_atom_query(g, 0, q);
  const AtomRecord& a = g.atoms[0];
  EXPECT_EQ(a.elem, 0);
  EXPECT_EQ(a.iso, 0);
  EXPECT_EQ(a.charge, 0);
  EXPECT_EQ(a.radical, 0);
  EXPECT_EQ(a.explicit_h, -1);
  EXPECT_EQ(a.chirality, 0);
  EXPECT_EQ(a.aromatic, 0);
  EXPECT_EQ(g.atom_queries.at(0).group_label, "X");
}

TEST(QueryLabels, RGroupLegend) {
  RGroupRow row;
  // Numbers with equal text are joined, groups follow their lowest number, and R4 is left out
  // because its text is empty.
  row.values = {{3, "Et"}, {1, "Me"}, {2, "Me"}, {4, ""}, {5, "Et"}};
  EXPECT_EQ(rgroup_row_legend(row), "R1 = R2 = Me, R3 = R5 = Et");
  EXPECT_EQ(rgroup_row_legend(RGroupRow{}), "");
}

TEST(QueryLabels, TrimSpaces) {
  // Only the ends are trimmed; the space between a and b stays.
  EXPECT_EQ(trim_spaces(" \t a b \n"), "a b");
  EXPECT_EQ(trim_spaces(" \r\n\t"), "");
}

}  // namespace
}  // namespace quorvane
