// The oxygens a P, S, Se or Te centre absorbs into its prefix word (the oxo of
// sulfinyl, the two of sulfonyl, all ligands of a sulfo or phosphonato centre),
// so that they are not named again as substituents.
#pragma once

#include <optional>
#include <set>
#include <vector>

#include "naming/oc/base/molecule.h"
#include "naming/oc/ring_systems/hypervalent_centres.h"
#include "naming/oc/ring_systems/oxoacid_centres.h"

namespace quorvane::naming::oc {

// Both over every atom outside `excluded`, and the centre.
std::optional<OxoacidCentre> oxo_centre_in_branch(const Molecule& molecule, int centre,
                                                  const std::set<int>& excluded);
std::optional<HypervalentCentre> hypervalent_centre_in_branch(const Molecule& molecule, int centre,
                                                              const std::set<int>& excluded);
// All ligand oxygens of a centre with a class prefix, else the oxo and oxido
// oxygens of a hypervalent centre, else all ligand oxygens of an oxo centre.
std::vector<int> consumed_oxygen_ligands(const Molecule& molecule, int centre,
                                         const std::set<int>& excluded);

}  // namespace quorvane::naming::oc
