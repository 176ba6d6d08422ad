// Pictures (PNG, JPEG, BMP, GIF) placed on the active sheet as image objects that
// keep the file's own bytes.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct AppState;

// The file placed at the page centre in its natural size; false when it cannot be
// read or is no picture the sheet takes, with *why (when given) saying why.
bool insert_image_file(AppState& app, const std::string& path, std::string* why = nullptr);
// Places the picture centred on (x, y) sheet mm (a coordinate that is not finite
// means the page centre on that axis), `width` mm wide (0 or less: the natural size
// at 96 dpi, never enlarged and at most 60 % of the page either way). The new
// object's id, 0 when nothing was placed; then *why (when given) says why: not a
// picture, cut short or damaged (picture_refusal), or no sheet.
int32_t place_image_bytes(AppState& app, const std::vector<uint8_t>& bytes, float x, float y,
                          float width, std::string* why = nullptr);
