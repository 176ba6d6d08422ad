/*
 * Exercises the ways atoms, bonds and their records pass between graphs: merging into an existing
 * graph, extracting a dense subgraph, and remapping display records through id maps. Merging and
 * extraction assign new ids and report them, merge_from through maps from old to new and
 * extract_subgraph through lists from new to old. Whatever refers to atoms by id, such as
 * reference orders, ring fills or orbitals, has to be translated or dropped along with them. The
 * later tests cover pruning after removals, and the bracket geometry of polymer groups.
 */
#include "core/graph_transfer.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace quorvane;

namespace {

// C0(-F1)(-Cl2)(-Br3) with a stored parity; atom 4 is a loose oxygen.
MoleculeGraph stereocentre() {
  // Ids are fixed by the order of the adds: 0 is the centre, 1 to 3 its neighbours and also its
  // reference order, 4 the unbonded oxygen. Only atoms 0 and 1 have coordinates.
  MoleculeGraph g;
  int c = g.add_atom(6, 0, 0, 0, -1, 1, false, 1.0f, 2.0f, 3.0f);
  int f = g.add_atom(9, 0, 0, 0, -1, 0, false, 2.0f, 2.0f, 0.0f);
  int cl = g.add_atom(17);
  int br = g.add_atom(35);
  g.add_atom(8);
  g.add_bond(c, f);
  g.add_bond(c, cl);
  g.add_bond(c, br);
  g.set_reference_order(c, {f, cl, br});
  g.atoms[0].flags = AF_PARITY_FLIP;
  return g;
}

}  // namespace

TEST(GraphTransferTest, MergeOfEmptyGraphChangesNothing) {
  MoleculeGraph g = stereocentre();
  const uint64_t before = g.topology_hash();
  // The stale entry shows that the caller's map is cleared even when there is nothing to merge.
  IdMap bonds{{7, 7}};
  EXPECT_TRUE(g.merge_from(MoleculeGraph(), MergeOptions{}, &bonds).empty());
  EXPECT_TRUE(bonds.empty());
  EXPECT_EQ(g.topology_hash(), before);
}

TEST(GraphTransferTest, MergePlacesAtomsAndCarriesStereo) {
  MoleculeGraph target;
  target.add_atom(6);
  MoleculeGraph src = stereocentre();
  // The slot map is indexed by the old slot, so slot 1 becomes slots[1] = 4.
  src.atoms[1].mol_slot = 1;
  src.atoms[1].cycle_tag = 0x0102;
  MergeOptions o;
  o.dx = 10.0f;
  o.dy = -1.0f;
  o.scale = 2.0f;
  o.z_scale = 0.5f;
  std::vector<uint16_t> slots{0, 4};
  o.slot_map = &slots;
  o.keep_cycle_tags = false;
  IdMap bmap;
  IdMap amap = target.merge_from(src, o, &bmap);
  ASSERT_EQ(amap.size(), 5u);
  // The target already holds atom 0, so source ids move up by one, and the reference order {1, 2,
  // 3} becomes {2, 3, 4}.
  EXPECT_EQ(amap[0], 1);
  EXPECT_EQ(amap[4], 5);
  EXPECT_EQ(bmap.size(), 3u);
  const AtomRecord& c = target.atoms[1];
  // Scaling comes before the shift: x = 1 * 2 + 10 = 12 and y = 2 * 2 - 1 = 3. z uses z_scale
  // alone, 3 * 0.5 = 1.5.
  EXPECT_FLOAT_EQ(c.x, 12.0f);
  EXPECT_FLOAT_EQ(c.y, 3.0f);
  EXPECT_FLOAT_EQ(c.z, 1.5f);
  EXPECT_EQ(c.chirality, 1);
  EXPECT_EQ(c.flags, AF_PARITY_FLIP);
  EXPECT_EQ(target.atoms[2].mol_slot, 4);
  EXPECT_EQ(target.atoms[2].cycle_tag, 0);
  EXPECT_EQ(target.reference_order(1), (std::vector<int>{2, 3, 4}));
}

