#include "chem/covering_matching.h"

#include <cstddef>

namespace quorvane {

namespace {

// Each free vertex taken once as the root of an alternating tree; an odd cycle
// closed in the tree shrinks to its base. Only the vertices a search reached are
// reset for the next, so a search costs what it visits.
class Augmenter {
 public:
  Augmenter(const std::vector<std::vector<int32_t>>& adj, std::vector<int32_t>& mate, long& work, long limit)
      : adj_(adj),
        mate_(mate),
        work_(work),
        limit_(limit),
        base_(adj.size()),
        parent_(adj.size(), -1),
        outer_(adj.size(), 0),
        mark_(adj.size(), 0),
        blossom_(adj.size(), 0) {
    for (size_t v = 0; v < adj.size(); ++v) base_[v] = int32_t(v);
  }

  // Grows the matching along an augmenting path from the free vertex root;
  // false when there is none (or the work ran out: exhausted()).
  bool augment(int32_t root) {
    for (int32_t v : touched_) {
      base_[size_t(v)] = v;
      parent_[size_t(v)] = -1;
      outer_[size_t(v)] = 0;
    }
    touched_.clear();
    const int32_t end = find_path(root);
    if (end < 0) return false;
    for (int32_t v = end; v >= 0;) {
      const int32_t pv = parent_[size_t(v)], ppv = mate_[size_t(pv)];
      mate_[size_t(v)] = pv;
      mate_[size_t(pv)] = v;
      v = ppv;
    }
    return true;
  }
  bool exhausted() const { return work_ > limit_; }

 private:
  // The base of the smallest blossom holding the tree paths of a and b.
  int32_t common_base(int32_t a, int32_t b) {
    ++stamp_;
    for (;; ++work_) {
      a = base_[size_t(a)];
      mark_[size_t(a)] = stamp_;
      if (mate_[size_t(a)] < 0) break;
      a = parent_[size_t(mate_[size_t(a)])];
    }
    for (;; ++work_) {
      b = base_[size_t(b)];
      if (mark_[size_t(b)] == stamp_) return b;
      b = parent_[size_t(mate_[size_t(b)])];
    }
  }
  void mark_path(int32_t v, int32_t b, int32_t child) {
    for (; base_[size_t(v)] != b; ++work_) {
      blossom_[size_t(base_[size_t(v)])] = blossom_[size_t(base_[size_t(mate_[size_t(v)])])] = stamp_;
      parent_[size_t(v)] = child;
      child = mate_[size_t(v)];
      v = parent_[size_t(mate_[size_t(v)])];
    }
  }
  int32_t find_path(int32_t root) {
    queue_.assign(1, root);
    outer_[size_t(root)] = 1;
    touched_.push_back(root);
    for (size_t head = 0; head < queue_.size(); ++head) {
      const int32_t v = queue_[head];
      for (int32_t to : adj_[size_t(v)]) {
        if (++work_ > limit_) return -1;
        if (base_[size_t(v)] == base_[size_t(to)] || mate_[size_t(v)] == to) continue;
        if (to == root || (mate_[size_t(to)] >= 0 && parent_[size_t(mate_[size_t(to)])] >= 0)) {
          // An odd cycle: everything on it becomes outer, with the base's place.
          const int32_t b = common_base(v, to);
          mark_path(v, b, to);
          mark_path(to, b, v);
          work_ += long(touched_.size());
          for (size_t k = 0, n = touched_.size(); k < n; ++k) {
            const int32_t i = touched_[k];
            if (blossom_[size_t(base_[size_t(i)])] != stamp_) continue;
            base_[size_t(i)] = b;
            if (!outer_[size_t(i)]) {
              outer_[size_t(i)] = 1;
              queue_.push_back(i);
            }
          }
        } else if (parent_[size_t(to)] < 0) {
          parent_[size_t(to)] = v;
          touched_.push_back(to);
          if (mate_[size_t(to)] < 0) return to;
          const int32_t m = mate_[size_t(to)];
          outer_[size_t(m)] = 1;
          touched_.push_back(m);
          queue_.push_back(m);
        }
      }
    }
    return -1;
  }

  const std::vector<std::vector<int32_t>>& adj_;
  std::vector<int32_t>& mate_;
  long& work_;
  const long limit_;
  std::vector<int32_t> base_, parent_;
  std::vector<uint8_t> outer_;
  std::vector<uint64_t> mark_, blossom_;
  uint64_t stamp_ = 0;
  std::vector<int32_t> touched_, queue_;
};

void match_greedily(const std::vector<std::vector<int32_t>>& adj, std::vector<int32_t>& mate, long& work) {
  for (size_t v = 0; v < adj.size(); ++v) {
    if (mate[v] >= 0) continue;
    for (int32_t u : adj[v]) {
      ++work;
      if (mate[size_t(u)] >= 0 || size_t(u) == v) continue;
      mate[v] = u;
      mate[size_t(u)] = int32_t(v);
      break;
    }
  }
}

// Augments from every free vertex (one pass suffices: a vertex without an
// augmenting path never gains one as the matching grows). False when a vertex
// that `must` names stays free, or the work ran out.
template <class Must>
bool augment_all(const std::vector<std::vector<int32_t>>& adj, std::vector<int32_t>& mate, long& work, long limit,
                 Must must) {
  match_greedily(adj, mate, work);
  Augmenter augmenter(adj, mate, work, limit);
  for (size_t v = 0; v < adj.size(); ++v) {
    if (mate[v] >= 0) continue;
    if (!augmenter.augment(int32_t(v)) && (must(v) || augmenter.exhausted())) return false;
  }
  return !augmenter.exhausted();
}

}  // namespace

bool largest_matching(const std::vector<std::vector<int32_t>>& adjacency, std::vector<int32_t>& mate,
                      long work_limit) {
  long work = 0;
  mate.assign(adjacency.size(), -1);
  return augment_all(adjacency, mate, work, work_limit, [](size_t) { return false; });
}

bool largest_covering_matching(const std::vector<std::vector<int32_t>>& adjacency,
                               const std::vector<uint8_t>& required, std::vector<int32_t>& mate, long work_limit) {
  const size_t n = adjacency.size();
  bool optional = false;
  for (size_t v = 0; v < n; ++v) optional = optional || !required[v];
  long work = 0;
  mate.assign(n, -1);
  if (!optional) return augment_all(adjacency, mate, work, work_limit, [](size_t) { return true; });
  // Two copies of the graph, each optional vertex joined to its twin: they have
  // a perfect matching exactly when the graph has a matching that serves every
  // required vertex (an optional vertex left over pairs with its twin). The first
  // copy's part of it is such a matching, which augmenting paths then make a
  // largest one without unmatching anything.
  std::vector<std::vector<int32_t>> twins(2 * n);
  for (size_t v = 0; v < n; ++v) {
    twins[v] = adjacency[v];
    for (int32_t u : adjacency[v]) twins[v + n].push_back(int32_t(size_t(u) + n));
    if (!required[v]) {
      twins[v].push_back(int32_t(v + n));
      twins[v + n].push_back(int32_t(v));
    }
  }
  std::vector<int32_t> both(2 * n, -1);
  if (!augment_all(twins, both, work, work_limit, [](size_t) { return true; })) return false;
  for (size_t v = 0; v < n; ++v)
    if (both[v] >= 0 && size_t(both[v]) < n) mate[v] = both[v];
  return augment_all(adjacency, mate, work, work_limit, [&](size_t v) { return required[v] != 0; });
}

}  // namespace quorvane
