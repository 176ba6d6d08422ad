/*
 * Turns typed text into molecule fragments and fragments back into text. Attaching a group lays it
 * out, turns it into free space around the chosen atom and merges it there, with that atom
 * becoming the group's attachment atom. Reading an R-group member tries plain hydrogen, group
 * text, an element, a hydride label and finally SMILES, and gives a separate graph with a marked
 * attachment atom. Going back to text prefers a stored label over an element symbol, an
 * abbreviation or SMILES. Exceptions from reading or writing SMILES are caught here and become an
 * error message or a substitute string.
 */
#include "edit/substituent_text.h"

#include <algorithm>
#include <cctype>
#include <climits>
#include <cmath>
#include <exception>

#include "chem/smiles_reader.h"
#include "chem/smiles_writer.h"
#include "core/elements.h"
#include "edit/atom_geometry.h"
#include "edit/builtin_groups.h"
#include "edit/edit_frame.h"
#include "edit/edit_helpers.h"
#include "layout2d/coordgen_layout.h"
#include "reaction/group_text.h"

namespace quorvane {

namespace {

// Only spaces and tabs are stripped; a text of nothing else gives an empty string.
std::string trim_blanks(const std::string& s) {
  const size_t a = s.find_first_not_of(" \t");
  if (a == std::string::npos) return "";
  return s.substr(a, s.find_last_not_of(" \t") - a + 1);
}

// Both layouts use bond length 1, the unit in which 0.5 in clearest_turn is half a bond.
void lay_out_group(MoleculeGraph& g) {
  if (!run_coordgen_layout(g, 1.0f)) layout_2d(g, 1.0f);
}

// Unlike a zero vector, the x axis as fallback gives the callers a direction they can turn by even
// when the points coincide.
VecPt normalised_or_x(float x, float y) {
  const float l = std::hypot(x, y);
  if (!(l > 1e-6f)) return {1.0f, 0.0f};
  return {x / l, y / l};
}

// A one-atom member of that element, relabelled by the text.
MoleculeGraph single_atom_member(int element, const std::string& label, bool relabel) {
  MoleculeGraph g;
  // A hydrogen gets a fixed count of 0 so that it carries no hydrogen of its own; other elements
  // get -1, which leaves the count to the valence rules.
  const int32_t a = g.add_atom(int16_t(element), 0, 0, 0, element == 1 ? 0 : -1, 0, false, 0.0f,
                               0.0f, kNoCoord, 0);
  g.attachment_points[a] = 1;
  if (relabel) {
    Contraction c;
    c.head = a;
    c.label = label;
    c.relabel_only = 1;
    g.contractions.push_back(c);
  }
  return g;
}

// A group's offsets from its attachment atom turned by (c, s), mirrored first
// across its own axis when asked.
struct GroupTurn {
  float c = 1, s = 0;
  bool mirror = false;
  VecPt axis{1, 0};
  VecPt apply(float dx, float dy) const {
    // The part along the axis stays and the part across it changes sign: with axis (1, 0), the
    // offset (2, 1) becomes (2, -1).
    if (mirror) {
      const float along = dx * axis.x + dy * axis.y;
      dx = 2 * along * axis.x - dx;
      dy = 2 * along * axis.y - dy;
    }
    return {c * dx - s * dy, s * dx + c * dy};
  }
};

// The turn that lays the group's axis gd along the free direction d, or, when that
// puts a new atom within half a bond of one drawn before (a neighbouring
// substituent, a ring atom), the first of the turns 15 degrees further either way
// (each also mirrored) that keeps every new atom that clear; the clearest when
// none does.
GroupTurn clearest_turn(const MoleculeGraph& g, int32_t atom, const MoleculeGraph& group, int32_t ga, VecPt gd,
                        VecPt d) {
  const float ax = g.atoms[size_t(atom)].x, ay = g.atoms[size_t(atom)].y;
  const AtomRecord& ar = group.atoms[size_t(ga)];
  auto clearance = [&](const GroupTurn& t) {
    float best = INFINITY;
    for (int32_t a : group.atom_slots()) {
      // The attachment atom is left out because it lands on the drawn atom itself.
      if (a == ga) continue;
      const VecPt p = t.apply(group.atoms[size_t(a)].x - ar.x, group.atoms[size_t(a)].y - ar.y);
      best = std::min(best, point_clearance(g, atom, {ax, ay}, p, atom));
    }
    return best;
  };
  // This is the signed angle from gd to d: from (1, 0) to (0, 1) it is plus 90 degrees.
  const float base = std::atan2(gd.x * d.y - gd.y * d.x, gd.x * d.x + gd.y * d.y);
  GroupTurn best;
  float best_clearance = -1;
  // Angles are tried outwards as 0, +15, -15, +30 and so on to 90 degrees either way, each plain
  // before mirrored, so the first roomy one is also the nearest to the wanted direction.
  for (int step = 0; step <= 6; ++step)
    for (int sign : {1, -1}) {
      if (step == 0 && sign < 0) continue;
      const float angle = base + float(sign * step) * 0.2617994f;
      for (bool mirror : {false, true}) {
        GroupTurn t{std::cos(angle), std::sin(angle), mirror, gd};
        const float room = clearance(t);
        if (room >= 0.5f) return t;
        // Kept for the case that no turn has enough room. The strict comparison lets the earlier,
        // smaller turn win a tie.
        if (room > best_clearance) best = t, best_clearance = room;
      }
    }
  return best;
}

}  // namespace

// Reads labels such as OH, NH2 or BrH: one or two characters, an H, then digits or nothing. The
// digits are not compared with the valence. The search starts at index 1, so a leading H is not
// taken for the hydrogen part, and 0 means the text is no such label.
int hydride_label_element(const std::string& t) {
  if (t.size() <= 1) return 0;
  const size_t h = t.find('H', 1);
  if (h == std::string::npos || (h != 1 && h != 2)) return 0;
  for (size_t i = h + 1; i < t.size(); ++i)
    if (!std::isdigit(static_cast<unsigned char>(t[i]))) return 0;
  return element_number(t.substr(0, h));
}

bool attach_substituent_text(GraphWithStyle& ed, int32_t atom, const std::string& text) {
  StereoEditGuard guard(ed);
  MoleculeGraph& g = ed.graph;
  if (!g.is_atom_live(atom)) return false;
  MoleculeGraph group;
  int32_t ga = -1;
  // A group of one atom is refused, since it would add nothing to bond. Every refusal comes before
  // count_edit, so a false return counts no edit.
  if (!parse_group_text(text, group, ga) || group.live_atom_count < 2 || !group.is_atom_live(ga))
    return false;
  lay_out_group(group);
  const VecPt fd = free_bond_direction(g, atom);
  const VecPt d = normalised_or_x(fd.x, fd.y);
  double cx = 0, cy = 0;
  for (int32_t a : group.atom_slots()) {
    cx += group.atoms[size_t(a)].x;
    cy += group.atoms[size_t(a)].y;
  }
  cx /= group.live_atom_count;
  cy /= group.live_atom_count;
  const AtomRecord ar = group.atoms[size_t(ga)];
  // The group's axis runs from the attachment atom to the centroid, so its bulk ends up pointing
  // into the free direction.
  const VecPt gd = normalised_or_x(float(cx - ar.x), float(cy - ar.y));
  const float ax = g.atoms[size_t(atom)].x, ay = g.atoms[size_t(atom)].y;
  const GroupTurn turn = clearest_turn(g, atom, group, ga, gd, d);

  count_edit(ed);
  // The atom keeps its id, position and existing bonds but takes element, charge and aromatic flag
  // from the attachment atom. The reference is last used before the first add_atom, which may move
  // the storage.
  AtomRecord& target = g.atoms[size_t(atom)];
  target.elem = ar.elem;
  target.charge = ar.charge;
  target.aromatic = ar.aromatic;
  target.iso = 0;
  target.explicit_h = -1;
  g.clear_atom_stereo(atom);
  std::vector<int32_t> map(size_t(group.atom_slot_count), -1);
  // With the attachment atom mapped onto the drawn one, the bond loop below joins the group to the
  // drawing without a special case.
  map[size_t(ga)] = atom;
  for (int32_t a : group.atom_slots()) {
    if (a == ga) continue;
    const AtomRecord& r = group.atoms[size_t(a)];
    const VecPt p = turn.apply(r.x - ar.x, r.y - ar.y);
    map[size_t(a)] = g.add_atom(r.elem, r.iso, r.charge, r.radical, r.explicit_h, r.chirality,
                                r.aromatic != 0, ax + p.x, ay + p.y, kNoCoord, 0);
  }
  for (int32_t b : group.bond_slots()) {
    const BondRecord& r = group.bonds[size_t(b)];
    g.add_bond(map[size_t(r.atom1)], map[size_t(r.atom2)], r.order, r.bond_type, r.stereo,
               r.aromatic != 0);
  }
  // Aromaticity needs the new bonds in place, and stereo at the atom is perceived only after its
  // terminal substituents have been spread.
  refresh_aromaticity(ed);
  spread_terminal_substituents(g, atom);
  if (g.is_atom_live(atom)) clear_and_reperceive(g, atom);
  refresh_double_bond_stereo(ed);
  return true;
}

// Puts the attachment atom at the origin and the rest of the group along +x, in a new graph. The
// group passed in stays unchanged. Merging renumbers the atoms, so the returned id is the
// attachment atom's in out.
int32_t orient_group_graph(const MoleculeGraph& group, int32_t attach_atom, MoleculeGraph& out) {
  MoleculeGraph copy = group.copy_structure();
  if (copy.live_atom_count > 1) lay_out_group(copy);
  const AtomRecord a = copy.atoms[size_t(attach_atom)];
  auto offset = [&](int32_t id, float& dx, float& dy) {
    dx = copy.atoms[size_t(id)].x - a.x;
    dy = copy.atoms[size_t(id)].y - a.y;
    // An atom without coordinates (a lone atom read from a label) sits at the origin.
    if (!std::isfinite(dx) || !std::isfinite(dy)) dx = dy = 0.0f;
  };
  // The attachment atom's own offset is zero, so this sum points from it to the centroid. Only the
  // direction is used, and no division by the count is needed.
  float mx = 0, my = 0;
  for (int32_t id : copy.atom_slots()) {
    float dx, dy;
    offset(id, dx, dy);
    mx += dx;
    my += dy;
  }
  VecPt u{1.0f, 0.0f};
  const float ml = std::hypot(mx, my);
  if (copy.live_atom_count >= 2 && ml > 1e-5f) u = {mx / ml, my / ml};
  GraphWithStyle fresh;
  const std::unordered_map<int32_t, int32_t> map = merge_graph_into_editor(fresh, copy, 0, 0, 1);
  for (const auto& [old_id, new_id] : map) {
    float dx, dy;
    offset(old_id, dx, dy);
    // This turns u onto the x axis: with u = (0, 1), the offset (0, 1) becomes (1, 0).
    fresh.graph.atoms[size_t(new_id)].x = dx * u.x + dy * u.y;
    fresh.graph.atoms[size_t(new_id)].y = dy * u.x - dx * u.y;
  }
  out = std::move(fresh.graph);
  return map.at(attach_atom);
}

// The readings are tried in a fixed order and the first that fits wins, so SMILES is reached only
// by text that is no group, element or hydride label. On failure out is left alone, and error may
// be null.
bool read_rgroup_member(const std::string& text, MoleculeGraph& out, std::string* error) {
  auto fail = [error](const std::string& message) {
    if (error) *error = message;
    return false;
  };
  const std::string t = trim_blanks(text);
  if (t.empty()) return fail("empty substituent");
  if (t == "H") {
    out = single_atom_member(1, t, false);
    return true;
  }
  MoleculeGraph group;
  int32_t ga = -1;
  if (parse_group_text(t, group, ga) && ga >= 0) {
    MoleculeGraph member;
    const int32_t head = orient_group_graph(group, ga, member);
    Contraction c;
    c.head = head;
    c.label = t;
    for (int32_t a : member.atom_slots())
      if (a != head) c.hidden.push_back(a);
    // A group's other atoms are hidden behind the typed label. With nothing to hide, the label
    // merely renames the single atom.
    c.relabel_only = c.hidden.empty() ? 1 : 0;
    member.contractions.push_back(std::move(c));
    member.attachment_points[head] = 1;
    out = std::move(member);
    return true;
  }
  if (const int z = element_number(t)) {
    out = single_atom_member(z, t, true);
    return true;
  }
  if (const int z = hydride_label_element(t)) {
    out = single_atom_member(z, t, true);
    return true;
  }
  const std::string unreadable = "cannot read \"" + t + "\" as a group name or as SMILES";
  MoleculeGraph parsed;
  try {
    parsed = parse_smiles(t);
  } catch (...) {
    return fail(unreadable);
  }
  if (parsed.live_atom_count == 0) return fail(unreadable);
  std::vector<int32_t> stars;
  for (int32_t a : parsed.atom_slots())
    if (parsed.atoms[size_t(a)].elem == 0) stars.push_back(a);
  int32_t attach = -1;
  if (stars.empty()) {
    int best = INT_MAX;
    for (int32_t a : parsed.atom_slots()) {
      // Without a star the first atom written in the text is the attachment. An atom lacking an
      // input index sorts behind the others but stays below INT_MAX, so it can still be chosen
      // when no atom has one.
      const int idx = parsed.atoms[size_t(a)].input_index < 0 ? 2147483646 : parsed.atoms[size_t(a)].input_index;
      if (idx < best) {
        best = idx;
        attach = a;
      }
    }
  } else if (stars.size() == 1) {
    const std::vector<int32_t> n = parsed.neighbors(stars[0]);
    if (n.size() != 1) return fail("\"" + t + "\": the * needs exactly one bond");
    // The star only marks the place: in *CC its neighbour, the first carbon, becomes the
    // attachment. The neighbour is read before the star is removed.
    attach = n[0];
    parsed.remove_atom(stars[0]);
  } else {
    return fail("\"" + t + "\": mark only ONE attachment with *");
  }
  // Marks left over from parsing are dropped, so the one set on head below is the only attachment.
  parsed.atom_queries.clear();
  parsed.attachment_points.clear();
  MoleculeGraph member;
  const int32_t head = orient_group_graph(parsed, attach, member);
  member.attachment_points[head] = 1;
  out = std::move(member);
  return true;
}

std::vector<std::string> split_group_list(const std::string& text) {
  std::vector<std::string> items;
  std::string piece;
  // The added comma closes the last piece. Empty pieces vanish, so "Me, Et;;Ph" gives Me, Et and
  // Ph.
  for (char ch : text + ",") {
    if (ch == ',' || ch == ';') {
      std::string item = trim_blanks(piece);
      if (!item.empty()) items.push_back(std::move(item));
      piece.clear();
    } else {
      piece += ch;
    }
  }
  return items;
}

// The attachment is the first atom with the lowest bit set in its mark. A contraction headed there
// returns the label as it was typed, ahead of everything derived from the graph.
std::string rgroup_member_text(const MoleculeGraph& m) {
  int32_t p = -1;
  for (int32_t a : m.atom_slots()) {
    const auto it = m.attachment_points.find(a);
    if (it != m.attachment_points.end() && (it->second & 1)) {
      p = a;
      break;
    }
  }
  if (p >= 0)
    for (const Contraction& c : m.contractions)
      if (c.head == p) return c.label;
  // A lone atom is named by its element, and a number above 118 gives an empty text. Element 0
  // falls through to the abbreviation and SMILES below.
  if (m.live_atom_count == 1) {
    for (int32_t a : m.atom_slots()) {
      const int z = m.atoms[size_t(a)].elem;
      if (z == 1) return "H";
      if (z >= 1 && z <= 118) return element_symbol(z);
      if (z > 118) return "";
    }
  }
  if (p >= 0) {
    const std::string abbreviation = abbreviation_for_group(m, p);
    if (!abbreviation.empty()) return abbreviation;
  }
  try {
    return write_smiles(m);
  } catch (...) {
    // The question mark keeps an unwritable member visible in a list; smiles_or_empty returns an
    // empty string in the same case.
    return "?";
  }
}

std::string smiles_or_empty(const MoleculeGraph& graph) {
  try {
    return write_smiles(graph);
  } catch (...) {
    return "";
  }
}

}  // namespace quorvane
