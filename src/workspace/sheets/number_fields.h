// Number fields of text objects: the document-wide table of "[[key]]" compound
// numbers (AppState::caches.number_fields), rebuilt from all sheets every frame,
// and texts shown with their fields replaced from it. The texts themselves keep
// their fields.
#pragma once

#include <string>

#include "reaction/compound_fields.h"

struct AppState;

namespace quorvane {

// The text with its fields replaced from the table; texts shorter than 2 bytes
// or without "[[" come back as they are.
std::string substitute_number_fields(const CompoundNumbering& table, const std::string& text);

}  // namespace quorvane

// Rebuilds the editor's table from its document (in place: the record stays the same).
void refresh_number_fields(AppState& app);
