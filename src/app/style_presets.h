// Style presets: named sets of depiction settings (a Style and three page-level
// values) shipped as "builtin:NAME" or saved as "user:NAME"; applying the default
// one to new documents and a chosen one to the selection, and the page bond length
// that the Style menu, the presets and style sheets share. The menus and choosing
// a preset are gui/menus/style_presets.h.
#pragma once

#include <string>

#include "core/document_records.h"
#include "core/style.h"
#include "core/style_preset.h"

struct AppState;

inline constexpr const char* kDefaultPresetKey = "builtin:ACS Document 1996";

// "builtin:NAME" (the shipped preset, else a user preset of that name) or
// "user:NAME"; false for any other key or a preset that cannot be read.
bool load_style_preset(const std::string& key, quorvane::Style& style,
                       quorvane::StylePresetExtras* extras);
// The default preset (the setting, or "builtin:ACS Document 1996") into the
// editor's Style, falling back to that key; silent when neither reads.
void apply_selected_style_preset(AppState& app);
// The preset into every style target of the selection; false (nothing changed)
// when it cannot be read.
bool apply_style_preset_to_selection(AppState& app, const std::string& key);

// Rescales the edited structure and the selected placed structures about their
// centres to a bond length of max(pt, 0.5) points; one undo step. The count.
int set_page_bond_length(AppState& app, float pt);
// Empties the canvas drawing cache so that the next frame rebuilds it.
void invalidate_canvas_cache(AppState& app);
// New scale (mm per bond) with the structure's box centre kept on the page.
void rescale_about_centre(quorvane::PlacedFragment& fragment, float new_scale_mm);
