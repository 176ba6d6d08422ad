// The structures a style command acts on: each Style with the placement scale of
// its structure. Changing the style of part of a structure first gives the touched
// atoms a look of their own, so that the rest keeps its appearance.
#pragma once

#include <vector>

#include "core/style.h"

struct AppState;

// A style the style commands change, with its structure's placement scale.
struct StyleTarget {
  quorvane::Style* style = nullptr;
  float scale = 5.08f;  // sheet mm per graph unit
};

// With whole_sheet: the working Style, the edited structure's looks, then every
// other structure of the active sheet with its looks. Otherwise the looks of the
// molecules the selection touches (new looks are added where a look is shared
// with untouched atoms) and the other selected structures; with nothing touched,
// the working Style alone, after pinning what is drawn in a look of its own.
// Records no undo step.
std::vector<StyleTarget> collect_style_targets(AppState& app, bool whole_sheet);
