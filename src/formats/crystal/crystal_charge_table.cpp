#include <array>

#include "formats/crystal/crystal_charge_table.h"

namespace quorvane {

namespace {

struct IonCharge {
  int element;
  int charge;
};

constexpr std::array<IonCharge, 22> kFreeIonCharges{{
    {3, 1},  {11, 1}, {19, 1}, {37, 1}, {47, 1}, {55, 1},                     // Li Na K Rb Ag Cs
    {4, 2},  {12, 2}, {20, 2}, {25, 2}, {26, 2}, {27, 2}, {28, 2}, {29, 2},   // Be Mg Ca Mn Fe Co Ni Cu
    {30, 2}, {38, 2}, {48, 2}, {56, 2},                                       // Zn Sr Cd Ba
    {13, 3}, {21, 3}, {39, 3}, {57, 3},                                       // Al Sc Y La
}};

struct StateList {
  int element;
  std::array<int, 5> states;
  int count;
};

constexpr std::array<StateList, 65> kOxidationStates{{
    {3, {1}, 1},  {11, {1}, 1}, {19, {1}, 1}, {37, {1}, 1}, {47, {1}, 1}, {55, {1}, 1},
    {4, {2}, 1},  {12, {2}, 1}, {20, {2}, 1}, {30, {2}, 1}, {38, {2}, 1}, {48, {2}, 1}, {56, {2}, 1},
    {13, {3}, 1}, {21, {3}, 1}, {31, {3}, 1}, {39, {3}, 1}, {49, {3}, 1}, {57, {3}, 1},
    {59, {3}, 1}, {60, {3}, 1}, {61, {3}, 1}, {64, {3}, 1}, {65, {3}, 1}, {66, {3}, 1},
    {67, {3}, 1}, {68, {3}, 1}, {69, {3}, 1}, {71, {3}, 1}, {83, {3}, 1},
    {22, {4, 3, 2}, 3},                          // Ti
    {23, {3, 4, 5, 2}, 4},                       // V
    {24, {3, 2, 6, 0}, 4},                       // Cr
    {25, {2, 3, 4, 1}, 4},                       // Mn
    {26, {2, 3, 0}, 3},  {44, {2, 3, 0}, 3},     // Fe Ru
    {27, {2, 3, 1}, 3},                          // Co
    {28, {2, 0, 1}, 3},                          // Ni
    {29, {2, 1}, 2},     {80, {2, 1}, 2},        // Cu Hg
    {40, {4}, 1},        {72, {4}, 1},  {90, {4}, 1},  // Zr Hf Th
    {41, {5, 3}, 2},     {73, {5, 3}, 2},        // Nb Ta
    {42, {0, 6, 4, 2}, 4},                       // Mo
    {74, {6, 0, 4, 2}, 4},                       // W
    {43, {1, 7, 5, 3}, 4}, {75, {1, 7, 5, 3}, 4},  // Tc Re
    {76, {2, 4, 0}, 3},  {78, {2, 4, 0}, 3},     // Os Pt
    {45, {3, 1}, 2},     {77, {3, 1}, 2},        // Rh Ir
    {46, {2, 0}, 2},                             // Pd
    {79, {1, 3}, 2},     {81, {1, 3}, 2},        // Au Tl
    {50, {2, 4}, 2},     {82, {2, 4}, 2},        // Sn Pb
    {58, {3, 4}, 2},                             // Ce
    {62, {3, 2}, 2},     {63, {3, 2}, 2},  {70, {3, 2}, 2},  // Sm Eu Yb
    {92, {6, 4}, 2},                             // U
    {93, {4, 5, 6, 3}, 4}, {94, {4, 5, 6, 3}, 4},  // Np Pu
}};

constexpr std::array<int, 5> kDefaultStates{0, 2, 1, 3, 4};

}  // namespace

int free_metal_ion_charge(int element) {
  for (const IonCharge& c : kFreeIonCharges)
    if (c.element == element) return c.charge;
  return 0;
}

std::span<const int> oxidation_states(int element) {
  if (element > 0)
    for (const StateList& s : kOxidationStates)
      if (s.element == element) return {s.states.data(), size_t(s.count)};
  return {kDefaultStates.data(), kDefaultStates.size()};
}

}  // namespace quorvane
