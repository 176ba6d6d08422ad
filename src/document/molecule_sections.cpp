/*
 * Writes a molecule graph and its Style as the bracketed sections of a native document and reads
 * them back. Writing brings the graph into canonical order, rechecks stereo on a copy, numbers the
 * live atoms and bonds from 0 and prints section by section. Reading has two passes: collect_line
 * turns lines into plain records in a Collected, and rebuild makes the graph from them, so a
 * section may refer to atoms listed after it. Records name atoms and bonds by line position, which
 * is why rebuild renumbers the graph as its last step.
 */
#include "document/molecule_sections.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <optional>
#include <string>

#include "chem/canonical_renumber.h"
#include "chem/planar_chirality.h"
#include "chem/double_bond_marks.h"
#include "chem/stereo_recheck.h"
#include "core/checked_numbers.h"
#include "core/generic_groups.h"
#include "core/graph_transfer.h"
#include "document/qvd_syntax.h"
#include "document/style_keys.h"

namespace quorvane {

namespace {

// Entry k must stay the header of Section value k, because header_index returns the position here
// and parse_molecule_sections casts it straight to Section. A new section needs an entry at the
// same place in both lists and a larger array size.
constexpr std::array<std::string_view, 20> kHeaders = {
    "[atoms]",        "[bonds]",          "[smiles_order]", "[stereo_groups]", "[stereo_elements]",
    "[contractions]", "[polymer_sgroups]", "[ring_fills]",   "[highlights]",    "[orbitals]",
    "[atom_numbers]", "[reaction_centers]", "[label_family]", "[mol_slots]",     "[bond_order]",
    "[cycle_tags]",   "[charge_marks]",    "[style]",        "[conformers]",    "[queries]"};

enum Section {
  S_ATOMS, S_BONDS, S_SMILES_ORDER, S_STEREO_GROUPS, S_STEREO_ELEMENTS, S_CONTRACTIONS,
  S_POLYMER, S_RING_FILLS, S_HIGHLIGHTS, S_ORBITALS, S_ATOM_NUMBERS, S_REACTION_CENTERS,
  S_LABEL_FAMILY, S_MOL_SLOTS, S_BOND_ORDER, S_CYCLE_TAGS, S_CHARGE_MARKS, S_STYLE,
  S_CONFORMERS, S_QUERIES, S_NONE
};

// Compares the whole line, so a header followed by a blank is not recognised. Like an unknown
// header it gives -1, which ends the parse.
int header_index(std::string_view line) {
  for (size_t i = 0; i < kHeaders.size(); ++i)
    if (line == kHeaders[i]) return int(i);
  return -1;
}

// ---- writing ---------------------------------------------------------------

// Builds the text of one section line by line.
struct Text {
  std::string s;
  // The appenders return *this so that one record can be written as one chain. Separators are
  // separate calls, so an optional field at the end of a line can be left off together with its
  // blank.
  Text& w(std::string_view v) {
    s += v;
    return *this;
  }
  Text& i(int64_t v) {
    s += qvd::format_int(v);
    return *this;
  }
  Text& f(double v) {
    s += qvd::format_float(v);
    return *this;
  }
  Text& sp() {
    s += ' ';
    return *this;
  }
  Text& nl() {
    s += '\n';
    return *this;
  }
};

// Replaces each character of s that occurs in from. The writer uses it to keep a label or name in
// one word, since the reader splits at blanks: "a b" becomes "a_b".
std::string replace_chars(std::string_view s, std::string_view from, char to) {
  std::string out(s);
  for (char& c : out)
    if (from.find(c) != std::string_view::npos) c = to;
  return out;
}

// Maps graph slots to the dense numbers used in the text. Dead slots get none: with slots 0, 1 and
// 2 and slot 1 dead, atom 2 is written as 1. The [atoms] and [bonds] lines are written in the same
// order, so a number equals the line position by which the reader resolves it.
struct Numbering {
  std::vector<int32_t> atom;  // slot -> written number, -1 when dead
  std::vector<int32_t> bond;
  int32_t atoms = 0, bonds = 0;

