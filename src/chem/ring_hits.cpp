/*
 * Tests a point against ring polygons, taking the rings from the caller's cache when one is given
 * and from a fresh find_sssr otherwise.
 */
#include "chem/ring_hits.h"

#include <stdexcept>

#include "chem/ring_cache.h"
#include "chem/sssr.h"

namespace quorvane {

namespace {

bool inside(const MoleculeGraph& g, const std::vector<int32_t>& ring, float x, float y) {
  bool in = false;
  // j starts at the last atom, so the edge that closes the ring is tested too.
  for (size_t i = 0, j = ring.size() - 1; i < ring.size(); j = i++) {
    const AtomRecord& a = g.atoms[size_t(ring[i])];
    const AtomRecord& b = g.atoms[size_t(ring[j])];
    // The two comparisons differ only when a.y and b.y differ, so a horizontal edge is skipped
    // before the division could see zero.
    if ((y < a.y) != (y < b.y) && x < (b.x - a.x) * (y - a.y) / (b.y - a.y) + a.x) in = !in;
  }
  return in;
}

}  // namespace

bool rings_at_point(const MoleculeGraph& graph, float x, float y, std::vector<std::vector<int32_t>>* rings,
                    RingCache* cache) {
  if (graph.live_atom_count < 3) return false;
  RingSet own;
  if (!cache) {
    try {
      own = find_sssr(graph);
    } catch (const std::exception&) {
      return false;  // a damaged graph answers "no ring" rather than failing the click
    }
  }
  bool any = false;
  for (const auto& ring : cache ? cached_sssr_quietly(graph, *cache) : own) {
    if (ring.size() < 3 || !inside(graph, ring, x, y)) continue;
    if (!rings) return true;
    rings->emplace_back(ring.begin(), ring.end());
    any = true;
  }
  return any;
}

}  // namespace quorvane
