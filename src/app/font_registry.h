// The font families the editor can draw with: five built-ins ("Sans", "Serif",
// "Mono", "Arial", "Verdana") and the families found among the font files of the
// program's font folders. Lookups never wait for a face: what is not loaded yet is
// requested for the next frame start and answered with a fallback meanwhile.
#pragma once

#include <string>
#include <vector>

#include "app/face_ladder.h"
#include "depict/chem_label.h"

struct ImFont;

namespace quorvane {

struct FontFamily {
  std::string name;
  std::string regular_file;
  std::string bold_file;
  std::string italic_file;
  std::string bold_italic_file;
  bool faces_loaded = false;
  bool faces_requested = false;
  bool label_loaded = false;
  bool label_requested = false;
};

// Registry state (user-interface thread only). Blocks hold four ladders per
// family in registry order: regular, bold, italic, bold italic.
std::vector<FontFamily>& font_registry();
std::vector<FaceLadder>& family_style_blocks();
std::vector<FaceLadder>& family_label_ladders();
// Forgets every family, block and ladder (a new atlas, or a test's fresh start).
void reset_font_registry();

void ensure_builtin_families();
void set_family_style_block(int family, const std::string& name, const FaceLadder& regular,
                            const FaceLadder& bold, const FaceLadder& italic,
                            const FaceLadder& bold_italic);
void set_family_file(int family, const std::string& path);
int font_family_count();
std::string font_family_name(int family);
int find_family_by_name(const std::string& name);
int font_family_index(const std::string& name);
const FaceLadder* font_family_face(int family);
const FaceLadder* family_faces_if_loaded(int family);
const FaceLadder* label_face_for_family(int family);
ImFont* styled_run_face(const FaceLadder* fallback, const ChemRun& run, int style_bits, int family,
                        float px);

bool read_font_names(const std::string& path, std::string& family, std::string& style);
void discover_font_families(const std::vector<std::string>& folders);

std::string to_lower_ascii(std::string text);
std::string trim_blanks(const std::string& text);

}  // namespace quorvane
