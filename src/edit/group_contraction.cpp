/*
 * Folds branches of the structure into labelled groups and unfolds them again. A contraction is
 * only a record with a head atom, hidden atoms and a label; atoms and bonds stay in the graph, so
 * expanding means erasing the record. Both contracting operations take candidates from one search,
 * which cuts at each plain single bond, collects the atoms on either side and looks up a label on
 * a copy. They then prefer larger branches and refuse atoms that already belong to a contraction.
 */
#include "edit/group_contraction.h"

#include <algorithm>
#include <cmath>
#include <set>
#include <string>

#include "edit/edit_frame.h"
#include "edit/edit_helpers.h"
#include "reaction/group_text.h"

namespace quorvane {

namespace {

// root is the branch atom at the cut bond and is part of branch, as its first entry. It becomes
// the head that carries the label.
struct Candidate {
  int32_t root = -1;
  std::vector<int32_t> branch;
  std::string label;
};

constexpr int kBranchCap = 24;

// Every branch hanging on a plain single bond that the abbreviation table knows;
// wanted filters a branch before its (costly) label is looked up.
template <typename Wanted>
std::vector<Candidate> find_candidates(const MoleculeGraph& g, Wanted wanted) {
  std::vector<Candidate> out;
  for (int32_t b : g.bond_slots()) {
    const BondRecord& r = g.bonds[size_t(b)];
    if (r.order == 0) continue;
    if (r.order != 1 || is_aromatic_bond(r)) continue;
    // Each bond is tried in both directions, as either side may be the group.
    for (int side = 0; side < 2; ++side) {
      const int32_t stay = side == 0 ? r.atom1 : r.atom2, root = side == 0 ? r.atom2 : r.atom1;
      Candidate c;
      c.root = root;
      // Fails for a bond inside a ring, where no side can be cut off, and for a side with more
      // atoms than the cap.
      if (!collect_branch(g, stay, root, c.branch, kBranchCap) || c.branch.empty()) continue;
      // A lone atom is a candidate only when it is carbon (element 6).
      if (c.branch.size() < 2 && g.atoms[size_t(root)].elem != 6) continue;
      if (!wanted(c.branch)) continue;
      // The label is looked up on the branch as a graph of its own, without the atom it hangs on.
      MoleculeGraph copy;
      int32_t copy_root = -1;
      copy_branch_graph(g, c.branch, root, copy, copy_root);
      c.label = abbreviation_for_group(copy, copy_root);
      if (!c.label.empty()) out.push_back(std::move(c));
    }
  }
  return out;
}

void append_contraction(MoleculeGraph& g, const Candidate& c) {
  Contraction k;
  k.head = c.root;
  k.label = c.label;
  for (int32_t a : c.branch)
    if (a != c.root) k.hidden.push_back(a);
  // A one-atom branch hides nothing; its contraction only changes the label shown.
  k.relabel_only = k.hidden.empty() ? 1 : 0;
  g.contractions.push_back(std::move(k));
}

}  // namespace

// Walks outward from root without crossing the bond to stay. On false, out holds only the part
// visited so far and must not be used.
bool collect_branch(const MoleculeGraph& g, int32_t stay, int32_t root, std::vector<int32_t>& out,
                    int cap) {
  out.clear();
  std::set<int32_t> seen{root};
  std::vector<int32_t> stack{root};
  while (!stack.empty()) {
    const int32_t d = stack.back();
    stack.pop_back();
    out.push_back(d);
    if (int(out.size()) > cap) return false;
    for (int32_t e : g.neighbors(d)) {
      if (d == root && e == stay) continue;
      // Reaching stay by another way means the cut bond closes a ring.
      if (e == stay) return false;
      if (seen.insert(e).second) stack.push_back(e);
    }
  }
  return true;
}

// Ids in the copy are new, so map leads from old slot to new id, with -1 for atoms outside the
// branch; that also drops the bond to the rest of the structure. out_root stays -1 if root is not
// among the atoms.
void copy_branch_graph(const MoleculeGraph& g, const std::vector<int32_t>& atoms, int32_t root,
                       MoleculeGraph& out, int32_t& out_root) {
  std::vector<int32_t> map(size_t(g.atom_slot_count), -1);
  out_root = -1;
  for (int32_t a : atoms) {
    const AtomRecord& r = g.atoms[size_t(a)];
    map[size_t(a)] = out.add_atom(r.elem, r.iso, r.charge, r.radical, r.explicit_h, r.chirality,
                                  r.aromatic != 0, r.x, r.y, r.z, 0);
    if (a == root) out_root = map[size_t(a)];
  }
  for (int32_t b : g.bond_slots()) {
    const BondRecord& r = g.bonds[size_t(b)];
    if (map[size_t(r.atom1)] < 0 || map[size_t(r.atom2)] < 0) continue;
    out.add_bond(map[size_t(r.atom1)], map[size_t(r.atom2)], r.order, r.bond_type, r.stereo,
                 r.aromatic != 0);
  }
}

bool any_atom_contracted(const GraphWithStyle& ed, const std::vector<int32_t>& atoms) {
  const MoleculeGraph& g = ed.graph;
  for (int32_t a : atoms) {
    if (!g.is_atom_live(a)) continue;
    for (const Contraction& c : g.contractions) {
      if (c.head == a) return true;
      // A record whose head is dead no longer blocks its hidden atoms.
      if (g.is_atom_live(c.head) && std::find(c.hidden.begin(), c.hidden.end(), a) != c.hidden.end())
        return true;
    }
  }
  return false;
}

// Makes at most one contraction, from the largest labelled branch containing the atom; equal sizes
// go by label order, so the choice is repeatable.
bool contract_group_at_atom(GraphWithStyle& ed, int32_t atom) {
  StereoEditGuard guard(ed);
  MoleculeGraph& g = ed.graph;
  if (!g.is_atom_live(atom)) return false;
  // Keeps the branch to half the structure, but allows three atoms in small ones: 20 live atoms
  // give 10, 5 give 3.
  const size_t limit = size_t(std::max(3, g.live_atom_count / 2));
  std::vector<Candidate> candidates = find_candidates(g, [&](const std::vector<int32_t>& branch) {
    // The tests run from cheap to costly, and all of them before the label lookup.
    return branch.size() <= limit && std::find(branch.begin(), branch.end(), atom) != branch.end() &&
           !any_atom_contracted(ed, branch);
  });
  if (candidates.empty()) return false;
  std::stable_sort(candidates.begin(), candidates.end(), [](const Candidate& a, const Candidate& b) {
    if (a.branch.size() != b.branch.size()) return a.branch.size() > b.branch.size();
    return a.label < b.label;
  });
  count_edit(ed);
  append_contraction(g, candidates.front());
  return true;
}

// An empty scope means the whole structure; otherwise a branch has to lie entirely inside it.
int contract_known_groups(GraphWithStyle& ed, const std::vector<int32_t>& scope) {
  StereoEditGuard guard(ed);
  MoleculeGraph& g = ed.graph;
  // 20 live atoms allow branches of up to 9 atoms; small structures still allow 4.
  const size_t limit = size_t(std::max(4.0, std::nearbyint(double(g.live_atom_count) * 0.45)));
  const std::set<int32_t> in_scope(scope.begin(), scope.end());
  std::vector<Candidate> candidates = find_candidates(g, [&](const std::vector<int32_t>& branch) {
    if (branch.size() > limit) return false;
    if (!in_scope.empty())
      for (int32_t a : branch)
        if (!in_scope.count(a)) return false;
    return true;
  });
  std::erase_if(candidates, [](const Candidate& c) { return !is_not_simple_substituent(c.label); });
  std::stable_sort(candidates.begin(), candidates.end(),
                   [](const Candidate& a, const Candidate& b) { return a.branch.size() > b.branch.size(); });
  int made = 0;
  for (const Candidate& c : candidates) {
    // Tested here and not in the search, because each contraction made in this loop blocks the
    // candidates that overlap it. With the largest first, a small group nested in a larger one is
    // passed over.
    if (any_atom_contracted(ed, c.branch)) continue;
    // Counted once, before the first change, so the batch is one edit and a call that makes
    // nothing counts none.
    if (made == 0) count_edit(ed);
    append_contraction(g, c);
    ++made;
  }
  return made;
}

// The atom may be the head or a hidden one. Only the first matching record goes, and the loop ends
// there because the erase invalidates c and shifts the later records.
bool expand_contracted_group(GraphWithStyle& ed, int32_t atom) {
  StereoEditGuard guard(ed);
  MoleculeGraph& g = ed.graph;
  for (size_t i = 0; i < g.contractions.size(); ++i) {
    const Contraction& c = g.contractions[i];
    if (c.head != atom && std::find(c.hidden.begin(), c.hidden.end(), atom) == c.hidden.end()) continue;
    count_edit(ed);
    g.contractions.erase(g.contractions.begin() + ptrdiff_t(i));
    return true;
  }
  return false;
}

int expand_all_groups(GraphWithStyle& ed) {
  StereoEditGuard guard(ed);
  const int n = int(ed.graph.contractions.size());
  if (n == 0) return 0;
  count_edit(ed);
  ed.graph.contractions.clear();
  return n;
}

}  // namespace quorvane
