#include "gui/tools/keyboard_commands.h"

void keyboard_commands(AppState&) {}
