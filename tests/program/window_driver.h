// What the window tests share: pictures of the window read back as RGB rows,
// and the pointer driven through xdotool at the program's window.
#pragma once

#include <string>
#include <vector>

class ProgramSession;

namespace qvtest {

class TestApp;

// An RGB picture (empty when it did not read). Boxes are x1, y1 exclusive and
// clipped to the picture.
struct RgbPicture {
  int w = 0, h = 0;
  std::vector<unsigned char> rgb;
  const unsigned char* at(int x, int y) const { return &rgb[(size_t(y) * size_t(w) + size_t(x)) * 3]; }
  // Pixels darker than 110 on average: text or drawing.
  int dark_in(int x0, int y0, int x1, int y1) const;
  // Pixels that are not near white: ink of any colour.
  int marked(int x0, int y0, int x1, int y1) const;
  // Pixels that differ from the same place of another picture of the same size
  // by more than `tolerance` in some channel.
  int differing(const RgbPicture& other, int x0, int y0, int x1, int y1, int tolerance = 0) const;
  // Every pixel of the box one light colour: nothing is drawn there.
  bool blank(int x0, int y0, int x1, int y1) const;
};

RgbPicture read_png(const std::string& path);
// The window's next frame (1280 x 800), written to png and read back.
RgbPicture capture_window(ProgramSession& session, const std::string& png);

// The shipped style presets copied into a scratch program folder (one that
// ScopedExeFolder names): the program then starts in its default style from any
// working directory, not only from one that finds the checkout's data folder.
bool ship_style_presets(const std::string& exe_folder);

// At least `at_least` frames, and more until the window has taken every event
// sent to it: it takes one change of a key per frame, so a typed word takes a
// frame a letter. False once the window is closed.
bool take_sent_events(ProgramSession& session, int at_least);

// The pointer to window pixel (x, y), seen by the window for three frames. The
// window library reads the pointer from a cached position that only device
// events refresh, and a warped pointer sends none: a click of button 8, which
// nothing uses, makes the new position count.
bool move_pointer(ProgramSession& session, int x, int y);
// Walks the pointer along a line until the user interface hovers the item with
// that label in the named window (in its menu bar when asked); true with the
// pointer left there.
bool hover_item(ProgramSession& session, const char* window, const char* label, bool menu_bar, int x0, int y0,
                int dx, int dy, int steps);
// Pointer to (x, y), two frames to see it there, then a click of the first button.
bool click_window(ProgramSession& session, int x, int y);

// "MeMgBr, THF; then H3O+", "Pd(PPh3)4", "K2CO3" and "H2SO4 cat." in 10 pt on the
// active sheet, 10 mm apart downwards from (x, y) mm: texts whose sub- and
// superscripts every picture of the page must keep clear of their neighbours, and
// whose blank after a subscript it must keep. The next frame shows them.
void add_reagent_texts(TestApp& app, float x, float y);

}  // namespace qvtest
