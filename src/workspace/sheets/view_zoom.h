// The zoom limits of the canvas's view, and fitting the view to a box of the
// sheet: what the canvas's navigation and the assistant's "show" share. The zoom
// is in pixels per mm; 3.7795277 (96 dpi) is actual size.
#pragma once

#include "core/vec_pt.h"
#include "depict/object_bounds.h"

struct ViewState;

inline constexpr float kActualSizeZoom = 3.7795277f;
inline constexpr float kMinZoom = 0.2f;
inline constexpr float kMaxZoom = 60.0f;
// A fitted view keeps this many pixels clear around the box, beside the band the
// canvas's scroll bars take along its right and bottom edges.
inline constexpr float kFitMargin = 40;
inline constexpr float kScrollbarBand = 14;

// Centres the box (sheet mm) in what the scroll-bar band leaves of a canvas of
// that size (pixels), kFitMargin px clear on every side, the zoom kept within
// the limits; nothing for an invalid box.
void zoom_view_to_box(ViewState& view, const quorvane::ObjectBounds& box, quorvane::VecPt canvas_size);
