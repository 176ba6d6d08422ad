// Bounds of the canonical search on the original graph's part of the leaves
// below a node, read off the node's ordered cells, and the order of candidates
// they give below an image.
#include <algorithm>
#include <cstring>
#include <numeric>

#include "chem/canonical/canonical_search.h"

namespace quorvane::canonical {

CanonicalSearch::Bound CanonicalSearch::original_part_bound(const std::vector<int>& ranks,
                                                            const Leaf& ref, size_t* at,
                                                            const WalkPoint& from,
                                                            WalkPoint* stop) {
  if (stop) stop->part = -1;
  if (!original_ || ref.cert.size() < structure_length_) return Bound::Undecided;
  if (from.before > ref.cert.size() - structure_length_) return Bound::Undecided;
  struct Against {
    const int64_t* from;
    const int64_t* b;
    const int64_t* end;
    // A fixed value: Above, Below, or Equal to go on.
    Bound exact(int64_t v) {
      if (b == end) return Bound::Undecided;
      if (v != *b) return v > *b ? Bound::Above : Bound::Below;
      ++b;
      return Bound::Equal;
    }
    // A value known to lie in [lo, hi]; when `then` holds a bond's fields,
    // those (or larger ones) follow it where the value is lo.
    Bound within(int64_t lo, int64_t hi, const int64_t* then = nullptr) const {
      if (b == end) return Bound::Undecided;
      if (*b < lo) return Bound::Above;
      if (*b > hi) return Bound::Below;
      if (then && *b == lo && end - b >= 4) {
        // Only the value lo can match ref's; after it come fields no smaller.
        for (int k = 0; k < 3; ++k)
          if (then[k] != b[1 + k]) return then[k] > b[1 + k] ? Bound::Above : Bound::Undecided;
      }
      return Bound::Undecided;
    }
    Bound finish() const { return b == end ? Bound::Equal : Bound::Undecided; }
  } sink{ref.cert.data() + structure_length_, ref.cert.data() + structure_length_ + from.before,
         ref.cert.data() + ref.cert.size()};
  const Bound d = walk_original_part(ranks, sink, from, stop);
  if (at) *at = size_t(sink.b - sink.from);
  return d;
}

CanonicalSearch::Bound CanonicalSearch::child_part_bound(const std::vector<int>& ranks,
                                                         const Leaf& ref) {
  WalkPoint from;
  if (!stack_.empty() && stack_.back().bound_serial == ref.serial) {
    const SearchFrame& top = stack_.back();
    if (top.bound_stop.part >= 0) {
      from = top.bound_stop;
    } else if (top.bound_below) {
      pending_bound_ = {ref.serial, top.bound_stop, true};
      return Bound::Below;
    }
  }
  WalkPoint stop;
  const Bound d = original_part_bound(ranks, ref, nullptr, from, &stop);
  pending_bound_ = {ref.serial, stop, d == Bound::Below && stop.part == -1};
  return d;
}

void CanonicalSearch::rebase_bounds() {
  for (SearchFrame& f : stack_) {
    if (f.bound_serial == 0) continue;
    f.bound_serial = f.bound_stop.part >= 0 ? best_->serial : 0;
    f.bound_below = false;
  }
}

template <class Sink>
CanonicalSearch::Bound CanonicalSearch::walk_original_part(const std::vector<int>& ranks,
                                                           Sink& sink, const WalkPoint& from,
                                                           WalkPoint* stop) {
  const int n = c_.n;
  size_t fed = from.before;
  if (stop) stop->part = -1;
  // Cell spans: the cell of rank value v starts at span_at[v]; members listed
  // by cell in span_pos. Counted two places up, so that placing the members
  // moves each cell's start into the slot of the next cell. A node is walked
  // more than once (as a candidate, as the child met, as a frame): the spans
  // of the last few ranks walked are kept.
  SpanCache* cache = nullptr;
  for (SpanCache& c : span_cache_)
    if (c.built && c.ranks.size() == ranks.size() &&
        std::equal(ranks.begin(), ranks.end(), c.ranks.begin())) {
      cache = &c;
      break;
    }
  if (!cache) {
    cache = &span_cache_[span_next_];
    span_next_ = (span_next_ + 1) % span_cache_.size();
    cache->built = false;
    std::vector<int>& at = cache->at;
    at.assign(size_t(n) + 2, 0);
    for (int r : ranks) {
      if (r < 0 || r >= n) return Bound::Undecided;
      ++at[size_t(r) + 2];
    }
    for (int v = 0; v < n; ++v) at[size_t(v) + 2] += at[size_t(v) + 1];
    cache->pos.resize(size_t(n));
    for (int p = 0; p < n; ++p) cache->pos[size_t(at[size_t(ranks[size_t(p)]) + 1]++)] = p;
    cache->ranks.assign(ranks.begin(), ranks.end());
    cache->built = true;
  }
  const int* const span_at = cache->at.data();
  const int* const span_pos = cache->pos.data();
#define QV_BOUND_STEP(value)                                            \
  do {                                                                  \
    ++fed;                                                              \
    if (const Bound d = sink.exact(value); d != Bound::Equal) return d; \
  } while (0)
  // The span a walk feeds ends it: where, for the caller.
  auto met_span = [&](int part, int start, size_t before) {
    if (stop) *stop = {part, start, before};
  };
  uint64_t keys[16];
  bool fixed[16];
  // The first cell to walk: the one starting at from.start (a cell starts there).
  const int first_bond_value =
      from.part == 0 && from.start > 0 ? ranks[size_t(span_pos[size_t(from.start)])] : 0;
  for (int v = from.part == 0 ? first_bond_value : n; v < n; ++v) {
    const int s = span_at[size_t(v)], e = span_at[size_t(v) + 1];
    if (s == e) continue;
    const size_t cell_before = fed;
    if (e - s > 1) {
      // A cell of several atoms: its first record, if it has one, has its lower
      // rank somewhere in the cell.
      bool any = false;
      for (int k = s; k < e && !any; ++k) {
        const int p = span_pos[size_t(k)];
        for (int32_t i = drawn_at_[size_t(p)]; i < drawn_at_[size_t(p) + 1]; ++i)
          if (ranks[size_t(drawn_rows_[size_t(i)].far)] >= v) any = true;
      }
      if (!any) continue;
      QV_BOUND_STEP(-8);
      met_span(0, s, cell_before);
      return sink.within(s, e - 1);
    }
    const int p = span_pos[size_t(s)];
    const int32_t rb = drawn_at_[size_t(p)], re = drawn_at_[size_t(p) + 1];
    if (re - rb > 16) return Bound::Undecided;
    // (far cell start, fields) of the bonds to this rank and above, sorted; a
    // far end alone in its cell has its rank fixed.
    int k = 0;
    for (int32_t i = rb; i < re; ++i) {
      const DrawnRow& d = drawn_rows_[size_t(i)];
      const int fv = ranks[size_t(d.far)];
      if (fv < v) continue;
      const int fs = span_at[size_t(fv)];
      const bool alone = span_at[size_t(fv) + 1] - fs == 1;
      const uint64_t key = uint64_t(uint32_t(fs)) << 24 | d.fields;
      int j = k++;
      for (; j > 0 && key < keys[j - 1]; --j) {
        keys[j] = keys[j - 1];
        fixed[j] = fixed[j - 1];
      }
      keys[j] = key;
      fixed[j] = alone;
    }
    for (int j = 0; j < k; ++j) {
      const int64_t fs = int64_t(keys[j] >> 24);
      QV_BOUND_STEP(-8);
      QV_BOUND_STEP(s);
      if (!fixed[j]) {
        // The bonds into that cell are sorted by their fields: these are the least.
        const int64_t then[3] = {int64_t(keys[j] >> 16 & 0xff), int64_t(keys[j] >> 8 & 0xff),
                                 int64_t(keys[j] & 0xff)};
        met_span(0, s, cell_before);
        return sink.within(fs, span_at[size_t(ranks[size_t(span_pos[size_t(fs)])]) + 1] - 1, then);
      }
      QV_BOUND_STEP(fs);
      QV_BOUND_STEP(int64_t(keys[j] >> 16 & 0xff));
      QV_BOUND_STEP(int64_t(keys[j] >> 8 & 0xff));
      QV_BOUND_STEP(int64_t(keys[j] & 0xff));
    }
  }
  const int first_atom_value =
      from.part == 1 && from.start > 0 ? ranks[size_t(span_pos[size_t(from.start)])] : 0;
  for (int v = first_atom_value; v < n; ++v) {
    const int s = span_at[size_t(v)], e = span_at[size_t(v) + 1];
    if (s == e) continue;
    if (e - s > 1) {
      bool any = false;
      for (int k = s; k < e && !any; ++k) any = atom_row_[size_t(span_pos[size_t(k)])] >= 0;
      if (!any) continue;
      const size_t cell_before = fed;
      QV_BOUND_STEP(-9);
      met_span(1, s, cell_before);
      return sink.within(s, e - 1);
    }
    const int p = span_pos[size_t(s)];
    if (atom_row_[size_t(p)] < 0) continue;
    const AtomRecord& o = original_->atoms[size_t(c_.atoms[size_t(p)])];
    QV_BOUND_STEP(-9);
    QV_BOUND_STEP(s);
    QV_BOUND_STEP(o.explicit_h);
    QV_BOUND_STEP(o.aromatic);
  }
#undef QV_BOUND_STEP
  if (stop) *stop = {kWholePart, 0, 0};
  return sink.finish();
}

void CanonicalSearch::order_by_bound(SearchFrame& f, const std::vector<int>& ranks) {
  f.visit.clear();
  f.fixed_counts.clear();
  f.stops.clear();
  // The stretch this frame's cells fix, when its parent counted it.
  const int32_t known_fixed = pending_fixed_;
  const WalkPoint known_stop = pending_stop_;
  pending_fixed_ = -1;
  if (!best_first_ || f.transport < 0 || f.candidates.size() < 2) return;
  const int n = c_.n;
  // Each candidate's original part as far as its child's cells fix it, in one
  // flat list: a span's lowest value stands for the span and ends the part.
  // The frame's own cells already fix a first stretch, the same for every
  // candidate: only the values after it are kept, and only the first of them,
  // where the candidates part.
  struct Collect {
    std::vector<int64_t>& out;
    size_t skip = 0, kept = 0;
    Bound exact(int64_t v) {
      if (skip > 0) {
        --skip;
        return Bound::Equal;
      }
      if (kept++ == kOrderValues) return Bound::Undecided;
      out.push_back(v);
      return Bound::Equal;
    }
    Bound within(int64_t lo, int64_t, const int64_t* = nullptr) {
      if (skip == 0 && kept < kOrderValues) out.push_back(lo);
      return Bound::Undecided;
    }
    Bound finish() const { return Bound::Equal; }
  } sink{part_values_};
  // The stretch the frame fixes.
  struct Count {
    size_t n = 0;
    Bound exact(int64_t) {
      ++n;
      return Bound::Equal;
    }
    Bound within(int64_t, int64_t, const int64_t* = nullptr) { return Bound::Undecided; }
    Bound finish() const { return Bound::Equal; }
  } fixed;
  // Where that stretch ends: the children's walks start at that cell.
  WalkPoint from = known_stop;
  if (known_fixed >= 0) {
    fixed.n = size_t(known_fixed);
  } else if (pending_bound_.serial != 0 && pending_bound_.stop.part >= 0) {
    // The frame's own check met its first span there: only that cell is walked.
    fixed.n = pending_bound_.stop.before;
    walk_original_part(ranks, fixed, pending_bound_.stop, &from);
  } else {
    walk_original_part(ranks, fixed, {}, &from);
  }
  // A frame whose cells fix its whole original part passes it on to every
  // child unchanged: their lists are empty, and there is nothing to walk.
  const bool whole = from.part == kWholePart;
  if (from.part < 0 || from.before > fixed.n) from = {};
  f.fixed_counts.assign(f.candidates.size(), -1);
  f.stops.assign(f.candidates.size(), WalkPoint{-1, 0, 0});
  part_values_.clear();
  part_at_.clear();
  twin_done_.clear();
  for (size_t i = 0; i < f.candidates.size(); ++i) {
    const int64_t tk = twin_key_[size_t(f.candidates[i])];
    if (tk >= 0) {
      if (std::find_if(twin_done_.begin(), twin_done_.end(),
                       [&](const auto& t) { return t.first == tk; }) != twin_done_.end())
        continue;
      twin_done_.emplace_back(tk, 0);
    }
    const int* slice = f.children.data() + size_t(f.child_at[i]) * size_t(n);
    refined_.assign(slice, slice + n);
    f.visit.push_back(int32_t(i));
    part_at_.push_back(part_values_.size());
    if (whole) {
      f.fixed_counts[i] = int32_t(fixed.n);
      f.stops[i] = {kWholePart, 0, 0};
      continue;
    }
    sink.skip = fixed.n - from.before;
    sink.kept = 0;
    WalkPoint stop;
    walk_original_part(refined_, sink, from, &stop);
    // The walk met as many fixed values as Count would on the child, unless it
    // stopped at its limit.
    if (sink.kept <= kOrderValues) {
      f.fixed_counts[i] = int32_t(fixed.n - sink.skip + sink.kept);
      f.stops[i] = stop;
    }
  }
  part_at_.push_back(part_values_.size());
  std::vector<size_t> slot(f.candidates.size());
  for (size_t k = 0; k < f.visit.size(); ++k) slot[size_t(f.visit[k])] = k;
  auto part_less = [&](int32_t x, int32_t y) {
    const size_t a = slot[size_t(x)], b = slot[size_t(y)];
    return std::lexicographical_compare(
        part_values_.begin() + long(part_at_[a]), part_values_.begin() + long(part_at_[a + 1]),
        part_values_.begin() + long(part_at_[b]), part_values_.begin() + long(part_at_[b + 1]));
  };
  std::stable_sort(f.visit.begin(), f.visit.end(), part_less);
  for (size_t k = 1; k < f.visit.size(); ++k)
    if (f.visit[k] < f.visit[k - 1]) out_of_order_ = true;
}

}  // namespace quorvane::canonical
