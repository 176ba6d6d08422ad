// Ranks of a prepared graph: the refined classes completed by one canonical
// search per connected part, the parts put in the order of their canonical forms.
#pragma once

#include <vector>

#include "core/graph.h"

namespace quorvane::canonical {

// Ranks per atom slot, -1 for atoms without one; dense and all distinct, and of
// numberings that differ by a symmetry of the structure the one in the current
// atom order. `original`, when given, is the graph `graph` was prepared from
// (same ids; see CanonicalSearch). exact (when given) is cleared when a search
// went beyond its budget. apart (when given) tells whether the refinement alone
// gave every atom a class of its own: the ranks are then those classes, which
// follow from the structure whatever its atom ids.
std::vector<int> rank_graph(const MoleculeGraph& graph, const MoleculeGraph* original,
                            bool* exact = nullptr, bool* apart = nullptr);

}  // namespace quorvane::canonical
