/*
 * Builds a filter list from a readable label and opens the Save or Open dialog with it.
 */
#include "gui/menus/file_dialogs.h"

#include "app/dialogs.h"

namespace {

// A single-type filter list ("label\0pattern\0\0") from "Label (*.a;*.b)".
std::string filter_list_of(const char* label) {
  std::string text = label;
  std::string patterns = "*.*";
  // Searching from the end picks the last bracket, so a label may hold others before the pattern.
  const size_t open = text.rfind('('), close = text.rfind(')');
  if (open != std::string::npos && close != std::string::npos && close > open + 1)
    patterns = text.substr(open + 1, close - open - 1);
  std::string out = text;
  // NULs are appended one at a time: "PNG image (*.png)" becomes that label, NUL, "*.png", NUL,
  // NUL.
  out += '\0';
  out += patterns;
  out += '\0';
  out += '\0';
  return out;
}

}  // namespace

std::string choose_xyz_file(void* owner, bool save, const std::string& initial_name,
                            const char* filter, const char* extension, const char* title) {
  const std::string list = filter_list_of(filter ? filter : "XYZ coordinates (*.xyz)");
  const char* ext = extension ? extension : "xyz";
  if (save) {
    const char* t = title ? title : "Save 3D as .xyz";
    // The extension goes to the Open dialog alone; a caller that saves adds it to the path itself.
    return choose_save_file(owner, list.c_str(), initial_name, t).path;
  }
  return choose_open_file(list.c_str(), ext, title ? title : "Load .xyz into 3D view");
}
