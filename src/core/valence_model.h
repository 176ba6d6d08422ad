// Element-level valence rules shared by aromaticity, Kekulé assignment, the
// SMILES reader and the 3D code: valence electrons, what a bond adds to an
// atom's valence, pi-electron donation and conjugation. Pure functions; the
// unfilled-valence count is MoleculeGraph::implicit_hydrogen_count.
#pragma once

#include <cstdint>
#include <vector>

#include "core/graph.h"

namespace quorvane {

// Valence electrons of the main-group elements that take part in pi systems;
// 0 for every other element number (metals, noble gases, Ge, Te, At, 0).
int valence_electrons(int atomic_number);

// Contribution of a bond to its atoms' valence by bond type: double 2, triple 3,
// aromatic 1.5, dative 0, anything else 1. The aromatic flag is not consulted.
// (Inline: the perception loops ask it for every bond of every ring atom.)
inline float bond_valence_weight(const BondRecord& bond) {
  switch (bond.bond_type) {
    case BT_SINGLE: return 1.0f;
    case BT_DOUBLE: return 2.0f;
    case BT_TRIPLE: return 3.0f;
    case BT_AROMATIC: return 1.5f;
    case BT_DATIVE: return 0.0f;
    default: return 1.0f;
  }
}

// Allowed valences of elements 0 to 17 in ascending order; nullptr for element
// numbers without a row (18 and above, negative).
const std::vector<int>* allowed_valences(int atomic_number);

// Electrons the atom can give to a pi system, -1 when it cannot take part.
// hydrogens holds each atom's total hydrogen count, indexed by atom id.
int pi_electron_count(const MoleculeGraph& graph, int32_t atom,
                      const std::vector<int>& hydrogens);
// The name aromaticity perception uses for the same count.
inline int available_pi_electrons(const MoleculeGraph& graph, int32_t atom,
                                  const std::vector<int>& hydrogens) {
  return pi_electron_count(graph, atom, hydrogens);
}

// The valence model's conjugation test and bond flags. No path of the editor
// calls them: the force-field typing flags its conjugated bonds by its own rule
// (conjugated_bonds, geom3d/mmff_typing.h), which they do not reproduce.
bool is_conjugation_candidate(const MoleculeGraph& graph, int32_t atom,
                              const std::vector<int>& hydrogens);

// One flag per bond slot (dead slots 0): 1 for aromatic bonds and for bonds that
// take part in a conjugated multiple-bond path.
std::vector<char> conjugated_bond_flags(const MoleculeGraph& graph,
                                        const std::vector<int>& hydrogens,
                                        bool require_conjugated_partner);

// Per atom slot, the hydrogen count a file must state for the atom to read back
// as it is: its stated count where that differs from what the usual valence of its
// element, charge and bonds gives, and -1 elsewhere (no count stated, a dead slot,
// a pseudo atom, or an aromatic atom, whose count readers find in the Kekulé
// structure the files hold).
std::vector<int> hydrogens_to_state(const MoleculeGraph& graph);

}  // namespace quorvane
