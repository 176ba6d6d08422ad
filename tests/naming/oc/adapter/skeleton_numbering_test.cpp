/*
 * Checks a bounded search that lays a skeleton over a drawing, and the locants a drawing's atoms
 * receive from a matching natural product. The locants start as atom-map numbers in the skeleton
 * SMILES, pass through a name parser into the skeleton list, and end up on the atoms the search
 * mapped. A fake parser knowing five names keeps the exact expectations independent of the real
 * one, which the last test uses. The step budget is passed by reference and counted down, so it is
 * set afresh before a search that needs its full allowance.
 */
#include "naming/oc/adapter/skeleton_numbering.h"

#include <algorithm>
#include <set>

#include <gtest/gtest.h>

#include "chem/smiles_reader.h"
#include "naming/oc/fake_name_parser.h"

namespace quorvane::naming::oc {
namespace {

// The cholestane skeleton with its conventional numbering.
const char* kCholestane =
    "[CH2:1]1[CH2:2][CH2:3][CH2:4][CH:5]2[CH2:6][CH2:7][CH:8]3[CH:9]([CH2:11][CH2:12][C:13]4([CH3:18])[CH:14]3"
    "[CH2:15][CH2:16][CH:17]4[CH:20]([CH3:21])[CH2:22][CH2:23][CH2:24][CH:25]([CH3:26])[CH3:27])[C:10]12[CH3:19]";
// Triangles 1-2-3 and 4-5-6 joined by the bonds 1-5, 2-6 and 3-4, so the cage maps onto itself in
// several ways.
const char* kPrismane = "[CH:1]12[CH:2]3[CH:3]1[CH:4]4[CH:5]2[CH:6]34";
const char* kMenthane = "[CH3:7][CH:1]1[CH2:2][CH2:3][CH:4]([CH:8]([CH3:9])[CH3:10])[CH2:5][CH2:6]1";

// Drops the order of an embedding, so two that map the same atoms differently compare equal.
std::set<int32_t> atoms_of(const std::vector<int32_t>& e) { return {e.begin(), e.end()}; }

TEST(SkeletonEmbedding, AutomorphismsUpToTheLimitAllOnTheSameAtoms) {
  const MoleculeGraph ring = parse_smiles("C1CCCCC1");
  long budget = 400000;
  const auto found = embed_skeleton(ring, ring, 8, budget);
  ASSERT_EQ(found.size(), 8u) << "a six-membered ring has 12 automorphisms; the limit is 8";
  for (const auto& e : found) EXPECT_EQ(atoms_of(e), atoms_of(found[0]));
  EXPECT_LT(budget, 400000);
}

TEST(SkeletonEmbedding, InducedMatchingSubstituentsHydrogensAndBudget) {
  const MoleculeGraph hexane = parse_smiles("CCCCCC");
  long budget = 400000;
  EXPECT_TRUE(embed_skeleton(hexane, parse_smiles("C1CCCCC1"), 8, budget).empty())
      << "a ring closure between two skeleton atoms is an extra bond: no induced embedding";
  budget = 400000;
  const MoleculeGraph ring = parse_smiles("C1CCCCC1");
  EXPECT_EQ(embed_skeleton(ring, parse_smiles("OC1CCC(N)CC1C"), 8, budget).size(), 8u)
      << "substituents are extra atoms, free to bond to the mapped ones";
  // The target has no hydrogen atoms of its own, so these two would prevent a match if they
  // counted as skeleton atoms.
  MoleculeGraph with_h = ring;
  with_h.add_bond(0, with_h.add_atom(1));
  with_h.add_bond(1, with_h.add_atom(1));
  budget = 400000;
  EXPECT_EQ(embed_skeleton(with_h, parse_smiles("C1CCCCC1"), 8, budget).size(), 8u) << "hydrogen atoms ignored";
  // One step cannot map six atoms, so nothing complete exists to return.
  budget = 1;
  EXPECT_TRUE(embed_skeleton(ring, ring, 8, budget).empty());
  EXPECT_EQ(budget, 0);
  budget = 40;
  const auto partial = embed_skeleton(ring, ring, 8, budget);
  EXPECT_LT(partial.size(), 8u) << "a budget that runs out keeps what was found";
  EXPECT_LE(budget, 0);
  EXPECT_TRUE(embed_skeleton(MoleculeGraph{}, ring, 8, budget).empty());
}

TEST(NaturalProductNames, TableAndCandidates) {
  ASSERT_EQ(natural_product_names().size(), 80u);
  int steroid = 0, ent = 0;
  for (const NpSkeletonName& n : natural_product_names()) {
    steroid += n.steroid_variants;
    ent += n.ent_variant;
  }
  EXPECT_EQ(steroid, 18) << "cucurbitane and the rows from gonane to bufadienolide";
  EXPECT_EQ(ent, 10);
  const std::vector<std::string> c = natural_product_candidates();
  // 80 plain names, two more (5alpha-, 5beta-) for each of the 18 steroid rows and one ent- form
  // for each of 10: 80 + 36 + 10 = 126.
  ASSERT_EQ(c.size(), 126u);
  EXPECT_EQ(c[9], "5alpha-cucurbitane");
  EXPECT_EQ(c[11], "cucurbitane");
  EXPECT_EQ(c[13], "ent-labdane");
}

// The three cholestane names share one drawing, so they tie in size and their order decides which
// name is found first. The parser stays with the caller, who can read its call count afterwards.
std::vector<NpSkeleton> skeletons_from(test::FakeNameParser& parser) {
  parser.add("5alpha-cholestane", kCholestane);
  parser.add("5beta-cholestane", kCholestane);
  parser.add("cholestane", kCholestane);
  parser.add("prismane", kPrismane);
  parser.add("p-menthane", kMenthane);
  return build_natural_product_skeletons(parser);
}

TEST(NaturalProductNumbering, LargestContainedSkeletonNumbersTheDrawing) {
  test::FakeNameParser parser;
  const std::vector<NpSkeleton> skeletons = skeletons_from(parser);
  EXPECT_EQ(parser.calls, 126) << "every candidate is tried once";
  ASSERT_EQ(skeletons.size(), 5u) << "names the parser refuses drop out";
  EXPECT_EQ(skeletons[0].name, "5alpha-cholestane");
  EXPECT_EQ(skeletons[0].locants.size(), 27u);

  // Cholestan-3-ol with a 24-ethyl group: the skeleton is contained, not equal.
  const MoleculeGraph drawing = parse_smiles(
      "OC1CCC2(C)C(C1)CCC1C2CCC2(C)C(C(C)CCC(CC)C(C)C)CCC12");
  NpNumbering out;
  ASSERT_TRUE(number_by_natural_product(drawing, out, skeletons));
  EXPECT_EQ(out.skeleton_name, "cholestane") << "the 5alpha- prefix is dropped";
  // The drawing has 30 heavy atoms; the oxygen and the two ethyl carbons get no locant. The ethyl
  // group cannot stand in for C25, which needs two methyl groups.
  EXPECT_EQ(out.atom_locants.size(), 27u);
  int32_t oxygen_neighbour = -1;
  for (int32_t a = 0; a < drawing.atom_slot_count; ++a)
    if (drawing.atoms[size_t(a)].elem == 8) oxygen_neighbour = drawing.neighbors(a)[0];
  // The oxygen has a single neighbour, its carbon. Had no oxygen been found, the lookup of -1
  // would throw.
  EXPECT_EQ(out.atom_locants.at(oxygen_neighbour), "3");
  std::set<std::string> locants;
  for (const auto& [a, l] : out.atom_locants) locants.insert(l);
  // As many distinct locants as labelled atoms: none is given twice.
  EXPECT_EQ(locants.size(), 27u);

  // Two separate copies of the steroid: declined, no smaller skeleton is tried.
  MoleculeGraph two = parse_smiles("C1CCC2(C)C(C1)CCC1C2CCC2(C)C(C(C)CCCC(C)C)CCC12.C1CCC2(C)C(C1)CCC1C2CCC2(C)C(C(C)CCCC(C)C)CCC12");
  EXPECT_FALSE(number_by_natural_product(two, out, skeletons));
  // The earlier success left 27 locants in the same object, so this shows that a declined drawing
  // clears them.
  EXPECT_TRUE(out.atom_locants.empty());

  // Prismane embeds in several ways on the same atoms and is accepted.
  ASSERT_TRUE(number_by_natural_product(parse_smiles("C12C3C1C4C2C34"), out, skeletons));
  EXPECT_EQ(out.skeleton_name, "prismane");
  EXPECT_EQ(out.atom_locants.size(), 6u);

  // p-Menthane reports "menthane".
  ASSERT_TRUE(number_by_natural_product(parse_smiles("CC1CCC(C(C)C)CC1"), out, skeletons));
  EXPECT_EQ(out.skeleton_name, "menthane");

  EXPECT_FALSE(number_by_natural_product(parse_smiles("CCO"), out, skeletons)) << "smaller than every skeleton";
  EXPECT_FALSE(number_by_natural_product(MoleculeGraph{}, out, skeletons));
  EXPECT_FALSE(number_by_natural_product(drawing, out, {})) << "no skeleton parses";
}

// The program's parser builds the skeletons, read for their constitution.
TEST(NaturalProductNumbering, TheProgramParserBuildsTheSkeletonsItCan) {
  // With an empty list the refusal of cyclohexane below would prove nothing.
  EXPECT_FALSE(natural_product_skeletons().empty());
  NpNumbering out;
  EXPECT_FALSE(number_by_natural_product(parse_smiles("C1CCCCC1"), out));
}

}  // namespace
}  // namespace quorvane::naming::oc
