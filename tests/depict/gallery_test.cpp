// Depictions of a fixed set of structures and of every arrow and graphic
// kind, written as SVG into the build folder (test-artifacts/gallery) so they
// can be looked at. The files must parse as XML and render with librsvg; the
// assertions check label placement and bond geometry on real font metrics.
#include <gtest/gtest.h>

#include <cmath>
#include <map>

#include "depict/arrows.h"
#include "depict/atom_labels.h"
#include "depict/bond_strokes.h"
#include "depict/graphics.h"
#include "depict/structure_scene.h"
#include "depict/svg_writer.h"
#include "support/font_metrics.h"
#include "support/oracle.h"
#include "support/structure_fixtures.h"
#include "support/svg_check.h"

namespace quorvane {
namespace {

using testing::TrueTypeMetrics;

// The scene is built from this very graph, and the map turns its atom coordinates into scene
// positions, so the three must stay together for a test to compare them.
struct Depiction {
  MoleculeGraph graph;
  VectorScene scene;
  SceneMap map;
};

// Each test builds its scenes and writes them through save(), which records the path; TearDown
// then checks the recorded files after the test body has run.
class Gallery : public ::testing::Test {
 protected:
  // Later code dereferences font_ without a check, so the requirement is stated here, before a
  // test body can run.
  void SetUp() override {
    font_ = TrueTypeMetrics::sans();
    QV_NEED_ORACLE(font_ != nullptr, "a TrueType sans font (fonts-liberation2)");
  }

  // The graph is moved into the result first, and the scene is built from that copy, with the map
  // filled through its pointer. The name becomes the file stem, so two depictions need different
  // names to keep both pictures.
  Depiction depict(const std::string& name, MoleculeGraph g, const Style& style = Style{}) {
    Depiction d{std::move(g), {}, {}};
    d.scene = build_vector_scene(d.graph, style, 0, 0, font_->measurer(), &d.map, font_->ink_provider());
    save(name, d.scene);
    return d;
  }

  // Returns nothing because the fatal gtest assertions work only in void functions. A failed write
  // ends this function alone: the path is not recorded, and the caller goes on.
  void save(const std::string& name, const VectorScene& scene) {
    const std::string path = testing::artifact_dir("gallery") + "/" + name + ".svg";
    ASSERT_TRUE(testing::write_text_file(path, write_svg(scene)));
    written_.push_back(path);
  }

  // Every written file parses and renders to a picture of the scene's size.
  void TearDown() override {
    if (written_.empty()) return;
    EXPECT_EQ(testing::xml_problems(written_), "");
    for (const std::string& svg : written_) {
      // Swaps the four characters of ".svg" for the new ending: benzene.svg gives benzene.png
      // beside it.
      const std::string png = svg.substr(0, svg.size() - 4) + ".png";
      // A fatal failure here ends the whole loop, so the pictures after the first bad one go
      // unchecked.
      ASSERT_TRUE(testing::render_svg_to_png(svg, png)) << svg;
      testing::RgbaImage img;
      ASSERT_TRUE(testing::load_png(png, img)) << png;
      EXPECT_GT(img.width, 10);
      bool inked = false;
      // Steps over four bytes a pixel and reads the first channel; one value below 128 is enough
      // to count as ink and stops the search.
      for (size_t i = 0; i + 3 < img.pixels.size() && !inked; i += 4) inked = img.pixels[i] < 128;
      EXPECT_TRUE(inked) << png << " is blank";
    }
  }

  // Scales the model position first and then adds the offset, so the model origin lands on (dx,
  // dy), which several tests use as a known centre.
  VecPt at(const Depiction& d, int atom) const {
    const AtomRecord& a = d.graph.atoms[size_t(atom)];
    return {d.map.scale * a.x + d.map.dx, d.map.scale * a.y + d.map.dy};
  }

