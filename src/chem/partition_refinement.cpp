#include "chem/partition_refinement.h"

#include <algorithm>
#include <memory>
#include <numeric>

#include "chem/counting_sort.h"

namespace quorvane {

// Classes are ranges of `order`; a class keeps its id while it only loses members
// to new parts, so the members that stay never need rewriting. Members marked for
// the next round sit at the tail of their range.
class PartitionRefiner {
 public:
  // seed < 0: refine from scratch. Otherwise `classes` is a refined (stable)
  // partition in which only `seed` has just been split off into a class of its
  // own: only its neighbours can tell their classmates apart in the first round.
  bool run(const RefineGraph& g, RefineKey key, std::vector<int>& classes, int32_t seed = -1) {
    if (!load(g, key, classes, seed)) return false;
    if (int32_t(start_.size()) == n_) return false;
    if (seed < 0) {
      // The first round looks at every member of every class.
      epoch_ = next_epoch_;
      for (int32_t c = 0; c < int32_t(start_.size()); ++c) {
        if (size_[size_t(c)] < 2) continue;
        touched_[size_t(c)] = size_[size_t(c)];
        touched_cells_.push_back(c);
      }
      if (!rounds()) return false;
    } else if (!rounds_from(seed)) {
      return false;
    }
    dense_classes(classes.data());
    return true;
  }

  // The dense class index of every position into cls[0, n): 0 for the first class.
  void dense_classes(int* const cls) const {
    const int32_t* const order = order_.data();
    const int32_t* const cell_of = cell_of_.data();
    const int32_t* const start = start_.data();
    int32_t dense = -1;
    for (int32_t i = 0; i < n_; ++i) {
      const int32_t p = order[i];
      if (start[cell_of[p]] == i) ++dense;
      cls[p] = dense;
    }
  }

  // The partition `classes` laid out to be refined in place (see PartitionDescent);
  // false when the graph has fewer than two positions.
  bool load(const RefineGraph& g, RefineKey key, const std::vector<int>& classes,
            int32_t seed = -1) {
    g_ = &g;
    key_ = key;
    n_ = g.size();
    if (n_ <= 1) return false;
    touched_cells_.clear();
    // Every scratch row is sized once for the graph; plan_cell indexes them.
    if (order_.size() < size_t(n_)) {
      order_.resize(size_t(n_));
      where_.resize(size_t(n_));
      cell_of_.resize(size_t(n_));
      stamp_.resize(size_t(n_), -1);
      computed_.resize(size_t(n_));
      idx_.resize(size_t(n_));
      key_at_.resize(size_t(n_) + 1);
    }
    if (keys_.size() < g.arcs.size()) keys_.resize(g.arcs.size());
    start_.resize(size_t(n_));
    size_.resize(size_t(n_));
    if (!place_cells(classes, seed)) return false;
    touched_.assign(start_.size(), 0);
    return true;
  }

  // Moves `position` to the end of its class, into a class of its own, and
  // refines from it.
  void individualize(int32_t position) {
    const int32_t c = cell_of_[size_t(position)];
    const int32_t last = start_[size_t(c)] + size_[size_t(c)] - 1;
    const int32_t from = where_[size_t(position)], other = order_[size_t(last)];
    order_[size_t(from)] = other;
    where_[size_t(other)] = from;
    order_[size_t(last)] = position;
    where_[size_t(position)] = last;
    --size_[size_t(c)];
    cell_of_[size_t(position)] = int32_t(start_.size());
    start_.push_back(last);
    size_.push_back(1);
    touched_.push_back(0);
    rounds_from(position);
  }

  int32_t class_start(int32_t position) const { return start_[size_t(cell_of_[size_t(position)])]; }
  int32_t class_size(int32_t position) const { return size_[size_t(cell_of_[size_t(position)])]; }
  const int32_t* slots(int32_t slot) const { return order_.data() + slot; }
  int32_t at(int32_t slot) const { return order_[size_t(slot)]; }
  int32_t size() const { return n_; }

