// Pauling electronegativities used to weigh exocyclic multiple bonds of ring atoms.
#include <array>
#include <utility>

#include "chem/aromaticity.h"

namespace quorvane {

namespace {

constexpr std::array<std::pair<int, double>, 17> kElectronegativity{{
    {1, 2.20},  {5, 2.04},  {6, 2.55},  {7, 3.04},  {8, 3.44},  {9, 3.98},
    {14, 1.90}, {15, 2.19}, {16, 2.58}, {17, 3.16}, {32, 2.01}, {33, 2.18},
    {34, 2.55}, {35, 2.96}, {51, 2.05}, {52, 2.10}, {53, 2.66},
}};

}  // namespace

double pauling_electronegativity(int atomic_number) {
  for (const auto& [z, value] : kElectronegativity)
    if (z == atomic_number) return value;
  return 0.0;
}

}  // namespace quorvane
