/*
 * Checks which styles a style command is handed and what collecting them does to the drawing,
 * since the call can add looks to a structure and renumber its atoms' slots. Slot 0 means the
 * structure's own style and slot n means looks[n - 1]. Slots are read from the editor's graph but
 * looks from the fragment in the document, so a test that prepares a look by hand has to set both.
 */
#include "workspace/sheets/style_targets.h"

#include <gtest/gtest.h>

#include "workspace/sheets/editor_document.h"
#include "workspace/editor_fixtures.h"

using namespace quorvane;
using quorvane::testing::carbon_chain;
using quorvane::testing::placed;

namespace {

// Two molecules in one structure: a chain of `first` carbons and, below it, a chain
// of `second` carbons. The structure is loaded into the editor.
struct TwoMolecules {
  std::unique_ptr<qvtest::TestApp> app = std::make_unique<qvtest::TestApp>();
  TwoMolecules(int first, int second) {
    MoleculeGraph g = carbon_chain(first);
    const MoleculeGraph other = carbon_chain(second, 0, 3);
    // Taken before the loop adds atoms: the second chain's atom n becomes base + n, so chains of 3
    // and 2 give it atoms 3 and 4.
    const int base = g.atom_slot_count;
    for (int32_t a : other.atom_slots()) {
      const AtomRecord& r = other.atoms[size_t(a)];
      g.add_atom(r.elem, 0, 0, 0, -1, 0, false, r.x, r.y, 0);
    }
    for (int32_t b : other.bond_slots())
      g.add_bond(base + other.bonds[size_t(b)].atom1, base + other.bonds[size_t(b)].atom2);
    PlacedFragment f = placed(1, std::move(g));
    f.identifiers.edit().name = "pair";
    f.group = 3;
    app->document.sheets[0].objects.emplace_back(std::move(f));
    // The structure was given id 1 by hand, so the counter has to start past it.
    app->document.next_object_id = 2;
    load_active_sheet_into_editor(*app);
  }
  PlacedFragment& structure() { return *app->document.sheets[0].objects[0].as_fragment(); }
  uint16_t slot(int atom) const { return app->editor.graph.atoms[size_t(atom)].mol_slot; }
};

}  // namespace

TEST(StyleTargets, NothingSelectedPinsTheDrawingOnceAndTargetsTheWorkingStyle) {
  TwoMolecules t(3, 2);
  t.app->editor.style.bond_width = 2.5f;
  for (int call = 0; call < 2; ++call) {
    const std::vector<StyleTarget> targets = collect_style_targets(*t.app, false);
    ASSERT_EQ(targets.size(), 1u);
    EXPECT_EQ(targets[0].style, &t.app->editor.style);
    EXPECT_FLOAT_EQ(targets[0].scale, 5.08f);
    // The second call finds the atoms already on slot 1 and must not add another look.
    ASSERT_EQ(t.structure().looks.size(), 1u) << "call " << call;
  }
  const FragmentLook& look = t.structure().looks[0];
  EXPECT_EQ(look.style.bond_width, 2.5f);
  EXPECT_EQ(look.identifiers.name, "pair");
  EXPECT_EQ(look.group, 3);
  // The name moves to the look instead of being copied.
  EXPECT_TRUE(t.structure().identifiers.get().name.empty());
  for (int a = 0; a < 5; ++a) EXPECT_EQ(t.slot(a), 1);
}

TEST(StyleTargets, OneSelectedAtomGivesItsWholeMoleculeANewLook) {
  TwoMolecules t(10, 2);
  t.app->selection.atoms.insert(4);
  const std::vector<StyleTarget> targets = collect_style_targets(*t.app, false);
  ASSERT_EQ(t.structure().looks.size(), 1u);
  ASSERT_EQ(targets.size(), 1u);
  EXPECT_EQ(targets[0].style, &t.structure().looks[0].style);
  // Selecting atom 4 alone takes the whole chain, atoms 0 to 9, to slot 1.
  for (int a = 0; a < 10; ++a) EXPECT_EQ(t.slot(a), 1);
  EXPECT_EQ(t.slot(10), 0);
  EXPECT_EQ(t.slot(11), 0);
  // Repeating the command reuses the look only the selection uses.
  collect_style_targets(*t.app, false);
  EXPECT_EQ(t.structure().looks.size(), 1u);
}

