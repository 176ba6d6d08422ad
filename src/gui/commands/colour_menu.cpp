/*
 * Draws nothing, leaves the caller's colour alone and reports no choice.
 */
#include "gui/commands/colour_menu.h"

bool color_picker_menu(AppState&, uint32_t*) { return false; }
