// Whether an inverted stereo configuration can exist: embed the variant and the
// unchanged molecule, minimise both with MMFF94s and compare their energies.
#pragma once

#include <vector>

#include "core/graph.h"
#include "geom3d/mmff_terms.h"

namespace quorvane {

// Throws std::length_error above the embedding size bound; false when the variant
// never embeds with its own stereochemistry, or when its minimised energy is more
// than max_gap above the reference's.
bool stereo_variant_feasible_3d(const MoleculeGraph& variant, const MoleculeGraph& reference,
                                double time_limit, double max_gap);
// The lowest MMFF94s energy of the embedded conformers that keep the graph's
// stereochemistry before and after minimisation; NaN when none. ok: some conformer
// kept it before minimisation.
double embed_minimized_energy(const MoleculeGraph& graph, const MMFF94sTermLists& terms,
                              const std::vector<int>& atoms, double time_limit, bool* ok);

}  // namespace quorvane
