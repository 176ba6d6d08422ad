// The frames of the canonical search: the candidates of a node's target cell and
// their children (refined, taken from a twin or an automorphic image, or from
// the memo), and the memo of frames by individualised positions.
#include <algorithm>
#include <cstring>
#include <numeric>

#include "chem/canonical/canonical_search.h"
#include "core/adjacency_table.h"

namespace quorvane::canonical {

void CanonicalSearch::push_frame(const std::vector<int>& ranks, int abort_parent,
                                 const std::vector<int>& seq, int transport) {
  const int n = c_.n;
  SearchCounters& counted = search_counters();
  ++counted.frames;
  if (work_ > budget_) ++counted.frames_past_budget;
  if (target_ && transport < 0 && !seq.empty()) {
    // The second search meets the nodes of the first one again: a frame the
    // first one computed is taken as it was. One it mapped from another node
    // is the same frame where no orbits were left out (without stored stereo
    // push_frame keeps the first of each orbit in position order, and the
    // image of the other node's may come later).
    const int32_t node = memo_node(seq, false);
    if (node >= 0 && memo_nodes_[size_t(node)].frame >= 0 &&
        (memo_frames_[size_t(memo_nodes_[size_t(node)].frame)].direct || !no_stereo_)) {
      push_known_frame(ranks, abort_parent, seq,
                       memo_frames_[size_t(memo_nodes_[size_t(node)].frame)]);
      return;
    }
  }
  if (transport >= 0) {
    unmap(seq, transport, unmapped_);
    const int32_t node = memo_node(unmapped_, false);
    if (node >= 0 && memo_nodes_[size_t(node)].frame >= 0) {
      const MemoRecord& r = memo_frames_[size_t(memo_nodes_[size_t(node)].frame)];
      const MemoFrame m{r.invariant,
                        r.count,
                        memo_ints_.data() + r.cand_at,
                        memo_ints_.data() + r.children_at,
                        memo_ints_.data() + r.cand_at + r.count,
                        memo_bytes_.data() + r.discrete_at};
      push_mapped_frame(ranks, abort_parent, seq, transport, m);
      return;
    }
  }
  // Target cell: the lowest rank held by two or more positions.
  cell_size_.assign(size_t(n), 0);
  for (int r : ranks) ++cell_size_[size_t(r)];
  int cell = -1;
  for (int r = 0; r < n; ++r)
    if (cell_size_[size_t(r)] >= 2) {
      cell = r;
      break;
    }
  SearchFrame f = fresh_frame();
  f.abort_parent = abort_parent;
  f.seq = seq;
  f.transport = transport;
  // (hash, position, slice in all_children_ or -1)
  scored_.clear();
  all_children_.clear();
  all_discrete_.clear();
  // Twins (see prepare_twins) are images of each other under a swap that keeps
  // the whole labelled graph: their children hash alike, and the search only
  // ever descends into the first of them, so only that one is refined.
  twin_done_.clear();
  twin_of_.clear();
  // The children's signatures are written out and hashed up to four at a time
  // afterwards (the hash is one long dependency chain; several run side by side),
  // and a discrete child's signature opens its leaf's certificate. Cells too
  // large for that are hashed as they come.
  const bool buffered = sig_len_ * size_t(cell_size_[size_t(cell)]) <= kMaxBufferedValues;
  // Values in use at the front of all_sigs_ and of the frame's own list: the
  // lists keep their sizes from one frame to the next, so that they are not
  // zeroed before every signature. Only a discrete child's signature outlives
  // this frame's making (it opens the child's leaf's certificate), so only
  // those go to the frame: a deep search does not hold a signature per child
  // on every frame of its stack.
  size_t sigs_used = 0, frame_sigs_used = 0;
  // Candidates refined here (indices into scored_): a later candidate that an
  // automorphism keeping the frame's ranks takes one of them to has the image
  // of that one's child (refinement commutes with automorphisms), and so its
  // signature and hash.
  refined_here_.clear();
  all_maps_.clear();
  // The children's signatures are written and hashed after the candidates are
  // known, only where they are needed (see below).
  // Without stored stereo, an automorphism of the coloured graph that also
  // keeps the original's part keeps whole leaves: a candidate in the orbit of
  // one kept here (under such automorphisms found for this frame, all keeping
  // its ranks) has a subtree whose leaves all repeat leaves of that one's, and
  // is left out. The orbits are kept in a union-find over positions.
  // The union-find is set up at the first such automorphism.
  const bool orbits = no_stereo_;
  bool orbits_found = false;
  for (int p = 0; p < n; ++p) {
    if (ranks[size_t(p)] != cell) continue;
    work_ += size_t(n) * c_.width * 4;
    if (orbits_found && orbit_kept_[size_t(orbit_root(p))]) continue;
    const int64_t tk = twin_key_[size_t(p)];
    if (tk >= 0) {
      auto it = std::find_if(twin_done_.begin(), twin_done_.end(),
                             [&](const auto& t) { return t.first == tk; });
      if (it != twin_done_.end()) {
        twin_of_.push_back(int32_t(it->second));
        scored_.push_back({0, p, -1, -1, -1});
        continue;
      }
    }
    int32_t image_of = -1;
    for (int32_t k : refined_here_)
      if (forced_map(ranks, scored_[size_t(k)].position, p)) {
        image_of = k;
        break;
      }
    if (image_of >= 0 && orbits && keeps_original_part(sigma_)) {
      if (!orbits_found) {
        orbit_up_.resize(size_t(n));
        std::iota(orbit_up_.begin(), orbit_up_.end(), 0);
        orbit_kept_.assign(size_t(n), 0);
        for (int32_t k : refined_here_) orbit_kept_[size_t(scored_[size_t(k)].position)] = 1;
        orbits_found = true;
      }
      for (int q = 0; q < n; ++q) orbit_join(q, sigma_[size_t(q)]);
      continue;
    }
    // The first of its twins here.
    if (tk >= 0) twin_done_.emplace_back(tk, scored_.size());
    if (image_of >= 0) {
      const Scored& base = scored_[size_t(image_of)];
      const int32_t slice = int32_t(all_discrete_.size());
      all_children_.resize(all_children_.size() + size_t(n));
      const int* from = all_children_.data() + size_t(base.slice) * size_t(n);
      int* to = all_children_.data() + size_t(slice) * size_t(n);
      for (int q = 0; q < n; ++q) to[sigma_[size_t(q)]] = from[q];
      all_discrete_.push_back(all_discrete_[size_t(base.slice)]);
      twin_of_.push_back(image_of);
      const int32_t map = int32_t(all_maps_.size() / size_t(n));
      all_maps_.insert(all_maps_.end(), sigma_.begin(), sigma_.end());
      scored_.push_back({0, p, slice, base.sig, map});
      continue;
    }
    std::vector<int>& r = refined_;
    r.resize(size_t(n));
    for (int q = 0; q < n; ++q)
      r[size_t(q)] = ranks[size_t(q)] + (ranks[size_t(q)] > cell ? 1 : 0) + (q == p ? 1 : 0);
    // The frame's ranks are a refinement result (the start classes or a child),
    // so only p's neighbours need looking at first.
    refine_individualized(c_.refine, RefineKey::CodeThenClass, r, p);
    uint64_t hash = 0;
    int32_t sig = -1;
    const bool discrete = all_distinct_ranks(r);
    if (buffered) {
      std::vector<int64_t>& list = discrete ? f.sigs : all_sigs_;
      size_t& used = discrete ? frame_sigs_used : sigs_used;
      sig = int32_t(used / sig_len_);
      used += sig_len_;
      if (list.size() < used) list.resize(used);
    }
    const int32_t slice = int32_t(all_discrete_.size());
    all_children_.insert(all_children_.end(), r.begin(), r.end());
    all_discrete_.push_back(discrete ? 1 : 0);
    twin_of_.push_back(-1);
    if (orbits_found) orbit_kept_[size_t(orbit_root(p))] = 1;
    refined_here_.push_back(int32_t(scored_.size()));
    scored_.push_back({hash, p, slice, sig, -1});
  }
  // When the candidates all share one child (up to automorphism) its hash
  // chooses nothing here: the frame's invariant is then hashed only when a path
  // comparison needs its value (see invariant_value). The root's invariant opens
  // every leaf's path, so within the search it tells nothing apart: there, when
  // no caller compares the form, it is left at 0 unhashed.
  const bool single = refined_here_.size() == 1;
  const bool unhashed_root = buffered && stack_.empty() && !want_form_ && single;
  if (buffered)
    for (int32_t k : refined_here_) {
      // Signatures open the leaves of discrete children and give the hashes.
      const Scored& c = scored_[size_t(k)];
      if (single && !all_discrete_[size_t(c.slice)]) continue;
      const int* child = all_children_.data() + size_t(c.slice) * size_t(n);
      refined_.assign(child, child + n);
      ValueWriter w{signature_slot(f, c.slice, c.sig)};
      signature(refined_, w);
    }
  if (!buffered && !single)
    for (int32_t k : refined_here_) {
      const int* child = all_children_.data() + size_t(scored_[size_t(k)].slice) * size_t(n);
      refined_.assign(child, child + n);
      ValueHash h;
      signature(refined_, h);
      scored_[size_t(k)].hash = h.h;
    }
  if (buffered && !single) {
    // Only the children refined here have signatures of their own; up to four
    // are hashed side by side.
    const size_t count = refined_here_.size();
    for (size_t i = 0; i < count;) {
      const size_t lanes = std::min<size_t>(count - i, 4);
      const int64_t* v[4];
      uint64_t h[4];
      for (size_t k = 0; k < lanes; ++k) {
        const Scored& c = scored_[size_t(refined_here_[i + k])];
        v[k] = signature_slot(f, c.slice, c.sig);
      }
      switch (lanes) {
        case 4:
          hash_lanes<4>(v, h);
          break;
        case 3:
          hash_lanes<3>(v, h);
          break;
        case 2:
          hash_lanes<2>(v, h);
          break;
        default:
          hash_lanes<1>(v, h);
          break;
      }
      for (size_t k = 0; k < lanes; ++k) scored_[size_t(refined_here_[i + k])].hash = h[k];
      i += lanes;
    }
  }
  // A later twin hashes as its first twin, an image as the child it is the image of.
  for (size_t k = 0; k < scored_.size(); ++k)
    if (twin_of_[k] >= 0) scored_[k].hash = scored_[size_t(twin_of_[k])].hash;
  uint64_t best = scored_[0].hash;
  for (const Scored& s : scored_) best = std::min(best, s.hash);
  // The single child is the first candidate's (slice 0).
  f.invariant =
      single && !unhashed_root ? lazy_invariant(all_children_.data()) : known_invariant(best);
  int32_t first = -1;
  for (size_t k = 0; k < scored_.size(); ++k) {
    const Scored& s = scored_[k];
    if (s.hash != best) continue;
    if (first < 0) first = int32_t(k);
    f.candidates.push_back(s.position);
    if (s.slice < 0) {
      // A twin's child is never entered: the first twin stands for it.
      f.child_at.push_back(0);
      f.discrete.push_back(0);
      f.sig_slice.push_back(-1);
      f.map_at.push_back(-1);
      continue;
    }
    if (s.map >= 0 && twin_of_[k] == first) {
      f.map_at.push_back(int32_t(f.maps.size() / size_t(n)));
      const int* map = all_maps_.data() + size_t(s.map) * size_t(n);
      f.maps.insert(f.maps.end(), map, map + n);
    } else {
      f.map_at.push_back(-1);
    }
    f.child_at.push_back(int32_t(f.children.size() / size_t(n)));
    const bool discrete = all_discrete_[size_t(s.slice)] != 0;
    f.discrete.push_back(discrete ? 1 : 0);
    f.sig_slice.push_back(buffered && discrete ? s.sig : -1);
    const int* from = all_children_.data() + size_t(s.slice) * size_t(n);
    f.children.insert(f.children.end(), from, from + n);
  }
  if (target_ && (stack_.size() >= target_->path.size() ||
                  !same_invariant(f.invariant, target_->path[stack_.size()]))) {
    // Every leaf below has another path than the target.
    s_.spare_frames.push_back(std::move(f));
    return;
  }
  order_by_bound(f, ranks);
  remember(f, true);
  take_bound(f);
  stack_.push_back(std::move(f));
}

void CanonicalSearch::push_known_frame(const std::vector<int>& ranks, int abort_parent,
                                       const std::vector<int>& seq, const MemoRecord& r) {
  const int n = c_.n;
  // The work push_frame counts: every position of the target cell.
  cell_size_.assign(size_t(n), 0);
  for (int v : ranks) ++cell_size_[size_t(v)];
  for (int v = 0; v < n; ++v)
    if (cell_size_[size_t(v)] >= 2) {
      work_ += size_t(cell_size_[size_t(v)]) * size_t(n) * c_.width * 4;
      break;
    }
  SearchFrame f = fresh_frame();
  f.abort_parent = abort_parent;
  f.seq = seq;
  f.transport = -1;
  f.invariant = r.invariant;
  const int* cand = memo_ints_.data() + r.cand_at;
  f.candidates.assign(cand, cand + r.count);
  f.child_at.assign(cand + r.count, cand + 2 * size_t(r.count));
  f.discrete.assign(memo_bytes_.data() + r.discrete_at,
                    memo_bytes_.data() + r.discrete_at + r.count);
  f.sig_slice.assign(r.count, -1);
  f.map_at.assign(r.count, -1);
  size_t slices = 0;
  for (int32_t at : f.child_at) slices = std::max(slices, size_t(at) + 1);
  const int* children = memo_ints_.data() + r.children_at;
  f.children.assign(children, children + slices * size_t(n));
  if (stack_.size() >= target_->path.size() ||
      !same_invariant(f.invariant, target_->path[stack_.size()])) {
    s_.spare_frames.push_back(std::move(f));
    return;
  }
  // The memo already holds this frame (and takes nothing in the second search).
  order_by_bound(f, ranks);
  take_bound(f);
  stack_.push_back(std::move(f));
}

void CanonicalSearch::push_mapped_frame(const std::vector<int>& ranks, int abort_parent,
                                        const std::vector<int>& seq, int transport,
                                        const MemoFrame& m) {
  const int n = c_.n;
  const std::vector<int>& to = maps_[size_t(transport)];
  SearchFrame f = fresh_frame();
  f.abort_parent = abort_parent;
  f.seq = seq;
  f.transport = transport;
  f.invariant = m.invariant;
  order_idx_.resize(m.count);
  std::iota(order_idx_.begin(), order_idx_.end(), 0);
  std::sort(order_idx_.begin(), order_idx_.end(), [&](int x, int y) {
    return to[size_t(m.candidates[size_t(x)])] < to[size_t(m.candidates[size_t(y)])];
  });
  twin_done_.clear();
  for (int i : order_idx_) {
    const int p = to[size_t(m.candidates[size_t(i)])];
    work_ += size_t(n) * c_.width * 4;
    f.candidates.push_back(p);
    const int64_t tk = twin_key_[size_t(p)];
    const bool later_twin =
        tk >= 0 && std::find_if(twin_done_.begin(), twin_done_.end(),
                                [&](const auto& t) { return t.first == tk; }) != twin_done_.end();
    if (tk >= 0 && !later_twin) twin_done_.emplace_back(tk, 0);
    if (later_twin) {
      f.child_at.push_back(0);
      f.discrete.push_back(0);
      continue;
    }
    f.child_at.push_back(int32_t(f.children.size() / size_t(n)));
    const bool known = m.discrete[size_t(i)] || !twin_before(m.candidates, size_t(i));
    if (known) {
      map_ranks(m.children + size_t(m.child_at[size_t(i)]) * size_t(n), transport, refined_);
    } else {
      std::vector<int>& r = refined_;
      r.resize(size_t(n));
      const int cell = ranks[size_t(p)];
      for (int q = 0; q < n; ++q)
        r[size_t(q)] = ranks[size_t(q)] + (ranks[size_t(q)] > cell ? 1 : 0) + (q == p ? 1 : 0);
      refine_individualized(c_.refine, RefineKey::CodeThenClass, r, p);
    }
    f.discrete.push_back(all_distinct_ranks(refined_) ? 1 : 0);
    f.children.insert(f.children.end(), refined_.begin(), refined_.end());
  }
  order_by_bound(f, ranks);
  remember(f, false);
  take_bound(f);
  stack_.push_back(std::move(f));
}

SearchFrame CanonicalSearch::fresh_frame() {
  std::vector<SearchFrame>& spare = s_.spare_frames;
  if (spare.empty()) return SearchFrame();
  SearchFrame f = std::move(spare.back());
  spare.pop_back();
  f.candidates.clear();
  f.children.clear();
  f.child_at.clear();
  f.discrete.clear();
  f.invariant = 0;
  f.next = 0;
  f.abort_parent = -1;
  f.first_leaf.reset();
  f.explored_twins.clear();
  f.sig_slice.clear();
  f.maps.clear();
  f.map_at.clear();
  f.seq.clear();
  f.transport = -1;
  f.memo = -1;
  f.least.reset();
  f.visit.clear();
  f.fixed_counts.clear();
  f.stops.clear();
  f.bound_serial = 0;
  f.bound_stop = {-1, 0, 0};
  f.bound_below = false;
  return f;
}

void CanonicalSearch::drop_frame(bool complete) {
  SearchFrame& f = stack_.back();
  if (f.least) {
    if (complete && f.transport < 0 && f.memo >= 0 && memo_least_.size() < kMemoLimit) {
      memo_nodes_[size_t(f.memo)].least = int32_t(memo_least_.size());
      memo_least_.push_back(f.least);
    }
    if (stack_.size() >= 2) {
      SearchFrame& parent = stack_[stack_.size() - 2];
      if (!parent.least || structure_compare(*f.least, *parent.least) < 0) parent.least = f.least;
    }
  }
  f.first_leaf.reset();
  f.least.reset();
  s_.spare_frames.push_back(std::move(f));
  stack_.pop_back();
}

void CanonicalSearch::remember(SearchFrame& f, bool direct) {
  if (!memo_on_ || f.seq.empty() || memo_frames_.size() >= kMemoLimit) return;
  const int32_t node = memo_node(f.seq, true);
  if (node < 0) return;
  f.memo = node;
  const uint32_t count = uint32_t(f.candidates.size());
  const uint32_t cand_at = uint32_t(memo_ints_.size());
  memo_ints_.insert(memo_ints_.end(), f.candidates.begin(), f.candidates.end());
  memo_ints_.insert(memo_ints_.end(), f.child_at.begin(), f.child_at.end());
  const uint32_t children_at = uint32_t(memo_ints_.size());
  memo_ints_.insert(memo_ints_.end(), f.children.begin(), f.children.end());
  const uint32_t discrete_at = uint32_t(memo_bytes_.size());
  memo_bytes_.insert(memo_bytes_.end(), f.discrete.begin(), f.discrete.end());
  memo_nodes_[size_t(node)].frame = int32_t(memo_frames_.size());
  memo_frames_.push_back({f.invariant, count, cand_at, children_at, discrete_at, direct});
}

int32_t CanonicalSearch::memo_node(const std::vector<int>& seq, bool make) {
  int32_t parent = -1, node = -1;
  for (size_t k = 0; k < seq.size(); ++k) {
    node = parent < 0 ? memo_first_ : memo_nodes_[size_t(parent)].first_child;
    while (node >= 0 && memo_nodes_[size_t(node)].position != seq[k])
      node = memo_nodes_[size_t(node)].next_sibling;
    if (node < 0) {
      if (!make || k + 1 < seq.size()) return -1;
      node = int32_t(memo_nodes_.size());
      const int32_t next = parent < 0 ? memo_first_ : memo_nodes_[size_t(parent)].first_child;
      memo_nodes_.push_back({seq[k], -1, next, -1, -1, -1});
      (parent < 0 ? memo_first_ : memo_nodes_[size_t(parent)].first_child) = node;
      return node;
    }
    parent = node;
  }
  return node;
}

void CanonicalSearch::prepare_twins() {
  const MoleculeGraph& g = c_.g;
  twin_key_.assign(size_t(c_.n), -1);
  // Atoms named by a stored parity or stereo element.
  // By position (reference neighbours are bonded: those of atoms outside the
  // listed ones are outside too).
  std::vector<char>& stereo_ref = stereo_ref_;
  stereo_ref.assign(size_t(c_.n), 0);
  auto note = [&](int32_t v) {
    if (const int32_t p = c_.position(v); p >= 0) stereo_ref[size_t(p)] = 1;
  };
  for (int32_t a : c_.atoms) {
    if (g.atoms[size_t(a)].chirality == 0) continue;
    for (int32_t r : g.reference_order(a)) note(r);
  }
  for (const StereoElement& e : g.stereo_elements) {
    for (int32_t v : {e.focus, e.end0, e.end1, e.ref0, e.ref1, e.ref2, e.ref3}) note(v);
    for (int32_t v : e.atoms) note(v);
  }
  // One key per (invariants, neighbour, bond class); the invariant class
  // stands for the invariants. Atoms of equal keys are twins: the keys are
  // sorted, and each run of equal ones gets the number of its first.
  std::vector<std::tuple<int, int32_t, int64_t, int>>& keys = twin_keys_;
  keys.clear();
  for (int p = 0; p < c_.n; ++p) {
    const int32_t a = c_.atoms[size_t(p)];
    if (c_.neigh(p).size() != 1 || g.atoms[size_t(a)].chirality != 0) continue;
    if (stereo_ref[size_t(p)]) continue;
    int32_t only = -1, count = 0;
    for (const auto [bond, other] : bonds_at(g, a, true)) {
      (void)other;
      only = bond;
      ++count;
    }
    if (count != 1) continue;
    const BondRecord& b = g.bonds[size_t(only)];
    if (b.stereo != BS_NONE || b.bond_type == BT_DATIVE) continue;
    const int32_t q = g.other_atom(only, a);
    bool q_marked = false;
    for (const auto [qb, other] : bonds_at(g, q, false)) {
      (void)other;
      const uint8_t s = g.bonds[size_t(qb)].stereo;
      if (s == BS_DB_CONF1 || s == BS_DB_CONF2 || s == BS_CUMULENE_CONF1 || s == BS_CUMULENE_CONF2)
        q_marked = true;
    }
    if (q_marked) continue;
    keys.emplace_back(inv_class_[size_t(p)], c_.neigh(p)[0].second, c_.neigh(p)[0].first, p);
  }
  std::sort(keys.begin(), keys.end());
  search_counters().twin_keys += int64_t(keys.size());
  for (size_t i = 0; i < keys.size(); ++i) {
    const bool same = i > 0 && std::get<0>(keys[i]) == std::get<0>(keys[i - 1]) &&
                      std::get<1>(keys[i]) == std::get<1>(keys[i - 1]) &&
                      std::get<2>(keys[i]) == std::get<2>(keys[i - 1]);
    twin_key_[size_t(std::get<3>(keys[i]))] = same ? twin_key_[size_t(std::get<3>(keys[i - 1]))] : int64_t(i);
  }
}

bool CanonicalSearch::twin_before(const int* candidates, size_t i) const {
  const int64_t tk = twin_key_[size_t(candidates[i])];
  if (tk < 0) return false;
  for (size_t j = 0; j < i; ++j)
    if (twin_key_[size_t(candidates[j])] == tk) return true;
  return false;
}

}  // namespace quorvane::canonical
