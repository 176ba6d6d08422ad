#include "geom3d/lbfgs.h"

#include <algorithm>
#include <cmath>
#include <deque>

namespace quorvane {

namespace {

// Four partial sums: the two-loop recursion over a long history is mostly dot
// products, and one running sum waits on every addition.
double dot(const std::vector<double>& a, const std::vector<double>& b) {
  double s0 = 0.0, s1 = 0.0, s2 = 0.0, s3 = 0.0;
  const size_t n = a.size(), four = n - n % 4;
  for (size_t i = 0; i < four; i += 4) {
    s0 += a[i] * b[i];
    s1 += a[i + 1] * b[i + 1];
    s2 += a[i + 2] * b[i + 2];
    s3 += a[i + 3] * b[i + 3];
  }
  for (size_t i = four; i < n; ++i) s0 += a[i] * b[i];
  return (s0 + s1) + (s2 + s3);
}

// q += c b. The two never overlap; saying so lets the loop run on vector lanes.
void add_multiple(std::vector<double>& q, const std::vector<double>& b, double c) {
  double* __restrict out = q.data();
  const double* __restrict in = b.data();
  for (size_t i = 0, n = q.size(); i < n; ++i) out[i] += c * in[i];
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

// One evaluation along the search line: its step, value and slope.
struct Trial {
  double step = 0.0, value = 0.0, slope = 0.0;
  bool finite = true;
};

// The minimiser of the cubic through both ends (values and slopes), kept at least a
// tenth of the bracket from either end; the midpoint when the cubic has no usable
// minimum there or an end has no finite value.
double interpolate(const Trial& a, const Trial& b) {
  const double mid = 0.5 * (a.step + b.step);
  if (!a.finite || !b.finite) return mid;
  const double d1 = a.slope + b.slope - 3.0 * (a.value - b.value) / (a.step - b.step);
  const double radicand = d1 * d1 - a.slope * b.slope;
  if (!(radicand >= 0)) return mid;
  const double d2 = std::copysign(std::sqrt(radicand), b.step - a.step);
  const double t = b.step - (b.step - a.step) * (b.slope + d2 - d1) / (b.slope - a.slope + 2.0 * d2);
  const double low = std::min(a.step, b.step), width = std::fabs(b.step - a.step);
  if (!std::isfinite(t) || t < low + 0.1 * width || t > low + 0.9 * width) return mid;
  return t;
}

// One strong-Wolfe line search along d from x.
struct LbfgsLineSearch {
  const LbfgsObjective& objective;
  const std::vector<double>& x;
  const std::vector<double>& d;
  double f0 = 0.0, g0d = 0.0, c1 = 1e-4, c2 = 0.9;
  int left = 0, made = 0;
  std::vector<double> point, gradient;  // of the latest evaluation
  double value = 0.0;
  double best_step = -1.0, best_value = 0.0;
  std::vector<double> best_point;

  LbfgsLineSearch(const LbfgsObjective& obj, const std::vector<double>& start,
                  const std::vector<double>& direction, double f, double slope0, double c1_,
                  double c2_, int budget)
      : objective(obj), x(start), d(direction), f0(f), g0d(slope0), c1(c1_), c2(c2_),
        left(budget), point(start.size()), gradient(start.size(), 0.0) {}

  double armijo(double alpha) const { return f0 + c1 * alpha * g0d; }
  bool curvature_met(const Trial& t) const { return std::fabs(t.slope) <= -c2 * g0d; }

  // Uses up one evaluation at step alpha and keeps the best acceptable trial.
  Trial evaluate(double alpha) {
    --left;
    ++made;
    for (size_t i = 0; i < x.size(); ++i) point[i] = x[i] + alpha * d[i];
    std::fill(gradient.begin(), gradient.end(), 0.0);
    value = objective(point, gradient);
    Trial t{alpha, value, dot(gradient, d), std::isfinite(value)};
    if (t.finite && value <= armijo(alpha) && (best_step < 0 || value < best_value)) {
      best_step = alpha;
      best_value = value;
      best_point = point;
    }
    return t;
  }

  bool search(double alpha, double& accepted) {
    Trial lo{0.0, f0, g0d, true};
    for (bool first = true;; first = false) {
      if (left <= 0) return false;
      const Trial t = evaluate(alpha);
      if (!t.finite || t.value > armijo(alpha) || (!first && t.value >= lo.value)) return zoom(lo, t, accepted);
      if (curvature_met(t)) {
        accepted = alpha;
        return true;
      }
      if (t.slope >= 0) return zoom(t, lo, accepted);
      lo = t;
      alpha = std::min(2.0 * alpha, 50.0);
    }
  }

  // lo: the end with the lower acceptable value; the step that meets the curvature
  // condition lies between lo and hi.
  bool zoom(Trial lo, Trial hi, double& accepted) {
    for (;;) {
      if (left <= 0) return false;
      const Trial t = evaluate(interpolate(lo, hi));
      if (!t.finite || t.value > armijo(t.step) || t.value >= lo.value) {
        hi = t;
      } else {
        if (curvature_met(t)) {
          accepted = t.step;
          return true;
        }
        if ((hi.step - lo.step) * t.slope >= 0) hi = lo;
        lo = t;
      }
      if (std::max(lo.step, 1.0) * 1e-14 > std::fabs(hi.step - lo.step)) return false;
    }
  }
};

}  // namespace

LbfgsResult lbfgs_minimize(std::vector<double>& x, const LbfgsObjective& objective,
                           const LbfgsOptions& options) {
  LbfgsResult result;
  const size_t n = x.size();
  if (n == 0) {
    result.converged = true;
    result.end = LbfgsEnd::gradient;
    return result;
  }
  const size_t history = size_t(std::max(options.history, 1));
  std::vector<double> g(n, 0.0), d(n), q(n);
  double f = objective(x, g);
  result.evaluations = 1;
  result.value = f;
  if (options.max_iterations < 1) return result;

  std::deque<Pair> pairs;
  bool dropped = false;  // a pair left the history since the last reset
  std::vector<double> alpha(history);
  for (int it = 0;; ++it) {
    if (options.gradient_tolerance > max_abs(g)) {
      result.converged = true;
      result.end = LbfgsEnd::gradient;
      break;
    }
    if (options.stop && options.stop()) {
      result.end = LbfgsEnd::stopped;
      break;
    }
    result.iterations = it + 1;
    // Two-loop recursion.
    q = g;
    for (size_t k = pairs.size(); k-- > 0;) {
      alpha[k] = pairs[k].rho * dot(pairs[k].s, q);
      add_multiple(q, pairs[k].y, -alpha[k]);
    }
    double gamma = 1.0;
    if (options.initial_scale > 0 && !dropped) gamma = options.initial_scale;
    else if (!pairs.empty()) gamma = dot(pairs.back().s, pairs.back().y) / dot(pairs.back().y, pairs.back().y);
    for (size_t i = 0; i < n; ++i) q[i] *= gamma;
    for (size_t k = 0; k < pairs.size(); ++k) {
      const double beta = pairs[k].rho * dot(pairs[k].y, q);
      add_multiple(q, pairs[k].s, alpha[k] - beta);
    }
    for (size_t i = 0; i < n; ++i) d[i] = -q[i];
    double gd = dot(g, d);
    if (!(gd < 0) || !std::isfinite(gd)) {
      pairs.clear();
      dropped = false;
      for (size_t i = 0; i < n; ++i) d[i] = -g[i];
      gd = -dot(g, g);
      if (gd == 0.0) {
        result.end = LbfgsEnd::no_progress;
        break;
      }
    }
    // A step after a reset is steepest descent: its small change in value says
    // nothing about convergence.
    const bool quasi_newton = !pairs.empty();
    double step = 1.0;
    if (!quasi_newton) {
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
      if (quasi_newton && options.energy_tolerance > 0 &&
          drop <= options.energy_tolerance * std::max(1.0, std::fabs(f))) {
        result.end = LbfgsEnd::energy_change;
        break;
      }
      if (options.step_tolerance > 0 && max_abs(p.s) <= options.step_tolerance) {
        result.end = LbfgsEnd::step;
        break;
      }
      const double sy = dot(p.s, p.y);
      if (sy > 1e-10 * std::sqrt(dot(p.s, p.s) * dot(p.y, p.y))) {
        p.rho = 1.0 / sy;
        if (pairs.size() >= history) {
          pairs.pop_front();
          dropped = true;
        }
        pairs.push_back(std::move(p));
      }
    } else if (ls.best_step > 0) {
      x = ls.best_point;
      std::fill(g.begin(), g.end(), 0.0);
      f = objective(x, g);
      ++result.evaluations;
      pairs.clear();
      dropped = false;
    } else {
      result.end = LbfgsEnd::no_progress;
      break;
    }
    if (it + 1 >= options.max_iterations) {
      result.end = LbfgsEnd::iterations;
      break;
    }
  }
  result.value = f;
  return result;
}

}  // namespace quorvane
