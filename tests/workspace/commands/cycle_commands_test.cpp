/*
 * Runs the catalytic-cycle commands against a test app and checks the stored cycle, the tags on
 * its members, the undo stack and the status text. CycleSheet places and selects four atoms, and
 * its make() turns the selection into a cycle, which the tests then reverse, tidy, label, branch
 * or pick by its index on the sheet. Members are tied to a cycle by tags, so removing the cycle or
 * a branch is checked by a tag going back to 0. Refused commands must leave the undo stack as it
 * was.
 */
#include "workspace/commands/cycle_commands.h"

#include <gtest/gtest.h>

#include <cmath>

#include "depict/object_bounds.h"
#include "workspace/command_fixtures.h"
#include "workspace/sheets/placement.h"

using qvtest::add_point_atom;
using qvtest::add_text;
using qvtest::next_frame;
using quorvane::CatalyticCycle;

namespace {

// Single-atom intermediates at 12, 3, 6 and 9 o'clock round (100, 100), selected
// in the order given.
struct CycleSheet {
  qvtest::TestApp app;
  std::vector<int32_t> atoms;
  // The order holds indices into atoms, which run clockwise from the top. The default is neither
  // clockwise nor counter-clockwise, so a ring in clockwise order cannot simply be the selection
  // order.
  explicit CycleSheet(const std::vector<int>& order = {2, 0, 3, 1}) {
    qvtest::set_working_structure(app, quorvane::MoleculeGraph{}, 0, 0, 1);
    // Sheet y grows downwards, so the point with y 60 is the one at 12 o'clock.
    const float pts[4][2] = {{100, 60}, {140, 100}, {100, 140}, {60, 100}};
    for (const auto& p : pts) atoms.push_back(add_point_atom(app, p[0], p[1]));
    for (int i : order) app.selection.atoms.insert(atoms[size_t(i)]);
    app.view.view_zoom = 1;
    // Placing the atoms must not count: the tests expect exactly one undo step after make().
    app.undo_stack.clear();
    next_frame(app);
  }
  // The reference points into the sheet's list, so take it afresh after a command that adds or
  // removes cycles.
  CatalyticCycle& cycle() { return app.document.current_sheet()->cycles.at(0); }
  uint16_t tag(int i) { return app.editor.graph.atoms[size_t(atoms[size_t(i)])].cycle_tag; }
  bool make() {
    const bool ok = cmd_make_cycle(app);
    next_frame(app);
    return ok;
  }
};

}  // namespace

TEST(CycleCommands, MakeOrdersClockwiseFromTheTop) {
  CycleSheet s;
  ASSERT_TRUE(s.make());
  EXPECT_EQ(s.app.undo_stack.size(), 1u);
  const CatalyticCycle& c = s.cycle();
  EXPECT_EQ(c.id, 1);
  ASSERT_EQ(c.nodes.size(), 4u);
  EXPECT_EQ(c.steps.size(), 4u);
  // Node keys were given in selection order (6, 12, 9, 3 o'clock); the ring reads
  // 12, 3, 6, 9.
  const int expected[4] = {0, 1, 2, 3};
  // The low byte of an atom's tag is its node key. Since atoms are stored clockwise from the top,
  // node k has to carry the key of atom k.
  for (int k = 0; k < 4; ++k) EXPECT_EQ(c.nodes[size_t(k)], s.tag(expected[k]) & 0xFF);
  EXPECT_EQ(s.app.status_text.rfind("catalytic cycle made (4 intermediates).", 0), 0u);
  // This is the index in the sheet's list, 0, and not the cycle's id, which is 1.
  EXPECT_EQ(cycle_of_selection(s.app), 0);
}

