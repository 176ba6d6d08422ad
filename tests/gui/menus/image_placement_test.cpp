#include "workspace/sheets/image_placement.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>

#include "export/raster_files.h"
#include "menu_fixtures.h"
#include "support/png_bytes.h"
#include "workspace/files/open_by_type.h"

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

// A picture is placed by the size its header gives, without decoding its pixels;
// one of more pixels than a picture may decode to is refused at once.
TEST_F(ImagePlacementTest, PicturesArePlacedByTheirHeadersSize) {
  const int32_t id = place_image_bytes(*app, qvtest::black_png(8000, 8000, 1), NAN, NAN, 0);
  ASSERT_GT(id, 0);
  EXPECT_EQ(std::pair(last().pxw, last().pxh), std::pair(8000, 8000));
  const size_t n = app->document.sheets[0].objects.size();
  std::string why;
  EXPECT_EQ(place_image_bytes(*app, qvtest::black_png(12000, 12000, 1), NAN, NAN, 0, &why), 0);
  EXPECT_EQ(why, "12000 x 12000 pixels, more than 8192 x 8192 (or 16384 on a side)");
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

// A picture cut short is refused with what is missing, whatever its kind, before
// anything is placed; the whole file places.
TEST_F(ImagePlacementTest, CutShortPicturesAreRefusedWithWhatIsMissing) {
  std::vector<uint8_t> bmp(54 + 12 * 4, 0);  // 4 x 4 pixels, 24 bits: rows of 12 bytes
  bmp[0] = 'B', bmp[1] = 'M', bmp[10] = 54, bmp[14] = 40, bmp[18] = 4, bmp[22] = 4, bmp[26] = 1, bmp[28] = 24;
  const std::string gif_text("GIF89a\x01\x00\x01\x00\x80\x00\x00\xff\xff\xff\x00\x00\x00,\x00\x00\x00\x00\x01\x00\x01\x00\x00\x02\x02\x44\x01\x00;",
                             35);
  const std::vector<uint8_t> gif(gif_text.begin(), gif_text.end());
  quorvane::RasterImage grey;
  grey.width = grey.height = 8;
  grey.pixels.assign(8 * 8 * 3, 128);
  const std::vector<uint8_t> jpeg = quorvane::encode_jpeg_bytes(grey, 90);
  const std::vector<uint8_t> whole_png = png(30, 20);
  const struct {
    const char* kind;
    std::vector<uint8_t> bytes;
    size_t cut;  // bytes kept of the cut copy
    std::string missing;
  } cases[] = {
      {"PNG", whole_png, whole_png.size() / 2, "its data ends early (" + std::to_string(whole_png.size() / 2) + " bytes)"},
      {"JPEG", jpeg, jpeg.size() - 2, "its data ends early (" + std::to_string(jpeg.size() - 2) + " bytes)"},
      {"BMP", bmp, 54 + 12 * 3, "its data ends early (90 of 102 bytes)"},
      {"GIF", gif, 30, "its data ends early (30 bytes)"},
      {"GIF", gif, gif.size() - 1, "its data ends early (" + std::to_string(gif.size() - 1) + " bytes)"},  // no trailer
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.kind);
    std::string why;
    EXPECT_GT(place_image_bytes(*app, c.bytes, NAN, NAN, 0, &why), 0) << why;
    const size_t n = app->document.sheets[0].objects.size();
    const std::vector<uint8_t> cut(c.bytes.begin(), c.bytes.begin() + ptrdiff_t(c.cut));
    EXPECT_EQ(place_image_bytes(*app, cut, NAN, NAN, 0, &why), 0);
    EXPECT_EQ(why, c.missing);
    EXPECT_EQ(app->document.sheets[0].objects.size(), n);
  }
  // Opened as a file, the refusal names the file and the reason.
  std::vector<uint8_t> cut = whole_png;
  cut.resize(100);
  const std::string path = dir.write("cut.png", std::string(cut.begin(), cut.end()));
  open_files_by_type(*app, {path});
  EXPECT_EQ(status(), "ERROR: could not decode image " + path + " (its data ends early (100 bytes))");
}
