// The per-atom orbital model behind orbital drawings: electron counting gives
// each atom a hybridisation, lone pairs and a few flags, and the orbital tool
// offers the orbitals that model allows. Orbital records are display-only.
#pragma once

#include <string>
#include <vector>

#include "core/graph.h"

namespace quorvane {

struct AtomOrbitalModel {
  int hybridisation = 0;  // 0 none, 1 sp, 2 sp2, 3 sp3
  int sigma_count = 0;
  int hydrogens = 0;
  int lone_pairs = 0;
  int radical_electrons = 0;
  int pi_bonds = 0;
  bool aromatic = false;
  bool aromatic_lone_pair = false;
  bool empty_p = false;
  bool conjugated_lone_pair = false;
  std::vector<int32_t> neighbours;
};

struct OrbitalChoice {
  OrbitalRecord record;
  std::string label;  // UTF-8
};

// hyb_override 1 to 3 replaces the perceived hybridisation.
AtomOrbitalModel atom_orbital_model(const MoleculeGraph& graph, int atom, int hyb_override);
// The orbital tool's offers for an atom; empty without an orbital model.
std::vector<OrbitalChoice> describe_atom_orbitals(const MoleculeGraph& graph, int atom, uint8_t hyb_override);
bool lone_pair_is_conjugated(const MoleculeGraph& graph, int atom);
// The order of the bond a-b when it is 2 or more and not aromatic, else 0.
int multiple_bond_order(const MoleculeGraph& graph, int a, int b);
// Element symbol and atom id + 1 ("O3").
std::string atom_ref_label(const MoleculeGraph& graph, int atom);

}  // namespace quorvane
