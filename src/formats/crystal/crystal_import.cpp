/*
 * Turns a parsed crystal block into a graph with a one-line report, or into separate molecules for
 * drawing. Both paths run build_crystal, then perceive_bonds_from_3d, and stop when
 * ring_network_refusal returns a text. Loading goes on in perceive_crystal_block, which works on
 * the graph and appends to the report that build_crystal_block left in the same load. Failures of
 * the build come back as text in the report, with ok left false.
 */
#include "formats/crystal/crystal_import.h"

#include <cmath>
#include <limits>

#include "formats/crystal/bonds_from_3d.h"
#include "geom3d/bounds_matrix.h"

namespace quorvane {

namespace {

// Double and triple counts are printed even when zero, the other two only when nonzero: 4 double
// bonds and 2 charged atoms give "(4 double, 0 triple, 2 charged atoms)".
std::string bond_order_summary(const CrystalBondReport& r) {
  std::string s = "  -- bond orders from geometry (" + std::to_string(r.double_bonds) + " double, " +
                  std::to_string(r.triple_bonds) + " triple";
  if (r.charged_atoms != 0) s += ", " + std::to_string(r.charged_atoms) + " charged atoms";
  if (r.hydrogen_valences != 0)
    s += "; " + std::to_string(r.hydrogen_valences) + " valences filled with H the file does not locate";
  return s + ")";
}

}  // namespace

CrystalBlockLoad build_crystal_block(const std::vector<CifBlock>& blocks, int index, int cells) {
  CrystalBlockLoad out;
  if (index < 0 || size_t(index) >= blocks.size()) {
    out.report = "ERROR: no such crystal block";
    return out;
  }
  const CifBlock& block = blocks[size_t(index)];
  XyzFrame frame;
  std::string error;
  if (!build_crystal(block, frame, &out.crystal, error, cells)) {
    out.report = "ERROR: data_" + block.name + ": " + error;
    return out;
  }
  Bonds3dReport placement;
  out.graph = perceive_bonds_from_3d(frame, &placement);
  if (const std::string network = ring_network_refusal(out.graph); !network.empty()) {
    out.report = "ERROR: data_" + block.name + ": " + network;
    // The refused graph is emptied so that a failed load carries no atoms; out.crystal keeps the
    // counts of the build.
    out.graph = MoleculeGraph{};
    return out;
  }
  out.conformer.label = block.name;
  // NaN marks energy and population as unknown, which a zero would not.
  out.conformer.energy = std::numeric_limits<double>::quiet_NaN();
  out.conformer.population = std::numeric_limits<double>::quiet_NaN();
  out.conformer.violation = 0.0;
  for (const XyzAtom& a : frame.atoms) out.conformer.coords.push_back({a.x, a.y, a.z});

  std::string& r = out.report;
  // A single cell is worded "unit cell of data_x", a larger build by its count, such as "8 cells
  // of data_x".
  r = out.crystal.cells < 2 ? "unit cell of data_" + block.name
                            : std::to_string(out.crystal.cells) + " cells of data_" + block.name;
  r += ": " + std::to_string(frame.atoms.size()) + " atoms, " + std::to_string(out.crystal.molecules) +
       " molecules";
  if (!block.sg_name.empty()) r += "  [" + block.sg_name + "]";
  if (block.z >= 1) r += "  Z=" + std::to_string(block.z);
  if (!block.symop_source.empty() && block.symop_source != "op list")
    r += "  (ops from " + block.symop_source + ")";
  if (out.crystal.dropped > 0)
    r += "  (" + std::to_string(out.crystal.dropped) + " minor-disorder sites dropped)";
  // The index counts from 0 and the text from 1: index 1 of three blocks reads "crystal 2/3".
  if (blocks.size() > 1)
    r += "  (crystal " + std::to_string(index + 1) + "/" + std::to_string(blocks.size()) + ")";
  r += coordinates_note(placement);
  // Set last, so that each earlier return leaves ok false.
  out.ok = true;
  return out;
}

// Expects a load whose build succeeded, and one call per load: ok is not tested, and a second call
// would append the summary again. Bond orders come first because the stereo pass marks double
// bonds on the same graph.
void perceive_crystal_block(CrystalBlockLoad& out) {
  out.bonds = perceive_crystal_bonds(out.graph);
  out.stereo = crystal_stereo_from_3d(out.graph, out.rings);
  std::string& r = out.report;
  r += bond_order_summary(out.bonds);
  if (out.bonds.balance_skipped)
    r += "  (charge balance skipped: more than " + std::to_string(kMaxBalancedMetals) + " metal centres)";
  if (out.bonds.stopped_searches > 0)
    r += "  (" + std::to_string(out.bonds.stopped_searches) + " bond-order searches stopped at their limit)";
  if (out.stereo.centres > 0 || out.stereo.double_bonds > 0)
    r += "  -- stereo from the crystal: " + std::to_string(out.stereo.centres) + " centres, " +
         std::to_string(out.stereo.double_bonds) + " double bonds";
  if (out.stereo.untested > 0)
    r += "  (" + std::to_string(out.stereo.untested) + " centres kept untested: 3D embedding handles at most " +
         std::to_string(kMaxEmbeddingAtoms) + " atoms)";
  if (out.stereo.undecided > 0)
    r += "  (" + std::to_string(out.stereo.undecided) + " centres kept undecided: their 3D check ran out of time)";
  // After an error the counts above come from the fallback pass, so one report can hold both
  // stereo counts and this error.
  if (!out.stereo.error.empty()) r += "  -- stereo from the crystal: ERROR: " + out.stereo.error;
}

CrystalDrawing crystal_molecules_for_drawing(const std::vector<CifBlock>& blocks, int selected) {
  CrystalDrawing out;
  const int index = selected < 0 ? 0 : selected;
  // A negative selection has become 0 by now, so this one test also catches an empty list (0 >=
  // 0).
  if (size_t(index) >= blocks.size()) {
    out.report = "ERROR: no crystal loaded";
    return out;
  }
  const CifBlock& block = blocks[size_t(index)];
  XyzFrame frame;
  CrystalReport built;
  std::string error;
  if (!build_crystal(block, frame, &built, error, 1)) {
    out.report = "ERROR: " + error;
    return out;
  }
  MoleculeGraph crystal = perceive_bonds_from_3d(frame);
  if (const std::string network = ring_network_refusal(crystal); !network.empty()) {
    out.report = "ERROR: " + network;
    return out;
  }
  // Called for the orders and charges it sets on the graph; the returned counts are not needed
  // here.
  perceive_crystal_bonds(crystal);
  CrystalDrawOptions options;
  // Points into `built`, which outlives the call below. Its entries follow the built atoms, and
  // crystal_to_molecules looks them up by atom slot.
  options.network_atoms = &built.network_atoms;
  out.molecules = crystal_to_molecules(crystal, options, &out.counts);
  // An empty result is a failure with two wordings: a skipped network explains why nothing is
  // left, otherwise there was nothing to draw.
  if (out.molecules.empty()) {
    out.report = out.counts.extended_networks > 0
                     ? "this crystal is an extended network - no molecules to draw"
                     : "no molecules to draw";
    return out;
  }
  for (const CrystalMolecule& m : out.molecules)
    if (m.complex) ++out.complexes;
  const size_t n = out.molecules.size();
  out.report = "drew " + std::to_string(n) + " molecule" + (n == 1 ? "" : "s") + " of data_" + block.name;
  if (out.complexes > 0)
    out.report += " (" + std::to_string(out.complexes) + " complex" + (out.complexes == 1 ? "" : "es") +
                  " posed in 3D)";
  if (out.counts.extended_networks > 0)
    out.report += "  (" + std::to_string(out.counts.extended_networks) + " extended networks not drawn)";
  out.ok = true;
  return out;
}

}  // namespace quorvane
