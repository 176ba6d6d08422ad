// The canvas's view of the sheet (AppState::view): zoom and pan, the working
// structure's map onto the canvas, where the canvas sits on screen, and the
// navigation under way.
#pragma once

#include <cstdint>

#include "core/vec_pt.h"

// View navigation between frames: a scroll-bar drag and a pan.
struct CanvasNavigation {
  int32_t scroll_axis = 0;  // 0 none, 1 horizontal, 2 vertical
  float scroll_start_pointer = 0;  // canvas-local, along the axis
  float scroll_start_offset = 0;
  bool panning = false;
  quorvane::VecPt pan_last;  // absolute pointer position
  bool chord = false;        // the pan began with both main buttons
};

struct ViewState {
  float view_zoom = 0;  // px per mm; 0 or less: fit the page on the next frame
  quorvane::VecPt view_pan;
  quorvane::VecPt graph_offset{30, 30};
  float graph_scale = 40;
  bool recenter_request = false;
  // Set when a drawing was imported (not a native document, which keeps its
  // view): the canvas's next frame fits the view to the drawing (at most twice
  // actual size) instead of showing the whole page.
  bool fit_drawing_request = false;
  // Set when a native document was opened: its saved view stays unless it leaves
  // part of the drawing out (saved in a larger window); then the view is fitted.
  bool fit_unless_shown = false;
  quorvane::VecPt canvas_origin;
  quorvane::VecPt canvas_size;
  bool canvas_visible = false;
  bool canvas_hovered = false;  // the pointer is over the canvas in this frame
  bool view_3d = false;
  // The crystal view's rotation mode: while it is on (and the 3D view is off) the
  // keyboard only leaves it (Escape) or undoes and redoes.
  bool rotate_3d_mode = false;
  CanvasNavigation navigation;
};
