// Functions of neighbouring parts of the editor that the tools and the keyboard
// call by their own names. Until those parts land, the definitions here are least
// forms, declared weak so that the full definitions replace them at link time.
#pragma once

#include <imgui.h>

#include <string>

#include "core/document_records.h"
#include "core/graph.h"

struct AppState;

// Selection-box handles: the handle code under a canvas-local point (0 none), and
// the drag of one (its press, the pointer's sheet point each frame, its end).
int handle_at(AppState& app, ImVec2 origin, float x, float y);
void begin_handle_drag(AppState& app, int code);
void drag_handle(AppState& app, float x_mm, float y_mm);
void end_object_drag(AppState& app);
// The active handle of a handle drag, 0 when none.
int active_object_handle(const AppState& app);

// R-group definitions: a member structure of that R number with atoms exists on
// the active sheet; the prompt that asks for the members of an R number.
bool rgroup_member_has_atoms(AppState& app, int number);
void open_rgroup_prompt(AppState& app, int number, int atom, const std::string& replaced_label);
// Places an armed R-group attachment point on the atom; true when it used the click.
bool place_attachment_point(AppState& app, int atom);
// Numbering by hand: the atom takes the next number; true when it used the click.
bool number_atom_by_hand(AppState& app, int atom);
// Turns a sheet object about a sheet point by the angle (radians).
void rotate_sheet_object(quorvane::SheetObject& object, float cx, float cy, float angle);
// The charge-mark handles of the Select tool; true when they took the input.
bool drag_charge_mark(AppState& app, ImVec2 mouse, bool hovered, bool clicked, bool down, bool double_clicked,
                      bool shift);

// Atom-map numbers over the structures of the active sheet.
int next_free_map_number(AppState& app);
bool set_atom_map_number(AppState& app, quorvane::MoleculeGraph& graph, int atom, int number);

// Commands of the menus and the clipboard that keys reach.
void cmd_copy(AppState& app);
void cmd_group(AppState& app);
void cmd_ungroup(AppState& app);
void cmd_reorder_crossing_bond(AppState& app, bool to_front, int bond);
void cmd_save_export_as(AppState& app);
void cmd_print(AppState& app);
void quick_reaction_step(AppState& app);
