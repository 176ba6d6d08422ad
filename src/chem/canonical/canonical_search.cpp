// The canonical search's driver: the run from the start classes, the frame loop,
// the second search for the first leaf equal to the best one, and the current
// order among leaves that differ by a symmetry.
#include "chem/canonical/canonical_search.h"

#include <algorithm>
#include <cstring>
#include <numeric>

#include "chem/canonical/orbit_descent.h"
#include "chem/canonical/stereo_refinement.h"
#include "chem/counting_sort.h"

namespace quorvane::canonical {

CanonicalSearch::CanonicalSearch(const RankContext& c, const RankInvariants& base,
                                 const MoleculeGraph* original, const std::vector<int>& inv_classes)
    : c_(c), base_(base), original_(original), given_classes_(inv_classes) {
  budget_ = 20000000 + 2000 * size_t(c.n);
  for (SpanCache& e : span_cache_) e.built = false;
  stack_.clear();
  invariants_.clear();
  invariant_ranks_.clear();
  invariant_sigs_.clear();
}

CanonicalSearch::~CanonicalSearch() {
  stack_.clear();
  memo_nodes_.clear();
  memo_frames_.clear();
  memo_ints_.clear();
  memo_bytes_.clear();
  memo_leaves_.clear();
  memo_least_.clear();
}

std::vector<int> CanonicalSearch::run(std::vector<int> start, bool want_form) {
  if (count_distinct(start) == c_.n) {
    if (want_form) {
      prepare_signature();
      prepare_certificate();
      leaf(start);
    }
    return start;
  }
  prepare_signature();
  prepare_certificate();
  no_stereo_ = chiral_pos_.empty() && mark_bonds_.empty() && c_.g.stereo_elements.empty();
  want_form_ = want_form;
  std::vector<int>& current = s_.current;
  current.clear();
  current_order(start, current);
  const bool tree = c_.n >= 2 && c_.arcs.size() == 2 * size_t(c_.n - 1);
  if (plain_leaves(start, tree)) {
    if (!want_form) {
      // The first leaf, when it is the only one up to automorphism, without the
      // search (a tree's classes are orbits).
      std::vector<int> leaf;
      if (descend_through_orbits(c_, start, !tree, leaf)) {
        best_ranks_ = leaf;
        return keep_current_order(std::move(leaf), current);
      }
    } else if (tree) {
      return keep_current_order(descend(std::move(start), want_form), current);
    }
  } else if (!want_form && no_stereo_ && count_tied_ranks(start) >= int(kFewestImageLeaves)) {
    // Leaves that differ only by the original's part (a drawn Kekule form): the
    // least of few images, where twins, which the search would pass over, are
    // absent, and where ties are many enough for the images to be (the search
    // weighs a few as fast).
    prepare_twins();
    if (std::all_of(twin_key_.begin(), twin_key_.end(), [](int64_t k) { return k < 0; })) {
      std::vector<int> leaf;
      if (least_image_leaf(start, leaf)) {
        best_ranks_ = leaf;
        return keep_current_order(std::move(leaf), current);
      }
    }
  }
  prepare_twins();
  // The lists of prepare_certificate hold every difference when every bond has
  // both ends listed.
  memo_on_ = original_ != nullptr && (!diff_bonds_.empty() || !diff_atom_pos_.empty() ||
                                      (!all_bonds_listed_ && has_original_differences()));
  best_first_ = memo_on_;
  search(start);
  if (out_of_order_ && rival_ && exact() && best_ && best_in_image_) {
    // Images were searched best leaf first, so the smallest leaf is known; the
    // answer is the first leaf in the search's own order that equals it, which
    // a second search in that order finds, passing over every subtree that
    // cannot hold it. (Without a rival met below an image, the leaf found is
    // the only one.) It lies below the image the best leaf was found in: the
    // frames above that image were searched in their own order, so every leaf
    // before it there came before the best one, and none of them equals it
    // (the first leaf of a value stays the best until a smaller one comes),
    // while every leaf after it comes later in that order too. For the same
    // reason a best leaf outside every image is the answer itself.
    target_ = best_;
    std::vector<int> found_first = std::move(best_ranks_);
    restart();
    search(start);
    // Beyond its own budget the second search may miss the target or meet a
    // later copy of it.
    if (!found_ || work_ > budget_) over_budget_ = true;
    if (!found_) {
      best_ = target_;
      best_ranks_ = std::move(found_first);
    }
  }
  best_ranks_ = keep_current_order(std::move(best_ranks_), current);
  return best_ranks_;
}

void CanonicalSearch::search(const std::vector<int>& start) {
  pending_fixed_ = -1;
  pending_bound_ = {};
  pending_stop_ = {-1, 0, 0};
  push_frame(start, -1, {}, -1);
  std::vector<int>& child = s_.child;
  std::vector<int>& child_seq = s_.child_seq;
  while (!stack_.empty() && !found_) {
    SearchFrame& f = stack_.back();
    const bool greedy = work_ > budget_;
    const size_t count = f.visit.empty() ? f.candidates.size() : f.visit.size();
    if (f.next >= count || (greedy && f.next >= 1)) {
      drop_frame(f.next >= count && !greedy);
      continue;
    }
    const size_t step = f.next++;
    const size_t i = f.visit.empty() ? step : size_t(f.visit[step]);
    const int m = f.candidates[i];
    // The second search goes down to the image that holds the target (the second
    // search notes no best leaf, so the way down stays the first search's).
    if (target_ && f.seq.size() < best_image_root_.size() && m != best_image_root_[f.seq.size()])
      continue;
    const int64_t tk = twin_key_[size_t(m)];
    if (tk >= 0) {
      if (std::find(f.explored_twins.begin(), f.explored_twins.end(), tk) != f.explored_twins.end())
        continue;
      f.explored_twins.push_back(tk);
    }
    const int* slice = f.children.data() + size_t(f.child_at[i]) * size_t(c_.n);
    child.assign(slice, slice + c_.n);
    child_seq = f.seq;
    child_seq.push_back(m);
    const int transport = f.transport;
    const int parent = int(stack_.size()) - 1;
    pending_fixed_ = f.fixed_counts.empty() ? -1 : f.fixed_counts[i];
    pending_bound_ = {};
    pending_stop_ = f.stops.empty() ? WalkPoint{-1, 0, 0} : f.stops[i];
    if (target_ && !may_hold_target(child)) continue;
    if (f.discrete[i]) {
      const int32_t sl = f.sig_slice.empty() ? -1 : f.sig_slice[i];
      leaf(child, child_seq, transport, sl >= 0 ? f.sigs.data() + size_t(sl) * sig_len_ : nullptr);
      continue;
    }
    // Below an image of a searched subtree a node that cannot hold a leaf
    // before the best one is passed over.
    if (!target_ && transport >= 0 && image_node_cannot_win(child, child_seq, transport)) continue;
    if (i > 0 && f.first_leaf && transport < 0 && image_misses_ < kImageTries) {
      const int32_t map = f.map_at.empty() ? -1 : f.map_at[i];
      const Image image = find_image(
          child, *f.first_leaf, f.children.data() + size_t(f.child_at[0]) * size_t(c_.n),
          f.candidates[0], m, map >= 0 ? f.maps.data() + size_t(map) * size_t(c_.n) : nullptr);
      if (image.kind == Image::Whole) continue;
      if (image.kind == Image::Mapped) {
        if (image_node_cannot_win(child, child_seq, image.transport)) continue;
        push_frame(child, parent, child_seq, image.transport);
        continue;
      }
    }
    // Past the budget the search goes down once more, to one leaf.
    if (greedy && !target_ && transport < 0 && descent_in_place())
      descend_in_place(child, child_seq);
    else
      push_frame(child, step > 0 ? parent : -1, child_seq, transport);
  }
  while (!stack_.empty()) drop_frame(false);
}

void CanonicalSearch::restart() {
  while (!stack_.empty()) drop_frame(false);
  // The memo's frames stay for push_frame (the second search adds none); its
  // leaves and maps go.
  for (MemoNode& node : memo_nodes_) node.leaf = node.least = -1;
  memo_leaves_.clear();
  memo_least_.clear();
  maps_.clear();
  inverses_.clear();
  best_.reset();
  best_ranks_.clear();
  // The second search takes no images: a subtree passed over may be the one an
  // image would be taken from.
  image_misses_ = kImageTries;
  memo_on_ = false;
  best_first_ = false;
  work_ = 0;
}

void CanonicalSearch::current_order(const std::vector<int>& start, std::vector<int>& ranks) {
  // Ranks lie in [0, n) here: counted into place, ties in position order.
  const int n = int(start.size());
  ranks.resize(size_t(n));
  if (place_by_dense_keys(start, n, s_.current_at,
                          [&](int p, int slot) { ranks[size_t(p)] = slot; }))
    return;
  ranks = current_order(start);
}

std::vector<int> CanonicalSearch::current_order(const std::vector<int>& start) {
  std::vector<int> order(start.size()), ranks(start.size());
  std::iota(order.begin(), order.end(), 0);
  std::stable_sort(order.begin(), order.end(),
                   [&](int x, int y) { return start[size_t(x)] < start[size_t(y)]; });
  for (size_t i = 0; i < order.size(); ++i) ranks[size_t(order[i])] = int(i);
  return ranks;
}

std::vector<int> CanonicalSearch::keep_current_order(std::vector<int> ranks,
                                                     const std::vector<int>& current) {
  if (ranks == current || ranks.size() != current.size()) return ranks;
  // Both certificates open with the signature. The two are equal exactly when
  // matching the atoms rank by rank keeps the coloured graph, which is checked
  // without writing the signature out: a difference there settles it.
  const int same = same_coloured_graph(ranks, current);
  if (same == 0) return ranks;
  std::vector<int64_t>& mine = s_.mine;
  mine.clear();
  if (no_stereo_ && same > 0) {
    // The structure parts are the signatures, so the original's parts decide
    // (the best leaf's is the tail of its certificate).
    append_original(current, mine);
    std::vector<int64_t>& theirs = image_cert_;
    if (best_ && best_->cert.size() >= sig_len_) {
      theirs.assign(best_->cert.begin() + long(sig_len_), best_->cert.end());
    } else {
      theirs.clear();
      append_original(ranks, theirs);
    }
    if (mine != theirs) return ranks;
  } else {
    // The best leaf's certificate is certificate(ranks) when it was written for it.
    std::vector<int64_t> written;
    if (!best_ || !best_->direct) written = certificate(ranks);
    const std::vector<int64_t>& theirs = best_ && best_->direct ? best_->cert : written;
    if (theirs.size() < sig_len_) return ranks;
    if (same < 0) {
      image_cert_.resize(sig_len_);
      ValueWriter w{image_cert_.data()};
      signature(current, w);
      if (!std::equal(image_cert_.begin(), image_cert_.end(), theirs.begin())) return ranks;
    }
    mine.reserve(theirs.size());
    structure_certificate(current, mine, theirs.data());
    append_original(current, mine);
    if (mine != theirs) return ranks;
  }
  keep_best_as(current);
  return current;
}

void CanonicalSearch::keep_best_as(const std::vector<int>& ranks) {
  if (!best_ || !want_form_) return;
  auto kept = std::make_shared<Leaf>(*best_);
  kept->serial = next_leaf_serial();
  kept->compared_serial = 0;
  if (!kept->ranks.empty()) kept->ranks = ranks;
  best_ = std::move(kept);
}

void CanonicalSearch::best_form(Leaf& out, LazyPath& lazy) {
  // Only the path and the certificate are compared (the lists keep their storage).
  out.path.clear();
  out.cert.clear();
  if (best_) {
    out.path.assign(best_->path.begin(), best_->path.end());
    out.cert.assign(best_->cert.begin(), best_->cert.end());
  }
  lazy.clear();
  lazy.signature_length = sig_len_;
  // The answer's certificate is the best leaf's (keep_current_order keeps it so).
  if (best_ && best_->seq.size() == out.path.size() && best_ranks_.size() == size_t(c_.n))
    for (int p : best_->seq) lazy.path_ranks.push_back(best_ranks_[size_t(p)]);
  lazy.at.assign(out.path.size(), -1);
  const bool small = sig_len_ * out.path.size() <= kEagerPathValues;
  // The form's run of each run of this search (-1: none yet).
  std::vector<int32_t> run_of(runs_.size(), -1);
  for (size_t i = 0; i < out.path.size(); ++i) {
    const PathInvariant& v = invariants_[size_t(out.path[i])];
    if (v.known || i == 0 || small) {
      out.path[i] = invariant_value(out.path[i]);
      continue;
    }
    if (v.run >= 0) {
      int32_t& run = run_of[size_t(v.run)];
      if (run < 0) {
        const DescentRun& r = runs_[size_t(v.run)];
        run = int32_t(lazy.run_at.size());
        lazy.starts.insert(lazy.starts.end(), r.start.begin(), r.start.end());
        lazy.run_at.push_back(lazy.positions.size());
        lazy.positions.insert(lazy.positions.end(), r.positions.begin(), r.positions.end());
      }
      lazy.at[i] = -2 - int64_t(lazy.steps.size());
      lazy.steps.emplace_back(run, v.step);
      continue;
    }
    lazy.at[i] = int64_t(lazy.ranks.size());
    const int* child = invariant_ranks_.data() + size_t(v.ranks_at);
    lazy.ranks.insert(lazy.ranks.end(), child, child + c_.n);
  }
}

void LazyPath::clear() {
  at.clear();
  ranks.clear();
  path_ranks.clear();
  starts.clear();
  positions.clear();
  run_at.clear();
  steps.clear();
  owner_ = next_replay_owner();
}

void LazyPath::child_ranks(const RankContext& c, size_t i, std::vector<int>& out) {
  const size_t n = size_t(c.n);
  if (at[i] >= 0) {
    out.assign(ranks.begin() + long(at[i]), ranks.begin() + long(at[i] + int64_t(n)));
    return;
  }
  const auto [run, step] = steps[size_t(-2 - at[i])];
  replay_step(c, owner_, run, starts.data() + size_t(run) * n, positions.data() + run_at[size_t(run)],
              size_t(step), out);
}

uint64_t CanonicalSearch::child_hash(const int* child) {
  if (!signature_ready_) prepare_signature();
  invariant_work_.assign(child, child + c_.n);
  ValueHash h;
  signature(invariant_work_, h);
  return h.h;
}

bool CanonicalSearch::plain_leaves(const std::vector<int>& start, bool tree) {
  return c_.n >= 2 && no_stereo_ &&
         ((diff_bonds_.empty() && diff_atom_pos_.empty()) || (tree && original_part_uniform(start)));
}

bool CanonicalSearch::original_part_uniform(const std::vector<int>& start) {
  const int n = c_.n;
  if (!original_ || int(start.size()) != n) return false;
  for (int r : start)
    if (r < 0 || r >= n) return false;
  std::vector<int64_t>& state = uniform_state_;
  state.assign(size_t(n), -1);
  for (int p = 0; p < n; ++p) {
    int64_t mine = 0;
    if (atom_row_[size_t(p)] >= 0) {
      const AtomRecord& o = original_->atoms[size_t(c_.atoms[size_t(p)])];
      mine = 1 + (int64_t(o.explicit_h) + 256) * 256 + int64_t(o.aromatic);
    }
    int64_t& cell = state[size_t(start[size_t(p)])];
    if (cell < 0) cell = mine;
    if (cell != mine) return false;
  }
  // (lower cell, higher cell, bond class, 0 or 1 + the original's fields) per bond.
  std::vector<std::array<int64_t, 4>>& kinds = uniform_kinds_;
  kinds.clear();
  const MoleculeGraph& g = c_.g;
  for (int32_t b : listed_bonds_) {
    const BondRecord& br = g.bonds[size_t(b)];
    const int32_t u = c_.position(br.atom1), v = c_.position(br.atom2);
    if (u < 0 || v < 0 || br.bond_type == BT_HYDROGEN) continue;
    int64_t fields = 0;
    if (original_->is_bond_live(b)) {
      const BondRecord& o = original_->bonds[size_t(b)];
      if (o.order != br.order || o.bond_type != br.bond_type || o.aromatic != br.aromatic)
        fields = 1 + (int64_t(o.order) << 16 | int64_t(o.bond_type) << 8 | int64_t(o.aromatic));
    }
    const int64_t cu = start[size_t(u)], cv = start[size_t(v)];
    kinds.push_back({std::min(cu, cv), std::max(cu, cv), bond_class(br), fields});
  }
  std::sort(kinds.begin(), kinds.end());
  for (size_t k = 1; k < kinds.size(); ++k)
    if (kinds[k][0] == kinds[k - 1][0] && kinds[k][1] == kinds[k - 1][1] &&
        kinds[k][2] == kinds[k - 1][2] && kinds[k][3] != kinds[k - 1][3])
      return false;
  return true;
}

int CanonicalSearch::single_out_lowest(std::vector<int>& ranks) {
  const int n = c_.n;
  cell_size_.assign(size_t(n), 0);
  for (int r : ranks) ++cell_size_[size_t(r)];
  int cell = -1;
  for (int r = 0; r < n && cell < 0; ++r)
    if (cell_size_[size_t(r)] >= 2) cell = r;
  int p = 0;
  while (ranks[size_t(p)] != cell) ++p;
  for (int q = 0; q < n; ++q) ranks[size_t(q)] += (ranks[size_t(q)] > cell ? 1 : 0) + (q == p ? 1 : 0);
  refine_individualized(c_.refine, RefineKey::CodeThenClass, ranks, p);
  return p;
}

std::vector<int> CanonicalSearch::descend(std::vector<int> ranks, bool want_form) {
  std::vector<uint64_t> path;
  std::vector<int> seq;
  while (!all_distinct_ranks(ranks)) {
    seq.push_back(single_out_lowest(ranks));
    // Each child's signature hash, hashed only when a comparison of forms needs it.
    if (want_form) path.push_back(lazy_invariant(ranks.data()));
  }
  if (want_form) {
    auto made = std::make_shared<Leaf>();
    made->path = std::move(path);
    made->seq = std::move(seq);
    structure_certificate(ranks, made->cert);
    append_original(ranks, made->cert);
    made->direct = true;
    best_ = std::move(made);
  }
  best_ranks_ = ranks;
  return ranks;
}

bool CanonicalSearch::has_original_differences() const {
  const MoleculeGraph& g = c_.g;
  int* known = c_.shared.original_bonds_differ;
  if (known && *known >= 0) {
    if (*known) return true;
  } else {
    bool differ = false;
    for (int32_t b : g.bond_slots()) {
      if (!original_->is_bond_live(b)) continue;
      const BondRecord& o = original_->bonds[size_t(b)];
      const BondRecord& p = g.bonds[size_t(b)];
      if (o.order != p.order || o.bond_type != p.bond_type || o.aromatic != p.aromatic) {
        differ = true;
        break;
      }
    }
    if (known) *known = differ;
    if (differ) return true;
  }
  for (int32_t a : c_.atoms) {
    if (!original_->is_atom_live(a)) continue;
    const AtomRecord& o = original_->atoms[size_t(a)];
    const AtomRecord& p = g.atoms[size_t(a)];
    if (o.explicit_h != p.explicit_h || o.aromatic != p.aromatic) return true;
  }
  return false;
}

}  // namespace quorvane::canonical
