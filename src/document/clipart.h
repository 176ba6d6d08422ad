// Reaction-condition pictograms as image objects, and the conversion of the
// legacy clip-art graphics that older documents hold.
#pragma once

#include <cstdint>

#include "core/document_records.h"

namespace quorvane {

// Fills out with the pictogram "data/clipart/conditions/<name>.png" centred at
// (centre_x, centre_y), height_mm high and as wide as its aspect gives. False
// (out untouched) without a name, a positive height, the file or a PNG header.
bool make_clipart_image(const char* name, float centre_x, float centre_y, float height_mm,
                        PlacedImage& out);
// "bulb", "bolt", "flame", "hv", "led" for graphic kinds 21 to 25; null otherwise.
const char* clipart_name_for_kind(uint8_t kind);
// Replaces every legacy clip-art graphic whose picture is installed by an image
// object in its place; returns the number replaced.
int convert_clipart_graphics(Document& doc);

}  // namespace quorvane
