// The structures a style command acts on: each Style with the placement scale of
// its structure. Changing the style of part of a structure first gives the touched
// atoms a look of their own, so that the rest keeps its appearance.
#pragma once

#include <cstdint>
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

// The atoms of the working structure's molecules that the selection touches (a
// selected atom or bond, or the current one), ascending; empty when it touches none.
std::vector<int32_t> touched_molecule_atoms(const AppState& app);

// Sets a display switch of the structures' Style (atom numbers, atom maps,
// reaction centres) on every style of the active sheet's structures, the looks of
// the molecules folded into the working structure among them: what a command
// marks on several molecules shows on each. Records no undo step.
void set_sheet_display_switch(AppState& app, uint8_t quorvane::Style::*field, uint8_t value);
// The same on the working structure's styles alone (its own and its looks').
void set_working_display_switch(AppState& app, uint8_t quorvane::Style::*field, uint8_t value);
