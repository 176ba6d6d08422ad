#include "depict/structure_plan.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "chem/ring_cache.h"
#include "chem/smiles_reader.h"
#include "chem/sssr.h"
#include "depict/atom_labels.h"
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

// The charge written after a label keeps off the atom's bond lines: raised above
// a bond that leaves to the right, or put before the label when bonds take both
// places after it.
TEST(StructurePlan, ChargesBesideLabelsKeepOffTheBonds) {
  for (const char* smiles : {"Cl[Pt-2](Cl)(Cl)Cl", "C[N+](C)(C)CC(=O)[O-]", "[O-][N+](=O)c1ccccc1",
                             "C[n+]1ccccc1", "[NH3+]CC(=O)[O-]", "[O-][n+]1ccccc1"}) {
    MoleculeGraph g = parse_smiles(smiles);
    const Style style;
    const StructurePlan p = plan_of(g, style);
    int charges = 0;
    for (int32_t a : g.atom_slots()) {
      const std::string q = atom_charge_label(g, a, style);
      const SceneItem* label = label_of(p, a);
      if (q.empty() || !label) continue;
      const SceneTextRun& run = label->runs.back();
      ASSERT_EQ(run.text, q) << smiles;
      ++charges;
      const VecPt size = approx_text_size(run.text, run.size);
      const float x0 = label->points[0].x + run.dx, y0 = label->points[0].y + run.dy;
      const float x1 = x0 + size.x, y1 = y0 + size.y;
      for (size_t i = 0; i < p.shapes.size(); ++i) {
        const int32_t b = p.tags[i].bond;
        if (p.tags[i].part != PlanPart::kBond || b < 0 || (g.bonds[size_t(b)].atom1 != a && g.bonds[size_t(b)].atom2 != a))
          continue;
        for (const VecPt& pt : p.shapes[i].points)
          EXPECT_FALSE(pt.x > x0 && pt.x < x1 && pt.y > y0 && pt.y < y1) << smiles << " atom " << a;
        // A stroke's middle too: its points may lie on either side of the box.
        const std::vector<VecPt>& pts = p.shapes[i].points;
        for (size_t k = 0; k + 1 < pts.size(); ++k)
          for (float t : {0.25f, 0.5f, 0.75f}) {
            const float x = pts[k].x + t * (pts[k + 1].x - pts[k].x), y = pts[k].y + t * (pts[k + 1].y - pts[k].y);
            EXPECT_FALSE(x > x0 && x < x1 && y > y0 && y < y1) << smiles << " atom " << a;
          }
      }
    }
    EXPECT_GT(charges, 0) << smiles;
  }
}

// Testosterone as the editor draws it from its SMILES: the wedged methyls, the
// hashed and wedged hydrogens of C8, C9 and C14 and the OH, one bond long.
MoleculeGraph drawn_testosterone() {
  struct Atom {
    const char* element;
    float x, y;
  };
  static constexpr Atom kAtoms[] = {
      {"C", 16.9426f, 8.24162f}, {"C", 19.6398f, 9.74582f}, {"C", 16.0856f, 5.73862f}, {"C", 17.8176f, 5.74482f},
      {"C", 15.2142f, 7.23542f}, {"C", 18.6818f, 6.24782f}, {"C", 20.4946f, 7.44542f}, {"C", 21.0794f, 8.25642f},
      {"C", 17.8068f, 8.74462f}, {"C", 16.0784f, 7.73862f}, {"C", 18.671f, 9.24782f},  {"C", 15.2178f, 6.23542f},
      {"C", 16.9498f, 6.24162f}, {"C", 18.6782f, 7.24782f}, {"H", 19.5461f, 6.75098f}, {"C", 17.8104f, 7.74482f},
      {"H", 18.6747f, 8.24787f}, {"C", 19.5424f, 7.75102f}, {"H", 20.3493f, 8.3417f},  {"C", 20.4888f, 9.06342f},
      {"C", 16.9462f, 7.24162f}, {"C", 19.5388f, 8.75101f}, {"O", 14.3536f, 5.73242f}, {"O", 20.7946f, 10.0156f}};
  struct Bond {
    int a, b, order, stereo;
  };
  static constexpr Bond kBonds[] = {
      {20, 0, 1, 1},  {21, 1, 1, 2},   {2, 11, 1, 0},  {2, 12, 2, 0},  {3, 5, 1, 0},   {3, 12, 1, 0},  {4, 9, 1, 0},
      {4, 11, 1, 0},  {5, 13, 1, 0},   {6, 7, 1, 0},   {6, 17, 1, 0},  {7, 19, 1, 0},  {8, 10, 1, 0},  {8, 15, 1, 0},
      {9, 20, 1, 0},  {10, 21, 1, 0},  {11, 22, 2, 0}, {12, 20, 1, 0}, {13, 14, 1, 2}, {13, 15, 1, 0}, {13, 17, 1, 0},
      {15, 16, 1, 1}, {15, 20, 1, 0},  {17, 18, 1, 1}, {17, 21, 1, 0}, {19, 21, 1, 0}, {19, 23, 1, 2}};
  MoleculeGraph g;
  for (const Atom& a : kAtoms) add_fixture_atom(g, a.element, a.x, a.y);
  for (const Bond& b : kBonds) g.bonds[size_t(g.add_bond(b.a, b.b, uint8_t(b.order)))].stereo = uint8_t(b.stereo);
  return g;
}

