/*
 * Renders a MoleculeGraph as V3000 text, block by block, straight to the stream. Graph ids are not
 * file numbers, so atoms and bonds are first numbered from 1, and later blocks refer to them
 * through atom_numbers and bond_numbers. This fixes the order of work: atoms, bonds, then
 * S-groups, which need both maps, then stereo collections. R-group members go through the same
 * writer into a buffer, from which only the CTAB lines are kept.
 */
#include "formats/molfile/molfile_v3000_writer.h"

#include <algorithm>
#include <cmath>
#include <sstream>

#include "core/elements.h"
#include "core/valence_model.h"
#include "formats/molfile/mdl_numbers.h"
#include "formats/molfile/molfile_layout.h"
#include "formats/molfile/molfile_v2000_writer.h"
#include "formats/molfile/v3000_grammar.h"

namespace quorvane {

namespace {

std::string format_fixed4(double v) { return mdl_fixed(std::isfinite(v) ? v : 0.0, 0, 4); }

// The count precedes the values, so {3, 5} under ATOMS becomes " ATOMS=(2 3 5)". The leading blank
// lets a caller append the list to a line that already has text.
void append_list(std::string& text, const char* key, const std::vector<int>& values) {
  text += ' ';
  text += key;
  text += "=(";
  text += std::to_string(values.size());
  for (int v : values) {
    text += ' ';
    text += std::to_string(v);
  }
  text += ')';
}

// Racemic and relative groups stay apart by their number: type 1 with number 2 gives STERAC2.
// Every other type drops the number, so all those atoms land in the single STEABS collection.
std::string collection_name(uint32_t packed) {
  const uint8_t type = stereo_group_type(packed);
  const std::string number = std::to_string(stereo_group_number(packed));
  if (type == 1) return "STERAC" + number;
  if (type == 2) return "STEREL" + number;
  return "STEABS";
}

}  // namespace

// The file code is not an electron count: 1 becomes 2, the doublet code, and anything higher
// becomes 3, the triplet code.
int v3000_radical_code(int radical) { return radical <= 0 ? 0 : radical == 1 ? 2 : 3; }

// Undoes attachment_bits of the reader: both points, 3 here, are -1 in the file, while 1 and 2
// stay as they are.
int v3000_attachment_code(uint8_t bits) { return bits == 3 ? -1 : int(bits); }

// A result of 0 makes the bond loop leave CFG out.
int v3000_bond_cfg(const BondRecord& bond) {
  switch (bond.stereo) {
    case BS_WEDGE: return 1;
    case BS_HASH: return 3;
    case BS_WAVY:
    case 10: return 2;
    default: return 0;
  }
}

std::string v3000_quoted_value(const std::string& value) {
  // The empty test must come first, as back() needs a character. Quoting a value that ends in "-"
  // puts the closing quote last on it, and a value of 5" x comes out as "5"" x".
  const bool plain = value.find_first_of(" \t\"") == std::string::npos &&
                     (value.empty() || value.back() != '-');
  if (plain) return value;
  std::string q = "\"";
  for (char c : value) {
    if (c == '"') q += '"';
    q += c;
  }
  return q + '"';
}

void write_molfile_v3000(const MoleculeGraph& graph, std::ostream& out, const std::string& name,
                         bool two_d, const std::vector<Vec3>* coords, const RGroupQuery* rgroups) {
  FileNumbers atom_numbers;
  // Fills atom_numbers as well as returning the order. The two must agree: the atom lines use i +
  // 1 while bonds, S-groups and collections look the number up in the map.
  const std::vector<int32_t> atoms = numbered_atoms(graph, atom_numbers);
  write_molfile_header(out, name, two_d);
  // The V2000-style counts here stay zero; the V3000 tag sends a reader to the COUNTS line below.
  out << "  0  0  0     0  0            999 V3000\n";
  write_v30_line(out, "BEGIN CTAB");
  write_v30_line(out, "COUNTS " + std::to_string(atoms.size()) + " " +
                          std::to_string(graph.live_bond_count) + " 0 0 " +
                          (molfile_chiral_flag(graph) ? "1" : "0"));
  write_v30_line(out, "BEGIN ATOM");
  std::string text;
  // VAL fixes the hydrogen count where the usual valence would give another
  // (-1: no valence at all), as the V2000 valence field does.
  const std::vector<int> stated = hydrogens_to_state(graph);
  for (size_t i = 0; i < atoms.size(); ++i) {
    const int32_t id = atoms[i];
    const AtomRecord& a = graph.atoms[size_t(id)];
    const Vec3 p = molfile_coordinates(graph, id, i, two_d, coords, atoms.size());
    std::string symbol = molfile_atom_symbol(graph, id, true);
    // Fields are split at blanks, so a symbol that contains one needs quotes to remain a single
    // field.
    if (symbol.find(' ') != std::string::npos) symbol = "\"" + symbol + "\"";
    text = std::to_string(i + 1);
    text += ' ';
    text += symbol;
    for (double v : p) {
      text += ' ';
      text += format_v30_number(v);
    }
    text += ' ';
    text += std::to_string(a.atom_map > 0 ? a.atom_map : 0);
    if (a.charge != 0) text += " CHG=" + std::to_string(int(a.charge));
    // A mass number no nuclide has would be refused on reading: it is left out.
    if (a.iso != 0 && possible_mass_number(a.elem, a.iso)) text += " MASS=" + std::to_string(int(a.iso));
    if (a.radical != 0) text += " RAD=" + std::to_string(v3000_radical_code(a.radical));
    // A negative entry means nothing needs stating. VAL counts bonds and hydrogens together: a
    // bond order sum of 3 with 1 hydrogen gives VAL=4. A total of 0 is written as -1, because 0
    // would read as no valence given.
    if (const int h = stated[size_t(id)]; h >= 0) {
      const int total = int(std::lround(graph.bond_order_sum(id))) + h;
      text += " VAL=" + std::to_string(total == 0 ? -1 : total);
    }
    if (const auto q = graph.atom_queries.find(id);
        q != graph.atom_queries.end() && q->second.kind == 1 && !q->second.r_numbers.empty())
      append_list(text, "RGROUPS", std::vector<int>(q->second.r_numbers.begin(), q->second.r_numbers.end()));
    if (const auto ap = graph.attachment_points.find(id);
        ap != graph.attachment_points.end() && ap->second != 0)
      text += " ATTCHPT=" + std::to_string(v3000_attachment_code(ap->second));
    write_v30_line(out, text);
  }
  write_v30_line(out, "END ATOM");

  const std::map<int32_t, int> kekule = molfile_kekule(graph);
  const std::unordered_set<int32_t> either = unconfigured_double_bonds(graph);
  write_v30_line(out, "BEGIN BOND");
  // Filled while the bonds are written, so build_molfile_sgroups can only run after this loop. The
  // number is the map size plus 1, which keeps it consecutive whatever the slot ids are.
  FileNumbers bond_numbers;
  bond_numbers.reserve(size_t(graph.live_bond_count));
  for (int32_t b : graph.bond_slots()) {
    const BondRecord& br = graph.bonds[size_t(b)];
    const int number = int(bond_numbers.size() + 1);
    bond_numbers.emplace(b, number);
    // A query type takes precedence; 0 means the bond has none and gets its ordinary type, with
    // the Kekulé orders at hand.
    int type = query_bond_type_code(graph, b);
    if (type == 0) type = molfile_bond_type(br, b, &kekule);
    text = std::to_string(number) + " " + std::to_string(type) + " " +
           std::to_string(atom_numbers.at(br.atom1)) + " " + std::to_string(atom_numbers.at(br.atom2));
    // A double bond without a known configuration is marked 2, either, whatever stereo mark the
    // record holds.
    if (const int cfg = either.count(b) ? 2 : v3000_bond_cfg(br)) text += " CFG=" + std::to_string(cfg);
    if (const auto q = graph.bond_queries.find(b); q != graph.bond_queries.end() && q->second.topology)
      text += " TOPO=" + std::to_string(int(q->second.topology));
    if (const auto r = graph.reaction_centers.find(b); r != graph.reaction_centers.end())
      if (const int code = rxctr_code(r->second)) text += " RXCTR=" + std::to_string(code);
    write_v30_line(out, text);
  }
  write_v30_line(out, "END BOND");

  const std::vector<MolfileSGroup> sgroups = build_molfile_sgroups(graph, atom_numbers, bond_numbers);
  if (!sgroups.empty()) {
    write_v30_line(out, "BEGIN SGROUP");
    for (size_t k = 0; k < sgroups.size(); ++k) {
      const MolfileSGroup& s = sgroups[k];
      const std::string n = std::to_string(k + 1);
      text = n + " " + s.type + " " + n;
      append_list(text, "ATOMS", s.atoms);
      if (!s.crossing_bonds.empty()) append_list(text, "XBONDS", s.crossing_bonds);
      // Each bracket is nine numbers: two end points and a zero third point. The y values change
      // sign because the graph's y grows downwards and the file's upwards: 1, 2, 1, -2 gives 1 -2
      // 0 1 2 0 0 0 0.
      for (const auto& seg : s.brackets)
        text += " BRKXYZ=(9 " + format_fixed4(seg[0]) + " " + format_fixed4(-seg[1]) + " 0 " +
                format_fixed4(seg[2]) + " " + format_fixed4(-seg[3]) + " 0 0 0 0)";
      if (!s.connect.empty()) text += " CONNECT=" + s.connect;
      if (!s.subtype.empty()) text += " SUBTYPE=" + s.subtype;
      if (s.parent > 0) text += " PARENT=" + std::to_string(s.parent);
      if (!s.label.empty()) text += " LABEL=" + v3000_quoted_value(s.label);
      write_v30_line(out, text);
    }
    write_v30_line(out, "END SGROUP");
  }

  // The map sorts names as text, so the output order is repeatable, with STERAC10 before STERAC2.
  std::map<std::string, std::vector<int>> collections;
  for (const auto& [atom, packed] : graph.stereo_groups) {
    const auto it = atom_numbers.find(atom);
    // An atom that is not in the file or has no chirality is skipped before its collection is
    // created, so no empty ATOMS list can arise.
    if (it == atom_numbers.end() || graph.atoms[size_t(atom)].chirality == 0) continue;
    collections[collection_name(packed)].push_back(it->second);
  }
  if (!collections.empty()) {
    write_v30_line(out, "BEGIN COLLECTION");
    for (auto& [cname, members] : collections) {
      std::sort(members.begin(), members.end());
      text = "MDLV30/" + cname;
      append_list(text, "ATOMS", members);
      write_v30_line(out, text);
    }
    write_v30_line(out, "END COLLECTION");
  }
  write_v30_line(out, "END CTAB");
  // The blocks belong between END CTAB and M  END.
  if (rgroups) write_v3000_rgroups(out, *rgroups, two_d);
  out << "M  END\n";
}

void write_v3000_rgroups(std::ostream& out, const RGroupQuery& rgroups, bool two_d) {
  for (const auto& [r, members] : rgroups.members) {
    write_v30_line(out, "BEGIN RGROUP " + std::to_string(r));
    RLogic logic;
    // Cleared so that an R group without a logic entry reaches the ">0" fallback below, whatever a
    // new RLogic holds.
    logic.occurrence.clear();
    if (const auto it = rgroups.logic.find(r); it != rgroups.logic.end()) logic = it->second;
    write_v30_line(out, "RLOGIC " + std::to_string(logic.if_then) + " " + (logic.rest_h ? "1" : "0") +
                            " " + (logic.occurrence.empty() ? std::string(">0") : logic.occurrence));
    for (const MoleculeGraph* m : members) {
      if (!m) continue;
      std::ostringstream buffer;
      // The null rgroups argument ends the recursion: a member never writes RGROUP blocks of its
      // own, so the first END CTAB in the buffer closes its table.
      write_molfile_v3000(*m, buffer, "", two_d, nullptr, nullptr);
      std::istringstream lines(buffer.str());
      std::string line;
      bool inside = false;
      while (std::getline(lines, line)) {
        // Drops the member's header and counts lines; the break at END CTAB drops its M  END,
        // which would otherwise end the whole file early.
        if (!inside && line.rfind("M  V30 BEGIN CTAB", 0) == 0) inside = true;
        if (!inside) continue;
        out << line << '\n';
        if (line.rfind("M  V30 END CTAB", 0) == 0) break;
      }
    }
    write_v30_line(out, "END RGROUP");
  }
}

}  // namespace quorvane
