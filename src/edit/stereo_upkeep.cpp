/*
 * Brings stored parities back in line with the drawn wedges and classifies what changed. The
 * shared worker takes a snapshot, lets the graph re-perceive its parities and compares; one caller
 * applies this to the graph itself, the other to a copy from which it reports the inversions.
 */
#include "edit/stereo_upkeep.h"

#include <unordered_map>

namespace quorvane {

namespace {

struct SavedParity {
  uint8_t chirality = 0;
  std::vector<int32_t> order;
  uint32_t group = 0;
};

enum : uint8_t { kGained = 0, kInverted = 1, kReordered = 2, kLost = 3 };

// The re-check with one (atom, kind) entry per changed atom.
int recheck_with_report(MoleculeGraph& g, std::vector<std::pair<int32_t, uint8_t>>* report) {
  if (!has_stereo_marks(g)) return 0;
  std::unordered_map<int32_t, SavedParity> saved;
  // Saved first because the re-perception overwrites these values.
  for (int32_t a : g.atom_slots())
    if (g.atoms[size_t(a)].chirality != 0)
      saved[a] = {g.atoms[size_t(a)].chirality, g.reference_order(a), g.stereo_group(a)};
  if (g.reperceive_stored_parities() == 0) return 0;
  int count = 0;
  for (int32_t a : g.atom_slots()) {
    const uint8_t now = g.atoms[size_t(a)].chirality;
    const auto it = saved.find(a);
    uint8_t kind;
    if (it == saved.end()) {
      if (now == 0) continue;
      kind = kGained;
    } else if (now == 0) {
      kind = kLost;
    } else if (g.reference_order(a) != it->second.order) {
      g.set_stereo_group(a, it->second.group);
      kind = kReordered;
    } else if (now != it->second.chirality) {
      g.set_stereo_group(a, it->second.group);
      kind = kInverted;
    } else {
      continue;
    }
    ++count;
    if (report) report->push_back({a, kind});
  }
  return count;
}

}  // namespace

bool has_stereo_marks(const MoleculeGraph& g) {
  for (int32_t b : g.bond_slots()) {
    const uint8_t s = g.bonds[size_t(b)].stereo;
    if (s == BS_WEDGE || s == BS_HASH || s == BS_WAVY) return true;
  }
  return false;
}

int recheck_graph_stereo(MoleculeGraph& g) { return recheck_with_report(g, nullptr); }

std::vector<int32_t> atoms_with_inverted_parity(const MoleculeGraph& g) {
  std::vector<int32_t> out;
  if (!has_stereo_marks(g)) return out;
  // The re-check writes to the graph it is given, so this query works on a copy.
  MoleculeGraph copy = g.copy_structure();
  std::vector<std::pair<int32_t, uint8_t>> report;
  recheck_with_report(copy, &report);
  for (const auto& [atom, kind] : report)
    if (kind == kInverted) out.push_back(atom);
  return out;
}

void sync_planar_elements(MoleculeGraph&, bool) {}

}  // namespace quorvane
