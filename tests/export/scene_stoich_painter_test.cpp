// A stoichiometry table drawn onto a scene: the table's pen over the scene
// painter, table millimetres times the scale, table colours blended over white.
#include <gtest/gtest.h>

#include "depict/painter.h"
#include "reaction/stoich_painter.h"

namespace quorvane {
namespace {

TEST(SceneStoichPainter, ColoursWidthsAndEmptyInput) {
  VectorScene scene;
  const TextMeasure measure = approx_text_size;
  ScenePainter painter(scene, measure);
  stoichtab::TablePen p(painter, {{3.78f, 0, 0}, 0.5f});
  p.fill_rect(0, 0, 1, 1, 0x00FFFFFFu, 0);  // alpha 0: nothing
  EXPECT_TRUE(scene.items.empty());
  p.fill_rect(0, 0, 1, 2, 0xFF0000FFu, 0.5f);  // opaque red, red in the lowest byte
  ASSERT_EQ(scene.items.size(), 1u);
  EXPECT_EQ(scene.items[0].fill, "#FF0000");
  EXPECT_FLOAT_EQ(scene.items[0].radius, 3.78f * 0.5f);
  p.stroke_rect(0, 0, 1, 1, 0xFF000000u, 0, 0.1f);
  EXPECT_FLOAT_EQ(scene.items[1].stroke_width, 0.5f);
  EXPECT_EQ(scene.items[1].points.size(), 4u);
  p.text(1, 1, 2, 0x800000FFu, "");
  EXPECT_EQ(scene.items.size(), 2u);
  p.text(1, 1, 2, 0x800000FFu, "ab");
  EXPECT_EQ(scene.items[2].fill, "#FF7F7F");
  EXPECT_EQ(scene.items[2].font_family, "Aptos");
  EXPECT_FLOAT_EQ(scene.items[2].runs[0].size, 7.56f);
  EXPECT_NEAR(p.text_width("abcd", 2), 0.55f * 2 * 4, 1e-5f);
}

}  // namespace
}  // namespace quorvane