  explicit Numbering(const MoleculeGraph& g)
      : atom(size_t(g.atom_slot_count), -1), bond(size_t(g.bond_slot_count), -1) {
    for (int32_t a : g.atom_slots()) atom[size_t(a)] = atoms++;
    for (int32_t b : g.bond_slots()) bond[size_t(b)] = bonds++;
  }
  // Gives -1 for a negative, out-of-range or dead slot instead of reading past the table.
  int32_t a(int32_t id) const {
    return (id >= 0 && size_t(id) < atom.size()) ? atom[size_t(id)] : -1;
  }
  int32_t b(int32_t id) const {
    return (id >= 0 && size_t(id) < bond.size()) ? bond[size_t(id)] : -1;
  }
};

// An empty section is left out, header and all, unless always is set. [atoms], [bonds] and
// [smiles_order] are written even when empty.
void section(std::ostream& out, std::string_view header, std::initializer_list<std::string_view> comments,
             const Text& body, bool always = false) {
  if (body.s.empty() && !always) return;
  out << header << '\n';
  for (std::string_view c : comments) out << c << '\n';
  out << body.s;
}

// Each block writes one display section, or two where one walk serves both. Dead atoms and bonds
// have no number and are left out; member lists are filtered before their length is written, so
// that the count matches what follows it.
void write_display_sections(std::ostream& out, const MoleculeGraph& g, const Numbering& n) {
  {
    Text t;
    for (const Contraction& c : g.contractions) {
      if (!g.is_atom_live(c.head) || c.label.empty()) continue;
      std::vector<int32_t> hidden;
      for (int32_t h : c.hidden)
        if (g.is_atom_live(h)) hidden.push_back(n.a(h));
      // A collapse whose hidden atoms have all died has nothing left to hide and is dropped. With
      // relabel_only set, a count of 0 is the regular form.
      if (hidden.empty() && !c.relabel_only) continue;
      t.i(n.a(c.head)).sp().i(int64_t(hidden.size()));
      for (int32_t h : hidden) t.sp().i(h);
      t.sp().w(c.label).nl();
    }
    section(out, "[contractions]",
            {"# head_id count hidden_id... label   (display-only collapse; the atoms are all real; "
             "count 0 = relabel only; v3+)"},
            t);
  }
  {
    Text t;
    for (const PolymerSGroup& p : g.polymer_sgroups) {
      std::vector<int32_t> atoms;
      for (int32_t a : p.atoms)
        if (g.is_atom_live(a)) atoms.push_back(n.a(a));
      // A group is written even when none of its atoms is left, because parent is an index into
      // this list and leaving one out would shift the others. The reader drops emptied groups and
      // adjusts the parents.
      t.i(p.type).sp().i(p.connect).sp().i(p.subtype).sp().i(p.parent).sp().i(int64_t(atoms.size()));
      for (int32_t a : atoms) t.sp().i(a);
      // An empty label becomes "-" so that the line still ends in a word; collect_line turns it
      // back and rejects a line without one.
      t.sp().w(p.label.empty() ? std::string("-") : replace_chars(p.label, " \t", '_')).nl();
    }
    section(out, "[polymer_sgroups]",
            {"# type(0 SRU 1 COP 2 MON 3 MER 4 GEN) connect(0 HT 1 HH 2 EU) subtype(0 - 1 RAN 2 ALT 3 "
             "BLK) parent count atom_id... label"},
            t);
  }
  {
    Text t;
    for (const RingFill& f : g.ring_fills) {
      // A fill has no partial form: once its atoms no longer make a ring in this order, the record
      // goes as a whole. The reader repeats the test.
      if (!g.is_atom_cycle(f.atoms)) continue;
      // The cast writes a colour with the top bit set as a positive number, the form the reader
      // takes into a uint32_t: -1 is written as 4294967295.
      t.i(uint32_t(f.color_rgb)).sp().i(int64_t(f.atoms.size()));
      for (int32_t a : f.atoms) t.sp().i(n.a(a));
      t.nl();
    }
    section(out, "[ring_fills]",
            {"# color_rgb count atom_id...   (ring interior fill; atoms in cyclic order; v3+)"}, t);
  }
  {
    Text t;
    for (const Highlight& h : g.highlights) {
      std::vector<int32_t> atoms, bonds;
      for (int32_t a : h.atoms)
        if (g.is_atom_live(a)) atoms.push_back(n.a(a));
      for (int32_t b : h.bonds)
        if (g.is_bond_live(b)) bonds.push_back(n.b(b));
      if (atoms.empty() && bonds.empty()) continue;
      t.i(uint32_t(h.color_rgb)).sp().f(h.width).sp().i(h.in_front ? 1 : 0).sp().f(h.atom_scale);
      t.sp().i(h.mark).sp().i(int64_t(atoms.size()));
      for (int32_t a : atoms) t.sp().i(a);
      t.sp().i(int64_t(bonds.size()));
      for (int32_t b : bonds) t.sp().i(b);
      t.nl();
    }
    section(out, "[highlights]",
            {"# color_rgb width in_front atom_scale mark n_atoms atom_id... n_bonds bond_id...   "
             "(mark: 0 flat, 1 gloss, 2 ring; display-only; width and atom_scale are RATIOS, see "
             "struct Highlight; v3+)"},
            t);
  }
  {
    Text t;
    for (const OrbitalRecord& o : g.orbitals) {
      if (!g.is_atom_live(o.atom)) continue;
      // Only -1 stands for no reference here. An orbital whose reference atom has died is dropped,
      // not written without a direction.
      if (o.ref_atom != -1 && !g.is_atom_live(o.ref_atom)) continue;
      t.i(n.a(o.atom)).sp().i(o.kind).sp().i(o.ref_atom < 0 ? -1 : n.a(o.ref_atom));
      t.sp().i(o.index).sp().i(o.phase).sp().i(o.occupancy).sp().f(o.scale);
      t.sp().i(uint32_t(o.color_rgb)).sp().i(o.hyb_override);
      const bool stretch = std::isnan(o.stretch) || o.stretch != 1.0f;
      // The optional fields are told apart by position, so the last one that differs from its
      // default decides how many are written. With layer 2, stretch 1 and flags 0, extra is 2:
      // stretch is written to hold its place and flags is left off.
      const int extra = o.flags != 0 ? 3 : o.layer != 0 ? 2 : stretch ? 1 : 0;
      if (extra >= 1) t.sp().f(o.stretch);
      if (extra >= 2) t.sp().i(o.layer);
      if (extra >= 3) t.sp().i(o.flags);
      t.nl();
    }
    section(out, "[orbitals]",
            {"# atom_id kind ref_atom_id index phase occupancy scale color_rgb hyb_override "
             "[stretch] [layer 0 auto/1 behind/2 front] [flags 1 = Burgi-Dunitz]   (kind: 0 s, 1 "
             "p, 2 hybrid toward ref, 3 sigma* away from ref, 4 lone-pair hybrid, 5 pi MO / 6 pi* "
             "MO across the bond to ref; ref -1 = none; geometry derived from the atom; "
             "display-only; v3+)"},
            t);
  }
  {
    Text t;
    for (const auto& [a, text] : g.atom_numbers)
      if (g.is_atom_live(a) && !text.empty()) t.i(n.a(a)).sp().w(text).nl();
    section(out, "[atom_numbers]",
            {"# atom_id locant   (printed numbering; the locant is TEXT - a fusion atom is \"3a\"; "
             "display-only; v3+)"},
            t);
  }
  {
    Text t;
    for (const auto& [a, family] : g.label_family)
      if (g.is_atom_live(a) && !family.empty()) t.i(n.a(a)).sp().w(family).nl();
    section(out, "[label_family]",
            {"# atom_id family name (rest of line)   (per-atom label font; display-only)"}, t);
  }
  {
    Text slots, tags;
    // One walk fills both sections. A 0 is the default and is not written, and the reader
    // accordingly rejects values below 1.
    for (int32_t a : g.atom_slots()) {
      const AtomRecord& r = g.atoms[size_t(a)];
      if (r.mol_slot != 0) slots.i(n.a(a)).sp().i(r.mol_slot).nl();
      if (r.cycle_tag != 0) tags.i(n.a(a)).sp().i(r.cycle_tag).nl();
    }
    section(out, "[mol_slots]",
            {"# atom_id slot   (look k = the fragment's [look k]; 0 / absent = the fragment's own "
             "style; v3+)"},
            slots);
    section(out, "[cycle_tags]",
            {"# atom_id tag   ((cycle key << 8) | node key; see CatalyticCycle; v3+)"}, tags);
  }
  {
    Text t;
    for (const auto& [a, m] : g.charge_marks)
      if (g.is_atom_live(a)) t.i(n.a(a)).sp().f(m.dx).sp().f(m.dy).sp().f(m.scale).nl();
    section(out, "[charge_marks]",
            {"# atom_id dx dy scale   (charge glyph offset in bond lengths + size factor; "
             "display-only)"},
            t);
  }
  {
    Text t;
    for (const auto& [b, flags] : g.reaction_centers)
      if (g.is_bond_live(b) && flags != 0) t.i(n.b(b)).sp().i(flags).nl();
    section(out, "[reaction_centers]",
            {"# bond_id flags   (1 made, 2 broken, 4 order changed; a bitmask - see RXN_CENTER_* in "
             "core/graph; display-only; v3+)"},
            t);
  }
  {
    // Drawing ranks are the bonds' serial numbers; written only when some bond was
    // moved out of creation order.
    std::vector<int32_t> live;
    for (int32_t b : g.bond_slots()) live.push_back(b);
    bool rising = true;
    for (size_t k = 1; k < live.size(); ++k)
      if (g.bonds[size_t(live[k])].serial <= g.bonds[size_t(live[k - 1])].serial) rising = false;
    Text t;
    if (!rising) {
      std::stable_sort(live.begin(), live.end(), [&](int32_t x, int32_t y) {
        return g.bonds[size_t(x)].serial < g.bonds[size_t(y)].serial;
      });
      // Ranks are positions in drawing order, not the serials themselves. Bonds 0, 1 and 2 with
      // serials 5, 9 and 7 give the lines "0 0", "2 1" and "1 2".
      for (size_t k = 0; k < live.size(); ++k) t.i(n.b(live[k])).sp().i(int64_t(k)).nl();
    }
    section(out, "[bond_order]",
            {"# bond_id rank   (drawing order: higher = drawn later = in front where bonds cross; "
             "display-only; v3+)"},
            t);
  }
}

// Takes no Numbering: row i of coords is written under atom id i, so the rows must already follow
// the order of the [atoms] lines. canonical_component_order moves them along with the atoms for
// that reason.
void write_conformers(std::ostream& out, const MoleculeGraph& g) {
  if (g.conformers.empty()) return;
  Text t;
  t.w("active ").i(g.active).nl();
  t.w("fallback ").i(g.fallback ? 1 : 0).nl();
  int64_t rank = 0;
  for (const Conformer& c : g.conformers) {
    // Without exactly one row per live atom the coordinates cannot be matched to the atoms, so the
    // conformer is left out. The rank counts those that are written.
    if (int64_t(c.coords.size()) != g.live_atom_count) continue;
    t.w("c ").i(rank++);
    t.w(" energy ").w(qvd::format_double15(c.energy));
    t.w(" population ").w(qvd::format_double15(c.population));
    t.w(" violation ").w(qvd::format_double15(c.violation));
    t.w(" stereo_unverified ").i(c.stereo_unverified ? 1 : 0);
    t.w(" topology_unverified ").i(c.topology_unverified ? 1 : 0).nl();
    for (size_t i = 0; i < c.coords.size(); ++i) {
      t.w("a ").i(int64_t(i));
      for (double v : c.coords[i]) t.sp().w(qvd::format_double15(v));
      t.nl();
    }
  }
  section(out, "[conformers]",
          {"# active <idx> / fallback <0|1>, then per conformer:",
           "# c <rank> energy <kcal/mol> population <0-1> violation <v> stereo_unverified <0|1> "
           "topology_unverified <0|1>",
           "# a <atom_id> <x> <y> <z>   (Angstrom; atom_id = [atoms] id)"},
          t, true);
}

// Each line begins with a word that says what it holds: a and b for queries, p for attachment
// points, then member and row. The reader picks its branch by that word, so these lines need no
// fixed order.
void write_queries(std::ostream& out, const MoleculeGraph& g, const Numbering& n) {
  Text t;
  for (const auto& [a, q] : g.atom_queries) {
    if (!g.is_atom_live(a)) continue;
    // The letter stands for the kind the reader restores: R is 1, G is 2, L is 3 and S is 4. R may
    // stand without numbers; the other three are skipped when their text or list is empty, because
    // the reader would drop such a line.
    switch (q.kind) {
      case 1:
        t.w("a ").i(n.a(a)).w(" R");
        for (int32_t r : q.r_numbers) t.sp().i(r);
        t.nl();
        break;
      case 2:
        if (!q.group_label.empty()) t.w("a ").i(n.a(a)).w(" G ").w(q.group_label).nl();
        break;
      case 3:
        if (!q.elements.empty()) {
          t.w("a ").i(n.a(a)).w(" L ").i(q.negated ? 1 : 0);
          for (int32_t e : q.elements) t.sp().i(e);
          t.nl();
        }
        break;
      case 4:
        if (!q.smarts.empty()) t.w("a ").i(n.a(a)).w(" S ").w(q.smarts).nl();
        break;
      default:
        break;
    }
  }
  for (const auto& [b, q] : g.bond_queries) {
    if (!g.is_bond_live(b)) continue;
    t.w("b ").i(n.b(b)).sp().i(q.kind).sp().i(q.topology);
    if (q.kind == 5 && !q.smarts.empty()) t.sp().w(q.smarts);
    t.nl();
  }
  for (const auto& [a, bits] : g.attachment_points)
    if (g.is_atom_live(a) && bits != 0) t.w("p ").i(n.a(a)).sp().i(bits).nl();
  if (g.member > 0) t.w("member ").i(g.member).nl();
  for (const RGroupRow& row : g.rgroup_rows) {
    if (row.name.empty()) continue;
    // The reader splits a row at blanks and turns tildes back into blanks. A row named "entry 1"
    // whose value for 2 is "OMe" is written as "row entry~1 2=OMe".
    t.w("row ").w(replace_chars(row.name, " ", '~'));
    for (const auto& [r, text] : row.values)
      if (!text.empty()) t.sp().i(r).w("=").w(replace_chars(text, " ", '~'));
    t.nl();
  }
  section(out, "[queries]",
          {"# a <atom> R <n...> | a <atom> G <label> | a <atom> L <not 0|1> <Z...> | a <atom> S "
           "<smarts>",
           "# b <bond> <kind 0-5> <topology 0-2> [smarts] | p <atom> <ap bits> | member <R number>   "
           "(v3+)"},
          t);
}

// Prints the graph in the order it has; canonical order and the stereo recheck are up to
// write_molecule_sections. A single Numbering serves the sections, so that their atom and bond ids
// agree.
void write_sections(std::ostream& out, const MoleculeGraph& g, const Style& style) {
  const Numbering n(g);
  {
    Text t;
    for (int32_t a : g.atom_slots()) {
      const AtomRecord& r = g.atoms[size_t(a)];
      t.i(n.a(a)).sp().i(r.elem).sp().i(r.iso).sp().i(r.charge).sp().i(r.radical).sp();
      t.i(r.explicit_h).sp().i(r.chirality).sp().i(r.aromatic ? 1 : 0).sp().f(r.x).sp().f(r.y);
      t.sp().f(r.z).sp().i(r.atom_map);
      // An unset spin is stored as 255, the value rebuild gives it. Read as a signed byte it is
      // -1, so the test for spin >= 0 tells a set spin from an unset one.
      const int8_t spin = int8_t(r.spin);
      // Tested from the last optional field backwards, so that the fields before it are written
      // too. A group of 3 with the other optional fields unset gives extra 4 and the tail "0 0 0
      // 3".
      const int extra = spin >= 0 ? 5 : r.group != 0 ? 4 : r.label_show != 0 ? 3
                        : r.label_flags != 0 ? 2 : r.color != 0 ? 1 : 0;
      if (extra >= 1) t.sp().i(uint32_t(r.color));
      if (extra >= 2) t.sp().i(r.label_flags);
      if (extra >= 3) t.sp().i(r.label_show);
      if (extra >= 4) t.sp().i(r.group);
      if (extra >= 5) t.sp().i(spin);
      t.nl();
    }
    section(out, "[atoms]",
            {"# id elem iso charge radical explicit_h chirality aromatic x y z atom_map [color] "
             "[label_flags] [label_show] [group] [spin]"},
            t, true);
  }
  {
    Text t;
    for (int32_t b : g.bond_slots()) {
      const BondRecord& r = g.bonds[size_t(b)];
      t.i(n.b(b)).sp().i(n.a(r.atom1)).sp().i(n.a(r.atom2)).sp().i(r.order).sp().i(r.bond_type);
      t.sp().i(r.stereo).sp().i(r.aromatic ? 1 : 0);
      // Works as for the atoms: dblpos 2 alone gives extra 3 and the tail "0 0 2".
      const int extra = r.dblpos != 0 ? 3 : r.depth != 0 ? 2 : r.color != 0 ? 1 : 0;
      if (extra >= 1) t.sp().i(uint32_t(r.color));
      if (extra >= 2) t.sp().i(r.depth);
      if (extra >= 3) t.sp().i(r.dblpos);
      t.nl();
    }
    section(out, "[bonds]",
            {"# id atom1 atom2 order bond_type stereo aromatic [color] [depth] [dblpos]"}, t, true);
  }
  {
    Text t;
    // Walks the atoms and looks each one up, so the lines follow the atom order whatever order the
    // map keeps.
    for (int32_t a : g.atom_slots()) {
      auto it = g.smiles_order.find(a);
      if (it == g.smiles_order.end() || it->second.empty()) continue;
      t.i(n.a(a)).sp().i(int64_t(it->second.size()));
      for (int32_t nb : it->second) t.sp().i(n.a(nb));
      t.nl();
    }
    section(out, "[smiles_order]",
            {"# atom_id count neighbor_id...  (stereo reference order; v2+)"}, t, true);
  }
  {
    Text t;
    for (int32_t a : g.atom_slots()) {
      const uint32_t p = g.stereo_group(a);
      // Type 0 means the atom is in no group, which the text expresses by having no line for it.
      if (stereo_group_type(p) == 0) continue;
      t.i(n.a(a)).sp().i(stereo_group_type(p)).sp().i(stereo_group_number(p)).nl();
    }
    section(out, "[stereo_groups]",
            {"# atom_id type number   (type: 1 = AND/racemic, 2 = OR/relative; v3+)"}, t);
  }
  {
    Text t;
    for (const StereoElement& e : g.stereo_elements) {
      t.i(e.kind).sp().i(e.config);
      // The seven references are written in the order of the refs table in collect_line, right
      // after kind and config. Both lists must change together.
      for (int32_t v : {e.focus, e.end0, e.end1, e.ref0, e.ref1, e.ref2, e.ref3})
        t.sp().i(v < 0 ? -1 : n.a(v));
      t.sp().i(e.gtype).sp().i(e.gnum).sp().i(int64_t(e.atoms.size()));
      for (int32_t v : e.atoms) t.sp().i(v < 0 ? -1 : n.a(v));
      t.nl();
    }
    section(out, "[stereo_elements]",
            {"# kind config focus end0 end1 ref0 ref1 ref2 ref3 gtype gnum natoms atoms...  (kind: 1 "
             "cumulene, 2 axis bond, 3 planar, 4 helical)"},
            t);
  }
  write_display_sections(out, g, n);
  // The header goes out directly because write_style_keys writes its lines to the stream and not
  // into a Text that section could print.
  out << "[style]\n";
  write_style_keys(out, style);
  write_conformers(out, g);
  write_queries(out, g, n);
}

// ---- reading ---------------------------------------------------------------

struct AtomLine {
  // The line structs keep numbers as wide as they were read; narrowing to the types of the graph's
  // records mostly waits for rebuild.
  int64_t elem, iso, charge, radical, explicit_h, chirality, aromatic;
  double x, y, z;
  int64_t atom_map = 0;
  uint32_t color = 0;
  // The defaults match the values the writer leaves off, so a short line and a full one give the
  // same atom. A spin of -1 is unset.
  int64_t label_flags = 0, label_show = 0, group = 0, spin = -1;
};
// a1 and a2 are positions among the atom lines. They are checked in rebuild, when the number of
// atoms is known.
struct BondLine {
  int64_t a1, a2, order, bond_type, stereo, aromatic;
  uint32_t color = 0;
  int64_t depth = 0, dblpos = 0;
};
// The neighbours stay in the order read, because that order is what the atom's stereo is stated
// against.
struct RefOrderLine {
  int64_t atom;
  std::vector<int64_t> neighbours;
};
struct GroupLine {
  int64_t atom, type, number;
};
struct ContractionLine {
  int64_t head;
  std::vector<int64_t> hidden;
  std::string label;
};
struct FillLine {
  uint32_t color;
  std::vector<int64_t> atoms;
};
struct HighlightLine {
  uint32_t color;
  double width, atom_scale;
  int64_t in_front, mark;
  std::vector<int64_t> atoms, bonds;
};
struct OrbitalLine {
  int64_t atom, kind, ref, index, phase, occupancy;
  double scale;
  uint32_t color;
  int64_t hyb;
  double stretch = 1;
  int64_t layer = 0, flags = 0;
};
// Rows are kept by atom position, so they may come in any order, and a repeated position replaces
// the earlier row. Gaps show up in rebuild, which keeps a conformer only if it has a row for every
// atom.
struct ConformerLines {
  Conformer c;
  std::map<int64_t, std::array<double, 3>> rows;
};

// A number token converted the lenient way, so "nan" reads as NaN.
bool read_number_token(qvd::FieldReader& in, double& v) {
  std::string w;
  if (!in.read_word(w)) return false;
  v = qvd::parse_float(w);
  return true;
}

// Undoes the writer's replacement of blanks in row names and values.
std::string tildes_to_spaces(std::string_view s) {
  std::string out(s);
  std::replace(out.begin(), out.end(), '~', ' ');
  return out;
}

float clamp_ratio(double v, float lo, float hi) {
  // std::max and std::min would hand a NaN through, so it is caught first. The limits are applied
  // in double, before narrowing, so that a huge value becomes hi and not an infinite float.
  if (std::isnan(v)) return lo;
  return float(std::min<double>(std::max<double>(v, lo), hi));
}

// Holds what was read, in line order, before any of it reaches the graph. An entry's index in
// atoms or bonds is the number other records use for it. elements and polymers already have the
// graph's types, but their atom references are still line positions.
struct Collected {
  std::vector<AtomLine> atoms;
  std::vector<BondLine> bonds;
  std::vector<RefOrderLine> ref_orders;
  std::vector<GroupLine> groups;
  std::vector<StereoElement> elements;
  std::vector<ContractionLine> contractions;
  std::vector<PolymerSGroup> polymers;  // atoms as positions
  std::vector<FillLine> fills;
  std::vector<HighlightLine> highlights;
  std::vector<OrbitalLine> orbitals;
  std::vector<std::pair<int64_t, std::string>> numbers, families;
  std::vector<std::pair<int64_t, int64_t>> slots, tags, centres, ranks;
  std::vector<std::pair<int64_t, ChargeMark>> marks;
  std::vector<ConformerLines> conformers;
  int64_t active = 0;
  bool fallback = false;
  std::vector<std::pair<int64_t, AtomQuery>> atom_queries;
  std::vector<std::pair<int64_t, BondQuery>> bond_queries;
  std::vector<std::pair<int64_t, uint8_t>> attachments;
  int32_t member = 0;
  std::vector<RGroupRow> rows;
};

// Parses one line by the rules of its section. A line that lacks a required field is dropped by an
// early return, before anything is put into c. Whether a position names an existing atom or bond
// cannot be told yet and is left to rebuild. Style lines do not pass through c but go straight
// into style.
void collect_line(Section s, const std::string& line, Collected& c, Style& style) {
  qvd::FieldReader in(line);
  switch (s) {
    case S_ATOMS: {
      AtomLine a{};
      // The id is read only to step over it; other records refer to the atom by its position among
      // the stored lines. The same holds for the bond id below.
      int64_t id;
      double xyz[3];
      if (!(in.read(id) && in.read(a.elem) && in.read(a.iso) && in.read(a.charge) &&
            in.read(a.radical) && in.read(a.explicit_h) && in.read(a.chirality) &&
            in.read(a.aromatic) && read_number_token(in, xyz[0]) && read_number_token(in, xyz[1]) &&
            read_number_token(in, xyz[2])))
        return;
      a.x = xyz[0], a.y = xyz[1], a.z = xyz[2];
      // The defaults stand for whatever the line leaves off: && stops at the first missing field,
      // so a line that ends after atom_map keeps color 0 and spin -1.
      a.atom_map = 0, a.color = 0, a.label_flags = 0, a.label_show = 0, a.group = 0, a.spin = -1;
      (void)(in.read(a.atom_map) && in.read(a.color) && in.read(a.label_flags) &&
             in.read(a.label_show) && in.read(a.group) && in.read(a.spin));
      c.atoms.push_back(a);
      break;
    }
    case S_BONDS: {
      BondLine b{};
      int64_t id;
      if (!(in.read(id) && in.read(b.a1) && in.read(b.a2) && in.read(b.order) &&
            in.read(b.bond_type) && in.read(b.stereo) && in.read(b.aromatic)))
        return;
      (void)(in.read(b.color) && in.read(b.depth) && in.read(b.dblpos));
      c.bonds.push_back(b);
      break;
    }
    case S_SMILES_ORDER: {
      RefOrderLine r;
      int64_t count;
      if (!(in.read(r.atom) && in.read(count)) || count <= 0) return;
      // Nothing is reserved by count, which is just a number from the text. If it is larger than
      // the list, the tokens run out and the line is dropped.
      for (int64_t k = 0; k < count; ++k) {
        int64_t v;
        if (!in.read(v)) return;
        r.neighbours.push_back(v);
      }
      c.ref_orders.push_back(std::move(r));
      break;
    }
    case S_STEREO_GROUPS: {
      GroupLine gl;
      if (!(in.read(gl.atom) && in.read(gl.type) && in.read(gl.number))) return;
      if (gl.type != 1 && gl.type != 2) return;
      // Group numbers start at 1; a lower one is raised, so that the atom keeps its group.
      if (gl.number < 1) gl.number = 1;
      c.groups.push_back(gl);
      break;
    }
    case S_STEREO_ELEMENTS: {
      // The twelve fixed fields in the writer's order: 0 kind, 1 config, 2 to 8 the references, 9
      // gtype, 10 gnum and 11 natoms. The atom list follows them.
      int64_t v[12];
      for (int64_t& x : v)
        if (!in.read(x)) return;
      const int64_t kind = v[0], gtype = v[9], natoms = v[11];
      if (kind < 1 || kind > 4 || natoms < 0 || natoms > 99999 || gtype < 0 || gtype > 2) return;
      StereoElement e;
      e.kind = uint8_t(kind);
      e.config = uint8_t(v[1]);
      int32_t* refs[] = {&e.focus, &e.end0, &e.end1, &e.ref0, &e.ref1, &e.ref2, &e.ref3};
      for (int k = 0; k < 7; ++k) *refs[k] = int32_t(v[k + 2]);
      e.gtype = uint8_t(gtype);
      e.gnum = uint16_t(v[10] < 1 ? 1 : v[10]);
      for (int64_t k = 0; k < natoms; ++k) {
        int64_t a;
        if (!in.read(a)) return;
        e.atoms.push_back(int32_t(a));
      }
      c.elements.push_back(std::move(e));
      break;
    }
    case S_CONTRACTIONS: {
      ContractionLine cl;
      int64_t count;
      if (!(in.read(cl.head) && in.read(count)) || cl.head < 0 || count < 0) return;
      for (int64_t k = 0; k < count; ++k) {
        int64_t a;
        if (!in.read(a)) return;
        cl.hidden.push_back(a);
      }
      if (!in.read_word(cl.label) || cl.label.empty()) return;
      c.contractions.push_back(std::move(cl));
      break;
    }
    case S_POLYMER: {
      int64_t type, connect, subtype, parent, count;
      if (!(in.read(type) && in.read(connect) && in.read(subtype) && in.read(parent) &&
            in.read(count)) ||
          count < 0)
        return;
      PolymerSGroup p;
      for (int64_t k = 0; k < count; ++k) {
        int64_t a;
        if (!in.read(a)) return;
        // Clamped before narrowing, so that a huge position cannot wrap round onto a real atom:
        // 4294967296 would become 0, but is held at INT32_MAX, which the remap in rebuild turns
        // into -1.
        p.atoms.push_back(int32_t(std::clamp<int64_t>(a, -1, INT32_MAX)));
      }
      std::string label;
      if (!in.read_word(label)) return;
      p.label = label == "-" ? std::string() : label;
      // Values out of range fall back to GEN, EU and no subtype, so that the group keeps its place
      // in the list that parent indices count in.
      p.type = uint8_t((type < 0 || type > 4) ? 4 : type);
      p.connect = uint8_t((connect < 0 || connect > 2) ? 2 : connect);
      p.subtype = uint8_t((subtype < 0 || subtype > 3) ? 0 : subtype);
      p.parent = int32_t(parent);
      c.polymers.push_back(std::move(p));
      break;
    }
    case S_RING_FILLS: {
      FillLine f;
      int64_t count;
      // Fewer than three atoms cannot enclose a ring.
      if (!(in.read(f.color) && in.read(count)) || count < 3) return;
      for (int64_t k = 0; k < count; ++k) {
        int64_t a;
        if (!in.read(a)) return;
        f.atoms.push_back(a);
      }
      c.fills.push_back(std::move(f));
      break;
    }
    case S_HIGHLIGHTS: {
      HighlightLine h;
      int64_t n_atoms;
      if (!(in.read(h.color) && read_number_token(in, h.width) && in.read(h.in_front) &&
            read_number_token(in, h.atom_scale) && in.read(h.mark) && in.read(n_atoms)) ||
          n_atoms < 0)
        return;
      // Short lists are accepted from here on: the atoms read so far stay, and the bond part may
      // be missing. The line is given up if both lists end up empty.
      int64_t v;
      for (int64_t k = 0; k < n_atoms && in.read(v); ++k) h.atoms.push_back(v);
      int64_t n_bonds;
      if (in.read(n_bonds))
        for (int64_t k = 0; k < n_bonds && in.read(v); ++k) h.bonds.push_back(v);
      if (h.atoms.empty() && h.bonds.empty()) return;
      c.highlights.push_back(std::move(h));
      break;
    }
    case S_ORBITALS: {
      OrbitalLine o;
      if (!(in.read(o.atom) && in.read(o.kind) && in.read(o.ref) && in.read(o.index) &&
            in.read(o.phase) && in.read(o.occupancy) && read_number_token(in, o.scale) &&
            in.read(o.color) && in.read(o.hyb)))
        return;
      (void)(read_number_token(in, o.stretch) && in.read(o.layer) && in.read(o.flags));
      c.orbitals.push_back(o);
      break;
    }
    case S_ATOM_NUMBERS: {
      int64_t a;
      std::string locant;
      if (!(in.read(a) && in.read_word(locant)) || a < 0) return;
      c.numbers.emplace_back(a, std::move(locant));
      break;
    }
    case S_LABEL_FAMILY: {
      int64_t a;
      if (!in.read(a) || a < 0) return;
      // The family name is the remainder of the line and may contain blanks, so it cannot be read
      // as a word. Blanks at its end are trimmed.
      std::string_view rest = in.rest();
      while (!rest.empty() && (rest.back() == ' ' || rest.back() == '\t' || rest.back() == '\r'))
        rest.remove_suffix(1);
      if (rest.empty()) return;
      c.families.emplace_back(a, std::string(rest));
      break;
    }
    case S_MOL_SLOTS:
    case S_CYCLE_TAGS: {
      int64_t a, v;
      // 0 is the default and needs no line, and 65535 is the largest value that survives the
      // narrowing to uint16_t in rebuild.
      if (!(in.read(a) && in.read(v)) || a < 0 || v < 1 || v > 65535) return;
      (s == S_MOL_SLOTS ? c.slots : c.tags).emplace_back(a, v);
      break;
    }
    case S_CHARGE_MARKS: {
      int64_t a;
      double dx, dy, scale;
      if (!(in.read(a) && read_number_token(in, dx) && read_number_token(in, dy) &&
            read_number_token(in, scale)))
        return;
      // Written as !(scale > 0) so that a NaN fails the test along with zero and negative sizes.
      if (a < 0 || !std::isfinite(dx) || !std::isfinite(dy) || !(scale > 0) || !std::isfinite(scale) ||
          std::fabs(dx) > kMaxGraphCoord || std::fabs(dy) > kMaxGraphCoord)
        return;
      c.marks.emplace_back(a, ChargeMark{float(dx), float(dy), float(scale)});
      break;
    }
    case S_REACTION_CENTERS: {
      int64_t b, flags;
      // Keeps the three low bits, the flags the section defines. A value of 12 comes in as 4, and
      // a value of 8 leaves nothing and drops the line.
      if (!(in.read(b) && in.read(flags)) || b < 0 || (flags & 7) == 0) return;
      c.centres.emplace_back(b, flags & 7);
      break;
    }
    case S_BOND_ORDER: {
      int64_t b, rank;
      if (!(in.read(b) && in.read(rank)) || b < 0 || rank < 0) return;
      c.ranks.emplace_back(b, rank);
      break;
    }
    case S_STYLE: {
      // The key ends at the first blank or tab; the remainder is passed on as the value with that
      // separator still in front.
      size_t k = 0;
      while (k < line.size() && line[k] != ' ' && line[k] != '\t') ++k;
      read_style_key(std::string_view(line).substr(0, k), std::string_view(line).substr(k), style);
      break;
    }
    case S_CONFORMERS: {
      std::string key;
      if (!in.read_word(key)) return;
      if (key == "active") {
        int64_t v;
        if (in.read(v)) c.active = v;
      } else if (key == "fallback") {
        int64_t v;
        if (in.read(v)) c.fallback = v != 0;
      } else if (key == "c") {
        ConformerLines cl;
        // Energy and population start as NaN, so that a value missing from the line can be told
        // from a real 0.
        cl.c.energy = cl.c.population = std::numeric_limits<double>::quiet_NaN();
        cl.c.violation = 0;
        std::string w;
        in.read_word(w);  // running number
        std::string k, value;
        // The remaining words are pairs of name and value in any order. An unknown name is passed
        // over together with its value.
        while (in.read_word(k) && in.read_word(value)) {
          if (k == "energy") cl.c.energy = qvd::parse_float(value);
          else if (k == "population") cl.c.population = qvd::parse_float(value);
          else if (k == "violation") cl.c.violation = qvd::parse_float(value);
          else if (k == "stereo_unverified") cl.c.stereo_unverified = qvd::parse_int(value) != 0;
          else if (k == "topology_unverified") cl.c.topology_unverified = qvd::parse_int(value) != 0;
        }
        c.conformers.push_back(std::move(cl));
      } else if (key == "a" && !c.conformers.empty()) {
        // Rows belong to the latest "c" line; a row that comes before any such line is ignored.
        int64_t i;
        double x, y, z;
        // A row that is not a finite point leaves a gap: the conformer is not kept.
        auto ok = [](double v) { return std::isfinite(v) && std::fabs(v) <= kMaxGraphCoord; };
        if (in.read(i) && read_number_token(in, x) && read_number_token(in, y) &&
            read_number_token(in, z) && i >= 0 && ok(x) && ok(y) && ok(z))
          c.conformers.back().rows[i] = {x, y, z};
      }
      break;
    }
    case S_QUERIES: {
      std::string key;
      if (!in.read_word(key)) return;
      if (key == "a") {
        int64_t a;
        std::string kind;
        if (!(in.read(a) && in.read_word(kind)) || a < 0) return;
        AtomQuery q;
        int64_t v;
        if (kind == "R") {
          q.kind = 1;
          // A number outside 1 to 32 is left out without losing the line, and a query with no
          // numbers left is still kept.
          while (in.read(v))
            if (v >= 1 && v <= 32) q.r_numbers.push_back(int32_t(v));
        } else if (kind == "G") {
          q.kind = 2;
          if (!in.read_word(q.group_label)) return;
          // A label outside this list drops the line, so a stored group label is one of these
          // eight.
          static constexpr std::string_view kNames[] = {"A", "AH", "Q", "QH", "X", "XH", "M", "MH"};
          if (std::find(std::begin(kNames), std::end(kNames), q.group_label) == std::end(kNames))
            return;
        } else if (kind == "L") {
          q.kind = 3;
          if (!in.read(v)) return;
          q.negated = v != 0;
          while (in.read(v))
            if (v >= 1 && v <= 118) q.elements.push_back(int32_t(v));
          // An empty element list is not stored, in step with the writer, which does not write
          // one.
          if (q.elements.empty()) return;
        } else if (kind == "S") {
          q.kind = 4;
          if (!in.read_word(q.smarts)) return;
        } else {
          return;
        }
        c.atom_queries.emplace_back(a, std::move(q));
      } else if (key == "b") {
        int64_t b, kind, topo;
        if (!(in.read(b) && in.read(kind) && in.read(topo))) return;
        if (b < 0 || kind < 0 || kind > 5 || topo < 0 || topo > 2) return;
        BondQuery q;
        q.kind = uint8_t(kind);
        q.topology = uint8_t(topo);
        if (kind == 5 && !in.read_word(q.smarts)) return;
        c.bond_queries.emplace_back(b, std::move(q));
      } else if (key == "p") {
        int64_t a, bits;
        // Keeps the two low bits; a value of 4 has neither and drops the line.
        if (!(in.read(a) && in.read(bits)) || a < 0 || (bits & 3) == 0) return;
        c.attachments.emplace_back(a, uint8_t(bits & 3));
      } else if (key == "member") {
        int64_t v;
        // There is one member number for the structure, so a later line with a number in range
        // replaces an earlier one.
        if (in.read(v) && v >= 1 && v <= 32) c.member = int32_t(v);
      } else if (key == "row") {
        std::string name;
        if (!in.read_word(name)) return;
        RGroupRow row;
        row.name = tildes_to_spaces(name);
        std::string tok;
        while (in.read_word(tok)) {
          // Parted at the first "=", so the text may contain more of them: "2=C=O" gives 2 the
          // text "C=O". A malformed token is skipped and the row goes on.
          const size_t eq = tok.find('=');
          if (eq == std::string::npos || eq == 0) continue;
          int64_t r = 0;
          bool digits = true;
          for (size_t k = 0; k < eq; ++k)
            if (tok[k] < '0' || tok[k] > '9') digits = false;
          // At most three digits are let through, so the conversion stays far from overflow; the
          // next test then narrows the number to 1 to 32.
          if (!digits || eq > 3) continue;
          r = qvd::parse_int(std::string_view(tok).substr(0, eq));
          if (r < 1 || r > 32) continue;
          row.values[int32_t(r)] = tildes_to_spaces(std::string_view(tok).substr(eq + 1));
        }
        c.rows.push_back(std::move(row));
      }
      break;
    }
    // Lines ahead of the first section header are consumed without effect.
    case S_NONE:
      break;
  }
}

// Runs a chemistry hook; damaged input must never make reading fail, so a hook
// that gives up on an odd structure only skips its own step.
template <class F>
void guarded(F&& f) {
  try {
    // Nothing is rolled back: what f changed before it threw stays changed. A step that must not
    // leave half a result has to work on a copy, as the stereo recheck in write_molecule_sections
    // does.
    f();
  } catch (const std::exception&) {
  }
}

// The graph with each connected component in canonical atom order, in `out`, when
// that order differs from the graph's own (false and `out` untouched otherwise).
// The reader brings every structure into this order and the writer writes it, so
// that a file read and written again is the same text.
// A graph known to be in that order (known_canonical) is not ranked again.
// `canonical` (when given) tells whether the graph, as `out` or as it was, is in
// canonical order.
bool canonical_component_order(const MoleculeGraph& g, MoleculeGraph& out,
                               bool* canonical = nullptr) {
  // With at most one live atom there is a single possible order, so the graph counts as canonical
  // without being ranked.
  if (canonical) *canonical = g.live_atom_count <= 1;
  if (g.live_atom_count <= 1) return false;
  if (known_canonical(g)) {
    if (canonical) *canonical = true;
    return false;
  }
  MoleculeGraph::IdMaps maps;
  bool settled = false;
  MoleculeGraph renumbered = canonical_renumber_components(g, &maps, &settled);
  if (canonical) *canonical = settled;
  // The map gives the new slot for each old one, and dead slots, which map to a negative value, do
  // not count as a change. A map of {0, 2, 1} counts, {0, 1, 2} does not.
  bool changed = false;
  for (size_t from = 0; from < maps.atoms.size(); ++from)
    if (maps.atoms[from] >= 0 && maps.atoms[from] != int32_t(from)) changed = true;
  if (!changed) return false;
  if (!g.conformers.empty()) {
    // Rows follow the atoms into their new order.
    std::vector<Conformer> moved = g.conformers;
    // Rows are read from g and written to the copy, since moving them in place would overwrite
    // rows still needed: under the map {1, 0} both would end up as the old row 0.
    for (size_t k = 0; k < moved.size(); ++k)
      for (size_t from = 0; from < maps.atoms.size(); ++from)
        if (const int32_t to = maps.atoms[from];
            to >= 0 && from < g.conformers[k].coords.size() && size_t(to) < moved[k].coords.size())
          moved[k].coords[size_t(to)] = g.conformers[k].coords[from];
    renumbered.conformers = std::move(moved);
    renumbered.active = g.active;
    renumbered.fallback = g.fallback;
    // The hash is taken from the renumbered graph, the one that now holds the rows.
    renumbered.conformer_stamp = renumbered.topology_hash();
  }
  out = std::move(renumbered);
  return true;
}

// Builds g, which must be empty: atoms are added in line order, so that an atom's id is its line
// position. Bonds can be skipped and therefore go through bond_id. The order of the steps matters:
// stereo needs the bonds and reference orders, groups need the settled parities, and the
// renumbering has to wait until no step counts in line positions any more.
void rebuild(const Collected& c, MoleculeGraph& g) {
  const int64_t n_atoms = int64_t(c.atoms.size());
  auto atom_ok = [&](int64_t p) { return p >= 0 && p < n_atoms; };
  for (const AtomLine& a : c.atoms) {
    // A coordinate that cannot be used does not cost the atom; kNoCoord is passed as the value to
    // fall back on. Leaving the atom out would shift the positions that the other records count
    // in.
    auto coord = [](double v) { return checked_float(v, -kMaxGraphCoord, kMaxGraphCoord, kNoCoord); };
    const int32_t id =
        g.add_atom(int16_t(a.elem), int16_t(a.iso), int8_t(a.charge), uint8_t(a.radical),
                   int8_t(a.explicit_h), uint8_t(a.chirality), a.aromatic != 0, coord(a.x),
                   coord(a.y), coord(a.z), int32_t(a.atom_map));
    AtomRecord& r = g.atoms[size_t(id)];
    r.color = int32_t(a.color);
    r.label_flags = uint8_t(a.label_flags);
    r.label_show = uint8_t(a.label_show);
    r.group = a.group < 0 ? 0 : uint16_t(a.group);
    // 255 marks an unset spin, which write_sections reads back as -1. Capping at 9 keeps a large
    // number from wrapping into some other value: 300 would narrow to 44.
    r.spin = a.spin < 0 ? uint8_t(255) : uint8_t(std::min<int64_t>(a.spin, 9));
  }
  g.clear_negative_atom_maps();

  std::vector<int32_t> bond_id;  // bond line position -> bond id, -1 when not added
  bond_id.reserve(c.bonds.size());
  for (const BondLine& b : c.bonds) {
    // A bond whose two ends are the same atom cannot exist; the line is skipped.
    if (!atom_ok(b.a1) || !atom_ok(b.a2) || b.a1 == b.a2) {
      // A skipped line still takes its place in the table, so that later bonds keep their
      // positions. If the second of three lines is skipped and ids are handed out in turn, bond_id
      // is {0, -1, 1}.
      bond_id.push_back(-1);
      continue;
    }
    const int32_t id = g.add_bond(int32_t(b.a1), int32_t(b.a2), uint8_t(b.order),
                                  uint8_t(b.bond_type), uint8_t(b.stereo), b.aromatic != 0);
    BondRecord& r = g.bonds[size_t(id)];
    r.color = int32_t(b.color);
    r.depth = int8_t(b.depth);
    // A value outside 0 to 3 leaves the field as add_bond set it.
    if (b.dblpos >= 0 && b.dblpos <= 3) r.dblpos = uint8_t(b.dblpos);
    bond_id.push_back(id);
  }
  // Turns a bond's line position into its graph id. Positions outside the list and skipped lines
  // both give -1, so that callers have one case to test.
  auto bond_of = [&](int64_t p) -> int32_t {
    return (p >= 0 && p < int64_t(bond_id.size())) ? bond_id[size_t(p)] : -1;
  };

  for (const RefOrderLine& r : c.ref_orders) {
    if (!atom_ok(r.atom)) continue;
    // One bad neighbour drops the whole order, because taking out that entry alone would change
    // the sequence the parity is stated against.
    if (!std::all_of(r.neighbours.begin(), r.neighbours.end(), atom_ok)) continue;
    g.set_reference_order(int32_t(r.atom),
                          std::vector<int32_t>(r.neighbours.begin(), r.neighbours.end()));
  }
  // Comes after the reference orders, which give the parities their meaning, and before the
  // groups, which are given only to atoms that still have a chirality.
  g.drop_impossible_parities();
  guarded([&] { g.reperceive_stored_parities(); });
  // Stored E/Z marks are re-derived from the drawing.
  guarded([&] { resync_double_bond_marks(g); });
  for (const GroupLine& gl : c.groups) {
    if (!atom_ok(gl.atom) || g.atoms[size_t(gl.atom)].chirality == 0) continue;
    uint16_t num = uint16_t(gl.number);
    // Narrowing can turn a large number into 0, as it does 65536, and group numbers start at 1.
    if (num == 0) num = 1;
    g.set_stereo_group(int32_t(gl.atom), pack_stereo_group(uint8_t(gl.type), num));
  }
  if (!c.elements.empty()) {
    // The elements are put into a temporary graph so that copy_stereo_elements_to can bring them
    // over. The identity map lists just the existing atoms, so a reference beyond them has no
    // entry in it.
    MoleculeGraph holder;
    holder.stereo_elements = c.elements;
    std::unordered_map<int32_t, int32_t> identity;
    for (int32_t k = 0; k < int32_t(n_atoms); ++k) identity[k] = k;
    holder.copy_stereo_elements_to(g, identity);
  }
  // Runs once the stored elements are in the graph, so that the perception from wedges starts from
  // a graph that already has them.
  guarded([&] { g.perceive_stereo_elements_from_wedges(); });
  guarded([&] { sync_planar_stereo_elements(g, false); });

  // Display records.
  for (const ContractionLine& cl : c.contractions) {
    if (!atom_ok(cl.head)) continue;
    // Hidden atoms are all or nothing: without one of them the label would stand for a different
    // set of atoms than the line states.
    if (!std::all_of(cl.hidden.begin(), cl.hidden.end(), atom_ok)) continue;
    Contraction k;
    k.head = int32_t(cl.head);
    k.label = cl.label;
    k.hidden.assign(cl.hidden.begin(), cl.hidden.end());
    // The flag has no field of its own in the text; a count of 0 carries it.
    k.relabel_only = k.hidden.empty() ? 1 : 0;
    g.contractions.push_back(std::move(k));
  }
  // Invalid atom positions leave their group; emptied groups are dropped and
  // parent indices follow (-1 for a dropped parent).
  remap_polymer_sgroups(c.polymers, g.polymer_sgroups,
                        [n_atoms](int32_t a) { return a >= 0 && a < n_atoms ? a : -1; });
  for (const FillLine& f : c.fills) {
    if (!std::all_of(f.atoms.begin(), f.atoms.end(), atom_ok)) continue;
    RingFill r;
    r.color_rgb = int32_t(f.color);
    r.atoms.assign(f.atoms.begin(), f.atoms.end());
    // The bonds are in place by now, so the graph can tell whether these atoms form a ring in the
    // order given.
    if (g.is_atom_cycle(r.atoms)) g.ring_fills.push_back(std::move(r));
  }
  for (const HighlightLine& h : c.highlights) {
    Highlight r;
    r.color_rgb = int32_t(h.color);
    // A NaN width becomes 16, the upper limit, whereas clamp_ratio alone would make it 1.
    r.width = std::isnan(h.width) ? 16.0f : clamp_ratio(h.width, 1, 16);
    r.atom_scale = clamp_ratio(h.atom_scale, 0.5f, 4);
    r.in_front = h.in_front != 0 ? 1 : 0;
    r.mark = (h.mark < 0 || h.mark > 2) ? 0 : uint8_t(h.mark);
    for (int64_t a : h.atoms)
      if (atom_ok(a)) r.atoms.push_back(int32_t(a));
    for (int64_t b : h.bonds)
      if (int32_t id = bond_of(b); id >= 0) r.bonds.push_back(id);
    // Members that name no atom or bond were left out one by one; the highlight itself goes only
    // when none remain.
    if (!r.atoms.empty() || !r.bonds.empty()) g.highlights.push_back(std::move(r));
  }
  for (const OrbitalLine& o : c.orbitals) {
    // A negative reference means none and passes, while one beyond the last atom drops the
    // orbital.
    if (!atom_ok(o.atom) || (o.ref >= 0 && !atom_ok(o.ref)) || o.kind < 0 || o.kind > 6) continue;
    OrbitalRecord r;
    r.atom = int32_t(o.atom);
    r.kind = uint8_t(o.kind);
    r.ref_atom = o.ref < 0 ? -1 : int32_t(o.ref);
    r.index = int32_t(o.index);
    // The phase is either -1 or 1; a 0 in the text becomes 1.
    r.phase = o.phase < 0 ? -1 : 1;
    r.occupancy = uint8_t(std::clamp<int64_t>(o.occupancy, 0, 3));
    // Zero, negative and NaN sizes fail the comparison and become 1, so checked_float is left with
    // the upper end.
    r.scale = o.scale > 0 ? checked_float(o.scale, 0, 100, 1.0f) : 1.0f;
    r.stretch = o.stretch > 0 ? checked_float(o.stretch, 0, 100, 1.0f) : 1.0f;
    r.layer = int8_t(std::clamp<int64_t>(o.layer, 0, 2));
    r.flags = uint8_t(o.flags);
    r.color_rgb = int32_t(o.color);
    r.hyb_override = int8_t(std::clamp<int64_t>(o.hyb, 0, 3));
    g.orbitals.push_back(r);
  }
  // These assignments overwrite, so of several lines for one atom or bond the last one counts.
  for (const auto& [a, text] : c.families)
    if (atom_ok(a)) g.label_family[int32_t(a)] = text;
  for (const auto& [a, text] : c.numbers)
    if (atom_ok(a)) g.atom_numbers[int32_t(a)] = text;
  for (const auto& [a, v] : c.slots)
    if (atom_ok(a)) g.atoms[size_t(a)].mol_slot = uint16_t(v);
  for (const auto& [a, v] : c.tags)
    if (atom_ok(a)) g.atoms[size_t(a)].cycle_tag = uint16_t(v);
  for (const auto& [a, m] : c.marks)
    if (atom_ok(a)) g.charge_marks[int32_t(a)] = m;
  for (const auto& [b, flags] : c.centres)
    if (int32_t id = bond_of(b); id >= 0) g.reaction_centers[id] = uint8_t(flags);
  {
    // Listed bonds take their own current ranks, handed out in the order read.
    std::vector<std::pair<int64_t, int32_t>> listed;
    for (const auto& [b, rank] : c.ranks)
      if (int32_t id = bond_of(b); id >= 0) listed.emplace_back(rank, id);
    std::stable_sort(listed.begin(), listed.end(),
                     [](const auto& x, const auto& y) { return x.first < y.first; });
    // The listed bonds trade serials among themselves, so bonds that are not listed keep theirs.
    // Three bonds with serials 3, 4 and 5 and ranks 2, 0 and 1 end up with 5, 3 and 4.
    std::vector<int32_t> ranks;
    for (const auto& [rank, id] : listed) ranks.push_back(g.bonds[size_t(id)].serial);
    std::sort(ranks.begin(), ranks.end());
    for (size_t k = 0; k < listed.size(); ++k) {
      g.bonds[size_t(listed[k].second)].serial = ranks[k];
      // Keeps the next serial above those in use, so that a bond added later is drawn after them.
      if (ranks[k] >= g.next_bond_serial) g.next_bond_serial = ranks[k] + 1;
    }
  }

  // Queries.
  for (const auto& [a, q] : c.atom_queries) {
    if (!atom_ok(a)) continue;
    // The query takes the place of the element, whatever number the atom line gave.
    g.atoms[size_t(a)].elem = 0;
    g.atom_queries[int32_t(a)] = q;
  }
  for (const auto& [b, q] : c.bond_queries)
    if (int32_t id = bond_of(b); id >= 0) g.bond_queries[id] = q;
  for (const auto& [a, bits] : c.attachments)
    if (atom_ok(a)) g.attachment_points[int32_t(a)] = bits;
  g.member = c.member;
  g.rgroup_rows = c.rows;

  // Conformers.
  if (!c.conformers.empty() && n_atoms > 0) {
    std::vector<Conformer> kept;
    for (const ConformerLines& cl : c.conformers) {
      Conformer conf = cl.c;
      // Asks for each position in turn, so the first gap ends the loop and the size test below
      // rejects the conformer. Rows beyond the last atom are not looked up.
      for (int64_t p = 0; p < n_atoms; ++p) {
        auto it = cl.rows.find(p);
        if (it == cl.rows.end()) break;
        conf.coords.push_back(it->second);
      }
      if (int64_t(conf.coords.size()) == n_atoms) kept.push_back(std::move(conf));
    }
    if (!kept.empty()) {
      g.conformers = std::move(kept);
      // An index outside the kept conformers falls back to the first one.
      g.active = (c.active >= 0 && c.active < int64_t(g.conformers.size())) ? int32_t(c.active) : 0;
      g.fallback = c.fallback ? 1 : 0;
      // Taken while the atoms are still in line order; canonical_component_order makes a new stamp
      // if it moves them.
      g.conformer_stamp = g.topology_hash();
    }
  }

  // Canonical atom order, stamped so that writing the graph does not rank it again.
  guarded([&] {
    MoleculeGraph renumbered;
    bool canonical = false;
    if (canonical_component_order(g, renumbered, &canonical)) g = std::move(renumbered);
    // Computed from the graph as it now stands, after any move. If the order did not settle, the
    // stamp is 0.
    g.canonical_stamp = canonical ? canonical_order_key(g) : 0;
  });
}

}  // namespace

// Leaves the caller's graph as it is: ordering produces a new graph and the stereo recheck works
// on a copy, which is written only when the recheck reports a change. If ordering throws,
// reordered stays false and the graph is written in its own order.
void write_molecule_sections(std::ostream& out, const MoleculeGraph& unordered, const Style& style) {
  MoleculeGraph ordered;
  bool reordered = false;
  guarded([&] { reordered = canonical_component_order(unordered, ordered); });
  const MoleculeGraph& graph = reordered ? ordered : unordered;
  if (has_stereo_bonds(graph)) {
    MoleculeGraph copy = graph;
    int changed = 0;
    // If the recheck throws, changed stays 0 and the half-treated copy is not written; the graph
    // itself is.
    guarded([&] { changed = recheck_stereo(copy, nullptr); });
    if (changed >= 1) {
      write_sections(out, copy, style);
      return;
    }
  }
  write_sections(out, graph, style);
}

// Starts from an empty graph but does not reset style, so the caller passes in the starting
// values. A line that begins with "[" and is no known header ends the parse unconsumed, so that
// the caller can read on from it. The result is true in every case.
bool parse_molecule_sections(LineCursor& cursor, MoleculeGraph& graph, Style& style) {
  graph = MoleculeGraph();
  Collected c;
  Section current = S_NONE;
  while (const std::string* l = cursor.peek()) {
    if ((*l)[0] == '[') {
      const int h = header_index(*l);
      if (h < 0) break;
      // A header that comes a second time resumes its section, as the records are appended to the
      // same lists.
      current = Section(h);
      cursor.index++;
      continue;
    }
    // l points into cursor.lines, which does not change here, so it stays usable after the index
    // has moved on.
    cursor.index++;
    collect_line(current, *l, c, style);
  }
  rebuild(c, graph);
  return true;
}

}  // namespace quorvane
