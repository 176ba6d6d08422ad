#include <gtest/gtest.h>

#include "core/elements.h"
#include "core/formula.h"
#include "core/graph.h"

using namespace quorvane;

namespace {

MoleculeGraph from_edges(std::initializer_list<int> elems,
                         std::initializer_list<std::pair<int, int>> edges) {
  MoleculeGraph g;
  for (int z : elems) g.add_atom(int16_t(z));
  for (auto [a, b] : edges) g.add_bond(a, b);
  return g;
}

}  // namespace

TEST(ElementsTest, SymbolLookups) {
  EXPECT_EQ(element_symbol(1), "H");
  EXPECT_EQ(element_symbol(118), "Og");
  EXPECT_EQ(element_symbol(0), "");
  EXPECT_EQ(element_symbol(119), "");
  EXPECT_EQ(element_number("Cl"), 17);
  EXPECT_EQ(element_number("cl"), 0);
  EXPECT_EQ(element_number("CL"), 0);
  EXPECT_EQ(element_number(""), 0);
  EXPECT_EQ(element_default_valence(26), 0);
  EXPECT_EQ(element_default_valence(90), 4);
}

TEST(ElementsTest, HillFormulas) {
  struct Case {
    MoleculeGraph g;
    const char* formula;
  };
  MoleculeGraph carbon = from_edges({6}, {});
  carbon.atoms[0].explicit_h = 0;
  Case cases[] = {
      {from_edges({6, 6, 8}, {{0, 1}, {1, 2}}), "C2H6O"},
      {from_edges({8}, {}), "H2O"},
      {from_edges({17}, {}), "ClH"},
      {std::move(carbon), "C"},
      {from_edges({6, 78, 17}, {{0, 1}, {1, 2}}), "CH3ClPt"},
      {from_edges({0, 6}, {{0, 1}}), "CH3"},
  };
  for (Case& c : cases) EXPECT_EQ(ElementCounts::from_graph(c.g).hill_formula(), c.formula);

  // Nitric acid HNO3 as O=N(=O)O with a charge-free drawing (pentavalent N is fine here).
  MoleculeGraph nitric;
  int n = nitric.add_atom(7, 0, 1);
  int o1 = nitric.add_atom(8), o2 = nitric.add_atom(8, 0, -1), o3 = nitric.add_atom(8);
  nitric.add_bond(n, o1, 2);
  nitric.add_bond(n, o2);
  nitric.add_bond(n, o3);
  EXPECT_EQ(ElementCounts::from_graph(nitric).hill_formula(), "HNO3");
}

TEST(ElementsTest, Masses) {
  MoleculeGraph methane = from_edges({6}, {});
  ElementCounts m = ElementCounts::from_graph(methane);
  // 12.011 + 4 x 1.008: the standard atomic weights (an isotope-abundance sum
  // gave 16.0424989 before).
  EXPECT_NEAR(m.average_mass(), 16.043, 1e-6);
  EXPECT_NEAR(m.monoisotopic_mass(), 16.0313001, 1e-6);

  MoleculeGraph labelled = from_edges({6}, {});
  labelled.atoms[0].iso = 13;
  labelled.atoms[0].explicit_h = 0;
  ElementCounts l = ElementCounts::from_graph(labelled);
  EXPECT_EQ(l.hill_formula(), "C");
  EXPECT_DOUBLE_EQ(l.average_mass(), 13.00335483507);
  labelled.atoms[0].iso = 14;
  EXPECT_DOUBLE_EQ(ElementCounts::from_graph(labelled).monoisotopic_mass(), 14.0);

  // Heavy elements have isotope lists too: the monoisotopic mass takes the most
  // abundant isotope (Pt-195), not the average weight.
  MoleculeGraph pt = from_edges({78}, {});
  EXPECT_NEAR(ElementCounts::from_graph(pt).average_mass(), 195.084, 0.005);
  EXPECT_DOUBLE_EQ(ElementCounts::from_graph(pt).monoisotopic_mass(), 194.9647917);
  // Every element up to uranium that has a stable or long-lived isotope is listed,
  // most abundant first, with abundances summing to one.
  for (int z = 1; z <= 92; ++z) {
    const auto& list = isotope_table(z);
    ASSERT_FALSE(list.empty()) << z;
    double sum = 0.0;
    for (size_t i = 0; i < list.size(); ++i) {
      sum += list[i].abundance;
      if (i > 0) {
        EXPECT_LE(list[i].abundance, list[i - 1].abundance) << z;
      }
      EXPECT_NEAR(list[i].mass, list[i].mass_number, 0.1) << z;
    }
    EXPECT_NEAR(sum, 1.0, 2e-4) << z;
  }
  EXPECT_TRUE(isotope_table(93).empty());
  EXPECT_EQ(element_average_mass(0), 0.0);
  EXPECT_EQ(element_average_mass(119), 0.0);
  EXPECT_EQ(ElementCounts::from_graph(from_edges({0}, {})).average_mass(), 0.0);

  // Repeated ids count twice; dead ids are skipped.
  MoleculeGraph w = from_edges({8, 8}, {});
  w.remove_atom(1);
  EXPECT_EQ(ElementCounts::from_atoms(w, {0, 0, 1, 7}).hill_formula(), "H4O2");
}

