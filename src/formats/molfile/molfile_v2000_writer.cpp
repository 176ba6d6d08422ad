/*
 * Turns one MoleculeGraph into the text of a V2000 molfile, whose fixed columns decide most of the
 * choices here. write_molfile_v2000 first checks that the structure fits, then gives atoms and
 * bonds file numbers counted from 1, and everything after that refers to those numbers instead of
 * graph ids. The counts line and the atom and bond blocks are gathered in one string, while what
 * the atom block cannot hold is collected on the way and follows as property lines. The
 * write_v2000_ functions emit those lines, and "M  END" has to come last.
 */
#include "formats/molfile/molfile_v2000_writer.h"

#include <algorithm>
#include <cmath>

#include "core/elements.h"
#include "core/valence_model.h"
#include "formats/molfile/mdl_numbers.h"

namespace quorvane {

namespace {

// Atom-block code of a charge: +1 gives 3 and -1 gives 5. Charges beyond -3 to 3 have no code here
// and give 0, so for them the "M  CHG" line is the sole carrier.
int charge_code(int charge) {
  switch (charge) {
    case -3: return 7;
    case -2: return 6;
    case -1: return 5;
    case 1: return 3;
    case 2: return 2;
    case 3: return 1;
    default: return 0;
  }
}

// The 10 is the mark the V3000 reader stores for CFG=2 on a double bond; it becomes 3 here, while
// a wavy single bond becomes 4.
int stereo_code(uint8_t stereo) {
  switch (stereo) {
    case BS_WEDGE: return 1;
    case BS_HASH: return 6;
    case BS_WAVY: return 4;
    case 10: return 3;
    default: return 0;
  }
}

// The valence fields of the atoms in file order: stated where an atom's hydrogen
// count differs from what the usual valence gives, so that readers add no
// hydrogens the structure lacks (15 = no valence at all).
std::vector<int> valence_fields(const MoleculeGraph& g, const std::vector<int32_t>& atoms) {
  // Two numberings meet here: fields follows file order, whereas stated is indexed by graph atom
  // id.
  std::vector<int> fields(atoms.size(), 0);
  const std::vector<int> stated = hydrogens_to_state(g);
  for (size_t i = 0; i < atoms.size(); ++i) {
    const int h = stated[size_t(atoms[i])];
    // A negative entry means there is nothing to state, and the field stays 0.
    if (h < 0) continue;
    const int total = int(std::lround(g.bond_order_sum(atoms[i]))) + h;
    // Zero already means "not stated", so a total of 0 needs the special value 15, and the cap of
    // 14 keeps large totals from being taken for it. Bond orders summing to 3 with one hydrogen
    // give 4.
    fields[i] = total == 0 ? 15 : std::min(total, 14);
  }
  return fields;
}

// V2000 radical codes: 2 doublet, 3 triplet.
int v2000_radical_code(int radical) { return radical <= 0 ? 0 : radical == 1 ? 2 : 3; }

// Splits the list at 15 numbers a line, repeating tag and group number: 17 atoms give one line
// counting 15 and one counting 2. An empty list writes no line at all.
void write_numbered_list(std::ostream& out, const char* tag, int sgroup, const std::vector<int>& items) {
  for (size_t i = 0; i < items.size(); i += 15) {
    const size_t n = std::min<size_t>(15, items.size() - i);
    out << "M  " << tag << ' ' << mdl_int(sgroup, 3) << mdl_int(int64_t(n), 3);
    for (size_t k = 0; k < n; ++k) out << mdl_int(items[i + k], 4);
    out << '\n';
  }
}

}  // namespace

void write_molfile_header(std::ostream& out, const std::string& name, bool two_d) {
  out << name << '\n';
  out << "  Quorvane          " << (two_d ? "2D" : "3D") << '\n';
  out << '\n';
}

void write_molfile_v2000(const MoleculeGraph& graph, std::ostream& out, const std::string& name,
                         bool two_d, const std::vector<Vec3>* coords,
                         const std::map<int32_t, RLogic>* rlogic, bool header) {
  // This test comes before any output, so a refused structure leaves the stream without even a
  // header.
  if (!fits_v2000(graph)) {
    // Wider numbers would run into the neighbouring columns: refuse rather than
    // write a file that reads back as another structure.
    out.setstate(std::ios::failbit);
    return;
  }
  FileNumbers atom_numbers;
  const std::vector<int32_t> atoms = numbered_atoms(graph, atom_numbers);
  if (header) write_molfile_header(out, name, two_d);
  const std::vector<int32_t> bonds = graph.connection_bonds();
  // Graph bond ids need not match file positions; the S-group lines look up their bonds through
  // this map.
  FileNumbers bond_numbers;
  bond_numbers.reserve(bonds.size());
  for (size_t i = 0; i < bonds.size(); ++i) bond_numbers.emplace(bonds[i], int32_t(i + 1));

  // The counts line and the atom and bond blocks go out as one piece.
  std::string block;
  block.reserve(70 * (atoms.size() + bonds.size() + 1));
  append_mdl_int(block, int64_t(atoms.size()), 3);
  append_mdl_int(block, int64_t(bonds.size()), 3);
  block += "  0  0";
  append_mdl_int(block, molfile_chiral_flag(graph) ? 1 : 0, 3);
  block += "  0  0  0  0  0999 V2000\n";

  const std::vector<int> valences = valence_fields(graph, atoms);
  // Each pair starts with the atom's file number, not its graph id, because these go straight into
  // the property lines.
  std::vector<std::pair<int, int>> charges, isotopes, radicals;
  std::vector<std::pair<int, std::string>> aliases;
  for (size_t i = 0; i < atoms.size(); ++i) {
    const int32_t id = atoms[i];
    const AtomRecord& a = graph.atoms[size_t(id)];
    const int number = int(i + 1);
    const Vec3 p = molfile_coordinates(graph, id, i, two_d, coords, atoms.size());
    std::string symbol = molfile_atom_symbol(graph, id, false);
    bool hydrogen_isotope = false;
    // The symbols D and T state the mass by themselves, so such atoms are kept out of the "M  ISO"
    // list.
    if (a.elem == 1 && (a.iso == 2 || a.iso == 3)) {
      symbol = a.iso == 2 ? "D" : "T";
      hydrogen_isotope = true;
    }
    // The columns hold three characters: "COOEt" is written as "*" here, and its text follows in
    // an "A" entry near the end of the file.
    if (symbol.size() > 3) {
      // A longer group label would push the later fields out of their columns;
      // it travels as an atom alias instead.
      aliases.emplace_back(number, symbol);
      symbol = "*";
    }
    // Every charge also goes to "M  CHG": readers let those lines replace the
    // charges of the atom block.
    if (a.charge != 0) charges.emplace_back(number, int(a.charge));
    // A mass number no nuclide has would be refused on reading: it is left out.
    if (a.iso != 0 && !hydrogen_isotope && possible_mass_number(a.elem, a.iso))
      isotopes.emplace_back(number, int(a.iso));
    if (a.radical != 0) radicals.emplace_back(number, v2000_radical_code(a.radical));
    for (int k = 0; k < 3; ++k) append_mdl_fixed(block, p[size_t(k)], 10, 4);
    block += ' ';
    append_mdl_left(block, symbol, 3);
    block += " 0";
    append_mdl_int(block, charge_code(a.charge), 3);
    block += "  0  0  0";
    append_mdl_int(block, valences[i], 3);
    block += "  0  0  0";
    // A map number that is not positive or exceeds kV2000MaxCount is written as 0, which keeps the
    // following columns in place.
    append_mdl_int(block, a.atom_map > 0 && a.atom_map <= kV2000MaxCount ? a.atom_map : 0, 3);
    block += "  0  0\n";
  }

  const std::map<int32_t, int> kekule = molfile_kekule(graph);
  const std::unordered_set<int32_t> either = unconfigured_double_bonds(graph);
  for (size_t i = 0; i < bonds.size(); ++i) {
    const int32_t b = bonds[i];
    const BondRecord& br = graph.bonds[size_t(b)];
    // A query type takes precedence over the bond's own type; 0 means the bond has none. A dative
    // bond without a query is written as a plain single bond.
    int type = query_bond_type_code(graph, b);
    if (type == 0) {
      type = br.bond_type == BT_DATIVE ? 1 : molfile_bond_type(br, b, &kekule);
    }
    int topology = 0;
    if (const auto q = graph.bond_queries.find(b); q != graph.bond_queries.end())
      topology = q->second.topology;
    int centre = 0;
    if (const auto r = graph.reaction_centers.find(b); r != graph.reaction_centers.end())
      centre = rxctr_code(r->second);
    append_mdl_int(block, atom_numbers.at(br.atom1), 3);
    append_mdl_int(block, atom_numbers.at(br.atom2), 3);
    append_mdl_int(block, type, 3);
    // Membership in either overrides the stored stereo mark, and the code becomes 3.
    append_mdl_int(block, either.count(b) ? 3 : stereo_code(br.stereo), 3);
    // The two trailing fields are left out when both are 0. If one is set, both are written, after
    // a filler field that puts them in their columns.
    if (topology != 0 || centre != 0) {
      block += "  0";
      append_mdl_int(block, topology, 3);
      append_mdl_int(block, centre, 3);
    }
    block += '\n';
  }
  out.write(block.data(), std::streamsize(block.size()));

  write_v2000_pairs(out, "CHG", charges);
  write_v2000_pairs(out, "ISO", isotopes);
  write_v2000_pairs(out, "RAD", radicals);
  write_v2000_sgroups(out, build_molfile_sgroups(graph, atom_numbers, bond_numbers));
  write_v2000_atom_lists(out, graph, atoms, rlogic);
  for (const auto& [number, text] : aliases) out << "A  " << mdl_int(number, 3) << '\n' << text << '\n';
  out << "M  END\n";
}

// Ten entries give a line of eight and a line of two, each with its own count. With no entries
// nothing is written, so callers need not test for empty lists.
void write_v2000_pairs(std::ostream& out, const char* tag,
                       const std::vector<std::pair<int, int>>& entries) {
  for (size_t i = 0; i < entries.size(); i += 8) {
    const size_t n = std::min<size_t>(8, entries.size() - i);
    out << "M  " << tag << mdl_int(int64_t(n), 3);
    for (size_t k = 0; k < n; ++k)
      out << mdl_int(entries[i + k].first, 4) << mdl_int(entries[i + k].second, 4);
    out << '\n';
  }
}

// Group numbers are positions in the list plus one, and parent uses the same numbering, with 0 or
// less for no parent. All groups are declared in a first pass, so a parent line can name a group
// that stands later in the list.
void write_v2000_sgroups(std::ostream& out, const std::vector<MolfileSGroup>& sgroups) {
  for (size_t k = 0; k < sgroups.size(); ++k) {
    const int n = int(k + 1);
    out << "M  STY  1" << mdl_int(n, 4) << ' ' << mdl_left(sgroups[k].type, 3) << '\n';
    out << "M  SLB  1" << mdl_int(n, 4) << mdl_int(n, 4) << '\n';
  }
  for (size_t k = 0; k < sgroups.size(); ++k) {
    const MolfileSGroup& s = sgroups[k];
    const int n = int(k + 1);
    write_numbered_list(out, "SAL", n, s.atoms);
    write_numbered_list(out, "SBL", n, s.crossing_bonds);
    if (!s.label.empty()) out << "M  SMT " << mdl_int(n, 3) << ' ' << s.label << '\n';
    if (!s.subtype.empty()) out << "M  SST  1" << mdl_int(n, 4) << ' ' << mdl_left(s.subtype, 3) << '\n';
    if (!s.connect.empty()) out << "M  SCN  1" << mdl_int(n, 4) << ' ' << mdl_left(s.connect, 3) << '\n';
    if (s.parent > 0) out << "M  SPL  1" << mdl_int(n, 4) << mdl_int(s.parent, 4) << '\n';
    // Each bracket is four numbers, hence the count 4. The second and fourth are negated, the same
    // reversal of y that the V3000 reader applies to 2D atoms.
    for (const auto& seg : s.brackets)
      out << "M  SDI" << mdl_int(n, 4) << mdl_int(4, 3) << mdl_fixed(seg[0], 10, 4)
          << mdl_fixed(-seg[1], 10, 4) << mdl_fixed(seg[2], 10, 4) << mdl_fixed(-seg[3], 10, 4)
          << '\n';
  }
}

// Element lists go out during the loop, one line per atom, while R-group and attachment entries
// are collected first because they share lines of eight. A list is cut at 16 elements.
void write_v2000_atom_lists(std::ostream& out, const MoleculeGraph& graph,
                            const std::vector<int32_t>& atom_ids,
                            const std::map<int32_t, RLogic>* rlogic) {
  std::vector<std::pair<int, int>> rgroups, attachments;
  for (size_t i = 0; i < atom_ids.size(); ++i) {
    const int32_t id = atom_ids[i];
    const int k = int(i + 1);
    const auto q = graph.atom_queries.find(id);
    if (graph.atoms[size_t(id)].elem == 0 && q != graph.atom_queries.end()) {
      if (q->second.kind == 1 && !q->second.r_numbers.empty()) {
        rgroups.emplace_back(k, q->second.r_numbers.front());
      } else if (q->second.kind == 3 && !q->second.elements.empty()) {
        const size_t n = std::min<size_t>(16, q->second.elements.size());
        out << "M  ALS " << mdl_int(k, 3) << mdl_int(int64_t(n), 3) << ' '
            << (q->second.negated ? 'T' : 'F') << ' ';
        for (size_t e = 0; e < n; ++e) out << mdl_left(element_symbol(q->second.elements[e]), 4);
        out << '\n';
      }
    }
    const auto ap = graph.attachment_points.find(id);
    if (ap != graph.attachment_points.end() && (ap->second & 3) != 0)
      attachments.emplace_back(k, ap->second & 3);
  }
  write_v2000_pairs(out, "RGP", rgroups);
  write_v2000_pairs(out, "APO", attachments);
  // R-logic is optional and a null pointer ends the function here. An empty occurrence is written
  // as ">0".
  if (!rlogic) return;
  for (const auto& [r, logic] : *rlogic)
    out << "M  LOG  1" << mdl_int(r, 4) << mdl_int(logic.if_then, 4) << mdl_int(logic.rest_h ? 1 : 0, 4)
        << "   " << (logic.occurrence.empty() ? std::string(">0") : logic.occurrence) << '\n';
}

}  // namespace quorvane
