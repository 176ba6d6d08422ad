/*
 * Reads and writes XYZ coordinate text in the plain and the connected layout. Reading goes from
 * line to tokens to atom, then from atoms to a frame in which dummies are removed and connections
 * renumbered; the import repeats this on one stream until the input ends or a frame fails. The
 * reader steps back in the stream to recheck a line or to count lines for a message, so it needs a
 * seekable stream. The writers walk the live atoms in slot order, and coordinate triples are
 * matched to that order, not to slot numbers.
 */
#include "formats/crystal/xyz_file.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <istream>
#include <ostream>
#include <sstream>

#include "core/checked_numbers.h"
#include "core/elements.h"
#include "formats/crystal/number_text.h"

namespace quorvane {

namespace {

bool is_space(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

bool blank_line(std::string_view line) {
  return std::all_of(line.begin(), line.end(), is_space);
}

// The tokens are views into the line, so they are valid only while its text lives unchanged.
std::vector<std::string_view> split_tokens(std::string_view line) {
  std::vector<std::string_view> out;
  size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && is_space(line[i])) ++i;
    const size_t start = i;
    while (i < line.size() && !is_space(line[i])) ++i;
    if (i > start) out.push_back(line.substr(start, i - start));
  }
  return out;
}

// The value of an integer token, saturated at the int range (serials beyond it
// name no atom of any frame).
int integer_value(std::string_view token) {
  bool negative = false;
  if (!token.empty() && (token[0] == '+' || token[0] == '-')) {
    negative = token[0] == '-';
    // from_chars accepts no plus sign, so the sign is taken off first and applied at the end.
    token.remove_prefix(1);
  }
  long long v = 0;
  auto r = std::from_chars(token.data(), token.data() + token.size(), v);
  // An out-of-range result leaves v at 0, so it is replaced by 2147483648, one past the int
  // maximum. The clamp then gives 2147483647, or -2147483648 for a negative token.
  if (r.ec == std::errc::result_out_of_range || v > 2147483647LL) v = 2147483648LL;
  v = negative ? -v : v;
  return int(std::clamp<long long>(v, -2147483647LL - 1, 2147483647LL));
}

std::string format(const char* fmt, auto... args) {
  char buf[128];
  const int n = std::snprintf(buf, sizeof buf, fmt, args...);
  // snprintf returns the length the full text would have had, so it is limited to what the buffer
  // holds.
  return std::string(buf, n > 0 ? std::min<size_t>(size_t(n), sizeof buf - 1) : 0);
}

std::string fixed5(double v) { return format_fixed(v, 5); }

std::array<double, 3> triple_or_zero(const std::vector<std::array<double, 3>>& coords, size_t k) {
  return k < coords.size() ? coords[k] : std::array<double, 3>{0.0, 0.0, 0.0};
}

void write_plain_atoms(const MoleculeGraph& g, const std::vector<std::array<double, 3>>& coords,
                       std::ostream& out) {
  size_t k = 0;
  for (int32_t a : g.atom_slots()) {
    const std::array<double, 3> p = triple_or_zero(coords, k++);
    out << element_symbol(g.atoms[size_t(a)].elem) << ' ' << fixed5(p[0]) << ' ' << fixed5(p[1])
        << ' ' << fixed5(p[2]) << '\n';
  }
}

}  // namespace

// One leading sign is allowed; an empty token or a lone sign is no integer.
bool is_integer_token(std::string_view token) {
  size_t i = 0;
  if (i < token.size() && (token[i] == '+' || token[i] == '-')) ++i;
  if (i == token.size()) return false;
  for (; i < token.size(); ++i)
    if (token[i] < '0' || token[i] > '9') return false;
  return true;
}

bool is_full_number(std::string_view token) {
  double v = 0.0;
  return parse_full_double(token, v);
}

bool is_dummy_xyz_symbol(std::string_view s) {
  return s == "Lp" || s == "LP" || s == "Du" || s == "X" || s == "Xx" || s == "xx";
}

std::string trim_blanks(std::string_view text) {
  auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
  size_t b = 0, e = text.size();
  while (b < e && blank(text[b])) ++b;
  while (e > b && blank(text[e - 1])) --e;
  return std::string(text.substr(b, e - b));
}

namespace {

// The line (from 1) that the stream has just read, counted from its start: only
// for a message, so the stream is read again from the start and put back.
long line_number(std::istream& in) {
  // Reading a last line without a line feed sets the end-of-file flag, and tellg would then fail.
  in.clear();
  const std::istream::pos_type here = in.tellg();
  // A stream that cannot tell its position gives 0 instead of a line number.
  if (here < 0) return 0;
  in.seekg(0);
  long lines = 0;
  for (std::istream::pos_type p = 0; p < here && in; p += 1)
    if (in.get() == '\n') ++lines;
  in.clear();
  in.seekg(here);
  return lines;
}

}  // namespace

// The whole trimmed line must be one integer: "12 atoms" gives 0, and so do "0" and "-3".
long parse_xyz_count(std::string_view line) {
  const std::string t = trim_blanks(line);
  if (!is_integer_token(t)) return 0;
  const int v = integer_value(t);
  return v > 0 ? v : 0;
}

