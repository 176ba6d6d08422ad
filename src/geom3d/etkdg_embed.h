// ETKDG embedding: a molecule's 3D conformers by distance geometry with torsion
// preferences, from a fixed number of independent seeded attempts run in
// parallel, near-duplicates dropped.
#pragma once

#include <chrono>
#include <vector>

#include "core/graph.h"
#include "geom3d/bounds_matrix.h"
#include "geom3d/etkdg_terms.h"
#include "geom3d/records.h"
#include "geom3d/stereo_checks.h"

namespace quorvane {

// One attempt's results, written only by the thread that runs it.
struct EtkdgAttemptSlot {
  bool accepted = false;
  Conformer accepted_conformer = fresh_conformer();
  Conformer best = fresh_conformer();
  int best_violations = 0;
  bool best_passed = false;
  bool has_best = false;
  double best_score = 0.0;
};

// What the attempts of one call share; everything but the slots is read-only
// while they run.
struct EtkdgRun {
  const EtkdgParams& params;
  bool time_limited = false;
  double start = 0.0;  // seconds on params.clock
  std::vector<EtkdgAttemptSlot>& slots;
  const std::vector<int>& atoms;
  const MoleculeGraph& graph;
  const ETKDGForceTerms& terms;
  const BoundsMatrix& bounds;
  bool want_best = false;
  const std::vector<StereoDoubleBond>& double_bonds;
  double energy_threshold = 0.05;  // per atom
  // Dense index pairs of heavy atoms three or more bonds apart, whose distance
  // an accepted conformer keeps at kMinHeavyContact or more.
  const std::vector<std::pair<int32_t, int32_t>>* far_pairs = nullptr;
};

// Heavy atoms three or more bonds apart closer than this (angstrom) reject a try.
inline constexpr double kMinHeavyContact = 2.0;
// The pairs of heavy atoms (dense indices into atoms) three or more bonds apart.
std::vector<std::pair<int32_t, int32_t>> far_heavy_pairs(const MoleculeGraph& graph, const std::vector<int>& atoms);
// Whether two atoms of the pairs lie closer than kMinHeavyContact.
bool has_close_contact(const std::vector<std::pair<int32_t, int32_t>>& pairs, const std::vector<Vec3>& coords);

// The seed of try t of attempt a (SplitMix64 of the base seed, a and t).
uint64_t etkdg_try_seed(uint64_t seed, uint64_t attempt, uint64_t try_index);
int etkdg_try_count(int min_tries, int atoms);
void etkdg_attempt(EtkdgRun& run, size_t attempt);
void offer_fallback_candidate(EtkdgAttemptSlot& slot, const Conformer& candidate, int violations,
                              bool passed, double score);

std::vector<Conformer> etkdg_embed(const MoleculeGraph& graph, const EtkdgParams& params,
                                   EtkdgResult* best);
double heavy_atom_rmsd(const MoleculeGraph& graph, const Conformer& a, const Conformer& b);

}  // namespace quorvane
