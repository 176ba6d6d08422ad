// The "Recover unsaved drawings" dialog over the kept drawings found at start.
#pragma once

struct AppState;

// A modal popup while kept drawings are listed; each row recovers or discards one.
void draw_recovery_dialog(AppState& app);
