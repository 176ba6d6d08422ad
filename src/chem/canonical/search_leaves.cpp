// Leaves and paths of the canonical search: a leaf's certificate, the best leaf
// and its rivals, and the path invariants that order leaves before their
// certificates do.
#include <algorithm>
#include <cstring>
#include <numeric>

#include "chem/canonical/canonical_search.h"

namespace quorvane::canonical {

void CanonicalSearch::leaf(const std::vector<int>& ranks, const std::vector<int>& seq,
                           int transport, const int64_t* sig) {
  if (transport >= 0 && best_ && !target_) {
    // A leaf below an image has its path and structure part from the searched
    // subtree's leaf there, none smaller than the best one's. One that equals
    // the best leaf is noted as the best leaf itself; one that cannot come
    // before it is written out only to stand for a frame that has no leaf yet.
    unmap(seq, transport, unmapped_);
    const int32_t node = memo_node(unmapped_, false);
    const Leaf* known = node >= 0 && memo_nodes_[size_t(node)].leaf >= 0
                            ? memo_leaves_[size_t(memo_nodes_[size_t(node)].leaf)].get()
                            : nullptr;
    const int same = known ? structure_compare(*known, *best_) : 1;
    const Bound part = same == 0 || !known ? child_part_bound(ranks, *best_) : Bound::Above;
    if (same == 0 && part == Bound::Equal) {
      rival_ = true;
      note_leaf(best_, ranks, seq, true);
      return;
    }
    if (!known && part == Bound::Equal) rival_ = true;
    if ((same > 0 || part == Bound::Above || part == Bound::Equal) &&
        (stack_.empty() || stack_.back().first_leaf))
      return;
  }
  // One copy of each leaf, shared by the frames that refer to it.
  std::shared_ptr<Leaf> made = spare_leaf();
  Leaf& l = *made;
  l.path.reserve(stack_.size());
  for (const SearchFrame& f : stack_) l.path.push_back(f.invariant);
  l.seq.assign(seq.begin(), seq.end());
  bool made_cert = false;
  if (transport >= 0) {
    unmap(seq, transport, unmapped_);
    const int32_t node = memo_node(unmapped_, false);
    if (node >= 0 && memo_nodes_[size_t(node)].leaf >= 0) {
      const std::vector<int64_t>& known =
          memo_leaves_[size_t(memo_nodes_[size_t(node)].leaf)]->cert;
      l.cert.reserve(known.size());
      l.cert.assign(known.begin(), known.begin() + long(structure_length_));
      append_original(ranks, l.cert);
      made_cert = true;
    }
  }
  if (!made_cert) {
    l.cert.reserve(inv_flat_.size() + size_t(c_.n) * 2 + 4 * c_.arcs.size() + 16);
    structure_certificate(ranks, l.cert, sig);
    append_original(ranks, l.cert);
    l.direct = true;
  }
  // The ranks serve the image checks (and the memo's maps).
  if (memo_on_ || !no_stereo_ || !diff_bonds_.empty() || !diff_atom_pos_.empty()) l.ranks = ranks;
  std::shared_ptr<const Leaf> shared = std::move(made);
  // Leaves looked up lie below an image's frame, two or more steps down.
  if (memo_on_ && seq.size() >= 2 && memo_leaves_.size() < kMemoLimit) {
    const int32_t node = memo_node(seq, true);
    if (node >= 0 && memo_nodes_[size_t(node)].leaf < 0) {
      memo_nodes_[size_t(node)].leaf = int32_t(memo_leaves_.size());
      memo_leaves_.push_back(shared);
    }
  }
  if (target_) {
    // The second search keeps only the target, the first time it is met.
    if (!leaf_equal(*shared, *target_)) return;
    best_ = shared;
    best_ranks_ = ranks;
    found_ = true;
    return;
  }
  note_leaf(shared, ranks, seq, transport >= 0);
}

void CanonicalSearch::note_leaf(const std::shared_ptr<const Leaf>& shared,
                                const std::vector<int>& ranks, const std::vector<int>& seq,
                                bool below_image) {
  if (best_ranks_.empty() || leaf_less(*shared, *best_)) {
    best_ = shared;
    best_ranks_ = ranks;
    // The positions down to the outermost image above the leaf (none known:
    // the second search starts at the top).
    best_in_image_ = below_image;
    best_image_root_.clear();
    if (below_image) target_way_down(seq);
    rival_ = false;
    rebase_bounds();
  } else if (below_image && shared != best_ && leaf_equal(*shared, *best_)) {
    rival_ = true;
  }
  if (!stack_.empty()) {
    SearchFrame& top = stack_.back();
    if (!top.least || structure_compare(*shared, *top.least) < 0) top.least = shared;
  }
  // The first leaf below a frame stands for its subtree: a later sibling whose
  // first leaf is the same is an automorphic image and is not searched further.
  for (int k = int(stack_.size()) - 1; k >= 0; --k) {
    SearchFrame& f = stack_[size_t(k)];
    if (f.first_leaf) break;
    f.first_leaf = shared;
    if (f.abort_parent >= 0) {
      const auto& other = stack_[size_t(f.abort_parent)].first_leaf;
      if (other && leaf_equal(*other, *shared)) {
        // The subtree passed over holds images of leaves seen: the best one's
        // among them, perhaps.
        if (f.transport >= 0) rival_ = true;
        while (stack_.size() > size_t(k)) drop_frame(false);
        break;
      }
    }
  }
}

void CanonicalSearch::target_way_down(const std::vector<int>& seq) {
  size_t k = 0;
  while (k < stack_.size() && stack_[k].transport < 0) ++k;
  if (k == stack_.size() || stack_[k].seq.size() > seq.size()) return;
  best_image_root_.assign(seq.begin(), seq.begin() + long(stack_[k].seq.size()));
  if (no_stereo_) return;
  for (; k < stack_.size(); ++k) {
    const SearchFrame& f = stack_[k];
    if (f.memo < 0 || memo_nodes_[size_t(f.memo)].frame < 0 || f.next == 0 ||
        f.seq.size() >= seq.size())
      return;
    const size_t step = f.next - 1;
    const size_t branch = f.visit.empty() ? step : size_t(f.visit[step]);
    if (branch >= f.candidates.size() || f.candidates[branch] != seq[f.seq.size()] ||
        twin_before(f.candidates.data(), branch))
      return;
    if (!f.visit.empty())
      for (size_t j = 0; j < branch; ++j)
        if (!twin_before(f.candidates.data(), j) &&
            std::find(f.visit.begin(), f.visit.begin() + long(step), int32_t(j)) ==
                f.visit.begin() + long(step))
          return;
    best_image_root_.push_back(seq[f.seq.size()]);
  }
}

std::shared_ptr<Leaf> CanonicalSearch::spare_leaf() {
  std::vector<std::shared_ptr<Leaf>>& pool = s_.leaf_pool;
  for (std::shared_ptr<Leaf>& kept : pool)
    if (kept.use_count() == 1) {
      kept->path.clear();
      kept->cert.clear();
      kept->ranks.clear();
      kept->seq.clear();
      kept->direct = false;
      kept->serial = next_leaf_serial();
      kept->compared_serial = 0;
      return kept;
    }
  auto made = std::make_shared<Leaf>();
  if (pool.size() < kLeafPool) pool.push_back(made);
  return made;
}

int CanonicalSearch::structure_compare(const Leaf& a, const Leaf& b) {
  if (&a == &b) return 0;
  if (a.compared_serial == b.serial) return a.compared;
  a.compared_serial = b.serial;
  a.compared = structure_order(a, b);
  return a.compared;
}

int CanonicalSearch::structure_order(const Leaf& a, const Leaf& b) {
  if (const int d = path_compare(a.path, b.path); d != 0) return d;
  const size_t n = std::min({structure_length_, a.cert.size(), b.cert.size()});
  const size_t i = first_difference(a.cert.data(), b.cert.data(), n);
  if (i < n) return a.cert[i] < b.cert[i] ? -1 : 1;
  return 0;
}

uint64_t CanonicalSearch::known_invariant(uint64_t value) {
  invariants_.push_back({value, -1, true});
  return invariants_.size() - 1;
}

uint64_t CanonicalSearch::lazy_invariant(const int* child) {
  invariants_.push_back({0, int64_t(invariant_ranks_.size()), false});
  invariant_ranks_.insert(invariant_ranks_.end(), child, child + c_.n);
  return invariants_.size() - 1;
}

uint64_t CanonicalSearch::invariant_value(uint64_t index) {
  PathInvariant& v = invariants_[size_t(index)];
  if (!v.known) {
    if (v.run >= 0) {
      replay_ranks(v.run, v.step, invariant_work_);
    } else {
      const int* child = invariant_ranks_.data() + size_t(v.ranks_at);
      invariant_work_.assign(child, child + c_.n);
    }
    ValueHash h;
    signature(invariant_work_, h);
    v.value = h.h;
    v.known = true;
  }
  return v.value;
}

bool CanonicalSearch::same_signature(uint64_t a, uint64_t b) {
  if (invariants_[size_t(a)].ranks_at < 0 || invariants_[size_t(b)].ranks_at < 0) return false;
  for (uint64_t k : {a, b}) {
    PathInvariant& v = invariants_[size_t(k)];
    if (v.sig_at >= 0) continue;
    v.sig_at = int64_t(invariant_sigs_.size());
    invariant_sigs_.resize(invariant_sigs_.size() + sig_len_);
    const int* child = invariant_ranks_.data() + size_t(v.ranks_at);
    invariant_work_.assign(child, child + c_.n);
    ValueWriter w{invariant_sigs_.data() + v.sig_at};
    signature(invariant_work_, w);
  }
  const int64_t* x = invariant_sigs_.data() + invariants_[size_t(a)].sig_at;
  const int64_t* y = invariant_sigs_.data() + invariants_[size_t(b)].sig_at;
  return std::memcmp(x, y, sig_len_ * sizeof(int64_t)) == 0;
}

int CanonicalSearch::path_compare(const std::vector<uint64_t>& a, const std::vector<uint64_t>& b) {
  const size_t n = std::min(a.size(), b.size());
  for (size_t i = 0; i < n; ++i) {
    if (a[i] == b[i] || same_signature(a[i], b[i])) continue;
    const uint64_t x = invariant_value(a[i]), y = invariant_value(b[i]);
    if (x != y) return x < y ? -1 : 1;
  }
  return a.size() == b.size() ? 0 : a.size() < b.size() ? -1 : 1;
}

bool CanonicalSearch::leaf_less(const Leaf& a, const Leaf& b) {
  if (const int d = path_compare(a.path, b.path); d != 0) return d < 0;
  return values_less(a.cert, b.cert);
}

}  // namespace quorvane::canonical
