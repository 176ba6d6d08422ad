/*
 * Hashes each heavy atom from its own properties, then widens the hash by one bond per layer, so
 * layer r reflects what lies within r bonds. atom_environment_hashes builds each layer from the
 * one before; site_environment only reads them, so its caller must have built them from the same
 * graph with a radius of at least 6. The values are combined through env_hash_step, whose result
 * depends on the order of its inputs, so neighbour values are sorted before they are folded in.
 */
#include "chem/atom_env_hash.h"

#include <algorithm>
#include <stdexcept>

#include "chem/ch_sites.h"

namespace quorvane {

namespace {

constexpr uint64_t kSeed = 0x14650FB0739D0383ull;
constexpr int kShells = 7;
constexpr int kNeighbourhoodDepth = 3;

// Signed inputs enter sign-extended to 64 bits.
uint64_t widen(int64_t v) { return uint64_t(v); }

}  // namespace

uint64_t env_hash_step(uint64_t h, uint64_t v) {
  return (h ^ (v + 0x9E3779B97F4A7C15ull + (h << 6) + (h >> 2))) * 0xFF51AFD7ED558CCDull;
}

AtomHashLayers atom_environment_hashes(const MoleculeGraph& graph, int radius) {
  if (radius < 0) throw std::invalid_argument("hash radius must not be negative");
  const size_t slots = size_t(graph.atom_slot_count);
  AtomHashLayers layers(size_t(radius) + 1, std::vector<uint64_t>(slots, 0));
  std::vector<int32_t> heavy;
  std::vector<std::vector<std::pair<int32_t, int>>> neighbours(slots);
  for (int32_t a : graph.atom_slots()) {
    const AtomRecord& rec = graph.atoms[size_t(a)];
    // Hydrogens get no hash of their own; they enter through the hydrogen count folded into the
    // heavy atom below.
    if (rec.elem == 1) continue;
    heavy.push_back(a);
    neighbours[size_t(a)] = heavy_neighbors(graph, a, -1);
    uint64_t h = kSeed;
    h = env_hash_step(h, widen(rec.elem));
    h = env_hash_step(h, rec.aromatic ? 1 : 0);
    // The offset keeps small negative charges non-negative before widening: -1 enters as 7, +1 as
    // 9.
    h = env_hash_step(h, widen(int64_t(rec.charge) + 8));
    h = env_hash_step(h, widen(total_hydrogens(graph, a)));
    h = env_hash_step(h, uint64_t(neighbours[size_t(a)].size()));
    layers[0][size_t(a)] = h;
  }
  std::vector<uint64_t> values;
  for (int r = 1; r <= radius; ++r) {
    const std::vector<uint64_t>& prev = layers[size_t(r - 1)];
    std::vector<uint64_t>& cur = layers[size_t(r)];
    for (int32_t j : heavy) {
      values.clear();
      for (const auto& [n, code] : neighbours[size_t(j)])
        values.push_back(env_hash_step(widen(code), prev[size_t(n)]));
      // Neighbour order in the graph must not affect the hash. Equal values stay, so two identical
      // neighbours count twice.
      std::sort(values.begin(), values.end());
      uint64_t h = env_hash_step(prev[size_t(j)], widen(r));
      for (uint64_t v : values) h = env_hash_step(h, v);
      cur[size_t(j)] = h;
    }
  }
  return layers;
}

void site_environment(const MoleculeGraph& graph, const AtomHashLayers& layers, int32_t site,
                      std::vector<uint64_t>& shells, std::vector<uint64_t>& neighbourhood) {
  shells.clear();
  neighbourhood.clear();
  if (!graph.is_atom_live(site) || layers.size() < size_t(kShells)) return;
  for (const auto& layer : layers)
    if (layer.size() <= size_t(site)) return;
  for (int r = 0; r < kShells; ++r) shells.push_back(layers[size_t(r)][size_t(site)]);

  std::vector<int> distance(size_t(graph.atom_slot_count), -1);
  std::vector<int32_t> frontier{site};
  distance[size_t(site)] = 0;
  neighbourhood.push_back(env_hash_step(layers[1][size_t(site)], 0));
  for (int d = 1; d <= kNeighbourhoodDepth && !frontier.empty(); ++d) {
    std::vector<int32_t> next;
    for (int32_t a : frontier)
      for (const auto& [n, code] : heavy_neighbors(graph, a, -1)) {
        (void)code;
        // Breadth-first search reaches an atom first by a shortest path, so in a three-membered
        // ring both neighbours stay at distance 1 and no atom enters twice.
        if (distance[size_t(n)] >= 0) continue;
        distance[size_t(n)] = d;
        next.push_back(n);
        neighbourhood.push_back(env_hash_step(layers[1][size_t(n)], uint64_t(d)));
      }
    frontier = std::move(next);
  }
  std::sort(neighbourhood.begin(), neighbourhood.end());
}

}  // namespace quorvane
