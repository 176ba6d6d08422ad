/*
 * Turns a molecule graph into conformers by repeated seeded tries. etkdg_embed prepares the shared
 * data once (a perceived copy of the graph, torsion matches, bounds, force terms, distant heavy
 * pairs) and then runs the attempts in parallel, one slot per attempt. An attempt embeds random
 * coordinates, refines them in stages and checks energy, stereo and contacts, moving to the next
 * seed after a rejection. The slots are then read in attempt order, which makes the lower attempt
 * win among near-duplicates. Rejected tries survive as a fallback when the caller passes best.
 */
#include "geom3d/etkdg_embed.h"

#include <cmath>
#include <cstdio>

#include "chem/aromaticity.h"
#include "chem/sssr.h"
#include "geom3d/eigen.h"
#include "geom3d/etkdg_refine.h"
#include "geom3d/metric_embedding.h"
#include "geom3d/parallel_for.h"
#include "geom3d/vec3_ops.h"
#include "platform/environment.h"

namespace quorvane {

namespace {

using Clock = std::chrono::steady_clock;

// A follows the embedding, B is the second stage of the four-coordinate path, and C or D ends the
// refinement. C and D differ in their first value alone; D is taken when macrocycle or preference
// terms exist.
constexpr ETKDGRefineTuning kTuningA{1.0, true, 5.0, false, 2, 0.001};
constexpr ETKDGRefineTuning kTuningB{0.2, true, 5.0, false, 2, 0.001};
constexpr ETKDGRefineTuning kTuningC{0.0, false, 5.0, true, 1, 0.001};
constexpr ETKDGRefineTuning kTuningD{1.0, false, 5.0, true, 1, 0.001};

int64_t microseconds_since(Clock::time_point t) {
  return std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - t).count();
}

// Polled between tries, so a refinement under way runs to its end before a cancel or time limit
// takes effect.
bool should_stop(const EtkdgRun& run) {
  if (run.params.cancel && *run.params.cancel) return true;
  if (run.time_limited && seconds_now(run.params.clock) - run.start >= run.params.time_limit) return true;
  return false;
}

// A trace aid that prints the pair furthest outside its bounds, or nothing when all pairs fit. A
// distance of 5.0 with bounds 2.0 to 4.2 is a violation of 0.8.
void write_worst_pair(const EtkdgRun& run, const std::vector<Vec3>& x) {
  double worst = 0.0;
  int wi = -1, wj = -1;
  double wd = 0.0;
  for (int i = 0; i < run.bounds.n; ++i)
    for (int j = i + 1; j < run.bounds.n; ++j) {
      const double d = v3::distance(x[size_t(i)], x[size_t(j)]);
      // At most one of the two differences is positive while lower does not exceed upper.
      const double v = std::max(d - run.bounds.up(i, j), run.bounds.lo(i, j) - d);
      if (v > worst) {
        worst = v;
        wi = i, wj = j, wd = d;
      }
    }
  if (wi < 0) return;
  std::fprintf(stderr, "        worst %.2f z%d(#%d)-z%d(#%d) d=%.2f [%.2f..%.2f]\n", worst,
               run.graph.atoms[size_t(run.atoms[size_t(wi)])].elem, wi,
               run.graph.atoms[size_t(run.atoms[size_t(wj)])].elem, wj, wd, run.bounds.lo(wi, wj),
               run.bounds.up(wi, wj));
}

}  // namespace

