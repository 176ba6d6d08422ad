// Kekulé structure by a bounded matching search over the aromatic bonds: every
// aromatic atom with room for one more bond order gets exactly one double bond,
// lone-pair atoms none, and a few atom kinds may go either way.
#pragma once

#include <cstdint>
#include <map>

#include "core/graph.h"

namespace quorvane::rdkit_arom {

// Calls of the matching step after which the search stops and keeps its best.
inline constexpr long kKekuleStepLimit = 200000;

// Whether an aromatic atom gives the ring a lone pair rather than a double bond;
// never when it carries an exocyclic multiple bond.
bool keeps_lone_pair(int element, int charge, int degree, int hydrogens, bool exocyclic);

// The aromatic bonds chosen as double, each mapped to 2; empty when no assignment
// serves every atom that needs a double bond. A system the search leaves without
// one at its step limit is matched by augmenting paths instead (a largest
// assignment that serves every required atom), which is empty only past its own
// work limit. QUORVANE_AROM_DEBUG (any value) traces one line per call to stderr.
std::map<int32_t, int> kekule_assign(const MoleculeGraph& graph);
// The same, with *ok false when an assignment was needed and none was found.
std::map<int32_t, int> kekule_assign(const MoleculeGraph& graph, bool* ok);

}  // namespace quorvane::rdkit_arom
