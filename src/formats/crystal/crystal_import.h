// The crystal commands as values, for the menus to call: building one block of
// a read CIF with its one-line report, and the molecules of a block's unit cell
// for drawing. Nothing here touches the editor; the caller loads the graph,
// keeps the blocks and places the molecules.
#pragma once

#include <string>
#include <vector>

#include "chem/ring_cache.h"
#include "core/graph.h"
#include "formats/crystal/cif_reader.h"
#include "formats/crystal/crystal_bond_orders.h"
#include "formats/crystal/crystal_builder.h"
#include "formats/crystal/crystal_molecules.h"

namespace quorvane {

struct CrystalBlockLoad {
  bool ok = false;
  std::string report;   // the block's one-line report, or "ERROR: ..."
  MoleculeGraph graph;  // the built atoms with bonds, orders, charges and stereo
  Conformer conformer;  // the built atoms' positions, named after the block
  CrystalReport crystal;
  CrystalBondReport bonds;
  CrystalStereoCounts stereo;
  // The graph's ring record, current for it once perceived: whoever draws the
  // graph next (aromaticity, layout, the editor) takes its rings from here.
  RingCache rings;
};

// Builds block `index` as cells x cells x cells unit cells, in two steps: the
// atoms with their bonds and the report of the block (the only step that fails,
// and a quick one), then the bond orders, charges and stereochemistry with the
// rest of the report, which may take seconds (the 3D check of stereocentres) and
// touches nothing but the load, so it may run on another thread.
CrystalBlockLoad build_crystal_block(const std::vector<CifBlock>& blocks, int index, int cells);
void perceive_crystal_block(CrystalBlockLoad& load);

struct CrystalDrawing {
  bool ok = false;
  std::string report;
  std::vector<CrystalMolecule> molecules;
  CrystalDrawReport counts;
  int complexes = 0;
};

// The molecules of one unit cell of the selected block (block 0 when negative).
CrystalDrawing crystal_molecules_for_drawing(const std::vector<CifBlock>& blocks, int selected);

}  // namespace quorvane
