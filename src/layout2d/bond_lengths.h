// Element classification and the distance model of the geometry code: covalent,
// ionic and van der Waals radii, standard organic bond lengths, and the ideal
// length of a metal-ligand bond. Lengths are in ångström.
#pragma once

#include <cstdint>

#include "core/graph.h"

namespace quorvane {

// Sources reported by metal_ligand_bond_length.
enum BondLengthSource : int {
  BLS_STANDARD = 0,
  BLS_AROMATIC = 1,
  BLS_TABLE_TIER0 = 2,
  BLS_TABLE_TIER1 = 3,
  BLS_TABLE_TIER2 = 4,
  BLS_HAPTO = 5,
  BLS_IONIC = 6,
  BLS_COVALENT = 7,
  BLS_DEFAULT = 8,
  BLS_COPPER_II = 9,
};

// The program-wide definition of a metal.
bool is_metal(int element);

// Covalent radius for bond order 1, 2 or 3; -1 when none is published, for any
// other order.
float pyykko_covalent_radius(int element, int order);
float covalent_radius_sum(int element1, int element2, int order);

// Listed length of the unordered pair at that order; 1.5 with found = false otherwise.
float standard_bond_length(int element1, int element2, int order, bool* found = nullptr);
float aromatic_bond_length(int element1, int element2);
float ideal_bond_length(int element1, int element2, int order);
// Type 4 means aromatic here; any other value is taken as the order.
float ideal_bond_length_for_type(int element1, int element2, int type);
float van_der_waals_radius(int element);

// N -3; O, S, Se, Te -2; halogens -1; every other element 0.
int donor_ion_charge(int element);

// One row of the observed metal-ligand distance statistics.
struct MetalLigandDistanceRow {
  uint8_t tier;  // 0 all keys, 1 pooled over coordination counts, 2 also over oxidation states
  int16_t metal;
  int8_t oxidation_state;
  int16_t donor_code;
  uint8_t coordination_count;
  float mean;
  float standard_deviation;
  int32_t count;
};

// Donor code of the ligand end of a metal-ligand bond (see ligand_donor_code rules):
// -1 end-on dinitrogen, 7 other nitrogen, 2006 hapto or bridging carbon, 1006
// carbonyl-like carbon, 6 other carbon, the element number otherwise.
int ligand_donor_code(const MoleculeGraph& graph, int32_t bond, int32_t metal, int32_t ligand);
// The metal's oxidation state as the distance table keys it; -100 when unknown.
int metal_oxidation_for_lookup(const MoleculeGraph& graph, int32_t metal);
int heavy_neighbour_count(const MoleculeGraph& graph, int32_t atom);
int coordination_count(const MoleculeGraph& graph, int32_t atom);
int typical_oxidation_state(int element, int charge);
// -1 outside the d block or outside 0..10 electrons.
int d_electron_count(int element, int oxidation_state);
// 1 high spin, 2 low spin, 0 undetermined.
int spin_state(const MoleculeGraph& graph, int32_t metal, int element, int oxidation_state);
// Effective ionic radius of the best-fitting row; -1 when none.
float ionic_radius(int element, int charge, int coordination_number, int spin);
// Mean distance from the statistics, or -1; source (2, 3, 4) written when found.
float metal_ligand_distance_lookup(int metal, int oxidation_state, int donor_code,
                                   int coordination_count, int* source = nullptr);
// Ideal length in ångström of a bond to a metal; source (BondLengthSource)
// written when asked.
float metal_ligand_bond_length(const MoleculeGraph& graph, int32_t bond);
float metal_ligand_bond_length(const MoleculeGraph& graph, int32_t bond, int* source);
bool all_ligands_monodentate(const MoleculeGraph& graph, int32_t metal);

}  // namespace quorvane
