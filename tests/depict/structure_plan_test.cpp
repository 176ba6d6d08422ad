#include "depict/structure_plan.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>

#include "chem/ring_cache.h"
#include "depict/structure_scene.h"
#include "support/structure_fixtures.h"

namespace quorvane {
namespace {

using testing::add_fixture_atom;

StructurePlan plan_of(MoleculeGraph& g, const Style& style = Style{}, const PlanOptions& options = {}) {
  RingCache rings;
  prepare_for_depiction(g, rings);
  update_ring_cache(g, rings);
  return build_structure_plan(g, rings, style, {}, {}, options);
}

// An NH between two bonds that point down, and an O at the end of a third.
MoleculeGraph amine_alcohol() {
  MoleculeGraph g;
  add_fixture_atom(g, "N", 0, 0);
  add_fixture_atom(g, "C", -0.87f, 0.5f);
  add_fixture_atom(g, "C", 0.87f, 0.5f);
  add_fixture_atom(g, "O", 1.74f, 0);
  g.add_bond(0, 1);
  g.add_bond(0, 2);
  g.add_bond(2, 3);
  return g;
}

// The first label shape of an atom, its index in the plan.
const SceneItem* label_of(const StructurePlan& p, int atom, size_t* at = nullptr) {
  for (size_t i = 0; i < p.tags.size(); ++i)
    if (p.tags[i].part == PlanPart::kLabel && p.tags[i].atom == atom) {
      if (at) *at = i;
      return &p.shapes[i];
    }
  return nullptr;
}

int label_items(const StructurePlan& p, int atom) {
  int n = 0;
  for (const PlanTag& t : p.tags) n += t.part == PlanPart::kLabel && t.atom == atom;
  return n;
}

TEST(StructurePlan, ItemsCarryTheirAtomOrBondAndPaintInPartOrder) {
  MoleculeGraph g = testing::steroid_fixture();
  g.highlights.push_back({{0}, {}, 0xFFD54A, 1, 5, 0, 1});
  const StructurePlan p = plan_of(g);
  ASSERT_GT(p.first_atom_item, 0u);
  ASSERT_EQ(p.tags.size(), p.shapes.size());
  ASSERT_LT(p.first_atom_item, p.shapes.size());
  std::vector<int> bonds_drawn(size_t(g.bond_slot_count), 0);
  for (size_t i = 0; i < p.tags.size(); ++i) {
    const PlanTag& it = p.tags[i];
    const bool atom_part = it.part == PlanPart::kLabel || it.part == PlanPart::kCharge ||
                           it.part == PlanPart::kRadical || it.part == PlanPart::kLoneAtom;
    if (atom_part) {
      EXPECT_GE(i, p.first_atom_item);
      EXPECT_TRUE(g.is_atom_live(it.atom));
    }
    if (it.part == PlanPart::kBond) {
      EXPECT_LT(i, p.first_atom_item);
      ASSERT_TRUE(g.is_bond_live(it.bond)) << i;
      ++bonds_drawn[size_t(it.bond)];
    }
  }
  for (int32_t b : g.bond_slots()) EXPECT_GT(bonds_drawn[size_t(b)], 0) << "bond " << b;
  // The highlight in front paints last, over the labels.
  EXPECT_EQ(p.tags.back().part, PlanPart::kHighlight);
  EXPECT_EQ(p.tags.back().atom, 0);
  size_t oh = p.shapes.size();
  for (int32_t a : g.atom_slots()) {
    size_t at = 0;
    if (const SceneItem* l = label_of(p, a, &at); l && l->runs[0].text == "OH") oh = at;
  }
  ASSERT_LT(oh, p.shapes.size());
  EXPECT_EQ(p.tags[oh].argb, 0xFF1A1A1Au);
}

TEST(StructurePlan, TheGraphOriginFrameIsThePageFrameMoved) {
  MoleculeGraph g = testing::caffeine_fixture();
  const StructurePlan page = plan_of(g);
  PlanOptions at_origin;
  at_origin.graph_origin = true;
  const StructurePlan origin = plan_of(g, Style{}, at_origin);
  EXPECT_FLOAT_EQ(origin.map.scale, 40);
  EXPECT_EQ(origin.map.dx, 0);
  EXPECT_EQ(origin.map.dy, 0);
  EXPECT_EQ(origin.width, 0);
  ASSERT_EQ(origin.shapes.size(), page.shapes.size());
  EXPECT_EQ(origin.first_atom_item, page.first_atom_item);
  for (size_t i = 0; i < page.shapes.size(); ++i) {
    const auto& a = page.shapes[i].points;
    const auto& b = origin.shapes[i].points;
    ASSERT_EQ(a.size(), b.size());
    for (size_t k = 0; k < a.size(); ++k) {
      EXPECT_NEAR(a[k].x - page.map.dx, b[k].x, 1e-3f);
      EXPECT_NEAR(a[k].y - page.map.dy, b[k].y, 1e-3f);
    }
  }
}

TEST(StructurePlan, CallerLabelTextsTypedLabelsAndPlainText) {
  MoleculeGraph g = amine_alcohol();
  // The drawing's own texts: the NH's H goes above the N as an item of its own.
  const StructurePlan own = plan_of(g);
  EXPECT_EQ(label_items(own, 0), 2);
  EXPECT_EQ(label_of(own, 0)->runs[0].text, "N");

  std::unordered_map<int32_t, std::string> texts = {{0, "NH"}, {3, "OH"}};
  PlanOptions given;
  given.label_texts = &texts;
  StructurePlan p = plan_of(g, Style{}, given);
  EXPECT_EQ(label_items(p, 0), 2);  // given texts are read like the drawing's own
  EXPECT_EQ(label_items(p, 3), 1);

  // A typed label keeps its H beside it; an atom missing from the texts has none.
  const std::unordered_map<int32_t, std::string> typed = {{0, "NH"}};
  texts.erase(3);
  given.typed = &typed;
  p = plan_of(g, Style{}, given);
  EXPECT_EQ(label_items(p, 0), 1);
  EXPECT_EQ(label_of(p, 0)->runs[0].text, "NH");
  EXPECT_EQ(label_of(p, 3), nullptr);

  // Read chemically a count is a subscript run; as plain text it stays in one run.
  texts = {{3, "CH3"}};
  given.typed = nullptr;
  p = plan_of(g, Style{}, given);
  ASSERT_NE(label_of(p, 3), nullptr);
  EXPECT_GT(label_of(p, 3)->runs.size(), 1u);
  given.chemical_text = false;
  p = plan_of(g, Style{}, given);
  ASSERT_EQ(label_of(p, 3)->runs.size(), 1u);
  EXPECT_EQ(label_of(p, 3)->runs[0].text, "CH3");
}

TEST(StructurePlan, ColoursForTheScreen) {
  // Every channel value reads back exactly.
  for (unsigned v = 0; v < 256; ++v) {
    char text[8];
    std::snprintf(text, sizeof text, "#%02x%02X%02x", v, 255 - v, v / 2);
    EXPECT_EQ(colour_argb(text), 0xFF000000u | (v << 16) | ((255 - v) << 8) | (v / 2)) << text;
  }
  EXPECT_EQ(colour_argb("white"), 0xFFFFFFFFu);
  EXPECT_EQ(colour_argb("none"), 0u);
  // A shaded lobe blends its own colour on the screen; the scene has it over white.
  MoleculeGraph g = testing::benzene_fixture(false);
  OrbitalRecord orb;
  orb.atom = 0;
  orb.kind = 0;
  orb.color_rgb = 0x2040C0;
  g.orbitals.push_back(orb);
  const StructurePlan p = plan_of(g);
  int shades = 0;
  for (size_t i = 0; i < p.shapes.size(); ++i)
    if (p.tags[i].part == PlanPart::kOrbital && p.shapes[i].kind == kScenePolygon && !p.shapes[i].fill.empty()) {
      ++shades;
      EXPECT_EQ(p.tags[i].argb, 0x222040C0u);
      EXPECT_NE(colour_argb(p.shapes[i].fill) & 0xFFFFFF, 0x2040C0u);
    }
  EXPECT_GT(shades, 0);
}

}  // namespace
}  // namespace quorvane
