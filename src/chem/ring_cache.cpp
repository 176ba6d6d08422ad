#include "chem/ring_cache.h"

#include <algorithm>
#include <exception>
#include <new>
#include <stdexcept>
#include <utility>

#include "chem/kekule_patterns.h"
#include "core/adjacency_table.h"
#include "core/checksums.h"

namespace quorvane {

namespace {

// The hash behind both keys. The ring search reads element, charge and aromatic
// flag of each atom and each bond's ends either way round, order, type and
// aromatic flag; perception also reads isotopes, radicals and stated hydrogens,
// and writes which end comes first.
template <bool kPerception>
uint64_t structure_key(const MoleculeGraph& graph) {
  Fnv1a64 h;
  auto mix = [&h](uint64_t v) { h.word(v); };
  if (kPerception) mix(uint64_t(uint32_t(graph.atom_slot_count)) << 32 | uint32_t(graph.bond_slot_count));
  for (int32_t id : graph.atom_slots()) {
    const AtomRecord& a = graph.atoms[size_t(id)];
    mix(uint64_t(uint32_t(id)));
    uint64_t v = uint64_t(uint16_t(a.elem)) | uint64_t(uint8_t(a.charge)) << 16 | uint64_t(a.aromatic ? 1 : 0) << 24;
    if (kPerception)
      v |= uint64_t(uint16_t(a.iso)) << 32 | uint64_t(a.radical) << 48 | uint64_t(uint8_t(a.explicit_h)) << 56;
    mix(v);
  }
  mix(0x9e3779b97f4a7c15ULL);
  for (int32_t id : graph.bond_slots()) {
    const BondRecord& b = graph.bonds[size_t(id)];
    mix(uint64_t(uint32_t(id)));
    const int32_t lo = kPerception ? b.atom1 : std::min(b.atom1, b.atom2);
    const int32_t hi = kPerception ? b.atom2 : std::max(b.atom1, b.atom2);
    mix(uint64_t(uint32_t(lo)) | uint64_t(uint32_t(hi)) << 32);
    mix(uint64_t(b.order) | uint64_t(b.bond_type) << 8 | uint64_t(b.aromatic ? 1 : 0) << 16);
  }
  return h.value;
}

}  // namespace

uint64_t ring_perception_key(const MoleculeGraph& graph) { return structure_key<false>(graph); }

uint64_t perception_state_key(const MoleculeGraph& graph) {
  const uint64_t key = structure_key<true>(graph);
  return key == 0 ? 1 : key;
}

namespace {

// ring_record_matches for a graph whose ring key is `key`.
bool record_matches(const MoleculeGraph& graph, const RingCache& cache, uint64_t key) {
  if (!cache.rings_valid || cache.ring_key != key) return false;
  for (const auto& [bond, start] : cache.ring_bond_starts)
    if (graph.bonds[size_t(bond)].atom1 != start) return false;
  return true;
}

}  // namespace

bool ring_record_matches(const MoleculeGraph& graph, const RingCache& cache) {
  return cache.rings_valid && record_matches(graph, cache, ring_perception_key(graph));
}

void fill_bond_rings(const MoleculeGraph& graph, RingCache& cache) {
  cache.ring_bond_starts.clear();
  // The ring each atom was last seen on, in place of a set of every ring's atoms.
  std::vector<int32_t> on_ring(size_t(std::max(graph.atom_slot_count, 0)), -1);
  std::vector<int32_t>& ring_of = cache.bond_ring;
  ring_of.assign(size_t(std::max(graph.bond_slot_count, 0)), -1);
  auto member = [&on_ring](int32_t a, int32_t ring) {
    return a >= 0 && size_t(a) < on_ring.size() && on_ring[size_t(a)] == ring;
  };
  size_t ring_bonds = 0;
  for (size_t i = 0; i < cache.rings.size(); ++i) {
    const Ring& ring = cache.rings[i];
    for (int32_t a : ring)
      if (a >= 0 && size_t(a) < on_ring.size()) on_ring[size_t(a)] = int32_t(i);
    for (int32_t a : ring) {
      if (!graph.is_atom_live(a)) continue;
      for (const auto [b, other] : bonds_at(graph, a)) {
        (void)other;
        const BondRecord& br = graph.bonds[size_t(b)];
        if (!member(br.atom1, int32_t(i)) || !member(br.atom2, int32_t(i))) continue;
        if (ring_of[size_t(b)] < 0) ++ring_bonds;
        ring_of[size_t(b)] = int32_t(i);
      }
    }
  }
  // A bond joining two atoms of one ring lies on a cycle, and every bond on a
  // cycle lies in some ring of the SSSR: these are the bonds whose direction
  // the search reads.
  cache.ring_bond_starts.reserve(ring_bonds);
  for (size_t b = 0; b < ring_of.size(); ++b)
    if (ring_of[b] >= 0) cache.ring_bond_starts.emplace_back(int32_t(b), graph.bonds[b].atom1);
}

const RingSet& cached_sssr(const MoleculeGraph& graph, RingCache& cache) {
  const uint64_t key = ring_perception_key(graph);
  if (record_matches(graph, cache, key)) return cache.rings;
  if (key == cache.failed_key && !cache.failure.empty()) throw std::runtime_error(cache.failure);
  RingSet rings;
  // Classes kept for this very graph (carried through a renumbering) spare the
  // search its refinement; the search leaves the ones it used for next time.
  std::vector<int64_t> classes;
  if (cache.class_key == key) classes = std::move(cache.atom_classes);
  cache.class_key = 0;
  cache.atom_classes.clear();
  try {
    rings = find_sssr(graph, classes);
  } catch (const std::bad_alloc&) {
    throw;
  } catch (const std::exception& e) {
    cache.failed_key = key;
    cache.failure = e.what();
    throw;
  }
  cache.rings = std::move(rings);
  cache.ring_key = key;
  if (!classes.empty()) {
    cache.atom_classes = std::move(classes);
    cache.class_key = key;
  }
  cache.rings_valid = true;
  cache.kekule_valid = false;
  fill_bond_rings(graph, cache);
  return cache.rings;
}

const RingSet& cached_sssr_quietly(const MoleculeGraph& graph, RingCache& cache) {
  static const RingSet none;
  try {
    return cached_sssr(graph, cache);
  } catch (const std::exception&) {
    return none;
  }
}

RingCache& update_ring_cache(const MoleculeGraph& graph, RingCache& cache) {
  const uint64_t h = graph.topology_hash();
  if (cache.kekule_valid && cache.rings_valid && cache.hash == h) return cache;
  try {
    cached_sssr(graph, cache);
    cache.kekule = compute_kekule_orders(graph, cache.rings);
  } catch (const std::exception& e) {
    // Drawn and edited without rings; the same graph is not perceived again.
    cache.rings.clear();
    cache.bond_ring.clear();
    cache.ring_bond_starts.clear();
    cache.kekule.clear();
    cache.rings_valid = cache.kekule_valid = false;
    cache.perception_error = perception_failure_message(e.what());
    return cache;
  }
  cache.kekule_valid = true;
  cache.hash = h;
  cache.perception_error.clear();
  return cache;
}

void carry_ring_classes(const MoleculeGraph& before, const MoleculeGraph& after,
                        const std::vector<int32_t>& atoms, RingCache& cache) {
  if (cache.class_key == 0 || cache.class_key != ring_perception_key(before) ||
      cache.atom_classes.size() != size_t(before.atom_slot_count)) {
    cache.class_key = 0;
    cache.atom_classes.clear();
    return;
  }
  std::vector<int64_t> carried(size_t(after.atom_slot_count), -1);
  size_t placed = 0;
  for (int32_t a : before.atom_slots()) {
    const int32_t n = size_t(a) < atoms.size() ? atoms[size_t(a)] : -1;
    if (n < 0 || !after.is_atom_live(n) || carried[size_t(n)] >= 0) break;
    carried[size_t(n)] = cache.atom_classes[size_t(a)];
    ++placed;
  }
  if (placed != size_t(before.live_atom_count) || placed != size_t(after.live_atom_count)) {
    cache.class_key = 0;
    cache.atom_classes.clear();
    return;
  }
  cache.atom_classes = std::move(carried);
  cache.class_key = ring_perception_key(after);
}

std::string perception_failure_message(const char* reason) {
  return std::string("Drawn without ring perception: ") + (reason && *reason ? reason : "unknown error");
}

}  // namespace quorvane
