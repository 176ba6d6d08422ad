// The symmetric eigensolver (cyclic Jacobi rotations) and the optimal rigid
// superposition of two point lists (quaternion method).
#pragma once

#include <array>
#include <vector>

#include "core/vec_pt.h"

namespace quorvane {

// Diagonalises the symmetric n x n row-major matrix in place: on return it holds
// the eigenvectors (column j for eigenvalue j) and `values` the eigenvalues in index
// order, unsorted. True when the off-diagonal norm fell to tolerance times the
// Frobenius norm of the input within max_sweeps sweeps.
bool jacobi_eigen(std::vector<double>& matrix, int n, std::vector<double>& values, int max_sweeps,
                  double tolerance);

// The rotation (row-major 3x3) that best maps moving onto target after centring:
// R (moving[k] - moving_centroid) + target_centroid fits target[k]. False for fewer
// than three points or lists of different lengths (outputs untouched), or when the
// eigensolver fails (the centroids are then written, the rotation is not).
bool kabsch_align(const std::vector<Vec3>& target, const std::vector<Vec3>& moving,
                  std::array<double, 9>& rotation, Vec3& target_centroid, Vec3& moving_centroid);

// RMSD of two equally long lists after superposing b onto a; -1 when the alignment fails.
double kabsch_rmsd(const std::vector<Vec3>& a, const std::vector<Vec3>& b);

}  // namespace quorvane