 private:
  // The rounds of one refinement after the marks of its first round: true when a
  // class split. Marks of one refinement are told from older ones by its epoch.
  bool rounds() {
    bool split_any = false;
    int32_t round = 0;
    for (; !touched_cells_.empty(); ++round) {
      plans_.clear();
      groups_.clear();
      members_.clear();
      for (int32_t c : touched_cells_) plan_cell(c);
      for (int32_t c : touched_cells_) touched_[size_t(c)] = 0;
      touched_cells_.clear();
      if (plans_.empty()) break;
      split_any = true;
      for (const Plan& p : plans_) apply(p);
      for (const Plan& p : plans_) mark_around(p, round);
    }
    next_epoch_ = epoch_ + round + 2;
    return split_any;
  }
  bool rounds_from(int32_t seed) {
    epoch_ = next_epoch_;
    for (int32_t a = g_->offsets[size_t(seed)]; a < g_->offsets[size_t(seed) + 1]; ++a)
      mark(g_->arcs[size_t(a)].far, -1);
    return rounds();
  }

  // One part of a splitting class: members_[first, first + count), plus the
  // members that were not marked when `untouched` is set.
  struct Group {
    int32_t first = 0;
    int32_t count = 0;
    bool untouched = false;
    int32_t total = 0;
  };
  struct Plan {
    int32_t cell = 0;
    int32_t first_group = 0;
    int32_t groups = 0;
  };

  // Orders the positions by class (position order within a class) and lays out
  // the cells; start_ and size_ come back with one entry per cell. Returns false,
  // having placed nothing, when the seed (>= 0) has no neighbour in a class of
  // two or more: then no class can split.
  bool place_cells(const std::vector<int>& classes, int32_t seed) {
    int32_t* const order = order_.data();
    int32_t* const where = where_.data();
    int32_t* const cell_of = cell_of_.data();
    int32_t* const start = start_.data();
    int32_t* const size = size_.data();
    const int* const cls = classes.data();
    int32_t cells = 0;
    // Counting sort when every class lies in [0, n): the cells come out of the
    // class starts, and the positions are placed in one pass.
    if (dense_key_starts(classes, n_, count_)) {
      int32_t* const count = count_.data();
      cell_at_.resize(size_t(n_));
      int32_t* const cell_at = cell_at_.data();
      for (int32_t c = 0; c < n_; ++c) {
        if (count[c + 1] == count[c]) continue;
        start[cells] = count[c];
        size[cells] = count[c + 1] - count[c];
        cell_at[c] = cells++;
      }
      if (seed >= 0) {
        bool any = false;
        for (int32_t a = g_->offsets[size_t(seed)]; a < g_->offsets[size_t(seed) + 1] && !any; ++a)
          any = size[cell_at[cls[g_->arcs[size_t(a)].far]]] >= 2;
        if (!any) return false;
      }
      for (int32_t p = 0; p < n_; ++p) {
        const int c = cls[p];
        const int32_t slot = count[c]++;
        order[slot] = p;
        where[p] = slot;
        cell_of[p] = cell_at[c];
      }
    } else {
      std::iota(order, order + n_, 0);
      std::sort(order, order + n_, [&](int32_t a, int32_t b) {
        const int ca = cls[a], cb = cls[b];
        return ca != cb ? ca < cb : a < b;
      });
      int previous = 0;
      for (int32_t i = 0; i < n_; ++i) {
        const int32_t p = order[i];
        where[p] = i;
        const int c = cls[p];
        if (i == 0 || c != previous) {
          start[cells] = i;
          size[cells] = 0;
          ++cells;
          previous = c;
        }
        cell_of[p] = cells - 1;
        ++size[cells - 1];
      }
    }
    start_.resize(size_t(cells));
    size_.resize(size_t(cells));
    return true;
  }

