// Constant data tables of the geometry code (defined in the *_table.cpp files).
#pragma once

#include <array>
#include <cstdint>

#include "layout2d/bond_lengths.h"

namespace quorvane {

struct CovalentRadiusRow {
  int element;
  float single_bond;
  float double_bond;
  float triple_bond;
};

struct StandardBondLengthRow {
  int element1;
  int element2;
  int order;
  float length;
};

struct AromaticBondLengthRow {
  int element1;
  int element2;
  float length;
};

struct VanDerWaalsRow {
  int element;
  float radius;
};

struct IonicRadiusRow {
  int element;
  int charge;
  int coordination_number;
  int geometry_mark;  // 0 none, 1 square planar, 2 pyramidal
  int spin;           // 0 none, 1 high, 2 low
  float radius;
};

struct CommonOxidationRow {
  int element;
  int oxidation_state;
  int unpaired_electrons;
};

extern const std::array<CovalentRadiusRow, 118> covalent_radius_rows;
extern const std::array<StandardBondLengthRow, 55> standard_bond_length_rows;
extern const std::array<AromaticBondLengthRow, 6> aromatic_bond_length_rows;
extern const std::array<VanDerWaalsRow, 102> van_der_waals_rows;
extern const std::array<IonicRadiusRow, 491> ionic_radius_rows;
extern const std::array<CommonOxidationRow, 87> common_oxidation_rows;
// Sorted by (tier, metal, oxidation state, donor code, coordination count).
extern const std::array<MetalLigandDistanceRow, 3> metal_ligand_distance_rows;

}  // namespace quorvane
