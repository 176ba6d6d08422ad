// CIF files: the data blocks that describe a crystal structure, with their cell,
// symmetry operations and atom sites. The CIF syntax itself is parsed by gemmi.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quorvane {

struct CifSite {
  std::string label;
  int element = 0;  // 1-118 for a kept site
  double x = 0.0, y = 0.0, z = 0.0;  // fractional, or Cartesian (ångström) in a cartesian block
  double occupancy = 1.0;
  std::string disorder_group;
  std::string disorder_assembly;
};

struct CifBlock {
  std::string name;     // after "data_"; "unnamed" for a file without a block header
  std::string formula;  // _chemical_formula_sum
  std::string sg_name;  // Hermann-Mauguin name, trimmed
  int z = 0;
  bool has_cell = false;
  double a = 0.0, b = 0.0, c = 0.0;
  double alpha = 90.0, beta = 90.0, gamma = 90.0;
  bool cartesian = false;
  std::vector<std::string> symops;  // triplet texts
  std::string symop_source;         // "op list", a generated source, or empty
  std::string note;                 // why no operations were found, or the last failed attempt
  std::vector<CifSite> sites;
};

// A CIF number: null values are none, a standard uncertainty "(..)" is cut off,
// the rest must be one whole number.
std::optional<double> parse_cif_number(std::string_view text);
// Not empty, "?" or ".".
bool cif_value_present(std::string_view text);
std::string trim_copy(std::string_view text);
// Atomic number from the type symbol, else from the label; 0 when neither names one.
int element_from_cif_type(std::string_view type_symbol, std::string_view label);

// Every block with atom sites and coordinates, in file order; false (with the
// reason) when there is none or the syntax is broken.
bool read_cif_file(const std::string& text, std::vector<CifBlock>& blocks, std::string& error);

}  // namespace quorvane
