// The canonical search's first leaf reached without the search. Where every
// class the descent splits is an orbit of the automorphisms that keep the node's
// classes, every other leaf is an image of the first, and a structure without
// stored stereo (whose leaves differ by nothing else) takes that leaf. The
// descent keeps one partition and refines it in place, so a structure with many
// independent symmetries (a chain of rings, each of which flips) costs about its
// size, not its size times its depth.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "chem/canonical/rank_context.h"
#include "core/union_find.h"

namespace quorvane::canonical {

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

// The automorphisms of the coloured graph the descent met, as a chain of
// stabilisers: per level the position singled out, the class it was singled out
// of (an orbit of the automorphisms that fix the positions singled out before)
// and, per member q of it, a map (n values, position -> image) that takes the
// position to q and fixes those before. Every automorphism is one product of a
// map per level, so there are `size` of them.
struct StabilizerChain {
  // Most automorphisms kept, and fewest: a chain of fewer is not made.
  size_t limit = 0;
  size_t least = 0;
  size_t size = 1;
  std::vector<int32_t> base;
  std::vector<std::vector<int32_t>> members;
  std::vector<std::vector<std::vector<int32_t>>> maps;
};

// The ranks of the first leaf below the refined classes `start`, the lowest
// position of the lowest tied class singled out until no class is tied; true
// when it is known to be the only leaf up to automorphism. With check_orbits
// false the caller knows (a coloured tree); otherwise each other member of a
// class singled out of must be the image of that position under an
// automorphism found for the node, and false comes back (leaf undefined) as
// soon as one is not found. With `chain` (and check_orbits) the maps are kept
// there, and false comes back at once when the classes along the descent
// allow more than its limit or fewer than its least.
bool descend_through_orbits(const RankContext& c, const std::vector<int>& start, bool check_orbits,
                            std::vector<int>& leaf, StabilizerChain* chain = nullptr);

}  // namespace quorvane::canonical
