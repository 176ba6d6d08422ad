// Stereo re-check after edits.
#include "chem/stereo_recheck.h"

#include <unordered_map>

#include "core/checksums.h"

namespace quorvane {

namespace {

// Brings stored parities back in line with the drawing and reports what changed. recheck_stereo
// saves the parity, reference order and group of atoms that have a parity, lets the graph perceive
// them again and compares; preview_stereo_recheck runs the same steps on a copy.
struct Snapshot {
  uint8_t chirality = 0;
  std::vector<int32_t> order;
  uint32_t group = 0;
};

}  // namespace

bool has_stereo_bonds(const MoleculeGraph& graph) {
  for (int32_t b : graph.bond_slots()) {
    const uint8_t s = graph.bonds[size_t(b)].stereo;
    if (s == BS_WEDGE || s == BS_HASH || s == BS_WAVY) return true;
  }
  return false;
}

int recheck_stereo(MoleculeGraph& graph, std::vector<StereoChange>* report) {
  // Without such a bond, stored parities stay untouched.
  if (!has_stereo_bonds(graph)) return 0;
  std::unordered_map<int32_t, Snapshot> before;
  for (int32_t a : graph.atom_slots()) {
    const AtomRecord& r = graph.atoms[size_t(a)];
    if (r.chirality == 0) continue;
    // This must precede the new perception, which can replace both parity and order.
    before[a] = {r.chirality, graph.reference_order(a), graph.stereo_group(a)};
  }
  if (graph.reperceive_stored_parities() == 0) return 0;
  int count = 0;
  for (int32_t a : graph.atom_slots()) {
    const uint8_t now = graph.atoms[size_t(a)].chirality;
    const auto it = before.find(a);
    int kind = -1;
    if (it == before.end()) {
      if (now != 0) kind = 0;
    } else if (now == 0) {
      kind = 3;
    } else if (graph.reference_order(a) != it->second.order) {
      graph.set_stereo_group(a, it->second.group);
      kind = 2;
    } else if (now != it->second.chirality) {
      graph.set_stereo_group(a, it->second.group);
      kind = 1;
    }
    if (kind < 0) continue;
    ++count;
    if (report) report->push_back({a, uint8_t(kind)});
  }
  return count;
}

std::vector<StereoChange> preview_stereo_recheck(const MoleculeGraph& graph) {
  std::vector<StereoChange> report;
  if (!has_stereo_bonds(graph)) return report;
  MoleculeGraph copy = graph.copy_structure();
  recheck_stereo(copy, &report);
  return report;
}

// Slot numbers and field order enter the hash, so renumbering atoms changes it. Charges are left
// out: an edit to a charge alone gives the same value.
uint64_t stereo_geometry_hash(const MoleculeGraph& graph) {
  // The program's own start value.
  Fnv1a64 f{0x14650fb0739d0383ULL};
  for (int32_t a : graph.atom_slots()) {
    const AtomRecord& r = graph.atoms[size_t(a)];
    f.little_endian(uint64_t(int64_t(a)), 8);
    f.f32(r.x);
    f.f32(r.y);
    f.f32(r.z);
    f.byte(r.chirality);
    f.byte(r.aromatic ? 1 : 0);
    f.little_endian(uint64_t(uint16_t(r.elem)), 2);
  }
  for (int32_t b : graph.bond_slots()) {
    const BondRecord& r = graph.bonds[size_t(b)];
    f.little_endian(uint32_t(r.atom2), 4);
    f.little_endian(uint32_t(r.atom1), 4);
    f.byte(r.stereo);
    f.byte(r.bond_type);
    f.byte(r.order);
    f.little_endian(uint32_t(b), 4);
    f.byte(0);
  }
  return f.value;
}

}  // namespace quorvane
