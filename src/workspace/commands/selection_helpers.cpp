/*
 * Works out which atoms of the working graph a command means, and measures or labels drawings for
 * callers that lay them out. Both list queries start from one private collector that drops dead
 * ids and repeats; one then keeps only partly selected molecules, the other sorts the result.
 * Everything here only reads, so an answer holds until the graph or the selection next changes.
 */
#include "workspace/commands/selection_helpers.h"

#include <algorithm>
#include <cctype>
#include <unordered_set>

#include "workspace/state/app_records.h"
#include "workspace/state/document_state.h"
#include "workspace/state/editor_ids.h"

using namespace quorvane;

namespace {

// The live atoms of the atom set and the ends of the live bonds of the bond set,
// in order of appearance without repeats (the single current items not counted).
std::vector<int> set_atoms_and_bond_ends(const AppState& app) {
  const MoleculeGraph& g = editor_of(app).graph;
  std::vector<int> out;
  std::unordered_set<int> seen;
  auto add = [&](int a) {
    if (g.is_atom_live(a) && seen.insert(a).second) out.push_back(a);
  };
  for (int32_t a : selection_of(app).atoms) add(a);
  for (int32_t b : selection_of(app).bonds)
    if (g.is_bond_live(b)) {
      add(g.bonds[size_t(b)].atom1);
      add(g.bonds[size_t(b)].atom2);
    }
  return out;
}

}  // namespace

std::vector<int> partly_selected_atoms(const AppState& app) {
  const MoleculeGraph& g = editor_of(app).graph;
  const std::vector<int> s = set_atoms_and_bond_ends(app);
  std::vector<int> out;
  if (s.empty()) return out;
  const std::unordered_set<int> in(s.begin(), s.end());
  // Indexed by atom id, so it is sized by the slot count and not by the number of selected atoms.
  std::vector<uint8_t> done(size_t(g.atom_slot_count), 0);
  for (int32_t a : g.atom_slots()) {
    if (done[size_t(a)]) continue;
    const std::vector<int32_t> mol = component_atoms(g, a);
    bool some_in = false, some_out = false;
    for (int32_t m : mol) {
      done[size_t(m)] = 1;
      (in.count(m) ? some_in : some_out) = true;
    }
    // In a molecule of atoms 0, 1 and 2, selecting 1 and 2 adds both to the result; selecting all
    // three sets only some_in and adds nothing.
    if (some_in && some_out)
      for (int32_t m : mol)
        if (in.count(m)) out.push_back(m);
  }
  return out;
}

std::vector<int> multi_selected_atoms(const AppState& app) {
  std::vector<int> s = set_atoms_and_bond_ends(app);
  std::sort(s.begin(), s.end());
  s.erase(std::unique(s.begin(), s.end()), s.end());
  if (s.size() < 2) s.clear();
  return s;
}

int command_target_atom(const AppState& app, int remembered, bool use_remembered) {
  const MoleculeGraph& g = editor_of(app).graph;
  if (use_remembered && g.is_atom_live(remembered)) return remembered;
  const IdSet& atoms = selection_of(app).atoms;
  // One selected but dead atom gives -1 without falling back to the current atom. Two or more also
  // end in -1, so no atom is picked arbitrarily.
  if (atoms.size() == 1) return g.is_atom_live(atoms.order[0]) ? atoms.order[0] : -1;
  if (atoms.empty() && g.is_atom_live(selection_of(app).current_atom)) return selection_of(app).current_atom;
  return -1;
}

namespace quorvane {

std::vector<int> rgroup_numbers_in_use(const MoleculeGraph& g) {
  std::vector<int> out;
  for (const auto& [atom, q] : g.atom_queries)
    if (g.is_atom_live(atom) && q.kind == 1 && !q.r_numbers.empty()) out.push_back(q.r_numbers[0]);
  std::sort(out.begin(), out.end());
  out.erase(std::unique(out.begin(), out.end()), out.end());
  return out;
}

float right_edge(const MoleculeGraph& g) {
  float x = -1e9f;
  for (int32_t a : g.atom_slots()) x = std::max(x, g.atoms[size_t(a)].x);
  for (const Contraction& c : g.contractions)
    if (g.is_atom_live(c.head)) x = std::max(x, g.atoms[size_t(c.head)].x + 0.3f * float(c.label.size()));
  return x;
}

std::string next_row_label(const std::string& t) {
  if (t.empty()) return "1";
  if (std::all_of(t.begin(), t.end(), [](char c) { return c >= '0' && c <= '9'; })) {
    // std::stoll throws beyond 19 digits' range; 18 digits leave room for the plus one. Leading
    // zeros are lost: "007" gives "8".
    if (t.size() > 18) return {};
    return std::to_string(std::stoll(t) + 1);
  }
  const char last = t.back();
  // "2a" gives "2b"; "2z" and "2A" have no successor here and give an empty string.
  if (last >= 'a' && last <= 'y') return t.substr(0, t.size() - 1) + char(last + 1);
  return {};
}

}  // namespace quorvane
