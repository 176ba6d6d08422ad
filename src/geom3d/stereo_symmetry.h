// Whether two stereo configurations of one constitution are the same stereoisomer
// under the graph's symmetries (automorphisms respecting atom classes and bond
// orders, terminal atoms assigned greedily).
#pragma once

#include <cstdint>
#include <vector>

#include "core/graph.h"

namespace quorvane {

// Image id per atom slot of each automorphism (-1 for dead slots); at most limit.
std::vector<std::vector<int>> automorphisms(const MoleculeGraph& graph, const std::vector<uint64_t>& classes,
                                            size_t limit);
// 0 when first is an even permutation of second, 1 when odd, -1 when an entry is
// missing (core/wedge_parity.h has the three- and four-neighbour form for parities).
int neighbour_permutation_parity(const std::vector<int>& first, const std::vector<int>& second);
std::vector<uint8_t> canonical_stereo_configuration(const MoleculeGraph& graph, const std::vector<int>& centres,
                                                    const std::vector<int>& bonds, const std::vector<uint8_t>& bits,
                                                    const std::vector<std::vector<int>>& permutations);
// True when b's parities and double-bond marks equal a's up to an automorphism of a.
bool stereo_symmetry_check(const MoleculeGraph& a, const MoleculeGraph& b);

}  // namespace quorvane
