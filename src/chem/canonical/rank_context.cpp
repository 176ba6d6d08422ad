/*
 * Lays out the bonds among the ranked atoms as compressed rows, one copy for direct reading and
 * one for the partition refinement. The constructor first settles how an atom slot maps to a
 * position, since position() must answer before an arc can be made, then fills both copies in one
 * pass, entry for entry.
 */
#include "chem/canonical/rank_context.h"

#include <algorithm>
#include <stdexcept>

namespace quorvane::canonical {

int64_t connection_degree(const MoleculeGraph& g, int32_t atom) {
  auto it = g.adjacency.find(atom);
  if (it == g.adjacency.end()) return 0;
  int64_t k = 0;
  for (const auto& [b, other] : it->second) {
    (void)other;
    if (g.is_bond_live(b) && g.bonds[size_t(b)].bond_type != BT_HYDROGEN) ++k;
  }
  return k;
}

int count_distinct(const std::vector<int>& ranks) {
  const int n = int(ranks.size());
  bool small = true;
  for (int r : ranks)
    if (r < 0 || r >= n) small = false;
  if (small) {
    // Ranks are dense positions almost always: count them without sorting.
    std::vector<char> seen(size_t(n), 0);
    int k = 0;
    for (int r : ranks)
      if (!seen[size_t(r)]) {
        seen[size_t(r)] = 1;
        ++k;
      }
    return k;
  }
  // Ranks {0, 7, 7} come here: with n = 3, a 7 could not index seen. Sorted and made unique they
  // give 2.
  std::vector<int> s = ranks;
  std::sort(s.begin(), s.end());
  return int(std::unique(s.begin(), s.end()) - s.begin());
}

RankContext::RankContext(const MoleculeGraph& graph, const std::vector<int32_t>& atom_list,
                         RankLists* reuse, PartPositions part)
    : g(graph), atoms(atom_list), n(int(atom_list.size())), shared(part), reuse_(reuse) {
  // Swapped in before the lists are cleared, so that they refill the borrowed capacity.
  if (reuse_) swap_lists(*reuse_);
  arcs.clear();
  arcs_at.clear();
  refine.offsets.assign(1, 0);
  refine.arcs.clear();
  if (shared.part_of) {
    pos.clear();
  } else {
    int32_t highest = -1;
    for (int32_t a : atom_list) highest = std::max(highest, a);
    // Listed ids {2, 5} give six entries, -1 except at 2 and 5; an empty list gives none.
    pos.assign(size_t(highest + 1), -1);
    for (int p = 0; p < n; ++p)
      if (atom_list[size_t(p)] >= 0) pos[size_t(atom_list[size_t(p)])] = p;
  }
  size_t listed = 0;
  for (int p = 0; p < n; ++p)
    if (auto it = g.adjacency.find(atoms[size_t(p)]); it != g.adjacency.end())
      listed += it->second.size();
  arcs.reserve(listed);
  refine.arcs.reserve(listed);
  arcs_at.reserve(size_t(n) + 1);
  arcs_at.push_back(0);
  refine.offsets.reserve(size_t(n) + 1);
  size_t most = 0;
  for (int p = 0; p < n; ++p) {
    const int32_t a = atoms[size_t(p)];
    if (!g.is_atom_live(a)) throw std::out_of_range("no live atom with id");
    auto it = g.adjacency.find(a);
    if (it != g.adjacency.end()) {
      for (const auto& [b, other] : it->second) {
        if (!g.is_bond_live(b) || g.bonds[size_t(b)].bond_type == BT_HYDROGEN) continue;
        const int32_t f = position(other);
        // A bond to an unlisted atom makes no arc, so a row can be shorter than connection_degree.
        if (f < 0) continue;
        const int64_t cls = bond_class(g.bonds[size_t(b)]);
        arcs.emplace_back(cls, f);
        refine.arcs.push_back({f, int32_t(cls)});
      }
    }
    // Closed even for an atom without bonds: neigh(p) reads entries p and p + 1.
    arcs_at.push_back(int32_t(arcs.size()));
    refine.offsets.push_back(int32_t(refine.arcs.size()));
    most = std::max(most, size_t(arcs_at[size_t(p) + 1] - arcs_at[size_t(p)]));
  }
  width = most + 2;
}

}  // namespace quorvane::canonical
