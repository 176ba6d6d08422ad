// Binary ".cds" style sheets (a CDX document whose properties hold the drawing
// settings), read into the values a style sheet applies, and their import as a
// user preset of the file's name.
#pragma once

#include <string>

#include "app/style_values.h"

struct AppState;

// What a style sheet sets: lengths in points, bond spacing in percent of the bond.
using StyleSheet = StyleSheetSettings;

// Reads the file; its name without folder and ".cds" / ".CDS" becomes the sheet's
// name. `error` (when given) receives why it failed.
bool read_cds_style_sheet(const std::string& path, StyleSheet& out, std::string* error);
bool parse_cds_style_sheet(const std::string& bytes, StyleSheet& out, std::string* error);
// "Import Style Sheet (.cds)...": applies the chosen sheet to the selection, sets
// the page bond length and saves the result as a user preset of the sheet's name.
void cmd_import_style_sheet(AppState& app);
// The same for a path already chosen.
void import_style_sheet_file(AppState& app, const std::string& path);
