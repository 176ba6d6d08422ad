#include "workspace/commands/editor_stubs.h"

#include "workspace/state/app_records.h"
#include "workspace/state/status_line.h"

void show_feature_unavailable(AppState& app, const std::string& feature) {
  set_status(app, feature + " is not available in the editor-only build", 4.0);
}

int stub_3d_depiction_styles(AppState& app, int) {
  show_feature_unavailable(app, "3D depiction styles");
  return 0;
}

bool stub_3d_geometry(AppState& app) {
  show_feature_unavailable(app, "3D geometry");
  return false;
}

void stub_online_lookup(AppState& app) { show_feature_unavailable(app, "online lookup"); }

// std::thread::join raises the standard errors itself (resource deadlock from the
// thread's own context, no such process when the join fails).
void join_conformer_worker(AppState& app) {
  if (conformer_worker_of(app).joinable()) conformer_worker_of(app).join();
}
