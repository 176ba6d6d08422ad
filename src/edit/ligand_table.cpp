/*
 * Turns a ligand code into a row of a constant table. The code is the row's index, so reordering
 * rows changes what a code means.
 */
#include <array>

#include "edit/coordination_sphere.h"

namespace quorvane {

namespace {

constexpr std::array<LigandSpec, 9> kLigands{{
    {8, 0, 0, 0, 0, 0, "open site"},
    {8, 2, 0, 0, 0, 0, "aqua"},
    {7, 3, 0, 0, 0, 0, "ammine"},
    {17, 0, -1, 0, 0, 0, "chloro"},
    {6, 0, -1, 7, 3, 0, "cyano"},
    {6, 0, -1, 8, 3, 1, "carbonyl"},
    {6, -1, 0, 0, 0, 0, "Cp (eta-5)"},
    {6, -1, 0, 0, 0, 0, "Cp* (eta-5)"},
    {6, -1, 0, 0, 0, 0, "benzene (eta-6)"},
}};

}  // namespace

// Codes 0 to 8 index the table; 9 and above fall back to row 1, "aqua".
const LigandSpec& ligand_spec(uint8_t code) { return code < kLigands.size() ? kLigands[code] : kLigands[1]; }

}  // namespace quorvane
