// Whether an inverted stereo configuration can exist: embed the variant and the
// unchanged molecule, minimise both with MMFF94s and compare their energies.
#pragma once

#include <stdexcept>
#include <vector>

#include "core/graph.h"
#include "geom3d/mmff_terms.h"
#include "geom3d/records.h"

namespace quorvane {

// The check's time ran out after the variant had embedded: neither answer is
// known, and the caller keeps the configuration untested.
struct FeasibilityUndecided : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// Throws std::length_error above the embedding size bound and FeasibilityUndecided
// when time_limit (seconds on clock, the steady clock when empty; it bounds the
// embeddings and the minimisations together) runs out before an answer. False when
// the variant never embeds with its own stereochemistry, or when its minimised
// energy is more than max_gap above the reference's.
bool stereo_variant_feasible_3d(const MoleculeGraph& variant, const MoleculeGraph& reference,
                                double time_limit, double max_gap, const SecondsClock& clock = {});
// The lowest MMFF94s energy of the embedded conformers that keep the graph's
// stereochemistry before and after minimisation; NaN when none. ok: some conformer
// kept it before minimisation. time_limit (0 or less: none) bounds the embedding
// and the minimisations; ran_out, when given, says whether it was reached.
double embed_minimized_energy(const MoleculeGraph& graph, const MMFF94sTermLists& terms,
                              const std::vector<int>& atoms, double time_limit, bool* ok,
                              const SecondsClock& clock = {}, bool* ran_out = nullptr);

}  // namespace quorvane
