// CIF crystal structures in the editor: an import keeps every usable block and
// shows the first that builds, a block is built as one or more unit cells into
// the editor's structure with its 3D positions, and the molecules of a unit cell
// are drawn on the sheet. Each hands back a report text for the 3D view's message.
#pragma once

#include <string>

struct AppState;

bool import_cif_file(AppState& app, const std::string& path, std::string& report);
bool crystal_block_report(AppState& app, int block, std::string& report);
bool cmd_draw_crystal_molecules(AppState& app, std::string& report);
