#include "formats/crystal/cif_reader.h"

#include <gemmi/cif.hpp>

#include <cctype>

#include "core/elements.h"
#include "formats/crystal/number_text.h"
#include "formats/crystal/space_groups.h"

namespace quorvane {

namespace cif = gemmi::cif;

namespace {

bool is_ws(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }

std::string block_text(cif::Block& block, const std::string& tag) {
  if (const std::string* v = block.find_value(tag)) return cif::as_string(*v);
  return {};
}

// The file must open with a data block; a file that starts with items gets one.
std::string with_block_header(const std::string& text) {
  size_t pos = 0;
  while (pos < text.size()) {
    size_t end = text.find('\n', pos);
    if (end == std::string::npos) end = text.size();
    size_t first = pos;
    while (first < end && is_ws(text[first])) ++first;
    if (first < end && text[first] != '#') {
      const std::string_view rest(text.data() + first, text.size() - first);
      if (rest.substr(0, 5) == "data_" || rest.substr(0, 5) == "DATA_") return text;
      return "data_unnamed\n" + text;
    }
    pos = end + 1;
  }
  return text;
}

std::string column_text(cif::Table::Row& row, size_t n) {
  return row.has(n) ? cif::as_string(row[n]) : std::string();
}

// Columns of the atom-site table, in the order asked of gemmi.
enum Column : size_t {
  kLabel, kType, kFx, kFy, kFz, kCx, kCy, kCz, kOccupancy, kGroup, kAssembly, kCalcFlag
};

bool read_block(cif::Block& block, CifBlock& out) {
  cif::Table table = block.find("_atom_site_", {"label", "?type_symbol", "?fract_x", "?fract_y",
                                                "?fract_z", "?Cartn_x", "?Cartn_y", "?Cartn_z",
                                                "?occupancy", "?disorder_group",
                                                "?disorder_assembly", "?calc_flag"});
  if (!table.ok()) return false;
  size_t first_coord = kFx;
  if (table.has_column(kFx) && table.has_column(kFy) && table.has_column(kFz)) {
    out.cartesian = false;
  } else if (table.has_column(kCx) && table.has_column(kCy) && table.has_column(kCz)) {
    out.cartesian = true;
    first_coord = kCx;
  } else {
    return false;
  }
  out.name = block.name;
  out.formula = block_text(block, "_chemical_formula_sum");
  for (const char* tag : {"_space_group_name_H-M_alt", "_symmetry_space_group_name_H-M"}) {
    const std::string t = trim_copy(block_text(block, tag));
    if (cif_value_present(t)) {
      out.sg_name = t;
      break;
    }
  }
  if (const std::optional<double> z = parse_cif_number(block_text(block, "_cell_formula_units_Z")))
    if (*z + 0.5 >= -2147483648.0 && *z + 0.5 < 2147483648.0) out.z = int(*z + 0.5);
  const std::optional<double> a = parse_cif_number(block_text(block, "_cell_length_a"));
  const std::optional<double> b = parse_cif_number(block_text(block, "_cell_length_b"));
  const std::optional<double> c = parse_cif_number(block_text(block, "_cell_length_c"));
  if (a && b && c) {
    out.has_cell = true;
    out.a = *a;
    out.b = *b;
    out.c = *c;
    if (auto v = parse_cif_number(block_text(block, "_cell_angle_alpha"))) out.alpha = *v;
    if (auto v = parse_cif_number(block_text(block, "_cell_angle_beta"))) out.beta = *v;
    if (auto v = parse_cif_number(block_text(block, "_cell_angle_gamma"))) out.gamma = *v;
  }
  read_cif_symops(block, out.symops);
  if (out.symops.empty()) {
    out.symop_source = resolve_space_group(block, out, out.symops, out.note);
  } else {
    out.symop_source = "op list";
  }
  const size_t rows = table.length();
  for (size_t r = 0; r < rows; ++r) {
    cif::Table::Row row = table[int(r)];
    const std::string flag = column_text(row, kCalcFlag);
    if (flag.size() == 3 && std::tolower((unsigned char)flag[0]) == 'd' &&
        std::tolower((unsigned char)flag[1]) == 'u' && std::tolower((unsigned char)flag[2]) == 'm')
      continue;
    CifSite site;
    site.label = column_text(row, kLabel);
    site.element = element_from_cif_type(column_text(row, kType), site.label);
    if (site.element == 0) continue;
    const auto x = parse_cif_number(column_text(row, first_coord));
    const auto y = parse_cif_number(column_text(row, first_coord + 1));
    const auto z = parse_cif_number(column_text(row, first_coord + 2));
    if (!x || !y || !z) continue;
    site.x = *x;
    site.y = *y;
    site.z = *z;
    if (auto occ = parse_cif_number(column_text(row, kOccupancy))) site.occupancy = *occ;
    if (std::string g = column_text(row, kGroup); cif_value_present(g)) site.disorder_group = g;
    if (std::string s = column_text(row, kAssembly); cif_value_present(s)) site.disorder_assembly = s;
    out.sites.push_back(std::move(site));
  }
  return !out.sites.empty();
}

}  // namespace

bool cif_value_present(std::string_view t) { return !t.empty() && t != "?" && t != "."; }

std::string trim_copy(std::string_view t) {
  size_t b = 0, e = t.size();
  while (b < e && is_ws(t[b])) ++b;
  while (e > b && is_ws(t[e - 1])) --e;
  return std::string(t.substr(b, e - b));
}

std::optional<double> parse_cif_number(std::string_view text) {
  if (!cif_value_present(text)) return std::nullopt;
  const size_t paren = text.find('(');
  if (paren != std::string_view::npos) text = text.substr(0, paren);
  // strtod skips leading blanks but the rest must be used up.
  while (!text.empty() && is_ws(text.front())) text.remove_prefix(1);
  double v = 0.0;
  if (!parse_full_double(text, v)) return std::nullopt;
  return v;
}

int element_from_cif_type(std::string_view type_symbol, std::string_view label) {
  for (std::string_view candidate : {type_symbol, label}) {
    if (!cif_value_present(candidate)) continue;
    std::string letters;
    for (char ch : candidate) {
      if (!std::isalpha((unsigned char)ch)) break;
      letters += ch;
    }
    if (letters.empty()) continue;
    if (letters.size() > 2) letters.resize(2);
    letters[0] = char(std::toupper((unsigned char)letters[0]));
    for (size_t i = 1; i < letters.size(); ++i) letters[i] = char(std::tolower((unsigned char)letters[i]));
    if (letters == "D" || letters == "T") return 1;
    if (letters.size() == 2) {
      if (const int e = element_number(letters); e > 0) return e;
      letters.resize(1);
    }
    if (const int e = element_number(letters); e > 0) return e;
  }
  return 0;
}

bool read_cif_file(const std::string& text, std::vector<CifBlock>& blocks, std::string& error) {
  blocks.clear();
  const std::string source = with_block_header(text);
  cif::Document doc;
  try {
    tao::pegtl::memory_input<> in(source.data(), source.size(), "cif");
    doc.source = "cif";
    cif::parse_input(doc, in);
    cif::check_for_missing_values(doc);
  } catch (const std::exception& e) {
    error = std::string("CIF syntax: ") + e.what();
    return false;
  }
  for (cif::Block& block : doc.blocks) {
    CifBlock out;
    if (read_block(block, out)) blocks.push_back(std::move(out));
  }
  if (blocks.empty()) {
    error = "no structure block (atom sites + coordinates) in the file";
    return false;
  }
  error.clear();
  return true;
}

}  // namespace quorvane
