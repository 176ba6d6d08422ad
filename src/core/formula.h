// Element counts of a structure, its Hill formula and masses.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace quorvane {

class MoleculeGraph;

struct ElementCounts {
  std::array<int32_t, 119> counts{};
  // One (element, mass number) entry per atom that carries an isotope.
  std::vector<std::pair<int32_t, int32_t>> labelled;
  int32_t charge = 0;  // the net formal charge of the atoms counted

  static ElementCounts from_graph(const MoleculeGraph& graph);
  static ElementCounts from_atoms(const MoleculeGraph& graph, const std::vector<int32_t>& atoms);

  int count_of(int element) const;
  std::string hill_formula() const;
  // The Hill formula with the net charge after it, as a chemist reads a species:
  // "C7H10NO+", "C2O4-2"; the plain formula when the atoms are neutral together.
  std::string charged_formula() const;
  double average_mass() const;
  double monoisotopic_mass() const;
};

}  // namespace quorvane
