// Bond orders, formal charges and hydrogen counts of a crystal structure from its
// geometry: valence targets per atom, special groups (N-oxides, hexahalides,
// azides, carboxylates), a bounded search that places double and triple bonds,
// repairs, and the charge balance of the metals.
#pragma once

#include <cstdint>
#include <vector>

#include "core/graph.h"

namespace quorvane {

struct ValenceFill {
  int atom = -1;
  int count = 0;
  bool donor = false;  // a metal-bound donor atom; false: left to implicit hydrogens
};

struct CrystalBondReport {
  int32_t double_bonds = 0;
  int32_t triple_bonds = 0;
  int32_t charged_atoms = 0;
  int32_t net_charge = 0;
  int32_t hydrogen_valences = 0;
  int32_t path_repairs = 0;
  int32_t metals_assigned = 0;
  int32_t metal_site_valences = 0;
  int32_t stopped_searches = 0;
  // The charge balance was not tried: more bonded metals than kMaxBalancedMetals.
  bool balance_skipped = false;
  std::vector<ValenceFill> valence_fills;
};

// A candidate bond for a higher order.
struct BondOrderEdge {
  int a = -1;
  int b = -1;
  int bond = -1;
  float ratio = 0.0f;  // length / covalent radius sum
  int max_extra = 1;   // 2 when the bond may become triple
};

inline constexpr int kBondOrderStepLimit = 200000;
// All searches of one call together scan at most this many atoms while choosing
// where to go next, so one huge network cannot hold the window for minutes.
inline constexpr long long kBondOrderWorkLimit = 300000000LL;
// The charge-balance table grows with the square of the bonded metals.
inline constexpr int kMaxBalancedMetals = 1500;

// Works in place: bond orders and types, formal charges, explicit hydrogen counts.
CrystalBondReport perceive_crystal_bonds(MoleculeGraph& g);

// Helpers shared with the tests.
double atom_distance(const MoleculeGraph& g, int32_t a, int32_t b);
double covalent_radius_sum(int element_a, int element_b);
bool is_planar_trigonal(const MoleculeGraph& g, int32_t atom);

}  // namespace quorvane
