// The canonical search's descent past its budget, taken in place: one partition
// refined step by step instead of a frame of whole rank lists per step, and the
// path entries of its steps made again from the run's start when a comparison
// needs their values.
#include <algorithm>

#include "chem/canonical/canonical_search.h"
#include "chem/canonical/orbit_descent.h"

namespace quorvane::canonical {

namespace {

thread_local SearchCounters counters;
thread_local bool in_place_on = true;

}  // namespace

SearchCounters& search_counters() { return counters; }

void set_descent_in_place(bool on) { in_place_on = on; }

bool descent_in_place() { return in_place_on; }

void CanonicalSearch::descend_in_place(const std::vector<int>& ranks, std::vector<int> seq) {
  if (!in_place_) in_place_ = std::make_unique<InPlace>();
  InPlace& d = *in_place_;
  const size_t n = size_t(c_.n);
  if (!d.part.start(c_.refine, RefineKey::CodeThenClass, ranks)) {
    push_frame(ranks, -1, seq, -1);
    return;
  }
  int32_t run = -1;
  for (;;) {
    const std::span<const int32_t> members = d.part.members(d.part.lowest_tied_class());
    const int32_t p = *std::min_element(members.begin(), members.end());
    if (!level_is_orbit(c_, d.part, p, members, false, nullptr)) {
      d.part.dense_classes(d.ranks);
      push_frame(d.ranks, -1, seq, -1);
      return;
    }
    ++search_counters().steps_in_place;
    // The work push_frame counts: every position of the target cell.
    work_ += members.size() * n * c_.width * 4;
    if (run < 0) {
      run = int32_t(runs_.size());
      runs_.push_back({ranks, {}});
    }
    DescentRun& r = runs_[size_t(run)];
    // The frame as the search leaves it: its first candidate entered.
    SearchFrame f = fresh_frame();
    f.candidates.push_back(p);
    f.child_at.push_back(0);
    f.discrete.push_back(0);
    f.next = 1;
    f.invariant = stepped_invariant(run, int32_t(r.positions.size()));
    r.positions.push_back(p);
    stack_.push_back(std::move(f));
    seq.push_back(p);
    d.part.individualize(p);
    if (d.part.lowest_tied_class() < 0) {
      // Every class is one position: its dense index is its start, its rank.
      d.part.dense_classes(d.ranks);
      pending_fixed_ = -1;
      pending_bound_ = {};
      pending_stop_ = {-1, 0, 0};
      leaf(d.ranks, seq, -1);
      return;
    }
  }
}

uint64_t CanonicalSearch::stepped_invariant(int32_t run, int32_t step) {
  PathInvariant v{0, -1, false};
  v.run = run;
  v.step = step;
  invariants_.push_back(v);
  return invariants_.size() - 1;
}

void replay_step(const RankContext& c, uint64_t owner, int32_t run, const int* start,
                 const int32_t* positions, size_t step, std::vector<int>& out) {
  thread_local struct {
    PartitionDescent part;
    uint64_t owner = 0;
    int32_t run = -1;
    size_t done = 0;
  } replay;
  if (replay.owner != owner || replay.run != run || replay.done > step + 1) {
    out.assign(start, start + c.n);
    replay.part.start(c.refine, RefineKey::CodeThenClass, out);
    replay.owner = owner;
    replay.run = run;
    replay.done = 0;
  }
  while (replay.done <= step) replay.part.individualize(positions[replay.done++]);
  replay.part.dense_classes(out);
}

uint64_t next_replay_owner() {
  thread_local uint64_t last = 0;
  return ++last;
}

}  // namespace quorvane::canonical
