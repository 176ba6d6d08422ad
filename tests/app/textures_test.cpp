#include "app/textures.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "app_test_support.h"
#include "support/imgui_harness.h"

using qvtest::FakeUploads;
using qvtest::ScratchFolder;

namespace {

void opaque(int x, int y, uint8_t* p) {
  p[0] = uint8_t(x), p[1] = uint8_t(y), p[2] = 100, p[3] = 255;
}

std::vector<uint8_t> png_bytes(const ScratchFolder& dir, int w, int h) {
  const std::string path = qvtest::write_png(dir.file("img.png"), w, h, opaque);
  std::vector<uint8_t> bytes;
  EXPECT_TRUE(quorvane::read_file_bytes(path, bytes));
  return bytes;
}

class TexturesTest : public ::testing::Test {
 protected:
  void SetUp() override { quorvane::reset_texture_caches(); }
  void TearDown() override { quorvane::reset_texture_caches(); }
  ScratchFolder home;
  qvtest::ScopedEnv env{"QUORVANE_HOME", home.path()};
  FakeUploads uploads;
};

}  // namespace

TEST_F(TexturesTest, PictogramsHalveThenResampleToTheAskedSquare) {
  qvtest::write_png(home.file("data/clipart/conditions/wide.png"), 512, 256, opaque);
  qvtest::write_png(home.file("data/clipart/conditions/small.png"), 40, 40, opaque);
  const quorvane::TextureRef* wide = quorvane::condition_icon_texture("wide", 48);
  ASSERT_NE(wide, nullptr);
  EXPECT_EQ(std::pair(wide->width, wide->height), std::pair(48, 24));
  const quorvane::TextureRef* small = quorvane::condition_icon_texture("small", 48);
  ASSERT_NE(small, nullptr);
  EXPECT_EQ(std::pair(small->width, small->height), std::pair(48, 48));
  // Another size is another entry and another texture; the same size is cached.
  const quorvane::TextureRef* wide32 = quorvane::condition_icon_texture("wide", 32);
  ASSERT_NE(wide32, nullptr);
  EXPECT_NE(wide32, wide);
  EXPECT_EQ(quorvane::condition_icon_texture("wide", 48), wide);
  EXPECT_EQ(uploads.sizes.size(), 3u);
}

TEST_F(TexturesTest, MissingPictogramIsRememberedAndUnsafeNamesNeverReachTheDisk) {
  EXPECT_EQ(quorvane::condition_icon_texture("later", 48), nullptr);
  qvtest::write_png(home.file("data/clipart/conditions/later.png"), 8, 8, opaque);
  EXPECT_EQ(quorvane::condition_icon_texture("later", 48), nullptr);  // not retried at that size
  EXPECT_NE(quorvane::condition_icon_texture("later", 16), nullptr);  // another key
  qvtest::write_png(home.file("data/secret.png"), 8, 8, opaque);
  EXPECT_EQ(quorvane::condition_icon_texture("../../secret", 16), nullptr);
  EXPECT_EQ(quorvane::condition_icon_texture("a/b", 16), nullptr);
  EXPECT_EQ(quorvane::condition_icon_texture("", 16), nullptr);
  EXPECT_EQ(quorvane::condition_icon_texture("later", 0), nullptr);
}

TEST_F(TexturesTest, IconsPreferTheProgramDataFolderOverTheWorkingFolder) {
  ScratchFolder exe, cwd;
  qvtest::ScopedExeFolder scoped(exe.path());
  qvtest::write_png(exe.file("data/icons/pick.png"), 5, 3, opaque);
  qvtest::write_png(cwd.file("icons/pick.png"), 7, 7, opaque);
  const auto old = std::filesystem::current_path();
  std::filesystem::current_path(cwd.path());
  const quorvane::TextureRef* icon = quorvane::icon_texture("pick");
  const quorvane::TextureRef* none = quorvane::icon_texture("absent");
  std::filesystem::current_path(old);
  ASSERT_NE(icon, nullptr);
  EXPECT_EQ(icon->width, 5);
  EXPECT_EQ(none, nullptr);
  EXPECT_EQ(quorvane::icon_texture("pick"), icon);
}

