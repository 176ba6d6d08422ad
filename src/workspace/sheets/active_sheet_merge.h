// The per-frame fold of the active sheet's free structures into one, keeping the
// working structure, the selection and the pointer state valid.
#pragma once

struct AppState;

// True when something was folded.
bool merge_active_sheet_fragments(AppState& app);
