#include "naming/oc/ring_systems/ring_candidates.h"

#include <algorithm>
#include <deque>
#include <map>
#include <optional>
#include <stdexcept>

#include "naming/oc/retained/retained_rings.h"
#include "naming/oc/ring_systems/bicyclic_candidates.h"
#include "naming/oc/ring_systems/dispiro_descriptors.h"
#include "naming/oc/ring_systems/polycycle_dispatch.h"
#include "naming/oc/ring_systems/ring_blocks.h"
#include "naming/oc/ring_systems/ring_numberings.h"

namespace quorvane::naming::oc {
namespace {

void extend_chain_paths(const Molecule& m, const std::set<int>& allowed, int a, std::vector<int>& path,
                        std::set<int>& visited, std::vector<std::vector<int>>& out) {
  std::vector<int> next;
  for (const int n : m.neighbors(a))
    if (allowed.count(n) && !visited.count(n)) next.push_back(n);
  if (next.empty()) {
    out.push_back(path);
    return;
  }
  for (const int n : next) {
    path.push_back(n);
    visited.insert(n);
    extend_chain_paths(m, allowed, n, path, visited, out);
    visited.erase(n);
    path.pop_back();
  }
}

}  // namespace

std::vector<std::vector<int>> chain_parent_paths(const Molecule& m, const std::set<int>& excluded) {
  const std::set<int> cyclic = m.cyclic_atoms(excluded);
  std::set<int> allowed;
  for (const int a : m.atom_indices)
    if (!excluded.count(a) && !cyclic.count(a) && m.atom(a).symbol == "C") allowed.insert(a);
  if (allowed.empty()) return {};
  std::vector<int> starts;
  for (const int a : allowed) {
    int inside = 0;
    for (const int n : m.neighbors(a)) inside += allowed.count(n) > 0;
    if (inside <= 1) starts.push_back(a);
  }
  if (starts.empty()) starts.assign(allowed.begin(), allowed.end());
  std::vector<std::vector<int>> raw;
  for (const int s : starts) {
    std::vector<int> path{s};
    std::set<int> visited{s};
    extend_chain_paths(m, allowed, s, path, visited, raw);
  }
  // The allowed atoms hold no ring, so they form a forest and every path runs
  // from one end atom to another: no path lies within another, and each pair of
  // ends is walked twice, first from the lower (the starts ascend). Keeping the
  // first walk of each pair is the whole deduplication, and stays linear in the
  // paths where comparing every pair took seconds on a branched chain of a few
  // hundred carbons.
  std::vector<std::vector<int>> out;
  for (std::vector<int>& p : raw)
    if (p.front() <= p.back()) out.push_back(std::move(p));
  return out;
}

namespace {

// A polycycle's candidate from its descriptor: the retained-ring numbering when
// the recogniser knows the system, else the audited or descriptor numberings,
// else one plain path.
RingParentCandidate polycycle_candidate(const Molecule& m, const RingBlock& block,
                                        const std::vector<std::vector<int>>& cycles) {
  const PolycycleDescriptor d = describe_polycycle(m, block.atoms, block.bonds);
  RingParentCandidate c;
  c.atoms = block.atoms;
  c.polycyclic = true;
  c.has_ring_parent = true;
  const auto numbers = [&]() { return d.candidates.empty() ? std::vector<int>{} : d.candidates.front().numbers; };
  const auto take = [&](std::vector<std::vector<int>> paths, const std::string& descriptor, bool numbered) {
    c.numbering_paths = std::move(paths);
    c.descriptor = descriptor;
    c.descriptor_numbered = numbered;
  };
  if (d.usable() && !d.paths.empty() && is_retained_ring(m, d.paths.front())) {
    take({d.paths.front()}, d.descriptor, d.descriptor_numbered);
    c.ring_parent = d.audited ? make_audited_ring_parent("polycycle", c.atoms, d.descriptor, d.descriptor_numbered,
                                                         numbers(), d.candidates, d.paths.front())
                              : make_ring_parent("polycycle", c.atoms, d.descriptor, d.descriptor_numbered,
                                                 {d.paths.front()}, {});
    return c;
  }
  if (d.audited && d.descriptor_numbered && !d.descriptor.empty() && !d.candidates.empty()) {
    std::vector<std::vector<int>> paths;
    for (const NumberingCandidate& n : d.candidates) paths.push_back(n.numbering);
    paths = unique_paths(paths);
    const std::vector<int> first = paths.front();
    take(std::move(paths), d.descriptor, true);
    c.ring_parent = make_audited_ring_parent("polycycle", c.atoms, d.descriptor, true, numbers(), d.candidates, first);
    return c;
  }
  if (!d.audited) {
    for (const std::vector<int>& cycle : cycles)
      if (cycle.size() == block.atoms.size() && std::set<int>(cycle.begin(), cycle.end()) == block.atoms &&
          is_retained_ring(m, cycle)) {
        take({cycle}, d.descriptor, d.descriptor_numbered);
        c.ring_parent = make_ring_parent("polycycle", c.atoms, d.descriptor, d.descriptor_numbered, {cycle}, {});
        return c;
      }
    if (d.descriptor_numbered && !d.descriptor.empty()) {
      take(d.paths, d.descriptor, true);
      c.ring_parent = make_ring_parent("polycycle", c.atoms, d.descriptor, true, d.paths, {});
      return c;
    }
  }
  const std::vector<int> path =
      d.paths.empty() ? std::vector<int>(block.atoms.begin(), block.atoms.end()) : d.paths.front();
  take({path}, "", false);
  c.ring_parent = make_ring_parent("polycycle", c.atoms, "", false, {path}, {});
  return c;
}

}  // namespace

namespace {

std::string atoms_key(const char* kind, const std::set<int>& atoms) {
  std::string key = kind;
  for (const int a : atoms) key += " " + std::to_string(a);
  return key;
}

// The candidate of one ring block, or none. A block is one ring system of the
// molecule, met again by every branch that holds it.
const std::optional<RingParentCandidate>& block_candidate(const Molecule& m, const RingBlock& block,
                                                          const std::vector<std::vector<int>>& cycles) {
  std::string key = atoms_key("ring block", block.atoms) + " |";
  for (const auto& [a, b] : block.bonds) key += " " + std::to_string(a) + "-" + std::to_string(b);
  return m.derived<std::optional<RingParentCandidate>>(key, [&]() -> std::optional<RingParentCandidate> {
    const Adjacency adj = ring_adjacency(block.atoms, block.bonds);
    const size_t n = block.atoms.size(), bonds = block.bonds.size();
    if (bonds == n) return monocycle_candidate(block, adj);
    if (bonds == n + 1) {
      RingParentCandidate c;
      if (bicyclic_candidate(m, block.atoms, block.bonds, c)) return c;
      RingParentCandidate g;
      if (bicyclic_candidate_from_graph(m, block, adj, g)) return g;
      return std::nullopt;
    }
    if (bonds > n + 1) return polycycle_candidate(m, block, cycles);
    return std::nullopt;
  });
}

}  // namespace

const std::vector<RingParentCandidate>& ring_parent_candidates(const Molecule& m, const std::set<int>& excluded) {
  return m.derived<std::vector<RingParentCandidate>>(atoms_key("ring parents without", excluded), [&] {
    const auto [cycles, blocks] = ring_blocks(m, excluded);
    std::vector<RingParentCandidate> out;
    for (const RingBlock& block : blocks)
      if (const std::optional<RingParentCandidate>& c = block_candidate(m, block, cycles)) out.push_back(*c);
    return merge_spiro_assemblies(out, m);
  });
}

}  // namespace quorvane::naming::oc