TEST(GraphTransferTest, PartialSelectionDropsTheShortenedOrder) {
  MoleculeGraph src = stereocentre();
  // One byte per atom slot, nonzero meaning that the atom is taken.
  std::vector<uint8_t> sel{1, 1, 1, 0, 1};  // leaves out the bromine
  MergeOptions o;
  o.selection = &sel;
  MoleculeGraph part;
  IdMap amap = part.merge_from(src, o);
  EXPECT_EQ(amap.size(), 4u);
  EXPECT_EQ(part.atoms[0].chirality, 1);
  // The order would have only two of its three entries left, so merging drops it whole, though the
  // chirality value stays.
  EXPECT_TRUE(part.reference_order(0).empty());
  // Extraction keeps what is left of the order.
  std::vector<int32_t> from;
  MoleculeGraph ex = extract_subgraph(src, {0, 1, 2, 4}, &from);
  EXPECT_EQ(ex.atoms[0].chirality, 1);
  EXPECT_EQ(ex.reference_order(0), (std::vector<int>{1, 2}));
}

TEST(GraphTransferTest, MergeKeepsTheDrawingOrderOfBonds) {
  MoleculeGraph src;
  for (int i = 0; i < 4; ++i) src.add_atom(6);
  src.add_bond(0, 1);
  src.add_bond(1, 2);
  src.add_bond(2, 3);
  // Serials now disagree with slot order: by serial the bonds run 1, 2, 0. The merge must follow
  // the serials, or the bonds would change their drawing order in the target.
  src.bonds[0].serial = 3;
  src.bonds[1].serial = 1;
  src.bonds[2].serial = 2;
  MoleculeGraph dst;
  IdMap bmap;
  dst.merge_from(src, MergeOptions{}, &bmap);
  EXPECT_EQ(bmap[1], 0);
  EXPECT_EQ(bmap[2], 1);
  EXPECT_EQ(bmap[0], 2);
  EXPECT_LT(dst.bonds[size_t(bmap[1])].serial, dst.bonds[size_t(bmap[0])].serial);
}

TEST(GraphTransferTest, StereoGroupsOffsetOnRequest) {
  for (bool offset : {false, true}) {
    MoleculeGraph a = stereocentre();
    a.set_stereo_group(0, pack_stereo_group(1, 1));
    MoleculeGraph b = stereocentre();
    b.set_stereo_group(0, pack_stereo_group(1, 1));
    MergeOptions o;
    o.offset_stereo_groups = offset;
    IdMap m = a.merge_from(b, o);
    // Both graphs use group number 1. Without the offset the merged centre joins the existing
    // group 1; with it the centre moves to group 2, and the target's own atom keeps 1.
    EXPECT_EQ(stereo_group_number(a.stereo_group(m[0])), offset ? 2 : 1);
    EXPECT_EQ(stereo_group_type(a.stereo_group(m[0])), 1);
    EXPECT_EQ(stereo_group_number(a.stereo_group(0)), 1);
  }
}

TEST(GraphTransferTest, ExtractionIsDenseInSourceOrder) {
  MoleculeGraph src;
  for (int i = 0; i < 10; ++i) src.add_atom(int16_t(i + 1));
  src.add_bond(2, 5, 2);
  src.add_bond(5, 9);
  src.atoms[5].serial = 40;
  src.atoms[2].color = 0xff0000;
  src.remove_atom(9);
  // Filled beforehand to show that old contents are replaced, not appended to.
  std::vector<int32_t> from{99};
  std::vector<int32_t> from_bonds;
  // The id list is out of order, repeats 5 and names the dead atom 9. The result still has one
  // copy of each live atom in ascending source order, so 2 becomes 0 and 5 becomes 1.
  MoleculeGraph ex = extract_subgraph(src, {5, 2, 5, 9}, &from, &from_bonds);
  EXPECT_EQ(ex.live_atom_count, 2);
  EXPECT_EQ(from, (std::vector<int32_t>{2, 5}));
  EXPECT_EQ(ex.atoms[0].elem, 3);
  EXPECT_EQ(ex.atoms[1].elem, 6);
  EXPECT_EQ(ex.atoms[0].color, 0);  // display fields are not extracted
  EXPECT_EQ(ex.atoms[1].serial, 40);
  // Serials are carried over, so the counter has to start past the largest one, 40, to keep new
  // atoms from repeating it.
  EXPECT_EQ(ex.next_atom_serial, 41);
  ASSERT_EQ(ex.live_bond_count, 1);
  EXPECT_EQ(ex.bonds[0].order, 2);
  EXPECT_EQ(from_bonds, (std::vector<int32_t>{0}));
}

