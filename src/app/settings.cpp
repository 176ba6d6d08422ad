#include "app/settings.h"

#include <imgui.h>

#include <algorithm>
#include <fstream>
#include <locale>
#include <sstream>

#include "core/style_preset.h"
#include "workspace/app_state.h"

namespace {

template <class T>
T clamp_to(T v, T lo, T hi) {
  return std::min(std::max(v, lo), hi);
}

// A value read straight into its member: missing leaves it, not a number gives 0.
template <class T>
void read_straight(std::istream& in, T& field) {
  in >> std::ws;
  if (in.eof()) return;
  T v{};
  in >> v;
  field = v;
}

bool read_flag(std::istream& in) {
  int v = 0;
  if (!(in >> v)) return false;
  return v != 0;
}

// Reads every value or none: true only when all parse.
template <class... T>
bool read_all(std::istream& in, T&... values) {
  return bool((in >> ... >> values));
}

std::string rest_of_line(std::istream& in) {
  std::string rest;
  std::getline(in, rest);
  const size_t b = rest.find_first_not_of(" \t");
  rest = b == std::string::npos ? std::string() : rest.substr(b);
  while (!rest.empty() && (rest.back() == '\r' || rest.back() == ' ' || rest.back() == '\t'))
    rest.pop_back();
  return rest;
}

void apply_setting_line(AppState& a, const std::string& key, std::istream& in) {
  if (key == "style3d_atom_scale")
    read_straight(in, a.style3d_atom_scale);
  else if (key == "style3d_bond_width")
    read_straight(in, a.style3d_bond_width);
  else if (key == "style3d_look") {
    int m0, m1, m2, m3, flag;
    float v0, v1;
    if (read_all(in, m0, m1, m2, m3, flag, v0, v1)) {
      a.style3d_look.modes = {clamp_to(m0, 0, 1), clamp_to(m1, 0, 2), clamp_to(m2, 0, 2),
                              clamp_to(m3, 0, 2)};
      a.style3d_look.flag = flag != 0;
      a.style3d_look.values = {clamp_to(v0, 0.0f, 1.0f), clamp_to(v1, 0.0f, 1.0f)};
    }
  } else if (key == "style3d_quality") {
    read_straight(in, a.style3d_quality);
    a.style3d_quality = clamp_to(a.style3d_quality, 1, 4);
  } else if (key == "style3d_ensemble_cloud")
    a.style3d_ensemble_cloud = read_flag(in);
  else if (key == "style3d_cloud_opacity")
    read_straight(in, a.style3d_cloud_opacity);
  else if (key == "style3d_bg_custom")
    a.style3d_bg_custom = read_flag(in);
  else if (key == "style3d_bg_rgb") {
    float r, g, b;
    if (read_all(in, r, g, b)) {
      a.style3d_bg_rgb[0] = clamp_to(r, 0.0f, 1.0f);
      a.style3d_bg_rgb[1] = clamp_to(g, 0.0f, 1.0f);
      a.style3d_bg_rgb[2] = clamp_to(b, 0.0f, 1.0f);
    }
  } else if (key == "style3d_spin_speed")
    read_straight(in, a.style3d_spin_speed);
  else if (key == "export3d_scale") {
    read_straight(in, a.export3d_scale);
    a.export3d_scale = clamp_to(a.export3d_scale, 1, 6);
  } else if (key == "export3d_transparent")
    a.export3d_transparent = read_flag(in);
  else if (key == "export3d_crop")
    a.export3d_crop = read_flag(in);
  else if (key == "export3d_gif") {
    int frames;
    float seconds;
    if (read_all(in, frames, seconds)) {
      a.export3d_gif.frames = clamp_to(frames, 12, 180);
      a.export3d_gif.seconds = clamp_to(seconds, 1.0f, 30.0f);
      int mode;
      if (in >> mode) a.export3d_gif.mode = clamp_to(mode, 0, 2);
    }
  } else if (key == "label_ez")
    a.label_ez = read_flag(in);
  else if (key == "label_rs")
    a.label_rs = read_flag(in);
  else if (key == "ap_mark_style") {
    read_straight(in, a.ap_mark_style);
    a.ap_mark_style = clamp_to(a.ap_mark_style, 0, 2);
  } else if (key == "fixed_bonds")
    a.fixed_bonds = read_flag(in);
  else if (key == "auto_align")
    a.auto_align = read_flag(in);
  else if (key == "label_ch_pka")
    a.label_ch_pka = read_flag(in);
  else if (key == "toolstrip_width")
    read_straight(in, a.toolstrip_width);
  else if (key == "infopanel_width") {
    read_straight(in, a.infopanel_width);
    a.infopanel_width = clamp_to(a.infopanel_width, 160.0f, 640.0f);
  } else if (key == "tpl_thumb_px") {
    read_straight(in, a.tpl_thumb_px);
    a.tpl_thumb_px = clamp_to(a.tpl_thumb_px, 56.0f, 160.0f);
  } else if (key == "tpl_floating") {
    a.tpl_floating = read_flag(in);
    a.templates_open = a.tpl_floating;
  } else if (key == "ui_dark")
    a.ui_dark = read_flag(in);
  else if (key == "custom_color") {
    int slot;
    long long colour;
    if (read_all(in, slot, colour) && slot >= 0 && slot <= 9)
      a.custom_colors[size_t(slot)] = uint32_t(uint64_t(colour) & 0xFFFFFFu);
  } else if (key == "infopanel_sections")
    read_straight(in, a.infopanel_sections);
  else if (key == "align_palette")
    a.align_palette = read_flag(in);
  else if (key == "allow_assistants")
    a.allow_assistants = read_flag(in);
  else if (key == "live_warnings")
    a.live_warnings = read_flag(in);
  else if (key == "assistant_panel") {
    int shown;
    float width;
    if (read_all(in, shown, width)) {
      a.assistant_panel = shown != 0;
      if (width >= 80 && width <= 2000) a.assistant_panel_width = width;
    }
  } else if (key == "arrow_width") {
    float w;
    if (read_all(in, w) && w > 0.05f) a.arrow_width = w;
  } else if (key == "arrow_kind") {
    int k;
    if (read_all(in, k) && k >= 0 && k <= 10) a.arrow_kind = k;
  } else if (key == "zoom_panel")
    a.zoom_panel = read_flag(in);
  else if (key == "sheet_export_dpi") {
    int v;
    if (read_all(in, v) && v >= 72 && v <= 1200) a.sheet_export_dpi = v;
  } else if (key == "sheet_export_fmt") {
    int v;
    if (read_all(in, v) && v >= 0 && v <= 5) a.sheet_export_fmt = v;
  } else if (key == "sheet_export_jpegq") {
    int v;
    if (read_all(in, v) && v >= 40 && v <= 100) a.sheet_export_jpegq = v;
  } else if (key == "reaction_panel")
    a.reaction_panel = read_flag(in);
  else if (key == "stoich_columns")
    read_straight(in, a.stoich_columns);
  else if (key == "stoich_layout")
    a.stoich_layout = read_flag(in);
  else if (key == "scheme_number_order")
    a.scheme_number_order = read_flag(in);
  else if (key == "scheme_number_reagents")
    a.scheme_number_reagents = read_flag(in);
  else if (key == "scheme_number_gap") {
    float v;
    if (read_all(in, v)) a.scheme_number_gap = clamp_to(v, 0.0f, 40.0f);
  } else if (key == "atom_number_scheme") {
    int v;
    if (read_all(in, v) && v >= 0 && v <= 3) a.atom_number_scheme = v;
  } else if (key == "atom_number_carbons")
    a.atom_number_carbons = read_flag(in);
  else if (key == "mol_version") {
    int v;
    if (read_all(in, v) && v >= 0 && v <= 2) a.mol_version = v;
  } else if (key == "copy_image_mode") {
    int v;
    if (read_all(in, v) && v >= 0 && v <= 2) a.copy_image_mode = v;
  } else if (key == "copy_image_quality") {
    int v;
    if (read_all(in, v)) a.copy_image_quality = clamp_to(v, 1, 8);
  } else if (key == "copy_vector") {
    int v;
    if (read_all(in, v)) a.copy_vector = v != 0;
  } else if (key == "copy_vector_opaque") {
    int v;
    if (read_all(in, v)) a.copy_vector_opaque = v != 0;
  } else if (key == "toolbar_buttons") {
    unsigned long long v;
    if (read_all(in, v)) a.toolbar_buttons = v;
  } else if (key == "toolbar_icon_scale")
    read_straight(in, a.toolbar_icon_scale);
  else if (key == "toolbar_button_style") {
    int v;
    if (read_all(in, v)) a.toolbar_button_style = v == 1 ? 1 : 0;
  } else if (key == "default_style_preset")
    a.default_style_preset = rest_of_line(in);
  else if (key == "hotkey") {
    int index, code, ctrl, shift, alt;
    if (read_all(in, index, code, ctrl, shift, alt) && index >= 0 && index < kKeyBindingCount)
      a.key_bindings[size_t(index)] = KeyBinding{code, ctrl != 0, shift != 0, alt != 0};
  }
}

struct Autosave {
  std::string last_saved;
  std::string pending;
  bool has_pending = false;
  double pending_at = 0;
};

Autosave& autosave() {
  static Autosave a;
  return a;
}

}  // namespace

