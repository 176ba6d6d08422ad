// Carrying a conformer of the caller's graph onto the hydrogen-expanded MMFF94s
// molecule, minimising it there, and reading the caller's atoms back.
#pragma once

#include <functional>
#include <vector>

#include "core/vec_pt.h"
#include "geom3d/lbfgs.h"
#include "geom3d/mmff_terms.h"

namespace quorvane {

// Relative energy change of a quasi-Newton step below which a minimisation ends.
inline constexpr double kMMFFEnergyTolerance = 1e-6;

struct MMFFMinimizeReport {
  int iterations = 0;
  bool converged = false;  // the largest force component fell below the tolerance
  LbfgsEnd end = LbfgsEnd::iterations;  // why it ended
  double energy_before = 0.0;
  double energy_after = 0.0;
  double max_force = 0.0;  // largest absolute force component (kcal/mol/A)
  double rms_force = 0.0;
};

// Coordinates for every live atom of terms.graph (ascending id): the caller's atoms
// where given, each appended hydrogen placed next to its parent.
std::vector<Vec3> mmff94s_lift_coords(const MMFF94sTermLists& terms,
                                      const std::vector<int>& caller_ids,
                                      const std::vector<Vec3>& caller_pos);
// Converged only when the largest force component falls below force_tolerance.
// With energy_tolerance above 0 the run also ends, unconverged, when a
// quasi-Newton step lowers the energy by no more than energy_tolerance times
// max(1, |energy|) (kMMFFEnergyTolerance is the usual value). stop, when given, is
// asked before every iteration; true ends the minimisation.
MMFFMinimizeReport mmff94s_minimize(const MMFF94sTermLists& terms, std::vector<Vec3>& coords,
                                    int max_iterations, double force_tolerance, double energy_tolerance = 0.0,
                                    const std::function<bool()>& stop = {});
std::vector<Vec3> mmff94s_project_to_caller(const MMFF94sTermLists& terms,
                                            const std::vector<int>& caller_ids,
                                            const std::vector<Vec3>& coords);

}  // namespace quorvane
