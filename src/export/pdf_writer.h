// The PDF 1.4 writer: scenes as pages of a small file whose text is set in the
// TrueType faces it was measured with, embedded as subsets (or, without a font
// file, in the standard Type 1 faces referenced by name), images as image
// XObjects (a JPEG as it is, other pictures deflated as PNG rows) and
// constant-alpha graphics states for translucent fills. Scene units
// are 1/96 inch; each page's content stream scales by 0.75 and flips y once.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "depict/vector_scene.h"

namespace quorvane {

struct PdfOptions {
  bool background = true;
  std::string font_family = "Helvetica";
  std::string producer = "Quorvane";
  // The font file each run's face was measured with; its glyphs are embedded.
  // A face without one (or whose file may not be embedded) is the standard face
  // of its family.
  SceneFaceQuery font_file;
  // Decodes the file bytes of a picture the scene holds no pixels of (RGB, 3
  // bytes a pixel); the pictures are decoded one at a time as the file is made,
  // so that a page of large ones never holds all of them decoded at once.
  std::function<bool(const std::vector<uint8_t>& bytes, int& width, int& height, std::vector<uint8_t>& rgb)>
      decode_image;
  // When given, the count of image items left out (no pixels, and bytes that do
  // not decode).
  int* images_left_out = nullptr;
};

// Empty for a scene without positive size.
std::vector<uint8_t> write_scene_pdf(const VectorScene& scene, const PdfOptions& options);
// One page per scene; null pages and pages without positive size are dropped,
// and no page left gives no bytes.
std::vector<uint8_t> write_pdf_pages(const std::vector<const VectorScene*>& pages, const PdfOptions& options);

// Pieces of the writer, exposed for their tests.
std::string pdf_number(double v);
std::string pdf_string_literal(std::string_view bytes);
std::string pdf_base_font(const std::string& family, bool bold, bool italic);
std::string pdf_regular_base_font(const std::string& family);
// One Windows-1252 byte for the UTF-8 character at text[i]; i moves past it.
char utf8_to_win_ansi(std::string_view text, size_t& i);

struct PdfTextSegment {
  bool symbol = false;
  std::string bytes;
};
std::vector<PdfTextSegment> split_pdf_text(std::string_view utf8);

// Fill opacity as a graphics-state level 0..254 (255 is the opaque reset).
int pdf_alpha_level(float opacity);

}  // namespace quorvane
