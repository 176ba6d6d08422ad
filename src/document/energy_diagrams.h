// Energy diagrams: the EnergyDiagram record of a sheet and the ordinary line
// and text objects that draw it, tied to it by their dtag (diagram tag << 8 | key).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/document_records.h"

namespace quorvane {

EnergyDiagram* find_energy_diagram(Sheet& sheet, uint8_t tag);
// The diagram tag of a text or graphic object; 0 for other kinds and for null.
uint8_t diagram_tag_of(const SheetObject* object);
// Adds a diagram at (x, y) with at most 63 levels and lays out its objects;
// returns its tag, 0 when all 255 tags are taken.
uint8_t add_energy_diagram(Document& doc, Sheet& sheet, float x, float y,
                           std::vector<EnergyLevel> levels);
// Keeps the record and its member objects in step. push true: the record
// overwrites the member texts; false: edited texts and a moved axis are read
// back into the record. True when any object or the record changed.
bool sync_energy_diagram(Document& doc, Sheet& sheet, uint8_t tag, bool push);
bool sync_energy_diagrams(Document& doc, Sheet& sheet);
// "%.1f", with "-0.0" shown as "0.0".
std::string format_energy_value(float value);
// Reads a number from the start of text (Unicode minus and en dash count as "-").
bool parse_energy_value(std::string_view text, float& out);

}  // namespace quorvane
