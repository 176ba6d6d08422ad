/*
 * Looks up constant element data by atomic number or symbol and answers unknown input with a
 * neutral value (empty text, 0 or an empty list) instead of throwing. The isotope functions share
 * one map, built on the first call from the rows in detail, and isotope_mass searches the list
 * that isotope_table returns. The functions that return references hand out function-local
 * statics, so callers can keep those references but can't change the data.
 */
#include "core/elements.h"

#include <cmath>
#include <unordered_map>

namespace quorvane {

namespace detail {
struct IsotopeRow {
  int element;
  int mass_number;
  double mass;
  double abundance;
};
extern const IsotopeRow isotope_rows[];
extern const int isotope_row_count;
}  // namespace detail

std::string element_symbol(int atomic_number) {
  if (atomic_number < 1 || atomic_number > 118) return {};
  return element_symbols[size_t(atomic_number)];
}

// Symbols have at most two letters, so longer text is refused before the linear scan.
int element_number(std::string_view symbol) {
  if (symbol.empty() || symbol.size() > 2) return 0;
  for (const ElementInfo& e : element_table)
    if (symbol == e.symbol) return e.number;
  return 0;
}

int element_default_valence(int atomic_number) {
  if (atomic_number < 1 || atomic_number > 118) return 0;
  // element_table starts at hydrogen, hence the minus one: carbon (6) is at index 5.
  // element_symbols has an entry for 0 and is indexed directly.
  return element_table[size_t(atomic_number - 1)].default_valence;
}

const std::vector<Isotope>& isotope_table(int atomic_number) {
  static const std::unordered_map<int, std::vector<Isotope>> table = [] {
    std::unordered_map<int, std::vector<Isotope>> t;
    for (int i = 0; i < detail::isotope_row_count; ++i) {
      const auto& r = detail::isotope_rows[i];
      // Rows are appended in source order and not sorted here. ElementCounts::monoisotopic_mass
      // takes the front entry, so each element's rows must list the most abundant isotope first.
      t[r.element].push_back({r.mass_number, r.mass, r.abundance});
    }
    return t;
  }();
  // A shared empty list, so that an unlisted element can still be answered by reference.
  static const std::vector<Isotope> none;
  auto it = table.find(atomic_number);
  return it == table.end() ? none : it->second;
}

double isotope_mass(int atomic_number, int mass_number) {
  for (const Isotope& i : isotope_table(atomic_number))
    if (i.mass_number == mass_number) return i.mass;
  // Zero means not listed; labelled_mass in the formula code tests for it.
  return 0.0;
}

// Without a known symbol the element is left out: (0, 1200) gives "no nuclide has the mass number
// 1200".
std::string impossible_mass_message(int atomic_number, int mass_number) {
  const std::string symbol = atomic_number >= 1 ? element_symbol(atomic_number) : std::string();
  return (symbol.empty() ? std::string("no nuclide") : "no nuclide of " + symbol) + " has the mass number " +
         std::to_string(mass_number);
}

double element_average_mass(int atomic_number) {
  // The standard atomic weight, not a sum over the isotope table's abundances:
  // those are one sample's composition (zinc's gave 65.409 where the standard
  // weight is 65.38).
  if (atomic_number >= 1 && atomic_number <= 118) return standard_atomic_weight[size_t(atomic_number)];
  return 0.0;
}

const std::set<int>& lone_pair_element_set() {
  static const std::set<int> s{7, 8, 15, 16};
  return s;
}

// Unit vectors from a centre to alternate corners of a cube. Each raw vector has length sqrt(3),
// so components become about 0.577 in size, and two different directions have the dot product
// -1/3, an angle of about 109.5 degrees.
const std::array<std::array<double, 3>, 4>& tetrahedral_directions() {
  static const std::array<std::array<double, 3>, 4> dirs = [] {
    const double raw[4][3] = {{1, 1, 1}, {1, -1, -1}, {-1, 1, -1}, {-1, -1, 1}};
    std::array<std::array<double, 3>, 4> d{};
    for (int i = 0; i < 4; ++i) {
      const double len = std::sqrt(raw[i][0] * raw[i][0] + raw[i][1] * raw[i][1] + raw[i][2] * raw[i][2]);
      for (int k = 0; k < 3; ++k) d[size_t(i)][size_t(k)] = len < 1e-12 ? 0.0 : raw[i][k] / len;
    }
    return d;
  }();
  return dirs;
}

// Sparse, unlike element_table: hydrogen, for one, has no entry, so a lookup must allow for a
// missing key.
const std::map<int, int>& default_valence_table() {
  static const std::map<int, int> t{{5, 3},  {6, 4},  {7, 3},  {8, 2},  {9, 1},  {10, 0},
                                    {14, 4}, {15, 3}, {16, 2}, {17, 1}, {18, 0}, {32, 4},
                                    {33, 3}, {34, 2}, {35, 1}, {36, 0}, {50, 4}, {51, 3},
                                    {52, 2}, {53, 1}, {54, 0}, {86, 0}};
  return t;
}

const std::map<int, int>& valence_electron_table() {
  static const std::map<int, int> t{{5, 3},  {6, 4},  {7, 5},  {8, 6},  {9, 7},  {10, 8},
                                    {14, 4}, {15, 5}, {16, 6}, {17, 7}, {18, 8}, {32, 4},
                                    {33, 5}, {34, 6}, {35, 7}, {36, 8}, {50, 4}, {51, 5},
                                    {52, 6}, {53, 7}, {54, 8}, {86, 8}};
  return t;
}

}  // namespace quorvane
