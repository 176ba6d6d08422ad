// Drawing an SVG picture another program put on the clipboard into RGB pixels
// (librsvg), so that it joins the sheet as a picture like any bitmap.
#pragma once

#include <string_view>
#include <vector>

namespace quorvane {

// The picture at its own size in pixels (96 per inch; from its view box when it
// gives no size), scaled down so that its longer side is at most largest_side,
// drawn over white, 3 bytes per pixel, rows top to bottom. False, with the
// outputs emptied, when the bytes are not an SVG picture with a size. Nothing
// outside the bytes is read: a picture without a base file cannot reach files.
//
// What drawing would take is read from the text first: a picture of more than
// kMaxSvgDrawnElements elements, counting each <use> as the elements it draws (a
// 1.7 KB picture of uses of uses drew four to the fourteenth), or whose uses
// refer round in a loop, is refused; one with filter effects (whose surfaces
// grow with the picture: a blur of a 4000 x 4000 picture took 3 s and 520 MB)
// is drawn at most kMaxSvgFilteredSide on its longer side.
bool decode_svg_rgb(std::string_view svg, int largest_side, int& width, int& height,
                    std::vector<unsigned char>& pixels);

inline constexpr double kMaxSvgDrawnElements = 50000;
inline constexpr int kMaxSvgFilteredSide = 1024;

// The elements a picture draws, every <use> expanded (a use counts its target's
// elements), and whether it holds filter primitives; read from the text alone. A
// negative count for uses that refer round in a loop or nesting past 256 levels.
struct SvgWork {
  double elements = 0;
  bool filters = false;
};
SvgWork svg_work(std::string_view svg);

}  // namespace quorvane
