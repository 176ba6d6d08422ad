/*
 * Stores the status text with its expiry on the frame clock and derives its tone from its words,
 * so rewording a message can change how it is shown.
 */
#include "workspace/app_state.h"
#include "workspace/status_line.h"

#include <algorithm>
#include <cctype>

double set_status(AppState& app, const std::string& text, double seconds) {
  app.status_text = text;
  app.status_until = app.frame_time + seconds;
  // Drops the previous message's error mark, which would otherwise override the tone of the new
  // text.
  app.status_error = 0;
  ++app.status_serial;
  return app.status_until;
}

StatusTone status_tone(const std::string& text) {
  std::string t(text);
  std::transform(t.begin(), t.end(), t.begin(), [](unsigned char c) { return char(std::tolower(c)); });
  auto has = [&](const char* w) { return t.find(w) != std::string::npos; };
  // Errors are tested first: "Warning: export failed" counts as an error.
  if (has("error") || has("failed") || has("could not") || has("cannot") || has("unsupported") ||
      has("refused") || has("not a smiles") || has("not smarts"))
    return StatusTone::error;
  if (has("warning") || has("not available") || has("nothing to") || has("ends early")) return StatusTone::warning;
  return StatusTone::info;
}

StatusTone shown_status_tone(const AppState& app) {
  return app.status_error ? StatusTone::error : status_tone(app.status_text);
}
