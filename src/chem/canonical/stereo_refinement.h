// Splitting classes the constitution leaves tied by stored stereo: atom parities,
// cumulene and double-bond configurations read against the ranks of their
// references.
#pragma once

#include <cstdint>
#include <vector>

#include "chem/canonical/rank_context.h"

namespace quorvane::canonical {

// Positions in tied classes (those that share their value with another).
int count_tied_ranks(const std::vector<int>& ranks);

// Splits tied classes of `ranks` (a refinement result on `invariants`) by stored
// parities, cumulene and double-bond configurations, a few passes at most; ranks and
// invariants are updated in place when a pass helps, and the ranks returned.
std::vector<int> refine_with_stereo(const RankContext& c, std::vector<int>& ranks,
                                    RankInvariants& invariants);

// A parity value 1 or 2 turned over.
inline uint8_t flip12(uint8_t v) { return v == 1 ? 2 : 1; }
// Parity of the permutation that sorts `v` (all values distinct).
bool odd_permutation(std::vector<int64_t> v);
bool all_distinct(std::vector<int64_t> v);

}  // namespace quorvane::canonical
