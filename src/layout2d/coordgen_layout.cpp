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
#include "core/graph_components.h"
#include "core/graph_transfer.h"
#include "layout2d/drawing_clashes.h"
#include "layout2d/fused_sheet.h"
#include "layout2d/layout_evening.h"
#include "layout2d/layout_pieces.h"
#include "layout2d/library_budget.h"
#include "layout2d/layout_refinement.h"
#include "layout2d/macrocycle_layout.h"
#include "layout2d/ring_templates.h"
#include "layout2d/sized_pieces.h"
#include "layout2d/square_planar_layout.h"
#include "platform/environment.h"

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
// atoms from an opened chain instead of searching lattice shapes. stretched is
// set when a ring system could only be drawn with its rings opened.
bool run_library_layout(MoleculeGraph& graph, float bond_length, bool open_macrocycles, bool& stretched);
// The library's layout or, for large rings, the program's own; rings = the SSSR
// when the caller has it.
bool run_planned_layout(MoleculeGraph& graph, float bond_length, const RingSet* rings, bool& stretched);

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
  bool stretched = false;
  return run_planned_layout(graph, bond_length, nullptr, stretched);
}

namespace {

bool run_planned_layout(MoleculeGraph& graph, float bond_length, const RingSet* rings, bool& stretched) {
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
  return run_library_layout(graph, bond_length, plan != LargeRingPlan::none, stretched);
}

}  // namespace

