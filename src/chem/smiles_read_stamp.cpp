#include "chem/smiles_read_stamp.h"

#include <algorithm>
#include <exception>

#include "chem/aromaticity.h"
#include "chem/canonical/renumber_pass.h"
#include "chem/canonical_renumber.h"
#include "chem/ring_inputs.h"
#include "core/adjacency_table.h"

namespace quorvane {

bool smiles_stamp_shape(const MoleculeGraph& graph) {
  if (graph.live_atom_count == 0 || graph.live_atom_count != graph.atom_slot_count ||
      graph.live_bond_count != graph.bond_slot_count)
    return false;
  if (!graph.stereo_elements.empty() || graph.has_stereo_groups()) return false;
  for (int32_t b : graph.bond_slots())
    if (graph.bonds[size_t(b)].stereo != BS_NONE) return false;
  return true;
}

namespace {

// Whether every connected part holds one run of consecutive ids. The ranking
// orders atoms by refined class first, so the parts of a salt interleave unless
// their classes do not (a counter-ion of an element the rest lacks).
// The parts are those of molecule_components, walked here without listing them.
bool parts_in_runs(const MoleculeGraph& graph) {
  thread_local std::vector<uint8_t> seen;
  thread_local std::vector<int32_t> stack;
  seen.assign(size_t(graph.atom_slot_count), 0);
  int32_t parts = 0;
  bool runs = true;
  for (int32_t start : graph.atom_slots()) {
    if (seen[size_t(start)]) continue;
    ++parts;
    int32_t lo = start, hi = start, count = 0;
    seen[size_t(start)] = 1;
    stack.assign(1, start);
    while (!stack.empty()) {
      const int32_t a = stack.back();
      stack.pop_back();
      ++count;
      lo = std::min(lo, a);
      hi = std::max(hi, a);
      for (const auto [b, n] : bonds_at(graph, a)) {
        (void)b;
        if (!seen[size_t(n)]) {
          seen[size_t(n)] = 1;
          stack.push_back(n);
        }
      }
    }
    runs = runs && hi - lo + 1 == count;
  }
  return parts == 1 || runs;
}

// The last SMILES read on this thread, as its writer may need it: the stamp it
// gave its result (0 for none) or, for a result not stamped, that result's
// canonical_order_key (0 for none); whether `fields` hold its perception, by
// slot of the result; its rings by the result's ids (empty when it had none).
struct LastSmilesRead {
  uint64_t stamp = 0;
  uint64_t key = 0;
  bool perceived = false;
  canonical::PerceivedFields fields;
  AtomRings rings;
};

LastSmilesRead& last_smiles_read() {
  thread_local LastSmilesRead kept;
  return kept;
}

bool carries_aromatic_flags(const MoleculeGraph& graph) {
  for (int32_t a : graph.atom_slots())
    if (graph.atoms[size_t(a)].aromatic) return true;
  for (int32_t b : graph.bond_slots())
    if (is_aromatic_bond(graph.bonds[size_t(b)])) return true;
  return false;
}

uint64_t salted(uint64_t key, uint64_t salt) {
  const uint64_t h = key ^ salt;
  return h == 0 ? 2 : h;
}

constexpr uint64_t kWholeSalt = 0x5a11e5c0de0f0001ULL;
constexpr uint64_t kPartSalt = 0x5a11e5c0de0f0002ULL;

uint64_t smiles_order_key(const MoleculeGraph& graph) {
  return salted(canonical_order_key(graph), kWholeSalt);
}

uint64_t smiles_part_order_key(const MoleculeGraph& graph) {
  return salted(canonical_order_key(graph), kPartSalt);
}

}  // namespace

MoleculeGraph renumber_smiles_read(const MoleculeGraph& graph,
                                   const std::vector<std::vector<int32_t>>& sssr) {
  LastSmilesRead& kept = last_smiles_read();
  kept.stamp = 0;
  kept.key = 0;
  if (canonical::renumbering_off()) return canonical_renumber(graph, nullptr, sssr);
  if (graph.live_atom_count < 2) {
    // One atom is in every order at once.
    MoleculeGraph out = graph;
    out.canonical_stamp = smiles_stamp_shape(out) ? smiles_order_key(out) : 0;
    return out;
  }
  // Kekule input with its rings known: the perception on the ranking's copy is the
  // one the writer would make on the result (it reads which rings there are, and
  // without aromatic input no Kekule form is chosen first), so it is kept for it.
  // The ranking's copy (aromatic_rank_copy) in storage kept per thread.
  thread_local MoleculeGraph aromatic;
  graph.copy_structure_to(aromatic);
  bool keep = !sssr.empty() && !carries_aromatic_flags(graph);
  if (keep) {
    try {
      perceive_aromaticity(aromatic, sssr);
    } catch (const std::exception&) {
      keep = false;  // the ranking goes on with the copy as perception left it
    }
  } else {
    perceive_aromaticity_quietly(aromatic, sssr);
  }
  thread_local canonical::PerceivedFields perceived;
  if (keep) perceived.take(aromatic);
  bool structure_alone = false;
  thread_local std::vector<int32_t> amap, bmap;
  MoleculeGraph out = canonical::renumber_pass(
      graph, aromatic, {.atom_ids = &amap, .bond_ids = &bmap, .structure_alone = &structure_alone});
  out.canonical_stamp = 0;
  if (structure_alone && smiles_stamp_shape(out))
    out.canonical_stamp = parts_in_runs(out) ? smiles_order_key(out) : smiles_part_order_key(out);
  if (keep) {
    kept.fields.atoms.resize(size_t(out.atom_slot_count));
    kept.fields.bonds.resize(size_t(out.bond_slot_count));
    for (int32_t a : graph.atom_slots())
      kept.fields.atoms[size_t(amap[size_t(a)])] = perceived.atoms[size_t(a)];
    for (int32_t b : graph.bond_slots())
      kept.fields.bonds[size_t(bmap[size_t(b)])] = perceived.bonds[size_t(b)];
  }
  if (keep && out.canonical_stamp != 0) {
    kept.stamp = out.canonical_stamp;
  } else if (out.canonical_stamp == 0 && (keep || !sssr.empty())) {
    // A read the writer will rank again: it still takes the perception and the
    // rings from here when it writes this very graph.
    kept.key = canonical_order_key(out);
    kept.perceived = keep;
    kept.rings.resize(sssr.size());
    for (size_t i = 0; i < sssr.size(); ++i) {
      kept.rings[i].resize(sssr[i].size());
      for (size_t k = 0; k < sssr[i].size(); ++k) kept.rings[i][k] = amap[size_t(sssr[i][k])];
    }
  }
  return out;
}

bool take_unstamped_read_perception(const MoleculeGraph& graph, MoleculeGraph& copy,
                                    const AtomRings** rings) {
  *rings = nullptr;
  const LastSmilesRead& kept = last_smiles_read();
  if (kept.key == 0 || copy.atom_slot_count != graph.atom_slot_count ||
      copy.bond_slot_count != graph.bond_slot_count || kept.key != canonical_order_key(graph))
    return false;
  if (!kept.rings.empty()) *rings = &kept.rings;
  if (!kept.perceived || kept.fields.atoms.size() != size_t(graph.atom_slot_count) ||
      kept.fields.bonds.size() != size_t(graph.bond_slot_count))
    return false;
  kept.fields.put_on(copy);
  return true;
}

bool take_stamped_read_perception(const MoleculeGraph& graph, MoleculeGraph& copy) {
  const LastSmilesRead& kept = last_smiles_read();
  if (kept.stamp == 0 || graph.canonical_stamp != kept.stamp ||
      kept.fields.atoms.size() != size_t(graph.atom_slot_count) ||
      kept.fields.bonds.size() != size_t(graph.bond_slot_count) ||
      copy.atom_slot_count != graph.atom_slot_count ||
      copy.bond_slot_count != graph.bond_slot_count)
    return false;
  kept.fields.put_on(copy);
  return true;
}

bool known_smiles_order(const MoleculeGraph& graph) {
  return graph.canonical_stamp != 0 && graph.canonical_stamp == smiles_order_key(graph);
}

bool known_smiles_part_order(const MoleculeGraph& graph) {
  if (graph.canonical_stamp == 0) return false;
  const uint64_t key = canonical_order_key(graph);
  return graph.canonical_stamp == salted(key, kWholeSalt) ||
         graph.canonical_stamp == salted(key, kPartSalt);
}

}  // namespace quorvane
