/*
 * Produces start coordinates by metric-matrix embedding: random distances drawn between the bounds
 * become a matrix of scalar products about the centroid, whose leading eigenvectors give the axes.
 * The 3D and 4D entry points share one helper, which tries this embedding and, for more than three
 * atoms, falls back to random points in a box. Both paths seed their own generator, so the order
 * of draws is part of the result for a given seed.
 */
#include "geom3d/metric_embedding.h"

#include <algorithm>
#include <cmath>
#include <numeric>

#include "geom3d/eigen.h"
#include "layout2d/bond_lengths.h"

namespace quorvane {

// Joins 32 bits of second with the top 21 bits of first into a 53-bit integer, then divides by
// 2^53, giving a value in [0, 1). Separate variables keep the order of the two draws defined.
double uniform01(std::mt19937& gen) {
  const uint64_t first = gen(), second = gen();
  return double((second << 21) + (first >> 11)) * (1.0 / 9007199254740992.0);
}

// k counts atom slots, so the flags fit the matrix only if its rows follow slot order. The result
// is empty when no bonded metal is among the first n atoms.
std::vector<char> embedding_exempt_atoms(const MoleculeGraph& graph, int n) {
  std::vector<char> out;
  int k = 0;
  for (int32_t a : graph.atom_slots()) {
    if (k >= n) break;
    if (is_metal(graph.atoms[size_t(a)].elem) && !graph.incident_bonds(a).empty()) {
      if (out.empty()) out.assign(size_t(n), 0);
      out[size_t(k)] = 1;
    }
    ++k;
  }
  return out;
}

// After a false return coords may be empty or partly filled and must not be used as a conformer.
bool BoundsMatrix::embed(uint32_t seed, Conformer& target, std::vector<double>* fourth,
                         const std::vector<char>* exempt) const {
  std::mt19937 gen(seed);
  target.coords.clear();
  target.violation = 0;
  if (n == 0) return false;
  auto draw = [&](int i, int j) {
    // Crossed bounds collapse to the lower one: 3.0 and 2.8 give 3.0.
    const double l = lo(i, j), u = std::max(lo(i, j), up(i, j));
    return l + uniform01(gen) * (u - l);
  };
  if (n <= 3) {
    target.coords.assign(size_t(n), Vec3{0, 0, 0});
    if (n >= 2) {
      const double d01 = draw(0, 1);
      target.coords[1] = {d01, 0, 0};
      if (n == 3) {
        const double d02 = draw(0, 2), d12 = draw(1, 2);
        // Law of cosines for the angle at atom 0; three distances of 1.5 give c = 0.5 and atom 2
        // at (0.75, 1.30). The clamp lays atoms in a line when the draws break the triangle
        // inequality.
        const double c = std::clamp((d02 * d02 + d01 * d01 - d12 * d12) / (2 * d01 * d02), -1.0, 1.0);
        target.coords[2] = {c * d02, std::sqrt(std::max(0.0, 1 - c * c)) * d02, 0};
      }
    }
    if (fourth) fourth->assign(size_t(n), 0.0);
    return true;
  }
  const size_t N = size_t(n);
  std::vector<double> D(N * N, 0.0);
  for (int i = 0; i < n; ++i)
    for (int j = i + 1; j < n; ++j) {
      const double d = draw(i, j);
      D[size_t(i) * N + size_t(j)] = D[size_t(j) * N + size_t(i)] = d * d;
    }
  std::vector<double> m(N, 0.0);
  double c = 0.0;
  for (size_t i = 0; i < N; ++i) {
    for (size_t j = 0; j < N; ++j) m[i] += D[i * N + j];
    m[i] /= double(N);
    c += m[i];
  }
  c /= double(N);
  // m[i] - c / 2 is the squared distance of atom i from the centroid: a unit square has m = 1 and
  // c = 1, giving 0.5. A tiny or negative value means inconsistent distances, but a bonded metal
  // may really sit at the centre.
  for (size_t i = 0; i < N; ++i)
    if (m[i] - c / 2 < 0.001 && !(exempt && i < exempt->size() && (*exempt)[i])) return false;
  std::vector<double> G(N * N);
  for (size_t k = 0; k < N; ++k)
    for (size_t l = 0; l < N; ++l) G[k * N + l] = -0.5 * (D[k * N + l] - m[k] - m[l] + c);
  std::vector<double> values;
  // G is overwritten with the eigenvectors, one per column, as the coordinate loop below reads
  // them.
  if (!jacobi_eigen(G, n, values, 50, 1e-12)) return false;
  std::vector<size_t> order(N);
  std::iota(order.begin(), order.end(), 0);
  std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) { return values[a] > values[b]; });
  target.coords.assign(N, Vec3{0, 0, 0});
  if (fourth) fourth->assign(N, 0.0);
  const int dims = fourth ? 4 : 3;
  bool filled = false, degenerate = false;
  for (int k = 0; k < dims && size_t(k) < N; ++k) {
    const double lambda = values[order[size_t(k)]];
    auto coord = [&](size_t i) -> double& { return k < 3 ? target.coords[i][size_t(k)] : (*fourth)[i]; };
    // A clearly positive eigenvalue scales its eigenvector by the square root; a clearly negative
    // one has no real root, so that axis gets random values in [-1, 1). Near zero the axis stays
    // flat.
    if (lambda > 0.001) {
      const double s = std::sqrt(lambda);
      for (size_t i = 0; i < N; ++i) coord(i) = s * G[i * N + order[size_t(k)]];
      filled = true;
    } else if (lambda < -0.001) {
      for (size_t i = 0; i < N; ++i) coord(i) = 2 * uniform01(gen) - 1;
      filled = true;
    } else {
      degenerate = true;
    }
  }
  // A flat axis is accepted in 3D, as planar molecules need, but fails a 4D embedding.
  return filled && !(fourth && degenerate);
}

