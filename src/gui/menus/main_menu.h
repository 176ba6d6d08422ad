// The main menu bar: the logo, the File, Edit, Style, Structure and Settings
// menus, the Inspect button and, in the 3D view of a crystal, the crystal bar.
// Every entry reads its state from AppState each frame and runs its command at
// once; the menu keeps no state of its own.
#pragma once

struct AppState;

void draw_main_menu(AppState& app);

// "Select All": every live atom of the editor's structure, every arrow and every
// other object of the active sheet.
void select_all(AppState& app);
// The File menu's "Open .qvd..." and the CDX / CDXML import with a chosen path.
void cmd_open_document(AppState& app);
