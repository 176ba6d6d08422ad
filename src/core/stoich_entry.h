// One row of a stoichiometry table: the species and the amounts entered for it.
// Nothing derived is stored; the table model computes the rest from these.
#pragma once

#include <cstdint>
#include <string>

namespace quorvane::stoichtab {

enum class LimitingMode : uint8_t { Excluded = 0, Forced = 1, Solvent = 2, Auto = 255 };

struct StoichEntry {
  uint8_t role = 0;  // 0 starting material, 1 reagent, 2 product
  std::string formula;
  std::string label;
  double average_mass = 0;
  double exact_mass = 0;
  double equiv = 1;
  LimitingMode limiting = LimitingMode::Auto;
  double sample_mg = 0;
  double content_pct = 100;
  double conc_m = 0;
  double density_g_ml = 0;
  double volume_ml = 0;
  double conversion_pct = 100;
  double received_mg = 0;
  double purity_pct = 100;
  uint64_t species_key = 0;  // row identity across refreshes; never stored in files

  bool operator==(const StoichEntry&) const = default;
};

}  // namespace quorvane::stoichtab
