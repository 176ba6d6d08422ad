// Refinement of embedded coordinates: the distance-geometry error against the
// bounds (or against constraints frozen from the start point) plus the ETKDG
// terms, minimised with L-BFGS.
#pragma once

#include <vector>

#include "core/graph.h"
#include "geom3d/bounds_matrix.h"
#include "geom3d/etkdg_terms.h"

namespace quorvane {

struct ETKDGRefineTuning {
  double chiral_weight = 0.0;  // 0 or less: no chiral terms
  bool use_bounds = true;      // bounds error, else the frozen distance constraints
  double pair_window_limit = 5.0;  // pairs with a wider window are left out
  bool use_force_terms = false;
  int32_t runs = 1;
  double gradient_tolerance = 0.001;
};

struct DistanceConstraints {
  int32_t n = 0;
  std::vector<float> lower, upper, weight;  // n x n, row-major, symmetric
};

// -1 and nothing changed for too few coordinates (or fourth coordinates); else the
// violation count (tolerance 0.05) of the refined coordinates.
int refine_with_forces(const MoleculeGraph& graph, const std::vector<int>& atoms,
                       const BoundsMatrix& bounds, const ETKDGForceTerms& terms,
                       std::vector<Vec3>& coords, int max_iterations, std::vector<double>* fourth,
                       double fourth_weight, const ETKDGRefineTuning& tuning, double* energy);
DistanceConstraints build_distance_constraints(const MoleculeGraph& graph, const std::vector<int>& atoms,
                                               const BoundsMatrix& bounds, const std::vector<Vec3>& coords);
double distance_constraint_energy(const DistanceConstraints& c, const std::vector<Vec3>& coords,
                                  std::vector<Vec3>* gradient);

// Kernels. Angles are invalid (false) on degenerate geometry.
bool torsion_angle_deg(const Vec3& a, const Vec3& b, const Vec3& c, const Vec3& d, double& phi);
// phi in radians and dphi/d(a, b, c, d).
bool torsion_angle_gradient(const Vec3& a, const Vec3& b, const Vec3& c, const Vec3& d, double& phi,
                            Vec3 derivative[4]);
bool out_of_plane_angle_deg(const Vec3& centre, const Vec3& n1, const Vec3& n2, const Vec3& n3,
                            double& chi);
// weight (target - sign V)^2 when positive, with its gradient added to g0..g3.
double chiral_volume_term(const Vec3& p0, const Vec3& p1, const Vec3& p2, const Vec3& p3, double target,
                          double sign, double weight, Vec3* g0, Vec3* g1, Vec3* g2, Vec3* g3);

}  // namespace quorvane
