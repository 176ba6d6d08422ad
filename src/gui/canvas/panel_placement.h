// Floating panels that size themselves to their content stay within the window:
// no taller or wider than it (their content scrolls instead), and moved back
// onto it when the window shrank under them.
#pragma once

// Before ImGui::Begin of a panel: its size may not exceed the window's, less a margin.
void limit_next_panel_to_display();
// After ImGui::Begin: a panel lying partly outside the window is moved inside it.
void keep_panel_on_display();
