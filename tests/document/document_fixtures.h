// Documents that hold every kind of sheet object and every molecule section,
// for the format, undo and benchmark programs, and small placed structures.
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

// A chain of n carbons along x (one bond length apart), starting at x0.
MoleculeGraph carbon_chain(int n, float x0 = 0, float y = 0);
// A placed structure with the given id and graph at (x, y), scale 5.08.
PlacedFragment placed(int32_t id, MoleculeGraph graph, float x = 60, float y = 60);

}  // namespace quorvane::testing
