// The records of one embedding call: its parameters, optional counters and the
// best candidate, and the fresh conformer every attempt starts from.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>

#include "core/graph_records.h"
#include "core/steady_clock.h"
#include "core/vec_pt.h"

namespace quorvane {

// Counters that all attempts of a call update atomically.
struct EtkdgStats {
  std::atomic<int32_t> tries{0};
  std::atomic<int32_t> embed_failures{0};
  std::atomic<int32_t> energy_rejects{0};
  std::atomic<int32_t> chirality_rejects{0};
  std::atomic<int32_t> late_chirality_rejects{0};
  std::atomic<int32_t> double_bond_rejects{0};
  std::atomic<int32_t> contact_rejects{0};
  std::atomic<int32_t> accepted{0};
  std::atomic<int64_t> embed_us{0};
  std::atomic<int64_t> stage1_us{0};
  std::atomic<int64_t> stage2_us{0};
  std::atomic<int64_t> stage3_us{0};
};

// Seconds on a monotonic clock; tests hand in their own to drive time limits.
using SecondsClock = std::function<double()>;
// clock() when given, else steady_seconds().
double seconds_now(const SecondsClock& clock);

struct EtkdgParams {
  int attempts = 1;             // independent attempts; at most this many conformers
  uint64_t seed = 42;           // base of every try's seed
  double rms_threshold = 0.5;   // heavy-atom RMSD (angstrom) below which two are duplicates
  int min_tries = 10;           // least number of tries per attempt
  double time_limit = 0.0;      // seconds from the start of the attempts; 0 or less: none
  bool use_torsion_preferences = true;
  bool macrocycle_torsions = true;
  std::shared_ptr<uint8_t> cancel;  // non-zero byte: stop before the next try
  EtkdgStats* stats = nullptr;
  SecondsClock clock;               // what time_limit is measured on; empty: the steady clock
};

// The best candidate of a call.
struct EtkdgResult {
  Conformer conformer;
  int violations = 0;
  bool passed = false;
};

// A conformer as the embedding creates it: no coordinates, energy and population
// not known, nothing flagged.
Conformer fresh_conformer();

}  // namespace quorvane
