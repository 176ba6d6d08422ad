// Everything that changes the view of the sheet: the zoom panel, zooming about a
// point, the keyboard steps, fitting a box, the scroll bars, wheel zoom and panning
// with the middle button or both main buttons. The zoom stays within 0.2 to 60
// pixels per mm; 3.7795277 (96 dpi) is actual size.
#pragma once

#include <imgui.h>

#include <string>

#include "depict/object_bounds.h"
#include "workspace/sheets/view_zoom.h"  // the zoom limits

struct AppState;

struct ScrollbarGeometry {
  bool visible = false;
  float track_start = 2;
  float track_length = 0;
  float thumb_start = 0;  // from the track start
  float thumb_length = 0;
  float cross_start = 0, cross_end = 0;  // canvas-local band across the other axis
};

// With no fitted view (zoom 0 or less) only stores the zoom; else clamps it and
// keeps the sheet point under the canvas-local point p in place.
void zoom_about_point(AppState& app, float zoom, float px, float py);
void zoom_by_factor(AppState& app, float factor, ImVec2 canvas_size);
void zoom_actual_size(AppState& app, ImVec2 canvas_size);
// Centres the box (sheet mm) with kFitMargin px around it, clear of the scroll
// bars; nothing for an invalid box.
void fit_view_to_rect(AppState& app, const quorvane::ObjectBounds& box, ImVec2 canvas_size);
// The view fitted to every object of the active sheet, zoomed in no further than
// twice actual size; nothing on an empty sheet.
void fit_view_to_drawing(AppState& app, ImVec2 canvas_size);
// The box of everything on the active sheet as drawn: structures with their
// labels, tables, texts, arrows and graphics. False for an empty sheet.
bool drawing_sheet_box(AppState& app, quorvane::ObjectBounds& box);
// True when the view shows all of it clear of the scroll bars.
bool drawing_shown(AppState& app, ImVec2 canvas_size);
// The selection's box in sheet mm (atoms, bonds' ends, arrows and objects); false
// when nothing is selected.
bool selection_sheet_box(AppState& app, quorvane::ObjectBounds& box);
void draw_zoom_panel(AppState& app, ImVec2 origin, ImVec2 size);
// The panel's read-out: the zoom in per cent of actual size, three places wide
// ("100%" while the view is not fitted).
std::string zoom_percent_text(float zoom);
ScrollbarGeometry scrollbar_geometry(const AppState& app, ImVec2 canvas_size, int axis);
bool scrollbar_at(const AppState& app, ImVec2 local, ImVec2 canvas_size, int& axis);
void draw_canvas_scrollbars(AppState& app, ImVec2 origin, ImVec2 size);
// Scroll-bar drags, wheel zoom and panning; true when it used the frame's mouse input.
bool handle_canvas_navigation(AppState& app, ImVec2 origin, ImVec2 size);
