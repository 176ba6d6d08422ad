#include "gui/canvas/canvas_painting.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "depict/plan_cache.h"
#include "depict/structure_plan.h"
#include "depict/structure_scene.h"
#include "gui/canvas/canvas_fixture.h"
#include "gui/canvas/draw_list_painter.h"
#include "gui/canvas/text_display.h"
#include "support/graph_builder.h"

using namespace quorvane;
using qvtest::CanvasFixture;
using qvtest::DrawBox;
using qvtest::DrawProbe;
using qvtest::kInk;

namespace {

constexpr ImU32 kGreen = IM_COL32(0x00, 0xC0, 0x00, 0xFF);
constexpr ImU32 kRed = IM_COL32(0xFF, 0x00, 0x00, 0xFF);

MoleculeGraph two_atoms(int z1, int z2, float x2 = 1, float y2 = 0) {
  MoleculeGraph g;
  g.add_atom(int16_t(z1), 0, 0, 0, -1, 0, false, 0, 0, 0);
  g.add_atom(int16_t(z2), 0, 0, 0, -1, 0, false, x2, y2, 0);
  g.add_bond(0, 1);
  return g;
}

class CanvasPainting : public CanvasFixture {};

}  // namespace

TEST_F(CanvasPainting, EmptySheetHintAndBackground) {
  const ImU32 hint = IM_COL32(0x96, 0x96, 0x96, 0xAA);
  paint([&](DrawProbe& p) {
    EXPECT_TRUE(p.has_colour(hint));
    EXPECT_TRUE(p.has_colour(IM_COL32(0x6A, 0x6D, 0x76, 0xFF)));
    // Centred under the page's top edge: the page is 297 mm wide at 4 px per mm.
    const DrawBox b = p.box(hint);
    EXPECT_NEAR((b.x0 + b.x1) / 2, 297 * 4 / 2, 8);
  });
  app.settings.ui_dark = true;
  PlacedText text;
  text.id = 5;
  text.text = "note";
  app.document.sheets[0].objects.emplace_back(text);
  paint([&](DrawProbe& p) {
    EXPECT_FALSE(p.has_colour(hint));
    EXPECT_TRUE(p.has_colour(IM_COL32(0x1C, 0x21, 0x2A, 0xFF)));
  });
  app.view.view_pan = {-5000, 0};  // the page scrolled far away: the hint stays inside the canvas
  app.document.sheets[0].objects.pop_back();
  paint([&](DrawProbe& p) {
    const DrawBox b = p.box(hint);
    EXPECT_GE(b.x0, origin.x + 5);
  });
}

TEST_F(CanvasPainting, TextsAlignLeftCentreAndRightOnTheirAnchor) {
  PlacedText placed;
  placed.id = 5;
  placed.x = 100, placed.y = 50;
  placed.color = 0xC00000;
  app.document.sheets[0].objects.emplace_back(placed);
  for (const char* markup : {"Wide text", "ab\na longer line"}) {
    float left_x0 = 0, shift[3] = {};
    for (uint8_t align : {0, 1, 2}) {
      PlacedText& t = app.document.sheets[0].object_by_id(5)->get<PlacedText>();
      t.text = markup;
      t.talign = align;
      ++app.sheet_object_generation;  // as an edit does
      ++app.sheet_change_counter;
      const TextDisplay d = text_display(app, origin, t);
      paint([&](DrawProbe& p) {
        const DrawBox b = p.box(d.colour);
        ASSERT_FALSE(b.empty()) << markup;
        const float ink[] = {b.x0, (b.x0 + b.x1) / 2, b.x1};  // the left edge, the middle, the right edge
        EXPECT_NEAR(ink[align], d.anchor.x, 3) << markup << ", alignment " << int(align);
        if (align == 0) left_x0 = b.x0;
        shift[align] = left_x0 - b.x0;
        // The box that selection and hit tests use covers the same ink.
        ImVec2 lo, hi;
        text_object_screen_rect(app, origin, t, lo, hi);
        EXPECT_LE(lo.x, b.x0 + 1) << markup << ", alignment " << int(align);
        EXPECT_GE(hi.x, b.x1 - 1) << markup << ", alignment " << int(align);
        EXPECT_NEAR((lo.x + hi.x) / 2, (b.x0 + b.x1) / 2, 3) << markup << ", alignment " << int(align);
      });
    }
    // Centred moves the text by half its width, right by all of it.
    EXPECT_GT(shift[1], 10) << markup;
    EXPECT_NEAR(shift[2], 2 * shift[1], 1.5f) << markup;
  }
}

