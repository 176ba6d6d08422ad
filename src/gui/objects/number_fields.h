// Number fields of text objects (compound numbers and the like), kept current.
#pragma once

struct AppState;

// Not built yet: texts hold no number fields.
void refresh_number_fields(AppState& app);
