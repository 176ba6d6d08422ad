// The symmetry test that decides whether a single substituent on a retained
// monocycle cites its locant.
#include <gtest/gtest.h>

#include "naming/oc/groups/parent_automorphism.h"
#include "naming/oc/numbering/symmetric_locants.h"

namespace quorvane::naming::oc {
namespace {

// A six-membered retained ring with Kekule bond orders 1-2 double, 2-3 single ...
NameParts six_ring(const std::string& name, const std::map<std::string, std::string>& elements) {
  NameParts p;
  p.parent_name = name;
  p.has_parent_name = true;
  p.ring_system = true;
  p.parent_atom_count = 6;
  for (int i = 1; i <= 6; ++i) {
    const std::string l = std::to_string(i);
    p.locant_symbols[l] = elements.count(l) ? elements.at(l) : "C";
    p.locant_charges[l] = 0;
    const std::string n = std::to_string(i % 6 + 1);
    p.locant_pair_orders[l < n ? std::make_pair(l, n) : std::make_pair(n, l)] = i % 2 ? 2 : 1;
  }
  return p;
}

TEST(ParentAutomorphism, WhenASingleLocantMatters) {
  const NameParts benzene = six_ring("benzene", {});
  for (const char* l : {"1", "2", "5"}) EXPECT_FALSE(single_locant_matters(benzene, {l})) << l;
  EXPECT_EQ(equivalent_locants(benzene, "1", {"1", "2", "3", "4", "5", "6"}).size(), 6u);

  const NameParts pyridine = six_ring("pyridine", {{"1", "N"}});
  EXPECT_TRUE(single_locant_matters(pyridine, {"3"}));
  EXPECT_EQ(equivalent_locants(pyridine, "3", {"1", "2", "3", "4", "5", "6"}),
            (std::set<std::string>{"3"}));  // 5 differs by the Kekule orders around it
  EXPECT_TRUE(single_locant_matters(pyridine, {"1"}));

  // Indicated hydrogen distinguishes a position whose element and charge agree.
  NameParts indicated = benzene;
  indicated.parent_name = "pyran";
  indicated.indicated_h_locants = {"4"};
  EXPECT_TRUE(single_locant_matters(indicated, {"1"}));

  // A cited locant without an element entry always matters; fewer than two
  // labelled positions never; more than one cited locant, a plain or a
  // polycyclic parent are not this test's business.
  EXPECT_TRUE(single_locant_matters(benzene, {"N"}));
  NameParts tiny;
  tiny.parent_name = "x";
  tiny.has_parent_name = true;
  tiny.ring_system = true;
  tiny.locant_symbols = {{"1", "C"}};
  EXPECT_FALSE(single_locant_matters(tiny, {"1"}));
  EXPECT_FALSE(single_locant_matters(pyridine, {"2", "3"}));
  NameParts plain = pyridine;
  plain.has_parent_name = false;
  plain.parent_name.clear();
  EXPECT_FALSE(single_locant_matters(plain, {"3"}));
  NameParts fused = pyridine;
  fused.polycyclo = true;
  EXPECT_FALSE(single_locant_matters(fused, {"3"}));
}

TEST(ParentAutomorphism, MappingSearch) {
  const std::vector<std::string> locants{"1", "2", "3", "4"};
  const auto graph = [&](bool closed) {
    SymmetryContext c;
    c.nodes = locants;
    for (const std::string& l : locants) c.labels[l] = {false, 0, "C"};
    for (const std::string& a : locants)
      for (const std::string& b : locants)
        if (a != b) c.adjacency[a][b] = 0;
    for (size_t i = 0; i + (closed ? 0 : 1) < 4; ++i) {
      const std::string a = locants[i], b = locants[(i + 1) % 4];
      c.adjacency[a][b] = c.adjacency[b][a] = 1;
    }
    return c;
  };
  const SymmetryContext square = graph(true);
  for (const std::string& x : locants) EXPECT_TRUE(has_set_automorphism_mapping({x}, {x}, square));
  EXPECT_TRUE(has_set_automorphism_mapping({"1"}, {"3"}, square));
  // A path 1-2-3-4: an end maps only onto an end.
  SymmetryContext path = graph(false);
  EXPECT_TRUE(has_set_automorphism_mapping({"1"}, {"4"}, path));
  EXPECT_FALSE(has_set_automorphism_mapping({"1"}, {"2"}, path));
  // Labels must agree along the whole mapping.
  path.labels["4"].charge = 1;
  EXPECT_FALSE(has_set_automorphism_mapping({"1"}, {"4"}, path));
}

}  // namespace
}  // namespace quorvane::naming::oc
