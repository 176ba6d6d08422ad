/*
 * Turns a structure's drawing settings and compound identifiers into lines of a key, a space and a
 * value, and reads them back. Writing keeps a fixed order and leaves out some settings while they
 * are zero, false or empty, so a missing line leaves whatever the target object already held.
 * Reading looks a key up in the number table, then the bool table, then the special cases; in a
 * look block, a key the style does not know goes on to the identifiers. The block readers advance
 * the cursor they are given and stop at a bracket line without consuming it, so the caller finds
 * the next header there.
 */
#include "document/style_keys.h"

#include <string>

#include "document/qvd_syntax.h"

namespace quorvane {

namespace {

using qvd::format_float;

// Ties a key to a pointer to a Style member, so that one loop can write or read every field of a
// table.
struct NumberKey {
  const char* key;
  float Style::*field;
};
// The array order is the output order: write_style_keys walks this table from end to end, and an
// entry added here is both written and read.
constexpr NumberKey kLeadingNumbers[] = {
    {"bond_length", &Style::bond_length},
    {"bond_width", &Style::bond_width},
    {"double_bond_gap", &Style::double_bond_gap},
    {"triple_bond_gap", &Style::triple_bond_gap},
    {"inner_bond_gap", &Style::inner_bond_gap},
    {"inner_bond_length_ratio", &Style::inner_bond_length_ratio},
    {"inner_bond_width", &Style::inner_bond_width},
    {"bond_shorten", &Style::bond_shorten},
    {"bond_shorten_labeled", &Style::bond_shorten_labeled},
    {"font_size", &Style::font_size},
};
// Used for reading alone. These keys are written by hand at their places in write_style_keys, so a
// new entry needs a line there too.
constexpr NumberKey kLaterNumbers[] = {
    {"label_margin", &Style::label_margin},
    {"wedge_width", &Style::wedge_width},
    {"hash_spacing", &Style::hash_spacing},
    {"padding", &Style::padding},
};

struct BoolKey {
  const char* key;
  bool Style::*field;
};
// The first six entries are written by index, so one inserted among them pushes show_charges or
// aromatic_lowercase past the loop's end. The last three are written separately.
constexpr BoolKey kBools[] = {
    {"label_bold", &Style::label_bold},
    {"label_italic", &Style::label_italic},
    {"show_carbons", &Style::show_carbons},
    {"show_hydrogens", &Style::show_hydrogens},
    {"show_charges", &Style::show_charges},
    {"aromatic_lowercase", &Style::aromatic_lowercase},
    {"label_flip", &Style::label_flip},
    {"charge_circled", &Style::charge_circled},
    {"charge_bold", &Style::charge_bold},
};

void line(std::ostream& out, const char* key, const std::string& value) {
  out << key << ' ' << value << '\n';
}

// The result is a view into the argument's characters and must not outlive them.
std::string_view trim_right(std::string_view s, std::string_view chars) {
  while (!s.empty() && chars.find(s.back()) != std::string_view::npos) s.remove_suffix(1);
  return s;
}

}  // namespace

void write_style_keys(std::ostream& out, const Style& s) {
  for (const NumberKey& k : kLeadingNumbers) line(out, k.key, format_float(s.*k.field));
  line(out, "font_family", s.font_family);
  for (int i = 0; i < 6; ++i) line(out, kBools[i].key, s.*kBools[i].field ? "1" : "0");
  line(out, "label_margin", format_float(s.label_margin));
  line(out, "label_flip", s.label_flip ? "1" : "0");
  // A zero mode writes no line, and neither do the unset charge marks and empty charge colour
  // below.
  if (s.depiction != 0) line(out, "depiction", qvd::format_int(s.depiction));
  if (s.atom_number_mode != 0) line(out, "atom_number_mode", qvd::format_int(s.atom_number_mode));
  if (s.atom_map_mode != 0) line(out, "atom_map_mode", qvd::format_int(s.atom_map_mode));
  if (s.reaction_center_mode != 0)
    line(out, "reaction_center_mode", qvd::format_int(s.reaction_center_mode));
  if (s.charge_circled) line(out, "charge_circled", "1");
  if (s.charge_bold) line(out, "charge_bold", "1");
  if (!s.charge_color.empty()) line(out, "charge_color", s.charge_color);
  line(out, "wedge_width", format_float(s.wedge_width));
  line(out, "hash_spacing", format_float(s.hash_spacing));
  line(out, "padding", format_float(s.padding));
  line(out, "bond_color", s.bond_color);
  line(out, "background", s.background);
  for (const auto& [elem, colour] : s.element_color)
    out << "element_color " << elem << ' ' << colour << '\n';
}

// True means that the key belongs to the style, not that the value was taken: "bond_width -3"
// returns true and changes nothing, which keeps read_look_block from offering the line to the
// identifiers.
bool read_style_key(std::string_view key, std::string_view rest, Style& s) {
  qvd::FieldReader in(rest);
  for (const NumberKey* table : {kLeadingNumbers, kLaterNumbers}) {
    // In the loop both arrays have decayed to plain pointers, so the length has to be found again
    // by comparing addresses.
    const size_t n = table == kLeadingNumbers ? std::size(kLeadingNumbers) : std::size(kLaterNumbers);
    for (size_t i = 0; i < n; ++i) {
      if (key != table[i].key) continue;
      // Style lengths and ratios are never negative, and a thousand points is
      // beyond any drawing.
      float v = 0;
      // Both bounds are included, and a NaN fails the comparisons, so it is not stored either.
      if (in.read(v) && v >= 0 && v <= 1000) s.*table[i].field = v;
      return true;
    }
  }
  for (const BoolKey& k : kBools) {
    if (key != k.key) continue;
    int64_t v = 0;
    if (in.read(v)) s.*k.field = v != 0;
    return true;
  }
  if (key == "font_family") {
    // A family name may contain spaces, so it takes the whole rest of the line rather than one
    // word. The carriage return is trimmed for files with Windows line ends.
    s.font_family = std::string(trim_right(in.rest(), " \r"));
    return true;
  }
  if (key == "depiction") {
    int64_t v = 0;
    // Unlike the modes below, a number out of range resets the field: "depiction 3" stores 0,
    // while text that does not read leaves it alone.
    if (in.read(v)) s.depiction = (v >= 0 && v <= 2) ? int32_t(v) : 0;
    return true;
  }
  if (key == "atom_number_mode" || key == "atom_map_mode" || key == "reaction_center_mode") {
    int64_t v = 0;
    // The highest value accepted: "atom_number_mode 2" is stored, "atom_map_mode 2" is ignored and
    // the old mode stays.
    const int64_t top = key == "atom_number_mode" ? 2 : 1;
    if (in.read(v) && v >= 0 && v <= top) {
      uint8_t& field = key == "atom_number_mode" ? s.atom_number_mode
                       : key == "atom_map_mode"  ? s.atom_map_mode
                                                 : s.reaction_center_mode;
      field = uint8_t(v);
    }
    return true;
  }
  if (key == "bond_color" || key == "background" || key == "charge_color") {
    std::string w;
    if (in.read_word(w)) {
      std::string& field = key == "bond_color" ? s.bond_color
                           : key == "background" ? s.background
                                                 : s.charge_color;
      field = w;
    }
    return true;
  }
  if (key == "element_color") {
    int64_t elem = 0;
    std::string colour;
    // Both parts must read and the element must lie in 1 to 118. A later line for the same element
    // replaces the earlier colour.
    if (in.read(elem) && in.read_word(colour) && elem >= 1 && elem <= 118)
      s.element_color[int32_t(elem)] = colour;
    return true;
  }
  return false;
}

// A record with just a query, formula or hazard entries does not count, so write_look_block drops
// it.
bool identifiers_worth_writing(const CompoundIdentifiers& ids) {
  return !ids.source.empty() || !ids.name.empty() || !ids.cas.empty() || !ids.cid.empty() ||
         !ids.smiles.empty();
}

// Values passed through escape_text here must be the ones read_identifier_key passes through
// unescape_text; a change to one list needs the same change in the other.
void write_identifiers(std::ostream& out, const CompoundIdentifiers& ids) {
  line(out, "source", ids.source);
  line(out, "query", qvd::escape_text(ids.query));
  line(out, "name", qvd::escape_text(ids.name));
  line(out, "cas", ids.cas);
  line(out, "cid", ids.cid);
  line(out, "smiles", ids.smiles);
  line(out, "iupac", qvd::escape_text(ids.iupac));
  line(out, "formula", ids.formula);
  for (const std::string& g : ids.ghs) line(out, "ghs", g);
  for (const std::string& g : ids.ghs_statement) line(out, "ghs_statement", qvd::escape_text(g));
  line(out, "retrieved", ids.retrieved);
}

// Single values overwrite, but each ghs and ghs_statement line appends, so reading into a record
// that is already filled lengthens its lists.
bool read_identifier_key(std::string_view key, std::string_view value, CompoundIdentifiers& ids) {
  if (key == "source") ids.source = value;
  else if (key == "query") ids.query = qvd::unescape_text(value);
  else if (key == "name") ids.name = qvd::unescape_text(value);
  else if (key == "cas") ids.cas = value;
  else if (key == "cid") ids.cid = value;
  else if (key == "smiles") ids.smiles = value;
  else if (key == "iupac") ids.iupac = qvd::unescape_text(value);
  else if (key == "formula") ids.formula = value;
  else if (key == "ghs") ids.ghs.emplace_back(value);
  else if (key == "ghs_statement") ids.ghs_statement.push_back(qvd::unescape_text(value));
  else if (key == "retrieved") ids.retrieved = value;
  else return false;
  return true;
}

void write_look_block(std::ostream& out, const FragmentLook& look, int number) {
  out << "[look " << number << "]\n";
  if (look.group != 0) out << "group " << look.group << '\n';
  write_style_keys(out, look.style);
  if (identifiers_worth_writing(look.identifiers)) write_identifiers(out, look.identifiers);
}

void read_look_block(LineCursor& cursor, FragmentLook& look) {
  while (const std::string* l = cursor.peek()) {
    // The header line stays unread because the cursor moves on after this test.
    if ((*l)[0] == '[') break;
    cursor.index++;
    std::string_view key, value;
    qvd::split_key_value(*l, key, value);
    if (key == "group") {
      look.group = int32_t(qvd::parse_int(value));
      continue;
    }
    // The style has first claim on a key. One that neither reader knows is skipped without a
    // report, and reading goes on.
    if (!read_style_key(key, value, look.style)) read_identifier_key(key, value, look.identifiers);
  }
}

void read_identifier_lines(LineCursor& cursor, CompoundIdentifiers& ids) {
  while (const std::string* l = cursor.peek()) {
    if ((*l)[0] == '[') break;
    cursor.index++;
    std::string_view key, value;
    qvd::split_key_value(*l, key, value);
    read_identifier_key(key, value, ids);
  }
}

}  // namespace quorvane
