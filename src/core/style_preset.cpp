/*
 * Reads and writes a drawing style as text, one key and its value per line, and finds the user's
 * and the shipped preset files by name. Loading turns a name into a path and lays the values found
 * over the style already there, so the caller's starting values show through wherever the preset
 * is silent. Saving builds the whole text in memory and hands it over for a single write. Both
 * directions use the classic locale, so a preset reads the same whatever the program's locale. A
 * key added to the writer needs its own branch in the reader.
 */
#include "core/style_preset.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <locale>
#include <sstream>
#include <type_traits>

#include "core/data_files.h"
#include "platform/files.h"

namespace quorvane {

namespace {

// Numbers read the way a stream reads them: a missing value leaves the field, a
// value that is not a number stores 0. A floating-point value beyond any style's
// reach (the stream gives the type's limit for one out of range) leaves the field.
template <class T>
void read_number(std::istream& in, T& field) {
  in >> std::ws;
  // Nothing follows the key. Without this return the failed read below would leave v at 0 and
  // overwrite the field.
  if (in.eof()) return;
  T v{};
  in >> v;  // the stream stores 0 for a value that is not a number, a limit when out of range
  // Only the magnitude is bounded: 1e7 is dropped and the old value stays, while 1000000 itself
  // and negative numbers are stored.
  if constexpr (std::is_floating_point_v<T>)
    if (!std::isfinite(v) || std::fabs(v) > T(1e6)) return;
  field = v;
}

// A flag is an integer, non-zero meaning on; missing or not a number is off.
bool read_flag(std::istream& in) {
  int v = 0;
  // A word such as "yes" or "true" fails the integer read and so counts as off; 2 and -1 count as
  // on.
  if (!(in >> v)) return false;
  return v != 0;
}

void read_word(std::istream& in, std::string& field) {
  // Only a word that was really read reaches the field, so a bare "bond_color" keeps the old
  // colour. Reading stops at white space, which also drops the CR of a CR LF line.
  std::string w;
  if (in >> w) field = w;
}

// Takes values that may contain blanks, such as a font family. Unlike read_word, a key with
// nothing after it yields an empty string, which the caller stores.
std::string rest_of_line(std::istream& in) {
  std::string rest;
  std::getline(in, rest);
  size_t b = rest.find_first_not_of(" \t");
  rest = b == std::string::npos ? std::string() : rest.substr(b);
  // The preset is opened in binary mode, so a CR LF line still carries its CR here: " Times New
  // Roman \r" ends up as "Times New Roman".
  while (!rest.empty() && (rest.back() == '\r' || rest.back() == ' ' || rest.back() == '\t'))
    rest.pop_back();
  return rest;
}

std::string preset_name_of(const std::string& path) {
  size_t slash = path.find_last_of("/\\");
  std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  // Only the last dot is cut, so "/x/my.v2.style" gives "my.v2", the name that leads back to the
  // same file.
  size_t dot = name.find_last_of('.');
  return dot == std::string::npos ? name : name.substr(0, dot);
}

}  // namespace

bool is_safe_file_name(const std::string& name) {
  // The explicit length 3 keeps the NUL in the search set; built from the literal alone, the
  // string would end before it.
  if (name.empty() || name.find_first_of(std::string("/\\\0", 3)) != std::string::npos)
    return false;
  return name.find("..") == std::string::npos && name != ".";
}

std::string user_presets_folder() {
  const std::string base = user_data_folder();
  // The base comes first because the presets folder is created inside it.
  ensure_folder_path(base);
  const std::string folder = base + "/presets";
  ensure_folder(folder);
  return folder;
}

std::string preset_file_path(const std::string& name) {
  // Tested before the folder call, so a rejected name creates nothing on disk. Callers take the
  // empty result as failure.
  if (!is_safe_file_name(name)) return {};
  return user_presets_folder() + "/" + name + ".style";
}

// Numbers follow the locale of `out`, so a caller must imbue the classic one, as write_preset
// does, or read_preset may misread them. The depiction field and the atom number, atom map and
// reaction centre modes get no line here and have no key in the reader, so loading a preset leaves
// them as they were.
void write_style_preset_lines(const Style& s, std::ostream& out) {
  out << "bond_length " << s.bond_length << '\n'
      << "bond_width " << s.bond_width << '\n'
      << "double_bond_gap " << s.double_bond_gap << '\n'
      << "triple_bond_gap " << s.triple_bond_gap << '\n'
      << "inner_bond_gap " << s.inner_bond_gap << '\n'
      << "inner_bond_length_ratio " << s.inner_bond_length_ratio << '\n'
      << "inner_bond_width " << s.inner_bond_width << '\n'
      << "bond_shorten " << s.bond_shorten << '\n'
      << "bond_shorten_labeled " << s.bond_shorten_labeled << '\n'
      << "font_size " << s.font_size << '\n'
      << "font_family " << s.font_family << '\n'
      << "label_bold " << int(s.label_bold) << '\n'
      << "label_italic " << int(s.label_italic) << '\n'
      << "show_carbons " << int(s.show_carbons) << '\n'
      << "show_hydrogens " << int(s.show_hydrogens) << '\n'
      << "show_charges " << int(s.show_charges) << '\n'
      << "aromatic_lowercase " << int(s.aromatic_lowercase) << '\n'
      << "label_margin " << s.label_margin << '\n'
      << "label_flip " << int(s.label_flip) << '\n'
      << "joint_discs " << int(s.joint_discs) << '\n'
      << "noncovalent_dashed " << int(s.noncovalent_dashed) << '\n'
      << "charge_circled " << int(s.charge_circled) << '\n'
      << "charge_bold " << int(s.charge_bold) << '\n';
  if (!s.charge_color.empty()) out << "charge_color " << s.charge_color << '\n';
  out << "wedge_width " << s.wedge_width << '\n'
      << "hash_spacing " << s.hash_spacing << '\n'
      << "padding " << s.padding << '\n'
      << "bond_color " << s.bond_color << '\n'
      << "background " << s.background << '\n';
  for (const auto& [element, colour] : s.element_color)
    out << "element_color " << element << ' ' << colour << '\n';
}

bool Style::read_preset(const std::string& path, StylePresetExtras* extras) {
  std::ifstream file(path, std::ios::binary);
  if (!file) return false;
  // Keys may come in any order, so what was named is remembered and the font rule applied after
  // the loop; "label_bold 1" counts whether it stands before or after the font_family line.
  bool named_family = false, named_bold = false, named_italic = false;
  std::string line;
  while (std::getline(file, line)) {
    // This also skips the header line that write_preset puts first. A '#' later in the line, as in
    // a colour value, is not affected.
    if (line.empty() || line[0] == '#') continue;
    std::istringstream in(line);
    // A new stream starts with the global locale, under which "0.72" could stop at the point where
    // a comma is the decimal sign.
    in.imbue(std::locale::classic());
    std::string key;
    // Lines holding only blanks or a CR end here. A key that matches no branch is ignored, and
    // when a key is repeated, the last usable value wins.
    if (!(in >> key)) continue;
    if (key == "bond_length")
      read_number(in, bond_length);
    else if (key == "bond_width")
      read_number(in, bond_width);
    else if (key == "double_bond_gap")
      read_number(in, double_bond_gap);
    else if (key == "triple_bond_gap")
      read_number(in, triple_bond_gap);
    else if (key == "inner_bond_gap")
      read_number(in, inner_bond_gap);
    else if (key == "inner_bond_length_ratio")
      read_number(in, inner_bond_length_ratio);
    else if (key == "inner_bond_width")
      read_number(in, inner_bond_width);
    else if (key == "bond_shorten")
      read_number(in, bond_shorten);
    else if (key == "bond_shorten_labeled")
      read_number(in, bond_shorten_labeled);
    else if (key == "font_size")
      read_number(in, font_size);
    else if (key == "font_family") {
      font_family = rest_of_line(in);
      named_family = true;
    } else if (key == "label_bold") {
      label_bold = read_flag(in);
      named_bold = true;
    } else if (key == "label_italic") {
      label_italic = read_flag(in);
      named_italic = true;
    } else if (key == "show_carbons")
      show_carbons = read_flag(in);
    else if (key == "show_hydrogens")
      show_hydrogens = read_flag(in);
    else if (key == "show_charges")
      show_charges = read_flag(in);
    else if (key == "aromatic_lowercase")
      aromatic_lowercase = read_flag(in);
    else if (key == "label_margin")
      read_number(in, label_margin);
    else if (key == "label_flip")
      label_flip = read_flag(in);
    else if (key == "joint_discs")
      joint_discs = read_flag(in);
    else if (key == "noncovalent_dashed")
      noncovalent_dashed = read_flag(in);
    else if (key == "charge_circled")
      charge_circled = read_flag(in);
    else if (key == "charge_bold")
      charge_bold = read_flag(in);
    else if (key == "charge_color")
      read_word(in, charge_color);
    else if (key == "wedge_width")
      read_number(in, wedge_width);
    else if (key == "hash_spacing")
      read_number(in, hash_spacing);
    else if (key == "padding")
      read_number(in, padding);
    else if (key == "bond_color")
      read_word(in, bond_color);
    else if (key == "background")
      read_word(in, background);
    else if (key == "element_color") {
      // Both parts must be read and the element number must lie in 1 to 118, or the line is
      // dropped. Accepted colours are merged into the map: elements the preset does not mention
      // keep the colours they had.
      int element = 0;
      std::string colour;
      if ((in >> element) && (in >> colour) && element >= 1 && element <= 118)
        element_color[element] = colour;
    } else if (extras && key == "page_bond_pt")
      read_number(in, extras->page_bond_pt);
    else if (extras && key == "style3d_atom_scale")
      read_number(in, extras->style3d_atom_scale);
    else if (extras && key == "style3d_bond_width")
      read_number(in, extras->style3d_bond_width);
  }
  // A preset that names a font without a weight or slant gets the plain face.
  if (named_family && !named_bold) label_bold = false;
  if (named_family && !named_italic) label_italic = false;
  // True means that the file could be opened, not that it held a known key.
  return true;
}

bool Style::load_preset_file(const std::string& name, StylePresetExtras* extras) {
  const std::string path = preset_file_path(name);
  return !path.empty() && read_preset(path, extras);
}

bool Style::load_builtin_preset(const std::string& name, StylePresetExtras* extras) {
  if (!is_safe_file_name(name)) return false;
  const std::string folder = builtin_style_presets_folder();
  // Without this test an empty folder would turn the path into "/name.style", at the root of the
  // file system.
  if (folder.empty()) return false;
  return read_preset(folder + "/" + name + ".style", extras);
}

bool Style::write_preset(const std::string& name, const StylePresetExtras* extras) const {
  const std::string path = preset_file_path(name);
  if (path.empty()) return false;
  std::ostringstream out;
  out.imbue(std::locale::classic());
  out << kPresetHeader << name << '\n';
  if (extras) {
    // Values that mean "none" get no line, so a reader's 0, -1, -1 survive the load. The limits
    // differ: a 3D scale or width of 0 is a real value and is written, a page bond length of 0 is
    // not.
    if (extras->page_bond_pt > 0) out << "page_bond_pt " << extras->page_bond_pt << '\n';
    if (extras->style3d_atom_scale >= 0)
      out << "style3d_atom_scale " << extras->style3d_atom_scale << '\n';
    if (extras->style3d_bond_width >= 0)
      out << "style3d_bond_width " << extras->style3d_bond_width << '\n';
  }
  write_style_preset_lines(*this, out);
  // Through a temporary beside the file: a failed write keeps the old preset.
  return platform::write_file_atomic(path, out.str());
}

std::string builtin_style_presets_folder() {
  const std::string rel = "data/style-presets";
  // Last the data-folder lookup, which also walks up from where the program file
  // is (a build tree's programs sit below its data folder), whatever the
  // working folder and wherever the program's folder was set.
  const std::string candidates[] = {exe_folder() + "/" + rel, rel, "../" + rel, "../../" + rel, "../../../" + rel,
                                    find_data_file("style-presets").string()};
  // A folder counts only when it lists a ".style" file, so an empty one does not hide a later
  // candidate. Nothing is cached, and the relative candidates follow the current folder, so the
  // answer can change between calls.
  for (const std::string& c : candidates)
    if (!list_files_with_suffix(c, ".style").empty()) return c;
  return {};
}

std::vector<std::string> list_builtin_style_presets() {
  std::vector<std::string> names;
  const std::string folder = builtin_style_presets_folder();
  if (folder.empty()) return names;
  for (const std::string& path : list_files_with_suffix(folder, ".style"))
    names.push_back(preset_name_of(path));
  // The listing's own order is not relied on, so the shipped names come out the same everywhere.
  std::sort(names.begin(), names.end());
  return names;
}

std::vector<std::string> list_user_style_presets() {
  std::vector<std::string> names;
  for (const std::string& path : list_files_with_suffix(user_presets_folder(), ".style")) {
    std::string name = preset_name_of(path);
    // The settings share the folder and the suffix, so they are filtered out here by name.
    if (name != "__settings__") names.push_back(name);
  }
  return names;
}

}  // namespace quorvane
