// Stored stereo that cannot mean anything: parities of centres with two
// equivalent heavy neighbours and cumulene or axis elements with two equivalent
// substituents at an end, by the symmetry classes of the refinement.
#include <algorithm>
#include <map>
#include <set>

#include "chem/canonical/atom_invariants.h"
#include "chem/canonical/stereo_refinement.h"
#include "chem/canonical_ranking.h"
#include "core/adjacency_table.h"
#include "core/graph_components.h"

namespace quorvane {

namespace {

// Symmetry classes per atom slot (-1 for none): refinement and stereo
// refinement, no search. `enough`, when given, sees the classes of the
// plain refinement first; when it returns true they come back as they are
// (the stereo passes only split classes further).
template <class Enough>
std::vector<int> symmetry_classes(const MoleculeGraph& graph, Enough enough) {
  // The rows and lists keep their storage from one call to the next.
  thread_local canonical::InvariantPool pool;
  thread_local canonical::RankLists kept;
  pool.collect_atoms(graph);
  std::vector<int> out(size_t(std::max(graph.atom_slot_count, 0)), -1);
  if (pool.atoms.empty()) return out;
  const canonical::RankContext c(graph, pool.atoms, &kept);
  pool.collect_rows(graph, c);
  std::vector<int> ranks = canonical::refine_from(c, pool.initial());
  for (size_t p = 0; p < pool.atoms.size(); ++p) out[size_t(pool.atoms[p])] = ranks[p];
  if (enough(out)) return out;
  canonical::refine_with_stereo(c, ranks, pool.inv);
  for (size_t p = 0; p < pool.atoms.size(); ++p) out[size_t(pool.atoms[p])] = ranks[p];
  return out;
}
std::vector<int> symmetry_classes(const MoleculeGraph& graph) {
  return symmetry_classes(graph, [](const std::vector<int>&) { return false; });
}

// Whether target can be reached from start without passing `blocked` (start is
// not blocked).
bool reachable_avoiding(const MoleculeGraph& graph, int32_t start, int32_t target,
                        int32_t blocked) {
  std::vector<uint8_t> seen(size_t(graph.atom_slot_count), 0);
  if (blocked >= 0 && blocked < graph.atom_slot_count) seen[size_t(blocked)] = 1;
  const std::vector<int32_t> reached = component_atoms(graph, start, seen);
  return std::find(reached.begin(), reached.end(), target) != reached.end();
}

std::vector<int32_t> meaningless_parities(const MoleculeGraph& graph,
                                          std::vector<std::pair<int32_t, int32_t>>* pairs) {
  if (pairs) pairs->clear();
  // Without a stored parity there is nothing to test (and the classes are not cheap).
  bool any_parity = false;
  for (int32_t c : graph.atom_slots())
    if (graph.atoms[size_t(c)].chirality != 0) any_parity = true;
  if (!any_parity) return {};
  // The symmetry classes only split the classes of the first invariants, and
  // those of the plain refinement: a centre whose heavy neighbours differ there
  // has them in classes of their own. When every centre is such, none can mean
  // nothing.
  std::vector<canonical::AtomInvariants> rows;
  bool alike = false;
  for (int32_t c : graph.atom_slots()) {
    if (graph.atoms[size_t(c)].chirality == 0) continue;
    rows.clear();
    for (const auto [b, n] : bonds_at(graph, c, false)) {
      (void)b;
      if (graph.atoms[size_t(n)].elem < 2) continue;
      rows.push_back(canonical::atom_invariants(graph, n, canonical::connection_degree(graph, n)));
    }
    for (size_t i = 0; i < rows.size() && !alike; ++i)
      for (size_t j = i + 1; j < rows.size() && !alike; ++j) alike = rows[i] == rows[j];
    if (alike) break;
  }
  if (!alike) return {};
  bool split_plainly = false;
  const std::vector<int> cls = symmetry_classes(graph, [&](const std::vector<int>& plain) {
    for (int32_t c : graph.atom_slots()) {
      if (graph.atoms[size_t(c)].chirality == 0) continue;
      std::vector<int> seen;
      for (const auto [b, n] : bonds_at(graph, c, false)) {
        (void)b;
        if (graph.atoms[size_t(n)].elem < 2) continue;
        if (std::find(seen.begin(), seen.end(), plain[size_t(n)]) != seen.end()) return false;
        seen.push_back(plain[size_t(n)]);
      }
    }
    split_plainly = true;
    return true;
  });
  if (split_plainly) return {};
  struct RingCentre {
    int32_t c, g0, g1;
  };
  std::vector<int32_t> candidates;
  std::vector<RingCentre> ring_centres;
  for (int32_t c : graph.atom_slots()) {
    if (graph.atoms[size_t(c)].chirality == 0) continue;
    std::map<int, std::vector<int32_t>> groups;
    int heavy = 0;
    for (int32_t n : graph.neighbors(c, false)) {
      if (graph.atoms[size_t(n)].elem < 2) continue;
      groups[cls[size_t(n)]].push_back(n);
      ++heavy;
    }
    int multi = 0;
    const std::vector<int32_t>* group = nullptr;
    for (const auto& [k, members] : groups) {
      (void)k;
      if (members.size() >= 2) {
        ++multi;
        group = &members;
      }
    }
    if (multi == 0) continue;
    candidates.push_back(c);
    if (multi == 1 && group->size() == 2 && heavy > 2 &&
        reachable_avoiding(graph, (*group)[0], (*group)[1], c))
      ring_centres.push_back({c, (*group)[0], (*group)[1]});
  }
  std::set<int32_t> paired;
  std::map<int32_t, std::vector<int32_t>> partners;
  for (const RingCentre& q : ring_centres)
    for (const RingCentre& r : ring_centres) {
      if (q.c == r.c) continue;
      if (reachable_avoiding(graph, r.g0, q.c, r.c) && reachable_avoiding(graph, q.g0, r.c, q.c)) {
        paired.insert(q.c);
        paired.insert(r.c);
        partners[r.c].push_back(q.c);
      }
    }
  if (pairs) {
    for (const auto& [d, list] : partners) {
      if (list.size() != 1) continue;
      const int32_t e = list[0];
      if (d < e && partners.count(e) && partners[e].size() == 1) pairs->emplace_back(d, e);
    }
  }
  std::vector<int32_t> out;
  for (int32_t c : candidates)
    if (!paired.count(c)) out.push_back(c);
  return out;
}

}  // namespace

std::vector<int32_t> non_stereogenic_centres(const MoleculeGraph& graph,
                                             std::vector<std::pair<int32_t, int32_t>>* pairs) {
  // A meaningless parity still splits symmetry classes and can make another one
  // look meaningful; the test is repeated without the parities already found
  // until nothing more turns up.
  std::vector<int32_t> found = meaningless_parities(graph, pairs);
  if (found.empty()) return found;
  MoleculeGraph work = graph.copy_structure();
  std::vector<int32_t> more = found;
  for (int round = 0; round < graph.live_atom_count && !more.empty(); ++round) {
    for (int32_t a : more) {
      work.atoms[size_t(a)].chirality = 0;
      work.set_reference_order(a, {});
    }
    std::vector<std::pair<int32_t, int32_t>> round_pairs;
    more = meaningless_parities(work, &round_pairs);
    if (pairs) *pairs = round_pairs;
    found.insert(found.end(), more.begin(), more.end());
  }
  std::sort(found.begin(), found.end());
  found.erase(std::unique(found.begin(), found.end()), found.end());
  return found;
}

std::vector<int> non_stereogenic_elements(const MoleculeGraph& graph) {
  std::vector<int> out;
  bool any = false;
  for (const StereoElement& e : graph.stereo_elements)
    if (e.kind == SE_CUMULENE || e.kind == SE_AXIS) any = true;
  if (!any) return out;
  const auto cls = symmetry_classes(graph);
  auto equal_pair = [&](int32_t end, int32_t skip) {
    std::vector<int32_t> rest;
    for (int32_t n : graph.neighbors(end, false))
      if (n != skip) rest.push_back(n);
    return rest.size() == 2 && cls[size_t(rest[0])] == cls[size_t(rest[1])];
  };
  for (size_t i = 0; i < graph.stereo_elements.size(); ++i) {
    const StereoElement& e = graph.stereo_elements[i];
    if (e.kind == SE_CUMULENE) {
      int32_t ends[2], inner[2];
      if (!graph.is_stereo_element_valid(e) ||
          !graph.find_cumulene_ends(e.focus, -1, ends, inner)) {
        out.push_back(int(i));
        continue;
      }
      if (equal_pair(ends[0], inner[0]) || equal_pair(ends[1], inner[1])) out.push_back(int(i));
    } else if (e.kind == SE_AXIS) {
      if (!graph.is_stereo_element_valid(e) || equal_pair(e.end0, e.end1) ||
          equal_pair(e.end1, e.end0))
        out.push_back(int(i));
    }
  }
  return out;
}

}  // namespace quorvane
