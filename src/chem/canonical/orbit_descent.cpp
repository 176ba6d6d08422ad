#include "chem/canonical/orbit_descent.h"

#include <algorithm>

#include "core/union_find.h"

namespace quorvane::canonical {

namespace {

// An automorphism of the coloured graph that keeps every class of the descent's
// partition and takes one position to another, found as the identity wherever
// it can be: only the positions it moves are looked at, so a ring flip costs the
// ring. Each moved position's arcs go to unused arcs of its image with the same
// code, far ends kept where they are when they may be, else sent to the first
// far end of their class that is no image yet; an image left without one of its
// own takes a moved position of its class that is no image yet. Every arc of a moved
// position is checked, and arcs between positions that stay are kept, so a map
// that completes is an automorphism; a wrong choice on the way gives false.
class LocalAutomorphism {
 public:
  bool find(const RefineGraph& g, const PartitionDescent& part, int32_t from, int32_t to);

  // Calls join(p, image) for every position the last map found moves.
  template <class Join>
  void each_move(Join join) const {
    for (int32_t p : touched_)
      if (image_[size_t(p)] >= 0 && image_[size_t(p)] != p) join(p, image_[size_t(p)]);
  }

 private:
  void note(int32_t p) {
    if (image_[size_t(p)] < 0 && source_[size_t(p)] < 0) touched_.push_back(p);
  }
  void assign(int32_t p, int32_t q);
  // The arcs of moved position x against those of its image.
  bool match_arcs(int32_t x);

  const RefineGraph* g_ = nullptr;
  const PartitionDescent* part_ = nullptr;
  std::vector<int32_t> image_, source_, touched_, queue_, open_;
};

// The orbits the maps found at one node join, over positions; emptied per node
// by undoing what it joined (path halving moves only positions joined).
class Orbits {
 public:
  void clear(size_t n);
  int32_t root(int32_t p) { return union_find_root(up_, p); }
  void join(int32_t p, int32_t q);