  // The glyph ink of every text the scene draws, each run where the scene sets it.
  std::vector<labelink::InkBox> label_ink(const Depiction& d) const {
    std::vector<labelink::InkBox> all;
    std::vector<labelink::GlyphInk> glyphs;
    for (const SceneItem& it : d.scene.items) {
      if (it.kind != kSceneText || it.points.empty()) continue;
      for (const SceneTextRun& r : it.runs) {
        ChemRun run;
        run.text = r.text;
        // The buffer is shared by all runs, so it is emptied before each one to keep earlier
        // glyphs out.
        glyphs.clear();
        font_->ink_provider()(run, r.size, glyphs);
        // Glyph boxes are relative to the pen and to the top of the run; the text's first point
        // plus the run's own shift gives both in scene units.
        float pen = it.points[0].x + r.dx;
        const float top = it.points[0].y + r.dy;
        for (const labelink::GlyphInk& g : glyphs) {
          // Boxes without width or height are dropped, which also keeps the radii that
          // expect_bonds_clear_labels divides by above zero.
          if (g.visible && g.x1 > g.x0 && g.y1 > g.y0)
            all.push_back({pen + g.x0, top + g.y0, pen + g.x1, top + g.y1, g.is_round});
          // Moves on for invisible glyphs too, or the letters after a space would sit too far
          // left.
          pen += g.advance;
        }
      }
    }
    return all;
  }

  // No corner of a filled bond polygon lies in a glyph's ink.
  void expect_bonds_clear_labels(const Depiction& d) const {
    const auto ink = label_ink(d);
    for (const SceneItem& it : d.scene.items) {
      if (it.kind != kScenePolygon || it.fill.empty()) continue;
      for (const VecPt& p : it.points)
        for (const labelink::InkBox& b : ink) {
          bool inside;
          // A round glyph is tested as the ellipse inscribed in its box, so a bond may reach into
          // the empty corners around an O.
          if (b.is_round) {
            const float cx = (b.x0 + b.x1) / 2, cy = (b.y0 + b.y1) / 2;
            const float rx = (b.x1 - b.x0) / 2, ry = (b.y1 - b.y0) / 2;
            inside = std::pow((p.x - cx) / rx, 2.0f) + std::pow((p.y - cy) / ry, 2.0f) < 1;
          } else {
            // The comparisons are strict: a corner exactly on the edge of the box passes.
            inside = p.x > b.x0 && p.x < b.x1 && p.y > b.y0 && p.y < b.y1;
          }
          EXPECT_FALSE(inside) << "bond corner (" << p.x << ", " << p.y << ") inside label ink";
        }
    }
  }

  // Compares the whole first run, so "O" does not find "OH". The pointer leads into the scene's
  // own items and is valid only while that scene lives unchanged; null means no match.
  const SceneItem* text_with(const VectorScene& s, const std::string& first_run) const {
    for (const SceneItem& it : s.items)
      if (it.kind == kSceneText && !it.runs.empty() && it.runs[0].text == first_run) return &it;
    return nullptr;
  }