  void plan_cell(int32_t c) {
    const int32_t start = start_[size_t(c)], size = size_[size_t(c)];
    const int32_t marked = touched_[size_t(c)];
    const int32_t unmarked = size - marked;
    // The marked members, then one unmarked member standing for all of them.
    const int32_t m = marked + (unmarked > 0 ? 1 : 0);
    int32_t* const computed = computed_.data();
    {
      int32_t k = 0;
      for (int32_t i = start + unmarked; i < start + size; ++i) computed[k++] = order_[size_t(i)];
      if (unmarked > 0) computed[k++] = order_[size_t(start)];
    }
    const int32_t rep = unmarked > 0 ? order_[size_t(start)] : -1;

    // Keys in flat rows, one row per computed member, each sorted.
    const int32_t* const offsets = g_->offsets.data();
    const RefineArc* const arcs = g_->arcs.data();
    int64_t* const keys = keys_.data();
    int32_t* const key_at = key_at_.data();
    const int32_t* const cell_of = cell_of_.data();
    const int32_t* const cell_start = start_.data();
    const bool code_first = key_ == RefineKey::CodeThenClass;
    int32_t at = 0;
    for (int32_t i = 0; i < m; ++i) {
      const int32_t p = computed[i];
      key_at[i] = at;
      int64_t* const first = keys + at;
      for (int32_t k = offsets[p]; k < offsets[p + 1]; ++k) {
        const RefineArc& arc = arcs[k];
        const int64_t label = cell_start[cell_of[arc.far]];
        const int64_t v =
            code_first ? (int64_t(arc.code) << 32) + label : label * 16 + int64_t(arc.code);
        // A handful of keys per atom: an insertion sort as they come.
        int64_t* j = keys + at;
        for (; j > first && v < j[-1]; --j) *j = j[-1];
        *j = v;
        ++at;
      }
    }
    key_at[m] = at;
    auto compare = [&](int32_t x, int32_t y) {
      const int32_t dx = key_at[x + 1] - key_at[x], dy = key_at[y + 1] - key_at[y];
      if (dx != dy) return dx < dy ? -1 : 1;
      const int64_t* kx = keys + key_at[x];
      const int64_t* ky = keys + key_at[y];
      for (int32_t k = 0; k < dx; ++k)
        if (kx[k] != ky[k]) return kx[k] < ky[k] ? -1 : 1;
      return 0;
    };
    // Most cells do not split: one pass tells, before any sorting.
    bool splits = false;
    for (int32_t i = 1; i < m && !splits; ++i) splits = compare(0, i) != 0;
    if (!splits) return;
    int32_t* const idx = idx_.data();
    std::iota(idx, idx + m, 0);
    std::sort(idx, idx + m, [&](int32_t x, int32_t y) { return compare(x, y) < 0; });

    Plan plan;
    plan.cell = c;
    plan.first_group = int32_t(groups_.size());
    for (int32_t i = 0; i < m; ++i) {
      if (i == 0 || compare(idx[i - 1], idx[i]) != 0) {
        Group gr;
        gr.first = int32_t(members_.size());
        groups_.push_back(gr);
      }
      Group& gr = groups_.back();
      const int32_t p = computed[idx[i]];
      if (p == rep) {
        gr.untouched = true;
        gr.total += unmarked;
      } else {
        members_.push_back(p);
        ++gr.count;
        ++gr.total;
      }
    }
    plan.groups = int32_t(groups_.size()) - plan.first_group;
    plans_.push_back(plan);
  }

  void place(int32_t p, int32_t index, int32_t cell) {
    order_[size_t(index)] = p;
    where_[size_t(p)] = index;
    cell_of_[size_t(p)] = cell;
  }

  void apply(const Plan& plan) {
    const int32_t c = plan.cell;
    const int32_t start = start_[size_t(c)];
    int32_t unmarked = 0, before = 0;
    bool seen_untouched = false;
    for (int32_t k = 0; k < plan.groups; ++k) {
      const Group& gr = groups_[size_t(plan.first_group + k)];
      if (gr.untouched) {
        unmarked = gr.total - gr.count;
        seen_untouched = true;
      } else if (!seen_untouched) {
        before += gr.total;
      }
    }
    if (!seen_untouched) before = 0;
    // The unmarked block moves from [start, start + unmarked) to
    // [start + before, ...): only the members on the non-overlapping part move.
    const int32_t moved = std::min(before, unmarked);
    for (int32_t i = 0; i < moved; ++i) {
      const int32_t p = order_[size_t(start + i)];
      const int32_t to = start + std::max(before, unmarked) + i;
      order_[size_t(to)] = p;
      where_[size_t(p)] = to;
    }
    int32_t cursor = start;
    bool kept = false;
    for (int32_t k = 0; k < plan.groups; ++k) {
      Group& gr = groups_[size_t(plan.first_group + k)];
      int32_t id;
      if (gr.untouched || (!seen_untouched && !kept)) {
        id = c;
        kept = true;
      } else {
        id = int32_t(start_.size());
        start_.push_back(0);
        size_.push_back(0);
        touched_.push_back(0);
      }
      start_[size_t(id)] = cursor;
      size_[size_t(id)] = gr.total;
      int32_t index = cursor;
      if (gr.untouched) index += unmarked;
      for (int32_t m = 0; m < gr.count; ++m) place(members_[size_t(gr.first + m)], index++, id);
      cursor += gr.total;
      gr.first = id;  // from here on: the part's class id
    }
  }

