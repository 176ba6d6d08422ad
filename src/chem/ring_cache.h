// The ring perception of one structure state, kept until the structure changes:
// the SSSR rings, the ring of each ring bond and the Kekulé orders of the
// aromatic rings. Layout, depiction, the edit operations and the canvas share
// one record instead of perceiving the same graph again.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "chem/sssr.h"

namespace quorvane {

struct RingCache {
  // Topology hash the Kekulé orders were computed for; 0 in a new cache.
  uint64_t hash = 0;
  // ring_perception_key of the graph the rings were perceived on.
  uint64_t ring_key = 0;
  // The first end of every ring bond then: ring atoms are listed along the
  // path from a bond's first end to its second.
  std::vector<std::pair<int32_t, int32_t>> ring_bond_starts;
  bool rings_valid = false;
  bool kekule_valid = false;
  RingSet rings;                                 // find_sssr
  std::map<int32_t, int> kekule;                 // compute_kekule_orders over rings
  // By bond slot: the index of the last ring holding both ends, -1 for a bond
  // on no ring (and none past the end).
  std::vector<int32_t> bond_ring;
  // ring_perception_key of a graph whose perception failed, and its error: the
  // same graph is not perceived again (every frame would otherwise retry).
  uint64_t failed_key = 0;
  std::string failure;
  // Why the last layout or depiction that used this record had to do without
  // ring perception (a structure the perception cannot handle); empty when it
  // had it. The record then holds no rings.
  std::string perception_error;
  // The atom classes the ring search ordered rings by (find_sssr's, one per atom
  // slot), for the graph whose ring_perception_key is class_key (0: none).
  uint64_t class_key = 0;
  std::vector<int64_t> atom_classes;
};

// The message shown for a structure drawn without its perception.
std::string perception_failure_message(const char* reason);

// Hash of what find_sssr reads apart from the direction of ring bonds: live
// atoms with element, charge and aromatic flag; live bonds with their two ends
// (either way round), order, type and aromatic flag. Coordinates, stereo marks,
// the direction of bonds on no ring and display records leave it unchanged.
uint64_t ring_perception_key(const MoleculeGraph& graph);
// The same with every other field aromaticity perception reads or writes
// (isotope, radical and stated hydrogens of atoms, the order of bond ends, the
// slot counts); never 0.
uint64_t perception_state_key(const MoleculeGraph& graph);
// The record's rings are those find_sssr gives for the graph: same key, and
// every ring bond still runs the same way.
bool ring_record_matches(const MoleculeGraph& graph, const RingCache& cache);

// The record's rings made current for the graph: find_sssr runs only when the
// ring key changed. An error of find_sssr passes through and leaves the rings
// as they were; it is remembered, and the same graph fails again at once.
const RingSet& cached_sssr(const MoleculeGraph& graph, RingCache& cache);
// The same, with an empty list where ring perception fails.
const RingSet& cached_sssr_quietly(const MoleculeGraph& graph, RingCache& cache);

// The whole record made current for the graph (rings, bond_ring, and the
// Kekulé orders, which are recomputed whenever the topology hash changed). It
// does not throw: where the perception fails the record holds no rings and its
// perception_error says why.
RingCache& update_ring_cache(const MoleculeGraph& graph, RingCache& cache);

// The record's atom classes, kept for `before`, carried over to `after`: the same
// graph with its atoms relabelled old -> new by `atoms` (by old slot, -1 for none). The next ring search on
// `after` then finds the rings a fresh one would, without the refinement.
// Anything else drops them.
void carry_ring_classes(const MoleculeGraph& before, const MoleculeGraph& after,
                        const std::vector<int32_t>& atoms, RingCache& cache);

// bond_ring for the record's rings.
void fill_bond_rings(const MoleculeGraph& graph, RingCache& cache);

// The ring a bond_ring list records for the bond; -1 for none.
inline int32_t bond_ring_index(const std::vector<int32_t>& bond_ring, int32_t bond) {
  return bond >= 0 && size_t(bond) < bond_ring.size() ? bond_ring[size_t(bond)] : -1;
}

}  // namespace quorvane