TEST(GraphTransferTest, DisplayRecordsFollowTheMaps) {
  MoleculeGraph from;
  for (int i = 0; i < 4; ++i) from.add_atom(6);
  from.add_bond(0, 1);
  from.add_bond(1, 2);
  from.contractions.push_back({0, "Me", {1}, 0});
  from.contractions.push_back({0, "Et", {1, 3}, 0});
  from.ring_fills.push_back({{0, 1, 2}, 0x123456});
  from.ring_fills.push_back({{0, 1, 3}, 0});
  Highlight h;
  h.atoms = {0, 3};
  h.bonds = {0, 1};
  h.color_rgb = 7;
  from.highlights.push_back(h);
  Highlight gone;
  gone.atoms = {3};
  from.highlights.push_back(gone);
  OrbitalRecord o1;
  o1.atom = 0;
  o1.ref_atom = 1;
  OrbitalRecord o2;
  o2.atom = 0;
  o2.ref_atom = 3;
  from.orbitals = {o1, o2};
  from.atom_numbers[1] = "3a";
  from.atom_numbers[3] = "9";
  from.charge_marks[0] = {1.0f, 2.0f, 1.0f};
  from.reaction_centers[1] = RXN_CENTER_MADE;
  from.atom_queries[0] = AtomQuery{};
  from.bond_queries[0] = BondQuery{4, 1, ""};
  from.attachment_points[2] = 1;
  from.member = 3;

  MoleculeGraph to;
  for (int i = 0; i < 3; ++i) to.add_atom(6);
  to.add_bond(0, 1);
  to.add_bond(1, 2);
  to.atom_numbers[2] = "old";
  // The map reverses atoms 0 to 2, so a forgotten translation shows. Mapping 3 to -1 marks it as
  // having no counterpart, and records that need it must go.
  const IdMap atoms{{0, 2}, {1, 1}, {2, 0}, {3, -1}};
  const IdMap bonds{{0, 1}, {1, 0}};
  remap_display_records(from, to, atoms, bonds);

  ASSERT_EQ(to.contractions.size(), 1u);
  EXPECT_EQ(to.contractions[0].head, 2);
  EXPECT_EQ(to.contractions[0].hidden, (std::vector<int32_t>{1}));
  // A ring fill needs all its atoms, so the one with atom 3 is lost.
  ASSERT_EQ(to.ring_fills.size(), 1u);
  EXPECT_EQ(to.ring_fills[0].atoms, (std::vector<int32_t>{2, 1, 0}));
  // A highlight, by contrast, merely shrinks to the members that have a counterpart, and
  // disappears once none remain.
  ASSERT_EQ(to.highlights.size(), 1u);
  EXPECT_EQ(to.highlights[0].atoms, (std::vector<int32_t>{2}));
  EXPECT_EQ(to.highlights[0].bonds, (std::vector<int32_t>{1, 0}));
  EXPECT_EQ(to.highlights[0].color_rgb, 7);
  ASSERT_EQ(to.orbitals.size(), 1u);
  EXPECT_EQ(to.orbitals[0].atom, 2);
  EXPECT_EQ(to.orbitals[0].ref_atom, 1);
  EXPECT_EQ(to.atom_numbers.size(), 2u);
  EXPECT_EQ(to.atom_numbers[1], "3a");
  // No source entry maps onto atom 2, so the number already there survives: records are added to
  // the target's own.
  EXPECT_EQ(to.atom_numbers[2], "old");
  EXPECT_EQ(to.charge_marks.count(2), 1u);
  EXPECT_EQ(to.reaction_centers.at(0), RXN_CENTER_MADE);
  EXPECT_EQ(to.atom_queries.count(2), 1u);
  EXPECT_EQ(to.bond_queries.at(1).kind, 4);
  EXPECT_EQ(to.attachment_points.at(0), 1);
  EXPECT_EQ(to.member, 3);
}

