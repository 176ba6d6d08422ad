#include "workspace/sheets/image_placement.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>

#include "menu_fixtures.h"

namespace {

class ImagePlacementTest : public qvtest::MenuTest {
 protected:
  std::vector<uint8_t> png(int w, int h) {
    const std::string path = qvtest::write_png(dir.file("p.png"), w, h, [](int, int, uint8_t* p) {
      p[0] = p[1] = p[2] = 90, p[3] = 255;
    });
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
  }
  const quorvane::PlacedImage& last() {
    return app->document.sheets[0].objects.back().get<quorvane::PlacedImage>();
  }
};

}  // namespace

TEST_F(ImagePlacementTest, NaturalSizeNeverGrowsNorCoversMoreThanSixtyPercent) {
  const float none = NAN;
  struct Case {
    int w, h;
    float width;
    float want_w, want_h;
  };
  const Case cases[] = {
      {1920, 1080, 0, 178.2f, 100.2375f},  // 508 x 285.75 mm scaled by 0.6 x 297 / 508
      {96, 96, 0, 25.4f, 25.4f},           // small pictures are never enlarged
      {200, 100, 50, 50, 25},
  };
  for (const Case& c : cases) {
    const std::vector<uint8_t> bytes = png(c.w, c.h);
    const int32_t id = place_image_bytes(*app, bytes, none, none, c.width);
    ASSERT_GT(id, 0);
    const quorvane::PlacedImage& im = last();
    EXPECT_EQ(im.id, id);
    EXPECT_NEAR(im.w, c.want_w, 0.01f) << c.w;
    EXPECT_NEAR(im.h, c.want_h, 0.01f) << c.w;
    EXPECT_NEAR(im.x + im.w / 2, 148.5f, 0.01f);  // centred on the A4 landscape page
    EXPECT_NEAR(im.y + im.h / 2, 105.0f, 0.01f);
    EXPECT_EQ(im.data, bytes);
    EXPECT_EQ(std::pair(im.pxw, im.pxh), std::pair(c.w, c.h));
    EXPECT_EQ(app->selection.current_object, id);
  }
  EXPECT_EQ(last().z, 3);  // one above the highest object on the sheet
}

// A picture is placed by the size its header gives, without decoding it; one of
// more pixels than a picture may decode to is refused at once.
TEST_F(ImagePlacementTest, PicturesArePlacedByTheirHeadersSize) {
  std::vector<uint8_t> header = png(1, 1);
  auto claim = [&](uint32_t w, uint32_t h) {
    for (int k = 0; k < 4; ++k) {
      header[size_t(16 + k)] = uint8_t(w >> (24 - 8 * k));
      header[size_t(20 + k)] = uint8_t(h >> (24 - 8 * k));
    }
    return header;
  };
  const int32_t id = place_image_bytes(*app, claim(8000, 8000), NAN, NAN, 0);
  ASSERT_GT(id, 0);
  EXPECT_EQ(std::pair(last().pxw, last().pxh), std::pair(8000, 8000));
  const size_t n = app->document.sheets[0].objects.size();
  EXPECT_EQ(place_image_bytes(*app, claim(12000, 12000), NAN, NAN, 0), 0);
  EXPECT_EQ(app->document.sheets[0].objects.size(), n);
}

TEST_F(ImagePlacementTest, AGivenCentreAndUndecodableBytes) {
  const int32_t id = place_image_bytes(*app, png(10, 20), 30, 40, 0);
  ASSERT_GT(id, 0);
  EXPECT_NEAR(last().x, 30 - last().w / 2, 1e-4f);
  EXPECT_NEAR(last().y, 40 - last().h / 2, 1e-4f);
  const size_t n = app->document.sheets[0].objects.size();
  EXPECT_EQ(place_image_bytes(*app, {}, 0, 0, 0), 0);
  EXPECT_EQ(place_image_bytes(*app, {1, 2, 3}, 0, 0, 0), 0);
  EXPECT_FALSE(insert_image_file(*app, dir.file("missing.png")));
  EXPECT_EQ(app->document.sheets[0].objects.size(), n);
}
