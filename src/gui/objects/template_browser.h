// The "Templates" window: the loaded template sets as categories, a search over
// all of them, a grid of thumbnails that picks what the Template tool places, and
// "+ Add", which appends the selection to "My Templates.qvd" beside the program.
#pragma once

#include <imgui.h>

#include "core/graph.h"
#include "workspace/state/template_palette.h"

struct AppState;

// Called every frame; draws nothing while the window is hidden. Closing it hides
// it, and the hidden state is what the settings keep.
void draw_templates_window(AppState& app);
// The main menu's "Templates" item.
void toggle_templates_window(AppState& app);
// The window's contents (the int is always 1).
void draw_template_browser(AppState& app, int);
// One thumbnail fitted into the cell p0-p1 (2 to 22 pixels per bond length).
void draw_template_thumb(AppState& app, ImDrawList* draw_list, const quorvane::MoleculeGraph& graph,
                         ImVec2 p0, ImVec2 p1);
// "+ Add": the selected atoms (all atoms when none is selected) become a new
// template; the status line tells how it went.
void add_selection_to_my_templates(AppState& app);
// Drops the thumbnails drawn so far (the template sets were replaced).
void forget_template_thumbs(AppState& app);
// The entry the Template tool places, or null.
const quorvane::TemplateEntry* selected_template_entry(const AppState& app);

// The thumbnail's pixels per graph unit and the graph point on the cell centre.
struct ThumbFit {
  float scale = 0;
  float centre_x = 0, centre_y = 0;
  bool empty = true;  // no atom slots: nothing to draw
};
ThumbFit fit_template_thumb(const quorvane::MoleculeGraph& graph, float cell_w, float cell_h);
