// The user interface of Markush drawings: the "R-Group" sub-menu, the prompt
// that defines an R group from typed texts or a drawn piece and marks its
// attachment points, the click that sets an attachment point, and the
// "Substituent Table" window.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/document_records.h"

struct AppState;

void rgroup_menu(AppState& app);
void open_rgroup_prompt(AppState& app, int r, int32_t site_atom, const std::string& replaced_label);
// Drawn every frame by the canvas window; canvas_x, canvas_y its screen origin.
void rgroup_prompt_window(AppState& app, float canvas_x, float canvas_y);
// Takes a click on an atom of the member in the editor while the prompt waits for
// an attachment point; true when it used the click.
bool pick_attachment_point(AppState& app, int32_t atom);
void substituent_table_window(AppState& app);

// The first placed structure of the active sheet that is a member of R r (the
// working graph stands for the structure in the editor); null when none.
const quorvane::PlacedFragment* find_rgroup_member(const AppState& app, int r);
bool rgroup_member_has_atoms(const AppState& app, int r);
// The alternatives read from a comma- or semicolon-separated list, laid side by
// side into the member of R r (made when missing); 0 and the message on failure.
int add_rgroup_members_from_text(AppState& app, int r, const std::string& text, std::string& message);
// The pieces of the working structure that make up a drawn group.
std::vector<int32_t> free_drawing_atoms(const AppState& app);
bool use_drawing_as_member(AppState& app, int r, std::string& message);