bool parse_xyz_atom_line(std::string_view line, XyzAtom& atom, std::string_view* not_finite) {
  const std::vector<std::string_view> tok = split_tokens(line);
  if (tok.size() < 4) return false;
  bool dialect = false;
  // An integer followed by something that is not a number marks the serial dialect, as in "1 C 0.0
  // 0.0 0.0 1 2". A line of numbers alone, such as "6 0.0 0.0 0.0 0.5", is read as plain, with its
  // first token as the symbol.
  if (tok.size() >= 5 && is_integer_token(tok[0]) && !is_full_number(tok[1])) dialect = true;
  const size_t s = dialect ? 1 : 0;
  if (tok.size() < s + 4) return false;
  XyzAtom out;
  const std::string_view symbol = tok[s];
  if (is_dummy_xyz_symbol(symbol)) {
    // The coordinates of a dummy are not parsed and stay 0, but their tokens must be present.
    out.element = -1;
  } else {
    out.element = element_number(symbol);
    if (out.element < 1) return false;
    if (!parse_full_double(tok[s + 1], out.x) || !parse_full_double(tok[s + 2], out.y) ||
        !parse_full_double(tok[s + 3], out.z))
      return false;
    // Coordinates in angstroms: finite, and within a kilometre of the origin.
    const double v[3] = {out.x, out.y, out.z};
    for (size_t k = 0; k < 3; ++k) {
      if (!std::isfinite(v[k])) {
        if (not_finite) *not_finite = tok[s + 1 + k];
        return false;
      }
      // Too large a coordinate refuses the line without setting not_finite, which is kept for
      // infinities and NaN.
      if (std::fabs(v[k]) > kMaxGraphCoord) return false;
    }
  }
  const size_t rest = s + 4;
  for (size_t i = rest; i < tok.size(); ++i) {
    // Only a "#" standing as its own token counts, and only the first: "# 7" gives tag 7, "#7"
    // gives none.
    if (tok[i] != "#") continue;
    if (i + 1 < tok.size() && is_integer_token(tok[i + 1])) out.tag = integer_value(tok[i + 1]);
    break;
  }
  if (dialect) {
    // In "1 C 0 0 0 1 2 5" the list starts at token 5: type 1 is skipped and the neighbours are 2
    // and 5. The first token that is no integer ends it.
    for (size_t i = rest; i < tok.size() && is_integer_token(tok[i]); ++i)
      if (i > rest) out.neighbours.push_back(integer_value(tok[i]));  // the first is the type
  }
  atom = std::move(out);
  return true;
}

int read_xyz_frames(std::istream& in, XyzFrame& frame, std::string& error) {
  frame = XyzFrame{};
  std::string line;
  auto next_non_blank = [&]() {
    while (std::getline(in, line))
      if (!blank_line(line)) return true;
    return false;
  };
  if (!next_non_blank()) return 0;
  // The first non-blank line is either the count or a label; after a label the next non-blank line
  // must be the count.
  long count = parse_xyz_count(line);
  if (count == 0) {
    frame.label = trim_blanks(line);
    if (!next_non_blank()) {
      error = "structure label without a frame";
      return -1;
    }
    count = parse_xyz_count(line);
    if (count == 0) {
      error = "not an .xyz file (bad atom count)";
      return -1;
    }
  }
  // A frame may lack its comment line: an atom line right after the count is the
  // first atom.
  const std::istream::pos_type mark = in.tellg();
  if (std::getline(in, line)) {
    XyzAtom probe;
    if (parse_xyz_atom_line(line, probe)) {
      // Returns to the start of the probed line so that the loop below reads it as atom 1. The
      // flags are cleared first because that line may have ended the input.
      in.clear();
      in.seekg(mark);
    } else {
      frame.comment = line;
    }
  }
  std::vector<XyzAtom> parsed;
  for (long i = 0; i < count; ++i) {
    // Blank lines are not skipped between atoms; one here is reported as a bad atom line.
    if (!std::getline(in, line)) {
      error = "truncated .xyz";
      return -1;
    }
    XyzAtom atom;
    std::string_view not_finite;
    if (!parse_xyz_atom_line(line, atom, &not_finite)) {
      error = "bad atom line " + std::to_string(i + 1);
      if (!not_finite.empty()) error += " (" + not_finite_text(line_number(in), not_finite) + ")";
      return -1;
    }
    parsed.push_back(std::move(atom));
  }
  // Maps file positions to kept atoms, -1 for dummies: C, Lp, O gives 0, -1, 1.
  std::vector<int> index_of(parsed.size(), -1);
  for (size_t i = 0; i < parsed.size(); ++i) {
    if (parsed[i].element == -1) {
      ++frame.dropped;
      continue;
    }
    index_of[i] = int(frame.atoms.size());
    frame.atoms.push_back(std::move(parsed[i]));
  }
  // Needs its own pass, since a neighbour may come later in the file. Serials are taken as
  // positions in the frame, not matched against the serial tokens of the lines; those out of range
  // or naming a dummy are dropped.
  for (XyzAtom& a : frame.atoms) {
    std::vector<int> mapped;
    for (int serial : a.neighbours)
      if (serial >= 1 && serial <= count && index_of[size_t(serial - 1)] >= 0)
        mapped.push_back(index_of[size_t(serial - 1)]);
    a.neighbours = std::move(mapped);
  }
  return 1;
}

