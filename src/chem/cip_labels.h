// CIP descriptors of a graph: all labels at once, one atom, one bond, and the
// priority comparison of two ligands.
//
// Each thread keeps the labeller's view of the last graph it labelled (one slot
// per comparison mode), keyed by a fingerprint of atoms, bonds and stored stereo
// elements, so repeated questions about an unchanged graph cost one fingerprint
// pass each. Nothing here throws; a structure past the work limits gets no
// descriptor rather than a wrong one.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "chem/cip_digraph.h"
#include "chem/cip_units.h"
#include "core/graph.h"

namespace quorvane {

struct CipLabels {
  std::vector<char> atom_labels;  // per atom slot: 'R', 'S', 'r', 's' or 0
  std::vector<char> bond_labels;  // per bond slot: 'Z', 'E' or 0
};

// Graphs above this many live atoms get no labels and no comparisons.
inline constexpr int kCipMaxAtoms = 1000;

uint64_t cip_graph_fingerprint(const MoleculeGraph& graph);
// The labeller's molecule view and units for one graph state.
struct CipRecord {
  CipMolecule molecule;
  std::vector<CipUnit> units;
};

// The thread's cached record for the graph's current state, shared read-only;
// null when the graph is too large or building it failed.
std::shared_ptr<const CipRecord> get_cip_record(const MoleculeGraph& graph, int mode);

CipLabels assign_cip_labels(const MoleculeGraph& graph);
char cip_atom_descriptor(const MoleculeGraph& graph, int atom);
char cip_bond_descriptor(const MoleculeGraph& graph, int bond);
// -1 when ligand a ranks higher, +1 when b does, 0 for a tie or any failure. A
// ligand id of -1 names the centre's implicit hydrogen; with centre -1, a and b are
// compared as the roots of two digraphs. Mode 1 averages mancude ring systems.
int cip_compare(const MoleculeGraph& graph, int centre, int a, int b, int mode);

}  // namespace quorvane
