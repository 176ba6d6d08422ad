/*
 * Chooses the descriptor and atom numberings of a polycyclic ring system by trying readings in a
 * fixed order: dispiro, polyspiro, the von Baeyer search and, when that finds nothing, the main
 * ring. The main-ring reading enumerates the cycles, takes a longest one whose largest bridge is
 * greatest, and passes that ring with its sorted bridges on to be numbered. Von Baeyer results
 * from the search, and main-ring ones of more than two rings, carry audited candidates; the spiro
 * readings are returned unaudited.
 */
#include "naming/oc/ring_systems/polycycle_dispatch.h"

#include <algorithm>
#include <deque>
#include <map>
#include <set>

#include "naming/oc/base/oc_unported.h"
#include "naming/oc/ring_systems/dispiro_descriptors.h"
#include "naming/oc/ring_systems/main_ring_numbering.h"
#include "naming/oc/ring_systems/polyspiro.h"
#include "naming/oc/ring_systems/ring_blocks.h"
#include "naming/oc/ring_systems/ring_numberings.h"
#include "naming/oc/ring_systems/ring_system_analysis.h"
#include "naming/oc/ring_systems/von_baeyer_search.h"

namespace quorvane::naming::oc {
namespace {

std::vector<std::vector<int>> paths_of(const std::vector<NumberingCandidate>& candidates) {
  std::vector<std::vector<int>> paths;
  for (const NumberingCandidate& c : candidates) paths.push_back(c.numbering);
  return unique_paths(paths);
}

// The bridges of a main ring: chords, then each fragment off the ring that holds on
// at two or more ring atoms (its further attachments as one-bond bridges).
std::vector<PolycycleBridge> bridges_of(const std::vector<int>& ring, const std::set<int>& atoms,
                                        const EdgeSet& bonds, const Adjacency& adj) {
  const std::set<int> on_ring(ring.begin(), ring.end());
  EdgeSet ring_bonds;
  for (size_t i = 0; i < ring.size(); ++i) {
    const int a = ring[i], b = ring[(i + 1) % ring.size()];
    ring_bonds.insert({std::min(a, b), std::max(a, b)});
  }
  std::vector<PolycycleBridge> bridges;
  // Bonds are looked up as they stand while ring_bonds holds the lower atom first, so the caller's
  // pairs must be low-high too, or a ring bond would be taken for a chord.
  for (const auto& [a, b] : bonds)
    if (on_ring.count(a) && on_ring.count(b) && !ring_bonds.count({a, b})) bridges.push_back({{}, a, b, 0});
  std::set<int> reached;
  for (const int start : atoms) {
    if (on_ring.count(start) || reached.count(start)) continue;
    std::vector<int> fragment;
    std::deque<int> queue{start};
    // Marked when queued, not when taken out, so an atom reached from two sides enters the
    // fragment once.
    reached.insert(start);
    while (!queue.empty()) {
      const int a = queue.front();
      queue.pop_front();
      fragment.push_back(a);
      for (const int n : adj.at(a))
        if (!on_ring.count(n) && reached.insert(n).second) queue.push_back(n);
    }
    // Attachments are gathered by ascending atom, so the two that become the bridge's ends do not
    // depend on the order of the breadth-first walk.
    std::vector<int> sorted = fragment;
    std::sort(sorted.begin(), sorted.end());
    std::vector<std::pair<int, int>> attachments;
    for (const int a : sorted)
      for (const int n : adj.at(a))
        if (on_ring.count(n)) attachments.emplace_back(a, n);
    // A fragment held at one point bridges nothing and is dropped.
    if (attachments.size() < 2) continue;
    // The whole fragment counts as one bridge, branched or not. Four atoms bonded to the ring in
    // three places give one bridge of count 4 and, from the loop below, one of count 0 that starts
    // at an atom off the ring.
    bridges.push_back({fragment, attachments[0].second, attachments[1].second, int(fragment.size())});
    for (size_t k = 2; k < attachments.size(); ++k)
      bridges.push_back({{}, attachments[k].first, attachments[k].second, 0});
  }
  return bridges;
}

}  // namespace

bool main_ring_polycycle_descriptor(const std::set<int>& atoms, const EdgeSet& bonds, std::string& descriptor,
                                    std::vector<std::vector<int>>& paths) {
  descriptor.clear();
  paths.clear();
  const Adjacency adj = ring_adjacency(atoms, bonds);
  std::vector<std::vector<int>> cycles;
  // One budget serves the walks from all the atoms, so the limit holds for the system as a whole.
  SearchBudget budget{kRingSystemStepBudget};
  try {
    for (const int a : atoms) enumerate_cycles_in_adjacency(adj, a, cycles, &budget);
  } catch (const SearchLimitExceeded&) {
    throw OcUnported("ring system has too many cycles to enumerate within the step budget");
  }
  if (cycles.empty()) {
    paths = {std::vector<int>(atoms.begin(), atoms.end())};
    return false;
  }
  size_t longest = 0;
  for (const std::vector<int>& c : cycles) longest = std::max(longest, c.size());
  const std::vector<int>* first_longest = nullptr;
  const std::vector<int>* best_ring = nullptr;
  std::vector<PolycycleBridge> best_bridges;
  // Every cycle is walked from each of its atoms both ways; its bridges depend on
  // its bonds only, and a later walk of the same cycle cannot win.
  std::set<EdgeSet> weighed;
  for (const std::vector<int>& g : cycles) {
    // In bicyclo[2.2.1]heptane the six-membered cycle is weighed, with one atom left over as a
    // bridge of count 1; the five-membered cycles are passed over.
    if (g.size() != longest) continue;
    if (!first_longest) first_longest = &g;
    EdgeSet cycle;
    for (size_t i = 0; i < g.size(); ++i) cycle.insert({std::min(g[i], g[(i + 1) % g.size()]), std::max(g[i], g[(i + 1) % g.size()])});
    if (!weighed.insert(std::move(cycle)).second) continue;
    std::vector<PolycycleBridge> bridges = bridges_of(g, atoms, bonds, adj);
    // A ring without chords or bridging fragments cannot serve as a main ring, though it may still
    // be the fallback path.
    if (bridges.empty()) continue;
    // The sort puts the main bridge in front, as the comparison below and the numbering expect;
    // being stable, it keeps bridges of equal size in the order they were found.
    std::stable_sort(bridges.begin(), bridges.end(),
                     [](const PolycycleBridge& x, const PolycycleBridge& y) { return x.count > y.count; });
    // On equal main bridges the earlier ring stays.
    if (best_ring && bridges.front().count <= best_bridges.front().count) continue;
    // Points into cycles, which must not be changed until the numbering below is done.
    best_ring = &g;
    best_bridges = std::move(bridges);
  }
  // first_longest is set here, since cycles is not empty and one of them has the greatest length.
  if (!best_ring) {
    paths = {*first_longest};
    return false;
  }
  std::vector<int> path;
  number_main_ring_polycycle(adj, atoms, *best_ring, best_bridges, descriptor, path);
  paths = {path};
  return true;
}

PolycycleDescriptor describe_polycycle(const Molecule& m, const std::set<int>& atoms, const EdgeSet& bonds) {
  PolycycleDescriptor d;
  std::string text;
  std::vector<std::vector<int>> paths;
  if (get_dispiro_descriptor_and_paths(m, atoms, bonds, text, paths) ||
      get_polyspiro_descriptor_and_paths(m, atoms, bonds, text, paths))
    return {text, true, paths, false, {}};
  // The main-ring reading is the answer only where the von Baeyer search finds
  // nothing, so it is built only then. Silicon takes the search like any other
  // atom: the main ring alone gives it no lowest locant ("3-sila" for 1-sila).
  const auto main_ring = [&]() {
    std::string t;
    std::vector<std::vector<int>> p;
    const bool ok = main_ring_polycycle_descriptor(atoms, bonds, t, p);
    // A shorter text is returned below without an audit, and an empty one as an unnumbered
    // descriptor with the fallback atom list.
    if (ok && !t.empty() && names_more_than_two_rings(t)) {
      std::vector<NumberingCandidate> c = audited_polycycle_candidates(m, t, p, bonds);
      // Braced initialisers run left to right, so paths_of reads c before it is moved from; the
      // order of these fields matters.
      return PolycycleDescriptor{t, true, paths_of(c), true, std::move(c)};
    }
    return PolycycleDescriptor{t, ok && !t.empty(), p, false, {}};
  };
  const std::vector<VonBaeyerCandidate> found = von_baeyer_polycycle_candidates(m, atoms, bonds);
  if (!found.empty()) {
    // Takes the first candidate's text as the best, so this relies on the search listing its best
    // first. Other candidates with the same text are further numberings of the same descriptor and
    // are kept.
    const std::string& best = found.front().text;
    std::vector<NumberingCandidate> records;
    for (const VonBaeyerCandidate& v : found)
      if (v.text == best) records.push_back(v.audit);
    records = unique_numbering_candidates(records);
    return {best, true, paths_of(records), true, records};
  }
  return main_ring();
}

}  // namespace quorvane::naming::oc
