// The template browser and the background loader of its template sets.
#pragma once

struct AppState;

// Joins the loader thread once it has finished. Not built yet: there is no loader.
void poll_template_loader(AppState& app);
// The floating Templates window. Not built yet: nothing is drawn.
void draw_template_browser(AppState& app);
