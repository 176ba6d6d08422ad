// Circular 64-bit hashes of atom environments, one per atom and radius, in the
// manner of Morgan fingerprints; the pKa code compares C-H sites through them.
#pragma once

#include <cstdint>
#include <vector>

#include "core/graph.h"

namespace quorvane {

// Layer r holds one hash per atom slot; dead and hydrogen atoms hold 0.
using AtomHashLayers = std::vector<std::vector<uint64_t>>;

// The combining step: (h XOR (v + golden ratio + (h << 6) + (h >> 2))) times the
// 64-bit MurmurHash3 finalisation constant, wrapping.
uint64_t env_hash_step(uint64_t h, uint64_t v);

// Layers 0 to radius; throws std::invalid_argument for a negative radius.
AtomHashLayers atom_environment_hashes(const MoleculeGraph& graph, int radius);

// Shells: the site's hashes at radii 0 to 6. Neighbourhood: for every heavy atom
// within three bonds (the site included), step(radius-1 hash, distance), sorted.
// Both are cleared first and stay empty for a dead site or fewer than 7 layers.
void site_environment(const MoleculeGraph& graph, const AtomHashLayers& layers, int32_t site,
                      std::vector<uint64_t>& shells, std::vector<uint64_t>& neighbourhood);

}  // namespace quorvane
