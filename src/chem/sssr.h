// Smallest set of smallest rings: a cycle basis of the connection graph (live
// atoms, every live bond except hydrogen bonds) made of its smallest rings.
#pragma once

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "core/graph.h"

namespace quorvane {

// One ring as an atom cycle: atom i bonded to atom i+1, the last to the first.
using Ring = std::vector<int32_t>;
using RingSet = std::vector<Ring>;
struct RingCandidate {
  int32_t size = 0;
  Ring atoms;
  std::vector<int32_t> bonds;
  std::vector<int64_t> signature;
};

// Rings ordered by size, then signature. Throws std::runtime_error
// "SSSR found N rings, expected K" when the candidates do not reach the cycle rank.
RingSet find_sssr(const MoleculeGraph& graph);
// The same with the atom classes the search orders rings by (one per atom slot,
// -1 for dead slots): given (one per slot) they are used instead of refining
// again, else the search leaves those it computed there (none when it needed
// none). The classes do not depend on atom ids, so those of a graph carried
// through a relabelling of its atoms are the relabelled graph's.
RingSet find_sssr(const MoleculeGraph& graph, std::vector<int64_t>& classes);
// The same rings where their order and the start and direction of each do not
// matter: a graph whose every block on a cycle is a single plain cycle gets
// those cycles without the search (and without its atom classes); any other
// graph gets find_sssr's list. With fused_pairs a block of two fused rings
// whose shared path is shorter than both others (naphthalene, indole,
// norbornane) gets its two rings without the search too, and only the set of
// rings is find_sssr's.
RingSet sssr_in_any_order(const MoleculeGraph& graph, bool fused_pairs = false);
// Calls of find_sssr so far on the calling thread: tests count the ring
// perceptions of a path with it, whatever other threads (the template loader,
// layouts off the frame) perceive meanwhile.
uint64_t sssr_perception_count();
// Words of ring bond sets the search's test of independent rings has read so far
// on the calling thread: tests watch it grow with the rings, not their square.
uint64_t ring_basis_words();

// Bond i joins ring atom i and i+1 (the last closes the ring); a pair without a
// bond adds nothing, so the result is then shorter than the ring.
std::vector<int32_t> ring_bonds(const MoleculeGraph& graph, const Ring& ring);
// The same into `out` (cleared first; its storage is reused).
void ring_bonds_into(const MoleculeGraph& graph, const Ring& ring, std::vector<int32_t>& out);

// Connected components of the live atoms through connection bonds.
int32_t component_count(const MoleculeGraph& graph);

}  // namespace quorvane
