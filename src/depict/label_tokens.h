// Group labels as chemists write them: tokens (abbreviations, element symbols,
// counts), the right-to-left form of a label (OMe -> MeO), the label's anchor
// symbol, and the word wrapping of text objects.
#pragma once

#include <cstddef>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace quorvane {

// The fixed abbreviation list, longer and more specific entries first.
std::span<const std::string_view> label_abbreviations();

std::vector<std::string> tokenize_label(std::string_view text);
std::string label_display_markup(std::string_view label);
bool find_label_anchor(std::string_view label, std::string_view symbol, std::size_t& start,
                       std::size_t& end);

// Width of a text at a size; width, size and result share one unit.
using TextWidthMeasurer = std::function<float(const std::string& text, float size)>;

std::string format_text_object_markup(std::string_view text, bool chemistry, float max_width,
                                      float font_size, const TextWidthMeasurer& measure);

}  // namespace quorvane