TEST_F(CanvasPainting, DoublingTheZoomDoublesStrokesButLabelsKeepAFloor) {
  app.editor.graph = two_atoms(6, 6);
  app.editor.graph.bonds[0].color = 0x00C000;
  auto thickness = [&] {
    float h = 0;
    paint([&](DrawProbe& p) { h = p.box(kGreen).height(); });
    return h + 1;  // the anti-aliased fill pulls its solid corners in by half a pixel
  };
  const float at4 = thickness();
  EXPECT_NEAR(at4, 1.8f, 0.05f);
  app.view.view_zoom = 8;
  EXPECT_NEAR(thickness(), 2 * at4, 0.05f);
}

TEST_F(CanvasPainting, WedgesHashesAndWavyBondsAreDecorated) {
  MoleculeGraph g = two_atoms(6, 6);
  g.bonds[0].color = 0x00C000;
  g.bonds[0].stereo = 1;
  app.editor.graph = g;
  DrawBox wedge;
  paint([&](DrawProbe& p) { wedge = p.box(kGreen); });
  // Narrow at atom 1 (0.35 w), wide at atom 2 (max(W / 2, w) with W = 6).
  EXPECT_NEAR(wedge.height() + 1, 6, 0.1f);
  EXPECT_NEAR(wedge.width(), 40, 1.5f);

  app.editor.graph.bonds[0].stereo = 2;
  int hashes = 0;
  paint([&](DrawProbe& p) { hashes = p.count(kGreen); });
  EXPECT_EQ(hashes % 4, 0);
  EXPECT_GE(hashes / 4, 4);  // separate filled quads

  app.editor.graph.bonds[0].stereo = 3;
  DrawBox wavy;
  paint([&](DrawProbe& p) { wavy = p.box(kGreen); });
  EXPECT_GT(wavy.height(), 2);  // the waves leave the bond's axis
}

TEST_F(CanvasPainting, CrossingBondsLeaveAGapInTheLowerOne) {
  MoleculeGraph g;
  for (VecPt p : {VecPt{0, 0}, VecPt{2, 0}, VecPt{1, -1}, VecPt{1, 1}}) g.add_atom(6, 0, 0, 0, -1, 0, false, p.x, p.y, 0);
  g.add_bond(0, 1);
  g.add_bond(2, 3);
  g.bonds[0].color = 0x00C000;  // drawn under: the lower id
  g.bonds[1].color = 0xFF0000;
  app.editor.graph = g;
  paint([&](DrawProbe& p) {
    const ImVec2 c = at(1, 0);
    EXPECT_FALSE(p.near(kGreen, c, 3));
    EXPECT_TRUE(p.near(kGreen, at(0.5f, 0), 40));
    EXPECT_TRUE(p.has_colour(kRed));
    // The gap is about the upper bond's half width plus 1.25 bond widths on each side.
    float nearest = 1e9f;
    for (ImVec2 q : p.points(kGreen)) nearest = std::min(nearest, std::fabs(q.x - c.x));
    EXPECT_GT(nearest, 0.9f + 1.25f * 1.8f - 1);
  });
}

