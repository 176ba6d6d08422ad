// Observed metal-ligand distances (ångström). Only the rows whose values are
// published with the distance model are held; every other key falls through to
// the ionic-radius and covalent-radius routes of metal_ligand_bond_length.
#include "layout2d/geometry_tables.h"

namespace quorvane {

const std::array<MetalLigandDistanceRow, 3> metal_ligand_distance_rows = {{
    {0, 21, 3, 8, 6, 2.089f, 0.085f, 99},    // Sc(III)-O, 6 neighbours
    {0, 26, 2, 6, 6, 1.975f, 0.076f, 285},   // Fe(II)-C, 6 neighbours
    {0, 26, 2, 7, 6, 2.061f, 0.117f, 4384},  // Fe(II)-N, 6 neighbours
}};

}  // namespace quorvane
