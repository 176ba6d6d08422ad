#include "chem/canonical/stereo_refinement.h"

#include <algorithm>
#include <array>
#include <map>
#include <utility>

#include "chem/stereo_perception.h"

namespace quorvane::canonical {

bool odd_permutation(std::vector<int64_t> v) {
  bool odd = false;
  for (size_t i = 0; i < v.size(); ++i)
    for (size_t j = i + 1; j < v.size(); ++j)
      if (v[i] > v[j]) odd = !odd;
  return odd;
}

bool all_distinct(std::vector<int64_t> v) {
  std::sort(v.begin(), v.end());
  return std::adjacent_find(v.begin(), v.end()) == v.end();
}

int count_tied_ranks(const std::vector<int>& ranks) {
  const int n = int(ranks.size());
  bool small = true;
  for (int r : ranks)
    if (r < 0 || r >= n) small = false;
  if (small) {
    std::vector<int> counts(size_t(n), 0);
    for (int r : ranks) ++counts[size_t(r)];
    int tied = 0;
    for (int k : counts)
      if (k >= 2) tied += k;
    return tied;
  }
  std::map<int, int> counts;
  for (int r : ranks) ++counts[r];
  int tied = 0;
  for (const auto& [r, k] : counts) {
    (void)r;
    if (k >= 2) tied += k;
  }
  return tied;
}

namespace {

// Dense ranks from sorted invariant rows (a shorter prefix first).
std::vector<int> initial_ranks(const RankInvariants& invariants) {
  std::vector<int> order(invariants.size());
  for (size_t i = 0; i < order.size(); ++i) order[i] = int(i);
  // Equal rows share a rank, so their relative order does not matter.
  std::sort(order.begin(), order.end(),
            [&](int a, int b) { return invariants[size_t(a)] < invariants[size_t(b)]; });
  std::vector<int> ranks(invariants.size(), 0);
  int counter = -1;
  for (size_t i = 0; i < order.size(); ++i) {
    if (i == 0 || invariants[size_t(order[i - 1])] != invariants[size_t(order[i])]) ++counter;
    ranks[size_t(order[i])] = counter;
  }
  return ranks;
}

// A double-bond configuration mark (cis or trans of the first reference
// neighbours) read against ranks: cis or trans of the lower-ranked neighbour at
// each end. 0 where an end has two tied neighbours (or none listed), whose sense
// cannot be read.
int64_t double_bond_value(const RankContext& c, const BondRecord& bond, const std::vector<int>& ranks) {
  bool flip = false;
  for (const auto [end, other] : {std::pair{bond.atom1, bond.atom2}, std::pair{bond.atom2, bond.atom1}}) {
    std::vector<int64_t> rr;
    for (int32_t n : smiles_neighbor_order(c.g, end, other)) {
      const int32_t p = c.position(n);
      if (p >= 0) rr.push_back(ranks[size_t(p)]);
    }
    if (rr.empty() || rr.size() > 2 || (rr.size() == 2 && rr[0] == rr[1])) return 0;
    if (rr.size() == 2 && rr[1] < rr[0]) flip = !flip;
  }
  const int64_t cis = bond.stereo == BS_DB_CONF1 ? 1 : 2;
  return flip ? 3 - cis : cis;
}

}  // namespace

std::vector<int> refine_with_stereo(const RankContext& c, std::vector<int>& ranks,
                                    RankInvariants& invariants) {
  const MoleculeGraph& graph = c.g;
  const std::vector<int32_t>& atom_list = c.atoms;
  auto rank_of = [&](int32_t atom) -> int64_t {
    const int32_t p = c.position(atom);
    return p < 0 ? -1 : ranks[size_t(p)];
  };
  auto listed = [&](int32_t atom) { return c.position(atom) >= 0; };
  // Whether a pass can add anything at all does not depend on the ranks.
  bool any_stereo = false;
  for (const int32_t a : atom_list)
    if (graph.atoms[size_t(a)].chirality != 0) any_stereo = true;
  for (const StereoElement& e : graph.stereo_elements)
    if (e.kind == SE_CUMULENE && listed(e.focus)) any_stereo = true;
  // Configured double bonds: groups that differ only in such a configuration
  // (an E and a Z propenyl) are different groups.
  std::vector<int32_t> configured;
  for (int32_t b : graph.bond_slots()) {
    const BondRecord& r = graph.bonds[size_t(b)];
    if (r.order == 2 && !r.aromatic && (r.stereo == BS_DB_CONF1 || r.stereo == BS_DB_CONF2) && listed(r.atom1) &&
        listed(r.atom2))
      configured.push_back(b);
  }
  any_stereo = any_stereo || !configured.empty();
  int passes = 0;
  for (;;) {
    if (!any_stereo || count_tied_ranks(ranks) == 0) break;
    RankInvariants ext = invariants;
    bool added = false;
    for (size_t p = 0; p < atom_list.size(); ++p) {
      const int32_t a = atom_list[p];
      const AtomRecord& rec = graph.atoms[size_t(a)];
      if (rec.chirality == 0) continue;
      const std::vector<int32_t> ref = graph.reference_order(a);
      if (ref.size() < 3) continue;
      std::vector<int64_t> rr;
      for (int32_t e : ref) rr.push_back(rank_of(e));
      // The sense of the parity against ranks, not against the stored list order:
      // the same centre written with its neighbours in another order must give the
      // same value. Tied neighbours leave the sense unreadable for now.
      int64_t value = 1000;
      if ((rr.size() == 3 || rr.size() == 4) && all_distinct(rr) &&
          (rec.chirality == 1 || rec.chirality == 2))
        value = 1000 + (odd_permutation(rr) ? flip12(rec.chirality) : rec.chirality);
      std::sort(rr.begin(), rr.end());
      auto& row = ext[p];
      row.push_back(value);
      row.push_back(int64_t(rr.size()));
      row.insert(row.end(), rr.begin(), rr.end());
      added = true;
    }
    for (const StereoElement& e : graph.stereo_elements) {
      if (e.kind != SE_CUMULENE || !listed(e.focus)) continue;
      auto ref_rank = [&](int32_t ref, int32_t end) -> int64_t {
        if (ref == end) return -1;
        if (!listed(ref)) return -2;
        return rank_of(ref);
      };
      const int64_t d = ref_rank(e.ref0, e.end0), f = ref_rank(e.ref1, e.end0);
      const int64_t l = ref_rank(e.ref2, e.end1), o = ref_rank(e.ref3, e.end1);
      if (d == f || l == o) continue;
      std::array<int, 4> ord{0, 1, 2, 3};
      if (d < f) std::swap(ord[0], ord[1]);
      if (l < o) std::swap(ord[2], ord[3]);
      const int64_t k = rank_of(e.end0), lr = rank_of(e.end1);
      if (lr < k) ord = {ord[2], ord[3], ord[0], ord[1]};
      int inversions = 0;
      for (int i = 0; i < 4; ++i)
        for (int j = i + 1; j < 4; ++j)
          if (ord[size_t(i)] > ord[size_t(j)]) ++inversions;
      const int64_t value = inversions % 2 == 0 ? e.config : (e.config == 1 ? 2 : 1);
      ext[size_t(c.position(e.focus))].push_back(2000 + value);
      added = true;
    }
    for (int32_t b : configured) {
      const BondRecord& r = graph.bonds[size_t(b)];
      const int64_t value = double_bond_value(c, r, ranks);
      if (value == 0) continue;
      ext[size_t(c.position(r.atom1))].push_back(3000 + value);
      ext[size_t(c.position(r.atom2))].push_back(3000 + value);
      added = true;
    }
    if (!added) break;
    std::vector<int> next = refine_from(c, initial_ranks(ext));
    if (count_tied_ranks(next) < count_tied_ranks(ranks)) {
      ranks = std::move(next);
      invariants = std::move(ext);
      if (++passes >= 3) break;
    } else {
      break;
    }
  }
  return ranks;
}

}  // namespace quorvane::canonical
