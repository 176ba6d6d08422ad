// Commands on the catalytic cycles of the active sheet: making a cycle from the
// selection, tidying, reversing and removing it, its centre label, side arrows
// and step names, and the lookups the canvas and menus need (the cycle the
// selection belongs to, the arc under the pointer, the nearest step).
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "document/cycle_layout.h"

struct AppState;

// The arc records and the arrows of the active sheet's cycles, laid out with the
// live working structure.
std::vector<quorvane::CycleArcGeometry> catalytic_cycle_layouts(const AppState& app);
std::vector<quorvane::PlacedArrow> sheet_cycle_arcs(const AppState& app,
                                                    std::vector<quorvane::CycleArrowRole>* roles);
// The cycle and step whose main arc has a spline point nearest to the sheet point
// (no distance limit); (-1, -1) without arcs.
std::pair<int, int> nearest_cycle_step(const AppState& app, float x, float y);

bool cmd_make_cycle(AppState& app);
// Index of the cycle the selection belongs to (the only cycle when nothing
// tells), or -1.
int cycle_of_selection(const AppState& app);
void tidy_cycle(AppState& app, int cycle);
void reverse_cycle(AppState& app, int cycle);
// True when a new catalyst text was made (an existing one is opened instead).
bool add_cycle_centre_label(AppState& app, int cycle);
// The arrows go; structures and texts stay, untagged.
void remove_cycle(AppState& app, int cycle);

// End 0 reagent (coming in), 1 product (going out); position -1 automatic.
void add_cycle_branch(AppState& app, int cycle, int step, int end, float position);
bool attach_structure_to_cycle(AppState& app, int end);
bool attach_text_to_cycle(AppState& app, int end);
void name_cycle_step(AppState& app, int cycle, int step);
// The side arrow goes; its texts stay as ordinary texts.
void remove_cycle_branch(AppState& app, int cycle, int branch_index);
// The arc within 7 px of the canvas point (pixels from the canvas origin); the
// fraction along its screen path where it was hit.
bool pick_cycle_arc(const AppState& app, float x, float y, quorvane::CycleArrowRole* hit,
                    float* fraction);

// The key a new branch takes: one above the highest, or, once that would pass 63,
// the lowest key no branch uses; -1 when the cycle holds 64 branches.
int next_branch_key(const quorvane::CatalyticCycle& cycle);