  std::shared_ptr<const TrueTypeMetrics> font_;
  std::vector<std::string> written_;
};

TEST_F(Gallery, BenzeneInnerLinesSitInsideTheRing) {
  const Depiction d = depict("benzene", testing::benzene_fixture(false));
  const VecPt centre{d.map.dx, d.map.dy};
  const float axis = 40 * std::cos(float(M_PI) / 6), inner = axis - 6;
  int inner_lines = 0;
  for (const SceneItem& it : d.scene.items) {
    if (it.kind != kScenePolygon || it.points.size() != 4) continue;
    VecPt mid{0, 0};
    for (const VecPt& p : it.points) mid = {mid.x + p.x / 4, mid.y + p.y / 4};
    // The distance of the midpoint tells the lines apart: a polygon centred on the ring bond
    // itself lies 6 further out and is skipped.
    if (std::fabs(std::hypot(mid.x - centre.x, mid.y - centre.y) - inner) > 0.01f) continue;
    ++inner_lines;
    // Trimmed at both ends onto the bisector toward the ring neighbours.
    const float length = std::hypot(it.points[2].x - it.points[1].x, it.points[2].y - it.points[1].y);
    // Each end loses 6 / tan 60° = 3.46, so 33.07 of the 40 remain.
    EXPECT_NEAR(length, 40 - 2 * 6 / std::tan(float(M_PI) / 3), 0.01f);
  }
  EXPECT_EQ(inner_lines, 3);
}

TEST_F(Gallery, CaffeineLabelsCentreTheirAtoms) {
  const Depiction d = depict("caffeine", testing::caffeine_fixture());
  expect_bonds_clear_labels(d);
  // Single letters are centred on their atoms, the carbonyl oxygens' too, whose
  // bonds leave vertically or sideways.
  int centred = 0;
  for (int32_t a : d.graph.atom_slots()) {
    const std::string text = atom_label_text(d.graph, a, Style{});
    if (text != "O" && text != "N") continue;
    const VecPt p = at(d, a);
    // A text's point is its top left corner, so half the measured width and 13.5, half of the font
    // size 27, must lead to the atom.
    bool found = false;
    for (const SceneItem& it : d.scene.items)
      found |= it.kind == kSceneText && it.runs.size() == 1 && it.runs[0].text == text &&
               std::fabs(it.points[0].x + font_->measure(text, 27).x / 2 - p.x) < 1e-3f &&
               std::fabs(it.points[0].y + 13.5f - p.y) < 1e-3f;
    EXPECT_TRUE(found) << text << " of atom " << a;
    ++centred;
  }
  EXPECT_EQ(centred, 6);  // two O, four N
}

TEST_F(Gallery, SteroidWedgesAndHashes) {
  const Depiction d = depict("steroid", testing::steroid_fixture());
  expect_bonds_clear_labels(d);
  int wedges = 0, hash_bonds = 0;
  for (int32_t b : d.graph.bond_slots()) {
    // The comparisons add 0 or 1, so these are counts of the bonds by stereo kind, taken from the
    // graph to hold against the drawn shapes.
    wedges += d.graph.bonds[size_t(b)].stereo == BS_WEDGE;
    hash_bonds += d.graph.bonds[size_t(b)].stereo == BS_HASH;
  }
  ASSERT_GT(wedges, 0);
  ASSERT_GT(hash_bonds, 0);
  // A wedge is a quadrilateral 2 x 0.35 w wide at its narrow end (w 2) and about W (6) at its
  // wide end, wider where the wide corners bend onto a continuing bond.
  int wedge_polys = 0, hash_marks = 0;
  for (const SceneItem& it : d.scene.items) {
    if (it.kind != kScenePolygon || it.points.size() != 4) continue;
    // Points 0 and 3 form the narrow end and 1 and 2 the wide end; this relies on the order in
    // which the corners are stored.
    const float narrow = std::hypot(it.points[0].x - it.points[3].x, it.points[0].y - it.points[3].y);
    const float wide = std::hypot(it.points[1].x - it.points[2].x, it.points[1].y - it.points[2].y);
    // 2 x 0.35 x 2 gives the 1.4; the range for the wide end admits both the plain 6 and a bent,
    // wider one.
    if (std::fabs(narrow - 1.4f) < 0.01f && wide > 5.5f && wide < 12) ++wedge_polys;
    const float along = std::hypot(it.points[1].x - it.points[0].x, it.points[1].y - it.points[0].y);
    // Equal ends set a hash mark apart from a wedge, and its thickness is the stroke width of 2.
    if (std::fabs(along - 2) < 0.01f && std::fabs(narrow - wide) < 0.01f) ++hash_marks;  // one hash: w thick
  }
  EXPECT_EQ(wedge_polys, wedges);
  // A lower bound, since the number of marks in a hashed bond is not fixed here; two are the least
  // for each.
  EXPECT_GE(hash_marks, 2 * hash_bonds);
  const SceneItem* oh = text_with(d.scene, "OH");
  ASSERT_NE(oh, nullptr);
}

TEST_F(Gallery, SaltChargesFollowTheirLabels) {
  const Depiction d = depict("salt", testing::salt_fixture());
  expect_bonds_clear_labels(d);
  const SceneItem* na = text_with(d.scene, "Na");
  ASSERT_NE(na, nullptr);
  ASSERT_EQ(na->runs.size(), 2u);
  EXPECT_EQ(na->runs[1].text, "+");
  // The charge starts one unit after the measured end of the symbol.
  EXPECT_FLOAT_EQ(na->runs[1].dx, font_->measure("Na", 27).x + 1);
  int anion = 0;
  for (const SceneItem& it : d.scene.items)
    if (it.kind == kSceneText && it.runs.size() == 2 && it.runs[0].text == "O" && it.runs[1].text == "-") ++anion;
  EXPECT_EQ(anion, 1);
}

TEST_F(Gallery, RadicalDotSitsAboveTheLabel) {
  const Depiction d = depict("radical", testing::radical_fixture());
  expect_bonds_clear_labels(d);
  const SceneItem* o = text_with(d.scene, "O");
  ASSERT_NE(o, nullptr);
  // 0.085 x 27 = 2.295, so the lower limit of 1.6 does not take effect at this font size.
  const float r = std::max(1.6f, 0.085f * 27);
  int dots = 0;
  for (const SceneItem& it : d.scene.items)
    if (it.kind == kSceneCircle && std::fabs(it.radius - r) < 1e-4f) {
      ++dots;
      EXPECT_NEAR(it.points[0].y, o->points[0].y - 2.2f * r, 1e-3);  // top of the label box, 2.2 radii up
      EXPECT_NEAR(it.points[0].x, o->points[0].x + font_->measure("O", 27).x / 2, 1e-3);
    }
  EXPECT_EQ(dots, 1);
}

TEST_F(Gallery, SandwichHaptoLines) {
  const Depiction d = depict("sandwich", testing::sandwich_fixture());
  std::vector<SceneItem> lines;
  for (const SceneItem& it : d.scene.items)
    if (it.kind == kSceneLine) lines.push_back(it);
  ASSERT_EQ(lines.size(), 2u);  // the metal contacts give way to one line per ring
  for (const SceneItem& l : lines) {
    EXPECT_FLOAT_EQ(l.points[1].x, d.map.dx);  // ends at the ring centroid
    // The absolute value covers both rings, one above and one below the origin, each 1.6 bond
    // lengths or 64 units away.
    EXPECT_NEAR(std::fabs(l.points[1].y - d.map.dy), 1.6f * 40, 1e-3);
    EXPECT_FLOAT_EQ(l.stroke_width, 2);
  }
}

TEST_F(Gallery, PolymerBracketsAndLabel) {
  const Depiction d = depict("polymer", testing::polymer_fixture());
  int lines = 0;
  // Counts each line item in the scene, so the total holds only while nothing but the brackets is
  // drawn as a line.
  for (const SceneItem& it : d.scene.items) lines += it.kind == kSceneLine;
  EXPECT_EQ(lines, 6);  // two brackets of three strokes
  const SceneItem* n = text_with(d.scene, "n");
  ASSERT_NE(n, nullptr);
  EXPECT_TRUE(n->italic);
  EXPECT_FLOAT_EQ(n->runs[0].size, 0.85f * 27);
}

TEST_F(Gallery, StyledAndAnnotatedCaffeine) {
  Style st;
  // The keys are atomic numbers: 7 is nitrogen, 8 is oxygen.
  st.element_color = {{7, "#3050F8"}, {8, "#FF0D0D"}};
  st.atom_number_mode = 1;
  st.joint_discs = true;
  st.font_family = "DejaVu Sans";
  MoleculeGraph g = testing::caffeine_fixture();
  // Numbers and highlights must be set before the graph is moved into depict().
  for (int32_t a : g.atom_slots()) g.atom_numbers[a] = std::to_string(a + 1);
  g.highlights.push_back({{1, 3, 8, 11}, {}, 0xFFD54A, 1, 5, 1, 0});
  const Depiction d = depict("caffeine_styled", std::move(g), st);
  bool coloured_n = false;
  for (const SceneItem& it : d.scene.items)
    if (it.kind == kSceneText && it.runs[0].text == "N") coloured_n = coloured_n || it.fill == "#3050F8";
  EXPECT_TRUE(coloured_n);
}

TEST_F(Gallery, ArrowsOfEveryType) {
  VectorScene s;
  s.width = 420;
  s.height = 520;
  ScenePainter painter(s);
  const ViewTransform t{4, 10, 10};
  // Walks the numeric values, so the arrow types must run without a gap from 0 to
  // ARROW_BLOCK_HOLLOW.
  for (uint8_t type = 0; type <= ARROW_BLOCK_HOLLOW; ++type) {
    PlacedArrow a;
    a.type = type;
    a.x1 = 0;
    // Rows are 10 model units apart, which the scale of 4 turns into 40 scene units.
    a.y1 = float(type) * 10;
    a.x2 = 40;
    a.y2 = a.y1;
    a.cx = 20;
    a.cy = a.y1;
    const size_t before = s.items.size();
    // A stroke of 1 would become 0.21166667 x 4 = 0.85; the lower limit of 0.5 keeps thin strokes
    // visible.
    draw_arrow_object(painter, arrow_path_points(a, t), type, std::max(a.stroke * 0.21166667f * t.scale, 0.5f),
                      0xFF1A1A1A);
    EXPECT_GT(s.items.size(), before) << int(type);
  }
  PlacedArrow bent;
  bent.x1 = 50;
  bent.y1 = 10;
  bent.x2 = 90;
  bent.y2 = 10;
  bent.cx = 70;
  // The control point lies 15 above the straight line between the ends, which bends the arrow; the
  // rows above keep it on the line.
  bent.cy = -5;
  draw_arrow_object(painter, arrow_path_points(bent, t), ARROW_MECH2E, 1.5f, 0xFF2E7D32);
  PlacedArrow curve;
  // Four points as x, y pairs.
  curve.spline = {50, 40, 60, 20, 80, 60, 90, 40};
  draw_arrow_object(painter, arrow_path_points(curve, t), ARROW_FISHHOOK, 1.5f, 0xFFC62828);
  PlacedArrow tails;
  tails.x1 = 60;
  tails.y1 = 90;
  tails.x2 = 90;
  tails.y2 = 90;
  tails.cx = 75;
  tails.cy = 90;
  tails.tails = {50, 80, 50, 100, 55, 90};
  draw_arrow_object(painter, arrow_path_points(tails, t), ARROW_SIMPLE, 1.5f, 0xFF1A1A1A);
  // Tails take a call of their own, which is given the arrow itself and not its path points.
  draw_arrow_tails(painter, tails, t, 1.5f, 0xFF1A1A1A);
  save("arrows", s);
}

TEST_F(Gallery, GraphicsOfEveryKind) {
  VectorScene s;
  s.width = 760;
  s.height = 620;
  ScenePainter painter(s);
  const ViewTransform t{4, 20, 20};
  // Each kind listed must add an item under each look, so a kind that draws nothing cannot stand
  // here; the values jump from 20 to 26.
  const uint8_t kinds[] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 26};
  const uint8_t looks[] = {0, GFLAG_DASHED, GFLAG_TINT | GFLAG_DROP_SHADOW, GFLAG_SOLID | GFLAG_ROUNDED,
                           GFLAG_SPHERE, GFLAG_END_HEAD | GFLAG_BOLD};
  int col = 0;
  for (uint8_t kind : kinds) {
    for (size_t row = 0; row < std::size(looks); ++row) {
      PlacedGraphic g;
      g.kind = kind;
      // Eleven kinds fit in a band, 16 units apart. Six looks of 12 units make a band 72 high, so
      // the twelfth kind starts again at x = 0, y = 72.
      g.x = float(col % 11) * 16;
      g.y = float(col / 11) * 72 + float(row) * 12;
      g.w = 10;
      g.h = kind == GRAPHIC_LINE ? 4 : 8;
      g.gflags = looks[row];
      // In the dashed row the even kinds get dots and the odd ones dashes, so one row shows both
      // patterns.
      g.dotted = row == 1 && kind % 2 == 0;
      g.fill = kind % 3 == 0 ? 0x2196F3 : 0;
      g.falpha = 0.8f;
      g.head0 = row == 5;
      if (kind == GRAPHIC_RECT && row == 3) g.bulge = 0.3f;
      if (kind == GRAPHIC_ELLIPSE && row == 4) g.rotate_orientation(0.7f, 0.4f, 0);
      const size_t before = s.items.size();
      draw_graphic_object(painter, g, t);
      EXPECT_GT(s.items.size(), before) << int(kind) << " look " << row;
    }
    ++col;
  }
  save("graphics", s);
}

}  // namespace
}  // namespace quorvane
