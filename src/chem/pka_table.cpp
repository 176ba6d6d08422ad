/*
 * Loads the pKa reference rows and derives what the matcher compares. A load picks the path, finds
 * the columns from the header, then reads each data line's number, parses its SMILES and computes
 * canonical text, hashes and group label. A row failing at one of these steps is dropped, so the
 * rows of a parsed table all have a marked site and a finite pKa. The finished table then replaces
 * the single shared copy.
 */
#include "chem/pka_table.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <fstream>
#include <mutex>
#include <system_error>

#include "chem/atom_env_hash.h"
#include "chem/ch_sites.h"
#include "chem/smiles_reader.h"
#include "chem/smiles_writer.h"
#include "core/data_files.h"
#include "platform/environment.h"

namespace quorvane {

namespace {

// A later load assigns into this same object: a reference to the table stays valid, but references
// to its rows do not.
PkaTable& shared_table() {
  static PkaTable table;
  return table;
}

// Leading white space skipped, the longest decimal number prefix taken, the rest
// ignored. Numbers outside the float range, and infinities or NaN, are refused.
bool read_pka(const std::string& text, float& out) {
  size_t i = 0;
  while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
  // from_chars accepts no leading plus, so it is stepped over here, but only before a digit or
  // point; "+-5" therefore stays refused.
  if (i + 1 < text.size() && text[i] == '+' &&
      (std::isdigit(static_cast<unsigned char>(text[i + 1])) || text[i + 1] == '.'))
    ++i;
  const char* first = text.data() + i;
  const char* last = text.data() + text.size();
  float value = 0.0f;
  const auto result = std::from_chars(first, last, value, std::chars_format::general);
  if (result.ec != std::errc() || !std::isfinite(value)) return false;
  out = value;
  return true;
}

// Gives an empty string for an absent column (-1) or a line that is too short. An empty label is
// harmless, while an empty pKa makes read_pka refuse the row.
std::string field_at(const std::vector<std::string>& fields, int column) {
  return column >= 0 && size_t(column) < fields.size() ? fields[size_t(column)] : std::string();
}

// Fills the derived members of a row; false when the row must be rejected. Any
// failure while deriving them rejects only that row, so one odd row cannot make
// every load of the table fail.
bool prepare_row(PkaReference& row) try {
  row.graph = parse_smiles(row.smiles);
  row.site = -1;
  for (int32_t a : row.graph.atom_slots())
    if (row.graph.atoms[size_t(a)].atom_map == 1) {
      row.site = a;
      break;
    }
  if (row.site < 0) return false;
  // The maps are cleared on a copy, so row.graph keeps its own; row.site is valid in both because
  // the copy has the same atom slots.
  MoleculeGraph plain = row.graph;
  for (int32_t a : plain.atom_slots()) plain.atoms[size_t(a)].atom_map = 0;
  row.canonical = write_smiles(plain);
  const AtomHashLayers layers = atom_environment_hashes(plain, 6);
  site_environment(plain, layers, row.site, row.shells, row.neighbourhood);
  // Stays empty when the classifier does not list the carbon; the row then counts as another group
  // for a site with a label.
  row.group.clear();
  if (plain.atoms[size_t(row.site)].elem == 6) {
    for (const ChSite& s : classify_ch_sites(plain, true))
      if (s.atom == row.site) row.group = s.label;
  } else {
    row.group = "X-H";
  }
  return true;
} catch (const std::exception&) {
  return false;
}

}  // namespace

std::vector<std::string> split_tab_fields(std::string_view line) {
  // Starting with one field means an empty line yields one empty field, and "a", tab, tab, "b"
  // yields three.
  std::vector<std::string> fields(1);
  for (char c : line) {
    if (c == '\r') continue;
    if (c == '\t')
      fields.emplace_back();
    else
      fields.back() += c;
  }
  return fields;
}

PkaTable parse_pka_table(const std::filesystem::path& path, size_t* rejected_rows) {
  if (rejected_rows) *rejected_rows = 0;
  PkaTable table;
  std::ifstream in(path, std::ios::binary);
  if (!in) return table;
  std::string line;
  auto next_line = [&]() -> bool {
    if (!std::getline(in, line)) return false;
    // The stream is binary, so carriage returns arrive as data; without this a CRLF blank line
    // would not test as empty.
    line.erase(std::remove(line.begin(), line.end(), '\r'), line.end());
    return true;
  };
  bool have_header = false;
  while (next_line()) {
    // The first line not starting with '#' is taken as the header, even a blank one, so only
    // comment lines may precede it.
    if (!line.empty() && line[0] == '#') continue;
    have_header = true;
    break;
  }
  if (!have_header) return table;
  int col_smiles = -1, col_pka = -1, col_label = -1, col_section = -1, col_source = -1;
  const std::vector<std::string> header = split_tab_fields(line);
  for (size_t i = 0; i < header.size(); ++i) {
    const std::string& name = header[i];
    int* slot = name == "smiles"    ? &col_smiles
                : name == "pka"     ? &col_pka
                : name == "label"   ? &col_label
                : name == "section" ? &col_section
                : name == "source"  ? &col_source
                                    : nullptr;
    // The first of two columns with the same name is used; unknown names are ignored.
    if (slot && *slot < 0) *slot = int(i);
  }
  if (col_smiles < 0 || col_pka < 0) return table;
  while (next_line()) {
    if (line.empty() || line[0] == '#') continue;
    const std::vector<std::string> fields = split_tab_fields(line);
    PkaReference row;
    row.smiles = field_at(fields, col_smiles);
    row.label = field_at(fields, col_label);
    row.section = field_at(fields, col_section);
    row.source = field_at(fields, col_source);
    // The number is read first, so a row without a usable pKa is refused before its SMILES is
    // parsed.
    if (!read_pka(field_at(fields, col_pka), row.pka) || !prepare_row(row)) {
      if (rejected_rows) ++*rejected_rows;
      continue;
    }
    table.push_back(std::move(row));
  }
  return table;
}

std::filesystem::path pka_table_path() {
  const char* env = platform::switch_value(platform::Switch::pka_file);
  if (env && *env) return std::filesystem::path(env);
  return find_data_file(kPkaTableDataPath);
}

void load_pka_table() {
  const std::filesystem::path path = pka_table_path();
  // Parsed into a local table, so an exception on the way leaves the shared one as it was.
  PkaTable table;
  if (!path.empty()) table = parse_pka_table(path);
  shared_table() = std::move(table);
}

const PkaTable& process_pka_table() {
  static std::once_flag loaded;
  // Threads arriving during the first load wait here until it ends.
  std::call_once(loaded, load_pka_table);  // an exception leaves the flag unset
  return shared_table();
}

}  // namespace quorvane