TEST_F(CanvasPainting, BondsStopShortOfLabelInkAndNHCarriesItsHydrogenAside) {
  app.editor.graph = two_atoms(6, 8);  // C-O: the O label (with its H)
  app.editor.graph.bonds[0].color = 0x00C000;
  paint([&](DrawProbe& p) {
    const DrawBox bond = p.box(kGreen);
    EXPECT_LT(bond.x1, at(1, 0).x - 3);  // cut back before the O
    EXPECT_NEAR(bond.x0, at(0, 0).x, 1.5f);
    EXPECT_TRUE(p.inked(at(1, 0).x - 8, at(1, 0).y - 8, at(1, 0).x + 8, at(1, 0).y + 8));
  });
  // An NH between two bonds pointing down draws "N" and its H above.
  MoleculeGraph g;
  g.add_atom(7, 0, 0, 0, -1, 0, false, 0, 0, 0);
  g.add_atom(6, 0, 0, 0, -1, 0, false, -0.87f, 0.5f, 0);
  g.add_atom(6, 0, 0, 0, -1, 0, false, 0.87f, 0.5f, 0);
  g.add_bond(0, 1);
  g.add_bond(0, 2);
  app.editor.graph = g;
  paint([&](DrawProbe& p) {
    const ImVec2 n = at(0, 0);
    EXPECT_TRUE(p.inked(n.x - 4, n.y - 15 * 0.64f - 5, n.x + 4, n.y - 15 * 0.64f + 5));
    EXPECT_FALSE(p.inked(n.x + 8, n.y - 3, n.x + 14, n.y + 3));  // nothing right of the N
  });
}

TEST_F(CanvasPainting, ChargesRingFillsHighlightsAndOrbitals) {
  MoleculeGraph g = test::build_graph("C C C", "0-1-2-0");
  g.atoms[0].x = 0, g.atoms[0].y = 0;
  g.atoms[1].x = 1, g.atoms[1].y = 0;
  g.atoms[2].x = 0.5f, g.atoms[2].y = 0.87f;
  g.ring_fills.push_back({{0, 1, 2}, 0x3060F0});
  g.ring_fills.push_back({{0, 2}, 0x10F010});  // not a closed path of bonds
  Highlight h;
  h.atoms = {1};
  h.color_rgb = 0xF0D040;
  h.in_front = 1;
  g.highlights.push_back(h);
  OrbitalRecord orb;
  orb.atom = 2;
  orb.kind = 0;  // an s orbital: one shaded circle
  g.orbitals.push_back(orb);
  app.editor.graph = g;
  paint([&](DrawProbe& p) {
    EXPECT_TRUE(p.has_colour(IM_COL32(0x30, 0x60, 0xF0, 0xFF)));
    EXPECT_FALSE(p.has_colour(IM_COL32(0x10, 0xF0, 0x10, 0xFF)));
    EXPECT_TRUE(p.near(IM_COL32(0xF0, 0xD0, 0x40, 0xFF), at(1, 0), 12));
    EXPECT_TRUE(p.has_colour(IM_COL32(0x1A, 0x1A, 0x1A, 0x22)));  // the shaded lobe
  });

  // Charge texts: a -2 draws "2-", and nothing with show_charges off.
  MoleculeGraph n = two_atoms(6, 7);
  n.atoms[1].explicit_h = 0;
  app.editor.graph = n;
  int neutral = 0, charged = 0, hidden = 0;
  paint([&](DrawProbe& p) { neutral = p.vertices(); });
  app.editor.graph.atoms[1].charge = -2;
  paint([&](DrawProbe& p) { charged = p.vertices(); });
  app.editor.style.show_charges = false;
  paint([&](DrawProbe& p) { hidden = p.vertices(); });
  EXPECT_GE(charged - neutral, 2 * 4);  // two more glyph quads
  EXPECT_EQ(hidden, neutral);
}

TEST_F(CanvasPainting, DepthFadesTheFarBondsTowardsWhite) {
  MoleculeGraph g;
  for (int i = 0; i < 4; ++i) g.add_atom(6, 0, 0, 0, -1, 0, false, float(i), 0, float(i) * 0.5f);
  for (int i = 0; i < 3; ++i) g.add_bond(i, i + 1);
  app.editor.graph = g;
  // Each bond fades by how far its mean z lies behind the front: 1/6 for the
  // nearest, 5/6 for the farthest (65 % of that towards white).
  auto faded = [&](int bond) {
    return argb_to_imgui(colour_argb(depth_faded_color(g, bond, true, 0, 1.5f, "#1a1a1a")));
  };
  paint([&](DrawProbe& p) {
    const ImU32 near = faded(2), far = faded(0);
    EXPECT_NE(near, far);
    EXPECT_TRUE(p.near(near, at(2.5f, 0), 22));
    EXPECT_FALSE(p.near(near, at(0.5f, 0), 22));
    EXPECT_TRUE(p.near(far, at(0.5f, 0), 22));
  });
  app.editor.graph = two_atoms(6, 6);  // flat: no fade
  paint([&](DrawProbe& p) { EXPECT_TRUE(p.has_colour(kInk)); });
}

