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
#include <span>
#include <vector>

#include "chem/canonical/rank_context.h"

namespace quorvane::canonical {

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

// One level of such a descent: whether every member of the class `members` of
// `part` that p is singled out of is an image of p under an automorphism found
// for the node, each member not yet joined to p by the maps found before tried
// with a local automorphism and, with `by_leaves`, where none is found, with the
// first leaves below the two. With `found` every map found (n values each) is
// kept there, in member order.
bool level_is_orbit(const RankContext& c, const PartitionDescent& part, int32_t p,
                    std::span<const int32_t> members, bool by_leaves, std::vector<int32_t>* found);

}  // namespace quorvane::canonical
