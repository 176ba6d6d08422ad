// Numbers of the settings panels that tests and the preview share.
#pragma once

namespace quorvane {

// The highlight-brush preview: b = max(bond width, 1), stroke = min(b x stroke
// factor, 26 s), half = stroke / 2, mark = max(half x mark factor, 1), r = max(half,
// 2) for marks, height = max(2 mark, stroke) + 6 s.
struct HighlightPreview {
  float bond = 0, stroke = 0, half = 0, mark = 0, mark_radius = 0, height = 0;
};
HighlightPreview highlight_preview(float bond_width, float stroke_factor, float mark_factor, float s);

}  // namespace quorvane
