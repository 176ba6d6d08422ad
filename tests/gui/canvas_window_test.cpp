// Window tests of the canvas: the real program under Xvfb writes its window with
// -dev-shot, and a few pixel regions of the picture are checked (a structure's
// ink, the empty page, the canvas around the page) rather than whole images, so
// fonts and the software renderer do not make the test brittle.
#include <gtest/gtest.h>
#include <stb_image.h>
#include <sys/wait.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "support/scratch_folder.h"

namespace {

struct Shot {
  int w = 0, h = 0;
  std::vector<unsigned char> rgb;
  const unsigned char* at(int x, int y) const { return rgb.data() + (size_t(y) * size_t(w) + size_t(x)) * 3; }
  // Pixels in the box darker than the level on every channel.
  int dark(int x0, int y0, int x1, int y1, int level = 110) const {
    int n = 0;
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x) {
        const unsigned char* p = at(x, y);
        n += p[0] < level && p[1] < level && p[2] < level;
      }
    return n;
  }
  // The box is plain white.
  bool white(int x0, int y0, int x1, int y1) const {
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x)
        if (at(x, y)[0] < 250 || at(x, y)[1] < 250 || at(x, y)[2] < 250) return false;
    return true;
  }
};

// Runs the program in a scratch folder (its recovery store, settings and socket stay
// there) and reads the picture it writes.
bool run_shot(const quorvane::test::ScratchFolder& work, const std::vector<std::string>& files, Shot& shot,
              std::string& output) {
  const std::string png = work.file("shot.png");
  std::string cmd = "cd '" + work.path() + "' && LOCALAPPDATA='" + work.path() + "' XDG_CONFIG_HOME='" +
                    work.path() + "/config' XDG_RUNTIME_DIR='" + work.path() + "' '" QV_PROGRAM "'";
  for (const std::string& f : files) cmd += " '" + f + "'";
  cmd += " -dev-shot '" + png + "' 2>&1";
  FILE* p = popen(cmd.c_str(), "r");
  if (!p) return false;
  char buf[4096];
  for (size_t n; (n = fread(buf, 1, sizeof buf, p)) > 0;) output.append(buf, n);
  const int status = pclose(p);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return false;
  int n = 0;
  unsigned char* px = stbi_load(png.c_str(), &shot.w, &shot.h, &n, 3);
  if (!px) return false;
  shot.rgb.assign(px, px + size_t(shot.w) * size_t(shot.h) * 3);
  stbi_image_free(px);
  return true;
}

// The page's white box in the picture: the widest white run through the canvas
// middle, and the tallest one through a column near its right edge.
struct PageBox {
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
};
PageBox find_page(const Shot& s) {
  PageBox b;
  const int y = s.h / 2;
  int x = 0;
  while (x < s.w && !s.white(x, y, x + 1, y + 1)) ++x;
  b.x0 = x;
  while (x < s.w && s.white(x, y, x + 1, y + 1)) ++x;
  b.x1 = x;
  const int cx = b.x1 - 20;  // near the right edge, clear of what the tests draw
  int t = y;
  while (t > 0 && s.white(cx, t - 1, cx + 1, t)) --t;
  b.y0 = t;
  t = y;
  while (t + 1 < s.h && s.white(cx, t + 1, cx + 1, t + 2)) ++t;
  b.y1 = t + 1;
  return b;
}

}  // namespace

TEST(CanvasWindow, StartUpShowsBenzeneOnThePage) {
  quorvane::test::ScratchFolder work;
  Shot s;
  std::string out;
  ASSERT_TRUE(run_shot(work, {}, s, out)) << out;
  const PageBox page = find_page(s);
  ASSERT_GT(page.x1 - page.x0, 600) << "no page in the canvas";
  // The canvas around the page: the light theme's 0xFF6A6D76.
  const unsigned char* around = s.at(page.x0 - 20, (page.y0 + page.y1) / 2);
  EXPECT_NEAR(around[0], 0x6A, 3);
  EXPECT_NEAR(around[1], 0x6D, 3);
  EXPECT_NEAR(around[2], 0x76, 3);
  // Bond ink in the upper left of the page (where start-up places benzene), none in
  // the lower right quarter.
  const int mx = (page.x0 + page.x1) / 2, my = (page.y0 + page.y1) / 2;
  EXPECT_GT(s.dark(page.x0 + 2, page.y0 + 2, mx, my), 40);
  EXPECT_TRUE(s.white(mx + 10, my + 10, page.x1 - 10, page.y1 - 10));
}

