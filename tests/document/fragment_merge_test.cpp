/*
 * Exercises folding the loose structures of a sheet into one and splitting them apart again. Each
 * test builds a sheet from the fixture helpers, runs the merge or the split in place, and then
 * reads the object list and the graphs. What a folded structure had of its own, such as style,
 * name and group, moves into a look, and the mol_slot of its atoms points at that look. The split
 * follows the same slots back.
 */
#include "document/fragment_merge.h"

#include <gtest/gtest.h>

#include "document/document_fixtures.h"

using namespace quorvane;
using quorvane::testing::carbon_chain;
using quorvane::testing::placed;

// Slot n refers to looks[n - 1], and slot 0 to the structure's own style and names. The pasted
// looks are appended after the pasted structure's own, so every slot that comes in has to be
// shifted.
TEST(FragmentMerge, FoldsIntoTheFirstWithALook) {
  Sheet s;
  s.objects.emplace_back(placed(1, carbon_chain(2), 10, 10));
  PlacedFragment pasted = placed(2, carbon_chain(3, 1, 2), 30, 20);
  pasted.scale = 2.54f;  // half the first one's scale
  pasted.style.bond_length = 20;
  pasted.identifiers.edit().name = "propane";
  pasted.group = 6;
  pasted.looks.push_back(FragmentLook{});
  pasted.graph.atoms[2].mol_slot = 1;
  pasted.graph.set_stereo_group(0, pack_stereo_group(1, 1));
  s.objects.front().as_fragment()->graph.set_stereo_group(0, pack_stereo_group(1, 1));
  PlacedText text;
  s.objects.emplace_back(text);
  s.objects.emplace_back(std::move(pasted));
  PlacedFragment empty = placed(4, MoleculeGraph{});
  s.objects.emplace_back(empty);
  std::vector<MergeRecord> records;
  merge_free_fragments(s, &records);
  ASSERT_EQ(s.objects.size(), 2u);  // the text stays, in its place
  EXPECT_EQ(s.objects[1].kind(), SheetObject::TEXT);
  const PlacedFragment& t = *s.objects[0].as_fragment();
  EXPECT_EQ(t.graph.live_atom_count, 5);
  ASSERT_EQ(t.looks.size(), 3u);  // the pasted one, its own look, the empty structure
  EXPECT_EQ(t.looks[0].style.bond_length, 40);  // 20 x 5.08 / 2.54
  EXPECT_EQ(t.looks[0].identifiers.name, "propane");
  EXPECT_EQ(t.looks[0].group, 6);
  EXPECT_EQ(t.graph.atoms[2].mol_slot, 1);
  EXPECT_EQ(t.graph.atoms[4].mol_slot, 2);  // its own look 1 became look 2
  // The pasted atoms keep their place on the sheet: 30 + 2.54 * 1 = 10 + 5.08 * x.
  EXPECT_FLOAT_EQ(10 + 5.08f * t.graph.atoms[2].x, 30 + 2.54f * 1);
  EXPECT_FLOAT_EQ(10 + 5.08f * t.graph.atoms[2].y, 20 + 2.54f * 2);
  EXPECT_EQ(stereo_group_number(t.graph.stereo_group(2)), 2);  // kept apart from the first's
  ASSERT_EQ(records.size(), 2u);
  EXPECT_EQ(records[0].object_id, 2);
  // The record maps old atom numbers to new ones: the first structure already has atoms 0 and 1,
  // so pasted atom 0 becomes 2.
  EXPECT_EQ(records[0].atoms.at(0), 2);
  EXPECT_EQ(records[0].bonds.size(), 2u);

  // Split the copy back: one structure per look slot in use (the pasted chain
  // goes with slot 1, which most of its atoms have).
  Sheet copy = s;
  EXPECT_EQ(split_fragment_looks(copy), 1);
  ASSERT_EQ(copy.objects.size(), 3u);
  const PlacedFragment& own = *copy.objects[0].as_fragment();
  EXPECT_EQ(own.id, 1);
  EXPECT_EQ(own.graph.live_atom_count, 2);
  // The split-off part goes directly after its source, ahead of the text, and has id 0 instead of
  // its old id 2.
  EXPECT_EQ(copy.objects[1].as_fragment()->id, 0);
  EXPECT_EQ(copy.objects[1].as_fragment()->identifiers.get().name, "propane");
  EXPECT_EQ(copy.objects[1].as_fragment()->graph.live_atom_count, 3);
  EXPECT_TRUE(copy.objects[1].as_fragment()->looks.empty());
  EXPECT_EQ(copy.objects[1].as_fragment()->graph.atoms[0].mol_slot, 0);
  EXPECT_EQ(copy.objects[2].kind(), SheetObject::TEXT);
}

// Zero scale, a member number and R-group rows each keep a structure out of the fold, which leaves
// the plain first one with nothing to take in.
TEST(FragmentMerge, WhatIsNeverFolded) {
  Sheet s;
  s.objects.emplace_back(placed(1, carbon_chain(2)));
  PlacedFragment zero = placed(2, carbon_chain(2));
  zero.scale = 0;
  s.objects.emplace_back(zero);
  PlacedFragment member = placed(3, carbon_chain(2));
  member.graph.member = 1;
  s.objects.emplace_back(member);
  PlacedFragment definition = placed(4, carbon_chain(2));
  definition.graph.rgroup_rows.push_back({"R1", {}});
  s.objects.emplace_back(definition);
  merge_free_fragments(s, nullptr);
  EXPECT_EQ(s.objects.size(), 4u);
}

// No atom uses slot 0, so the original object takes over slot 1 itself and only the lone atom
// makes a new structure. Had slot 3 won the tie, the group would be 8.
TEST(FragmentMerge, SplitTiesGoToTheLowerSlot) {
  Sheet s;
  PlacedFragment f = placed(1, carbon_chain(4));
  f.looks.resize(3);
  f.looks[2].group = 8;
  for (int a : {0, 1}) f.graph.atoms[size_t(a)].mol_slot = 3;
  for (int a : {2, 3}) f.graph.atoms[size_t(a)].mol_slot = 1;
  MoleculeGraph& g = f.graph;
  const int lone = g.add_atom(8, 0, 0, 0, -1, 0, false, 9, 9, 0);
  g.atoms[size_t(lone)].mol_slot = 2;
  s.objects.emplace_back(std::move(f));
  EXPECT_EQ(split_fragment_looks(s), 1);
  ASSERT_EQ(s.objects.size(), 2u);
  EXPECT_EQ(s.objects[0].as_fragment()->graph.live_atom_count, 4);  // the 2 : 2 chain, slot 1
  EXPECT_EQ(s.objects[0].as_fragment()->group, 0);
  EXPECT_EQ(s.objects[1].as_fragment()->graph.live_atom_count, 1);
}
