/*
 * Checks when a cached drawing plan may be reused. The first test edits a copy of one prepared
 * graph at a time and expects a different depiction key from the unedited graph's. The second asks
 * for the same cache slot again and again while graph, style, fonts number and options change
 * between calls, and tells a rebuilt plan from a reused one by a mark it leaves in the stored
 * plan. Its steps share one cache and build on each other, so their order matters.
 */
#include "depict/plan_cache.h"

#include <gtest/gtest.h>

#include <functional>

#include "chem/ring_cache.h"
#include "depict/structure_scene.h"
#include "support/structure_fixtures.h"

namespace quorvane {
namespace {

MoleculeGraph prepared(MoleculeGraph g, RingCache& rings) {
  prepare_for_depiction(g, rings);
  update_ring_cache(g, rings);
  return g;
}

TEST(DepictionKey, EveryDrawnRecordChangesIt) {
  RingCache rings;
  const MoleculeGraph base = prepared(testing::caffeine_fixture(), rings);
  // The key has to come from the contents: a copy holds its records at other addresses and must
  // still give the same key.
  EXPECT_EQ(depiction_key(base), depiction_key(MoleculeGraph(base)));
  const std::vector<std::pair<const char*, std::function<void(MoleculeGraph&)>>> edits = {
      {"atom moved", [](MoleculeGraph& g) { g.atoms[3].x += 0.01f; }},
      {"depth", [](MoleculeGraph& g) { g.atoms[3].z = 1; }},
      {"atom colour", [](MoleculeGraph& g) { g.atoms[3].color = 0xFF0000; }},
      {"charge", [](MoleculeGraph& g) { g.atoms[3].charge = 1; }},
      {"label shown", [](MoleculeGraph& g) { g.atoms[1].label_show = 1; }},
      {"bond mark", [](MoleculeGraph& g) { g.bonds[2].stereo = BS_WAVY; }},
      {"bond colour", [](MoleculeGraph& g) { g.bonds[2].color = 0x00FF00; }},
      {"second line side", [](MoleculeGraph& g) { g.bonds[2].dblpos = 2; }},
      {"bond removed", [](MoleculeGraph& g) { g.remove_bond(2); }},
      {"bond drawn on top", [](MoleculeGraph& g) { g.bonds[2].serial += 100; }},
      {"highlight", [](MoleculeGraph& g) { g.highlights.push_back({{1}, {}, 0xFFD54A, 8, 1, 0, 0}); }},
      {"ring fill", [](MoleculeGraph& g) { g.ring_fills.push_back({{0, 1, 2}, 0x3060F0}); }},
      {"orbital", [](MoleculeGraph& g) { g.orbitals.push_back(OrbitalRecord{}); }},
      {"atom number", [](MoleculeGraph& g) { g.atom_numbers[2] = "2"; }},
      {"label family", [](MoleculeGraph& g) { g.label_family[2] = "Times"; }},
      {"charge mark", [](MoleculeGraph& g) { g.charge_marks[2] = ChargeMark{0.2f, 0, 1}; }},
      {"reaction centre", [](MoleculeGraph& g) { g.reaction_centers[1] = 1; }},
      {"contraction", [](MoleculeGraph& g) { g.contractions.push_back({0, "Me", {}, 0}); }},
      {"atom query", [](MoleculeGraph& g) { g.atom_queries[0] = AtomQuery{}; }},
      {"bond query", [](MoleculeGraph& g) { g.bond_queries[0] = BondQuery{1, 0, ""}; }},
  };
  for (const auto& [what, edit] : edits) {
    // Each edit starts from a fresh copy, so a changed key can only come from that one edit and
    // not from an earlier row.
    MoleculeGraph g = base;
    edit(g);
    EXPECT_NE(depiction_key(g), depiction_key(base)) << what;
  }
}

TEST(PlanCache, APlanIsBuiltAgainOnlyWhenWhatItDrawsChanged) {
  RingCache rings;
  MoleculeGraph g = prepared(testing::steroid_fixture(), rings);
  PlanCache cache;
  Style style;
  PlanOptions options;
  uint64_t fonts = 1;
  // A plan that was not built again still carries the mark left on it.
  auto rebuilt = [&]() {
    cached_structure_plan(cache, 7, g, rings, style, {}, {}, options, fonts);
    // Width -1 is the mark left by the previous call. On the first call the entry is new, so the
    // mark is absent and this is true; an unchanged second call finds -1 and gives false.
    const bool fresh = cache.entries.at(7).plan.width != -1;
    cache.entries.at(7).plan.width = -1;
    return fresh;
  };
  EXPECT_TRUE(rebuilt());
  EXPECT_FALSE(rebuilt());
  g.atoms[0].x += 0.5f;
  EXPECT_TRUE(rebuilt());
  style.bond_width = 3;
  EXPECT_TRUE(rebuilt());
  EXPECT_FALSE(rebuilt());
  fonts = 2;
  EXPECT_TRUE(rebuilt());
  const std::unordered_map<int32_t, std::string> typed = {{0, "Me"}};
  // Only the map's address is stored, so the map has to outlive every later call that passes these
  // options.
  options.typed = &typed;
  EXPECT_TRUE(rebuilt());
  options.chemical_text = false;
  EXPECT_TRUE(rebuilt());
  EXPECT_FALSE(rebuilt());
  // Another slot has a plan of its own; slots no frame asks for are dropped.
  cached_structure_plan(cache, 8, g, rings, style, {}, {}, options, fonts);
  EXPECT_EQ(cache.entries.size(), 2u);
  // Slot 8 is asked for after each of the three frame steps, slot 7 after none of them, so only
  // slot 7 goes unused long enough to be dropped.
  for (int i = 0; i < 3; ++i) {
    next_plan_frame(cache, 2);
    cached_structure_plan(cache, 8, g, rings, style, {}, {}, options, fonts);
  }
  EXPECT_EQ(cache.entries.count(7), 0u);
  EXPECT_EQ(cache.entries.count(8), 1u);
}

}  // namespace
}  // namespace quorvane