TEST(GraphTransferTest, PolymerGroupsLoseDeadAtomsAndParents) {
  MoleculeGraph g;
  for (int i = 0; i < 4; ++i) g.add_atom(6);
  g.add_bond(0, 1);
  g.add_bond(1, 2);
  g.add_bond(2, 3);
  PolymerSGroup outer;
  outer.atoms = {0};
  PolymerSGroup inner;
  inner.atoms = {1, 2};
  // Parents are indices into the group list, so dropping a group forces the later indices to be
  // renumbered.
  inner.parent = 0;
  PolymerSGroup child;
  child.atoms = {2};
  child.parent = 1;
  g.polymer_sgroups = {outer, inner, child};
  g.remove_atom(0);
  g.remove_atom(1);
  // outer loses its only atom and goes. inner shrinks to {2} and moves to index 0, so child's
  // parent changes from 1 to 0.
  prune_polymer_sgroups(g);
  ASSERT_EQ(g.polymer_sgroups.size(), 2u);
  EXPECT_EQ(g.polymer_sgroups[0].atoms, (std::vector<int32_t>{2}));
  EXPECT_EQ(g.polymer_sgroups[0].parent, -1);  // its parent died
  EXPECT_EQ(g.polymer_sgroups[1].parent, 0);   // renumbered
}

TEST(GraphTransferTest, PruningDropsRecordsOfDeadSlots) {
  MoleculeGraph g;
  for (int i = 0; i < 4; ++i) g.add_atom(6);
  g.add_bond(0, 1);
  g.add_bond(1, 2);
  g.add_bond(2, 0, 1, BT_HYDROGEN);
  g.add_bond(2, 3);
  g.ring_fills.push_back({{0, 1, 2}, 1});     // closed through a hydrogen bond
  g.ring_fills.push_back({{1, 2, 3}, 2});     // 3-1 not bonded
  g.ring_fills.push_back({{0, 1}, 3});        // too short
  g.atom_queries[3] = AtomQuery{};
  g.attachment_points[3] = 2;
  g.bond_queries[3] = BondQuery{};
  g.member = 2;
  prune_ring_fills(g);
  ASSERT_EQ(g.ring_fills.size(), 1u);
  EXPECT_EQ(g.ring_fills[0].color_rgb, 1);
  // Bond 3 dies together with its end atom, which is why its query is pruned below as well.
  g.remove_atom(3);
  g.prune_dead_queries();
  EXPECT_TRUE(g.atom_queries.empty());
  EXPECT_TRUE(g.attachment_points.empty());
  EXPECT_TRUE(g.bond_queries.empty());
  EXPECT_EQ(g.member, 2);
}

TEST(GraphTransferTest, BracketSegmentsCrossTheirBonds) {
  MoleculeGraph g;
  int a = g.add_atom(6, 0, 0, 0, -1, 0, false, 0.0f, 0.0f);
  int b = g.add_atom(6, 0, 0, 0, -1, 0, false, 2.0f, 0.0f);
  int c = g.add_atom(6, 0, 0, 0, -1, 0, false, 2.0f, 0.0f);
  g.add_bond(a, b);
  g.add_bond(b, c);  // zero length
  g.add_bond(a, c, 1, BT_HYDROGEN);
  PolymerSGroup s;
  s.atoms = {b};
  // A bond crosses when exactly one end is in the group. The a-c contact has neither end there.
  EXPECT_EQ(sgroup_crossing_bonds(g, s), (std::vector<int32_t>{0, 1}));
  auto seg = sgroup_bracket_segments(g, s, 0.5f);
  // The zero-length bond has no direction to draw a bracket across, so it crosses but gives no
  // segment. Bond 0 gets a perpendicular through its midpoint (1, 0), reaching 0.5 to both sides.
  ASSERT_EQ(seg.size(), 1u);
  EXPECT_FLOAT_EQ(seg[0].x0, 1.0f);
  EXPECT_FLOAT_EQ(seg[0].y0, -0.5f);
  EXPECT_FLOAT_EQ(seg[0].x1, 1.0f);
  EXPECT_FLOAT_EQ(seg[0].y1, 0.5f);
  EXPECT_EQ(seg[0].bond, 0);
  EXPECT_EQ(sgroup_type_name(2), "MON");
  EXPECT_EQ(sgroup_type_name(9), "GEN");
  EXPECT_EQ(sgroup_connect_name(1), "HH");
  EXPECT_EQ(sgroup_connect_name(7), "EU");
  EXPECT_EQ(sgroup_subtype_name(3), "BLK");
  EXPECT_EQ(sgroup_subtype_name(0), "");
}
