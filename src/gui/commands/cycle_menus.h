// Menu bodies of the catalytic-cycle commands: the cycle menu (Edit menu and
// canvas context menu) and the step menu of one arc.
#pragma once

struct AppState;

void cycle_menu(AppState& app);
// Position: where along the visible arc the user right-clicked, or -1.
void cycle_step_menu(AppState& app, int cycle, int step, float position);
