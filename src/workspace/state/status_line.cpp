#include "workspace/state/status_line.h"

#include <algorithm>
#include <cctype>

#include "core/steady_clock.h"
#include "workspace/state/app_records.h"

double set_status(AppState& app, const std::string& text, double seconds) {
  status_text_of(app) = text;
  // The frame's time, and the time a question of the frame has been waiting for
  // an answer since the frame began (the next frame's clock will have moved on by
  // as much).
  const double waited = frame_clock_of(app) > 0 ? std::max(0.0, quorvane::steady_seconds() - frame_clock_of(app)) : 0.0;
  status_until_of(app) = frame_time_of(app) + waited + seconds;
  status_error_of(app) = 0;
  ++status_serial_of(app);
  return status_until_of(app);
}

StatusTone status_tone(const std::string& text) {
  std::string t(text);
  std::transform(t.begin(), t.end(), t.begin(), [](unsigned char c) { return char(std::tolower(c)); });
  auto has = [&](const char* w) { return t.find(w) != std::string::npos; };
  if (has("error") || has("failed") || has("could not") || has("cannot") || has("unsupported") ||
      has("refused") || has("not a smiles") || has("not smarts"))
    return StatusTone::error;
  if (has("warning") || has("not available") || has("nothing to") || has("ends early") || has("not saved") ||
      has("not shown"))
    return StatusTone::warning;
  return StatusTone::info;
}

StatusTone shown_status_tone(const AppState& app) {
  return status_error_of(app) ? StatusTone::error : status_tone(status_text_of(app));
}
