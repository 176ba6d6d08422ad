// Functions of neighbouring parts of the editor that the tools and the keyboard
// call by their own names. Until those parts land, the definitions here are least
// forms, declared weak so that the full definitions replace them at link time.
#pragma once

#include <imgui.h>

#include <string>

#include "core/document_records.h"
#include "core/graph.h"

struct AppState;

// Atom-map numbers over the structures of the active sheet.
int next_free_map_number(AppState& app);
bool set_atom_map_number(AppState& app, quorvane::MoleculeGraph& graph, int atom, int number);

// The reaction step that Ctrl+Right adds.
void quick_reaction_step(AppState& app);
