// The per-frame upkeep of the working structure before anything is drawn.
#pragma once

struct AppState;

// Brings the working structure into canonical atom order when its topology
// changed and the editor is idle. Not built yet: the structure keeps the order
// it was drawn in.
void canonicalize_editor_graph(AppState& app);
