// Documents that hold every kind of sheet object and every molecule section,
// for the format, undo and benchmark programs.
#pragma once

#include <string>

#include "core/document_records.h"

namespace quorvane::testing {

// A structure with a record in every molecule section (stereo, display,
// conformers, queries), one dead atom and one dead bond.
PlacedFragment busy_fragment();
// Two sheets: every object kind, R-group logic, cycles and energy diagrams.
Document busy_document();
// The native text of a document.
std::string document_text(const Document& doc);

}  // namespace quorvane::testing
