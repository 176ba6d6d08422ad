// Number fields of text objects: the document-wide table of "[[key]]" compound
// numbers, rebuilt from all sheets every frame, and texts shown with their fields
// replaced from it. The texts themselves keep their fields.
#pragma once

#include <string>

#include "reaction/compound_fields.h"

struct AppState;

namespace quorvane {

// The process-wide table; replaced as a whole by refresh_number_fields.
CompoundNumbering& number_field_table();
// The text with its fields replaced from the table; texts shorter than 2 bytes
// or without "[[" come back as they are.
std::string substitute_number_fields(const std::string& text);

}  // namespace quorvane

void refresh_number_fields(AppState& app);
