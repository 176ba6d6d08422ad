/*
 * Exercises four kinds of edit: filling numbered R-sites of a skeleton from a table row,
 * bracketing a polymer repeat unit, collapsing a known group to its label and back, and walking or
 * copying a branch. The row and branch tests call free functions on plain graphs and look at the
 * output graph. The others edit through the fixture's ed, read the result back from g() and count
 * undo steps with graph_steps(). Where one test makes several edits it calls next_frame() between
 * them, so that each successful one shows up as its own step.
 */
#include <gtest/gtest.h>

#include "edit/edit_fixture.h"
#include "edit/group_contraction.h"
#include "edit/rgroup_rows.h"
#include "support/graph_builder.h"

namespace quorvane::testing {
namespace {

// Benzene with R1 at one atom and R2 at another (both "*" query atoms).
MoleculeGraph skeleton() {
  // Atoms 0 to 5 form the ring with alternating bonds; site 6 hangs on atom 0 and site 7 on atom
  // 3, opposite it.
  MoleculeGraph g = test::build_graph("C C C C C C * *", "0-1=2-3=4-5=0 0-6 3-7");
  for (int i = 0; i < 8; ++i) {
    // Steps of 60 degrees on a unit circle make neighbouring ring atoms exactly 1 apart. Atom 0
    // lies at (1, 0) and atom 3 at (-1, 0), so placing the sites at x = 2 and x = -2 gives their
    // bonds length 1 as well.
    const double t = i * M_PI / 3;
    g.atoms[size_t(i)].x = i < 6 ? float(std::cos(t)) : (i == 6 ? 2.0f : -2.0f);
    g.atoms[size_t(i)].y = i < 6 ? float(std::sin(t)) : 0.0f;
  }
  for (int i : {6, 7}) {
    AtomQuery q;
    q.kind = 1;
    // Atom 6 gets R number 1 and atom 7 gets R number 2; the keys of a row's values refer to these
    // numbers.
    q.r_numbers = {i - 5};
    g.atom_queries[i] = q;
  }
  // The skeleton carries a row of its own so that a test can see that the filled-in compound does
  // not inherit it.
  RGroupRow row;
  row.name = "stored";
  g.rgroup_rows.push_back(row);
  return g;
}

RGroupRow row(const std::string& name, std::map<int32_t, std::string> values) {
  RGroupRow r;
  r.name = name;
  r.values = std::move(values);
  return r;
}

TEST(RGroupRows, EverySiteNeedsAValue) {
  const MoleculeGraph s = skeleton();
  MoleculeGraph out;
  // One atom is put in the output beforehand: a refused row must leave the output as it was, which
  // the count of 1 below confirms.
  out.add_atom(8);
  std::string error;
  EXPECT_FALSE(apply_rgroup_row(s, row("1a", {{1, "Cl"}}), out, &error));
  EXPECT_EQ(error, "compound 1a: no value for R2");
  EXPECT_EQ(out.live_atom_count, 1);
  // A value of blanks alone counts as missing, with the same message as an absent key.
  EXPECT_FALSE(apply_rgroup_row(s, row("1b", {{1, "Cl"}, {2, "   "}}), out, &error));
  EXPECT_EQ(error, "compound 1b: no value for R2");
  EXPECT_FALSE(apply_rgroup_row(s, row("1c", {{1, "Cl"}, {2, "???"}}), out, &error));
  EXPECT_EQ(error, "compound 1c: cannot read \"???\" as a substituent");
  EXPECT_FALSE(apply_rgroup_row(test::build_graph("C C", "0-1"), row("2", {}), out, &error));
  EXPECT_EQ(error, "compound 2: the skeleton has no numbered R-sites");
}

TEST(RGroupRows, ValuesBecomeElementsHydrogensAndGroups) {
  const MoleculeGraph s = skeleton();
  MoleculeGraph out;
  // Blanks around a value are trimmed, so " Br " still reads as bromine. The count of -1 leaves
  // its hydrogens automatic.
  ASSERT_TRUE(apply_rgroup_row(s, row("a", {{1, " Br "}, {2, "H"}}), out, nullptr));
  EXPECT_EQ(out.atoms[6].elem, 35);
  EXPECT_EQ(out.atoms[6].explicit_h, -1);
  EXPECT_FALSE(out.is_atom_live(7));  // the hydrogen folded into its ring carbon
  EXPECT_TRUE(out.atom_queries.empty());
  EXPECT_TRUE(out.rgroup_rows.empty());
  // The skeleton is drawn with alternating single and double bonds, yet the compound comes out
  // with its ring marked aromatic.
  EXPECT_TRUE(out.atoms[0].aromatic);

  // The first atom of each group takes over the site's slot: O lands in 6 and N in 7. The total is
  // 6 ring atoms + 4 for OAc + 1 for NH2 = 11.
  ASSERT_TRUE(apply_rgroup_row(s, row("b", {{1, "OAc"}, {2, "NH2"}}), out, nullptr));
  EXPECT_EQ(out.atoms[6].elem, 8);
  EXPECT_EQ(out.neighbors(6).size(), 2u);
  EXPECT_EQ(out.atoms[7].elem, 7);
  EXPECT_EQ(out.live_atom_count, 11);
}

using RepeatUnits = EditTest;

TEST_F(RepeatUnits, MiddleCarbonOfPropane) {
  set_graph(test::build_graph("C C C", "0-1-2"));
  std::string error;
  // An empty label falls back to "n". The atoms just outside the bracket, 0 and 2, turn into
  // element 0 with no hydrogens, marking open chain ends.
  ASSERT_TRUE(bracket_repeat_unit(ed, {1}, "", 0, &error));
  EXPECT_EQ(g().atoms[0].elem, 0);
  EXPECT_EQ(g().atoms[2].elem, 0);
  EXPECT_EQ(g().atoms[0].explicit_h, 0);
  ASSERT_EQ(g().polymer_sgroups.size(), 1u);
  EXPECT_EQ(g().polymer_sgroups[0].label, "n");
  EXPECT_EQ(g().polymer_sgroups[0].atoms, (std::vector<int32_t>{1}));
  next_frame();
  // Bracketing the same atoms again updates the existing group, so the list still holds one entry
  // while the edit adds a second undo step.
  ASSERT_TRUE(bracket_repeat_unit(ed, {1}, "m", 1, &error));
  ASSERT_EQ(g().polymer_sgroups.size(), 1u);
  EXPECT_EQ(g().polymer_sgroups[0].label, "m");
  EXPECT_EQ(g().polymer_sgroups[0].connect, 1);
  EXPECT_EQ(graph_steps(), 2u);
}

TEST_F(RepeatUnits, DecoratedEndsStayAndMistakesAreReported) {
  // The outer atoms carry a charge (0) and an isotope (3). Turning them into open ends would lose
  // that, so both must stay carbon.
  set_graph(test::build_graph("C- C C C", "0-1-2-3"));
  g().atoms[3].iso = 13;
  std::string error;
  ASSERT_TRUE(bracket_repeat_unit(ed, {1, 2}, "n", 2, &error));
  EXPECT_EQ(g().atoms[0].elem, 6);
  EXPECT_EQ(g().atoms[3].elem, 6);
  // Clears the step made by the successful bracket, so the zero at the end speaks for the refused
  // calls alone.
  forget_history();
  EXPECT_FALSE(bracket_repeat_unit(ed, {0, 1, 2, 3}, "n", 0, &error));
  EXPECT_EQ(error, "a repeat unit needs bonds leaving the bracket - draw the chain stubs");
  // Atom 42 does not exist in this four-atom graph, so the selection counts as empty.
  EXPECT_FALSE(bracket_repeat_unit(ed, {42}, "n", 0, &error));
  EXPECT_EQ(error, "select the atoms of the repeat unit first");
  EXPECT_EQ(graph_steps(), 0u);
}

using Contraction_ = EditTest;

TEST_F(Contraction_, SilylEtherContractsAtItsOxygen) {
  load("CCCCCCCCO[Si](C)(C)C(C)(C)C");
  ASSERT_EQ(g().live_atom_count, 16);
  int32_t o = -1;
  for (int32_t a : g().atom_slots())
    if (g().atoms[size_t(a)].elem == 8) o = a;
  ASSERT_TRUE(contract_group_at_atom(ed, o));
  ASSERT_EQ(g().contractions.size(), 1u);
  // This reference points into the contraction list, which the expansion below empties; c must not
  // be read after that call.
  const Contraction& c = g().contractions[0];
  EXPECT_EQ(c.label, "OTBS");
  EXPECT_EQ(c.head, o);
  // Hidden are Si, its two methyls, the quaternary carbon and that carbon's three methyls: 1 + 2 +
  // 1 + 3 = 7. The oxygen stays visible as the head that carries the label.
  EXPECT_EQ(c.hidden.size(), 7u);
  EXPECT_FALSE(c.relabel_only);
  for (int32_t h : c.hidden) EXPECT_NE(g().atoms[size_t(h)].elem, 8);
  EXPECT_TRUE(any_atom_contracted(ed, {o}));
  // Expanding through a hidden atom removes the contraction too.
  next_frame();
  EXPECT_TRUE(expand_contracted_group(ed, c.hidden[3]));
  EXPECT_TRUE(g().contractions.empty());
  // The group is already open, so the second expansion reports false and adds no step: one for
  // contracting plus one for expanding makes 2.
  EXPECT_FALSE(expand_contracted_group(ed, o));
  EXPECT_EQ(graph_steps(), 2u);
}

TEST_F(Contraction_, MethylYesLoneHydroxyNo) {
  load("Cc1ccccc1");
  int32_t methyl = -1;
  for (int32_t a : g().atom_slots())
    if (!g().atoms[size_t(a)].aromatic) methyl = a;
  ASSERT_TRUE(contract_group_at_atom(ed, methyl));
  EXPECT_EQ(g().contractions[0].label, "Me");
  // A methyl is a single heavy atom, so contracting it changes how the atom is written rather than
  // collapsing a branch.
  EXPECT_TRUE(g().contractions[0].relabel_only);
  load("Oc1ccccc1");
  int32_t oxygen = -1;
  for (int32_t a : g().atom_slots())
    if (g().atoms[size_t(a)].elem == 8) oxygen = a;
  EXPECT_FALSE(contract_group_at_atom(ed, oxygen));
  // The count covers edits since the second load; the methyl contraction above is not in it.
  EXPECT_EQ(graph_steps(), 0u);
}

TEST_F(Contraction_, SizeLimitsOfTheTwoCommands) {
  load("CCC(F)(F)F");
  int32_t f = -1;
  for (int32_t a : g().atom_slots())
    if (g().atoms[size_t(a)].elem == 9) f = a;
  // CF3 has four atoms, one over the limit of the single-atom command, while the sweep below may
  // still take it.
  EXPECT_FALSE(contract_group_at_atom(ed, f));  // limit 3 in a six-atom structure
  EXPECT_EQ(contract_known_groups(ed, {}), 1);  // limit 4
  EXPECT_EQ(g().contractions[0].label, "CF3");
  next_frame();
  // The group is already contracted, so a second sweep finds nothing and the step count stays at
  // 1.
  EXPECT_EQ(contract_known_groups(ed, {}), 0);
  EXPECT_EQ(graph_steps(), 1u);
  next_frame();
  EXPECT_EQ(expand_all_groups(ed), 1);
  EXPECT_EQ(expand_all_groups(ed), 0);
}

TEST_F(Contraction_, PlainAlkylsRingsAndMultipleBondsStayDrawn) {
  // The sweep leaves tert-butyl and ring methyl drawn out, although the single-atom command does
  // turn a methyl into "Me".
  load("CC(C)(C)c1ccc(C)cc1");
  EXPECT_EQ(contract_known_groups(ed, {}), 0);
  load("O=C1CCCCC1");
  EXPECT_EQ(contract_known_groups(ed, {}), 0);
  // A scope that holds only part of a group contracts nothing.
  load("CCCCCCCCO[Si](C)(C)C(C)(C)C");
  int32_t o = -1;
  for (int32_t a : g().atom_slots())
    if (g().atoms[size_t(a)].elem == 8) o = a;
  // The scope names the oxygen alone, while the OTBS group spans eight atoms.
  EXPECT_EQ(contract_known_groups(ed, {o}), 0);
  EXPECT_EQ(graph_steps(), 0u);
}

TEST(BranchHelpers, CollectAndCopy) {
  const MoleculeGraph g = test::build_graph("C C C O C", "0-1-2-3 1-4");
  std::vector<int32_t> out;
  // Starting from atom 0 through atom 1, the branch is 1, 2, 3 and 4, with the entry atom first.
  // Four atoms fit a limit of 24 but not the limit of 3 tried next.
  ASSERT_TRUE(collect_branch(g, 0, 1, out, 24));
  EXPECT_EQ(out.size(), 4u);
  EXPECT_EQ(out[0], 1);
  EXPECT_FALSE(collect_branch(g, 0, 1, out, 3));
  const MoleculeGraph ring = test::build_graph("C C C", "0-1-2-0");
  // In a ring the walk arrives back at the atom it started from, so there is no separate branch to
  // collect.
  EXPECT_FALSE(collect_branch(ring, 0, 1, out, 24));
  MoleculeGraph copy;
  int32_t root = -1;
  // Only bonds with both ends in the list are copied: 2-3 is kept and 1-2 dropped. The root, atom
  // 2, is renumbered to 0 in the copy.
  copy_branch_graph(g, {2, 3}, 2, copy, root);
  EXPECT_EQ(copy.live_atom_count, 2);
  EXPECT_EQ(copy.live_bond_count, 1);
  EXPECT_EQ(root, 0);
}

}  // namespace
}  // namespace quorvane::testing
