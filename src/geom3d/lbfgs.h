// Limited-memory BFGS (two-loop recursion) with a strong-Wolfe line search whose
// zoom interpolates; the one minimiser of the 3D code.
#pragma once

#include <functional>
#include <vector>

namespace quorvane {

struct LbfgsOptions {
  int max_iterations = 1000;
  int history = 10;  // stored correction pairs; below 1 counts as 1
  double gradient_tolerance = 1e-3;  // converged: largest gradient component below it
  // The run ends (without convergence) when a quasi-Newton step lowers the value by
  // at most this much relative to max(1, |value|); 0: no such test.
  double energy_tolerance = 0.0;
  // The run ends (without convergence) when an accepted step moves no variable by
  // more than this; 0: no such test.
  double step_tolerance = 0.0;
  // The initial inverse Hessian is this times the identity while every pair of the
  // run is kept (a BFGS over the whole run when history covers max_iterations);
  // 0, or once pairs are dropped: (s.y)/(y.y) of the newest pair.
  double initial_scale = 0.0;
  int max_line_evaluations = 20;
  double c1 = 1e-4;  // sufficient decrease
  double c2 = 0.9;   // curvature
  std::function<bool()> stop;  // asked before every iteration; true ends the run
};

// Why a run ended. Only `gradient` is convergence.
enum class LbfgsEnd {
  gradient,       // largest gradient component below the tolerance
  energy_change,  // a quasi-Newton step lowered the value by no more than energy_tolerance
  step,           // an accepted step moved no variable by more than step_tolerance
  no_progress,    // a line search found no acceptable point, or the gradient vanished
  iterations,     // max_iterations reached
  stopped,        // options.stop ended it
};

struct LbfgsResult {
  int iterations = 0;   // iterations started
  int evaluations = 0;  // objective calls
  bool converged = false;  // end == LbfgsEnd::gradient
  LbfgsEnd end = LbfgsEnd::iterations;
  double value = 0.0;
};

// The objective returns the value at the point and fills every entry of the
// gradient, which already has one entry per variable.
using LbfgsObjective = std::function<double(const std::vector<double>&, std::vector<double>&)>;

// Minimises from x (changed in place to the final point). The value never rises:
// every accepted point satisfies its line search's sufficient-decrease bound.
LbfgsResult lbfgs_minimize(std::vector<double>& x, const LbfgsObjective& objective,
                           const LbfgsOptions& options);

}  // namespace quorvane
