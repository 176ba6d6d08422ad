// Layouts too long for a frame. A structure of more than kLongLayoutAtoms
// atoms is laid out on a worker thread while frames go on: the status line shows
// its size and the seconds so far, and the frame that finds the layout done hands
// the laid-out graph to the caller's continuation. Smaller structures are laid
// out at once and the continuation runs before the call returns.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "chem/ring_cache.h"
#include "core/graph.h"

struct AppState;

// What happens with the laid-out graph (on the frame, with the program's state).
using LaidOut = std::function<void(AppState& app, quorvane::MoleculeGraph&& graph)>;

// True when layout_2d of the graph may hold a frame for long (more atoms than
// the library lays out with its full search at once).
// Blocks until every worker has ended, those of dropped or replaced jobs too
// (before the process ends, and before each test).
void wait_for_background_work();

bool layout_goes_off_frame(const quorvane::MoleculeGraph& graph);

// Lays the graph out (layout_2d, bond length 1) and then calls `then`: at once
// for a small structure, else from pump_background_layout once the worker is
// done. `what` names the structure in the progress line ("the SMILES"). A layout
// started while another runs replaces it: the earlier result is dropped. True
// when `then` has run already.
bool lay_out_then(AppState& app, quorvane::MoleculeGraph graph, const std::string& what,
                  LaidOut then);
// The same for a graph whose rings the caller perceived: the record goes through
// the layout with it (layout_2d reuses it and leaves it current) and on to `then`.
using LaidOutWithRings =
    std::function<void(AppState& app, quorvane::MoleculeGraph&& graph, quorvane::RingCache&& rings)>;
bool lay_out_then(AppState& app, quorvane::MoleculeGraph graph, quorvane::RingCache rings, const std::string& what,
                  LaidOutWithRings then);

// What happens with several laid-out graphs, in the order they were given.
using AllLaidOut = std::function<void(AppState& app, std::vector<quorvane::MoleculeGraph>&& graphs)>;

// Whether graphs that together are no more than a frame lays out are laid out at
// once (as lay_out_then does) or on the worker all the same.
enum class SmallLayouts { on_worker, at_once };

// Lays the graphs out one after the other on the worker (layout_2d, bond length
// 1) and hands them all to `then` from pump_background_layout: a drawing of many
// structures without coordinates is never laid out on the frame. With
// SmallLayouts::at_once, graphs of kLongLayoutAtoms atoms in all are laid out at
// once and `then` runs before the call returns (true). `what` names them in the
// progress line. Replaces a running layout as lay_out_then does.
bool lay_out_all_then(AppState& app, std::vector<quorvane::MoleculeGraph> graphs, const std::string& what,
                      AllLaidOut then, SmallLayouts small = SmallLayouts::on_worker);

// Other work of a structure of `atoms` atoms off the frame, in the same slot (it
// replaces a running layout, and a later one replaces it): `work` runs on the
// worker and may touch only what it owns; `then` runs on the frame from
// pump_background_layout once it is done (never before the call returns). The
// progress line names it as it names a layout, with `doing` in place of "laying
// out" (and without a size when atoms is 0: not known before the work).
void run_off_frame_then(AppState& app, const std::string& what, int atoms, std::function<void()> work,
                        std::function<void(AppState& app)> then, const std::string& doing = "laying out");

// Called on the worker once its result is ready, from then on: the program wakes
// its event loop with it, so that the next frame takes the result at once rather
// than at its next timed look. None until set.
void set_background_done_notice(void (*notice)());

// Called every frame: the progress line while a layout runs, the continuation
// when it is done. True while one runs.
bool pump_background_layout(AppState& app);
bool background_layout_running(const AppState& app);
// Lets the running layout go: its continuation never runs (the worker finishes
// on its own and drops the result).
void cancel_background_layout(AppState& app);
