// SVG output of a VectorScene: one line, one element per primitive (one per
// text run), numbers in a fixed short form.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "core/base64.h"
#include "depict/vector_scene.h"

namespace quorvane {

// What a page writer knows of the faces its scene was measured with: the family
// each face is named by in the file (the family of its font file; "" keeps the
// scene's), and its measurer. With a measurer every character of a run is set
// where the measure puts it, so that renderers that round advances to pixels or
// lay text out at screen resolution still draw each glyph where the page has it.
struct SvgFaces {
  SceneFaceQuery family_names;
  std::function<TextMeasure(const std::string& family, bool bold, bool italic)> measurer;
};

std::string write_svg(const VectorScene& scene, const SvgFaces& faces = {});

// The font-family value of a run: the family (Arial when empty) quoted and
// followed by a generic fallback list, or the family itself when it is a list.
std::string svg_font_family(const std::string& family);

// Attribute values that come from documents: & < > and both quotes escaped;
// bytes that XML cannot carry (control characters, malformed UTF-8) are dropped.
// Text content is escaped the same way, its quotes left as they are.
std::string xml_escape_attribute(std::string_view text);

// MIME type of an embedded picture from its first bytes.
const char* image_mime_type(const std::vector<uint8_t>& bytes);

}  // namespace quorvane
