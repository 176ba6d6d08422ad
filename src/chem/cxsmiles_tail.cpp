/*
 * Applies a CXSMILES tail to a molecule graph in two separate scans of the same text.
 * read_cxsmiles_labels_and_groups walks the fields from left to right, hands atom labels, S-groups
 * and stereo groups to their own readers and steps over the rest, wedge notes and coordinates
 * among them. read_cxsmiles_wedges gathers the wU and wD notes, then lets the coordinates decide
 * how they become axis stereo elements: measured in 3D, perceived from a 2D drawing, or derived
 * from neighbour numbers alone. Numbers from the text are checked against the graph before they
 * index it.
 */
#include "chem/cxsmiles_tail.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <map>
#include <set>
#include <string>
#include <unordered_map>

#include "core/stereo_candidates.h"

namespace quorvane {

namespace {

bool is_digit(char c) { return c >= '0' && c <= '9'; }

// Reads a digit run at p; saturates instead of overflowing (a huge index simply
// names no atom). Returns false when no digit stands at p.
bool read_index(std::string_view s, size_t& p, int64_t& value) {
  // On false, p and value stay as they were.
  if (p >= s.size() || !is_digit(s[p])) return false;
  int64_t v = 0;
  while (p < s.size() && is_digit(s[p])) {
    // The cap keeps v below ten times 2^40, far inside int64_t, while p still passes the whole
    // run, so the caller resumes after the last digit.
    if (v < (int64_t(1) << 40)) v = v * 10 + (s[p] - '0');
    ++p;
  }
  value = v;
  return true;
}

// The range test has to come first: casting a larger value to int32_t could land on a live atom.
bool live_index(const MoleculeGraph& g, int64_t v) {
  return v <= std::numeric_limits<int32_t>::max() && g.is_atom_live(int32_t(v));
}

// Empty pieces are kept: "a;;b" gives three pieces and an empty text gives one. Atom labels are
// matched to atoms by counting these pieces. The views point into s and must not outlive its text.
std::vector<std::string_view> split(std::string_view s, char sep) {
  std::vector<std::string_view> out;
  size_t start = 0;
  for (;;) {
    const size_t p = s.find(sep, start);
    if (p == std::string_view::npos) {
      out.push_back(s.substr(start));
      return out;
    }
    out.push_back(s.substr(start, p - start));
    start = p + 1;
  }
}

// A stereo-group field at p (the letter); returns the position to continue at, or
// npos when the pass ends.
size_t read_stereo_group_field(MoleculeGraph& g, std::string_view t, size_t p) {
  // For "o2:4,7,&1:3" this files atoms 4 and 7 under type 2, number 2, and returns the position of
  // the comma before "&". The result is past the letter in each case, so the caller's loop moves
  // on.
  const char letter = t[p];
  ++p;
  int64_t number = 1;
  int64_t digits = 0;
  // A missing number and an explicit 0 both mean group 1.
  if (read_index(t, p, digits) && digits != 0) number = digits;
  if (p >= t.size() || t[p] != ':') return p;
  ++p;
  // A group number past the 16 bits of the record cannot be kept apart from
  // others: the field is read but applies nothing.
  const bool usable = number <= std::numeric_limits<uint16_t>::max();
  const uint8_t type = letter == '&' ? 1 : letter == 'o' ? 2 : 0;
  for (;;) {
    int64_t index = 0;
    if (!read_index(t, p, index)) return p;
    // Atoms without a chirality are passed over, as are indices that name no live atom; the rest
    // of the list is still read.
    if (usable && live_index(g, index) && g.atoms[size_t(index)].chirality != 0)
      g.set_stereo_group(int32_t(index), pack_stereo_group(type, uint16_t(number)));
    if (p >= t.size()) return std::string_view::npos;
    if (t[p] != ',') return p;
    // A comma belongs to the list only when a digit follows. Otherwise it separates two fields and
    // is left for the caller.
    if (p + 1 < t.size() && is_digit(t[p + 1])) {
      ++p;
      continue;
    }
    return p;
  }
}

}  // namespace

void read_cxsmiles_atom_label(MoleculeGraph& g, int32_t atom, std::string_view label) {
  // An early return here or below leaves the graph untouched, so a query the atom already has
  // stays in place.
  if (label.empty() || !g.is_atom_live(atom) || g.atoms[size_t(atom)].elem != 0) return;
  AtomQuery q;
  // "_R12" gives r_numbers {12}, while "_R0" and "_R33" are dropped by the range check. A bare
  // "_R" is too short for this branch and matches no group name either.
  if (label.size() >= 3 && label.substr(0, 2) == "_R" &&
      std::all_of(label.begin() + 2, label.end(), is_digit)) {
    size_t p = 2;
    int64_t n = 0;
    read_index(label, p, n);
    if (n < 1 || n > 32) return;
    q.kind = 1;
    q.r_numbers = {int32_t(n)};
  } else if (label == "R") {
    q.kind = 1;
  } else {
    // The table in cxsmiles_atom_labels is this one reversed, so an entry added here needs its
    // partner there to be written back.
    static constexpr std::pair<std::string_view, const char*> kGroups[] = {
        {"star_e", "A"}, {"AH_p", "AH"}, {"Q_e", "Q"}, {"QH_p", "QH"},
        {"X_p", "X"},    {"XH_p", "XH"}, {"M_p", "M"}, {"MH_p", "MH"}};
    const char* group = nullptr;
    for (const auto& [text, name] : kGroups)
      if (label == text) group = name;
    if (!group) return;
    q.kind = 2;
    q.group_label = group;
  }
  g.atom_queries[atom] = std::move(q);
}

void read_cxsmiles_sgroup(MoleculeGraph& g, std::string_view text) {
  // "n:1,2,3:x:hh" becomes type 0 with atoms 1, 2 and 3, label "x" and connect 1. Parts after the
  // fourth are ignored.
  const std::vector<std::string_view> parts = split(text, ':');
  if (parts.size() < 2) return;
  PolymerSGroup sg;
  const std::string_view type = parts[0];
  if (type == "n") sg.type = 0;
  else if (type == "co") sg.type = 1;
  else if (type == "ran") { sg.type = 1; sg.subtype = 1; }
  else if (type == "alt") { sg.type = 1; sg.subtype = 2; }
  else if (type == "blk") { sg.type = 1; sg.subtype = 3; }
  else if (type == "mon") sg.type = 2;
  else if (type == "mer") sg.type = 3;
  else if (type == "gen") sg.type = 4;
  else return;
  for (std::string_view entry : split(parts[1], ',')) {
    size_t p = 0;
    int64_t index = 0;
    // The entry must be used up to its end, so "3x" is skipped rather than read as 3.
    if (!read_index(entry, p, index) || p != entry.size()) continue;
    if (live_index(g, index)) sg.atoms.push_back(int32_t(index));
  }
  // A group is stored only with at least one live atom.
  if (sg.atoms.empty()) return;
  // An empty label on type 0 reads as "n", which lets cxsmiles_polymer_sgroups leave that label
  // out.
  if (parts.size() > 2 && !parts[2].empty())
    sg.label = std::string(parts[2]);
  else
    sg.label = sg.type == 0 ? "n" : "";
  sg.connect = 0;
  // connect stays 0 for "ht", for a missing part and for an unknown word.
  if (sg.type == 0 && parts.size() > 3) {
    if (parts[3] == "hh") sg.connect = 1;
    else if (parts[3] == "eu") sg.connect = 2;
  }
  sg.parent = -1;
  g.polymer_sgroups.push_back(std::move(sg));
}

void read_cxsmiles_labels_and_groups(MoleculeGraph& g, std::string_view t) {
  size_t p = 0;
  // Each branch either moves p forward or returns, which is what ends this loop.
  while (p < t.size()) {
    const char c = t[p];
    if (c == ',') {
      ++p;
    } else if (c == '$') {
      const size_t close = t.find('$', p + 1);
      // Without a closing "$" there is no telling where the next field starts, so the scan stops;
      // fields applied before it remain.
      if (close == std::string_view::npos) return;
      const std::string_view body = t.substr(p + 1, close - p - 1);
      if (body.substr(0, 4) != "_AV:") {
        int32_t atom = 0;
        // The piece number is the atom id, so empty labels count too: "$;_R1;$" puts _R1 on atom
        // 1.
        for (std::string_view label : split(body, ';')) {
          read_cxsmiles_atom_label(g, atom, label);
          if (atom == std::numeric_limits<int32_t>::max()) break;
          ++atom;
        }
      }
      p = close + 1;
      if (p < t.size() && t[p] == ',') ++p;
    } else if (t.substr(p, 3) == "Sg:") {
      // Commas inside the atom list are followed by digits, so the field ends at the first comma
      // that is not. In "Sg:n:1,2:n:ht,r" that is the comma before "r".
      size_t e = p + 3;
      while (e < t.size() && !(t[e] == ',' && (e + 1 >= t.size() || !is_digit(t[e + 1])))) ++e;
      read_cxsmiles_sgroup(g, t.substr(p + 3, e - p - 3));
      p = e;
    } else if (c == 'r' && (p + 1 == t.size() || t[p + 1] == ',')) {
      // A lone "r" puts each atom that has a chirality into type 1, number 1, as if "&1:" had
      // listed them all.
      for (int32_t a : g.atom_slots())
        if (g.atoms[size_t(a)].chirality != 0) g.set_stereo_group(a, pack_stereo_group(1, 1));
      ++p;
    } else if (c == '&' || c == 'o' || c == 'a') {
      p = read_stereo_group_field(g, t, p);
      if (p == std::string_view::npos) return;
    } else {
      // Wedge notes and coordinates land here and are stepped over one comma-separated piece at a
      // time.
      const size_t comma = t.find(',', p);
      if (comma == std::string_view::npos) return;
      p = comma + 1;
    }
  }
}

bool parse_cxsmiles_coordinates(std::string_view t, std::vector<std::array<double, 3>>& out) {
  out.clear();
  // "(1.5,2;,3)" gives {1.5, 2, 0} and {0, 3, 0}: missing or unreadable numbers become 0, and
  // values after the third are ignored. "()" still gives one all-zero entry, because split returns
  // one empty piece.
  if (t.empty() || t[0] != '(') return false;
  const size_t close = t.find(')');
  if (close == std::string_view::npos) return false;
  for (std::string_view entry : split(t.substr(1, close - 1), ';')) {
    std::array<double, 3> xyz{0.0, 0.0, 0.0};
    const std::vector<std::string_view> nums = split(entry, ',');
    for (size_t k = 0; k < nums.size() && k < 3; ++k) {
      double v = 0.0;
      const std::string_view n = nums[k];
      const char* first = n.data();
      if (!n.empty() && n[0] == '+') ++first;  // from_chars takes no leading plus
      const auto r = std::from_chars(first, n.data() + n.size(), v);
      // from_chars also accepts "inf" and "nan"; the finite test turns those into 0.
      xyz[k] = (r.ec == std::errc() && std::isfinite(v)) ? v : 0.0;
    }
    out.push_back(xyz);
  }
  return !out.empty();
}

namespace {

struct WedgeNote {
  int32_t atom;
  int32_t bond;
  bool up;
};

std::vector<WedgeNote> collect_wedge_notes(std::string_view t) {
  // "wU:3.2,5.4" gives atom 3 with bond 2 and atom 5 with bond 4, both up.
  std::vector<WedgeNote> notes;
  for (size_t i = 0; i + 3 <= t.size(); ++i) {
    // A field can start only at the beginning of the tail or right after a comma.
    if (i > 0 && t[i - 1] != ',') continue;
    const std::string_view head = t.substr(i, 3);
    if (head != "wU:" && head != "wD:") continue;
    const bool up = head[1] == 'U';
    size_t p = i + 3;
    for (;;) {
      int64_t atom = 0, bond = 0;
      // q runs ahead and p follows only after a full pair, so a broken pair such as "7." ends the
      // list without adding a note.
      size_t q = p;
      if (!read_index(t, q, atom) || q >= t.size() || t[q] != '.') break;
      ++q;
      if (!read_index(t, q, bond)) break;
      if (atom <= std::numeric_limits<int32_t>::max() && bond <= std::numeric_limits<int32_t>::max())
        notes.push_back({int32_t(atom), int32_t(bond), up});
      p = q;
      if (p < t.size() && t[p] == ',' && p + 1 < t.size() && is_digit(t[p + 1])) {
        ++p;
        continue;
      }
      break;
    }
    // The loop's own ++i then lands on p, the first character not yet used.
    i = p > i ? p - 1 : i;
  }
  return notes;
}


// Gives -1 when atom has no other neighbour. The result rests on ids alone, not on the order in
// which neighbors lists them.
int32_t lowest_neighbour_except(const MoleculeGraph& g, int32_t atom, int32_t except) {
  int32_t best = -1;
  for (int32_t n : g.neighbors(atom))
    if (n != except && (best < 0 || n < best)) best = n;
  return best;
}

// An axis element across a-b with the lowest-numbered outer neighbours as references;
// false when an end has no outer neighbour.
bool axis_element(const MoleculeGraph& g, int32_t a, int32_t b, StereoElement& e) {
  // On false, e has already been overwritten and holds -1 in ref0 or ref3, so the caller must drop
  // it.
  e = StereoElement{};
  e.kind = SE_AXIS;
  e.focus = -1;
  e.end0 = a;
  e.end1 = b;
  e.ref0 = lowest_neighbour_except(g, a, b);
  e.ref1 = a;
  e.ref2 = b;
  e.ref3 = lowest_neighbour_except(g, b, a);
  e.gtype = 0;
  e.gnum = 1;
  return e.ref0 >= 0 && e.ref3 >= 0;
}

// Coordinates in 3D: every conjugated single bond at an annotated atom is measured.
void axes_from_3d(MoleculeGraph& g, const std::vector<WedgeNote>& notes,
                  const std::vector<std::array<double, 3>>& xyz) {
  std::vector<int32_t> ids;
  std::vector<Vec3> positions;
  for (int32_t a : g.atom_slots()) {
    ids.push_back(a);
    // Indexing by atom id relies on read_cxsmiles_wedges having matched the size of xyz to
    // atom_slot_count.
    positions.push_back(xyz[size_t(a)]);
  }
  const PositionIndex index(ids, positions);
  std::set<std::pair<int32_t, int32_t>> seen;
  // The notes only say where to look: the sign comes from the geometry, and their up or down is
  // not consulted.
  for (const WedgeNote& n : notes) {
    if (!g.is_bond_live(n.bond) || !g.is_atom_live(n.atom) || !g.is_conjugable_atom(n.atom))
      continue;
    for (int32_t b : g.incident_bonds(n.atom)) {
      if (b == n.bond || g.bonds[size_t(b)].order != 1) continue;
      const int32_t w = g.other_atom(b, n.atom);
      if (!g.is_conjugated_single_bond(n.atom, w)) continue;
      // With the lower id first, an axis annotated from both ends is measured once.
      const std::pair<int32_t, int32_t> axis{std::min(n.atom, w), std::max(n.atom, w)};
      if (!seen.insert(axis).second) continue;
      StereoElement e;
      if (!axis_element(g, axis.first, axis.second, e)) continue;
      double m = 0.0;
      const double j = stereo_element_signed_measure(g, e, index, &m);
      // A measure below 5 percent of m is too flat to decide: with m = 2, a j of 0.09 is dropped.
      // The negated comparison also rejects a zero or NaN m.
      if (!(m > 0.0) || std::fabs(j) < 0.05 * m) continue;
      e.config = j > 0 ? 1 : 2;
      if (g.is_stereo_element_valid(e)) g.add_stereo_element(e);
    }
  }
}

// Coordinates in 2D: the annotations become real wedges for the time of one
// perception from the drawing; bonds and coordinates are restored afterwards.
void axes_from_drawing(MoleculeGraph& g, const std::vector<WedgeNote>& notes,
                       const std::vector<std::array<double, 3>>& xyz) {
  std::map<int32_t, BondRecord> saved;
  for (const WedgeNote& n : notes) {
    if (!g.is_bond_live(n.bond)) continue;
    BondRecord& b = g.bonds[size_t(n.bond)];
    if (b.atom1 != n.atom && b.atom2 != n.atom) continue;
    // emplace keeps the first copy, so a bond noted twice goes back to its state before either
    // change.
    saved.emplace(n.bond, b);
    // The noted atom has to be atom1, the narrow end. dblpos values 1 and 2 trade places with the
    // atoms.
    if (b.atom1 != n.atom) {
      std::swap(b.atom1, b.atom2);
      if (b.dblpos == 1) b.dblpos = 2;
      else if (b.dblpos == 2) b.dblpos = 1;
    }
    b.stereo = n.up ? BS_WEDGE : BS_HASH;
  }
  for (int32_t a : g.atom_slots()) {
    g.atoms[size_t(a)].x = float(xyz[size_t(a)][0]);
    // The sign of y decides the handedness seen together with the wedges; without the flip the
    // drawing would be read as its mirror image.
    g.atoms[size_t(a)].y = float(-xyz[size_t(a)][1]);
  }
  g.perceive_stereo_elements_from_wedges();
  for (const auto& [bond, record] : saved) g.bonds[size_t(bond)] = record;
  // x and y end as kNoCoord in each slot, whatever they held on entry.
  for (int32_t a : g.atom_slots()) {
    g.atoms[size_t(a)].x = kNoCoord;
    g.atoms[size_t(a)].y = kNoCoord;
  }
}

// No coordinates: each annotation reads as a wedge on the bond next to an axis,
// its narrow end on the axis atom.
void axes_from_topology(MoleculeGraph& g, const std::vector<WedgeNote>& notes) {
  std::unordered_map<int32_t, int32_t> annotated;
  // For a bond noted more than once, the last note decides the atom.
  for (const WedgeNote& n : notes) annotated[n.bond] = n.atom;
  struct Filed {
    StereoElement element;
    bool conflict = false;
  };
  std::map<std::pair<int32_t, int32_t>, Filed> filed;
  for (const WedgeNote& n : notes) {
    const int32_t t = n.atom;
    if (!g.is_bond_live(n.bond) || !g.is_atom_live(t)) continue;
    const BondRecord& wb = g.bonds[size_t(n.bond)];
    if (wb.atom1 != t && wb.atom2 != t) continue;
    const int32_t o = wb.atom1 == t ? wb.atom2 : wb.atom1;
    if (!g.is_conjugable_atom(t)) continue;
    for (int32_t b : g.incident_bonds(t)) {
      if (b == n.bond || g.bonds[size_t(b)].order != 1) continue;
      const int32_t far = g.other_atom(b, t);
      if (!g.is_conjugable_atom(far)) continue;
      auto it = annotated.find(b);
      // The end placed first in the element is the annotated atom if the axis bond carries a note
      // itself, otherwise the lower id. This depends on the bond alone, so notes at either end
      // build comparable elements. cxsmiles_axis_wedges picks its atom a by the same rule.
      const int32_t w = it != annotated.end() ? it->second : std::min(t, far);
      const int32_t f = w == t ? far : t;
      StereoElement e;
      if (!g.is_atom_live(w) || !axis_element(g, w, f, e)) continue;
      const int32_t u = lowest_neighbour_except(g, t, w == t ? f : w);
      const bool p = w == t;
      // q is true for up on the reference neighbour u, or for down on another one. Seen from w (p
      // true), up on u gives config 2 and down on u gives 1; seen from the far end the two results
      // trade places.
      const bool q = (u == o) == n.up;
      e.config = p != q ? 1 : 2;
      if (!g.is_stereo_element_valid(e)) continue;
      const std::pair<int32_t, int32_t> axis{std::min(w, f), std::max(w, f)};
      auto [slot, fresh] = filed.emplace(axis, Filed{e, false});
      // Several notes may describe one axis. Equal configs merge, while differing ones leave the
      // axis without an element.
      if (!fresh && slot->second.element.config != e.config) slot->second.conflict = true;
    }
  }
  for (const auto& [axis, f] : filed)
    if (!f.conflict) g.add_stereo_element(f.element);
}

}  // namespace

void read_cxsmiles_wedges(MoleculeGraph& g, std::string_view t) {
  const std::vector<WedgeNote> notes = collect_wedge_notes(t);
  if (notes.empty()) return;
  std::vector<std::array<double, 3>> xyz;
  // Coordinates count only with exactly one entry per atom slot; otherwise they are ignored and
  // the notes are read from the topology.
  const bool usable =
      parse_cxsmiles_coordinates(t, xyz) && xyz.size() == size_t(g.atom_slot_count);
  if (!usable) {
    axes_from_topology(g, notes);
    return;
  }
  // One z beyond 1e-4 in size is enough for 3D. Missing z values were read as 0, so a plain 2D
  // list takes the drawing route.
  const bool is_3d = std::any_of(xyz.begin(), xyz.end(),
                                 [](const std::array<double, 3>& p) { return std::fabs(p[2]) > 1e-4; });
  if (is_3d)
    axes_from_3d(g, notes, xyz);
  else
    axes_from_drawing(g, notes, xyz);
}

}  // namespace quorvane