TEST(ElementsTest, ConstantTables) {
  EXPECT_NEAR(tetrahedral_directions()[1][1], -0.5773502691896258, 1e-15);
  EXPECT_EQ(default_valence_table().at(86), 0);
  EXPECT_EQ(valence_electron_table().at(54), 8);
  EXPECT_EQ(isotope_table(26).front().mass_number, 56);
  EXPECT_EQ(isotope_table(78).front().mass_number, 195);
}

// Average masses are the current standard atomic weights (conventional values
// where the weight is an interval), not sums over isotope abundances: zinc is
// 65.38, not the old 65.409.
TEST(ElementsTest, StandardAtomicWeights) {
  struct Case {
    int z;
    double weight;
  };
  const Case cases[] = {
      {1, 1.008},        {3, 6.94},        {5, 10.81},        {6, 12.011},       {7, 14.007},
      {8, 15.999},       {9, 18.998403162}, {11, 22.98976928}, {12, 24.305},     {13, 26.9815384},
      {14, 28.085},      {16, 32.06},       {17, 35.45},       {18, 39.95},      {21, 44.955907},
      {25, 54.938043},   {26, 55.845},      {27, 58.933194},   {29, 63.546},     {30, 65.38},
      {32, 72.630},      {33, 74.921595},   {34, 78.971},      {35, 79.904},     {39, 88.905838},
      {40, 91.222},      {42, 95.95},       {48, 112.414},     {50, 118.710},    {53, 126.90447},
      {64, 157.249},     {65, 158.925354},  {67, 164.930329},  {69, 168.934219}, {70, 173.045},
      {71, 174.9668},    {72, 178.486},     {78, 195.084},     {79, 196.966570}, {80, 200.592},
      {81, 204.38},      {82, 207.2},       {83, 208.98040},   {90, 232.0377},   {92, 238.02891},
  };
  for (const Case& c : cases) {
    EXPECT_DOUBLE_EQ(standard_atomic_weight[size_t(c.z)], c.weight) << element_symbol(c.z);
    EXPECT_DOUBLE_EQ(element_average_mass(c.z), c.weight) << element_symbol(c.z);
  }
  struct Formula {
    std::vector<int> atoms;  // heavy atoms with their implicit hydrogens
    double mass;
  };
  const Formula formulas[] = {
      {{30}, 65.38},                            // a zinc atom
      {{30, 17, 17}, 65.38 + 2 * 35.45},        // ZnCl2 as three atoms
      {{6}, 12.011 + 4 * 1.008},                // methane
  };
  for (const Formula& f : formulas) {
    MoleculeGraph g;
    for (int z : f.atoms) g.add_atom(int16_t(z), 0, 0, 0, z == 6 ? -1 : 0);
    EXPECT_NEAR(ElementCounts::from_graph(g).average_mass(), f.mass, 1e-9);
  }
}