TEST_F(TexturesTest, PlacedImagesUseFullLevelsAndResampledTextures) {
  qvtest::ImGuiHarness ui;
  const std::vector<uint8_t> bytes = png_bytes(home, 200, 100);
  const quorvane::TextureRef* full = nullptr;
  ui.frame([&] { full = quorvane::image_texture(1, 1, bytes, 190, 95, false); });
  ASSERT_NE(full, nullptr);
  EXPECT_EQ(full->width, 200);  // 95 % of the size draws from the full texture

  // Below half size and changing every frame: halving levels, no resampling.
  ui.set_frame_time(0.02f);
  const quorvane::TextureRef* t = nullptr;
  for (int i = 0; i < 5; ++i)
    ui.frame([&] { t = quorvane::image_texture(1, 1, bytes, 40.0f + float(i), 20, false); });
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(t->width, 50);  // level 2 (200 -> 100 -> 50)
  // Still for 0.12 s: a resampled texture of exactly that size, kept within one pixel.
  ui.set_frame_time(0.07f);
  for (int i = 0; i < 3; ++i)
    ui.frame([&] { t = quorvane::image_texture(1, 1, bytes, 44, 20, false); });
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(std::pair(t->width, t->height), std::pair(44, 20));
  const quorvane::TextureRef* again = nullptr;
  ui.frame([&] { again = quorvane::image_texture(1, 1, bytes, 45, 21, false); });
  EXPECT_EQ(std::pair(again->width, again->height), std::pair(44, 20));

  // An export frame makes the resampled texture in the first call.
  ui.frame([&] { t = quorvane::image_texture(2, 7, bytes, 30, 15, true); });
  EXPECT_EQ(std::pair(t->width, t->height), std::pair(30, 15));
}

// A picture larger than a canvas shows is kept and uploaded halved to the longest
// side kept, not at its own size.
TEST_F(TexturesTest, PlacedImagesLargerThanTheKeptSideAreHalvedFirst) {
  qvtest::ImGuiHarness ui;
  const std::vector<uint8_t> wide = png_bytes(home, 2 * quorvane::kMaxImageTextureSide + 400, 6);
  const quorvane::TextureRef* t = nullptr;
  ui.frame([&] { t = quorvane::image_texture(3, 1, wide, 9000, 6, false); });
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(std::pair(t->width, t->height), std::pair(quorvane::kMaxImageTextureSide / 2 + 100, 1));
  ASSERT_EQ(uploads.sizes.size(), 1u);
  EXPECT_EQ(uploads.sizes[0].first, quorvane::kMaxImageTextureSide / 2 + 100);
}

TEST_F(TexturesTest, PlacedImageRevisionsDecodeAgainAndFailuresStick) {
  qvtest::ImGuiHarness ui;
  const std::vector<uint8_t> good = png_bytes(home, 20, 10);
  const std::vector<uint8_t> bad = {1, 2, 3, 4};
  ui.frame([&] {
    EXPECT_EQ(quorvane::image_texture(9, 1, bad, 20, 10, false), nullptr);
    const size_t before = uploads.sizes.size();
    EXPECT_EQ(quorvane::image_texture(9, 1, good, 20, 10, false),
              nullptr);  // same revision: not decoded again
    EXPECT_EQ(uploads.sizes.size(), before);
    const quorvane::TextureRef* t = quorvane::image_texture(9, 2, good, 20, 10, false);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->width, 20);
  });
}

