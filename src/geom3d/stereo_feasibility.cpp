/*
 * Decides whether a stereo variant is physically plausible by comparing minimised energies within
 * one shared time budget. The variant is embedded first, and the reference is embedded only if the
 * variant yields a finite energy in time. Both runs go through embed_minimized_energy, which
 * filters conformers by stereochemistry before and after minimisation. Running out of time is
 * reported by an exception, separate from a negative answer.
 */
#include "geom3d/stereo_feasibility.h"

#include <cmath>
#include <cstdio>
#include <limits>
#include <stdexcept>

#include "geom3d/etkdg_embed.h"
#include "geom3d/mmff_energy.h"
#include "geom3d/mmff_minimize.h"
#include "geom3d/stereo_checks.h"

namespace quorvane {

double embed_minimized_energy(const MoleculeGraph& graph, const MMFF94sTermLists& terms,
                              const std::vector<int>& atoms, double time_limit, bool* ok,
                              const SecondsClock& clock, bool* ran_out) {
  if (ok) *ok = false;
  if (ran_out) *ran_out = false;
  const double deadline =
      time_limit > 0 ? seconds_now(clock) + time_limit : std::numeric_limits<double>::infinity();
  bool out_of_time = false;
  auto expired = [&] {
    // Once the deadline has been seen to pass, the flag stays set and the clock is not read again.
    if (!out_of_time && seconds_now(clock) >= deadline) out_of_time = true;
    return out_of_time;
  };
  EtkdgParams p;
  p.attempts = 4;
  p.seed = 42;
  p.rms_threshold = 0.5;
  p.min_tries = 10;
  p.time_limit = time_limit;
  p.use_torsion_preferences = true;
  p.macrocycle_torsions = true;
  p.clock = clock;
  EtkdgResult best;
  std::vector<Conformer> conformers;
  try {
    conformers = etkdg_embed(graph, p, &best);
  } catch (...) {
    conformers.clear();
  }
  // The best candidate is kept outside the try block's result, so one that passed can still be
  // used when the embedding threw.
  if (best.passed && best.conformer.coords.size() == atoms.size()) conformers.push_back(best.conformer);
  double result = std::numeric_limits<double>::quiet_NaN();
  for (const Conformer& c : conformers) {
    if (c.coords.size() != atoms.size()) continue;
    if (!find_stereo_mismatches_3d(graph, atoms, c.coords).none()) continue;
    // Set before the force field is consulted, so a graph without usable terms can still report
    // that it embeds.
    if (ok) *ok = true;
    if (!terms.ok || expired()) continue;
    try {
      std::vector<Vec3> lifted = mmff94s_lift_coords(terms, atoms, c.coords);
      // A minimisation cut short gives no energy to compare.
      if (mmff94s_minimize(terms, lifted, 1000, 0.001, kMMFFEnergyTolerance, expired).end == LbfgsEnd::stopped)
        continue;
      // The energy is taken from the lifted coordinates, while the stereo check needs them
      // projected back to the caller's atoms.
      const std::vector<Vec3> projected = mmff94s_project_to_caller(terms, atoms, lifted);
      if (!find_stereo_mismatches_3d(graph, atoms, projected).none()) continue;
      const double e = mmff94s_energy(terms, lifted);
      if (std::isfinite(e)) result = std::isnan(result) ? e : std::min(result, e);
    } catch (...) {
    }
  }
  if (ran_out) *ran_out = expired();
  return result;
}

bool stereo_variant_feasible_3d(const MoleculeGraph& variant, const MoleculeGraph& reference,
                                double time_limit, double max_gap, const SecondsClock& clock) {
  std::vector<int> atoms;
  // This list and the terms built below serve both molecules, so the reference must have the same
  // atoms in the same order as the variant.
  for (int32_t a : variant.atom_slots()) atoms.push_back(a);
  // Above the bound the embedding cannot answer in reasonable time; say so
  // rather than call the configuration infeasible.
  if (int(atoms.size()) > kMaxEmbeddingAtoms) throw std::length_error(embedding_size_message(int(atoms.size())));
  const bool limited = time_limit > 0;
  const double deadline = limited ? seconds_now(clock) + time_limit : 0.0;
  auto undecided = [&] {
    char text[96];
    std::snprintf(text, sizeof text, "the 3D check ran past its %.1f s limit", time_limit);
    return FeasibilityUndecided(text);
  };
  const MMFF94sTermLists terms = build_mmff94s_terms(variant);
  bool okv = false, ran_out = false;
  const double ev = embed_minimized_energy(variant, terms, atoms, time_limit, &okv, clock, &ran_out);
  // The embedding's own time limit: a variant that never embeds in it is infeasible.
  if (!okv) return false;
  // Without force field terms there is no energy to compare, and a successful embedding alone
  // decides.
  if (!terms.ok) return true;
  if (ran_out) throw undecided();
  if (!std::isfinite(ev)) return false;
  const double left = limited ? deadline - seconds_now(clock) : 0.0;
  // A remainder of zero must not be passed on, because embed_minimized_energy reads it as no
  // limit.
  if (limited && left <= 0) throw undecided();
  const double eo = embed_minimized_energy(reference, terms, atoms, left, nullptr, clock, &ran_out);
  if (ran_out) throw undecided();
  if (!std::isfinite(eo)) return true;
  // With a max_gap of 40, energies of 52 and 10 differ by 42 and give false.
  return ev - eo <= max_gap;
}

}  // namespace quorvane
