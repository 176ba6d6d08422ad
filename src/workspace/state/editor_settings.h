// The settings (AppState::settings): one member per settings key, named like the
// key; the settings table (app/settings_table.cpp) reads and writes them, and the
// key bindings are its "hotkey" rows.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "workspace/state/key_binding.h"

// Multi-value settings (the settings file writes each as one line of values).
struct Style3dLook {
  std::array<int32_t, 4> modes{0, 0, 1, 0};
  bool flag = false;
  std::array<float, 2> values{0.8f, 0.0f};
};
struct Export3dGif {
  int32_t frames = 72;
  float seconds = 6;
  int32_t mode = 1;
};

struct Settings {
  float style3d_atom_scale = 0.7f;
  float style3d_bond_width = 10;
  Style3dLook style3d_look;
  int32_t style3d_quality = 3;
  bool style3d_ensemble_cloud = false;
  float style3d_cloud_opacity = 0.5f;
  bool style3d_bg_custom = false;
  float style3d_bg_rgb[3] = {1, 1, 1};
  float style3d_spin_speed = 30;
  int32_t export3d_scale = 2;
  bool export3d_transparent = true;
  bool export3d_crop = true;
  Export3dGif export3d_gif;
  bool label_ez = false;
  bool label_rs = false;
  int32_t ap_mark_style = 0;
  bool fixed_bonds = true;
  bool auto_align = false;
  bool label_ch_pka = false;
  float toolstrip_width = 64;
  float infopanel_width = 260;
  float tpl_thumb_px = 84;
  bool tpl_floating = false;
  bool ui_dark = false;
  std::array<uint32_t, 10> custom_colors{};  // key custom_color; 0 = empty slot
  uint32_t infopanel_sections = 0xFFFFFFFFu;
  bool align_palette = false;
  bool allow_assistants = true;
  bool live_warnings = false;
  bool assistant_panel = false;
  float assistant_panel_width = 220;
  float arrow_width = 1.75f;
  int32_t arrow_kind = 0;
  bool zoom_panel = true;
  int32_t sheet_export_dpi = 300;
  int32_t sheet_export_fmt = 0;
  int32_t sheet_export_jpegq = 95;
  bool reaction_panel = false;
  uint32_t stoich_columns = 0xBF;
  bool stoich_layout = false;
  bool scheme_number_order = false;
  bool scheme_number_reagents = false;
  float scheme_number_gap = 4;
  int32_t atom_number_scheme = 0;
  bool atom_number_carbons = true;
  int32_t mol_version = 0;
  int32_t copy_image_mode = 2;
  int32_t copy_image_quality = 4;
  bool copy_vector = true;
  bool copy_vector_opaque = false;
  uint64_t toolbar_buttons = ~uint64_t(0);
  float toolbar_icon_scale = 1.0f;
  int32_t toolbar_button_style = 0;
  std::string default_style_preset;
  std::array<KeyBinding, kKeyBindingCount> key_bindings{};  // unbound until app_start resets them
};
