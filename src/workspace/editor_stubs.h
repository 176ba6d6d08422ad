// The answers of the editor-only build to the features it leaves out (3D
// depiction and geometry, the online lookup, structure naming): each caller keeps
// its shape and reports through the status line.
#pragma once

#include <string>

#include "core/graph.h"

struct AppState;

// "<feature> is not available in the editor-only build" for 4 s.
void show_feature_unavailable(AppState& app, const std::string& feature);
// Any chosen style index: the message, and 0.
int stub_3d_depiction_styles(AppState& app, int style);
// The message, and false: no 3D geometry is available.
bool stub_3d_geometry(AppState& app);
void stub_online_lookup(AppState& app);
// Always empty: the bridge then leaves the name out of its reply.
std::string stub_structure_name(const quorvane::MoleculeGraph& structure);
// Joins the reserved 3D-job thread when it is joinable (never, in this build).
void join_conformer_worker(AppState& app);
