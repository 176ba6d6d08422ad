// Small inorganic and one-carbon molecules with names of their own (carbon
// dioxide, carbon monoxide, thionyl chloride, hydroxylamine): the general road
// would give them no name or a substitutive one that does not fit ("methanedione").
#pragma once

#include <set>
#include <string>

#include "naming/oc/base/molecule.h"

namespace quorvane::naming::oc {

// Clears out; true with the molecule's own name when the component is, atom for
// atom (element, charge, hydrogens) and bond for bond, one of the table's
// molecules. Isotope-labelled atoms never match.
bool name_fixed_small_molecule(const Molecule& molecule, const std::set<int>& atoms, std::string& out);

}  // namespace quorvane::naming::oc
