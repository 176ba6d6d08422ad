// The distance-bounds matrix of distance-geometry embedding: lower and upper
// bounds on every interatomic distance from bond lengths, angles, torsion
// preferences and van der Waals radii, triangle-smoothed.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/graph.h"
#include "core/vec_pt.h"
#include "geom3d/torsion_preferences.h"

namespace quorvane {

struct Conformer;

// The embedding handles at most this many atoms: the smoothing and the
// eigensolver grow with the cube of the count.
inline constexpr int kMaxEmbeddingAtoms = 300;

struct BoundsMatrix {
  int32_t n = 0;  // the live atoms in id order
  std::vector<float> lower, upper;  // n x n, row-major, symmetric

  float lo(int i, int j) const { return lower[size_t(i) * size_t(n) + size_t(j)]; }
  float up(int i, int j) const { return upper[size_t(i) * size_t(n) + size_t(j)]; }
  void set(int i, int j, float l, float u);
  void set_lower(int i, int j, float l);
  void set_upper(int i, int j, float u);

  // Pairs outside [lower - tolerance, upper + tolerance]; -1 for too few coordinates.
  int count_violations(const std::vector<Vec3>& coords, double tolerance) const;
  // One random metric-matrix embedding (three or, with fourth, four coordinates).
  bool embed(uint32_t seed, Conformer& target, std::vector<double>* fourth,
             const std::vector<char>* exempt) const;
};

// Throws std::length_error above kMaxEmbeddingAtoms live atoms. True when smoothing
// leaves no pair with lower above upper.
bool build_bounds_matrix(MoleculeGraph& graph, BoundsMatrix& bounds, bool use_torsion_preferences,
                         bool macrocycles, const TorsionMatches* matches);
int smooth_bounds(BoundsMatrix& bounds);
float vdw_radius(int element);
double torsion_distance(double r1, double r2, double r3, double theta1, double theta2, double phi);

// The message of the size bound.
std::string embedding_size_message(int atoms);

}  // namespace quorvane
