// The "Energy Diagram" window: inserting a reaction-energy profile, finding the
// diagram of the selection, and editing a diagram's record (title, scale, bar
// length, gap, text size, connectors and its levels). The bars, connectors and
// texts are laid out again from the record after every change.
#pragma once

#include <cstdint>
#include <string>

#include "core/document_records.h"

struct AppState;

// "Insert Energy Diagram": levels A 0, TS 12 and B -8 near the view's upper left,
// kept on the page; opens the editor on it.
void insert_energy_diagram(AppState& app);
// The diagram tag of the first selected member object, or 0.
uint8_t selected_energy_diagram_tag(AppState& app);
// Called every frame; draws nothing while the editor is closed (tag 0).
void draw_energy_diagram_editor(AppState& app);

namespace quorvane {

// A level after the last: its value, the value as "%.1f" text and the new count
// as its name. False (nothing added) at 63 levels.
bool append_energy_level(EnergyDiagram& diagram);
// The typed value text is kept as typed; a text that reads as a number (U+2212 and
// U+2013 count as minus) also sets the value.
void set_energy_level_text(EnergyLevel& level, const std::string& text);

}  // namespace quorvane
