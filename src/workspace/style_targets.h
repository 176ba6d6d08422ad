// The structures a style command acts on: each Style with the placement scale of
// its structure.
#pragma once

#include <vector>

#include "core/style.h"

struct AppState;

// A style the style commands change, with its structure's placement scale.
struct StyleTarget {
  quorvane::Style* style = nullptr;
  float scale = 5.08f;  // sheet mm per graph unit
};

// With whole_sheet every structure of the active sheet; otherwise the working
// structure when the selection holds a live atom or bond of it, and the placed
// structures the selection touches.
std::vector<StyleTarget> collect_style_targets(AppState& app, bool whole_sheet);
