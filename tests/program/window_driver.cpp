/*
 * Runs the real program window from a test and reads back what it drew. Pointer moves and clicks
 * go through the xdotool command, and the program sees them only while the test runs the session's
 * frames. A capture request is served by a frame as a PNG, which is decoded to packed RGB rows.
 * The picture methods then count pixels in a box, nearly all through one clipped loop.
 */
#include "window_driver.h"

#include <imgui.h>
#include <imgui_internal.h>
#include <stb_image.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "program/program_session.h"
#include "support/oracle.h"
#include "support/test_app.h"

namespace qvtest {

using quorvane::test::run_command;

namespace {

// Clips the box first, so x0 = -5, x1 = 3 visits columns 0 to 2 and a box wholly outside gives 0.
// The test's bool is added as 0 or 1.
template <typename Test>
int count_in(const RgbPicture& p, int x0, int y0, int x1, int y1, Test test) {
  int n = 0;
  for (int y = std::max(y0, 0); y < std::min(y1, p.h); ++y)
    for (int x = std::max(x0, 0); x < std::min(x1, p.w); ++x) n += test(p.at(x, y), x, y);
  return n;
}

bool xdotool(const std::string& args) { return run_command("xdotool " + args + " >/dev/null 2>&1").status == 0; }

}  // namespace

int RgbPicture::dark_in(int x0, int y0, int x1, int y1) const {
  return count_in(*this, x0, y0, x1, y1, [](const unsigned char* p, int, int) { return p[0] + p[1] + p[2] < 3 * 110; });
}

// One channel under 200 is enough, so pure yellow (255, 255, 0) counts here, while its sum of 510
// keeps it out of dark_in.
int RgbPicture::marked(int x0, int y0, int x1, int y1) const {
  return count_in(*this, x0, y0, x1, y1,
                  [](const unsigned char* p, int, int) { return p[0] < 200 || p[1] < 200 || p[2] < 200; });
}

int RgbPicture::differing(const RgbPicture& o, int x0, int y0, int x1, int y1, int tolerance) const {
  // Pictures of unequal size have no matching pixels, so the whole clipped box counts as
  // different.
  if (o.w != w || o.h != h) return (std::min(x1, w) - std::max(x0, 0)) * (std::min(y1, h) - std::max(y0, 0));
  return count_in(*this, x0, y0, x1, y1, [&](const unsigned char* p, int x, int y) {
    const unsigned char* q = o.at(x, y);
    for (int c = 0; c < 3; ++c)
      if (std::abs(int(p[c]) - int(q[c])) > tolerance) return true;
    return false;
  });
}

bool RgbPicture::blank(int x0, int y0, int x1, int y1) const {
  // Read before any clipping, so (x0, y0) must lie inside a picture that is not empty.
  const unsigned char* first = at(x0, y0);
  if (first[0] + first[1] + first[2] < 3 * 180) return false;
  return count_in(*this, x0, y0, x1, y1,
                  [&](const unsigned char* p, int, int) { return std::memcmp(p, first, 3) != 0; }) == 0;
}

RgbPicture read_png(const std::string& path) {
  RgbPicture p;
  int n = 0;
  // The last argument forces three channels whatever the file holds, which the stride of 3 in at()
  // relies on.
  unsigned char* px = stbi_load(path.c_str(), &p.w, &p.h, &n, 3);
  if (!px) return RgbPicture{};
  p.rgb.assign(px, px + size_t(p.w) * size_t(p.h) * 3);
  stbi_image_free(px);
  return p;
}

RgbPicture capture_window(ProgramSession& session, const std::string& png) {
  // The request has to be in place before the frame runs, since that frame writes the file read
  // next.
  qvtest::TestApp(*session.app()).export_frame.capture_request = CaptureRequest{1, false, 0, 0, 1280, 800, png};
  session.run_frame();
  return read_png(png);
}

bool ship_style_presets(const std::string& exe_folder) {
  namespace fs = std::filesystem;
  const fs::path to = fs::path(exe_folder) / "data" / "style-presets";
  std::error_code ec;
  fs::create_directories(to, ec);
  fs::copy(fs::path(QV_SOURCE_DIR) / "data" / "style-presets", to,
           fs::copy_options::recursive | fs::copy_options::overwrite_existing, ec);
  return !ec && !fs::is_empty(to, ec);
}

bool take_sent_events(ProgramSession& session, int at_least) {
  // Two frames in a row that took nothing; a cap for a source that never rests.
  for (int i = 0; i < 400 && (i < at_least || session.quiet_frames() < 2); ++i)
    if (!session.run_frame()) return false;
  return true;
}

bool move_pointer(ProgramSession& session, int x, int y) {
  const bool ok = xdotool("search --sync --name '^Quorvane' mousemove --window %1 " + std::to_string(x) + " " +
                          std::to_string(y)) &&
                  xdotool("click --delay 0 8");  // its default waits 100 ms after the click
  for (int i = 0; i < 3; ++i) session.run_frame();
  return ok;
}

bool hover_item(ProgramSession& session, const char* window, const char* label, bool menu_bar, int x0, int y0,
                int dx, int dy, int steps) {
  for (int i = 0; i < steps; ++i) {
    if (!move_pointer(session, x0 + dx * i, y0 + dy * i)) return false;
    ImGuiWindow* w = ImGui::FindWindowByName(window);
    if (!w) continue;
    // Menu bar items are hashed under the bar's own id, so the plain window id of the same label
    // would never match.
    const ImGuiID id = menu_bar ? ImHashStr(label, 0, w->GetID("##menubar")) : w->GetID(label);
    if (GImGui->HoveredIdPreviousFrame == id) return true;
  }
  return false;
}

bool click_window(ProgramSession& session, int x, int y) {
  const bool moved =
      xdotool("search --sync --name '^Quorvane' mousemove --window %1 " + std::to_string(x) + " " + std::to_string(y));
  session.run_frame();
  session.run_frame();
  // No frame follows the click, so the caller must run some before checking its effect.
  return moved && xdotool("click 1");
}

void add_reagent_texts(TestApp& app, float x, float y) {
  const char* kTexts[] = {"MeMgBr, THF; then H3O+", "Pd(PPh3)4", "K2CO3", "H2SO4 cat."};
  for (int i = 0; i < 4; ++i) {
    quorvane::PlacedText t;
    t.id = app.document.next_object_id++;
    t.x = x, t.y = y + 13.0f * float(i), t.text = kTexts[i], t.font_size = 10;
    app.document.current_sheet()->objects.emplace_back(t);
  }
  ++app.sheet_change_counter;
}

}  // namespace qvtest