TEST_F(CanvasPainting, ElementColoursSplitALabelFromItsHydrogens) {
  app.editor.graph = two_atoms(6, 8);
  app.editor.style.element_color[8] = "#FF0000";
  paint([&](DrawProbe& p) {
    EXPECT_TRUE(p.has_colour(kRed));  // "O" red, "H" in the default ink
    const DrawBox red = p.box(kRed);
    EXPECT_LT(red.x1, at(1, 0).x + 8);
  });
  app.editor.style.element_color[8] = "#000000";  // black counts as no colour
  paint([&](DrawProbe& p) { EXPECT_FALSE(p.has_colour(kRed)); });
}

TEST_F(CanvasPainting, LiveWarningsMarkATexasCarbonOnlyAfterTheButtonIsReleased) {
  MoleculeGraph g;
  g.add_atom(6, 0, 0, 0, -1, 0, false, 0, 0, 0);
  for (int i = 0; i < 5; ++i) {
    const float a = float(i) * 1.2566f;
    g.add_atom(6, 0, 0, 0, -1, 0, false, std::cos(a), std::sin(a), 0);
    g.add_bond(0, i + 1);
  }
  app.editor.graph = g;
  const ImU32 ring = IM_COL32(0xDC, 0x1E, 0x1E, 0xFF), star = IM_COL32(0xEE, 0xAB, 0x14, 0xFF);
  paint([&](DrawProbe& p) { EXPECT_FALSE(p.has_colour(ring)); });
  app.settings.live_warnings = true;
  ui.mouse_down(0);
  paint(nullptr);
  EXPECT_FALSE(app.caches.live_warning_cache.valid);  // not while the button is held
  ui.mouse_up(0);
  paint([&](DrawProbe& p) {
    EXPECT_TRUE(p.near(ring, at(0, 0), 14));
    EXPECT_TRUE(p.near(star, ImVec2(at(0, 0).x + 11, at(0, 0).y - 13), 7));
  });
  EXPECT_TRUE(app.caches.live_warning_cache.valid);
}

TEST_F(CanvasPainting, TypedLabelsBypassTheLabelCacheAndLooksPaintWithTheirOwnStyle) {
  app.editor.graph = two_atoms(6, 8);
  paint(nullptr);
  EXPECT_TRUE(app.caches.label_text_cache.valid);
  app.atom_label_texts[0] = "Me";
  int with_typed = 0;
  paint([&](DrawProbe& p) { with_typed = p.vertices(); });
  EXPECT_FALSE(app.caches.label_text_cache.valid);
  EXPECT_TRUE(app.caches.label_text_cache.texts.count(0) == 0);
  EXPECT_GT(with_typed, 0);
  app.atom_label_texts.clear();

  // Two molecules; every atom of the second carries look 1 with a thick stroke.
  MoleculeGraph g = two_atoms(6, 6);
  g.add_atom(6, 0, 0, 0, -1, 0, false, 0, 2, 0);
  g.add_atom(6, 0, 0, 0, -1, 0, false, 1, 2, 0);
  g.add_bond(2, 3);
  g.atoms[2].mol_slot = g.atoms[3].mol_slot = 1;
  g.bonds[0].color = 0x00C000;
  g.bonds[1].color = 0xFF0000;
  app.editor.graph = g;
  FragmentLook look;
  look.style = app.editor.style;
  look.style.bond_width = 6;
  app.document.sheets[0].objects[0].as_fragment()->looks.push_back(look);
  paint([&](DrawProbe& p) {
    EXPECT_NEAR(p.box(kGreen).height() + 1, 1.8f, 0.1f);
    EXPECT_NEAR(p.box(kRed).height() + 1, 6, 0.1f);
  });
}