// Atom numbers sit clear of every label, bond line and other number: not over
// indole's NH or the acid's HO, outside naphthalene's rings at the fusion atoms,
// and apart at a steroid's wedged ring fusion (its 9 and 10).
TEST(StructurePlan, AtomNumbersKeepOffLabelsBondsAndEachOther) {
  for (const char* smiles :
       {"c1ccc2[nH]ccc2c1", "CC(C)Cc1ccc(cc1)C(C)C(=O)O", "c1ccc2ccccc2c1", "OC(=O)c1ccccc1N", "steroid"}) {
    MoleculeGraph g = std::string(smiles) == "steroid" ? drawn_testosterone() : parse_smiles(smiles);
    int n = 1;
    for (int32_t a : g.atom_slots())
      if (g.atoms[size_t(a)].elem != 1) g.atom_numbers[a] = n == 4 ? "4a" : std::to_string(n), ++n;
    Style style;
    style.atom_number_mode = 1;
    const StructurePlan p = plan_of(g, style);
    struct Box {
      float x0, y0, x1, y1;
    };
    auto text_box = [](const SceneItem& it) {
      Box b{1e9f, 1e9f, -1e9f, -1e9f};
      for (const SceneTextRun& r : it.runs) {
        const VecPt sz = approx_text_size(r.text, r.size);
        b.x0 = std::min(b.x0, it.points[0].x + r.dx), b.y0 = std::min(b.y0, it.points[0].y + r.dy);
        b.x1 = std::max(b.x1, it.points[0].x + r.dx + sz.x), b.y1 = std::max(b.y1, it.points[0].y + r.dy + sz.y);
      }
      return b;
    };
    int numbers = 0;
    std::vector<Box> placed;
    for (size_t i = 0; i < p.shapes.size(); ++i) {
      if (p.tags[i].part != PlanPart::kAtomNumber) continue;
      ++numbers;
      const Box nb = text_box(p.shapes[i]);
      for (const Box& other : placed)
        EXPECT_TRUE(other.x1 <= nb.x0 || nb.x1 <= other.x0 || other.y1 <= nb.y0 || nb.y1 <= other.y0)
            << smiles << ": number of atom " << p.tags[i].atom << " over another number";
      placed.push_back(nb);
      // Near its atom: within two font sizes of it.
      const VecPt at = p.map.scale > 0 ? VecPt{p.map.scale * g.atoms[size_t(p.tags[i].atom)].x + p.map.dx,
                                               p.map.scale * g.atoms[size_t(p.tags[i].atom)].y + p.map.dy}
                                       : VecPt{};
      EXPECT_LT(std::hypot((nb.x0 + nb.x1) / 2 - at.x, (nb.y0 + nb.y1) / 2 - at.y), 1.8f * style.font_size)
          << smiles << ": number of atom " << p.tags[i].atom << " far from its atom";
      // A bond line within 2 units (a twentieth of a bond) of the text touches it.
      auto inside = [&](float x, float y) { return x > nb.x0 - 2 && x < nb.x1 + 2 && y > nb.y0 - 2 && y < nb.y1 + 2; };
      for (size_t j = 0; j < p.shapes.size(); ++j) {
        if (p.tags[j].part == PlanPart::kLabel) {
          const Box lb = text_box(p.shapes[j]);
          EXPECT_TRUE(lb.x1 <= nb.x0 || nb.x1 <= lb.x0 || lb.y1 <= nb.y0 || nb.y1 <= lb.y0)
              << smiles << ": number of atom " << p.tags[i].atom << " over the label of atom " << p.tags[j].atom;
        }
        if (p.tags[j].part != PlanPart::kBond) continue;
        const std::vector<VecPt>& pts = p.shapes[j].points;
        bool touches = false;
        for (size_t k = 0; k + 1 < pts.size(); ++k)
          for (int q = 0; q < 16; ++q) {
            const float t = float(q) / 16;
            touches |= inside(pts[k].x + t * (pts[k + 1].x - pts[k].x), pts[k].y + t * (pts[k + 1].y - pts[k].y));
          }
        EXPECT_FALSE(touches) << smiles << ": number of atom " << p.tags[i].atom << " on bond " << p.tags[j].bond;
      }
    }
    EXPECT_EQ(numbers, n - 1) << smiles;
    // A fusion atom's number lies outside both its rings: farther from each
    // ring's centre than the ring's atoms are.
    if (std::string(smiles) != "c1ccc2ccccc2c1") continue;
    const float k = p.map.scale;
    for (const Ring& ring : find_sssr(g)) {
      VecPt centre{0, 0};
      for (int32_t a : ring) centre.x += k * g.atoms[size_t(a)].x / 6 + p.map.dx / 6, centre.y += k * g.atoms[size_t(a)].y / 6 + p.map.dy / 6;
      for (size_t i = 0; i < p.shapes.size(); ++i) {
        if (p.tags[i].part != PlanPart::kAtomNumber) continue;
        const Box nb = text_box(p.shapes[i]);
        EXPECT_GT(std::hypot((nb.x0 + nb.x1) / 2 - centre.x, (nb.y0 + nb.y1) / 2 - centre.y), k)
            << "the number of atom " << p.tags[i].atom << " lies inside a ring";
      }
    }
  }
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
