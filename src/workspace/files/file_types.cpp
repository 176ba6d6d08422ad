/*
 * Takes file names apart and matches their extensions against the format table. Opening and saving
 * both go through pattern_has_extension, which compares exactly, so extensions must be lower-cased
 * first. The lookups return pointers into the table, or null when no row fits.
 */
#include "workspace/files/file_types.h"

#include "export/label_font.h"

namespace quorvane {

namespace {

// ASCII only: the C locale's tolower, never handed a byte above 0x7F.
char ascii_lower(char c) { return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c; }

}  // namespace

std::string file_extension_lower(const std::string& path) {
  const size_t dot = path.rfind('.');
  if (dot == std::string::npos) return {};
  std::string ext = path.substr(dot + 1);
  for (char& c : ext) c = ascii_lower(c);
  return ext;
}

SvgFaces svg_faces(const LabelFaces& faces) { return {face_family_names(faces.font_file), faces.measurer}; }

bool same_path_ignoring_case(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (ascii_lower(a[i]) != ascii_lower(b[i])) return false;
  return true;
}

// With ext "mol", "run.MOL" stays as it is, "run.sdf" becomes "run.mol", and "data.v2/run" becomes
// "data.v2/run.mol" because its dot belongs to the folder.
std::string with_extension(const std::string& path, const std::string& ext) {
  const size_t dot = path.rfind('.');
  const size_t sep = path.find_last_of("/\\");
  const size_t name_start = sep == std::string::npos ? 0 : sep + 1;
  const bool present = dot != std::string::npos && dot > name_start && dot + 1 < path.size() &&
                       (sep == std::string::npos || dot > sep);
  if (!present) return path + "." + ext;
  if (same_path_ignoring_case(path.substr(dot + 1), ext)) return path;
  return path.substr(0, dot + 1) + ext;
}

std::string file_name_of(const std::string& path) {
  const size_t sep = path.find_last_of("/\\");
  return sep == std::string::npos ? path : path.substr(sep + 1);
}

std::string save_type_filter() {
  std::string out;
  for (const FileFormat& t : save_types()) {
    out += t.label;
    // Appended as a single character, since a C string literal would end at the NUL and add
    // nothing.
    out += '\0';
    out += t.pattern;
    out += '\0';
  }
  out += '\0';
  return out;
}

}  // namespace quorvane

namespace quorvane {

bool pattern_has_extension(const char* pattern, const std::string& extension) {
  const std::string text = pattern ? pattern : "";
  size_t start = 0;
  // "*.jpg;*.jpeg" is tried as "*.jpg", then "*.jpeg". The last piece sets start to size + 1,
  // which ends the loop. Pieces must match whole, and an empty extension matches none.
  while (start <= text.size()) {
    size_t end = text.find(';', start);
    if (end == std::string::npos) end = text.size();
    const std::string one = text.substr(start, end - start);
    if (one.size() > 2 && one.compare(0, 2, "*.") == 0 && one.substr(2) == extension) return true;
    start = end + 1;
  }
  return false;
}

const FileFormat* format_opening(const std::string& extension) {
  for (const FileFormat& f : file_formats())
    if ((f.roles & kOpensFiles) && f.open && pattern_has_extension(f.pattern, extension)) return &f;
  return nullptr;
}

const FileFormat* save_type_named_by(const std::string& path) {
  // Cutting off the folders first keeps a dot in a folder name from passing as the extension.
  const std::string name = file_name_of(path);
  const size_t dot = name.rfind('.');
  if (dot == std::string::npos || dot == 0 || dot + 1 == name.size()) return nullptr;
  const std::string extension = file_extension_lower(name);
  // Requiring a writer leaves out the "All files" row.
  for (const FileFormat& f : save_types())
    if (f.save && pattern_has_extension(f.pattern, extension)) return &f;
  return nullptr;
}

}  // namespace quorvane
