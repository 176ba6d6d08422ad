// Charges of free metal ions and the preferred oxidation states of bonded metals
// (crystal_charge_table.cpp), for the charge balance of crystal structures.
#pragma once

#include <span>

namespace quorvane {

// Charge of a metal ion without neighbours; 0 for metals not listed.
int free_metal_ion_charge(int element);
// Oxidation states in order of preference (the position is the cost of a choice).
std::span<const int> oxidation_states(int element);

}  // namespace quorvane
