// Conversion between stored rich-text markup and the editor's styled cells: the
// "^"/"_" script notation becomes per-cell scripts and back; the other styles
// travel in the markup codes.
#pragma once

#include <string>
#include <vector>

#include "depict/rich_edit.h"

namespace quorvane {

std::string cells_to_markup(const std::vector<RichCell>& cells);

// The markup to store after an edit. A buffer whose text no longer matches the
// state (cut short, or changed by someone else) wins as plain text.
std::string edit_result_markup(const StyledEditState& state, const char* buffer);

}  // namespace quorvane
