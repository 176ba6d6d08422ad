/*
 * Reads one fixed-column V2000 record into a MoleculeGraph, handing the lines to read_ctab_v3000
 * when the counts line says V3000. Atom and bond lines go into plain structs first, because
 * whether the record is 2D may depend on the z of all atoms. Atoms are then added in file order to
 * an empty graph, so file number n is graph id n - 1 in everything that follows. Property lines
 * change the graph directly or collect S-groups by number; these become contractions and polymer
 * groups after "M  END", and finish_molfile_graph runs last. A record that cannot be read throws
 * BadRecord.
 */
#include "formats/molfile/molfile_v2000_reader.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "chem/query_labels.h"
#include "core/elements.h"
#include "formats/molfile/mdl_numbers.h"
#include "formats/molfile/molfile_v3000_reader.h"
#include "formats/molfile/v3000_grammar.h"

namespace quorvane {

namespace {

bool starts_with(std::string_view text, std::string_view prefix) {
  return text.size() >= prefix.size() && text.compare(0, prefix.size(), prefix) == 0;
}

// `first` and `second` are 0-based after reading, unlike the numbers in the file. Topology and
// centre stay 0 when the line is too short to hold them.
struct BondLine {
  int first = 0, second = 0, type = 0, stereo = 0, topology = 0, centre = 0;
};

// Element 0 means that the symbol names no element; it is then tried as a query symbol when the
// atom is added.
struct AtomLine {
  double x = 0, y = 0, z = 0;
  std::string symbol;
  int element = 0, isotope = 0, charge = 0, radical = 0, atom_map = 0;
  int valence = 0;  // total valence stated by the file; 15 = none, 0 = not stated
};

// The count field of a property line, with at most `limit` entries read: a count
// beyond what any line can hold reads entries from past its end, all 0.
int entry_count(std::string_view line, size_t first) {
  return std::clamp(column_int(line, first, 3), 0, 999);
}

}  // namespace

// `first` counts from 0. A field past the end is empty and one that overruns it is cut, so short
// lines need no check by the caller. The result points into `line` and is valid only as long as
// its text is.
std::string_view column_text(std::string_view line, size_t first, size_t width) {
  if (first >= line.size()) return {};
  return line.substr(first, std::min(width, line.size() - first));
}

// A blank or missing field reads as 0, so callers cannot tell it from a written 0.
int column_int(std::string_view line, size_t first, size_t width) {
  return mdl_atol(column_text(line, first, width));
}

double column_double(std::string_view line, size_t first, size_t width) {
  return mdl_atof(column_text(line, first, width));
}

// Reads one entry per line. "M  LOG  1   1   2   1   >2" gives R1 the occurrence ">2", if_then 2
// and rest_h true. A blank occurrence becomes ">0", an if_then outside 1 to 32 becomes 0, and a
// later line for the same R number replaces the earlier one.
void read_v2000_rlogic_line(std::string_view line, std::map<int32_t, RLogic>& rlogic) {
  if (column_int(line, 6, 3) <= 0) return;
  const int r = column_int(line, 9, 4);
  const int if_then = column_int(line, 13, 4);
  const int rest_h = column_int(line, 17, 4);
  std::string occurrence = trim_field(column_text(line, 21, 200));
  if (r < 1 || r > 32) return;
  RLogic logic;
  logic.occurrence = occurrence.empty() ? ">0" : occurrence;
  logic.rest_h = rest_h != 0;
  logic.if_then = (if_then >= 1 && if_then <= 32) ? if_then : 0;
  rlogic[r] = logic;
}

// Groups of other types, superatoms among them, are passed over, and so is a group left without a
// valid atom. Atom numbers outside 1 to atom_count are dropped singly.
void build_polymer_sgroups(const std::map<int, V2000SGroup>& sgroups, int atom_count,
                           MoleculeGraph& graph) {
  std::map<int, int32_t> index_of;
  std::vector<int> parents;
  const size_t first = graph.polymer_sgroups.size();
  for (const auto& [number, s] : sgroups) {
    uint8_t code = 0;
    if (!polymer_sgroup_type(s.type, code)) continue;
    PolymerSGroup p;
    for (int a : s.atoms)
      if (a >= 1 && a <= atom_count) p.atoms.push_back(a - 1);
    if (p.atoms.empty()) continue;
    p.type = code;
    p.label = s.label;
    p.connect = s.connect == "HH" ? 1 : s.connect == "EU" ? 2 : 0;
    p.subtype = polymer_subtype_code(s.subtype);
    index_of[number] = int32_t(graph.polymer_sgroups.size());
    parents.push_back(s.parent);
    graph.polymer_sgroups.push_back(std::move(p));
  }
  // Parents are resolved once all groups are in, since a parent may have the higher number. Parent
  // 0, or a group that was passed over, gives -1. `first` skips polymer groups the graph held
  // before the call.
  for (size_t k = 0; k < parents.size(); ++k) {
    const auto it = index_of.find(parents[k]);
    graph.polymer_sgroups[first + k].parent = it == index_of.end() ? -1 : it->second;
  }
}

void read_molfile_v2000(MolfileRecord& out, MolfileLines lines, size_t& next_line) {
  if (lines.size() < 4) throw BadRecord{.why = "the record ends before its counts line"};
  // Clears whatever an earlier record left in `out`; the S-group and query code below relies on an
  // empty graph.
  out = MolfileRecord{};
  out.name = lines[0];
  const std::string dimension = trim_field(column_text(lines[1], 20, 2));
  const std::string& counts = lines[3];
  if (counts.size() >= 5 && counts.find("V3000") != std::string::npos) {
    read_ctab_v3000(out, lines, dimension, next_line);
    return;
  }
  // Fields are cut by column because full ones touch: "100101" is 100 atoms and 101 bonds.
  const int atom_count = column_int(counts, 0, 3);
  const int bond_count = column_int(counts, 3, 3);
  if (atom_count < 1 || atom_count > 999)
    throw BadRecord{.line = 3,
                    .why = "the counts line gives " + std::to_string(atom_count) + " atoms (V2000 takes 1 to 999)"};
  if (bond_count < 0 || bond_count > 999)
    throw BadRecord{.line = 3,
                    .why = "the counts line gives " + std::to_string(bond_count) + " bonds (V2000 takes up to 999)"};
  // From here on every atom and bond line is known to exist, so the loops index without further
  // checks.
  if (lines.size() < size_t(4 + atom_count + bond_count))
    throw BadRecord{.why = "the record ends inside its atom and bond lines"};

  std::vector<AtomLine> atoms(static_cast<size_t>(atom_count));
  double max_z = 0;
  for (int k = 0; k < atom_count; ++k) {
    const std::string_view l = lines[size_t(4 + k)];
    AtomLine& a = atoms[size_t(k)];
    // Tested before the conversion, because mdl_atof turns such text into 0 and the atom would
    // silently land at the origin.
    for (size_t c = 0; c < 3; ++c)
      if (const std::string_view field = column_text(l, 10 * c, 10); mdl_not_finite(field))
        throw BadRecord{trim_field(field), size_t(4 + k)};
    a.x = column_double(l, 0, 10);
    a.y = column_double(l, 10, 10);
    a.z = column_double(l, 20, 10);
    a.symbol = trim_field(column_text(l, 31, 3));
    // Hydrogen isotopes written as symbols; element_from_symbol does not know them.
    if (a.symbol == "D" || a.symbol == "T") {
      a.element = 1;
      a.isotope = a.symbol == "D" ? 2 : 3;
    } else {
      a.element = element_from_symbol(a.symbol);
    }
    // Charge codes run downwards from +3 at 1 to -3 at 7, with 4 in the middle meaning a radical
    // instead of charge 0.
    switch (column_int(l, 36, 3)) {
      case 1: a.charge = 3; break;
      case 2: a.charge = 2; break;
      case 3: a.charge = 1; break;
      case 4: a.radical = 1; break;
      case 5: a.charge = -1; break;
      case 6: a.charge = -2; break;
      case 7: a.charge = -3; break;
      default: break;
    }
    a.atom_map = l.size() >= 61 ? column_int(l, 60, 3) : 0;
    a.valence = column_int(l, 48, 3);
    max_z = std::max(max_z, std::fabs(a.z));
  }
  // A header that names neither dimension leaves the choice to z: one atom with |z| of 0.0001 or
  // more makes the record 3D.
  out.is_2d = dimension == "3D" ? false : dimension == "2D" ? true : max_z < 1e-4;

  std::vector<BondLine> bonds(static_cast<size_t>(bond_count));
  for (int k = 0; k < bond_count; ++k) {
    const std::string_view l = lines[size_t(4 + atom_count + k)];
    BondLine& b = bonds[size_t(k)];
    // A blank field becomes -1 and is refused by the range test below.
    b.first = column_int(l, 0, 3) - 1;
    b.second = column_int(l, 3, 3) - 1;
    b.type = column_int(l, 6, 3);
    b.stereo = column_int(l, 9, 3);
    b.topology = l.size() >= 16 ? column_int(l, 15, 3) : 0;
    b.centre = l.size() >= 19 ? column_int(l, 18, 3) : 0;
    const size_t at = size_t(4 + atom_count + k);
    if (b.first < 0 || b.first >= atom_count || b.second < 0 || b.second >= atom_count)
      throw BadRecord{.line = at,
                      .why = "a bond joins atom numbers " + std::to_string(b.first + 1) + " and " +
                             std::to_string(b.second + 1) + " of " + std::to_string(atom_count)};
    if (b.first == b.second)
      throw BadRecord{.line = at, .why = "a bond joins atom " + std::to_string(b.first + 1) + " to itself"};
    // Must come before the range test, which would refuse 0; the bond is then kept as an "any"
    // query.
    if (b.type == 0) b.type = 8;
    if (b.type < 1 || b.type > 8)
      throw BadRecord{.line = at, .why = "bond type " + std::to_string(b.type) + " is no V2000 bond type"};
  }

  MoleculeGraph& g = out.graph;
  for (const AtomLine& a : atoms) {
    // The 2D drawing has y running the other way from the file; molfile_coordinates negates it
    // again on writing.
    const float y = out.is_2d ? -float(a.y) : float(a.y);
    const float z = out.is_2d ? 0.0f : float(a.z);
    const int32_t id = g.add_atom(int16_t(a.element), int16_t(a.isotope), int8_t(a.charge),
                                  uint8_t(a.radical), -1, 0, false, float(a.x), y, z, a.atom_map);
    // A symbol that is no element, generic symbol or "L" leaves the atom without a query; an alias
    // line may still give it one.
    if (a.element != 0) continue;
    AtomQuery q;
    if (query_atom_symbol(a.symbol, q)) {
      g.atom_queries[id] = q;
    } else if (a.symbol == "L") {
      q = AtomQuery{};
      q.kind = 3;
      g.atom_queries[id] = q;  // placeholder until its "M  ALS" line
    }
  }
  for (const BondLine& b : bonds) {
    // Query types 5 to 8 are stored as single bonds, with the real meaning in the BondQuery below.
    uint8_t order = 1, type = BT_SINGLE;
    bool aromatic = false;
    if (b.type == 2) order = 2, type = BT_DOUBLE;
    if (b.type == 3) order = 3, type = BT_TRIPLE;
    if (b.type == 4) type = BT_AROMATIC, aromatic = true;
    uint8_t stereo = BS_NONE;
    if (b.stereo == 1) stereo = BS_WEDGE;
    if (b.stereo == 6) stereo = BS_HASH;
    if (b.stereo == 4) stereo = BS_WAVY;
    if (b.stereo == 3 && b.type == 2) stereo = 10;
    const int32_t id = g.add_bond(b.first, b.second, order, type, stereo, aromatic);
    if (b.centre != 0) out.rxctr_codes[id] = b.centre;
    BondQuery q;
    // Types 5 to 8 become kinds 1 to 4, the reverse of query_bond_type_code. An ordinary bond can
    // still carry a ring or chain topology, with kind 0.
    if (b.type >= 5) q.kind = uint8_t(b.type - 4);
    if (b.topology == 1 || b.topology == 2) q.topology = uint8_t(b.topology);
    if (q.kind != 0 || q.topology != 0) g.bond_queries[id] = q;
  }

  // A stated valence fixes the hydrogen count: other writers state it exactly where
  // the usual valence would add hydrogens the structure does not have.
  for (int k = 0; k < atom_count; ++k) {
    const int v = atoms[size_t(k)].valence;
    if (v < 1 || v > 15) continue;
    // Needs all bonds in the graph. A stated valence of 3 with bond orders summing to 1 leaves 2
    // hydrogens; one below the sum gives 0.
    const int bonded = int(std::lround(g.bond_order_sum(k)));
    g.atoms[size_t(k)].explicit_h = int8_t(std::clamp(v == 15 ? 0 : v - bonded, 0, 127));
  }

  std::map<int, V2000SGroup> sgroups;
  // Creates the group on first mention, so its type, atoms and label lines may come in any order.
  // Numbers below 1 give null and create nothing.
  auto entry = [&](int number) -> V2000SGroup* { return number > 0 ? &sgroups[number] : nullptr; };
  auto atom_ok = [&](int a) { return a >= 1 && a <= atom_count; };
  size_t i = size_t(4 + atom_count + bond_count);
  bool ended = false;
  // Lines with an unknown start are passed over.
  for (; i < lines.size(); ++i) {
    const std::string_view l = lines[i];
    if (starts_with(l, "M  END")) {
      ended = true;
      break;
    }
    if (starts_with(l, "M  CHG") || starts_with(l, "M  ISO")) {
      const bool charge = l[3] == 'C';
      const int n = entry_count(l, 6);
      for (int k = 0; k < n; ++k) {
        // Each entry takes eight columns. In "M  CHG  2   1   1   3  -1" the second atom is read
        // from column 18 and its charge from column 22, counted from 0.
        const int atom = column_int(l, size_t(10 + 8 * k), 4);
        const int value = column_int(l, size_t(14 + 8 * k), 4);
        // A bad atom number refuses the whole record here, whereas the radical, R-group and
        // attachment lines only skip the entry.
        if (!atom_ok(atom))
          throw BadRecord{.line = i,
                          .why = std::string(l.substr(0, 6)) + " names atom " + std::to_string(atom) + " of " +
                                 std::to_string(atom_count)};
        AtomRecord& a = g.atoms[size_t(atom - 1)];
        // Values beyond the atom's fields would wrap into other charges and masses.
        if (charge) {
          if (value < std::numeric_limits<int8_t>::min() || value > std::numeric_limits<int8_t>::max())
            throw BadRecord{.line = i, .why = "charge " + std::to_string(value) + " is out of range"};
          a.charge = int8_t(value);
        } else {
          if (value < 0 || value > std::numeric_limits<int16_t>::max())
            throw BadRecord{.line = i, .why = "mass number " + std::to_string(value) + " is out of range"};
          if (!possible_mass_number(a.elem, value))
            throw BadRecord{.line = i, .why = "atom " + std::to_string(atom) + ": " + impossible_mass_message(a.elem, value)};
          a.iso = int16_t(value);
        }
      }
    } else if (starts_with(l, "M  RAD")) {
      const int n = entry_count(l, 6);
      for (int k = 0; k < n; ++k) {
        const int atom = column_int(l, size_t(10 + 8 * k), 4);
        const int value = column_int(l, size_t(14 + 8 * k), 4);
        if (!atom_ok(atom)) continue;
        // File value 2 is a doublet, with one unpaired electron; singlet 1 and triplet 3 are both
        // stored as 2. finish_molfile_graph later takes one or two hydrogens away accordingly.
        g.atoms[size_t(atom - 1)].radical = value == 2 ? 1 : (value == 1 || value == 3) ? 2 : 0;
      }
    } else if (starts_with(l, "M  STY") || starts_with(l, "M  SST") || starts_with(l, "M  SCN")) {
      const int n = entry_count(l, 6);
      for (int k = 0; k < n; ++k) {
        const int number = column_int(l, size_t(9 + 8 * k), 4);
        const std::string text = trim_field(column_text(l, size_t(13 + 8 * k), 4));
        V2000SGroup* s = entry(number);
        if (!s) continue;
        // The fifth character tells the three lines apart: T in STY, S in SST, C in SCN.
        if (l[4] == 'T') {
          if (text == "SUP") s->superatom = true;
          s->type = text;
        } else if (l[4] == 'S') {
          s->subtype = text;
        } else {
          s->connect = text;
        }
      }
    } else if (starts_with(l, "M  SPL")) {
      const int n = entry_count(l, 6);
      for (int k = 0; k < n; ++k) {
        V2000SGroup* s = entry(column_int(l, size_t(9 + 8 * k), 4));
        // Kept as a file number; build_polymer_sgroups turns it into an index.
        if (s) s->parent = column_int(l, size_t(13 + 8 * k), 4);
      }
    } else if (starts_with(l, "M  SAL") || starts_with(l, "M  SBL")) {
      // These lines name one group and then list its members, four columns each from column 13. A
      // long list continues on further lines, so entries are appended.
      const int number = column_int(l, 6, 4);
      const int n = std::clamp(column_int(l, 10, 3), 0, 999);
      if (number <= 0 || n <= 0) continue;
      V2000SGroup& s = sgroups[number];
      std::vector<int>& list = l[4] == 'A' ? s.atoms : s.crossing_bonds;
      for (int k = 0; k < n; ++k) {
        const int v = column_int(l, size_t(13 + 4 * k), 4);
        if (v > 0) list.push_back(v);
      }
    } else if (starts_with(l, "M  SMT")) {
      if (V2000SGroup* s = entry(column_int(l, 6, 4))) s->label = trim_field(column_text(l, 10, 200));
    } else if (starts_with(l, "M  RGP") || starts_with(l, "M  APO")) {
      const bool rgp = l[3] == 'R';
      const int n = entry_count(l, 6);
      for (int k = 0; k < n; ++k) {
        const int atom = column_int(l, size_t(9 + 8 * k), 4);
        const int value = column_int(l, size_t(13 + 8 * k), 4);
        if (!atom_ok(atom)) continue;
        const int32_t id = atom - 1;
        if (rgp) {
          const auto q = g.atom_queries.find(id);
          // Numbers go only to atoms read as "R#" or "R". They are kept distinct and ascending:
          // entries 2, 1 and 2 for one atom give 1 and 2.
          if (q == g.atom_queries.end() || q->second.kind != 1 || value < 1 || value > 32) continue;
          std::vector<int32_t>& r = q->second.r_numbers;
          if (std::find(r.begin(), r.end(), value) == r.end()) r.push_back(value);
          std::sort(r.begin(), r.end());
        } else if ((value & 3) != 0) {
          g.attachment_points[id] = uint8_t(value & 3);
        }
      }
    } else if (starts_with(l, "M  ALS")) {
      // In "M  ALS   1  2 F N   O" atom 1 gets the elements 7 and 8, not negated. Symbols that
      // name no element are dropped.
      const int atom = column_int(l, 7, 3);
      const int n = std::clamp(column_int(l, 10, 3), 0, 999);
      const bool negated = trim_field(column_text(l, 14, 1)) == "T";
      if (!atom_ok(atom)) continue;
      AtomQuery q;
      q.kind = 3;
      q.negated = negated ? 1 : 0;
      for (int k = 0; k < n; ++k) {
        const int z = element_from_symbol(trim_field(column_text(l, size_t(16 + 4 * k), 4)));
        if (z > 0) q.elements.push_back(z);
      }
      // An atom with a real element keeps it, and an empty list does not overwrite an earlier
      // query.
      if (!q.elements.empty() && g.atoms[size_t(atom - 1)].elem == 0) g.atom_queries[atom - 1] = q;
    } else if (starts_with(l, "M  LOG")) {
      read_v2000_rlogic_line(l, out.rlogic);
    } else if (starts_with(l, "A  ")) {
      if (i + 1 >= lines.size()) continue;
      const int atom = column_int(l, 3, 3);
      // The text line is consumed before the atom is checked, so an alias is not taken for a
      // property line even when its atom is out of range.
      const std::string alias = trim_field(lines[++i]);
      if (!atom_ok(atom) || g.atoms[size_t(atom - 1)].elem != 0) continue;
      const auto q = g.atom_queries.find(atom - 1);
      // R numbers already read from an "M  RGP" line win over the alias text.
      if (q != g.atom_queries.end() && q->second.kind == 1 && !q->second.r_numbers.empty()) continue;
      AtomQuery parsed;
      if (parse_atom_query_text(alias, parsed)) {
        g.atom_queries[atom - 1] = parsed;
      } else if (!alias.empty()) {
        // Any other alias is the atom's label (the writer puts labels that do not
        // fit the symbol field here).
        parsed = AtomQuery{};
        parsed.kind = 2;
        parsed.group_label = alias;
        g.atom_queries[atom - 1] = parsed;
      }
    } else if (starts_with(l, "G  ")) {
      // The line after a "G  " line is its text and is skipped with it.
      ++i;
    }
  }
  if (!ended) throw BadRecord{.why = kNoEndLine};
  // One past the end line, where the caller can go on reading.
  next_line = i + 1;

  // Removes "L" placeholders that got no elements. This waits for the end because the list lines
  // follow the atom lines.
  for (auto it = g.atom_queries.begin(); it != g.atom_queries.end();) {
    if (it->second.kind == 3 && it->second.elements.empty())
      it = g.atom_queries.erase(it);
    else
      ++it;
  }

  // A superatom without a label or atoms, or with an atom number out of range, is left
  // uncontracted; its atoms stay in the graph as they are.
  for (const auto& [number, s] : sgroups) {
    if (!s.superatom || s.label.empty() || s.atoms.empty()) continue;
    if (!std::all_of(s.atoms.begin(), s.atoms.end(), atom_ok)) continue;
    // The head is the inside end of the first listed bond that really crosses the group's edge,
    // else the first listed atom. For atoms 3, 4 and 5 with a crossing bond 2-4 the head is atom
    // 4, and 3 and 5 are hidden.
    int head = s.atoms.front();
    for (int x : s.crossing_bonds) {
      if (x < 1 || x > bond_count) continue;
      const BondLine& b = bonds[size_t(x - 1)];
      const bool in1 = std::find(s.atoms.begin(), s.atoms.end(), b.first + 1) != s.atoms.end();
      const bool in2 = std::find(s.atoms.begin(), s.atoms.end(), b.second + 1) != s.atoms.end();
      if (in1 != in2) {
        head = in1 ? b.first + 1 : b.second + 1;
        break;
      }
    }
    Contraction c;
    c.head = head - 1;
    c.label = s.label;
    for (int a : s.atoms)
      if (a != head) c.hidden.push_back(a - 1);
    // A group of one atom hides nothing and only changes the label shown.
    c.relabel_only = c.hidden.empty() ? 1 : 0;
    g.contractions.push_back(std::move(c));
  }
  build_polymer_sgroups(sgroups, atom_count, g);
  // Runs last because it works out hydrogens and stereo from the radicals, stated valences and 2D
  // flag set above.
  finish_molfile_graph(out);
}

}  // namespace quorvane