void apply_toolstrip_rule(float& s, float& w) {
  s = s > 0 ? clamp_to(s, 0.75f, 2.0f) : 1.0f;
  w = (w <= 0 || w < 56 * s) ? 56 * s : std::min(w, 320 * s);
}

void write_app_settings(const AppState& a, std::ostream& o) {
  auto f = [](bool v) { return v ? 1 : 0; };
  o << "style3d_atom_scale " << a.style3d_atom_scale << '\n'
    << "style3d_bond_width " << a.style3d_bond_width << '\n'
    << "style3d_look " << a.style3d_look.modes[0] << ' ' << a.style3d_look.modes[1] << ' '
    << a.style3d_look.modes[2] << ' ' << a.style3d_look.modes[3] << ' ' << f(a.style3d_look.flag)
    << ' ' << a.style3d_look.values[0] << ' ' << a.style3d_look.values[1] << '\n'
    << "style3d_quality " << a.style3d_quality << '\n'
    << "style3d_ensemble_cloud " << f(a.style3d_ensemble_cloud) << '\n'
    << "style3d_cloud_opacity " << a.style3d_cloud_opacity << '\n'
    << "style3d_bg_custom " << f(a.style3d_bg_custom) << '\n'
    << "style3d_bg_rgb " << a.style3d_bg_rgb[0] << ' ' << a.style3d_bg_rgb[1] << ' '
    << a.style3d_bg_rgb[2] << '\n'
    << "style3d_spin_speed " << a.style3d_spin_speed << '\n'
    << "export3d_scale " << a.export3d_scale << '\n'
    << "export3d_transparent " << f(a.export3d_transparent) << '\n'
    << "export3d_crop " << f(a.export3d_crop) << '\n'
    << "export3d_gif " << a.export3d_gif.frames << ' ' << a.export3d_gif.seconds << ' '
    << a.export3d_gif.mode << '\n'
    << "label_ez " << f(a.label_ez) << '\n'
    << "label_rs " << f(a.label_rs) << '\n'
    << "ap_mark_style " << a.ap_mark_style << '\n'
    << "fixed_bonds " << f(a.fixed_bonds) << '\n'
    << "auto_align " << f(a.auto_align) << '\n'
    << "label_ch_pka " << f(a.label_ch_pka) << '\n'
    << "toolstrip_width " << a.toolstrip_width << '\n'
    << "infopanel_width " << a.infopanel_width << '\n'
    << "tpl_thumb_px " << a.tpl_thumb_px << '\n'
    << "tpl_floating " << f(a.tpl_floating) << '\n'
    << "ui_dark " << f(a.ui_dark) << '\n';
  for (size_t slot = 0; slot < a.custom_colors.size(); ++slot)
    if (a.custom_colors[slot] != 0)
      o << "custom_color " << slot << ' ' << a.custom_colors[slot] << '\n';
  o << "infopanel_sections " << a.infopanel_sections << '\n'
    << "align_palette " << f(a.align_palette) << '\n'
    << "allow_assistants " << f(a.allow_assistants) << '\n'
    << "live_warnings " << f(a.live_warnings) << '\n'
    << "assistant_panel " << f(a.assistant_panel) << ' ' << a.assistant_panel_width << '\n'
    << "arrow_width " << a.arrow_width << '\n'
    << "arrow_kind " << a.arrow_kind << '\n'
    << "zoom_panel " << f(a.zoom_panel) << '\n'
    << "sheet_export_dpi " << a.sheet_export_dpi << '\n'
    << "sheet_export_fmt " << a.sheet_export_fmt << '\n'
    << "sheet_export_jpegq " << a.sheet_export_jpegq << '\n'
    << "reaction_panel " << f(a.reaction_panel) << '\n'
    << "stoich_columns " << a.stoich_columns << '\n'
    << "stoich_layout " << f(a.stoich_layout) << '\n'
    << "scheme_number_order " << f(a.scheme_number_order) << '\n'
    << "scheme_number_reagents " << f(a.scheme_number_reagents) << '\n'
    << "scheme_number_gap " << a.scheme_number_gap << '\n'
    << "atom_number_scheme " << a.atom_number_scheme << '\n'
    << "atom_number_carbons " << f(a.atom_number_carbons) << '\n'
    << "mol_version " << a.mol_version << '\n'
    << "copy_image_mode " << a.copy_image_mode << '\n'
    << "copy_image_quality " << a.copy_image_quality << '\n'
    << "copy_vector " << f(a.copy_vector) << '\n'
    << "copy_vector_opaque " << f(a.copy_vector_opaque) << '\n'
    << "toolbar_buttons " << a.toolbar_buttons << '\n'
    << "toolbar_icon_scale " << a.toolbar_icon_scale << '\n'
    << "toolbar_button_style " << a.toolbar_button_style << '\n';
  if (!a.default_style_preset.empty())
    o << "default_style_preset " << a.default_style_preset << '\n';
  for (int i = 0; i < kKeyBindingCount; ++i) {
    const KeyBinding& b = a.key_bindings[size_t(i)];
    o << "hotkey " << i << ' ' << b.key << ' ' << f(b.ctrl) << ' ' << f(b.shift) << ' ' << f(b.alt)
      << '\n';
  }
}

