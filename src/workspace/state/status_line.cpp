#include "workspace/state/status_line.h"

#include <algorithm>
#include <cctype>

#include "workspace/state/app_records.h"

double set_status(AppState& app, const std::string& text, double seconds) {
  status_text_of(app) = text;
  status_until_of(app) = frame_time_of(app) + seconds;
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
  if (has("warning") || has("not available") || has("nothing to") || has("ends early")) return StatusTone::warning;
  return StatusTone::info;
}

StatusTone shown_status_tone(const AppState& app) {
  return status_error_of(app) ? StatusTone::error : status_tone(status_text_of(app));
}