TEST(CanvasWindow, TheBusyDocumentPaintsItsTableImageAndFigure) {
  quorvane::test::ScratchFolder work;
  Shot s;
  std::string out;
  // The table lays itself out 152.8 mm wide and opaque: moved right, it leaves the
  // image beside it in view.
  std::ifstream in(QV_TEST_DATA_DIR "/qvd_corpus/busy.qvd");
  std::string busy((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const size_t table = busy.find("[object stoichtable 1]\nx 1\n");
  ASSERT_NE(table, std::string::npos);
  busy.replace(table, std::string("[object stoichtable 1]\nx 1\n").size(), "[object stoichtable 1]\nx 30\n");
  const std::string moved = work.file("busy.qvd");
  std::ofstream(moved) << busy;
  ASSERT_TRUE(run_shot(work, {moved}, s, out)) << out;
  const PageBox page = find_page(s);
  ASSERT_GT(page.x1 - page.x0, 600) << "no page in the canvas";
  // Sheet 2 (the active one): the table's grid and texts and the figure's ink in
  // the top left part of the page, the undecodable image as its grey placeholder.
  const int w = page.x1 - page.x0;
  EXPECT_GT(s.dark(page.x0, page.y0, page.x0 + w / 2, page.y0 + w / 6), 200);
  int grey = 0;
  for (int y = page.y0; y < page.y0 + w / 10; ++y)
    for (int x = page.x0; x < page.x0 + w / 8; ++x) {
      const unsigned char* p = s.at(x, y);
      grey += std::abs(p[0] - 0xC8) < 4 && std::abs(p[1] - 0xC8) < 4 && std::abs(p[2] - 0xCD) < 4;
    }
  EXPECT_GT(grey, 20);
  EXPECT_TRUE(s.white(page.x0 + w / 2, page.y0 + w / 3, page.x1 - 10, page.y1 - 10));
  EXPECT_NE(out.find("saved PNG"), std::string::npos);
}

// Structures whose style asks for a 3D depiction are painted as models: the ball
// and stick caffeine shows its red oxygens and blue nitrogens, the tube model its
// red ester oxygens; the benzene being edited stays a 2D drawing in black.
TEST(CanvasWindow, ThreeDimensionalStylesPaintShadedModels) {
  quorvane::test::ScratchFolder work;
  Shot s;
  std::string out;
  ASSERT_TRUE(run_shot(work, {QV_TEST_DATA_DIR "/qvd_corpus/model3d.qvd"}, s, out)) << out;
  const PageBox page = find_page(s);
  ASSERT_GT(page.x1 - page.x0, 600) << "no page in the canvas";
  const int w = page.x1 - page.x0, h = page.y1 - page.y0;
  auto count = [&](int x0, int x1, auto&& is) {
    int n = 0;
    for (int y = page.y0; y < page.y0 + h / 2; ++y)
      for (int x = x0; x < x1; ++x) n += is(s.at(x, y));
    return n;
  };
  const auto red = [](const unsigned char* p) { return p[0] > 200 && p[1] < 90 && p[2] < 90; };
  const auto blue = [](const unsigned char* p) { return p[2] > 200 && p[0] < 120 && p[1] < 140; };
  EXPECT_GT(count(page.x0, page.x0 + w / 2, red), 20);
  EXPECT_GT(count(page.x0, page.x0 + w / 2, blue), 20);
  EXPECT_GT(count(page.x0 + w / 2, page.x1, red), 10);
  EXPECT_EQ(count(page.x0 + w / 2, page.x1, blue), 0);
  EXPECT_GT(s.dark(page.x0 + w / 3, page.y0 + h * 2 / 3, page.x0 + w * 2 / 3, page.y1 - 5), 40);
}