namespace {

// Random coordinates in a cube half as wide as the largest upper bound, and a
// small random fourth coordinate.
void random_box_coords(const BoundsMatrix& bounds, uint64_t seed, Conformer& target, std::vector<double>* fourth) {
  // Both halves of the seed count here, while embed receives only the low one.
  std::mt19937 gen(uint32_t((seed >> 32) ^ (seed & 0xFFFFFFFFu) ^ 0x5bd1e995u));
  float widest = 1.0f;
  for (float u : bounds.upper)
    if (std::isfinite(u)) widest = std::max(widest, u);
  // Infinite bounds are ignored and the width is held between 1 and 100. A widest bound of 20
  // gives coordinates in [-10, 10).
  const double half = 0.5 * std::min(double(widest), 100.0);
  target.coords.assign(size_t(bounds.n), Vec3{0, 0, 0});
  for (Vec3& p : target.coords)
    for (double& c : p) c = half * (2 * uniform01(gen) - 1);
  if (fourth) {
    fourth->assign(size_t(bounds.n), 0.0);
    for (double& c : *fourth) c = 2 * uniform01(gen) - 1;
  }
}

bool embed_with(const MoleculeGraph& graph, const BoundsMatrix& bounds, uint64_t seed, Conformer& target,
                std::vector<double>* fourth) {
  const std::vector<char> exempt = embedding_exempt_atoms(graph, bounds.n);
  if (bounds.embed(uint32_t(seed & 0xFFFFFFFFu), target, fourth, exempt.empty() ? nullptr : &exempt)) return true;
  // Distances drawn between wide bounds (long flexible chains) often admit no
  // metric embedding: the refinement starts from random coordinates instead,
  // and its energy test decides as for any other start.
  if (bounds.n <= 3) return false;
  // Overwrites whatever the failed embedding left in target and fourth.
  random_box_coords(bounds, seed, target, fourth);
  return true;
}

}  // namespace

bool embed_random_coords_3d(const MoleculeGraph& graph, const BoundsMatrix& bounds, uint64_t seed,
                            Conformer& target) {
  return embed_with(graph, bounds, seed, target, nullptr);
}

bool embed_random_coords_4d(const MoleculeGraph& graph, const BoundsMatrix& bounds, uint64_t seed,
                            Conformer& target, std::vector<double>& fourth) {
  return embed_with(graph, bounds, seed, target, &fourth);
}

}  // namespace quorvane
