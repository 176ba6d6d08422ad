// The answers of the editor-only build to the features it leaves out (3D
// depiction and geometry, the online lookup): each caller keeps its shape and
// reports through the status line.
#pragma once

#include <string>

struct AppState;

// "<feature> is not available in the editor-only build" for 4 s.
void show_feature_unavailable(AppState& app, const std::string& feature);
// Any chosen style index: the message, and 0.
int stub_3d_depiction_styles(AppState& app, int style);
// The message, and false: no 3D geometry is available.
bool stub_3d_geometry(AppState& app);
void stub_online_lookup(AppState& app);
// Joins the reserved 3D-job thread when it is joinable (never, in this build).
void join_conformer_worker(AppState& app);