// The parts that carry their own look are split off once per change of the
// working structure, not once per frame: a frame of an unchanged structure
// paints the parts it kept.
TEST_F(CanvasPainting, LookPartsAreSplitOncePerChangeOfTheStructure) {
  constexpr ImU32 kBlue = IM_COL32(0x00, 0x00, 0xFF, 0xFF);
  MoleculeGraph g = two_atoms(6, 6);
  g.add_atom(6, 0, 0, 0, -1, 0, false, 0, 2, 0);
  g.add_atom(6, 0, 0, 0, -1, 0, false, 1, 2, 0);
  g.add_bond(2, 3);
  g.atoms[2].mol_slot = g.atoms[3].mol_slot = 1;
  g.bonds[1].color = 0xFF0000;
  app.editor.graph = g;
  FragmentLook look;
  look.style = app.editor.style;
  app.document.sheets[0].objects[0].as_fragment()->looks.push_back(look);
  paint([&](DrawProbe& p) { EXPECT_TRUE(p.has_colour(kRed)); });
  LookSplitCache& kept = app.caches.look_split;
  ASSERT_TRUE(kept.valid && kept.split);
  ASSERT_EQ(kept.parts.size(), 1u);
  EXPECT_EQ(kept.parts[0].look, 1);
  EXPECT_EQ(kept.parts[0].graph.live_atom_count, 2);
  EXPECT_EQ(kept.painted.live_atom_count, 2);
  EXPECT_EQ(kept.parts[0].depiction_key, depiction_key(kept.parts[0].graph));
  // Marked in the kept part only (its key with it): the next frame paints the mark.
  kept.parts[0].graph.bonds[0].color = 0x0000FF;
  kept.parts[0].depiction_key = depiction_key(kept.parts[0].graph);
  paint([&](DrawProbe& p) {
    EXPECT_TRUE(p.has_colour(kBlue));
    EXPECT_FALSE(p.has_colour(kRed));
  });
  // An edit of the structure splits it again.
  app.editor.graph.atoms[3].x += 0.5f;
  paint([&](DrawProbe& p) {
    EXPECT_TRUE(p.has_colour(kRed));
    EXPECT_FALSE(p.has_colour(kBlue));
  });
  // Without looks nothing is kept.
  app.document.sheets[0].objects[0].as_fragment()->looks.clear();
  paint(nullptr);
  EXPECT_FALSE(app.caches.look_split.valid);
}

TEST_F(CanvasPainting, DamagedInputStillPaintsAndNeverHangs) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  MoleculeGraph g = two_atoms(6, 8, 1e6f, 1e6f);
  g.add_atom(7, 0, 0, 0, -1, 0, false, nan, nan, nan);
  g.add_atom(6, 0, 0, 0, -1, 0, false, 3.4e38f, -3.4e38f, 0);
  g.add_bond(1, 2);
  g.add_bond(2, 3);
  app.editor.graph = g;
  app.settings.label_rs = app.settings.label_ez = app.settings.label_ch_pka = app.settings.live_warnings = true;
  for (float zoom : {4.0f, 0.0f, 1e-30f, 60.0f}) {
    app.view.view_zoom = zoom;
    paint([](DrawProbe& p) { EXPECT_GT(p.vertices(), 0); });
  }
  app.document.sheets.clear();  // no active sheet at all
  app.document.active_sheet = 3;
  paint([](DrawProbe& p) { EXPECT_GT(p.vertices(), 0); });
}

// A view or page that left the finite numbers (a zoom fitted to a drawing of
// infinite extent) paints no page and hands the draw list no infinite or NaN
// rectangle: Dear ImGui's rounded rectangles turn one into a crash.
TEST_F(CanvasPainting, ANonFinitePageOrViewPaintsNoPage) {
  const float inf = std::numeric_limits<float>::infinity(), nan = std::numeric_limits<float>::quiet_NaN();
  const struct {
    float width, zoom;
    quorvane::VecPt pan;
  } cases[] = {
      {297, 4, {-inf, 0}}, {297, 4, {nan, nan}}, {3e38f, 1e10f, {0, 0}}, {297, inf, {0, 0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.width);
    app.document.sheets[0].page_width = c.width;
    app.view.view_zoom = c.zoom;
    app.view.view_pan = c.pan;
    paint([](DrawProbe& p) {
      for (const ImVec2& v : p.all_points()) ASSERT_TRUE(std::isfinite(v.x) && std::isfinite(v.y));
    });
  }
}