// A cycle made round an arrow and its texts (a scheme drawn there before) moves,
// intermediates and arcs together, to where it covers none of them; one with
// nothing in its way stays where its intermediates are.
TEST(CycleCommands, ANewCycleKeepsClearOfWhatIsThere) {
  for (const bool crowded : {false, true}) {
    CycleSheet s;
    std::vector<int32_t> others;
    if (crowded) {
      quorvane::PlacedArrow a;
      // The arrow spans x 85 to 115 through the centre, well inside the ring of radius 40, so a
      // cycle left in place would enclose it and both texts.
      a.x1 = 85, a.y1 = 100, a.x2 = 115, a.y2 = 100, a.cx = 100, a.cy = 100;
      others.push_back(add_arrow_to_sheet(s.app, a));
      others.push_back(add_text(s.app, 100, 92, "Pd(PPh3)4"));
      others.push_back(add_text(s.app, 100, 104, "THF, reflux"));
    }
    const float top = s.app.editor.graph.atoms[size_t(s.atoms[0])].y;
    ASSERT_TRUE(s.make());
    const quorvane::Sheet& sheet = *s.app.document.current_sheet();
    // The union box of the arcs stands for the cycle in the overlap test; the intermediates' own
    // boxes are not merged in.
    quorvane::ObjectBounds cycle;
    for (const quorvane::PlacedArrow& arc : sheet_cycle_arcs(s.app, nullptr)) {
      const quorvane::SheetObject o{arc};
      quorvane::merge_box(cycle, quorvane::sheet_object_bounds(&o, nullptr));
    }
    ASSERT_TRUE(cycle.valid);
    for (int32_t id : others) {
      const quorvane::ObjectBounds b = quorvane::sheet_object_bounds(sheet.object_by_id(id), nullptr);
      // Two boxes overlap only if they do so on both axes. The comparisons are strict, so boxes
      // that merely touch pass.
      EXPECT_FALSE(b.x0 < cycle.x1 && cycle.x0 < b.x1 && b.y0 < cycle.y1 && cycle.y0 < b.y1)
          << "the cycle's arcs cover object " << id;
    }
    // The top atom must move exactly when the sheet is crowded. The comparison is exact, so an
    // uncrowded cycle may not shift it even by a rounding error.
    EXPECT_EQ(s.app.editor.graph.atoms[size_t(s.atoms[0])].y == top, !crowded);
    // Moving clear belongs to the same undo step as making the cycle.
    EXPECT_EQ(s.app.undo_stack.size(), 1u);
  }
}

TEST(CycleCommands, MakeRefusals) {
  CycleSheet s({0});
  EXPECT_FALSE(s.make());
  EXPECT_EQ(s.app.status_text, "select two or more structures (or texts) to make a cycle");
  // One molecule and one text make a cycle of two steps.
  s.app.selection.objects.insert(add_text(s.app, 100, 140));
  ASSERT_TRUE(s.make());
  // The step that closes the ring counts too, so two intermediates give two steps, there and back.
  EXPECT_EQ(s.cycle().steps.size(), 2u);

  // 127 intermediates are accepted, 128 are not.
  for (int n : {127, 128}) {
    qvtest::TestApp app;
    qvtest::set_working_structure(app, quorvane::MoleculeGraph{}, 0, 0, 1);
    // At radius 100 the points lie about 5 units apart. The last ones pass the full turn (126 *
    // 0.05 = 6.3 against 6.283) but do not land exactly on the first.
    for (int i = 0; i < n; ++i)
      app.selection.atoms.insert(add_point_atom(app, 100 * std::cos(i * 0.05f), 100 * std::sin(i * 0.05f)));
    EXPECT_EQ(cmd_make_cycle(app), n == 127) << n;
    if (n == 128) {
      EXPECT_EQ(app.status_text, "a cycle holds at most 127 intermediates");
    }
  }

  // Once a cycle with key 255 exists no new key is handed out.
  CycleSheet full;
  CatalyticCycle top;
  top.id = 255;
  full.app.document.current_sheet()->cycles.push_back(top);
  EXPECT_FALSE(full.make());
  EXPECT_EQ(full.app.status_text, "this sheet already has 255 cycles");
  EXPECT_TRUE(full.app.undo_stack.empty());
}

TEST(CycleCommands, ReverseTwiceRestores) {
  CycleSheet s;
  ASSERT_TRUE(s.make());
  // Marks on different steps show where each step's data goes when the order is turned round.
  s.cycle().steps[0].bow = 1;
  s.cycle().steps[1].reversible = true;
  s.cycle().branches.push_back({0, 0, 0.3f, true, false, false});
  // A copy is needed here, because cycle() returns the live object that the reversals change.
  const CatalyticCycle before = s.cycle();
  reverse_cycle(s.app, 0);
  // Step i joins nodes i and i + 1. With the four nodes listed backwards it becomes step 2 - i, so
  // 0 goes to 2 and 1 stays.
  EXPECT_EQ(s.cycle().steps[2].bow, 1);   // step 0 -> 2
  EXPECT_TRUE(s.cycle().steps[1].reversible);  // 1 -> 1
  EXPECT_EQ(s.cycle().branches[0].step, 2);
  // The position is a fraction along the step's direction, so 0.3 from one end reads as 1 - 0.3 =
  // 0.7 from the other.
  EXPECT_FLOAT_EQ(s.cycle().branches[0].position, 0.7f);
  EXPECT_FALSE(s.cycle().clockwise);
  next_frame(s.app);
  reverse_cycle(s.app, 0);
  EXPECT_EQ(s.cycle(), before);
  reverse_cycle(s.app, 7);  // an invalid index does nothing
}

