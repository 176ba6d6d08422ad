/*
 * Checks the numeric kernels of the 3D code: the Jacobi eigenvalue solver, Kabsch superposition
 * and the L-BFGS minimiser. Small cases with exact answers pin down the edge behaviour, while
 * seeded random input is compared with numpy, run in a Python child process that reads its data
 * from an environment variable and prints the result. The solver and the minimiser work in place
 * on the caller's vectors, so the tests copy or reset their input wherever the original is needed
 * again.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <sstream>

#include "geom3d/eigen.h"
#include "geom3d/lbfgs.h"
#include "support/oracle.h"

using namespace quorvane;

namespace {

// Row-major n x n matrix. The upper triangle is drawn and mirrored in the same assignment, so the
// two halves are bit-for-bit equal.
std::vector<double> random_symmetric(int n, std::mt19937& rng) {
  std::uniform_real_distribution<double> u(-5.0, 5.0);
  std::vector<double> m(size_t(n * n));
  for (int i = 0; i < n; ++i)
    for (int j = i; j < n; ++j) m[size_t(i * n + j)] = m[size_t(j * n + i)] = u(rng);
  return m;
}

// Row-major matrix times column vector, the layout in which `kabsch_align` returns its rotation.
Vec3 rotate(const std::array<double, 9>& r, const Vec3& p) {
  return {r[0] * p[0] + r[1] * p[1] + r[2] * p[2], r[3] * p[0] + r[4] * p[1] + r[5] * p[2],
          r[6] * p[0] + r[7] * p[1] + r[8] * p[2]};
}

}  // namespace

TEST(JacobiEigen, SmallAndDegenerateMatrices) {
  std::vector<double> values;
  // The matrix argument is both input and output: 5 goes in as the matrix and 1 comes back as its
  // unit eigenvector, with the eigenvalue in `values`.
  std::vector<double> one = {5.0};
  EXPECT_TRUE(jacobi_eigen(one, 1, values, 50, 1e-12));
  EXPECT_EQ(values, std::vector<double>{5.0});
  EXPECT_EQ(one, std::vector<double>{1.0});

  // A diagonal matrix converges before any rotation: its diagonal in order, identity vectors.
  std::vector<double> diag = {3, 0, 0, 0, -1, 0, 0, 0, 2};
  EXPECT_TRUE(jacobi_eigen(diag, 3, values, 50, 1e-12));
  // Eigenvalues come back in diagonal order, not sorted, which is why the numpy comparison below
  // has to sort them.
  EXPECT_EQ(values, (std::vector<double>{3, -1, 2}));
  EXPECT_EQ(diag, (std::vector<double>{1, 0, 0, 0, 1, 0, 0, 0, 1}));

  std::vector<double> zero(9, 0.0);
  EXPECT_TRUE(jacobi_eigen(zero, 3, values, 50, 1e-12));

  // With no sweep allowed nothing converges, and the diagonal is still returned.
  std::vector<double> m = {2, 1, 1, 2};
  // The true eigenvalues are 1 and 3. Getting 2 and 2 shows that a false return leaves the
  // unrotated diagonal, not an answer.
  EXPECT_FALSE(jacobi_eigen(m, 2, values, 0, 1e-12));
  EXPECT_EQ(values, (std::vector<double>{2, 2}));
}

// Eigenvalues and vectors of random symmetric matrices agree with numpy's eigh.
TEST(JacobiEigen, AgreesWithNumpyEigh) {
  QV_NEED_ORACLE(test::have_python_module("numpy"), "python3-numpy");
  std::mt19937 rng(7);
  for (int n : {2, 4, 7, 12}) {
    const std::vector<double> m = random_symmetric(n, rng);
    std::ostringstream text;
    // 17 significant digits carry a double through decimal text unchanged, so both solvers see the
    // same matrix.
    text.precision(17);
    for (double v : m) text << v << ' ';
    // The final 1 overwrites the matrix left by the previous size. The script recovers n from the
    // number of values, for example 49 gives 7.
    setenv("QV_MATRIX", text.str().c_str(), 1);
    const auto r = test::run_python(
        "import os, numpy as np\n"
        "v = np.array([float(x) for x in os.environ['QV_MATRIX'].split()])\n"
        "n = int(round(len(v) ** 0.5))\n"
        "w, _ = np.linalg.eigh(v.reshape(n, n))\n"
        "print(' '.join(repr(x) for x in w))\n");
    ASSERT_EQ(r.status, 0) << r.output;
    std::istringstream in(r.output);
    std::vector<double> expected;
    for (double x; in >> x;) expected.push_back(x);
    ASSERT_EQ(expected.size(), size_t(n));

    // The solver replaces `a` with eigenvectors, so `m` must survive for the M v product below.
    std::vector<double> a = m, values;
    ASSERT_TRUE(jacobi_eigen(a, n, values, 50, 1e-12));
    // `eigh` returns ascending eigenvalues. A copy is sorted because `values[j]` must stay paired
    // with column j of `a`.
    std::vector<double> sorted = values;
    std::sort(sorted.begin(), sorted.end());
    for (int i = 0; i < n; ++i) EXPECT_NEAR(sorted[size_t(i)], expected[size_t(i)], 1e-10) << n;
    // Every column is a unit eigenvector: M v = lambda v.
    for (int j = 0; j < n; ++j) {
      double len = 0.0;
      for (int r2 = 0; r2 < n; ++r2) {
        double mv = 0.0;
        for (int c = 0; c < n; ++c) mv += m[size_t(r2 * n + c)] * a[size_t(c * n + j)];
        EXPECT_NEAR(mv, values[size_t(j)] * a[size_t(r2 * n + j)], 1e-9);
        len += a[size_t(r2 * n + j)] * a[size_t(r2 * n + j)];
      }
      // Needed beside the product test, since a zero column would satisfy M v = lambda v for any
      // lambda.
      EXPECT_NEAR(len, 1.0, 1e-12);
    }
  }
}

TEST(KabschAlign, RecoversRotationAndRejectsShortLists) {
  const std::vector<Vec3> p = {{0, 0, 0}, {1.5, 0, 0}, {2, 1.2, 0}, {1, 2, 0.7}, {-0.3, 0.4, 1.9}};
  // A rotation of 40 degrees about (1, 2, 2)/3 and a shift.
  const double c = std::cos(0.7), s = std::sin(0.7), x = 1 / 3.0, y = 2 / 3.0, z = 2 / 3.0;
  const std::array<double, 9> rot = {c + x * x * (1 - c),     x * y * (1 - c) - z * s, x * z * (1 - c) + y * s,
                                     y * x * (1 - c) + z * s, c + y * y * (1 - c),     y * z * (1 - c) - x * s,
                                     z * x * (1 - c) - y * s, z * y * (1 - c) + x * s, c + z * z * (1 - c)};
  std::vector<Vec3> q;
  for (const Vec3& a : p) {
    const Vec3 r = rotate(rot, a);
    q.push_back({r[0] + 3, r[1] - 1, r[2] + 0.5});
  }
  std::array<double, 9> R{};
  Vec3 cp{}, cq{};
  ASSERT_TRUE(kabsch_align(p, q, R, cp, cq));
  EXPECT_NEAR(kabsch_rmsd(p, q), 0.0, 1e-9);
  for (size_t k = 0; k < p.size(); ++k) {
    // The result maps q onto p, not p onto q: p = R (q - cq) + cp. R is therefore the inverse of
    // `rot`.
    const Vec3 y2 = rotate(R, {q[k][0] - cq[0], q[k][1] - cq[1], q[k][2] - cq[2]});
    for (size_t d = 0; d < 3; ++d) EXPECT_NEAR(y2[d] + cp[d], p[k][d], 1e-9);
  }
  ASSERT_TRUE(kabsch_align(p, p, R, cp, cq));
  // Indices 0, 4 and 8 are the diagonal of the 3 x 3 matrix.
  for (size_t i = 0; i < 9; ++i) EXPECT_NEAR(R[i], i % 4 == 0 ? 1.0 : 0.0, 1e-12);

  // Too short or unequal: false, outputs untouched.
  std::array<double, 9> untouched{};
  // Sentinel values that no rotation matrix could contain, so a write before the early return
  // would show.
  untouched.fill(7.0);
  Vec3 c1{9, 9, 9}, c2{9, 9, 9};
  EXPECT_FALSE(kabsch_align({p[0], p[1]}, {q[0], q[1]}, untouched, c1, c2));
  EXPECT_FALSE(kabsch_align(p, {q[0], q[1], q[2]}, untouched, c1, c2));
  EXPECT_EQ(untouched[0], 7.0);
  EXPECT_EQ(c1[0], 9.0);
  // A negative value marks a refused superposition, as a real RMSD cannot be below zero.
  EXPECT_EQ(kabsch_rmsd({p[0]}, {q[0]}), -1.0);

  // Coincident points: N = 0, identity rotation.
  const std::vector<Vec3> same(4, Vec3{1, 2, 3});
  // After centring, all points are zero and no rotation is preferred, yet the call must still
  // succeed.
  ASSERT_TRUE(kabsch_align(same, same, R, cp, cq));
  EXPECT_EQ(R[0], 1.0);
  EXPECT_EQ(R[4], 1.0);
}

// The RMSD after superposition equals that of an SVD-based superposition.
TEST(KabschAlign, RmsdAgreesWithSvdSuperposition) {
  QV_NEED_ORACLE(test::have_python_module("numpy"), "python3-numpy");
  std::mt19937 rng(11);
  std::normal_distribution<double> u(0.0, 2.0);
  for (int trial = 0; trial < 6; ++trial) {
    // Sizes run 3, 7, 11, 15, 19, 23, starting at the shortest list that can be aligned.
    const size_t n = size_t(3 + trial * 4);
    std::vector<Vec3> a(n), b(n);
    std::ostringstream text;
    text.precision(17);
    for (size_t i = 0; i < n; ++i) {
      a[i] = {u(rng), u(rng), u(rng)};
      // b is a turned by a quarter about z, (x, y, z) to (y, -x, z), then shifted by 5 with noise.
      // The noise keeps the RMSD above zero, so the comparison tests more than a perfect fit.
      b[i] = {a[i][1] + 0.3 * u(rng), -a[i][0] + 0.3 * u(rng), a[i][2] + 5 + 0.3 * u(rng)};
      // Point a then point b, six numbers per pair, to match the script's reshape to (-1, 2, 3).
      for (double v : a[i]) text << v << ' ';
      for (double v : b[i]) text << v << ' ';
    }
    setenv("QV_POINTS", text.str().c_str(), 1);
    // The sign `d` flips the last singular direction when the best orthogonal fit would be a
    // mirror image, so numpy's answer is also restricted to proper rotations.
    const auto r = test::run_python(
        "import os, numpy as np\n"
        "v = np.array([float(x) for x in os.environ['QV_POINTS'].split()]).reshape(-1, 2, 3)\n"
        "a = v[:, 0, :] - v[:, 0, :].mean(0); b = v[:, 1, :] - v[:, 1, :].mean(0)\n"
        "u, s, vt = np.linalg.svd(b.T @ a)\n"
        "d = np.sign(np.linalg.det(vt.T @ u.T))\n"
        "r = vt.T @ np.diag([1, 1, d]) @ u.T\n"
        "print(repr(float(np.sqrt(((b @ r.T - a) ** 2).sum() / len(a)))))\n");
    ASSERT_EQ(r.status, 0) << r.output;
    EXPECT_NEAR(kabsch_rmsd(a, b), std::stod(r.output), 1e-9) << n;
  }
}

TEST(Lbfgs, HalfSquaredNormFromUnitX) {
  int calls = 0;
  // The gradient equals x, so the first step changes both by the same amount. That gives L-BFGS
  // the exact curvature along this line, and the second step can land on the minimum.
  const LbfgsObjective f = [&](const std::vector<double>& x, std::vector<double>& g) {
    ++calls;
    g = x;
    return 0.5 * (x[0] * x[0] + x[1] * x[1]);
  };
  std::vector<double> x = {1.0, 0.0};
  LbfgsOptions o;
  o.max_iterations = 5;
  o.gradient_tolerance = 1e-6;
  const LbfgsResult r = lbfgs_minimize(x, f, o);
  EXPECT_EQ(r.iterations, 2);
  // One evaluation at the start plus one per iteration: no trial step was repeated. `calls` checks
  // the reported count against the real one.
  EXPECT_EQ(r.evaluations, 3);
  EXPECT_EQ(calls, 3);
  EXPECT_TRUE(r.converged);
  EXPECT_LT(r.value, 1e-30);
  EXPECT_NEAR(x[0], 0.0, 1e-15);
}

// The energy-change test ends a slow descent the gradient test would let run on,
// and says so without claiming convergence; without it the same run goes on.
TEST(Lbfgs, EnergyChangeEndsAFlatValley) {
  // A long, nearly flat valley: tiny steps lower the value by very little.
  const LbfgsObjective valley = [](const std::vector<double>& x, std::vector<double>& g) {
    // Writes by index, so it relies on the minimiser passing `g` already sized like `x`. At the
    // start x[0] = 3 the slope is 4e-6 * 27 = 1.08e-4, against 2 along x[1].
    g[0] = 4e-6 * x[0] * x[0] * x[0];
    g[1] = 2.0 * x[1];
    return 1e-6 * x[0] * x[0] * x[0] * x[0] + x[1] * x[1];
  };
  LbfgsOptions o;
  o.max_iterations = 500;
  o.gradient_tolerance = 1e-30;
  std::vector<double> x = {3.0, 1.0};
  const LbfgsResult plain = lbfgs_minimize(x, valley, o);
  EXPECT_FALSE(plain.converged);
  o.energy_tolerance = 1e-6;
  // The first run moved `x`, so the start is restored to make the iteration counts comparable.
  x = {3.0, 1.0};
  const LbfgsResult r = lbfgs_minimize(x, valley, o);
  EXPECT_FALSE(r.converged);
  EXPECT_EQ(r.end, LbfgsEnd::energy_change);
  EXPECT_LT(r.iterations, plain.iterations);
  // The stop must come after the steep coordinate has settled, not while it is still falling.
  EXPECT_LT(std::fabs(x[1]), 1e-3);
}

TEST(Lbfgs, EdgeCountsAndNonFiniteTrials) {
  const LbfgsObjective bowl = [](const std::vector<double>& x, std::vector<double>& g) {
    double f = 0.0;
    for (size_t i = 0; i < x.size(); ++i) {
      g[i] = 2.0 * (x[i] - 1.0);
      f += (x[i] - 1.0) * (x[i] - 1.0);
    }
    return f;
  };
  std::vector<double> none;
  // With no variables there is nothing to evaluate, and the empty problem counts as converged.
  LbfgsResult r = lbfgs_minimize(none, bowl, {});
  EXPECT_TRUE(r.converged);
  EXPECT_EQ(r.evaluations, 0);

  std::vector<double> at_min = {1.0, 1.0};
  LbfgsOptions zero_iter;
  zero_iter.max_iterations = 0;
  r = lbfgs_minimize(at_min, bowl, zero_iter);
  EXPECT_EQ(r.iterations, 0);
  EXPECT_EQ(r.evaluations, 1);
  // Even at the exact minimum, a limit of zero iterations reports no convergence. The same start
  // with default options does converge, also after a single evaluation.
  EXPECT_FALSE(r.converged);
  r = lbfgs_minimize(at_min, bowl, {});
  EXPECT_EQ(r.iterations, 0);
  EXPECT_EQ(r.evaluations, 1);
  EXPECT_TRUE(r.converged);

  // A wall of NaN beyond x = 1.5: the search bisects back and still converges to 1.2.
  const LbfgsObjective walled = [](const std::vector<double>& x, std::vector<double>& g) {
    if (x[0] > 1.5) {
      // A zero gradient here looks like a stationary point, so the trial has to be rejected on its
      // NaN value. From -40 the gradient is -82.4, and a full step against it would land at 42.4,
      // far past the wall.
      g[0] = 0;
      return std::nan("");
    }
    g[0] = 2.0 * (x[0] - 1.2);
    return (x[0] - 1.2) * (x[0] - 1.2);
  };
  std::vector<double> x = {-40.0};
  LbfgsOptions o;
  o.gradient_tolerance = 1e-8;
  r = lbfgs_minimize(x, walled, o);
  EXPECT_TRUE(r.converged);
  EXPECT_NEAR(x[0], 1.2, 1e-8);

  // Rosenbrock from the usual start reaches its minimum.
  const LbfgsObjective rosen = [](const std::vector<double>& p, std::vector<double>& g) {
    // At the start (-1.2, 1), a = 2.2 and b = -0.44, giving a value of 24.2 and a gradient of
    // (-215.6, -88).
    const double a = 1 - p[0], b = p[1] - p[0] * p[0];
    g[0] = -2 * a - 400 * p[0] * b;
    g[1] = 200 * b;
    return a * a + 100 * b * b;
  };
  std::vector<double> p = {-1.2, 1.0};
  // `o` is reused, so the 1e-8 gradient tolerance set for the walled case applies here too.
  o.max_iterations = 500;
  r = lbfgs_minimize(p, rosen, o);
  EXPECT_TRUE(r.converged);
  EXPECT_NEAR(p[0], 1.0, 1e-6);
  EXPECT_NEAR(p[1], 1.0, 1e-6);
}
