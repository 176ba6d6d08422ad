// CIF crystal structures in the editor: an import keeps every usable block and
// shows the first that builds, a block is built as one or more unit cells into
// the editor's structure with its 3D positions, and the molecules of a unit cell
// are drawn on the sheet. Each hands back a report text for the 3D view's message.
// A block is built at once (a block that does not build fails there, with its
// error), then perceived (bond orders, charges, the 3D check of stereocentres)
// and laid out off the frame, which may take seconds; the frame that finds it
// done shows it: the structure in the editor with its conformer, the 3D view on,
// the block's report as the 3D view's message (and, for an import, the crystal
// view's hint on the status line). Until then `report` says it is under way.
// Drawing the molecules goes the same way: what fails at once (no crystal, the
// molecules on the sheet already) is the report, the rest lands with the
// molecules (or the reason there are none) as the 3D view's message and status.
#pragma once

#include <string>

struct AppState;

bool import_cif_file(AppState& app, const std::string& path, std::string& report);
bool crystal_block_report(AppState& app, int block, std::string& report);
bool cmd_draw_crystal_molecules(AppState& app, std::string& report);

// What the crystal view says to do next (this build draws no 3D).
inline constexpr const char* kCrystalViewHint =
    "crystal view: this build draws no 3D \xE2\x80\x94 Structure > Draw Crystal Molecules (or Draw 2D in the "
    "menu bar) draws its molecules on the page";
// The menus' and the dispatcher's CIF import: the crystal view on success with
// the hint on the status line; a failure on the status line.
void open_cif_crystal(AppState& app, const std::string& path);
// "Draw 2D": the molecules on the page; a failure on the status line (at once, or
// when the drawing lands).
void draw_crystal_molecules_command(AppState& app);
