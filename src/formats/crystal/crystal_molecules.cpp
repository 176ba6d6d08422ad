/*
 * Splits a crystal's bond graph into distinct molecules with 2D coordinates, and sets how a placed
 * molecule looks on the sheet. crystal_to_molecules works on a copy: it perceives stereo, folds
 * the hydrogens, collects connected fragments and takes them largest first through the network and
 * duplicate filters to a layout. crystal_stereo_from_3d also serves the crystal loader and falls
 * back to the graph's own pass when the 3D pass gives no result.
 */
#include "formats/crystal/crystal_molecules.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <unordered_set>

#include "layout2d/bond_lengths.h"
#include "layout2d/coordgen_layout.h"
#include "chem/double_bond_marks.h"
#include "geom3d/stereo_from_3d.h"

namespace quorvane {

namespace {

constexpr uint8_t kBracketSquare = 5;  // graphic kind "bracket_square"

int stereo_mark_count(const MoleculeGraph& g) {
  int n = 0;
  for (int32_t b : g.bond_slots())
    if (g.bonds[size_t(b)].stereo == BS_DB_CONF1 || g.bonds[size_t(b)].stereo == BS_DB_CONF2) ++n;
  return n;
}

int chiral_count(const MoleculeGraph& g) {
  int n = 0;
  for (int32_t a : g.atom_slots())
    if (g.atoms[size_t(a)].chirality != 0) ++n;
  return n;
}

// A metal ion without neighbours does not count, so a lone sodium ion is no complex.
bool holds_metal_centre(const MoleculeGraph& g) {
  for (int32_t a : g.atom_slots())
    if (is_metal(g.atoms[size_t(a)].elem) && !g.neighbors(a, false).empty()) return true;
  return false;
}

}  // namespace

CrystalStereoCounts crystal_stereo_from_3d(MoleculeGraph& g) {
  RingCache rings;
  return crystal_stereo_from_3d(g, rings);
}

// The two paths count differently: the 3D pass reports the totals now in the graph, the fallback
// only the change since entry. A graph that enters with 1 centre and leaves with 4 reports 4 from
// the first and 3 from the second.
CrystalStereoCounts crystal_stereo_from_3d(MoleculeGraph& g, RingCache& rings) {
  const int centres = chiral_count(g), marks = stereo_mark_count(g);
  CrystalStereoCounts out;
  // The 3D pass edits g in place and may throw halfway; this copy lets the fallback start from the
  // graph as it came in.
  const MoleculeGraph before = g.copy_structure();
  try {
    const Stereo3dReport r = perceive_stereo_from_3d(g, true, rings);
    if (r.ran) {
      out.centres = chiral_count(g);
      out.double_bonds = stereo_mark_count(g);
      out.untested = r.untested;
      out.undecided = r.undecided;
      return out;
    }
  } catch (const std::exception& e) {
    out.error = e.what();
    g = before.copy_structure();
  }
  // No usable 3D coordinates (or the 3D pass failed): the graph's own pass.
  g.perceive_stereo_from_3d();
  perceive_double_bond_marks(g);
  out.centres = chiral_count(g) - centres;
  out.double_bonds = stereo_mark_count(g) - marks;
  return out;
}

std::vector<CrystalMolecule> crystal_to_molecules(const MoleculeGraph& crystal,
                                                  const CrystalDrawOptions& options,
                                                  CrystalDrawReport* report) {
  MoleculeGraph work = crystal.copy_structure();
  // Stereo is read before folding, while the hydrogens are still atoms whose positions can be
  // used.
  crystal_stereo_from_3d(work);
  work.fold_explicit_hydrogens();

  std::vector<std::vector<int32_t>> fragments;
  // Indexed by atom slot, hence sized by the slot count and not by the number of live atoms.
  std::vector<uint8_t> seen(size_t(work.atom_slot_count), 0);
  for (int32_t start : work.atom_slots()) {
    if (seen[size_t(start)]) continue;
    // An explicit stack instead of recursion, so a network of many thousand atoms cannot exhaust
    // the call stack. Atoms are marked when pushed, so one reached from two sides of a ring is
    // stacked once.
    std::vector<int32_t> fragment, stack{start};
    seen[size_t(start)] = 1;
    while (!stack.empty()) {
      const int32_t a = stack.back();
      stack.pop_back();
      fragment.push_back(a);
      for (int32_t n : work.neighbors(a, false))
        if (!seen[size_t(n)]) {
          seen[size_t(n)] = 1;
          stack.push_back(n);
        }
    }
    fragments.push_back(std::move(fragment));
  }
  // Stable, so fragments of equal size keep the order of their first slots and the same crystal
  // gives the same sequence.
  std::stable_sort(fragments.begin(), fragments.end(),
                   [](const auto& a, const auto& b) { return a.size() > b.size(); });

  CrystalDrawReport counts;
  std::vector<CrystalMolecule> out;
  std::unordered_set<uint64_t> hashes;
  std::vector<uint8_t> mask(size_t(work.atom_slot_count), 0);
  for (const std::vector<int32_t>& fragment : fragments) {
    // With first_only the largest fragment that passes the filters is the result; the fragments
    // after it are not counted as networks or duplicates either.
    if (options.first_only && !out.empty()) break;
    std::fill(mask.begin(), mask.end(), 0);
    for (int32_t a : fragment) mask[size_t(a)] = 1;
    MergeOptions merge;
    merge.selection = &mask;
    CrystalMolecule m;
    m.graph.merge_from(work, merge);
    // Bonds - atoms + 1 is the number of independent rings only because the fragment is connected:
    // 10 atoms with 11 bonds give 2. At the default limit 40 rings still pass and 41 do not.
    const long rings = long(m.graph.live_bond_count) - m.graph.live_atom_count + 1;
    // One flagged atom is enough. Slots beyond the end of the list count as unflagged, and without
    // a list the ring count decides alone.
    const bool runs_through =
        options.network_atoms &&
        std::any_of(fragment.begin(), fragment.end(), [&](int32_t a) {
          return size_t(a) < options.network_atoms->size() && (*options.network_atoms)[size_t(a)];
        });
    if (m.graph.live_atom_count > 0 && (rings > options.max_rings || runs_through)) {
      ++counts.extended_networks;
      continue;
    }
    // The first fragment with a given hash is kept, so its pose is the one drawn. Networks were
    // skipped before this and never enter the set.
    if (!hashes.insert(m.graph.topology_hash()).second) {
      ++counts.duplicates;
      continue;
    }
    for (int32_t a : m.graph.atom_slots()) m.net_charge += m.graph.atoms[size_t(a)].charge;
    m.complex = holds_metal_centre(m.graph);
    bool laid_out = false;
    if (m.complex && options.layout_mode == 0) {
      m.posed = place_crystal_molecule_2d(m.graph, 1.0f, &m.layout_report);
      laid_out = m.posed;
    } else if (m.complex && options.layout_mode == 1) {
      laid_out = layout_coordination_2d(m.graph, 1.0f, &m.layout_report);
    }
    // Reached by molecules that are no complex, by other layout modes and by a complex whose own
    // layout failed. The z copied from the crystal no longer fits the new x and y, so it is
    // cleared.
    if (!laid_out) {
      layout_2d(m.graph, 1.0f);
      for (int32_t a : m.graph.atom_slots()) m.graph.atoms[size_t(a)].z = kNoCoord;
    }
    out.push_back(std::move(m));
  }
  counts.molecules = int32_t(out.size());
  if (report) *report = counts;
  return out;
}

void apply_crystal_molecule_looks(Style& style, const CrystalMolecule& molecule) {
  style.charge_circled = true;
  style.charge_bold = true;
  if (molecule.complex) style.show_charges = false;
}

float add_charge_brackets(Document& document, Sheet& sheet, float x0, float y0, float x1, float y1,
                          int charge, float font_size) {
  if (charge == 0) return 0.0f;
  int32_t pair = 0;
  for (const SheetObject& o : sheet.objects)
    if (const PlacedGraphic* g = std::get_if<PlacedGraphic>(&o.value)) pair = std::max(pair, g->pair);
  // One above the highest pair number on the sheet ties the two brackets to each other and to no
  // earlier graphic; a sheet without graphics gives 1.
  pair += 1;
  float left = std::min(x0, x1), right = std::max(x0, x1);
  float top = std::min(y0, y1), bottom = std::max(y0, y1);
  // A box narrower than 5 mm is widened about its middle, so a single atom still gets brackets on
  // both sides: 10 to 12 becomes 8.5 to 13.5. The height is treated alike below.
  if (right - left < 5.0f) {
    const float mid = (left + right) / 2;
    left = mid - 2.5f;
    right = mid + 2.5f;
  }
  if (bottom - top < 5.0f) {
    const float mid = (top + bottom) / 2;
    top = mid - 2.5f;
    bottom = mid + 2.5f;
  }
  PlacedGraphic bracket;
  bracket.kind = kBracketSquare;
  bracket.stroke = 1.75f;
  bracket.pair = pair;
  PlacedGraphic lhs = bracket;
  lhs.id = document.next_object_id++;
  lhs.x = left;
  lhs.y = bottom;
  lhs.w = 0;
  // The left bracket runs upwards (negative h), the right one downwards: for a box from 0 to 20, y
  // 20 with h -20 and y 0 with h 20.
  lhs.h = top - bottom;
  sheet.objects.push_back(SheetObject(lhs));
  PlacedGraphic rhs = bracket;
  rhs.id = document.next_object_id++;
  rhs.x = right;
  rhs.y = top;
  rhs.w = 0;
  rhs.h = bottom - top;
  sheet.objects.push_back(SheetObject(rhs));

  const int magnitude = std::abs(charge);
  // Points to millimetres: 10 pt is about 3.53 mm.
  const float h = font_size * 25.4f / 72.0f;
  PlacedText label;
  label.id = document.next_object_id++;
  label.text = (magnitude >= 2 ? std::to_string(magnitude) : std::string()) +
               (charge > 0 ? "+" : "\u2212");
  label.x = x1 + 0.15f * h;
  label.y = y0 - 0.55f * h;
  label.font_size = font_size;
  label.color = 0x1A1A1A;
  label.tchem = true;
  label.z = 0;
  sheet.objects.push_back(SheetObject(label));
  // Estimates 0.6 h per character plus the gap, counting two characters for any magnitude from 2
  // up: at 10 pt about 2.6 mm for "+" and 4.8 mm for "2+".
  return 0.6f * h * (magnitude >= 2 ? 2.0f : 1.0f) + 0.15f * h;
}

}  // namespace quorvane