bool import_xyz_file(const std::string& text, std::vector<XyzFrame>& frames, std::string& error) {
  frames.clear();
  std::istringstream in(text);
  std::string message;
  XyzFrame frame;
  int first = 0;
  for (int n = 0;; ++n) {
    const int r = read_xyz_frames(in, frame, message);
    // The first outcome tells empty input (0) from a malformed first frame (-1) once the loop has
    // ended.
    if (n == 0) first = r;
    if (r != 1) break;
    frames.push_back(std::move(frame));
  }
  if (frames.empty()) {
    error = first == 0 ? "empty file" : message;
    return false;
  }
  error.clear();
  return true;
}

void write_xyz(const MoleculeGraph& g, const std::vector<std::array<double, 3>>& coords,
               std::ostream& out, const std::string& comment) {
  out << g.live_atom_count << '\n' << comment << '\n';
  write_plain_atoms(g, coords, out);
}

int tinker_atom_type(const MoleculeGraph& g, int32_t atom) {
  const AtomRecord& a = g.atoms[size_t(atom)];
  bool dbl = false, tpl = false;
  for (int32_t b : g.incident_bonds(atom, false)) {
    const BondRecord& br = g.bonds[size_t(b)];
    // Aromatic bonds count neither as double nor as triple, whatever their order; the atom's own
    // flag stands for them.
    if (br.aromatic || br.bond_type == BT_AROMATIC) continue;
    if (br.order == 2) dbl = true;
    if (br.order >= 3) tpl = true;
  }
  const bool flat = dbl || a.aromatic;
  switch (a.elem) {
    case 1: return 5;
    case 5: return 27;
    // A triple bond outranks a flat atom: a nitrile carbon gets 4, a carbonyl or aromatic carbon
    // 2, a saturated one 1.
    case 6: return tpl ? 4 : flat ? 2 : 1;
    case 7: return tpl ? 10 : flat ? 9 : 8;
    // Only a double bond matters for oxygen, so an aromatic ring oxygen gets 6.
    case 8: return dbl ? 7 : 6;
    case 9: return 11;
    case 14: return 19;
    case 15: return 25;
    case 16: return flat ? 16 : 15;
    case 17: return 12;
    case 35: return 13;
    case 53: return 14;
    default: return 0;
  }
}

void write_tinker_xyz(const MoleculeGraph& g, const std::vector<std::array<double, 3>>& coords,
                      std::ostream& out) {
  std::vector<int> serial(size_t(g.atom_slot_count), 0);
  int next = 1;
  // Serials must be complete before the first atom is written, as its neighbours may follow it.
  // They have no gaps: live slots 0, 2 and 5 become 1, 2 and 3.
  for (int32_t a : g.atom_slots()) serial[size_t(a)] = next++;
  out << ' ' << g.live_atom_count << "\r\n";
  size_t k = 0;
  for (int32_t a : g.atom_slots()) {
    const std::array<double, 3> p = triple_or_zero(coords, k++);
    const std::string symbol = element_symbol(g.atoms[size_t(a)].elem);
    out << format("%5d  ", serial[size_t(a)]) << symbol << format_fixed(p[0], 6, 12)
        << format_fixed(p[1], 6, 12) << format_fixed(p[2], 6, 12)
        << format("%5d", tinker_atom_type(g, a));
    std::vector<int> linked;
    for (int32_t n : g.neighbors(a, false)) linked.push_back(serial[size_t(n)]);
    // Sorting makes the output independent of the order in which bonds are stored.
    std::sort(linked.begin(), linked.end());
    for (int s : linked) out << format("%5d", s);
    out << "\r\n";
  }
}

void write_xyz_conformers(const MoleculeGraph& g, const std::vector<Conformer>& conformers,
                          std::ostream& out) {
  int frame = 0;
  for (const Conformer& c : conformers) {
    if (c.coords.size() != size_t(g.live_atom_count)) continue;
    // Counted after the size check, so skipped conformers leave no gap in the numbering.
    ++frame;
    out << g.live_atom_count << '\n';
    std::string title = c.label.empty() ? "conformer " + std::to_string(frame)
                                        : c.label + " (conformer " + std::to_string(frame) + ")";
    // NaN stands for a missing energy or population, and that part of the title is left out.
    // Populations are fractions: 0.25 is shown as 25 percent.
    if (!std::isnan(c.energy)) title += "  E_rel " + format_fixed(c.energy, 2, 0, true) + " kcal/mol";
    if (!std::isnan(c.population)) title += "  pop " + format_fixed(c.population * 100.0, 1) + "%";
    out << title << '\n';
    write_plain_atoms(g, c.coords, out);
  }
}

}  // namespace quorvane