// The result depends on the three numbers alone, so thread scheduling cannot change which seed a
// try gets. Different multipliers keep attempt 1, try 0 apart from attempt 0, try 1; the sums
// wrap, which is defined for unsigned types.
uint64_t etkdg_try_seed(uint64_t seed, uint64_t attempt, uint64_t try_index) {
  uint64_t z = seed + (attempt + 1) * 0x9E3779B97F4A7C15ull + (try_index + 1) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

std::vector<std::pair<int32_t, int32_t>> far_heavy_pairs(const MoleculeGraph& graph, const std::vector<int>& atoms) {
  // Atom ids can have gaps, so this maps an id to its position in atoms, with -1 for ids outside
  // the list.
  std::vector<int32_t> dense(size_t(std::max(graph.atom_slot_count, 0)), -1);
  for (size_t i = 0; i < atoms.size(); ++i) dense[size_t(atoms[i])] = int32_t(i);
  std::vector<std::pair<int32_t, int32_t>> out;
  // near_stamp[j] == i means that j lies within two bonds of i. Stamping with i spares clearing
  // the array for each atom.
  std::vector<int32_t> near_stamp(atoms.size(), -1);
  for (size_t i = 0; i < atoms.size(); ++i) {
    if (graph.atoms[size_t(atoms[i])].elem <= 1) continue;
    // Atoms one or two bonds from atom i.
    near_stamp[i] = int32_t(i);
    for (int32_t n1 : graph.neighbors(atoms[i])) {
      if (dense[size_t(n1)] < 0) continue;
      near_stamp[size_t(dense[size_t(n1)])] = int32_t(i);
      for (int32_t n2 : graph.neighbors(n1))
        if (dense[size_t(n2)] >= 0) near_stamp[size_t(dense[size_t(n2)])] = int32_t(i);
    }
    // Starting at i + 1 lists a pair once, smaller index first. In a chain of four heavy atoms
    // 0-1-2-3 this leaves the single pair (0, 3).
    for (size_t j = i + 1; j < atoms.size(); ++j)
      if (graph.atoms[size_t(atoms[j])].elem > 1 && near_stamp[j] != int32_t(i)) out.emplace_back(int32_t(i), int32_t(j));
  }
  return out;
}

bool has_close_contact(const std::vector<std::pair<int32_t, int32_t>>& pairs, const std::vector<Vec3>& coords) {
  // Squares are compared to avoid a root per pair: 1.9 gives 3.61, below 4, and counts as a
  // contact, while exactly 2.0 does not.
  constexpr double limit2 = kMinHeavyContact * kMinHeavyContact;
  for (const auto& [i, j] : pairs) {
    const Vec3 d = v3::sub(coords[size_t(i)], coords[size_t(j)]);
    if (v3::dot(d, d) < limit2) return true;
  }
  return false;
}

// Half the atom count, capped at 120, but never below min_tries. With min_tries 10, 50 atoms get
// 25 tries and 300 atoms get 120; a min_tries of 200 overrides the cap.
int etkdg_try_count(int min_tries, int atoms) { return std::max(min_tries, std::min(atoms / 2, 120)); }

// Ranks candidates by passed, then fewer violations, then lower score. A full tie keeps the
// earlier one. etkdg_embed applies the same ranking across slots, so the two must change together.
void offer_fallback_candidate(EtkdgAttemptSlot& slot, const Conformer& candidate, int violations,
                              bool passed, double score) {
  bool better;
  if (!slot.has_best) better = true;
  else if (passed != slot.best_passed) better = passed;
  else if (violations != slot.best_violations) better = violations < slot.best_violations;
  else better = score < slot.best_score;
  if (!better) return;
  slot.best = candidate;
  // The score replaces whatever violation the copied conformer carried.
  slot.best.violation = score;
  slot.best_score = score;
  slot.best_violations = violations;
  slot.best_passed = passed;
  slot.has_best = true;
}

// Runs one attempt until a try passes every check, the tries run out or should_stop answers true.
// It writes to its own slot and to the optional stats, and leaves accepted false when no try
// passed.
void etkdg_attempt(EtkdgRun& run, size_t attempt) {
  EtkdgAttemptSlot& slot = run.slots[attempt];
  EtkdgStats* stats = run.params.stats;
  const int A = int(run.atoms.size());
  const int tries = etkdg_try_count(run.params.min_tries, A);
  // Chiral terms call for a fourth coordinate: it gives a centre with the wrong handedness room to
  // invert without pushing atoms through each other.
  const bool four_d = !run.terms.chiral.empty();
  const bool has_elements = !run.graph.stereo_elements.empty();
  const double threshold = run.energy_threshold;
  // The number of pairs more than 0.1 outside their bounds; lower is better.
  auto score_of = [&](const std::vector<Vec3>& x) { return double(run.bounds.count_violations(x, 0.1)); };
  // A try rejected for folded heavy atoms adds a try, up to three times the count:
  // flexible chains (esters, fluorinated tails) fold in most starts.
  int limit = tries;
  for (int t = 0; t < limit; ++t) {
    if (should_stop(run)) return;
    Conformer c = fresh_conformer();
    const uint64_t seed = etkdg_try_seed(run.params.seed, attempt, uint64_t(t));
    if (stats) ++stats->tries;
    const Clock::time_point start = Clock::now();
    if (!four_d) {
      // A failed embedding still uses up a try, since no contact was found that would extend the
      // limit.
      if (!embed_random_coords_3d(run.graph, run.bounds, seed, c)) continue;
      double e1 = 0.0;
      refine_with_forces(run.graph, run.atoms, run.bounds, run.terms, c.coords, 400, nullptr, 0.0, kTuningA, &e1);
      // The limit is per atom: with 40 atoms and a threshold of 0.05, a first-stage energy of 2.0
      // or more is rejected before the later stages cost time.
      if (e1 / A >= threshold) {
        if (platform::switch_on(platform::Switch::embed_trace)) {
          std::fprintf(stderr, "[etkdg] 3D reject E1/atom=%.3f (viol=%d)\n", e1 / A,
                       run.bounds.count_violations(c.coords, 0.1));
          write_worst_pair(run, c.coords);
        }
        if (run.want_best) offer_fallback_candidate(slot, c, 0, false, score_of(c.coords));
        continue;
      }
      refine_with_forces(run.graph, run.atoms, run.bounds, run.terms, c.coords, 300, nullptr, 0.0, kTuningC, nullptr);
      if (has_elements && !check_chirality_3d(run.graph, run.atoms, c.coords)) {
        if (run.want_best) {
          const int v = chirality_violation_count_3d(run.graph, run.atoms, c.coords);
          offer_fallback_candidate(slot, c, v, false, score_of(c.coords));
        }
        continue;
      }
      if (fix_double_bond_geometry(run.graph, run.double_bonds, run.atoms, c.coords) > 0) {
        if (run.want_best) offer_fallback_candidate(slot, c, 0, false, score_of(c.coords));
        continue;
      }
    } else {
      std::vector<double> fourth;
      if (!embed_random_coords_4d(run.graph, run.bounds, seed, c, fourth)) {
        if (stats) ++stats->embed_failures;
        continue;
      }
      Clock::time_point mark = Clock::now();
      if (stats) stats->embed_us += microseconds_since(start);
      double e1 = 0.0;
      // The weight on the fourth coordinate is low here, so atoms can move through it. The second
      // stage raises it to 1.0 to flatten the structure, and the last drops the coordinate
      // altogether.
      refine_with_forces(run.graph, run.atoms, run.bounds, run.terms, c.coords, 400, &fourth, 0.1, kTuningA, &e1);
      if (stats) stats->stage1_us += microseconds_since(mark);
      if (e1 / A >= threshold) {
        if (stats) ++stats->energy_rejects;
        if (run.want_best) {
          const double score = score_of(c.coords);
          const int v = chirality_violation_count_3d(run.graph, run.atoms, c.coords);
          offer_fallback_candidate(slot, c, v, false, score);
        }
        continue;
      }
      // Shared by the three stereo rejections below. The counter is null without stats, which is
      // why stats is tested again before it is used.
      auto tetrahedral_reject = [&](std::atomic<int32_t>* counter) {
        if (stats) ++*counter;
        if (run.want_best)
          offer_fallback_candidate(slot, c, int(find_tetrahedral_violations(run.graph, run.atoms, c.coords).size()),
                                   false, score_of(c.coords));
      };
      // A wrong centre is rejected here, before the two remaining stages are spent on it.
      if (!check_chirality_3d(run.graph, run.atoms, c.coords)) {
        tetrahedral_reject(stats ? &stats->chirality_rejects : nullptr);
        continue;
      }
      mark = Clock::now();
      refine_with_forces(run.graph, run.atoms, run.bounds, run.terms, c.coords, 400, &fourth, 1.0, kTuningB, nullptr);
      if (stats) stats->stage2_us += microseconds_since(mark);
      mark = Clock::now();
      refine_with_forces(run.graph, run.atoms, run.bounds, run.terms, c.coords, 300, nullptr, 0.0,
                         run.terms.macrocycle_terms.empty() && run.terms.preference_terms.empty() ? kTuningC : kTuningD,
                         nullptr);
      if (stats) stats->stage3_us += microseconds_since(mark);
      // Checked again because the two stages since the first check moved the atoms.
      if (!check_chirality_3d(run.graph, run.atoms, c.coords)) {
        tetrahedral_reject(stats ? &stats->late_chirality_rejects : nullptr);
        continue;
      }
      if (fix_double_bond_geometry(run.graph, run.double_bonds, run.atoms, c.coords) > 0) {
        tetrahedral_reject(stats ? &stats->double_bond_rejects : nullptr);
        continue;
      }
    }
    // Refined coordinates that still fold unrelated heavy atoms onto each other
    // (a ring substituent inside a chain's loop) are no conformer to keep.
    if (run.far_pairs && has_close_contact(*run.far_pairs, c.coords)) {
      if (stats) ++stats->contact_rejects;
      // With 25 tries a contact rejection raises the limit to 26, and repeated ones to at most 75.
      // Other rejections leave it alone.
      limit = std::min(limit + 1, 3 * tries);
      if (run.want_best) offer_fallback_candidate(slot, c, 0, false, score_of(c.coords));
      continue;
    }
    const double v = score_of(c.coords);
    c.violation = v;
    if (run.want_best) {
      // No comparison is needed: a passed conformer outranks every rejected one, and the attempt
      // ends here. The copy must come before c is moved from below.
      slot.best = c;
      slot.best_violations = 0;
      slot.best_passed = true;
      slot.best_score = v;
      slot.has_best = true;
    }
    if (stats) ++stats->accepted;
    slot.accepted_conformer = std::move(c);
    slot.accepted = true;
    return;
  }
}

// Both coordinate lists must follow the order of graph.atom_slots(), one entry per live atom; any
// mismatch in length gives -1. Hydrogens are left out of the comparison but still advance j.
double heavy_atom_rmsd(const MoleculeGraph& graph, const Conformer& a, const Conformer& b) {
  if (a.coords.size() != b.coords.size()) return -1.0;
  std::vector<Vec3> A, B;
  size_t j = 0;
  for (int32_t atom : graph.atom_slots()) {
    if (j >= a.coords.size()) return -1.0;
    if (graph.atoms[size_t(atom)].elem > 1) {
      A.push_back(a.coords[j]);
      B.push_back(b.coords[j]);
    }
    ++j;
  }
  if (j != a.coords.size()) return -1.0;
  // kabsch_rmsd needs three points. With one or two heavy atoms the lists are centred and compared
  // without a rotation; with none the result is 0.
  if (A.size() < 3) {
    if (A.empty()) return 0.0;
    Vec3 ca{0, 0, 0}, cb{0, 0, 0};
    for (size_t i = 0; i < A.size(); ++i) {
      v3::add_scaled(ca, A[i], 1.0 / double(A.size()));
      v3::add_scaled(cb, B[i], 1.0 / double(A.size()));
    }
    double sum = 0.0;
    for (size_t i = 0; i < A.size(); ++i) {
      const Vec3 d = v3::sub(v3::sub(A[i], ca), v3::sub(B[i], cb));
      sum += v3::dot(d, d);
    }
    return std::sqrt(sum / double(A.size()));
  }
  return kabsch_rmsd(A, B);
}

std::vector<Conformer> etkdg_embed(const MoleculeGraph& graph, const EtkdgParams& params, EtkdgResult* best) {
  std::vector<Conformer> out;
  if (params.attempts < 1) return out;
  const Clock::time_point t0 = Clock::now();
  // Ring and aromaticity perception write to the graph, so they work on a copy and the caller's
  // graph stays as it was.
  MoleculeGraph work = graph.copy_structure();
  {
    const RingSet rings = find_sssr(work);
    perceive_aromaticity(work, rings);
  }
  std::vector<int> atoms;
  for (int32_t a : work.atom_slots()) atoms.push_back(a);
  if (atoms.empty()) return out;
  // Tested before the costly setup, whose time grows steeply with the atom count.
  if (int(atoms.size()) > kMaxEmbeddingAtoms) throw std::length_error(embedding_size_message(int(atoms.size())));
  const bool macro = params.macrocycle_torsions;
  TorsionMatches matches;
  if (params.use_torsion_preferences || macro) matches = match_torsion_preferences(work, macro);
  const Clock::time_point t1 = Clock::now();
  BoundsMatrix bounds;
  // Contradictory bounds end the call with an empty list, and best is left untouched.
  if (!build_bounds_matrix(work, bounds, params.use_torsion_preferences, macro, &matches)) return out;
  const Clock::time_point t2 = Clock::now();
  ETKDGForceTerms terms;
  build_etkdg_force_terms(terms, work, atoms, macro, &matches, params.use_torsion_preferences);
  const Clock::time_point t3 = Clock::now();
  auto ms = [](Clock::time_point a, Clock::time_point b) {
    return double(std::chrono::duration_cast<std::chrono::nanoseconds>(b - a).count()) / 1e6;
  };
  if (platform::switch_on(platform::Switch::embed_trace))
    std::fprintf(stderr, "[etkdg] setup ms: matches %.0f bounds %.0f terms %.0f\n", ms(t0, t1), ms(t1, t2), ms(t2, t3));
  if (platform::switch_on(platform::Switch::embed_trace))
    std::fprintf(stderr, "[etkdg] terms: planarity %zu olefin %zu cumulene %zu chiral %zu\n", terms.planarity.size(),
                 terms.olefin.size(), terms.cumulene.size(), terms.chiral.size());
  const std::vector<StereoDoubleBond> double_bonds = list_stereo_double_bonds(work);
  out.reserve(size_t(params.attempts));
  // Sized before the threads start, so each attempt writes to its own element without a lock and
  // no reallocation moves it.
  std::vector<EtkdgAttemptSlot> slots(static_cast<size_t>(params.attempts));
  // Hapto metal-ligand bonds make the first-stage energy looser.
  const double threshold = work.coordination.get().contact_bonds.empty() ? 0.05 : 0.15;
  const std::vector<std::pair<int32_t, int32_t>> far_pairs = far_heavy_pairs(work, atoms);
  // The initialisers follow the field order of EtkdgRun. The clock is read here, so the setup
  // above does not count against the time limit.
  EtkdgRun run{params, params.time_limit > 0, seconds_now(params.clock), slots, atoms, work, terms, bounds,
               best != nullptr, double_bonds, threshold, &far_pairs};
  parallel_for(size_t(params.attempts), [&run](size_t i) { etkdg_attempt(run, i); });

  const EtkdgAttemptSlot* winner = nullptr;
  // Scanning in attempt order with strict comparisons leaves a tie with the lower attempt,
  // whichever thread finished first.
  for (EtkdgAttemptSlot& s : slots) {
    if (s.has_best) {
      bool take = false;
      if (!winner) take = true;
      else if (s.best_passed != winner->best_passed) take = s.best_passed;
      else if (s.best_violations != winner->best_violations) take = s.best_violations < winner->best_violations;
      else take = s.best_score < winner->best_score;
      if (take) winner = &s;
    }
    // This moves accepted_conformer and not best, so the winner's copy is still whole when it is
    // read below.
    if (s.accepted) out.push_back(std::move(s.accepted_conformer));
  }
  if (best && winner) {
    best->conformer = winner->best;
    best->violations = winner->best_violations;
    best->passed = winner->best_passed;
  }
  std::vector<Conformer> kept;
  for (Conformer& c : out) {
    bool duplicate = false;
    for (const Conformer& k : kept) {
      const double r = heavy_atom_rmsd(work, c, k);
      // With a threshold of 0.5, a conformer 0.3 from a kept one is dropped. A comparison that
      // failed (-1) also counts as a duplicate for any threshold above -1. The kept one comes from
      // the earlier attempt.
      if (r < params.rms_threshold || (r == -1.0 && params.rms_threshold > -1.0)) {
        duplicate = true;
        break;
      }
    }
    if (!duplicate) kept.push_back(std::move(c));
  }
  return kept;
}

}  // namespace quorvane
