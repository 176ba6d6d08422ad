// Automorphisms in the canonical search: images of searched subtrees, maps
// grown from one matched pair, and the orbits of a frame's candidates.
#include <algorithm>
#include <cstring>
#include <numeric>

#include "chem/canonical/canonical_search.h"
#include "chem/canonical/orbit_descent.h"

namespace quorvane::canonical {

CanonicalSearch::Image CanonicalSearch::find_image(const std::vector<int>& start, const Leaf& first,
                                                   const int* first_child, int first_pos, int pos,
                                                   const int* known) {
  const int n = c_.n;
  // An automorphism of the coloured graph that takes the first child to this
  // one takes the first leaf to a leaf here: that leaf is the descent, with no
  // refining (when the first leaf's ranks are kept). Without stored stereo and
  // without an original part, the certificates then agree whole.
  const bool automorphic = known || forced_map(first_child, start.data(), first_pos, pos);
  const int* sigma = known ? known : sigma_.data();
  if (automorphic && first.ranks.size() != size_t(n) && no_stereo_ && diff_bonds_.empty() &&
      diff_atom_pos_.empty())
    return {Image::Whole, -1};
  const bool moved = automorphic && first.ranks.size() == size_t(n);
  if (moved) {
    descent_.resize(size_t(n));
    for (int q = 0; q < n; ++q) descent_[size_t(sigma[q])] = first.ranks[size_t(q)];
  } else {
    descent_ = start;
    while (!all_distinct_ranks(descent_)) single_out_lowest(descent_);
  }
  // Without stored stereo the structure part is the signature, which the two
  // leaves share exactly when matching their atoms rank by rank keeps the
  // coloured graph; then only the original's parts are compared.
  const int same = no_stereo_ && first.ranks.size() == size_t(n) && first.cert.size() >= sig_len_
                       ? (moved ? 1 : same_coloured_graph(first.ranks, descent_))
                       : -1;
  if (same >= 0) {
    if (same == 0) {
      ++image_misses_;
      return {};
    }
    image_cert_.clear();
    append_original(descent_, image_cert_);
    if (first.cert.size() == sig_len_ + image_cert_.size() &&
        std::equal(image_cert_.begin(), image_cert_.end(), first.cert.begin() + long(sig_len_)))
      return {Image::Whole, -1};
  } else {
    image_cert_.clear();
    structure_certificate(descent_, image_cert_);
    const size_t length = image_cert_.size();
    if (first.cert.size() < length ||
        !std::equal(image_cert_.begin(), image_cert_.end(), first.cert.begin())) {
      ++image_misses_;
      return {};
    }
    append_original(descent_, image_cert_);
    if (image_cert_ == first.cert) return {Image::Whole, -1};
  }
  if (!memo_on_ || first.ranks.size() != size_t(n) || maps_.size() >= kMemoLimit) {
    ++image_misses_;
    return {};
  }
  // The map: the atom of each rank in the first leaf to the atom of that rank here.
  pos_of_rank_.resize(size_t(n));
  for (int p = 0; p < n; ++p) pos_of_rank_[size_t(descent_[size_t(p)])] = p;
  std::vector<int> to(static_cast<size_t>(n)), from(static_cast<size_t>(n));
  for (int p = 0; p < n; ++p) {
    to[size_t(p)] = pos_of_rank_[size_t(first.ranks[size_t(p)])];
    from[size_t(to[size_t(p)])] = p;
  }
  maps_.push_back(std::move(to));
  inverses_.push_back(std::move(from));
  return {Image::Mapped, int(maps_.size()) - 1};
}

int CanonicalSearch::same_coloured_graph(const std::vector<int>& a, const std::vector<int>& b) {
  const int n = c_.n;
  if (int(a.size()) != n || int(b.size()) != n || !all_distinct_ranks(a) || !all_distinct_ranks(b))
    return -1;
  std::vector<int>& at_rank = sigma_inv_;
  at_rank.resize(size_t(n));
  for (int p = 0; p < n; ++p) at_rank[size_t(b[size_t(p)])] = p;
  // image[p]: the atom of b with p's rank in a.
  std::vector<int>& image = sigma_;
  image.resize(size_t(n));
  for (int p = 0; p < n; ++p) image[size_t(p)] = at_rank[size_t(a[size_t(p)])];
  for (int p = 0; p < n; ++p) {
    const int q = image[size_t(p)];
    if (inv_class_[size_t(p)] != inv_class_[size_t(q)]) return 0;
    const auto np = c_.neigh(p), nq = c_.neigh(q);
    if (np.size() != nq.size()) return 0;
    if (np.size() > 32) return -1;
    uint32_t used = 0;
    for (const auto& [cls, u] : np) {
      const int v = image[size_t(u)];
      size_t j = 0;
      while (j < nq.size() && (used >> j & 1 || nq[j].first != cls || nq[j].second != v)) ++j;
      if (j == nq.size()) return 0;
      used |= uint32_t(1) << j;
    }
  }
  return 1;
}

bool CanonicalSearch::forced_map(const std::vector<int>& ranks, int from, int to) {
  return forced_map(ranks.data(), ranks.data(), from, to);
}

bool CanonicalSearch::forced_map(const int* a, const int* b, int from, int to) {
  const int n = c_.n;
  if (a[from] != b[to]) return false;
  sigma_.assign(size_t(n), -1);
  sigma_inv_.assign(size_t(n), -1);
  queue_.resize(size_t(n));
  sigma_[size_t(from)] = to;
  sigma_inv_[size_t(to)] = from;
  int* image_of = sigma_.data();
  int* source_of = sigma_inv_.data();
  int* queue = queue_.data();
  size_t tail = 0;
  queue[tail++] = from;
  // The refinement's rows: the same arcs in the same order, packed tighter.
  const int32_t* offsets = c_.refine.offsets.data();
  const RefineArc* arcs = c_.refine.arcs.data();
  for (size_t head = 0; head < tail; ++head) {
    const int x = queue[head], y = image_of[x];
    const RefineArc* nx = arcs + offsets[x];
    const RefineArc* ny = arcs + offsets[y];
    const size_t d = size_t(offsets[x + 1] - offsets[x]);
    if (size_t(offsets[y + 1] - offsets[y]) != d || d > 32) return false;
    // An arc to a matched atom takes the arc to its image; one to an atom not
    // matched yet takes an arc to an atom that is no image yet, so the two
    // kinds never compete for an arc and one pass does.
    uint32_t used = 0;
    for (size_t i = 0; i < d; ++i) {
      const int32_t cls = nx[i].code;
      const int u = nx[i].far;
      const int image = image_of[u];
      size_t j = 0;
      if (image >= 0) {
        while (j < d && (used >> j & 1 || ny[j].far != image || ny[j].code != cls)) ++j;
      } else {
        const int r = a[u];
        while (j < d && (used >> j & 1 || ny[j].code != cls || b[ny[j].far] != r ||
                         source_of[ny[j].far] >= 0))
          ++j;
      }
      if (j == d) return false;
      used |= uint32_t(1) << j;
      if (image >= 0) continue;
      const int v = ny[j].far;
      image_of[u] = v;
      source_of[v] = u;
      queue[tail++] = u;
    }
  }
  return tail == size_t(n);
}

bool CanonicalSearch::keeps_original_part(const std::vector<int>& map) const {
  if (diff_bonds_.empty() && diff_atom_pos_.empty()) return true;
  // Each drawn bond goes to a drawn bond with the same fields (the map is one
  // to one, so these are all of them), each differing atom to one alike.
  for (int32_t b : diff_bonds_) {
    const BondRecord& br = c_.g.bonds[size_t(b)];
    const int32_t u = c_.position(br.atom1), v = c_.position(br.atom2);
    const BondRecord& o = original_->bonds[size_t(b)];
    const uint32_t fields =
        uint32_t(o.order) << 16 | uint32_t(o.bond_type) << 8 | uint32_t(o.aromatic);
    const int fu = map[size_t(u)], fv = map[size_t(v)];
    bool found = false;
    for (int32_t j = drawn_at_[size_t(fu)]; j < drawn_at_[size_t(fu) + 1] && !found; ++j)
      found = drawn_rows_[size_t(j)].far == fv && drawn_rows_[size_t(j)].fields == fields;
    if (!found) return false;
  }
  for (int p : diff_atom_pos_) {
    const int q = map[size_t(p)];
    if (atom_row_[size_t(q)] < 0) return false;
    const AtomRecord& x = original_->atoms[size_t(c_.atoms[size_t(p)])];
    const AtomRecord& y = original_->atoms[size_t(c_.atoms[size_t(q)])];
    if (x.explicit_h != y.explicit_h || x.aromatic != y.aromatic) return false;
  }
  return true;
}

bool CanonicalSearch::image_node_cannot_win(const std::vector<int>& ranks,
                                            const std::vector<int>& seq, int t) {
  if (!best_) return false;
  unmap(seq, t, unmapped_);
  const int32_t node = memo_node(unmapped_, false);
  if (node >= 0) {
    const MemoNode m = memo_nodes_[size_t(node)];
    const std::shared_ptr<const Leaf> least = m.least >= 0  ? memo_least_[size_t(m.least)]
                                              : m.leaf >= 0 ? memo_leaves_[size_t(m.leaf)]
                                                            : nullptr;
    if (least) {
      // The image's own node holds it too, for images of this image.
      const int32_t own = memo_node(seq, true);
      if (own >= 0 && memo_nodes_[size_t(own)].least < 0 && memo_least_.size() < kMemoLimit) {
        memo_nodes_[size_t(own)].least = int32_t(memo_least_.size());
        memo_least_.push_back(least);
      }
      if (structure_compare(*least, *best_) > 0) return true;
    }
  }
  const Bound d = child_part_bound(ranks, *best_);
  // Leaves below whose original part equals the best one's may equal it.
  if (d == Bound::Equal) rival_ = true;
  return d == Bound::Above || d == Bound::Equal;
}

bool CanonicalSearch::least_image_leaf(const std::vector<int>& start, std::vector<int>& leaf) {
  StabilizerChain chain;
  // Within the search's budget by far: it would meet every one of them.
  chain.limit = std::min(kImageLeaves, kImageValues / size_t(c_.n));
  chain.least = kFewestImageLeaves;
  std::vector<int> first;
  if (!descend_through_orbits(c_, start, true, first, &chain)) return false;
  const size_t n = size_t(c_.n), levels = chain.base.size();
  // Every automorphism as a product of one map per level, depth first; the
  // positions its leaf singles out are the images of the base under it.
  std::vector<std::vector<int32_t>> product(levels + 1, std::vector<int32_t>(n));
  for (size_t x = 0; x < n; ++x) product[0][x] = int32_t(x);
  std::vector<int32_t> seq(levels), best_seq;
  std::vector<int> ranks(n);
  std::vector<int64_t> cert, best_cert;
  bool have = false;
  std::vector<size_t> at(levels + 1, 0);
  for (size_t level = 0;;) {
    if (level == levels) {
      const std::vector<int32_t>& g = product[levels];
      for (size_t x = 0; x < n; ++x) ranks[size_t(g[x])] = first[x];
      cert.clear();
      append_original(ranks, cert);
      if (!have || cert < best_cert || (cert == best_cert && seq < best_seq)) {
        best_cert = cert;
        best_seq = seq;
        leaf = ranks;
        have = true;
      }
    } else if (at[level] < chain.members[level].size()) {
      const std::vector<int32_t>& g = product[level];
      const std::vector<int32_t>& u = chain.maps[level][at[level]];
      seq[level] = g[size_t(chain.members[level][at[level]])];
      for (size_t x = 0; x < n; ++x) product[level + 1][x] = g[size_t(u[x])];
      ++at[level];
      at[++level] = 0;
      continue;
    }
    if (level == 0) break;
    --level;
  }
  return have;
}

}  // namespace quorvane::canonical
