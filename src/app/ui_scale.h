// The user-interface scale, computed once at start-up from the window's DPI and
// never below 1; fonts, the theme and the dialogs are made at it.
#pragma once

extern float ui_scale;
