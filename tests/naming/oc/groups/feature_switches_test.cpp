// The namer's feature switches: the reading of a list, and the stages switched off
// (in a child process of their own).
#include <cstdlib>

#include <gtest/gtest.h>

#include "naming/oc/components/component_namer.h"
#include "naming/oc/components/name_postprocess.h"
#include "naming/oc/groups/characteristic_groups.h"
#include "naming/oc/feature_switch.h"
#include "naming/oc/test_molecules.h"

namespace quorvane::naming::oc {
namespace {

using test::molecule_of;

std::string named(const std::string& smiles) {
  const Molecule m = molecule_of(smiles);
  return name_component(m, collect_reachable_atoms(m, m.atom_indices.front(), {}), nullptr, true);
}

TEST(FeatureSwitchList, ItemsAreSplitAndTrimmed) {
  using Set = std::set<std::string>;
  EXPECT_EQ(parse_disabled_features("postprocess, ring_assembly ;"), (Set{"postprocess", "ring_assembly"}));
  EXPECT_EQ(parse_disabled_features(",;, \t ;"), Set{});
  EXPECT_EQ(parse_disabled_features(""), Set{});
  EXPECT_EQ(parse_disabled_features("Postprocess"), Set{"Postprocess"});
  EXPECT_EQ(parse_disabled_features("ring assembly"), Set{"ring assembly"});
  EXPECT_EQ(parse_disabled_features("postprocess\n"), Set{"postprocess\n"}) << "a line break is not trimmed";
}

TEST(FeatureSwitches, SwitchedOffStagesAreSkipped) {
  if (!test::in_switched_off_child(" postprocess, ring_assembly ,branch_substituents,,prefix_collection,Fused_parent"))
    return;
  EXPECT_TRUE(oc_feature_disabled("postprocess"));
  EXPECT_TRUE(oc_feature_disabled("ring_assembly"));
  EXPECT_TRUE(oc_feature_disabled("branch_substituents"));
  EXPECT_TRUE(oc_feature_disabled("prefix_collection"));
  EXPECT_FALSE(oc_feature_disabled("fused_parent")) << "names are case-sensitive";
  EXPECT_FALSE(oc_feature_disabled("component_group_exclusions"));
  EXPECT_FALSE(oc_feature_disabled(""));

  EXPECT_EQ(postprocess_name("ethan-1-ol"), "ethan-1-ol");
  // With the branch walk off, a methyl on benzene is left unnamed and the namer
  // declines; with the prefix collection off, so is a nitro group.
  EXPECT_NE(test::error_of([] { named("Cc1ccccc1"); }), "");
  EXPECT_NE(test::error_of([] { named("O=[N+]([O-])c1ccccc1"); }), "");
  EXPECT_EQ(named("c1ccccc1"), "benzene");
  EXPECT_EQ(named("CC(=O)O"), "ethanoic acid") << "the retained name comes from the post-processing";
}

}  // namespace
}  // namespace quorvane::naming::oc
