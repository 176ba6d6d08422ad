// Whether a ring or ring system has a retained name (benzene, pyridine,
// naphthalene, quinoline, indole, adamantane, gonane, ...) and, where the name fixes
// it, which numberings of its atoms the name allows. The ring atoms come in cyclic
// order: round a monocycle, round the periphery of a fused system.
#pragma once

#include <vector>

#include "naming/oc/base/molecule.h"
#include "naming/oc/retained/ring_signature.h"

namespace quorvane::naming::oc {

// False with `out` untouched when no retained name fits. OcUnported from the
// bicyclic recognisers and the rules' errors pass out.
bool get_retained_ring(const Molecule& molecule, const std::vector<int>& ring_atoms, RetainedRingMatch& out);
bool is_retained_ring(const Molecule& molecule, const std::vector<int>& ring_atoms);
// The recognition with its element checks: every element among the retained-ring
// elements, and a name-only bicycle or polycycle made of uncharged carbons only.
bool match_retained_ring_checked(const Molecule& molecule, const std::vector<int>& ring_atoms, bool enabled,
                                 bool bicycle, bool polycycle, RetainedRingMatch& out);

}  // namespace quorvane::naming::oc
