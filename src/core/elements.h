// Element data: symbols, default valences, standard atomic weights, natural
// isotopes, and a few constant per-element tables read by other subsystems.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace quorvane {

struct ElementInfo {
  int32_t number;
  const char* symbol;
  int default_valence;
};

struct Isotope {
  int mass_number;
  double mass;
  double abundance;
};

// Symbols by atomic number; index 0 is the empty text.
extern const std::array<const char*, 119> element_symbols;
// 118 records in atomic-number order.
extern const std::array<ElementInfo, 118> element_table;
// Standard atomic weights by atomic number (the 2021 values; conventional values
// for the elements whose weight is an interval); index 0 holds 1.0 and is never
// used.
extern const std::array<double, 119> standard_atomic_weight;

// "H" for 1 to "Og" for 118; empty for 0 and above 118.
std::string element_symbol(int atomic_number);
// Exact, case-sensitive symbol match; 0 when the text names no element.
int element_number(std::string_view symbol);
// Default valence of an element from element_table; 0 when unknown.
int element_default_valence(int atomic_number);
// F, Cl, Br, I and At.
inline bool is_halogen_element(int z) { return z == 9 || z == 17 || z == 35 || z == 53 || z == 85; }

// Natural isotopes of an element, most abundant first; empty when not listed.
const std::vector<Isotope>& isotope_table(int atomic_number);
double isotope_mass(int atomic_number, int mass_number);
// Whether the mass number is one a nuclide could have: below 1000 (the heaviest
// known have fewer than 300). 0, the natural mix, passes. Lighter masses than the
// atomic number are let through as other programs take them.
inline bool possible_mass_number(int atomic_number, int mass_number) {
  (void)atomic_number;
  return mass_number >= 0 && mass_number < 1000;
}
// The refusal of an impossible mass number: "no nuclide of C has the mass number 1000".
std::string impossible_mass_message(int atomic_number, int mass_number);
// The standard atomic weight of the element; 0 outside 1 to 118.
double element_average_mass(int atomic_number);

const std::set<int>& lone_pair_element_set();
const std::array<std::array<double, 3>, 4>& tetrahedral_directions();
const std::map<int, int>& default_valence_table();
const std::map<int, int>& valence_electron_table();

}  // namespace quorvane