// The pictures on show share the budget of decoded bytes: one that would pass it
// is not decoded, is counted once for the status line, and is decoded once the
// pictures no longer drawn have given their share back.
TEST_F(TexturesTest, PicturesOnShowShareTheDecodedBudget) {
  qvtest::ImGuiHarness ui;
  const std::vector<uint8_t> bytes = png_bytes(home, 20, 10);  // 800 decoded bytes
  quorvane::set_picture_budget(2000);
  quorvane::ImageMiss miss[3] = {};
  const quorvane::TextureRef* t[3] = {};
  for (int frame = 0; frame < 2; ++frame)
    ui.frame([&] {
      for (int k = 0; k < 3; ++k) t[k] = quorvane::image_texture(uint64_t(k + 1), 1, bytes, 20, 10, false, &miss[k]);
    });
  EXPECT_NE(t[0], nullptr);
  EXPECT_NE(t[1], nullptr);
  EXPECT_EQ(t[2], nullptr);
  EXPECT_EQ(miss[2], quorvane::ImageMiss::over_budget);
  EXPECT_EQ(quorvane::take_budget_refusals(), 1);  // once, not once a frame
  EXPECT_EQ(uploads.sizes.size(), 2u);
  // While it waits its bytes are not checked again (the same revision has the
  // same bytes): handed others, it still waits for room.
  ui.frame([&] {
    for (int k = 0; k < 2; ++k) t[k] = quorvane::image_texture(uint64_t(k + 1), 1, bytes, 20, 10, false, &miss[k]);
    t[2] = quorvane::image_texture(3, 1, {1, 2, 3}, 20, 10, false, &miss[2]);
  });
  EXPECT_EQ(miss[2], quorvane::ImageMiss::over_budget);
  // The first goes off the view for two frames: the third takes its share.
  for (int frame = 0; frame < 2; ++frame)
    ui.frame([&] {
      for (int k = 1; k < 3; ++k) t[k] = quorvane::image_texture(uint64_t(k + 1), 1, bytes, 20, 10, false, &miss[k]);
    });
  EXPECT_NE(t[2], nullptr);
  EXPECT_EQ(miss[2], quorvane::ImageMiss::none);
  EXPECT_EQ(quorvane::take_budget_refusals(), 0);
  quorvane::set_picture_budget(0);
  EXPECT_EQ(quorvane::picture_budget(), quorvane::kPictureBudgetBytes);
}

// A picture drawn on the last frame is still on show: one asked for earlier in
// this frame does not take its share, however the frame orders them.
TEST_F(TexturesTest, APictureShownOnTheLastFrameKeepsItsShare) {
  qvtest::ImGuiHarness ui;
  const std::vector<uint8_t> bytes = png_bytes(home, 20, 10);  // 800 decoded bytes
  quorvane::set_picture_budget(1600);
  quorvane::ImageMiss miss = quorvane::ImageMiss::none;
  ui.frame([&] {
    for (uint64_t k = 1; k <= 2; ++k) EXPECT_NE(quorvane::image_texture(k, 1, bytes, 20, 10, false), nullptr);
  });
  ASSERT_EQ(uploads.sizes.size(), 2u);
  ui.frame([&] {
    EXPECT_EQ(quorvane::image_texture(3, 1, bytes, 20, 10, false, &miss), nullptr);
    for (uint64_t k = 1; k <= 2; ++k) EXPECT_NE(quorvane::image_texture(k, 1, bytes, 20, 10, false), nullptr);
  });
  EXPECT_EQ(miss, quorvane::ImageMiss::over_budget);
  EXPECT_EQ(uploads.sizes.size(), 2u) << "a picture on show was decoded again";
}

// A picture cut short is not decoded (a BMP would come out with black rows): the
// placeholder says it is damaged.
TEST_F(TexturesTest, CutShortPicturesAreNotDecoded) {
  qvtest::ImGuiHarness ui;
  std::vector<uint8_t> png = png_bytes(home, 20, 10);
  png.resize(png.size() - 20);
  std::vector<uint8_t> bmp(54 + 12 * 4, 0);  // 4 x 4 pixels, 24 bits: rows of 12 bytes
  bmp[0] = 'B', bmp[1] = 'M', bmp[10] = 54, bmp[14] = 40, bmp[18] = 4, bmp[22] = 4, bmp[26] = 1, bmp[28] = 24;
  ui.frame([&] {
    quorvane::ImageMiss miss = quorvane::ImageMiss::none;
    EXPECT_NE(quorvane::image_texture(1, 1, bmp, 4, 4, false, &miss), nullptr);
    bmp.resize(54 + 12 * 3);
    for (const std::vector<uint8_t>* cut : {&png, &bmp}) {
      EXPECT_EQ(quorvane::image_texture(uint64_t(cut->size()), 1, *cut, 20, 10, false, &miss), nullptr);
      EXPECT_EQ(miss, quorvane::ImageMiss::damaged);
    }
    EXPECT_EQ(quorvane::image_texture(9, 1, {1, 2, 3}, 20, 10, false, &miss), nullptr);
    EXPECT_EQ(miss, quorvane::ImageMiss::undecodable);
  });
}
