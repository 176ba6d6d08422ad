/*
 * Checks the records attached to atoms and bonds: highlights, colours, queries, polymer groups,
 * orbitals and stereo group numbers. Return values tell whether or how many records were affected,
 * and the step count shows that a call without effect adds no step. Later checks in a test build
 * on the records left by earlier ones, so their order matters.
 */
#include <gtest/gtest.h>

#include "edit/display_records.h"
#include "edit/edit_fixture.h"
#include "edit/orbital_records.h"
#include "support/graph_builder.h"

namespace quorvane::testing {
namespace {

class Records : public EditTest {
 protected:
  // Runs before each test. Bonds are numbered as written: 0 to 5 form the ring, 6 joins atoms 6
  // and 7, and 7 joins atoms 7 and 8.
  void SetUp() override {
    // Cyclohexane 0..5 and a propane 6-7-8.
    set_graph(test::build_graph("C C C C C C C C C", "0-1-2-3-4-5-0 6-7-8"));
  }
  OrbitalRecord orbital(int32_t atom, uint8_t kind, int32_t ref = -1) {
    OrbitalRecord o;
    o.atom = atom;
    o.kind = kind;
    o.ref_atom = ref;
    return o;
  }
};

TEST_F(Records, HighlightsCompleteThemselvesUnlessExact) {
  ASSERT_TRUE(add_highlight(ed, {0, 1}, {}, 0xFF0000, 4, 1, false, 0, false));
  EXPECT_EQ(g().highlights.back().bonds, (std::vector<int32_t>{0}));
  next_frame();
  // The final true asks for exactly the given members, so the bond between the two atoms is not
  // added.
  ASSERT_TRUE(add_highlight(ed, {6, 7}, {}, 0xFF0000, 4, 1, false, 0, true));
  EXPECT_TRUE(g().highlights.back().bonds.empty());
  next_frame();
  ASSERT_TRUE(add_highlight(ed, {}, {7}, 0xFF0000, 4, 1, false, 0, false));  // bond 7-8
  EXPECT_EQ(g().highlights.back().atoms, (std::vector<int32_t>{7, 8}));
  // Atom 7 moved from the second record, which kept atom 6.
  EXPECT_EQ(g().highlights[1].atoms, (std::vector<int32_t>{6}));
  next_frame();
  // An atom belongs to one highlight at a time. Taking 6 empties the second record, which is
  // dropped, so the count stays at three.
  ASSERT_TRUE(add_highlight(ed, {6}, {}, 1, 4, 1, false, 0, true));
  EXPECT_EQ(g().highlights.size(), 3u);  // the record that only held 6 is gone
  EXPECT_FALSE(add_highlight(ed, {99}, {99}, 1, 4, 1, false, 0, false));
  EXPECT_EQ(graph_steps(), 4u);
}

TEST_F(Records, HighlightWidthAndScaleAreClamped) {
  // Each row holds the width and scale passed in, then the values stored. Width is limited to 1 to
  // 16 and scale to 0.5 to 4; NaN ends at the upper limit of both.
  const float cases[][4] = {{20, 10, 16, 4}, {0.5f, 0.1f, 1, 0.5f}, {NAN, NAN, 16, 4}};
  for (const auto& c : cases) {
    next_frame();
    add_highlight(ed, {0}, {}, 1, c[0], c[1], true, 2, true);
    EXPECT_FLOAT_EQ(g().highlights.back().width, c[2]);
    EXPECT_FLOAT_EQ(g().highlights.back().atom_scale, c[3]);
    EXPECT_EQ(g().highlights.back().in_front, 1);
    EXPECT_EQ(g().highlights.back().mark, 2);
  }
}

TEST_F(Records, RemovingOneRingBondKeepsItsEndsHighlighted) {
  add_highlight(ed, {0, 1, 2, 3, 4, 5}, {}, 1, 4, 1, false, 0, false);
  next_frame();
  // Only the bond leaves the record: six atoms and five of the six ring bonds remain.
  EXPECT_EQ(remove_highlight(ed, {}, {0}), 1);
  const Highlight* h = highlight_with_atom(ed, 0);
  ASSERT_NE(h, nullptr);
  EXPECT_EQ(h->atoms.size(), 6u);
  EXPECT_EQ(h->bonds.size(), 5u);
  EXPECT_EQ(highlight_with_bond(ed, 0), nullptr);
  next_frame();
  EXPECT_EQ(remove_highlight(ed, {7}, {7}), 0);
  EXPECT_EQ(graph_steps(), 2u);
}

TEST_F(Records, ColoursMapsQueriesAndAttachmentPoints) {
  set_color(ed, {0, 99}, {1}, 0x00FF00);
  EXPECT_EQ(g().atoms[0].color, 0x00FF00);
  EXPECT_EQ(g().bonds[1].color, 0x00FF00);
  // With no live atom or bond named, nothing is coloured and no step is added; above, the dead id
  // 99 was simply skipped.
  set_color(ed, {99}, {}, 1);
  EXPECT_EQ(graph_steps(), 1u);

  EXPECT_TRUE(set_atom_map(ed, 0, 3));
  EXPECT_FALSE(set_atom_map(ed, 0, 3));
  // A negative map number is stored as 0, which still counts as a change from 3.
  EXPECT_TRUE(set_atom_map(ed, 0, -5));
  EXPECT_EQ(g().atoms[0].atom_map, 0);

  AtomQuery q;
  q.kind = 3;
  q.elements = {7, 8};
  EXPECT_TRUE(set_atom_query(ed, 6, q));
  EXPECT_EQ(g().atoms[6].elem, 0);
  EXPECT_FALSE(set_atom_query(ed, 6, q));

  BondQuery empty;
  EXPECT_FALSE(set_bond_query(ed, 1, empty));
  BondQuery any;
  any.kind = 4;
  EXPECT_TRUE(set_bond_query(ed, 1, any));
  EXPECT_FALSE(set_bond_query(ed, 1, any));
  // An empty query removes the one in place, which is a change, while on a bond without a query it
  // is none.
  EXPECT_TRUE(set_bond_query(ed, 1, empty));
  EXPECT_FALSE(g().bond_queries.count(1));

  // Only the two lowest bits count: 7 is stored as 3, and 4 leaves 0, which removes the entry.
  EXPECT_TRUE(set_attachment_points(ed, 2, 7));
  EXPECT_EQ(g().attachment_points.at(2), 3);
  EXPECT_TRUE(set_attachment_points(ed, 2, 4));
  EXPECT_FALSE(g().attachment_points.count(2));

  EXPECT_FALSE(set_rgroup_membership(ed, 33));
  EXPECT_FALSE(set_rgroup_membership(ed, -1));
  EXPECT_TRUE(set_rgroup_membership(ed, 2));
  EXPECT_TRUE(set_rgroup_membership(ed, 0));
  EXPECT_FALSE(set_rgroup_membership(ed, 0));
}

TEST_F(Records, PolymerSGroups) {
  PolymerSGroup s;
  s.atoms = {7};
  g().polymer_sgroups.push_back(s);
  // The vector holds its own copy of the first group, so reusing the variable does not alter it.
  s.atoms = {1, 2};
  g().polymer_sgroups.push_back(s);
  EXPECT_EQ(set_polymer_sgroup_label(ed, {7, 1}, "m"), 2);
  EXPECT_EQ(set_polymer_sgroup_label(ed, {7, 1}, "m"), 0);
  EXPECT_EQ(remove_polymer_sgroups(ed, {5}), 0);
  // Naming one member is enough to remove the whole group of atoms 1 and 2.
  EXPECT_EQ(remove_polymer_sgroups(ed, {2}), 1);
  ASSERT_EQ(g().polymer_sgroups.size(), 1u);
  EXPECT_EQ(g().polymer_sgroups[0].atoms, (std::vector<int32_t>{7}));
  EXPECT_EQ(graph_steps(), 2u);
}

TEST_F(Records, OrbitalsToggleAndMatchPiPairsEitherWay) {
  EXPECT_TRUE(toggle_orbital(ed, orbital(3, 1)));
  EXPECT_FALSE(toggle_orbital(ed, orbital(3, 1)));
  EXPECT_TRUE(g().orbitals.empty());
  EXPECT_EQ(graph_steps(), 2u);
  // False also comes back for a missing atom, so only the step count tells this from a removal.
  EXPECT_FALSE(toggle_orbital(ed, orbital(99, 1)));
  EXPECT_EQ(graph_steps(), 2u);

  toggle_orbital(ed, orbital(7, 5, 3));
  // A record of kind 5 is found from either end of its pair, but one of kind 0 only in the
  // direction it was stored.
  EXPECT_NE(find_orbital(ed, orbital(3, 5, 7)), nullptr);
  toggle_orbital(ed, orbital(3, 0, 7));
  EXPECT_EQ(find_orbital(ed, orbital(7, 0, 3)), nullptr);
}

TEST_F(Records, NewOrbitalTakesTheLookOfTheAtomsFirst) {
  OrbitalRecord first = orbital(2, 1);
  first.color_rgb = 0xFF0000;
  first.scale = 1.5f;
  first.layer = 1;
  toggle_orbital(ed, first);
  OrbitalRecord second = orbital(2, 4);
  // The phase is the new orbital's own and is not taken from the first, unlike colour, scale and
  // layer.
  second.phase = -1;
  toggle_orbital(ed, second);
  const OrbitalRecord& s = g().orbitals.back();
  EXPECT_EQ(s.color_rgb, 0xFF0000);
  EXPECT_FLOAT_EQ(s.scale, 1.5f);
  EXPECT_EQ(s.layer, 1);
  EXPECT_EQ(s.phase, -1);
}

TEST_F(Records, OrbitalLooksPhasesAndFlags) {
  toggle_orbital(ed, orbital(3, 1));
  toggle_orbital(ed, orbital(3, 5, 7));
  toggle_orbital(ed, orbital(7, 1));
  forget_history();
  EXPECT_EQ(set_atom_orbital_color(ed, 3, 0), 0);
  EXPECT_EQ(graph_steps(), 0u);
  EXPECT_EQ(set_atom_orbital_color(ed, 7, 0x123456), 2);  // its own and the pi MO
  EXPECT_EQ(set_atom_orbital_layer(ed, 7, 2), 2);
  EXPECT_EQ(set_atom_orbital_hybrid(ed, 7, 3), 1);  // pi MO only refers to 7
  // A factor of 0 leaves the scale alone, so only the stretch doubles.
  EXPECT_EQ(scale_atom_orbitals(ed, 3, 0, 2), 2);
  EXPECT_FLOAT_EQ(g().orbitals[0].scale, 1.0f);
  EXPECT_FLOAT_EQ(g().orbitals[0].stretch, 2.0f);
  // The pair orbital touches both atoms but is flipped once: 2 + 2 - 1 = 3. Flipping it twice
  // would cancel out.
  EXPECT_EQ(flip_orbital_phases(ed, {3, 7}), 3);
  EXPECT_EQ(flip_atom_orbital_phases(ed, 5), 0);
  EXPECT_TRUE(set_orbital_flags(ed, orbital(3, 1), 2, true));
  const size_t steps = graph_steps();
  // True here means the orbital was found, even though the flag was already set and no step
  // follows.
  EXPECT_TRUE(set_orbital_flags(ed, orbital(3, 1), 2, true));
  EXPECT_EQ(graph_steps(), steps);
  EXPECT_FALSE(set_orbital_flags(ed, orbital(4, 1), 2, true));
  EXPECT_EQ(remove_atom_orbitals(ed, 7), 2);
  EXPECT_EQ(g().orbitals.size(), 1u);
  // Only the orbital on atom 1 is new; the second already exists and atom 99 does not.
  EXPECT_EQ(set_orbitals_present(ed, {orbital(1, 0), orbital(3, 1), orbital(99, 0)}, true), 1);
  EXPECT_EQ(set_orbitals_present(ed, {orbital(1, 0), orbital(3, 1)}, false), 2);
}

TEST_F(Records, ClearOutsAndStereoGroupNumbers) {
  add_highlight(ed, {0}, {}, 1, 4, 1, false, 0, true);
  forget_history();
  EXPECT_EQ(remove_all_highlights(ed), 1);
  EXPECT_EQ(remove_all_highlights(ed), 0);
  EXPECT_EQ(graph_steps(), 1u);
  EXPECT_EQ(remove_all_orbitals(ed), 0);

  EXPECT_EQ(next_stereo_group_number(ed, 1), 1);
  g().set_stereo_group(0, pack_stereo_group(1, 1));
  g().set_stereo_group(1, pack_stereo_group(1, 2));
  g().set_stereo_group(2, pack_stereo_group(1, 4));
  g().set_stereo_group(3, pack_stereo_group(2, 1));
  g().set_stereo_group(7, pack_stereo_group(1, 3));
  // Numbers on removed atoms are free again. Live atoms hold 1, 2 and 4, so the next is the gap at
  // 3; counting the removed ones would give 5. Each group type is numbered separately.
  g().remove_atom(7);
  g().set_stereo_group(8, pack_stereo_group(1, 7));
  g().remove_atom(8);
  EXPECT_EQ(stereo_group_numbers(ed, 1), (std::vector<int>{1, 2, 4}));
  EXPECT_EQ(next_stereo_group_number(ed, 1), 3);
  EXPECT_EQ(next_stereo_group_number(ed, 2), 2);
}

}  // namespace
}  // namespace quorvane::testing