TEST(StyleTargets, LooksAreKeptOrSplitBySlotInSlotOrder) {
  TwoMolecules t(3, 2);
  t.structure().looks.push_back({});  // look 1, used by the second molecule only
  t.app->editor.graph.atoms[3].mol_slot = 1;
  t.app->editor.graph.atoms[4].mol_slot = 1;
  t.app->selection.bonds.insert(0);  // first molecule, slot 0
  t.app->selection.current_atom = 3;  // second molecule, look 1
  const std::vector<StyleTarget> targets = collect_style_targets(*t.app, false);
  ASSERT_EQ(t.structure().looks.size(), 2u);
  ASSERT_EQ(targets.size(), 2u);
  // Order follows the slots held before the call: the slot 0 molecule comes first although its new
  // look is stored second.
  EXPECT_EQ(targets[0].style, &t.structure().looks[1].style);
  EXPECT_EQ(targets[1].style, &t.structure().looks[0].style);
  EXPECT_EQ(t.slot(0), 2);
  EXPECT_EQ(t.slot(3), 1);

  // A look shared with untouched atoms is split off, copying that look's style.
  t.app->selection.clear();
  // Atom 0 now shares look 1 with atoms 3 and 4, so restyling that look in place would also change
  // the unselected molecule.
  t.app->editor.graph.atoms[0].mol_slot = 1;
  t.structure().looks[0].style.bond_width = 4;
  t.app->selection.atoms.insert(4);
  const std::vector<StyleTarget> split = collect_style_targets(*t.app, false);
  ASSERT_EQ(t.structure().looks.size(), 3u);
  ASSERT_EQ(split.size(), 1u);
  EXPECT_EQ(split[0].style, &t.structure().looks[2].style);
  EXPECT_EQ(t.structure().looks[2].style.bond_width, 4);
  EXPECT_EQ(t.slot(0), 1);
  EXPECT_EQ(t.slot(3), 3);
}

TEST(StyleTargets, OtherSelectedStructuresAndTheWholeSheet) {
  TwoMolecules t(3, 2);
  PlacedFragment other = placed(2, carbon_chain(2), 120, 60);
  other.scale = 4;
  other.looks.resize(2);
  t.app->document.sheets[0].objects.emplace_back(std::move(other));
  // Objects are selected by id, here 2, while the same structure sits at index 1.
  t.app->selection.objects.insert(2);
  // Fetched after the emplace_back, which may move the vector's elements.
  PlacedFragment& o = *t.app->document.sheets[0].objects[1].as_fragment();
  const std::vector<StyleTarget> targets = collect_style_targets(*t.app, false);
  ASSERT_EQ(targets.size(), 3u);
  EXPECT_EQ(targets[0].style, &o.style);
  EXPECT_EQ(targets[1].style, &o.looks[0].style);
  EXPECT_EQ(targets[2].style, &o.looks[1].style);
  EXPECT_FLOAT_EQ(targets[0].scale, 4);
  EXPECT_EQ(o.looks.size(), 2u);
  // Selecting another structure is enough to keep the edited one from being pinned to a look.
  EXPECT_TRUE(t.structure().looks.empty());

  t.structure().looks.resize(1);
  const std::vector<StyleTarget> all = collect_style_targets(*t.app, true);
  // Two styles from the edited structure and three from the other. The edited one's look counts
  // even though no atom uses it.
  ASSERT_EQ(all.size(), 5u);
  EXPECT_EQ(all[0].style, &t.app->editor.style);
  EXPECT_EQ(all[1].style, &t.structure().looks[0].style);
  EXPECT_EQ(all[2].style, &o.style);
  EXPECT_EQ(t.structure().looks.size(), 1u);
  for (int a = 0; a < 5; ++a) EXPECT_EQ(t.slot(a), 0);
}
