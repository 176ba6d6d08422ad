/*
 * Gives refresh_number_fields an empty body, so calling it changes nothing in AppState.
 */
#include "gui/objects/number_fields.h"

void refresh_number_fields(AppState&) {}
