/*
 * Ties each orbital label of the selection panel to the kind number by which that panel filters
 * the offered orbitals.
 */
#include "gui/commands/orbital_panels.h"

const std::array<OrbitalKindRow, 7> kOrbitalKindRows = {{
    {"p orbitals", 1},
    {"\xCF\x80 across each double bond (two-centre MO)", 5},
    {"\xCF\x80* across each double bond (two-centre MO)", 6},
    {"\xCF\x83 hybrids (along each bond)", 2},
    {"\xCF\x83* (along each bond)", 3},
    {"Lone-pair hybrids", 4},
    {"s orbitals", 0},
}};
