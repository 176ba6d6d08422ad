/*
 * Turns the chains and ring systems of a component into one list of candidates and picks the one
 * with the lowest criteria key. Chains are thinned out first, then each ring system enters with
 * its first numbering path alone. Where ring systems share atoms, the weaker overlapping ones are
 * removed before the sort, so that step can overrule the order the keys would give. The winner's
 * profile and key are copied out, and a ring winner is traced back to its system by path to
 * recover all its numberings and its descriptor.
 */
#include "naming/oc/numbering/parent_selection.h"

#include <algorithm>
#include <stdexcept>

#include "naming/oc/base/namer_rules.h"

namespace quorvane::naming::oc {
namespace {

// Each entry of principal is looked up on its own, so an atom listed twice counts twice; the order
// of the path plays no part.
int count_on_path(const std::vector<int>& principal, const std::vector<int>& path) {
  int n = 0;
  for (const int a : principal) n += std::find(path.begin(), path.end(), a) != path.end();
  return n;
}

// The polycyclic flag is tested first and so outranks the other two. Three bridges give 4 rings;
// one bridge would give 2 and is raised to 3, which keeps a polycycle above every two-ring system.
int ring_count_of(const RingParentCandidate& r) {
  if (r.polycyclic) return std::max(3, int(r.bridges.size()) + 1);
  if (r.bicyclic || r.monospiro) return 2;
  return 1;
}

// Walks both sorted sets in step and stops at the first shared atom. For {1, 4, 7} and {2, 4} it
// skips 1, then 2, and meets at 4. An empty set overlaps nothing.
bool sets_overlap(const std::set<int>& a, const std::set<int>& b) {
  auto i = a.begin();
  auto j = b.begin();
  while (i != a.end() && j != b.end()) {
    if (*i == *j) return true;
    if (*i < *j) ++i;
    else ++j;
  }
  return false;
}

// The chains that can still win. A chain holds carbon only, so under the rules'
// leading criteria (principal groups, then the senior elements, ring or chain,
// then the chain's length) a chain with fewer principal groups, or as many and
// fewer atoms, loses to another chain whatever follows. A branched chain of a
// few hundred carbons has tens of thousands of end-to-end paths; only its
// longest need a whole profile.
std::vector<const std::vector<int>*> chains_that_can_win(const std::vector<std::vector<int>>& chains,
                                                         const std::vector<int>& principal) {
  static const std::vector<std::string> leading = {"ring_cation_count", "contains_principal_group",
                                                   "principal_group_count", "senior_element_vector", "ring_parent",
                                                   "ring_seniority", "chain_seniority"};
  const std::vector<std::string>& criteria = namer_rules().parent_selection_criteria;
  // Dropping chains early is sound only while the rules begin with exactly these seven criteria in
  // this order. With any other beginning every chain is kept and the full keys decide.
  const bool applies = criteria.size() >= leading.size() && std::equal(leading.begin(), leading.end(), criteria.begin());
  std::vector<std::pair<int, int>> rank;  // principal groups, atoms
  std::pair<int, int> best{-1, -1};
  for (const std::vector<int>& path : chains) {
    rank.emplace_back(count_on_path(principal, path), int(path.size()));
    // Pairs compare by principal groups first and atoms second, so (1, 5) beats (0, 9). The start
    // value lies below any real rank.
    best = std::max(best, rank.back());
  }
  // The result points into chains, which must outlive it. Chains that tie for the best rank are
  // all kept, for the later criteria to separate.
  std::vector<const std::vector<int>*> out;
  for (size_t i = 0; i < chains.size(); ++i)
    if (!applies || rank[i] == best) out.push_back(&chains[i]);
  return out;
}

}  // namespace

std::vector<ParentCandidate> prefer_overlapping_ring_candidates(std::vector<ParentCandidate> candidates,
                                                                const std::vector<RingParentCandidate>& rings) {
  if (rings.size() < 2) return candidates;
  // The overlap of a ring path: how many other ring systems share an atom with its
  // system (a later system with the same path overwrites).
  std::vector<std::pair<std::vector<int>, int>> overlap_of_path;
  const auto note = [&](const std::vector<int>& path, int overlap) {
    for (auto& [p, o] : overlap_of_path)
      if (p == path) {
        o = overlap;
        return;
      }
    overlap_of_path.emplace_back(path, overlap);
  };
  bool any = false;
  for (size_t i = 0; i < rings.size(); ++i) {
    int overlap = 0;
    for (size_t j = 0; j < rings.size(); ++j)
      if (i != j && sets_overlap(rings[i].atoms, rings[j].atoms)) ++overlap;
    for (const std::vector<int>& p : rings[i].numbering_paths) note(p, overlap);
    any = any || overlap > 0;
  }
  if (!any) return candidates;
  // A path that belongs to no ring system has overlap 0, so it can't enter the contest below.
  const auto overlap = [&](const std::vector<int>& path) {
    for (const auto& [p, o] : overlap_of_path)
      if (p == path) return o;
    return 0;
  };
  // The best principal group values are taken over chains as well as rings. If a chain carries
  // more groups than any ring, no ring matches them and nothing is dropped.
  CriteriaKey best_principal;
  for (size_t i = 0; i < candidates.size(); ++i) {
    const CriteriaKey k = principal_group_values(candidates[i]);
    if (i == 0 || criterion_key_less(k, best_principal)) best_principal = k;
  }
  std::vector<size_t> collected;
  for (size_t i = 0; i < candidates.size(); ++i)
    if (candidates[i].ring && principal_group_values(candidates[i]) == best_principal &&
        overlap(candidates[i].path) > 0)
      collected.push_back(i);
  if (collected.size() < 2) return candidates;
  const auto key_of = [&](const ParentCandidate& c) {
    // Counts are negated so that the larger one gives the lower key: an overlap of 2 becomes -2
    // and comes before -1. The path itself comes last and settles what the counts leave tied.
    return CriteriaKey{CriterionValue(int64_t(-overlap(c.path))), CriterionValue(int64_t(-c.profile.ring_count)),
                       CriterionValue(int64_t(-c.profile.parent_atom_count)), integer_list_value(c.path)};
  };
  CriteriaKey best;
  for (size_t k = 0; k < collected.size(); ++k) {
    const CriteriaKey key = key_of(candidates[collected[k]]);
    if (k == 0 || criterion_key_less(key, best)) best = key;
  }
  std::vector<ParentCandidate> out;
  for (size_t i = 0; i < candidates.size(); ++i) {
    // Only collected candidates can be dropped; chains and rings without overlap pass through in
    // their old order. The key must be read before the candidate is moved out below.
    const bool dropped = std::find(collected.begin(), collected.end(), i) != collected.end() &&
                         key_of(candidates[i]) != best;
    if (!dropped) out.push_back(std::move(candidates[i]));
  }
  return out;
}

bool select_ring_parent(const Molecule& m, const std::vector<std::vector<int>>& chains,
                        const std::vector<RingParentCandidate>& rings, const std::vector<int>& principal,
                        ParentSelection& out) {
  std::vector<ParentCandidate> candidates;
  for (const std::vector<int>* path : chains_that_can_win(chains, principal))
    candidates.push_back(make_parent_candidate(m, *path, false, false, false, false, {0, 0, 0},
                                               count_on_path(principal, *path), 0));
  // One path stands for the whole system here, since the choice between its numberings is made
  // later. A system without any path makes at(0) throw std::out_of_range.
  for (const RingParentCandidate& r : rings) {
    const std::vector<int>& path = r.numbering_paths.at(0);
    const std::array<int, 3> numbers{r.descriptor_numbers[0], r.descriptor_numbers[1],
                                     r.bicyclic ? r.descriptor_numbers[2] : 0};
    candidates.push_back(make_parent_candidate(m, path, true, r.bicyclic, r.monospiro, r.polycyclic, numbers,
                                               count_on_path(principal, path), ring_count_of(r)));
  }
  if (candidates.empty()) return false;
  candidates = prefer_overlapping_ring_candidates(std::move(candidates), rings);
  // The sort is stable, so candidates with equal keys stay in the order they were added: chains
  // before rings, each in the caller's order.
  std::stable_sort(candidates.begin(), candidates.end(),
                   [](const ParentCandidate& a, const ParentCandidate& b) { return criterion_key_less(a.key, b.key); });
  const ParentCandidate& winner = candidates.front();
  // Clears whatever an earlier selection left in out, so that fields not set below hold their
  // defaults.
  out = ParentSelection{};
  if (winner.ring) {
    const RingParentCandidate* system = nullptr;
    // Filtering and sorting have broken any link by index, so the system is found by comparing
    // paths; the first match is taken.
    for (const RingParentCandidate& r : rings)
      if (!r.numbering_paths.empty() && r.numbering_paths.front() == winner.path) {
        system = &r;
        break;
      }
    if (!system) throw std::runtime_error("oc_parent_selection: winning ring candidate has no matching ring system");
    // Hands on every numbering of the system, not just the path that won, so that numbering can
    // choose among them.
    out.paths = system->numbering_paths;
    out.ring = true;
    out.bicycle = winner.bicycle;
    out.spiro = winner.spiro;
    out.polycycle = winner.polycycle;
    out.descriptor_numbers = winner.descriptor_numbers;
    // A system that carries its own descriptor takes precedence over the text in its ring parent.
    // If neither case holds, has_descriptor stays false.
    if (system->descriptor_numbered) {
      out.descriptor = system->descriptor;
      out.has_descriptor = true;
    } else if (system->has_ring_parent && system->ring_parent.von_baeyer &&
               !system->ring_parent.descriptor.empty() && !system->ring_parent.numbering_candidates.empty()) {
      // A two-ring system keeps its audited spiro or bicyclo text in its ring parent.
      out.descriptor = system->ring_parent.descriptor;
      out.has_descriptor = true;
    }
  } else {
    out.paths = {winner.path};
  }
  out.profile = winner.profile;
  out.key = winner.key;
  return true;
}

std::set<int> first_candidate_set(const ParentSelection& selection) {
  const std::vector<int>& first = selection.paths.at(0);
  return {first.begin(), first.end()};
}

}  // namespace quorvane::naming::oc
