/*
 * Checks how parse trees are ranked, which names are answered from fixed tables, how unreadable
 * names are refused, and how neighbour orders are filled in for stored parities. The ranking cases
 * use small hand-built trees that differ in word rule, leaf count or depth. The stereo cases clear
 * the reference order of each centre, call fill_neighbor_orders and compare the SMILES written
 * before and after, so a parity that flipped would show up as changed text.
 */
#include "naming/n2s/pipeline/name_pipeline.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>

#include "chem/smiles_reader.h"
#include "chem/smiles_writer.h"

namespace quorvane::naming {
namespace {

// The tokens all hang from the word, each adding one node and one leaf, while the levels nest
// under one another, so a run of them ends in a single leaf. With both counts at zero the word
// itself is the leaf, giving 3 nodes and 1 leaf.
std::unique_ptr<PtNode> tree(const char* first_rule, int extra_leaves, int extra_nodes) {
  auto root = std::make_unique<PtNode>("molecule");
  PtNode* rule = root->add_new_child("wordRule");
  rule->set_attribute("wordRule", first_rule);
  PtNode* word = rule->add_new_child("word");
  for (int i = 0; i < extra_leaves; ++i) word->add_new_child("token");
  PtNode* chain = word;
  for (int i = 0; i < extra_nodes; ++i) chain = chain->add_new_child("level");
  return root;
}

TEST(NamePipeline, OrdersTreesByPrecedence) {
  const auto plain = tree("simple", 1, 0);
  const auto lone = tree("substituent", 0, 0);
  const auto more_leaves = tree("simple", 4, 0);
  // This has 7 nodes and 2 leaves, against 4 and 1 for plain and 7 and 4 for more_leaves.
  const auto more_nodes = tree("simple", 1, 3);
  EXPECT_TRUE(tree_precedes(*more_leaves, *lone));  // a lone substituent goes last
  EXPECT_FALSE(tree_precedes(*lone, *more_leaves));
  EXPECT_TRUE(tree_precedes(*plain, *more_leaves));
  EXPECT_TRUE(tree_precedes(*plain, *more_nodes));
  // A sort comparator must be strict, so a tree may not precede itself.
  EXPECT_FALSE(tree_precedes(*plain, *plain));
  EXPECT_TRUE(is_substituent_word_rule(*lone));
  EXPECT_FALSE(is_substituent_word_rule(PtNode("molecule")));
  int nodes = 0, leaves = 0;
  // The root counts as a node, and without children it is also a leaf.
  count_nodes_and_leaves(PtNode("molecule"), nodes, leaves);
  EXPECT_EQ(nodes, 1);
  EXPECT_EQ(leaves, 1);
  nodes = leaves = 0;
  count_nodes_and_leaves(*plain, nodes, leaves);
  EXPECT_EQ(nodes, 4);
  EXPECT_EQ(leaves, 1);
}

TEST(NamePipeline, FixedTablesAnswerWithoutParsing) {
  const auto co2 = parse_name_candidates("carbon dioxide");
  ASSERT_EQ(co2.size(), 1u);
  EXPECT_EQ(write_smiles(co2[0].graph), write_smiles(parse_smiles("O=C=O")));
  const auto special = parse_name_candidates("Boron trifluoride etherate");
  ASSERT_EQ(special.size(), 1u);
  EXPECT_EQ(write_smiles(special[0].graph), write_smiles(parse_smiles("B(F)(F)F.CCOCC")));
  try {
    parse_name_candidates("xyz");
    FAIL();
  } catch (const std::runtime_error& e) {
    EXPECT_STREQ(e.what(),
                 "xyz is unparsable due to the following being uninterpretable: xyz The following was not parseable: xyz");
  }
  // Unlike xyz, this name does get parsed and is refused afterwards.
  try {
    parse_name_candidates("ethyl");
    FAIL();
  } catch (const std::runtime_error& e) {
    EXPECT_NE(std::string(e.what()).find("could be parsed but ZODEV was unsure"), std::string::npos);
  }
}

TEST(NamePipeline, RestoresNeighbourOrdersOfStoredParities) {
  MoleculeGraph g = parse_smiles("N[C@@H](C)C(=O)O");
  const std::string before = write_smiles(g);
  int32_t centre = -1;
  for (int32_t a = 0; a < g.atom_slot_count; ++a)
    if (g.is_atom_live(a) && g.atoms[size_t(a)].chirality != 0) centre = a;
  ASSERT_GE(centre, 0);
  // Leaves the parity set but with no neighbour order to read it against, the state
  // fill_neighbor_orders has to repair.
  g.set_reference_order(centre, {});
  fill_neighbor_orders(g);
  std::vector<int32_t> order = g.reference_order(centre);
  std::vector<int32_t> neighbours = g.neighbors(centre);
  // Sorting reduces this to a check that the order holds exactly the centre's neighbours. Their
  // sequence decides the hand, which the SMILES comparison below covers.
  std::sort(order.begin(), order.end());
  std::sort(neighbours.begin(), neighbours.end());
  EXPECT_EQ(order, neighbours);
  EXPECT_EQ(write_smiles(g), before);
  MoleculeGraph plain = parse_smiles("CCO");
  fill_neighbor_orders(plain);  // nothing to do without a stored parity
  EXPECT_EQ(write_smiles(plain), write_smiles(parse_smiles("CCO")));
}

// Centres that only their stereo tells apart (the two of butane-2,3-diol) are
// mapped through the round trip by their place in the text, not by ranks.
TEST(NamePipeline, NeighbourOrdersOfSymmetricCentres) {
  for (const char* smiles : {"C[C@@H](O)[C@@H](O)C", "C[C@@H](O)[C@H](O)C", "O[C@@H](C)[C@H](C)O",
                             "[C@@H](O)(C)[C@@H](O)C", "C[C@H]1CCCC[C@@H]1C", "F[C@H](Cl)[C@@H](F)Cl"}) {
    MoleculeGraph g = parse_smiles(smiles);
    std::vector<int32_t> centres;
    for (int32_t a = 0; a < g.atom_slot_count; ++a)
      if (g.is_atom_live(a) && g.atoms[size_t(a)].chirality != 0) centres.push_back(a);
    ASSERT_EQ(centres.size(), 2u) << smiles;
    for (int32_t c : centres) g.set_reference_order(c, {});  // parities as the build leaves them
    // Taken after the orders are cleared, unlike in the test above, so it records how the writer
    // reads a bare parity; filling in the orders must not alter that.
    const std::string before = write_smiles(g);
    fill_neighbor_orders(g);
    for (int32_t c : centres) {
      std::vector<int32_t> order = g.reference_order(c), neighbours = g.neighbors(c);
      std::sort(order.begin(), order.end());
      std::sort(neighbours.begin(), neighbours.end());
      EXPECT_EQ(order, neighbours) << smiles << " atom " << c;
    }
    EXPECT_EQ(write_smiles(g), before) << smiles;
  }
  // Through the parser, both centres of either diol keep an order of their three neighbours.
  for (const char* name : {"(2R,3R)-butane-2,3-diol", "(2R,3S)-butane-2,3-diol"}) {
    const MoleculeGraph g = parse_name_candidates(name).front().graph;
    int centres = 0;
    for (int32_t a = 0; a < g.atom_slot_count; ++a)
      if (g.is_atom_live(a) && g.atoms[size_t(a)].chirality != 0) {
        ++centres;
        // The three are the methyl carbon, the oxygen and the other centre; the hydrogen gets no
        // entry.
        EXPECT_EQ(g.reference_order(a).size(), 3u) << name << " atom " << a;
      }
    EXPECT_EQ(centres, 2) << name;
  }
}

}  // namespace
}  // namespace quorvane::naming
