// Style: the depiction settings of one structure. A plain value record; the
// native document, presets and settings store each field under its own name.
#pragma once

#include <cstdint>
#include <map>
#include <string>

namespace quorvane {

// Values that travel with a style preset but are not Style fields. Callers that
// want them pass 0, -1, -1 and read what the preset set.
struct StylePresetExtras {
  float page_bond_pt = 0;          // bond length on the page in points; <= 0: none
  float style3d_atom_scale = -1;   // < 0: none
  float style3d_bond_width = -1;   // < 0: none
};

struct Style {
  float bond_length = 40;
  float bond_width = 2;
  float double_bond_gap = 6;
  float triple_bond_gap = 6;
  std::string bond_color = "#1a1a1a";
  float bond_shorten = 0;
  float bond_shorten_labeled = 10;
  float inner_bond_gap = 6;
  float inner_bond_length_ratio = 0.72f;
  float inner_bond_width = 0;  // 0 or less: same as bond_width
  bool joint_discs = false;    // presets and settings only
  int32_t depiction = 0;       // 0 lines, 1 ball and stick, 2 tubes
  bool noncovalent_dashed = false;  // presets and settings only
  float font_size = 27;
  std::string font_family = "Arial";
  bool label_bold = false;
  bool label_italic = false;
  bool show_carbons = false;
  bool show_hydrogens = true;
  bool show_charges = true;
  bool aromatic_lowercase = false;
  float label_margin = 0.16f;
  bool label_flip = true;
  float wedge_width = 6;
  float hash_spacing = 0;  // 0 or less: 0.83 x wedge_width
  std::string background = "white";
  float padding = 20;
  uint8_t atom_number_mode = 0;
  uint8_t atom_map_mode = 0;
  uint8_t reaction_center_mode = 0;
  std::map<int32_t, std::string> element_color;
  bool charge_circled = false;
  bool charge_bold = false;
  std::string charge_color;

  bool operator==(const Style&) const = default;

  // Style presets (core/style_preset.cpp). Reading never clears the style first:
  // keys a file does not name keep their values.
  bool read_preset(const std::string& path, StylePresetExtras* extras);
  // The user preset `name` (the presets folder next to the program).
  bool load_preset_file(const std::string& name, StylePresetExtras* extras);
  // The shipped preset `name`; false when no shipped folder is found.
  bool load_builtin_preset(const std::string& name, StylePresetExtras* extras);
  // Writes the user preset `name`, replacing it; silent when it cannot be written.
  // False when the preset cannot be named or written; the old file is then kept.
  bool write_preset(const std::string& name, const StylePresetExtras* extras) const;
};

}  // namespace quorvane
