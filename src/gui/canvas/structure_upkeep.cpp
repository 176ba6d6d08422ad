/*
 * Leaves the working structure untouched: the upkeep call does nothing.
 */
#include "gui/canvas/structure_upkeep.h"

void canonicalize_editor_graph(AppState&) {}
