/*
 * Gives the bonds of a molecule their torsion preference from a fixed table of SMARTS rows, and
 * evaluates the Fourier series of those rows. The patterns are compiled on first use and kept for
 * the life of the program. Matching runs each enabled row over the whole molecule once, then goes
 * through the bonds and takes the first row that fits each. Row numbers are global throughout: the
 * macrocycle rows follow the standard ones, so a position in the macrocycle table is shifted by
 * the number of standard rows.
 */
#include "geom3d/torsion_preferences.h"

#include <cmath>
#include <stdexcept>
#include <string>

#include "chem/ring_sets.h"
#include "chem/smarts_match.h"
#include "chem/sssr.h"

namespace quorvane {

namespace {

constexpr int kStandardRows = 375;
constexpr int kAllRows = 742;

const std::vector<SmartsPattern>& macrocycle_table() {
  static const std::vector<SmartsPattern> table = compile_torsion_table(
      kEtkdgTorsionRows + kStandardRows, kAllRows - kStandardRows, "ETKDG macrocycle torsion table");
  return table;
}

// Samples the energy from 0 to 180 degrees in steps of 0.25; cosines are even, so negative angles
// add nothing. The window spans the lowest to the highest angle within 1.0 of the minimum,
// including any barrier between. A purely twofold row with sign -1 has minima at 0 and 180 and so
// gets the full (0, 180).
std::pair<double, double> window_of(int p) {
  double emin = 1e300;
  for (int k = 0;; ++k) {
    const double phi = k * 0.25;
    if (phi > 180.000000001) break;
    emin = std::min(emin, torsion_pattern_energy(p, phi));
  }
  double low = 180.0, high = 0.0;
  for (int k = 0;; ++k) {
    const double phi = k * 0.25;
    if (phi > 180.000000001) break;
    // The tiny slack keeps rounding from dropping an angle that lies exactly on the limit.
    if (torsion_pattern_energy(p, phi) <= emin + 1.0 + 1e-12) {
      low = std::min(low, phi);
      high = std::max(high, phi);
    }
  }
  return {low, high};
}

// Stores matches under the global row, so out must already have an entry for every row; disabled
// rows keep an empty list and therefore never fit a bond.
void collect_matches(const std::vector<SmartsPattern>& table, int first_row, SmartsMatchContext& ctx,
                     std::vector<std::vector<SmartsMatch>>& out) {
  for (size_t i = 0; i < table.size(); ++i)
    if (kEtkdgTorsionRows[first_row + int(i)].enabled) out[size_t(first_row) + i] = table[i].find_matches(ctx, 4096);
}

}  // namespace

int standard_torsion_pattern_count() { return kStandardRows; }

std::vector<SmartsPattern> compile_torsion_table(const TorsionPattern* rows, int count, const char* name) {
  std::vector<SmartsPattern> out(size_t(std::max(count, 0)));
  std::string errors;
  // Failures are collected rather than thrown at once, so that one run reports every bad row. The
  // row number in the message counts from the start of rows: row 0 of the macrocycle table is
  // global row 375.
  for (int i = 0; i < count; ++i) {
    if (!rows[i].enabled) continue;
    try {
      out[size_t(i)] = SmartsPattern::compile(rows[i].smarts);
    } catch (const std::exception& e) {
      if (!errors.empty()) errors += "; ";
      errors += "row " + std::to_string(i) + " (" + rows[i].smarts + "): " + e.what();
    }
  }
  if (!errors.empty()) throw std::runtime_error(std::string(name) + ": SMARTS compilation failures: " + errors);
  return out;
}

const std::vector<SmartsPattern>& etkdg_torsion_table() {
  static const std::vector<SmartsPattern> table =
      compile_torsion_table(kEtkdgTorsionRows, kStandardRows, "ETKDG torsion table");
  return table;
}

const std::vector<std::pair<double, double>>& etkdg_torsion_windows() {
  static const std::vector<std::pair<double, double>> windows = [] {
    std::vector<std::pair<double, double>> w;
    // Disabled rows get a window too, which keeps the index equal to the row number.
    for (int p = 0; p < kAllRows; ++p) w.push_back(window_of(p));
    return w;
  }();
  return windows;
}

double torsion_pattern_energy(int pattern, double phi_degrees) {
  if (pattern < 0 || pattern >= kAllRows) return 0.0;
  const TorsionPattern& r = kEtkdgTorsionRows[pattern];
  const double phi = phi_degrees * M_PI / 180.0;
  double e = 0.0;
  // Entry k is the term of multiplicity k + 1. With only constants[2] = 2 and sign 1, the energy
  // is 2 * (1 + cos 180) = 0 at 60 degrees and 4 at 0 degrees.
  for (int k = 0; k < 6; ++k) e += double(r.constants[k]) * (1.0 + r.signs[k] * std::cos((k + 1) * phi));
  return e;
}

// Derivative of torsion_pattern_energy with respect to the angle in radians; unlike the energy, it
// also takes its angle in radians.
double torsion_pattern_slope(int pattern, double phi) {
  if (pattern < 0 || pattern >= kAllRows) return 0.0;
  const TorsionPattern& r = kEtkdgTorsionRows[pattern];
  double s = 0.0;
  for (int k = 0; k < 6; ++k) s -= (k + 1) * r.signs[k] * double(r.constants[k]) * std::sin((k + 1) * phi);
  return s;
}

TorsionMatches match_torsion_preferences(const MoleculeGraph& graph, bool macrocycles) {
  const RingSet rings = find_sssr(graph);
  const RingMembership bond_rings = bond_ring_membership(graph, rings);
  auto ring_bond = [&](int32_t b) {
    auto it = bond_rings.find(b);
    return it != bond_rings.end() && !it->second.empty();
  };
  SmartsMatchContext ctx(graph);
  std::vector<std::vector<SmartsMatch>> matches(kAllRows);
  collect_matches(etkdg_torsion_table(), 0, ctx, matches);
  bool large_ring = false;
  for (const Ring& r : rings)
    if (r.size() >= 9) large_ring = true;
  // Decided for the molecule as a whole: one ring of nine or more atoms turns on the macrocycle
  // rows for its ring bonds.
  const bool macro = macrocycles && large_ring;
  if (macro) collect_matches(macrocycle_table(), kStandardRows, ctx, matches);

  TorsionMatches out;
  auto quadruples_of = [&](int row, int32_t u, int32_t v) {
    std::vector<std::vector<int32_t>> q;
    const int32_t* p = kEtkdgTorsionRows[row].positions;
    for (const SmartsMatch& m : matches[size_t(row)]) {
      const int32_t b = m[size_t(p[1])], c = m[size_t(p[2])];
      // A match may run along the bond either way. The atoms are kept in the pattern's order, so b
      // can be either end of the bond, and a always belongs to b and d to c.
      if ((b == u && c == v) || (b == v && c == u)) q.push_back({m[size_t(p[0])], b, c, m[size_t(p[3])]});
    }
    return q;
  };
  for (int32_t b : graph.bond_slots()) {
    const int32_t u = graph.bonds[size_t(b)].atom1, v = graph.bonds[size_t(b)].atom2;
    const bool in_ring = ring_bond(b);
    bool done = false;
    // Macrocycle rows go first and a hit ends the search; a ring bond that none of them fits falls
    // through to the standard rows.
    if (macro && in_ring) {
      for (int row = kStandardRows; row < kAllRows && !done; ++row) {
        const TorsionPattern& r = kEtkdgTorsionRows[row];
        if (!r.enabled || r.acyclic_only) continue;
        auto q = quadruples_of(row, u, v);
        if (!q.empty()) {
          out.push_back({b, row, std::move(q)});
          done = true;
        }
      }
    }
    // Table order is priority: the first fitting row wins, with all its quadruples on this bond. A
    // bond without a fit gets no entry, so the result cannot be indexed by bond id.
    for (int row = 0; row < kStandardRows && !done; ++row) {
      const TorsionPattern& r = kEtkdgTorsionRows[row];
      if (!r.enabled || (r.acyclic_only && in_ring)) continue;
      auto q = quadruples_of(row, u, v);
      if (!q.empty()) {
        out.push_back({b, row, std::move(q)});
        done = true;
      }
    }
  }
  return out;
}

}  // namespace quorvane
