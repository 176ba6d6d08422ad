// Crystal to drawn molecules: the distinct molecules and ions of an expanded
// crystal, each with a drawing (complexes in their crystal pose), the looks of a
// placed crystal molecule and the charge brackets around a charged complex.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "chem/ring_cache.h"
#include "core/document_records.h"
#include "core/graph.h"
#include "core/style.h"
#include "layout2d/coordination_layout.h"

namespace quorvane {

struct CrystalDrawOptions {
  int32_t layout_mode = 0;  // 0 crystal pose, 1 coordination layout, else neither
  bool first_only = false;
  int32_t max_rings = 40;   // more independent rings: an extended network
  // Per atom of the crystal graph, 1 for atoms of a group that runs through the
  // crystal (CrystalReport::network_atoms); such fragments are networks too.
  const std::vector<uint8_t>* network_atoms = nullptr;
};

struct CrystalMolecule {
  MoleculeGraph graph;
  bool complex = false;  // holds a metal with at least one neighbour
  bool posed = false;    // placed from its crystal pose (keeps a depth in z)
  int32_t net_charge = 0;
  CoordLayoutReport layout_report;
};

struct CrystalDrawReport {
  int32_t molecules = 0;
  int32_t duplicates = 0;
  int32_t extended_networks = 0;
};

struct CrystalStereoCounts {
  int centres = 0;
  int double_bonds = 0;
  int untested = 0;   // centres kept without the feasibility test (fragment too large to embed)
  int undecided = 0;  // centres kept because the feasibility test ran out of time
  std::string error;  // why the 3D stereo pass failed; the graph-only pass ran instead
};

// Stereocentres and double-bond configurations from the 3D coordinates: centres
// whose inversion is the same molecule by symmetry, or cannot be embedded at a
// reasonable energy, are dropped (geom3d's perceive_stereo_from_3d). The counts are
// what the pass set.
CrystalStereoCounts crystal_stereo_from_3d(MoleculeGraph& g);
// The same with the graph's ring record, which the pass reuses and leaves current.
CrystalStereoCounts crystal_stereo_from_3d(MoleculeGraph& g, RingCache& rings);

std::vector<CrystalMolecule> crystal_to_molecules(const MoleculeGraph& crystal,
                                                  const CrystalDrawOptions& options,
                                                  CrystalDrawReport* report);

// Circled, bold charges; for a complex no charge labels on the atoms.
void apply_crystal_molecule_looks(Style& style, const CrystalMolecule& molecule);

// Square brackets around the box (sheet millimetres) and the charge at its top
// right; returns the estimated label width in millimetres (0 and nothing added
// for charge 0).
float add_charge_brackets(Document& document, Sheet& sheet, float x0, float y0, float x1, float y1,
                          int charge, float font_size);

}  // namespace quorvane
