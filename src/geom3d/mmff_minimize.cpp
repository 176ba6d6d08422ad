/*
 * Lifts a caller's conformer onto the hydrogen-expanded molecule, relaxes it with L-BFGS and reads
 * the caller's atoms back. Coordinate arrays here are dense: entry k belongs to the k-th live atom
 * slot, not to atom id k, and both conversions use the same id-to-position map. The expected order
 * is lift, minimise, project, with the same term lists throughout. Minimising overwrites the
 * coordinates in place and reports energies and forces for the geometry it leaves there.
 */
#include "geom3d/mmff_minimize.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <unordered_map>

#include "geom3d/mmff_energy.h"
#include "geom3d/vec3_ops.h"

namespace quorvane {

namespace {

// The minimiser keeps every correction pair of the first kHistory iterations and
// starts from kInitialScale (A^2 mol/kcal) times the identity: a BFGS over the run.
// The usual limited-memory scale, (s.y)/(y.y) of the newest pair, is set by the
// stiffest bond stretch and leaves torsions and contacts to creep (most drug-sized
// structures then stop at 200 iterations with forces near 1 kcal/mol/A). The
// line search is close to exact (c2 0.1): BFGS learns the curvature from it.
constexpr int kHistory = 200;
constexpr double kInitialScale = 0.1;
constexpr double kCurvature = 0.1;
constexpr double kStepTolerance = 1e-10;  // A: no atom moves further in a step

// Live ids 0, 1 and 4 map to positions 0, 1 and 2, so gaps left by removed atoms take no room in
// the coordinate arrays.
std::unordered_map<int, size_t> dense_positions(const MoleculeGraph& g) {
  std::unordered_map<int, size_t> pos;
  size_t k = 0;
  for (int32_t a : g.atom_slots()) pos.emplace(a, k++);
  return pos;
}

double hydrogen_bond_length(int parent_element) {
  switch (parent_element) {
    case 6: return 1.09;
    case 7: return 1.01;
    case 8: return 0.97;
    case 16: return 1.34;
    default: return 1.0;
  }
}

}  // namespace

std::vector<Vec3> mmff94s_lift_coords(const MMFF94sTermLists& terms,
                                      const std::vector<int>& caller_ids,
                                      const std::vector<Vec3>& caller_pos) {
  if (caller_ids.size() != caller_pos.size())
    throw std::invalid_argument("mmff94s_lift_coords: caller_pos not parallel to caller_ids");
  const MoleculeGraph& g = terms.graph;
  std::vector<int32_t> ids;
  for (int32_t a : g.atom_slots()) ids.push_back(a);
  const std::unordered_map<int, size_t> pos = dense_positions(g);
  std::vector<Vec3> out(ids.size(), Vec3{0, 0, 0});
  std::vector<uint8_t> placed(ids.size(), 0);
  // Each caller atom is copied and marked as placed; what stays unmarked must be an appended
  // hydrogen. An id given twice keeps its last position.
  for (size_t c = 0; c < caller_ids.size(); ++c) {
    auto it = pos.find(caller_ids[c]);
    if (it == pos.end())
      throw std::out_of_range("mmff94s_lift_coords: caller id missing from the expanded graph");
    out[it->second] = caller_pos[c];
    placed[it->second] = 1;
  }
  // Ninety-six nearly evenly spread unit vectors on a golden-angle spiral. The half-step offset
  // keeps z between about 0.99 and -0.99, so no vector falls on a pole.
  std::vector<Vec3> spiral(96);
  for (int j = 0; j < 96; ++j) {
    const double z = 1.0 - (j + 0.5) * 2.0 / 96.0, rho = std::sqrt(std::max(0.0, 1.0 - z * z));
    const double angle = j * M_PI * (3.0 - std::sqrt(5.0));
    spiral[size_t(j)] = {rho * std::cos(angle), rho * std::sin(angle), z};
  }
  for (size_t k = 0; k < ids.size(); ++k) {
    if (placed[k]) continue;
    const int32_t h = ids[k];
    const std::vector<int32_t> nb = g.neighbors(h);
    if (g.atoms[size_t(h)].elem != 1 || nb.empty())
      throw std::invalid_argument("mmff94s_lift_coords: non-caller atom is not an appended H");
    const int32_t parent = nb[0];
    const Vec3 P = out[pos.at(parent)];
    std::vector<Vec3> occupied;
    // Collects unit vectors from the parent to its neighbours that already have a position.
    // Unplaced hydrogens still hold zeros and would give false directions.
    for (int32_t n : g.neighbors(parent)) {
      const size_t p = pos.at(n);
      if (!placed[p]) continue;
      const Vec3 d = v3::sub(out[p], P);
      const double l = v3::norm(d);
      if (l < 1e-8) continue;
      occupied.push_back(v3::mul(d, 1.0 / l));
    }
    size_t best = 0;
    double best_score = 0.0;
    for (size_t j = 0; j < spiral.size(); ++j) {
      // The score is the cosine to the closest occupied direction, so the lowest score is the
      // roomiest spot. With no occupied direction every score stays at -2 and the first vector is
      // taken.
      double score = -2.0;
      for (const Vec3& o : occupied) score = std::max(score, v3::dot(spiral[j], o));
      if (j == 0 || score < best_score) {
        best = j;
        best_score = score;
      }
    }
    out[k] = v3::add(P, v3::mul(spiral[best], hydrogen_bond_length(g.atoms[size_t(parent)].elem)));
    // Marking the atom now makes the next hydrogen on the same parent avoid it.
    placed[k] = 1;
  }
  return out;
}

MMFFMinimizeReport mmff94s_minimize(const MMFF94sTermLists& terms, std::vector<Vec3>& coords,
                                    int max_iterations, double force_tolerance, double energy_tolerance,
                                    const std::function<bool()>& stop) {
  MMFFMinimizeReport report;
  // Unusable terms or an empty molecule return the default report, with converged false and the
  // coordinates untouched.
  if (!terms.ok || coords.empty()) return report;
  const size_t n = coords.size();
  std::vector<double> x(3 * n);
  for (size_t i = 0; i < n; ++i)
    for (size_t d = 0; d < 3; ++d) x[3 * i + d] = coords[i][d];
  report.energy_before = mmff94s_energy_gradient(terms, coords, nullptr, MMFF_ALL_TERMS);
  std::vector<Vec3> scratch(n), forces;
  const LbfgsObjective objective = [&](const std::vector<double>& v, std::vector<double>& grad) {
    // Optimiser and energy code lay coordinates out differently, so each evaluation unpacks into a
    // reused buffer. The forces are negated again because the optimiser expects the gradient.
    for (size_t i = 0; i < n; ++i) scratch[i] = {v[3 * i], v[3 * i + 1], v[3 * i + 2]};
    const double e = mmff94s_energy_gradient(terms, scratch, &forces, MMFF_ALL_TERMS);
    for (size_t i = 0; i < n; ++i)
      for (size_t d = 0; d < 3; ++d) grad[3 * i + d] = -forces[i][d];
    return e;
  };
  LbfgsOptions options;
  options.max_iterations = max_iterations;
  // The history never needs more pairs than there are iterations, but stays at least 1: a limit of
  // 50 keeps 50, and 1000 keeps 200.
  options.history = std::clamp(max_iterations, 1, kHistory);
  options.gradient_tolerance = force_tolerance;
  options.energy_tolerance = energy_tolerance;
  options.step_tolerance = kStepTolerance;
  options.initial_scale = kInitialScale;
  options.max_line_evaluations = 20;
  options.c1 = 1e-4;
  options.c2 = kCurvature;
  options.stop = stop;
  const LbfgsResult r = lbfgs_minimize(x, objective, options);
  for (size_t i = 0; i < n; ++i) coords[i] = {x[3 * i], x[3 * i + 1], x[3 * i + 2]};
  report.iterations = r.iterations;
  report.converged = r.converged;
  report.end = r.end;
  // Evaluated again at the final coordinates, so the reported forces belong to the geometry handed
  // back and not to a line-search trial.
  report.energy_after = mmff94s_energy_gradient(terms, coords, &forces, MMFF_ALL_TERMS);
  double sum = 0.0;
  for (const Vec3& f : forces)
    for (double c : f) {
      report.max_force = std::max(report.max_force, std::fabs(c));
      sum += c * c;
    }
  // The mean runs over the 3n components, not over atoms.
  report.rms_force = std::sqrt(sum / double(3 * n));
  return report;
}

std::vector<Vec3> mmff94s_project_to_caller(const MMFF94sTermLists& terms,
                                            const std::vector<int>& caller_ids,
                                            const std::vector<Vec3>& coords) {
  const std::unordered_map<int, size_t> pos = dense_positions(terms.graph);
  std::vector<Vec3> out;
  out.reserve(caller_ids.size());
  for (int id : caller_ids) {
    auto it = pos.find(id);
    // The size check also catches a coordinate array that is shorter than the expanded graph.
    if (it == pos.end() || it->second >= coords.size())
      throw std::out_of_range("mmff94s_project_to_caller: caller id missing from the expanded graph");
    out.push_back(coords[it->second]);
  }
  return out;
}

}  // namespace quorvane
