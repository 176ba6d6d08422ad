// Experimental torsion preferences (ETKDG): two tables of SMARTS rows, each the
// preferred torsion of a bond environment as a six-term Fourier series; matched
// once per molecule to give each bond at most one preference.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "chem/smarts_compiler.h"
#include "core/graph.h"

namespace quorvane {

struct TorsionPattern {
  const char* smarts;
  int32_t positions[4];  // pattern atoms of a, b, c, d; b-c the central bond
  int32_t acyclic_only;  // 1: only for a bond in no ring
  int32_t enabled;       // 0: neither compiled nor matched
  int32_t signs[6];
  float constants[6];
};

// The standard rows (0-374) followed by the macrocycle rows (375-741).
extern const TorsionPattern kEtkdgTorsionRows[742];

struct TorsionMatch {
  int32_t bond = -1;
  int32_t pattern = -1;
  std::vector<std::vector<int32_t>> quadruples;  // a, b, c, d atom ids
};
using TorsionMatches = std::vector<TorsionMatch>;

int standard_torsion_pattern_count();
// One pattern per row, empty for a disabled row. Throws std::runtime_error naming
// the table and every row that does not compile.
std::vector<SmartsPattern> compile_torsion_table(const TorsionPattern* rows, int count,
                                                 const char* name);
const std::vector<SmartsPattern>& etkdg_torsion_table();
// The (low, high) window in degrees of every row.
const std::vector<std::pair<double, double>>& etkdg_torsion_windows();
double torsion_pattern_energy(int pattern, double phi_degrees);
double torsion_pattern_slope(int pattern, double phi_radians);
TorsionMatches match_torsion_preferences(const MoleculeGraph& graph, bool macrocycles);

}  // namespace quorvane
