// Hantzsch-Widman names of heteromonocycles of 3 to 10 atoms and the ring specs
// built from them.
#include <algorithm>
#include <thread>

#include <gtest/gtest.h>

#include "naming/oc/retained/hantzsch_widman.h"
#include "naming/oc/test_molecules.h"

namespace quorvane::naming::oc {
namespace {

// Every case is asked twice, with the saturated flag off and on, so one row pins both endings of a
// ring size.
TEST(HantzschWidman, EndingsForRingsOfThreeToTen) {
  struct Case {
    int size;
    std::vector<std::string> symbols;
    const char* unsaturated;
    const char* saturated;
  };
  // Nitrogen changes the saturated ending at sizes 3 to 5: "iridine" against "irane", and
  // "olidine" even where N precedes O in the list. At size 6 the last symbol decides: {"N", "B"}
  // gives "inine" as P does, while N alone gives "ine". Size 11, Mg and an empty list give empty
  // strings.
  const Case cases[] = {
      {3, {"N"}, "irine", "iridine"},      {3, {"O"}, "irene", "irane"},    {4, {"N"}, "ete", "etidine"},
      {4, {"S"}, "ete", "etane"},          {5, {"N", "O"}, "ole", "olidine"}, {5, {"O"}, "ole", "olane"},
      {6, {"O"}, "ine", "ane"},            {6, {"Bi"}, "ine", "ane"},       {6, {"N"}, "ine", "inane"},
      {6, {"Si"}, "ine", "inane"},         {6, {"P"}, "inine", "inane"},    {6, {"N", "B"}, "inine", "inane"},
      {7, {"N"}, "epine", "epane"},        {8, {"O"}, "ocine", "ocane"},    {9, {"S"}, "onine", "onane"},
      {10, {"N"}, "ecine", "ecane"},       {11, {"N"}, "", ""},             {6, {"Mg"}, "", ""},
      {6, {}, "", ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(hantzsch_widman_ending(c.size, false, c.symbols), c.unsaturated) << c.size;
    EXPECT_EQ(hantzsch_widman_ending(c.size, true, c.symbols), c.saturated) << c.size;
  }
}

TEST(HantzschWidman, WholeNamesWithLocantsInPrefixOrder) {
  // Locants follow the prefixes, not their own size: the two O give "1,3", then B gives "2".
  EXPECT_EQ(hantzsch_widman_name(5, true, {{1, "O"}, {2, "B"}, {3, "O"}}), "1,3,2-dioxaborolane");
  EXPECT_EQ(hantzsch_widman_name(6, false, {{1, "P"}}), "phosphinine");
  EXPECT_EQ(hantzsch_widman_name(6, true, {{1, "P"}}), "phosphinane");
  EXPECT_EQ(hantzsch_widman_name(6, false, {{1, "Si"}}), "siline");
  EXPECT_EQ(hantzsch_widman_name(6, true, {{1, "Si"}}), "silinane");
  EXPECT_EQ(hantzsch_widman_name(6, false, {{1, "N"}, {2, "B"}}), "1,2-azaborinine");
  EXPECT_EQ(hantzsch_widman_name(6, false, {{1, "O"}}), "oxine");
  EXPECT_EQ(hantzsch_widman_name(3, true, {{1, "N"}}), "aziridine");
  EXPECT_EQ(hantzsch_widman_name(3, false, {{1, "N"}}), "azirine");
  EXPECT_EQ(hantzsch_widman_name(3, false, {{1, "O"}}), "oxirene");
  EXPECT_EQ(hantzsch_widman_name(4, false, {{1, "S"}}), "thiete");
  // The final "a" of a prefix drops before a vowel: oxa + aza + ole becomes "oxazole".
  EXPECT_EQ(hantzsch_widman_name(5, false, {{1, "O"}, {3, "N"}}), "1,3-oxazole");
  EXPECT_EQ(hantzsch_widman_name(5, false, {{1, "Si"}}), "silole");
  EXPECT_EQ(hantzsch_widman_name(5, false, {{1, "O"}, {4, "S"}, {2, "N"}}), "1,4,2-oxathiazole");
  EXPECT_EQ(hantzsch_widman_name(5, false, {{1, "N"}, {2, "N"}, {3, "N"}, {4, "N"}}), "1,2,3,4-tetrazole");
  // With no ending for the ring the whole name is empty, not a bare prefix.
  EXPECT_EQ(hantzsch_widman_name(11, false, {{1, "N"}}), "");
  EXPECT_EQ(hantzsch_widman_name(6, false, {}), "");
}

TEST(HantzschWidman, NumberingAndRingSpecs) {
  const Molecule borolane = test::molecule_of("B1OCCO1");
  std::vector<int> ring;
  // Walks the ring in bonded order: previous bars the step back and std::find bars visited atoms.
  // It works because this molecule has no atoms outside the ring to stray onto.
  for (int a = borolane.atom_indices.front(), previous = -1; ring.size() < 5;) {
    ring.push_back(a);
    for (const int n : borolane.neighbors(a))
      if (n != previous && std::find(ring.begin(), ring.end(), n) == ring.end()) {
        previous = a;
        a = n;
        break;
      }
  }
  const std::vector<NumberedHeteroatom> numbering = hantzsch_widman_numbering(borolane, ring);
  // The heteroatoms take 1, 2, 3; starting at boron would give 1, 2, 5.
  EXPECT_EQ(numbering, (std::vector<NumberedHeteroatom>{{1, "O"}, {2, "B"}, {3, "O"}}));
  RetainedRingSpec spec;
  ASSERT_TRUE(hantzsch_widman_ring_spec(borolane, ring, spec));
  EXPECT_EQ(spec.name, "1,3,2-dioxaborolane");
  EXPECT_EQ(spec.double_bonds, 0);
  // Symbols run in locant order, so the carbons are 4 and 5.
  EXPECT_EQ(spec.symbols, (std::vector<std::string>{"O", "B", "O", "C", "C"}));
  std::string name;
  EXPECT_TRUE(name_hantzsch_widman_ring(borolane, ring, 5, 5, 0, name));
  EXPECT_EQ(name, "1,3,2-dioxaborolane");
  RetainedRingSpec found;
  EXPECT_TRUE(find_retained_ring_spec("1,3,2-dioxaborolane", found));
  bool elsewhere = true;
  // The immediate join makes the write to elsewhere visible before it is read; starting at true
  // means only a failed lookup can turn it false.
  std::thread([&] { RetainedRingSpec s; elsewhere = find_retained_ring_spec("1,3,2-dioxaborolane", s); }).join();
  EXPECT_FALSE(elsewhere) << "the registry is per thread";

  EXPECT_EQ(mancude_double_bond_count({"N", "C", "C", "C", "C"}), 2);
  EXPECT_EQ(mancude_double_bond_count({"N", "C", "C", "C", "C", "C"}), 3);
  // Oxygen takes no ring double bond, so each C-C pair between the two O holds one, giving 2.
  EXPECT_EQ(mancude_double_bond_count({"O", "C", "C", "O", "C", "C"}), 2);
  EXPECT_EQ(mancude_double_bond_count({"N", "C", "C", "C", "C", "C", "C"}), 3);
  // Two double bonds cover four atoms of five. The atom left over is N, which needs the hydrogen;
  // in the next case it is O, which does not. With O in a six-membered ring a carbon is left over,
  // and a ring without double bonds needs none.
  EXPECT_TRUE(ring_spec_needs_indicated_hydrogen({"x", 5, 2, {"N", "C", "C", "C", "C"}}));
  EXPECT_FALSE(ring_spec_needs_indicated_hydrogen({"x", 5, 2, {"O", "C", "C", "C", "C"}}));
  EXPECT_TRUE(ring_spec_needs_indicated_hydrogen({"x", 6, 2, {"O", "C", "C", "C", "C", "C"}}));
  EXPECT_FALSE(ring_spec_needs_indicated_hydrogen({"x", 6, 0, {"O", "C", "C", "C", "C", "C"}}));
}

}  // namespace
}  // namespace quorvane::naming::oc
