#include "workspace/status_line.h"

double set_status(AppState& app, const std::string& text, double seconds) {
  app.status_text = text;
  app.status_until = app.frame_time + seconds;
  return app.status_until;
}
