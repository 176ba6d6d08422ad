/*
 * Edits what is attached to a structure without adding or removing atoms or bonds: highlights,
 * colours, map numbers, queries, attachment points, polymer groups and orbitals. The editing
 * functions share one pattern: look for a target, return early if there is none, count one edit,
 * then write. Counting comes before the first write, and a call with many targets still counts
 * once. The highlight stripper counts nothing itself, so its callers do so before using it. The
 * last functions only read, and supply the stereo group numbers in use and the next free one.
 */
#include "edit/display_records.h"

#include <algorithm>
#include <cmath>

#include "chem/query_labels.h"
#include "edit/edit_frame.h"
#include "edit/edit_helpers.h"

namespace quorvane {

namespace {

// Lets a repeated query be recognised as no change. A field left out of this comparison could be
// altered alone without the new query being stored.
bool same_query(const AtomQuery& a, const AtomQuery& b) {
  return a.kind == b.kind && a.r_numbers == b.r_numbers && a.group_label == b.group_label &&
         a.elements == b.elements && a.negated == b.negated && a.smarts == b.smarts;
}

// A value not below the upper bound, or not a number, takes the upper bound.
float clamp_ratio(float v, float low, float high) {
  if (!(v < high)) return high;
  return std::max(v, low);
}

// One shared atom is enough; the list need not cover the whole group.
bool sgroup_holds_any(const PolymerSGroup& s, const std::vector<int32_t>& atoms) {
  for (int32_t a : atoms)
    if (std::find(s.atoms.begin(), s.atoms.end(), a) != s.atoms.end()) return true;
  return false;
}

}  // namespace

// Takes the atoms and bonds out of each highlight and drops those left empty. The result counts
// the highlights that changed, including the dropped ones.
int strip_from_highlights(MoleculeGraph& g, const std::set<int32_t>& atoms,
                          const std::set<int32_t>& bonds) {
  int changed = 0;
  // Going backwards means erasing an entry does not shift those still to be visited.
  for (size_t i = g.highlights.size(); i-- > 0;) {
    Highlight& h = g.highlights[i];
    const size_t before = h.atoms.size() + h.bonds.size();
    std::erase_if(h.atoms, [&](int32_t a) { return atoms.count(a) != 0; });
    std::erase_if(h.bonds, [&](int32_t b) { return bonds.count(b) != 0; });
    if (h.atoms.size() + h.bonds.size() == before) continue;
    ++changed;
    if (h.atoms.empty() && h.bonds.empty()) g.highlights.erase(g.highlights.begin() + ptrdiff_t(i));
  }
  return changed;
}

// Dead ids are ignored, and the sets remove duplicates and sort what is stored. Anything
// highlighted here first leaves its old highlight, so the newest one wins.
bool add_highlight(GraphWithStyle& ed, const std::vector<int32_t>& atom_list,
                   const std::vector<int32_t>& bond_list, int32_t color, float width,
                   float atom_scale, bool in_front, uint8_t mark, bool exact) {
  MoleculeGraph& g = ed.graph;
  std::set<int32_t> atoms, bonds;
  for (int32_t a : atom_list)
    if (g.is_atom_live(a)) atoms.insert(a);
  for (int32_t b : bond_list)
    if (g.is_bond_live(b)) bonds.insert(b);
  // Unless the exact selection is wanted, bonds between chosen atoms join first, then the ends of
  // all chosen bonds. The order limits the growth: with atoms 1 and 2 and bond 2-3, bond 1-2 and
  // atom 3 are added, but a bond 1-3 is not, since atom 3 arrives after the bond pass.
  if (!exact) {
    for (int32_t b : g.bond_slots()) {
      const BondRecord& r = g.bonds[size_t(b)];
      if (atoms.count(r.atom1) && atoms.count(r.atom2)) bonds.insert(b);
    }
    for (int32_t b : bonds) {
      atoms.insert(g.bonds[size_t(b)].atom1);
      atoms.insert(g.bonds[size_t(b)].atom2);
    }
  }
  if (atoms.empty() && bonds.empty()) return false;
  count_edit(ed);
  strip_from_highlights(g, atoms, bonds);
  Highlight h;
  h.atoms.assign(atoms.begin(), atoms.end());
  h.bonds.assign(bonds.begin(), bonds.end());
  h.color_rgb = color;
  // Out-of-range sizes are pulled to the nearest limit: a width of 0.2 becomes 1 and one of 20
  // becomes 16.
  h.width = clamp_ratio(width, 1.0f, 16.0f);
  h.atom_scale = clamp_ratio(atom_scale, 0.5f, 4.0f);
  h.in_front = in_front ? 1 : 0;
  h.mark = mark;
  g.highlights.push_back(std::move(h));
  return true;
}

// Removing a bond also removes its end atoms, except those still needed by a highlighted bond that
// stays. On a highlighted chain 1-2-3, removing bond 1-2 clears that bond and atom 1; atom 2 stays
// because bond 2-3 does.
int remove_highlight(GraphWithStyle& ed, const std::vector<int32_t>& atom_list,
                     const std::vector<int32_t>& bond_list) {
  MoleculeGraph& g = ed.graph;
  std::set<int32_t> atoms(atom_list.begin(), atom_list.end());
  const std::set<int32_t> bonds(bond_list.begin(), bond_list.end());
  for (int32_t b : bonds)
    if (g.is_bond_live(b)) {
      atoms.insert(g.bonds[size_t(b)].atom1);
      atoms.insert(g.bonds[size_t(b)].atom2);
    }
  // This also protects atoms the caller listed: an atom on a remaining highlighted bond keeps its
  // highlight until that bond is removed too.
  for (const Highlight& h : g.highlights)
    for (int32_t b : h.bonds)
      if (g.is_bond_live(b) && !bonds.count(b)) {
        atoms.erase(g.bonds[size_t(b)].atom1);
        atoms.erase(g.bonds[size_t(b)].atom2);
      }
  // Checked first so that a request touching no highlight counts no edit.
  bool touched = false;
  for (const Highlight& h : g.highlights) {
    for (int32_t a : h.atoms) touched = touched || atoms.count(a);
    for (int32_t b : h.bonds) touched = touched || bonds.count(b);
  }
  if (!touched) return 0;
  count_edit(ed);
  return strip_from_highlights(g, atoms, bonds);
}

// The result points into the graph's own list, so use it before the highlights change again; it is
// null when the atom is in none.
const Highlight* highlight_with_atom(const GraphWithStyle& ed, int32_t atom) {
  for (const Highlight& h : ed.graph.highlights)
    if (std::find(h.atoms.begin(), h.atoms.end(), atom) != h.atoms.end()) return &h;
  return nullptr;
}

const Highlight* highlight_with_bond(const GraphWithStyle& ed, int32_t bond) {
  for (const Highlight& h : ed.graph.highlights)
    if (std::find(h.bonds.begin(), h.bonds.end(), bond) != h.bonds.end()) return &h;
  return nullptr;
}

void set_color(GraphWithStyle& ed, const std::vector<int32_t>& atoms,
               const std::vector<int32_t>& bonds, int32_t color) {
  MoleculeGraph& g = ed.graph;
  bool any = false;
  // One live atom or bond is enough to count the edit; dead ids are skipped when the colour is
  // written.
  for (int32_t a : atoms) any = any || g.is_atom_live(a);
  for (int32_t b : bonds) any = any || g.is_bond_live(b);
  if (!any) return;
  count_edit(ed);
  for (int32_t a : atoms)
    if (g.is_atom_live(a)) g.atoms[size_t(a)].color = color;
  for (int32_t b : bonds)
    if (g.is_bond_live(b)) g.bonds[size_t(b)].color = color;
}

bool set_atom_map(GraphWithStyle& ed, int32_t atom, int number) {
  MoleculeGraph& g = ed.graph;
  if (!g.is_atom_live(atom)) return false;
  // Negative numbers become 0 before the comparison, so -3 on an atom whose number is already 0
  // changes nothing.
  number = std::max(number, 0);
  if (g.atoms[size_t(atom)].atom_map == number) return false;
  count_edit(ed);
  g.atoms[size_t(atom)].atom_map = number;
  return true;
}

bool set_atom_query(GraphWithStyle& ed, int32_t atom, const AtomQuery& query) {
  StereoEditGuard guard(ed);
  MoleculeGraph& g = ed.graph;
  if (!g.is_atom_live(atom)) return false;
  const auto it = g.atom_queries.find(atom);
  // An equal query is skipped only while the atom's element is still 0; with any other element it
  // is stored again.
  if (it != g.atom_queries.end() && same_query(it->second, query) && g.atoms[size_t(atom)].elem == 0)
    return false;
  count_edit(ed);
  store_atom_query(g, atom, query);
  clear_and_reperceive(g, atom);
  refresh_aromaticity(ed);
  return true;
}

bool set_bond_query(GraphWithStyle& ed, int32_t bond, const BondQuery& query) {
  MoleculeGraph& g = ed.graph;
  if (!g.is_bond_live(bond)) return false;
  const auto it = g.bond_queries.find(bond);
  // Kind and topology both zero mean no query, so the entry is removed instead of being stored
  // empty.
  if (query.kind == 0 && query.topology == 0) {
    if (it == g.bond_queries.end()) return false;
    count_edit(ed);
    g.bond_queries.erase(bond);
    return true;
  }
  if (it != g.bond_queries.end() && it->second.kind == query.kind &&
      it->second.topology == query.topology && it->second.smarts == query.smarts)
    return false;
  count_edit(ed);
  g.bond_queries[bond] = query;
  return true;
}

bool set_attachment_points(GraphWithStyle& ed, int32_t atom, int bits) {
  MoleculeGraph& g = ed.graph;
  if (!g.is_atom_live(atom)) return false;
  // Only the two lowest bits are kept, giving 0 to 3; 5 becomes 1.
  bits &= 3;
  const auto it = g.attachment_points.find(atom);
  const int now = it == g.attachment_points.end() ? 0 : it->second;
  if (now == bits) return false;
  count_edit(ed);
  // No attachment point is kept as a missing entry, which matches how the current value is read
  // above.
  if (bits != 0)
    g.attachment_points[atom] = uint8_t(bits);
  else
    g.attachment_points.erase(atom);
  return true;
}

bool set_rgroup_membership(GraphWithStyle& ed, int number) {
  MoleculeGraph& g = ed.graph;
  // Accepts 0 to 32; the number already set is refused as no change.
  if (number > 32 || number < 0 || number == g.member) return false;
  count_edit(ed);
  g.member = number;
  return true;
}

int remove_polymer_sgroups(GraphWithStyle& ed, const std::vector<int32_t>& atoms) {
  MoleculeGraph& g = ed.graph;
  int count = 0;
  // Counted before erasing, both for the return value and so that the edit is counted ahead of the
  // change.
  for (const PolymerSGroup& s : g.polymer_sgroups) count += sgroup_holds_any(s, atoms) ? 1 : 0;
  if (count == 0) return 0;
  count_edit(ed);
  g.polymer_sgroups.erase_if([&](const PolymerSGroup& s) { return sgroup_holds_any(s, atoms); });
  return count;
}

int set_polymer_sgroup_label(GraphWithStyle& ed, const std::vector<int32_t>& atoms,
                             const std::string& label) {
  MoleculeGraph& g = ed.graph;
  int count = 0;
  for (PolymerSGroup& s : g.polymer_sgroups) {
    if (!sgroup_holds_any(s, atoms) || s.label == label) continue;
    // The edit is counted at the first label that really differs, so relabelling several groups is
    // one edit and relabelling none is no edit.
    if (count == 0) count_edit(ed);
    s.label = label;
    ++count;
  }
  return count;
}

int remove_all_highlights(GraphWithStyle& ed) {
  const int n = int(ed.graph.highlights.size());
  if (n == 0) return 0;
  count_edit(ed);
  ed.graph.highlights.clear();
  return n;
}

int remove_all_orbitals(GraphWithStyle& ed) {
  const int n = int(ed.graph.orbitals.size());
  if (n == 0) return 0;
  count_edit(ed);
  ed.graph.orbitals.clear();
  return n;
}

// Groups whose atoms are all dead are left out. The set gives each number once in rising order,
// which the search for a free number depends on.
std::vector<int> stereo_group_numbers(const GraphWithStyle& ed, uint8_t type) {
  std::set<int> numbers;
  for (const auto& [atom, packed] : ed.graph.stereo_groups)
    if (stereo_group_type(packed) == type && ed.graph.is_atom_live(atom))
      numbers.insert(stereo_group_number(packed));
  return {numbers.begin(), numbers.end()};
}

// Finds the smallest unused number from 1 up. With 1, 2 and 4 in use, the candidate moves to 2,
// then 3, and the loop stops at 4, giving 3; with none in use it is 1.
int next_stereo_group_number(const GraphWithStyle& ed, uint8_t type) {
  int i = 1;
  for (int n : stereo_group_numbers(ed, type)) {
    if (n > i) break;
    if (n == i) ++i;
  }
  return i;
}

}  // namespace quorvane
