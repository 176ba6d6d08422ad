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
bool decode_svg_rgb(std::string_view svg, int largest_side, int& width, int& height,
                    std::vector<unsigned char>& pixels);

}  // namespace quorvane
