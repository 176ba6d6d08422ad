/*
 * Ties the keys of the settings file to small functions that write and parse their values, many of
 * them templates instantiated on a member pointer, and hands them out as one constant table. A
 * reader gets a stream placed after the key and changes the AppState it is given; nothing is kept
 * between calls. The readers differ in what bad input does: the straight ones turn a word into 0,
 * the plain flag ones into off, and the must, kept and clamped ones leave the member alone. Rows
 * with several values parse the required ones into locals before storing them.
 */
#include "app/settings_table.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <istream>
#include <ostream>
#include <string>
#include <type_traits>
#include <utility>

#include "workspace/state/app_records.h"
#include "workspace/state/editor_settings.h"

namespace {

template <class T>
T clamp_to(T v, T lo, T hi) {
  return std::min(std::max(v, lo), hi);
}

// Reads every value or none: true only when all parse.
template <class... T>
bool read_all(std::istream& in, T&... values) {
  // The fold chains the extractions left to right, and after the first failure the later ones do
  // nothing. Values before the failing one are already written, so callers pass locals and use
  // them only when this returns true.
  return bool((in >> ... >> values));
}

// A flag reads as off when its value is missing or not a number.
bool read_flag(std::istream& in) {
  int v = 0;
  if (!(in >> v)) return false;
  return v != 0;
}

// Returning an int keeps flags as 1 or 0 even on a stream set to boolalpha, whose words read_flag
// could not parse.
int flag_text(bool v) { return v ? 1 : 0; }

// ---- reading and writing rules of one member --------------------------------

// Written as the value itself; read straight into the member: a missing value
// leaves it, one that is not a number gives 0.
template <auto M>
void write_value(const AppState& a, const char* key, std::ostream& o) {
  o << key << ' ' << settings_of(a).*M << '\n';
}
template <auto M>
void read_straight(AppState& a, std::istream& in) {
  in >> std::ws;
  // Skipping blanks first makes an empty value show up as end of input. Without this return the
  // extraction below would fail, leave v at zero and overwrite the member.
  if (in.eof()) return;
  using T = std::remove_reference_t<decltype(settings_of(a).*M)>;
  // Starts at zero because the result is stored even when the extraction fails: abc stores 0. An
  // integer too large for the type stores the type's limit, which a clamped row then brings to its
  // upper bound.
  T v{};
  in >> v;
  // A floating-point value out of any setting's range (the stream gives the
  // type's limit) leaves the member.
  if constexpr (std::is_floating_point_v<T>)
    if (!std::isfinite(v) || std::fabs(v) > T(1e6)) return;
  settings_of(a).*M = v;
}
// The member type of M. Bounds are whole numbers in the table (clang 14 takes no
// floating-point template arguments) and are converted to it.
template <auto M>
using member_t = std::remove_reference_t<decltype(std::declval<Settings&>().*M)>;

// Read straight, then clamped.
template <auto M, auto Lo, auto Hi>
void read_straight_clamped(AppState& a, std::istream& in) {
  // The clamp runs whether or not a value was read. With bounds 160 and 640, the value 50 gives
  // 160, abc becomes 0 and then 160, and an empty value keeps a member already inside.
  read_straight<M>(a, in);
  settings_of(a).*M = clamp_to(settings_of(a).*M, member_t<M>(Lo), member_t<M>(Hi));
}

template <auto M>
void write_flag(const AppState& a, const char* key, std::ostream& o) {
  o << key << ' ' << flag_text(settings_of(a).*M) << '\n';
}
template <auto M>
void read_flag_into(AppState& a, std::istream& in) {
  // Assigns in every case: a line with the key alone switches the flag off, where read_flag_must
  // would keep it.
  settings_of(a).*M = read_flag(in);
}
// A flag whose line is ignored unless its value parses.
template <auto M>
void read_flag_must(AppState& a, std::istream& in) {
  int v;
  if (read_all(in, v)) settings_of(a).*M = v != 0;
}

// Must read; the value is kept only inside [Lo, Hi].
template <auto M, auto Lo, auto Hi>
void read_kept(AppState& a, std::istream& in) {
  std::remove_reference_t<decltype(settings_of(a).*M)> v;
  // Out of range means ignored, not moved to the nearest bound: with 72 and 1200, a value of 2400
  // leaves the member as it was, while 72 and 1200 themselves are taken.
  if (read_all(in, v) && v >= Lo && v <= Hi) settings_of(a).*M = v;
}
// Must read; clamped to [Lo, Hi].
template <auto M, auto Lo, auto Hi>
void read_clamped(AppState& a, std::istream& in) {
  std::remove_reference_t<decltype(settings_of(a).*M)> v;
  // A number outside the range moves to the nearer bound, so with 0 and 40 the value 55 gives 40.
  // Text that does not parse changes nothing, whereas read_straight_clamped would clamp a 0 and
  // store it.
  if (read_all(in, v)) settings_of(a).*M = clamp_to(v, member_t<M>(Lo), member_t<M>(Hi));
}
// Must read; any value is taken.
template <auto M>
void read_must(AppState& a, std::istream& in) {
  std::remove_reference_t<decltype(settings_of(a).*M)> v;
  if (read_all(in, v)) settings_of(a).*M = v;
}

// ---- rows with several values -----------------------------------------------

void write_style3d_look(const AppState& a, const char* key, std::ostream& o) {
  // The reader takes these seven values by position, so a change of order or count here has to be
  // made there too.
  const Style3dLook& l = settings_of(a).style3d_look;
  o << key << ' ' << l.modes[0] << ' ' << l.modes[1] << ' ' << l.modes[2] << ' ' << l.modes[3]
    << ' ' << flag_text(l.flag) << ' ' << l.values[0] << ' ' << l.values[1] << '\n';
}
void read_style3d_look(AppState& a, std::istream& in) {
  int m0, m1, m2, m3, flag;
  float v0, v1;
  if (!read_all(in, m0, m1, m2, m3, flag, v0, v1)) return;
  settings_of(a).style3d_look.modes = {clamp_to(m0, 0, 1), clamp_to(m1, 0, 2), clamp_to(m2, 0, 2),
                          clamp_to(m3, 0, 2)};
  settings_of(a).style3d_look.flag = flag != 0;
  settings_of(a).style3d_look.values = {clamp_to(v0, 0.0f, 1.0f), clamp_to(v1, 0.0f, 1.0f)};
}

void write_style3d_bg_rgb(const AppState& a, const char* key, std::ostream& o) {
  o << key << ' ' << settings_of(a).style3d_bg_rgb[0] << ' ' << settings_of(a).style3d_bg_rgb[1] << ' '
    << settings_of(a).style3d_bg_rgb[2] << '\n';
}
void read_style3d_bg_rgb(AppState& a, std::istream& in) {
  float r, g, b;
  if (!read_all(in, r, g, b)) return;
  // Channels are fractions from 0 to 1, so a line with 255 128 0 ends as 1 1 0.
  settings_of(a).style3d_bg_rgb[0] = clamp_to(r, 0.0f, 1.0f);
  settings_of(a).style3d_bg_rgb[1] = clamp_to(g, 0.0f, 1.0f);
  settings_of(a).style3d_bg_rgb[2] = clamp_to(b, 0.0f, 1.0f);
}

void write_export3d_gif(const AppState& a, const char* key, std::ostream& o) {
  o << key << ' ' << settings_of(a).export3d_gif.frames << ' ' << settings_of(a).export3d_gif.seconds << ' '
    << settings_of(a).export3d_gif.mode << '\n';
}
void read_export3d_gif(AppState& a, std::istream& in) {
  int frames;
  float seconds;
  if (!read_all(in, frames, seconds)) return;
  settings_of(a).export3d_gif.frames = clamp_to(frames, 12, 180);
  settings_of(a).export3d_gif.seconds = clamp_to(seconds, 1.0f, 30.0f);
  // The mode is optional. A line with 300 0.5 gives 180 frames over 1 second and keeps the mode;
  // adding 7 sets it to 2.
  int mode;
  if (in >> mode) settings_of(a).export3d_gif.mode = clamp_to(mode, 0, 2);
}

// Written from tpl_floating, which keeps the value it was read with; reading it
// also opens the Templates window.
void read_tpl_floating(AppState& a, std::istream& in) {
  settings_of(a).tpl_floating = read_flag(in);
  // Copied from the value just read, so a line with 0, or with no value, also marks the window
  // closed.
  templates_open_of(a) = settings_of(a).tpl_floating;
}

// One line per saved slot (0 is an empty slot).
void write_custom_colors(const AppState& a, const char* key, std::ostream& o) {
  // The slot number on the line lets the reader put a colour back in its place. Reading clears
  // nothing by itself: a slot without a line keeps what it held.
  for (size_t slot = 0; slot < settings_of(a).custom_colors.size(); ++slot)
    if (settings_of(a).custom_colors[slot] != 0)
      o << key << ' ' << slot << ' ' << settings_of(a).custom_colors[slot] << '\n';
}
void read_custom_color(AppState& a, std::istream& in) {
  int slot;
  // Wide enough for any 32-bit value to parse before the mask keeps the low 24 bits: 4294967295
  // becomes 16777215. A slot outside 0 to 9 is ignored, and the last line for a slot wins.
  long long colour;
  if (read_all(in, slot, colour) && slot >= 0 && slot <= 9)
    settings_of(a).custom_colors[size_t(slot)] = uint32_t(uint64_t(colour) & 0xFFFFFFu);
}

void write_assistant_panel(const AppState& a, const char* key, std::ostream& o) {
  o << key << ' ' << flag_text(settings_of(a).assistant_panel) << ' ' << settings_of(a).assistant_panel_width << '\n';
}
void read_assistant_panel(AppState& a, std::istream& in) {
  int shown;
  float width;
  if (!read_all(in, shown, width)) return;
  settings_of(a).assistant_panel = shown != 0;
  // The two parts are judged apart once both parse: 1 5000 shows the panel and keeps the old
  // width, since a width outside 80 to 2000 is ignored rather than clamped.
  if (width >= 80 && width <= 2000) settings_of(a).assistant_panel_width = width;
}

void read_arrow_width(AppState& a, std::istream& in) {
  float w;
  // The limit itself is refused: 0.05 leaves the width alone, 0.06 is stored.
  if (read_all(in, w) && w > 0.05f) settings_of(a).arrow_width = w;
}

void read_toolbar_button_style(AppState& a, std::istream& in) {
  int v;
  // Only 1 selects style 1; another number, 2 for example, selects 0.
  if (read_all(in, v)) settings_of(a).toolbar_button_style = v == 1 ? 1 : 0;
}

// Written only when a preset is chosen; read as the rest of the line without
// leading blanks and trailing blanks or carriage returns.
void write_default_style_preset(const AppState& a, const char* key, std::ostream& o) {
  if (!settings_of(a).default_style_preset.empty()) o << key << ' ' << settings_of(a).default_style_preset << '\n';
}
void read_default_style_preset(AppState& a, std::istream& in) {
  std::string rest;
  // A preset name can contain spaces, and >> would stop at the first one, so the whole line is
  // taken.
  std::getline(in, rest);
  const size_t b = rest.find_first_not_of(" \t");
  rest = b == std::string::npos ? std::string() : rest.substr(b);
  while (!rest.empty() && (rest.back() == '\r' || rest.back() == ' ' || rest.back() == '\t'))
    rest.pop_back();
  // An empty rest is stored too and clears the choice.
  settings_of(a).default_style_preset = rest;
}

// All twelve bindings, in index order.
void write_hotkeys(const AppState& a, const char* key, std::ostream& o) {
  for (int i = 0; i < kKeyBindingCount; ++i) {
    const KeyBinding& b = settings_of(a).key_bindings[size_t(i)];
    o << key << ' ' << i << ' ' << b.key << ' ' << flag_text(b.ctrl) << ' ' << flag_text(b.shift)
      << ' ' << flag_text(b.alt) << '\n';
  }
}
void read_hotkey(AppState& a, std::istream& in) {
  int index, code, ctrl, shift, alt;
  // The index on the line picks the binding, so the order of the lines does not matter. The whole
  // binding is replaced: 3 90 1 0 0 sets binding 3 to key 90 with ctrl alone, and a line with
  // fewer than five numbers changes nothing.
  if (read_all(in, index, code, ctrl, shift, alt) && index >= 0 && index < kKeyBindingCount)
    settings_of(a).key_bindings[size_t(index)] = KeyBinding{code, ctrl != 0, shift != 0, alt != 0};
}

using A = Settings;

// The element count is deduced, so a new setting needs just one row here, and its place decides
// where its line stands in the file. The write and read functions of a row have to name the same
// member, and the choice of reader decides what a bad or empty value does.
constexpr std::array kRows{
    SettingRow{"style3d_atom_scale", write_value<&A::style3d_atom_scale>,
               read_straight<&A::style3d_atom_scale>},
    SettingRow{"style3d_bond_width", write_value<&A::style3d_bond_width>,
               read_straight<&A::style3d_bond_width>},
    SettingRow{"style3d_look", write_style3d_look, read_style3d_look},
    SettingRow{"style3d_quality", write_value<&A::style3d_quality>,
               read_straight_clamped<&A::style3d_quality, 1, 4>},
    SettingRow{"style3d_ensemble_cloud", write_flag<&A::style3d_ensemble_cloud>,
               read_flag_into<&A::style3d_ensemble_cloud>},
    SettingRow{"style3d_cloud_opacity", write_value<&A::style3d_cloud_opacity>,
               read_straight<&A::style3d_cloud_opacity>},
    SettingRow{"style3d_bg_custom", write_flag<&A::style3d_bg_custom>,
               read_flag_into<&A::style3d_bg_custom>},
    SettingRow{"style3d_bg_rgb", write_style3d_bg_rgb, read_style3d_bg_rgb},
    SettingRow{"style3d_spin_speed", write_value<&A::style3d_spin_speed>,
               read_straight<&A::style3d_spin_speed>},
    SettingRow{"export3d_scale", write_value<&A::export3d_scale>,
               read_straight_clamped<&A::export3d_scale, 1, 6>},
    SettingRow{"export3d_transparent", write_flag<&A::export3d_transparent>,
               read_flag_into<&A::export3d_transparent>},
    SettingRow{"export3d_crop", write_flag<&A::export3d_crop>, read_flag_into<&A::export3d_crop>},
    SettingRow{"export3d_gif", write_export3d_gif, read_export3d_gif},
    SettingRow{"label_ez", write_flag<&A::label_ez>, read_flag_into<&A::label_ez>},
    SettingRow{"label_rs", write_flag<&A::label_rs>, read_flag_into<&A::label_rs>},
    SettingRow{"ap_mark_style", write_value<&A::ap_mark_style>,
               read_straight_clamped<&A::ap_mark_style, 0, 2>},
    SettingRow{"fixed_bonds", write_flag<&A::fixed_bonds>, read_flag_into<&A::fixed_bonds>},
    SettingRow{"auto_align", write_flag<&A::auto_align>, read_flag_into<&A::auto_align>},
    SettingRow{"label_ch_pka", write_flag<&A::label_ch_pka>, read_flag_into<&A::label_ch_pka>},
    SettingRow{"toolstrip_width", write_value<&A::toolstrip_width>,
               read_straight<&A::toolstrip_width>},
    SettingRow{"infopanel_width", write_value<&A::infopanel_width>,
               read_straight_clamped<&A::infopanel_width, 160, 640>},
    SettingRow{"tpl_thumb_px", write_value<&A::tpl_thumb_px>,
               read_straight_clamped<&A::tpl_thumb_px, 56, 160>},
    SettingRow{"tpl_floating", write_flag<&A::tpl_floating>, read_tpl_floating},
    SettingRow{"ui_dark", write_flag<&A::ui_dark>, read_flag_into<&A::ui_dark>},
    SettingRow{"custom_color", write_custom_colors, read_custom_color},
    SettingRow{"infopanel_sections", write_value<&A::infopanel_sections>,
               read_straight<&A::infopanel_sections>},
    SettingRow{"align_palette", write_flag<&A::align_palette>, read_flag_into<&A::align_palette>},
    SettingRow{"allow_assistants", write_flag<&A::allow_assistants>,
               read_flag_into<&A::allow_assistants>},
    SettingRow{"live_warnings", write_flag<&A::live_warnings>, read_flag_into<&A::live_warnings>},
    SettingRow{"assistant_panel", write_assistant_panel, read_assistant_panel},
    SettingRow{"arrow_width", write_value<&A::arrow_width>, read_arrow_width},
    SettingRow{"arrow_kind", write_value<&A::arrow_kind>, read_kept<&A::arrow_kind, 0, 10>},
    SettingRow{"zoom_panel", write_flag<&A::zoom_panel>, read_flag_into<&A::zoom_panel>},
    SettingRow{"sheet_export_dpi", write_value<&A::sheet_export_dpi>,
               read_kept<&A::sheet_export_dpi, 72, 1200>},
    SettingRow{"sheet_export_fmt", write_value<&A::sheet_export_fmt>,
               read_kept<&A::sheet_export_fmt, 0, 5>},
    SettingRow{"sheet_export_jpegq", write_value<&A::sheet_export_jpegq>,
               read_kept<&A::sheet_export_jpegq, 40, 100>},
    SettingRow{"reaction_panel", write_flag<&A::reaction_panel>,
               read_flag_into<&A::reaction_panel>},
    SettingRow{"stoich_columns", write_value<&A::stoich_columns>,
               read_straight<&A::stoich_columns>},
    SettingRow{"stoich_layout", write_flag<&A::stoich_layout>, read_flag_into<&A::stoich_layout>},
    SettingRow{"scheme_number_order", write_flag<&A::scheme_number_order>,
               read_flag_into<&A::scheme_number_order>},
    SettingRow{"scheme_number_reagents", write_flag<&A::scheme_number_reagents>,
               read_flag_into<&A::scheme_number_reagents>},
    SettingRow{"scheme_number_gap", write_value<&A::scheme_number_gap>,
               read_clamped<&A::scheme_number_gap, 0, 40>},
    SettingRow{"atom_number_scheme", write_value<&A::atom_number_scheme>,
               read_kept<&A::atom_number_scheme, 0, 3>},
    SettingRow{"atom_number_carbons", write_flag<&A::atom_number_carbons>,
               read_flag_into<&A::atom_number_carbons>},
    SettingRow{"mol_version", write_value<&A::mol_version>, read_kept<&A::mol_version, 0, 2>},
    SettingRow{"copy_image_mode", write_value<&A::copy_image_mode>,
               read_kept<&A::copy_image_mode, 0, 2>},
    SettingRow{"copy_image_quality", write_value<&A::copy_image_quality>,
               read_clamped<&A::copy_image_quality, 1, 8>},
    SettingRow{"copy_vector", write_flag<&A::copy_vector>, read_flag_must<&A::copy_vector>},
    SettingRow{"copy_vector_opaque", write_flag<&A::copy_vector_opaque>,
               read_flag_must<&A::copy_vector_opaque>},
    SettingRow{"toolbar_buttons", write_value<&A::toolbar_buttons>, read_must<&A::toolbar_buttons>},
    SettingRow{"toolbar_icon_scale", write_value<&A::toolbar_icon_scale>,
               read_straight<&A::toolbar_icon_scale>},
    SettingRow{"toolbar_button_style", write_value<&A::toolbar_button_style>,
               read_toolbar_button_style},
    SettingRow{"default_style_preset", write_default_style_preset, read_default_style_preset},
    SettingRow{"hotkey", write_hotkeys, read_hotkey},
};

}  // namespace

// Returns a view, not a copy; the table has static storage, so the span stays valid for the whole
// run.
std::span<const SettingRow> setting_rows() { return kRows; }
