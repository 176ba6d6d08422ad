/*
 * Derives stereo marks from a graph's 3D coordinates and removes centres whose inversion is either
 * the same molecule or not feasible. Candidate centres come from stereocentre marking plus a
 * symmetry rule for rings, and the sign of a volume gives each its parity. Centres without a CIP
 * label are then tested on their metal-free fragment by inverting them, with one verdict shared by
 * atoms of equal environment key. Aromaticity must be perceived before the candidates are sought,
 * and parities must be set before the pruning that reads them. perceive_ring_stereo_from_3d is a
 * separate, shorter path that sets ring centres only and does no pruning.
 */
#include "geom3d/stereo_from_3d.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <set>
#include <stdexcept>
#include <unordered_map>

#include "chem/aromaticity.h"
#include "chem/double_bond_marks.h"
#include "chem/sssr.h"
#include "chem/stereo_descriptors.h"
#include "chem/stereo_perception.h"
#include "core/graph_transfer.h"
#include "geom3d/stereo_feasibility.h"
#include "geom3d/stereo_symmetry.h"
#include "layout2d/bond_lengths.h"
#include "platform/environment.h"

namespace quorvane {

namespace {

// Only the values 1 and 2 count as a handedness; another non-zero value does not.
bool has_parity(const MoleculeGraph& g, int32_t a) {
  const uint8_t c = g.atoms[size_t(a)].chirality;
  return c == 1 || c == 2;
}

// The value an atom's environment key starts from: its hydrogens, charge, isotope,
// element and aromatic flag.
uint64_t environment_start_key(const MoleculeGraph& g, int32_t a) {
  const AtomRecord& r = g.atoms[size_t(a)];
  const int64_t h = g.implicit_hydrogens(a);
  // A neutral, non-aromatic atom of element 6 with three implicit hydrogens and iso 0 gives 93 +
  // 63352 + 0 + 6000018 = 6063463. Unsigned arithmetic wraps, so large values are harmless to the
  // comparison.
  return uint64_t(31 * h) + uint64_t(7919 * (int64_t(r.charge) + 8)) + uint64_t(104729 * int64_t(r.iso)) +
         uint64_t(1000003 * int64_t(r.elem)) + (r.aromatic ? 17u : 0u);
}

// The reference order gives the parity its meaning, so the two are cleared together.
void clear_parity(MoleculeGraph& g, int32_t a) {
  g.atoms[size_t(a)].chirality = 0;
  g.set_reference_order(a, {});
}

// Times the stages of one perception; each printed time runs from the previous stage, or from
// construction for the first. With tracing off, stage returns at once.
struct StageTrace {
  bool on = false;
  int atoms = 0;
  std::chrono::steady_clock::time_point last = std::chrono::steady_clock::now();
  void stage(const char* name) {
    if (!on) return;
    const auto now = std::chrono::steady_clock::now();
    std::fprintf(stderr, "stereo3d %-12s %8.1f ms (%d atoms)\n", name,
                 std::chrono::duration<double, std::milli>(now - last).count(), atoms);
    last = now;
  }
};

}  // namespace

// Refines the start keys by mixing in the neighbours' keys round after round, so that atoms with
// equal surroundings keep equal keys. Parities do not enter, so keys remain usable after a parity
// is cleared. Slots without a live atom keep 0.
std::vector<uint64_t> atom_environment_keys(const MoleculeGraph& g) {
  std::vector<uint64_t> keys(size_t(g.atom_slot_count), 0);
  // The live atoms and, in compressed rows, each one's bonds: the bond part of
  // its term and the neighbour, read once instead of in every round.
  std::vector<int32_t> live, row_at{0}, other;
  std::vector<uint64_t> bond_term;
  for (int32_t a : g.atom_slots()) {
    keys[size_t(a)] = environment_start_key(g, a);
    live.push_back(a);
    for (int32_t b : g.incident_bonds(a)) {
      const BondRecord& br = g.bonds[size_t(b)];
      bond_term.push_back(uint64_t(br.order) * 2654435761ull + (is_aromatic_bond(br) ? 97u : 0u));
      other.push_back(g.other_atom(b, a));
    }
    // Bonds of live[i] occupy row_at[i] up to row_at[i + 1]; with 2 and then 3 bonds, row_at holds
    // 0, 2, 5.
    row_at.push_back(int32_t(other.size()));
  }
  std::vector<uint64_t> sorted;
  auto distinct = [&] {
    sorted.clear();
    for (int32_t a : live) sorted.push_back(keys[size_t(a)]);
    std::sort(sorted.begin(), sorted.end());
    return size_t(std::unique(sorted.begin(), sorted.end()) - sorted.begin());
  };
  size_t before = distinct();
  std::vector<uint64_t> next(keys.size(), 0), terms;
  for (int round = 0; round < g.live_atom_count; ++round) {
    for (size_t i = 0; i < live.size(); ++i) {
      terms.clear();
      for (int32_t k = row_at[i]; k < row_at[i + 1]; ++k)
        terms.push_back(bond_term[size_t(k)] + keys[size_t(other[size_t(k)])] * 1315423911ull);
      // Sorting makes the key independent of the order in which bonds are stored.
      std::sort(terms.begin(), terms.end());
      uint64_t key = keys[size_t(live[i])] * 0x9E3779B97F4A7C15ull;
      for (uint64_t t : terms) key = (key ^ t) * 0x100000001B3ull;
      next[size_t(live[i])] = key;
    }
    // Each round reads only keys of the previous one; writing in place would make the result
    // depend on atom order.
    keys.swap(next);
    const size_t after = distinct();
    // A round that separates no further atoms ends the refinement. For example, class counts of 3,
    // 5 and 5 stop after the second round.
    if (after == before) break;
    before = after;
  }
  return keys;
}

// Finds ring atoms that are centres only in relation to another centre in the same ring, as in
// 1,4-dimethylcyclohexane: both ring neighbours of C1 are alike, yet C1 and C4 together allow cis
// and trans forms. Atoms in taken are not returned but do count as partners.
std::vector<int32_t> ring_stereocentres(const MoleculeGraph& g, const RingSet& rings, const std::vector<uint8_t>& taken) {
  auto is_taken = [&](int32_t a) { return size_t(a) < taken.size() && taken[size_t(a)]; };
  std::vector<uint8_t> ring_atom(size_t(g.atom_slot_count), 0);
  for (const Ring& r : rings)
    for (int32_t a : r) ring_atom[size_t(a)] = 1;
  auto in = [](const Ring& r, int32_t a) { return std::find(r.begin(), r.end(), a) != r.end(); };
  std::vector<int32_t> candidates;
  for (int32_t a : g.atom_slots()) {
    if (!ring_atom[size_t(a)] || is_taken(a) || !g.can_be_stereocentre(a)) continue;
    const size_t nb = g.neighbors(a).size();
    // Four substituents are required, with at most one of them an implicit hydrogen.
    if (nb >= 3 && int(nb) + g.implicit_hydrogens(a) == 4) candidates.push_back(a);
  }
  if (candidates.empty()) return {};
  // The ring centres among the candidates, with `alike` the test for two ring
  // neighbours and `differ` for two other substituents, and whether a ring holds
  // two of them or of the taken atoms.
  std::vector<uint8_t> centre(size_t(g.atom_slot_count), 0);
  auto find_centres = [&](auto&& alike, auto&& differ) {
    std::fill(centre.begin(), centre.end(), 0);
    for (int32_t a : candidates) {
      const std::vector<int32_t> nb = g.neighbors(a);
      const int h = g.implicit_hydrogens(a);
      for (const Ring& r : rings) {
        if (!in(r, a)) continue;
        std::vector<int32_t> inside, outside;
        for (int32_t n : nb) (in(r, n) ? inside : outside).push_back(n);
        // The atom needs exactly two neighbours in this ring, and they must be alike. The
        // substituents outside must differ, or be one neighbour and a hydrogen.
        if (inside.size() != 2 || !alike(inside[0], inside[1])) continue;
        const bool two_different = outside.size() == 2 && differ(outside[0], outside[1]);
        const bool one_and_h = outside.size() == 1 && h == 1;
        if (two_different || one_and_h) {
          centre[size_t(a)] = 1;
          break;
        }
      }
    }
    for (const Ring& r : rings) {
      int count = 0;
      for (int32_t a : r) count += centre[size_t(a)] || is_taken(a);
      if (count >= 2) return true;
    }
    return false;
  };
  // First with tests that can only let more through: ring neighbours alike by the
  // start values of their environment keys (atoms of equal keys have equal ones
  // and as many neighbours), any two other substituents taken as different. Most
  // structures end here, before the keys.
  const bool maybe = find_centres(
      [&](int32_t x, int32_t y) {
        return environment_start_key(g, x) == environment_start_key(g, y) &&
               g.neighbors(x).size() == g.neighbors(y).size();
      },
      [](int32_t, int32_t) { return true; });
  if (!maybe) return {};
  const std::vector<uint64_t> keys = atom_environment_keys(g);
  // The exact pass overwrites centre. Its return value is not needed, since the loop below counts
  // the centres of each ring again.
  find_centres([&](int32_t x, int32_t y) { return keys[size_t(x)] == keys[size_t(y)]; },
               [&](int32_t x, int32_t y) { return keys[size_t(x)] != keys[size_t(y)]; });
  std::vector<int32_t> out;
  // An atom shared by fused rings would otherwise be listed once for each ring.
  std::vector<uint8_t> listed(centre.size(), 0);
  for (const Ring& r : rings) {
    int count = 0;
    for (int32_t a : r) count += centre[size_t(a)] || is_taken(a);
    if (count < 2) continue;
    for (int32_t a : r)
      if (centre[size_t(a)] && !listed[size_t(a)]) {
        out.push_back(a);
        listed[size_t(a)] = 1;
      }
  }
  return out;
}

int perceive_ring_stereo_from_3d(MoleculeGraph& g, const RingSet& rings) {
  std::vector<uint8_t> taken(size_t(g.atom_slot_count), 0);
  // Existing parities are kept and act as partners for the ring rule.
  for (int32_t a : g.atom_slots()) taken[size_t(a)] = has_parity(g, a);
  const std::vector<int32_t> centres = ring_stereocentres(g, rings, taken);
  if (centres.empty()) return 0;
  std::vector<int32_t> ids;
  std::vector<Vec3> points;
  for (int32_t a : g.atom_slots()) {
    const AtomRecord& r = g.atoms[size_t(a)];
    // An atom without finite coordinates is left out of both lists, which must stay parallel.
    if (!std::isfinite(r.x) || !std::isfinite(r.y) || !std::isfinite(r.z)) continue;
    ids.push_back(a);
    points.push_back({double(r.x), double(r.y), double(r.z)});
  }
  int set = 0;
  for (int32_t a : centres) {
    // The order is set before the volume is measured, because the sign refers to it; it is
    // withdrawn again when the volume is too small to give a sign.
    g.set_reference_order(a, g.neighbors(a));
    // An atom or neighbour without a position has no volume (0).
    const double v = g.reference_signed_volume(ids, points, a);
    if (std::isfinite(v) && std::fabs(v) >= 1e-8) {
      g.atoms[size_t(a)].chirality = v > 0 ? 1 : 2;
      ++set;
    } else {
      g.set_reference_order(a, {});
    }
  }
  return set;
}

// Works on copies, so the caller's atoms and bonds are not changed. Ring centres follow the
// ordinary ones without duplicates, because in_result excludes those already found.
std::vector<int32_t> potential_stereocentres(const MoleculeGraph& graph, RingCache& rings) {
  MoleculeGraph arom = graph.copy_structure();
  perceive_aromaticity(arom, rings);
  MoleculeGraph marked = arom.copy_structure();
  mark_stereocentres(marked);
  std::vector<int32_t> out;
  std::vector<uint8_t> in_result(size_t(arom.atom_slot_count), 0);
  for (int32_t a : marked.atom_slots()) {
    const uint8_t s = marked.atoms[size_t(a)].stereocentre;
    if ((s == 1 || s == 2) && arom.can_be_stereocentre(a)) {
      const size_t nb = arom.neighbors(a).size();
      if (nb == 3 || nb == 4) {
        out.push_back(a);
        in_result[size_t(a)] = 1;
      }
    }
  }
  for (int32_t a : ring_stereocentres(arom, cached_sssr(arom, rings), in_result)) out.push_back(a);
  return out;
}

Stereo3dReport perceive_stereo_from_3d(MoleculeGraph& g, bool reset, RingCache& rings) {
  Stereo3dReport report;
  std::vector<int32_t> ids;
  float zmin = 0, zmax = 0;
  for (int32_t a : g.atom_slots()) {
    const AtomRecord& r = g.atoms[size_t(a)];
    // One atom without a finite position abandons the whole perception. The graph is still
    // untouched and ran stays false, as it does for an empty or flat structure.
    if (!std::isfinite(r.x) || !std::isfinite(r.y) || !std::isfinite(r.z)) return report;
    // The first atom seeds the range; starting from 0 would make a flat structure at z = 5 look 5
    // deep.
    if (ids.empty()) zmin = zmax = r.z;
    zmin = std::min(zmin, r.z);
    zmax = std::max(zmax, r.z);
    ids.push_back(a);
  }
  if (ids.empty() || zmax - zmin < 0.001f) return report;
  StageTrace trace;
  trace.on = platform::switch_on(platform::Switch::stereo3d_trace);
  trace.atoms = int(ids.size());
  perceive_aromaticity(g, rings);
  if (reset) {
    for (int32_t a : g.atom_slots())
      if (g.atoms[size_t(a)].chirality != 0) clear_parity(g, a);
    for (int32_t b : g.bond_slots())
      if (g.bonds[size_t(b)].stereo == BS_DB_CONF1 || g.bonds[size_t(b)].stereo == BS_DB_CONF2)
        g.bonds[size_t(b)].stereo = BS_NONE;
  }
  std::vector<Vec3> points;
  for (int32_t a : ids) points.push_back({double(g.atoms[size_t(a)].x), double(g.atoms[size_t(a)].y),
                                          double(g.atoms[size_t(a)].z)});
  trace.stage("prep");

  const std::vector<int32_t> potential = potential_stereocentres(g, rings);
  trace.stage("potential");

  for (int32_t a : potential) {
    // Without reset, a centre that already carries a value keeps it and its reference order.
    if (g.atoms[size_t(a)].chirality != 0 || !g.can_be_stereocentre(a)) continue;
    const std::vector<int32_t> nb = g.neighbors(a);
    if (nb.size() != 3 && nb.size() != 4) continue;
    g.set_reference_order(a, nb);
    const double v = g.reference_signed_volume(ids, points, a);
    // A volume of 0.5 gives 1 and -0.5 gives 2, while 0.0004 is too flat to decide and counts as
    // degenerate.
    if (std::isfinite(v) && std::fabs(v) >= 0.001) {
      g.atoms[size_t(a)].chirality = v > 0 ? 1 : 2;
      ++report.centres;
    } else {
      g.set_reference_order(a, {});
      ++report.degenerate;
    }
  }
  trace.stage("flags");

  report.double_bonds = perceive_double_bond_marks(g);
  trace.stage("ez");

  // Metal-free fragments.
  std::vector<int> fragment_of(size_t(g.atom_slot_count), -1);
  std::vector<std::vector<int32_t>> fragments;
  for (int32_t s : g.atom_slots()) {
    // Metals join no fragment and keep -1, so a ligand is tested without its metal, and two
    // ligands bridged only by a metal are separate.
    if (fragment_of[size_t(s)] >= 0 || is_metal(g.atoms[size_t(s)].elem)) continue;
    std::vector<int32_t> members, stack{s};
    fragment_of[size_t(s)] = int(fragments.size());
    while (!stack.empty()) {
      const int32_t x = stack.back();
      stack.pop_back();
      members.push_back(x);
      for (int32_t n : g.neighbors(x))
        if (fragment_of[size_t(n)] < 0 && !is_metal(g.atoms[size_t(n)].elem)) {
          fragment_of[size_t(n)] = int(fragments.size());
          stack.push_back(n);
        }
    }
    // The binary search for the local index further down needs ascending ids.
    std::sort(members.begin(), members.end());
    fragments.push_back(std::move(members));
  }
  const std::vector<uint64_t> keys = atom_environment_keys(g);
  std::unordered_map<uint64_t, int> verdicts;  // 1 real, 0 not, 2 untested (too large), 3 undecided (time)
  for (int32_t a : g.atom_slots()) {
    if (!has_parity(g, a)) continue;
    // An atom with a CIP label is accepted without the costly test; only unlabelled parities are
    // in doubt.
    if (cip_atom_label(g, a) != 0) continue;
    // A metal has no fragment, and its -1 would be an invalid index below.
    if (is_metal(g.atoms[size_t(a)].elem)) continue;
    int verdict;
    auto cached = verdicts.find(keys[size_t(a)]);
    if (cached != verdicts.end()) {
      verdict = cached->second;
    } else {
      const std::vector<int32_t>& members = fragments[size_t(fragment_of[size_t(a)])];
      const MoleculeGraph sub = extract_subgraph(g, members);
      MoleculeGraph inverted = sub.copy_structure();
      // The atom's rank among the members serves as its index in the subgraph: for members 4, 7,
      // 9, atom 7 becomes 1.
      const int32_t local = int32_t(std::lower_bound(members.begin(), members.end(), a) - members.begin());
      uint8_t& c = inverted.atoms[size_t(local)].chirality;
      c = c == 1 ? 2 : 1;
      try {
        // The symmetry check comes first and, when it holds, spares the 3D embedding. Otherwise
        // the inverted form has 0.4 seconds and an energy gap of at most 40 to prove feasible.
        verdict = !stereo_symmetry_check(sub, inverted) && stereo_variant_feasible_3d(inverted, sub, 0.4, 40.0);
      } catch (const std::length_error&) {
        verdict = 2;
      } catch (const FeasibilityUndecided&) {
        verdict = 3;
      }
      // Untested and undecided outcomes are stored too, so an equivalent atom does not spend the
      // time again.
      verdicts.emplace(keys[size_t(a)], verdict);
    }
    // Verdicts 2 and 3 leave the parity in place; only a definite 0 removes it.
    if (verdict == 2) {
      ++report.untested;
    } else if (verdict == 3) {
      ++report.undecided;
    } else if (verdict == 0) {
      clear_parity(g, a);
      --report.centres;
      ++report.phantom;
    }
  }
  trace.stage("prune");

  // This calls the graph's own member function, not the function being defined here, and runs on
  // the pruned parities.
  g.perceive_stereo_from_3d();
  trace.stage("axial");

  report.ran = true;
  if (trace.on) {
    // Counted afresh from the graph, so parities that were present before the call are included.
    int flagged = 0, labelled = 0;
    for (int32_t a : g.atom_slots())
      if (has_parity(g, a)) {
        ++flagged;
        if (cip_atom_label(g, a) != 0) ++labelled;
      }
    std::fprintf(stderr, "stereo3d centres %d phantom %d degenerate %d; flagged now %d (CIP-labelled %d)\n",
                 report.centres, report.phantom, report.degenerate, flagged, labelled);
  }
  return report;
}

}  // namespace quorvane