 private:
  std::vector<int32_t> up_, joined_;
};

}  // namespace

bool LocalAutomorphism::find(const RefineGraph& g, const PartitionDescent& part, int32_t from,
                             int32_t to) {
  g_ = &g;
  part_ = &part;
  const size_t n = size_t(g.size());
  if (image_.size() < n) {
    image_.assign(n, -1);
    source_.assign(n, -1);
  }
  for (int32_t p : touched_) image_[size_t(p)] = source_[size_t(p)] = -1;
  touched_.clear();
  queue_.clear();
  open_.clear();
  if (part.class_start(from) != part.class_start(to)) return false;
  assign(from, to);
  // A position once mapped stays mapped, so the scan for images without an
  // image of their own goes on from where it stopped.
  for (size_t head = 0, scan = 0;;) {
    while (head < queue_.size())
      if (!match_arcs(queue_[head++])) return false;
    while (scan < touched_.size() &&
           !(source_[size_t(touched_[scan])] >= 0 && image_[size_t(touched_[scan])] < 0))
      ++scan;
    if (scan == touched_.size()) return true;
    const int32_t pending = touched_[scan];
    int32_t target = -1;
    for (int32_t p : open_)
      if (source_[size_t(p)] < 0 && p != pending &&
          part.class_start(p) == part.class_start(pending)) {
        target = p;
        break;
      }
    if (target < 0) return false;
    assign(pending, target);
  }
}

void LocalAutomorphism::assign(int32_t p, int32_t q) {
  note(p);
  note(q);
  image_[size_t(p)] = q;
  source_[size_t(q)] = p;
  if (p == q) return;
  queue_.push_back(p);
  if (source_[size_t(p)] < 0) open_.push_back(p);
}

bool LocalAutomorphism::match_arcs(int32_t x) {
  const int32_t y = image_[size_t(x)];
  const RefineArc* arcs = g_->arcs.data();
  const int32_t xb = g_->offsets[size_t(x)], yb = g_->offsets[size_t(y)];
  const int32_t d = g_->offsets[size_t(x) + 1] - xb;
  if (g_->offsets[size_t(y) + 1] - yb != d || d > 64) return false;
  uint64_t used = 0;
  for (int32_t i = 0; i < d; ++i) {
    const RefineArc& a = arcs[xb + i];
    const int32_t u = a.far;
    int32_t j = -1;
    if (image_[size_t(u)] >= 0) {
      for (int32_t k = 0; k < d && j < 0; ++k)
        if (!(used >> k & 1) && arcs[yb + k].far == image_[size_t(u)] &&
            arcs[yb + k].code == a.code)
          j = k;
    } else {
      const int32_t label = part_->class_start(u);
      for (int32_t k = 0; k < d; ++k) {
        const RefineArc& b = arcs[yb + k];
        if (used >> k & 1 || b.code != a.code || source_[size_t(b.far)] >= 0 ||
            part_->class_start(b.far) != label)
          continue;
        if (j < 0 || b.far == u) j = k;
        if (b.far == u) break;
      }
      if (j >= 0) assign(u, arcs[yb + j].far);
    }
    if (j < 0) return false;
    used |= uint64_t(1) << j;
  }
  return true;
}

void Orbits::clear(size_t n) {
  for (int32_t p : joined_) up_[size_t(p)] = p;
  joined_.clear();
  for (size_t p = up_.size(); p < n; ++p) up_.push_back(int32_t(p));
}

void Orbits::join(int32_t p, int32_t q) {
  p = root(p);
  q = root(q);
  if (p == q) return;
  up_[size_t(q)] = p;
  joined_.push_back(q);
}

namespace {

// Whether the first leaves below the node with `from` and with `to` singled out
// (each found as the descent finds its own) match the coloured graph onto
// itself; `map` receives their map (position -> image). Where the maps grown from one pair guess
// wrong (in a cage every atom could go anywhere), the leaves decide every
// choice, and for classes that are orbits they are images of each other.
bool leaves_map_onto(const RankContext& c, const PartitionDescent& part, int32_t from, int32_t to,
                     std::vector<int32_t>& map) {
  thread_local PartitionDescent sides[2];
  thread_local std::vector<int> leaf_from, leaf_to, at, sizes[2];
  const int32_t positions[2] = {from, to};
  // The children first: where their classes differ in size, no automorphism
  // takes one position to the other (the usual way a class that is no orbit
  // shows), and no leaf is sought.
  for (int k = 0; k < 2; ++k) {
    leaf_from.resize(size_t(c.n));
    for (int x = 0; x < c.n; ++x) leaf_from[size_t(x)] = part.class_start(x);
    sides[k].start(c.refine, RefineKey::CodeThenClass, leaf_from);
    sides[k].individualize(positions[k]);
    sizes[k].assign(size_t(c.n), 0);
    for (int x = 0; x < c.n; ++x) ++sizes[k][size_t(sides[k].class_start(x))];
  }
  if (sizes[0] != sizes[1]) return false;
  auto leaf_below = [&](PartitionDescent& side, std::vector<int>& out) {
    for (int32_t cell; (cell = side.lowest_tied_class()) >= 0;) {
      const std::span<const int32_t> members = side.members(cell);
      side.individualize(*std::min_element(members.begin(), members.end()));
    }
    out.resize(size_t(c.n));
    for (int x = 0; x < c.n; ++x) out[size_t(x)] = side.class_start(x);
  };
  leaf_below(sides[0], leaf_from);
  leaf_below(sides[1], leaf_to);
  at.resize(size_t(c.n));
  for (int y = 0; y < c.n; ++y) at[size_t(leaf_to[size_t(y)])] = y;
  const RefineGraph& g = c.refine;
  for (int x = 0; x < c.n; ++x) {
    const int y = at[size_t(leaf_from[size_t(x)])];
    const int32_t xb = g.offsets[size_t(x)], xe = g.offsets[size_t(x) + 1];
    const int32_t yb = g.offsets[size_t(y)], ye = g.offsets[size_t(y) + 1];
    if (xe - xb != ye - yb || xe - xb > 64) return false;
    uint64_t used = 0;
    for (int32_t i = xb; i < xe; ++i) {
      const int32_t image = at[size_t(leaf_from[size_t(g.arcs[size_t(i)].far)])];
      int32_t j = yb;
      while (j < ye && (used >> (j - yb) & 1 || g.arcs[size_t(j)].far != image ||
                        g.arcs[size_t(j)].code != g.arcs[size_t(i)].code))
        ++j;
      if (j == ye) return false;
      used |= uint64_t(1) << (j - yb);
    }
  }
  map.resize(size_t(c.n));
  for (int x = 0; x < c.n; ++x) map[size_t(x)] = at[size_t(leaf_from[size_t(x)])];
  return true;
}

// chain's maps for the class `members` that p was singled out of: the maps
// found there (in `found`, n values each) taken from p along the orbit, each
// member's the product of those on its way; false when they do not reach every
// member.
bool note_level(StabilizerChain& chain, int32_t p, std::span<const int32_t> members,
                const std::vector<int32_t>& found, size_t n) {
  chain.size *= members.size();
  chain.base.push_back(p);
  chain.members.emplace_back(members.begin(), members.end());
  std::vector<std::vector<int32_t>>& maps = chain.maps.emplace_back(members.size());
  std::vector<int32_t>& to_p =
      maps[size_t(std::find(members.begin(), members.end(), p) - members.begin())];
  to_p.resize(n);
  for (size_t x = 0; x < n; ++x) to_p[x] = int32_t(x);
  std::vector<const std::vector<int32_t>*> queue{&to_p};
  for (size_t head = 0; head < queue.size(); ++head)
    for (size_t k = 0; k * n < found.size(); ++k) {
      const int32_t* s = found.data() + k * n;
      const std::vector<int32_t>& u = *queue[head];
      const int32_t y = s[u[size_t(p)]];
      std::vector<int32_t>& to_y =
          maps[size_t(std::find(members.begin(), members.end(), y) - members.begin())];
      if (!to_y.empty()) continue;
      to_y.resize(n);
      for (size_t x = 0; x < n; ++x) to_y[x] = s[u[x]];
      queue.push_back(&to_y);
    }
  return queue.size() == members.size();
}

}  // namespace

bool level_is_orbit(const RankContext& c, const PartitionDescent& part, int32_t p,
                    std::span<const int32_t> members, bool by_leaves, std::vector<int32_t>* found) {
  thread_local LocalAutomorphism local;
  thread_local Orbits orbits;
  thread_local std::vector<int32_t> map;
  const size_t n = size_t(c.n);
  // A member already joined to p by the maps found here needs none of its own.
  orbits.clear(n);
  if (found) found->clear();
  for (int32_t q : members) {
    if (orbits.root(q) == orbits.root(p)) continue;
    if (local.find(c.refine, part, p, q)) {
      local.each_move([&](int32_t x, int32_t y) { orbits.join(x, y); });
      if (found) {
        map.resize(n);
        for (size_t x = 0; x < n; ++x) map[x] = int32_t(x);
        local.each_move([&](int32_t x, int32_t y) { map[size_t(x)] = y; });
      }
    } else if (by_leaves && leaves_map_onto(c, part, p, q, map)) {
      for (size_t x = 0; x < n; ++x) orbits.join(int32_t(x), map[x]);
    } else {
      return false;
    }
    if (found) found->insert(found->end(), map.begin(), map.end());
  }
  return true;
}

bool descend_through_orbits(const RankContext& c, const std::vector<int>& start, bool check_orbits,
                            std::vector<int>& leaf, StabilizerChain* chain) {
  thread_local PartitionDescent part;
  thread_local std::vector<int32_t> found;
  if (chain) {
    const size_t limit = chain->limit, least = chain->least;
    *chain = StabilizerChain();
    chain->limit = limit;
    chain->least = least;
    // The classes along the way bound the automorphisms (they are their number
    // when the classes are orbits): the descent alone tells, before any is sought.
    if (!part.start(c.refine, RefineKey::CodeThenClass, start)) return false;
    size_t bound = 1;
    for (int32_t cell; (cell = part.lowest_tied_class()) >= 0;) {
      const std::span<const int32_t> members = part.members(cell);
      bound *= members.size();
      if (bound > limit) return false;
      part.individualize(*std::min_element(members.begin(), members.end()));
    }
    if (bound < least) return false;
  }
  if (!part.start(c.refine, RefineKey::CodeThenClass, start)) return false;
  const size_t n = size_t(c.n);
  for (int32_t cell; (cell = part.lowest_tied_class()) >= 0;) {
    const std::span<const int32_t> members = part.members(cell);
    const int32_t p = *std::min_element(members.begin(), members.end());
    if (check_orbits) {
      if (!level_is_orbit(c, part, p, members, true, chain ? &found : nullptr)) return false;
      if (chain && !note_level(*chain, p, members, found, n)) return false;
    }
    part.individualize(p);
  }
  leaf.resize(size_t(c.n));
  for (int p = 0; p < c.n; ++p) leaf[size_t(p)] = part.class_start(p);
  return true;
}

}  // namespace quorvane::canonical
