// The About window: the product and version, and the software, typefaces and data
// the program is built on, each with what it is used for, its licence and, on
// request, the full licence text.
#pragma once

#include <string>
#include <vector>

struct AppState;

struct CreditEntry {
  std::string group, name, version, used_for, licence, holder, source, licence_file, note;
};

// Sets the process-wide request that opens the About window.
void request_about_window();
// Whether the About window is open (requested and not closed yet); tests read it.
bool about_window_requested();
void draw_about_window(AppState& app);

// The credit list, built once.
const std::vector<CreditEntry>& about_credits();
// The licence file under the program's folder, "../.." or "../../.." (an absolute
// name as it is); "" when none opens.
std::string load_licence_text(const std::string& file);
// "MIT License (dual-licensed ...)" -> "MIT License"; "(MPL-2.0)" -> "MPL-2.0".
std::string short_licence_name(const std::string& licence);
