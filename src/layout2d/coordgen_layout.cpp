#include "layout2d/coordgen_layout.h"
#include "layout2d/wedge_restoration.h"

#include <coordgen/sketcherMinimizer.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <exception>
#include <memory>
#include <set>
#include <utility>
#include <unordered_map>

#include "chem/aromaticity.h"
#include "chem/ring_cache.h"
#include "chem/sssr.h"
#include "chem/stereo_perception.h"
#include "core/env_switch.h"
#include "layout2d/drawing_clashes.h"
#include "layout2d/layout_evening.h"
#include "layout2d/layout_refinement.h"
#include "layout2d/macrocycle_layout.h"
#include "layout2d/ring_templates.h"
#include "layout2d/square_planar_layout.h"

namespace quorvane {

namespace {

// First reference neighbour of a double-bond end, the one that marks 6 and 7
// are relative to; -1 when the end has no other neighbour.
int32_t double_bond_reference(const MoleculeGraph& g, int32_t end, int32_t other) {
  const std::vector<int32_t> order = smiles_neighbor_order(g, end, other);
  return order.empty() ? -1 : order.front();
}

}  // namespace

namespace {

// The library draws bonds 50 units long.
constexpr float kLibraryBondLength = 50.0f;
// Unbonded atoms closer than this many bond lengths clash.
constexpr float kClashGap = 0.6f;

// The library's layout; open_macrocycles makes it draw rings of nine and more
// atoms from an opened chain instead of searching lattice shapes.
bool run_library_layout(MoleculeGraph& graph, float bond_length, bool open_macrocycles);
// The library's layout or, for large rings, the program's own; rings = the SSSR
// when the caller has it.
bool run_planned_layout(MoleculeGraph& graph, float bond_length, const RingSet* rings);

// A structure whose rings cannot be perceived still gets coordinates: the
// library needs no perception of ours, and the passes that do are left out.
bool layout_without_perception(MoleculeGraph& graph, float bond_length, RingCache& cache,
                               const LayoutFlagSnapshot& snapshot, const char* reason) {
  snapshot.restore(graph);
  cache.perception_error = perception_failure_message(reason);
  if (!run_coordgen_layout(graph, bond_length)) spiral_place_unpositioned_atoms(graph, bond_length);
  return false;
}

}  // namespace

LayoutFlagSnapshot LayoutFlagSnapshot::take(const MoleculeGraph& g) {
  LayoutFlagSnapshot s;
  s.atom_aromatic.assign(size_t(g.atom_slot_count), 0);
  for (int32_t a : g.atom_slots()) s.atom_aromatic[size_t(a)] = g.atoms[size_t(a)].aromatic;
  for (int32_t b : g.bond_slots()) {
    const BondRecord& r = g.bonds[size_t(b)];
    s.bond_ids.push_back(b);
    s.bond_order.push_back(r.order);
    s.bond_type.push_back(r.bond_type);
    s.bond_aromatic.push_back(r.aromatic);
  }
  return s;
}

void LayoutFlagSnapshot::restore(MoleculeGraph& g) const {
  for (int32_t a : g.atom_slots())
    if (size_t(a) < atom_aromatic.size()) g.atoms[size_t(a)].aromatic = atom_aromatic[size_t(a)];
  for (size_t i = 0; i < bond_ids.size(); ++i) {
    if (!g.is_bond_live(bond_ids[i])) continue;
    BondRecord& r = g.bonds[size_t(bond_ids[i])];
    r.order = bond_order[i];
    r.bond_type = bond_type[i];
    r.aromatic = bond_aromatic[i];
  }
}

void spiral_place_unpositioned_atoms(MoleculeGraph& g, float bond_length) {
  double cx = 0.0, cy = 0.0;
  int placed = 0;
  for (int32_t a : g.atom_slots()) {
    const AtomRecord& r = g.atoms[size_t(a)];
    if (std::isfinite(r.x) && std::isfinite(r.y)) {
      cx += r.x;
      cy += r.y;
      ++placed;
    }
  }
  if (placed > 0) {
    cx /= placed;
    cy /= placed;
  }
  int k = 0;
  for (int32_t a : g.atom_slots()) {
    AtomRecord& r = g.atoms[size_t(a)];
    if (std::isfinite(r.x) && std::isfinite(r.y)) continue;
    const double angle = k * 2.399963;
    const double radius = (0.5 * k + 1.0) * bond_length;
    r.x = float(cx + radius * std::cos(angle));
    r.y = float(cy + radius * std::sin(angle));
    ++k;
  }
}

bool run_coordgen_layout(MoleculeGraph& graph, float bond_length) {
  return run_planned_layout(graph, bond_length, nullptr);
}

namespace {

bool run_planned_layout(MoleculeGraph& graph, float bond_length, const RingSet* rings) {
  if (graph.live_atom_count == 0) return false;
  LargeRingPlan plan = LargeRingPlan::none;
  std::vector<int32_t> polygon;
  if (size_t(graph.live_atom_count) >= kLargeRingSize) {
    try {
      plan = rings ? plan_large_rings(graph, *rings, &polygon) : plan_large_rings(graph, find_sssr(graph), &polygon);
    } catch (const std::exception&) {
      // Rings unknown: only the library's open-chain method is bounded in time.
      plan = LargeRingPlan::open_chain;
    }
  }
  if (plan == LargeRingPlan::polygon && layout_around_polygon(graph, polygon, bond_length)) return true;
  return run_library_layout(graph, bond_length, plan != LargeRingPlan::none);
}

}  // namespace

namespace {

// One run of the library over the whole graph: the coordinates in atom id order
// and the bonds between them.
struct LibraryDrawing {
  std::vector<std::pair<float, float>> points;
  std::vector<std::pair<int32_t, int32_t>> bonds;  // indices into points
};

bool library_drawing(const MoleculeGraph& graph, const std::vector<int32_t>& ids, bool open_macrocycles,
                     bool flip_search, LibraryDrawing& out) {
  out = LibraryDrawing{};
  sketcherMinimizer minimizer(kLayoutPrecision);
  if (open_macrocycles) minimizer.setForceOpenMacrocycles(true);
  minimizer.m_minimizer.skipFlipFragments = !flip_search;
  // The minimiser owns the molecule, its atoms and bonds once initialised.
  auto* molecule = new sketcherMinimizerMolecule();
  std::unordered_map<int32_t, sketcherMinimizerAtom*> lib_atom;
  std::vector<sketcherMinimizerAtom*> order;
  for (int32_t a : ids) {
    sketcherMinimizerAtom* la = molecule->addNewAtom();
    la->setAtomicNumber(graph.atoms[size_t(a)].elem);
    lib_atom[a] = la;
    order.push_back(la);
  }
  struct StereoRecord {
    sketcherMinimizerBond* bond;
    sketcherMinimizerAtom* ref1;
    sketcherMinimizerAtom* ref2;
    bool cis;
  };
  std::vector<StereoRecord> stereo;
  std::set<std::pair<int32_t, int32_t>> library_pairs;
  for (int32_t b : graph.bond_slots()) {
    const BondRecord& r = graph.bonds[size_t(b)];
    auto i1 = lib_atom.find(r.atom1), i2 = lib_atom.find(r.atom2);
    if (i1 == lib_atom.end() || i2 == lib_atom.end()) continue;
    // The library stops the process on a second bond between one atom pair.
    if (!library_pairs.insert(std::minmax(r.atom1, r.atom2)).second) continue;
    sketcherMinimizerBond* lb = molecule->addNewBond(i1->second, i2->second);
    out.bonds.emplace_back(int32_t(std::lower_bound(ids.begin(), ids.end(), r.atom1) - ids.begin()),
                           int32_t(std::lower_bound(ids.begin(), ids.end(), r.atom2) - ids.begin()));
    const bool single = is_aromatic_bond(r) || r.order == 0 || r.order > 3;
    lb->setBondOrder(single ? 1 : int(r.order));
    if (r.stereo == BS_DB_CONF1 || r.stereo == BS_DB_CONF2) {
      const int32_t r1 = double_bond_reference(graph, r.atom1, r.atom2);
      const int32_t r2 = double_bond_reference(graph, r.atom2, r.atom1);
      if (r1 >= 0 && r2 >= 0) stereo.push_back({lb, lib_atom.at(r1), lib_atom.at(r2), r.stereo == BS_DB_CONF1});
    }
  }
  minimizer.initialize(molecule);
  for (const StereoRecord& s : stereo) {
    sketcherMinimizerBondStereoInfo info;
    info.atom1 = s.ref1;
    info.atom2 = s.ref2;
    info.stereo = s.cis ? sketcherMinimizerBondStereoInfo::cis : sketcherMinimizerBondStereoInfo::trans;
    s.bond->setStereoChemistry(info);
    s.bond->setAbsoluteStereoFromStereoInfo();
  }
  minimizer.runGenerateCoordinates();
  if (env_value("QUORVANE_TPL_DEBUG")) {
    int templated = 0;
    for (sketcherMinimizerAtom* la : order)
      if (la->getFragment() && la->getFragment()->isTemplated) ++templated;
    std::fprintf(stderr, "template match: %d/%zu atoms landed in a templated fragment\n", templated, order.size());
  }
  for (sketcherMinimizerAtom* la : order) {
    const float x = la->coordinates.x(), y = la->coordinates.y();
    if (!std::isfinite(x) || !std::isfinite(y)) return false;
    out.points.emplace_back(x, y);
  }
  return true;
}

bool run_library_layout(MoleculeGraph& graph, float bond_length, bool open_macrocycles) {
  ensure_ring_template_library();
  std::vector<int32_t> ids;
  for (int32_t a : graph.atom_slots()) ids.push_back(a);
  try {
    // First drawn without the library's search over fragment flips, which takes
    // most of its time and grows steeply with the number of fragments (seconds on
    // long chains and peptides): a drawing that comes out free of clashes, or is
    // freed of them by mirroring side branches, is kept (on the NCI sample as
    // many are clean as with the search, and the others differ little but in
    // the last digits); otherwise the library searches.
    LibraryDrawing drawing;
    const float gap = kClashGap * kLibraryBondLength;
    bool ok = library_drawing(graph, ids, open_macrocycles, false, drawing) &&
              (drawing_free_of_clashes(drawing.points, drawing.bonds, kLibraryBondLength, gap) ||
               flip_away_clashes(drawing.points, drawing.bonds, kLibraryBondLength, gap));
    if (!ok) ok = library_drawing(graph, ids, open_macrocycles, true, drawing);
    if (!ok) return false;
    double mx = 0.0, my = 0.0;
    for (const auto& [x, y] : drawing.points) {
      mx += x;
      my += y;
    }
    mx /= double(ids.size());
    my /= double(ids.size());
    // The library's y axis is kept as it is.
    const double scale = double(bond_length) / kLibraryBondLength;
    for (size_t i = 0; i < ids.size(); ++i) {
      AtomRecord& r = graph.atoms[size_t(ids[i])];
      r.x = float((drawing.points[i].first - mx) * scale);
      r.y = float((drawing.points[i].second - my) * scale);
      r.z = 0.0f;
    }
    return true;
  } catch (...) {
    return false;
  }
}

}  // namespace

bool layout_2d(MoleculeGraph& graph, float bond_length) {
  RingCache cache;
  return layout_2d(graph, bond_length, cache);
}

bool layout_2d(MoleculeGraph& graph, float bond_length, RingCache& cache) {
  cache.perception_error.clear();
  if (graph.live_atom_count == 0) return false;
  const LayoutFlagSnapshot snapshot = LayoutFlagSnapshot::take(graph);
  // The passes after the library work on the graph with aromaticity perceived;
  // when that changed what rings depend on, its rings go into a record of their
  // own and the caller's keeps those of the graph it gets back.
  RingCache perceived_state;
  try {
    perceive_aromaticity(graph, cache);
  } catch (const std::exception& e) {
    return layout_without_perception(graph, bond_length, cache, snapshot, e.what());
  } catch (...) {
    return layout_without_perception(graph, bond_length, cache, snapshot, nullptr);
  }
  try {
    RingCache& during = ring_record_matches(graph, cache) ? cache : perceived_state;
    // The rings serve the large-ring plan and the passes after the library.
    const RingSet& rings = cached_sssr(graph, during);
    if (run_planned_layout(graph, bond_length, &rings)) {
      // Evened before the passes that draw rings over one another on purpose.
      even_layout(graph, bond_length);
      draw_square_planar_centres(graph, bond_length);
      // Redrawn helicene and cyclophane cores, then the wedges that express the
      // stored parities.
      layout_helicenes(graph, bond_length, rings);
      layout_cyclophanes(graph, bond_length, rings);
      restore_stereo_after_layout(graph, rings);
      snapshot.restore(graph);
      return true;
    }
    spiral_place_unpositioned_atoms(graph, bond_length);
    restore_stereo_after_layout(graph, rings);
    snapshot.restore(graph);
    return false;
  } catch (...) {
    snapshot.restore(graph);
    return false;
  }
}

}  // namespace quorvane
