// The CIP labeller's molecule view, its digraph and the node-level rules.
#include "chem/cip_digraph.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "chem/cip_rules.h"
#include "chem/smiles_reader.h"
#include "support/graph_builder.h"

namespace quorvane {
namespace {

using test::build_graph;
using test::repeat_atoms;

int count_kind(const std::vector<CipNode*>& nodes, CipNodeKind kind) {
  return int(std::count_if(nodes.begin(), nodes.end(),
                           [&](const CipNode* n) { return n->kind == kind; }));
}

// Atom 0 hangs on a six-ring (atoms 1 to 6) and atom 7 on ring atom 3. The removed bond 0-7 and
// the hydrogen bond 0-5 would each close a cycle through 0-1 if they were followed, so the zero
// for 0-1 shows that both are ignored. Their own slots still read 1: a zero marks a bridge that
// was found, while a 1 alone does not prove that a bond lies in a ring.
TEST(CipMoleculeTest, AtomNumbersMassesAndRingBonds) {
  MoleculeGraph g = build_graph("* C C C C C C C", "0-1-2-3-4-5-6-1 3-7");
  g.atoms[7].iso = 99;  // no such carbon isotope: the mass number stands in
  const int32_t dead = g.add_bond(0, 7);
  g.remove_bond(dead);
  const int32_t hbond = g.add_bond(0, 5, 0, BT_HYDROGEN);
  const CipMolecule m = build_cip_molecule(g);
  // The wildcard gets a number larger than that of any element, and no implicit hydrogens.
  EXPECT_EQ(m.atomic_number[0], 200);
  EXPECT_EQ(m.implicit_h[0], 0);
  EXPECT_DOUBLE_EQ(m.mass[7], 99.0);
  EXPECT_EQ(m.isotope[7], 99);
  EXPECT_EQ(m.ring_bond[size_t(g.bond_between(0, 1))], 0);  // chain bond
  EXPECT_EQ(m.ring_bond[size_t(g.bond_between(3, 7))], 0);
  EXPECT_EQ(m.ring_bond[size_t(g.bond_between(2, 3))], 1);
  EXPECT_EQ(m.ring_bond[size_t(dead)], 1);
  EXPECT_EQ(m.ring_bond[size_t(hbond)], 1);
  for (const CipNeighbour& n : m.adjacency[0]) EXPECT_NE(n.bond, hbond);
  // A bond joining two rings is a bridge as well.
  const CipMolecule biphenyl = build_cip_molecule(parse_smiles("c1ccccc1-c1ccccc1"));
  // Biphenyl has 13 bonds, 12 of them in its two rings, so exactly one zero is expected.
  int bridges = 0;
  for (uint8_t r : biphenyl.ring_bond) bridges += r == 0;
  EXPECT_EQ(bridges, 1);
}

TEST(CipMoleculeTest, FractionalNumbersOfMancudeRings) {
  const CipMolecule benzene = build_cip_molecule(build_graph(repeat_atoms("c", 6), "0:1:2:3:4:5:0"));
  for (int a = 0; a < 6; ++a) {
    // Both ring neighbours of each atom are carbon, so the mean over the Kekulé forms is 6
    // whichever neighbour is doubly bonded.
    EXPECT_EQ(benzene.has_fractional[size_t(a)], 1);
    EXPECT_DOUBLE_EQ(benzene.fractional_number[size_t(a)], 6.0);
  }
  const CipMolecule pyridine = build_cip_molecule(build_graph("n c c c c c", "0:1:2:3:4:5:0"));
  EXPECT_DOUBLE_EQ(pyridine.fractional_number[0], 6.0);
  // Atom 1 is doubly bonded to nitrogen in one Kekulé form and to carbon in the other, giving (7 +
  // 6) / 2 = 6.5. Atoms 0 and 3 have two carbon neighbours and stay at 6.
  EXPECT_DOUBLE_EQ(pyridine.fractional_number[1], 6.5);
  EXPECT_DOUBLE_EQ(pyridine.fractional_number[3], 6.0);
  // Neutral pyrrole: the NH takes no part, the remaining chain of carbons is pruned.
  const CipMolecule pyrrole = build_cip_molecule(build_graph("N C C C C", "0-1=2-3=4-0"));
  for (uint8_t f : pyrrole.has_fractional) EXPECT_EQ(f, 0);
  // Cyclopentadienide shares its charge: 24 / 5 on every atom.
  const CipMolecule cp = build_cip_molecule(build_graph("C- C C C C", "0-1=2-3=4-0"));
  // Over the five resonance forms an atom has a carbon duplicate in four and carries the charge
  // without one in the fifth: (4 x 6 + 0) / 5 = 4.8.
  for (int a = 0; a < 5; ++a) EXPECT_DOUBLE_EQ(cp.fractional_number[size_t(a)], 4.8);
}

// The last constructor argument selects a ligand-rooted digraph, which changes whether the root
// receives duplicates for its own multiple bonds. The same S=O bond is expanded three ways: from
// sulfur as a plain root, from sulfur as a ligand root, and from a methyl so that sulfur lies
// below the root.
TEST(CipDigraphTest, MultipleBondsAtTheRoot) {
  // Methyl sulfoxide, S=O as drawn.
  const CipMolecule m = build_cip_molecule(build_graph("C S O C", "0-1=2 1-3"));
  CipWorkCounters counters;
  CipDigraph plain(m, 1, counters, false);
  const auto children = plain.expand(plain.base_root());
  // The three children are the two carbons and the oxygen; a duplicate for S=O would make four.
  EXPECT_EQ(children.size(), 3u);
  EXPECT_EQ(count_kind(children, CipNodeKind::BondDuplicate), 0);
  CipNode* oxygen = children[1];
  ASSERT_EQ(oxygen->atom, 2);
  EXPECT_TRUE(plain.expand(oxygen).empty());
  // Ligand-rooted: the root gets its duplicate, the oxygen still none of the root.
  CipDigraph ligand(m, 1, counters, true);
  const auto lc = ligand.expand(ligand.base_root());
  EXPECT_EQ(count_kind(lc, CipNodeKind::BondDuplicate), 1);
  for (CipNode* n : lc) {
    if (n->kind == CipNodeKind::Atom && n->atom == 2) {
      EXPECT_TRUE(ligand.expand(n).empty());
    }
  }
  // Below the root both ends of a double bond get their duplicate.
  CipDigraph from_methyl(m, 0, counters, false);
  // The methyl root also has hydrogen children; the sulfur is expected first, and the assertion
  // below guards that order.
  CipNode* s = from_methyl.expand(from_methyl.base_root())[0];
  ASSERT_EQ(s->atom, 1);
  const auto sc = from_methyl.expand(s);
  EXPECT_EQ(count_kind(sc, CipNodeKind::BondDuplicate), 1);
  for (CipNode* n : sc) {
    if (n->kind == CipNodeKind::Atom && n->atom == 2) {
      EXPECT_EQ(count_kind(from_methyl.expand(n), CipNodeKind::BondDuplicate), 1);
    }
  }
}

// Cyclopropane walked from atom 0 through 1 to 2, where the ring closes. A path given to
// follow_path starts with the atom of the node it sets out from, and depth counts from 1 at the
// root, so the node for atom 2 on this path has depth 3. The closing duplicate records the depth
// of the ancestor it repeats, here 1 for the root.
TEST(CipDigraphTest, RingClosuresAndLeafKinds) {
  const CipMolecule m = build_cip_molecule(build_graph("C C C", "0-1-2-0"));
  CipWorkCounters counters;
  CipDigraph dg(m, 0, counters, false);
  CipNode* one = dg.follow_path(dg.base_root(), {0, 1});
  ASSERT_NE(one, nullptr);
  CipNode* two = dg.follow_path(one, {1, 2});
  ASSERT_NE(two, nullptr);
  EXPECT_EQ(two->depth, 3);
  CipNode* closure = nullptr;
  for (CipNode* n : dg.expand(two))
    if (n->kind == CipNodeKind::RingDuplicate) closure = n;
  ASSERT_NE(closure, nullptr);
  EXPECT_EQ(closure->atom, 0);
  EXPECT_EQ(closure->dup_depth, 1);
  // Expanding the same node a second time must still give its children; the duplicates among them
  // are leaves.
  for (CipNode* n : dg.expand(two)) {
    if (n->kind != CipNodeKind::Atom) {
      EXPECT_TRUE(dg.expand(n).empty());
    }
  }
  // Seen from the far atom, the old root is reached through the parent links.
  dg.reroot(two);
  const auto from_two = dg.branches(two);
  EXPECT_EQ(from_two.front(), one);
  // After rerooting, the way from the old root to the new one runs through this node, so it no
  // longer counts as a branch of the old root.
  const auto root_branches = dg.branches(dg.base_root());
  EXPECT_EQ(std::count(root_branches.begin(), root_branches.end(), one), 0);
  // Atom 2 occurs at depth 2 as a direct neighbour of atom 0 and at depth 3 by way of atom 1. The
  // index lists the shallower node first, and rerooting has not changed the stored depths.
  EXPECT_EQ(dg.atom_node_index().at(2).front()->depth, 2);
}

TEST(CipDigraphTest, NodeLimit) {
  const CipMolecule m = build_cip_molecule(build_graph("C", ""));
  CipWorkCounters counters;
  CipDigraph dg(m, 0, counters, false);
  // The count starts at 1 because the root is already a node: kMaxNodes - 1 additions fill the
  // digraph exactly, and the next one throws.
  for (int i = 1; i < CipDigraph::kMaxNodes; ++i)
    dg.new_node(-1, dg.base_root(), -1, CipNodeKind::ImplicitHydrogen, 1.0, 0);
  EXPECT_EQ(dg.node_count(), CipDigraph::kMaxNodes);
  EXPECT_THROW(dg.new_node(-1, dg.base_root(), -1, CipNodeKind::ImplicitHydrogen, 1.0, 0),
               CipFail);
  // The whole digraph of a fused cage is far beyond the limit.
  const MoleculeGraph cage = parse_smiles(
      "c12c3c4c5c1c1c6c7c2c2c8c3c3c9c4c4c%10c5c5c1c1c6c6c%11c7c2c2c7c8c3c3c8c9c4c4c9c%10c5c5"
      "c1c1c6c6c%11c2c2c7c3c3c8c4c4c9c5c1c1c6c2c3c41");
  const CipMolecule cm = build_cip_molecule(cage);
  CipWorkCounters fresh;
  // Construction must succeed even for the cage, since nodes are made on demand; asking for the
  // index forces the full expansion and so reaches the limit.
  CipDigraph big(cm, 0, fresh, false);
  EXPECT_THROW(big.atom_node_index(), CipFail);
}

// Each call applies a single rule to two free-standing nodes, and 1 means that the first ranks
// higher. The position in rules.rules is not the rule's printed number: index 1 is rule 1b, 2 is
// rule 2, 3 is rule 3, 4 is rule 4a and 6 is rule 4c. Inserting a rule shifts these indices.
TEST(CipRulesTest, NodeComparisons) {
  const CipMolecule m = build_cip_molecule(build_graph("C", ""));
  CipWorkCounters counters;
  CipDigraph dg(m, 0, counters, false);
  const CipRuleSet& rules = cip_rule_set();
  // The rank number is the same for these nodes, so a difference can come only from the fields
  // passed in.
  auto node = [](CipNodeKind kind, int dup_depth, int isotope, double mass, char d) {
    CipNode n;
    n.kind = kind;
    n.rank_number = 6;
    n.dup_depth = dup_depth;
    n.isotope = isotope;
    n.mass = mass;
    n.descriptor = d;
    return n;
  };
  const CipNode atom = node(CipNodeKind::Atom, 0, 0, 12.011, 0);
  const CipNode near = node(CipNodeKind::RingDuplicate, 1, 0, 0, 0);
  const CipNode far = node(CipNodeKind::RingDuplicate, 3, 0, 0, 0);
  const CipNode dup = node(CipNodeKind::BondDuplicate, 0, 0, 0, 0);
  const CipNode c13 = node(CipNodeKind::Atom, 0, 13, 13.00335, 0);
  // Rule 1b: ring-closure duplicates above atoms, nearer ancestors first.
  EXPECT_EQ(dg.compare_nodes(rules.rules[1], &near, &atom, false), 1);
  EXPECT_EQ(dg.compare_nodes(rules.rules[1], &near, &far, false), 1);
  // Rule 2 looks at masses only when an isotope is given.
  EXPECT_EQ(dg.compare_nodes(rules.rules[2], &atom, &dup, false), 0);
  // One given isotope is enough to bring in the masses: 13.00335 against 12.011. Above, 12.011
  // against 0 ties because neither node has an isotope.
  EXPECT_EQ(dg.compare_nodes(rules.rules[2], &c13, &atom, false), 1);
  // Rules 3, 4a and 4c on descriptors.
  const CipNode z = node(CipNodeKind::Atom, 0, 0, 0, 'Z'), e = node(CipNodeKind::Atom, 0, 0, 0, 'E');
  const CipNode c = node(CipNodeKind::Atom, 0, 0, 0, 'c'), r = node(CipNodeKind::Atom, 0, 0, 0, 'R');
  const CipNode lr = node(CipNodeKind::Atom, 0, 0, 0, 'r'), ls = node(CipNodeKind::Atom, 0, 0, 0, 's');
  EXPECT_EQ(dg.compare_nodes(rules.rules[3], &z, &e, false), 1);
  EXPECT_EQ(dg.compare_nodes(rules.rules[3], &c, &atom, false), 0);
  EXPECT_EQ(dg.compare_nodes(rules.rules[4], &r, &lr, false), 1);
  // The descriptor 'c' counts for nothing in rule 3 but ranks above 'Z' in rule 4a.
  EXPECT_EQ(dg.compare_nodes(rules.rules[4], &c, &z, false), 1);
  EXPECT_EQ(dg.compare_nodes(rules.rules[4], &e, &atom, false), 1);
  EXPECT_EQ(dg.compare_nodes(rules.rules[6], &lr, &ls, false), 1);
  // No chosen atom: the chosen-atom rule ties; root-only rules tie below the root.
  EXPECT_EQ(dg.compare_nodes(rules.rules[8], &atom, &c13, false), 0);
  EXPECT_EQ(dg.compare_nodes(rules.rules[5], &r, &lr, false), 0);
  EXPECT_EQ(dg.compare_nodes(rules.r1, &r, &ls, false), 1);
  // r1 separates R from s, yet ties when one of the nodes has no descriptor.
  EXPECT_EQ(dg.compare_nodes(rules.r1, &r, &atom, false), 0);
}

// The first pair of letters decides these cases: RR is like and beats the unlike RS, and SR is
// unlike and loses to SS. Sequences of different length cannot be paired and throw.
TEST(CipRulesTest, LikeUnlikeSequences) {
  EXPECT_EQ(compare_like_unlike("RRS", "RSS"), 1);
  EXPECT_EQ(compare_like_unlike("SRS", "SSS"), -1);
  EXPECT_EQ(compare_like_unlike("R", "R"), 0);
  EXPECT_THROW(compare_like_unlike("RR", "RRS"), CipFail);
}

}  // namespace
}  // namespace quorvane
