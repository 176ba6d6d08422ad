/*
 * Builds one compound by filling the numbered R-sites on a copy of the skeleton, and wraps
 * selected atoms in a polymer bracket in place. The first hands its copy over once the sites are
 * filled; the second makes its checks before count_edit, so a refusal leaves the drawing as it
 * was. Both report failure by returning false, with a message when error is not null.
 */
#include "edit/rgroup_rows.h"

#include <algorithm>
#include <set>

#include "chem/aromaticity.h"
#include "core/elements.h"
#include "core/graph_transfer.h"
#include "edit/atom_edits.h"
#include "edit/edit_frame.h"
#include "edit/edit_helpers.h"
#include "edit/substituent_text.h"
#include "reaction/group_text.h"

namespace quorvane {

namespace {

constexpr uint8_t kRGroupSite = 1;  // AtomQuery kind of an R-group site

std::string trim_spaces(std::string s) {
  while (!s.empty() && s.back() == ' ') s.pop_back();
  const size_t a = s.find_first_not_of(' ');
  return a == std::string::npos ? "" : s.substr(a);
}

// The element a one-atom value names: a one-atom group, a symbol or a hydride.
int single_element_of(const std::string& v) {
  MoleculeGraph group;
  int32_t attach = -1;
  // The readings are tried in a fixed order, and a group counts only when it is a single live
  // atom. The caller takes a result of 0 as unreadable.
  if (parse_group_text(v, group, attach) && group.live_atom_count == 1 && group.is_atom_live(attach))
    return group.atoms[size_t(attach)].elem;
  if (const int z = element_number(v)) return z;
  return hydride_label_element(v);
}

// A bare terminal carbon outside the unit becomes an open chain end.
bool is_bare_terminal_carbon(const MoleculeGraph& g, int32_t x) {
  const AtomRecord& r = g.atoms[size_t(x)];
  // A charge, isotope, aromatic flag or atom query means the carbon was drawn with a purpose, so
  // it is not treated as a mere chain stub.
  return r.elem == 6 && g.neighbors(x).size() == 1 && r.charge == 0 && r.iso == 0 && !r.aromatic &&
         !g.atom_queries.count(x);
}

}  // namespace

bool apply_rgroup_row(const MoleculeGraph& skeleton, const RGroupRow& row, MoleculeGraph& out,
                      std::string* error) {
  auto fail = [&](const std::string& message) {
    if (error) *error = "compound " + row.name + ": " + message;
    return false;
  };
  // Edits go to this copy, and out is assigned only after the last possible failure.
  GraphWithStyle work;
  work.graph = skeleton.copy_structure();
  work.graph.rgroup_rows.clear();
  work.graph.attachment_points.clear();
  std::vector<std::pair<int32_t, int32_t>> sites;
  // The sites are gathered before the first edit, so atoms brought in by a substituent are not
  // visited. Only the first number of a site is used, and two sites numbered 1 both receive the
  // value of R1.
  for (int32_t a : work.graph.atom_slots()) {
    const auto it = work.graph.atom_queries.find(a);
    if (it != work.graph.atom_queries.end() && it->second.kind == kRGroupSite && !it->second.r_numbers.empty())
      sites.push_back({a, it->second.r_numbers.front()});
  }
  if (sites.empty()) return fail("the skeleton has no numbered R-sites");
  for (const auto& [atom, number] : sites) {
    const auto it = row.values.find(number);
    const std::string v = trim_spaces(it == row.values.end() ? std::string() : it->second);
    if (v.empty()) return fail("no value for R" + std::to_string(number));
    // Hydrogen is placed as an explicit atom here, ahead of the hydrogen folding at the end.
    if (v == "H") {
      set_atom_element(work, atom, 1);
      continue;
    }
    // The site becomes a carbon for the text to be attached to. If that is refused, a value naming
    // one element turns the site itself into that element.
    set_atom_element(work, atom, 6);
    if (attach_substituent_text(work, atom, v)) continue;
    const int z = single_element_of(v);
    if (z == 0) return fail("cannot read \"" + v + "\" as a substituent");
    set_atom_element(work, atom, z);
  }
  out = std::move(work.graph);
  out.fold_explicit_hydrogens();
  try {
    perceive_aromaticity(out, RingSet{});
  } catch (...) {
    // A compound whose rings cannot be perceived is still drawn.
  }
  return true;
}

bool bracket_repeat_unit(GraphWithStyle& ed, const std::vector<int32_t>& atoms,
                         const std::string& label, int connect, std::string* error) {
  MoleculeGraph& g = ed.graph;
  auto fail = [error](const char* message) {
    if (error) *error = message;
    return false;
  };
  // The set drops duplicates and sorts the ids, which also lets whole selections be compared
  // below.
  std::set<int32_t> unit;
  for (int32_t a : atoms)
    if (g.is_atom_live(a)) unit.insert(a);
  if (unit.empty()) return fail("select the atoms of the repeat unit first");
  PolymerSGroup group;
  group.type = 0;
  group.atoms.assign(unit.begin(), unit.end());
  group.label = label.empty() ? "n" : label;
  group.connect = uint8_t(connect);
  group.subtype = 0;
  group.parent = -1;
  const std::vector<int32_t> crossing = sgroup_crossing_bonds(g, group);
  if (crossing.empty()) return fail("a repeat unit needs bonds leaving the bracket - draw the chain stubs");
  std::vector<int32_t> ends;
  for (int32_t b : crossing) {
    const BondRecord& r = g.bonds[size_t(b)];
    // x is the end of the bond outside the unit. For a chain 1-2-3-4 with unit {2, 3}, the bonds
    // 1-2 and 3-4 cross, so 1 and 4 are tested as chain ends.
    const int32_t x = unit.count(r.atom1) ? r.atom2 : r.atom1;
    if (is_bare_terminal_carbon(g, x)) ends.push_back(x);
  }
  auto same_atoms = [&](const PolymerSGroup& s) {
    return std::set<int32_t>(s.atoms.begin(), s.atoms.end()) == unit;
  };
  // The same bracket again, with nothing to turn into chain ends, changes nothing.
  if (ends.empty())
    for (const PolymerSGroup& s : g.polymer_sgroups)
      if (same_atoms(s) && s.type == 0 && s.label == group.label && s.connect == group.connect &&
          s.subtype == 0 && s.parent == -1)
        return true;
  count_edit(ed);
  for (int32_t x : ends) {
    AtomRecord& r = g.atoms[size_t(x)];
    r.elem = 0;
    r.radical = 0;
    r.explicit_h = 0;
  }
  // A bracket over exactly these atoms is replaced; one that merely overlaps them stays.
  g.polymer_sgroups.erase_if(same_atoms);
  g.polymer_sgroups.push_back(std::move(group));
  return true;
}

}  // namespace quorvane
