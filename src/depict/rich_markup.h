// Rich-text markup of labels and text objects: a small backslash language for bold,
// italic, colour, font family and relative size, with its reader and writer.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace quorvane {

// Style of a part of rich text. Tri-state flags: -1 inherit, 0 off, 1 on. A colour
// is 0 (not set) or 0x1000000 | 0xRRGGBB.
struct RichSpan {
  int32_t bold = -1;
  int32_t italic = -1;
  int32_t colour = 0;
  std::string family;
  float size = 1.0f;

  bool operator==(const RichSpan&) const = default;  // size compared exactly
};

struct RichRun {
  std::string text;
  RichSpan style;
};

bool has_rich_markup(std::string_view text);

// Appends the runs of `markup` read with `inherited` as the surrounding style.
void parse_markup_runs(std::string_view markup, const RichSpan& inherited,
                       std::vector<RichRun>& out);

void split_rich_text(std::string_view markup, std::string& plain, std::vector<RichSpan>& spans);
std::string strip_rich_markup(std::string_view text);
std::string escape_markup_text(std::string_view text);
std::string write_markup_run(std::string_view text, const RichSpan& span);
std::string write_rich_markup(std::string_view plain, const std::vector<RichSpan>& spans);

struct TextExtentChars {
  int32_t longest_line = 0;  // characters (not bytes) of the longest line
  int32_t lines = 1;
};
TextExtentChars text_extent_chars(std::string_view markup);

}  // namespace quorvane