TEST(CycleCommands, TidyPutsTheFirstIntermediateOnTop) {
  CycleSheet s;
  ASSERT_TRUE(s.make());
  s.app.editor.graph.atoms[size_t(s.atoms[1])].x = 170;  // 3 o'clock drifted right
  tidy_cycle(s.app, 0);
  const auto& g = s.app.editor.graph;
  // The drifted atom pulls the mean x from 100 to 430 / 4 = 107.5, and the tidied ring is centred
  // there.
  const float cx = (100 + 170 + 100 + 60) / 4.0f;
  EXPECT_NEAR(g.atoms[size_t(s.atoms[0])].x, cx, 1e-3);
  EXPECT_LT(g.atoms[size_t(s.atoms[0])].y, g.atoms[size_t(s.atoms[2])].y);
  // With four evenly spaced intermediates and the first on top, the second and fourth end up
  // level.
  EXPECT_NEAR(g.atoms[size_t(s.atoms[1])].y, g.atoms[size_t(s.atoms[3])].y, 1e-3);
  // With fewer than two intermediates left there is no circle: no move, no step.
  for (int i = 1; i < 4; ++i) s.app.editor.graph.remove_atom(s.atoms[size_t(i)]);
  next_frame(s.app);
  const size_t steps = s.app.undo_stack.size();
  tidy_cycle(s.app, 0);
  EXPECT_EQ(s.app.undo_stack.size(), steps);
}

TEST(CycleCommands, CentreLabelAndRemoval) {
  CycleSheet s;
  ASSERT_TRUE(s.make());
  EXPECT_TRUE(add_cycle_centre_label(s.app, 0));
  EXPECT_TRUE(s.app.inplace.inline_edit_active);
  const int32_t label = s.app.inplace.text_edit_target;
  EXPECT_EQ(qvtest::text_by_id(s.app, label).text, "catalyst");
  EXPECT_NEAR(qvtest::text_by_id(s.app, label).x, 100, 1e-3);
  next_frame(s.app);
  const size_t steps = s.app.undo_stack.size();
  // Clearing the target proves that the second call sets it again, rather than leaving the old
  // value standing.
  s.app.inplace.text_edit_target = -1;
  EXPECT_FALSE(add_cycle_centre_label(s.app, 0));  // opens the one there
  EXPECT_EQ(s.app.inplace.text_edit_target, label);
  EXPECT_EQ(s.app.undo_stack.size(), steps);

  next_frame(s.app);
  remove_cycle(s.app, 0);
  EXPECT_TRUE(s.app.document.current_sheet()->cycles.empty());
  // Removing the cycle only unties its members: the label text and the four atoms stay on the
  // sheet with tag 0.
  EXPECT_EQ(qvtest::text_by_id(s.app, label).tcycle, 0);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(s.tag(i), 0);
  EXPECT_EQ(s.app.editor.graph.live_atom_count, 4);
}

TEST(CycleCommands, SideArrowsNamesAndTheBranchKeyLimit) {
  CycleSheet s;
  ASSERT_TRUE(s.make());
  add_cycle_branch(s.app, 0, 0, 0, 0.02f);
  ASSERT_EQ(s.cycle().branches.size(), 1u);
  // The requested 0.02 is too close to the start of the arc and is raised to 0.05.
  EXPECT_FLOAT_EQ(s.cycle().branches[0].position, 0.05f);
  const int32_t reagent_text = s.app.inplace.text_edit_target;
  EXPECT_EQ(qvtest::text_by_id(s.app, reagent_text).text, "reagent");
  // The reagent side of branch key 0 has slot 128 in the tag, beyond the 127 intermediates a cycle
  // may hold; the product side has 129.
  EXPECT_EQ(qvtest::text_by_id(s.app, reagent_text).tcycle, quorvane::cycle_tag(1, 128));
  next_frame(s.app);
  add_cycle_branch(s.app, 0, 0, 1, -1);  // the product joins the same branch
  ASSERT_EQ(s.cycle().branches.size(), 1u);
  EXPECT_TRUE(s.cycle().branches[0].product);
  next_frame(s.app);
  // The reagent side of the first branch is taken, so this one cannot join it as the product did.
  add_cycle_branch(s.app, 0, 0, 0, 0.5f);  // a second reagent: a second branch
  ASSERT_EQ(s.cycle().branches.size(), 2u);
  EXPECT_EQ(s.cycle().branches[1].key, 1);
  EXPECT_FLOAT_EQ(s.cycle().branches[1].position, 0.5f);

  next_frame(s.app);
  name_cycle_step(s.app, 0, 2);
  const int32_t name = s.app.inplace.text_edit_target;
  // Step indices count from 0, but the texts shown to the user count from 1.
  EXPECT_EQ(qvtest::text_by_id(s.app, name).text, "step 3");
  next_frame(s.app);
  const size_t before = s.cycle().branches.size();
  name_cycle_step(s.app, 0, 2);  // opens the name it has
  EXPECT_EQ(s.cycle().branches.size(), before);

  next_frame(s.app);
  remove_cycle_branch(s.app, 0, 0);
  EXPECT_EQ(qvtest::text_by_id(s.app, reagent_text).tcycle, 0);
  // The remaining branch moves to index 0 yet keeps key 1, because the tags of its texts refer to
  // the key and not to the index.
  EXPECT_EQ(s.cycle().branches[0].key, 1);

  // A key past 63 would collide with other tags: the lowest free key is taken.
  CatalyticCycle c;
  for (int k = 1; k < 64; ++k) c.branches.push_back({uint8_t(k), 0, -1, true, false, false});
  EXPECT_EQ(next_branch_key(c), 0);
  // The keys start at 1, so index 10 holds key 11.
  c.branches.erase(c.branches.begin() + 10);  // key 11 free, highest 63
  c.branches.push_back({0, 0, -1, true, false, false});
  EXPECT_EQ(next_branch_key(c), 11);
  c.branches.push_back({11, 0, -1, true, false, false});
  EXPECT_EQ(next_branch_key(c), -1);  // 64 branches
  s.cycle().branches = c.branches;
  next_frame(s.app);
  const size_t steps = s.app.undo_stack.size();
  // All 64 branches sit on step 0, so step 1 has none to join and would need a new key. A step's
  // name draws on the same keys and is refused below as well.
  add_cycle_branch(s.app, 0, 1, 0, -1);
  EXPECT_EQ(s.app.status_text, "this cycle has 64 side arrows already");
  EXPECT_EQ(s.app.undo_stack.size(), steps);
  name_cycle_step(s.app, 0, 1);
  EXPECT_EQ(s.app.status_text, "this cycle has 64 side arrows and names already");
}