  // round -1: the marks around the seed, before the first round.
  void mark(int32_t p, int32_t round) {
    const int64_t stamp = epoch_ + 1 + round;
    if (stamp_[size_t(p)] == stamp) return;
    const int32_t c = cell_of_[size_t(p)];
    if (size_[size_t(c)] < 2) return;
    stamp_[size_t(p)] = stamp;
    const int32_t tail = start_[size_t(c)] + size_[size_t(c)] - 1 - touched_[size_t(c)];
    const int32_t from = where_[size_t(p)];
    const int32_t q = order_[size_t(tail)];
    order_[size_t(tail)] = p;
    where_[size_t(p)] = tail;
    order_[size_t(from)] = q;
    where_[size_t(q)] = from;
    if (touched_[size_t(c)]++ == 0) touched_cells_.push_back(c);
  }

  // Members of every part but the largest: their neighbours are the ones whose
  // keys may now tell them apart.
  void mark_around(const Plan& plan, int32_t round) {
    int32_t largest = 0;
    for (int32_t k = 1; k < plan.groups; ++k)
      if (groups_[size_t(plan.first_group + k)].total >
          groups_[size_t(plan.first_group + largest)].total)
        largest = k;
    for (int32_t k = 0; k < plan.groups; ++k) {
      if (k == largest) continue;
      const int32_t id = groups_[size_t(plan.first_group + k)].first;
      // Marking reorders ranges, this part's own included: copy it first.
      const int32_t s = start_[size_t(id)];
      part_.assign(order_.begin() + s, order_.begin() + s + size_[size_t(id)]);
      for (int32_t p : part_) {
        for (int32_t a = g_->offsets[size_t(p)]; a < g_->offsets[size_t(p) + 1]; ++a)
          mark(g_->arcs[size_t(a)].far, round);
      }
    }
  }

  const RefineGraph* g_ = nullptr;
  RefineKey key_ = RefineKey::CodeThenClass;
  int32_t n_ = 0;
  std::vector<int32_t> order_, where_, cell_of_;
  std::vector<int64_t> stamp_;
  int64_t epoch_ = 0, next_epoch_ = 0;
  std::vector<int32_t> start_, size_, touched_;
  std::vector<int32_t> touched_cells_;
  std::vector<Plan> plans_;
  std::vector<Group> groups_;
  std::vector<int32_t> members_;
  std::vector<int32_t> computed_, key_at_, idx_, part_, count_, cell_at_;
  std::vector<int64_t> keys_;
};

namespace {

// The arrays stay allocated between calls: ranking calls this many times on small
// graphs, where allocation would cost more than the refinement.
PartitionRefiner& thread_refiner() {
  thread_local PartitionRefiner refiner;
  return refiner;
}

}  // namespace

bool refine_ordered_partition(const RefineGraph& graph, RefineKey key, std::vector<int>& classes) {
  return thread_refiner().run(graph, key, classes);
}

bool refine_individualized(const RefineGraph& graph, RefineKey key, std::vector<int>& classes,
                           int32_t position) {
  return thread_refiner().run(graph, key, classes, position);
}

}  // namespace quorvane

namespace quorvane {

PartitionDescent::PartitionDescent() : refiner_(std::make_unique<PartitionRefiner>()) {}
PartitionDescent::~PartitionDescent() = default;

bool PartitionDescent::start(const RefineGraph& graph, RefineKey key,
                             const std::vector<int>& classes) {
  next_tied_ = 0;
  return refiner_->load(graph, key, classes);
}

void PartitionDescent::individualize(int32_t position) { refiner_->individualize(position); }

int32_t PartitionDescent::class_start(int32_t position) const {
  return refiner_->class_start(position);
}

int32_t PartitionDescent::lowest_tied_class() {
  const PartitionRefiner& r = *refiner_;
  // Classes only split, so a slot in a class of one stays in one.
  while (next_tied_ < r.size() && r.class_size(r.at(next_tied_)) == 1) ++next_tied_;
  return next_tied_ < r.size() ? next_tied_ : -1;
}

std::span<const int32_t> PartitionDescent::members(int32_t start) const {
  const PartitionRefiner& r = *refiner_;
  return {r.slots(start), size_t(r.class_size(r.at(start)))};
}

void PartitionDescent::dense_classes(std::vector<int>& out) const {
  out.resize(size_t(refiner_->size()));
  refiner_->dense_classes(out.data());
}

}  // namespace quorvane
