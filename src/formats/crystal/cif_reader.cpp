/*
 * Turns CIF text into `CifBlock` records, one for each data block that has coordinate columns and
 * at least one usable site. The text gets a block header if it lacks one, gemmi parses it, and
 * each block then yields its cell, symmetry operations and sites. A block without the needed
 * columns is passed over, but a number that is not finite refuses the whole file and names its
 * line. That line is found on demand by walking the parsed text again, so the text and the gemmi
 * document must outlive the helpers that point into them.
 */
#include "formats/crystal/cif_reader.h"

#include <gemmi/cif.hpp>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <functional>

#include "core/checked_numbers.h"
#include "core/elements.h"
#include "formats/crystal/number_text.h"
#include "formats/crystal/space_groups.h"

namespace quorvane {

namespace cif = gemmi::cif;

namespace {

// Holds exactly one line break; `read_cif_file` relies on that when it takes one line off the
// reported numbers.
constexpr const char* kAddedHeader = "data_unnamed\n";

bool is_ws(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }

std::string block_text(cif::Block& block, const std::string& tag) {
  if (const std::string* v = block.find_value(tag)) return cif::as_string(*v);
  return {};
}

// The file must open with a data block; a file that starts with items gets one.
std::string with_block_header(const std::string& text) {
  // Blank lines and comment lines are skipped to find the first real content. A text with nothing
  // else is returned unchanged.
  size_t pos = 0;
  while (pos < text.size()) {
    size_t end = text.find('\n', pos);
    if (end == std::string::npos) end = text.size();
    size_t first = pos;
    while (first < end && is_ws(text[first])) ++first;
    if (first < end && text[first] != '#') {
      const std::string_view rest(text.data() + first, text.size() - first);
      if (rest.substr(0, 5) == "data_" || rest.substr(0, 5) == "DATA_") return text;
      return std::string(kAddedHeader) + text;
    }
    pos = end + 1;
  }
  return text;
}

// The line (from 1) of the value `index` of the loop that starts on line `first`
// of the parsed text, found by walking its tokens as CIF separates them: blanks,
// comments, quoted strings and text fields; -1 when the text ends first.
long loop_value_line(const std::string& text, long first, size_t index) {
  size_t pos = 0;
  long line = 1;
  while (line < first && pos < text.size())
    if (text[pos++] == '\n') ++line;
  bool values = false;
  size_t n = 0;
  while (pos < text.size()) {
    const char c = text[pos];
    if (c == '\n') {
      ++line;
      ++pos;
      continue;
    }
    if (is_ws(c)) {
      ++pos;
      continue;
    }
    if (c == '#') {
      while (pos < text.size() && text[pos] != '\n') ++pos;
      continue;
    }
    const long at = line;
    size_t end = pos + 1;
    // A semicolon opens a text field at the start of a line; elsewhere it is an ordinary character
    // of a token. The field runs through the semicolon that starts a later line.
    if (c == ';' && (pos == 0 || text[pos - 1] == '\n')) {
      size_t close = text.find("\n;", pos);
      end = close == std::string::npos ? text.size() : close + 2;
    } else if (c == '\'' || c == '"') {
      // A quote closes the string when a blank or the end of the text follows, so 'a'b' is one
      // token.
      while (end < text.size() && !(text[end] == c && (end + 1 == text.size() || is_ws(text[end + 1]))))
        ++end;
      end = std::min(end + 1, text.size());
    } else {
      while (end < text.size() && !is_ws(text[end])) ++end;
    }
    // A text field spans lines, so its breaks are counted here; `at` keeps the line where the
    // token began.
    for (size_t k = pos; k < end; ++k)
      if (text[k] == '\n') ++line;
    const std::string_view token(text.data() + pos, end - pos);
    pos = end;
    const bool keyword = token.size() == 5 && std::equal(token.begin(), token.end(), "loop_", [](char x, char y) {
      return std::tolower(static_cast<unsigned char>(x)) == y;
    });
    // Once the first value is seen, nothing is taken for a tag again. A quoted '_x' begins with
    // its quote mark and so counts as a value.
    if (!values && (keyword || c == '_')) continue;  // the loop's keyword and its tags
    values = true;
    if (n++ == index) return at;
  }
  return -1;
}

// Where the reader's numbers come from in the file, for its refusals.
struct SourceLines {
  // A reference, and the line callbacks keep a reference to this struct in turn: both must live
  // until the last refusal is written.
  const std::string& text;  // as parsed
  long shift;               // lines put in front of the file's own (the added header)
  long of_item(const cif::Item& item) const { return long(item.line_number) - shift; }
  long of_loop_value(const cif::Item& loop, size_t index) const {
    const long at = loop_value_line(text, item_line(loop), index);
    // If the walk finds no such value, the line of the loop itself is reported.
    return (at < 0 ? item_line(loop) : at) - shift;
  }
  static long item_line(const cif::Item& item) { return long(item.line_number); }
};

// A number of the file where a finite one must stand: nothing for no number, and
// false with the refusal for one that is not finite.
bool finite_cif_number(std::string_view text, const std::function<long()>& line,
                       std::optional<double>& out, std::string& error) {
  // `line` is a callback because finding a line walks the file's tokens; it is called when a
  // number is refused and costs nothing otherwise.
  out = parse_cif_number(text);
  if (!out || std::isfinite(*out)) return true;
  error = not_finite_text(line(), trim_copy(text));
  return false;
}

std::string column_text(cif::Table::Row& row, size_t n) {
  return row.has(n) ? cif::as_string(row[n]) : std::string();
}

// Columns of the atom-site table, in the order asked of gemmi.
enum Column : size_t {
  // The order must match the tag list given to `block.find` in `read_block`. The x, y and z of
  // each coordinate set must also stay adjacent, since they are reached as `first_coord`, + 1 and
  // + 2.
  kLabel, kType, kFx, kFy, kFz, kCx, kCy, kCz, kOccupancy, kGroup, kAssembly, kCalcFlag
};

// A tag's value with the line it stands on (its pair, or the first value of its loop).
struct TagValue {
  std::string text;
  std::function<long()> line;
};

TagValue tag_value(cif::Block& block, const std::string& tag, const SourceLines& lines) {
  cif::Column c = block.find_values(tag);
  const cif::Item* item = c.item();
  if (!item) return {{}, [] { return 0L; }};
  const std::string* v = block.find_value(tag);
  std::string text = v ? cif::as_string(*v) : std::string();
  if (item->type == cif::ItemType::Pair) return {std::move(text), [&lines, item] { return lines.of_item(*item); }};
  // In the first row of a loop the index of a value equals its column, so the column number is
  // enough to find the line.
  const size_t col = c.col();
  return {std::move(text), [&lines, item, col] { return lines.of_loop_value(*item, col); }};
}

// False, with the refusal in `error`, when a number the block needs is not finite.
bool read_block(cif::Block& block, CifBlock& out, const SourceLines& lines, std::string& error) {
  // The question mark makes a column optional for gemmi, which leaves the label as the one
  // required column. Returning false with `error` still empty tells the caller to skip the block
  // without failing the file.
  cif::Table table = block.find("_atom_site_", {"label", "?type_symbol", "?fract_x", "?fract_y",
                                                "?fract_z", "?Cartn_x", "?Cartn_y", "?Cartn_z",
                                                "?occupancy", "?disorder_group",
                                                "?disorder_assembly", "?calc_flag"});
  if (!table.ok()) return false;
  size_t first_coord = kFx;
  // Fractional coordinates win when both sets are complete. A set that lacks one axis does not
  // count.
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
  // Every number the crystal is built from must be finite: one that is not refuses
  // the file, with its line.
  auto number = [&](const char* tag, std::optional<double>& v) {
    const TagValue t = tag_value(block, tag, lines);
    return finite_cif_number(t.text, t.line, v, error);
  };
  std::optional<double> z, a, b, c, alpha, beta, gamma;
  if (!number("_cell_formula_units_Z", z) || !number("_cell_length_a", a) ||
      !number("_cell_length_b", b) || !number("_cell_length_c", c))
    return false;
  // Rounds to the nearest whole number, 3.6 becoming int(4.1) = 4. The range test comes first
  // because converting a double that does not fit in an int is undefined.
  if (z && *z + 0.5 >= -2147483648.0 && *z + 0.5 < 2147483648.0) out.z = int(*z + 0.5);
  // The cell needs all three lengths. Angles are read just in that case, and a missing one keeps
  // its default of 90.
  if (a && b && c) {
    out.has_cell = true;
    out.a = *a;
    out.b = *b;
    out.c = *c;
    if (!number("_cell_angle_alpha", alpha) || !number("_cell_angle_beta", beta) ||
        !number("_cell_angle_gamma", gamma))
      return false;
    if (alpha) out.alpha = *alpha;
    if (beta) out.beta = *beta;
    if (gamma) out.gamma = *gamma;
  }
  // Operations listed in the file take precedence. Otherwise they are resolved from the space
  // group, and `out` is handed over with its name and cell already filled in, so this must stay
  // below those steps.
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
    // Sites flagged `dum`, in any letter case, are dummies and not atoms.
    if (flag.size() == 3 && std::tolower((unsigned char)flag[0]) == 'd' &&
        std::tolower((unsigned char)flag[1]) == 'u' && std::tolower((unsigned char)flag[2]) == 'm')
      continue;
    CifSite site;
    site.label = column_text(row, kLabel);
    site.element = element_from_cif_type(column_text(row, kType), site.label);
    // Left out before its numbers are read, so a bad coordinate on a site without an element does
    // not refuse the file.
    if (site.element == 0) continue;
    auto cell = [&](size_t column, std::optional<double>& v) {
      const auto line = [&] {
        const int pos = table.positions[column];
        if (!table.loop_item) return lines.of_item(block.items[size_t(pos)]);
        // Values are stored row by row: with 5 columns, row 2 and position 3 give index 2 * 5 + 3
        // = 13.
        return lines.of_loop_value(*table.loop_item, r * table.loop_item->loop.width() + size_t(pos));
      };
      return finite_cif_number(column_text(row, column), line, v, error);
    };
    std::optional<double> x, y, z, occupancy;
    if (!cell(first_coord, x) || !cell(first_coord + 1, y) || !cell(first_coord + 2, z) ||
        !cell(kOccupancy, occupancy))
      return false;
    // A missing coordinate drops this site alone, while a missing occupancy keeps the default of
    // 1.
    if (!x || !y || !z) continue;
    site.x = *x;
    site.y = *y;
    site.z = *z;
    if (occupancy) site.occupancy = *occupancy;
    if (std::string g = column_text(row, kGroup); cif_value_present(g)) site.disorder_group = g;
    if (std::string s = column_text(row, kAssembly); cif_value_present(s)) site.disorder_assembly = s;
    out.sites.push_back(std::move(site));
  }
  return true;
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
  // 1.234(5) is read as 1.234.
  const size_t paren = text.find('(');
  if (paren != std::string_view::npos) text = text.substr(0, paren);
  // strtod skips leading blanks but the rest must be used up.
  while (!text.empty() && is_ws(text.front())) text.remove_prefix(1);
  double v = 0.0;
  if (!parse_full_double(text, v)) return std::nullopt;
  return v;
}

int element_from_cif_type(std::string_view type_symbol, std::string_view label) {
  // The label is tried when the type symbol is null, starts with no letter or names no element.
  for (std::string_view candidate : {type_symbol, label}) {
    if (!cif_value_present(candidate)) continue;
    std::string letters;
    for (char ch : candidate) {
      if (!std::isalpha((unsigned char)ch)) break;
      letters += ch;
    }
    if (letters.empty()) continue;
    // Two letters are tried before one. `Fe3+` gives `Fe`; `OW1` gives `Ow`, which is no element,
    // and then `O`.
    if (letters.size() > 2) letters.resize(2);
    letters[0] = char(std::toupper((unsigned char)letters[0]));
    for (size_t i = 1; i < letters.size(); ++i) letters[i] = char(std::tolower((unsigned char)letters[i]));
    // Deuterium and tritium count as hydrogen.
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
    // The parse accepts a tag without a value; this check throws for it, so it ends as a syntax
    // error too.
    cif::check_for_missing_values(doc);
  } catch (const std::exception& e) {
    error = std::string("CIF syntax: ") + e.what();
    return false;
  }
  const SourceLines lines{source, source.size() == text.size() ? 0L : 1L};
  for (cif::Block& block : doc.blocks) {
    CifBlock out;
    std::string refusal;
    // Three outcomes: a block that was read is kept if it has sites, false without a refusal skips
    // it, and a refusal ends the reading.
    if (read_block(block, out, lines, refusal)) {
      if (!out.sites.empty()) blocks.push_back(std::move(out));
    } else if (!refusal.empty()) {
      // Blocks already read are given up too, so the caller does not get part of a refused file.
      blocks.clear();
      error = refusal;
      return false;
    }
  }
  if (blocks.empty()) {
    error = "no structure block (atom sites + coordinates) in the file";
    return false;
  }
  error.clear();
  return true;
}

}  // namespace quorvane
