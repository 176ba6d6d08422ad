// Checks of written SVG documents with outside tools: an XML parser for
// well-formedness and librsvg's converter for rendering.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/raster_image.h"

namespace quorvane::testing {

// Writes text to path (creating parent folders); false on failure.
bool write_text_file(const std::string& path, const std::string& text);

// Parses every file with a standard XML parser in one run; returns an empty
// string when all are well formed, else the parser's complaints.
std::string xml_problems(const std::vector<std::string>& paths);

// Renders an SVG file to PNG with rsvg-convert; false when the tool fails.
bool render_svg_to_png(const std::string& svg_path, const std::string& png_path);

using RgbaImage = RgbaPixels;

bool load_png(const std::string& path, RgbaImage& out);

// A folder under the build tree for pictures the tests leave to look at.
std::string artifact_dir(const std::string& name);

}  // namespace quorvane::testing