TEST(CycleCommands, AttachingStructuresAndTexts) {
  CycleSheet s;
  ASSERT_TRUE(s.make());
  EXPECT_FALSE(attach_structure_to_cycle(s.app, 0));
  EXPECT_EQ(s.app.status_text, "select a structure that is not in the cycle yet (draw it beside the step)");
  // The point is 35 right of and 35 above the centre, about 49.5 away, so it lies just outside the
  // middle of the arc of radius 40.
  const int32_t extra = add_point_atom(s.app, 135, 65, 8);  // beside step 1 (12 -> 3 o'clock)
  s.app.selection.atoms.insert(extra);
  EXPECT_TRUE(attach_structure_to_cycle(s.app, 1));
  EXPECT_EQ(s.app.status_text, "product structure attached to step 1");
  EXPECT_EQ(s.app.editor.graph.atoms[size_t(extra)].cycle_tag, quorvane::cycle_tag(1, 129));

  next_frame(s.app);
  s.app.selection.clear();
  EXPECT_FALSE(attach_text_to_cycle(s.app, 0));
  EXPECT_EQ(s.app.status_text, "select a text first (write it near the step it belongs to)");
  const int32_t t = add_text(s.app, 60, 140, "H2");  // beside step 3 (6 -> 9 o'clock)
  s.app.selection.objects.insert(t);
  EXPECT_TRUE(attach_text_to_cycle(s.app, 0));
  EXPECT_EQ(s.app.status_text, "reagent attached to step 3");
}

TEST(CycleCommands, ArcPickingWithinSevenPixels) {
  CycleSheet s;
  ASSERT_TRUE(s.make());
  s.app.view.view_zoom = 1;
  // With zoom 1 and no pan, a screen pixel equals a sheet unit, so the offsets below are pixel
  // distances.
  s.app.view.view_pan = {0, 0};
  // The arc of step 1 passes 45 degrees at radius 40 from the centre.
  const float r = 40, a = -3.14159265f / 4;
  const float x = 100 + r * std::cos(a), y = 100 + r * std::sin(a);
  quorvane::CycleArrowRole hit;
  float fraction = -1;
  // Moving outwards along the radius makes the distance to the arc the offset itself: 6.9 is
  // within reach, 7.05 is not.
  ASSERT_TRUE(pick_cycle_arc(s.app, x + 6.9f * std::cos(a), y + 6.9f * std::sin(a), &hit, &fraction));
  EXPECT_EQ(hit.step, 0);
  // A branch of -1 means that the step's own arc was hit, not a side arrow.
  EXPECT_EQ(hit.branch, -1);
  EXPECT_NEAR(fraction, 0.5f, 0.02f);
  EXPECT_FALSE(pick_cycle_arc(s.app, x + 7.05f * std::cos(a), y + 7.05f * std::sin(a), &hit, &fraction));
  // Unlike picking, finding the nearest step has no distance limit; this far point lies up and to
  // the right, towards step 0.
  EXPECT_EQ(nearest_cycle_step(s.app, 1000, -1000).second, 0);
}
