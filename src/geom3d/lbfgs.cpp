#include "geom3d/lbfgs.h"

#include <algorithm>
#include <cmath>
#include <deque>

namespace quorvane {

namespace {

double dot(const std::vector<double>& a, const std::vector<double>& b) {
  double s = 0.0;
  for (size_t i = 0; i < a.size(); ++i) s += a[i] * b[i];
  return s;
}

double max_abs(const std::vector<double>& v) {
  double m = 0.0;
  for (double c : v)
    if (std::isfinite(c)) m = std::max(m, std::fabs(c));
  return m;
}

struct Pair {
  std::vector<double> s, y;
  double rho = 0.0;
};

// One strong-Wolfe line search along d from x.
struct LbfgsLineSearch {
  const LbfgsObjective& objective;
  const std::vector<double>& x;
  const std::vector<double>& d;
  double f0 = 0.0, g0d = 0.0, c1 = 1e-4, c2 = 0.9;
  int left = 0, made = 0;
  std::vector<double> point, gradient;  // of the latest evaluation
  double value = 0.0, slope = 0.0;
  double best_step = -1.0, best_value = 0.0;
  std::vector<double> best_point;
  double latest_finite = 0.0;

  LbfgsLineSearch(const LbfgsObjective& obj, const std::vector<double>& start,
                  const std::vector<double>& direction, double f, double slope0, double c1_,
                  double c2_, int budget)
      : objective(obj), x(start), d(direction), f0(f), g0d(slope0), c1(c1_), c2(c2_),
        left(budget), point(start.size()), gradient(start.size(), 0.0) {}

  double armijo(double alpha) const { return f0 + c1 * alpha * g0d; }

  // Uses up one evaluation at step alpha and keeps the best acceptable trial.
  bool evaluate(double alpha) {
    --left;
    ++made;
    for (size_t i = 0; i < x.size(); ++i) point[i] = x[i] + alpha * d[i];
    std::fill(gradient.begin(), gradient.end(), 0.0);
    value = objective(point, gradient);
    slope = dot(gradient, d);
    const bool finite = std::isfinite(value);
    if (finite) {
      latest_finite = value;
      if (value <= armijo(alpha) && (best_step < 0 || value < best_value)) {
        best_step = alpha;
        best_value = value;
        best_point = point;
      }
    }
    return finite;
  }

  bool search(double alpha, double& accepted) {
    double lo = 0.0, flo = f0;
    for (bool first = true;; first = false) {
      if (left <= 0) return false;
      const bool finite = evaluate(alpha);
      if (!finite || value > armijo(alpha) || (!first && value >= flo))
        return zoom(lo, alpha, flo, accepted);
      if (std::fabs(slope) <= -c2 * g0d) {
        accepted = alpha;
        return true;
      }
      if (slope >= 0) return zoom(alpha, lo, value, accepted);
      lo = alpha;
      flo = value;
      alpha = std::min(2.0 * alpha, 50.0);
      if (left <= 0) return false;
    }
  }

  bool zoom(double lo, double hi, double flo, double& accepted) {
    for (;;) {
      if (left <= 0) return false;
      const double alpha = 0.5 * (lo + hi);
      if (!evaluate(alpha)) return false;
      if (value > armijo(alpha) || value >= flo) {
        hi = alpha;
      } else {
        if (std::fabs(slope) <= -c2 * g0d) {
          accepted = alpha;
          return true;
        }
        if ((hi - lo) * slope >= 0) hi = lo;
        lo = alpha;
        flo = value;
      }
      if (std::max(lo, 1.0) * 1e-14 > std::fabs(hi - lo)) return false;
    }
  }
};

}  // namespace

LbfgsResult lbfgs_minimize(std::vector<double>& x, const LbfgsObjective& objective,
                           const LbfgsOptions& options) {
  LbfgsResult result;
  const size_t n = x.size();
  if (n == 0) {
    result.converged = result.gradient_converged = true;
    return result;
  }
  const size_t history = size_t(std::max(options.history, 1));
  std::vector<double> g(n, 0.0), d(n), q(n);
  double f = objective(x, g);
  result.evaluations = 1;
  result.value = f;
  if (options.max_iterations < 1) return result;

  std::deque<Pair> pairs;
  std::vector<double> alpha(history);
  for (int it = 0;; ++it) {
    if (options.gradient_tolerance > max_abs(g)) {
      result.converged = result.gradient_converged = true;
      break;
    }
    if (options.stop && options.stop()) {
      result.stopped = true;
      break;
    }
    result.iterations = it + 1;
    // Two-loop recursion.
    q = g;
    for (size_t k = pairs.size(); k-- > 0;) {
      alpha[k] = pairs[k].rho * dot(pairs[k].s, q);
      for (size_t i = 0; i < n; ++i) q[i] -= alpha[k] * pairs[k].y[i];
    }
    const double gamma =
        pairs.empty() ? 1.0 : dot(pairs.back().s, pairs.back().y) / dot(pairs.back().y, pairs.back().y);
    for (size_t i = 0; i < n; ++i) q[i] *= gamma;
    for (size_t k = 0; k < pairs.size(); ++k) {
      const double beta = pairs[k].rho * dot(pairs[k].y, q);
      for (size_t i = 0; i < n; ++i) q[i] += (alpha[k] - beta) * pairs[k].s[i];
    }
    for (size_t i = 0; i < n; ++i) d[i] = -q[i];
    double gd = dot(g, d);
    if (!(gd < 0) || !std::isfinite(gd)) {
      pairs.clear();
      for (size_t i = 0; i < n; ++i) d[i] = -g[i];
      gd = -dot(g, g);
      if (gd == 0.0) break;
    }
    double step = 1.0;
    if (pairs.empty()) {
      const double m = max_abs(d);
      if (m > 0.3) step = 0.3 / m;
    }
    LbfgsLineSearch ls(objective, x, d, f, gd, options.c1, options.c2, options.max_line_evaluations);
    double accepted = 0.0;
    const bool ok = ls.search(step, accepted);
    result.evaluations += ls.made;
    if (ok) {
      Pair p;
      p.s.resize(n);
      p.y.resize(n);
      for (size_t i = 0; i < n; ++i) {
        p.s[i] = ls.point[i] - x[i];
        p.y[i] = ls.gradient[i] - g[i];
      }
      x = ls.point;
      g = ls.gradient;
      const double drop = f - ls.value;
      f = ls.value;
      if (options.energy_tolerance > 0 && drop <= options.energy_tolerance * std::max(1.0, std::fabs(f))) {
        result.converged = true;
        break;
      }
      const double sy = dot(p.s, p.y);
      if (sy > 1e-10 * std::sqrt(dot(p.s, p.s) * dot(p.y, p.y))) {
        p.rho = 1.0 / sy;
        if (pairs.size() >= history) pairs.pop_front();
        pairs.push_back(std::move(p));
      }
    } else if (ls.best_step > 0) {
      x = ls.best_point;
      std::fill(g.begin(), g.end(), 0.0);
      f = objective(x, g);
      ++result.evaluations;
      pairs.clear();
    } else {
      break;
    }
    if (it + 1 >= options.max_iterations) break;
  }
  result.value = f;
  return result;
}

}  // namespace quorvane
