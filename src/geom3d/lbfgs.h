// Limited-memory BFGS (two-loop recursion) with a strong-Wolfe line search whose
// zoom bisects; the one minimiser of the 3D code.
#pragma once

#include <functional>
#include <vector>

namespace quorvane {

struct LbfgsOptions {
  int max_iterations = 1000;
  int history = 10;  // stored correction pairs; below 1 counts as 1
  double gradient_tolerance = 1e-3;  // converged: largest gradient component below it
  // Converged too when an iteration lowers the value by at most this much
  // relative to max(1, |value|); 0: no such test.
  double energy_tolerance = 0.0;
  int max_line_evaluations = 20;
  double c1 = 1e-4;  // sufficient decrease
  double c2 = 0.9;   // curvature
  std::function<bool()> stop;  // asked before every iteration; true ends the run
};

struct LbfgsResult {
  int iterations = 0;   // iterations started
  int evaluations = 0;  // objective calls
  bool converged = false;
  bool gradient_converged = false;  // by the gradient test (else by the value's change)
  bool stopped = false;  // options.stop ended it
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