std::string serialize_settings(const AppState& app) {
  std::ostringstream o;
  o.imbue(std::locale::classic());
  o << quorvane::kPresetHeader << kSettingsPresetName << '\n';
  quorvane::write_style_preset_lines(app.editor.style, o);
  write_app_settings(app, o);
  return o.str();
}

void save_settings(AppState& app) {
  const std::string path = quorvane::preset_file_path(kSettingsPresetName);
  if (path.empty()) return;
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  if (!out) return;
  out << serialize_settings(app);
}

void load_settings_text(AppState& app, const std::string& text) {
  std::istringstream file(text);
  std::string line;
  while (std::getline(file, line)) {
    if (line.empty() || line[0] == '#') continue;
    std::istringstream in(line);
    in.imbue(std::locale::classic());
    std::string key;
    if (!(in >> key)) continue;
    apply_setting_line(app, key, in);
  }
  apply_toolstrip_rule(app.toolbar_icon_scale, app.toolstrip_width);
}

void load_settings(AppState& app) {
  const std::string path = quorvane::preset_file_path(kSettingsPresetName);
  std::ifstream file(path, std::ios::binary);
  if (path.empty() || !file) return;
  std::ostringstream text;
  text << file.rdbuf();
  load_settings_text(app, text.str());
}

void autosave_settings_at(AppState& app, double now) {
  Autosave& a = autosave();
  const std::string text = serialize_settings(app);
  if (text != a.last_saved && (!a.has_pending || text != a.pending)) {
    a.pending = text;
    a.has_pending = true;
    a.pending_at = now;
  }
  if (a.has_pending && now - a.pending_at >= 1.0) {
    save_settings(app);
    a.last_saved = std::move(a.pending);
    a.pending.clear();
    a.has_pending = false;
  }
}

void autosave_settings(AppState& app) { autosave_settings_at(app, ImGui::GetTime()); }

void reset_settings_autosave() { autosave() = Autosave{}; }