namespace {

// What one run of the library draws: a molecule, or the whole graph. The atom
// ids ascend; the bonds are those among them.
struct LibraryPart {
  std::vector<int32_t> ids;
  std::vector<int32_t> bonds;
};

// One run of the library over a part: the coordinates in the part's atom order
// and the bonds between them.
struct LibraryDrawing {
  std::vector<std::pair<float, float>> points;
  std::vector<std::pair<int32_t, int32_t>> bonds;  // indices into points
  // A ring system with no flat drawing of even bonds, drawn with its rings opened.
  bool stretched = false;
};

// The library's searches a drawing runs with.
enum class LibrarySearch : uint8_t {
  clashes,        // its clash avoidance
  clashes_flips,  // ... and its fragment-flip search
  none,           // neither (large molecules)
};

enum class LibraryOutcome : uint8_t {
  drawn,
  failed,       // it threw, or gave coordinates that are not finite
  over_budget,  // stopped at its allowance (library_budget.h)
};

LibraryOutcome library_drawing(const MoleculeGraph& graph, const LibraryPart& part, bool open_macrocycles,
                               LibrarySearch search, LibraryDrawing& out) {
  out = LibraryDrawing{};
  const std::vector<int32_t>& ids = part.ids;
  LibraryRunCounters& counted = library_run_counters();
  ++counted.runs;
  counted.most_atoms = std::max(counted.most_atoms, ids.size());
  if (search != LibrarySearch::none) counted.most_searched_atoms = std::max(counted.most_searched_atoms, ids.size());
  std::vector<sketcherMinimizerAtom*> order;
  try {
    sketcherMinimizer minimizer(kLayoutPrecision);
    if (open_macrocycles) minimizer.setForceOpenMacrocycles(true);
    minimizer.m_minimizer.skipFlipFragments = search != LibrarySearch::clashes_flips;
    minimizer.m_minimizer.skipAvoidClashes = search == LibrarySearch::none;
    // Everything the library allocates from its molecule on counts against the
    // run; the run ends before the minimiser is destroyed, so that its
    // destructor is never refused.
    LibraryRun run(library_allowance(ids.size()));
    // The minimiser owns the molecule, its atoms and bonds once initialised.
    auto* molecule = new sketcherMinimizerMolecule();
    std::unordered_map<int32_t, sketcherMinimizerAtom*> lib_atom;
    order.reserve(ids.size());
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
    for (int32_t b : part.bonds) {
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
        if (r1 >= 0 && r2 >= 0 && lib_atom.count(r1) && lib_atom.count(r2))
          stereo.push_back({lb, lib_atom.at(r1), lib_atom.at(r2), r.stereo == BS_DB_CONF1});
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
    if (platform::switch_on(platform::Switch::template_trace)) {
      int templated = 0;
      for (sketcherMinimizerAtom* la : order)
        if (la->getFragment() && la->getFragment()->isTemplated) ++templated;
      std::fprintf(stderr, "template match: %d/%zu atoms landed in a templated fragment\n", templated, order.size());
    }
    out.points.resize(order.size());
    for (size_t i = 0; i < order.size(); ++i) {
      const float x = order[i]->coordinates.x(), y = order[i]->coordinates.y();
      if (!std::isfinite(x) || !std::isfinite(y)) return LibraryOutcome::failed;
      out.points[i] = {x, y};
    }
    return LibraryOutcome::drawn;
  } catch (const LibraryBudgetExceeded&) {
    return LibraryOutcome::over_budget;
  } catch (...) {
    return LibraryOutcome::failed;
  }
}

// Flips the program tries on a drawing: about 4e6 atom visits in all (a second
// or so on the largest; no drug-sized structure needs as many).
size_t large_flip_trials(size_t atoms) { return std::max<size_t>(20, size_t(4000000) / std::max<size_t>(atoms, 1)); }

// The part's bonds as pairs of indices into its atoms, and whether the pieces
// may be cut there (single bonds).
void part_bonds(const MoleculeGraph& graph, const LibraryPart& part, std::vector<DrawingBond>& bonds,
                std::vector<uint8_t>& single) {
  const std::vector<int32_t>& ids = part.ids;
  auto index = [&](int32_t a) { return int32_t(std::lower_bound(ids.begin(), ids.end(), a) - ids.begin()); };
  for (int32_t b : part.bonds) {
    const BondRecord& r = graph.bonds[size_t(b)];
    bonds.emplace_back(index(r.atom1), index(r.atom2));
    single.push_back(r.order == 1 && !is_aromatic_bond(r));
  }
}

// The part with the bonds where keep is 0 left out of what the library sees.
LibraryPart part_without(const LibraryPart& part, const std::vector<uint8_t>& keep) {
  LibraryPart out{part.ids, {}};
  for (size_t k = 0; k < part.bonds.size(); ++k)
    if (keep[k]) out.bonds.push_back(part.bonds[k]);
  return out;
}

// The library's smallest macrocycle: rings from this size on it builds by searches.
constexpr size_t kLibraryMacrocycle = 9;

// Per bond, whether it stays when the part's rings are opened: with
// macrocycles_only, a bond goes when it lies on a ring but on none smaller than
// kLibraryMacrocycle atoms (no smaller ring is broken, so one pass leaves every
// bond on a ring on a small one); otherwise every bond off a spanning tree goes.
std::vector<uint8_t> bonds_kept_opening_rings(size_t atoms, const std::vector<DrawingBond>& bonds,
                                              bool macrocycles_only) {
  std::vector<uint8_t> keep(bonds.size(), 1);
  std::vector<std::vector<std::pair<int32_t, int32_t>>> adj(atoms);  // (other, bond)
  for (size_t k = 0; k < bonds.size(); ++k) {
    adj[size_t(bonds[k].first)].emplace_back(bonds[k].second, int32_t(k));
    adj[size_t(bonds[k].second)].emplace_back(bonds[k].first, int32_t(k));
  }
  std::vector<uint8_t> reached(atoms, 0);
  std::vector<int32_t> layer, next, touched;
  // Whether b is reached from a through kept bonds other than k in at most
  // max_bonds bonds.
  auto path = [&](int32_t a, int32_t b, int32_t k, size_t max_bonds) {
    for (int32_t t : touched) reached[size_t(t)] = 0;
    touched.assign(1, a);
    reached[size_t(a)] = 1;
    layer.assign(1, a);
    for (size_t depth = 1; depth <= max_bonds && !layer.empty(); ++depth) {
      next.clear();
      for (int32_t x : layer)
        for (const auto& [y, e] : adj[size_t(x)]) {
          if (e == k || !keep[size_t(e)] || reached[size_t(y)]) continue;
          if (y == b) return true;
          reached[size_t(y)] = 1;
          touched.push_back(y);
          next.push_back(y);
        }
      layer.swap(next);
    }
    return false;
  };
  for (size_t k = 0; k < bonds.size(); ++k) {
    const auto [a, b] = bonds[k];
    if (macrocycles_only && path(a, b, int32_t(k), kLibraryMacrocycle - 2)) continue;
    if (path(a, b, int32_t(k), atoms)) keep[k] = 0;
  }
  return keep;
}

// The pieces a molecule is laid out in (layout_pieces.h); none for one whose
// rings are few, without a look at them.
std::vector<LayoutPiece> pieces_of(const MoleculeGraph& graph, const LibraryPart& part, std::vector<DrawingBond>& bonds) {
  if (part.bonds.size() + 1 <= part.ids.size() + kPieceRingSystems) return {};
  std::vector<uint8_t> single;
  part_bonds(graph, part, bonds, single);
  std::vector<LayoutPiece> pieces = layout_pieces(part.ids.size(), bonds, single);
  // A ring system past the pieces' bounds on its own comes back as a piece of
  // the whole part with its branches as stubs, and would be cut so again: the
  // library draws such a part whole.
  for (const LayoutPiece& p : pieces)
    if (p.atoms.size() == part.ids.size()) return {};
  return pieces;
}

// The part's ring system of more rings than the library draws (fused_sheet.h),
// its atoms as part indices; empty, without a look at the rings, when the part
// has too few. bonds gets the part's bonds when they are looked at (unless it
// holds them already, from pieces_of).
std::vector<int32_t> oversized_system_of(const MoleculeGraph& graph, const LibraryPart& part,
                                         std::vector<DrawingBond>& bonds) {
  if (part.bonds.size() < part.ids.size() + kLibraryFusedRings) return {};
  if (bonds.empty()) {
    std::vector<uint8_t> single;
    part_bonds(graph, part, bonds, single);
  }
  return oversized_ring_system(part.ids.size(), bonds);
}

// clash_search false: a piece of a molecule too large for the library's clash
// search, drawn without it and without flips of its own (the whole is flipped).
bool draw_part(const MoleculeGraph& graph, const LibraryPart& part, bool open_macrocycles, LibraryDrawing& drawing,
               bool clash_search = true);

// A part the library ran out of its allowance on: drawn with the bonds that
// close its large rings left out (the library builds those rings by searches,
// which are what ran out), then, when that runs out too, with every ring opened
// along a spanning tree. The bonds left out come back drawn as they fall; the
// evening pass after the library shortens what it can.
bool draw_with_rings_opened(const MoleculeGraph& graph, const LibraryPart& part, LibrarySearch search,
                            LibraryDrawing& drawing) {
  std::vector<DrawingBond> bonds;
  std::vector<uint8_t> single;
  part_bonds(graph, part, bonds, single);
  size_t kept_before = bonds.size();
  for (bool macrocycles_only : {true, false}) {
    const std::vector<uint8_t> keep = bonds_kept_opening_rings(part.ids.size(), bonds, macrocycles_only);
    // The same bonds again would run out again.
    const size_t kept = size_t(std::count(keep.begin(), keep.end(), uint8_t(1)));
    if (kept == kept_before) continue;
    kept_before = kept;
    if (library_drawing(graph, part_without(part, keep), false, search, drawing) == LibraryOutcome::drawn) {
      drawing.bonds = std::move(bonds);
      return true;
    }
  }
  return false;
}

// One piece of a part drawn on its own, in the piece's atom order; member is
// scratch of the part's size, left all zero.
bool draw_piece(const MoleculeGraph& graph, const LibraryPart& part, const LayoutPiece& p,
                const std::vector<DrawingBond>& bonds, bool open_macrocycles, std::vector<uint8_t>& member,
                std::vector<DrawingPoint>& out, bool& stretched, bool clash_search = true) {
  LibraryPart sub;
  for (int32_t a : p.atoms) {
    sub.ids.push_back(part.ids[size_t(a)]);
    member[size_t(a)] = 1;
  }
  std::vector<int32_t> sorted = p.atoms;
  std::sort(sorted.begin(), sorted.end());
  std::sort(sub.ids.begin(), sub.ids.end());
  for (size_t k = 0; k < bonds.size(); ++k)
    if (member[size_t(bonds[k].first)] && member[size_t(bonds[k].second)]) sub.bonds.push_back(part.bonds[k]);
  for (int32_t a : p.atoms) member[size_t(a)] = 0;
  LibraryDrawing d;
  if (!draw_part(graph, sub, open_macrocycles, d, clash_search)) return false;
  stretched = stretched || d.stretched;
  // From the piece's ascending atom order to its own list's.
  out.resize(p.atoms.size());
  for (size_t k = 0; k < p.atoms.size(); ++k)
    out[k] = d.points[size_t(std::lower_bound(sorted.begin(), sorted.end(), p.atoms[k]) - sorted.begin())];
  return true;
}

// The part's drawing from its pieces' (layout_pieces.h), then side branches
// mirrored away from clashes.
void join_drawn_pieces(const LibraryPart& part, const std::vector<LayoutPiece>& pieces,
                       const std::vector<std::vector<DrawingPoint>>& drawings, std::vector<DrawingBond> bonds,
                       LibraryDrawing& drawing) {
  drawing.points = join_pieces(part.ids.size(), pieces, drawings, kLibraryBondLength);
  drawing.bonds = std::move(bonds);
  flip_away_clashes(drawing.points, drawing.bonds, kLibraryBondLength, kClashGap * kLibraryBondLength,
                    large_flip_trials(part.ids.size()));
}

// A molecule of many ring systems: each piece drawn on its own and the pieces
// joined.
bool draw_in_pieces(const MoleculeGraph& graph, const LibraryPart& part, const std::vector<LayoutPiece>& pieces,
                    std::vector<DrawingBond> bonds, bool open_macrocycles, LibraryDrawing& drawing,
                    bool clash_search = true) {
  std::vector<std::vector<DrawingPoint>> drawings(pieces.size());
  std::vector<uint8_t> member(part.ids.size(), 0);
  bool stretched = false;
  for (size_t i = 0; i < pieces.size(); ++i)
    if (!draw_piece(graph, part, pieces[i], bonds, open_macrocycles, member, drawings[i], stretched, clash_search))
      return false;
  join_drawn_pieces(part, pieces, drawings, std::move(bonds), drawing);
  drawing.stretched = stretched;
  return true;
}

// A part holding a ring system of more rings than the library draws
// (fused_sheet.h; system: its atoms, ascending part indices): the program draws
// the system with the atoms bonded to it, and each part hanging from it is a
// piece joined on across its bond to the system. A system that does not close
// (a cage, a tube) is drawn by the library with the part's rings opened, marked
// stretched.
bool draw_with_fused_sheet(const MoleculeGraph& graph, const LibraryPart& part, const std::vector<int32_t>& system,
                           std::vector<DrawingBond> bonds, bool open_macrocycles, LibraryDrawing& drawing) {
  const size_t n = part.ids.size();
  std::vector<std::vector<int32_t>> adj(n);
  for (const auto& [a, b] : bonds) {
    adj[size_t(a)].push_back(b);
    adj[size_t(b)].push_back(a);
  }
  std::vector<uint8_t> taken(n, 0);
  for (int32_t a : system) taken[size_t(a)] = 1;
  // Piece 0: the system and, as its stubs, the atoms bonded to it; then one
  // piece for what hangs from each stub (one bond to the system each: a second
  // would close a ring through the system).
  std::vector<LayoutPiece> pieces(1);
  pieces[0].atoms = system;
  pieces[0].own = system.size();
  for (int32_t s : system)
    for (int32_t t : adj[size_t(s)]) {
      if (taken[size_t(t)]) continue;
      LayoutPiece p;
      p.parent = 0;
      p.atom = t;
      p.stub = s;
      p.atoms.push_back(t);
      taken[size_t(t)] = 1;
      for (size_t k = 0; k < p.atoms.size(); ++k)
        for (int32_t m : adj[size_t(p.atoms[k])])
          if (!taken[size_t(m)]) {
            taken[size_t(m)] = 1;
            p.atoms.push_back(m);
          }
      p.own = p.atoms.size();
      p.atoms.push_back(s);
      pieces[0].atoms.push_back(t);
      pieces.push_back(std::move(p));
    }
  // Piece 0's bonds in its own atom order, and the system's rings: the system's
  // atoms come first in it, in the ascending id order of the subgraph.
  std::vector<int32_t> local(n, -1);
  for (size_t k = 0; k < pieces[0].atoms.size(); ++k) local[size_t(pieces[0].atoms[k])] = int32_t(k);
  std::vector<DrawingBond> sheet_bonds;
  for (const auto& [a, b] : bonds)
    if (local[size_t(a)] >= 0 && local[size_t(b)] >= 0) sheet_bonds.emplace_back(local[size_t(a)], local[size_t(b)]);
  std::vector<int32_t> system_ids;
  for (int32_t a : system) system_ids.push_back(part.ids[size_t(a)]);
  RingSet rings;
  try {
    rings = sssr_in_any_order(extract_subgraph(graph, system_ids));
  } catch (const std::exception&) {
    // Past the ring perception's budget: a sheet's faces are its rings.
    std::vector<DrawingBond> system_bonds;
    for (const auto& [a, b] : sheet_bonds)
      if (size_t(a) < system.size() && size_t(b) < system.size()) system_bonds.emplace_back(a, b);
    rings = sheet_faces(system.size(), system_bonds);
  }
  std::vector<std::vector<DrawingPoint>> drawings(pieces.size());
  if (!draw_fused_sheet(pieces[0].atoms.size(), sheet_bonds, rings, kLibraryBondLength, drawings[0])) {
    const LibrarySearch search = n > size_t(kClashAvoidanceAtoms) ? LibrarySearch::none : LibrarySearch::clashes;
    if (!draw_with_rings_opened(graph, part, search, drawing)) return false;
    drawing.stretched = true;
    return true;
  }
  std::vector<uint8_t> member(n, 0);
  bool stretched = false;
  for (size_t i = 1; i < pieces.size(); ++i) {
    // A single atom lies where the system's drawing put it as a stub.
    if (pieces[i].own == 1)
      drawings[i] = {{0.0f, 0.0f}, {kLibraryBondLength, 0.0f}};
    else if (!draw_piece(graph, part, pieces[i], bonds, open_macrocycles, member, drawings[i], stretched))
      return false;
  }
  join_drawn_pieces(part, pieces, drawings, std::move(bonds), drawing);
  drawing.stretched = stretched;
  return true;
}

bool draw_part(const MoleculeGraph& graph, const LibraryPart& part, bool open_macrocycles, LibraryDrawing& drawing,
               bool clash_search) {
  if (part.ids.size() == 1) {
    drawing.points.assign(1, {0.0f, 0.0f});
    drawing.bonds.clear();
    return true;
  }
  {
    // A ring system too large for the library comes out of the pieces as one
    // with its branches as stubs.
    std::vector<DrawingBond> bonds;
    const std::vector<LayoutPiece> pieces = pieces_of(graph, part, bonds);
    if (!pieces.empty()) return draw_in_pieces(graph, part, pieces, std::move(bonds), open_macrocycles, drawing);
    const std::vector<int32_t> system = oversized_system_of(graph, part, bonds);
    if (!system.empty()) return draw_with_fused_sheet(graph, part, system, std::move(bonds), open_macrocycles, drawing);
  }
  if (clash_search && part.ids.size() > kSizedPiecesAbove) {
    std::vector<DrawingBond> bonds;
    std::vector<uint8_t> single;
    part_bonds(graph, part, bonds, single);
    const std::vector<LayoutPiece> pieces = sized_pieces(part.ids.size(), bonds, single, kPieceAtoms);
    if (!pieces.empty()) return draw_in_pieces(graph, part, pieces, std::move(bonds), open_macrocycles, drawing, false);
  }
  const float gap = kClashGap * kLibraryBondLength;
  if (part.ids.size() > size_t(kFlipSearchAtoms) || !clash_search) {
    const LibrarySearch search = part.ids.size() > size_t(kClashAvoidanceAtoms) || !clash_search
                                     ? LibrarySearch::none
                                     : LibrarySearch::clashes;
    switch (library_drawing(graph, part, open_macrocycles, search, drawing)) {
      case LibraryOutcome::drawn: break;
      case LibraryOutcome::over_budget:
        if (draw_with_rings_opened(graph, part, search, drawing)) return true;
        // The clash terms, one per atom pair, ran past the allowance (a chain of
        // 1,600 atoms): drawn without them, as a larger molecule is.
        if (search != LibrarySearch::clashes ||
            library_drawing(graph, part, open_macrocycles, LibrarySearch::none, drawing) != LibraryOutcome::drawn)
          return false;
        break;
      case LibraryOutcome::failed: return false;
    }
    if (clash_search)
      flip_away_clashes(drawing.points, drawing.bonds, kLibraryBondLength, gap, large_flip_trials(part.ids.size()));
    return true;
  }
  // First drawn without the library's search over fragment flips, which takes
  // most of its time and grows steeply with the number of fragments (seconds on
  // long chains and peptides): a drawing that comes out free of clashes, or is
  // freed of them by mirroring side branches, is kept (on the NCI sample as
  // many are clean as with the search, and the others differ little but in
  // the last digits); otherwise the library searches, and when the search
  // fails or runs out, the first drawing is kept as the flips left it.
  const LibraryOutcome first = library_drawing(graph, part, open_macrocycles, LibrarySearch::clashes, drawing);
  if (first == LibraryOutcome::over_budget)
    return draw_with_rings_opened(graph, part, LibrarySearch::clashes, drawing);
  if (first == LibraryOutcome::drawn &&
      (drawing_free_of_clashes(drawing.points, drawing.bonds, kLibraryBondLength, gap) ||
       flip_away_clashes(drawing.points, drawing.bonds, kLibraryBondLength, gap, large_flip_trials(part.ids.size()))))
    return true;
  LibraryDrawing searched;
  switch (library_drawing(graph, part, open_macrocycles, LibrarySearch::clashes_flips, searched)) {
    case LibraryOutcome::drawn:
      drawing = std::move(searched);
      return true;
    case LibraryOutcome::over_budget:
      return first == LibraryOutcome::drawn || draw_with_rings_opened(graph, part, LibrarySearch::clashes, drawing);
    case LibraryOutcome::failed:
      return first == LibraryOutcome::drawn;
  }
  return false;
}

// The whole graph as one part, or one part per molecule when it has many or
// one to be laid out in pieces.
std::vector<LibraryPart> library_parts(const MoleculeGraph& graph) {
  std::vector<LibraryPart> parts;
  std::vector<uint8_t> seen;
  std::vector<int32_t> part_of(size_t(std::max(graph.atom_slot_count, 0)), -1);
  for (int32_t a : graph.atom_slots()) {
    std::vector<int32_t> atoms = component_atoms(graph, a, seen);
    if (atoms.empty()) continue;
    std::sort(atoms.begin(), atoms.end());
    for (int32_t x : atoms) part_of[size_t(x)] = int32_t(parts.size());
    parts.push_back({std::move(atoms), {}});
  }
  if (parts.size() == 1) {
    for (int32_t b : graph.bond_slots()) parts[0].bonds.push_back(b);
    return parts;
  }
  for (int32_t b : graph.bond_slots()) {
    const BondRecord& r = graph.bonds[size_t(b)];
    const int32_t p = part_of[size_t(r.atom1)];
    if (p >= 0 && p == part_of[size_t(r.atom2)]) parts[size_t(p)].bonds.push_back(b);
  }
  bool apart = parts.size() > size_t(kSeparateMoleculesAbove) || graph.live_atom_count > kClashAvoidanceAtoms;
  for (size_t i = 0; i < parts.size() && !apart; ++i) {
    std::vector<DrawingBond> bonds;
    apart = !pieces_of(graph, parts[i], bonds).empty();
    apart = apart || !oversized_system_of(graph, parts[i], bonds).empty();
  }
  if (apart) return parts;
  LibraryPart whole;
  for (int32_t a : graph.atom_slots()) whole.ids.push_back(a);
  for (int32_t b : graph.bond_slots()) whole.bonds.push_back(b);
  return {std::move(whole)};
}

// Sets drawings of molecules side by side in rows of about the width of a
// square holding them all, a bond length apart, each row below the last.
void set_in_rows(std::vector<LibraryDrawing>& drawings) {
  struct Box {
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  };
  std::vector<Box> boxes(drawings.size());
  double area = 0;
  float widest = 0;
  for (size_t i = 0; i < drawings.size(); ++i) {
    Box& b = boxes[i];
    b = {1e30f, 1e30f, -1e30f, -1e30f};
    for (const auto& [x, y] : drawings[i].points) {
      b.x0 = std::min(b.x0, x), b.x1 = std::max(b.x1, x);
      b.y0 = std::min(b.y0, y), b.y1 = std::max(b.y1, y);
    }
    const float w = b.x1 - b.x0 + kLibraryBondLength, h = b.y1 - b.y0 + kLibraryBondLength;
    area += double(w) * h;
    widest = std::max(widest, w);
  }
  const float row_width = std::max(widest, float(std::sqrt(area)));
  float x = 0, y = 0, row_height = 0;
  for (size_t i = 0; i < drawings.size(); ++i) {
    const Box& b = boxes[i];
    const float w = b.x1 - b.x0 + kLibraryBondLength, h = b.y1 - b.y0 + kLibraryBondLength;
    if (x > 0 && x + w > row_width) {
      x = 0;
      y += row_height;
      row_height = 0;
    }
    for (auto& [px, py] : drawings[i].points) {
      px += x - b.x0;
      py += y - b.y0;
    }
    x += w;
    row_height = std::max(row_height, h);
  }
}

bool run_library_layout(MoleculeGraph& graph, float bond_length, bool open_macrocycles, bool& stretched) {
  ensure_ring_template_library();
  try {
    const std::vector<LibraryPart> parts = library_parts(graph);
    std::vector<LibraryDrawing> drawings(parts.size());
    for (size_t i = 0; i < parts.size(); ++i)
      if (!draw_part(graph, parts[i], open_macrocycles, drawings[i])) return false;
    for (const LibraryDrawing& d : drawings) stretched = stretched || d.stretched;
    if (drawings.size() > 1) set_in_rows(drawings);
    double mx = 0.0, my = 0.0;
    size_t count = 0;
    for (const LibraryDrawing& d : drawings)
      for (const auto& [x, y] : d.points) {
        mx += x;
        my += y;
        ++count;
      }
    if (count == 0) return false;
    mx /= double(count);
    my /= double(count);
    // The library's y axis is kept as it is.
    const double scale = double(bond_length) / kLibraryBondLength;
    for (size_t i = 0; i < parts.size(); ++i)
      for (size_t k = 0; k < parts[i].ids.size(); ++k) {
        AtomRecord& r = graph.atoms[size_t(parts[i].ids[k])];
        r.x = float((drawings[i].points[k].first - mx) * scale);
        r.y = float((drawings[i].points[k].second - my) * scale);
        r.z = 0.0f;
      }
    return true;
  } catch (...) {
    return false;
  }
}

}  // namespace

LibraryRunCounters& library_run_counters() {
  thread_local LibraryRunCounters counters;
  return counters;
}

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
    // A ring system drawn with its rings opened is laid out, but not as it
    // should be: the caller hears so.
    bool stretched = false;
    if (run_planned_layout(graph, bond_length, &rings, stretched)) {
      // Evened before the passes that draw rings over one another on purpose.
      even_layout(graph, bond_length);
      draw_square_planar_centres(graph, bond_length);
      // Redrawn helicene and cyclophane cores, then the wedges that express the
      // stored parities.
      layout_helicenes(graph, bond_length, rings);
      layout_cyclophanes(graph, bond_length, rings);
      restore_stereo_after_layout(graph, rings);
      snapshot.restore(graph);
      return !stretched;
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
