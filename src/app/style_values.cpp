/*
 * Writes values given in page units into the styles that collect_style_targets returns. Each
 * command hands for_each_target a small change to make; that helper walks the targets, counts them
 * and drops the cached label texts. Single lengths are converted through the target's placement
 * scale, whereas a style sheet is converted by the ratio of the two bond lengths.
 */
#include "app/style_values.h"

#include <algorithm>
#include <functional>

#include "workspace/state/app_records.h"
#include "workspace/state/canvas_caches.h"
#include "workspace/state/document_state.h"
#include "workspace/sheets/style_targets.h"

namespace {

// Style length of `points` on the page for a structure of bond length L drawn at scale s.
float page_to_style(float points, float L, float s) {
  // Points become millimetres, then bond lengths, then style units: 2 pt at L = 40 and s = 5.08
  // gives 0.7056 / 5.08 * 40 = 5.56. The floors keep a zero scale or bond length from dividing by
  // zero or wiping out the value.
  return points * kMmPerPoint / std::max(s, 0.001f) * std::max(L, 1.0f);
}

int for_each_target(AppState& app, bool whole_sheet,
                    const std::function<void(quorvane::Style&, float)>& change) {
  const std::vector<StyleTarget> targets = collect_style_targets(app, whole_sheet);
  int count = 0;
  for (const StyleTarget& t : targets) {
    if (!t.style) continue;
    change(*t.style, t.scale);
    ++count;
  }
  // Bumped even when no target was found and the count is 0.
  sheet_change_counter_of(app) += 1;
  caches_of(app).label_text_cache.texts.clear();
  caches_of(app).label_text_cache.valid = false;
  return count;
}

}  // namespace

int apply_inner_length(AppState& app, bool whole_sheet, float ratio) {
  return for_each_target(app, whole_sheet,
                         [&](quorvane::Style& st, float) { st.inner_bond_length_ratio = ratio; });
}

int apply_inner_width(AppState& app, bool whole_sheet, float points) {
  return for_each_target(app, whole_sheet, [&](quorvane::Style& st, float s) {
    st.inner_bond_width = page_to_style(points, st.bond_length, s);
  });
}

int apply_hash_spacing(AppState& app, bool whole_sheet, float points) {
  return for_each_target(app, whole_sheet, [&](quorvane::Style& st, float s) {
    st.hash_spacing = page_to_style(points, st.bond_length, s);
  });
}

int apply_bond_spacing(AppState& app, bool whole_sheet, float percent) {
  return for_each_target(app, whole_sheet, [&](quorvane::Style& st, float) {
    // A percentage of the bond needs no page scale: 18 percent of a 40-unit bond is 7.2.
    const float gap = std::max(st.bond_length, 1.0f) * percent * 0.01f;
    st.double_bond_gap = st.triple_bond_gap = st.inner_bond_gap = gap;
  });
}

int apply_label_size(AppState& app, bool whole_sheet, float points) {
  return for_each_target(app, whole_sheet, [&](quorvane::Style& st, float s) {
    st.font_size = page_to_style(points, st.bond_length, s);
  });
}

// The margin is stored as a fraction of the label size, so the label is first converted back to
// points. A font size of 27.78 with a bond of 40 at scale 5.08 is 10 pt, and a 1.6 pt margin is
// stored as 0.16. A later change of label size therefore changes the margin in points too.
int apply_margin_width(AppState& app, bool whole_sheet, float points) {
  return for_each_target(app, whole_sheet, [&](quorvane::Style& st, float s) {
    const float label_points = st.font_size / std::max(st.bond_length, 1.0f) * s / kMmPerPoint;
    st.label_margin = points / std::max(label_points, 0.1f);
  });
}

int apply_style_sheet(AppState& app, bool whole_sheet, const StyleSheetSettings& sheet) {
  // Every length below is divided by the sheet's bond length: without one there is
  // no scale to convert by, and the styles keep their values.
  if (!(sheet.bond_length > 0)) return 0;
  return for_each_target(app, whole_sheet, [&](quorvane::Style& st, float) {
    const float b = st.bond_length > 1 ? st.bond_length : 40.0f;
    // Style units per sheet point: a 40-unit bond against a 14.4 pt sheet gives 2.78, so a 0.6 pt
    // line becomes 1.67. Values of 0 in the sheet leave the matching style field as it was.
    const float d = b / sheet.bond_length;
    if (sheet.line_width > 0) st.bond_width = sheet.line_width * d;
    if (sheet.bold_width > 0) st.wedge_width = sheet.bold_width * 1.5f * d;
    if (sheet.hash_spacing > 0) st.hash_spacing = sheet.hash_spacing * d;
    if (sheet.bond_spacing > 0)
      st.double_bond_gap = st.triple_bond_gap = st.inner_bond_gap = sheet.bond_spacing * 0.01f * b;
    st.inner_bond_width = 0;
    if (sheet.label_size > 0) {
      st.font_size = sheet.label_size * d;
      if (sheet.margin_width > 0) st.label_margin = sheet.margin_width / sheet.label_size;
    }
    if (!sheet.label_font.empty()) st.font_family = sheet.label_font;
    // Both flags are written even when the sheet names no font, so a face of 0 clears bold and
    // italic.
    st.label_bold = (sheet.label_face & 1) != 0;
    st.label_italic = (sheet.label_face & 2) != 0;
  });
}
