/*
 * Finds the rotation that best lays one point list over another by turning the fit into an
 * eigenvalue problem. kabsch_align centres both lists, builds a 4x4 symmetric matrix from their
 * correlation and reads the rotation, as a quaternion, from the eigenvector of the largest
 * eigenvalue that jacobi_eigen delivers. kabsch_rmsd applies that rotation and measures what is
 * left. The solver overwrites its input with the eigenvectors, so a caller that still needs the
 * matrix must copy it first.
 */
#include "geom3d/eigen.h"

#include <algorithm>
#include <cmath>

#include "geom3d/vec3_ops.h"

namespace quorvane {

bool jacobi_eigen(std::vector<double>& a, int n, std::vector<double>& values, int max_sweeps,
                  double tolerance) {
  values.assign(size_t(std::max(n, 0)), 0.0);
  if (n < 1) return false;
  if (n == 1) {
    values[0] = a[0];
    a.assign(1, 1.0);
    return true;
  }
  const size_t N = size_t(n);
  auto at = [&](std::vector<double>& m, size_t r, size_t c) -> double& { return m[r * N + c]; };
  double frob = 0.0;
  for (size_t i = 0; i < N * N; ++i) frob += a[i] * a[i];
  // Relative to the size of the input; a zero matrix gives 0 here and passes the first test at
  // once.
  const double threshold = tolerance * std::sqrt(frob);
  std::vector<double> v(N * N, 0.0);
  for (size_t i = 0; i < N; ++i) v[i * N + i] = 1.0;

  bool converged = false;
  for (int sweep = 0; sweep < max_sweeps; ++sweep) {
    double off = 0.0;
    for (size_t k = 0; k < N; ++k)
      for (size_t l = k + 1; l < N; ++l) off += at(a, k, l) * at(a, k, l);
    // The sum covers the upper triangle, hence the factor 2. The test runs before a sweep, so
    // convergence reached by the last permitted sweep is not reported.
    if (threshold >= std::sqrt(2.0 * off)) {
      converged = true;
      break;
    }
    for (size_t k = 0; k < N; ++k) {
      for (size_t l = k + 1; l < N; ++l) {
        const double akl = at(a, k, l);
        // An element this small is already zero in effect, and dividing by it would overflow
        // theta.
        if (std::fabs(akl) < 1e-300) continue;
        const double theta = (at(a, l, l) - at(a, k, k)) / (2.0 * akl);
        const double sgn = theta >= 0 ? 1.0 : -1.0;
        // The smaller root of t*t + 2*theta*t - 1 = 0 keeps the turn within 45 degrees. For
        // [[2,1],[1,2]] theta is 0, t is 1, c and s are 0.7071, and the diagonal becomes 1 and 3.
        const double t = sgn / (std::fabs(theta) + std::sqrt(theta * theta + 1.0));
        const double c = 1.0 / std::sqrt(t * t + 1.0), s = t * c;
        // Columns first, then rows: both halves are needed to keep the matrix symmetric. The third
        // loop collects the same turns in v.
        for (size_t m = 0; m < N; ++m) {
          const double mk = at(a, m, k), ml = at(a, m, l);
          at(a, m, k) = c * mk - s * ml;
          at(a, m, l) = s * mk + c * ml;
        }
        for (size_t j = 0; j < N; ++j) {
          const double kj = at(a, k, j), lj = at(a, l, j);
          at(a, k, j) = c * kj - s * lj;
          at(a, l, j) = s * kj + c * lj;
        }
        for (size_t m = 0; m < N; ++m) {
          const double mk = at(v, m, k), ml = at(v, m, l);
          at(v, m, k) = c * mk - s * ml;
          at(v, m, l) = s * mk + c * ml;
        }
      }
    }
  }
  for (size_t i = 0; i < N; ++i) values[i] = at(a, i, i);
  a = std::move(v);
  return converged;
}

bool kabsch_align(const std::vector<Vec3>& target, const std::vector<Vec3>& moving,
                  std::array<double, 9>& rotation, Vec3& target_centroid, Vec3& moving_centroid) {
  if (target.size() < 3 || target.size() != moving.size()) return false;
  const double n = double(target.size());
  Vec3 ct{0, 0, 0}, cm{0, 0, 0};
  for (size_t k = 0; k < target.size(); ++k) {
    v3::add_scaled(ct, target[k], 1.0);
    v3::add_scaled(cm, moving[k], 1.0);
  }
  ct = v3::mul(ct, 1.0 / n);
  cm = v3::mul(cm, 1.0 / n);
  target_centroid = ct;
  moving_centroid = cm;
  double S[3][3] = {{0, 0, 0}, {0, 0, 0}, {0, 0, 0}};
  for (size_t k = 0; k < target.size(); ++k) {
    const Vec3 x = v3::sub(target[k], ct), y = v3::sub(moving[k], cm);
    for (int i = 0; i < 3; ++i)
      for (int j = 0; j < 3; ++j) S[i][j] += x[size_t(i)] * y[size_t(j)];
  }
  const double xx = S[0][0], xy = S[0][1], xz = S[0][2], yx = S[1][0], yy = S[1][1], yz = S[1][2],
               zx = S[2][0], zy = S[2][1], zz = S[2][2];
  // A unit quaternion describes a proper rotation, so mirror images are never superposed by
  // reflection.
  std::vector<double> N = {xx + yy + zz, zy - yz,       xz - zx,       yx - xy,
                           zy - yz,      xx - yy - zz,  xy + yx,       zx + xz,
                           xz - zx,      xy + yx,       -xx + yy - zz, yz + zy,
                           yx - xy,      zx + xz,       yz + zy,       -xx - yy + zz};
  std::vector<double> values;
  if (!jacobi_eigen(N, 4, values, 50, 1e-12)) return false;
  size_t best = 0;
  for (size_t i = 1; i < 4; ++i)
    if (values[i] > values[best]) best = i;
  double q[4];
  double len = 0.0;
  for (size_t r = 0; r < 4; ++r) {
    // Eigenvectors are columns, hence the stride of 4.
    q[r] = N[r * 4 + best];
    len += q[r] * q[r];
  }
  len = std::sqrt(len);
  if (len < 1e-12) return false;
  for (double& c : q) c /= len;
  const double q0 = q[0], q1 = q[1], q2 = q[2], q3 = q[3];
  rotation = {1 - 2 * (q2 * q2 + q3 * q3), 2 * (q1 * q2 - q0 * q3),     2 * (q1 * q3 + q0 * q2),
              2 * (q1 * q2 + q0 * q3),     1 - 2 * (q1 * q1 + q3 * q3), 2 * (q2 * q3 - q0 * q1),
              2 * (q1 * q3 - q0 * q2),     2 * (q2 * q3 + q0 * q1),     1 - 2 * (q1 * q1 + q2 * q2)};
  return true;
}

double kabsch_rmsd(const std::vector<Vec3>& a, const std::vector<Vec3>& b) {
  std::array<double, 9> R{};
  Vec3 ca{}, cb{};
  // The first argument stays fixed, so b is the list that moves.
  if (!kabsch_align(a, b, R, ca, cb)) return -1.0;
  double sum = 0.0;
  for (size_t i = 0; i < a.size(); ++i) {
    const Vec3 y = v3::sub(b[i], cb);
    const Vec3 fit = {R[0] * y[0] + R[1] * y[1] + R[2] * y[2] + ca[0],
                      R[3] * y[0] + R[4] * y[1] + R[5] * y[2] + ca[1],
                      R[6] * y[0] + R[7] * y[1] + R[8] * y[2] + ca[2]};
    const Vec3 d = v3::sub(fit, a[i]);
    sum += v3::dot(d, d);
  }
  return std::sqrt(sum / double(a.size()));
}

}  // namespace quorvane
