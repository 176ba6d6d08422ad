// The Style menu's value commands: depiction values entered in page units (points,
// percent) written back into the Style of every structure the command acts on,
// and the application of an imported style sheet.
#pragma once

#include <cstdint>
#include <string>

struct AppState;

// The settings of a ".cds" style sheet that apply_style_sheet uses (lengths in points).
struct StyleSheetSettings {
  std::string name;
  float bond_length = 0;
  float line_width = 0;
  float bold_width = 0;
  float margin_width = 0;
  float hash_spacing = 0;
  float bond_spacing = 0;  // percent of the bond length
  std::string label_font;
  float label_size = 0;
  uint8_t label_face = 0;  // bit 0 bold, bit 1 italic
};

inline constexpr float kMmPerPoint = 0.35277778f;

// Each returns the number of styles changed, bumps the sheet-change counter and
// empties the label-text cache.
int apply_inner_length(AppState& app, bool whole_sheet, float ratio);
int apply_inner_width(AppState& app, bool whole_sheet, float points);
int apply_hash_spacing(AppState& app, bool whole_sheet, float points);
int apply_bond_spacing(AppState& app, bool whole_sheet, float percent);
int apply_label_size(AppState& app, bool whole_sheet, float points);
int apply_margin_width(AppState& app, bool whole_sheet, float points);
// A style sheet without a bond length above 0 changes nothing and returns 0.
int apply_style_sheet(AppState& app, bool whole_sheet, const StyleSheetSettings& sheet);
