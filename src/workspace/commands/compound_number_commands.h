// Compound numbers on the active sheet: Number Compounds puts a bold caption
// under every structure (reading or reaction order) and recomputes them on a
// re-run, "Remove numbers" deletes them. Each is one undo step.
#pragma once

#include <string>

#include "core/document_records.h"

struct AppState;

// The number of compounds numbered (captions updated plus created).
int cmd_number_compounds(AppState& app);
// The number of captions removed.
int cmd_remove_compound_numbers(AppState& app);
inline int clear_compound_numbers(AppState& app) { return cmd_remove_compound_numbers(app); }
// A new compound-number caption (a new object id) of the group, in the in-place
// editor's text look, bold.
quorvane::PlacedText compound_caption(AppState& app, const std::string& text, float x, float y, int32_t group,
                                      int32_t number);
