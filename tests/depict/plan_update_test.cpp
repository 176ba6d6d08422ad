#include "depict/plan_update.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <tuple>

#include "chem/canonical_renumber.h"
#include "chem/ring_cache.h"
#include "depict/atom_labels.h"
#include "depict/structure_scene.h"
#include "plan_update_checks.h"
#include "support/structure_fixtures.h"

namespace quorvane {
namespace {

using Edit = std::function<void(MoleculeGraph&)>;

// A chain of benzene rings with O, N and Cl on them: unit u has ring atoms
// 7u ... 7u + 5 and its substituent 7u + 6.
constexpr int kUnits = 30;
int32_t ring_atom(int unit, int k) { return 7 * unit + k; }
int32_t substituent(int unit) { return 7 * unit + 6; }

void fuse_ring(MoleculeGraph& g, int32_t a, int32_t b) {
  // Four atoms beyond the bond a-b, on the side away from its ring.
  // Copies: adding atoms moves the atom records.
  const AtomRecord p = g.atoms[size_t(a)], q = g.atoms[size_t(b)];
  const float dx = q.x - p.x, dy = q.y - p.y;
  const float nx = dy, ny = -dx;
  int32_t prev = a;
  const float steps[4][2] = {{-0.5f, 0.87f}, {0.0f, 1.73f}, {1.0f, 1.73f}, {1.5f, 0.87f}};
  for (const auto& st : steps) {
    const int32_t n = g.add_atom(6, 0, 0, 0, -1, 0, false, p.x + st[0] * dx + st[1] * nx, p.y + st[0] * dy + st[1] * ny);
    g.add_bond(prev, n, 1);
    prev = n;
  }
  g.add_bond(prev, b, 1);
}

const std::vector<std::pair<const char*, Edit>>& chain_edits() {
  static const std::vector<std::pair<const char*, Edit>> edits = {
      {"atom added", [](MoleculeGraph& g) {
         const AtomRecord& r = g.atoms[size_t(ring_atom(10, 4))];
         g.add_bond(ring_atom(10, 4), g.add_atom(6, 0, 0, 0, -1, 0, false, r.x + 0.2f, r.y - 1.0f), 1);
       }},
      {"atom deleted", [](MoleculeGraph& g) { g.remove_atom(substituent(11)); }},
      {"ring atom deleted", [](MoleculeGraph& g) { g.remove_atom(ring_atom(12, 2)); }},
      {"bond order", [](MoleculeGraph& g) {
         const int32_t b = g.bond_between(ring_atom(13, 1), ring_atom(13, 2));
         g.bonds[size_t(b)].order = g.bonds[size_t(b)].order == 2 ? 1 : 2;
       }},
      {"triple bond", [](MoleculeGraph& g) {
         g.bonds[size_t(g.bond_between(ring_atom(14, 1), substituent(14)))].order = 3;
       }},
      {"atom moved", [](MoleculeGraph& g) { g.atoms[size_t(ring_atom(15, 3))].y += 0.4f; }},
      {"label moved across bonds", [](MoleculeGraph& g) {
         g.atoms[size_t(substituent(16))].x = g.atoms[size_t(ring_atom(17, 0))].x - 0.5f;
         g.atoms[size_t(substituent(16))].y = g.atoms[size_t(ring_atom(17, 0))].y + 0.1f;
       }},
      {"charge", [](MoleculeGraph& g) { g.atoms[size_t(substituent(18))].charge = -1; }},
      {"element", [](MoleculeGraph& g) { g.atoms[size_t(ring_atom(19, 2))].elem = 7; }},
      {"wedge", [](MoleculeGraph& g) {
         g.bonds[size_t(g.bond_between(ring_atom(20, 1), substituent(20)))].stereo = BS_WEDGE;
       }},
      {"ring fused", [](MoleculeGraph& g) { fuse_ring(g, ring_atom(21, 4), ring_atom(21, 5)); }},
      {"colour", [](MoleculeGraph& g) { g.atoms[size_t(substituent(22))].color = 0xC02020; }},
      {"neighbour of a label moved", [](MoleculeGraph& g) {
         // The O's bond now leaves it to the right: its label anchors the other way.
         AtomRecord& o = g.atoms[size_t(substituent(23))];
         g.atoms[size_t(ring_atom(23, 1))].x = o.x + 1.0f;
         g.atoms[size_t(ring_atom(23, 1))].y = o.y;
       }},
      {"bond laid across a ring, cutting a bond at its end", [](MoleculeGraph& g) {
         // The Cl of unit 27 pulled over ring 26: its long bond passes in front of
         // the link from ring 25 close to where the link meets ring 26.
         g.atoms[size_t(substituent(27))].x = 3.0f * 25 + 1.45f;
         g.atoms[size_t(substituent(27))].y = 0.1f;
       }},
      {"carbon charged, then its neighbour moved", [](MoleculeGraph& g) {
         g.atoms[size_t(ring_atom(24, 3))].charge = 1;
         g.atoms[size_t(ring_atom(24, 2))].y += 0.5f;
       }},
  };
  return edits;
}

// Each substituent stored as its bond's second atom, then as its first: an atom
// drawn again for a neighbour's change is found from either end of their bond.
TEST(PlanUpdate, APlanDrawnAgainForAnEditEqualsTheWholeDrawing) {
  for (const bool substituent_first : {false, true}) {
    RingCache rings;
    const MoleculeGraph base = prepared(testing::ring_chain_fixture(7 * kUnits, substituent_first), rings);
    const Style style;
    PlanOptions options;
    options.graph_origin = true;
    for (const auto& [name, edit] : chain_edits()) {
      const std::string what = std::string(name) + (substituent_first ? ", substituent first" : "");
      StructurePlan plan;
      std::shared_ptr<PlanTrace> trace;
      EXPECT_FALSE(update_structure_plan(plan, trace, base, rings, style, {}, {}, options, 1)) << what;
      RingCache edited_rings;
      MoleculeGraph g = base;
      edit(g);
      g = prepared(std::move(g), edited_rings);
      EXPECT_TRUE(update_structure_plan(plan, trace, g, edited_rings, style, {}, {}, options, 1)) << what;
      expect_same_plan(plan, build_structure_plan(g, edited_rings, style, {}, {}, options), what);
      // Undone: the drawing of the structure as it was.
      EXPECT_TRUE(update_structure_plan(plan, trace, base, rings, style, {}, {}, options, 1)) << what;
      expect_same_plan(plan, build_structure_plan(base, rings, style, {}, {}, options), what + " undone");
    }
  }
}

// Edits one after another, each drawn over the last, with the canvas's label
// texts: the same drawing as a whole build at every step.
TEST(PlanUpdate, EditsInARowStayEqualToTheWholeDrawing) {
  RingCache rings;
  MoleculeGraph g = prepared(testing::ring_chain_fixture(7 * kUnits), rings);
  const Style style;
  std::unordered_map<int32_t, std::string> texts;
  PlanOptions options;
  options.graph_origin = true;
  options.label_texts = &texts;
  auto fill_texts = [&] {
    texts.clear();
    for (int32_t a : g.atom_slots())
      if (const std::string t = atom_base_label(g, a, style); !t.empty()) texts[a] = t;
  };
  fill_texts();
  StructurePlan plan;
  std::shared_ptr<PlanTrace> trace;
  update_structure_plan(plan, trace, g, rings, style, {}, {}, options, 7);
  int partial = 0;
  for (const auto& [what, edit] : chain_edits()) {
    edit(g);
    g = prepared(std::move(g), rings);
    fill_texts();
    partial += update_structure_plan(plan, trace, g, rings, style, {}, {}, options, 7);
    expect_same_plan(plan, build_structure_plan(g, rings, style, {}, {}, options), what);
  }
  EXPECT_EQ(partial, int(chain_edits().size()));
  // A typed label on one atom, then new fonts: the second is drawn whole.
  texts[ring_atom(5, 0)] = "CH";
  EXPECT_TRUE(update_structure_plan(plan, trace, g, rings, style, {}, {}, options, 7));
  expect_same_plan(plan, build_structure_plan(g, rings, style, {}, {}, options), "typed label");
  EXPECT_FALSE(update_structure_plan(plan, trace, g, rings, style, {}, {}, options, 8));
}

// The editor renumbers its structure into canonical order after an edit,
// which moves nearly every id: the plan follows the renumbering and is drawn
// again only where the edit changed it, in the order of the new ids.
TEST(PlanUpdate, ARenumberedStructureIsDrawnAgainOnlyWhereItChanged) {
  RingCache rings;
  MoleculeGraph g = prepared(canonical_renumber_components(testing::ring_chain_fixture(7 * kUnits)), rings);
  const Style style;
  PlanOptions options;
  options.graph_origin = true;
  StructurePlan plan;
  std::shared_ptr<PlanTrace> trace;
  update_structure_plan(plan, trace, g, rings, style, {}, {}, options, 1);
  for (int32_t a : {ring_atom(8, 2), ring_atom(20, 4)}) {
    g.atoms[size_t(a)].elem = 7;
    MoleculeGraph::IdMaps maps;
    g = canonical_renumber_components(g, &maps);
    int moved = 0;
    for (size_t from = 0; from < maps.atoms.size(); ++from) moved += maps.atoms[from] != int32_t(from);
    EXPECT_GT(moved, 7 * kUnits / 2);
    remap_plan_trace(plan, trace, maps);
    g = prepared(std::move(g), rings);
    EXPECT_TRUE(update_structure_plan(plan, trace, g, rings, style, {}, {}, options, 1));
    expect_same_plan(plan, build_structure_plan(g, rings, style, {}, {}, options), "renumbered");
  }
}

// Edits at random places (a fixed sequence): atoms pulled far across other
// bonds, bonds made double or triple or wedged, atoms and bonds deleted and
// added, charges and elements, each drawn over the last.
TEST(PlanUpdate, RandomEditsStayEqualToTheWholeDrawing) {
  RingCache rings;
  MoleculeGraph g = prepared(testing::ring_chain_fixture(7 * kUnits), rings);
  const Style style;
  PlanOptions options;
  options.graph_origin = true;
  StructurePlan plan;
  std::shared_ptr<PlanTrace> trace;
  update_structure_plan(plan, trace, g, rings, style, {}, {}, options, 1);
  uint32_t seed = 12345;
  auto next = [&seed](uint32_t n) {
    seed = seed * 1103515245u + 12345u;
    return (seed >> 8) % n;
  };
  auto live_atom = [&] {
    for (;;)
      if (const int32_t a = int32_t(next(uint32_t(g.atom_slot_count))); g.is_atom_live(a)) return a;
  };
  auto live_bond = [&] {
    for (;;)
      if (const int32_t b = int32_t(next(uint32_t(g.bond_slot_count))); g.is_bond_live(b)) return b;
  };
  int partial = 0;
  for (int step = 0; step < 60; ++step) {
    switch (next(7)) {
      case 0: {
        AtomRecord& a = g.atoms[size_t(live_atom())];
        a.x += float(int(next(200)) - 100) / 40;
        a.y += float(int(next(200)) - 100) / 60;
        break;
      }
      case 1: g.bonds[size_t(live_bond())].order = uint8_t(1 + next(3)); break;
      case 2: g.bonds[size_t(live_bond())].stereo = next(2) ? BS_WEDGE : BS_HASH; break;
      case 3: g.remove_atom(live_atom()); break;
      case 4: {
        const int32_t a = live_atom();
        const AtomRecord r = g.atoms[size_t(a)];
        g.add_bond(a, g.add_atom(int16_t(next(2) ? 6 : 8), 0, 0, 0, -1, 0, false, r.x + 0.5f, r.y + 0.8f), 1);
        break;
      }
      case 5: g.atoms[size_t(live_atom())].charge = int8_t(int(next(3)) - 1); break;
      default: g.atoms[size_t(live_atom())].elem = int16_t(next(2) ? 7 : 6); break;
    }
    g = prepared(std::move(g), rings);
    partial += update_structure_plan(plan, trace, g, rings, style, {}, {}, options, 1);
    expect_same_plan(plan, build_structure_plan(g, rings, style, {}, {}, options), "step " + std::to_string(step));
    if (HasFatalFailure()) return;
  }
  EXPECT_GT(partial, 40);
}

// Wedges, hashes and ring labels of a small drawn structure (drawn in part or
// whole, the same either way), and records that reach across atoms, which are
// always drawn whole.
TEST(PlanUpdate, WedgesAndWholeDrawings) {
  RingCache rings;
  const MoleculeGraph base = prepared(testing::steroid_fixture(), rings);
  const Style style;
  PlanOptions options;
  options.graph_origin = true;
  const std::vector<std::tuple<const char*, Edit, bool>> edits = {
      {"wedged atom moved", [](MoleculeGraph& g) {
         for (int32_t b : g.bond_slots())
           if (g.bonds[size_t(b)].stereo == BS_WEDGE) {
             g.atoms[size_t(g.bonds[size_t(b)].atom2)].x += 0.3f;
             break;
           }
       }, false},
      {"hash flipped", [](MoleculeGraph& g) {
         for (int32_t b : g.bond_slots())
           if (g.bonds[size_t(b)].stereo == BS_HASH) {
             g.bonds[size_t(b)].stereo = BS_WEDGE;
             break;
           }
       }, false},
      {"highlight", [](MoleculeGraph& g) { g.highlights.push_back({{1}, {}, 0xFFD54A, 8, 1, 0, 0}); }, true},
      {"depth", [](MoleculeGraph& g) { g.atoms[3].z = 1; }, true},
  };
  for (const auto& [what, edit, whole] : edits) {
    StructurePlan plan;
    std::shared_ptr<PlanTrace> trace;
    update_structure_plan(plan, trace, base, rings, style, {}, {}, options, 1);
    RingCache edited_rings;
    MoleculeGraph g = base;
    edit(g);
    g = prepared(std::move(g), edited_rings);
    const bool in_part = update_structure_plan(plan, trace, g, edited_rings, style, {}, {}, options, 1);
    if (whole) {
      EXPECT_FALSE(in_part) << what;
    }
    expect_same_plan(plan, build_structure_plan(g, edited_rings, style, {}, {}, options), what);
  }
}

}  // namespace
}  // namespace quorvane
